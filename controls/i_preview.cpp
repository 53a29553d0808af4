/*
 * Shows a zoomable, scrollable image that the onRedraw handler draws, with optional coordinate and
 * percent readouts. redraw() draws at once into the bitmap bm, Drag copies that, shifted by the
 * pan offset, into the bitmap screen, and Paint puts screen on the control. Zooming and panning
 * change fzoom, the scroll bars and foriginRaw together, and then redraw. Boxes without a private
 * bitmap share one bm, and lastCanvas tells whose picture it holds. The world view must be set up
 * with four coordinates or initView, and brought up to date with View() after a zoom or pan.
 */
#include "controls/i_preview.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_pophint.h"
#include "controls/i_shadowbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"
#include "platform/timer.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kGrey = 0x808080, kBlue = 0xFF0000,
                 kRed = 0x0000FF;
constexpr TColor kHatchLine = 0xF0F0F0, kHatchBack = 0xF5F5F5;  // RGB 240 and 245
constexpr int kLeastSize = 100, kScheduledDelay = 20;

// Fills four one-pixel strips just inside r, whose right and bottom are exclusive: for 0 to 10 the
// right edge is column 9. The brush colour is put back afterwards, which fill does not do.
void frame(plat::Canvas& c, const plat::Rect& r, TColor colour) {
    const int brush = c.brushColour();
    c.setBrushColour(colour);
    c.fillRect({r.left, r.top, r.right, r.top + 1});
    c.fillRect({r.left, r.bottom - 1, r.right, r.bottom});
    c.fillRect({r.left, r.top, r.left + 1, r.bottom});
    c.fillRect({r.right - 1, r.top, r.right, r.bottom});
    c.setBrushColour(brush);
}

void fill(plat::Canvas& c, const plat::Rect& r, TColor colour) {
    c.setBrushColour(colour);
    c.fillRect(r);
}

std::unique_ptr<plat::Bitmap> newBitmap(int width, int height) {
    auto b = std::make_unique<plat::Bitmap>();
    b->setPixelFormat(plat::PixelFormat::pf32bit);
    b->setSize(width, height);
    return b;
}

// A readout's face: its brush colour inside a black frame.
void readoutFace(plat::Canvas& c, const plat::Bitmap& b, TColor colour) {
    fill(c, {0, 0, b.width(), b.height()}, colour);
    frame(c, {0, 0, b.width(), b.height()}, kBlack);
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
}

// An extent without width becomes the unit just below its start: lo - 1 .. lo.
void widenDegenerate(double& lo, double& hi) {
    // A reversed extent is caught too: 5 .. 3 becomes 4 .. 5. initView divides by the height, and
    // the scale made from the extent has to be positive.
    if (hi - lo > 0) return;
    hi = lo;
    lo -= 1;
}

}  // namespace

TpreviewBox::TpreviewBox(plat::Control* aowner)
    : TqvControl(aowner), coordWidth(os->gp(160)), redrawTimer(std::make_unique<plat::Timer>()) {
    vscroll = new plat::ScrollBar(this, false);
    hscroll = new plat::ScrollBar(this, true);
    for (plat::ScrollBar* bar : {vscroll, hscroll})
        bar->onScrollCode = [this](plat::ScrollBar* sender, plat::ScrollCode code) { scrolled(sender, code); };
    makeButton(inBut, 1, "Zoom in", &TpreviewBox::zoomIn);
    makeButton(outBut, 12, "Zoom out", &TpreviewBox::zoomOut);
    makeButton(actualBut, 17, "Zoom to actual size", &TpreviewBox::zoomActual);
    makeButton(extentBut, 2, "Zoom to extent", &TpreviewBox::extentAction);
    redrawTimer->setInterval(kScheduledDelay);
    redrawTimer->onTimer = [this](TObject*) {
        // Switched off before the redraw, so that a handler asking for another delayed redraw does
        // not have its request cancelled.
        redrawTimer->setEnabled(false);
        redraw();
    };
}

TpreviewBox::~TpreviewBox() {
    redrawTimer->setEnabled(false);
    // A later canvas could get the same address and be taken for the one whose picture is in the
    // shared bitmap.
    if (screenCanvas && lastCanvas == screenCanvas.get()) lastCanvas = nullptr;
}

