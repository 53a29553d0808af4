// The back-line, effect and simple line editors' controls over their states.
#include "style_ui/p_lineEditors.h"

#include <algorithm>
#include <stdexcept>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_style_parts.h"

namespace {

// Translates each item's keyword in the order given, one output string per item. The combo boxes
// are filled from this, and their item index goes straight to the state's chooseType, so skipping
// or sorting entries here would make a click choose the wrong type.
std::vector<std::string> shownItems(const std::vector<TcodeItem>& items) {
    std::vector<std::string> out;
    for (const TcodeItem& i : items) out.push_back(os->wd("style", i.keyword));
    return out;
}

// The caption font of the editors: the interface font at the small dialog size.
void captionFont(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    // Never below 5, so captions stay legible when the interface font is scaled down.
    canvas.setFontSize(std::max(5, os->fontsize(8)));
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
}

// Makes a slider limited to 0 to 100, shared by opacity, randomness and automatic colour so that
// these keep one range.
Tslider* percentSlider(plat::Control* owner) {
    auto* s = new Tslider(owner);
    s->min = 0;
    s->max = 100;
    return s;
}

// Accepts null and answers false, so a Paint can ask for the unit before a definition has been
// set.
bool onGround(const Tstyledef* sd) { return sd && sd->sizeOnTheGround; }

}  // namespace

// --- back line ---

TBackLineEdit::TBackLineEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      fheight(os->gp(84)),
      backColourBut(new TcolourButton(this)),
      extraEdit(new Tedit(this)),
      opacityBox(percentSlider(this)),
      backBox(new TcheckBox(this)) {
    setColour(dlgColour);
    backBox->setCaption(os->wd("styles", "With background line"));
    backBox->setBounds(os->gp(4), os->gp(6), os->gp(204), os->gp(18));
    backColourBut->setCaption(os->wd("styles", "Background colour"));
    // The caption is set first because the button's width follows it, and that width is kept here.
    backColourBut->setBounds(os->gp(4), os->gp(30), backColourBut->width(), os->gp(20));
    extraEdit->setBounds(os->gp(128), os->gp(62), os->gp(80), os->gp(18));
    opacityBox->setBounds(os->gp(128), os->gp(86), os->gp(120), os->gp(18));
    backBox->onClick = [this](TObject*) {
        // setsd holds loading true while it fills the controls; a handler that runs in that time
        // must return before it writes the shown value back.
        if (loading) return;
        state.setBackLine(backBox->checked());
        // The check mark decides whether width, colour and opacity can be edited, so their
        // enabling is read again from the state after the change.
        updateEnabled();
    };
    extraEdit->onChange = [this](TObject*) {
        if (!loading) state.setExtraWidth(extraEdit->gettext());
    };
    backColourBut->onSelect = [this](TObject*) { state.setColour(backColourBut->colourstr()); };
    // Passes on whether the thumb is still being dragged, so the state can tell a passing value
    // from the final one.
    opacityBox->onChange = [this](TObject*) {
        if (!loading) state.setOpacity(opacityBox->getposi(), opacityBox->dragging());
    };
}

// Hands the definition to the state first, then fills the controls from the state's line. The
// scoped loading flag returns to its former value on every way out, an exception included.
void TBackLineEdit::setsd(Tstyledef* sd) {
    const TscopedValue<bool> quiet(loading, true);
    state.setsd(sd);
    const TLineData& l = state.line();
    extraEdit->settext(state.extraShown());
    backBox->setchecked(l.withBackLine);
    backColourBut->setcolour(l.backcolour, l.backtint);
    opacityBox->setpos(l.backOpacity);
    updateEnabled();
}

void TBackLineEdit::updateEnabled() {
    const bool on = state.controlsEnabled();
    extraEdit->setenabled(on);
    backColourBut->setEnabled(on);
    opacityBox->setEnabled(on);
    invalidate();
}

void TBackLineEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    captionFont(canvas);
    fontman->CaptionL(canvas, extraEdit, os->wd("styles", "Extra width"));
    fontman->CaptionR(canvas, extraEdit, styleman->UnitStr(onGround(state.fsd)));
    fontman->CaptionL(canvas, opacityBox, os->wd("styles", "Opacity"));
}

