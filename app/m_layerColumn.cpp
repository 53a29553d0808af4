/*
 * Draws a vertical strip into an off-screen image and turns mouse events on it into showing or
 * hiding the Project manager. The refresh that takes a state does the drawing: it counts layers
 * and live objects, has the shared rules work out the segment, and rebuilds the whole image for
 * that state. Painting only copies the image, so a change to the map or the manager shows after a
 * refresh. Mouse moves compare the pointer with the segment's box saved by the last refresh, and a
 * click uses the result to choose the page.
 */
#include "app/m_layerColumn.h"

#include <algorithm>
#include <cctype>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"

namespace {

// Red is the lowest byte and blue the highest, so 0xFF0000 is blue and 0x0000FF is red.
constexpr TColor kSilver = 0xC0C0C0, kBlack = 0, kGrey = 0x808080, kDarkGrey = 0x404040, kBlue = 0xFF0000,
                 kWhite = 0xFFFFFF, kRed = 0x0000FF;
constexpr TColor kHover = 0xF0F0FA, kPressed = 0xE1E1FF;  // RGB 250, 240, 240 and 255, 225, 225
constexpr int kRedTint = 45;
constexpr int kIconSize = 16;

std::string text(const std::string& term) { return os->wd("layers", term); }

// The colour faded by a sixth-and-a-bit (15 %) towards black.
TColor darker(TColor c) {
    // Works one byte at a time and rounds down: the background's 250 becomes 212 and its 235
    // becomes 199.
    auto part = [c](int shift) { return static_cast<TColor>(((c >> shift) & 0xFF) * 85 / 100) << shift; };
    return part(0) | part(8) | part(16);
}

std::string upper(std::string s) {
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF, which a signed char above 127 would give.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return s;
}

// Lines and frames go as one-pixel fills: through the turned painter a fill covers exactly
// the pixels it covers along the work image, as the pixel copy gives them.
void dottedAcross(plat::Canvas& c, int x, int thickness) {
    // Paints every second pixel from 0, so a thickness of 5 gives dots at 0, 2 and 4. The brush
    // stays blue afterwards.
    c.setBrushColour(kBlue);
    for (int y = 0; y < thickness; y += 2) c.fillRect({x, y, x + 1, y + 1});
}

int textHeight(const plat::Canvas& c) {
    const plat::TextMetrics m = c.textMetrics();
    return m.ascent + m.descent;
}

}  // namespace

// Pixel (x, y) covers [x, x + 1) × [y, y + 1); it lands on [y, y + 1) × [L - 1 - x, L - x).
plat::Transform upwardTransform(int length) { return {0, -1, 1, 0, 0, static_cast<double>(length)}; }

TlayerColumn::TlayerColumn(plat::Control* owner) : TqvControl(owner) {
    setColour(background);
    setCursor(plat::Cursor::HandPoint);
    hintText = text("Click for Project manager");
    setHint(hintText);
}

TlayerColumn::~TlayerColumn() = default;

// Hiding comes first because the redraw asks the manager whether it is visible to choose between
// the box and the hide text.
void TlayerColumn::doRefresh() {
    if (manager.hide) manager.hide();
    refresh();
}

void TlayerColumn::refresh(int state) {
    const int T = width(), L = height();
    // Without an area there is nothing to draw, and the previous image and live box are kept.
    if (T <= 0 || L <= 0) return;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(T, L);
    plat::Canvas c(bm);
    c.setOpaqueText(false);
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
    const int layers = map ? map->getcount() : 0;
    const int objects = map && map->liveLayer ? map->liveLayer->getcount() : 0;
    const TlayerColumnTexts texts = layerColumnTexts(layers, objects);
    const int k = os->gp(4);
    // The segment depends on the text widths, so the font must be set before this call.
    const TliveSegment seg =
        liveSegment(L, T, os->gp(38), c.textWidth(texts.layers), os->gp(20), c.textWidth(texts.live), k);
    liveBox = seg.box;

    // Across the column, in its own pixels.
    const TColor stateColour = state == 1 ? kHover : state == 2 ? kPressed : background;
    grad.gradBoxH(c, {0, 0, T, L}, darker(background), stateColour);
    c.setBrushColour(kSilver);
    c.fillRect({T - 1, 0, T, L});
    // The turned painter is not active yet, so the segment's ends are mirrored by hand: with L =
    // 600, x1 = 200 and x2 = 300 the tint covers rows 300 to 400.
    if (!texts.liveEmpty) blend_.Tint(c, {0, L - seg.x2, T, L - seg.x1}, kRed, kRedTint);

    // Along it, through the turned painter.
    c.setWorldTransform(upwardTransform(L));
    drawManagerBox(c, L, T);
    // The manager box may have left a size 6 font and extra letter spacing on the canvas, so both
    // are reset before measuring and drawing the counts.
    c.setFontSize(os->fontsize());
    c.setCharacterExtra(0);
    const int h = textHeight(c);
    c.setFontColour(kDarkGrey);
    c.textOut(os->gp(38), (T - 4 - h) / 2, texts.layers);
    c.setFontColour(texts.liveEmpty ? kBlue : kWhite);
    c.textOut(seg.textStart, (T - 4 - h) / 2, texts.live);
    dottedAcross(c, seg.x1, T);
    dottedAcross(c, seg.x2, T);
    c.setWorldTransform({});
    invalidate();
}

