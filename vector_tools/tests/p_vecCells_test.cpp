/*
 * Checks the grids of hexagons, triangles and rectangles that the cell maker fills an area with.
 * The settings go in as texts, as a user would type them; count() then gives the expected number
 * of cells and apply() builds them into a layer. The helper that builds also checks that every
 * ring is closed, and the tests group the cells into rows by their lowest y to compare the layout
 * with worked numbers. Bad input, the limit on the number of cells and an independent check of
 * areas and overlaps by shapely follow. The settings and the layer are reused within a test, so
 * each build must replace the cells of the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/testing/report_recorder.h"
#include "platform/testing/python_with.h"
#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecCells.h"

namespace {

// Holds one set of cell settings and one layer for the whole test; a setting changed in one step
// stays changed for the next unless it is set again.
class CellsTest : public VecActTest {
protected:
    // The cells of the settings, each ring checked closed and a polygon.
    TgobArray& make() {
        // Settings that give no cells still count as success; apply() returns false in these tests
        // when the limit is passed, and that test calls it directly.
        EXPECT_TRUE(cells.apply(layer));
        for (int i = 0; i < layer.getcount(); ++i) {
            const Tgob& gob = *layer.getItem(i);
            EXPECT_EQ(gob.obType(), 6);
            const Txyvalues& ring = gob.xy[0];
            // Compared exactly, without a tolerance: the last vertex has to repeat the first, not
            // merely come close to it.
            EXPECT_EQ(ring.front().x, ring.back().x);
            EXPECT_EQ(ring.front().y, ring.back().y);
        }
        return layer;
    }
    // The distinct y of the cells' lowest vertices, lowest first.
    std::vector<double> rows() const {
        std::vector<double> ys;
        for (int i = 0; i < layer.getcount(); ++i) {
            const double y = layer.getItem(i)->y1;
            // Heights within 1e-6 count as one row, since the same row can be reached by sums that
            // round differently. Exact comparison could split it in two.
            if (std::none_of(ys.begin(), ys.end(), [y](double v) { return std::fabs(v - y) < 1e-6; })) ys.push_back(y);
        }
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    int inRow(double y) const {
        int n = 0;
        // Uses the same tolerance as rows(), so a y taken from there finds all the cells of its
        // row; the comparison adds 1 or 0.
        for (int i = 0; i < layer.getcount(); ++i) n += std::fabs(layer.getItem(i)->y1 - y) < 1e-6;
        return n;
    }

    TvecCells cells;
    TgobArray layer;
};

}  // namespace

TEST_F(CellsTest, DefaultHexagonsAreSixRowsOfFiveAroundTheCentre) {
    cells.xText = "2000";
    cells.yText = "3000";
    make();
    // The default area is 1000 by 1000 and the edge 100. A hexagon is 173.2 wide, so five take
    // 866.0; rows shifted by half a cell reach 952.6 and still hold five. Six rows at a pitch of
    // 150 give 30.
    ASSERT_EQ(layer.getcount(), 30);
    const std::vector<double> ys = rows();
    ASSERT_EQ(ys.size(), 6u);
    for (const double y : ys) EXPECT_EQ(inRow(y), 5) << y;
    // Six rows are 5 * 150 + 200 = 950 high, so the lowest vertex lies 475 below the centre.
    // Across, 5 * 173.205 / 2 = 433.01 on either side.
    EXPECT_NEAR(ys[0], 3000 - 475, 1e-9);
    EXPECT_NEAR(layer.x1, 2000 - 433.01, 0.005);
    const Tgob& first = *layer.getItem(0);
    // Six corners and the repeated first one.
    EXPECT_EQ(first.xy[0].size(), 7u);
    EXPECT_NEAR(first.x2 - first.x1, 100 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(first.y2 - first.y1, 200, 1e-9);
}

// For an edge of 100: triangles are 86.6 high, so 11 rows fit in 1000, with 220 / 11 = 20 in a
// row. Rectangles with a gap of 10 step by 110, so 9 fit each way and make 81.
TEST_F(CellsTest, CountsByShapeAndSettings) {
    const struct {
        int option;
        const char *wid, *gap;
        double count;
        int rows;
    } cases[] = {
        {TvecCells::hexagons, "900", "0", 27, 6},   // odd rows hold 4
        {TvecCells::triangles, "1000", "0", 220, 11},
        {TvecCells::rectangles, "1000", "0", 100, 10},
        {TvecCells::rectangles, "1000", "10", 81, 9},
        {TvecCells::hexagons, "100", "0", 0, 0},    // narrower than one cell
    };
    for (const auto& c : cases) {
        cells.option = c.option;
        cells.widText = c.wid;
        cells.gapText = c.gap;
        // The predicted count and the cells really made are both held to the same number, because
        // the limit is decided on the prediction.
        EXPECT_EQ(cells.count(), c.count) << c.option << " " << c.wid;
        make();
        EXPECT_EQ(layer.getcount(), static_cast<int>(c.count)) << c.option << " " << c.wid;
        EXPECT_EQ(rows().size(), static_cast<std::size_t>(c.rows)) << c.option << " " << c.wid;
    }
    cells.option = TvecCells::hexagons;
    cells.widText = "900";
    make();
    // In a width of 900 the shifted rows would need 952.6 for five hexagons, so they hold four: 3
    // * 5 + 3 * 4 = 27.
    EXPECT_EQ(inRow(rows()[0]), 5);
    EXPECT_EQ(inRow(rows()[1]), 4);
}

TEST_F(CellsTest, RectanglesReachTheAreaEdgesAndUseTheCellHeight) {
    cells.option = TvecCells::rectangles;
    make();
    // Ten cells of 100 fill the width exactly, so nothing is left over to centre and the layer
    // ends on the edges of the area around 0, 0.
    EXPECT_NEAR(layer.x1, -500, 1e-9);
    EXPECT_NEAR(layer.x2, 500, 1e-9);
    EXPECT_NEAR(layer.y1, -500, 1e-9);
    EXPECT_NEAR(layer.y2, 500, 1e-9);
    // The second edge is the cell's height: 1000 / 250 = 4 rows of ten make 40 cells.
    cells.edge2Text = "250";
    make();
    EXPECT_EQ(layer.getcount(), 40);
    EXPECT_NEAR(layer.getItem(0)->y2 - layer.getItem(0)->y1, 250, 1e-9);
    EXPECT_TRUE(cells.cellHeightEnabled());
    cells.option = TvecCells::triangles;
    EXPECT_FALSE(cells.cellHeightEnabled());
    make();
    EXPECT_EQ(layer.getcount(), 220);  // the cell height is not read
}

TEST_F(CellsTest, TextsThatAreNotNumbersOrStepsNotPositiveMakeNoCells) {
    // An edge of 100 with a gap of -1000 gives a step of -900. A NaN compares false with
    // everything, so a check for a step of zero or less would not catch it by itself.
    const struct {
        const char *edge, *gap;
    } cases[] = {{"", "0"}, {"abc", "0"}, {"0", "0"}, {"-100", "0"}, {"100", "-1000"}, {"nan", "0"}};
    for (const int option : {0, 1, 2})
        for (const auto& c : cases) {
            cells.option = option;
            // Both edges get the text, so that a rectangle's height is as bad as its width.
            cells.edgeText = cells.edge2Text = c.edge;
            cells.gapText = c.gap;
            EXPECT_EQ(cells.count(), 0) << option << " " << c.edge << " " << c.gap;
            make();
            EXPECT_EQ(layer.getcount(), 0) << option << " " << c.edge << " " << c.gap;
        }
}

TEST_F(CellsTest, PastTheLimitNoCellsAreMadeAndTheUserIsTold) {
    // Created before the cells are made, so that reports raised by apply() land in it and can be
    // counted.
    TreportRecorder recorder;
    // Fills the layer first, so that the refusal below can show that the earlier 30 cells are
    // removed.
    make();
    ASSERT_EQ(layer.getcount(), 30);
    cells.option = TvecCells::rectangles;
    cells.widText = cells.heiText = "1000000";
    cells.edgeText = cells.edge2Text = "1";
    // A million columns by a million rows: 1e12 is beyond a 32-bit int, so the limit has to be
    // tested before the count is narrowed.
    EXPECT_EQ(cells.count(), 1e12);
    EXPECT_FALSE(cells.apply(layer));
    EXPECT_EQ(layer.getcount(), 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    // The number must appear written out in digits, not in exponent form.
    EXPECT_NE(recorder.reports[0].text.find("1000000000000"), std::string::npos) << recorder.reports[0].text;
    // 1000 by 1000 cells of edge 1 lie on the limit itself, which still passes; the report count
    // stays at the one from the refusal.
    cells.widText = cells.heiText = "1000";  // a million exactly is made
    EXPECT_TRUE(cells.apply(layer));
    EXPECT_EQ(layer.getcount(), 1000000);
    EXPECT_EQ(recorder.reports.size(), 1u);
}

// shapely: every cell valid with the area of its shape, and no two overlapping (the union's
// area is the sum of the cells'), for each shape with and without a gap.
TEST_F(CellsTest, ShapelyFindsTheCellsValidAndApart) {
    const std::string python = plat::testing::pythonWith("shapely.geometry");
    // Python with shapely is optional on the machine, so its absence skips the test and does not
    // fail it.
    if (python.empty()) GTEST_SKIP() << "no shapely";
    const double r3 = std::sqrt(3.0);
    // Areas for an edge of 100: hexagon 25980.76, triangle 4330.13, square 10000. A gap moves the
    // cells apart but must not shrink them, so the area is the same with and without it.
    const struct {
        int option;
        const char* gap;
        double area;
    } cases[] = {{0, "0", 1.5 * r3 * 100 * 100}, {0, "10", 1.5 * r3 * 100 * 100}, {1, "0", r3 / 4 * 100 * 100},
                 {1, "10", r3 / 4 * 100 * 100},  {2, "0", 100 * 100},              {2, "10", 100 * 100}};
    const std::filesystem::path input = root / "cells.txt", script = root / "cells.py";
    {
        // The inner block closes the file before the script is started, so that all its lines are
        // written out.
        std::ofstream out(input);
        for (const auto& c : cases) {
            cells.option = c.option;
            cells.gapText = c.gap;
            make();
            for (int i = 0; i < layer.getcount(); ++i) out << wktOf(6, layer.getItem(i)->xy) << '\n';
            // Marks the end of one case; the script answers each mark with one line and starts a
            // new list.
            out << "END\n";
        }
    }
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before it is run.
    std::ofstream(script) << R"(import sys
from shapely import wkt
from shapely.ops import unary_union
cells = []
for line in open(sys.argv[1]):
    line = line.strip()
    if line != 'END':
        cells.append(wkt.loads(line))
        continue
    print(int(all(c.is_valid for c in cells)), len(cells), min(c.area for c in cells), max(c.area for c in cells),
          sum(c.area for c in cells) - unary_union(cells).area)
    cells = []
)";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output)) << output;
    std::istringstream lines(output);
    for (const auto& c : cases) {
        int valid = 0, n = 0;
        double least = 0, most = 0, overlap = 0;
        // Reads the five numbers in the order the script prints them; the test stops at a short
        // line, as the later cases would then be compared with the wrong values.
        ASSERT_TRUE(lines >> valid >> n >> least >> most >> overlap) << output;
        EXPECT_EQ(valid, 1) << c.option << " " << c.gap;
        EXPECT_GT(n, 0);
        EXPECT_NEAR(least, c.area, 1e-6) << c.option;
        EXPECT_NEAR(most, c.area, 1e-6) << c.option;
        // Wider than the tolerance of the areas, since it is the difference of two sums over the
        // whole grid.
        EXPECT_NEAR(overlap, 0, 1e-3) << c.option << " " << c.gap;
    }
}