void TpreviewBox::makeButton(TQVbutton*& button, int option, const char* hint, void (TpreviewBox::*action)()) {
    button = new TQVbutton(this);
    button->option = option;
    button->setHint(os->wd("general", hint));
    button->onClick = [this, action](TObject*) { (this->*action)(); };
}

int TpreviewBox::barWidth() const { return os->gp(plat::ScrollBar::systemWidth()); }

// --- layout ---

void TpreviewBox::Resize() { doResize(this); }

void TpreviewBox::doResize(TObject*) {
    // Below 100 pixels either way nothing is laid out, and the bitmaps and the picture size keep
    // their last values.
    if (height() < kLeastSize || width() < kLeastSize) return;
    // The percent readout goes with the actual-size button. This comes first because L below
    // depends on it.
    setwithPercent(fwithOne2one);
    const int s = barWidth();
    // With a box of 400 by 300 and a bar width of 20, the extent button sits at 378, 278. Three
    // visible buttons stacked above it leave the vertical bar a height of 218, two leave 238, and
    // the picture is 377 by 277.
    const int X = width() - s - 2, Y = height() - s - 2;
    extentBut->setBounds(X, Y, s, s);
    const int L = (fwithcoord ? coordWidth : 0) + (fwithPercent ? os->gp(40) : 0);
    if (X - L > 40) hscroll->setBounds(L, Y, X - L, s);
    int y = Y;
    actualBut->setVisible(fwithOne2one);
    for (TQVbutton* b : {actualBut, outBut, inBut}) {
        if (!b->visible()) continue;
        y -= s;
        b->setBounds(X, y, s, s);
    }
    vscroll->setBounds(X, 0, s, y);
    fwidth = width() - s - 3;
    fheight = height() - s - 3;
    // Needs the new fwidth and fheight, and must come before the readouts and the redraw, which
    // draw into these bitmaps.
    ensureBitmaps();
    canvasRect = {0, 0, fwidth, fheight};
    // Setting the unchanged image size again recomputes the scroll ranges and the origin for the
    // new window size.
    if (fimageheight > 0) setHei(fimageheight);
    if (fimagewidth > 0) setWid(fimagewidth);
    setwithCoord(fwithcoord);
    redraw();
}

void TpreviewBox::ensureBitmaps() {
    if (privateBitmap) {
        if (!privateBm) privateBm = newBitmap(0, 0);
        bm = privateBm.get();
    } else {
        if (!sharedBM) sharedBM = newBitmap(0, 0).release();
        bm = sharedBM;
    }
    // The bitmap only grows, since a shared one may serve a larger box; each box uses the top left
    // fwidth by fheight of it.
    if (bm->width() < fwidth || bm->height() < fheight)
        bm->setSize(std::max(bm->width(), fwidth), std::max(bm->height(), fheight));
    if (screen && screen->width() == width() && screen->height() == height()) return;
    // The canvas is dropped before its bitmap is resized, and a new one has a new address.
    // Carrying lastCanvas over keeps this box known as the one whose picture is in bm.
    const bool holdsPicture = screenCanvas && lastCanvas == screenCanvas.get();
    screenCanvas.reset();
    if (!screen) screen = newBitmap(0, 0);
    screen->setSize(width(), height());
    screenCanvas = std::make_unique<plat::Canvas>(*screen);
    if (holdsPicture) lastCanvas = screenCanvas.get();
}

// Fits one axis to the image size, the margin and the zoom. The total is in unzoomed image units
// with the margin on both sides: an image of 500 with margin 10 gives 520. The origin is in canvas
// pixels and belongs to the outer corner of the margin, not to the image.
void TpreviewBox::applyAxis(bool horizontal, int image) {
    plat::ScrollBar& bar = horizontal ? *hscroll : *vscroll;
    const TaxisLayout axis = axisLayout(image, margin, fzoom, horizontal ? fwidth : fheight, bar.position());
    (horizontal ? ftotalwidth : ftotalheight) = image + 2 * margin;
    // The range is set before the position, which is meant for the new range.
    if (axis.scrolls) {
        bar.setRange(axis.maximum, axis.page);
        bar.setPosition(axis.position);
    } else {
        bar.setPosition(0);
    }
    // The enabled state also records whether this axis scrolls: panAxis and Drag do not move along
    // a disabled bar.
    bar.setEnabled(axis.scrolls);
    (horizontal ? foriginRaw.x : foriginRaw.y) = axis.origin;
}

