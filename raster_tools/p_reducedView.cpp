/*
 * Shrinks an image file to a bitmap small enough to show, averaging square blocks of file pixels,
 * and converts boxes between file and shown positions. load picks the factor from the file's size,
 * locks the file a band of rows at a time and adds each row to running sums a column of blocks
 * wide; when a row of blocks is full, its means become one row of the shown bitmap. Monochrome
 * files count set bits instead of summing colours. fileBox and shownBox use the factor that the
 * last successful load stored, so they follow it.
 */
#include "raster_tools/p_reducedView.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "raster/i_BitMan.h"
#include "raster/i_wic.h"

namespace {

// The colour sums of one row of blocks, a column a block.
struct TblockSums {
    // 64-bit sums are needed: for a side near 2^31 the factor reaches 1048576, and one block then
    // holds about 2^40 pixels of up to 255 each.
    explicit TblockSums(int columns) : r(columns), g(columns), b(columns) {}
    void clear() {
        for (std::vector<long long>* v : {&r, &g, &b}) std::fill(v->begin(), v->end(), 0);
    }
    // The pixels of a row of `width` added to the blocks of `factor` pixels they fall in, each
    // pixel's colour (red in the low byte) by colourOf(x).
    template <class ColourOf>
    void add(int width, int factor, ColourOf colourOf) {
        // x runs on through the inner loop, so the outer one steps by blocks. With width 20 and
        // factor 8 the blocks take x 0 to 7, 8 to 15 and 16 to 19; the caller divides by the
        // pixels really covered.
        for (int column = 0, x = 0; x < width; ++column) {
            long long rs = 0, gs = 0, bs = 0;
            for (const int end = x + std::min(factor, width - x); x < end; ++x) {
                const int c = colourOf(x);
                rs += c & 0xFF, gs += c >> 8 & 0xFF, bs += c >> 16 & 0xFF;
            }
            r[column] += rs, g[column] += gs, b[column] += bs;
        }
    }
    std::vector<long long> r, g, b;
};

int grey(int colour) { return ((colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF)) / 3; }

// A locked row of a 4-, 8-, 15- or 24-bit image added to the sums; table holds the colours
// of all 256 indexes.
void addRow(TblockSums& sums, const std::uint8_t* row, int width, int factor, plat::PixelFormat format, bool redFirst,
            const std::vector<int>& table) {
    switch (format) {
        case plat::PixelFormat::pf4bit:
            // Two pixels share a byte, the left one in the high four bits: x = 5 reads the low
            // half of row[2].
            return sums.add(width, factor, [&](int x) { return table[x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4]; });
        case plat::PixelFormat::pf8bit: return sums.add(width, factor, [&](int x) { return table[row[x]]; });
        case plat::PixelFormat::pf15bit:
            return sums.add(width, factor, [&](int x) {
                const unsigned v = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
                // Five bits are widened to eight by repeating the top three below them, so 31
                // gives 248 + 7 = 255 and 0 stays 0; a plain shift would leave white at 248.
                const auto wide = [](unsigned five) { return int(five << 3 | five >> 2); };
                return wide(v >> 10 & 31) | wide(v >> 5 & 31) << 8 | wide(v & 31) << 16;
            });
        default:
            if (redFirst) return sums.add(width, factor, [&](int x) { return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16; });
            return sums.add(width, factor, [&](int x) { return row[3 * x + 2] | row[3 * x + 1] << 8 | row[3 * x] << 16; });
    }
}

}  // namespace

int TreducedView::factorFor(int w, int h) {
    // in 64 bits: a side may come within a block of 2^31
    const std::int64_t side = std::max({w, h, 1}), block = 8 * kReducedSide;
    // Rounds up to whole blocks of 16384 file pixels: a side of 16384 gives 8, 16385 gives 16, and
    // 40000 gives 24, which shows 1667 pixels.
    return static_cast<int>(8 * ((side + block - 1) / block));
}

int TreducedView::shownSide(int side, int factor) {
    return static_cast<int>((std::int64_t{side} + factor - 1) / factor);
}

plat::Rect TreducedView::fileBox(const plat::Rect& shown) const {
    // the last block's end may pass 2^31 - 1: held at it
    const auto file = [this](int v) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{v} * factor, INT_MIN, INT_MAX));
    };
    return {file(shown.left), file(shown.top), file(shown.right), file(shown.bottom)};
}

