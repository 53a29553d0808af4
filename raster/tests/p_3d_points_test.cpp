// Height points made into surfaces: the grid taken from the triangulated surface, the
// suggested cell, contour lines written into a layer, and the sizes and intervals refused.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_os.h"
#include "raster/p_3d.h"
#include "raster/p_3d_points.h"
#include "raster/p_3d_tin.h"
#include "raster_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Takes T3dPoints from height points to a triangulated surface, a grid and contour lines, checking
// the numbers at each stage. setXyz has to come first, since GridFromTin fails without a surface;
// contours are taken both before and after a grid is made. A refused call fills err() and leaves
// the earlier grid or layer as it was.
class PointsTest : public RasterTest {};

// Four corners of a box with heights low along its south edge and high along its north edge,
// and a point at its middle.
Txyzvalues box(double x1, double y1, double x2, double y2, double low, double high) {
    // All five points lie on one plane, so heights depend on y alone, however the box is split
    // into triangles.
    return {{x1, y1, low}, {x2, y1, low}, {x2, y2, high}, {x1, y2, high}, {(x1 + x2) / 2, (y1 + y2) / 2, (low + high) / 2}};
}

TEST_F(PointsTest, GridLinesFallOnMultiplesOfTheCell) {
    const struct {
        double x1, y1, x2, y2, cell;
        double minx, miny, maxx, maxy;
        std::uint32_t cols, rows;
    } cases[] = {
        {3, 12, 47, 38, 10, 0, 10, 50, 40, 6, 4},
        {-47, -38, -3, -12, 10, -50, -40, 0, -10, 6, 4},
        {0, 0, 100, 50, 25, 0, 0, 100, 50, 5, 3},
    };
    // The extent grows outwards to multiples of the cell: 3 to 47 becomes 0 to 50, which takes 6
    // columns at 10. Negative sides go outwards too, -47 to -50 and -3 to 0, and sides already on
    // a multiple stay.
    for (const auto& c : cases) {
        T3dPoints points;
        points.setXyz(box(c.x1, c.y1, c.x2, c.y2, 0, 10));
        ASSERT_TRUE(points.GridFromTin(c.cell)) << points.err();
        const Tgrid& g = *points.grid();
        EXPECT_EQ(g.minx(), c.minx);
        EXPECT_EQ(g.miny(), c.miny);
        EXPECT_EQ(g.maxx(), c.maxx);
        EXPECT_EQ(g.maxy(), c.maxy);
        EXPECT_EQ(g.cols(), c.cols);
        EXPECT_EQ(g.rows(), c.rows);
        // Making a grid from the surface does not turn the points into a grid source.
        EXPECT_FALSE(points.isGrid());
        for (std::uint32_t r = 0; r < g.rows(); ++r)
            for (std::uint32_t k = 0; k < g.cols(); ++k)
                EXPECT_EQ(g.getItem(k, r), points.tin()->getZ(g.minx() + k * c.cell, g.miny() + r * c.cell));
    }
}

// The longer side is divided by 50 and taken up to a neat step: 730 / 50 = 14.6 gives 25, and 400
// / 50 = 8 gives 10.
TEST_F(PointsTest, DefaultCellIsANeatFiftiethOfTheExtent) {
    T3dPoints points;
    points.setXyz(box(0, 0, 730, 200, 0, 1));
    EXPECT_EQ(points.defaultCell, 25);
    points.setXyz(box(0, 0, 100, 400, 0, 1));
    EXPECT_EQ(points.defaultCell, 10);
}

TEST_F(PointsTest, ContourLevelsAreMultiplesOfTheInterval) {
    TscopedValue<char16_t> comma(os->decimalseparator, u',');
    // Between 0.3 and 9.9 the multiples of 2.5 are 2.5, 5 and 7.5. Captions carry as many decimals
    // as the interval, so 5 is written "5,0" at 2.5 and 0.25 is "0,250" at 0.125.
    const struct {
        double low, high, interval;
        std::vector<double> levels;
        std::vector<std::string> captions;
    } cases[] = {
        {0.3, 9.9, 2.5, {2.5, 5, 7.5}, {"2,5", "5,0", "7,5"}},
        {-12.5, 7, 10, {-10, 0}, {"-10", "0"}},
        {0.05, 0.95, 0.125, {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}, {"0,125", "0,250", "0,375"}},
    };
    for (const auto& c : cases) {
        for (const bool gridded : {false, true}) {
            T3dPoints points;
            points.setXyz(box(0, 0, 100, 100, c.low, c.high));
            if (gridded) {
                ASSERT_TRUE(points.GridFromTin(10));
            }
            TgobArray layer;
            // This point must be gone afterwards: the loop below expects nothing but lines, so
            // contours replace the layer's content.
            layer.addPoint(1, 1);
            ASSERT_TRUE(points.SaveAsContours(layer, c.interval)) << points.err();
            std::vector<double> levels;
            for (int i = 0; i < layer.getcount(); ++i) {
                const Tgob& line = *layer.getItem(i);
                EXPECT_EQ(line.obType(), 2);
                // A level may consist of several lines. Comparing with the last entry only is
                // enough while the lines of a level follow each other.
                if (levels.empty() || levels.back() != line.z()) levels.push_back(line.z());
                const std::size_t at = levels.size() - 1;
                if (at < c.captions.size()) {
                    EXPECT_EQ(line.caption(), c.captions[at]);
                }
            }
            EXPECT_EQ(levels, c.levels) << c.interval << (gridded ? " on the grid" : " on the surface");
        }
    }
}

TEST_F(PointsTest, CellsAndIntervalsThatAreNotAboveZeroAreRefused) {
    T3dPoints points;
    EXPECT_FALSE(points.GridFromTin(10)) << "no surface yet";
    points.setXyz(box(0, 0, 100, 100, 0, 10));
    ASSERT_TRUE(points.GridFromTin(20));
    const Tgrid* kept = points.grid();
    // NaN fails every comparison, so a plain "not above zero" test would let it through. 1e-5 is
    // positive but would need ten million columns for this box.
    for (const double cell : {0.0, -5.0, double(NAN), double(INFINITY), 1e-5}) {
        EXPECT_FALSE(points.GridFromTin(cell)) << cell;
        EXPECT_FALSE(points.err().empty());
        EXPECT_EQ(points.grid(), kept) << cell;
    }
    TgobArray layer;
    layer.addPoint(1, 1);
    for (const double interval : {0.0, -2.5, double(NAN), 1e-4}) {
        EXPECT_FALSE(points.SaveAsContours(layer, interval)) << interval;
        // The point is still there, so the interval is checked before the layer is emptied.
        EXPECT_EQ(layer.getcount(), 1) << interval;
    }
}

}  // namespace
