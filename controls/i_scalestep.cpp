/*
 * Calculations that turn a scale into a bar layout, a handle position into a scale, and typed text
 * into a scale or a scale into a caption. They keep no state of their own; number conversion and
 * labels go through the shared os and units objects.
 */
#include "controls/i_scalestep.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"

namespace {

constexpr double kLongestBarMillimetres = 100, kDragRange = 25;
constexpr int kLatLongUnit = 200;

}  // namespace

TscaleBar scaleBarLayout(double scale, double zoomFactor, int width, bool withView, double ppmm) {
    TscaleBar bar;
    const double shown = scale * zoomFactor;
    const double maxmm = std::min(width * (withView ? 0.5 : 0.8) / ppmm, kLongestBarMillimetres);
    bar.step = Tunits::appropriateGrid(shown, maxmm, bar.subdivisions);
    // Millimetres on screen are metres * 1000 / scale: a step of 500 m at 1:10,000 is 50 mm, or
    // 200 pixels at 4 pixels per millimetre.
    const double m = ppmm * bar.step * 1000 / shown;
    if (withView) {
        bar.x1 = roundEven(0.4 * width);
        bar.x2 = roundEven(bar.x1 + m);
    } else {
        bar.x1 = roundEven(width / 2.0 - m / 2);
        bar.x2 = roundEven(width / 2.0 + m / 2);
    }
    return bar;
}

double draggedScale(double scale, int x, int x1, int x2) {
    if (x2 <= x1) return scale;
    const double t = (x - x1) / ((x2 - x1) / 2.0);
    // t runs from 0 at x1 to 2 at x2, so equal moves multiply the scale equally: three quarters
    // along, t is 1.5 and the factor is 25^0.5 = 5.
    return Tunits::NeatScale(scale * std::pow(kDragRange, t - 1));
}

std::optional<double> typedScale(const std::string& text, double scale) {
    double value = 0;
    // Written as !(value > 0) so that a NaN is refused too.
    if (!os->StrToDouble(text, value) || !(value > 0) || value == scale) return std::nullopt;
    return value;
}

std::string sliderScaleText(double scale, bool isLatLong) {
    if (!isLatLong) return units->scalestr(scale);
    return "1cm = " + os->DoubleToString(scale / 100, 3) + " " + units->LongUnitsName(kLatLongUnit);
}

std::string scaleCaption(double scale, double zoomFactor, bool isLatLong) {
    const std::string label = os->wd("units", zoomFactor != 1 && !isLatLong ? "Paper scale" : "Scale");
    return label + ":  " + sliderScaleText(scale, isLatLong);
}
