/*
 * Lists the predefined legends of a layer as pictures and lets the user switch between one of them
 * and a dynamic legend. setSelected builds the rules, show copies their state into the widgets,
 * and a click goes through doClick to the rules and back through show. The list box takes its row
 * heights from what the rules measured and has drawEntry paint the rows. applyTabs carries the
 * choice over to the hosting tabs once ft is set.
 */
#include "layout/p_legendOptionPage.h"

#include <cmath>
#include <string>
#include <vector>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "layout/p_legendItemsPage.h"
#include "layout/p_legendOptionRules.h"
#include "layout/p_legendStylePage.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_colour_range_draw.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"

namespace {

// kRange must stay equal to the number of that name in p_legendOptionRules.cpp: read fills range()
// or legend() by that one, and drawEntry picks which to draw by this one.
constexpr int kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kGrey = 0x808080, kRange = 14;

}  // namespace

TlegOptPage::TlegOptPage(TObject* aowner)
    : TownedControl(aowner), customBox(new TcheckBox(this)), preBox(new TcheckBox(this)),
      layerBox(new TcomboBox(this)), legBox(new TlistBox(this)), bm_(std::make_unique<plat::Bitmap>()) {
    customBox->setCaption(os->wd("layout", "Use \"dynamic\" legend, or"));
    preBox->setCaption(os->wd("layout", "Use pre-defined legend from a layer's style set"));
    for (TcheckBox* b : {customBox, preBox}) b->onClick = [this, b](plat::Object*) { doClick(b); };
    layerBox->onClick = [this](TObject*) { doClick(layerBox); };
    legBox->onClick = [this](plat::Object*) { doClick(legBox); };
    legBox->onMeasureItem = [this](TlistBox&, int index) {
        return rules_ && index >= 0 && index < static_cast<int>(rules_->entries.size())
                   ? rules_->entries[static_cast<std::size_t>(index)].height
                   : 0;
    };
    legBox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawEntry(c, index, r, selected);
    };
    bm_->setPixelFormat(plat::PixelFormat::pf32bit);
}

TlegOptPage::~TlegOptPage() = default;

void TlegOptPage::setSelected(TpageItem* item, Tmap* map) {
    rules_.reset();
    if (!item || !item->legData) return;
    rules_ = std::make_unique<TlegendOptionRules>(*item->legData, map);
    std::vector<std::string> layers;
    for (const TlayerEntry& e : rules_->layers)
        layers.push_back(e.id == TlegendOptionRules::liveID ? os->wd("general", e.text) : e.text);
    layerBox->setItems(layers);
    show();
}

// Rows keep the order of the rules' entries, so a row's index is an entry's index. A style not
// found in the set shows its key.
void TlegOptPage::listEntries() {
    std::vector<std::string> names;
    Tstylesetrec* set = rules_->ssr();
    for (const auto& e : rules_->entries) {
        const int at = set ? set->list.indexOf(e.key) : -1;
        names.push_back(at >= 0 ? set->getname(at) : e.key);
    }
    legBox->setItems(names);
}

void TlegOptPage::show() {
    const TlegendOptionRules& r = *rules_;
    customBox->setchecked(r.customBox.ticked);
    preBox->setchecked(r.preBox.ticked);
    preBox->setEnabled(r.preBox.enabled);
    layerBox->setItemIndex(r.layerBox.index);
    layerBox->setVisible(r.layerBox.visible);
    layerBox->setEnabled(r.layerBox.enabled);
    listEntries();
    legBox->setItemIndex(r.legBox.index);
    legBox->setVisible(r.legBox.visible);
    legBox->setEnabled(r.legBox.enabled);
    applyTabs();
    invalidate();
}

// Called again from itemPagesMade, because setSelected can come before ft is set.
void TlegOptPage::applyTabs() {
    if (!ft || !rules_) return;
    const bool open = rules_->tabsEnabled();
    for (int i = 0; i < ft->getcount(); ++i) {
        Ttab* tab = ft->gettab(i);
        if (dynamic_cast<TlegendPage*>(tab->page()) || dynamic_cast<TlegendStylePage*>(tab->page())) tab->enabled = open;
    }
    ft->redrawtabs();
}

