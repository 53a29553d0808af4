/*
 * Edits the grid and the lat/long grid of an item with collar data: whether each is shown, its
 * colour, line width and spacing, plus the font. setSelected builds a TmapGridRules for the item
 * and loads the font. Each control event goes to doClick, which passes the new value to the
 * matching rule and then calls show. show copies the rules' ticks, texts, colours and enabled
 * states to the controls, so one change can alter several of them; it must not run without rules_.
 */
#include "layout/p_mapGridPage.h"

#include <tuple>
#include <utility>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_fontpickex.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "layout/p_mapGridRules.h"
#include "platform/canvas.h"
#include "project/p_pageItem.h"

namespace {

// Unit numbers handed to LongUnitsName in Paint, for the captions behind the two spacing edits.
constexpr int kMetres = 2, kSeconds = 205;

}  // namespace

TMapGridPage::TMapGridPage(TObject* aowner)
    : TownedControl(aowner), gridBox(new TcheckBox(this)), autoGridBox(new TcheckBox(this)),
      llgridBox(new TcheckBox(this)), autoLLbox(new TcheckBox(this)), colBut(new TcolourButton(this)),
      LLcolBut(new TcolourButton(this)), widedit(new Tedit(this)), gridedit(new Tedit(this)),
      widLLedit(new Tedit(this)), lledit(new Tedit(this)), fe(new TFontPickEx(this)) {
    const std::pair<TcheckBox*, const char*> boxes[] = {{gridBox, "Show grid"},
                                                        {autoGridBox, "Automatic grid spacing"},
                                                        {llgridBox, "Show lat/long grid"},
                                                        {autoLLbox, "Automatic lat/long spacing"}};
    for (const auto& [b, caption] : boxes) {
        b->setCaption(os->wd("publish", caption));
        // The copy b = b is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name. It copies the pointer, so the handler stays valid after the
        // local table is gone.
        b->onClick = [this, b = b](plat::Object*) { doClick(b); };
    }
    colBut->setCaption(os->wd("style", "Grid colour"));
    LLcolBut->setCaption(os->wd("style", "Lat/Long grid colour"));
    // These handlers pass on the sender they receive, which doClick must recognise as colBut or
    // LLcolBut.
    for (TcolourButton* c : {colBut, LLcolBut}) c->onSelect = [this](TObject* s) { doClick(s); };
    for (Tedit* e : {widedit, gridedit, widLLedit, lledit}) {
        e->delay = 500;
        e->onChange = [this, e](plat::Object*) { doClick(e); };
    }
    fe->fontStr = os->wd("style", "Grid font");
    // Underline and colour are switched off for this font; doClick accordingly hands over a
    // TpageFont with an empty colour.
    fe->wantUnderline = false;
    fe->wantcolour = false;
    fe->onChange = [this](TObject*) { doClick(fe); };
}

TMapGridPage::~TMapGridPage() = default;

void TMapGridPage::setSelected(TpageItem* item) {
    // Reset first, so an item without collar data leaves rules_ empty and doClick has nothing to
    // write to.
    rules_.reset();
    if (item && item->collarData) rules_ = std::make_unique<TmapGridRules>(*item->collarData);
    if (!rules_) return;
    // The font is loaded only here. show merely opens or closes the picker, so a later change of
    // the font in the rules alone would not appear.
    fe->setfontname(rules_->font.name);
    fe->setsizemm(rules_->font.size);
    fe->setbold(rules_->font.bold);
    fe->setitalic(rules_->font.italic);
    show();
}

void TMapGridPage::show() {
    const TmapGridRules& r = *rules_;
    // The table pairs each box with the rules' state for it; a new check box needs a line here as
    // well as a branch in doClick.
    const std::pair<TcheckBox*, const TpageControl*> boxes[] = {
        {gridBox, &r.gridBox}, {autoGridBox, &r.autoGridBox}, {llgridBox, &r.llgridBox}, {autoLLbox, &r.autoLLbox}};
    for (const auto& [b, c] : boxes) {
        b->setchecked(c->ticked);
        b->setEnabled(c->enabled);
    }
    colBut->setstr(r.colBut.text);
    colBut->setEnabled(r.colBut.enabled);
    LLcolBut->setstr(r.LLcolBut.text);
    LLcolBut->setEnabled(r.LLcolBut.enabled);
    const std::pair<Tedit*, const TpageControl*> edits[] = {
        {widedit, &r.widedit}, {gridedit, &r.gridedit}, {widLLedit, &r.widLLedit}, {lledit, &r.lledit}};
    for (const auto& [e, c] : edits) {
        // A text that already matches is left alone, so the show after each change does not reset
        // an edit the user is typing in, while a text changed by the rules still comes through.
        if (e->gettext() != c->text) e->settext(c->text);
        e->setenabled(c->enabled);
    }
    fe->setenabled(r.fe.enabled);
    invalidate();
}

