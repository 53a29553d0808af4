#pragma once
// Glyphs of one face blended straight into 32- and 24-bit pixels from coverage maps kept per
// glyph and point within the pixel (in 64ths), the pixels the painter's raster engine leaves
// blending the glyphs it caches. The maps are the painter's own: each glyph is drawn once,
// white on black, on a scratch of the target's pixel kind with the target painter's hints.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRawFont>
#include <QRegion>
#include <QRgb>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace plat {

class GlyphBlit {
public:
    // Em sizes in pixels up to which the raster engine blends glyphs from its cache; it fills
    // larger ones as outlines, blended otherwise on 24-bit pixels.
    static constexpr double kMostPixelSize = 64;
    // Coverage rows are blended in blocks of this many bytes.
    static constexpr std::size_t kBlock = 16;
    // Bytes of maps kept at most; the next run past them starts the store again.
    static constexpr std::size_t kMostKeptBytes = std::size_t(1) << 24;

    // Draws the glyphs of the face at origin plus their positions, in device pixels, in the
    // opaque colour into an RGB32 or BGR888 image within the clip (none: the whole image), as
    // drawGlyphRun of an untransformed painter with these hints, plainly composed, leaves
    // them. False, nothing drawn, for other images and faces and for a glyph whose point is
    // not a whole 64th of a pixel within the positive quarter or whose map cannot be taken.
    bool draw(QImage& image, const QRegion* clip, const QRawFont& raw, QPainter::RenderHints hints, QPointF origin,
              std::span<const quint32> glyphs, std::span<const QPointF> positions, QRgb colour);

private:
    // A glyph's coverage (0..255) over its box, the box from the whole pixel of its point, a
    // value for each byte of the target's pixels; and the colour's part of the blend there,
    // for the colour it was last made for.
    struct Coverage {
        bool usable = false;
        int left = 0, top = 0, width = 0, height = 0;
        std::size_t rowBytes = 0;
        std::vector<std::uint8_t> alpha;
        QRgb liftedFor = 0;
        std::vector<std::uint16_t> lift;
    };
    struct Placed {
        Coverage* coverage;
        QPoint at;  // the whole pixel of the glyph's point
    };
    // Makes the coverage's lift for the colour.
    void lift(Coverage& coverage, QRgb colour) const;
    Coverage& coverageOf(quint32 glyph, int fractionX, int fractionY);
    bool take(quint32 glyph, int fractionX, int fractionY, int margin, Coverage& out);

    QRawFont raw_;
    QPainter::RenderHints hints_;
    QImage::Format format_ = QImage::Format_Invalid;
    std::unordered_map<std::uint64_t, Coverage> kept_;
    std::size_t keptBytes_ = 0;  // of the maps' coverage and lift
    QImage scratch_;
    std::vector<Placed> placed_;
};

}  // namespace plat
