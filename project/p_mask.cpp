#include "project/p_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "project/p_layerFile.h"
#include "project/p_maskRule.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPolygon = 6;

// The greys of a side that reads the source alone, by the sum of its three channels.
struct TgreyBySource {
    explicit TgreyBySource(const TmaskRule& rule) {
        for (int sum = 0; sum <= 765; ++sum)
            grey[sum] = roundedQuotient<3 * TmaskRule::kOne>(std::uint32_t(rule.a * sum + 3 * rule.c));
    }
    void run(const std::uint8_t* s, std::uint8_t* t, int count) const {
        for (int i = 0; i < count * 3; i += 3) t[i] = t[i + 1] = t[i + 2] = grey[s[i] + s[i + 1] + s[i + 2]];
    }
    std::uint8_t grey[766];
};

// How the pixels of one side of the mask are written, decided once per apply: a side that
// gives back the pixel it reads copies the source or keeps the target; other sides compute
// each channel, and a greyed side the three channels' exact sum divided by three, in blocks
// where the processor allows (p_maskRule.h; the rest one at a time, by a table of the
// source's sums where the target takes no part).
class TmaskSide {
public:
    TmaskSide(const TmaskRule& rule, bool grey) : rule_(rule), bySource_(rule) {
        if (grey)
            kind_ = rule.b == 0 ? Kind::greyBySource : Kind::grey;
        else if (rule.a == TmaskRule::kOne && rule.b == 0 && rule.c == 0)
            kind_ = Kind::copy;
        else if (rule.a == 0 && rule.b == TmaskRule::kOne && rule.c == 0)
            kind_ = Kind::keep;
        else
            kind_ = Kind::blend;
    }

    // Writes count pixels from source over target.
    void run(const std::uint8_t* s, std::uint8_t* t, int count) const {
        const int n = count * 3;
        switch (kind_) {
        case Kind::keep: return;
        case Kind::copy: std::memcpy(t, s, std::size_t(n)); return;
        case Kind::blend: blendBytes(s, t, n, rule_); return;
        case Kind::grey: greyPixels(s, t, count, rule_); return;
        case Kind::greyBySource: {
            const int done = greyBlocks(widestMaskKernel(), s, t, count, rule_);
            bySource_.run(s + 3 * done, t + 3 * done, count - done);
            return;
        }
        }
    }

private:
    enum class Kind { keep, copy, blend, grey, greyBySource };
    Kind kind_ = Kind::keep;
    TmaskRule rule_;
    TgreyBySource bySource_;
};

// What each pixel of a row is: left alone, inside the mask or outside it.
enum class Tclass : std::uint8_t { unpainted, inside, outside };

struct Trun {
    Tclass kind;
    int start, end;  // columns, end outside
};

// Bit x of a one-bit row, most significant bit first.
bool bitAt(const std::uint8_t* row, int x) { return row[x >> 3] & (0x80 >> (x & 7)); }

// The 64 bits of a one-bit row from byte i, the first most significant; bytes from end on
// are not read and count as 0.
std::uint64_t bitsFrom(const std::uint8_t* row, int i, int end) {
    std::uint8_t bytes[8] = {};
    if (end - i >= 8)
        std::memcpy(bytes, row + i, 8);
    else
        std::copy(row + i, row + end, bytes);
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

// The first column from x up to limit whose bit is not bit, in a one-bit row: up to 64 bits
// at a time, none read past the byte of limit.
int sameBitsUntil(const std::uint8_t* row, int x, int limit, bool bit) {
    const int endByte = (limit + 7) >> 3;
    const std::uint64_t flip = bit ? ~std::uint64_t{0} : 0;
    while (x < limit) {
        // Bit x first; the bits shifted in behind count as alike.
        const std::uint64_t differing = (bitsFrom(row, x >> 3, endByte) ^ flip) << (x & 7);
        if (differing) return std::min(limit, x + __builtin_clzll(differing));
        x += 64 - (x & 7);
    }
    return limit;
}

// A one-bit row read as runs of like bits over the columns from .. to, the columns outside
// them (all, without a row) reading as beyond.
struct TbitRuns {
    const std::uint8_t* row;
    int from, to;
    bool beyond;

    // The bit at x; end is set to the column, at most limit, where its run stops.
    bool at(int x, int limit, int& end) const {
        if (!row || x >= to) {
            end = limit;
            return beyond;
        }
        if (x < from) {
            end = std::min(from, limit);
            return beyond;
        }
        const bool bit = bitAt(row, x);
        end = sameBitsUntil(row, x, std::min(to, limit), bit);
        return bit;
    }
};

// The runs of one row over columns c0..c1, from the mask raster's row (inside) and the
// vector layer's (painted), each read once.
void rowRuns(int c0, int c1, const TbitRuns& inside, const TbitRuns& painted, std::vector<Trun>& runs) {
    runs.clear();
    bool in = false, drawn = true;
    int inEnd = c0, drawnEnd = c0;
    for (int x = c0; x < c1;) {
        if (x >= inEnd) in = inside.at(x, c1, inEnd);
        if (x >= drawnEnd) drawn = painted.at(x, c1, drawnEnd);
        const Tclass kind = !drawn ? Tclass::unpainted : in ? Tclass::inside : Tclass::outside;
        const int end = drawn ? std::min(inEnd, drawnEnd) : drawnEnd;
        if (!runs.empty() && runs.back().kind == kind)
            runs.back().end = end;
        else
            runs.push_back({kind, x, end});
        x = end;
    }
}

bool is24bit(const plat::Bitmap* bm) { return bm && bm->pixelFormat() == plat::PixelFormat::pf24bit; }

}  // namespace

