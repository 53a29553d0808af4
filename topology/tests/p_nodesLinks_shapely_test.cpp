// Cross-checks the loops of the node-link topology against GEOS (through Debian's
// python3-shapely, shapely_topology.py): the faces of random noded line sets (edges of
// jittered grids, some cells cut by a diagonal, with dangles and islands) against polygonize,
// built plainly and with cutting and the end check on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "topology/p_nodesLinks.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

class NodesLinksShapelyTest : public TopologyTest {};

// The loops that are not islands, as polygons with their holes.
void writeLoops(std::ostringstream& out, const TnodesAndLinks& nl) {
    int faces = 0;
    for (const auto& loop : nl.loops) faces += !loop->isIsland && loop->area > 0;
    out << "faces " << faces << '\n';
    for (std::size_t i = 0; i < nl.loops.size(); ++i) {
        const Tloop& loop = *nl.loops[i];
        if (loop.isIsland || !(loop.area > 0)) continue;
        TpolyXyValues rings;
        nl.getPolygon(static_cast<int>(i), rings);
        writePolygon(out, rings);
    }
}

TEST_F(NodesLinksShapelyTest, LoopsAgreeWithPolygonize) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261218);
    std::ostringstream out;
    int cases = 0;
    for (int k = 0; k < 120; ++k) {
        const TpolyXyValues lines = lineSet(draw);
        for (const bool cutting : {false, true}) {
            TpolyXyValues chains = lines;
            TnodesAndLinks nl;
            nl.checkforcuts = nl.CheckForInternalCuts = nl.checkends = cutting;
            nl.make(chains);
            EXPECT_EQ(nl.failedWalks(), 0);
            out << "lines " << lines.size() << '\n';
            for (const Txyvalues& line : lines) writeChain(out, "line", line);
            writeLoops(out, nl);
            ++cases;
        }
    }
    expectShapelyAgrees(python, out.str(), cases, root);
}

}  // namespace