void TpreviewBox::setWid(int value) {
    fimagewidth = value;
    applyAxis(true, value);
}

void TpreviewBox::setHei(int value) {
    fimageheight = value;
    applyAxis(false, value);
}

void TpreviewBox::updateRanges() {
    if (fimageheight > 0) setHei(fimageheight);
    if (fimagewidth > 0) setWid(fimagewidth);
    if (fwithPercent) drawPercent();
}

void TpreviewBox::setOne(bool value) {
    if (value == fwithOne2one) return;
    fwithOne2one = value;
    doResize(this);
}

void TpreviewBox::setwithPercent(bool value) {
    fwithPercent = value;
    if (value && !percentbm) percentbm = newBitmap(os->gp(40), hscroll->height() + 3);
}

void TpreviewBox::setwithCoord(bool value) {
    fwithcoord = value;
    const plat::Rect bar = hscroll->boundsRect();
    if (value) {
        if (!coordbm) coordbm = newBitmap(0, 0);
        coordbm->setSize(coordWidth, hscroll->height() + 1);
        // The bar moves only from the place it has without the readout, so a repeated call shifts
        // nothing: with coordWidth 160 a bar from 0 to 378 becomes 160 to 378, and the next call
        // finds its left at 160.
        if (bar.left == 0) hscroll->setBounds(coordWidth, bar.top, bar.width() - coordWidth, bar.height());
        invalidate({0, bar.top - 1, coordWidth, height()});
    } else if (bar.left == coordWidth) {
        hscroll->setBounds(0, bar.top, bar.width() + coordWidth, bar.height());
    }
    drawCoordReadout("", "");
    drawPercent();
}

// --- conversions ---

void TpreviewBox::ImageXY(double& xd, double& yd, int x, int y) const {
    // Turns a canvas pixel into image units, the inverse of CanvasXY up to rounding; fzoom must
    // not be zero. With margin 10, zoom 2 and raw origin 0, pixel 100 is image 100 / 2 - 10 = 40,
    // and back again (10 + 40) * 2 = 100.
    xd = (x - foriginRaw.x) / fzoom - margin;
    yd = (y - foriginRaw.y) / fzoom - margin;
}

void TpreviewBox::CanvasXY(double xd, double yd, int& x, int& y) const {
    x = pixelRound((margin + xd) * fzoom) + foriginRaw.x;
    y = pixelRound((margin + yd) * fzoom) + foriginRaw.y;
}

plat::Point TpreviewBox::origin() const {
    // The canvas position of the image's own corner, inside the margin: margin 10 at zoom 2 with a
    // raw origin of -30 gives -10.
    const int m = pixelRound(margin * fzoom);
    return {m + foriginRaw.x, m + foriginRaw.y};
}

plat::Rect TpreviewBox::extentrect() const {
    const plat::Point o = origin();
    return {o.x, o.y, o.x + pixelRound(fimagewidth * fzoom), o.y + pixelRound(fimageheight * fzoom)};
}

// --- zoom and pan ---

void TpreviewBox::setzoom(double z) {
    // Zero asks for the fit to the extent. Any other zoom keeps the image point at the middle of
    // the window, which has to be read before fzoom changes.
    if (z == 0) return extentAction();
    double cx = 0, cy = 0;
    ImageXY(cx, cy, fwidth / 2, fheight / 2);
    zoomTo(z, cx, cy);
}

void TpreviewBox::GoToXY(double centrex, double centrey, double z) { zoomTo(z, centrex, centrey); }

// Sets the zoom first and recomputes ranges and origin, then measures which image point is now in
// the middle and pans by the difference. In this order the pan is limited by the ranges of the new
// zoom. Wanted 300 and found 250, it moves 50 image units, or 100 pixels at zoom 2. Near the edges
// the point asked for may not reach the middle.
void TpreviewBox::zoomTo(double z, double centrex, double centrey) {
    try {
        fzoom = z;
        updateRanges();
        double cx = 0, cy = 0;
        ImageXY(cx, cy, fwidth / 2, fheight / 2);
        panBy(centrex - cx, centrey - cy);
        redraw();
    } catch (const std::exception&) {
        fallBack();
    }
}

