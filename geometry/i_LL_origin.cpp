/*
 * Sets each reference angle in degrees and radians together, with no range check or wrapping.
 */
#include "geometry/i_LL_origin.h"

#include <numbers>

namespace {

constexpr double toRad = std::numbers::pi / 180;

}  // namespace

void TprojOrigin::setreflat(double degrees) {
    reflatd = degrees;
    reflat = degrees * toRad;
}

void TprojOrigin::setreflong(double degrees) {
    reflongd = degrees;
    reflong = degrees * toRad;
}
