// Cross-checks two-polygon overlays against GEOS (through Debian's python3-shapely,
// shapely_overlay.py) on random pairs: star-shaped polygons, some with a hole, overlapping,
// apart, one inside the other, and cells of a jittered coverage that share edges or corners.
// The areas of A only, B only and both, and their union, must be GEOS's difference,
// intersection and union; two polygons touch exactly when they share a stretch of boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "topology/p_VecTidy_two.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

// The pair of a case by its kind.
std::pair<TpolyXyValues, TpolyXyValues> pairOf(Draw& draw, int kind) {
    const double x0 = draw.real(-5000, 5000), y0 = draw.real(-5000, 5000), r = draw.real(100, 1000);
    switch (kind) {
        case 0:  // overlapping or apart
            return {starPolygon(draw, x0, y0, r), starPolygon(draw, x0 + draw.real(-2, 2) * r, y0 + draw.real(-2, 2) * r, r)};
        case 1:  // one inside the other
            return {starPolygon(draw, x0, y0, r), {star(draw, x0, y0, r * 0.4, 0.9)}};
        default: {  // two cells of a coverage: sharing an edge, a corner, or nothing
            std::vector<TpolyXyValues> cells;
            while (cells.size() < 2) cells = coverage(draw, 0);
            const int a = draw.integer(0, static_cast<int>(cells.size()) - 1);
            int b = draw.integer(0, static_cast<int>(cells.size()) - 2);
            if (b >= a) ++b;
            return {cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]};
        }
    }
}

double labelledArea(const TTwoPolys& two, int label) {
    double area = 0;
    const TgobArray* regions = two.regions();
    for (int i = 0; regions && i < regions->getcount(); ++i)
        if (regions->getItem(i)->styleNumber == label) area += polygonArea(regions->getItem(i)->xy);
    return area;
}

class TwoPolysShapelyTest : public TopologyTest {};

TEST_F(TwoPolysShapelyTest, AreasOfTheRegionsAreThoseOfGeosOverlays) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261217);
    std::ostringstream out;
    constexpr int kCases = 300;
    int touching = 0;
    for (int k = 0; k < kCases; ++k) {
        const auto [a, b] = pairOf(draw, k % 3);
        TTwoPolys two;
        two.load(a, b);
        out << "pair\n";
        writePolygon(out, a);
        writePolygon(out, b);
        const double aOnly = labelledArea(two, TTwoPolys::inAonly), bOnly = labelledArea(two, TTwoPolys::inBonly),
                     both = labelledArea(two, TTwoPolys::inBoth);
        out << "areas " << number(aOnly) << ' ' << number(bOnly) << ' ' << number(both) << ' '
            << number(aOnly + bOnly + both) << '\n';
        out << "touches " << two.touches() << '\n';
        if (two.touches()) {
            TpolyXyValues united;
            EXPECT_TRUE(two.Union(united)) << "case " << k;
            writePolygon(out, united);
            ++touching;
        }
    }
    EXPECT_GT(touching, 10);  // the sweep meets pairs that touch
    expectShapelyAgrees(python, out.str(), kCases, root, "shapely_overlay.py");
}

}  // namespace