// Call only from a catch block, as the bare throw passes on the exception in hand. While fit is
// running the exception goes out to it, and fit puts the old fzoom back; otherwise the box tries
// the whole extent. Without the fitting flag a failing extent zoom would start itself again and
// again.
void TpreviewBox::fallBack() {
    if (fitting) throw;
    extentAction();
}

void TpreviewBox::extentAction() { fit(zoomToPlus); }

void TpreviewBox::ZoomToExtent() { fit(false); }

void TpreviewBox::ZoomToExtentPlus() { fit(true); }

void TpreviewBox::fit(bool plus) {
    // No layout has run yet, so the picture size is worked out here as doResize would.
    if (fwidth == 0) {
        fwidth = width() - barWidth() - 3;
        fheight = height() - barWidth() - 3;
    }
    hscroll->setEnabled(false);
    vscroll->setEnabled(false);
    // Fits the totals, which include the margins. The bars switched off above come back through
    // applyAxis when the zoom is set.
    const std::optional<double> z = fitZoom(fwidth, fheight, ftotalwidth, ftotalheight, plus);
    if (!z) return;
    const double before = fzoom;
    fitting = true;
    try {
        setzoom(*z);
    } catch (const std::exception&) {
        fzoom = before;
    }
    fitting = false;
}

void TpreviewBox::ZoomToBox(int x1, int y1, int x2, int y2) {
    // The corners may come in any order. The middle is converted below while fzoom is still the
    // old one, since the pixels belong to that zoom.
    const std::optional<double> z = boxZoom(std::abs(x2 - x1), std::abs(y2 - y1), fwidth, fheight, fzoom);
    if (!z) return;
    double cx = 0, cy = 0;
    ImageXY(cx, cy, (x1 + x2) / 2, (y1 + y2) / 2);
    GoToXY(cx, cy, *z);
}

// Zooms to a box in world coordinates, using the view as it was last brought up to date. f is the
// larger share of the visible world that the box takes, plus 5 percent of room: a box of 200 by
// 200 in a visible 1000 by 800 gives 0.25 * 1.05 = 0.2625, so zoom 1 becomes about 3.81.
void TpreviewBox::GoToXY(double x1, double y1, double x2, double y2) {
    if (!fview) return;
    double sx = 0, sy = 0, cx = 0, cy = 0;
    fview->screenXYd((x1 + x2) / 2, (y1 + y2) / 2, sx, sy);
    ImageXY(cx, cy, pixelRound(sx), pixelRound(sy));
    double leftX = 0, bottomY = 0, rightX = 0, topY = 0;
    fview->worldXY(leftX, bottomY, 0, fheight);
    fview->worldXY(rightX, topY, fwidth, 0);
    const double f = std::max((x2 - x1) / (rightX - leftX), (y2 - y1) / (topY - bottomY)) * 1.05;
    GoToXY(cx, cy, fzoom / f);
}

// Moves the bar by d image units and keeps the raw origin at minus its position. With zoom 2,
// position 30, maximum 500 and page 200, d = 50 gives 130 and origin -130; d = 200 would give 430
// and is held at 300. The result tells whether the axis scrolls, not whether it moved.
bool TpreviewBox::panAxis(plat::ScrollBar& bar, double d, int& originAxis) {
    if (!bar.enabled()) return false;
    const int p = std::clamp(pixelRound(d * fzoom) + bar.position(), 0, bar.maximum() - bar.pageSize());
    originAxis = -p;
    bar.setPosition(p);
    return true;
}

bool TpreviewBox::panBy(double dx, double dy) {
    // Both calls are made before the results are joined; written as one || expression, the
    // vertical pan would be skipped whenever the horizontal bar scrolls.
    const bool across = panAxis(*hscroll, dx, foriginRaw.x);
    const bool down = panAxis(*vscroll, dy, foriginRaw.y);
    return across || down;
}

void TpreviewBox::Pan(double dx, double dy) {
    // Returns when neither bar scrolls, or when only the vertical one does and dy is zero.
    if (!hscroll->enabled() && (!vscroll->enabled() || dy == 0)) return;
    try {
        panBy(dx, dy);
        redraw();
    } catch (const std::exception&) {
        fallBack();
    }
}

