/*
 * Draws shapes without antialiasing by writing one solid colour straight into a QImage's pixels.
 * solidPixelsOf first ties the image's memory and the colour together, and the fill, the hairline
 * and the axis stroke set their pixels through its span and dot. The fill gathers the edges of its
 * rings into one odd-even scan. The hairline carries the last pixel and direction from line to
 * line, so a polyline's lines must be drawn in order. The axis stroke is planned as rectangles
 * before it is drawn, and the plan can refuse a shape.
 */
#include "platform/aliased_raster.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

constexpr int kOne = 64;  // a pixel in 26.6

// x / y in 16.16 for 26.6 operands, truncated as integer division is; in 32 bits where
// x * 65536 fits, a division that costs far less, and shifts for a step of one or two whole
// pixels, the lines of small shapes.
int fixedDiv(int x, int y) {
    // 32767 * 65536 is 2147418112 and still fits an int; 32768 would not. y must not be zero,
    // which the callers ensure by dividing by the longer extent.
    if (x > -32768 && x < 32768) {
        const int n = x * 65536;
        switch (y) {
            case kOne: return n / kOne;
            case -kOne: return n / -kOne;
            case 2 * kOne: return n / (2 * kOne);
            case -2 * kOne: return n / (-2 * kOne);
            default: return n / y;
        }
    }
    return static_cast<int>(std::int64_t(x) * 65536 / y);
}

int swapCaps(int caps) { return ((caps & 1) << 1) | ((caps & 2) >> 1); }

}  // namespace

SolidPixels solidPixelsOf(QImage& image, QRgb pixel) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
        format != QImage::Format_BGR888)
        return {};
    // The alpha is forced to opaque, where premultiplied and plain colour values are the same. The
    // result points into the image's own memory and must not outlive it.
    SolidPixels pixels{image.bits(), image.bytesPerLine(), 4, pixel | 0xFF000000u};
    if (format != QImage::Format_BGR888) return pixels;
    pixels.bytesPerPixel = 3;
    std::uint8_t* run = pixels.run.data();
    run[0] = std::uint8_t(qBlue(pixel));
    run[1] = std::uint8_t(qGreen(pixel));
    run[2] = std::uint8_t(qRed(pixel));
    // Doubled up to the whole run: 3, 6, 12, 24, 48 pixels' bytes.
    static_assert((SolidPixels::kRun & (SolidPixels::kRun - 1)) == 0, "a run doubles to its whole length");
    for (std::size_t done = 3; done < pixels.run.size(); done *= 2) std::memcpy(run + done, run, done);
    return pixels;
}

// --- the fill ---

void AliasedFill::addRing(EdgeScan& scan, const Point* ring, std::size_t n) {
    ScanEdge e;
    forEachRingEdge(ring, n, [&](Point a, Point b) {
        if (pixelEdge(a.x, a.y, b.x, b.y, e)) scan.edges().push_back(e);
    });
}

void AliasedFill::fill(const SolidPixels& to, const Point* points, const int* counts, std::size_t parts,
                       std::size_t pointCount) {
    std::size_t used = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        // A negative count is taken as 0 and one too large as the points left: with 9 points,
        // counts of 4 and 10 give rings of 4 and 5. So used never passes pointCount and the
        // subtraction cannot wrap.
        const std::size_t n = std::min<std::size_t>(std::max(counts[k], 0), pointCount - used);
        const Point* ring = points + used;
        if (n >= 2) addRing(scan_, ring, n);
        used += n;
    }
    scan_.oddEven([&](int y, int first, int end) { to.span(y, first, end); });
}

// --- the hairline ---

void Hairline::lastPointOf(int x1, int y1, int x2, int y2) {
    // Works out where a line would end, without drawing it, by the arithmetic of lineAlong with no
    // caps or corner changes. polyline uses it for the closing line of a ring.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx < dy) {
        const bool swapped = y1 > y2;
        if (swapped) std::swap(y1, y2), std::swap(x1, x2);
        const int xinc = fixedDiv(x2 - x1, y2 - y1);
        int x = x1 * 1024;
        const int y = (y1 + 32) >> 6, ys = (y2 + 32) >> 6;
        if (y == ys) return;
        x += ((y * kOne) + (xinc > 0 ? 32 : 0) - y1) * xinc >> 6;
        // A swapped line was walked from its far end, so its last pixel is on the first row here:
        // in pixels, (2,4) to (0,0) ends on (0,0), while (0,0) to (2,4) ends on (1,3).
        if (swapped) {
            last_ = {x >> 16, y};
            lastDir_ = up;
        } else {
            last_ = {(x + (ys - y - 1) * xinc) >> 16, ys - 1};
            lastDir_ = down;
        }
        hasLast_ = true;
        lastAxisAligned_ = std::abs(xinc) < (1 << 14);
        return;
    }
    if (dx == 0) return;
    const bool swapped = x1 > x2;
    if (swapped) std::swap(x1, x2), std::swap(y1, y2);
    const int yinc = fixedDiv(y2 - y1, x2 - x1);
    int y = y1 * 1024;
    const int x = (x1 + 32) >> 6, xs = (x2 + 32) >> 6;
    if (x == xs) return;
    y += ((x * kOne) + (yinc > 0 ? 32 : 0) - x1) * yinc >> 6;
    if (swapped) {
        last_ = {x, y >> 16};
        lastDir_ = leftward;
    } else {
        last_ = {xs - 1, (y + (xs - x - 1) * yinc) >> 16};
        lastDir_ = rightward;
    }
    hasLast_ = true;
    lastAxisAligned_ = std::abs(yinc) < (1 << 14);
}

