#pragma once
// Solid lines of the scan converter, set straight into 32-bit pixels: wide lines with round
// joins as the spans of their bands and discs, hairlines along the axes as runs. A general
// stroker flattens a curve for every round join of a wide line, which costs far more than
// the few pixels of a map line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "style/i_style_spans.h"

// Wide lines set the pixels whose centres lie within half the width of a polyline: each
// segment a band with flat ends, a disc at every inner vertex (round joins) and, with
// roundEnds, at both ends. Hairlines along an axis set every pixel from end to end. Only
// pixels inside the clip are set. A segment's pixels are worked out from its start, so a
// segment sets the same pixels wherever it lies. Hairlines down a column are held and set
// together by flush, which meets the clip's rectangles once for all of them; all else is set
// at once, but for the stamps of masked stores, held for flush likewise.
class TwideLines {
public:
    // With masked stores where the processor has them (see maskedStores), one store a run of
    // up to eight pixels; without, stores of four, two and one pixels that may overlap.
    TwideLines();
    explicit TwideLines(bool masked);
    ~TwideLines();
    // Whether the processor has the masked stores of eight 32-bit lanes.
    static bool maskedStores();

    // Sets up the fill for a pen on the pixels inside the clip's rectangles (cut to the
    // pixels, in bands); what stays the same since the last call, the clip and the shapes
    // of the width, is kept.
    void prepare(const TpixelRows& pixels, const std::vector<plat::Rect>& clip, int width, bool roundEnds,
                 std::uint32_t pixel);

    // A short segment wholly inside a one-rectangle clip takes its stamp's stores; the others
    // are cut to the clip.
    void draw(const plat::Point* points, std::size_t count);
    // The same polyline passed point by point, as a walk along a chain finds it: moveTo its
    // first point, lineTo each of the others, endPath once after the last. Each segment is
    // set as soon as the point after it shows whether it ends in a join. The calls with a
    // path keep its state where the caller holds it; the others keep their own.
    struct Path {
        plat::Point first, before, last;  // its first point and its last two
        bool beforeInside = false, lastInside = false;  // whether those lie inside (see inside)
        std::size_t points = 0;
    };
    void moveTo(Path& path, const plat::Point& p) const {
        path.first = path.last = p;
        path.lastInside = inside(p);
        path.points = 1;
    }
    void lineTo(Path& path, const plat::Point& p) {
        if (path.points >= 2) segment(path.before, path.last, true, path.beforeInside && path.lastInside);
        path.before = path.last;
        path.beforeInside = path.lastInside;
        path.last = p;
        path.lastInside = inside(p);
        ++path.points;
    }
    void endPath(Path& path) {
        if (path.points >= 2) {
            segment(path.before, path.last, roundEnds_, path.beforeInside && path.lastInside);
            if (roundEnds_) disc(path.first);
        }
        path.points = 0;
    }
    void moveTo(const plat::Point& p) { moveTo(path_, p); }
    void lineTo(const plat::Point& p) { lineTo(path_, p); }
    void endPath() { endPath(path_); }
    // Sets the hairlines and stamps held; before the next prepare.
    void flush();
    // A hairline from a to b when it runs along an axis; false, nothing drawn, for others.
    // One down a column is held for flush.
    bool axisHairline(const plat::Point& a, const plat::Point& b);
    // The pixel at a point inside the image, clip or no clip.
    void pixel(const plat::Point& at) {
        if (at.x >= 0 && at.x < pixels_.width && at.y >= 0 && at.y < pixels_.height) pixels_.row(at.y)[at.x] = solid_.pixel;
    }

    // The pixels of one row, as columns.
    struct Span {
        int first = 0, last = -1;
    };
    // A row's span of pixels, row and columns from a point's.
    struct Run {
        std::int16_t row = 0, first = 0, last = -1;
    };
    // The bounds that a band's rows and columns are kept to, from its start's.
    struct Limits {
        double rowLow, rowHigh, columnLow, columnHigh;
    };
    // A stamp of masked stores held for flush: its stores and the pixel of its start.
    struct HeldStamp {
        std::uint32_t storesFrom = 0, stores = 0;
        std::uint32_t* image = nullptr;
    };

private:
    // The stores that set a run: of four, two and one pixels.
    enum StoreSize { kFour, kTwo, kOne, kSizes };
    // The runs of a short segment and of the disc at its end, kept once worked out.
    struct Stamp {
        std::int8_t top = 0, bottom = 0, left = 0, right = 0;  // the rows and columns all runs lie in
        bool ready = false;
        // Its runs as stores of each size from the start's pixel, in pixels, for the rows of
        // Shapes::storesStride; they are worked out again for other images.
        bool storesReady = false;
        std::uint16_t count = 0;                 // its runs in Shapes::runs, from first
        std::array<std::uint16_t, kSizes> stores{};  // of each size in whole turns, one size after the other
        std::uint16_t masked = 0;                // or the masked stores' offsets and lanes, two each, in fours
        std::uint32_t storesFrom = 0;            // the first in Shapes::stores
        std::uint32_t first = 0;
    };
    // What the pixels of a width's lines are made of, the same for every line of that width.
    struct Shapes {
        int width = 0;
        double half = 0;
        int discTop = 0;                  // the first row of a disc, from its centre's
        int discLeft = 0, discRight = 0;  // columns from its centre's that hold all its pixels
        std::vector<Span> discRows;
        // Segments of up to kShort pixels along each axis, without and with the disc of their end.
        std::vector<Stamp> stamps;
        std::vector<Run> runs;
        // The stores of the stamps, for rows of storesStride pixels.
        std::vector<std::int32_t> stores;
        std::ptrdiff_t storesStride = 0;
    };
    // A hairline held for flush: its column and its rows within the clip's (inclusive).
    struct Column {
        int x = 0, first = 0, last = 0;
    };
    static constexpr int kShort = 16, kSide = 2 * kShort + 1;
    static constexpr int kLanes = 8;  // of a masked store
    // The hairlines held at most.
    static constexpr std::size_t kHeldMost = 16384;
    // The stamps of masked stores held at most: those of a few map lines, set together so
    // that each does not take a call of its own.
    static constexpr std::size_t kHeldStamps = 256;
    // Wider lines are rare: their segments are worked out one by one.
    static constexpr int kStampWidths = 16;

