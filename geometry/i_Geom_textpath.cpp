// Glyph outlines of a text set at a point or along a curve, and the world box of such a text.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_sinuous.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Horizontal codes from this value on ask for text along the curve. Once the gaps between
// characters are at their limit, the excess over it, in percent, is the share of half the spare
// length that comes before the text.
constexpr int kCurveText = 1000;

// Baseline offset in pixels for the vertical justification, h the capital height.
int baselineOffset(int vJustify, double h) {
    // Pixel y grows downwards, so a positive offset puts the baseline below the point. With h 20,
    // code 0 gives 10 and centres the capitals, 150 gives -10, and 500 gives 20, so that the
    // capitals hang from the point.
    if (vJustify == 0) return static_cast<int>(h) / 2;
    if (vJustify >= 100 && vJustify <= 499) return -roundEven((vJustify - 100) / 100.0 * h);
    if (vJustify >= 500 && vJustify <= 899) return roundEven(((vJustify - 500) / 100.0 + 1) * h);
    return 0;
}

// Start of the text left of its point for the horizontal justification, w its width.
int startOffset(int hJustify, int w) {
    if (hJustify == 0) return -(w / 2);
    if (hJustify == 2) return -w;
    return 0;
}

// The canvas font whose capitals (ascent less internal leading) are h pixels tall.
void setCapitalHeight(plat::Canvas& canvas, const std::string& fontname, double h) {
    canvas.setFontName(fontname);
    // Height 100 is a trial size whose capitals give the scale: if they measure 70, an h of 14
    // asks for height 20. A font without a positive capital height stays at 100.
    canvas.setFontHeight(100);
    const plat::TextMetrics metrics = canvas.textMetrics();
    const int capitals = metrics.ascent - metrics.internalLeading;
    if (capitals > 0) canvas.setFontHeight(roundEven(h * 100 / capitals));
}

}  // namespace

void TlineMan::GetTextPath(plat::Canvas& canvas, const std::string& fontname, const Tpoints& a, int TextHeight,
                           int hJustify, int vJustify, double rotation, const std::string& value, const Tview& view,
                           double maxgap, const Txyvalues& original) {
    if (a.empty()) return;
    // Two or more points override the given rotation; the first two set the direction.
    if (a.size() > 1) rotation = std::atan2(a[1].y - a[0].y, a[1].x - a[0].x);
    const double h = TextHeight;
    setCapitalHeight(canvas, fontname, h);
    canvas.setOpaqueText(false);
    const std::u32string characters = utf8ToCodePoints(value);
    // The spacing must be set before the width is measured, and is reset once the text is drawn.
    // With h 20 and maxgap 10 it is 2 pixels. Curve text gets its gaps in curveTextPath instead.
    if (hJustify >= 0 && hJustify <= 2 && maxgap != 0 && characters.size() > 1)
        canvas.setCharacterExtra(roundEven(h / 100 * maxgap));
    const int w = canvas.textWidth(value);
    const int y = baselineOffset(vJustify, h);
    canvas.setTextAlign(plat::taLeft | plat::taBaseline);
    // A curve code with a single point has no curve to follow and falls back to straight text.
    if (hJustify < kCurveText || a.size() < 2) {
        tranman->move(canvas, a[0].x, a[0].y, rotation);
        canvas.beginPath();
        canvas.textOut(startOffset(hJustify, w), y, value);
        canvas.endPath();
        canvas.setCharacterExtra(0);
        tranman->clear();
        return;
    }
    curveTextPath(canvas, characters, hJustify, w, y, h, view, maxgap, original);
}

void TlineMan::curveTextPath(plat::Canvas& canvas, const std::u32string& characters, int hJustify, int w, int y,
                             double h, const Tview& view, double maxgap, const Txyvalues& original) {
    curve->setXY(original);
    const double L = curve->totalLength();
    const double fmp = view.fmp;
    // World units, like L. With L 200, w 300 and fmp 0.5, 50 is spare, which gives six characters
    // gaps of 10. Text longer than the curve makes the gaps negative and draws the characters
    // together.
    const double spare = L - w * fmp;
    const std::size_t n = characters.size();
    double g = n < 2 ? 0 : spare / static_cast<double>(n - 1);
    double s = 0;
    if (g > maxgap / 100 * h * fmp) {
        g = maxgap / 100 * h * fmp;
        s = (hJustify - kCurveText) / 100.0 * spare / 2;
    }
    canvas.beginPath();
    // A curve without length gives an empty path instead of a division by zero.
    for (std::size_t i = 0; i < n && L > 0; ++i) {
        const std::string ch = codePointsToUtf8(characters.substr(i, 1));
        const double offset = i == 0 ? 0 : canvas.textWidth(codePointsToUtf8(characters.substr(0, i))) * fmp + i * g;
        const int width = canvas.textWidth(ch);
        const double u = (s + offset + width * fmp / 2) / L;
        double wx = 0, wy = 0;
        curve->getXY(wx, wy, u);
        std::int32_t px = 0, py = 0;
        view.screenXY(wx, wy, px, py);
        tranman->move(canvas, px, py, curve->getDirection(u));
        canvas.textOut(-(width / 2), y, ch);  // centred on its point of the curve
        tranman->clear();
    }
    canvas.endPath();
}

void TlineMan::GetTextBounds(const std::string& fontname, double TextHeight, int hJustify, int vJustify,
                             double rotation, const std::string& value, double maxgap, const Txyvalues& xy,
                             double& x1, double& y1, double& x2, double& y2) {
    // The four results keep their old values here, and also when the text leaves no outline, as
    // with blanks.
    if (xy.empty() || !(TextHeight > 0)) return;
    const double x0 = xy[0].x, y0 = xy[0].y;
    Tview view;
    // The scale aims at capitals about 100 pixels tall whatever their world size, so rounding to
    // whole pixels costs little.
    view.setmp(TextHeight / 100);
    view.centrex = x0;
    view.centrey = y0;
    view.box = {};
    const double m = view.fmp;
    Tpoints a;
    for (const xyrec& p : xy) {
        std::int32_t px = 0, py = 0;
        view.screenXY(p.x, p.y, px, py);
        a.push_back({px, py});
    }
    plat::Bitmap bitmap(100, 100);
    plat::Canvas canvas(bitmap);
    GetTextPath(canvas, fontname, a, roundEven(TextHeight / m), hJustify, vJustify, rotation, value, view, maxgap,
                xy);
    double minx = std::numeric_limits<double>::max(), miny = minx;
    double maxx = std::numeric_limits<double>::lowest(), maxy = maxx;
    for (const auto& figure : canvas.flattenedPath())
        for (const plat::PointF& p : figure) {
            minx = std::min(minx, p.x);
            maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y);
            maxy = std::max(maxy, p.y);
        }
    if (minx > maxx) return;
    // Pixels count from the first point, and y is flipped, so the largest pixel y gives the lower
    // edge y1.
    x1 = x0 + minx * m;
    y1 = y0 - maxy * m;
    x2 = x0 + maxx * m;
    y2 = y0 - miny * m;
}
