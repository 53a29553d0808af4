#pragma once
// A services object (for trig and util) and a private toolbox for each test.
#include <algorithm>
#include <cmath>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_Geom.h"

class GeomTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    TlineMan man;
};

inline Txyvalues square(double x0, double y0, double size) {  // clockwise, closed
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

inline Txyvalues reversed(Txyvalues xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}
