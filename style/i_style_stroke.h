#pragma once
// Lines stroked with the canvas's pen through the scan converter (style/i_style_widelines.h)
// where the canvas lends its pixels and the pen is one the converter draws as the canvas
// would: solid wide pens with round joins (round or flat ends), and solid hairlines of two
// points along an axis. Every other line goes to the canvas, and so does a round pen's stroke
// of no length, which the canvas draws as its round dot.
//
// Parts may also be passed one by one between begin and end, as a walk along a chain finds
// them: nothing else may draw on the canvas in between.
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
    // Lines of two points each (ends in pairs), as polyline draws each in turn; false, nothing
    // drawn, when the canvas lends no pixels or its pen is not one the converter draws.
    bool lines(plat::Canvas& canvas, const std::vector<plat::Point>& ends);

    // Lends the canvas's pixels for its pen; false, nothing begun, as for lines.
    bool begin(plat::Canvas& canvas);
    // One polyline of n points, as polyline draws it.
    void part(plat::Canvas& canvas, const plat::Point* line, std::size_t n);
    // Whether the pen begun with takes its parts point by point, as TwideLines::moveTo,
    // lineTo and endPath do: a wide pen without the round dot of a part of no length.
    bool takesPoints() const { return takesPoints_; }
    void moveTo(const plat::Point& p) { lines_.moveTo(p); }
    void lineTo(const plat::Point& p) { lines_.lineTo(p); }
    void endPath() { lines_.endPath(); }
    // The same with the path's state kept by the caller.
    void moveTo(TwideLines::Path& path, const plat::Point& p) const { lines_.moveTo(path, p); }
    void lineTo(TwideLines::Path& path, const plat::Point& p) { lines_.lineTo(path, p); }
    void endPath(TwideLines::Path& path) { lines_.endPath(path); }
    // A pixel of the pen's colour anywhere in the image, whatever the clip, as the canvas's
    // setPixel sets it.
    void pixel(const plat::Point& at) { lines_.pixel(at); }
    // Sets what the parts left held.
    void end() { lines_.flush(); }

private:
    void stroke(plat::Canvas& canvas, const std::vector<plat::Point>& points, const int* counts, std::size_t parts);
    // Draws a part of n points unless it is the canvas's to draw; whether it drew it.
    bool drawn(const plat::Pen& pen, const plat::Point* line, std::size_t n);

    TwideLines lines_;
    bool takesPoints_ = false;
    std::vector<plat::Point> part_;  // a part passed on to the canvas
};
