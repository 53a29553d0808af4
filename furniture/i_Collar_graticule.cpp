// The collar's geographic layer: the latitude/longitude graticule with its labels on the
// collar's edge, the graticule of the preview grid, and the true-north diagrams.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_Collar_pixels.h"
#include "geometry/i_LL.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/text_case.h"

using namespace collarPixels;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kDegree = std::numbers::pi / 180;
constexpr TColor kWhite = 0xFFFFFF;

enum class Edge { top, bottom, left, right };

// Graticule units (degrees, minutes, seconds) in a degree.
double perDegree(int unit) { return unit == 0 ? 1 : unit == 1 ? 60 : 3600; }

std::string twoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The multiple of d at or below v.
double multipleBelow(double v, double d) {
    double m = std::trunc(v / d) * d;
    if (m > v) m -= d;
    return m;
}

// from, from + d, ... below to (or up to it, included); false for more than limit values.
bool run(double from, double to, double d, bool toIncluded, std::vector<double>& values) {
    values.clear();
    // The small allowance keeps an end value that rounding has pushed just past to. Each value is
    // from + k * d rather than a running sum, so rounding errors do not build up along the run.
    const double last = toIncluded ? to + d * 1e-9 : to;
    for (int k = 0;; ++k) {
        const double v = from + k * d;
        if (toIncluded ? v > last : v >= last) return true;
        // On false the list already holds the first maxGraticuleLines values, so the caller must
        // drop it, as makeGraticule does by giving up the whole graticule.
        if (k >= Tcollar::maxGraticuleLines) return false;
        values.push_back(v);
    }
}

}  // namespace

// The graticule of one drawing: its unit and spacing, the meridians and parallels, and the
// pixel of each of their crossings (by meridian, then parallel), missing ones flagged.
struct Tcollar::Graticule {
    int units = 0;
    double d = 0;  // the spacing in degrees
    // The west, east, south and north bounds in degrees. makeGraticule rounds lw and ls down to a
    // multiple of d and moves le and ln out by one d, so the lines reach past the corners of the
    // world box. ls and ln may lie beyond the poles although lats does not.
    double lw = 0, le = 0, ls = 0, ln = 0;
    std::vector<double> lons, lats;
    std::vector<plat::PointF> pixels;
    std::vector<bool> present;

    // The row length is lats.size(), so lats must have its final size before pixels is filled:
    // with 5 parallels, meridian 2 and parallel 3 are at 13.
    std::size_t at(std::size_t meridian, std::size_t parallel) const { return meridian * lats.size() + parallel; }
};

std::string Tcollar::LLtext(int units, bool complete, bool isLat, double value) {
    // Values too large for the conversion to whole degrees give no text.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) return "";
    // Rounding before the split hides the small errors of summed spacings: 51.9999 * 360 is
    // 18719.964, which becomes 18720 and so exactly 52, not 51 degrees and 59 minutes.
    const double v = std::nearbyint(std::fabs(value) * 360) / 360;  // to 10 seconds
    long long degrees = static_cast<long long>(std::floor(v));
    const double fraction = v - degrees;
    std::string text;
    if (units == 0) {
        text = std::to_string(static_cast<long long>(std::nearbyint(v)));
    } else if (units == 1) {
        long long minutes = std::llround(fraction * 60);
        // 51 degrees 59' 50" has 59.83 minutes, which round to 60; the carry turns that into 52°
        // 00'.
        if (minutes == 60) minutes = 0, ++degrees;
        if (complete || minutes == 0) text = std::to_string(degrees) + "° ";
        text += twoDigits(minutes) + "'";
    } else {
        long long seconds = std::llround(fraction * 3600);
        if (seconds == 3600) seconds = 0, ++degrees;
        const long long minutes = seconds / 60;
        seconds %= 60;
        // A short label leaves out the leading parts until they change: 51° 30' 20" gives only
        // 20", 51° 30' 00" gives 30' 00", and a whole degree gives all three parts.
        if (complete || (minutes == 0 && seconds == 0)) text = std::to_string(degrees) + "° ";
        if (complete || seconds == 0) text += twoDigits(minutes) + "' ";
        text += twoDigits(seconds) + "\"";
    }
    if (complete) {
        // A value just below zero that rounds to 0, such as -0.001, counts as North or East, so
        // the zero line does not change its name through rounding.
        const bool positive = value >= 0 || v == 0;
        text += " " + os->wd("navigate", isLat ? (positive ? "North" : "South") : (positive ? "East" : "West"));
    }
    return text;
}

