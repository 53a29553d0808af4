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
    // Polygons written as a case of the kind, then the faces the builder and the pass make.
    const auto polygonCase = [&](const char* kind, const std::vector<TpolyXyValues>& cells, auto&& faces) {
        TgobArray g;
        out << kind << ' ' << cells.size() << '\n';
        for (const TpolyXyValues& cell : cells) {
            writePolygon(out, cell);
            g.add(6, cell);
        }
        TlinksLite nl;
        writeFaces(out, faces(nl, g));
        ++cases;
    };
    for (int k = 0; k < 100; ++k)
        polygonCase("coverage", coverage(draw), [](TlinksLite& nl, TgobArray& g) -> TgobArray& {
            nl.MakeFromPolys2(g);
            return *nl.levelPolys(0);
        });
    for (int k = 0; k < 60; ++k)
        polygonCase("polygons", unsharedCells(draw), [](TlinksLite& nl, TgobArray& g) -> TgobArray& {
            nl.MakeFromPolys(g);
            return nl.allPolys();
        });
    expectShapelyAgrees(python, out.str(), cases, root);
}

}  // namespace
