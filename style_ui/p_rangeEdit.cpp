// The range band editor's form and its band bar.
#include "style_ui/p_rangeEdit.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "platform/timer.h"
#include "raster/p_styleCtrl.h"
#include "style/i_colour_range.h"
#include "style/i_colour_range_draw.h"
#include "style/i_gradient.h"
#include "style/i_styleset.h"

namespace {

// TColor keeps blue in its high byte, so 0x800000 is a dark blue.
constexpr TColor navy = 0x800000, lime = 0x00FF00, silver = 0xC0C0C0;

std::string styles(const char* text) { return os->wd("styles", text); }

void line(plat::Canvas& canvas, std::vector<plat::Point> points) { canvas.polyline(points); }

// Measures with the font manager and no canvas, so updateButtons can make room for a unit name
// outside painting.
int interfaceWidth(const std::string& text) { return fontman->TextWidth(os->fontname(), os->fontsize(), text); }

// A line of a width and colour, the pen back to black and 1 pixel after it.
void widePolyline(plat::Canvas& canvas, TColor colour, std::vector<plat::Point> points) {
    canvas.setPenColour(colour);
    canvas.setPenWidth(3);
    canvas.polyline(points);
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
}

}  // namespace

// The page and its bar hold references to the same bands object, which must outlive the page. The
// handlers capture this, so they run on the page's own controls and state.
TrPage::TrPage(plat::Control* aowner, TrangeBands& bands)
    : TqvControl(aowner),
      state(bands),
      bar(bands),
      nameEdit(new Tedit(this)),
      topEdit(new Tedit(this)),
      minEdit(new Tedit(this)),
      captionEdit(new Tedit(this)),
      minSizeEdit(new Tedit(this)),
      maxSizeEdit(new Tedit(this)),
      combo(new TcomboBox(this)),
      colCombo(new TcomboBox(this)),
      topcombo(new TcomboBox(this)),
      addBut(new Tbutton(this)),
      delBut(new Tbutton(this)),
      clearBut(new Tbutton(this)),
      minColBut(new TcolourButton(this)),
      maxColBut(new TcolourButton(this)),
      cs(new TcomboStyle(this)),
      timer(std::make_unique<plat::Timer>()),
      bm(std::make_unique<plat::Bitmap>()) {
    // The bar's default scaling leaves pixels as they are. It is replaced before the first layout
    // so that the bar scales like the controls beside it.
    bar.gp = [](int pixels) { return os->gp(pixels); };
    clearBut->setCaption(os->wd("data", "Clear all bands"));
    minColBut->setCaption(os->wd("style", "Minimum colour"));
    maxColBut->setCaption(os->wd("style", "Maximum colour"));
    // The order of the items is the numbering of the band modes: the chosen index goes straight to
    // setMode, and showBand sets the index from the band's mode.
    colCombo->setItems({styles("One colour only"), styles("Colour range"), styles("Continuous colour range")});
    topcombo->setItems({styles("Range of numeric values"), styles("Range of strings")});
    topcombo->setVisible(false);
    captionEdit->delay = 1000;
    // Wraps a change handler so that it does nothing while loading_ is set. Without it, filling a
    // control from the state would write the same values back as if the user had typed them.
    const auto quiet = [this](auto run) {
        return [this, run](plat::Object*) {
            if (!loading_) run();
        };
    };
    nameEdit->onChange = quiet([this] { state.setName(nameEdit->gettext()); });
    topEdit->onChange = quiet([this] {
        // Three outcomes: ignored leaves the validity mark as it was, applied marks the text valid
        // and redraws, anything else marks it invalid and leaves the bar alone.
        const TtopTyped typed = state.typeTop(topEdit->gettext());
        if (typed != TtopTyped::ignored) topEdit->setvalid(typed == TtopTyped::applied);
        if (typed == TtopTyped::applied) redraw();
    });
    topEdit->onReturn = quiet([this] {
        // showEdits loads the returned texts under loading_, so they do not come back through
        // onChange. The mark left by typing is then cleared.
        showEdits(state.returnTop(topEdit->gettext()));
        topEdit->setvalid(true);
        redraw();
    });
    minEdit->onChange = quiet([this] {
        // Only text that changes while the edit has the focus counts as typing; a change without
        // it is dropped.
        if (minEdit->focused() && state.typeMin(minEdit->gettext())) redraw();
    });
    minEdit->onReturn = quiet([this] {
        showEdits(state.returnMin(minEdit->gettext()));
        redraw();
    });
    captionEdit->onChange = quiet([this] {
        state.setCaption(captionEdit->gettext());
        redraw();
    });
    minSizeEdit->onChange = quiet([this] {
        if (state.setMinSize(minSizeEdit->gettext())) redraw();
    });
    maxSizeEdit->onChange = quiet([this] {
        if (state.setMaxSize(maxSizeEdit->gettext())) redraw();
    });
    combo->onChange = quiet([this] {
        // The band is selected first, because showBand reads the selection back from the state.
        state.select(combo->itemIndex());
        showBand();
    });
    topcombo->onChange = quiet([this] {
        state.setAsStrings(topcombo->itemIndex() == 1);
        showRange();
    });
    colCombo->onChange = quiet([this] {
        // The mode goes to the state before updateButtons asks it again which controls apply to
        // the band.
        state.setMode(colCombo->itemIndex());
        updateButtons();
        redraw();
    });
    addBut->onClick = [this](plat::Object*) {
        // Dividing changes the list of bands, so the whole range is loaded again and not just the
        // selected band.
        state.divide();
        showRange();
    };
    delBut->onClick = [this](plat::Object*) {
        state.deleteSelected();
        showRange();
    };
    clearBut->onClick = [this](plat::Object*) {
        state.clearAll();
        showRange();
    };
    minColBut->onSelect = [this](TObject*) {
        state.setMinColour(minColBut->selectedColour, minColBut->selectedTint);
        redraw();
        // redraw returns early when the bitmap has no area; this call repaints the page in that
        // case too.
        invalidate();
    };
    maxColBut->onSelect = [this](TObject*) {
        state.setMaxColour(maxColBut->selectedColour, maxColBut->selectedTint);
        redraw();
        invalidate();
    };
    cs->onClick = [this](TObject*) {
        // A click that leaves no style selected keeps the band's present style.
        if (cs->selected()) state.setStyle(cs->selected()->uid);
        redraw();
    };
    timer->setInterval(400);
    // The timer stays off until MouseMove sets it from bar.timerOn() during a drag.
    timer->setEnabled(false);
    timer->onTimer = [this](plat::Object*) { tick(); };
    withBackground = true;
}