double Tcollar::LLstep(double scale, int& unit) const {
    std::int32_t chosen = 0;
    const double automatic = TlatLong::appropriateGrid(scale, chosen);
    unit = chosen;
    // The automatic spacing is in the chosen unit, so the forced one, held in degrees, is
    // converted before the two are compared: 0.5 degrees is 30 when the unit is minutes. The
    // result is in that unit too, and makeGraticule divides it back to degrees.
    return chosenStep(automatic, forceLLgrid * perDegree(unit), true);
}

// Uses the world box x1, y1, x2, y2, which must be set for this drawing first. The corners are
// converted to degrees, the range is widened to whole spacings, and every crossing is then
// projected back to a pixel. When it returns false, g may be partly filled and must not be drawn.
bool Tcollar::makeGraticule(const Tview& vw, bool northInclusive, Graticule& g) {
    if (!LL) return false;
    g.d = LLstep(vw.scale(), g.units) / perDegree(g.units);
    if (!(g.d > 0) || !std::isfinite(g.d)) return false;
    bool any = false;
    for (const auto& [x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}}) {
        double lon = x, lat = y;
        LL->getLL(lon, lat, x, y);
        // A corner that does not convert is passed over; the range comes from those that do, and
        // there is no graticule only when none does.
        if (!std::isfinite(lon) || !std::isfinite(lat)) continue;
        g.lw = any ? std::min(g.lw, lon) : lon;
        g.le = any ? std::max(g.le, lon) : lon;
        g.ls = any ? std::min(g.ls, lat) : lat;
        g.ln = any ? std::max(g.ln, lat) : lat;
        any = true;
    }
    if (!any) return false;
    g.lw = multipleBelow(g.lw, g.d);
    g.ls = multipleBelow(g.ls, g.d);
    // With d = 1, corners from 0.3 to 2.2 give lw = 0 and le = 3.2, so the meridians are 0, 1, 2
    // and 3 and the last lies beyond the box. northInclusive matters only when the northernmost
    // corner is itself on a multiple of d: it then adds one more parallel.
    g.le += g.d;
    g.ln += g.d;
    if (!run(g.lw, g.le, g.d, false, g.lons) || !run(g.ls, g.ln, g.d, northInclusive, g.lats)) return false;
    // There are no parallels beyond the poles.
    std::erase_if(g.lats, [](double lat) { return std::fabs(lat) > 90; });
    // Checked before the tables are allocated, since the two counts may each be within
    // maxGraticuleLines while their product is not within maxGraticulePoints.
    if (g.lons.empty() || g.lats.empty() || g.lons.size() * g.lats.size() > maxGraticulePoints) return false;
    g.pixels.assign(g.lons.size() * g.lats.size(), {});
    g.present.assign(g.pixels.size(), false);
    for (std::size_t i = 0; i < g.lons.size(); ++i)
        for (std::size_t j = 0; j < g.lats.size(); ++j) {
            double x = 0, y = 0;
            // A crossing that fails to project keeps the false set above, and one too far off is
            // set to false by worldPixel. drawGraticuleLines and turnedLabels read present before
            // they use a pixel.
            if (LL->getXY(g.lons[i], g.lats[j], x, y))
                g.present[g.at(i, j)] = worldPixel(vw, x, y, g.pixels[g.at(i, j)]);
        }
    return true;
}

