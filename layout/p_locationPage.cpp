/*
 * Lets the user edit a location map's images, scale option and style, with TlocPageState holding
 * the values and writing them into the item's location data. setSelected builds the state and
 * loads the scale text and the picker's presets. After that the controls' events run through
 * doClick, which calls one method of the state and then show to bring the list, choices and
 * enabled states up to date. show needs state_ to be set, which both callers make sure of.
 */
#include "layout/p_locationPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "layout/p_locationState.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

constexpr int kBmp = 3, kTif = 4, kJpg = 5;

bSet tileTypes() {
    bSet types;
    for (int type : {kBmp, kTif, kJpg}) types.set(type);
    return types;
}

// Keeps the order of the English terms, because a combo box index is used directly as an index
// into scaleOptions() or styles().
std::vector<std::string> terms(const std::vector<std::string>& english) {
    std::vector<std::string> texts;
    for (const std::string& term : english) texts.push_back(os->wd("layout", term));
    return texts;
}

}  // namespace

TlocPage::TlocPage(TObject* aowner)
    : TownedControl(aowner), openBut(new TvecOpenFileButton(this, "tiles", kBmp, tileTypes())),
      delBut(new TQVbutton(this)), list(new TlistBox(this)), scaleBox(new TcomboBox(this)),
      styleBox(new TcomboBox(this)), scaleE(new Tedit(this)) {
    openBut->setCaption(os->wd("layout", "Add files"));
    openBut->multiselect = true;
    openBut->onResult = [this](TObject*) { doClick(openBut); };
    delBut->setCaption(os->wd("layout", "Remove file"));
    delBut->onClick = [this](plat::Object*) { doClick(delBut); };
    list->onClick = [this](plat::Object*) { doClick(list); };
    scaleBox->setItems(terms(TlocPageState::scaleTexts()));
    styleBox->setItems(terms(TlocPageState::styleTexts()));
    for (TcomboBox* c : {scaleBox, styleBox}) c->onClick = [this, c](TObject*) { doClick(c); };
    scaleE->onChange = [this](plat::Object*) { doClick(scaleE); };
}

TlocPage::~TlocPage() = default;

void TlocPage::setSelected(TpageItem* item) {
    // Cleared first, so that without location data doClick finds no state and ignores the
    // controls.
    state_.reset();
    if (!item || !item->locData) return;
    state_ = std::make_unique<TlocPageState>(*item->locData);
    // The scale text is loaded only here. show leaves it alone, so it does not replace what is
    // being typed.
    scaleE->settext(state_->scaleE.text);
    // The state's constructor has already run fill, which builds multiname only when there are
    // rows, so the picker is preset only then.
    if (!state_->rows.empty()) {
        openBut->files.defaultext = state_->defaultType;
        openBut->files.fmultiname = state_->multiname;
    }
    show();
}

void TlocPage::show() {
    const TlocPageState& s = *state_;
    // Set only on a difference, so a click on a row does not rebuild the list being clicked. The
    // rows go in before the index, which refers to them.
    if (list->items() != s.rows) list->setItems(s.rows);
    if (list->itemIndex() != s.list.index) list->setItemIndex(s.list.index);
    delBut->setEnabled(s.delBut.enabled);
    scaleBox->setItemIndex(s.scaleBox.index);
    styleBox->setItemIndex(s.styleBox.index);
    scaleE->setenabled(s.scaleE.enabled);
    invalidate();
}

void TlocPage::doClick(TObject* sender) {
    if (!state_) return;
    TlocPageState& s = *state_;
    if (sender == list) s.chooseRow(list->itemIndex());
    else if (sender == styleBox) s.chooseStyle(styleBox->itemIndex());
    else if (sender == scaleBox) s.chooseScale(scaleBox->itemIndex());
    else if (sender == scaleE) s.typeScale(scaleE->gettext());
    else if (sender == delBut) s.removeFile();
    else if (sender == openBut) {
        // asList fills the folder and the bare names separately; addFiles joins them again and
        // leaves out images without calibration.
        std::string folder;
        TStringList names;
        openBut->asList(folder, names);
        std::vector<std::string> chosen;
        for (int i = 0; i < names.count(); ++i) chosen.push_back(names[i]);
        s.addFiles(folder, chosen);
        // addFiles sets defaultType to the type of the last image it added, so the picker's
        // default follows it; when none was added the type stays as it was.
        openBut->files.defaultext = s.defaultType;
    }
    show();
}

void TlocPage::Resize() {
    const int w = width(), h = height(), x = os->gp(4);
    openBut->setBounds(x, x, std::max(openBut->width(), os->gp(80)), os->gp(20));
    // Placed from openBut's right edge, so openBut must get its bounds first.
    delBut->setBounds(openBut->boundsRect().right + 2 * x, x, std::max(delBut->width(), os->gp(80)), os->gp(20));
    const int row = os->gp(24), combos = os->gp(80), comboWidth = std::max(os->gp(40), w - combos - x);
    scaleE->setBounds(combos, h - row, os->gp(50), os->gp(20));
    styleBox->setBounds(combos, h - 2 * row, comboWidth, os->gp(20));
    scaleBox->setBounds(combos, h - 3 * row, comboWidth, os->gp(20));
    const int top = os->gp(28);
    // The list takes what the three rows at the bottom leave. If gp returned its argument and h
    // were 300, the rows would start at 228, 252 and 276, and the list would run from 28 to 224, 4
    // above the scale box.
    list->setBounds(x, top, std::max(os->gp(40), w - 2 * x), std::max(os->gp(20), h - 3 * row - x - top));
}

void TlocPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    fontman->CaptionL(canvas, scaleBox, os->wd("layout", "Scale"));
    fontman->CaptionL(canvas, styleBox, os->wd("layout", "Style"));
    fontman->CaptionL(canvas, scaleE, os->wd("layout", "Fixed scale"));
}
