#pragma once
// The region map (TrgnMap) of the polybrush: between the pixels of a stroke and its outline.
//
// - Masks are 1-bit: index 1 white (painted), 0 black; the leftmost pixel of a byte is its top
//   bit. MaskToRgn gives the region of the white pixels, each row run grown by one pixel right
//   and down, so that tracing follows the pixel-edge outline of the mask: a block of columns
//   a..b and rows p..q traces as the ring through (a, p), (b + 1, p), (b + 1, q + 1), (a, q + 1).
// - RgnToXY traces a region into closed rings of pixel points on a 1-bit canvas, which it
//   overwrites (a region reaching past the canvas's right or bottom edge, as a mask painted to
//   its edge gives, is traced whole on a larger one). Each ring runs clockwise on the screen
//   (right along its top first); rings come in the order their top-left pixel is met: the outer
//   boundary of the topmost part first, a hole after the ring round it. A walk that reaches a
//   dead end (a lone pixel, pixels meeting only at corners) or has not come back after four
//   steps a pixel of the region's box is dropped, as is a ring of fewer than four points.
// - The neighbour bitmap is 32-bit: object i is filled with the code i + 1 in a pixel's low 24
//   bits, 0 where there is none; objects from index 16,777,215 up are not painted (their code
//   would wrap). Later fills cover earlier ones.
#include <optional>

#include "foundation/i_base_records.h"
#include "platform/bitmap.h"
#include "platform/mono_region.h"
#include "platform/region.h"
#include "style/i_style_scanfill.h"

class TrgnMap {
public:
    static constexpr int kNoCode = 16777215;  // the first index whose code does not fit

    // The region of the mask's white pixels; none when there are none or mono is not 1-bit.
    std::optional<plat::MonoRegion> MaskToRgn(const plat::Bitmap& mono) const;
    // Traces r into xy on mono. False, xy untouched, when r is missing, its box is empty or mono
    // is not 1-bit; else true (xy may then be empty).
    bool RgnToXY(plat::Bitmap& mono, const plat::MonoRegion* r, TpolyPoints& xy) const;
    bool RgnToXY(plat::Bitmap& mono, const plat::Region* r, TpolyPoints& xy) const;

    // The neighbour bitmap all black (no object).
    static void clearCodes(plat::Bitmap& bm);
    // Fills the rings a (point counts in polys; empty or one entry: one ring, alternate rule)
    // of object index with its code; false, nothing painted, for an index without a code or a
    // bitmap that is not 32-bit.
    bool paintCode(plat::Bitmap& bm, const Tpoints& a, const TiList& polys, int index);
    // The index of the object painted at the pixel; -1 for none or a pixel outside.
    static int objectAt(const plat::Bitmap& bm, int x, int y);

private:
    TscanFill fill_;
};
