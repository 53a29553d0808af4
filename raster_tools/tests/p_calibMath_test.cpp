// The calibration arithmetic: labels, rotation, each method's metres per pixel and corner,
// the refusals, and the four-corner and many-point meshes.
#include "raster_tools/p_calibMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Stands for a text field that holds no number. NaN fails every ordered comparison, so a check
// such as dpi <= 0 alone would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CalibMathTest, LabelsCountInBase26FromA) {
    // A is the digit zero, so 26 is 1 × 26 + 0 and reads "BA", not the "AA" that follows Z in
    // spreadsheet columns. 675 is 25 × 26 + 25, "ZZ", and 676 needs a third digit.
    const struct {
        int index;
        const char* label;
    } cases[] = {{0, "A"}, {1, "B"}, {3, "D"}, {25, "Z"}, {26, "BA"}, {27, "BB"}, {52, "CA"}, {675, "ZZ"}, {676, "BAA"}};
    for (const auto& c : cases) EXPECT_EQ(pointLabel(c.index), c.label) << c.index;
}

TEST(CalibMathTest, PointsPlacedPerMethodWithMapPositionsYUp) {
    const TcalibPts five = placedPoints(5, 800, 400);
    ASSERT_EQ(five.size(), 4u);
    EXPECT_DOUBLE_EQ(five[1].px, 700);
    EXPECT_DOUBLE_EQ(five[1].py, 50);
    // Pixel rows count down and map positions up: 400 - 50 = 350.
    EXPECT_DOUBLE_EQ(five[1].wy, 350);
    EXPECT_EQ(placedPoints(1, 800, 400).size(), 1u);
    EXPECT_EQ(placedPoints(3, 800, 400).size(), 2u);
    // Method 4 works from a typed extent and method 6 from points clicked later, so neither starts
    // with any.
    EXPECT_TRUE(placedPoints(4, 800, 400).empty());
    EXPECT_TRUE(placedPoints(6, 800, 400).empty());
}

TEST(CalibMathTest, MethodOneDefaultsGiveTheScannedPixelSize) {
    TcalibPts pts = placedPoints(1, 1000, 600);
    TcalibValues values;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(1, pts, 1000, 600, values, r, why)) << why;
    EXPECT_NEAR(r.mp, 0.8466667, 1e-7);
    // The result is the bottom-left corner: the point's map position less its pixel distance from
    // that corner times the pixel size, here 500 - 0.8466667 × 500, about 76.67.
    EXPECT_DOUBLE_EQ(r.x1, 500 - r.mp * 500);
    EXPECT_DOUBLE_EQ(r.y1, 300 - r.mp * 300);
}

TEST(CalibMathTest, MethodsOneTwoAndFourOnACalibratedImageWriteItAgain) {
    const int w = 1200, h = 900;
    const double x1 = 451000.5, y1 = 201234.25, mp = 0.75;
    for (int method : {1, 2, 4}) {
        TcalibPts pts = placedPoints(method, w, h);
        calibratedMapPositions(pts, h, x1, y1, mp);
        TcalibValues values;
        // The fourth argument is the right edge on the map, 451000.5 + 1200 × 0.75 = 451900.5.
        calibratedValues(method, values, x1, y1, x1 + w * mp, mp);
        TcalibResult r;
        std::string why;
        ASSERT_TRUE(calibrationOf(method, pts, w, h, values, r, why)) << method;
        EXPECT_NEAR(r.mp, mp, 1e-12) << method;
        // Corners get a wider tolerance than the pixel size because doubles near 451,000 are
        // themselves only spaced about 6e-11 apart.
        EXPECT_NEAR(r.x1, x1, 1e-6) << method;
        EXPECT_NEAR(r.y1, y1, 1e-6) << method;
    }
}

