// The height grid: stored values, values fetched beyond its edges, smooth heights, tangent
// planes and contours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "raster/p_3d.h"
#include "raster_fixture.h"

namespace {

class TgridTest : public RasterTest {};

// A grid of cols x rows whose value (c, r) is f(c, r).
std::unique_ptr<Tgrid> gridOf(std::uint32_t cols, std::uint32_t rows, double minx, double miny, double cell,
                              const std::function<double(int, int)>& f) {
    auto grid = std::make_unique<Tgrid>(cols, rows, minx, miny, cell);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) grid->setItem(c, r, f(int(c), int(r)));
    return grid;
}

// 0..8 from the south-west, row by row.
std::unique_ptr<Tgrid> nine() {
    return gridOf(3, 3, 100, 200, 10, [](int c, int r) { return c + 3.0 * r; });
}

TEST_F(TgridTest, StoredValuesClampAndZRange) {
    auto grid = nine();
    EXPECT_EQ(grid->maxx(), 120);
    EXPECT_EQ(grid->maxy(), 220);
    EXPECT_EQ(grid->getItem(5, 1), 5);
    EXPECT_EQ(grid->getItem(-1, 1), 5);
    EXPECT_EQ(grid->getItem(1, -4), 7);
    EXPECT_EQ(grid->minz(), 0);
    EXPECT_EQ(grid->maxz(), 8);
    grid->setItem(3, 0, 99);
    grid->setItem(-1, 0, 99);
    EXPECT_EQ(grid->maxz(), 8);
    grid->setItem(1, 1, -999);
    EXPECT_TRUE(grid->hasnulls);
    EXPECT_EQ(grid->minz(), 0);
    grid->updateMinMax();
    EXPECT_EQ(grid->minz(), -999);
    Tgrid empty;
    EXPECT_EQ(empty.getItem(0, 0), -999);
    double z = 5;
    EXPECT_FALSE(empty.GetZ(0, 0, z));
}

TEST_F(TgridTest, RowsStoreAsTheirValuesOneByOne) {
    auto grid = nine();
    EXPECT_NEAR(grid->CurvedZ(1, 1), 4, 1e-12);
    const double row[] = {-999, 12, -3};
    grid->setRow(1, row);
    grid->setRow(3, row);
    grid->setRow(-1, row);
    EXPECT_EQ(grid->getItem(0, 1), -999);
    EXPECT_EQ(grid->getItem(2, 1), -3);
    EXPECT_EQ(grid->getItem(0, 2), 6) << "rows outside stay as they were";
    EXPECT_TRUE(grid->hasnulls);
    EXPECT_EQ(grid->minz(), -3);
    EXPECT_EQ(grid->maxz(), 12);
    // The smooth surface forgets the window it held and reads the new values.
    EXPECT_NEAR(grid->CurvedZ(1, 1), 12, 1e-12);
}

