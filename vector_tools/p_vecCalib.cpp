/*
 * Runs the calibration page from creation to closing. doClick is the one handler for the buttons,
 * fields, options and the live timer: it tells senders apart by pointer, hands the choice to the
 * state object and has the page repainted. drawPicture and drawInset render the layer ahead of
 * time into two bitmaps; Paint copies these and adds markers and captions. Both pictures and the
 * mouse code share cx, cy and mp, so drawPicture has to settle mp before an inset, marker or hit
 * test can be right. After construction display must be called, since it makes the dialogue and
 * the first layout.
 */
#include "vector_tools/p_vecCalib.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/pointer.h"
#include "platform/timer.h"
#include "raster/i_Draw.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"

namespace {

// Colours carry red in the low byte and blue in the high one, so 255 is red and 0x800000 a dark
// blue.
constexpr TColor kWhite = 0xFFFFFF, kRed = 255, kNavy = 0x800000, kSilver = 0xC0C0C0;
constexpr int kLiveDelayMs = 100;
constexpr int kHitPixels = 4;
// Two steps come to almost exactly a doubling: from 3.0 the zoom goes to about 4.24 and then 6.0.
constexpr double kZoomStep = 1.414;
// Indexed by code - 101 in display, so the order has to follow the codes: 103 takes index 2, the
// stretch caption.
const char* const kCaptions[] = {"Calibrate vector file", "Multiply coordinates of vector file",
                                 "Stretch vector file around fixed point", "Rotate vector file",
                                 "Shift coordinates of vector file"};

bSet drawingsOnly() {
    bSet types;
    types.set(1);
    return types;
}

// An object counts as selected in state 1 or 3. Without a live layer the answer is false.
bool liveHasSelection() {
    TgobArray* live = vecActor().live ? vecActor().live->liveLayer() : nullptr;
    if (!live) return false;
    for (int i = 0; i < live->getcount(); ++i)
        if (live->getItem(i)->state == 1 || live->getItem(i)->state == 3) return true;
    return false;
}

// Fields start disabled and are enabled by enableControls once a layer is loaded. A change made by
// settext can reach doClick just as typing does, hence the updating flag.
Tedit* field(TvecCalib& page, const std::string& text) {
    auto* e = new Tedit(&page);
    e->settext(text);
    e->setEnabled(false);
    e->onChange = [&page](TObject* sender) { page.doClick(sender); };
    return e;
}

TQVbutton* button(TvecCalib& page, const std::string& caption) {
    auto* b = new TQVbutton(&page);
    b->setCaption(caption);
    b->setEnabled(false);
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

}  // namespace

TvecCalib::TvecCalib(int code) : TqvControl(nullptr), state(code) {
    TvecAct& act = vecActor();
    state.onPercent = act.onPercent;
    TgobArray* live = act.live ? act.live->liveLayer() : nullptr;
    livelayerpresent = live && live->getcount() > 0;
    chooseBut = new TvecOpenFileButton(this, "vector", 1, drawingsOnly());
    chooseBut->setCaption(os->wd("actions", "Choose source file"));
    chooseBut->multiselect = true;
    chooseBut->files.withlive = true;
    // Evaluated at each click rather than once in the constructor, so that a selection made while
    // the page is open is taken into account.
    chooseBut->onPreClick = [this](TObject*) { chooseBut->files.withSelect = liveHasSelection(); };
    chooseBut->onResult = [this](TObject* sender) { doClick(sender); };
    saveBut = new TvecSaveFileButton(this, "vector", 1, drawingsOnly());
    saveBut->setCaption(os->wd("actions", "Save result as"));
    saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = true;
    saveBut->setEnabled(false);
    saveBut->onResult = [this](TObject* sender) { doClick(sender); };
    plusBut = button(*this, "");
    plusBut->option = 1;
    minusBut = button(*this, "");
    minusBut->option = 12;
    // Code 102 gets the option boxes and no coordinate fields; the other codes get the fields and
    // no boxes. Code that serves both kinds must therefore test xField and yField for null and
    // accept an empty optBox.
    if (code == 102) {
        for (int i = 0; i < kCalibOptions; ++i) {
            auto* box = new TcheckBox(this);
            box->asRadio = true;
            box->setCaption(os->wd("actions", kCalibOptionTerms[i]));
            box->setchecked(i == state.opt);
            box->setEnabled(false);
            box->onClick = [this](TObject* sender) { doClick(sender); };
            optBox.push_back(box);
        }
    } else {
        xField = field(*this, "");
        yField = field(*this, "");
    }
    // Codes 102, 103 and 104 have a value field; layout relies on it being there for 102.
    if (code != 101 && code != 105) vEdit = field(*this, state.value);
    if (code == 105) {
        dxEdit = field(*this, "0");
        dyEdit = field(*this, "0");
        dxBut = button(*this, os->wd("utility", "Shift right by"));
        dyBut = button(*this, os->wd("utility", "Shift up by"));
    }
}

TvecCalib::~TvecCalib() {
    // MouseDown may have confined the cursor to the picture. If the page goes away in the middle
    // of a drag, no MouseUp follows to release it.
    if (dragging) plat::releaseCursor();
}

void TvecCalib::display() {
    const plat::Rect area = plat::workArea();
    setBounds(0, 0, area.width() - 100, area.height() - 150);
    dlg = new TqvDialogue(nullptr, true);
    dlg->setBounds(area.left + os->gp(100), area.top + os->gp(100), area.width() - os->gp(200),
                   area.height() - os->gp(200));
    dlg->setWin(this);
    // The code must lie in 101 to 105, or the index leaves the caption table.
    dlg->setCaption(os->wd("utilities", kCaptions[state.code - 101]));
    // Loading is put off to a timer so that the dialogue is on screen first; openLive stops the
    // timer on its first tick.
    if (useLive) {
        livetimer = std::make_unique<plat::Timer>();
        livetimer->setInterval(kLiveDelayMs);
        livetimer->onTimer = [this](TObject* sender) { doClick(sender); };
        livetimer->setEnabled(true);
    }
    dlg->onFree = [this](TObject*) {
        TqvDialogue* host = dlg;
        // dlg is cleared first, so a Resize arriving during closing no longer runs layout. Page
        // and dialogue go to freeLater because this runs inside the dialogue's own callback.
        dlg = nullptr;
        Tos::freeLater(this, 0);
        Tos::freeLater(host, 0);
    };
    layout();
    dlg->show();
}

void TvecCalib::openLive() {
    livetimer->setEnabled(false);
    // This method is reached from the timer's own onTimer, so the timer is released to freeLater
    // rather than destroyed here. The release also leaves livetimer null, which turns off the
    // timer test in doClick.
    Tos::freeLater(livetimer.release(), 0);
    const bool selection = useSelect;
    saveBut->setVisible(false);
    chooseBut->setVisible(false);
    saveLiveBut = new TQVbutton(this);
    saveLiveBut->setCaption(os->wd("general", "Save to live layer"));
    saveLiveBut->onClick = [this](TObject* sender) { doClick(sender); };
    // The new button takes over the place of the hidden save button, whose bounds stay valid while
    // it is invisible.
    saveLiveBut->setBounds(saveBut->boundsRect().left, saveBut->boundsRect().top, saveLiveBut->width(),
                           saveBut->boundsRect().height());
    // The flag is used up here, so that a page opened later without it being set again does not
    // load the live layer.
    useLive = false;
    chooseBut->files.fname = selection ? "select" : "live";
    state.load(chooseBut->files.fname, TStringList());
    loaded();
}

void TvecCalib::doClick(TObject* sender) {
    // Fields being filled by the page itself also fire onChange; without this test showTarget and
    // shifted would feed their rounded texts back into the state as typed values.
    if (updating) return;
    if (livetimer && sender == livetimer.get()) {
        openLive();
    } else if (sender == chooseBut) {
        std::string dir;
        TStringList names, chosen;
        const std::string name = chooseBut->filename();
        // The words "live" and "select" name no files, so for them the list of chosen files stays
        // empty. Otherwise each file is passed as the directory joined directly to its name.
        if (name != "live" && name != "select" && chooseBut->asList(dir, names) > 0)
            for (int i = 0; i < names.count(); ++i) chosen.add(dir + names[i]);
        plat::Application::setBusyCursor(true);
        state.load(name, chosen);
        plat::Application::setBusyCursor(false);
        loaded();
    } else if (sender == saveBut) {
        save();
    } else if (saveLiveBut && sender == saveLiveBut) {
        // save takes its target from saveBut even when that button is hidden, so the name has to
        // be set before the call.
        saveBut->files.fname = useSelect ? "select" : "live";
        save();
        // Closing leads to onFree, which queues this page for freeing, so the method returns
        // without the repaint below.
        if (dlg) dlg->close();
        return;
    } else if (sender == plusBut || sender == minusBut) {
        zoom = sender == plusBut ? zoom * kZoomStep : zoom / kZoomStep;
        drawInset();
    } else if (sender == xField || sender == yField) {
        typed(sender == xField);
    } else if (vEdit && sender == vEdit) {
        state.value = vEdit->gettext();
    } else if (sender == dxBut || sender == dyBut) {
        shifted(sender == dxBut);
    } else {
        // A sender that matches no box, such as dxEdit or dyEdit, changes nothing here: the shift
        // texts are read only when their button is pressed.
        for (int i = 0; i < static_cast<int>(optBox.size()); ++i)
            if (sender == optBox[static_cast<std::size_t>(i)]) optionChosen(i);
    }
    invalidate();
}

void TvecCalib::loaded() {
    TgobArray* g = state.layer();
    // The large picture is centred on the middle of the layer's extent: x1 = 100 and x2 = 500 give
    // cx = 300.
    cx = (g->x1 + g->x2) / 2;
    cy = (g->y1 + g->y2) / 2;
    // Zero makes drawPicture choose a fitting scale anew; a scale left from an earlier layer would
    // otherwise be kept. showTarget comes after it because the inset needs the new mp.
    mp = 0;
    drawPicture();
    showTarget();
    enableControls(true);
    saveBut->setEnabled(true);
}

void TvecCalib::enableControls(bool on) {
    const bool points = state.code != 102;
    plusBut->setEnabled(on && points);
    minusBut->setEnabled(on && points);
    for (Tedit* e : {xField, yField, vEdit, dxEdit, dyEdit})
        if (e) e->setEnabled(on);
    for (TQVbutton* b : {dxBut, dyBut})
        if (b) b->setEnabled(on);
    for (TcheckBox* box : optBox) box->setEnabled(on);
    // Under code 102 the value field belongs to option 6 alone, so this overrides the general
    // enabling above. optionChosen keeps the same rule when the choice changes.
    if (vEdit && state.code == 102) vEdit->setEnabled(on && state.opt == 6);
}

void TvecCalib::optionChosen(int index) {
    state.chooseOption(index);
    // Each box is set explicitly, which keeps exactly the chosen one checked.
    for (int i = 0; i < static_cast<int>(optBox.size()); ++i) optBox[static_cast<std::size_t>(i)]->setchecked(i == index);
    if (vEdit) vEdit->setEnabled(index == 6);
}

void TvecCalib::showTarget() {
    // Code 102 has no coordinate fields, and before a load there is no point to show.
    if (!xField || !state.loaded()) return;
    // The fields show the target position (tx, ty) of the current point, while markers and inset
    // use its source (sx, sy).
    const TcalibPoint& p = state.pt[static_cast<std::size_t>(state.hitindex)];
    updating = true;
    xField->settext(units->LinearDim(p.tx, 3));
    yField->settext(units->LinearDim(p.ty, 3));
    updating = false;
    drawInset();
}

void TvecCalib::typed(bool isX) {
    if (isX)
        state.typeX(xField->gettext());
    else
        state.typeY(yField->gettext());
    // Under 103 and 104 the inset is redrawn after typing. For 101 and 105 the fields are
    // captioned as new ordinates, and the inset is left as it is.
    if (state.code == 103 || state.code == 104) drawInset();
}

void TvecCalib::shifted(bool right) {
    Tedit* e = right ? dxEdit : dyEdit;
    const std::string text = e->gettext();
    // Text that is no number leaves the layer, the fields and the pictures unchanged.
    if (!os->IsNumeric(text)) return;
    const double by = units->LinearValue(text);
    if (right) {
        state.shiftRight(text);
        // The centre moves by the same distance as the shift, so the layer keeps its place in the
        // frame: with cx = 1000 and a shift of 50 the picture is then centred on 1050.
        cx += by;
    } else {
        state.shiftUp(text);
        cy += by;
    }
    // The coordinate field is refreshed under the flag, so that the text rounded to two decimals
    // is not taken for typing.
    updating = true;
    Tedit* shown = right ? xField : yField;
    shown->settext(os->DoubleToString(units->FromMetric(right ? state.pt[0].tx : state.pt[0].ty, units->LinearUnits), 2));
    updating = false;
    drawPicture();
    drawInset();
}

void TvecCalib::save() {
    plat::Application::setBusyCursor(true);
    stored = state.save(saveBut->filename());
    plat::Application::setBusyCursor(false);
    // A result written to a file refreshes the layer showing that file; one written to the live
    // layer or its selection redraws the live layer instead. Both happen only after a successful
    // save.
    if (stored && vecActor().live && !isLiveWord(saveBut->filename())) vecActor().live->refreshLayerFile(saveBut->filename());
    if (stored && vecActor().live && isLiveWord(saveBut->filename())) vecActor().live->redrawLive();
    if (stored && vecActor().showDone) vecActor().showDone();
}

// ---------------------------------------------------------------- pictures

void TvecCalib::layout() {
    x0 = os->gp(300);
    y0 = os->gp(50);
    chooseBut->setBounds(os->gp(4), os->gp(4), chooseBut->width(), os->gp(20));
    // Bitmap sides are held at 1 or more, since a small window could make the differences zero or
    // negative.
    bm.setSize(std::max(1, width() - x0), std::max(1, height() - y0));
    // The inset keeps a margin of 10 pixels on both sides: with x0 = 300 it is 280 wide and runs
    // from 10 to 290. Its left edge of 10 is repeated in inInset and Paint and has to agree with
    // them.
    insetSide = std::max(1, x0 - 20);
    bm2.setSize(insetSide, insetSide);
    const int below = y0 + insetSide;
    const int fx = os->gp(120), fw = os->gp(100);
    if (state.code == 102) {
        int y = os->gp(4) + os->gp(24);
        for (TcheckBox* box : optBox) {
            box->setBounds(os->gp(8), y, x0 - os->gp(16), os->gp(16));
            y += os->gp(20);
        }
        vEdit->setBounds(fx, y + os->gp(8), fw, os->gp(20));
    } else {
        plusBut->setBounds(10, y0 - 24, 20, 20);
        minusBut->setBounds(34, y0 - 24, 20, 20);
        xField->setBounds(fx, below + 30, fw, os->gp(20));
        yField->setBounds(fx, below + 58, fw, os->gp(20));
        if (vEdit) vEdit->setBounds(fx, below + 86, fw, os->gp(20));
        if (dxEdit) {
            const int top = below + 58 + os->gp(48);
            dxBut->setBounds(10, top, fx - 20, os->gp(20));
            dxEdit->setBounds(fx, top, fw, os->gp(20));
            dyBut->setBounds(10, top + os->gp(24), fx - 20, os->gp(20));
            dyEdit->setBounds(fx, top + os->gp(24), fw, os->gp(20));
        }
    }
    saveBut->setBounds(os->gp(4), height() - os->gp(24), saveBut->width(), os->gp(20));
    // The pictures have moved under the mouse, so the old hover result is dropped until the next
    // MouseMove finds it again.
    over = -1;
    // A positive mp survives a resize: centre and scale stay, and the larger or smaller window
    // shows more or less of the map.
    drawPicture();
    drawInset();
}

void TvecCalib::Resize() {
    TqvControl::Resize();
    // Bounds are set in display before the dialogue exists, and dlg is null again once closing
    // starts; layout is meant for the time between.
    if (dlg) layout();
}

void TvecCalib::pixelOf(double x, double y, int& px, int& py) const {
    // Pixels count from the page's corner, hence x0. With x0 = 300, a bitmap 600 wide, cx = 1000
    // and mp = 2, map x 1100 lands at 300 + 300 + 50 = 650. mp must not be zero.
    px = x0 + static_cast<int>(std::lround(bm.width() / 2.0 + (x - cx) / mp));
    // Map y grows upwards and pixel y downwards, so the sign is turned.
    py = y0 + static_cast<int>(std::lround(bm.height() / 2.0 - (y - cy) / mp));
}

void TvecCalib::mapOf(int px, int py, double& x, double& y) const {
    // The inverse of pixelOf apart from its rounding: with the same numbers pixel 650 gives 1000 +
    // 50 * 2 = 1100.
    x = cx + (px - x0 - bm.width() / 2.0) * mp;
    y = cy - (py - y0 - bm.height() / 2.0) * mp;
}

void TvecCalib::drawPicture() {
    bm.fill(kWhite);
    TgobArray* g = state.layer();
    if (!g) return;
    plat::Canvas canvas(bm);
    TdrawFile df;
    if (mp <= 0) {
        // The form of QuickDraw without a centre fits the layer and returns the map units a pixel
        // that it used; later calls pass them back with cx and cy.
        mp = df.QuickDraw(canvas, bm.width(), bm.height(), *g);
        // A result of zero or less is replaced by 1, because pixelOf divides by mp.
        if (mp <= 0) mp = 1;
    } else {
        df.QuickDraw(canvas, bm.width(), bm.height(), *g, cx, cy, mp);
    }
    invalidate();
}

void TvecCalib::drawInset() {
    bm2.fill(kWhite);
    TgobArray* g = state.layer();
    if (g && state.code != 102) {
        plat::Canvas canvas(bm2);
        const TcalibPoint& p = state.pt[static_cast<std::size_t>(state.hitindex)];
        TdrawFile df;
        // The inset is centred on the point's source, so the red cross in its middle marks that
        // point. With mp = 6 and zoom = 3 one inset pixel covers 2 map units.
        df.QuickDraw(canvas, insetSide, insetSide, *g, p.sx, p.sy, mp / zoom);
        canvas.setPenColour(kRed);
        canvas.setPenWidth(1);
        canvas.polyline({{insetSide / 2, 0}, {insetSide / 2, insetSide}});
        canvas.polyline({{0, insetSide / 2}, {insetSide, insetSide / 2}});
    }
    invalidate();
}

bool TvecCalib::inInset(int x, int y) const {
    return state.code != 102 && x >= 10 && x < 10 + insetSide && y >= y0 && y < y0 + insetSide;
}

int TvecCalib::pointAt(int x, int y) const {
    // Only code 101 works with two points, A and B; the others use index 0 alone.
    const int points = state.code == 101 ? 2 : 1;
    for (int i = 0; i < points; ++i) {
        int px, py;
        const TcalibPoint& p = state.pt[static_cast<std::size_t>(i)];
        pixelOf(p.sx, p.sy, px, py);
        // The catch area is a square of 9 by 9 pixels round the marker's centre. Where two
        // overlap, the lower index wins.
        if (std::abs(px - x) <= kHitPixels && std::abs(py - y) <= kHitPixels) return i;
    }
    return -1;
}

void TvecCalib::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (!state.loaded() || state.code == 102) return;
    if (!dragging) {
        // MouseDown relies on this value to know what was pressed. It is not updated during a
        // drag, so the drag keeps its kind even when the mouse leaves the place where it began.
        over = inInset(x, y) ? -2 : pointAt(x, y);
        setCursor(over == -1 ? plat::Cursor::Default : plat::Cursor::HandPoint);
        return;
    }
    TcalibPoint& p = state.pt[static_cast<std::size_t>(state.hitindex)];
    if (over == -2) {
        const double mp2 = mp / zoom;
        // The map follows the mouse beneath the fixed cross, so the point moves the opposite way:
        // at 2 map units an inset pixel, 5 pixels to the right lower sx by 10.
        state.dragTo(p.sx - (x - dragX) * mp2, p.sy + (y - dragY) * mp2);
        // The source has already taken this step, so the next one is measured from here; keeping
        // the first position would add the same distance again.
        dragX = x;
        dragY = y;
    } else {
        double mx, my;
        mapOf(x, y, mx, my);
        state.dragTo(mx, my);
    }
    // Under 101 the fields hold the new coordinates the user gives for the point, and dragging its
    // source must not overwrite them.
    if (state.code >= 103) showTarget();
    drawInset();
}