TrPage::~TrPage() {
    // A page destroyed in the middle of a drag would otherwise leave the pointer confined to a
    // strip that is gone.
    if (bar.dragging()) plat::releaseCursor();
}

// Reloads from the outside in: geometry, then the controls of the range, then those of the band.
// fitToSize comes first because the later layout and drawing read bar.leftx(). A null range is
// allowed and empties the name.
void TrPage::showRange() {
    const TscopedValue<bool> quiet(loading_, true);
    fitToSize();
    TcolourRange* cr = state.range();
    nameEdit->settext(cr ? cr->name : "");
    topcombo->setItemIndex(cr && cr->asStrings ? 1 : 0);
    // The items are replaced before the index is set, since the index refers to the new list.
    combo->setItems(state.bandItems());
    combo->setItemIndex(state.selected());
    topEdit->settext(state.topText());
    topEdit->setvalid(true);
    showBand();
}

void TrPage::showBand() {
    const TscopedValue<bool> quiet(loading_, true);
    TcolourRange* cr = state.range();
    combo->setItemIndex(state.selected());
    minEdit->settext(state.minText());
    // With no band selected, getItem must not be called with -1; the band's controls then keep
    // their former contents.
    if (cr && state.selected() >= 0) {
        const Tbandrec& b = cr->getItem(state.selected());
        captionEdit->settext(b.caption);
        colCombo->setItemIndex(b.mode);
        minColBut->setcolour(b.minColour, b.minIntensity);
        maxColBut->setcolour(b.maxColour, b.maxIntensity);
        // PaperDim takes the size divided by 1000, so a minsize of 2 is passed as 0.002.
        minSizeEdit->settext(units->PaperDim(b.minsize / 1000));
        maxSizeEdit->settext(units->PaperDim(b.maxsize / 1000));
    }
    // The controls are placed before the bar is drawn, because drawBar starts its connecting lines
    // at the rows of topEdit and combo.
    updateButtons();
    redraw();
    invalidate();
}

