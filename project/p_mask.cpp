#include "project/p_mask.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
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

#if defined(__SSE2__)
// The channels a s + b t + c of sixteen bytes of source and target, in four vectors of four.
struct TsixteenChannels {
    __m128i x[4];
};

TsixteenChannels channelsOf(const std::uint8_t* s, const std::uint8_t* t, const TmaskRule& rule) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi32(int(std::uint32_t(rule.b) << 16 | std::uint32_t(rule.a)));
    const __m128i offset = _mm_set1_epi32(rule.c);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    const __m128i s0 = _mm_unpacklo_epi8(sv, zero), s1 = _mm_unpackhi_epi8(sv, zero);
    const __m128i t0 = _mm_unpacklo_epi8(tv, zero), t1 = _mm_unpackhi_epi8(tv, zero);
    // (s, t) pairs of 16-bit lanes, each multiplied by (a, b) and summed.
    auto four = [&](__m128i pairs) { return _mm_add_epi32(_mm_madd_epi16(pairs, weights), offset); };
    return {{four(_mm_unpacklo_epi16(s0, t0)), four(_mm_unpackhi_epi16(s0, t0)), four(_mm_unpacklo_epi16(s1, t1)),
             four(_mm_unpackhi_epi16(s1, t1))}};
}

// Four channels x (0 .. 2,560,000) divided by 10,000 and rounded, halves to even: turned into
// floats (exact below 2^24), multiplied by a ten-thousandth and rounded to the nearest, halves
// to even, as the processor rounds by default. The product's error (below 2e-5) neither
// crosses a half nor moves one, which lies 1e-4 from its nearest other value: the result is
// exact, as a sweep of every x in the range shows.
__m128i tenThousandths(__m128i x) {
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(x), _mm_set1_ps(1e-4f)));
}

#endif

// t[i] = (a s[i] + b t[i] + c) / 10,000 rounded for n bytes, sixteen at a time where SSE2 is
// there.
void linearBytes(const std::uint8_t* s, std::uint8_t* t, int n, TmaskRule rule) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const TsixteenChannels c = channelsOf(s + i, t + i, rule);
        const __m128i low = _mm_packs_epi32(tenThousandths(c.x[0]), tenThousandths(c.x[1]));
        const __m128i high = _mm_packs_epi32(tenThousandths(c.x[2]), tenThousandths(c.x[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i) t[i] = roundedQuotient<TmaskRule::kOne>(std::uint32_t(rule.at(s[i], t[i])));
}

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
// each channel, and a greyed side the three channels' exact sum divided by three, sixteen
// pixels at a time where the processor allows (the rest one at a time, by a table of the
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
        case Kind::blend: linearBytes(s, t, n, rule_); return;
        case Kind::grey: greyPixels(s, t, count, rule_); return;
        case Kind::greyBySource: {
            const int done = greySixteensAtATime(s, t, count, rule_);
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

// The first column from x up to limit whose bit is not bit, in a one-bit row: whole bytes,
// and eight of them at a time, passed over where they are all alike.
int sameBitsUntil(const std::uint8_t* row, int x, int limit, bool bit) {
    const std::uint8_t whole = bit ? 0xFF : 0x00;
    const std::uint64_t wholeWord = bit ? ~std::uint64_t{0} : 0;
    for (; x < limit && (x & 7); ++x)
        if (bitAt(row, x) != bit) return x;
    for (std::uint64_t word; x + 64 <= limit; x += 64) {
        std::memcpy(&word, row + (x >> 3), 8);
        if (word != wholeWord) break;
    }
    for (; x + 8 <= limit && row[x >> 3] == whole; x += 8) {
    }
    for (; x < limit && bitAt(row, x) == bit; ++x) {
    }
    return x;
}

// The runs of one row over columns c0..c1: insideRow the mask raster's row (none outside its
// box) with its columns insideFrom..insideTo, paintedRow the vector layer's (none: every
// pixel painted) with its width.
void rowRuns(int c0, int c1, const std::uint8_t* insideRow, int insideFrom, int insideTo,
             const std::uint8_t* paintedRow, int paintedWidth, std::vector<Trun>& runs) {
    runs.clear();
    for (int x = c0; x < c1;) {
        Tclass kind = Tclass::outside;
        int end = c1;
        if (insideRow && x < insideFrom) {
            end = std::min(insideFrom, c1);
        } else if (insideRow && x < insideTo) {
            const bool in = bitAt(insideRow, x);
            kind = in ? Tclass::inside : Tclass::outside;
            end = sameBitsUntil(insideRow, x, std::min(insideTo, c1), in);
        }
        if (paintedRow && x >= paintedWidth) {
            kind = Tclass::unpainted;
            end = c1;
        } else if (paintedRow) {
            const bool painted = bitAt(paintedRow, x);
            const int paintedEnd = sameBitsUntil(paintedRow, x, std::min(paintedWidth, c1), painted);
            if (!painted) kind = Tclass::unpainted;
            end = painted ? std::min(end, paintedEnd) : paintedEnd;
        }
        if (!runs.empty() && runs.back().kind == kind)
            runs.back().end = end;
        else
            runs.push_back({kind, x, end});
        x = end;
    }
}

// The row of a one-bit map that holds no pixel.
const std::uint8_t kNoPixels = 0;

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
        const std::uint8_t* insideRow = rasterRow ? raster.scanLine(row) : nullptr;
        const int insideTo = std::min(box.right, raster.width());
        // Rows beyond the one-bit map are unpainted: rows no pixel wide.
        const bool paintedMap = isVector && row < vecMask.height();
        const std::uint8_t* paintedRow = !isVector ? nullptr : paintedMap ? vecMask.scanLine(row) : &kNoPixels;
        rowRuns(c0, c1, insideRow, box.left, insideTo, paintedRow, paintedMap ? vecMask.width() : 0, runs);
        const std::uint8_t* s = source->scanLine(row);
        std::uint8_t* t = target->scanLine(row + targety);
        for (const Trun& r : runs) {
            if (r.kind == Tclass::unpainted) continue;
            (r.kind == Tclass::inside ? inside : outside)
                .run(s + r.start * 3, t + std::ptrdiff_t(r.start + targetx) * 3, r.end - r.start);
        }
    }
}
