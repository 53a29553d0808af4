#include "platform/metafile_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// The pixel a coordinate falls in, held far inside the range of ints.
int pixelOf(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e8, 1e8) + 0.5)); }

}  // namespace

bool PixelPainter::begin(Canvas& canvas, const Rect& box) {
    if (!canvas.directPixels(px)) return false;
    clip.clear();
    bounds = {};
    for (const Rect& r : *px.clip) {
        const Rect cut{std::max(r.left, box.left), std::max(r.top, box.top), std::min(r.right, box.right),
                       std::min(r.bottom, box.bottom)};
        if (cut.left >= cut.right || cut.top >= cut.bottom) continue;
        if (clip.empty()) bounds = cut;
        bounds = {std::min(bounds.left, cut.left), std::min(bounds.top, cut.top), std::max(bounds.right, cut.right),
                  std::max(bounds.bottom, cut.bottom)};
        clip.push_back(cut);
    }
    return true;
}

void PixelPainter::span(int y, int x0, int x1, std::uint32_t pixel) {
    std::uint32_t* row = px.bits + px.stride * y;
    for (const Rect& r : clip) {
        if (y < r.top || y >= r.bottom) continue;
        const int a = std::max(x0, r.left), b = std::min(x1, r.right);
        if (a < b) std::fill(row + a, row + b, pixel);
    }
}

void PixelPainter::fillRings(const QPointF* points, const int* counts, int rings, bool winding, std::uint32_t pixel) {
    int total = 0;
    for (int r = 0; r < rings; ++r) total += counts[r];
    if (total < 3 || clip.empty()) return;
    for (int i = 0; i < total; ++i)
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y())) return;
    double top = points[0].y(), bottom = top;
    for (int i = 1; i < total; ++i) {
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    // Rows whose centres lie between the top and the bottom.
    const int y0 = std::max(bounds.top, static_cast<int>(std::ceil(std::clamp(top, -1e8, 1e8) - 0.5)));
    const int y1 = std::min(bounds.bottom, static_cast<int>(std::ceil(std::clamp(bottom, -1e8, 1e8) - 0.5)));
    // The edges that cross rows, each with its slope and direction, made once.
    edges.clear();
    for (int r = 0, first = 0; r < rings; first += counts[r++]) {
        for (int i = 0; i < counts[r]; ++i) {
            const QPointF& a = points[first + i];
            const QPointF& b = points[first + (i + 1 == counts[r] ? 0 : i + 1)];
            if (a.y() == b.y()) continue;
            const bool down = b.y() > a.y();
            const QPointF& upper = down ? a : b;
            const QPointF& lower = down ? b : a;
            edges.push_back({upper.y(), lower.y(), upper.x(), (lower.x() - upper.x()) / (lower.y() - upper.y()),
                             down ? 1 : -1});
        }
    }
    for (int y = y0; y < y1; ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges)
            if (e.top <= sy && sy < e.bottom) crossings.push_back({e.x + (sy - e.top) * e.slope, e.direction});
        const auto before = [](const Crossing& l, const Crossing& r) { return l.x < r.x; };
        if (crossings.size() > 16) {
            std::sort(crossings.begin(), crossings.end(), before);
        } else {
            for (std::size_t i = 1; i < crossings.size(); ++i)  // few: sorted by insertion
                for (std::size_t j = i; j > 0 && before(crossings[j], crossings[j - 1]); --j)
                    std::swap(crossings[j], crossings[j - 1]);
        }
        int inside = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            inside += winding ? crossings[i].direction : 1;
            if (winding ? inside == 0 : inside % 2 == 0) continue;
            // Pixels whose centres lie from this crossing to the next.
            const double from = std::clamp(crossings[i].x, double(bounds.left), double(bounds.right)) - 0.5;
            const double to = std::clamp(crossings[i + 1].x, double(bounds.left), double(bounds.right)) - 0.5;
            const int x0 = static_cast<int>(std::ceil(from)), x1 = static_cast<int>(std::ceil(to));
            if (x0 >= x1) continue;
            if (clip.size() == 1)
                std::fill(px.bits + px.stride * y + x0, px.bits + px.stride * y + x1, pixel);
            else
                span(y, x0, x1, pixel);
        }
    }
}

// Cuts the segment to the box (Liang and Barsky); false when none of it is inside.
static bool clipped(QPointF& a, QPointF& b, double left, double top, double right, double bottom) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

void PixelPainter::line(QPointF from, QPointF to, std::uint32_t pixel) {
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) || !std::isfinite(to.y()))
        return;
    // Cut to the coordinates that round to pixels of the bounds.
    if (!clipped(from, to, bounds.left - 0.49, bounds.top - 0.49, bounds.right - 0.51, bounds.bottom - 0.51)) return;
    int x = pixelOf(from.x()), y = pixelOf(from.y());
    const int x1 = pixelOf(to.x()), y1 = pixelOf(to.y());
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    // Within one clip rectangle every pixel of the cut line is drawn: no test a pixel.
    const bool inside = clip.size() == 1;
    std::uint32_t* at = px.bits + px.stride * y + x;
    const std::ptrdiff_t rowStep = sy * px.stride;
    while (x != x1 || y != y1) {
        if (inside)
            *at = pixel;
        else
            span(y, x, x + 1, pixel);
        const int e2 = 2 * error;
        if (e2 >= dy) error += dy, x += sx, at += sx;
        if (e2 <= dx) error += dx, y += sy, at += rowStep;
    }
}

void PixelPainter::polyline(const QPointF* points, int count, bool closed, std::uint32_t pixel) {
    if (count < 2 || clip.empty()) return;
    for (int i = 0; i + 1 < count; ++i) line(points[i], points[i + 1], pixel);
    if (closed) line(points[count - 1], points[0], pixel);
}

}  // namespace plat
