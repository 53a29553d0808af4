// The panel, location, arrow and label editor forms.
#include "style_ui/p_labelTabs.h"

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_propEdit.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_tabFormParts.h"
#include "style_ui/p_textEditors.h"

using namespace tabForms;

namespace {

// Builds the label editor's pages and wires their controls to state objects that do the writing. A
// load runs from TcaptionEdit::setsd, which makes the pages the first time, down to the setsd of
// each page; the pages defined here hand the style to their state and then copy its values into
// the controls. An edit runs the other way: control event, state, property editor, the state's
// onChange, the page's onChanged and finally the label editor's onchanged. The loading flags keep
// the first direction from setting off the second.
bool onGround(const Tstyledef* sd) { return sd && sd->sizeOnTheGround; }

std::vector<std::string> keywordsOf(const std::vector<TcodeItem>& items) {
    std::vector<std::string> out;
    for (const TcodeItem& i : items) out.push_back(i.keyword);
    return out;
}

}  // namespace

// --- panel background ---

TpanelDataEdit::TpanelDataEdit(plat::Control* aowner, const std::string&, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      panelBox(new TcomboBox(this)),
      fillColourBut(new TcolourButton(this)),
      opacity(percentSlider(this)),
      hedit(new Tedit(this)),
      vedit(new Tedit(this)),
      shadowEdit(new Tedit(this)) {
    setColour(dlgColour);
    panelBox->setItems(keywordsOf(state.types()));
    panelBox->setBounds(os->gp(8), os->gp(18), os->gp(200), os->gp(18));
    fillColourBut->setCaption(os->wd("styles", "Panel colour"));
    fillColourBut->setBounds(os->gp(8), os->gp(42), os->gp(200), os->gp(20));
    opacity->setBounds(os->gp(8), os->gp(82), os->gp(200), os->gp(16));
    int y = os->gp(122);
    // The boxes are stacked from 122 in steps of 26, so they sit at 122, 148 and 174 before gp
    // converts the units.
    for (Tedit* e : {hedit, vedit, shadowEdit}) {
        e->setBounds(os->gp(128), y, os->gp(80), os->gp(18));
        y += os->gp(26);
    }
    // The state calls this after a write. The controls are refreshed first, since a new type can
    // show or hide them, and onChanged is read at call time, so it may be assigned after
    // construction.
    state.onChange = [this] {
        updatebuttons();
        if (onChanged) onChanged(this);
    };
    panelBox->onClick = [this](TObject*) {
        // Filling the box in setsd may raise the same event as a user's choice; the flag keeps the
        // loaded value from being written back.
        if (!loading) state.chooseType(panelBox->itemIndex());
    };
    opacity->onChange = [this](TObject*) {
        if (!loading) state.setOpacity(opacity->getpos());
    };
    fillColourBut->onSelect = [this](TObject*) { state.setColour(fillColourBut->colourstr()); };
    // The lambda needs its own copy of s, because the vector returned by sizes() is gone once the
    // loop ends.
    for (const Tsize& s : sizes())
        s.edit->onChange = [this, s](TObject*) {
            // The result is ignored: text that does not parse as a length leaves the stored size
            // as it was, and the box keeps what was typed.
            if (!loading) state.setSize(s.which, s.edit->gettext());
        };
}

// Ties each edit box to the size it edits and to its caption, so that loading, visibility,
// painting and the change handlers all run over the same rows. The rows are rebuilt on each call
// from the edit pointers, so the boxes must exist first.
std::vector<TpanelDataEdit::Tsize> TpanelDataEdit::sizes() const {
    return {{hedit, TpanelSize::hmargin, "Horizontal margin"},
            {vedit, TpanelSize::vmargin, "Vertical margin"},
            {shadowEdit, TpanelSize::shadow, "Shadow"}};
}

// The state must take the style first, because everything below reads through it. With a null
// style the method stops early: the controls keep their old contents, but the state drops writes
// while it has no style.
void TpanelDataEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    const TpanelData* p = state.panel();
    if (!p) return;
    {
        // Covers just the filling; the flag has its former value again before updatebuttons runs.
        const TscopedValue<bool> quiet(loading, true);
        panelBox->setItemIndex(state.selected());
        fillColourBut->setcolour(p->colour, p->tint);
        opacity->setpos(p->opacity);
        for (const Tsize& s : sizes()) s.edit->settext(state.sizeText(s.which));
    }
    updatebuttons();
}