// Writes just the texts that are present. An absent one leaves its edit alone, so text being typed
// there is not overwritten.
void TrPage::showEdits(const TbandEdits& edits) {
    const TscopedValue<bool> quiet(loading_, true);
    if (edits.top) topEdit->settext(*edits.top);
    if (edits.min) minEdit->settext(*edits.min);
}

// Needs a range; the mouse handlers check for one before they call it. The left and top edges
// count as inside, the right and bottom ones do not.
bool TrPage::overStyleBox(int x, int y) const {
    const plat::Rect box = styleBox();
    return state.range()->fType != "colour" && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

bool TrPage::typeShown() const { return withRangeTypes && rangeType == TrangeType::unspecified; }

// The one source of this rectangle for the style control, the painted sample and the hit test, so
// that they agree. Unscaled and with leftx at 300 it is 8, 198, 295, 238.
plat::Rect TrPage::styleBox() const { return {os->gp(8), os->gp(198), bar.leftx() - os->gp(5), os->gp(238)}; }

// Shows, enables and places the controls by what state.controls() says of the selected band. Order
// matters: some positions are read from bounds set a few lines earlier, and both drawBar and Paint
// later read the bounds set here.
void TrPage::updateButtons() {
    const TbandControls c = state.controls();
    const bool shown = state.range() != nullptr;
    const int g4 = os->gp(4), h = os->gp(20), col = bar.leftx();
    const int label = os->gp(110), right = col - os->gp(6);
    nameEdit->setVisible(shown && withName);
    // A narrow page can make right - label zero or negative; the width is held at 1 or more.
    nameEdit->setBounds(label, g4, std::max(1, right - label), h);
    topcombo->setVisible(shown && typeShown());
    topcombo->setBounds(label, os->gp(28), std::max(1, right - label), h);
    // Room to the right of the value edits for the unit name that Paint writes there, or 0 when
    // the range has no units.
    const int unitWidth = shown && state.range()->units != 0 ? interfaceWidth(units->shortUnitName(state.range()->units)) + g4 : 0;
    // Goes under the lowest control shown above it, whose bounds must already be set. Unscaled
    // this gives 28 + 20 + 8 = 56 under the type selector, 4 + 20 + 8 = 32 under the name, else 4.
    const int topRow = typeShown() ? topcombo->boundsRect().bottom + os->gp(8)
                       : withName  ? nameEdit->boundsRect().bottom + os->gp(8)
                                   : g4;
    topEdit->setVisible(shown && c.values);
    topEdit->setBounds(right - os->gp(75) - unitWidth, topRow, os->gp(75), h);
    combo->setVisible(shown && c.values);
    combo->setBounds(right - os->gp(75), os->gp(80), os->gp(75), h);
    addBut->setVisible(shown);
    delBut->setVisible(shown);
    addBut->setCaption(c.addCaption);
    delBut->setCaption(c.delCaption);
    // With values the buttons go under combo, which ends at 80 + 20 = 100; without them they move
    // up to 50.
    const int buttons = c.values ? os->gp(104) : os->gp(50);
    addBut->setBounds(g4, buttons, addBut->width(), h);
    delBut->setBounds(g4 + addBut->width() + g4, buttons, delBut->width(), h);
    delBut->setEnabled(c.del);
    clearBut->setVisible(shown);
    clearBut->setEnabled(c.clear);
    // Tied to the bottom of the page: 24 up with a height of 20 leaves 4 below it.
    clearBut->setBounds(g4, height() - os->gp(24), clearBut->width(), h);
    minEdit->setVisible(shown && c.values);
    minEdit->setBounds(right - os->gp(75) - unitWidth, os->gp(128), os->gp(75), h);
    int row = os->gp(152);
    // Hands out the present row and moves on by 24. It is called just for controls that apply, so
    // the others leave no gap. A colour band with type, caption and colours but no sizes gets rows
    // 152, 176, 200 and 224.
    const auto next = [&row] { return std::exchange(row, row + os->gp(24)); };
    colCombo->setVisible(shown && c.bandType);
    if (c.bandType) colCombo->setBounds(right - os->gp(120), next(), os->gp(120), h);
    captionEdit->setVisible(shown && c.caption);
    if (c.caption && state.range()->fType == "colour") captionEdit->setBounds(label, next(), right - label, h);
    else captionEdit->setBounds(label, styleBox().top - os->gp(40), right - label, h);
    minColBut->setCaption(c.minColourCaption);
    maxColBut->setEnabled(c.maxColour);
    for (TcolourButton* b : {maxColBut, minColBut}) b->setVisible(shown && c.colours);
    // The colours and sizes of a point range continue under the style box, from 238 + 12 = 250.
    // With sizes the rows are 250, 274, 298 and 322.
    if (state.range() && state.range()->fType == "point") row = styleBox().bottom + os->gp(12);
    if (c.colours) {
        // Maximum above minimum, as in the bar, where higher values lie further up.
        maxColBut->setBounds(g4, next(), os->gp(140), h);
        if (c.sizes) maxSizeEdit->setBounds(right - os->gp(35), next(), os->gp(35), h);
        minColBut->setBounds(g4, next(), os->gp(140), h);
        if (c.sizes) minSizeEdit->setBounds(right - os->gp(35), next(), os->gp(35), h);
    }
    minSizeEdit->setVisible(shown && c.sizes);
    maxSizeEdit->setVisible(shown && c.sizes);
    cs->setVisible(shown && c.styleType != 0);
    if (shown && c.styleType != 0) {
        cs->ssr = state.ssr;
        cs->obType = c.styleType;
        cs->colour = c.styleType == 1 ? 0 : -1;
        const TcolourRange& cr = *state.range();
        cs->setUid(state.selected() >= 0 ? cr.getItem(state.selected()).stylename : std::string());
        const plat::Rect box = styleBox();
        cs->placeAt(box.left, box.top, box.width(), box.height());
    }
}

// --- the bar ---

void TrPage::redraw() {
    // A page too narrow or low for the bar has an empty bitmap, and there is nothing to draw on.
    if (!bm || bm->width() <= 0 || bm->height() <= 0) return;
    // drawBar moves this letter on through its reference, so the report can tell how far the
    // drawing got: a for set-up, b after the frame, c in the bands, d at the edge lines.
    char step = 'a';
    try {
        plat::Canvas canvas(*bm);
        drawBar(canvas, step);
        step = 'e';
    } catch (const std::exception&) {
        // The exception ends here, so a range that cannot be drawn does not stop the page; the
        // number reported is its count of bands.
        reportError("TrPage draw " + std::string(1, step) + " " +
                    std::to_string(state.range() ? state.range()->getcount() : 0));
    }
    invalidate();
}

// Measures in the canvas's current font, so drawBar sets the font before calling it. A widest
// caption of 63 gives 83.
int TrPage::captionWidth(plat::Canvas& canvas) const {
    const TcolourRange& cr = *state.range();
    int widest = 0;
    bool any = false;
    for (int i = 0; i < cr.getcount(); ++i) {
        const std::string& caption = cr.getItem(i).caption;
        if (caption.empty()) continue;
        any = true;
        widest = std::max(widest, canvas.textWidth(caption));
    }
    return any ? widest + 20 : 0;
}

// Colour ranges are filled directly, flat or as a gradient; other ranges are left to TrangeDraw.
// The rectangle is in bitmap coordinates.
void TrPage::drawBody(plat::Canvas& canvas, int index, const plat::Rect& r, int captionWidth) {
    TcolourRange& cr = *state.range();
    const Tbandrec& b = cr.getItem(index);
    if (cr.fType == "colour") {
        const TColor low = TcolourRange::atIntensity(b.minColour, b.minIntensity);
        if (b.mode == TcolourRange::solid) {
            canvas.setBrushColour(low);
            canvas.fillRect(r);
            return;
        }
        TColor high = TcolourRange::atIntensity(b.maxColour, b.maxIntensity);
        // The upper end takes the next band's minimum colour, so the gradient runs on over the
        // edge without a step. The last band has no next one and falls back to its own maximum
        // colour.
        if (b.mode == TcolourRange::useNextMin && index + 1 < cr.getcount()) {
            const Tbandrec& n = cr.getItem(index + 1);
            high = TcolourRange::atIntensity(n.minColour, n.minIntensity);
        }
        Tgradient().gradBox(canvas, r, high, low);
        return;
    }
    plat::Rect box{r.left - 1, r.top, r.right + 1, r.bottom + 1};
    if (cr.fType == "point") {
        // Point samples start to the right of the widest caption, so captions do not cover them,
        // and are at most 150 design pixels wide.
        box.left += captionWidth;
        box.right = std::min(box.right, box.left + os->gp(150));
    }
    Tbandrec& band = cr.getItem(index);
    // drawBar writes the captions itself, on a white ground, so the record's caption is blank
    // while DrawBand runs and is put back afterwards.
    const std::string caption = std::exchange(band.caption, std::string());
    TrangeDraw().DrawBand(cr, canvas, index, box, os->getppmm(), false);
    band.caption = caption;
}

void TrPage::drawBar(plat::Canvas& canvas, char& step) {
    // Leaves the old picture in the bitmap; Paint makes the same test and does not show it then.
    if (!bar.hasBar()) return;
    TcolourRange& cr = *state.range();
    const int shift = bar.leftx();
    // Shifts sideways only: with leftx at 300 a page x of 340 becomes 40, while rows stay as they
    // are.
    const auto toBitmap = [shift](plat::Rect r) { return plat::moved(r, -shift, 0); };
    // Sets the rows of the band edges from the present values; the edge lines at the end read
    // them.
    bar.placeBands();
    canvas.setBrushColour(os->levelcolour(1.5));
    canvas.fillRect({0, 0, bm->width(), bm->height()});
    const plat::Rect t = toBitmap(bar.box());
    canvas.setBrushColour(0xFFFFFF);
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
    canvas.rectangle(t);
    step = 'b';
    cr.ssr = state.ssr;
    canvas.setFont(plat::Font{});  // the interface font and size, plain
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    const int c = captionWidth(canvas);
    for (int i = 0; i < cr.getcount(); ++i) {
        const plat::Rect r = toBitmap(bar.bandRect(i));
        step = 'c';
        drawBody(canvas, i, r, c);
        const int middle = (r.top + r.bottom) / 2;
        canvas.setOpaqueText(false);
        canvas.setFontColour(0);
        if (bar.labelled(i)) fontman->VCentredText(canvas, t.left - os->gp(16), middle, TrangeBands::bandLabel(i));
        // The top value is the upper edge of the last band, so its line is drawn with that band.
        // It enters at the left at the row where paintPanel's line from topEdit stops, and the two
        // join up.
        if (i == cr.getcount() - 1 && topEdit->visible()) {
            const int y = topEdit->boundsRect().top + os->gp(8);
            widePolyline(canvas, lime, {{0, y}, {os->gp(7), y}, {os->gp(7), r.top}, {t.left - os->gp(6), r.top}});
        }
        if (i == state.selected()) {
            // The selected band gets a line from the row of combo to its middle, then a bracket
            // from its top to its bottom edge.
            const int y = combo->boundsRect().top + os->gp(8);
            widePolyline(canvas, navy, {{0, y}, {os->gp(15), y}, {os->gp(15), middle}, {os->gp(24), middle}});
            widePolyline(canvas, navy, {{t.left - os->gp(18), r.top}, {os->gp(24), r.top}, {os->gp(24), r.bottom},
                                        {t.left - os->gp(18), r.bottom}});
        }
        const std::string& caption = cr.getItem(i).caption;
        if (!caption.empty()) {
            // The caption gets a white ground, with a space at either end as margin. Opaque text
            // goes off again afterwards.
            canvas.setOpaqueText(true);
            canvas.setBrushColour(0xFFFFFF);
            canvas.setFontColour(0);
            const int y = cr.fType == "line" ? middle + os->gp(16) : middle;
            fontman->VCentredText(canvas, t.left + 10, y, " " + caption + " ");
            canvas.setOpaqueText(false);
        }
    }
    step = 'd';
    canvas.setPen(Tos::dottedpen(0x808080));
    // A second pass, after all the bodies, so that no band's fill covers an edge line.
    for (int i = 0; i < cr.getcount(); ++i) {
        const int y = cr.getItem(i).y;
        line(canvas, {{t.left, y}, {t.right, y}});
    }
    // Each record holds its lower edge only, so the top of the bar needs a line of its own.
    line(canvas, {{t.left, t.top}, {t.right, t.top}});
}

void TrPage::tick() {
    try {
        showEdits(bar.tick());
        redraw();
    } catch (const std::exception&) {
        // Stops the timer, or the same failure could come back every 400 ms.
        timer->setEnabled(false);
    }
}

// --- the page ---

void TrPage::Paint(plat::Canvas& canvas) {
    // Paints from back to front: background, panel, captions, sample, bar. With no range only the
    // inherited painting is done.
    TqvControl::Paint(canvas);
    if (!state.range()) return;
    canvas.setBrushColour(os->levelcolour(1.5));
    canvas.fillRect({0, 0, width(), height()});
    const TbandControls c = state.controls();
    if (c.values) paintPanel(canvas);
    // The captions follow the visibility of their controls, so a control hidden by updateButtons
    // loses its text as well.
    const auto caption = [&](const plat::Control* control, const std::string& text) {
        if (control->visible()) fontman->CaptionL(canvas, control, text, control->enabled() ? 0 : silver);
    };
    const auto after = [&](const plat::Control* control, const std::string& text) {
        if (control->visible() && !text.empty()) fontman->CaptionR(canvas, control, text);
    };
    caption(nameEdit, styles("Name"));
    caption(topcombo, styles("Type"));
    caption(topEdit, styles("Top data value"));
    caption(combo, styles("Current band"));
    caption(minEdit, styles("Minimum value of band") + " " +
                         (state.selected() >= 0 ? TrangeBands::bandLabel(state.selected()) : std::string()));
    caption(colCombo, styles("Band type"));
    caption(captionEdit, styles("Caption"));
    caption(minSizeEdit, styles("Minimum size"));
    caption(maxSizeEdit, styles("Maximum size"));
    const std::string unit = state.range()->units != 0 ? units->shortUnitName(state.range()->units) : std::string();
    after(topEdit, unit);
    after(minEdit, unit);
    after(minSizeEdit, units->PaperUnitStr());
    after(maxSizeEdit, units->PaperUnitStr());
    if (state.range()->fType != "colour") {
        const plat::Rect box = styleBox();
        canvas.setOpaqueText(false);
        canvas.textOut(box.left, box.top - os->gp(26),
                       styles("Choose style for band") + " " +
                           (state.selected() >= 0 ? TrangeBands::bandLabel(state.selected()) : std::string()));
        // With no style type the style control is hidden, and the band's sample is painted in the
        // same box instead.
        if (c.styleType == 0 && state.selected() >= 0)
            TrangeDraw().DrawBand(*state.range(), canvas, state.selected(), box, os->getppmm(), false);
    }
    if (bar.hasBar()) {
        bm->draw(canvas, bar.leftx(), 0);
        // The drag line is painted over the bitmap and not into it, so a mouse move only has to
        // invalidate the page.
        if (bar.dragging()) {
            canvas.setPen(Tos::dottedpen(0));
            line(canvas, {{bar.box().left, bar.dragy()}, {bar.box().right, bar.dragy()}});
        }
    }
}

// The navy-framed panel round the band's controls, and the lime line from the top edit to
// the bar.
void TrPage::paintPanel(plat::Canvas& canvas) {
    // The lower edge follows the last control of the kind of range. Unscaled, a point range with
    // sizes ends at 342 + 4 = 346, and other style ranges at 238 + 14 = 252.
    const std::string& kind = state.range()->fType;
    const int bottom = kind == "point"    ? minSizeEdit->boundsRect().bottom + os->gp(4)
                       : kind == "colour" ? minColBut->boundsRect().bottom + os->gp(4)
                                          : styleBox().bottom + os->gp(14);
    canvas.setBrushColour(os->levelcolour(0.8));
    canvas.setPenColour(navy);
    canvas.setPenWidth(3);
    canvas.rectangle({os->gp(4), combo->boundsRect().top - os->gp(5), bar.leftx() - 1, bottom});
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
    if (!topEdit->visible()) return;
    const plat::Rect top = topEdit->boundsRect();
    widePolyline(canvas, lime, {{top.right + os->gp(4), top.top + os->gp(8)}, {bar.leftx(), top.top + os->gp(8)}});
}

// The bitmap covers the page from leftx to the right edge: a page of 500 by 400 with leftx at 300
// needs 200 by 400. Negative sizes become 0, and an unchanged size keeps the bitmap and its
// picture.
void TrPage::fitToSize() {
    bar.layout(width(), height());
    const int w = std::max(0, width() - bar.leftx()), h = std::max(0, height());
    if (bm->width() != w || bm->height() != h) bm->setSize(w, h);
}

void TrPage::Resize() {
    // First the geometry, since updateButtons and redraw both work from the bar's new place.
    fitToSize();
    updateButtons();
    redraw();
    invalidate();
}

void TrPage::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (!state.range()) return;
    // The sample is tested only outside a drag, so a drag in progress is not broken off there.
    if (!bar.dragging() && overStyleBox(x, y)) {
        bar.cancel();  // over the sample no edge is under the pointer
        setCursor(plat::Cursor::HandPoint);
        return;
    }
    bar.move(x, y);
    if (bar.dragging()) {
        // Each move switches the timer to what the bar now wants, so it also stops once the bar no
        // longer asks for it.
        timer->setEnabled(bar.timerOn());
        invalidate();
        return;
    }
    // Band edges have an index from 0 and the top edge is 999, so every hit is at least 0 and none
    // is -1.
    setCursor(bar.hit() >= 0 ? plat::Cursor::SplitV : plat::Cursor::Default);
}

