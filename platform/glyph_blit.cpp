#include "platform/glyph_blit.h"

#include <QGlyphRun>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// Points beyond this many pixels from the origin are left to the painter.
constexpr double kMostPoint = 1 << 24;

// The common part of two rectangles, none where they do not meet: worked out in place, for
// every glyph.
inline std::optional<QRect> overlap(const QRect& a, const QRect& b) {
    const int left = std::max(a.left(), b.left()), right = std::min(a.right(), b.right());
    const int top = std::max(a.top(), b.top()), bottom = std::min(a.bottom(), b.bottom());
    if (left > right || top > bottom) return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Room round a glyph's box on the scratch, and the most taken when a glyph's ink reaches it.
constexpr int kMargin = 4, kWidestMargin = 64;

// The raster engine blends a glyph pixel of coverage c into each channel of a 32-bit pixel
// as the colour times c plus the pixel times 255 - c, each rounded as t / 255 by
// (t + t / 256 + 128) / 256; into each of a 24-bit pixel as the sum, rounded once. Either keeps
// the channel where c is 0 and makes it the colour's where c is 255. The colour's part comes
// made (lift): rounded for 32-bit pixels, with the rounding's 128 for 24-bit ones. All in 16
// bits, which never overflow here.
inline std::uint16_t rounded255(std::uint16_t t) { return static_cast<std::uint16_t>((t + (t >> 8) + 128) >> 8); }

inline std::uint8_t blended32(std::uint16_t lift, std::uint16_t d, std::uint16_t c) {
    return static_cast<std::uint8_t>(lift + rounded255(static_cast<std::uint16_t>(d * (255 - c))));
}

inline std::uint8_t blended24(std::uint16_t lift, std::uint16_t d, std::uint16_t c) {
    const auto t = static_cast<std::uint16_t>(lift + d * (255 - c));
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// A block of bytes mixed as blended32 or blended24 mixes each: in 16-bit lanes of SSE2 vectors
// where the machine has them, byte by byte elsewhere.
template <int Bytes>
inline void blendBlock(std::uint8_t* d, const std::uint8_t* c, const std::uint16_t* l) {
#if defined(__SSE2__)
    static_assert(GlyphBlit::kBlock == 16);
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i leave = _mm_sub_epi8(_mm_set1_epi8(-1), _mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
    const auto mix = [&](__m128i pixel, __m128i left, __m128i lift) {
        const __m128i product = _mm_mullo_epi16(pixel, left);
        if constexpr (Bytes == 4) {
            const __m128i t = _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half);
            return _mm_add_epi16(lift, _mm_srli_epi16(t, 8));
        } else {
            const __m128i t = _mm_add_epi16(lift, product);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        }
    };
    const __m128i low = mix(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(leave, zero),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(l)));
    const __m128i high = mix(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(leave, zero),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
#else
    for (std::size_t k = 0; k < GlyphBlit::kBlock; ++k)
        d[k] = Bytes == 4 ? blended32(l[k], d[k], c[k]) : blended24(l[k], d[k], c[k]);
#endif
}

// The part of a glyph's coverage and lift (its box at box, a value a byte of the target, rows
// padded with coverage 0 to whole blocks) within part, blended into pixels of `Bytes` bytes.
// Where a row's blocks lie within the row's pixels up to room (its right, past the box, which
// coverage 0 leaves as they are) they go whole, with no ragged end.
template <int Bytes>
void blendPart(std::uint8_t* bits, qsizetype stride, const QRect& part, int room, const QRect& box,
               std::size_t rowBytes, const std::uint8_t* coverage, const std::uint16_t* lift) {
    const bool blocks = part.left() == box.left() && part.right() == box.right() &&
                        std::size_t(Bytes) * std::size_t(room - box.left()) >= rowBytes;
    const std::size_t n = blocks ? rowBytes : std::size_t(Bytes) * std::size_t(part.width());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const std::size_t from = std::size_t(y - box.top()) * rowBytes + std::size_t(Bytes * (part.left() - box.left()));
        const std::uint8_t* c = coverage + from;
        const std::uint16_t* l = lift + from;
        std::uint8_t* d = bits + y * stride + Bytes * part.left();
        if (blocks) {
            for (std::size_t b = 0; b < n; b += GlyphBlit::kBlock) blendBlock<Bytes>(d + b, c + b, l + b);
            continue;
        }
        for (std::size_t k = 0; k < n; ++k)
            d[k] = Bytes == 4 ? blended32(l[k], d[k], c[k]) : blended24(l[k], d[k], c[k]);
    }
}

}  // namespace

void GlyphBlit::lift(Coverage& coverage, QRgb colour) const {
    coverage.liftedFor = colour;
    coverage.lift.resize(coverage.alpha.size());
    // Blue, green, red (and a full fourth byte) as the pixels lay them out in memory.
    const std::uint16_t pixel[4] = {std::uint16_t(qBlue(colour)), std::uint16_t(qGreen(colour)),
                                    std::uint16_t(qRed(colour)), 255};
    const bool wide = format_ == QImage::Format_RGB32;
    const std::size_t bytes = wide ? 4 : 3;
    for (std::size_t i = 0; i < coverage.alpha.size(); ++i) {
        const auto t = static_cast<std::uint16_t>(pixel[i % coverage.rowBytes % bytes] * coverage.alpha[i]);
        coverage.lift[i] = wide ? rounded255(t) : static_cast<std::uint16_t>(t + 128);
    }
}

