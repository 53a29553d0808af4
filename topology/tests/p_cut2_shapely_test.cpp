// Cross-checks polygon cutting against GEOS (through Debian's python3-shapely,
// shapely_topology.py) on the cells of random jittered coverages: cuts along open lines
// across the whole coverage and along closed rings, new polygons and erasing by rings. The
// result must be a valid coverage with the union GEOS expects.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "topology/p_cut2.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

struct Extent {
    double x1, y1, x2, y2;
};

Extent extentOf(const std::vector<TpolyXyValues>& cells) {
    Extent e{cells[0][0][0].x, cells[0][0][0].y, cells[0][0][0].x, cells[0][0][0].y};
    for (const TpolyXyValues& cell : cells)
        for (const xyrec& p : cell[0]) {
            e.x1 = std::min(e.x1, p.x);
            e.y1 = std::min(e.y1, p.y);
            e.x2 = std::max(e.x2, p.x);
            e.y2 = std::max(e.y2, p.y);
        }
    return e;
}

// From left of the extent to right of it, rising and falling at random.
Txyvalues lineAcross(Draw& draw, const Extent& e) {
    const double w = e.x2 - e.x1, h = e.y2 - e.y1;
    Txyvalues xy{{e.x1 - 0.1 * w, draw.real(e.y1, e.y2)}};
    const int bends = draw.integer(0, 3);
    for (int k = 1; k <= bends; ++k)
        xy.push_back({e.x1 + w * k / (bends + 1), draw.real(e.y1 + 0.05 * h, e.y2 - 0.05 * h)});
    xy.push_back({e.x2 + 0.1 * w, draw.real(e.y1, e.y2)});
    return xy;
}

// A star-shaped ring about a point of the extent, either way round, closed.
Txyvalues ringWithin(Draw& draw, const Extent& e, double cell) {
    const double cx = draw.real(e.x1, e.x2), cy = draw.real(e.y1, e.y2);
    const int n = draw.integer(5, 9);
    Txyvalues xy;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * (k + draw.real(0, 0.6)) / n, r = cell * draw.real(0.4, 1.4);
        xy.push_back({cx + r * std::sin(a), cy + r * std::cos(a)});
    }
    if (draw.chance(0.5)) xy = reversed(xy);
    xy.push_back(xy.front());
    return xy;
}

class PolyCutShapelyTest : public TopologyTest {};

TEST_F(PolyCutShapelyTest, CutsKeepACoverageWithTheUnionGeosExpects) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261218);
    std::ostringstream out;
    struct Kind {
        int mode;
        bool closed, local;
    };
    const Kind kinds[] = {{TpolyCut::cut, false, false},       {TpolyCut::cut, true, false},
                          {TpolyCut::newPolygon, true, false}, {TpolyCut::erase, true, false},
                          {TpolyCut::newPolygon, true, true},  {TpolyCut::erase, true, true}};
    int cases = 0;
    for (int k = 0; k < 300; ++k, ++cases) {
        const Kind kind = kinds[k % 6];
        const std::vector<TpolyXyValues> cells = coverage(draw, 0.1);
        const Extent e = extentOf(cells);
        const double cell = std::max(e.x2 - e.x1, e.y2 - e.y1) / std::sqrt(static_cast<double>(cells.size()));
        TgobArray g;
        for (const TpolyXyValues& c : cells) g.add(6, c);
        const Txyvalues cutterXy = kind.closed ? ringWithin(draw, e, cell) : lineAcross(draw, e);
        out << "cut " << kind.mode << ' ' << kind.closed << ' ' << kind.local << '\n';
        out << "coverage " << cells.size() << '\n';
        for (const TpolyXyValues& c : cells) writePolygon(out, c);
        writeChain(out, "cutter", cutterXy);
        TpolyCut cutter;
        cutter.makeCut(g, cutterXy, kind.mode, kind.local, cell * 1e-6);
        TgobArray after, made;
        for (int i = 0; i < g.getcount(); ++i)
            if (g.getItem(i)->obType() == 6) after.add(6, g.getItem(i)->xy);
        for (const std::int32_t i : cutter.newPolys) made.add(6, g.getItem(i)->xy);
        writeFaces(out, after);
        writeFaces(out, made);
    }
    expectShapelyAgrees(python, out.str(), cases, root);
}

}  // namespace
