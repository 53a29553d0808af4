#pragma once
// Where the scan converter's spans go: a span is row y, columns first .. last (both
// inclusive). A clip of rectangles in bands cuts spans before they reach a sink; sinks write
// them into 32-bit pixel rows (solid or tinted) or 1-bit rows (set bits). Sinks trust their spans to
// lie within the pixels; the clip makes them so.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/i_base_round.h"
#include "platform/rect.h"

// 32-bit pixel rows: row y starts at bits + y * stride.
struct TpixelRows {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0, height = 0;
    std::uint32_t* row(int y) const { return bits + std::ptrdiff_t(y) * stride; }
};

// Sets the pixels of spans to one 32-bit value. Runs of map lines are mostly a few pixels
// long: they are set four at a time, the last four overlapping the others.
struct TsolidSpans {
    TpixelRows rows;
    std::uint32_t pixel = 0;
    void span(int y, int first, int last) const { setRun(rows.row(y), first, last, pixel); }
    static void setRun(std::uint32_t* row, int first, int last, std::uint32_t pixel) {
        const int count = last - first + 1;
        if (count <= 0) return;
        std::uint32_t* run = row + first;
        if (count < 4) {
            run[0] = pixel;
            run[count / 2] = pixel;
            run[count - 1] = pixel;
            return;
        }
        const std::array<std::uint32_t, 4> four{pixel, pixel, pixel, pixel};
        for (int i = 0; i + 4 < count; i += 4) std::memcpy(run + i, four.data(), sizeof four);
        std::memcpy(run + count - 4, four.data(), sizeof four);
    }
};

// Lays one colour over the pixels of spans at percent opacity (0..100), each channel
// rounded to the nearest: a tint, as the compositor's tint gives it, without a mask. The
// opacity becomes a level as the compositor's percentage blend makes it (50 % is 128).
struct TtintSpans {
    TpixelRows rows;
    std::uint32_t pixel = 0;  // the 32-bit pixel of the colour
    int percent = 50;
    void span(int y, int first, int last) const {
        std::uint32_t* run = rows.row(y);
        const std::uint32_t a = static_cast<std::uint32_t>(percentLevel(percent)), keep = 255 - a;
        const std::uint32_t r = (pixel >> 16 & 0xFF) * a, g = (pixel >> 8 & 0xFF) * a, b = (pixel & 0xFF) * a;
        for (int x = first; x <= last; ++x) {
            const std::uint32_t p = run[x];
            run[x] = 0xFF000000u | ((p >> 16 & 0xFF) * keep + r + 127) / 255 << 16 |
                     ((p >> 8 & 0xFF) * keep + g + 127) / 255 << 8 | ((p & 0xFF) * keep + b + 127) / 255;
        }
    }
};

// Rows of a 1-bit image, most significant bit first: row y starts at rows + y * rowBytes.
struct TbitRows {
    std::uint8_t* rows = nullptr;
    int rowBytes = 0;
};

// Sets the bits of spans.
struct TbitSpans {
    TbitRows target;
    void span(int y, int first, int last) const {
        if (first > last) return;
        std::uint8_t* row = target.rows + std::ptrdiff_t(y) * target.rowBytes;
        const int firstByte = first >> 3, lastByte = last >> 3;
        const std::uint8_t head = 0xFF >> (first & 7), tail = std::uint8_t(0xFF << (7 - (last & 7)));
        if (firstByte == lastByte) {
            row[firstByte] |= head & tail;
            return;
        }
        row[firstByte] |= head;
        std::fill(row + firstByte + 1, row + lastByte, std::uint8_t(0xFF));
        row[lastByte] |= tail;
    }
};

// A clip of rectangles (right and bottom outside) in bands from top to bottom, each band's
// rectangles left to right, as a region gives them, cut to the pixels.
class TspanClip {
public:
    // The same rectangles as before keep what was worked out from them.
    void set(const std::vector<plat::Rect>& rects) {
        if (rects == rects_) return;
        rects_ = rects;
        top_ = 0;
        bottom_ = -1;
        if (!rects_.empty()) {
            top_ = rects_.front().top;
            for (const plat::Rect& r : rects_) bottom_ = std::max(bottom_, r.bottom - 1);
        }
        oneRect_ = rects_.size() == 1;
        left_ = oneRect_ ? rects_[0].left : 0;
        right_ = oneRect_ ? rects_[0].right - 1 : -1;
    }
    // The rows and, for one rectangle, the columns spans can reach (inclusive).
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    bool oneRect() const { return oneRect_; }
    int left() const { return left_; }
    int right() const { return right_; }
    // The first rectangle that reaches row y or below.
    std::vector<plat::Rect>::const_iterator firstRectOf(int y) const {
        return std::lower_bound(rects_.begin(), rects_.end(), y, [](const plat::Rect& c, int row) { return c.bottom <= row; });
    }
    std::vector<plat::Rect>::const_iterator end() const { return rects_.end(); }
    // The parts of the span of row y (within top .. bottom) inside the clip, to the sink.
    template <class Sink>
    void span(int y, int first, int last, const Sink& sink) const {
        if (oneRect_) {
            sink.span(y, std::max(first, left_), std::min(last, right_));
            return;
        }
        // Only the rectangles of row y's band count.
        for (auto r = firstRectOf(y); r != rects_.end() && r->top <= y; ++r)
            sink.span(y, std::max(first, r->left), std::min(last, r->right - 1));
    }

private:
    std::vector<plat::Rect> rects_;
    int top_ = 0, bottom_ = -1;
    bool oneRect_ = false;
    int left_ = 0, right_ = -1;
};
