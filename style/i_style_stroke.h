#pragma once
// Lines stroked with the canvas's pen through the scan converter (style/i_style_widelines.h)
// where the canvas lends its pixels and the pen is one the converter draws as the canvas
// would: solid wide pens with round joins (round or flat ends), and solid hairlines of two
// points along an axis. Every other line goes to the canvas, and so does a round pen's stroke
// of no length, which the canvas draws as its round dot.
#include <cstddef>
#include <vector>

#include "platform/rect.h"
#include "style/i_style_widelines.h"

namespace plat {
class Canvas;
struct Pen;
}  // namespace plat

class TlineStroker {
public:
    // As plat::Canvas::polyline and polyPolyline: one polyline per count of points.
    void polyline(plat::Canvas& canvas, const std::vector<plat::Point>& points);
    void polyPolyline(plat::Canvas& canvas, const std::vector<plat::Point>& points, const std::vector<int>& counts);

private:
    void stroke(plat::Canvas& canvas, const std::vector<plat::Point>& points, const int* counts, std::size_t parts);
    // Draws a part of n points unless it is the canvas's to draw; whether it drew it.
    bool drawn(const plat::Pen& pen, const plat::Point* line, std::size_t n);

    TwideLines lines_;
    std::vector<plat::Point> part_;  // a part passed on to the canvas
};
