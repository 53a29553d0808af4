// Cross-checks the faces of the light link topology against GEOS (through Debian's
// python3-shapely, shapely_topology.py): the faces of random noded line sets against
// polygonize, the level-0 faces of random coverages against their union, and the faces of
// polygons whose sides lie on each other against polygonize of their noded boundaries. The line sets
// are edges of jittered grids, some cells cut by a diagonal, with dangles and islands; the
// coverages are the cells of jittered grids whose edges carry extra vertices, shared by
// both cells, with cells left out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "topology/p_nodesLinks_lite.h"
#include "topology/tests/random_shapes.h"
#include "topology/tests/topology_fixture.h"

namespace {

class LinksLiteShapelyTest : public TopologyTest {};

TEST_F(LinksLiteShapelyTest, FacesAgreeWithPolygonizeAndTheUnionOfGeos) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    if (python.empty()) GTEST_SKIP() << "python3 with shapely is not installed";
    Draw draw(20261217);
    std::ostringstream out;
    int cases = 0;
    for (int k = 0; k < 100; ++k) {
        TpolyXyValues lines = lineSet(draw);
        TlinksLite nl;
        nl.MakeFromLines(lines);
        for (const bool withDangles : {true, false}) {
            out << "lines " << lines.size() << '\n';
            for (const Txyvalues& line : lines) writeChain(out, "line", line);
            writeFaces(out, nl.allPolys(withDangles));
            ++cases;
        }
    }
    for (int k = 0; k < 100; ++k, ++cases) {
        const std::vector<TpolyXyValues> cells = coverage(draw);
        TgobArray g;
        out << "coverage " << cells.size() << '\n';
        for (const TpolyXyValues& cell : cells) {
            writePolygon(out, cell);
            g.add(6, cell);
        }
        TlinksLite nl;
        nl.MakeFromPolys2(g);
        writeFaces(out, *nl.levelPolys(0));
    }
    for (int k = 0; k < 60; ++k, ++cases) {
        const std::vector<TpolyXyValues> cells = unsharedCells(draw);
        TgobArray g;
        out << "polygons " << cells.size() << '\n';
        for (const TpolyXyValues& cell : cells) {
            writePolygon(out, cell);
            g.add(6, cell);
        }
        TlinksLite nl;
        nl.MakeFromPolys(g);
        writeFaces(out, nl.allPolys());
    }
    std::vector<std::string> answers;
    ASSERT_TRUE(askShapely(python, out.str(), root, answers));
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(cases));
    for (std::size_t k = 0; k < answers.size(); ++k)
        EXPECT_EQ(answers[k].substr(0, 3), "ok ") << "case " << k << ": " << answers[k];
}

}  // namespace
