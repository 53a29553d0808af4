#pragma once
// What the controller hands a brush stroke to: the 1-bit stroke mask (TmonoMask, widget-free)
// and the front of the polybrush engine (TbrushEngine), which the drawing tier's TRgnJoin
// implements on bitmaps and regions; the host gives the controller its engine (TrgnUI::j).
//
// Masks are 1-bit: a set bit is painted (white); rows of rowBytes bytes (a multiple of 4), the
// leftmost pixel of a byte its top bit.
#include <cstdint>
#include <vector>

#include "foundation/i_base_records.h"
#include "style/i_style_spans.h"

class TgobArray;
class Tview;

struct TmonoMask {
    int width = 0, height = 0, rowBytes = 0;
    std::vector<std::uint8_t> bits;

    // The size, all pixels clear.
    void reset(int w, int h) {
        width = w, height = h;
        rowBytes = (w + 31) / 32 * 4;
        bits.assign(std::size_t(rowBytes) * std::size_t(h), 0);
    }
    TbitRows rows() { return {bits.data(), rowBytes}; }
    bool at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        return (bits[std::size_t(y) * std::size_t(rowBytes) + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

class TbrushEngine {
public:
    virtual ~TbrushEngine() = default;
    // The stroke (mode 1 new, 3 erase, 4 modify) as polygon edits of g; see TRgnJoin::add.
    virtual int add(TgobArray& g, const Tview& view, const TmonoMask& mono, int addMode) = 0;
    // The new style given to the polygon at the press point; its index, or -1.
    virtual int applyNewStyle(TgobArray& g) = 0;
    // The snap tool's line from the press point by (dx, dy): the polygon under its start
    // snapped onto the one under its end, or onto all round it; true when anything moved.
    virtual bool snap(TgobArray& g, double dx, double dy, bool justNearEdge) = 0;
    // The extra polygons the last stroke made.
    virtual const TiList& madeIds() const = 0;
};
