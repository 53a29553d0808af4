// Cross-checks the spaghetti clean-up against GEOS (through Debian's python3-shapely,
// shapely_topology.py): random overlapping star-shaped polygons, some with a hole, some cells
// of a jittered coverage among them, and now and then a loose line. The faces with an owner
// must tile the union of the source polygons without overlapping, the faces without one lie
// outside it, and each face's owner and overlap count must be those of the source polygons
// round a point inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "topology/p_nodesLinks_spag.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

class SpagShapelyTest : public TopologyTest {};

TEST_F(SpagShapelyTest, FacesTileTheUnionOfTheSourcePolygons) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261219);
    std::ostringstream out;
    int cases = 0;
    for (int k = 0; k < 80; ++k) {
        TgobArray g;
        double r = draw.real(10, 1000), x0 = draw.real(-5000, 5000), y0 = draw.real(-5000, 5000);
        if (draw.chance(0.3)) {
            // Stars over a coverage.
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            for (const TpolyXyValues& cell : coverage(draw, 0.5)) g.add(6, cell);
            for (int i = 0; i < g.getcount(); ++i) {
                const Tgob& ob = *g.getItem(i);
                x1 = i ? std::min(x1, ob.x1) : ob.x1;
                y1 = i ? std::min(y1, ob.y1) : ob.y1;
                x2 = i ? std::max(x2, ob.x2) : ob.x2;
                y2 = i ? std::max(y2, ob.y2) : ob.y2;
            }
            x0 = (x1 + x2) / 2;
            y0 = (y1 + y2) / 2;
            r = std::max(x2 - x1, y2 - y1) / 3;
        }
        for (int s = draw.integer(1, 6); s > 0; --s)
            g.add(6, starPolygon(draw, x0 + draw.real(-1.5, 1.5) * r, y0 + draw.real(-1.5, 1.5) * r, r));
        if (draw.chance(0.3))
            g.add(2, Txyvalues{{x0 - 3 * r, y0 + draw.real(-r, r)}, {x0 + 3 * r, y0 + draw.real(-r, r)}});
        Tspag spag;
        spag.setG(&g);
        out << "spaghetti " << g.getcount() << '\n';
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& ob = *g.getItem(i);
            ob.obType() == 6 ? writePolygon(out, ob.xy) : writeChain(out, "line", ob.xy[0]);
        }
        TgobArray& result = spag.result();
        writeFaces(out, result);
        out << "owners";
        for (int i = 0; i < result.getcount(); ++i)
            out << ' ' << result.getItem(i)->dataList[0] << ' ' << result.getItem(i)->dataList[1];
        out << '\n';
        ++cases;
    }
    expectShapelyAgrees(python, out.str(), cases, root);
}

}  // namespace
