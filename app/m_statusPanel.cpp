/*
 * Runs a status bar with a scale box, a north arrow, position texts and a GPS text, which gives
 * way to a progress bar during long work. Everything right of the scale box is drawn ahead into
 * the bitmap bm, and Paint only copies it. The position line and the escape prompt share that
 * bitmap, so the busy state decides which may be drawn, and the position is drawn again once
 * progress ends. Scale and rotation changes store the view for undo first, then redraw the page or
 * the map.
 */
#include "app/m_statusPanel.h"

#include <algorithm>

#include "app/m_mapView.h"
#include "app/m_undoBackUp.h"
#include "controls/i_glyphs.h"
#include "controls/i_scalecontrol.h"
#include "controls/i_wait.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "layout/p_northDlg.h"
#include "platform/canvas.h"
#include "platform/pen.h"

namespace {

// Blue sits in the high byte and red in the low one, so 0x800000 is navy and 0x000080 maroon.
constexpr TColor kMenu = 0xF0F0F0, kWhite = 0xFFFFFF, kBlack = 0, kNavy = 0x800000, kBlue = 0xFF0000,
                 kMaroon = 0x000080, kPaleBlue = 15386796;
constexpr int kScaleLeft = 20, kScaleWidth = 300;
// The bar spans 10 to 170 and the label starts at 178, ending at 320 where the scale box ends too,
// so both fit the space the scale box leaves when hidden.
constexpr int kBarLeft = 10, kBarWidth = 160, kBarHeight = 14, kLabelGap = 8, kLabelHeight = 20;

void useStatusFont(plat::Canvas& c, TColor colour) {
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize(8));
    c.setFontColour(colour);
    c.setOpaqueText(false);
    c.setTextAlign(plat::taLeft | plat::taTop);
}

// The text at x, centred between 0 and height.
void centredText(plat::Canvas& c, int x, int height, const std::string& text) {
    const plat::TextMetrics m = c.textMetrics();
    c.textOut(x, (height - m.ascent - m.descent) / 2, text);
}

void dottedLine(plat::Canvas& c, int x, int height) {
    c.setPen(Tos::dottedpen(kBlue));
    c.polyline({{x, 0}, {x, height}});
}

}  // namespace

TstatusPanel::TstatusPanel(plat::Control* aowner) : TqvControl(aowner) {
    setColour(kMenu);
    for (plat::Bitmap* b : {&bm, &nbm, &nbm1}) b->setPixelFormat(plat::PixelFormat::pf32bit);
    scaleBox = new TScaleControl(this);
    scaleBox->brushcolour = kMenu;
    scaleBox->onScale = [this](TObject*) { doScale(false); };
    scaleBox->onZoom = [this](TObject*) { doZoom(); };
    progress = new TProgress(this);
    progress->setVisible(false);
    // Has to come before animated() is asked: animate uses the three frames without testing them.
    loadFrames();
    if (animated()) progress->onCustomDraw = [this](TObject* s) { animate(*static_cast<plat::Bitmap*>(s)); };
    gpsDir = os->LocationOf(28) + "Quorvale/GPS/";
    os->MakeDirectory(gpsDir);
    gpsTimer = std::make_unique<plat::Timer>();
    gpsTimer->setEnabled(false);
    gpsTimer->setInterval(500);
    gpsTimer->onTimer = [this](plat::Object* s) { doGpsTimer(s); };
}

TstatusPanel::~TstatusPanel() = default;

// All three frames or none: one that cannot be read, or is empty, drops those already loaded, so a
// partial set never remains.
void TstatusPanel::loadFrames() {
    const std::string dir = os->basedir();
    if (!os->FileExists(dir + "mini1.jpg")) return;
    std::unique_ptr<plat::Bitmap>* frames[] = {&run1Bm, &run2bm, &run3bm};
    for (int i = 0; i < 3; ++i) {
        auto frame = std::make_unique<plat::Bitmap>();
        if (!TBitmapRead().getAsBMP(*frame, dir + "mini" + std::to_string(i + 1) + ".jpg") || frame->width() == 0) {
            run1Bm.reset(), run2bm.reset(), run3bm.reset();
            return;
        }
        *frames[i] = std::move(frame);
    }
}