// --- effect ---

TeffectEdit::TeffectEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      EffectBox(new TcomboBox(this)),
      efWidedit(new Tedit(this)),
      efSpaceedit(new Tedit(this)),
      efRandom(percentSlider(this)),
      colourBut(new TcolourButton(this)) {
    setColour(dlgColour);
    withBackground = true;
    colourBut->setCaption(os->wd("style", "Colour"));
    EffectBox->onClick = [this](TObject*) {
        state.chooseType(EffectBox->itemIndex());
        // Loads the same definition again, so that the visibility of the width, spacing,
        // randomness and colour controls follows the type just chosen.
        setsd(state.fsd);
    };
    efRandom->onChange = [this](TObject*) { state.setRandom(efRandom->getpos()); };
    efWidedit->onChange = [this](TObject*) { state.setWidth(efWidedit->gettext()); };
    efSpaceedit->onChange = [this](TObject*) { state.setSpacing(efSpaceedit->gettext()); };
    colourBut->onSelect = [this](TObject*) { state.setColour(colourBut->colourstr()); };
    // Placed after the caption is set, because Resize lays the combo box out around the colour
    // button's width.
    Resize();
}

void TeffectEdit::setsd(Tstyledef* sd) {
    // With no definition, the controls and the state stay as they were.
    if (!sd) return;
    state.suppress = true;
    // The type list is loaded once, on the first definition; later calls only move the selection.
    if (!filled) EffectBox->setItems(shownItems(state.items()));
    filled = true;
    EffectBox->setItemIndex(state.selected());
    efWidedit->settext(state.widthShown());
    efSpaceedit->settext(state.spacingShown());
    efRandom->setpos(state.randomShown());
    colourBut->setstr(state.colourShown());
    state.setsd(sd);
    updateVisible();
}

void TeffectEdit::updateVisible() {
    const bool shown = state.controlsShown();
    // The list type is spelled out because the controls are of different classes and no common
    // pointer type could be deduced.
    for (plat::Control* c : std::initializer_list<plat::Control*>{efWidedit, efSpaceedit, efRandom, colourBut})
        c->setVisible(shown);
    invalidate();
}

void TeffectEdit::Resize() {
    const int butW = colourBut->width();
    // The combo box and the button share a row running from 8 to 208. With a button 60 wide, in gp
    // units, the box gets 200 - 60 - 4 = 136 and ends at 144, and the button starts at 148,
    // leaving a gap of 4.
    EffectBox->setBounds(os->gp(8), os->gp(18), std::max(1, os->gp(200) - butW - os->gp(4)), os->gp(18));
    colourBut->setBounds(os->gp(208) - butW, os->gp(18), butW, os->gp(18));
    efWidedit->setBounds(os->gp(128), os->gp(42), os->gp(80), os->gp(18));
    efSpaceedit->setBounds(os->gp(128), os->gp(66), os->gp(80), os->gp(18));
    efRandom->setBounds(os->gp(8), os->gp(100), os->gp(200), os->gp(16));
}

void TeffectEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    captionFont(canvas);
    fontman->CaptionT(canvas, EffectBox, os->wd("styles", "Special effects"));
    fontman->CaptionT(canvas, efRandom, os->wd("styles", "Randomness"));
    const std::string unit = styleman->UnitStr(onGround(state.fsd));
    for (const auto& [edit, caption] : {std::pair{efWidedit, "Effect width"}, std::pair{efSpaceedit, "Effect spacing"}}) {
        fontman->CaptionL(canvas, edit, os->wd("styles", caption));
        fontman->CaptionR(canvas, edit, unit);
    }
}

// --- simple line ---

