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

// The closed ring started at its point k.
inline Txyvalues startedAt(const Txyvalues& ring, std::size_t k) {
    Txyvalues out(ring.begin() + static_cast<std::ptrdiff_t>(k), ring.end() - 1);
    out.insert(out.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    return out;
}

inline Txyvalues square(double x0, double y0, double size) {  // clockwise, closed
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

inline Txyvalues reversed(Txyvalues xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}
