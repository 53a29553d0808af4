// Rubber sheeting by triangles: adding control points moves nothing; a moved node carries
// the vertices in its triangles and leaves the rest; shared edges agree; a failed
// triangulation keeps one old position a node; the control files written and read back.
#include "raster_tools/p_triFix.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Control points are pairs by index: fix.axy has each node's old position and fix.tri.fxy its new
// one. A test moves a node by writing into fxy, calls update and reads the outcome from g1.
class TriFixTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        // a square of control points with one in the middle
        fix.supress = true;
        // The corners take indices 0 to 3 in this order; the middle, added last, becomes node 4,
        // the one the tests move.
        for (const xyrec& p : {xyrec{0, 0}, xyrec{100, 0}, xyrec{100, 100}, xyrec{0, 100}}) fix.add(p.x, p.y);
        fix.supress = false;
        fix.add(50, 50);
    }
    // A line through the given points, in g0 and its copy g1.
    void drawing(std::initializer_list<xyrec> points) {
        g0.add(2, Txyvalues(points));
        g1.add(2, Txyvalues(points));
    }
    std::string path(const char* name) const { return (root / name).string(); }
    static void expectAt(const xyrec& p, double x, double y, const char* what = "") {
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
    }
    TtriFix fix;
    TgobArray g0, g1;
};

TEST_F(TriFixTest, AddingControlPointsMovesNothing) {
    ASSERT_EQ(fix.axy.size(), 5u);
    // Adding on an existing node returns that node's index and stores nothing.
    EXPECT_EQ(fix.add(50, 50), 4) << "a node where one already is";
    EXPECT_EQ(fix.axy.size(), 5u);
    EXPECT_EQ(fix.tri.getcount(), 4);
    fix.Delete(99);
    EXPECT_EQ(fix.axy.size(), 5u);
    for (std::size_t i = 0; i < fix.axy.size(); ++i) expectAt(fix.axy[i], fix.tri.fxy[i].x, fix.tri.fxy[i].y);
    const int outside = fix.add(300, 300);
    expectAt(fix.axy[static_cast<std::size_t>(outside)], 300, 300, "outside every triangle: old = new");
    drawing({{10, 10}, {90, 20}, {40, 80}});
    fix.update(g0, g1);
    expectAt(g1.getItem(0)->xy[0][1], 90, 20, "an unchanged grid leaves the drawing");
}

TEST_F(TriFixTest, AMovedNodeBendsItsTrianglesOnly) {
    // One vertex lies on the middle node, two in the triangle east of it and one outside the
    // square. A linear map of that triangle weights the node's shift by (100 - x) / 50, so a move
    // of 10 takes x = 60 to 68 and x = 95 to 96; the checks ask only for looser bounds.
    drawing({{50, 50}, {60, 45}, {95, 50}, {120, 50}});
    Tview view;
    view.box = {0, 0, 200, 200};
    view.centrex = 50;
    view.centrey = 50;
    view.setmp(1);
    fix.tri.fxy[4] = {60, 50};  // the middle node moved 10 to the east
    fix.update(view, g0, g1, 4);
    const Txyvalues& now = g1.getItem(0)->xy[0];
    expectAt(now[0], 60, 50, "the vertex on the node follows it");
    EXPECT_GT(now[1].x, 60) << "a vertex in a triangle round the node moves with it";
    EXPECT_LT(now[2].x, 100);
    EXPECT_GT(now[2].x, 95);
    expectAt(now[3], 120, 50, "outside every triangle");

    fix.tri.fxy[4] = {50, 50};  // and back
    fix.update(view, g0, g1, 4);
    // The result follows from the node's present position, so successive moves do not add up.
    expectAt(g1.getItem(0)->xy[0][1], 60, 45, "moved back, the vertex returns");
}

TEST_F(TriFixTest, AVertexOnASharedEdgeMapsAlikeFromEitherTriangle) {
    drawing({{25, 25}});  // on the diagonal from (0, 0) to the middle node
    // The vertex is the midpoint of an edge that now runs from (0, 0) to (50, 70), so both
    // triangles sharing it must give (25, 35).
    fix.tri.fxy[4] = {50, 70};
    fix.update(g0, g1);
    expectAt(g1.getItem(0)->xy[0][0], 25, 35, "halfway along the moved edge");
}