int TstatusPanel::barRight() const { return kScaleLeft + kScaleWidth; }

// --- layout and painting ---

void TstatusPanel::Resize() {
    TqvControl::Resize();
    doResize();
}

// Sizes the controls first, then the bitmaps, then redraws into them, since the drawing methods
// take their measures from the bitmaps. At height 30 the label runs from 5 to 25, the arrow bitmap
// is 30 square and its large drawing 120 square.
void TstatusPanel::doResize() {
    const int H = height();
    scaleBox->setBounds(kScaleLeft, 0, kScaleWidth, H);
    progress->setBounds(kBarLeft, H / 4, kBarWidth, kBarHeight);
    const int labelLeft = kBarLeft + kBarWidth + kLabelGap;
    labelBox = {labelLeft, std::max(0, (H - kLabelHeight) / 2), barRight(), std::max(0, (H - kLabelHeight) / 2) + kLabelHeight};
    // Puts back the visibility that fits the current state; when idle it also empties the label.
    showBusy(state.busy());
    bm.setSize(std::max(0, width() - barRight()), H);
    nbm.setSize(H, H);
    nbm1.setSize(4 * H, 4 * H);
    northSize_ = -1;  // the sized bitmaps hold no arrow
    drawnorth();
    if (state.busy() && showescape) drawEscape();
    else drawPosition();
}

void TstatusPanel::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(kMenu);
    canvas.fillRect(clientRect());
    dottedLine(canvas, 0, height());
    bm.draw(canvas, barRight(), 0);
    if (state.busy() && !labelText.empty()) {
        useStatusFont(canvas, kBlue);
        canvas.textOut(labelBox.left, labelBox.top + 2, labelText);
    }
}

// The arrow is kept until the height or the rotation changes. It is drawn four times too large and
// shrunk with halftone, which smooths its edges. The first test also refuses while nbm does not
// yet have the panel's height.
void TstatusPanel::drawnorth() {
    const int H = height();
    if (!fview || H <= 0 || nbm.height() != H) return;
    if (northSize_ == H && fview->rotation == northRotation_) return;
    northSize_ = H;
    northRotation_ = fview->rotation;
    ++northDraws_;
    nbm1.fill(Tos::FadeColour(kMenu, kWhite, 30));
    // At W = 120 half is 40, so the arrow's box runs from 20 to 100, centred with a margin on each
    // side.
    const int W = nbm1.width(), half = W / 3;
    {
        plat::Canvas c(nbm1);
        c.setFontColour(kBlack);
        // Turned as the view turns the map: clockwise for a positive rotation.
        fontman->drawCharInBox(c, glyphCodePoint(TsymbolFont::Wingdings, 225), glyphFontName,
                               {W / 2 - half, W / 2 - half, W / 2 + half, W / 2 + half}, fview->rotation);
    }
    plat::Canvas n(nbm);
    n.setStretchMode(plat::Canvas::smHalftone);
    n.stretchDraw({0, 0, H, H}, nbm1, {0, 0, W, W}, plat::Canvas::smHalftone);
    dottedLine(n, 0, H);
    dottedLine(n, H - 1, H);
}

