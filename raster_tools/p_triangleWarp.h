#pragma once
// The stretches' triangle copier: each target pixel whose centre lies in a target triangle
// (edges in) takes the source pixel under the affine image of that centre (the map taking
// target corner k to source corner k); centres that fall outside the source pixels held leave
// their pixels. Targets are bands of rows of a larger image; sources are boxes of a larger
// image, so that a stretch can be worked band by band reading only the source box a band needs.
//
// Rules:
// - 8-bit pixels are copied as indexes, or expanded through the source's palette into 24-bit
//   pixels; 24-bit pixels are copied as they are, or with red and blue exchanged. One pixel of the target
//   is written per centre covered, one read of the source per pixel: no colour is blended.
// - Spans whose ends lie inside the held source by more than the rounding their steps can add
//   up to are copied unchecked; others test every pixel.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/rect.h"
#include "raster_tools/p_calibMath.h"

// How a source pixel becomes a target pixel.
struct TpixelCopy {
    enum Kind { indexes, throughPalette, colours, coloursTurned } kind = indexes;
    // the three bytes of each index's colour in the target's order, and one to spare
    std::array<std::array<std::uint8_t, 4>, 256> palette{};

    // The copy from a source of that format into a target of that format, whose 24-bit pixels
    // are red first when redFirst (as a TIFF stores them), else blue first (as a bitmap
    // holds them); false for pairs not copied so (only 8 to 8, 8 to 24 and 24 to 24 bits are).
    static bool of(plat::PixelFormat source, plat::PixelFormat target, const std::vector<int>& colours, bool redFirst,
                   TpixelCopy& copy);
    int targetBytes() const { return kind == indexes ? 1 : 3; }
};

// The rows of a source holding the pixels of `box` of its image from its top-left, taken once
// for all the triangles warped from it.
struct TsourceRows {
    TsourceRows(const plat::Bitmap& source, const plat::Rect& box);
    // The rows of a decoder's lock of the box.
    TsourceRows(const plat::ImageLock& lock, const plat::Rect& box);
    plat::Rect box;
    int right = 0, lower = 0;  // the ends of the pixels held
    std::vector<const std::uint8_t*> lines;
};

// Rows top to top + lines.size() - 1 of a target image `width` pixels wide, of which the
// columns left to right - 1 are written (all of them unless narrowed).
struct TbandRows {
    int width = 0, top = 0;
    int left = 0, right = 0;
    std::vector<std::uint8_t*> lines;
    // The rows of a bitmap standing for the image rows from top on.
    static TbandRows of(plat::Bitmap& band, int top, int rows);
    // `rows` rows `stride` bytes apart from data.
    static TbandRows of(std::uint8_t* data, std::size_t stride, int width, int top, int rows);
};

// The triangle's part of the band copied from the source.
void warpTriangle(const TsourceRows& source, TbandRows& target, const TwarpTriangle& t, const TpixelCopy& copy);

// The source pixels that the part of the triangle within the target area reads, a pixel
// wider all round, within the image of w x h pixels; empty when none.
plat::Rect sourceBoxOf(const TwarpTriangle& t, const plat::Rect& area, int w, int h);

// The first and last target rows whose centres a triangle may cover.
struct TtriangleRows {
    int first = 0, last = -1;
};
TtriangleRows rowsOf(const TwarpTriangle& t);
