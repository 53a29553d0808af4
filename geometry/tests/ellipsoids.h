#pragma once
// Datums built by hand from an ellipsoid's axes, for the projection tests.
#include "geometry/i_LL_datum.h"

struct Taxes {
    double a, b;
};

inline constexpr Taxes wgs84Axes{6378137, 6356752.314245179};
inline constexpr Taxes grs80Axes{6378137, 6356752.314140356};
inline constexpr Taxes airyAxes{6377563.396, 6356256.909};

inline Tdatum makeDatum(Taxes axes) {
    Tdatum d;
    d.param.a = axes.a;
    d.param.b = axes.b;
    d.param.e2 = (axes.a * axes.a - axes.b * axes.b) / (axes.a * axes.a);
    d.param.n = (axes.a - axes.b) / (axes.a + axes.b);
    d.rescale();
    return d;
}