// Equal extents go the flat way and a line of no length sets nothing, so lineAlong never gets a1
// equal to a2, which would divide by zero. False means no pixel was set.
inline bool Hairline::line(const SolidPixels& to, int x1, int y1, int x2, int y2, int caps) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx < dy) return lineAlong<true>(to, y1, y2, x1, x2, caps);
    return dx != 0 && lineAlong<false>(to, x1, x2, y1, y2, caps);
}

// Along the major axis a (y for steep lines, x for flat ones) from a1 to a2, the minor
// coordinate m in 16.16 stepping by inc: the painter's dropout control at the joins.
template <bool steep>
bool Hairline::lineAlong(const SolidPixels& to, int a1, int a2, int m1, int m2, int caps) {
    const int mask = steep ? vertical : horizontal;
    int dir = steep ? down : rightward;
    const bool swapped = a1 > a2;
    if (swapped) {
        std::swap(a1, a2), std::swap(m1, m2);
        caps = swapCaps(caps);
        dir = steep ? up : leftward;
    }
    const int inc = fixedDiv(m2 - m1, a2 - a1);
    // 26.6 to 16.16 is a factor of 1024. From whole pixels that is 65536 in all, so pixel
    // coordinates have to stay within 32767 either way.
    int m = m1 * 1024;
    // True when the line before ran the opposite way along this axis; the line then gets a cap at
    // its own start, which after a swap is the a2 end.
    if ((lastDir_ ^ mask) == dir) caps |= swapped ? capEnd : capBegin;
    if (caps & capBegin) {
        a1 -= 32;
        m -= inc >> 1;
    }
    // Half a pixel more takes in the end pixel: from 0 to 3 pixels a2 is 192 and as becomes 3, but
    // with the cap a2 is 224 and as becomes 4, so pixel 3 is set too.
    if (caps & capEnd) a2 += 32;
    int a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
    const int round = inc > 0 ? 32 : 0;
    const auto major = [](const Pixel& p) { return steep ? p.y : p.x; };
    const auto minor = [](const Pixel& p) { return steep ? p.x : p.y; };
    const auto pixel = [](int major, int minor) { return steep ? Pixel{minor, major} : Pixel{major, minor}; };
    if ((caps & capBegin) && hasLast_ && major(last_) == a + 1) ++a;
    // Returning before any state changes keeps the last pixel and direction for the next line.
    if (a == as) return false;
    // Moves m from a1 to where the first step is sampled. From pixel (0,0) to (2,4) inc is 32768
    // and m becomes 16384, so rows 0 to 3 get columns 0, 0, 1, 1.
    m += ((a * kOne) + round - a1) * inc >> 6;
    Pixel first = pixel(a, m >> 16), last = pixel(as - 1, (m + (as - a - 1) * inc) >> 16);
    if (swapped) std::swap(first, last);
    const bool axisAligned = std::abs(inc) < (1 << 14);
    if (hasLast_) {
        const int dMajor = std::abs(major(last_) - major(first)), dMinor = std::abs(minor(last_) - minor(first));
        if (first.x == last_.x && first.y == last_.y) {
            // The pixel the line before ended on is not set twice.
            if (swapped) {
                --as;
            } else {
                ++a;
                m += inc;
            }
        } else if (lastDir_ != dir && (((axisAligned && lastAxisAligned_) && last_.x != first.x && last_.y != first.y) ||
                                       dMajor > 1 || dMinor > 1)) {
            // A gap at the corner: the line starts a pixel early.
            if (swapped) {
                // Right from (0,0) to (4,0) ends on (3,0), and up from (4,0) would begin on
                // (4,-1), touching only at a corner. Raising as from 0 to 1 adds (4,0).
                ++as;
            } else {
                --a;
                m -= inc;
            }
        } else if (lastDir_ == dir && dMinor <= 1 && dMajor > 1) {
            m += inc >> 1;
            last = pixel(major(last), swapped ? m >> 16 : (m + (as - a - 1) * inc) >> 16);
        }
    }
    lastDir_ = dir;
    lastAxisAligned_ = axisAligned;
    if (!steep && inc == 0) {
        // A row at once, of one pixel at least as below.
        if (as <= a + 1)
            to.dot(a, m >> 16);
        else
            to.span(m >> 16, a, as);
        last_ = last;
        hasLast_ = true;
        return true;
    }
    do {
        const Pixel p = pixel(a, m >> 16);
        to.dot(p.x, p.y);
        m += inc;
    } while (++a < as);
    last_ = last;
    hasLast_ = true;
    return true;
}

