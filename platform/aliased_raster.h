#pragma once
// The toolkit painter's aliased odd-even polygon fill, its one-pixel solid lines and its wide
// solid lines along the axes, made again in its own fixed-point steps and written straight
// into the pixels of a 32- or 24-bit image, for the canvas's calls that would otherwise build
// a path, a pen and a brush for every small shape (and, on a 24-bit image, convert every
// span of a long one). Serves platform sources only.
//
// Rules:
// - The pixels set are the painter's to the pixel: the same 26.6 and 16.16 rounding, the
//   same rows and the same first and last pixel of every line (the painter's tests compare).
// - Callers draw only shapes that lie inside the target's box; nothing here clips.
// - The lists kept between calls only grow.
#include <QImage>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/edge_scan.h"
#include "platform/rect.h"

namespace plat {

// Opaque pixels of one colour into an RGB32, ARGB32 premultiplied or BGR888 image.
struct SolidPixels {
    std::uint8_t* bits = nullptr;
    qsizetype stride = 0;  // bytes from a row to the next
    int bytesPerPixel = 4;
    QRgb pixel = 0;        // 0xFFrrggbb
    // 24-bit: the pixel's bytes over and over, copied a run at a time.
    static constexpr int kRun = 32;
    std::array<std::uint8_t, 3 * kRun> run{};
    // Sets pixels first .. end - 1 of row y.
    void span(int y, int first, int end) const {
        std::uint8_t* row = bits + y * stride;
        if (bytesPerPixel == 4) {
            std::fill(reinterpret_cast<QRgb*>(row) + first, reinterpret_cast<QRgb*>(row) + end, pixel);
            return;
        }
        std::uint8_t* d = row + 3 * first;
        int n = end - first;
        for (; n >= kRun; n -= kRun, d += sizeof run) std::memcpy(d, run.data(), sizeof run);
        if (n > 0) copyRunStart(d, run.data(), 3 * std::size_t(n));
    }
    void dot(int x, int y) const {
        std::uint8_t* d = bits + y * stride + bytesPerPixel * x;
        if (bytesPerPixel == 4)
            std::memcpy(d, &pixel, 4);
        else
            std::memcpy(d, run.data(), 3);
    }

private:
    // Bytes at .. at + size - 1 of a run copied to the same place after d.
    template <std::size_t size>
    static void piece(std::uint8_t* d, const std::uint8_t* run, std::size_t at) {
        std::memcpy(d + at, run + at, size);
    }
    // The first n bytes of a run (n up to a whole run) copied in at most three pieces of a
    // size fixed at compile time, the last overlapping those before at the same place in the
    // run, in place of a copy of a length known only now.
    static void copyRunStart(std::uint8_t* d, const std::uint8_t* run, std::size_t n) {
        if (n >= 32) {
            piece<32>(d, run, 0);
            if (n > 64) piece<32>(d, run, 32);
            piece<32>(d, run, n - 32);
        } else if (n >= 16) {
            piece<16>(d, run, 0);
            piece<16>(d, run, n - 16);
        } else if (n >= 8) {
            piece<8>(d, run, 0);
            piece<8>(d, run, n - 8);
        } else if (n >= 4) {
            piece<4>(d, run, 0);
            piece<4>(d, run, n - 4);
        } else {
            for (std::size_t i = 0; i < n; ++i) d[i] = run[i];
        }
    }
};

// The pixels of the image in the colour; none (bits null) for other formats.
SolidPixels solidPixelsOf(QImage& image, QRgb pixel);

// The painter's fill of polygons by the odd-even rule with no pen: parts of consecutive
// points, each closed back to its first; parts of fewer than two points add nothing.
class AliasedFill {
public:
    void fill(const SolidPixels& to, const Point* points, const int* counts, std::size_t parts,
              std::size_t pointCount);

    // The edges of the ring of n points, closed back to its first, added to the scan's.
    static void addRing(EdgeScan& scan, const Point* ring, std::size_t n);

private:
    EdgeScan scan_;
};

// The painter's polyline of a solid pen one pixel wide: square ends unless flat, and the
// first and last pixel of each line chosen as the painter chooses them at corners.
class Hairline {
public:
    void polyline(const SolidPixels& to, const Point* points, std::size_t count, bool squareEnds);

private:
    enum Caps { capBegin = 1, capEnd = 2 };
    enum Direction { none = 0, down = 1, up = 2, rightward = 4, leftward = 8, vertical = 3, horizontal = 12 };
    struct Pixel {
        int x = 0, y = 0;
    };
    // One line in 26.6 coordinates; whether it set any pixel.
    bool line(const SolidPixels& to, int x1, int y1, int x2, int y2, int caps);
    // The line along its major axis, y when steep, x otherwise, with m the other coordinate.
    template <bool steep>
    bool lineAlong(const SolidPixels& to, int a1, int a2, int m1, int m2, int caps);
    // The last pixel and direction of the line, as line would leave them.
    void lastPointOf(int x1, int y1, int x2, int y2);

    Pixel last_;
    bool hasLast_ = false;
    int lastDir_ = none;
    bool lastAxisAligned_ = false;
};

// The painter's stroke of a solid pen two or more pixels wide with flat ends and mitred joins
// along a polyline whose segments run along the axes and turn at right angles (one that ends
// where it starts is not joined there: both ends stay flat): the rectangle of each segment,
// grown by half the width at its turns, as the pixels whose centres it holds (a centre on an
// edge counts on the right and bottom sides, not on the left and top ones).
class AxisStroke {
public:
    // The pixels of the polyline; false for one the painter strokes otherwise: a segment off
    // the axes or of no length, a turn back, fewer than two points, coordinates or a width
    // beyond 2^24.
    bool plan(const Point* points, std::size_t count, int width);
    // What the last plan holds: its pixels' box, and setting them.
    const QRect& box() const { return box_; }
    void draw(const SolidPixels& to) const;

private:
    std::vector<QRect> rects_;
    QRect box_;
};

}  // namespace plat
