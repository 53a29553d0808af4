#include "style/i_style_widelines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

long long floorOf(double v) {
    const auto i = static_cast<long long>(v);
    return static_cast<double>(i) > v ? i - 1 : i;
}

long long ceilOf(double v) { return -floorOf(-v); }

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

// The runs of a band from the origin to (dx, dy): along it x ux + py uy lies in [0, length],
// across it x uy - py ux in [-half, half], for a row's centre py. Each bound is a linear
// function of x on a row; a function that does not vary with x holds on [low, high), as the
// toolkit's fill rule leaves a pixel on the edge. take(row, first, last) takes each row's
// columns, rows and columns kept to the limits.
template <class Take>
void bandRuns(long long dx, long long dy, double half, const TwideLines::Limits& limits, Take&& take) {
    const Direction d = directionOf(dx, dy);
    const double length = d.length, ux = d.ux, uy = d.uy;
    if (length == 0) return;
    const double reachY = std::abs(ux) * half;
    // Only rows whose centres lie within the band's height, give or take far less than the
    // rounding of any pixel, can take pixels. Rounding after the clamp to whole rows gives the
    // same rows as before it.
    constexpr double slack = 1e-6;
    const double toY = static_cast<double>(dy);
    const long long first = ceilOf(std::clamp(std::min(0.0, toY) - reachY - 0.5 - slack, limits.rowLow, limits.rowHigh + 1));
    const long long last = floorOf(std::clamp(std::max(0.0, toY) + reachY - 0.5 + slack, limits.rowLow - 1, limits.rowHigh));
    // Far outside the image the row has no pixels to set anyway.
    const double lowest = limits.columnLow, highest = limits.columnHigh;
    const auto interval = [&](long long y, double lo, double hi) {
        if (!(lo <= hi)) return;
        const long long firstColumn = floorOf(std::clamp(lo, lowest, highest) - 0.5) + 1;
        const long long lastColumn = floorOf(std::clamp(hi, lowest - 1, highest) - 0.5);
        if (firstColumn <= lastColumn) take(y, firstColumn, lastColumn);
    };
    if (ux == 0) {
        // Down a column: the same pixels on every row whose centre lies along the segment.
        const double a = -half / uy, b = half / uy;
        for (long long y = first; y <= last; ++y) {
            const double along = (static_cast<double>(y) + 0.5) * uy;
            if (along >= 0 && along < length) interval(y, std::min(a, b), std::max(a, b));
        }
        return;
    }
    const double alongX = d.alongX;
    if (uy == 0) {
        // Along a row: the same pixels on every row whose centre lies across the band.
        const double a = 0, b = length * alongX;
        for (long long y = first; y <= last; ++y) {
            const double across = -(static_cast<double>(y) + 0.5) * ux;
            if (across >= -half && across < half) interval(y, std::min(a, b), std::max(a, b));
        }
        return;
    }
    const double acrossX = d.acrossX;
    // The columns of a run of rows are worked out two rows at a time, free of branches, as
    // interval does, and then taken. An odd run works out one row more than it takes.
    constexpr int kRun = 64;
    Pair firsts[kRun / 2], lasts[kRun / 2];
    // Rounding keeps the order of the bounds along and across, which their factors' signs give.
    const double alongLow = alongX > 0 ? 0 : length, alongHigh = length - alongLow;
    const double acrossLow = acrossX > 0 ? -half : half, acrossHigh = -acrossLow;
    for (long long y0 = first; y0 <= last; y0 += kRun) {
        const int rows = static_cast<int>(std::min<long long>(kRun, last - y0 + 1));
        // Whole rows and the centre's half are exact in a double: so is every py.
        Pair py = Pair{0.0, 1.0} + (static_cast<double>(y0) + 0.5);
        for (int k = 0; 2 * k < rows; ++k, py += 2) {
            const Pair along = py * uy, across = -py * ux;
            const Pair lo = maxOf((alongLow - along) * alongX, (acrossLow - across) * acrossX);
            const Pair hi = minOf((alongHigh - along) * alongX, (acrossHigh - across) * acrossX);
            firsts[k] = floorOf(minOf(maxOf(lo, Pair{} + lowest), Pair{} + highest) - 0.5) + 1;
            lasts[k] = floorOf(minOf(maxOf(hi, Pair{} + (lowest - 1)), Pair{} + highest) - 0.5);
        }
        for (int k = 0; k < rows; ++k) {
            const auto firstColumn = static_cast<long long>(firsts[k / 2][k % 2]);
            const auto lastColumn = static_cast<long long>(lasts[k / 2][k % 2]);
            if (firstColumn <= lastColumn) take(y0 + k, firstColumn, lastColumn);
        }
    }
}

