#include "platform/wide_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace plat {

namespace {

// Pixels of one image row from first to last inclusive, cut to the clip rectangles.
class SpanWriter {
public:
    SpanWriter(QImage& image, const QRegion& clip, QRgb colour)
        : bits_(image.bits()), stride_(image.bytesPerLine()), colour_(colour) {
        for (const QRect& r : clip) clip_.push_back(r.intersected(image.rect()));
        const QRect bounds = clip.boundingRect().intersected(image.rect());
        top_ = bounds.top();
        bottom_ = bounds.bottom();
    }

    // The rows from first to last that can take pixels.
    int top(double first) const { return static_cast<int>(std::clamp<double>(first, top_, bottom_ + 1)); }
    int bottom(double last) const { return static_cast<int>(std::clamp<double>(last, top_ - 1, bottom_)); }

    void fill(int y, int first, int last) {
        for (const QRect& r : clip_) {
            if (y < r.top() || y > r.bottom()) continue;
            const int a = std::max(first, r.left()), b = std::min(last, r.right());
            if (a > b) continue;
            auto* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
            std::fill(row + a, row + b + 1, colour_);
        }
    }

private:
    uchar* bits_;
    qsizetype stride_;
    std::vector<QRect> clip_;
    int top_ = 0, bottom_ = -1;
    QRgb colour_;
};

int floorOf(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

// Narrows [lo, hi] to the x where low <= c0 + c1 x <= high, inverse being 1 / c1; a
// constraint that does not vary with x holds on [low, high), as the toolkit's fill rule
// leaves a pixel on the edge.
void narrow(double c0, double c1, double inverse, double low, double high, double& lo, double& hi) {
    if (c1 == 0) {
        if (c0 < low || c0 >= high) lo = hi = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double a = (low - c0) * inverse, b = (high - c0) * inverse;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Sets the pixels of the row whose centres lie in (lo, hi].
void fillInterval(SpanWriter& out, int y, double lo, double hi) {
    if (!(lo <= hi)) return;
    // Far outside the image the row has no pixels to set anyway.
    lo = std::max(lo, -2.0);
    hi = std::min(hi, 1e9);
    const int first = floorOf(lo - 0.5) + 1, last = floorOf(hi - 0.5);
    if (first <= last) out.fill(y, first, last);
}

void fillBand(SpanWriter& out, QPointF a, QPointF b, double half) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return;
    const double ux = dx / length, uy = dy / length;
    // Along the segment (x - ax) ux + py uy lies in [0, length], across it (x - ax) uy - py ux
    // in [-half, half], for the row's centre py above a.
    const double alongX = ux == 0 ? 0 : 1 / ux, acrossX = uy == 0 ? 0 : 1 / uy;
    const double reachY = std::abs(ux) * half;
    const int top = out.top(std::floor(std::min(a.y(), b.y()) - reachY - 0.5));
    const int bottom = out.bottom(std::ceil(std::max(a.y(), b.y()) + reachY + 0.5));
    for (int y = top; y <= bottom; ++y) {
        const double py = y + 0.5 - a.y();
        double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
        narrow(py * uy - a.x() * ux, ux, alongX, 0, length, lo, hi);
        narrow(-py * ux - a.x() * uy, uy, acrossX, -half, half, lo, hi);
        fillInterval(out, y, lo, hi);
    }
}

void fillDisc(SpanWriter& out, QPointF c, double radius) {
    const int top = out.top(std::floor(c.y() - radius - 0.5));
    const int bottom = out.bottom(std::ceil(c.y() + radius + 0.5));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - c.y(), rest = radius * radius - dy * dy;
        if (rest < 0) continue;
        const double dx = std::sqrt(rest);
        fillInterval(out, y, c.x() - dx, c.x() + dx);
    }
}

}  // namespace

void fillWideLine(QImage& image, const QRegion& clip, const QPolygon& line, int width, bool roundEnds, QRgb colour) {
    SpanWriter out(image, clip, colour);
    const double half = width / 2.0;
    const auto point = [&](int i) { return QPointF(line[i]); };
    for (int i = 0; i + 1 < line.size(); ++i) fillBand(out, point(i), point(i + 1), half);
    for (int i = roundEnds ? 0 : 1; i < (roundEnds ? line.size() : line.size() - 1); ++i) fillDisc(out, point(i), half);
}

}  // namespace plat
