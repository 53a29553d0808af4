/*
 * Draws the sample "Ay" with dimension lines for its capital height, lower-case height and tail.
 * Each Paint runs draw, which sets the font, measures the ink of both letters, draws the text and
 * then hands the measures to drawDimensions and drawLabels. The picture is made in a bitmap twice
 * the control's size and then fitted to the client area. The owner sets the public fields, and the
 * next paint picks them up.
 */
#include "controls/i_fontpreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Colours hold blue in the high byte, so 0xFF0000 is blue.
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kDarkGrey = 0x404040, kBlue = 0xFF0000;
constexpr int kArrow = 6;

// The ink box of one text drawn with its capital top at (x, y), through the path.
plat::Rect inkBox(plat::Canvas& c, int x, int y, const std::string& text) {
    c.beginPath();
    fontman->TopTextOut(c, x, y, text);
    c.endPath();
    const std::optional<plat::Rect> box = c.pathToRegionBox();
    // A text that leaves no ink gives an empty box at the starting point.
    return box ? *box : plat::Rect{x, y, x, y};
}

void line(plat::Canvas& c, int x1, int y1, int x2, int y2) { c.polyline({{x1, y1}, {x2, y2}}); }

// An arrowhead at (x, y) pointing up (dir -1) or down (dir 1).
void arrowhead(plat::Canvas& c, int x, int y, int dir) {
    // With y growing downwards, dir -1 puts the base below the tip: a tip at (50, 20) has its base
    // corners at (47, 26) and (53, 26).
    c.polygon({{x, y}, {x - kArrow / 2, y - dir * kArrow}, {x + kArrow / 2, y - dir * kArrow}});
}

// At most two decimals, without trailing zeros.
std::string shortNumber(double v) {
    // "%.2f" always writes a point, which stops the stripping of zeros: 3.50 becomes "3.5", and
    // 100.00 becomes "100." and then "100".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Positions in bitmap pixels, with ppmm as the pixels per mm that turn them back into sizes.
struct TfontPreview::Measures {
    double ppmm = 1;
    int capTop = 0, baseline = 0, yTop = 0, yBottom = 0, aRight = 0;
};

TfontPreview::TfontPreview(TObject* aowner)
    : TownedControl(aowner), fontname(os->fontname()), bm(std::make_unique<plat::Bitmap>()) {}

TfontPreview::~TfontPreview() = default;

void TfontPreview::Resize() {
    TownedControl::Resize();
    bm->setSize(2 * width(), 2 * height());
}

std::string TfontPreview::label(double mm) const {
    switch (sizeMode) {
    case 0:
        return shortNumber(mm) + "%";
    case 2:
        return units->PaperDim(mm / 1000) + units->LinearUnitStr();
    default:
        return units->PaperDim(mm / 1000) + units->PaperUnitStr();
    }
}

TColor TfontPreview::textColour() const {
    if (!enabled()) return kSilver;
    // White text could vanish on a light background, so it is shown in dark grey.
    return colour == kWhite ? kDarkGrey : colour;
}

// Needs the sample font already set on the canvas. "A" stands on the baseline, so its box gives
// the capital top and the baseline; "y" gives the lower-case top and the end of the tail.
TfontPreview::Measures TfontPreview::measure(plat::Canvas& c, int x, int y) {
    Measures m;
    const plat::Rect a = inkBox(c, x, y, "A");
    const plat::Rect letter = inkBox(c, x, y, "y");
    m.capTop = a.top;
    m.baseline = a.bottom;
    m.aRight = a.right;
    m.yTop = letter.top;
    m.yBottom = letter.bottom;
    return m;
}

void TfontPreview::draw() {
    // With a capital of 100, the other two sizes come out as percentages of it.
    if (sizeMode == 0) sizemm = 100;
    plat::Canvas c(*bm);
    Measures m;
    // The capital gets 1/1.7 of the height, leaving room for the tail. A bitmap 192 high and a
    // size of 3 mm give about 37.6 pixels per mm, so a capital of about 113 pixels. sizemm must be
    // above 0.
    m.ppmm = bm->height() / (sizemm * 1.7);
    const int y = os->gp(8);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(plat::Control::colour());
    c.fillRect({0, 0, bm->width(), bm->height()});
    plat::Font font = c.font();
    font.name = fontname;
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    c.setFont(font);
    c.setFontHeight(fontman->fontHeight(c, fontname, m.ppmm, sizemm));
    c.setFontColour(textColour());
    c.setOpaqueText(false);
    const int w = c.textWidth("Ay");
    const int x = (bm->width() - w) / 2;
    // measure returns a fresh record with ppmm at 1, so the scale is kept aside and put back
    // before the sizes are worked out.
    const double ppmm = m.ppmm;
    m = measure(c, x, y);
    m.ppmm = ppmm;
    lowermm = (m.baseline - m.yTop) / m.ppmm;
    tailmm = (m.yBottom - m.baseline) / m.ppmm;
    fontman->TopTextOut(c, x, y, "Ay");
    if (underline) {
        const int thick = std::max(1, (m.baseline - m.capTop) / 14);
        const int top = m.baseline + 2 * thick;
        c.setBrushColour(textColour());
        c.fillRect({x, top, x + w, top + thick});
    }
    const bool on = enabled();
    drawDimensions(c, m, x, w, on ? kBlue : kSilver);
    drawLabels(c, m, x, w);
}

void TfontPreview::drawDimensions(plat::Canvas& c, const Measures& m, int x, int w, TColor colour) {
    c.setPen(plat::solidPen(colour));
    c.setBrushColour(colour);
    const int right = x + w + os->gp(20), left = x - os->gp(20);
    line(c, left, m.capTop, m.aRight, m.capTop);
    line(c, left, m.baseline, right, m.baseline);
    const int xl = x - os->gp(10);
    line(c, xl, m.capTop, xl, m.baseline);
    arrowhead(c, xl, m.capTop, -1);
    arrowhead(c, xl, m.baseline, 1);
    line(c, m.aRight, m.yTop, right, m.yTop);
    line(c, m.aRight, m.yBottom, right, m.yBottom);
    const int xr = right - os->gp(10);
    line(c, xr, m.yTop, xr, m.yBottom);
    arrowhead(c, xr, m.yTop, -1);
    // The right-hand line carries two dimensions that meet at the baseline, so arrowheads touch it
    // from above and from below.
    arrowhead(c, xr, m.baseline, 1);
    arrowhead(c, xr, m.baseline, -1);
    arrowhead(c, xr, m.yBottom, 1);
}

void TfontPreview::drawLabels(plat::Canvas& c, const Measures& m, int x, int w) {
    // A fresh font drops the sample's face, bold and italic for the labels.
    plat::Font font;
    font.name = os->fontname();
    c.setFont(font);
    c.setFontSize(os->fontsize(12));
    c.setFontColour(enabled() ? kBlack : kSilver);
    const int xr = x + w + os->gp(20) - os->gp(10) + os->gp(12);
    fontman->drawVerticallyCentredText(c, label(sizemm), x - os->gp(22), (m.capTop + m.baseline) / 2, 2);
    fontman->drawVerticallyCentredText(c, label(lowermm), xr, (m.yTop + m.baseline) / 2, 0);
    fontman->drawVerticallyCentredText(c, label(tailmm), xr, (m.baseline + m.yBottom) / 2, 0);
}

void TfontPreview::Paint(plat::Canvas& canvas) {
    draw();
    Tos::BitmapToBox(canvas, *bm, clientRect());
}
