/*
 * Edits one scale bar through a set of controls and a rules object made for that bar. setSelected
 * creates the rules and fills the controls; from then on a control's event lands in doClick, which
 * passes the new value to the matching rule and calls show() to copy ticks, indices and enabled
 * states back, since one choice can affect other controls. The design list paints its own rows
 * from the selected item's bar. While no item with a bar is selected, rules_ is null and events
 * have no effect.
 */
#include "layout/p_scaleBarPage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpick.h"
#include "controls/i_listbox.h"
#include "controls/i_optionbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "furniture/i_scalebar_draw.h"
#include "layout/p_scaleBarRules.h"
#include "platform/canvas.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

constexpr TColor kLightBlue = 172 + 200 * 256 + 234 * 65536;  // RGB (172, 200, 234)
constexpr TColor kSilver = 0xC0C0C0;

// The scale of the item's map view; 0 without one.
double mapScale(const TpageItem& item) {
    // The project, its map and the map's view can each be missing, so all three are tested before
    // the scale is read.
    const Tproject* project = item.project();
    return project && project->fmap && project->fmap->view ? project->fmap->view->scale() : 0;
}

}  // namespace

TscaleBarPage::TscaleBarPage(TObject* aowner)
    : TownedControl(aowner), listbox(new TlistBox(this)), colBut(new TcolourButton(this)),
      fontPick(new TfontPick(this)), boldbox(new TcheckBox(this)), italicbox(new TcheckBox(this)),
      minorBox(new TcheckBox(this)), numericBox(new TcheckBox(this)), fixedBox(new ToptionBox(this)),
      sizeEdit(new Tedit(this)), stepBox(new TcomboBox(this)), unitsBox(new TcomboBox(this)) {
    colBut->setCaption(os->wd("publish", "Colour"));
    const std::pair<TcheckBox*, std::string> boxes[] = {{minorBox, os->wd("publish", "With minor scale")},
                                                        {numericBox, os->wd("publish", "Show numeric scale")},
                                                        {boldbox, os->wd("general", "bold")},
                                                        {italicbox, os->wd("general", "italic")}};
    for (const auto& [b, caption] : boxes) {
        b->setCaption(caption);
        // The b = b makes a plain copy of the pointer, because C++17 does not let a lambda capture
        // a structured binding by its name. The copy also outlives the loop and the local array.
        b->onClick = [this, b = b](plat::Object*) { doClick(b); };
    }
    // Only the number of rows matters here, one for each design, as onDrawItem paints their
    // content.
    listbox->setItems(std::vector<std::string>(TscaleBarRules::designIds().size()));
    listbox->setItemHeight(os->gp(60));
    listbox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        drawDesign(c, index, r, selected);
    };
    listbox->onClick = [this](plat::Object*) { doClick(listbox); };
    // doClick passes the chosen position straight to chooseSizing, so this order has to agree with
    // the modes the rules expect.
    for (const char* option : {"Automatic size and units", "Fixed size", "Fixed step"})
        fixedBox->add(os->wd("publish", option));
    fixedBox->onClick = [this](plat::Object*) { doClick(fixedBox); };
    // Both lists keep the order of the rules' tables, because chooseStep and chooseUnit are given
    // bare list positions.
    std::vector<std::string> steps, names;
    for (int step : TscaleBarRules::steps()) steps.push_back(std::to_string(step));
    for (int code : TscaleBarRules::unitCodes()) names.push_back(units->LongUnitsName(code));
    stepBox->setItems(steps);
    stepBox->setItemIndex(5);  // "100"
    unitsBox->setItems(names);
    unitsBox->setItemIndex(0);  // metres
    for (TcomboBox* c : {stepBox, unitsBox}) c->onClick = [this, c](TObject*) { doClick(c); };
    colBut->onSelect = [this](TObject*) { doClick(colBut); };
    fontPick->onChange = [this](TObject*) { doClick(fontPick); };
    sizeEdit->onChange = [this](plat::Object*) { doClick(sizeEdit); };
}

// Defined here, where TscaleBarRules is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TscaleBarPage::~TscaleBarPage() = default;

void TscaleBarPage::setSelected(TpageItem* item) {
    // Dropped first, so an item without a scale bar, or no item, leaves the page without rules and
    // doClick returns at once.
    rules_.reset();
    fselected = item && item->scaleBar ? item : nullptr;
    if (!fselected) return;
    rules_ = std::make_unique<TscaleBarRules>(*item->scaleBar);
    // The height text, font and colour are loaded here and left alone by show(), so a height being
    // typed is not rewritten after each change.
    sizeEdit->settext(rules_->sizeEdit.text);
    fontPick->setfontname(rules_->fontname);
    colBut->setstr(rules_->colBut.text);
    show();
}

// Needs rules_ to be set: setSelected has just made it and doClick has tested it.
void TscaleBarPage::show() {
    const TscaleBarRules& r = *rules_;
    const std::pair<TcheckBox*, const TpageControl*> boxes[] = {
        {boldbox, &r.boldbox}, {italicbox, &r.italicbox}, {minorBox, &r.minorBox}, {numericBox, &r.numericBox}};
    for (const auto& [b, c] : boxes) {
        b->setchecked(c->ticked);
        b->setEnabled(c->enabled);
    }
    colBut->setEnabled(r.colBut.enabled);
    // An index that already agrees is not set again, which leaves the list as the user's click
    // left it.
    if (listbox->itemIndex() != r.listbox.index) listbox->setItemIndex(r.listbox.index);
    fixedBox->setIndex(r.fixedBox.index);
    stepBox->setItemIndex(r.stepBox.index);
    stepBox->setEnabled(r.stepBox.enabled);
    unitsBox->setItemIndex(r.unitsBox.index);
    unitsBox->setEnabled(r.unitsBox.enabled);
    // The samples are drawn from the bar itself, so a change of colour, font or unit can alter all
    // the rows, not just the selected one.
    listbox->invalidate();
    invalidate();
}

