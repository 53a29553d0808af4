#include "platform/wide_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

int floorOf(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

// Narrows [lo, hi] to the x where low <= c0 + c1 x <= high, inverse being 1 / c1; a
// constraint that does not vary with x holds on [low, high), as the toolkit's fill rule
// leaves a pixel on the edge.
inline void narrow(double c0, double c1, double inverse, double low, double high, double& lo, double& hi) {
    if (c1 == 0) {
        if (c0 < low || c0 >= high) lo = hi = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double a = (low - c0) * inverse, b = (high - c0) * inverse;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
}

}  // namespace

void LineFill::prepare(QImage& image, const QRegion& clip, int width, bool roundEnds, QRgb colour) {
    bits_ = image.bits();
    stride_ = image.bytesPerLine();
    colour_ = colour;
    roundEnds_ = roundEnds;
    if (image.rect() != image_ || clip != clip_) cutClip(image, clip);
    if (width != width_) joinRows(width);
}

void LineFill::cutClip(const QImage& image, const QRegion& clip) {
    clip_ = clip;
    image_ = image.rect();
    clipRects_.clear();
    for (const QRect& r : clip) {
        const QRect inside = r.intersected(image_);
        if (!inside.isEmpty()) clipRects_.push_back(inside);
    }
    const QRect bounds = clip.boundingRect().intersected(image_);
    top_ = bounds.top();
    bottom_ = bounds.bottom();
}

// The disc of every join has the same rows about its centre, which lies on a pixel corner's
// grid: they are worked out once.
void LineFill::joinRows(int width) {
    width_ = width;
    half_ = width / 2.0;
    discTop_ = static_cast<int>(std::floor(-half_ - 0.5));
    const int discBottom = static_cast<int>(std::ceil(half_ + 0.5));
    discRows_.clear();
    for (int j = discTop_; j <= discBottom; ++j) {
        const double dy = j + 0.5, rest = half_ * half_ - dy * dy;
        Span span;
        if (rest >= 0) {
            const double dx = std::sqrt(rest);
            span = {floorOf(-dx - 0.5) + 1, floorOf(dx - 0.5)};
        }
        discRows_.push_back(span);
    }
}

void LineFill::draw(const Point* points, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; ++i) band(points[i], points[i + 1]);
    if (count < 2) return;
    const std::size_t first = roundEnds_ ? 0 : 1, end = roundEnds_ ? count : count - 1;
    for (std::size_t i = first; i < end; ++i) disc(points[i]);
}

bool LineFill::axisHairline(const Point& a, const Point& b) {
    if ((a.x == b.x) == (a.y == b.y)) return false;
    const int first = top(std::min(a.y, b.y)), last = bottom(std::max(a.y, b.y));
    if (a.y == b.y) {
        if (first <= last) fill(a.y, std::min(a.x, b.x), std::max(a.x, b.x));
        return true;
    }
    // Down a column the clip's rectangles are met in their order.
    const QRgb colour = colour_;
    for (auto r = firstRectOf(first); r != clipRects_.end() && r->top() <= last; ++r) {
        if (a.x < r->left() || a.x > r->right()) continue;
        for (int y = std::max(first, r->top()); y <= std::min(last, r->bottom()); ++y)
            reinterpret_cast<QRgb*>(bits_ + y * stride_)[a.x] = colour;
    }
    return true;
}

std::vector<QRect>::const_iterator LineFill::firstRectOf(int y) const {
    return std::lower_bound(clipRects_.begin(), clipRects_.end(), y,
                            [](const QRect& c, int row) { return c.bottom() < row; });
}

int LineFill::top(double first) const { return static_cast<int>(std::clamp<double>(first, top_, bottom_ + 1)); }

int LineFill::bottom(double last) const { return static_cast<int>(std::clamp<double>(last, top_ - 1, bottom_)); }

void LineFill::fill(int y, int first, int last) {
    auto* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    const QRgb colour = colour_;  // a local the stores cannot alias
    // The clip's rectangles lie in bands from top to bottom: only those of row y's band count.
    for (auto r = firstRectOf(y); r != clipRects_.end() && r->top() <= y; ++r) {
        const int a = std::max(first, r->left()), b = std::min(last, r->right());
        for (int x = a; x <= b; ++x) row[x] = colour;
    }
}

void LineFill::fillInterval(int y, double lo, double hi) {
    if (!(lo <= hi)) return;
    // Far outside the image the row has no pixels to set anyway.
    lo = std::max(lo, -2.0);
    hi = std::min(hi, 1e9);
    const int first = floorOf(lo - 0.5) + 1, last = floorOf(hi - 0.5);
    if (first <= last) fill(y, first, last);
}

void LineFill::band(const Point& from, const Point& to) {
    const double ax = from.x, ay = from.y;
    const double dx = to.x - ax, dy = to.y - ay, length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return;
    const double ux = dx / length, uy = dy / length;
    // Along the segment (x - ax) ux + py uy lies in [0, length], across it (x - ax) uy - py ux
    // in [-half, half], for the row's centre py above a.
    const double alongX = ux == 0 ? 0 : 1 / ux, acrossX = uy == 0 ? 0 : 1 / uy;
    const double reachY = std::abs(ux) * half_;
    // Only rows whose centres lie within the band's height, give or take far less than the
    // rounding of any pixel, can take pixels.
    constexpr double slack = 1e-6;
    const int first = top(std::ceil(std::min<double>(ay, to.y) - reachY - 0.5 - slack));
    const int last = bottom(std::floor(std::max<double>(ay, to.y) + reachY - 0.5 + slack));
    for (int y = first; y <= last; ++y) {
        const double py = y + 0.5 - ay;
        double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
        narrow(py * uy - ax * ux, ux, alongX, 0, length, lo, hi);
        narrow(-py * ux - ax * uy, uy, acrossX, -half_, half_, lo, hi);
        fillInterval(y, lo, hi);
    }
}

void LineFill::disc(const Point& c) {
    const int first = top(static_cast<double>(c.y) + discTop_);
    const int last = bottom(static_cast<double>(c.y) + discTop_ + static_cast<double>(discRows_.size()) - 1);
    for (int y = first; y <= last; ++y) {
        const Span& span = discRows_[y - c.y - discTop_];
        if (span.first > span.last) continue;
        // Far outside the image the row has no pixels to set anyway.
        const auto column = [&](int offset) { return static_cast<int>(std::clamp<long long>(0LL + c.x + offset, -2, 1000000000)); };
        fill(y, column(span.first), column(span.last));
    }
}

}  // namespace plat