void TvecCalib::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    if (!state.loaded() || state.code == 102) return;
    if (over >= 0) {
        state.hitindex = over;
        dragging = true;
        showTarget();
        const plat::Point origin = clientToScreen({x0, y0});
        // The cursor is held within the large picture during a marker drag, which keeps the
        // dragged point on the visible map. An inset drag is not confined.
        plat::clipCursor(plat::Rect{origin.x, origin.y, origin.x + bm.width(), origin.y + bm.height()});
    } else if (over == -2) {
        dragging = true;
        dragX = x;
        dragY = y;
    }
}

void TvecCalib::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (!dragging) return;
    dragging = false;
    plat::releaseCursor();
    // The snapping distance is four inset pixels in map units: mp = 6 and zoom = 3 give 8. After a
    // snap the fields have to be refreshed, as the point has moved again.
    if (state.code >= 103 && state.snapA(mp / zoom * kHitPixels)) {
        os->sound(1);
        showTarget();
    }
    drawInset();
}

// ---------------------------------------------------------------- painting

void TvecCalib::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    if (state.loaded()) {
        bm.draw(canvas, x0, y0);
        if (state.code != 102) {
            bm2.draw(canvas, 10, y0);
            paintMarkers(canvas);
        }
    } else {
        canvas.setPenColour(kSilver);
        canvas.setBrushColour(kWhite);
        // Before a load, outlined white boxes stand where the pictures will be; code 102 has no
        // inset and so no box for it.
        if (state.code != 102) canvas.rectangle(plat::Rect{10, y0, 10 + insetSide, y0 + insetSide});
        canvas.rectangle(plat::Rect{x0, y0, width(), height()});
    }
    paintCaptions(canvas);
}

