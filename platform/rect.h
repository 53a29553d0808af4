#pragma once
// Integer rectangle in pixels; right and bottom lie just outside.

namespace plat {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A point in pixels with fractions.
struct PointF {
    double x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

}  // namespace plat