TEST(CalibMathTest, MethodThreeAsPlacedIsUnrotatedAndOnePixelLowerIsNot) {
    TcalibPts pts = placedPoints(3, 1000, 500);
    // Compared exactly, with no tolerance: an unturned method 3 needs only a world file, while any
    // turn calls for a turned copy of the image.
    EXPECT_EQ(calibRotation(pts[0], pts[1]), 0.0);
    TcalibValues values;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(3, pts, 1000, 500, values, r, why));
    EXPECT_DOUBLE_EQ(r.mp, 1);
    EXPECT_DOUBLE_EQ(values.distance, 500);
    // Only the pixel moves. B's map position stays, so the image line and the map line now differ
    // by atan(1/500), 0.1146 degrees.
    pts[1].py += 1;
    const double degrees = rotationDegrees(calibRotation(pts[0], pts[1]));
    EXPECT_NE(degrees, 0.0);
    EXPECT_NEAR(std::abs(degrees), 0.1146, 1e-3);  // one pixel in 500
}

TEST(CalibMathTest, MethodFourTakesTheTypedExtent) {
    TcalibValues values;
    values.leftX = 1000;
    values.bottomY = 2000;
    values.distance = 500;
    TcalibResult r;
    std::string why;
    // No points are passed, since method 4 reads none. The distance is the map width of the whole
    // image: 500 / 1000 pixels = 0.5.
    ASSERT_TRUE(calibrationOf(4, {}, 1000, 700, values, r, why));
    EXPECT_DOUBLE_EQ(r.mp, 0.5);
    EXPECT_DOUBLE_EQ(r.x1, 1000);
    EXPECT_DOUBLE_EQ(r.y1, 2000);
}

TEST(CalibMathTest, UndefinedPixelSizesAreRefusedAsInvalidValues) {
    const struct {
        const char* what;
        int method;
        double dpi, distance, moveB, width;
    } cases[] = {
        {"dpi 0", 1, 0, 1000, 0, 100},           {"dpi not a number", 1, kNaN, 1000, 0, 100},
        {"A on B", 2, 300, 1000, -50, 100},      {"A on B", 3, 300, 1000, -50, 100},
        {"distance 0", 2, 300, 0, 0, 100},       {"width 0 typed", 4, 300, 0, 0, 100},
        {"image of no width", 4, 300, 500, 0, 0}, {"huge width", 4, 300, 1e308, 0, 1},
    };
    // In the last case 1e308 over one pixel is still a finite size, so testing the quotient for
    // infinity would not refuse it, though 100 rows of it overflow.
    for (const auto& c : cases) {
        // Placed as for method 3 whatever the method, which puts A and B 50 pixels apart on a
        // 100-pixel image. A moveB of -50 therefore lands B exactly on A, in pixels and on the
        // map.
        TcalibPts pts = placedPoints(3, 100, 100);
        pts[1].px += c.moveB;
        pts[1].wx += c.moveB;
        TcalibValues values;
        values.dpi = c.dpi;
        values.distance = c.distance;
        TcalibResult r;
        std::string why;
        EXPECT_FALSE(calibrationOf(c.method, pts, static_cast<int>(c.width), 100, values, r, why)) << c.what;
        EXPECT_EQ(why, kInvalidValues) << c.what;
    }
}

TEST(CalibMathTest, FourCornersOfAnUnturnedImageCoverItWithAMargin) {
    TcalibPts pts = placedPoints(5, 400, 200);
    TwarpPlan plan;
    std::string why;
    ASSERT_TRUE(fourCornerPlan(pts, 400, 200, plan, why)) << why;
    EXPECT_DOUBLE_EQ(plan.mp, 1);
    EXPECT_NEAR(plan.x1, -5, 1e-9);
    EXPECT_NEAR(plan.y2, 205, 1e-9);
    EXPECT_EQ(plan.width, 410);
    EXPECT_EQ(plan.height, 210);
    // Ten by ten cells of two triangles each.
    ASSERT_EQ(plan.triangles.size(), 200u);
    // The first cell is the bottom-left one: its top-left corner maps back to the image's
    // pixel 20 above its bottom-left, less the margin.
    EXPECT_NEAR(plan.triangles[0].source[0].x, -5, 1e-9);
    EXPECT_NEAR(plan.triangles[0].source[0].y, 200 + 5 - 21, 1e-9);
    // Target rows count down from the top, so the bottom cell starts at row 189 of 210, 21 rows
    // above the foot. That is where the 21 in the source row comes from: 205 - 21 = 184.
    EXPECT_DOUBLE_EQ(plan.triangles[0].target[0].y, std::round(210 * 0.9));
}