void TpreviewBox::scrolled(plat::ScrollBar* bar, plat::ScrollCode code) {
    const int range = bar->maximum() - bar->pageSize();
    // While the thumb is dragged, redraw() leaves the screen copy alone. The other codes clear the
    // flag. Steps and pages only move the bar; the origin and the picture follow at EndScroll.
    fscrolling = code == plat::ScrollCode::ThumbTrack;
    switch (code) {
        case plat::ScrollCode::LineUp:
        case plat::ScrollCode::LineDown:
        case plat::ScrollCode::PageUp:
        case plat::ScrollCode::PageDown: {
            const bool page = code == plat::ScrollCode::PageUp || code == plat::ScrollCode::PageDown;
            const bool down = code == plat::ScrollCode::LineDown || code == plat::ScrollCode::PageDown;
            bar->setPosition(steppedPosition(bar->position(), range, page, down));
            break;
        }
        case plat::ScrollCode::ThumbTrack: break;
        case plat::ScrollCode::EndScroll: {
            const bool across = bar == hscroll;
            int& pos = across ? xpos : ypos;
            pos = std::clamp(bar->position(), 0, std::max(0, bar->maximum() - (across ? fwidth : fheight)));
            (across ? foriginRaw.x : foriginRaw.y) = -pos;
            redraw();
            break;
        }
    }
}

// --- drawing ---

// Whatever the delay asked, the redraw follows 20 ms after the last call.
void TpreviewBox::redraw(unsigned) {
    redrawTimer->setEnabled(false);
    redrawTimer->setEnabled(true);
}

// Runs the background, the onRedraw handler and, with withPostBackground, the background once more
// around the page. The view's canvas is set only for this time, because c ends with the block.
void TpreviewBox::redraw() {
    if (!bm) return;
    setCursor(plat::Cursor::Wait);
    {
        plat::Canvas c(*bm);
        if (fview) fview->canvas = &c;
        paintBackground(c, false);
        if (onRedraw) onRedraw(c);
        if (withPostBackground) paintBackground(c, true);
        if (fview) fview->canvas = nullptr;
    }
    if (!fscrolling) RepaintImage();
    // Marks bm as holding this box's picture, so that another box sharing it redraws itself in
    // Paint.
    lastCanvas = screenCanvas.get();
    if (onPostRedraw) onPostRedraw(this);
    setCursor(plat::Cursor::Default);
}

// The page reaches one pixel further left and up than the image, to make room for its frame. The
// second pass leaves the page out of the clip region, so it covers only what the handler drew
// outside it. The shadow is drawn in the last pass that runs, at half the zoomed margin: margin 20
// at zoom 1.5 gives 15.
void TpreviewBox::paintBackground(plat::Canvas& c, bool second) {
    const plat::Rect e = extentrect();
    const plat::Rect page{e.left - 1, e.top - 1, e.right, e.bottom};
    const plat::Rect area{0, 0, fwidth, fheight};
    const int state = c.saveState();
    if (second) c.excludeClipRect(page);
    fill(c, area, kWhite);
    if (withBackground) {
        Tos::NullFill(c, area, kHatchLine, kHatchBack);
        if (second || !withPostBackground) {
            if (!sb) sb = std::make_unique<TshadowBox>();
            sb->backcolour = kHatchLine;
            sb->Draw(c, e, pixelRound(margin * fzoom / 2));
        }
        if (!second) fill(c, page, kWhite);
        frame(c, page, kSilver);
    }
    c.restoreState(state);
}

void TpreviewBox::RepaintImage() {
    int px = 0, py = 0;
    Drag(px, py);
}

