#pragma once
// The scan converter's fill of rings of screen points into a 1-bit image by scan lines: the edges are sorted once
// by their first row, rows that no edge crosses are passed over, and each row costs its
// crossings and the bytes of its spans. TscanFill keeps its lists between fills, so that
// they only grow.
//
// Pixel (x, y) is set when its centre (x + 0.5, y + 0.5) lies inside an odd number of rings
// (the alternate rule); each ring is closed by an edge from its last point to its first.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"
#include "platform/rect.h"
#include "style/i_style_spans.h"

class TscanFill {
public:
    // Sets the pixels of the rings that lie within clip (right and bottom outside), which
    // must lie within the image. polys holds the number of points of each ring; empty or a
    // single entry: all the points form one ring. Counts beyond the points end at the last
    // point. onSpan(y, first, last) hears of every span set: rows top to bottom, a row's
    // spans left to right; spans that meet are reported apart.
    template <class OnSpan>
    void fill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys, OnSpan&& onSpan);
    void fill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys) {
        fill(target, clip, a, polys, [](int, int, int) {});
    }
    // The spans fill would set, to onSpan alone: no image, so clip may be any box.
    template <class OnSpan>
    void spans(const plat::Rect& clip, const Tpoints& a, const TiList& polys, OnSpan&& onSpan);

private:
    // A non-horizontal edge over the pixel rows first .. last, with x at a row's centre.
    struct Edge {
        int first = 0, last = 0;
        double x0 = 0, y0 = 0, dxdy = 0;
        double xAt(int row) const { return x0 + (row + 0.5 - y0) * dxdy; }
    };
    // The edges of the rings that cross the centres of the clip's rows, by their first row;
    // false for none.
    bool start(const plat::Rect& clip, const Tpoints& a, const TiList& polys);
    void addRing(const TPoint* ring, std::size_t count, int top, int bottom);
    // The first pixel whose centre lies at or right of x, for x within the clip's columns.
    static int firstPixelFrom(double x) {
        const double v = x - 0.5;
        const int i = static_cast<int>(v);
        return i + (i < v);
    }

    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<double> xs_;
};

// Sets the pixels of the rings as TscanFill::fill does, with lists of its own.
void scanFill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys);

template <class OnSpan>
void TscanFill::fill(const TbitRows& target, const plat::Rect& clip, const Tpoints& a, const TiList& polys,
                     OnSpan&& onSpan) {
    const TbitSpans bits{target};
    spans(clip, a, polys, [&](int y, int first, int last) {
        bits.span(y, first, last);
        onSpan(y, first, last);
    });
}

template <class OnSpan>
void TscanFill::spans(const plat::Rect& clip, const Tpoints& a, const TiList& polys, OnSpan&& onSpan) {
    if (!start(clip, a, polys)) return;
    const double left = clip.left, right = clip.right;
    std::size_t next = 0, live = 0;
    for (int y = edges_[0].first; y < clip.bottom; ++y) {
        if (live == 0) {
            if (next == edges_.size()) break;
            y = std::max(y, edges_[next].first);
        }
        while (next < edges_.size() && edges_[next].first == y) active_[live++] = &edges_[next++];
        // The edges that end above the row leave; each crossing is sorted in as it comes, as
        // rows mostly cross two edges.
        std::size_t n = 0;
        for (std::size_t k = 0; k < live; ++k) {
            const Edge* e = active_[k];
            if (e->last < y) continue;
            active_[n] = e;
            const double x = e->xAt(y);
            std::size_t at = n++;
            for (; at > 0 && x < xs_[at - 1]; --at) xs_[at] = xs_[at - 1];
            xs_[at] = x;
        }
        live = n;
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            // Clamped to the clip before turning into pixels, which keeps them in range.
            const double from = std::max(xs_[i], left), to = std::min(xs_[i + 1], right);
            if (!(from < to)) continue;
            const int first = firstPixelFrom(from), end = firstPixelFrom(to);
            if (first >= end) continue;
            onSpan(y, first, end - 1);
        }
    }
}
