#pragma once
// What the topology tests share: a services object for each test, rings and lines made
// into object arrays, and the texts of faces' data lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/i_base_trig.h"
#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

class TopologyTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

// The square with its lower left corner at (x0, y0), closed, clockwise.
inline Txyvalues square(double x0, double y0, double size) {
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}};
}

inline Txyvalues reversed(Txyvalues xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}

// Adds an object of the type with one part; its position.
inline int addObject(TgobArray& g, int obType, const Txyvalues& xy) { return g.add(obType, xy); }

inline int addPolygon(TgobArray& g, TpolyXyView rings) { return g.add(6, rings); }

inline std::vector<std::string> dataTexts(const Tgob& ob) {
    std::vector<std::string> out;
    for (int i = 0; i < ob.dataList.count(); ++i) out.push_back(ob.dataList[i]);
    return out;
}

inline double ringArea(const Txyvalues& xy) { return sharedToolbox().area(xy); }