// The rows of a disc of the width about a centre on a pixel corner's grid.
void discShape(int width, double& half, int& top, int& left, int& right, std::vector<TwideLines::Span>& rows) {
    half = width / 2.0;
    top = static_cast<int>(std::floor(-half - 0.5));
    const int bottom = static_cast<int>(std::ceil(half + 0.5));
    rows.clear();
    left = 0;
    right = 0;
    for (int j = top; j <= bottom; ++j) {
        const double dy = j + 0.5, rest = half * half - dy * dy;
        TwideLines::Span span;
        if (rest >= 0) {
            const double dx = std::sqrt(rest);
            span = {static_cast<int>(floorOf(-dx - 0.5)) + 1, static_cast<int>(floorOf(dx - 0.5))};
        }
        rows.push_back(span);
        if (span.first <= span.last) {
            left = std::min(left, span.first);
            right = std::max(right, span.last);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The masked stores of held stamps, offset and lanes after each other, four stores at a time.
__attribute__((target("avx512f,avx512vl"))) void setMasked(const TwideLines::HeldStamp* held, std::size_t count,
                                                            const std::int32_t* stores, std::uint32_t pixel) {
    const __m256i value = _mm256_set1_epi32(static_cast<int>(pixel));
    for (const TwideLines::HeldStamp* const end = held + count; held != end; ++held) {
        std::uint32_t* const image = held->image;
        const std::int32_t* at = stores + held->storesFrom;
        for (const std::int32_t* const last = at + held->stores; at != last; at += 8) {
            _mm256_mask_storeu_epi32(image + at[0], static_cast<__mmask8>(at[1]), value);
            _mm256_mask_storeu_epi32(image + at[2], static_cast<__mmask8>(at[3]), value);
            _mm256_mask_storeu_epi32(image + at[4], static_cast<__mmask8>(at[5]), value);
            _mm256_mask_storeu_epi32(image + at[6], static_cast<__mmask8>(at[7]), value);
        }
    }
}
#else
void setMasked(const TwideLines::HeldStamp*, std::size_t, const std::int32_t*, std::uint32_t) {}
#endif

// Keeps a column far outside the image from overflowing: it has no pixels to set anyway.
int keptColumn(long long column) { return static_cast<int>(std::clamp<long long>(column, -2, 1000000000)); }

}  // namespace

TwideLines::TwideLines() : TwideLines(true) {}

TwideLines::TwideLines(bool masked) : masked_(masked && maskedStores()) {}

bool TwideLines::maskedStores() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return has;
#else
    return false;
#endif
}

TwideLines::~TwideLines() = default;

void TwideLines::prepare(const TpixelRows& pixels, const std::vector<plat::Rect>& clip, int width, bool roundEnds,
                         std::uint32_t pixel) {
    // Stamps held from before are set in the image and by the stores they were held for.
    setHeldStamps();
    pixels_ = pixels;
    solid_ = {pixels, pixel};
    roundEnds_ = roundEnds;
    clip_.set(clip);
    setInner(width);
    if (width != width_ || !shapes_) {
        shapes_ = &shapesOf(width);
        width_ = width;
        stamped_ = !shapes_->stamps.empty();
    }
    if (shapes_->storesStride != pixels.stride) {
        // The stores of the stamps were for rows of another length.
        shapes_->stores.clear();
        shapes_->storesStride = pixels.stride;
        for (Stamp& s : shapes_->stamps) s.storesReady = false;
    }
}

// A stamp's pixels lie within ceil(half + 0.5) of its segment's ends, and one more for the
// slack its rows take.
void TwideLines::setInner(int width) {
    inner_ = {};
    if (!clip_.oneRect()) return;
    const long long margin = width / 2 + 3;
    const long long left = clip_.left() + margin, right = clip_.right() - margin;
    const long long top = clip_.top() + margin, bottom = clip_.bottom() - margin;
    if (left > right || top > bottom) return;
    inner_ = {static_cast<int>(left), static_cast<int>(top), static_cast<unsigned>(right - left + 1),
              static_cast<unsigned>(bottom - top + 1)};
}

// The disc of every join of a width has the same rows about its centre: they are worked out
// once, and the runs of its short segments when first drawn.
TwideLines::Shapes& TwideLines::shapesOf(int width) {
    const bool narrow = width >= 0 && width <= kStampWidths;
    std::unique_ptr<Shapes>& kept = narrow ? narrow_[width] : wide_;
    if (kept && (narrow || kept->width == width)) return *kept;
    kept = std::make_unique<Shapes>();
    kept->width = width;
    discShape(width, kept->half, kept->discTop, kept->discLeft, kept->discRight, kept->discRows);
    if (narrow) kept->stamps.resize(kSide * kSide * 2);
    return *kept;
}

TwideLines::Stamp& TwideLines::stampOf(int dx, int dy, bool endDisc) {
    Stamp& s = shapes_->stamps[stampIndex(dx, dy, endDisc)];
    // Stores are worked out again for another image, runs only once.
    if (!s.storesReady) {
        if (!s.ready) makeStamp(s, dx, dy, endDisc);
        makeStores(s);
    }
    return s;
}

void TwideLines::makeStamp(Stamp& s, int dx, int dy, bool endDisc) {
    Shapes& shapes = *shapes_;
    // A row holds one span of the band and one of the disc; where they meet they are one run.
    constexpr int kReach = kShort + kStampWidths + 2, kRows = 2 * kReach + 1;
    std::array<Span, kRows> bandRows{}, discRows{};
    constexpr double kFar = 1e6;
    bandRuns(dx, dy, shapes.half, {-kFar, kFar, -kFar, kFar}, [&](long long row, long long first, long long last) {
        bandRows[row + kReach] = {static_cast<int>(first), static_cast<int>(last)};
    });
    if (endDisc) {
        for (std::size_t k = 0; k < shapes.discRows.size(); ++k) {
            const Span& span = shapes.discRows[k];
            if (span.first <= span.last) discRows[dy + shapes.discTop + static_cast<int>(k) + kReach] = {dx + span.first, dx + span.last};
        }
    }
    s = Stamp{};
    s.ready = true;
    // A stamp without runs lies outside every clip.
    int top = kRows, bottom = -kRows, left = kRows, right = -kRows;
    s.first = static_cast<std::uint32_t>(shapes.runs.size());
    const auto take = [&](int row, const Span& span) {
        shapes.runs.push_back({static_cast<std::int16_t>(row), static_cast<std::int16_t>(span.first), static_cast<std::int16_t>(span.last)});
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, span.first);
        right = std::max(right, span.last);
    };
    for (int k = 0; k < kRows; ++k) {
        const Span& a = bandRows[k];
        const Span& b = discRows[k];
        const bool hasA = a.first <= a.last, hasB = b.first <= b.last;
        if (hasA && hasB && b.first <= a.last + 1 && a.first <= b.last + 1) {
            take(k - kReach, {std::min(a.first, b.first), std::max(a.last, b.last)});
            continue;
        }
        if (hasA) take(k - kReach, a);
        if (hasB) take(k - kReach, b);
    }
    s.count = static_cast<std::uint16_t>(shapes.runs.size() - s.first);
    s.top = static_cast<std::int8_t>(top);
    s.bottom = static_cast<std::int8_t>(bottom);
    s.left = static_cast<std::int8_t>(left);
    s.right = static_cast<std::int8_t>(right);
}