void TvecCalib::paintMarkers(plat::Canvas& canvas) {
    const int points = state.code == 101 ? 2 : 1;
    // Without a fill the layer stays visible inside the rings; the solid brush is restored at the
    // end for the drawing that follows.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (int i = 0; i < points; ++i) {
        const TcalibPoint& p = state.pt[static_cast<std::size_t>(i)];
        int px, py;
        pixelOf(p.sx, p.sy, px, py);
        const bool current = i == state.hitindex;
        // The current point, the one the fields and inset refer to, has the larger and thicker
        // ring.
        const int r = current ? 10 : 8;
        canvas.setPenColour(kRed);
        canvas.setPenWidth(current ? 4 : 2);
        canvas.ellipse(plat::Rect{px - r, py - r, px + r, py + r});
        canvas.polyline({{px - r, py}, {px + r, py}});
        canvas.polyline({{px, py - r}, {px, py + r}});
        canvas.setFontSize(12);
        canvas.setFontColour(kRed);
        canvas.textOut(px - 4, py + r + 2, i == 0 ? "A" : "B");
    }
    canvas.setPenWidth(1);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TvecCalib::paintCaptions(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(8);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const std::string unit = units->LinearUnitStr();
    // Captions are placed from the bounds of their field, so they follow layout, and a null field
    // is simply skipped.
    auto left = [&](Tedit* e, const std::string& text) {
        if (e) canvas.textOut(10, e->boundsRect().top + 2, text);
    };
    auto right = [&](Tedit* e, const std::string& text) {
        if (e) canvas.textOut(e->boundsRect().right + 4, e->boundsRect().top + 2, text);
    };
    const int code = state.code;
    const char* xs = code == 103 ? "Fixed point: X ordinate" : code == 104 ? "X ordinate" : "New X ordinate";
    const char* ys = code == 103 ? "Fixed point: Y ordinate" : code == 104 ? "Y ordinate" : "New Y ordinate";
    left(xField, os->wd("utility", xs));
    left(yField, os->wd("utility", ys));
    for (Tedit* e : {xField, yField, dxEdit, dyEdit}) right(e, unit);
    if (vEdit) {
        left(vEdit, os->wd("utility", code == 104 ? "Clockwise rotation" : "Multiply by"));
        if (code == 104) right(vEdit, units->LongUnitName(200));
    }
    if (state.loaded() && code != 102) {
        const int below = y0 + insetSide + 4;
        std::string ref = os->wd("utility", "Reference point");
        if (code == 101) ref += std::string(" ") + (state.hitindex == 0 ? "A" : "B");
        canvas.textOut(10, below, ref);
        // For these two codes the fields show the new position, so the source coordinates are
        // written below them for comparison.
        if ((code == 101 || code == 105) && yField) {
            const TcalibPoint& p = state.pt[static_cast<std::size_t>(state.hitindex)];
            canvas.setFontColour(kNavy);
            const int top = yField->boundsRect().bottom + 4;
            canvas.textOut(10, top, os->wd("calibrate", "Original X ordinate") + ": " + units->LinearDim(p.sx, 3));
            canvas.textOut(10, top + os->gp(16), os->wd("calibrate", "Original Y ordinate") + ": " + units->LinearDim(p.sy, 3));
        }
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void registerVecCalibDialog() {
    // The page is left to free itself through onFree; its title comes from the code, so the
    // caption passed in is not used.
    registerVecDialog("TvecCalib", [](int code, const std::string&) { (new TvecCalib(code))->display(); });
}
