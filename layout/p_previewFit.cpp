/*
 * Scales a page by the tighter of its two sides and lays it out evenly about the box's centre.
 */
#include "layout/p_previewFit.h"

#include <algorithm>
#include <cmath>

namespace {

// A pixel coordinate within the integers.
int pixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

}  // namespace

TpageFit fitPage(double widthmm, double heightmm, const plat::Rect& box) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    TpageFit fit;
    // A 200 by 100 mm page in a 400 by 300 box: min(300 / 100, 400 / 200) = 2.
    if (widthmm > 0 && heightmm > 0 && std::isfinite(widthmm) && std::isfinite(heightmm))
        fit.ppmm = std::max(0.0, std::min(box.height() / heightmm, box.width() / widthmm));
    const double w = fit.ppmm > 0 ? widthmm / 2 * fit.ppmm : 0, h = fit.ppmm > 0 ? heightmm / 2 * fit.ppmm : 0;
    fit.page = {pixel(cx - w), pixel(cy - h), pixel(cx + w), pixel(cy + h)};
    return fit;
}
