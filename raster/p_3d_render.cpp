/*
 * Paints surfaces by turning sampled heights into colours and filling squares or gradient
 * triangles with them. Both surface previews first store the surface's height range in minz and
 * maxz, because heightColour scales against those fields; pointColour called on its own therefore
 * uses whatever range was stored last. They then narrow the canvas's clip under a guard and place
 * their points with view.screenXY. Grid colours go through sampleColour, triangle corners straight
 * to pointColour. PreviewContours uses none of the colour settings and draws polylines with a pen
 * of its own.
 */
#include "raster/p_3d_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "raster/p_3d.h"
#include "raster/p_3d_tin.h"
#include "style/i_colour_range.h"
#include "style/i_gradient.h"
#include "vector/i_Dra_layer.h"

namespace {

// Red sits in the low byte, so 0x000080 is maroon and not navy.
constexpr int white = 0xFFFFFF, flatColour = 0xDCDCDC, maroon = 0x000080;

// Sets the canvas's clip back to what it was when the guard was made.
class TclipGuard {
public:
    // Has to be made before the first intersectClipRect, as each of those calls can only narrow
    // the clip further.
    explicit TclipGuard(plat::Canvas& canvas) : canvas_(canvas), state_(canvas.saveState()) {}
    ~TclipGuard() { canvas_.restoreState(state_); }
    TclipGuard(const TclipGuard&) = delete;
    TclipGuard& operator=(const TclipGuard&) = delete;

private:
    plat::Canvas& canvas_;
    int state_;
};

// The view's box, right and bottom edges included.
plat::Rect viewClip(const Tview& view) {
    return {view.box.left, view.box.top, view.box.right + 1, view.box.bottom + 1};
}

// y2 goes with the top because screen y grows downwards while map y grows upwards. A beyond of 1
// takes in the pixels on the right and bottom edges.
plat::Rect screenBox(const Tview& view, double x1, double y1, double x2, double y2, int beyond) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    view.screenXY(x1, y2, left, top);
    view.screenXY(x2, y1, right, bottom);
    return {left, top, right + beyond, bottom + beyond};
}

}  // namespace

TgridRender::TgridRender() = default;

TgridRender::~TgridRender() = default;

// --- colours ---

int TgridRender::heightColour(double z) const {
    // Besides choosing the flat colour, this keeps the division by maxz - minz below from being 0
    // / 0.
    if (maxz == minz) return flatColour;
    if (cr) return Tos::FadeColour(cr->getColour(z), white, 100.0 - altIntensity);
    const double f = maxcolourZ > mincolourZ ? (z - mincolourZ) / (maxcolourZ - mincolourZ) : (z - minz) / (maxz - minz);
    // With altIntensity 40 the lowest height starts at 60 percent of the ramp and the middle one
    // lies at 100 - 0.5 x 40 = 80. At 0 or below, the whole ramp from 0 to 100 is used.
    const double percent = altIntensity > 0 ? 100 - (1 - f) * altIntensity : f * 100;
    return Tos::FadeColour(mincolour, maxcolour, percent);
}

int TgridRender::pointColour(double z, const TplaneLite* plane) const {
    int colour = showAltitude ? heightColour(z) : white;
    if (!plane || !(showSlope || showDirection)) return colour;
    // A slope of 20 degrees at intensity 40 fades the colour 20 / 40 x 40 = 20 percent towards
    // black.
    if (showSlope) colour = Tos::FadeColour(colour, 0, plane->slope() / 40 * slopeIntensity);
    if (showDirection) {
        double theta = std::remainder(plane->bearing() + 135, 360.0);  // into [-180, 180]
        if (theta == -180) theta = 180;
        // Bearing 45 becomes 180, so a is 1 and the full directionIntensity applies; bearing 225
        // becomes 0, so a is -1 and nothing is darkened; bearing 135 gives a = 0, half the
        // intensity.
        const double a = std::sin((std::fabs(theta) / 180 - 0.5) * std::numbers::pi);
        colour = Tos::FadeColour(colour, 0, directionIntensity * (a + 1) / 2);
    }
    return colour;
}

int TgridRender::subCellSize(double d) {
    // The cap keeps the cast to int in range, and a negative or NaN span counts as 0. A span of
    // 3.2 gives 4, while 0.3 gives 1 and is raised to 2.
    const int s = (d >= 0 ? static_cast<int>(std::min(std::trunc(d), 1e6)) : 0) + 1;
    return s == 1 ? 2 : s;
}

int TgridRender::sampleColour(Tgrid& g, int res, double x, double y, std::int64_t k, std::int64_t r) const {
    double z = 0;
    if (res == 1) {
        z = g.getItem(k, r);
    } else if (!g.GetZ(std::min(x, g.maxx()), std::min(y, g.maxy()), z)) {
        z = g.getItem(k / res, r / res);
    }
    const TplaneLite* plane = (showSlope || showDirection) ? g.getPlane(x, y, res) : nullptr;
    return pointColour(z, plane);
}

// --- previews ---