// Draws one family of lines with the pen and clip the caller has set. Each line is a polyline
// through its crossings with the other family, so a curved line is drawn as straight pieces from
// crossing to crossing.
void Tcollar::drawGraticuleLines(Tview& vw, const Graticule& g, bool parallels) {
    plat::Canvas& canvas = *vw.canvas;
    const std::size_t lines = parallels ? g.lats.size() : g.lons.size();
    const std::size_t points = parallels ? g.lons.size() : g.lats.size();
    std::vector<plat::Point> piece;
    for (std::size_t line = 0; line < lines; ++line) {
        // k runs one past the last point so that the piece still open at the end of the line is
        // drawn by the same code as one ended by a missing crossing. A piece of a single point has
        // no length and is dropped.
        for (std::size_t k = 0; k <= points; ++k) {
            const std::size_t index = k < points ? (parallels ? g.at(k, line) : g.at(line, k)) : 0;
            if (k < points && g.present[index]) {
                piece.push_back(toPoint(g.pixels[index]));
                continue;
            }
            if (piece.size() > 1) canvas.polyline(piece);
            piece.clear();
        }
    }
}

// Draws a tick of length t from the edge into the band and the text at twice that distance, so
// both grow with the font: gridFontSize 2.5 at 10 pixels per millimetre gives Px(0.625) = 6, a
// tick of 6 pixels and text at 12. edge is an Edge passed as int because the header does not know
// that type. The caller sets font, colour and pen.
void Tcollar::labelEdge(plat::Canvas& canvas, const std::vector<Label>& labels, const Graticule& g, int edge,
                        int line, bool isLat) {
    const int t = Px(gridFontSize / 4);
    canvas.setTextAlign(plat::taCenter);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The first and last labels in the list are complete and the ones between are short, so
        // the list must come in the order of the lines. A single label is both first and last, and
        // complete.
        const std::string text = LLtext(g.units, i == 0 || i + 1 == labels.size(), isLat, labels[i].value);
        const int at = toPixels(labels[i].at);
        switch (static_cast<Edge>(edge)) {
            case Edge::top:
                canvas.polyline({{at, line}, {at, line + t}});
                fontman->TopTextOut(canvas, at, line + 2 * t, text);
                break;
            case Edge::bottom:
                canvas.polyline({{at, line}, {at, line - t}});
                fontman->BaseTextOut(canvas, at, line - 2 * t, text);
                break;
            case Edge::left:
            case Edge::right:
                // Turned so that the turned y axis points into the map.
                trans->move(canvas, line, at, static_cast<Edge>(edge) == Edge::left ? -kQuarterTurn : kQuarterTurn);
                canvas.polyline({{0, 0}, {0, t}});
                fontman->TopTextOut(canvas, 0, 2 * t, text);
                // The turn is cleared after each label because the next position is again given in
                // pixels of the unturned page.
                trans->clear();
                break;
        }
    }
    canvas.setTextAlign(plat::taLeft | plat::taTop);
}

