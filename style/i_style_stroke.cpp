/*
 * Splits line drawing between a scan converter, which writes into pixels lent by the canvas, and
 * the canvas itself. A stroke runs begin, one part per polyline, then end: begin decides by the
 * pen, drawn by the points of each part. The converter may hold pixels back, so without end some
 * could stay unset.
 */
#include "style/i_style_stroke.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/pen.h"

namespace {

bool isWide(const plat::Pen& pen) { return !pen.cosmetic && pen.width >= 2 && pen.shape != plat::PenShape::Standard; }

}  // namespace

void TlineStroker::polyline(plat::Canvas& canvas, const std::vector<plat::Point>& points) {
    // The converter takes no more than the two points of a hairline from a pen that is not
    // wide: the canvas strokes the rest, as stroke would pass them to it, with no pixels lent.
    if (points.size() != 2 && !isWide(canvas.pen())) {
        takesPoints_ = false;
        canvas.polyline(points);
        return;
    }
    const int count = static_cast<int>(points.size());
    stroke(canvas, points, &count, 1);
}

void TlineStroker::polyPolyline(plat::Canvas& canvas, const std::vector<plat::Point>& points,
                                const std::vector<int>& counts) {
    stroke(canvas, points, counts.data(), counts.size());
}

// A pen that is not wide needs two points differing in just one of x and y: (0,0) to (5,0) is
// taken, (0,0) to (5,3) is left to the canvas.
bool TlineStroker::drawn(const plat::Pen& pen, const plat::Point* line, std::size_t n) {
    if (!isWide(pen)) return n == 2 && lines_.axisHairline(line[0], line[1]);
    // The canvas's round dot.
    if (pen.shape == plat::PenShape::Round && std::all_of(line, line + n, [&](const plat::Point& p) { return p == line[0]; }))
        return false;
    lines_.draw(line, n);
    return true;
}

bool TlineStroker::begin(plat::Canvas& canvas) {
    const plat::Pen& pen = canvas.pen();
    // Cleared first, so a refusal does not leave the previous pen's answer standing.
    takesPoints_ = false;
    plat::Canvas::DirectPixels pixels;
    if (pen.style != plat::PenStyle::Solid || !(isWide(pen) || pen.cosmetic) || !canvas.directPixels(pixels)) return false;
    lines_.prepare({pixels.bits, pixels.stride, pixels.width, pixels.height}, *pixels.clip, pen.width,
                   pen.shape == plat::PenShape::Round, plat::Canvas::pixelOf(pen.colour));
    // Whether a round pen's points all coincide shows only once the whole part is known.
    takesPoints_ = isWide(pen) && pen.shape != plat::PenShape::Round;
    return true;
}

void TlineStroker::part(plat::Canvas& canvas, const plat::Point* line, std::size_t n) {
    if (n < 2 || drawn(canvas.pen(), line, n)) return;
    part_.assign(line, line + n);
    // The held lines first: the canvas may change the pixels it lent.
    lines_.flush();
    canvas.polyline(part_);
}

bool TlineStroker::lines(plat::Canvas& canvas, const std::vector<plat::Point>& ends) {
    if (!begin(canvas)) return false;
    // An odd point at the end has no partner and is skipped.
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2) part(canvas, ends.data() + k, 2);
    end();
    return true;
}

void TlineStroker::stroke(plat::Canvas& canvas, const std::vector<plat::Point>& points, const int* counts,
                          std::size_t parts) {
    if (!begin(canvas)) {
        canvas.polyPolyline(points, std::vector<int>(counts, counts + parts));
        return;
    }
    std::size_t used = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        // A negative count takes no points, and one too large takes what is left: counts 3 and 4
        // over 5 points give parts of 3 and 2.
        const std::size_t n = std::min<std::size_t>(std::max(counts[k], 0), points.size() - used);
        part(canvas, points.data() + used, n);
        used += n;
    }
    end();
}