// Copies the picture to the screen bitmap shifted by px, py, without drawing the picture anew,
// which makes it cheap enough for each mouse move. It sets px or py to zero on an axis that does
// not scroll, so callers see the offset really used, and it keeps that offset for Paint.
void TpreviewBox::Drag(int& px, int& py) {
    if (!bm || !screenCanvas) return;
    plat::Canvas& c = *screenCanvas;
    const int state = c.saveState();
    // Column 0 is left out for the black line drawn there below; the line on the right lies just
    // outside, at fwidth.
    c.intersectClipRect({1, 0, fwidth, fheight});
    if (!hscroll->enabled()) px = 0;
    if (!vscroll->enabled()) py = 0;
    fdragx = px;
    fdragy = py;
    const plat::Rect source{0, 0, fwidth, fheight}, target{px, py, px + fwidth, py + fheight};
    // The handler draws on a copy, so its marks do not stay in bm and the next repaint starts from
    // the bare picture.
    if (onPrePaint) {
        if (!preBm) preBm = newBitmap(0, 0);
        if (preBm->width() != fwidth || preBm->height() != fheight) preBm->setSize(fwidth, fheight);
        {
            plat::Canvas copy(*preBm);
            copy.copyRect(source, *bm, source, plat::Canvas::srcCopy);
            onPrePaint(copy);
        }
        c.copyRect(target, *preBm, source, plat::Canvas::srcCopy);
    } else {
        c.copyRect(target, *bm, source, plat::Canvas::srcCopy);
    }
    // Whitens the strip that the shifted picture no longer covers: px = 30 clears columns 0 to 29,
    // px = -30 the last 30.
    if (px > 0) fill(c, {0, 0, px, fheight}, kWhite);
    if (px < 0) fill(c, {px + fwidth, 0, fwidth, fheight}, kWhite);
    if (py > 0) fill(c, {0, 0, fwidth, py}, kWhite);
    if (py < 0) fill(c, {0, py + fheight, fwidth, fheight}, kWhite);
    c.restoreState(state);
    fill(c, {fwidth, 0, fwidth + 1, fheight}, kBlack);
    fill(c, {0, 0, 1, fheight}, kBlack);
    // Asking for a paint from within Paint would keep the control repainting.
    if (!painting) invalidate({0, 0, fwidth + 1, fheight});
    if (onRepaint) onRepaint(this);
}

void TpreviewBox::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    {
        const TscopedValue<bool> inPaint(painting, true);
        // Another box may have drawn into the shared bitmap since; then this picture has to be
        // made again before it is copied.
        if (bm && !privateBitmap && lastCanvas != screenCanvas.get()) redraw();
        int px = fdragx, py = fdragy;  // a paint while panning keeps the picture where it was dragged
        Drag(px, py);
    }
    if (screen) screen->draw(canvas, 0, 0);
}

// Draws into its own bitmap and copies that to the screen bitmap, starting one pixel above the
// scroll bar. Two empty texts leave an empty field.
void TpreviewBox::drawCoordReadout(const std::string& text, const std::string& text2) {
    if (!fwithcoord || !coordbm || !screenCanvas) return;
    {
        plat::Canvas c(*coordbm);
        readoutFace(c, *coordbm, os->levelcolour(2));
        const plat::TextMetrics m = c.textMetrics();
        const int y = (coordbm->height() - m.ascent - m.descent) / 2;
        c.setFontColour(kBlack);
        if (!text.empty()) c.textOut(os->gp(2), y, text);
        if (!text2.empty()) {
            c.setFontColour(kBlue);
            c.textOut(os->gp(2) + c.textWidth(text) + 10, y, text2);
        }
    }
    const int top = hscroll->boundsRect().top - 1;
    screenCanvas->copyRect({0, top, coordbm->width(), top + coordbm->height()}, *coordbm,
                           {0, 0, coordbm->width(), coordbm->height()}, plat::Canvas::srcCopy);
    if (!painting) invalidate({0, top, coordbm->width(), top + coordbm->height()});
}

void TpreviewBox::drawPercent() {
    if (!fwithPercent || !percentbm || !screenCanvas) return;
    {
        plat::Canvas c(*percentbm);
        readoutFace(c, *percentbm, os->levelcolour(3));
        c.setFontColour(kGrey);
        const std::string text = percentText(fzoom);
        const plat::TextMetrics m = c.textMetrics();
        c.textOut((percentbm->width() - c.textWidth(text)) / 2, (percentbm->height() - m.ascent - m.descent) / 2,
                  text);
    }
    // Starts on the last column of the coordinate readout, so the two frames share one line: with
    // coordWidth 160 that is column 159.
    const int top = hscroll->boundsRect().top - 1, left = fwithcoord ? coordWidth - 1 : 0;
    const plat::Rect target{left, top, left + percentbm->width(), top + percentbm->height()};
    screenCanvas->copyRect(target, *percentbm, {0, 0, percentbm->width(), percentbm->height()},
                           plat::Canvas::srcCopy);
    if (!painting) invalidate(target);
}