// With panel type 0 the opacity, the colour and the three sizes are hidden and the type box
// remains; types 1 and 2 show them. Nothing happens until the style has a label part. The repaint
// is needed because the captions are drawn in Paint and are not controls of their own.
void TpanelDataEdit::updatebuttons() {
    if (!state.fsd || !state.fsd->cap) return;
    const bool shown = state.controlsShown();
    opacity->setVisible(shown);
    fillColourBut->setVisible(shown);
    for (const Tsize& s : sizes()) s.edit->setVisible(shown);
    invalidate();
}

void TpanelDataEdit::Paint(plat::Canvas& canvas) {
    char step = 'a';
    // The lambda changes step as it goes, so an error report can tell whether the common captions
    // or the size rows were being drawn.
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        fontman->CaptionT(canvas, opacity, os->wd("styles", "Opacity"));
        fontman->CaptionT(canvas, panelBox, os->wd("styles", "Panel style"));
        step = 'b';
        const std::string unit = styleman->UnitStr(onGround(state.fsd));
        for (const Tsize& s : sizes()) {
            fontman->CaptionL(canvas, s.edit, os->wd("styles", s.caption));
            fontman->CaptionR(canvas, s.edit, unit);
        }
    });
}

TpanelEdit::TpanelEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner), key(key), tabs(new Ttabs(this)) {
    setColour(dlgColour);
    // Tab events are silenced while the two tabs are added and given their pages; the former
    // handler comes back when the constructor ends.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    Ttab* background = tabs->add(os->wd("style", "Background"));
    Ttab* border = tabs->add(os->wd("style", "Border"));
    pe = new TpanelDataEdit(tabs, key, ed);
    le = new TsimpleLineEdit(tabs, key + ".border", ed);
    background->setPage(pe);
    border->setPage(le);
}

// Loads both pages first and hands them the callback afterwards, as a copy. onChanged must
// therefore be set before this call; a later assignment reaches the inner pages only at the next
// setsd.
void TpanelEdit::setsd(Tstyledef* sd) {
    pe->setsd(sd);
    le->setsd(sd);
    pe->onChanged = onChanged;
    le->onChange = onChanged;
}

// A control that has not been laid out can have no width or height; the floor of 1 keeps the size
// given to the tabs positive.
void TpanelEdit::Resize() { tabs->SetBounds(0, 0, std::max(1, width()), std::max(1, height())); }

// --- location ---

TcapLocEdit::TcapLocEdit(plat::Control* aowner, const std::string&, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      showBox(new TcheckBox(this)),
      orientBox(new TcomboBox(this)),
      hjustifyBox(new TcomboBox(this)),
      vJustifyBox(new TcomboBox(this)),
      lineslider(percentSlider(this, TcapLocState::kSliderMin, TcapLocState::kSliderMax)) {
    setColour(dlgColour);
    const int w = os->gp(200), h = os->gp(18);
    showBox->setCaption(os->wd("styles", "Show label"));
    showBox->setBounds(os->gp(8), os->gp(4), w, h);
    hjustifyBox->setBounds(os->gp(8), os->gp(4 + 38), w, h);
    vJustifyBox->setBounds(os->gp(8), os->gp(4 + 76), w, h);
    // Shares the top of the page with the tick box. setsd shows one or the other, depending on
    // whether the style is a line.
    orientBox->setBounds(os->gp(8), os->gp(18), w, h);
    lineslider->setBounds(os->gp(8), os->gp(18 + 38), w, h);
    hjustifyBox->setItems(keywordsOf(state.hjustifications()));
    vJustifyBox->setItems(keywordsOf(state.vjustifications()));
    state.onChange = [this] {
        updatebuttons();
        if (onChanged) onChanged(this);
    };
    showBox->onClick = [this](TObject*) {
        if (!loading) state.setShow(showBox->checked());
    };
    orientBox->onClick = [this](TObject*) {
        if (!loading) state.chooseOrientation(orientBox->itemIndex());
    };
    hjustifyBox->onClick = [this](TObject*) {
        if (!loading) state.chooseH(hjustifyBox->itemIndex());
    };
    vJustifyBox->onClick = [this](TObject*) {
        if (!loading) state.chooseV(vJustifyBox->itemIndex());
    };
    lineslider->onChange = [this](TObject*) {
        if (!loading) state.setPosition(lineslider->getpos());
    };
}

// The flag goes up before anything else and stays up to the end, since item lists as well as
// selections are replaced here. state.setsd can correct an unknown location, so the controls are
// filled after it.
void TcapLocEdit::setsd(Tstyledef* sd) {
    const TscopedValue<bool> quiet(loading, true);
    state.setsd(sd);
    if (!sd) return;
    std::vector<std::string> texts;
    // The texts pass through os->wd for display, while a choice goes back as an index, so the
    // displayed wording is not what gets written.
    for (const TcodeItem& i : state.orientations()) texts.push_back(os->wd("styles", i.keyword));
    orientBox->setItems(texts);
    lineslider->setpos(state.sliderPosition());
    // For anything but a line the orientation list is empty and there is nothing to select.
    if (!texts.empty()) orientBox->setItemIndex(state.orientationSelected());
    showBox->setVisible(state.showShown());
    showBox->setchecked(state.showTicked());
    orientBox->setVisible(state.isLine());
    hjustifyBox->setItemIndex(state.hSelected());
    vJustifyBox->setItemIndex(state.vSelected());
    updatebuttons();
}

// Runs after a load and after each write, because a new location can enable or disable the
// justification boxes. For object type 1, for example, going from location 1 to 0 disables both.
void TcapLocEdit::updatebuttons() {
    if (!state.fsd || !state.fsd->cap) return;
    hjustifyBox->setVisible(state.justifyShown());
    vJustifyBox->setVisible(state.justifyShown());
    lineslider->setVisible(state.sliderShown());
    hjustifyBox->setEnabled(state.justifyEnabled());
    vJustifyBox->setEnabled(state.justifyEnabled());
    invalidate();
}

void TcapLocEdit::Paint(plat::Canvas& canvas) {
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        fontman->CaptionT(canvas, orientBox, os->wd("styles", "Caption orientation"));
        fontman->CaptionT(canvas, lineslider, os->wd("styles", "Position along line (%)"));
        step = 'b';
        fontman->CaptionT(canvas, hjustifyBox, os->wd("styles", "Horizontal justification"));
        fontman->CaptionT(canvas, vJustifyBox, os->wd("styles", "Vertical justification"));
    });
}