// Finds each label's place from a straight line through two far points of its meridian or
// parallel, not from the crossings in g.pixels. turnedLabels instead searches the pieces between
// crossings.
void Tcollar::unturnedLabels(Tview& vw, const Graticule& g, const plat::Rect& outer, const plat::Rect& inner) {
    plat::Canvas& canvas = *vw.canvas;
    std::vector<Label> top, bottom, left, right;
    const auto pixelOf = [&](double lon, double lat, plat::PointF& p) {
        double x = 0, y = 0;
        return LL->getXY(lon, lat, x, y) && worldPixel(vw, x, y, p);
    };
    // The meridians' two points, short of the poles.
    const double south = std::max(g.ls, -90.0), north = std::min(g.ln, 90.0);
    for (double lon : g.lons) {
        plat::PointF a, b;
        double at = 0;
        // A meridian level on the screen meets neither the top nor the bottom edge, and the test
        // also keeps the divisions below from dividing by zero.
        if (!pixelOf(lon, south, a) || !pixelOf(lon, north, b) || a.y == b.y) continue;
        // The straight line through the two points, extended to the outer edges.
        at = a.x + (outer.top - a.y) * (b.x - a.x) / (b.y - a.y);
        // The place is found on the outer edge but must lie within the inner box's columns, which
        // keeps labels out of the frame's corners. With a = (100, 900), b = (120, 100) and
        // outer.top = 0, at is 100 + (-900) * 20 / (-800) = 122.5.
        if (at >= inner.left && at <= inner.right) top.push_back({at, lon});
        at = a.x + (outer.bottom - a.y) * (b.x - a.x) / (b.y - a.y);
        if (at >= inner.left && at <= inner.right) bottom.push_back({at, lon});
    }
    for (double lat : g.lats) {
        plat::PointF a, b;
        double at = 0;
        // The same with rows and columns exchanged: a parallel that is upright on the screen meets
        // neither side edge and gets no label.
        if (!pixelOf(g.lw, lat, a) || !pixelOf(g.le, lat, b) || a.x == b.x) continue;
        at = a.y + (outer.left - a.x) * (b.y - a.y) / (b.x - a.x);
        if (at >= inner.top && at <= inner.bottom) left.push_back({at, lat});
        at = a.y + (outer.right - a.x) * (b.y - a.y) / (b.x - a.x);
        if (at >= inner.top && at <= inner.bottom) right.push_back({at, lat});
    }
    setFontMM(canvas, fontname, 0.75 * gridFontSize, bold, italic);
    labelEdge(canvas, top, g, int(Edge::top), outer.top, false);
    labelEdge(canvas, bottom, g, int(Edge::bottom), outer.bottom, false);
    labelEdge(canvas, left, g, int(Edge::left), outer.left, true);
    labelEdge(canvas, right, g, int(Edge::right), outer.right, true);
}

void Tcollar::turnedLabels(Tview& vw, const Graticule& g, const plat::Rect& inner) {
    plat::Canvas& canvas = *vw.canvas;
    canvas.setPen(solidPenOf(LLgridColour.getcol(), Px(0.2)));
    const int O = Px(outermm + innermm);
    setFontMM(canvas, fontname, 0.75 * gridFontSize, bold, italic);
    // Meridians in the top and right bands give the longitudes, parallels in the bottom and
    // left bands the latitudes.
    for (const bool parallels : {false, true}) {
        const plat::Rect band = parallels ? plat::Rect{inner.left - O, inner.top, inner.right, inner.bottom + O}
                                          : plat::Rect{inner.left, inner.top - O, inner.right + O, inner.bottom};
        const int row = parallels ? inner.bottom + O : inner.top - O;
        const int column = parallels ? inner.left - O : inner.right + O;
        std::vector<Label> alongRow, alongColumn;
        // The clip leaves only the two bands outside the map, so the solid lines do not run over
        // it; graticuleAcross draws the part inside with its own pen. The clip is taken off again
        // before the labels are drawn.
        const int saved = canvas.saveState();
        canvas.intersectClipRect(band);
        canvas.excludeClipRect(inner);
        drawGraticuleLines(vw, g, parallels);
        canvas.restoreState(saved);
        const std::size_t lines = parallels ? g.lats.size() : g.lons.size();
        const std::size_t points = parallels ? g.lons.size() : g.lats.size();
        for (std::size_t line = 0; line < lines; ++line) {
            const double value = parallels ? g.lats[line] : g.lons[line];
            for (std::size_t k = 0; k + 1 < points; ++k) {
                const std::size_t ia = parallels ? g.at(k, line) : g.at(line, k);
                const std::size_t ib = parallels ? g.at(k + 1, line) : g.at(line, k + 1);
                if (!g.present[ia] || !g.present[ib]) continue;
                double at = 0;
                // The crossing is looked for piece by piece, so a line that bends back over the
                // edge gets a label at each place it crosses. at is set only when crossesRow
                // returns true, so that test must come first.
                if (crossesRow(g.pixels[ia], g.pixels[ib], row, at) && at >= inner.left && at <= inner.right)
                    alongRow.push_back({at, value});
                if (crossesColumn(g.pixels[ia], g.pixels[ib], column, at) && at >= inner.top && at <= inner.bottom)
                    alongColumn.push_back({at, value});
            }
        }
        labelEdge(canvas, alongRow, g, int(parallels ? Edge::bottom : Edge::top), row, parallels);
        labelEdge(canvas, alongColumn, g, int(parallels ? Edge::left : Edge::right), column, parallels);
    }
}