void TgridRender::Preview(Tview& view, Tgrid& g, bool clipIt) {
    minz = g.minz(), maxz = g.maxz();
    if (!view.canvas || g.cols() == 0 || g.rows() == 0 || !(view.mp() > 0)) return;
    plat::Canvas& canvas = *view.canvas;
    TclipGuard restore(canvas);
    canvas.intersectClipRect(viewClip(view));
    if (clipIt) canvas.intersectClipRect(screenBox(view, g.minx(), g.miny(), g.maxx(), g.maxy(), 1));

    const int res = std::clamp(int(resolution), 1, Tgrid::maxResolution);
    const double dc = g.cellsize() / res;
    const int s = subCellSize(g.cellsize() / (res * view.mp()));
    const bool fine = s > 3;
    // One sub-cell of margin on each side keeps those that straddle the edge of the view.
    const double left = view.leftx() - dc, right = view.rightx() + dc;
    const double bottom = view.bottomy() - dc, top = view.topy() + dc;
    // Sampling runs from the first node to the last, so 3 columns at resolution 4 give k = 0 to 8.
    // The 64-bit type keeps the product from overflowing.
    const std::int64_t lastRow = std::int64_t(g.rows() - 1) * res, lastCol = std::int64_t(g.cols() - 1) * res;
    Tgradient gradient;
    for (std::int64_t r = 0; r <= lastRow; ++r) {
        const double y = g.miny() + r * dc;
        if (y < bottom || y > top) continue;
        for (std::int64_t k = 0; k <= lastCol; ++k) {
            const double x = g.minx() + k * dc;
            if (x < left || x > right) continue;
            std::int32_t xi = 0, yi = 0;
            view.screenXY(x, y, xi, yi);
            const int c1 = sampleColour(g, res, x, y, k, r);
            if (!fine) {
                canvas.setBrushColour(c1);
                canvas.fillRect({xi, yi, xi + s, yi + s});
                continue;
            }
            // c2, c3 and c4 are the upper-left, upper-right and lower-right corners; north is up,
            // hence yi - s. The two triangles meet along the diagonal from c1 to c3.
            const int c2 = sampleColour(g, res, x, y + dc, k, r + 1);
            const int c3 = sampleColour(g, res, x + dc, y + dc, k + 1, r + 1);
            const int c4 = sampleColour(g, res, x + dc, y, k + 1, r);
            gradient.GradientTriangle(canvas, xi, yi, c1, xi, yi - s, c2, xi + s, yi - s, c3);
            gradient.GradientTriangle(canvas, xi, yi, c1, xi + s, yi - s, c3, xi + s, yi, c4);
        }
    }
}

void TgridRender::Preview(Tview& view, TTriangles3d& tri) {
    minz = tri.minz, maxz = tri.maxz;
    if (!view.canvas) return;
    plat::Canvas& canvas = *view.canvas;
    TclipGuard restore(canvas);
    canvas.intersectClipRect(viewClip(view));
    canvas.intersectClipRect(screenBox(view, tri.minx, tri.miny, tri.maxx, tri.maxy, 0));
    if (!grad) grad = std::make_unique<Tgradient>();
    // Without the max, a negative count would turn into a huge unsigned one and let ring nodes
    // through.
    const std::uint32_t data = static_cast<std::uint32_t>(std::max(tri.dataCnt, 0));
    const bool planes = showSlope || showDirection;
    TplaneLite plane;
    for (const TriRec& t : tri.tri) {
        // Nodes numbered from dataCnt upwards belong to the context ring, whose height is a
        // midpoint and not a measurement.
        if (t.a >= data || t.b >= data || t.c >= data) continue;
        const xyrec &a = tri.fxy[t.a], &b = tri.fxy[t.b], &c = tri.fxy[t.c];
        const double za = tri.z[t.a], zb = tri.z[t.b], zc = tri.z[t.c];
        // One plane serves all three corners, so slope and direction darken the triangle evenly
        // while height still varies across it. If init returns false, the corners keep their
        // height colours.
        const bool withPlane = planes && plane.init(a.x, a.y, za, b.x, b.y, zb, c.x, c.y, zc);
        const TplaneLite* shading = withPlane ? &plane : nullptr;
        std::int32_t ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
        view.screenXY(a.x, a.y, ax, ay);
        view.screenXY(b.x, b.y, bx, by);
        view.screenXY(c.x, c.y, cx, cy);
        grad->GradientTriangle(canvas, ax, ay, pointColour(za, shading), bx, by, pointColour(zb, shading), cx, cy,
                               pointColour(zc, shading));
    }
    if (!showedges) return;
    for (const edgeRec& e : tri.edge) {
        if (e.a >= data || e.b >= data) continue;
        std::vector<plat::Point> line(2);
        view.screenXY(tri.fxy[e.a].x, tri.fxy[e.a].y, line[0].x, line[0].y);
        view.screenXY(tri.fxy[e.b].x, tri.fxy[e.b].y, line[1].x, line[1].y);
        canvas.polyline(line);
    }
}

void TgridRender::PreviewContours(Tview& view, const TgobArray& g) {
    if (!view.canvas) return;
    plat::Canvas& canvas = *view.canvas;
    canvas.setPen(plat::Pen{true, 1, maroon, plat::PenStyle::Solid, {}});
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob* ob = g.getItem(i);
        // Type 2 is the one T3dPoints::SaveAsContours gives its lines. Only the first part of xy
        // is drawn.
        if (!ob || ob->obType() != 2 || ob->xy.empty()) continue;
        Tpoints pixels;
        if (!view.screenXY(ob->xy.front(), pixels)) continue;
        std::vector<plat::Point> line(pixels.size());
        std::transform(pixels.begin(), pixels.end(), line.begin(), [](const TPoint& p) { return plat::Point{p.x, p.y}; });
        canvas.polyline(line);
    }
}