TsimpleLineEdit::TsimpleLineEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      Typebox(new TcomboBox(this)),
      widEdit(new Tedit(this)),
      gapedit(new Tedit(this)),
      dashedit(new Tedit(this)),
      dotedit(new Tedit(this)),
      spaceEdit(new Tedit(this)),
      colourBut(new TcolourButton(this)),
      dotColourBut(new TcolourButton(this)) {
    // Takes the owner's colour to blend into it, or the dialog colour when there is no owner.
    setColour(aowner ? aowner->colour() : dlgColour);
    withBackground = true;
    // Forwards the state's change event to this form's own onChange. That is tested at each call,
    // so the owner may assign it after construction or leave it empty.
    state.onChange = [this] {
        if (onChange) onChange(this);
    };
    // The slider exists only for a narrow editor and is null otherwise, so each later use tests
    // it.
    if (state.narrow()) {
        autoSlider = percentSlider(this);
        autoSlider->onChange = [this](TObject*) {
            state.setAutocolour(autoSlider->getpos());
            // Moving the automatic colour can change whether a colour may be picked by hand, so
            // the button is refreshed at once.
            colourBut->setEnabled(state.colourEnabled());
        };
    }
    // The effect is stored under its own sub-key, the line's key plus ".effect", while the
    // back-line panel works on the line's key itself. Either pointer stays null when the state has
    // no such part.
    if (state.hasEffect()) effect = new TeffectEdit(this, key + ".effect", ed);
    if (state.hasBackLine()) back = new TBackLineEdit(this, key, ed);
    colourBut->setCaption(os->wd("styles", "Dash colour"));  // the wider caption sizes the button
    dotColourBut->setCaption(os->wd("styles", "Dot colour"));
    colourBut->onSelect = [this](TObject*) {
        state.setColour(colourBut->colourstr());
        invalidate();
    };
    dotColourBut->onSelect = [this](TObject*) {
        state.setDotColour(dotColourBut->colourstr());
        invalidate();
    };
    // The lambda copies the entry: lengths() returns a temporary list that is gone after the loop,
    // so capturing by reference would dangle.
    for (const Tlength& l : lengths())
        l.edit->onChange = [this, l](TObject*) {
            state.setLength(l.which, l.edit->gettext());
            // A length can affect which controls apply, so the visibility is worked out again.
            updatebuttons();
        };
    Typebox->onClick = [this](TObject*) { typeChosen(); };
}

// Ties each length field to its TlineLength and its untranslated caption. Wiring, loading,
// enabling and painting all loop over this table, so a new length entered here is picked up by
// them; its position in Resize and its visibility in updatebuttons must be added separately.
std::vector<TsimpleLineEdit::Tlength> TsimpleLineEdit::lengths() const {
    return {{widEdit, TlineLength::width, "Line width"},
            {dashedit, TlineLength::dash, "Dash length"},
            {gapedit, TlineLength::gap, "Gap length"},
            {spaceEdit, TlineLength::spacing, "Hatch spacing"},
            {dotedit, TlineLength::dot, "Dot length"}};
}

void TsimpleLineEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    // The state is told about null too, but the controls are left unfilled.
    if (!sd) return;
    // Kept until the function returns, so that a type event raised by the filling stops at the
    // test in typeChosen.
    const TscopedValue<bool> quiet(state.suppress, true);
    if (!filled) Typebox->setItems(shownItems(state.types()));
    filled = true;
    Typebox->setItemIndex(state.selected());
    for (const Tlength& l : lengths()) l.edit->settext(state.lengthText(l.which));
    const TLineData& line = state.line();
    if (autoSlider) autoSlider->setpos(state.autocolour());
    colourBut->setcolour(line.colour, line.tint);
    colourBut->setEnabled(state.colourEnabled());
    dotColourBut->setcolour(line.dotcolour, line.dottint);
    if (effect) effect->setsd(sd);
    if (back) back->setsd(sd);
    // Lays out before the visibility is set, placing the panels and renewing fheight.
    Resize();
    updatebuttons();
}

void TsimpleLineEdit::typeChosen() {
    if (state.suppress) return;
    state.chooseType(Typebox->itemIndex());
    // The owner hears of the new type only after the state has taken it.
    if (onTypeChange) {
        onTypeChange(this);
        invalidate();
    }
    // For this key the whole editor is loaded again after a type choice; for other keys only the
    // visibility and the colour caption are renewed below.
    if (state.key() == "caption.panel.border") {
        setsd(state.fsd);
        invalidate();
    }
    updatebuttons();
}