// --- arrow ---

TarrowEdit::TarrowEdit(plat::Control* aowner, const std::string&, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      arrowbox(new TcomboBox(this)),
      tipEdit(new Tedit(this)),
      widedit(new Tedit(this)),
      colBut(new TcolourButton(this)) {
    setColour(dlgColour);
    arrowbox->setItems(keywordsOf(state.tips()));
    arrowbox->setBounds(os->gp(8), os->gp(16), os->gp(200), os->gp(18));
    tipEdit->setBounds(os->gp(128), os->gp(56), os->gp(50), os->gp(18));
    widedit->setBounds(os->gp(128), os->gp(82), os->gp(50), os->gp(18));
    colBut->setCaption(os->wd("styles", "Choose colour"));
    colBut->setBounds(os->gp(128), os->gp(112), colBut->width(), os->gp(20));
    // No control on this page appears or disappears with the arrow type, so a repaint is enough
    // before the change is passed on.
    state.onChange = [this] {
        invalidate();
        if (onChanged) onChanged(this);
    };
    arrowbox->onClick = [this](TObject*) {
        if (!loading) state.chooseTip(arrowbox->itemIndex());
    };
    tipEdit->onChange = [this](TObject*) {
        if (!loading) state.setSize(TarrowSize::head, tipEdit->gettext());
    };
    widedit->onChange = [this](TObject*) {
        if (!loading) state.setSize(TarrowSize::width, widedit->gettext());
    };
    // Base and tint are handed over together; the state merges them into one colour before
    // writing.
    colBut->onSelect = [this](TObject*) {
        const Tcolour& c = colBut->getColour();
        state.setColour(c.base, c.tint);
    };
}

// A null style is stored before the early return, so later edits are dropped by the state,
// although the controls still show their old contents.
void TarrowEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    if (!sd) return;
    {
        const TscopedValue<bool> quiet(loading, true);
        arrowbox->setItemIndex(state.selected());
        tipEdit->settext(state.sizeText(TarrowSize::head));
        widedit->settext(state.sizeText(TarrowSize::width));
        // The state returns a single colour, into which setColour has already merged any chosen
        // tint, so the tint is given here as a fixed 100.
        colBut->setcolour(state.colour(), 100);
    }
    invalidate();
}

void TarrowEdit::Paint(plat::Canvas& canvas) {
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        // Without a style the page is a plain background with no captions or units.
        if (!state.fsd) return;
        captionFont(canvas);
        fontman->CaptionT(canvas, arrowbox, os->wd("styles", "Arrow type"));
        step = 'b';
        const std::string unit = styleman->UnitStr(onGround(state.fsd));
        fontman->CaptionL(canvas, widedit, os->wd("styles", "Line width"));
        fontman->CaptionR(canvas, widedit, unit);
        fontman->CaptionL(canvas, tipEdit, os->wd("styles", "Arrow head size"));
        fontman->CaptionR(canvas, tipEdit, unit);
    });
}

