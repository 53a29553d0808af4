/*
 * Turns one ellipse drawing into a list of pixel offsets with colour and transparency, then
 * replays that list at each point without drawing again. A call of take compares the canvas's pen,
 * brush and radius with the stored key and rebuilds the list only on a difference. It must have
 * returned true before lay is called, since lay uses whatever list is stored.
 */
#include "raster/i_Draw_stamp.h"

#include <algorithm>

#include "platform/bitmap.h"

bool TpointStamp::take(const plat::Canvas& canvas, int r) {
    if (canvas.pen().style != plat::PenStyle::Solid && canvas.pen().style != plat::PenStyle::Clear) return false;
    const Tkey key{canvas.pen(), canvas.brushStyle(), canvas.brushColour(), canvas.hatchBackground(), r};
    if (key == key_) return true;
    key_ = key;
    pixels_.clear();
    // Drawn on white and on black: where the two agree the circle covers the pixel, where
    // they differ by 255 it leaves it, and between it blends.
    const int side = 2 * r + 2 * (key.pen.width + 2) + 1, c = side / 2;
    const auto drawn = [&](int background) {
        plat::Bitmap bm(side, side);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(background);
        plat::Canvas on(bm);
        on.setPen(key.pen);
        on.setBrushStyle(key.brush);
        on.setBrushColour(key.brushColour);
        on.setHatchBackground(key.hatchBackground);
        on.ellipse({c - r, c - r, c + r, c + r});
        return bm;
    };
    const plat::Bitmap onWhite = drawn(0xFFFFFF), onBlack = drawn(0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int w = onWhite.pixel(x, y), b = onBlack.pixel(x, y);
            // Both backgrounds came through unchanged, so the circle does not touch this pixel.
            if (w == 0xFFFFFF && b == 0) continue;
            Tpixel p{x - c, y - c, plat::Canvas::pixelOf(b) & 0xFFFFFFu, {}};
            // Colour values hold red, green and blue from the low byte up.
            for (int k = 0; k < 3; ++k) p.keep[k] = std::uint8_t((w >> (8 * k) & 0xFF) - (b >> (8 * k) & 0xFF));
            pixels_.push_back(p);
        }
    return true;
}

void TpointStamp::layPixel(std::uint32_t* row, int x, const Tpixel& p) const {
    std::uint32_t& target = row[x];
    if ((p.keep[0] | p.keep[1] | p.keep[2]) == 0) {
        target = 0xFF000000u | p.ink;
        return;
    }
    std::uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {  // red, green, blue: from the third byte of a pixel down
        const int shift = 16 - 8 * k;
        const std::uint32_t under = target >> shift & 0xFF, ink = p.ink >> shift & 0xFF;
        // Adding 127 rounds the division to nearest, and the cap stops a channel spilling into its
        // neighbour. Ink 128 over 200 with keep 127 gives 128 + 100 = 228.
        out |= std::min<std::uint32_t>(255, ink + (under * p.keep[k] + 127) / 255) << shift;
    }
    target = out;
}

void TpointStamp::lay(const plat::Canvas::DirectPixels& pixels, int x, int y) {
    if (!pixels.whole) clip_.set(*pixels.clip);
    for (const Tpixel& p : pixels_) {
        const int px = x + p.dx, py = y + p.dy;
        // Near the surface's edge part of the circle falls outside the memory.
        if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) continue;
        std::uint32_t* row = pixels.bits + std::ptrdiff_t(py) * pixels.stride;
        if (pixels.whole) {
            layPixel(row, px, p);
            continue;
        }
        if (py < clip_.top() || py > clip_.bottom()) continue;
        struct Sink {
            const TpointStamp& stamp;
            std::uint32_t* row;
            const Tpixel& p;
            void span(int, int first, int last) const {
                if (first <= last) stamp.layPixel(row, first, p);
            }
        };
        // The pixel goes through the clip as a run of one, and reaches layPixel only if the clip
        // lets it through.
        clip_.span(py, px, px, Sink{*this, row, p});
    }
}