void TrPage::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    setFocus();
    // Uses the edge found by the last move; the position of the press is not looked up again.
    if (button == plat::MouseButton::Left && bar.hit() != TrangeBar::none) startDrag();
}

void TrPage::startDrag() {
    std::string step = "a " + std::to_string(bar.hit());
    try {
        if (!bar.down()) return;
        step = "b";
        // The press may have selected another band; its values are loaded only if combo still
        // shows a different one.
        if (combo->itemIndex() != state.selected()) showBand();
        step = "c";
        const plat::Rect strip = bar.confine();
        step = "d";
        // The strip is in page pixels but the pointer is confined in screen pixels, so its corner
        // is converted.
        const plat::Point topLeft = clientToScreen({strip.left, strip.top});
        step = "e";
        // One row is added at the bottom: a strip from row 100 to 197 gives a clip from 100 to
        // 198, counted in page rows.
        plat::clipCursor({topLeft.x, topLeft.y, topLeft.x + strip.width(), topLeft.y + strip.height() + 1});
    } catch (const std::exception&) {
        // The drag is dropped and the pointer freed before the report is made.
        bar.cancel();
        plat::releaseCursor();
        reportError("TrPage down " + step);
    }
}

void TrPage::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (!state.range()) return;
    // Read before bar.up ends the drag, because the steps below still depend on it.
    const bool dragged = bar.dragging();
    if (!dragged && overStyleBox(x, y)) {
        redraw();
        return;
    }
    if (dragged) {
        // Timer and pointer are released before the values are applied, so a failure in bar.up
        // leaves neither of them held.
        timer->setEnabled(false);
        plat::releaseCursor();
    }
    try {
        showEdits(bar.up(x, y));
    } catch (const std::exception&) {
        reportError("TrPage up d");
    }
    // A plain click may select another band, so its controls are loaded; after a drag showEdits
    // has already set the edits.
    if (!dragged) showBand();
    redraw();
}