TEST_F(TriFixTest, DeletingToTwoNodesKeepsOneOldPositionANode) {
    // Later nodes move down after each deletion, so deleting index 0 three times leaves (0, 100)
    // and (50, 50).
    for (int i = 0; i < 3; ++i) fix.Delete(0);
    EXPECT_EQ(fix.tri.fxy.size(), 2u);
    EXPECT_EQ(fix.axy.size(), 2u);
    EXPECT_EQ(fix.tri.getcount(), 0);
    drawing({{60, 60}});
    fix.update(g0, g1);
    expectAt(g1.getItem(0)->xy[0][0], 60, 60);
    TreportRecorder recorder;
    // All three points satisfy x + y = 100. The node is kept all the same, with an entry in both
    // lists, so the indices still pair up.
    EXPECT_EQ(fix.add(10, 90), 2) << "on the line of the other two: no triangles";
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Ttriangles: all nodes lie on one line");
    EXPECT_EQ(fix.tri.fxy.size(), 3u);
    EXPECT_EQ(fix.axy.size(), 3u);
    EXPECT_EQ(fix.tri.getcount(), 0);
}

TEST_F(TriFixTest, ControlFilesAreWrittenAndReadBack) {
    fix.tri.fxy[4] = {55, 45};
    fix.tri.setXY(fix.tri.fxy);
    for (const char* name : {"points.csv", "points.QVtri"}) {
        ASSERT_TRUE(fix.savetofile(path(name))) << name;
        TtriFix back;
        ASSERT_TRUE(back.loadfromfile(path(name), false)) << name;
        ASSERT_EQ(back.axy.size(), 5u) << name;
        ASSERT_EQ(back.tri.fxy.size(), 5u) << name;
        expectAt(back.tri.fxy[4], 55, 45, name);
        expectAt(back.axy[4], 50, 50, name);
        EXPECT_EQ(back.tri.getcount(), fix.tri.getcount()) << name;
    }
    // Three decimals and CR LF line ends: 23 characters of numbers, 2 of line end and the 4 of
    // "100." make 29.
    EXPECT_EQ(readFileBytes(path("points.csv")).substr(0, 29), "0.000,0.000,0.000,0.000\r\n100.");
    EXPECT_FALSE(fix.savetofile(path("points.txt")));
    EXPECT_FALSE(std::filesystem::exists(path("points.txt")));
    TtriFix other;
    EXPECT_FALSE(other.loadfromfile(path("points.txt"), false));
}

TEST_F(TriFixTest, ATriangulationFileThatDoesNotMatchItselfIsRefused) {
    ASSERT_TRUE(fix.savetofile(path("good.QVtri")));
    const std::string good = readFileBytes(path("good.QVtri"));
    // Each case damages the good file in one place. The 16 characters replaced are the heading,
    // its line end, "0=" and one digit, so the first triangle names node 9 where only 0 to 4
    // exist.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
            {"an old position missing", good.substr(0, good.rfind("4="))},
            {"a triangle naming node 9", std::string(good).replace(good.find("[triangles]\r\n0="), 16, "[triangles]\r\n0=9")},
            {"no old nodes", good.substr(0, good.find("[old nodes]"))},
    };
    for (const auto& c : cases) {
        writeFileBytes(path("bad.QVtri"), c.text);
        TtriFix bad;
        TreportRecorder recorder;
        EXPECT_FALSE(bad.loadfromfile(path("bad.QVtri"), false)) << c.what;
        EXPECT_EQ(recorder.reports.size(), 1u) << c.what;
        EXPECT_TRUE(bad.axy.empty() && bad.tri.fxy.empty()) << c.what;
    }
    TtriFix joined;
    joined.add(500, 500);
    ASSERT_TRUE(joined.loadfromfile(path("good.QVtri"), true));
    EXPECT_EQ(joined.axy.size(), 6u) << "appended to the node there was";
    EXPECT_EQ(joined.tri.fxy.size(), 6u);
}

TEST_F(TriFixTest, ControlLinesAreChosenByTheirOldPosition) {
    // A line holds old x, old y, new x, new y. The box drops the line at 500, the line from (20,
    // 20) repeats the new position (11, 13), and "x,5" reads as old (0, 5) and new (0, 0), which
    // leaves three here and one in b.csv.
    writeFileBytes(path("a.csv"), "0,0,1,2\n500,500,501,501\n10,10,11,13\n20,20,11,13\nx,5\n");
    writeFileBytes(path("b.csv"), "30,30,31,29\n");
    const TtriBox box{0, 0, 100, 100};
    TtriFix picked;
    picked.loadfromfiles(root.string(), box);
    EXPECT_EQ(picked.axy.size(), 4u) << "a line repeating a new position is left out; a missing number reads 0";
    EXPECT_EQ(picked.tri.fxy.size(), picked.axy.size());
    EXPECT_GT(picked.tri.getcount(), 0);
    // Unlike loading, the extract keeps the line with the repeated new position and copies the
    // text of each chosen line unchanged.
    ASSERT_TRUE(TtriFix::MakeExtract({path("a.csv"), path("b.csv")}, path("out.csv"), box));
    EXPECT_EQ(readFileBytes(path("out.csv")), "0,0,1,2\r\n10,10,11,13\r\n20,20,11,13\r\nx,5\r\n30,30,31,29\r\n");
}

}  // namespace
