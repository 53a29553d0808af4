/*
 * Copies a sprite once into a form that is quick to mix, then lays it into canvas memory as often
 * as wanted. take must come first, since lay and prefetch work from its pixels and row ranges;
 * before it the stamp is empty and lays nothing. lay has a short route for a sprite wholly inside
 * an unclipped bitmap and a row-by-row route for the rest, and both end in mix. The stamp keeps no
 * link to the bitmap it was taken from.
 */
#include "style/i_sprite_stamp.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"

void TspriteStamp::take(const plat::Bitmap& sprite) {
    width_ = sprite.width();
    height_ = sprite.height();
    pixels_.resize(std::size_t(width_) * std::size_t(height_));
    first_.assign(std::size_t(height_), 0);
    // First 0 with last -1 marks a row as empty, and assigning also wipes the ranges of an earlier
    // sprite.
    last_.assign(std::size_t(height_), -1);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* line = sprite.scanLine(y);
        Tpixel* row = pixels_.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t ink = 0;
            std::memcpy(&ink, line + 4 * x, 4);
            row[x] = {ink, 255 - (ink >> 24)};
            if (ink == 0) continue;
            // True only at the row's first pixel with ink: pixels at 5 and 8 turn the range 0, -1
            // into 5, 5 and then 5, 8.
            if (first_[y] > last_[y]) first_[y] = x;
            last_[y] = x;
        }
    }
}

void TspriteStamp::mix(std::uint32_t* target, const Tpixel* sprite, int count) {
    // Red and blue side by side in 16-bit lanes, green alone: no lane overflows its 16 bits.
    constexpr std::uint32_t kLanes = 0x00FF00FF, kHalf = 0x00800080, kCarry = 0x01000100;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t under = target[x], ink = sprite[x].ink, keep = sprite[x].keep;
        // The added half and the second shift divide by 255 with rounding: 200 times keep 128 is
        // 25600, and (25728 + 100) >> 8 gives 100. An empty pixel inside a row has keep 255 and
        // returns the colour below exactly.
        std::uint32_t rb = (under & kLanes) * keep + kHalf, g = (under >> 8 & 0xFF) * keep + 128;
        rb = ((rb + (rb >> 8 & kLanes)) >> 8 & kLanes) + (ink & kLanes);
        g = ((g + (g >> 8)) >> 8) + (ink >> 8 & 0xFF);
        // Sums above 255 have their ninth bit set: they become 255.
        rb = (rb | ((rb & kCarry) >> 8) * 0xFF) & kLanes;
        // A sum of 300 has bit 8 set, so 255 is or-ed in and the mask leaves 255.
        g = (g | (g >> 8) * 0xFF) & 0xFF;
        target[x] = 0xFF000000u | rb | g << 8;
    }
}

void TspriteStamp::lay(const plat::Canvas::DirectPixels& pixels, int left, int top) {
    // The sizes are subtracted instead of adding to left and top, which could overflow for a far
    // sprite.
    if (pixels.whole && left >= 0 && top >= 0 && left <= pixels.width - width_ && top <= pixels.height - height_) {
        // Wholly inside: each row from its first to its last pixel that is not empty.
        for (int r = 0; r < height_; ++r) {
            // An empty row gives a count of 0.
            const int first = first_[std::size_t(r)], count = last_[std::size_t(r)] - first + 1;
            if (count <= 0) continue;
            mix(pixels.bits + std::ptrdiff_t(top + r) * pixels.stride + left + first,
                pixels_.data() + std::size_t(r) * std::size_t(width_) + first, count);
        }
        return;
    }
    if (!pixels.whole) clip_.set(*pixels.clip);
    // Worked out wide: a far sprite's edges may lie beyond the range of int.
    const std::int64_t firstRow = std::max<std::int64_t>(top, 0);
    const std::int64_t endRow = std::min<std::int64_t>(std::int64_t(top) + height_, pixels.height);
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        // The clip's bottom row still belongs to it.
        if (!pixels.whole && (y < clip_.top() || y > clip_.bottom())) continue;
        const std::size_t r = std::size_t(y - top);
        const Tpixel* sprite = pixels_.data() + r * std::size_t(width_);
        // The row's pixels within the bitmap, without the empty ones at either end.
        const std::int64_t from = std::max<std::int64_t>(first_[r], -std::int64_t(left));
        const std::int64_t to = std::min<std::int64_t>(last_[r], std::int64_t(pixels.width) - 1 - left);
        if (from > to) continue;
        // Cutting at the bitmap's edge can expose empty pixels inside the row, so the ends are
        // trimmed again; otherwise mix would set the fourth byte of pixels that should stay
        // untouched.
        int first = int(from), last = int(to);
        while (first <= last && sprite[first].ink == 0) ++first;
        while (last >= first && sprite[last].ink == 0) --last;
        if (first > last) continue;
        std::uint32_t* row = pixels.bits + std::ptrdiff_t(y) * pixels.stride;
        const int x = left + first;  // within the bitmap
        if (pixels.whole) {
            mix(row + x, sprite + first, last - first + 1);
            continue;
        }
        struct Sink {
            std::uint32_t* row;
            const Tpixel* sprite;
            int left;  // the column of the sprite's pixel 0
            // a and b are bitmap columns, both included; subtracting left leads back to the
            // sprite's column.
            void span(int, int a, int b) const {
                if (a <= b) mix(row + a, sprite + (a - left), b - a + 1);
            }
        };
        clip_.span(int(y), x, left + last, Sink{row, sprite, left});
    }
}

// Only a hint: no pixel changes and the clip is ignored. Just the two ends of each row are
// requested, so the middle of a wide sprite is not.
void TspriteStamp::prefetch(const plat::Canvas::DirectPixels& pixels, int left, int top) const {
    const std::int64_t firstRow = std::max<std::int64_t>(top, 0);
    const std::int64_t endRow = std::min<std::int64_t>(std::int64_t(top) + height_, pixels.height);
    const std::int64_t first = std::max<std::int64_t>(left, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(left) + width_, pixels.width) - 1;
    if (first > last) return;
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const std::uint32_t* row = pixels.bits + std::ptrdiff_t(y) * pixels.stride;
        __builtin_prefetch(row + first, 1);
        __builtin_prefetch(row + last, 1);
    }
}