void TwideLines::draw(const plat::Point* points, std::size_t count) {
    if (count < 2) return;
    bool fromInside = inside(points[0]);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const bool toInside = inside(points[i + 1]);
        segment(points[i], points[i + 1], roundEnds_ || i + 2 < count, fromInside && toInside);
        fromInside = toInside;
    }
    if (roundEnds_) disc(points[0]);
}

void TwideLines::segmentCut(plat::Point a, plat::Point b, bool endDisc, bool inside) {
    const long long dx = 0LL + b.x - a.x, dy = 0LL + b.y - a.y;
    // Unsigned, a part beyond -kShort .. kShort lies beyond 2 kShort.
    const auto beyondShort = [](long long part) { return static_cast<unsigned long long>(part + kShort) > 2 * kShort; };
    if (shapes_->stamps.empty() || beyondShort(dx) || beyondShort(dy)) {
        band(a, b);
        if (endDisc) disc(b);
        return;
    }
    Stamp& s = stampOf(static_cast<int>(dx), static_cast<int>(dy), endDisc);
    // Wholly inside the clip, as most segments are, no row or column needs cutting.
    if (inside || (clip_.oneRect() && 0LL + a.y + s.top >= clip_.top() && 0LL + a.y + s.bottom <= clip_.bottom() &&
                   0LL + a.x + s.left >= clip_.left() && 0LL + a.x + s.right <= clip_.right())) {
        setStores(s, pixels_.row(a.y) + a.x);
        return;
    }
    cut(a, s);
}