// Draws on the screen bitmap only, so the next Drag wipes the bar. percent should be 0 to 100: at
// a width of 40, 25 percent fills 10 pixels.
void TpreviewBox::showCountdown(double percent) {
    if (!screenCanvas) return;
    plat::Canvas& c = *screenCanvas;
    const int x = os->gp(4), y = os->gp(4), w = os->gp(40), h = os->gp(6);
    const plat::Rect bar{x, y, x + w, y + h};
    fill(c, bar, kWhite);
    fill(c, {x, y, x + roundEven(w * percent / 100), y + h}, kRed);
    frame(c, bar, kBlack);
    invalidate(bar);
}

// --- world view ---

Tview* TpreviewBox::View(double x1, double y1, double x2, double y2) {
    if (!bm) return nullptr;
    if (!fview) fview = std::make_unique<Tview>();
    widenDegenerate(x1, x2);
    widenDegenerate(y1, y2);
    fview->bm = bm;
    // World units per image unit at zoom 1, taken from the tighter axis so that the whole extent
    // fits: 1000 by 400 on an image of 500 by 400 gives 2, which is 0.5 per pixel at zoom 4. The
    // image size must be set before, since both sides divide by it.
    initialMp = std::max((x2 - x1) / fimagewidth, (y2 - y1) / fimageheight);
    initialX1 = x1;
    initialY1 = y1;
    double xd = 0, yd = 0;
    ImageXY(xd, yd, fwidth / 2, fheight / 2);
    fview->centrex = x1 + initialMp * xd;
    fview->centrey = y2 - initialMp * yd;
    fview->setmp(initialMp / fzoom);
    fview->box = {0, 0, fwidth, fheight};
    fview->extent = {x1, y2, x2, y1};
    decplaces = units->appropriateDecPlaces(initialMp * os->getppmm() * 1000);
    return fview.get();
}

// Brings the view in line with the current zoom and scroll position; null before one was set up.
// World y grows upward while image rows run down, so the row is counted from the bottom: height
// 400, row 100, scale 2 and lower edge 50 give 650.
Tview* TpreviewBox::View() {
    if (!fview) return nullptr;
    double xd = 0, yd = 0;
    ImageXY(xd, yd, fwidth / 2, fheight / 2);
    fview->setmp(initialMp / fzoom);
    fview->centrex = xd * initialMp + initialX1;
    fview->centrey = (fimageheight - yd) * initialMp + initialY1;
    return fview.get();
}

// Chooses the largest image with the proportions of the extent that fits the window. In a window
// of 400 by 300, an extent of 200 by 100 gives 400 by 200, and a square one 300 by 300. The zoom
// is set first because setWid and setHei use it.
Tview* TpreviewBox::initView(double x1, double y1, double x2, double y2) {
    widenDegenerate(x1, x2);
    widenDegenerate(y1, y2);
    fzoom = 1;
    const double a = (x2 - x1) / (y2 - y1);
    if (a >= static_cast<double>(fwidth) / fheight) {
        setWid(fwidth);
        setHei(pixelRound(fwidth / a));
    } else {
        setWid(pixelRound(a * fheight));
        setHei(fheight);
    }
    return View(x1, y1, x2, y2);
}

// --- state ---

TPreviewState TpreviewBox::getstate() const {
    TPreviewState r;
    r.zoom = fzoom;
    r.imagewidth = fimagewidth;
    r.imageheight = fimageheight;
    r.hPosition = hscroll->position();
    r.vPosition = vscroll->position();
    r.hPage = hscroll->pageSize();
    r.vPage = vscroll->pageSize();
    r.origin = foriginRaw;
    r.trackscroll = trackscroll;
    return r;
}

void TpreviewBox::setState(const TPreviewState& r) {
    // The order matters: setWid and setHei compute ranges, positions and origin from the zoom, so
    // the zoom goes first and the saved origin and positions overwrite their results. No redraw is
    // started here.
    fzoom = r.zoom;
    setWid(r.imagewidth);
    setHei(r.imageheight);
    foriginRaw = r.origin;
    hscroll->setPosition(r.hPosition);
    vscroll->setPosition(r.vPosition);
    trackscroll = r.trackscroll;
}

void TpreviewBox::setTip(const std::string& value) {
    if (value == fTip) return;
    fTip = value;
    if (value.empty()) {
        if (ph) ph->hide();
        return;
    }
    if (!ph) {
        ph = std::make_unique<TPopHint>();
        ph->withborder = true;
        ph->setOpacity(100);
    }
    // Placed by the last mouse position, 8 pixels to the right; MouseMove then carries it along.
    ph->show(*this, cursorx + 8, cursory, value);
}