TEST_F(TgridTest, GridsFromTheHeapAndInHugePagesHoldTheirValuesAlike) {
    // Below, at and above a huge page of values: each 0 until set, rows and values kept, the
    // memory given back as it was taken.
    const struct {
        std::uint32_t cols, rows;
    } sizes[] = {{3, 3}, {1024, 255}, {1024, 256}, {1000, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
        Tgrid grid(size.cols, size.rows, 0, 0, 1);
        ASSERT_EQ(grid.cols(), size.cols);
        const std::uint32_t last = size.rows - 1;
        EXPECT_EQ(grid.getItem(size.cols - 1, last), 0);
        std::vector<double> row(size.cols);
        for (std::uint32_t c = 0; c < size.cols; ++c) row[c] = c * 0.5;
        grid.setRow(last, row.data());
        grid.setItem(1, 0, 7);
        EXPECT_EQ(grid.getItem(size.cols - 1, last), (size.cols - 1) * 0.5);
        EXPECT_EQ(grid.getItem(1, 0), 7);
        EXPECT_EQ(grid.maxz(), std::max(7.0, (size.cols - 1) * 0.5));
    }
}

TEST_F(TgridTest, SizesBeyondTheLimitAreRefused) {
    Tgrid big(1 << 15, 1 << 14, 0, 0, 1);
    EXPECT_EQ(big.cols(), 0u);
    EXPECT_NE(big.err().find("more than"), std::string::npos) << big.err();
    TpolyXyValues xy;
    EXPECT_FALSE(big.GetContour(0, xy));
}

TEST_F(TgridTest, ValuesBeyondTheEdgesContinueTheEdges) {
    auto grid = nine();
    const struct {
        int col, row;
        double value;
    } cases[] = {
        {-1, 1, 2 * 3 - 4}, {-3, 1, 2 * 3 - 4}, {3, 1, 6}, {1, -1, -2}, {1, 3, 10}, {1, 7, 10},
        // Beyond the corners a plane goes on as that plane.
        {-1, -1, -4}, {3, -1, 0}, {-1, 3, 8}, {3, 3, 12}, {-5, 9, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(grid->fetchZ(c.col, c.row), c.value) << c.col << " " << c.row;
}

TEST_F(TgridTest, NeighbourGridsAnswerBeyondTheEdges) {
    auto grid = nine();
    auto east = gridOf(3, 3, 130, 200, 10, [](int c, int r) { return 100 + c + 3.0 * r; });
    auto north = gridOf(3, 3, 100, 230, 10, [](int c, int r) { return 200 + c + 3.0 * r; });
    int eastAsked = 0;
    grid->onNeedNgrid = [&](TObject* sender) {
        if (sender == grid.get()) grid->nGrid = north.get();
    };
    EXPECT_EQ(grid->fetchZ(3, 1), 0);  // no east handler, no east grid
    EXPECT_EQ(grid->fetchZ(1, 3), 201);
    grid->onNeedEgrid = [&](TObject* sender) {
        ++eastAsked;
        static_cast<Tgrid*>(sender)->eGrid = east.get();
    };
    EXPECT_EQ(grid->fetchZ(3, 1), 103);
    EXPECT_EQ(grid->fetchZ(4, 2), 107);
    EXPECT_EQ(eastAsked, 1);
    EXPECT_EQ(grid->fetchZ(3, 3), 0);  // the east grid has no north grid
    EXPECT_EQ(grid->fetchZ(1, 1), 4);
}

TEST_F(TgridTest, SmoothHeightsOfAPlaneGridAreThePlaneEverywhere) {
    const auto plane = [](double x, double y) { return 5 + 0.25 * x - 0.75 * y; };
    auto grid = gridOf(6, 4, 1000, 2000, 2, [&](int c, int r) { return plane(1000 + 2 * c, 2000 + 2 * r); });
    for (double y = 2000; y <= grid->maxy(); y += 0.37)
        for (double x = 1000; x <= grid->maxx(); x += 0.29) {
            double z = 0;
            ASSERT_TRUE(grid->GetZ(x, y, z));
            ASSERT_NEAR(z, plane(x, y), 1e-9) << x << " " << y;
        }
}

TEST_F(TgridTest, GetZInsideTheExtentOnly) {
    auto grid = nine();
    double z = -1;
    EXPECT_TRUE(grid->GetZ(grid->maxx(), grid->maxy(), z));
    EXPECT_EQ(z, 8);
    EXPECT_TRUE(grid->GetZ(100, 200, z));
    EXPECT_EQ(z, 0);
    for (const auto& [x, y] : {std::pair{120.001, 220.0}, {120.0, 220.001}, {99.999, 200.0}, {100.0, 199.999}}) {
        z = 42;
        EXPECT_FALSE(grid->GetZ(x, y, z));
        EXPECT_EQ(z, 42);
    }
    EXPECT_EQ(grid->getPlane(99, 205), nullptr);
}

TEST_F(TgridTest, TangentPlaneSlopeAndBearingRiseWithTheSurface) {
    // Rising 1 in 2 towards the east.
    auto grid = gridOf(8, 8, 0, 0, 4, [](int c, int) { return 2.0 * c; });
    TplaneLite* plane = grid->getPlane(10.5, 13.25);
    ASSERT_NE(plane, nullptr);
    EXPECT_LT(plane->C, 0);
    EXPECT_NEAR(plane->bearing(), 90, 1e-9);
    EXPECT_NEAR(plane->slope(), std::atan(0.5) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(plane->z(11, 2), 5.5, 1e-9);
    double z = 0, slope = 0, bearing = 0;
    ASSERT_TRUE(grid->GetZ(10.5, 13.25, z, slope, bearing));
    EXPECT_NEAR(z, 5.25, 1e-12);
    EXPECT_NEAR(slope, std::atan(0.5), 1e-9);
    EXPECT_NEAR(bearing, std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(grid->getPlane(10, 10, 0), nullptr);
}

// A 5 x 5 grid of 0 with a peak of 10 in the middle.
std::unique_ptr<Tgrid> peak() {
    return gridOf(5, 5, 0, 0, 1, [](int c, int r) { return c == 2 && r == 2 ? 10.0 : 0.0; });
}

TEST_F(TgridTest, ContoursOnTheStoredValues) {
    auto grid = peak();
    TpolyXyValues xy = {{{1, 1}, {2, 2}}};
    const TpolyXyValues before = xy;
    EXPECT_FALSE(grid->GetContour(10.5, xy));
    EXPECT_EQ(xy, before);
    EXPECT_FALSE(grid->GetContour(3, 2, 2, 2, 4, xy));  // an empty range
    EXPECT_EQ(xy, before);
    // The level of the lone maximum and of the plain touch single vertices or lie flat.
    EXPECT_FALSE(grid->GetContour(10, xy));
    EXPECT_TRUE(xy.empty());
    auto pit = gridOf(5, 5, 0, 0, 1, [](int c, int r) { return c == 2 && r == 2 ? -10.0 : 0.0; });
    EXPECT_FALSE(pit->GetContour(-10, xy));
    // Halfway up the peak: one ring through the midpoints of the edges around it.
    ASSERT_TRUE(grid->GetContour(5, xy));
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_EQ(xy[0].front(), xy[0].back());
    for (const xyrec& p : xy[0]) {
        EXPECT_GE(p.x, 1.5 - 1e-12);
        EXPECT_LE(p.x, 2.5 + 1e-12);
        EXPECT_GE(p.y, 1.5 - 1e-12);
        EXPECT_LE(p.y, 2.5 + 1e-12);
    }
    // Cut by the range, the ring opens into one chain.
    ASSERT_TRUE(grid->GetContour(5, 0, 0, 2, 4, xy));
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_NE(xy[0].front(), xy[0].back());
}

// Every level's contours found in one pass are those of the level alone: on a surface of
// hills and hollows with a plateau at a level, a NaN corner and levels outside the range.
TEST_F(TgridTest, ContoursOfManyLevelsAtOnceAreEachLevelsOwn) {
    auto grid = gridOf(60, 45, 100, 200, 2, [](int c, int r) {
        if (c == 7 && r == 9) return std::nan("");
        if (c > 40 && c < 50 && r > 10 && r < 20) return 4.0;
        return 10 * std::sin(c * 0.21) * std::cos(r * 0.17) + 0.05 * c;
    });
    const std::vector<double> levels = {-20, -6, -2.5, 0, 1, 4, 4.5, 7.25, 30};
    std::vector<TpolyXyValues> all;
    grid->GetContours(levels, all);
    ASSERT_EQ(all.size(), levels.size());
    std::size_t traced = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        TpolyXyValues alone;
        grid->GetContour(levels[k], alone);
        EXPECT_EQ(all[k], alone) << "level " << levels[k];
        traced += alone.empty() ? 0 : 1;
    }
    EXPECT_GE(traced, 6u);
    grid->GetContours({}, all);
    EXPECT_TRUE(all.empty());
    // On the smooth surface, sampled over a box inside the grid.
    const std::vector<double> smooth = {-5, 0, 2.5, 4, 6};
    grid->GetContours(110.0, 215.0, 200.0, 280.0, smooth, 0.7, all);
    ASSERT_EQ(all.size(), smooth.size());
    for (std::size_t k = 0; k < smooth.size(); ++k) {
        TpolyXyValues alone;
        grid->GetContour(110.0, 215.0, 200.0, 280.0, smooth[k], 0.7, alone);
        EXPECT_EQ(all[k], alone) << "smooth level " << smooth[k];
    }
}

// A level's contours over the stored values, passing over the cells that lie wholly on one
// side of it, are those of the pass that offers every cell to the level: over grids of no-data
// values and NaN, plateaus at a level, saddles and peaks on the edges, as wide as a word of
// cells and one more or less, and over windows that start or end off a word's bounds (grid
// steps of whole numbers, so that a window copied to a grid of its own lies bit for bit alike).
TEST_F(TgridTest, ContoursPassingOverUncrossedCellsAreThoseOfEveryCell) {
    using Theight = std::function<double(int, int)>;
    const Theight hills = [](int c, int r) {
        return std::round((std::sin(c / 3.0) * std::cos(r / 4.0) * 20 + 0.3 * c) * 16) / 16;
    };
    struct Tcase {
        const char* name;
        std::uint32_t cols, rows;
        Theight f;
        std::vector<double> levels;
        bool crossed = true;  // some level makes lines
    };
    const std::vector<Tcase> cases = {
        {"hills with no-data and NaN", 66, 9,
         [&](int c, int r) {
             if ((c == 20 && r == 4) || (c == 63 && r == 2)) return -999.0;
             if (c == 64 && r == 6) return std::nan("");
             return hills(c, r);
         },
         {-12.5, 0, 3.0625, 15}},
        {"plateau at a level across a word's bound", 65, 7,
         [&](int c, int r) { return c > 55 && r > 1 && r < 5 ? 4.0 : hills(c, r); },
         {4, 4.0625}},
        {"saddles on the lattice", 64, 12, [](int c, int r) { return double((c % 13 - 6) * (r - 6)); }, {0, -3, 8}},
        {"peaks on the edges", 63, 6,
         [](int c, int r) { return (c == 0 && r == 2) || (c == 62 && r == 5) || (c == 31 && r == 0) ? 10.0 : 0.0; },
         {0, 5, 10}},
        {"two words and one value", 129, 5, [&](int c, int r) { return hills(c, r); }, {-8, 2.5, 19}},
        {"all at the level", 70, 3, [](int, int) { return 2.0; }, {2}, false},
        {"islands on the corners of blocks", 200, 41,
         [](int c, int r) {
             if (c == 130 && r == 33) return std::nan("");
             const bool island = (c == 64 && r == 8) || (c == 128 && r == 16) || (c == 199 && r == 40) ||
                                 (c == 0 && r == 0) || (c == 127 && r == 24);
             return island ? 10.0 : 0.0;
         },
         {5, 10, 0}},
    };
    for (const Tcase& test : cases) {
        auto grid = gridOf(test.cols, test.rows, 100, 200, 2, test.f);
        const std::int32_t lastCol = std::int32_t(test.cols) - 1, lastRow = std::int32_t(test.rows) - 1;
        struct Twindow {
            std::int32_t col1, row1, col2, row2;
        };
        const std::vector<Twindow> windows = {
            {0, 0, lastCol, lastRow}, {1, 1, lastCol, lastRow}, {3, 0, lastCol - 2, lastRow - 1}};
        std::size_t traced = 0;
        for (const Twindow& w : windows) {
            auto copy = gridOf(std::uint32_t(w.col2 - w.col1 + 1), std::uint32_t(w.row2 - w.row1 + 1),
                               100 + 2.0 * w.col1, 200 + 2.0 * w.row1, 2,
                               [&](int c, int r) { return test.f(c + w.col1, r + w.row1); });
            for (const double level : test.levels) {
                SCOPED_TRACE(std::string(test.name) + " from column " + std::to_string(w.col1) + " at " +
                             std::to_string(level));
                std::vector<TpolyXyValues> everyCell;
                copy->GetContours({level}, everyCell);
                TpolyXyValues passing;
                grid->GetContour(level, w.col1, w.row1, w.col2, w.row2, passing);
                EXPECT_EQ(passing, everyCell[0]);
                traced += passing.empty() ? 0 : 1;
            }
        }
        EXPECT_EQ(traced > 0, test.crossed) << test.name;
    }
}

// Contours follow the values stored after earlier contours, one by one or a row at a time,
// over the whole grid and a window.
TEST_F(TgridTest, ContoursFollowTheValuesStoredSinceTheLast) {
    auto grid = gridOf(150, 30, 0, 0, 1, [](int c, int r) { return c == 10 && r == 10 ? 10.0 : 0.0; });
    const auto rings = [&](std::int32_t col1) {
        TpolyXyValues xy;
        grid->GetContour(5, col1, 0, 149, 29, xy);
        return xy.size();
    };
    EXPECT_EQ(rings(0), 1u);
    grid->setItem(100, 20, 10);
    EXPECT_EQ(rings(0), 2u);
    EXPECT_EQ(rings(50), 1u);
    std::vector<double> row(150, 0.0);
    row[140] = 10;
    grid->setRow(3, row.data());
    EXPECT_EQ(rings(0), 3u);
    EXPECT_EQ(rings(50), 2u);
    grid->setItem(10, 10, 0);
    EXPECT_EQ(rings(0), 2u);
}

TEST_F(TgridTest, ContourLinesAreWholeRingsOrEndOnTheRangeBorder) {
    auto hills = gridOf(61, 47, 500, 700, 3, [](int c, int r) {
        return std::round((std::sin(c / 4.0) * std::cos(r / 5.0) * 30 + std::sin((c + r) / 3.0) * 6) * 64) / 64;
    });
    const auto onBorder = [&](const xyrec& p) {
        return p.x == hills->minx() || p.x == hills->maxx() || p.y == hills->miny() || p.y == hills->maxy();
    };
    std::size_t rings = 0;
    for (const double level : {-20.3, -3.1, 0.7, 11.9, 27.2}) {
        SCOPED_TRACE(level);
        TpolyXyValues xy;
        ASSERT_TRUE(hills->GetContour(level, xy));
        for (const Txyvalues& line : xy) {
            ASSERT_GE(line.size(), 2u);
            if (line.front() == line.back()) {
                ++rings;
                continue;
            }
            EXPECT_TRUE(onBorder(line.front()) && onBorder(line.back()))
                << line.front().x << " " << line.front().y << " - " << line.back().x << " " << line.back().y;
        }
    }
    EXPECT_GT(rings, 0u);
}

TEST_F(TgridTest, EveryPeakAlongARowIsRingedWhateverItsColumn) {
    // One peak of 10 in a flat row range of 21 x 5 values, at the columns of a run of 8
    // cells, its ends and the last cells: a ring around it at level 5, and at the peak's own
    // height a ring shrunk to the peak's point is no line.
    for (const int column : {1, 6, 7, 8, 9, 15, 16, 17, 19}) {
        SCOPED_TRACE(column);
        auto peak = gridOf(21, 5, 0, 0, 1, [&](int c, int r) { return c == column && r == 2 ? 10.0 : 0.0; });
        TpolyXyValues xy;
        ASSERT_TRUE(peak->GetContour(5, xy));
        ASSERT_EQ(xy.size(), 1u);
        EXPECT_EQ(xy[0].front(), xy[0].back());
        EXPECT_EQ(xy[0].size(), 7u);
        for (const xyrec& p : xy[0]) EXPECT_LE(std::max(std::fabs(p.x - column), std::fabs(p.y - 2)), 0.5);
        TpolyXyValues flat;
        EXPECT_TRUE(peak->GetContour(0, flat)) << "the level of the flat values crosses every cell";
    }
}

TEST_F(TgridTest, ContourCrossingsLieOnTheLatticeEdges) {
    auto ramp = gridOf(3, 2, 10, 20, 2, [](int c, int) { return 10.0 * c; });
    TpolyXyValues xy;
    ASSERT_TRUE(ramp->GetContour(2.5, xy));
    ASSERT_EQ(xy.size(), 1u);
    for (const xyrec& p : xy[0]) EXPECT_DOUBLE_EQ(p.x, 10.5);
    EXPECT_DOUBLE_EQ(std::min(xy[0].front().y, xy[0].back().y), 20);
    EXPECT_DOUBLE_EQ(std::max(xy[0].front().y, xy[0].back().y), 22);
}

TEST_F(TgridTest, DividedCellsCoverTheWholeRange) {
    // The level crosses only the last column of cells.
    auto grid = gridOf(4, 3, 0, 0, 1, [](int c, int) { return c == 3 ? 10.0 : 0.0; });
    TpolyXyValues xy;
    ASSERT_TRUE(grid->GetContour(5, 0, 0, 3, 2, 3, xy));
    for (const Txyvalues& line : xy)
        for (const xyrec& p : line) {
            EXPECT_GT(p.x, 2);
            EXPECT_LT(p.x, 3);
        }
    EXPECT_FALSE(grid->GetContour(5, 0, 0, 3, 2, Tgrid::maxResolution + 1, xy));
    EXPECT_NE(grid->err().find("resolution"), std::string::npos);
}

TEST_F(TgridTest, BoxContoursAppendAndStitch) {
    auto grid = peak();
    TpolyXyValues xy;
    ASSERT_TRUE(grid->GetContour(0.0, 0.0, 2.0, 4.0, 5.0, 0.1, xy));
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_NE(xy[0].front(), xy[0].back());
    ASSERT_TRUE(grid->GetContour(2.0, 0.0, 4.0, 4.0, 5.0, 0.1, xy));
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_EQ(xy[0].front(), xy[0].back());
    for (const double bad : {0.0, -1.0, 1e-9}) {
        TpolyXyValues none;
        EXPECT_FALSE(grid->GetContour(0.0, 0.0, 4.0, 4.0, 5.0, bad, none)) << bad;
        EXPECT_TRUE(none.empty());
    }
    TpolyXyValues outside;
    EXPECT_FALSE(grid->GetContour(10.0, 10.0, 20.0, 20.0, 5.0, 0.1, outside));
}

}  // namespace
