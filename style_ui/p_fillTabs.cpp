// The hatch, dot and fill data pages and the fill tabs' forms.
#include "style_ui/p_fillTabs.h"

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_lineTabs.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_tabFormParts.h"

using namespace tabForms;

namespace {

// Builds the controls of the hatch, dot and fill data pages and ties them to state objects that do
// the work on the style. A handler passes the user's value to its state; setsd goes the other way,
// giving the style to the state and then filling the controls from it. During that filling a flag,
// loading or suppress, keeps the click and change handlers from writing the loaded values back as
// edits. TfillEdit puts the pages on tabs, lets the fill page share the dot page, and reloads the
// pages when the fill type changes.
bool onGround(const Tstyledef* sd) { return sd && sd->sizeOnTheGround; }

}  // namespace

// --- hatch ---

ThatchLines::ThatchLines(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      bothbox(new TcheckBox(this)),
      typebox(new TcomboBox(this)),
      line1(new TsimpleLineEdit(this, key + ".hatch", ed)),
      line2(new TsimpleLineEdit(this, key + ".hatch2", ed)) {
    setColour(dlgColour);
    bothbox->setCaption(os->wd("styles", "Use two hatch lines alternately"));
    // The box's item index goes to chooseKind unchanged and selected() is set as an index, so the
    // items must stand in the order of state.kinds().
    typebox->setItems(shownItems(state.kinds()));
    bothbox->onClick = [this](TObject*) {
        if (loading) return;
        state.setBoth(bothbox->checked());
        // Loads the page again because the tick decides whether the second line editor is enabled.
        // The loading flag set there stops this handler from being answered twice.
        setsd(state.fsd);
    };
    typebox->onClick = [this](TObject*) {
        if (!loading) state.chooseKind(typebox->itemIndex());
    };
    Resize();
}

// The state gets the style first, since the tick, the enabling of line2 and the selected kind are
// all asked of it afterwards.
void ThatchLines::setsd(Tstyledef* sd) {
    const TscopedValue<bool> quiet(loading, true);
    state.setsd(sd);
    bothbox->setchecked(state.both());
    line1->setsd(sd);
    line2->setsd(sd);
    line2->setEnabled(state.secondEnabled());
    typebox->setItemIndex(state.selected());
}

// Gives line1 a fixed width and line2 the rest. If gp(n) is n, a page of 360 by 200 leaves h = 176
// and line2 180 wide; a page 20 high would give -4, which is raised to 1 so that no size falls
// below one pixel.
void ThatchLines::Resize() {
    typebox->setBounds(os->gp(4), os->gp(4), os->gp(156), os->gp(20));
    bothbox->setBounds(os->gp(180), os->gp(4), os->gp(160), os->gp(18));
    const int h = std::max(1, height() - os->gp(24));
    line1->setBounds(0, os->gp(24), os->gp(180), h);
    line2->setBounds(os->gp(180), os->gp(24), std::max(1, width() - os->gp(180)), h);
}

void ThatchLines::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
}

// --- dots ---

TdotEdit::TdotEdit(plat::Control* aowner, const std::string&, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      dotColourBut(new TcolourButton(this)),
      random(percentSlider(this)),
      dotrandom(percentSlider(this)),
      sizeedit(new Tedit(this)),
      spaceEdit(new Tedit(this)) {
    setColour(dlgColour);
    dotColourBut->setCaption(os->wd("styles", "Dot colour"));
    dotColourBut->setBounds(os->gp(8), os->gp(10), os->gp(200), os->gp(22));
    spaceEdit->setBounds(os->gp(128), os->gp(40), os->gp(80), os->gp(18));
    random->setBounds(os->gp(8), os->gp(78), os->gp(200), os->gp(16));
    sizeedit->setBounds(os->gp(128), os->gp(100), os->gp(80), os->gp(18));
    dotrandom->setBounds(os->gp(8), os->gp(140), os->gp(200), os->gp(16));
    // Holds when the editor is used by itself; TfillEdit puts a handler of its own in place of
    // this one.
    dotColourBut->onSelect = [this](TObject*) { state.setColour(dotColourBut->colourstr()); };
    random->onChange = [this](TObject*) {
        if (!loading) state.setSlider(TdotValue::spaceRandomness, random->getpos());
    };
    dotrandom->onChange = [this](TObject*) {
        if (!loading) state.setSlider(TdotValue::sizeRandomness, dotrandom->getpos());
    };
    sizeedit->onChange = [this](TObject*) {
        if (!loading) state.setLength(TdotValue::size, sizeedit->gettext());
    };
    spaceEdit->onChange = [this](TObject*) {
        if (!loading) state.setLength(TdotValue::spacing, spaceEdit->gettext());
    };
}

// A null style still reaches the state, so Paint then draws nothing, while the controls keep their
// former values.
void TdotEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    if (!sd) return;
    const TscopedValue<bool> quiet(loading, true);
    random->setpos(state.sliderValue(TdotValue::spaceRandomness));
    spaceEdit->settext(state.lengthText(TdotValue::spacing));
    dotrandom->setpos(state.sliderValue(TdotValue::sizeRandomness));
    sizeedit->settext(state.lengthText(TdotValue::size));
    const TFillData& f = fillOf(sd);
    dotColourBut->setcolour(f.dotcolour, f.dottint);
    // The unit beside the edits is painted, not held by a control, and depends on the style, so a
    // new style needs a repaint.
    invalidate();
}