void TpreviewBox::clearEvents() {
    onMove = nullptr;
    onDown = onUp = nullptr;
    onLeave = nullptr;
    onKeyUp = nullptr;
    onRedraw = onPrePaint = nullptr;
    onPostRedraw = onRepaint = nullptr;
    withBackground = false;
    setwithCoord(false);
    fwithPan = false;
    trackscroll = true;
    margin = 0;
    fTip.clear();
    ph.reset();
    // A redraw still waiting is dropped, as the handlers it would have called are gone.
    redrawTimer->setEnabled(false);
}

// --- mouse and keys ---

void TpreviewBox::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    // Stored before onDown runs, so the handler can read the press from the view.
    if (fview) {
        fview->downx = x;
        fview->downy = y;
        fview->button = button;
        fview->shiftState = shift;
    }
    if (fwithPan) {
        downx = x;
        downy = y;
    }
    leftHeld = button == plat::MouseButton::Left;
    if (onDown) onDown(this, button, shift, x, y);
}

void TpreviewBox::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    cursorx = x;
    cursory = y;
    foverCanvas = Tos::PtInRect(canvasRect, x, y);
    if (!foverCanvas) return;
    // A left drag only shifts the finished picture; the real pan comes in MouseUp. Readouts, tip
    // and onMove are passed over meanwhile.
    if (fwithPan && leftHeld) {
        int px = x - downx, py = y - downy;
        Drag(px, py);
        // Measured from the mouse again, since Drag may have set px or py to zero.
        if (dragHasPanned(x - downx, y - downy)) fpanned = true;
        return;
    }
    if (fwithcoord)
        updateCoordinates(x, y);
    else
        moveBar(fwithPercent ? os->gp(40) : 0);
    if (!fTip.empty() && ph) ph->show(*this, x + 8, y, fTip);
    if (onMove) onMove(this, shift, x, y);
    if (onMoved) onMoved(this);
}

// Keeps the right end in place: a bar from 160 to 378 moved to 0 becomes 378 wide.
void TpreviewBox::moveBar(int left) {
    const plat::Rect bar = hscroll->boundsRect();
    if (bar.left != left) hscroll->setBounds(left, bar.top, bar.right - left, bar.height());
}

void TpreviewBox::updateCoordinates(int x, int y) {
    if (!fview || hidecoord) return drawCoordReadout("", "");
    fview->cursorx = x;
    fview->cursory = y;
    double wx = 0, wy = 0;
    fview->worldXY(wx, wy, x, y);
    fview->worldx = wx;
    fview->worldy = wy;
    fview->coordstr = units->commaize(os->DoubleToStr(wx, decplaces)) + "  " +
                      units->commaize(os->DoubleToStr(wy, decplaces));
    // Runs between composing and drawing the text, so the handler can change coordstr or set
    // coordstr2.
    if (onCoord) onCoord(this);
    drawCoordReadout(fview->coordstr, fview->coordstr2);
}

// Ends a drag either as a pan or as a click, as releasePans decides from the distance. The drag
// offset is cleared first, or the next Paint would shift the redrawn picture once more.
void TpreviewBox::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (fwithPan) {
        fdragx = fdragy = 0;
        const int dx = x - downx, dy = y - downy;
        if (releasePans(dx, dy)) {
            double cx = 0, cy = 0;
            // A picture dragged 30 to the right has its new middle 30 to the left: at a width of
            // 400 that is pixel 170.
            ImageXY(cx, cy, roundEven(fwidth / 2.0 - dx), roundEven(fheight / 2.0 - dy));
            GoToXY(cx, cy, fzoom);
        } else if (onClick) {
            onClick(this);
        }
        if (fview) fview->shiftState = shift;
    }
    leftHeld = false;
    if (onUp) onUp(this, button, shift, x, y);
    // Cleared after onUp, so the handler can still tell a pan from a click.
    fpanned = false;
}

void TpreviewBox::MouseLeave() {
    TqvControl::MouseLeave();
    drawCoordReadout("", "");
    // fTip stays set, so the next move over the picture opens the tip again.
    if (ph) ph->hide();
    if (onLeave) onLeave(this);
}

void TpreviewBox::KeyUp(int& key, plat::ShiftState) {
    if (onKeyUp) onKeyUp(this, key, 0);
}
