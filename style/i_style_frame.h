#pragma once
// Local coordinates of a shape drawn along a line: an origin in pixels, the x axis along
// (cosg, sing) and the y axis a quarter turn clockwise from it on the screen, in units of
// scale pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_round.h"
#include "platform/rect.h"

struct TlocalFrame {
    double ox = 0, oy = 0, cosg = 1, sing = 0, scale = 1;

    xyrec map(double x, double y) const {
        return {ox + scale * (x * cosg - y * sing), oy + scale * (x * sing + y * cosg)};
    }
    TPoint pixel(double x, double y) const {
        const xyrec p = map(x, y);
        return {roundEven(p.x), roundEven(p.y)};
    }
    Tpoints pixels(const Txyvalues& local) const {
        Tpoints out;
        out.reserve(local.size());
        for (const xyrec& p : local) out.push_back(pixel(p.x, p.y));
        return out;
    }
};

// The points as the canvas takes them, into a list kept from call to call.
inline void platPoints(const Tpoints& xy, std::vector<plat::Point>& points) {
    points.clear();
    points.reserve(xy.size());
    for (const TPoint& p : xy) points.push_back({p.x, p.y});
}

// The points as the canvas takes them.
inline std::vector<plat::Point> platPoints(const Tpoints& xy) {
    std::vector<plat::Point> points;
    platPoints(xy, points);
    return points;
}

// Points of the arc round (cx, cy) of radius r from angle from to angle to (radians, 0 up
// the screen, growing clockwise), about one every 2 pixels, both ends included.
inline Txyvalues arcPoints(double cx, double cy, double r, double from, double to) {
    const int n = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) * r / 2)));
    Txyvalues out;
    for (int k = 0; k <= n; ++k) {
        const double g = from + (to - from) * k / n;
        out.push_back({cx + r * std::sin(g), cy - r * std::cos(g)});
    }
    return out;
}