void Tcollar::graticuleAcross(Tview& vw, const Graticule& g, const plat::Rect& inner) {
    if (!withLLgrid) return;
    plat::Canvas& canvas = *vw.canvas;
    const int saved = canvas.saveState();
    canvas.intersectClipRect(inner);
    // A thin line still gets a whole pixel: gridLLwidth 0.13 at 10 pixels per millimetre gives 1
    // here and Px(0.39) = 4 for the next argument of dottedpen.
    const int w = std::clamp(Px(gridLLwidth), 1, maxPenPixels);
    canvas.setPen(Tos::dottedpen(LLgridColour.getcol(), w, std::clamp(Px(3 * gridLLwidth), 1, maxPenPixels)));
    drawGraticuleLines(vw, g, true);
    drawGraticuleLines(vw, g, false);
    canvas.restoreState(saved);
    // Leaves a solid pen in the graticule's colour for whatever is drawn next, instead of the
    // dotted one.
    canvas.setPen(plat::solidPen(LLgridColour.getcol()));
}

// Labels come first and then the lines across the map. withLLgrid governs only those lines, inside
// graticuleAcross; the labels are drawn without it. makeGraticule reads the world box, so the
// frame must have set it before this call.
void Tcollar::DrawLLgrid(Tview& vw, const plat::Rect& outer, const plat::Rect& inner) {
    if (!LL || LL->isLatLong() || collarType != 5 || !vw.canvas) return;
    Graticule g;
    if (!makeGraticule(vw, false, g)) return;
    vw.canvas->setFontColour(LLgridColour.getcol());
    if (vw.rotation == 0)
        unturnedLabels(vw, g, outer, inner);
    else
        turnedLabels(vw, g, inner);
    graticuleAcross(vw, g, inner);
}

// Unlike DrawLLgrid it asks for no collar type, draws no labels and sets no clip of its own. The
// canvas is used without a test, so the caller must have one.
void Tcollar::previewGraticule(Tview& vw) {
    Graticule g;
    if (!makeGraticule(vw, true, g)) return;
    vw.canvas->setPen(Tos::dottedpen(LLgridColour.getcol()));
    drawGraticuleLines(vw, g, false);
    drawGraticuleLines(vw, g, true);
}

void Tcollar::trueNorthMarks(Tview& vw, const plat::Rect& B, const plat::Rect& E) {
    if (!withTrueNorth || !LL) return;
    if (!hasTrueNorth(LL->projection())) return;
    // The columns lie halfway between the matching sides of the two boxes: sides at 0 and 100 give
    // 50. DrawTrueNorth2 then moves each mark down from the row given here.
    const int left = (B.left + E.left) / 2, right = (B.right + E.right) / 2;
    DrawTrueNorth2(vw, left, E.top);
    DrawTrueNorth2(vw, right, E.top);
    DrawTrueNorth2(vw, left, E.bottom);
    DrawTrueNorth2(vw, right, E.bottom);
}

bool Tcollar::hasTrueNorth(int projectionCode) {
    // Negative codes pass the first test; 99 to 200 and 600 upwards fail both.
    return projectionCode < 99 || (projectionCode >= 201 && projectionCode <= 599);
}

bool Tcollar::convergence(const Tview& vw, double x, double y, double& degrees, plat::PointF& north) const {
    if (!LL) return false;
    double wx = 0, wy = 0, nx = 0, ny = 0;
    vw.worldXY(wx, wy, x, y);
    double lon = wx, lat = wy;
    LL->getLL(lon, lat, wx, wy);
    // The second point is 0.001 degrees further north, about 111 metres on the ground: near enough
    // to give the local direction, yet far enough apart for a usable difference.
    if (!std::isfinite(lon) || !std::isfinite(lat) || !LL->getXY(lon, lat + 0.001, nx, ny)) return false;
    // The angle is taken between world coordinates, so the view's rotation does not enter it,
    // while north is a pixel and does include it. An offset of 2 east and 110 north gives about
    // 1.04 degrees.
    degrees = trig->arcTan(nx - wx, ny - wy) / kDegree;
    // degrees and north may have been written even when the result is false, so callers must test
    // it first.
    return std::isfinite(degrees) && worldPixel(vw, nx, ny, north);
}

