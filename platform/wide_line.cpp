#include "platform/wide_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

int floorOf(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

int ceilOf(double v) { return -floorOf(-v); }

// Sets the pixels from first to last of the row. The runs of map lines are mostly a few
// pixels long: they are set four at a time, the last four overlapping the others.
void setRun(QRgb* row, int first, int last, QRgb colour) {
    const int count = last - first + 1;
    if (count <= 0) return;
    QRgb* run = row + first;
    if (count < 4) {
        run[0] = colour;
        run[count / 2] = colour;
        run[count - 1] = colour;
        return;
    }
    const std::array<QRgb, 4> four{colour, colour, colour, colour};
    for (int i = 0; i + 4 < count; i += 4) std::memcpy(run + i, four.data(), sizeof four);
    std::memcpy(run + count - 4, four.data(), sizeof four);
}

// Two rows of a band are worked out at once in a pair of doubles, a vector register of every
// processor we build for. Each part takes the same steps as the scalar code, so the pixels
// are the same.
using Pair = double __attribute__((vector_size(16)));

Pair minOf(Pair a, Pair b) { return b < a ? b : a; }
Pair maxOf(Pair a, Pair b) { return a < b ? b : a; }

// Whole numbers below 2^51 in size: adding and taking away 1.5 * 2^52 rounds to the nearest.
Pair floorOf(Pair v) {
    constexpr double kRound = 0x1.8p52;
    const Pair r = (v + kRound) - kRound;
    return r > v ? r - 1 : r;
}

// A segment's length, its unit direction and the inverses of that direction's parts.
struct Direction {
    double length = 0, ux = 0, uy = 0, alongX = 0, acrossX = 0;
};

Direction computeDirection(double dx, double dy) {
    Direction d;
    d.length = std::sqrt(dx * dx + dy * dy);
    if (d.length == 0) return d;
    d.ux = dx / d.length;
    d.uy = dy / d.length;
    d.alongX = 1 / d.ux;
    d.acrossX = 1 / d.uy;
    return d;
}

// The segments of map lines are mostly short: their directions are worked out once. A
// part's sign flips exactly, so the table holds the directions that point right and down.
Direction directionOf(long long dx, long long dy) {
    constexpr int kShort = 16, kSide = kShort + 1;
    if (std::abs(dx) > kShort || std::abs(dy) > kShort) return computeDirection(static_cast<double>(dx), static_cast<double>(dy));
    static const std::array<Direction, kSide * kSide> table = [] {
        std::array<Direction, kSide * kSide> t;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) t[y * kSide + x] = computeDirection(x, y);
        return t;
    }();
    Direction d = table[std::abs(dy) * kSide + std::abs(dx)];
    if (dx < 0) {
        d.ux = -d.ux;
        d.alongX = -d.alongX;
    }
    if (dy < 0) {
        d.uy = -d.uy;
        d.acrossX = -d.acrossX;
    }
    return d;
}

}  // namespace

void LineFill::prepare(QImage& image, const QRegion* clip, int width, bool roundEnds, QRgb colour) {
    bits_ = image.bits();
    stride_ = image.bytesPerLine();
    colour_ = colour;
    roundEnds_ = roundEnds;
    const bool whole = clip == nullptr;
    if (image.rect() != image_ || whole != whole_ || (clip && *clip != clip_)) cutClip(image, clip);
    if (width != width_) joinRows(width);
}

void LineFill::cutClip(const QImage& image, const QRegion* clip) {
    whole_ = clip == nullptr;
    clip_ = whole_ ? QRegion() : *clip;
    image_ = image.rect();
    clipRects_.clear();
    if (whole_) {
        clipRects_.push_back(image_);
    } else {
        for (const QRect& r : *clip) {
            const QRect inside = r.intersected(image_);
            if (!inside.isEmpty()) clipRects_.push_back(inside);
        }
    }
    const QRect bounds = whole_ ? image_ : clip->boundingRect().intersected(image_);
    top_ = bounds.top();
    bottom_ = bounds.bottom();
    oneRect_ = clipRects_.size() == 1;
    if (oneRect_) {
        left_ = clipRects_[0].left();
        right_ = clipRects_[0].right();
    }
}