plat::Rect TreducedView::shownBox(const plat::Rect& file) const {
    // Left and top round down and right and bottom round up, so the box never loses a file pixel:
    // with factor 8, file 10 to 20 becomes shown 1 to 3.
    const auto down = [this](int v) { return static_cast<int>(std::floor(double(v) / factor)); };
    const auto up = [this](int v) { return static_cast<int>(std::ceil(double(v) / factor)); };
    return {down(file.left), down(file.top), up(file.right), up(file.bottom)};
}

bool TreducedView::load(const std::string& filename, plat::Bitmap& into) {
    Twic wic;
    if (!wic.loadFromFile(filename) || !wic.fbm) {
        err = wic.err().empty() ? "cannot read " + filename : wic.err();
        return false;
    }
    const int fw = int(wic.fwid), fh = int(wic.fhei), f = factorFor(fw, fh);
    const int ow = shownSide(fw, f), oh = shownSide(fh, f);
    const plat::PixelFormat format = wic.format();
    const bool mono = format == plat::PixelFormat::pf1bit;
    const std::vector<int> colours = wic.fbm->colourTable();
    std::vector<int> table(colours);
    // A 4- or 8-bit row can hold any index, so the table must have 256 entries for addRow to look
    // them up unchecked.
    table.resize(256, 0xFFFFFF);  // indexes past the palette white
    std::array<int, 2> ends{0xFFFFFF, 0xFFFFFF};  // the colours of a monochrome file's indexes
    for (std::size_t i = 0; i < 2 && i < colours.size(); ++i) ends[i] = colours[i];
    plat::Bitmap shown;
    shown.setPixelFormat(mono ? plat::PixelFormat::pf8bit : plat::PixelFormat::pf24bit);
    shown.setSize(ow, oh);
    TblockSums sums(ow);
    std::vector<std::int64_t> ones(static_cast<std::size_t>(ow));  // a monochrome file's pixels of index 1
    const int band = TbitMan::bandRows(fw);
    plat::ImageLock lock;
    // The sums live outside this loop because a block may begin in one band and end in the next;
    // the band height need not be a multiple of the factor.
    for (int top = 0; top < fh; top += band) {
        const int count = std::min(band, fh - top);
        if (!wic.lockRows(top, count, lock)) {
            err = wic.err().empty() ? "cannot read " + filename : wic.err();
            return false;
        }
        for (int y = top; y < top + count; ++y) {
            const std::uint8_t* row = lock.data + std::size_t(y - top) * lock.stride;
            if (mono) {
                for (std::int64_t x = 0; x < fw; x += 8) {
                    // The last byte may be partly padding, which must not be counted: with 3
                    // pixels left the mask is 0xE0, the top three bits.
                    const unsigned byte = fw - x >= 8 ? row[x >> 3] : row[x >> 3] & (0xFF00u >> (fw - x) & 0xFF);
                    // The whole byte goes to one block, which holds only because the factor is a
                    // multiple of 8.
                    ones[x / f] += std::popcount(byte);
                }
            } else {
                addRow(sums, row, fw, f, format, lock.redFirst, table);
            }
            // A row of blocks is written at its last row or at the file's last row, where rowsIn
            // may be less than the factor.
            if ((y + 1) % f != 0 && y + 1 != fh) continue;
            const int rowsIn = y % f + 1;
            for (int x = 0; x < ow; ++x) {
                const std::int64_t covered = std::int64_t{std::min(f, fw - x * f)} * rowsIn;
                if (mono) {
                    shown.scanLine(y / f)[x] =
                        static_cast<std::uint8_t>((ones[x] * grey(ends[1]) + (covered - ones[x]) * grey(ends[0])) / covered);
                    continue;
                }
                shown.setPixel(x, y / f,
                               int(sums.r[x] / covered) | int(sums.g[x] / covered) << 8 | int(sums.b[x] / covered) << 16);
            }
            std::fill(ones.begin(), ones.end(), 0);
            sums.clear();
        }
    }
    // The caller's bitmap and the factor change only here, after the last band was read, so a
    // failed load leaves both as they were.
    into = std::move(shown);
    factor = f;
    return true;
}