// Fills the whole bitmap anew, so it also wipes an escape prompt. The texts follow one another
// from left to right, empty ones taking no room, while the GPS text is set against the right edge.
void TstatusPanel::drawPosition() {
    const int H = bm.height();
    if (bm.width() <= 0 || H <= 0) return;
    bm.fill(kMenu);
    plat::Canvas c(bm);
    dottedLine(c, 0, H);
    shown = {};
    if (fview) {
        shown = positionTexts(*fview, mapLL);
        if (mapLL) scaleBox->isLatLong = mapLL->isLatLong();
        int x = os->gp(30);
        const std::pair<const std::string*, TColor> texts[] = {{&shown.coordinates, kNavy},
                                                               {&shown.gridReference, kBlue},
                                                               {&shown.latLong, Tos::FadeColour(kNavy, kWhite, 40)}};
        for (const auto& [text, colour] : texts) {
            if (text->empty()) continue;
            useStatusFont(c, colour);
            centredText(c, x, H, *text);
            // The width is measured in the font just set, so this has to follow useStatusFont.
            x += c.textWidth(*text) + os->gp(12);
        }
        nbm.draw(c, 0, 0);
    }
    if (gps.shown()) {
        useStatusFont(c, gps.colour);
        centredText(c, bm.width() - 8 - c.textWidth(gps.text), H, gps.text);
    }
    // In panel coordinates, hence the shift by barRight(): the mouse methods compare it with the
    // pointer's x.
    nbox = {barRight(), 0, barRight() + nbm.width(), nbm.height()};
    invalidate({barRight(), 0, width(), height()});
}

void TstatusPanel::drawEscape() {
    if (bm.width() <= 0 || bm.height() <= 0) return;
    bm.fill(kMenu);
    plat::Canvas c(bm);
    dottedLine(c, 0, bm.height());
    useStatusFont(c, kMaroon);
    centredText(c, 8, bm.height(), os->wd("general", "Press escape key to abort") + "...");
    invalidate();
}

// --- the view and progress ---

void TstatusPanel::setView(Tview* value) {
    fview = value;
    scaleBox->view = value;
    if (state.busy()) return;
    drawnorth();
    drawPosition();
}

void TstatusPanel::setZoom(double value) {
    fzoom = value;
    scaleBox->zoomFactor = value;
    scaleBox->invalidate();
}

// A sender of none of these types gives the percent stored last.
int TstatusPanel::percentOf(TObject* sender) const {
    if (const auto* form = dynamic_cast<const TqvForm*>(sender)) return form->percent;
    if (const auto* object = dynamic_cast<const TqvObject*>(sender)) return object->percent();
    if (const auto* control = dynamic_cast<const TqvControl*>(sender)) return control->percent();
    return fpercent;
}

// The percent passes through state, which answers whether the bar appears, goes or stays as it is;
// none ends here without a repaint.
void TstatusPanel::doPercent(TObject* sender) {
    // Without progress the percent counts as 0, so that a bar shown before goes with it.
    const int p = withpercent ? percentOf(sender) : 0;
    fpercent = p;
    const TprogressState::Tchange change = state.take(p);
    if (change == TprogressState::Tchange::none) return;
    if (change == TprogressState::Tchange::hidden) {
        showBusy(false);
        // The bitmap may still hold the escape prompt, and the view or its rotation may have
        // changed meanwhile, so arrow and position are drawn now.
        setView(fview);
    } else {
        progress->setPercent(p);
        labelText = os->percentCaption;
        if (change == TprogressState::Tchange::shown) {
            showBusy(true);
            if (showescape) drawEscape();
        }
    }
    invalidate();
}

// The scale box and the progress bar lie over the same stretch, so exactly one of them is made
// visible.
void TstatusPanel::showBusy(bool value) {
    scaleBox->setVisible(!value);
    progress->setVisible(value);
    if (!value) labelText.clear();
}