void TwideLines::setHeldStamps() {
    if (heldCount_ == 0) return;
    setMasked(heldStamps_.data(), heldCount_, shapes_->stores.data(), solid_.pixel);
    heldCount_ = 0;
}

void TwideLines::cut(const plat::Point& at, const Stamp& s) {
    // Most stamps cut are of lines that wander off the image: wholly above, below or beside
    // the clip, they set nothing.
    const long long top = 0LL + at.y + s.top, bottom = 0LL + at.y + s.bottom;
    if (bottom < clip_.top() || top > clip_.bottom()) return;
    if (clip_.oneRect() && (0LL + at.x + s.right < clip_.left() || 0LL + at.x + s.left > clip_.right())) return;
    const Run* run = shapes_->runs.data() + s.first;
    for (const Run* const end = run + s.count; run != end; ++run) {
        const long long y = 0LL + at.y + run->row;
        if (y >= clip_.top() && y <= clip_.bottom()) fill(static_cast<int>(y), keptColumn(0LL + at.x + run->first), keptColumn(0LL + at.x + run->last));
    }
}

// A run of four pixels or more takes stores of four that may overlap, one of two or three
// pixels one or two stores of two, one of a pixel a store of one: the same pixels as setRun sets.
// With masked stores each eight pixels of a run take one, its lanes those of the run.
void TwideLines::makeStores(Stamp& s) {
    Shapes& shapes = *shapes_;
    s.storesReady = true;
    s.storesFrom = static_cast<std::uint32_t>(shapes.stores.size());
    if (masked_) {
        const Run* const runs = shapes.runs.data() + s.first;
        for (const Run* r = runs; r != runs + s.count; ++r)
            for (int column = r->first; column <= r->last; column += kLanes) {
                shapes.stores.push_back(static_cast<std::int32_t>(r->row * shapes.storesStride + column));
                shapes.stores.push_back((1 << std::min(kLanes, r->last - column + 1)) - 1);
            }
        // Set four at a time, which most stamps fill in one or a few turns: the last store
        // repeats to fill the four.
        while ((shapes.stores.size() - s.storesFrom) % 8 != 0) {
            const std::int32_t offset = shapes.stores[shapes.stores.size() - 2], lanes = shapes.stores.back();
            shapes.stores.push_back(offset);
            shapes.stores.push_back(lanes);
        }
        s.masked = static_cast<std::uint16_t>(shapes.stores.size() - s.storesFrom);
        return;
    }
    std::array<std::vector<std::int32_t>, kSizes> bySize;
    const auto add = [&](StoreSize size, const Run& r, int column) {
        bySize[size].push_back(static_cast<std::int32_t>(r.row * shapes.storesStride + column));
    };
    const Run* const runs = shapes.runs.data() + s.first;
    for (const Run* r = runs; r != runs + s.count; ++r) {
        const int length = r->last - r->first + 1;
        if (length >= 4) {
            for (int column = r->first; column + 4 <= r->last; column += 4) add(kFour, *r, column);
            add(kFour, *r, r->last - 3);
        } else if (length >= 2) {
            add(kTwo, *r, r->first);
            if (length == 3) add(kTwo, *r, r->last - 1);
        } else {
            add(kOne, *r, r->first);
        }
    }
    for (int size = 0; size < kSizes; ++size) {
        std::vector<std::int32_t>& these = bySize[size];
        // A count short of the turn sets its last store again.
        while (these.size() % (size == kFour ? 4 : 2) != 0) these.push_back(these.back());
        shapes.stores.insert(shapes.stores.end(), these.begin(), these.end());
        s.stores[size] = static_cast<std::uint16_t>(these.size());
    }
}

void TwideLines::flush() {
    setColumns();
    setHeldStamps();
}