void TsimpleLineEdit::updatebuttons() {
    // Records the stage reached, for the error report. If state.controls() throws, the report
    // reads "updatebuttons: a"; a failure while setting the caption gives "updatebuttons: e".
    char step = 'a';
    try {
        const TlineControls c = state.controls();
        widEdit->setVisible(c.width);
        colourBut->setVisible(c.colour);
        step = 'b';
        spaceEdit->setVisible(c.spacing);
        dotColourBut->setVisible(c.dotColour);
        step = 'c';
        dashedit->setVisible(c.dash);
        gapedit->setVisible(c.gap);
        step = 'd';
        dotedit->setVisible(false);
        step = 'e';
        colourBut->setCaption(os->wd("styles", c.colourCaption));
        step = 'f';
        invalidate();
    } catch (const std::exception&) {
        // The exception ends here, so the caller carries on, with the controls after the failed
        // step left as they were.
        reportError(*this, std::string("updatebuttons: ") + step);
    }
}

void TsimpleLineEdit::setEnabled(bool value) {
    state.fenabled = value;
    plat::Control::setEnabled(value);
    for (const Tlength& l : lengths()) l.edit->setenabled(value);
    Typebox->setEnabled(value);
    dotColourBut->setEnabled(value);
    // Asks the state instead of using value, since the automatic colour also has a say in this
    // button.
    colourBut->setEnabled(state.colourEnabled());
    if (autoSlider) autoSlider->setEnabled(value);
    invalidate();
}

void TsimpleLineEdit::Resize() {
    // The rows stop widening at 160 in a narrow editor and 240 otherwise; the panels below use the
    // full width.
    const int w = std::min(width(), os->gp(state.narrow() ? 160 : 240));
    const int row = os->gp(24);
    Typebox->setBounds(os->gp(4), os->gp(18), std::max(1, w - os->gp(34)), os->gp(20));
    int y = os->gp(18) + row;
    if (autoSlider) {
        autoSlider->setBounds(os->gp(4), os->gp(18) + os->gp(44), std::max(1, w - os->gp(34)), os->gp(20));
        // Makes room for the slider: in gp units the first button row moves from 18 + 24 = 42 to
        // 18 + 44 + 24 = 86.
        y = os->gp(18) + os->gp(44) + row;
    }
    // Both buttons take the wider one's width so that they line up.
    const int butW = std::max(colourBut->width(), dotColourBut->width());
    colourBut->setBounds(os->gp(4), y, butW, os->gp(20));
    dotColourBut->setBounds(os->gp(4), y + row, butW, os->gp(20));
    int at = y + 2 * row;
    for (Tedit* e : {widEdit, dashedit, gapedit, spaceEdit}) {
        e->setBounds(std::max(0, w - os->gp(70)), at, os->gp(40), os->gp(20));
        at += row;
    }
    // Falls on the row where the panels begin, which causes no clash because updatebuttons keeps
    // this field hidden.
    dotedit->setBounds(std::max(0, w - os->gp(70)), at, os->gp(40), os->gp(20));
    // Six rows are two colour buttons and four length fields. Without the slider, in gp units,
    // this is 42 + 6 * 24 = 186, and a back-line panel of 84 brings fheight to 270.
    const int below = y + 6 * row;
    fheight = below;
    if (back) {
        back->setBounds(0, below, std::max(1, width()), back->fheight);
        fheight = below + back->fheight;
    }
    // The effect panel takes whatever height is left, at least 1, and is not counted in fheight.
    if (effect) effect->setBounds(os->gp(8), below, std::max(1, width() - os->gp(16)), std::max(1, height() - below));
}

void TsimpleLineEdit::Paint(plat::Canvas& canvas) {
    // Nothing is drawn, not even the base control's part, until a definition is set.
    if (!state.fsd) return;
    char step = 'a';
    try {
        TqvControl::Paint(canvas);
        captionFont(canvas);
        fontman->CaptionT(canvas, Typebox, os->wd("styles", "Line type"));
        const std::string unit = styleman->UnitStr(onGround(state.fsd));
        for (const Tlength& l : lengths()) {
            fontman->CaptionL(canvas, l.edit, os->wd("styles", l.caption));
            fontman->CaptionR(canvas, l.edit, unit);
        }
        if (autoSlider) fontman->CaptionT(canvas, autoSlider, os->wd("styles", "Automatic colour"));
        step = 'e';
    } catch (const std::exception&) {
        reportError(*this, std::string("paint: ") + step);
    }
}