void TdotEdit::Paint(plat::Canvas& canvas) {
    if (!state.fsd) return;
    // The lambda moves this letter on as each part begins, so it tells how far the work got.
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        fontman->CaptionT(canvas, random, os->wd("styles", "Spacing randomness"));
        fontman->CaptionT(canvas, dotrandom, os->wd("styles", "Dot size randomness"));
        step = 'b';
        const std::string unit = styleman->UnitStr(onGround(state.fsd));
        fontman->CaptionL(canvas, sizeedit, os->wd("styles", "Dot size"));
        fontman->CaptionR(canvas, sizeedit, unit);
        fontman->CaptionL(canvas, spaceEdit, os->wd("styles", "Spacing"));
        fontman->CaptionR(canvas, spaceEdit, unit);
    });
}

// --- fill data ---

TfilldataEdit::TfilldataEdit(plat::Control* aowner, const std::string&, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      Typebox(new TcomboBox(this)),
      secondBox(new TcomboBox(this)),
      colourBut(new TcolourButton(this)),
      edgeColourBut(new TcolourButton(this)),
      opacity(percentSlider(this)),
      edgeOpacity(percentSlider(this)),
      edgeGradedBox(new TcheckBox(this)),
      edgeOutBox(new TcheckBox(this)),
      edgeEdit(new Tedit(this)) {
    setColour(dlgColour);
    const int x = os->gp(8), w = os->gp(200);
    Typebox->setBounds(x, os->gp(18), w, os->gp(18));
    Typebox->setDropDownCount(20);
    colourBut->setBounds(x, os->gp(42), w, os->gp(20));
    opacity->setBounds(x, os->gp(82), w, os->gp(16));
    edgeEdit->setBounds(os->gp(128), os->gp(134), os->gp(50), os->gp(18));
    edgeColourBut->setBounds(x, os->gp(162), w, os->gp(20));
    edgeOutBox->setBounds(x, os->gp(186), w, os->gp(16));
    edgeGradedBox->setBounds(x, os->gp(206), w, os->gp(16));
    edgeOpacity->setBounds(x, os->gp(240), w, os->gp(16));
    secondBox->setBounds(x, os->gp(280), w, os->gp(40));
    edgeOutBox->setCaption(os->wd("styles", "Outside of polygon"));
    edgeGradedBox->setCaption(os->wd("styles", "Graded edge"));
    // Rows have the height given to the closed box, gp(40), which leaves room for what drawOverlay
    // paints.
    secondBox->onMeasureItem = [](TcomboBox&, int) { return os->gp(40); };
    secondBox->onDrawItem = [this](TcomboBox& box, plat::Canvas& c, int i, const plat::Rect& r, bool s) {
        drawOverlay(box, c, i, r, s);
    };
    // With an owner's handler set, the owner decides what to reload, as other pages depend on the
    // type too; without one only this page is loaded again.
    state.onTypeChange = [this] {
        if (onTypeChange)
            onTypeChange(this);
        else
            setsd(state.fsd);
    };
    Typebox->onClick = [this](TObject*) {
        if (!suppress) state.chooseType(Typebox->itemIndex());
    };
    edgeEdit->onChange = [this](TObject*) {
        if (suppress) return;
        state.setEdgeWidth(edgeEdit->gettext());
        // The new width may change which edge controls apply, so their enabling is worked out
        // again.
        updatebuttons();
    };
    // Both boxes share one handler body that differs only in the key suffix. Box and suffix are
    // captured by value, because the pair they come from lasts only for its turn of the loop.
    for (auto [box, suffix] : {std::pair{edgeGradedBox, ".edge graded"}, std::pair{edgeOutBox, ".edge out"}})
        box->onClick = [this, box, suffix](TObject*) {
            if (suppress) return;
            state.setFlag(suffix, box->checked());
            updatebuttons();
        };
    for (auto [slider, suffix] : {std::pair{opacity, ".opacity"}, std::pair{edgeOpacity, ".edge opacity"}})
        slider->onChange = [this, slider, suffix](TObject*) {
            if (!suppress) state.setOpacity(suffix, slider->getpos());
        };
    secondBox->onClick = [this](TObject*) {
        if (suppress) return;
        state.chooseOverlay(secondBox->itemIndex());
        updatebuttons();
    };
    // These handlers do not test suppress, so they count on onSelect coming from a user's choice
    // and not from the setcolour calls in setsd.
    for (auto [button, suffix] : {std::pair{colourBut, ".colour"}, std::pair{edgeColourBut, ".edge colour"}})
        button->onSelect = [this, button, suffix](TObject*) {
            state.setColour(suffix, button->colourstr());
            button->invalidate();
            updatebuttons();
        };
}

void TfilldataEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    // Done before the null test, so that the dot state never keeps a style that this page has
    // already let go.
    if (dot) dot->state.setsd(sd);
    if (!sd) return;
    char step = 'a';
    guarded(*this, "setsd", step, [&] {
        const TscopedValue<bool> quiet(suppress, true);
        // The list of types does not depend on the style, so it is filled at the first load only;
        // later loads just move the selection.
        if (!filled) Typebox->setItems(shownItems(state.types()));
        filled = true;
        Typebox->setItemIndex(state.selected());
        const TFillData& f = state.fill();
        colourBut->setcolour(f.colour, f.tint);
        opacity->setpos(f.opacity);
        edgeEdit->settext(state.edgeWidthText());
        edgeOpacity->setpos(f.edgeopacity);
        edgeGradedBox->setchecked(f.edgegraded);
        edgeOutBox->setchecked(f.edgeout);
        edgeColourBut->setcolour(f.edgecolour, f.edgetint);
        // The dot page's controls are refreshed here for type 10 only. For other types its state
        // has the new style but its controls still show the old values.
        if (f.filltype == 10 && dot) dot->setsd(sd);
        step = 'b';
        TStringList lines;
        // An entry with a record shows its own text, one without is a fixed word and is
        // translated. The record's address travels with the line as a plain number, which keeps
        // nothing alive: the list must be loaded again if the records go.
        for (const ToverlayEntry& e : state.overlays())
            lines.add(e.rec ? e.text : os->wd("general", e.text), reinterpret_cast<std::intptr_t>(e.rec));
        secondBox->Tag = reinterpret_cast<std::intptr_t>(sd->ssr);
        secondBox->setLines(lines);
        // Comes after setLines, as the index counts in the new lines.
        secondBox->setItemIndex(state.overlaySelected());
    });
    updatebuttons();
}

