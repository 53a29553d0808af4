#pragma once
// Lines the painter strokes onto a 24-bit image, stroked onto a 32-bit scratch image over the
// band of pixels they can reach and laid back: on a 24-bit image the painter converts every
// batch of spans and hands it to worker threads, on a 32-bit one it writes the colour
// straight. Serves the canvas only.
//
// Rules:
// - The caller paints plainly: opaque, aliased, untransformed, in the pen's one colour, so
//   that a pixel the pen sets on the scratch gets the colour it would get on the image and no
//   other pixel changes.
// - The band holds every pixel the pen can reach: each segment's pixels widened by twice the
//   pen's width (where mitres end) and a pixel.
// - The painter's dashes skip segments beyond the device and resume the pattern after them a
//   little differently: dashed lines come to the scratch only when every segment has an end on
//   it, so that no segment is skipped either there or on the image.
// - The scratch is kept between calls; only its band is written and read.
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class ScratchStroke {
public:
    // Strokes the polyline with the geometric pen onto the image (24-bit), within the clip (a
    // rectangle inside the image), as a painter with the render hints would. False, nothing
    // drawn, for a band too small to gain from the scratch or too large to keep one for.
    bool stroke(QImage& image, const QRect& clip, const QPen& pen, const QPolygon& line,
                QPainter::RenderHints hints);

private:
    struct Span {
        int first = 0, end = 0;  // columns of a band row, from the box's left
    };
    // The rows of the box and their spans; the band's pixels.
    std::size_t band(const QRect& box, const QPolygon& line, int reach);

    std::unique_ptr<std::uint32_t[]> pixels_;
    std::size_t capacity_ = 0;
    std::vector<Span> rows_;
};

}  // namespace plat