TEST(CalibMathTest, FourCornersRefuseACollapsedDiagonalAndAnImageBeyondTheLimit) {
    TcalibPts pts = placedPoints(5, 400, 200);
    // A takes C's pixel but keeps its own map position, leaving the diagonal no length on the
    // image to scale by.
    pts[0].px = pts[2].px;
    pts[0].py = pts[2].py;
    TwarpPlan plan;
    std::string why;
    EXPECT_FALSE(fourCornerPlan(pts, 400, 200, plan, why));
    EXPECT_EQ(why, kInvalidValues);
    pts = placedPoints(5, 6000, 6000);  // 6,010 pixels square with the margin
    EXPECT_FALSE(fourCornerPlan(pts, 6000, 6000, plan, why));
    EXPECT_EQ(why, kTooLarge);
    // written in bands, held to kBandedPixelLimit alone
    ASSERT_TRUE(fourCornerPlan(pts, 6000, 6000, plan, why, true)) << why;
    EXPECT_EQ(plan.width, 6010);
    // About 2 × 10^10 pixels, beyond even the banded limit.
    pts = placedPoints(5, 200000, 100000);
    EXPECT_FALSE(fourCornerPlan(pts, 200000, 100000, plan, why, true));
    EXPECT_EQ(why, kTooLarge);
}

// A hundredth of a metre a pixel by A and B, a third point pulled 500 m away: some 10^10
// pixels, written in bands at 8 bits a pixel but not at 24.
TEST(CalibMathTest, ManyPointsInBandsAreHeldToTheBandedLimitAtTheirBytesAPixel) {
    TcalibPts pts = {{0, 0}, {1000, 1000}, {1000, 0}};
    defaultMapPositions(pts, 1000);
    for (TcalibPt& p : pts) p.wx /= 100, p.wy /= 100;
    // Moved after the division, so the point stays 500 m out while A and B still set the pixel
    // size.
    pts[2].wx = pts[2].wy = 500;
    TmultiStart start;
    std::string why;
    ASSERT_TRUE(multiPointStart(pts, 1000, start, why));
    const auto plan = [&](int bytes) {
        TwarpPlan made;
        const bool planned = multiPointPlan(pts, 1000, 1000, start, 1000, 1000, made, [](double) { return true; }, why, bytes);
        // Multiplied as doubles because some 10^10 pixels overflow a 32-bit int. A refused plan
        // gives 0.
        return planned ? double(made.width) * made.height : 0.0;
    };
    // Zero bytes a pixel means the result is not written in bands, so the smaller limit for images
    // held whole applies.
    EXPECT_EQ(plan(0), 0);
    EXPECT_EQ(why, kTooLarge);
    // More than a third of the limit at one byte a pixel is what makes three bytes a pixel exceed
    // it below.
    EXPECT_GT(plan(1), kBandedPixelLimit / 3);
    EXPECT_EQ(plan(3), 0);
    EXPECT_EQ(why, kTooLarge);
}