// Drawn again even for the percent drawn last: the bar combines its text over what this
// leaves, so a bitmap kept from before would be combined twice.
void TstatusPanel::animate(plat::Bitmap& bar) {
    const int p = progress->percent(), W = bar.width(), H = bar.height();
    lastPC = p;
    bar.fill(kBlack);
    plat::Canvas c(bar);
    if (p >= 0) {
        // The remainder by 3 picks the picture, so 30, 31 and 32 percent show the first, second
        // and third frame and the figure moves as the percent grows.
        const plat::Bitmap& frame = *(p % 3 == 0 ? run1Bm : p % 3 == 1 ? run2bm : run3bm);
        const int left = progressFrameRight(W, frame.width(), p) - frame.width(), trail = W / 3;
        // The trail is a third of the bar: with W = 160 and left = 100 it covers 47 to 100, and
        // the second gradient fills 0 to 47, the two meeting in pale blue.
        grad.gradBoxH(c, {left - trail, 0, left, H}, kPaleBlue, kBlack);
        grad.gradBoxH(c, {0, 0, left - trail, H}, kWhite, kPaleBlue);
        frame.draw(c, left, (H - frame.height()) / 2);
    }
    c.setPen(plat::solidPen(0x808080));
    c.polyline({{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}});
}

// --- the scale box, the mouse and the GPS ---

void TstatusPanel::doScale(bool fromDialog) {
    Tview* v = mapView ? mapView->getView() : nullptr;
    if (!v) return;
    if (fromDialog) scaleBox->setscale(v->scale());
    else if (mapView->backUp) mapView->backUp->addView(*v);
    v->setscale(scaleBox->scale());
    if (mapView->ui) mapView->ui->updateCutter(0, 0);
    if (showsPage && showsPage()) {
        if (redrawPage) redrawPage();
    } else {
        mapView->doRedraw(this);
    }
}

// Paints the map at the scale being dragged; nothing happens while the page is shown.
void TstatusPanel::doZoom() {
    if (mapView && !(showsPage && showsPage())) mapView->ZoomPaint(scaleBox->dragScale);
}

void TstatusPanel::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    const int part = statusPartAt(x, nbox);
    // Hint and cursor are set only on crossing into another part, not on each move.
    if (part == fover) return;
    fover = part;
    setHint("");
    setCursor(part == 0 ? plat::Cursor::Default : plat::Cursor::HandPoint);
    if (part == 1) setHint(os->wd("layout", "North"));
    if (part == 2 && mapLL) setHint(mapLL->getName());
}

// Resetting fover lets the next move count as a crossing, even into the part just left.
void TstatusPanel::MouseLeave() {
    TqvControl::MouseLeave();
    fover = 0;
    setHint("");
    setCursor(plat::Cursor::Default);
}

void TstatusPanel::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    // While busy the bitmap may show the escape prompt in place of the arrow and texts, so clicks
    // are ignored.
    if (button != plat::MouseButton::Left || state.busy()) return;
    const int part = statusPartAt(x, nbox);
    if (part == 1) openOrientation();
    if (part == 2 && onCoordinatesClick) onCoordinatesClick();
}

void TstatusPanel::openOrientation() {
    Tview* turned = fview;  // the bar may drop its view while the dialog shows
    if (!turned) return;
    TnorthDlg dlg;
    dlg.setNorth(turned->rotation);
    const plat::Point corner = clientToScreen({nbox.left, nbox.bottom});
    if (!dlg.execute(corner.x, corner.y)) return;
    // Stored only after the dialog is accepted and before the rotation changes, so cancelling adds
    // no undo step and undo gets the old rotation.
    if (mapView && mapView->backUp) mapView->backUp->addView(*turned);
    turned->rotation = dlg.getnorth();
    setView(turned);
    // Passing true avoids a second undo entry for the same change.
    doScale(true);
}

void TstatusPanel::doGpsTimer(TObject*) {
    // Stopped before polling, so each enabling of the timer gives one reading.
    gpsTimer->setEnabled(false);
    const TgpsPosition::Tread read = gps.poll(gpsDir, mapLL);
    // While busy the reading is kept in gps and appears with the next position drawing.
    if (!state.busy()) drawPosition();
    if (read == TgpsPosition::Tread::fixed && onGps) onGps();
}