// The sign is dropped here; DrawTrueNorth2 shows the direction by the side on which it puts the
// two names.
std::string Tcollar::convergenceLabel(double degrees) { return units->anglestr(std::fabs(degrees), 0, true, 202); }

// Draws two lines from P: grid north straight up the page with the angle at its end, then true
// north with a disc at its foot and an arrowhead. Each is drawn along the x axis of a turned
// frame, so its name and ornaments need no trigonometry of their own.
void Tcollar::DrawTrueNorth2(Tview& vw, int x, int y) {
    plat::Canvas& canvas = *vw.canvas;
    const double width = collarmmwidth();
    // The diagram rises from P, so its foot is set below the row given: a frame 12 mm wide at 10
    // pixels per millimetre moves it down by 54 pixels.
    const plat::Point P{x, y + Px(0.45 * width)};
    double g = 0;
    plat::PointF S;
    if (!convergence(vw, P.x, P.y, g, S)) return;
    const std::string angle = convergenceLabel(g);
    const std::string gridNorth = plat::upperCase(os->wd("general", "grid north"));
    const std::string trueNorth = plat::upperCase(os->wd("general", "true north"));

    const TColor colour = LLgridColour.getcol();
    canvas.setFontColour(colour);
    canvas.setFontName(fontname);
    canvas.setFontSize(std::clamp(Px(width / 16), 1, 1000));
    fontman->align(canvas, 0);
    fontman->fontSpace(canvas, 15);
    // The true-north line is measured from the name it carries, so the font and its spacing have
    // to be set before this. A text 40 pixels wide gives o = 52 and a grid-north line of 57.
    const int o = toPixels(1.3 * canvas.textWidth(gridNorth));
    const int gap = Px(0.5), from = Px(2);
    const auto name = [&](const std::string& text, bool leftOfLine) {
        if (leftOfLine)
            fontman->BaseTextOut(canvas, from, -gap, text);
        else
            fontman->TopTextOut(canvas, from, gap, text);
    };

    trans->move(canvas, P.x, P.y, -kQuarterTurn);  // the turned x axis straight up the page
    canvas.setPen(solidPenOf(colour, Px(0.1)));
    canvas.polyline({{0, 0}, {toPixels(1.1 * o), 0}});
    // The angle is placed at 1.23 * o, just beyond the grid line's end at 1.1 * o.
    fontman->Arctext2(canvas, 0, 0, 1.23 * o, kQuarterTurn, 0, angle, false);
    // For g >= 0 true north lies to the right of grid north, so this name goes left of its line
    // and the other goes right; a negative g exchanges them. The names thus stay outside the
    // narrow wedge between the lines.
    name(gridNorth, g >= 0);
    trans->clear();

    // S must stay fractional: at 1:1,000,000 and 10 pixels per millimetre it is only about 1.1
    // pixels from P, and rounding it would spoil the direction. A point straight above P gives
    // minus a quarter turn, the same as the grid line.
    trans->move(canvas, P.x, P.y, std::atan2(S.y - P.y, S.x - P.x));  // towards true north
    canvas.setPen(solidPenOf(colour, Px(0.2)));
    canvas.polyline({{0, 0}, {o, 0}});
    name(trueNorth, g < 0);
    const int r = Px(0.4);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kWhite);
    // Drawn after the line so that the white disc covers the line's start.
    canvas.ellipse({-r, -r, r, r});
    canvas.setPen(plat::solidPen(colour));
    canvas.setBrushColour(colour);
    const int tip = o + Px(width / 8), side = Px(0.3);
    canvas.polygon({{tip, 0}, {o, side}, {o, -side}});
    trans->clear();
    // Takes back the letter spacing set for these names, which would otherwise carry over to later
    // texts on the canvas.
    canvas.setCharacterExtra(0);
}
