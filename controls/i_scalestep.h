#pragma once
// The arithmetic of the scale control, which draws nothing: the neat scale bar that fits
// the strip, the neat scale under the slider's handle, and the reading of a typed scale.
#include <optional>
#include <string>

// A bar of a neat ground length, in metres, with its subdivisions, between two pixels.
struct TscaleBar {
    double step = 0;
    int subdivisions = 0;
    int x1 = 0, x2 = 0;
};

// The bar for 1:scale (times zoomFactor) in a strip width pixels wide at ppmm screen pixels
// per millimetre: at most half the strip (with a view; it then starts at 0.4 of the width)
// or 0.8 of it (centred), and never longer than 100 millimetres.
TscaleBar scaleBarLayout(double scale, double zoomFactor, int width, bool withView, double ppmm);

// The neat scale for the handle at x on the bar from x1 to x2: a twenty-fifth of the scale
// at x1, the scale itself at the centre, 25 times the scale at x2.
double draggedScale(double scale, int x, int x1, int x2);

// The number typed, when it is above 0 and differs from the scale; else none.
std::optional<double> typedScale(const std::string& text, double scale);

// The caption at rest: "Scale:  1: 10,000" ("Paper scale" with a zoom factor other than 1);
// for a lat/long view "Scale:  1cm = " the scale / 100 and the angle unit's long name.
std::string scaleCaption(double scale, double zoomFactor, bool isLatLong);
// The scale beside the slider's handle: "1: 10,000", or "1cm = " … for a lat/long view.
std::string sliderScaleText(double scale, bool isLatLong);
