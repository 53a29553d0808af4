#pragma once
// The orientation dialog's angle rules: the slider's span of -180 to 180 degrees, the
// orientation the slider gives, and the orientation a click on the dial gives.
//
// Rules:
// - The slider shows an orientation brought into -180..180 by whole turns; the orientation
//   itself is kept as set until the user changes it.
// - The slider gives its position rounded to a whole degree, a negative one a turn later
//   (0..359).
// - A click gives the angle of the point seen from the centre, clockwise from up, in
//   -180..180; within kDeadRadius pixels of the centre, 0.
#include <optional>

constexpr double kDeadRadius = 20;

// The angle brought into -180..180 (no number: 0).
double sliderDegrees(double orientation);
// The orientation of the slider at the position.
double fromSlider(double position);
// east: pixels right of the centre; up: pixels above it.
double dialDegrees(double east, double up);
// The dial's geometry in control pixels: its centre and radius, and where the bitmap is drawn.
struct TdialGeometry {
    int cx = 0, cy = 0, radius = 0;
    int top = 0;  // the bitmap's top in the control
    // The orientation of a click at (x, y); none outside the circle.
    std::optional<double> clicked(int x, int y) const;
};
// A square bitmap of side pixels drawn from top: centre side / 2, the circle inset by 1.
TdialGeometry dialGeometry(int side, int top);