void TMapGridPage::doClick(TObject* sender) {
    // Events can arrive while no item with collar data is selected; they are dropped here.
    if (!rules_) return;
    TmapGridRules& r = *rules_;
    if (sender == gridBox) r.showGrid(gridBox->checked());
    else if (sender == llgridBox) r.showLLgrid(llgridBox->checked());
    else if (sender == colBut) r.setGridColour(colBut->colourstr());
    else if (sender == LLcolBut) r.setLLcolour(LLcolBut->colourstr());
    else if (sender == autoGridBox) r.autoGrid(autoGridBox->checked());
    else if (sender == autoLLbox) r.autoLL(autoLLbox->checked());
    else if (sender == gridedit) r.typeGridStep(gridedit->gettext());
    else if (sender == lledit) r.typeLLstep(lledit->gettext());
    else if (sender == widedit) r.typeGridWidth(widedit->gettext());
    else if (sender == widLLedit) r.typeLLwidth(widLLedit->gettext());
    else if (sender == fe) r.setFont({fe->fontname(), fe->sizemm(), fe->bold(), fe->italic(), ""});
    // Runs after every event, since a rule may have changed other controls than the sender.
    show();
}

void TMapGridPage::Resize() {
    const int w = width(), x = os->gp(4), ex = os->gp(100);
    int y = os->gp(4);
    // Both grids use the same five rows, the plain grid first. In gp units the first group starts
    // its rows at 4, 24, 48, 72 and 92, and the second begins at 124.
    for (int group = 0; group < 2; ++group) {
        // Inside the loop this local hides the method show.
        TcheckBox* show = group ? llgridBox : gridBox;
        TcolourButton* colour = group ? LLcolBut : colBut;
        Tedit* wid = group ? widLLedit : widedit;
        TcheckBox* automatic = group ? autoLLbox : autoGridBox;
        Tedit* step = group ? lledit : gridedit;
        show->setBounds(x, y, w / 2 - os->gp(8), os->gp(16));
        // y is moved on within the call, before its value is used as the top. It occurs in only
        // one argument, so the order in which the arguments are evaluated does not matter.
        colour->setBounds(x, y += os->gp(20), colour->width(), os->gp(20));
        wid->setBounds(ex, y += os->gp(24), os->gp(30), os->gp(20));
        automatic->setBounds(x, y += os->gp(24), w / 2 - os->gp(8), os->gp(16));
        step->setBounds(ex, y += os->gp(20), os->gp(50), os->gp(20));
        y += os->gp(32);
    }
    // Aligned to the right edge: with a width of 500 in gp units the picker runs from 296 to 496,
    // beside the two groups.
    fe->setBounds(w - os->gp(4) - os->gp(200), os->gp(16), os->gp(200), fe->NaturalHeight());
}

void TMapGridPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, width(), height()});
    // Both widths are captioned in the paper unit and the spacings in units of their own. The unit
    // names are fetched at each painting, so the captions show the paper unit in force at that
    // moment.
    const std::tuple<Tedit*, const char*, std::string> captions[] = {
        {gridedit, "grid spacing", units->LongUnitsName(kMetres)},
        {widedit, "line width", units->PaperUnitStr()},
        {lledit, "lat/long spacing", units->LongUnitsName(kSeconds)},
        {widLLedit, "lat/long line width", units->PaperUnitStr()}};
    for (const auto& [e, caption, unit] : captions) {
        // The captions are placed by the edits' bounds, so moving an edit in Resize moves its name
        // and unit too.
        fontman->CaptionL(canvas, e, os->wd("publish", caption));
        fontman->CaptionR(canvas, e, unit);
    }
}
