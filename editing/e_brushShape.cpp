// The brush cursor outlines on their -100..100 grid.
#include "editing/e_brushShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kPointShape = 6, kLineShape = 5, kCirclePoints = 45;

// The grid points of a shape for the cursor (triangles within the grid) or for a figure in
// a box (triangles a quarter taller). x = 1 marks the line's second edge, which is not scaled.
Tpoints gridPoints(int shape, bool figure) {
    const int t = figure ? 50 : 75, tip = figure ? 125 : 100;
    switch (shape) {
    case 1: return {{-100, -t}, {100, -t}, {0, tip}};
    case 2: return {{100, t}, {-100, t}, {0, -tip}};
    case 3: return {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    case 4: return {{0, -100}, {100, 0}, {0, 100}, {-100, 0}};
    case kLineShape: return {{0, -100}, {1, -100}, {1, 100}, {0, 100}};
    default: break;
    }
    Tpoints circle;
    for (int k = 0; k < kCirclePoints; ++k) {
        const double a = k * 2 * std::numbers::pi / kCirclePoints;
        circle.push_back({static_cast<std::int32_t>(std::lround(100 * std::sin(a))),
                          static_cast<std::int32_t>(std::lround(100 * std::cos(a)))});
    }
    return circle;
}

// (x, y) turned by angle radians about the origin.
void turn(double& x, double& y, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double tx = x * c - y * s;
    y = x * s + y * c;
    x = tx;
}

TPoint rounded(double x, double y) {
    return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
}

}  // namespace

TbrushOutline brushOutline(int shape, int size, bool withShapes, double angle) {
    TbrushOutline out;
    if (size <= 4) shape = kPointShape;
    else if (!withShapes) shape = 0;
    out.point = shape == kPointShape;
    // The line is two pixels wide where its turn is an odd multiple of 45 degrees.
    const int lineWidth = std::lround(angle / (std::numbers::pi / 4)) % 2 != 0 ? 2 : 1;
    for (const TPoint& p : gridPoints(shape, false)) {
        double x = shape == kLineShape && p.x == 1 ? lineWidth : p.x * size / 100.0;
        double y = p.y * size / 100.0;
        if (shape == kLineShape && angle != 0) turn(x, y, angle);
        out.pts.push_back(rounded(x, y));
    }
    out.box = {out.pts[0].x, out.pts[0].y, out.pts[0].x, out.pts[0].y};
    for (const TPoint& p : out.pts) {
        out.box.left = std::min(out.box.left, p.x);
        out.box.top = std::min(out.box.top, p.y);
        out.box.right = std::max(out.box.right, p.x);
        out.box.bottom = std::max(out.box.bottom, p.y);
    }
    out.pts.push_back(out.pts.front());
    return out;
}

Tpoints brushFigure(int shape, const plat::Rect& box, double angle) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double sx = box.width() / 200.0, sy = box.height() / 200.0;
    Tpoints out;
    for (const TPoint& p : gridPoints(shape, true)) {
        double x = shape == kLineShape && p.x == 1 ? 1 : p.x * sx;
        double y = p.y * sy;
        if (shape == kLineShape && angle != 0) turn(x, y, angle);
        out.push_back(rounded(x + cx, y + cy));
    }
    out.push_back(out.front());
    return out;
}
