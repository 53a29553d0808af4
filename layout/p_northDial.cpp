/*
 * Converts between orientations, slider positions and dial clicks, and computes the dial's centre
 * and radius.
 */
#include "layout/p_northDial.h"

#include <cmath>
#include <numbers>

double sliderDegrees(double orientation) {
    if (!std::isfinite(orientation)) return 0;
    // The remainder lies within a turn, so one correction is enough: 630 leaves 270, then -90.
    double d = std::fmod(orientation, 360.0);  // whole turns off, sign kept
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

double fromSlider(double position) {
    double d = std::round(position);
    if (d < 0) d += 360;
    return d;
}

double dialDegrees(double east, double up) {
    if (std::hypot(east, up) < kDeadRadius) return 0;
    // East comes first so that angles run clockwise from up: east 30, up 0 gives 90.
    return std::atan2(east, up) * 180 / std::numbers::pi;
}

// Side 200 and top 24 give centre (100, 124) and radius 99.
TdialGeometry dialGeometry(int side, int top) {
    TdialGeometry g;
    g.cx = side / 2;
    g.cy = g.cx + top;
    g.radius = (side - 2) / 2;
    g.top = top;
    return g;
}

std::optional<double> TdialGeometry::clicked(int x, int y) const {
    const double east = x - cx, up = cy - y;
    if (!(std::hypot(east, up) < radius)) return std::nullopt;
    return dialDegrees(east, up);
}