// Brings enabling, captions and widths in line with the state. Handlers call it after a change and
// setsd calls it last; it writes nothing to the style.
void TfilldataEdit::updatebuttons() {
    if (!state.fsd) return;
    char step = 'a';
    guarded(*this, "updatebuttons", step, [&] {
        const TfillControls c = state.controls();
        colourBut->setEnabled(c.colour);
        opacity->setEnabled(c.opacity);
        colourBut->setCaption(os->wd("styles", c.colourCaption));
        edgeColourBut->setCaption(os->wd("styles", "Edge colour"));
        step = 'b';
        // Measured after both captions are set, so that the two buttons end up equally wide:
        // widths of 200 and 230 both become 230. Position and height stay as they were.
        const int w = std::max(colourBut->width(), edgeColourBut->width());
        colourBut->setBounds(colourBut->boundsRect().left, colourBut->boundsRect().top, w, colourBut->height());
        edgeColourBut->setBounds(edgeColourBut->boundsRect().left, edgeColourBut->boundsRect().top, w,
                                 edgeColourBut->height());
        edgeColourBut->setEnabled(c.edgeColour);
        edgeOpacity->setEnabled(c.edgeOpacity);
        edgeOutBox->setEnabled(c.edgeOut);
        edgeGradedBox->setEnabled(c.edgeGraded);
        invalidate();
    });
}

void TfilldataEdit::drawOverlay(TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect,
                                bool selected) {
    // fillOnly belongs to the shared styleman, so it is switched on for this one drawing and put
    // back on return; left on, it would affect whatever else reads it.
    const TscopedValue<bool> fillOnly(styleman->fillOnly, true);
    makeRenderMan().doDrawItem(box, canvas, index, rect, selected);
}