TEST(CalibMathTest, ManyPointsUneditedGiveOneMetreAPixelOverTheImage) {
    const int w = 300, h = 200;
    TcalibPts pts = {{40, 30}, {250, 170}};
    defaultMapPositions(pts, h);
    TmultiStart start;
    std::string why;
    ASSERT_TRUE(multiPointStart(pts, h, start, why));
    EXPECT_DOUBLE_EQ(start.mp, 1);
    EXPECT_EQ(start.rotation, 0.0);
    TwarpPlan plan;
    std::vector<double> steps;
    // The callback receives the progress and returns true to carry on.
    ASSERT_TRUE(multiPointPlan(pts, w, h, start, w, h, plan, [&](double p) { steps.push_back(p); return true; }, why));
    EXPECT_LE(plan.x1, 0);
    EXPECT_LE(plan.y1, 0);
    EXPECT_GE(plan.x2, w);
    EXPECT_GE(plan.y2, h);
    EXPECT_LT(plan.x2 - plan.x1, w * 1.05);  // eleven passes widen it only a little
    EXPECT_EQ(plan.triangles.size(), 99u * 99u * 2u);
    // One report for each widening pass, then one for each of the 100 by 100 grid nodes that bound
    // the 99 by 99 cells.
    EXPECT_EQ(steps.size(), 11u + 10000u);
    EXPECT_DOUBLE_EQ(steps.front(), 8);
    // Node i reports 10 + 20 × i / 10000 counting from 0, so the last one gives 29.998 and never
    // quite 30.
    EXPECT_DOUBLE_EQ(steps.back(), 10 + 20.0 * 9999 / 10000);
}

TEST(CalibMathTest, ManyPointsRefuseOnePositionAndStopWhenAborted) {
    TcalibPts pts = {{40, 30}, {40, 30}};
    defaultMapPositions(pts, 200);
    TmultiStart start;
    std::string why;
    EXPECT_FALSE(multiPointStart(pts, 200, start, why));
    EXPECT_EQ(why, kInvalidValues);
    // The pixels are now 50 apart but the map distance is still zero, which would give a pixel
    // size of 0.
    pts[1].px = 90;  // another pixel, the same map position
    EXPECT_FALSE(multiPointStart(pts, 200, start, why));
    pts = {{40, 30}, {250, 170}};
    defaultMapPositions(pts, 200);
    ASSERT_TRUE(multiPointStart(pts, 200, start, why));
    TwarpPlan plan;
    int asked = 0;
    // The fiftieth question falls after the eleven passes, among the grid nodes. The count must
    // stop there: once refused, the plan may not ask again.
    EXPECT_FALSE(multiPointPlan(pts, 300, 200, start, 300, 200, plan, [&](double) { return ++asked < 50; }, why));
    // An empty reason tells an abort from a refusal. The string held kInvalidValues from the
    // refusals above, so the later calls have to clear it.
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(asked, 50);
}

TEST(CalibMathTest, ManyPointsTurnedKeepTheirPlacesOnTheMap) {
    // A rotated by 90 degrees: B lies below A on the image and east of it on the map.
    TcalibPts pts = {{100, 50, 1000, 5000}, {100, 150, 1100, 5000}, {200, 50, 1000, 4900}};
    TmultiStart start;
    std::string why;
    ASSERT_TRUE(multiPointStart(pts, 200, start, why));
    // A to B runs 100 pixels down the image and 100 m east on the map, hence a quarter turn at 1 m
    // a pixel. The sign is left open.
    EXPECT_NEAR(std::abs(rotationDegrees(start.rotation)), 90, 1e-9);
    EXPECT_DOUBLE_EQ(start.mp, 1);
}

TEST(CalibMathTest, AClickMovingUnderFourPixelsAddsAPoint) {
    // Each axis is measured by itself: this move is about 4.24 pixels long diagonally, yet still
    // counts as a click.
    EXPECT_TRUE(releaseAddsPoint(3, -3));
    EXPECT_TRUE(releaseAddsPoint(0, 0));
    EXPECT_FALSE(releaseAddsPoint(4, 0));
    EXPECT_FALSE(releaseAddsPoint(0, -4));
}

}  // namespace