    // Whether a point lies so far inside a one-rectangle clip that every pixel of a stamp from
    // it to another such point does: then no stamp of the segment needs its own test.
    bool inside(const plat::Point& p) const {
        return static_cast<unsigned>(p.x) - static_cast<unsigned>(inner_.left) < inner_.columns &&
               static_cast<unsigned>(p.y) - static_cast<unsigned>(inner_.top) < inner_.rows;
    }
    // Sets the segment from a to b, with the disc at b where endDisc; inside when both ends are.
    // A short segment inside whose stamp has its stores sets them here; the others are
    // segmentCut's.
    void segment(const plat::Point& a, const plat::Point& b, bool endDisc, bool inside) {
        if (inside && stamped_) {
            // Points inside lie within the image, so their differences cannot overflow.
            const int dx = b.x - a.x, dy = b.y - a.y;
            if (static_cast<unsigned>(dx + kShort) <= 2 * kShort && static_cast<unsigned>(dy + kShort) <= 2 * kShort) {
                const Stamp& s = shapes_->stamps[stampIndex(dx, dy, endDisc)];
                if (s.storesReady) {
                    setStores(s, pixels_.row(a.y) + a.x);
                    return;
                }
            }
        }
        segmentCut(a, b, endDisc, inside);
    }
    void segmentCut(plat::Point a, plat::Point b, bool endDisc, bool inside);
    static int stampIndex(int dx, int dy, bool endDisc) { return ((dy + kShort) * kSide + dx + kShort) * 2 + (endDisc ? 1 : 0); }
    void setInner(int width);
    Shapes& shapesOf(int width);
    inline Stamp& stampOf(int dx, int dy, bool endDisc);
    void makeStamp(Stamp& s, int dx, int dy, bool endDisc);
    // Sets a stamp's pixels that lie inside the clip.
    void cut(const plat::Point& at, const Stamp& s);
    void makeStores(Stamp& s);
    // Sets a stamp's pixels from its stores, image at the start's pixel, or holds a stamp of
    // masked stores for flush: as many stores of each size as the stamp has, so that a narrow
    // pen's few pixels take few; stores of four four at a time and the others two, as
    // makeStores fills their counts.
    void setStores(const Stamp& s, std::uint32_t* image) {
        if (masked_) {
            if (heldCount_ == kHeldStamps) setHeldStamps();
            heldStamps_[heldCount_++] = {s.storesFrom, s.masked, image};
            return;
        }
        using Four = std::uint32_t __attribute__((vector_size(16)));
        using Two = std::uint32_t __attribute__((vector_size(8)));
        const std::uint32_t pixel = solid_.pixel;
        const Four four = Four{} + pixel;
        const Two two = Two{} + pixel;
        const std::int32_t* at = shapes_->stores.data() + s.storesFrom;
        for (const std::int32_t* const end = at + s.stores[kFour]; at != end; at += 4) {
            std::memcpy(image + at[0], &four, sizeof four);
            std::memcpy(image + at[1], &four, sizeof four);
            std::memcpy(image + at[2], &four, sizeof four);
            std::memcpy(image + at[3], &four, sizeof four);
        }
        for (const std::int32_t* const end = at + s.stores[kTwo]; at != end; at += 2) {
            std::memcpy(image + at[0], &two, sizeof two);
            std::memcpy(image + at[1], &two, sizeof two);
        }
        for (const std::int32_t* const end = at + s.stores[kOne]; at != end; at += 2) image[at[0]] = image[at[1]] = pixel;
    }
    void setHeldStamps();
    void band(const plat::Point& a, const plat::Point& b);
    void disc(const plat::Point& c);
    inline void fill(int y, int first, int last);
    void setColumns();
    // The rows from first to last that can take pixels.
    inline int top(double first) const;
    inline int bottom(double last) const;

    bool masked_ = false;
    TpixelRows pixels_;
    TsolidSpans solid_;
    bool roundEnds_ = false;
    TspanClip clip_;
    // The rectangle of points that inside takes: its corner and its columns and rows, none
    // where the clip is not one rectangle or too small.
    struct Inner {
        int left = 0, top = 0;
        unsigned columns = 0, rows = 0;
    };
    Inner inner_;
    Path path_;  // of the calls without a path
    // The shapes of the pen's width; those of narrow widths are kept for the next pens.
    int width_ = 0;
    Shapes* shapes_ = nullptr;
    bool stamped_ = false;  // the shapes have stamps
    std::array<std::unique_ptr<Shapes>, kStampWidths + 1> narrow_;
    std::unique_ptr<Shapes> wide_;
    std::vector<Column> columns_;
    std::array<HeldStamp, kHeldStamps> heldStamps_;
    std::size_t heldCount_ = 0;
};
