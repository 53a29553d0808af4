// Terrain shading: the colour of a point by height, slope and direction, the sub-cell sizes,
// and grids, triangulated surfaces and contour lines painted on a screen.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "raster/i_Geom3D.h"
#include "raster/p_3d.h"
#include "raster/p_3d_points.h"
#include "raster/p_3d_render.h"
#include "raster/p_3d_tin.h"
#include "raster/tests/draw_fixture.h"

namespace {

// Checks terrain shading at two levels: pointColour called directly with a height and a plane, and
// whole pictures painted on a Tscreen whose pixels are read back. Direct calls need minz and maxz
// set by hand, while Preview takes them from the grid or surface it paints. Greys are worked out
// as shares of 255, and painted pixels get a small tolerance where heights vary.
class RenderTest : public RasterTest {};

// Gives the rise over a run of 1, used below as the height of a plane's corner.
double tanDegrees(double d) { return std::tan(d * std::numbers::pi / 180); }

TEST_F(RenderTest, HeightColoursFollowTheRamp) {
    const struct {
        const char* name;
        int altIntensity;
        double mincolourZ, maxcolourZ, z;
        int colour;
    } cases[] = {
        {"lowest at the defaults", 40, 0, 0, 0, 0x999999},
        {"highest at the defaults", 40, 0, 0, 100, 0xFFFFFF},
        {"middle at the defaults", 40, 0, 0, 50, 0xCCCCCC},
        {"middle without intensity", 0, 0, 0, 50, 0x808080},
        {"above the ramp's top", 40, 0, 50, 80, 0xFFFFFF},
        {"middle of the ramp", 40, 0, 50, 25, 0xCCCCCC},
    };
    // With altIntensity 40 the ramp starts at 60 % of white: 0.6 * 255 = 153 = 0x99, and the
    // middle is 80 %, 204 = 0xCC. Equal ramp ends, as in the default 0 and 0, mean that the data's
    // own range is used. Heights above the ramp's top stay white.
    for (const auto& c : cases) {
        TgridRender render;
        render.minz = 0, render.maxz = 100;
        render.altIntensity = c.altIntensity;
        render.mincolourZ = c.mincolourZ, render.maxcolourZ = c.maxcolourZ;
        EXPECT_EQ(render.pointColour(c.z, nullptr), c.colour) << c.name;
    }
    // A flat range leaves nothing to divide by, so one fixed grey stands for every height.
    TgridRender flat;
    flat.minz = flat.maxz = 7;
    EXPECT_EQ(flat.pointColour(7, nullptr), 0xDCDCDC);
}

TEST_F(RenderTest, SlopesAndDirectionsDarken) {
    TgridRender render;
    // With height shading off the base colour is white, so only the slope or direction darkens it.
    render.showAltitude = false;
    render.showSlope = true;
    TplaneLite plane;
    // Rising to the east at 40 degrees: 40 % of the way to black.
    ASSERT_TRUE(plane.init(0, 0, 0, 0, 1, 0, 1, 0, tanDegrees(40)));
    EXPECT_NEAR(plane.slope(), 40, 1e-9);
    EXPECT_EQ(render.pointColour(0, &plane), 0x999999);
    EXPECT_EQ(render.pointColour(0, nullptr), 0xFFFFFF) << "no plane: the height colour";
    // At full intensity a slope of 60 degrees is already black.
    render.slopeIntensity = 100;
    ASSERT_TRUE(plane.init(0, 0, 0, 0, 1, 0, 1, 0, tanDegrees(60)));
    EXPECT_EQ(render.pointColour(0, &plane), 0);

    render.showSlope = false;
    render.showDirection = true;
    // Clockwise corners: the bearing is where the plane rises.
    ASSERT_TRUE(plane.init(0, 0, 0, 0, 1, 1, 1, 0, 1));
    ASSERT_NEAR(plane.bearing(), 45, 1e-9);
    EXPECT_EQ(render.pointColour(0, &plane), 0xEDEDED) << "north-east: the full 7 %";
    ASSERT_TRUE(plane.init(0, 0, 0, 0, 1, -1, 1, 0, -1));
    ASSERT_NEAR(plane.bearing(), -135, 1e-9);
    EXPECT_EQ(render.pointColour(0, &plane), 0xFFFFFF) << "south-west: not darkened";
}

TEST_F(RenderTest, SubCellSizes) {
    const struct {
        double pixels;
        int size;
    } cases[] = {{3.5, 4}, {2.5, 3}, {0.4, 2}, {0, 2}, {1, 2}, {7.99, 8}, {double(NAN), 2}};
    // Sizes come out whole and never below 2, so 2.5 gives 3 and 0.4 gives 2. NaN has to end at 2
    // as well, since converting it to an integer is undefined.
    for (const auto& c : cases) EXPECT_EQ(TgridRender::subCellSize(c.pixels), c.size) << c.pixels;
}

TEST_F(RenderTest, FlatGridsAreAUniformFieldClippedToTheirExtent) {
    // 5 x 5 values 10 m apart, at 2.5 pixels a cell (squares) and at 5 (gradients).
    for (const double mp : {4.0, 2.0}) {
        Tgrid grid(5, 5, 0, 0, 10);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) grid.setItem(c, r, 12);
        Tscreen screen(60, 60, 20, 20, mp);
        TgridRender render;
        render.Preview(screen.view, grid);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        // Screen y grows downwards, so the north-west corner of the grid gives left and top.
        screen.view.screenXY(0, 40, left, top);
        screen.view.screenXY(40, 0, right, bottom);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                // Pixels on the border itself are not checked, as rounding may put the edge on
                // either side.
                const bool inside = x >= left + 1 && x < right && y >= top + 1 && y < bottom;
                const bool outside = x < left || x > right + 1 || y < top || y > bottom + 1;
                if (inside) {
                    ASSERT_EQ(screen.pixel(x, y), 0xDCDCDC) << mp << ": " << x << " " << y;
                }
                if (outside) {
                    ASSERT_EQ(screen.pixel(x, y), kWhite) << mp << ": " << x << " " << y;
                }
            }
        EXPECT_EQ(render.minz, 12);
    }
}