void TfilldataEdit::Paint(plat::Canvas& canvas) {
    if (!state.fsd) return;
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        // The frame follows the edge controls. With gp(n) equal to n, the edit at 134 gives a top
        // of 110, and the slider ending at 256 gives a bottom of 260, so moving those controls
        // moves the frame with them.
        const int top = edgeEdit->boundsRect().top - os->gp(24);
        const int bottom = edgeOpacity->boundsRect().bottom + os->gp(4);
        // An empty brush draws the outline alone; a filled one would paint over the background
        // within the frame.
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPen(Tos::dottedpen(0x800000));
        canvas.rectangle(plat::Rect(os->gp(2), top, os->gp(212), bottom));
        step = 'b';
        const std::string title = os->wd("styles", "Coloured edge band");
        const int titleTop = edgeEdit->boundsRect().top - os->gp(20);
        canvas.setFontColour(0x800000);  // navy
        fontman->TopTextOut(canvas, os->gp(6), titleTop, title);
        canvas.setFontColour(0xC0C0C0);  // silver
        // Starts where the title ends, measured in the current font, so a translated title of
        // another length does not overlap it.
        fontman->TopTextOut(canvas, os->gp(6) + canvas.textWidth(title), titleTop, os->wd("styles", "   (use sparingly)"));
        // Back to black, or the captions below would come out silver.
        canvas.setFontColour(0);
        step = 'c';
        fontman->CaptionT(canvas, Typebox, os->wd("styles", "Fill type"));
        fontman->CaptionT(canvas, opacity, os->wd("styles", "Opacity"));
        fontman->CaptionT(canvas, edgeOpacity, os->wd("styles", "Edge opacity"));
        fontman->CaptionL(canvas, edgeEdit, os->wd("styles", "Edge width"));
        fontman->CaptionR(canvas, edgeEdit, styleman->UnitStr(onGround(state.fsd)));
        fontman->CaptionT(canvas, secondBox, os->wd("styles", "Overlay fill style"));
    });
}

// --- the fill tabs ---

TfillEdit::TfillEdit(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner),
      tabs(new Ttabs(this)),
      fill(new TfilldataEdit(tabs, "fill", ed)),
      dot(new TdotEdit(tabs, "fill", ed)),
      hatch(new ThatchLines(tabs, "fill", ed)),
      symbolP(new TlineSymbols(tabs, "fill", ed)) {
    setColour(dlgColour);
    {
        // Keeps onTab empty while tabs are added, and puts back its former value at the end of the
        // block.
        const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
        for (const TfillTab& row : TfillTabsState::tabs()) {
            Ttab* tab = tabs->add(os->wd("style", row.caption));
            switch (row.page) {
                case TfillPage::type: tab->setPage(fill); break;
                case TfillPage::hatch: tab->setPage(hatch); break;
                case TfillPage::symbol: tab->setPage(symbolP); break;
                case TfillPage::dot: tab->setPage(dot); break;
            }
            // ftabs gets one tab per row in the same order. tabOf and updateButtons pair the two
            // lists by index, so no row may be skipped here.
            ftabs.push_back(tab);
        }
    }
    // A new type affects the other pages and the grayed tabs, so everything is loaded again, not
    // the fill page alone.
    fill->onTypeChange = [this](TObject*) { setsd(fsd); };
    symbolP->sym2->TypeStr = os->wd("styles", "Second symbol type");
    fill->dot = dot;
    // Replaces the handler set by TdotEdit: the colour now goes through the fill page's state, and
    // that page's controls are updated with it.
    dot->dotColourBut->onSelect = [this](TObject*) {
        fill->state.setColour(".dot colour", dot->dotColourBut->colourstr());
        fill->updatebuttons();
    };
    tabs->onTab = [this](TObject* sender) {
        // Changes made on other pages may have altered what the fill page shows, so it is loaded
        // again when its tab is entered.
        if (sender == tabOf(TfillPage::type)) fill->setsd(fsd);
    };
}

// Finds a page's tab by its row's index. The bound on ftabs keeps this valid even before all tabs
// are added; a page without a tab gives null.
Ttab* TfillEdit::tabOf(TfillPage page) const {
    const auto& rows = TfillTabsState::tabs();
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        if (rows[i].page == page) return ftabs[i];
    return nullptr;
}

// A style that the fill tabs do not serve is ignored, and the editor keeps showing the former one.
// Since a change of type also comes through here, it returns the user to the first tab.
void TfillEdit::setsd(Tstyledef* sd) {
    if (!TfillTabsState::serves(sd)) return;
    fsd = sd;
    {
        // Without this, selecting the tab would run onTab and load the fill page once more than
        // needed.
        const TscopedValue<TNotifyEvent> quiet(tabs->onTab, {});
        tabs->setSel(ftabs.front());
    }
    // Also takes care of the dot page, which has no call of its own here.
    fill->setsd(sd);
    hatch->setsd(sd);
    symbolP->setsd(sd);
    updateButtons();
}

void TfillEdit::updateButtons() {
    const auto& rows = TfillTabsState::tabs();
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        ftabs[i]->grayed = TfillTabsState::grayed(fsd, rows[i].page);
    // Setting the grayed fields draws nothing, so one redraw follows when all of them are set.
    tabs->redrawtabs();
}

// The tabs cover the whole editor, at least one pixel each way even if it has no size yet.
void TfillEdit::Resize() { tabs->SetBounds(0, 0, std::max(1, width()), std::max(1, height())); }