// The disc of every join has the same rows about its centre, which lies on a pixel corner's
// grid: they are worked out once.
void LineFill::joinRows(int width) {
    width_ = width;
    half_ = width / 2.0;
    discTop_ = static_cast<int>(std::floor(-half_ - 0.5));
    const int discBottom = static_cast<int>(std::ceil(half_ + 0.5));
    discRows_.clear();
    discLeft_ = 0;
    discRight_ = 0;
    for (int j = discTop_; j <= discBottom; ++j) {
        const double dy = j + 0.5, rest = half_ * half_ - dy * dy;
        Span span;
        if (rest >= 0) {
            const double dx = std::sqrt(rest);
            span = {floorOf(-dx - 0.5) + 1, floorOf(dx - 0.5)};
        }
        discRows_.push_back(span);
        if (span.first <= span.last) {
            discLeft_ = std::min(discLeft_, span.first);
            discRight_ = std::max(discRight_, span.last);
        }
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
    if (oneRect_) {
        // The rows are already those of the one rectangle.
        setRun(row, std::max(first, left_), std::min(last, right_), colour_);
        return;
    }
    // The clip's rectangles lie in bands from top to bottom: only those of row y's band count.
    for (auto r = firstRectOf(y); r != clipRects_.end() && r->top() <= y; ++r)
        setRun(row, std::max(first, r->left()), std::min(last, r->right()), colour_);
}

void LineFill::columnsOf(double lo, double hi, int& first, int& last) {
    // Far outside the image the row has no pixels to set anyway.
    lo = std::clamp(lo, -2.0, 1e9);
    hi = std::clamp(hi, -3.0, 1e9);
    first = floorOf(lo - 0.5) + 1;
    last = floorOf(hi - 0.5);
}

void LineFill::fillInterval(int y, double lo, double hi) {
    if (!(lo <= hi)) return;
    int first = 0, last = 0;
    columnsOf(lo, hi, first, last);
    if (first <= last) fill(y, first, last);
}

// Along the segment (x - ax) ux + py uy lies in [0, length], across it (x - ax) uy - py ux
// in [-half, half], for the row's centre py above a. Each bound is a linear function of x
// on a row; a function that does not vary with x holds on [low, high), as the toolkit's
// fill rule leaves a pixel on the edge.
void LineFill::band(const Point& from, const Point& to) {
    const double ax = from.x, ay = from.y;
    const Direction d = directionOf(0LL + to.x - from.x, 0LL + to.y - from.y);
    const double length = d.length, ux = d.ux, uy = d.uy;
    if (length == 0) return;
    const double reachY = std::abs(ux) * half_;
    // Only rows whose centres lie within the band's height, give or take far less than the
    // rounding of any pixel, can take pixels. Rounding after the clamp to whole rows gives the
    // same rows as before it.
    constexpr double slack = 1e-6;
    const int first = ceilOf(std::clamp<double>(std::min<double>(ay, to.y) - reachY - 0.5 - slack, top_, bottom_ + 1));
    const int last = floorOf(std::clamp<double>(std::max<double>(ay, to.y) + reachY - 0.5 + slack, top_ - 1, bottom_));
    const double alongShift = ax * ux, acrossShift = ax * uy;
    if (ux == 0) {
        // Down a column: the same pixels on every row whose centre lies along the segment.
        const double c = -acrossShift, a = (-half_ - c) / uy, b = (half_ - c) / uy;
        for (int y = first; y <= last; ++y) {
            const double along = (y + 0.5 - ay) * uy - alongShift;
            if (along >= 0 && along < length) fillInterval(y, std::min(a, b), std::max(a, b));
        }
        return;
    }
    const double alongX = d.alongX;
    if (uy == 0) {
        // Along a row: the same pixels on every row whose centre lies across the band.
        const double c = -alongShift, a = (0 - c) * alongX, b = (length - c) * alongX;
        for (int y = first; y <= last; ++y) {
            const double across = -(y + 0.5 - ay) * ux - acrossShift;
            if (across >= -half_ && across < half_) fillInterval(y, std::min(a, b), std::max(a, b));
        }
        return;
    }
    const double acrossX = d.acrossX;
    // The columns of a run of rows are worked out two rows at a time, free of branches, as
    // columnsOf does, and then filled. An odd run works out one row more than it fills.
    constexpr int kRun = 64;
    Pair firsts[kRun / 2], lasts[kRun / 2];
    // Rounding keeps the order of the bounds along and across, which their factors' signs give.
    const double alongLow = alongX > 0 ? 0 : length, alongHigh = length - alongLow;
    const double acrossLow = acrossX > 0 ? -half_ : half_, acrossHigh = -acrossLow;
    for (int y0 = first; y0 <= last; y0 += kRun) {
        const int rows = std::min(kRun, last - y0 + 1);
        // Whole rows and the centre's half are exact in a double: so is every py.
        Pair py = Pair{0.0, 1.0} + (y0 + 0.5 - ay);
        for (int k = 0; 2 * k < rows; ++k, py += 2) {
            const Pair along = py * uy - alongShift, across = -py * ux - acrossShift;
            const Pair lo = maxOf((alongLow - along) * alongX, (acrossLow - across) * acrossX);
            const Pair hi = minOf((alongHigh - along) * alongX, (acrossHigh - across) * acrossX);
            firsts[k] = floorOf(minOf(maxOf(lo, Pair{} - 2.0), Pair{} + 1e9) - 0.5) + 1;
            lasts[k] = floorOf(minOf(maxOf(hi, Pair{} - 3.0), Pair{} + 1e9) - 0.5);
        }
        for (int k = 0; k < rows; ++k) {
            const int firstColumn = static_cast<int>(firsts[k / 2][k % 2]), lastColumn = static_cast<int>(lasts[k / 2][k % 2]);
            if (firstColumn <= lastColumn) fill(y0 + k, firstColumn, lastColumn);
        }
    }
}

void LineFill::disc(const Point& c) {
    const int rows = static_cast<int>(discRows_.size());
    const long long up = 0LL + c.y + discTop_, left = 0LL + c.x + discLeft_, right = 0LL + c.x + discRight_;
    if (oneRect_ && up >= top_ && up + rows - 1 <= bottom_ && left >= left_ && right <= right_) {
        // Wholly inside the clip, as most joins are: no row or column needs cutting.
        uchar* line = bits_ + up * stride_;
        for (const Span& span : discRows_) {
            setRun(reinterpret_cast<QRgb*>(line), c.x + span.first, c.x + span.last, colour_);
            line += stride_;
        }
        return;
    }
    const int first = top(static_cast<double>(c.y) + discTop_);
    const int last = bottom(static_cast<double>(c.y) + discTop_ + static_cast<double>(discRows_.size()) - 1);
    // Far outside the image the row has no pixels to set anyway.
    const auto column = [&](int offset) { return static_cast<int>(std::clamp<long long>(0LL + c.x + offset, -2, 1000000000)); };
    for (int y = first; y <= last; ++y) {
        const Span& span = discRows_[y - c.y - discTop_];
        if (span.first <= span.last) fill(y, column(span.first), column(span.last));
    }
}

}  // namespace plat