// --- the label editor ---

TcaptionEdit::TcaptionEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner), key(key), tabs(new Ttabs(this)), ed(ed) {
    setColour(dlgColour);
    tabs->onTab = [this](TObject* sender) { doClick(sender); };
}

void TcaptionEdit::changed() {
    if (onchanged) onchanged(this);
}

// Makes the tabs and pages in the order of TcaptionTabsState::tabs() and appends to ftabs in step,
// so that index i means the same page in both lists. Once ftabs has entries, setsd skips this
// method.
void TcaptionEdit::build() {
    const TscopedValue<bool> making(building_, true);
    // With the handler in place, a tab event raised during the loop would reach doClick while some
    // pages are still missing.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    // Goes through changed() instead of copying onchanged, so a handler assigned after the pages
    // are made is still the one called.
    const TNotifyEvent forward = [this](TObject*) { changed(); };
    for (const TlabelTab& row : TcaptionTabsState::tabs()) {
        Ttab* tab = tabs->add(os->wd("style", row.caption));
        plat::Control* page = nullptr;
        switch (row.page) {
            case TlabelPage::font:
                page = fontedit = new TfontDataEdit(tabs, row.prefix, ed);
                fontedit->onChange = forward;
                break;
            case TlabelPage::panel:
                page = panel = new TpanelEdit(tabs, row.prefix, ed);
                panel->onChanged = forward;
                break;
            case TlabelPage::location:
                page = capLocE = new TcapLocEdit(tabs, row.prefix, ed);
                capLocE->onChanged = forward;
                break;
            case TlabelPage::arrow:
                page = arrowE = new TarrowEdit(tabs, row.prefix, ed);
                arrowE->onChanged = forward;
                break;
            case TlabelPage::symbol:
                page = symbE = new TsymboldataEdit(tabs, row.prefix, ed);
                symbE->onChanged = forward;
                symbE->onTypeChange = forward;
                break;
        }
        tab->setPage(page);
        ftabs.push_back(tab);
    }
    // The pages are made after the control may have had its size, so the tabs are laid out again
    // now instead of at the next size change.
    Resize();
}

// Gives null before the pages are made, when ftabs is still empty.
Ttab* TcaptionEdit::tabOf(TlabelPage page) const {
    const auto& rows = TcaptionTabsState::tabs();
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        if (rows[i].page == page) return ftabs[i];
    return nullptr;
}

void TcaptionEdit::setsd(Tstyledef* sd) {
    fsd = sd;
    // A call that events let in while the pages are made waits for the one that makes them,
    // which then binds every page to fsd.
    if (building_) return;
    if (ftabs.empty()) build();
    char step = 'a';
    guarded(*this, "setsd", step, [&] {
        // The pages get fsd, not sd, because a nested call during build may have stored a newer
        // style. The page pointers used here are set only because tabs() has a row for each page;
        // dropping a row there would leave one of them null.
        fontedit->setsd(fsd);
        step = 'b';
        capLocE->setsd(fsd);
        step = 'c';
        panel->setsd(fsd);
        step = 'd';
        symbE->setsd(fsd);
        step = 'e';
        arrowE->setsd(fsd);
    });
    updateButtons();
}

// The grayed flags are all set before the one redraw. Without a style the tabs keep the flags they
// had.
void TcaptionEdit::updateButtons() {
    if (!fsd) return;
    const auto& rows = TcaptionTabsState::tabs();
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        ftabs[i]->grayed = !TcaptionTabsState::enabled(fsd, rows[i].page);
    tabs->redrawtabs();
}

// A sender that matches no tab leaves now equal to current. In the item editor, going from Font to
// Arrow calls onShowArrow(true), from Arrow to Panel onShowArrow(false), and from Font to Panel
// nothing.
void TcaptionEdit::doClick(TObject* sender) {
    const auto& rows = TcaptionTabsState::tabs();
    TlabelPage now = current;
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        if (ftabs[i] == sender) now = rows[i].page;
    // The pointer check covers a tab event that arrives before the font page exists.
    if (now == TlabelPage::font && fontedit) fontedit->reenterFont();
    bool show = false;
    if (TcaptionTabsState::arrowDisplayChanges(current, now, ed.ed != nullptr, show) && onShowArrow) onShowArrow(show);
    // Updated last, since arrowDisplayChanges needs to know the tab being left.
    current = now;
}

void TcaptionEdit::Resize() { tabs->SetBounds(0, 0, std::max(1, width()), std::max(1, height())); }
