/*
 * Works on the packed bits of 1-bit bitmaps through their row pointers. The fill keeps a stack of
 * seed pixels, widens each to a horizontal run and seeds the rows above and below it; the combine
 * goes by whole bytes and finishes the odd pixels singly.
 */
#include "platform/mono_pixels.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

namespace {

// The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
int bitAt(const std::uint8_t* row, int x) { return row[x >> 3] >> (7 - (x & 7)) & 1; }

void setBit(std::uint8_t* row, int x, int value) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = value ? row[x >> 3] | bit : row[x >> 3] & static_cast<std::uint8_t>(~bit);
}

}  // namespace

bool borderFill(Bitmap& bitmap, int x, int y, int border, int fill) {
    const int width = bitmap.width(), height = bitmap.height();
    if (bitmap.pixelFormat() != PixelFormat::pf1bit || x < 0 || y < 0 || x >= width || y >= height) return false;
    std::vector<std::uint8_t*> rows;
    for (int r = 0; r < height; ++r) rows.push_back(bitmap.scanLine(r));
    // Reduced to 0 or 1 so that they compare with what bitAt returns.
    border = border != 0, fill = fill != 0;
    if (bitAt(rows[y], x) == border) return false;
    // Filling with the border index closes each pixel it fills; another index needs a record.
    std::vector<bool> done(fill == border ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Without the record, pixels filled with the non-border index would still look open and the
    // loop would not end.
    const auto open = [&](int px, int py) {
        return bitAt(rows[py], px) != border && (done.empty() || !done[static_cast<std::size_t>(py) * width + px]);
    };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        // An earlier run may have filled this seed since it was pushed.
        if (!open(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        while (right + 1 < width && open(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            if (!done.empty()) done[static_cast<std::size_t>(sy) * width + px] = true;
            setBit(rows[sy], px, fill);
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height) continue;
            // Pushes one seed for each open stretch under the run, at its first pixel; the stretch
            // may reach further on both sides once it is popped.
            for (int px = left; px <= right; ++px)
                if (open(px, ny) && (px == left || !open(px - 1, ny))) seeds.push_back({px, ny});
        }
    }
    return true;
}

void xorCombine(Bitmap& target, const Bitmap& source) {
    if (target.pixelFormat() != PixelFormat::pf1bit || source.pixelFormat() != PixelFormat::pf1bit) return;
    const int width = std::min(target.width(), source.width()), height = std::min(target.height(), source.height());
    const int whole = width / 8;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* to = target.scanLine(y);
        const std::uint8_t* from = source.scanLine(y);
        for (int i = 0; i < whole; ++i) to[i] ^= from[i];
        // The last width % 8 pixels go singly, so target's bits beyond the shared width keep their
        // values: for 19 pixels, 16 to 18.
        for (int x = whole * 8; x < width; ++x) setBit(to, x, bitAt(to, x) ^ bitAt(from, x));
    }
}

}  // namespace plat