TEST_F(RenderTest, RampedGridsShadeFromLowToHigh) {
    Tgrid grid(11, 11, 0, 0, 10);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) grid.setItem(c, r, r * 10.0);
    for (const int resolution : {1, 2}) {
        Tscreen screen(120, 120, 50, 50, 1);
        TgridRender render;
        render.resolution = resolution;
        render.Preview(screen.view, grid);
        // Both points are 1 m inside the edges, where the ramp is about 1 % from its end: 153 + 1
        // = 154 in the south. The lowest byte is enough because the colours are greys.
        std::int32_t x = 0, south = 0, north = 0;
        screen.view.screenXY(50, 1, x, south);
        screen.view.screenXY(50, 99, x, north);
        EXPECT_NEAR(screen.pixel(x, south) & 0xFF, 153, 3) << resolution;
        EXPECT_NEAR(screen.pixel(x, north) & 0xFF, 255, 3) << resolution;
    }
}

TEST_F(RenderTest, TriangulatedSurfacesPaintTheirDataTrianglesOnly) {
    TTriangles3d tin;
    // The context adds triangles around the data, which the ink box below must not show.
    tin.withContext = true;
    tin.setXyz({{0, 0, 0}, {100, 0, 0}, {100, 100, 10}, {0, 100, 10}});
    Tscreen screen(200, 200, 50, 50, 1);
    TgridRender render;
    render.Preview(screen.view, tin);
    // At 1 m a pixel and centred on (50, 50), the 100 m square covers pixels 50 to 150, with one
    // pixel allowed for rounding.
    const plat::Rect ink = screen.inkBox();
    EXPECT_GE(ink.left, 49);
    EXPECT_LE(ink.right, 151);
    EXPECT_GE(ink.top, 49);
    EXPECT_LE(ink.bottom, 151);
    EXPECT_NEAR(screen.pixel(100, 148) & 0xFF, 153, 4) << "the south edge at 60 %";
    EXPECT_NEAR(screen.pixel(100, 52) & 0xFF, 255, 4) << "the north edge white";
    EXPECT_EQ(render.maxz, 10);
}

TEST_F(RenderTest, PointSetsDrawTheirTriangulatedSurface) {
    T3dPoints points;
    points.setXyz({{0, 0, 0}, {100, 0, 0}, {100, 100, 10}, {0, 100, 10}});
    ASSERT_TRUE(points.GridFromTin(10));
    // The same square and view as in the surface test, so the same shades are expected when
    // T3dPoints draws with its own render.
    Tscreen screen(200, 200, 50, 50, 1);
    points.Draw(screen.view);
    EXPECT_NEAR(screen.pixel(100, 148) & 0xFF, 153, 4);
    EXPECT_EQ(screen.pixel(20, 20), kWhite) << "the context ring is not drawn";
    EXPECT_EQ(points.render->maxz, 10);
}

TEST_F(RenderTest, ContoursDrawOnlyLines) {
    TdrawnLayer layer;
    layer.add(2, {{{10, 50}, {90, 50}}});
    // The point and the square are there to be skipped: painting either would stretch the ink box
    // beyond the single pixel row of the line.
    layer.point(50, 20);
    layer.square(20, 70, 20);
    Tscreen screen(100, 100, 50, 50, 1);
    TgridRender render;
    render.PreviewContours(screen.view, layer.g);
    EXPECT_EQ(screen.pixel(50, 50), 0x000080);
    const plat::Rect ink = screen.inkBox();
    EXPECT_EQ(ink.top, 50);
    EXPECT_EQ(ink.bottom, 51);
}

}  // namespace