void Hairline::polyline(const SolidPixels& to, const Point* points, std::size_t count, bool squareEnds) {
    hasLast_ = false;
    lastDir_ = none;
    lastAxisAligned_ = false;
    if (count == 0) return;
    const Point start = points[0], end = points[count - 1];
    const bool closed = start == end;
    int caps = !closed && squareEnds ? capBegin : 0;
    // A ring starts as if its closing line had just been drawn, so its first join is treated like
    // the others. With two equal points that line has no length and nothing is remembered.
    if (closed) {
        const Point before = count > 2 ? points[count - 2] : end;
        lastPointOf(before.x * kOne, before.y * kOne, start.x * kOne, start.y * kOne);
    }
    Point p = start;
    for (std::size_t i = 1; i < count; ++i) {
        const Point q = points[i];
        if (!closed && squareEnds && i == count - 1) caps |= capEnd;
        // A line that set nothing leaves its start for the next.
        if (line(to, p.x * kOne, p.y * kOne, q.x * kOne, q.y * kOne, caps)) p = q;
        caps = 0;
    }
}

// --- the wide line along the axes ---

namespace {

constexpr int kMostAxisCoordinate = 1 << 24;

// floor(a / 2) for either sign.
int halfDown(int a) { return a >= 0 ? a / 2 : -((1 - a) / 2); }

enum Heading { east, south, west, north, nowhere };

Heading headingOf(Point a, Point b) {
    if (a.y == b.y && a.x != b.x) return a.x < b.x ? east : west;
    if (a.x == b.x && a.y != b.y) return a.y < b.y ? south : north;
    return nowhere;
}

// Whether the polyline turns a right angle from one heading to the next; false for straight on.
// A turn back answers nothing: the caller has refused it.
bool turns(Heading from, Heading to) { return (from - to) % 2 != 0; }

}  // namespace

bool AxisStroke::plan(const Point* points, std::size_t count, int width) {
    rects_.clear();
    box_ = QRect();
    if (count < 2 || width < 2 || width > kMostAxisCoordinate) return false;
    const auto within = [](Point p) {
        return p.x >= -kMostAxisCoordinate && p.x <= kMostAxisCoordinate && p.y >= -kMostAxisCoordinate &&
               p.y <= kMostAxisCoordinate;
    };
    const auto heading = [&](std::size_t i) { return headingOf(points[i], points[i + 1]); };
    if (!within(points[0])) return false;
    Heading before = nowhere;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Heading h = heading(i);
        // The i > 0 test matters: before is nowhere, 4, at first, and a first segment going west
        // would give (2 - 4 + 4) % 4 = 2 and be refused as a turn back.
        if (!within(points[i + 1]) || h == nowhere || (i > 0 && (h - before + 4) % 4 == 2)) return false;
        before = h;
    }
    const std::size_t segments = count - 1;
    // Coordinates doubled, so that half the width is whole.
    for (std::size_t i = 0; i < segments; ++i) {
        const Heading h = heading(i);
        const bool joinedBefore = i > 0 && turns(heading(i - 1), h);
        const bool joinedAfter = i + 1 < segments && turns(h, heading(i + 1));
        const Point a = points[i], b = points[i + 1];
        // In doubled units width is half the stroke's width, so both segments at a corner reach
        // over its whole square; an open end stops at its point.
        const int growBefore = joinedBefore ? width : 0, growAfter = joinedAfter ? width : 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        if (h == east || h == west) {
            const bool forward = h == east;
            left = 2 * std::min(a.x, b.x) - (forward ? growBefore : growAfter);
            right = 2 * std::max(a.x, b.x) + (forward ? growAfter : growBefore);
            top = 2 * a.y - width, bottom = 2 * a.y + width;
        } else {
            const bool forward = h == south;
            top = 2 * std::min(a.y, b.y) - (forward ? growBefore : growAfter);
            bottom = 2 * std::max(a.y, b.y) + (forward ? growAfter : growBefore);
            left = 2 * a.x - width, right = 2 * a.x + width;
        }
        // Columns whose centres lie in (left, right], rows whose centres lie in (top, bottom].
        const int firstColumn = halfDown(left - 1) + 1, endColumn = halfDown(right - 1) + 1;
        const int firstRow = halfDown(top - 1) + 1, endRow = halfDown(bottom - 1) + 1;
        if (firstColumn >= endColumn || firstRow >= endRow) continue;
        rects_.emplace_back(QPoint(firstColumn, firstRow), QPoint(endColumn - 1, endRow - 1));
        box_ |= rects_.back();
    }
    return true;
}

void AxisStroke::draw(const SolidPixels& to) const {
    // QRect's right and bottom are inclusive while span takes an exclusive end. A refused plan
    // leaves no rectangles, so nothing is drawn.
    for (const QRect& r : rects_)
        for (int y = r.top(); y <= r.bottom(); ++y) to.span(y, r.left(), r.right() + 1);
}

}  // namespace plat