Tmask::Tmask() { vecMask.setPixelFormat(plat::PixelFormat::pf1bit); }

Tmask::~Tmask() = default;

void Tmask::setname(const std::string& value) {
    fname = value;
    f.reset();
    if (value.empty()) return;
    f = std::make_unique<Tfile>();
    f->load(value);
}

void Tmask::update() {
    if (f) f->update(fname);
}

bool Tmask::inForce() const {
    return !fname.empty() && (insideGrayscale || insideTint < 100 || outsideGrayscale || outsideTint < 100);
}

void Tmask::makeMaskRaster(Tview& view, const TgobArray& drawing) {
    maskRaster.startMask(width, height);
    Tpoints points;
    TiList polys;
    for (int i = 0; i < drawing.getcount(); ++i) {
        const Tgob* g = drawing.getItem(i);
        if (!g || g->obType() != kPolygon) continue;
        points.clear();
        polys.clear();
        if (view.screenXY(g->xy, points, polys)) maskRaster.add(points, polys);
    }
}

void Tmask::makeVecMask() { makeVecMask(makeRenderMan().baseBM()); }

void Tmask::makeVecMask(const plat::Bitmap& base) {
    vecMask.setSize(std::max(width, 0), std::max(height, 0));
    const bool readable = is24bit(&base);
    const int rows = readable ? std::min(height, base.height()) : 0;
    const int columns = readable ? std::min(width, base.width()) : 0;
    for (int y = 0; y < vecMask.height(); ++y) {
        std::uint8_t* bits = vecMask.scanLine(y);
        std::memset(bits, 0, std::size_t(vecMask.bytesPerLine()));
        // Pixels beyond the base bitmap read as black: painted.
        for (int x = y < rows ? columns : 0; x < width; ++x) bits[x >> 3] |= 0x80 >> (x & 7);
        if (y >= rows) continue;
        const std::uint8_t* p = base.scanLine(y);
        for (int x = 0; x < columns; ++x, p += 3)
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) bits[x >> 3] |= 0x80 >> (x & 7);
    }
}

void Tmask::apply(const plat::Bitmap* source, plat::Bitmap* target, int targetx, int targety, int opacity) {
    if (!is24bit(source)) {
        reportWarning("mask source missing");
        return;
    }
    if (!is24bit(target)) {
        reportWarning("mask target missing");
        return;
    }
    const TmaskSide inside(TmaskRule::inside(insideTint, opacity), insideGrayscale);
    const TmaskSide outside(TmaskRule::outside(outsideTint, opacity), outsideGrayscale);

    const int c0 = std::max(0, -targetx), r0 = std::max(0, -targety);
    const int c1 = std::min({width, source->width(), target->width() - targetx});
    const int r1 = std::min({height, source->height(), target->height() - targety});
    const plat::Rect box = maskRaster.fbox();
    const plat::Bitmap& raster = maskRaster.bm();
    std::vector<Trun> runs;
    for (int row = r0; row < r1; ++row) {
        const bool rasterRow = row >= box.top && row < box.bottom && row < raster.height();
        const TbitRuns insideRuns{rasterRow ? raster.scanLine(row) : nullptr, box.left,
                                  std::min(box.right, raster.width()), false};
        // Every pixel of a raster layer is painted; rows beyond a vector layer's map none.
        const bool paintedMap = isVector && row < vecMask.height();
        const TbitRuns paintedRuns{paintedMap ? vecMask.scanLine(row) : nullptr, 0, paintedMap ? vecMask.width() : 0,
                                   !isVector};
        rowRuns(c0, c1, insideRuns, paintedRuns, runs);
        const std::uint8_t* s = source->scanLine(row);
        std::uint8_t* t = target->scanLine(row + targety);
        for (const Trun& r : runs) {
            if (r.kind == Tclass::unpainted) continue;
            (r.kind == Tclass::inside ? inside : outside)
                .run(s + r.start * 3, t + std::ptrdiff_t(r.start + targetx) * 3, r.end - r.start);
        }
    }
}