void TlegOptPage::doClick(TObject* sender) {
    if (!rules_) return;
    TlegendOptionRules& r = *rules_;
    if (sender == customBox) r.clickDynamic(customBox->checked());
    else if (sender == preBox) r.clickPredefined(preBox->checked());
    else if (sender == layerBox) r.chooseLayer(layerBox->itemIndex());
    else if (sender == legBox) r.chooseEntry(legBox->itemIndex());
    // The rules turn a click on either box into a state for both, so the widgets and tabs are
    // brought in line here: unticking the dynamic box ticks the predefined one when legends were
    // found.
    show();
}

void TlegOptPage::drawEntry(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    if (!rules_ || index < 0 || index >= static_cast<int>(rules_->entries.size())) return;
    // read also loads the entry's definition into range() or legend(), which the drawing below
    // uses, so it has to run for each row.
    const Tstylerec* sr = rules_->read(index);
    if (!sr) return;
    const auto& e = rules_->entries[static_cast<std::size_t>(index)];
    const bool on = legBox->enabled();
    canvas.setBrushColour(selected ? 0xEAD8C0 : on ? kWhite : kSilver);  // 30 % from white to light blue
    canvas.fillRect(rect);
    // The picture is drawn three times as large and shrunk into the row. With gp(n) = n, maxwid 88
    // and an entry 40 mm wide at scale 2, w is 3 × 89 = 267, the picture runs from 12 to 12 + 6 ×
    // 40 = 252, bw is 264 and the box in the row is 88 wide, so the name starts at 96.
    const int m = os->gp(12), w = 3 * (rules_->maxwid + 1), h = 3 * (rect.height() + 1);
    bm_->setSize(std::max(1, w), std::max(1, h));
    bm_->fill(on ? kWhite : kSilver);
    plat::Rect drawn{m, m, m, m};
    {
        // The canvas lives only in this block, so it is gone before bm_ is read below.
        plat::Canvas c(*bm_);
        const double scale = 3 * e.scale;
        if (sr->obType == kRange) {
            TrangeDraw().DrawLegend(rules_->range(), c, m, m, scale);
            drawn = {m, m, m + static_cast<int>(std::lround(scale * e.widthmm)),
                     m + static_cast<int>(std::lround(scale * e.heightmm))};
        } else if (rules_->ssr()) {
            drawn = makeRenderMan().DrawLegend(c, m, m, scale, 0, rules_->legend(), *rules_->ssr());
        }
        c.setPenColour(kGrey);
        c.setBrushStyle(plat::BrushStyle::Clear);
        c.rectangle(drawn);
    }
    // Ends the copy at the picture's own right margin, so that a name follows its picture rather
    // than the widest one.
    const int bw = std::min(w, drawn.right + m);
    plat::Rect used;
    Tos::BitmapToBox(canvas, *bm_, {rect.left, rect.top, rect.left + bw / 3, rect.bottom}, used, bw, h);
    canvas.setFontColour(on ? 0 : kGrey);
    fontman->TopTextOut(canvas, rect.left + bw / 3 + os->gp(8), rect.top + os->gp(4), legBox->item(index));
}

void TlegOptPage::Resize() {
    const int w = width(), g4 = os->gp(4);
    customBox->setBounds(g4, os->gp(8), w - g4, os->gp(16));
    preBox->setBounds(g4, os->gp(26), w - g4, os->gp(16));
    layerBox->setBounds(g4, os->gp(62), w - 2 * g4, os->gp(20));
    const int top = os->gp(104);
    legBox->setBounds(g4, top, w - 2 * g4, std::max(g4, height() - g4 - top));
}

void TlegOptPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    // The message takes the place of the layer box, which show hides when no legend was found.
    if (!rules_ || !rules_->found) {
        fontman->TopTextOut(canvas, layerBox->boundsRect().left, layerBox->boundsRect().top,
                            os->wd("styles", "No legends found in this project's style sets"));
        return;
    }
    fontman->CaptionT(canvas, layerBox, os->wd("general", "Choose from layers with style set containing legends"));
    fontman->CaptionT(canvas, legBox, os->wd("styles", "Choose legend"));
}
