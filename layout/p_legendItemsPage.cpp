/*
 * Shows the layer, option, flag and style choices of a legend in widgets and passes clicks on to
 * the rules that hold them. setSelected builds those rules from the item's legend data and fills
 * the combos; show then copies the rules' state into the widgets. doClick sends a change to the
 * rules and, except for style ticks, calls show again, so the widgets follow the rules. Without
 * rules, clicks are ignored.
 */
#include "layout/p_legendItemsPage.h"

#include <algorithm>
#include <string>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "furniture/i_legdata.h"
#include "layout/p_legendItemsRules.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"
#include "raster/p_styleCtrl.h"

TlegendPage::TlegendPage(TObject* aowner)
    : TownedControl(aowner), layerBox(new TcomboBox(this)), optionBox(new TcomboBox(this)),
      styleBox(new TlistStyle(this)) {
    styleBox->setcheckList(true);
    layerBox->onClick = [this](TObject*) { doClick(layerBox); };
    optionBox->onClick = [this](TObject*) { doClick(optionBox); };
    styleBox->onClick = [this](plat::Object*) { doClick(styleBox); };
    for (const auto& f : TlegendItemsRules::flags()) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("layout", f.caption));
        b->onClick = [this, b](plat::Object*) { doClick(b); };
        // The widest caption sets the width of the check box column, and so where the style list
        // begins in Resize.
        x0_ = std::max(x0_, b->NaturalWidth());
        flagBoxes.push_back(b);
    }
}

TlegendPage::~TlegendPage() = default;

void TlegendPage::setSelected(TpageItem* item, Tmap* map) {
    rules_.reset();
    if (!item || !item->legData) return;
    rules_ = std::make_unique<TlegendItemsRules>(*item->legData, map);
    std::vector<std::string> layers, options;
    // Layer names are shown as they are; only the live entry is a term to translate.
    for (const TlayerEntry& e : rules_->layers) layers.push_back(e.id == TlegendItemsRules::liveID ? os->wd("general", e.text) : e.text);
    for (const auto& o : TlegendItemsRules::options()) options.push_back(os->wd("layout", o.entry));
    layerBox->setItems(layers);
    optionBox->setItems(options);
    show();
}

void TlegendPage::show() {
    const TlegendItemsRules& r = *rules_;
    layerBox->setItemIndex(r.layerBox.index);
    layerBox->setEnabled(r.layerBox.enabled);
    optionBox->setItemIndex(r.optionBox.index);
    for (std::size_t i = 0; i < flagBoxes.size(); ++i) flagBoxes[i]->setchecked(r.flagBoxes[i].ticked);
    const TlegData& d = r.data();
    // The list gets the same set, types and sort flags that the rules selected their styles with,
    // because doClick relies on row i of the list being styles[i]. populate comes after the model
    // and selList are filled.
    styleBox->model.ssr = r.styleSet();
    styleBox->model.obTypes = r.obTypes();
    styleBox->model.sortByType = d.bytype;
    styleBox->model.sortByName = d.alpha;
    styleBox->selList.clear();
    for (const auto& s : r.styles)
        if (s.ticked) styleBox->selList.push_back(s.key);
    styleBox->populate();
    invalidate();
}

void TlegendPage::doClick(TObject* sender) {
    if (!rules_) return;
    TlegendItemsRules& r = *rules_;
    if (sender == layerBox) {
        r.chooseLayer(layerBox->itemIndex());
    } else if (sender == optionBox) {
        r.chooseOption(optionBox->itemIndex());
    } else if (sender == styleBox) {
        std::vector<std::string> ticked;
        for (int i = 0; i < styleBox->count() && i < static_cast<int>(r.styles.size()); ++i)
            if (styleBox->selected(i)) ticked.push_back(r.styles[static_cast<std::size_t>(i)].key);
        r.tickStyles(ticked);
        return;  // the list shows the ticks already
    } else {
        // The box's position is also its index in TlegendItemsRules::flags(), since the
        // constructor made the boxes in that order.
        const auto it = std::find(flagBoxes.begin(), flagBoxes.end(), sender);
        if (it == flagBoxes.end()) return;
        r.setFlag(static_cast<int>(it - flagBoxes.begin()), (*it)->checked());
    }
    show();
}

void TlegendPage::Resize() {
    const int w = width(), g4 = os->gp(4);
    layerBox->setBounds(g4, os->gp(18), w - 2 * g4, os->gp(20));
    optionBox->setBounds(g4, os->gp(58), w - 2 * g4, os->gp(20));
    const int top = os->gp(98), left = os->gp(6) + x0_;
    // Keeps the list at least one margin wide and high on a page too small for the layout.
    styleBox->setBounds(left, top, std::max(g4, w - g4 - left), std::max(g4, height() - g4 - top));
    int y = top;
    for (std::size_t i = 0; i < flagBoxes.size(); ++i) {
        flagBoxes[i]->setBounds(g4, y, x0_ + os->gp(2), os->gp(16));
        // Eight units more after the fourth box set the two ordering boxes apart: with gp(n) = n
        // the tops are 98, 118, 138, 158, 186 and 206.
        y += os->gp(i == 3 ? 28 : 20);
    }
}

void TlegendPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    fontman->CaptionT(canvas, layerBox, os->wd("layout", "Project layer"));
    fontman->CaptionT(canvas, optionBox, os->wd("layout", "Style selection option"));
    fontman->CaptionT(canvas, styleBox, os->wd("layout", "Styles in the layer's style set"));
}