bool TwideLines::axisHairline(const plat::Point& a, const plat::Point& b) {
    if ((a.x == b.x) == (a.y == b.y)) return false;
    const int first = top(std::min(a.y, b.y)), last = bottom(std::max(a.y, b.y));
    if (first > last) return true;
    if (a.y == b.y) {
        fill(a.y, std::min(a.x, b.x), std::max(a.x, b.x));
        return true;
    }
    if (columns_.size() == kHeldMost) setColumns();
    columns_.push_back({a.x, first, last});
    return true;
}

// Each rectangle of the clip, band by band, sets the rows it shares with the held columns
// that cross it: sorted by column, they are met left to right along each band. A rectangle
// within the rows of every column sets them row by row.
void TwideLines::setColumns() {
    if (columns_.empty()) return;
    const auto byColumn = [](const Column& l, const Column& r) { return l.x < r.x; };
    if (!std::is_sorted(columns_.begin(), columns_.end(), byColumn)) std::sort(columns_.begin(), columns_.end(), byColumn);
    int first = columns_.front().first, last = columns_.front().last;
    int allFirst = first, allLast = last;
    for (const Column& c : columns_) {
        first = std::min(first, c.first);
        last = std::max(last, c.last);
        allFirst = std::max(allFirst, c.first);
        allLast = std::min(allLast, c.last);
    }
    const std::uint32_t pixel = solid_.pixel;
    const std::ptrdiff_t stride = pixels_.stride;
    auto c = columns_.cbegin();
    int band = -1;
    for (auto r = clip_.firstRectOf(first); r != clip_.end() && r->top <= last; ++r) {
        if (r->top != band) {
            band = r->top;
            c = columns_.cbegin();
        }
        while (c != columns_.cend() && c->x < r->left) ++c;
        auto past = c;
        while (past != columns_.cend() && past->x < r->right) ++past;
        if (r->top >= allFirst && r->bottom - 1 <= allLast) {
            for (int y = r->top; y < r->bottom; ++y) {
                std::uint32_t* const row = pixels_.row(y);
                for (auto k = c; k != past; ++k) row[k->x] = pixel;
            }
        } else {
            for (auto k = c; k != past; ++k) {
                const int from = std::max(k->first, r->top), to = std::min(k->last, r->bottom - 1);
                std::uint32_t* at = pixels_.row(from) + k->x;
                for (int y = from; y <= to; ++y, at += stride) *at = pixel;
            }
        }
        c = past;
    }
    columns_.clear();
}

int TwideLines::top(double first) const { return static_cast<int>(std::clamp<double>(first, clip_.top(), clip_.bottom() + 1)); }

int TwideLines::bottom(double last) const { return static_cast<int>(std::clamp<double>(last, clip_.top() - 1, clip_.bottom())); }

void TwideLines::fill(int y, int first, int last) { clip_.span(y, first, last, solid_); }

void TwideLines::band(const plat::Point& from, const plat::Point& to) {
    const Limits limits{static_cast<double>(clip_.top()) - from.y, static_cast<double>(clip_.bottom()) - from.y,
                        -2.0 - from.x, 1e9 - from.x};
    bandRuns(0LL + to.x - from.x, 0LL + to.y - from.y, shapes_->half, limits, [&](long long row, long long first, long long last) {
        fill(static_cast<int>(from.y + row), static_cast<int>(from.x + first), static_cast<int>(from.x + last));
    });
}

void TwideLines::disc(const plat::Point& c) {
    const Shapes& shapes = *shapes_;
    const int rows = static_cast<int>(shapes.discRows.size());
    const long long up = 0LL + c.y + shapes.discTop, left = 0LL + c.x + shapes.discLeft, right = 0LL + c.x + shapes.discRight;
    if (clip_.oneRect() && up >= clip_.top() && up + rows - 1 <= clip_.bottom() && left >= clip_.left() && right <= clip_.right()) {
        // Wholly inside the clip, as most joins are: no row or column needs cutting.
        std::uint32_t* line = pixels_.row(static_cast<int>(up));
        for (const Span& span : shapes.discRows) {
            TsolidSpans::setRun(line, c.x + span.first, c.x + span.last, solid_.pixel);
            line += pixels_.stride;
        }
        return;
    }
    const int first = top(static_cast<double>(c.y) + shapes.discTop);
    const int last = bottom(static_cast<double>(c.y) + shapes.discTop + rows - 1);
    for (int y = first; y <= last; ++y) {
        const Span& span = shapes.discRows[y - c.y - shapes.discTop];
        if (span.first <= span.last) fill(y, keptColumn(0LL + c.x + span.first), keptColumn(0LL + c.x + span.last));
    }
}