// Coordinates run along the column, with L at its top end. The frame's width comes from the normal
// font, which the caller must have set.
void TlayerColumn::drawManagerBox(plat::Canvas& c, int L, int T) {
    c.setFontColour(kGrey);
    const int w = c.textWidth(text("Project manager"));
    const plat::Rect box{L - w - 34, 0, L, T};
    if (manager.visible && manager.visible()) {
        c.setFontSize(6);
        c.setCharacterExtra(1);
        const std::string s = upper(text("Hide Project manager"));
        c.textOut(L - 12 - c.textWidth(s), (T - 4 - textHeight(c)) / 2, s);
        return;
    }
    c.setBrushColour(kBlack);
    c.fillRect({box.left, 0, box.right, 1});
    c.fillRect({box.left, T - 1, box.right, T});
    c.fillRect({box.left, 0, box.left + 1, T});
    c.fillRect({box.right - 1, 0, box.right, T});
    c.setFontColour(kBlack);
    c.textOut(L - w - 8, (T - textHeight(c)) / 2, text("Project manager"));
    // Centres the icon across the strip and uses the same gap at the box's end: T = 24 gives 4, so
    // the icon spans 4 to 20 and the text starts at 26.
    const int in = (T - kIconSize) / 2;
    drawIcon(c, box.left + in, in, kIconSize);
}

// Our own small icon: a folded map sheet.
void TlayerColumn::drawIcon(plat::Canvas& c, int x, int y, int size) {
    c.setPen(Tos::solidpen(kDarkGrey));
    c.setBrushColour(0xE6C88C);  // pale blue
    // The sheet's edges step up and down by 2 pixels at each third; for size 16 the folds fall at
    // 5 and 10.
    const int third = size / 3;
    c.polygon({{x, y + 2}, {x + third, y}, {x + 2 * third, y + 2}, {x + size - 1, y}, {x + size - 1, y + size - 3},
               {x + 2 * third, y + size - 1}, {x + third, y + size - 3}, {x, y + size - 1}});
    c.polyline({{x + third, y}, {x + third, y + size - 3}});
    c.polyline({{x + 2 * third, y + 2}, {x + 2 * third, y + size - 1}});
}

void TlayerColumn::Paint(plat::Canvas& canvas) {
    // Covers a first paint before any refresh, and a size change not yet drawn.
    if (bm.width() != width() || bm.height() != height()) refresh();
    bm.draw(canvas, 0, 0);
}

void TlayerColumn::Resize() {
    TqvControl::Resize();
    refresh();
}

void TlayerColumn::MouseEnter() {
    TqvControl::MouseEnter();
    refresh(1);
}

void TlayerColumn::MouseLeave() {
    TqvControl::MouseLeave();
    refresh(0);
    setHint("");
}

void TlayerColumn::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    refresh(2);
}

void TlayerColumn::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    refresh(0);
}

void TlayerColumn::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    // The right and bottom edges are outside the box. Tests in the column's own pixels, not the
    // turned ones.
    const int now = x >= liveBox.left && x < liveBox.right && y >= liveBox.top && y < liveBox.bottom ? 1 : 0;
    if (now == over) return;
    over = now;
    hintText = text(over ? "Live layer manager" : "Layer manager");
    setHint(hintText);
}

void TlayerColumn::Click() {
    TqvControl::Click();
    log("Tlayercolumn.doclick a");
    // An unset visible hook counts as hidden. The segment flag is the one left by the last mouse
    // move.
    const TcolumnClick click = columnClick(manager.visible && manager.visible(), over == 1);
    log("Tlayercolumn.doclick b");
    if (click.hide) {
        log("Tlayercolumn.doclick c");
        doRefresh();
        return;
    }
    log("Tlayercolumn.doclick d");
    if (manager.show) manager.show(click.page);
    log("Tlayercolumn.doclick e");
    refresh();
    log("Tlayercolumn.doclick f");
}
