#pragma once
// Integer rectangle in pixels; right and bottom lie just outside.
#include <algorithm>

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

inline bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part of a rectangle within another; empty where they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline Rect grown(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }
inline Rect moved(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The box holding both rectangles; an empty one adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace plat