bool GlyphBlit::take(quint32 glyph, int fractionX, int fractionY, int margin, Coverage& out) {
    const QRectF bounds = raw_.boundingRect(glyph);
    const int left = qFloor(bounds.left()) - margin, top = qFloor(bounds.top()) - margin;
    const int width = qCeil(bounds.right()) + margin + 1 - left, height = qCeil(bounds.bottom()) + margin + 1 - top;
    constexpr int kWidest = 1024;
    if (width > kWidest || height > kWidest) return false;
    if (scratch_.format() != format_ || scratch_.width() < width || scratch_.height() < height)
        scratch_ = QImage(std::max(width, scratch_.width()), std::max(height, scratch_.height()), format_);
    scratch_.fill(Qt::black);
    {
        QPainter painter(&scratch_);
        painter.setRenderHints(~hints_, false);
        painter.setRenderHints(hints_, true);
        painter.setPen(Qt::white);
        QGlyphRun run;
        run.setRawFont(raw_);
        const QPointF zero(0, 0);
        run.setRawData(&glyph, &zero, 1);
        painter.drawGlyphRun(QPointF(-left + fractionX / 64.0, -top + fractionY / 64.0), run);
    }
    // White on black leaves the coverage in each channel; channels apart are coverage of
    // their own (subpixel glyphs), which is not blended here.
    const int bytes = format_ == QImage::Format_RGB32 ? 4 : 3;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = scratch_.constScanLine(y);
        for (int x = 0; x < width; ++x, p += bytes) {
            if (p[0] != p[1] || p[0] != p[2]) return false;
            if (p[0] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0 && (x0 == 0 || y0 == 0 || x1 == width - 1 || y1 == height - 1))
        return margin < kWidestMargin && take(glyph, fractionX, fractionY, margin * 4, out);
    out.usable = true;
    if (x1 < 0) return true;  // no ink
    out.left = x0 + left, out.top = y0 + top, out.width = x1 - x0 + 1, out.height = y1 - y0 + 1;
    out.rowBytes = (std::size_t(bytes) * std::size_t(out.width) + kBlock - 1) / kBlock * kBlock;
    out.alpha.assign(out.rowBytes * std::size_t(out.height), 0);
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* p = scratch_.constScanLine(y) + bytes * x0;
        std::uint8_t* a = out.alpha.data() + std::size_t(y - y0) * out.rowBytes;
        for (int x = x0; x <= x1; ++x, p += bytes) a = std::fill_n(a, bytes, p[0]);
    }
    return true;
}

GlyphBlit::Coverage& GlyphBlit::coverageOf(quint32 glyph, int fractionX, int fractionY) {
    const std::uint64_t key = std::uint64_t(glyph) << 12 | std::uint64_t(fractionX) << 6 | std::uint64_t(fractionY);
    const auto [at, made] = kept_.try_emplace(key);
    if (!made) return at->second;
    if (!take(glyph, fractionX, fractionY, kMargin, at->second)) at->second = Coverage{};
    keptBytes_ += 3 * at->second.alpha.size();  // a byte of coverage and two of lift
    return at->second;
}

bool GlyphBlit::draw(QImage& image, const QRegion* clip, const QRawFont& raw, QPainter::RenderHints hints,
                     QPointF origin, std::span<const quint32> glyphs, std::span<const QPointF> positions,
                     QRgb colour) {
    const QImage::Format format = image.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_BGR888) || image.devicePixelRatio() != 1 ||
        !raw.isValid() || raw.pixelSize() > kMostPixelSize || glyphs.size() != positions.size())
        return false;
    if (raw_ != raw || hints_ != hints || format_ != format || keptBytes_ > kMostKeptBytes) {
        kept_.clear();
        keptBytes_ = 0;
        raw_ = raw;
        hints_ = hints;
        format_ = format;
    }
    // Every glyph's map first: a run is drawn here whole or not at all.
    placed_.clear();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double x = (origin.x() + positions[i].x()) * 64, y = (origin.y() + positions[i].y()) * 64;
        if (!(x >= 0 && y >= 0 && x < kMostPoint * 64 && y < kMostPoint * 64)) return false;
        // Whole 64ths: the point cut to them is the point itself.
        const auto px = static_cast<std::int64_t>(x), py = static_cast<std::int64_t>(y);
        if (double(px) != x || double(py) != y) return false;
        Coverage& coverage = coverageOf(glyphs[i], int(px & 63), int(py & 63));
        if (!coverage.usable) return false;
        placed_.push_back({&coverage, QPoint(int(px >> 6), int(py >> 6))});
    }
    std::uint8_t* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const bool wide = format == QImage::Format_RGB32;
    const QRect surface = image.rect();
    for (const Placed& p : placed_) {
        Coverage& coverage = *p.coverage;
        if (coverage.alpha.empty()) continue;
        const QRect box(p.at.x() + coverage.left, p.at.y() + coverage.top, coverage.width, coverage.height);
        if (!overlap(box, surface)) continue;
        if (coverage.liftedFor != colour || coverage.lift.size() != coverage.alpha.size()) lift(coverage, colour);
        // Within a rectangle of the clip and the surface, what a row may mix reaches its right.
        const auto blendWithin = [&](const QRect& within) {
            const std::optional<QRect> piece = overlap(within, box);
            if (!piece) return;
            const int room = within.right() + 1;
            if (wide)
                blendPart<4>(bits, stride, *piece, room, box, coverage.rowBytes, coverage.alpha.data(), coverage.lift.data());
            else
                blendPart<3>(bits, stride, *piece, room, box, coverage.rowBytes, coverage.alpha.data(), coverage.lift.data());
        };
        if (!clip) {
            blendWithin(surface);
            continue;
        }
        for (const QRect& r : *clip)
            if (const std::optional<QRect> within = overlap(r, surface)) blendWithin(*within);
    }
    return true;
}

}  // namespace plat