void TscaleBarPage::doClick(TObject* sender) {
    if (!rules_) return;
    TscaleBarRules& r = *rules_;
    if (sender == listbox) r.chooseDesign(listbox->itemIndex());
    else if (sender == colBut) r.setColour(colBut->colourstr());
    else if (sender == minorBox) r.setMinorScale(minorBox->checked());
    else if (sender == numericBox) r.setNumericScale(numericBox->checked());
    else if (sender == fontPick) r.setFont(fontPick->fontname());
    else if (sender == boldbox) r.setBold(boldbox->checked());
    else if (sender == italicbox) r.setItalic(italicbox->checked());
    else if (sender == sizeEdit) r.typeHeight(sizeEdit->gettext());
    else if (sender == fixedBox) r.chooseSizing(fixedBox->itemIndex());
    else if (sender == unitsBox) r.chooseUnit(unitsBox->itemIndex());
    else if (sender == stepBox) r.chooseStep(stepBox->itemIndex());
    show();
}

void TscaleBarPage::drawDesign(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    canvas.setBrushColour(selected ? Tos::FadeColour(0xFFFFFF, kLightBlue, 30) : 0xFFFFFF);
    canvas.fillRect(rect);
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(kSilver);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.textOut(rect.left + os->gp(4), rect.top + os->gp(1), std::to_string(index + 1));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    // The background and the number are painted before this test, so the list shows numbered rows
    // even without a selected bar.
    if (!fselected || index < 0 || index >= static_cast<int>(TscaleBarRules::designIds().size())) return;
    const int state = canvas.saveState();
    // Keeps a sample that is larger than its row out of the neighbouring rows; restoreState lifts
    // the clip again.
    canvas.intersectClipRect(rect);
    {
        // The object has a name so that it lives until Draw has finished; an unnamed one would be
        // gone before that call. It is given the same bar that Draw then receives.
        TscaleSample sample(*fselected->scaleBar, TscaleBarRules::designIds()[index], mapScale(*fselected));
        // The extra 22 on the left leaves room for the row number. With gp at 1 to 1, a 200 by 60
        // row at the origin gives a box from 32 to 190 across and 10 to 50 down.
        const plat::Rect box{rect.left + os->gp(22) + os->gp(10), rect.top + os->gp(10), rect.right - os->gp(10),
                             rect.bottom - os->gp(10)};
        TscalebarDraw().Draw(*fselected->scaleBar, canvas, box, os->getppmm());
    }
    canvas.restoreState(state);
}

void TscaleBarPage::Resize() {
    const int w = width(), h = height(), x = os->gp(4), half = w / 2;
    int y = os->gp(4);
    colBut->setBounds(x, y, os->gp(200) - 2 * x, os->gp(20));
    // y is moved on inside the call and used at once, so each step is the distance from the row
    // above and the order of these lines is the order on the page.
    sizeEdit->setBounds(os->gp(64), y += os->gp(24), os->gp(40), os->gp(20));
    fontPick->setBounds(x, y += os->gp(24), os->gp(200) - 2 * x, os->gp(22));
    boldbox->setBounds(x, y += os->gp(32), os->gp(190), os->gp(16));
    italicbox->setBounds(x, y += os->gp(16), os->gp(190), os->gp(16));
    y += os->gp(20);
    // The list takes the height that is left, but at least 60, the height of one row. With gp at 1
    // to 1 and a page 300 high, y is 120 here and the list gets 176.
    listbox->setBounds(x, y, w - 2 * x, std::max(os->gp(60), h - y - x));
    // The right column keeps a running position of its own, as its rows differ in height from the
    // left ones.
    int ry = os->gp(4);
    minorBox->setBounds(half, ry, half - x, os->gp(16));
    numericBox->setBounds(half, ry += os->gp(16), half - x, os->gp(16));
    fixedBox->setBounds(half, ry += os->gp(16), fixedBox->width(), fixedBox->NaturalHeight());
    // The option box reports its own height, so the step and unit boxes are placed from that and
    // not from a fixed distance.
    ry += fixedBox->NaturalHeight() + os->gp(4);
    stepBox->setBounds(half + os->gp(8), ry, os->gp(50), os->gp(20));
    // In design pixels the step box ends at half + 58, which leaves a gap of 4. The unit box takes
    // the rest of the width, but at least 40 on a narrow page.
    unitsBox->setBounds(half + os->gp(62), ry, std::max(os->gp(40), half - os->gp(62) - x), os->gp(20));
}

void TscaleBarPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(os->levelcolour(2));
    canvas.fillRect({0, 0, width(), height()});
    // Both captions are placed by the edit they belong to, so they follow it wherever Resize puts
    // it.
    fontman->CaptionL(canvas, sizeEdit, os->wd("publish", "Font height"));
    fontman->CaptionR(canvas, sizeEdit, units->PaperUnitStr());
}
