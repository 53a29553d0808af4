/*
 * Checks two ways of mapping points between a plane A and a plane B: through four corner pairs,
 * and through a list of control pairs whose shifts are averaged. Both offer AtoB and BtoA, and
 * BtoA takes its outputs first. The four corners must lead back to the starting point and return
 * false when they cannot map, leaving the outputs alone. The sheet is exact at its control points
 * only, so a round trip between them is merely close.
 */
#include "geometry/i_Geom_warp.h"

#include <gtest/gtest.h>

#include "geom_fixture.h"

namespace {

class WarpTest : public GeomTest {};

// A skewed quadrilateral in A, a rotated and scaled one in B.
TfourCorners skewedCorners() {
    TfourCorners corners;
    // Each setter takes the point in A and then its partner in B. No side is vertical in either
    // plane; the refusal case changes one corner to break that.
    corners.setTopLeft(0, 10, 100, 200);
    corners.setTopRight(12, 11, 130, 180);
    corners.setBottomRight(10, 1, 120, 150);
    corners.setBottomLeft(1, 0, 95, 170);
    return corners;
}

TEST_F(WarpTest, FourCornersMapEachCornerOntoItsPartnerBothWays) {
    const TfourCorners corners = skewedCorners();
    for (int i = 0; i < 4; ++i) {
        double bx = 0, by = 0, ax = 0, ay = 0;
        ASSERT_TRUE(corners.AtoB(corners.a[i].x, corners.a[i].y, bx, by));
        EXPECT_NEAR(bx, corners.b[i].x, 1e-9) << i;
        EXPECT_NEAR(by, corners.b[i].y, 1e-9) << i;
        ASSERT_TRUE(corners.BtoA(ax, ay, corners.b[i].x, corners.b[i].y));
        EXPECT_NEAR(ax, corners.a[i].x, 1e-9) << i;
        EXPECT_NEAR(ay, corners.a[i].y, 1e-9) << i;
    }
}

TEST_F(WarpTest, FourCornersAreExactForAnAffineRelation) {
    TfourCorners corners;
    const auto affine = [](double x, double y) { return xyrec{2 * x + 0.5 * y + 7, -0.25 * x + 3 * y - 4}; };
    const Txyvalues a = {{0, 10}, {10, 12}, {11, 2}, {1, 0}};
    for (int i = 0; i < 4; ++i) corners.a[i] = a[i], corners.b[i] = affine(a[i].x, a[i].y);
    // The last point lies outside the corners, so the mapping must also hold beyond them. As an
    // example, (5, 5) maps to (19.5, 9.75).
    for (const xyrec& p : Txyvalues{{5, 5}, {2, 8}, {9.5, 1.5}, {-3, 4}}) {
        double bx = 0, by = 0, ax = 0, ay = 0;
        ASSERT_TRUE(corners.AtoB(p.x, p.y, bx, by));
        EXPECT_NEAR(bx, affine(p.x, p.y).x, 1e-9);
        EXPECT_NEAR(by, affine(p.x, p.y).y, 1e-9);
        ASSERT_TRUE(corners.BtoA(ax, ay, bx, by));
        EXPECT_NEAR(ax, p.x, 1e-9);
        EXPECT_NEAR(ay, p.y, 1e-9);
    }
}

TEST_F(WarpTest, FourCornersWithEqualPlanesAreTheIdentity) {
    TfourCorners corners = skewedCorners();
    corners.b = corners.a;
    double bx = 0, by = 0;
    ASSERT_TRUE(corners.AtoB(4.25, 6.5, bx, by));
    EXPECT_NEAR(bx, 4.25, 1e-12);
    EXPECT_NEAR(by, 6.5, 1e-12);
}

TEST_F(WarpTest, FourCornersRefuseAVerticalEdgeAndLeaveTheOutputs) {
    TfourCorners corners = skewedCorners();
    // Both top corners now have x = 0 in A, so the edge has no finite slope.
    corners.setTopRight(0, 20, 130, 180);  // the top edge is vertical
    double bx = -1, by = -2;
    EXPECT_FALSE(corners.AtoB(5, 5, bx, by));
    EXPECT_EQ(bx, -1);
    EXPECT_EQ(by, -2);
    const TfourCorners fresh;  // all corners (0, 0)
    double ax = -3, ay = -4;
    EXPECT_FALSE(fresh.BtoA(ax, ay, 1, 1));
    EXPECT_EQ(ax, -3);
    EXPECT_EQ(ay, -4);
}

TEST_F(WarpTest, RubberSheetWithOnePairShiftsEveryPointBothWays) {
    TRubberSheet sheet;
    // The pair shifts by (3, -4). As the only pair it sets the mean wherever the point lies, so
    // (0, 0) goes to (3, -4), and BtoA takes the same shift off again.
    sheet.add(10, 20, 13, 16);
    for (const xyrec& p : Txyvalues{{0, 0}, {10, 20}, {-50, 7.5}}) {
        double bx = 0, by = 0, ax = 0, ay = 0;
        sheet.AtoB(p.x, p.y, bx, by);
        EXPECT_NEAR(bx, p.x + 3, 1e-12);
        EXPECT_NEAR(by, p.y - 4, 1e-12);
        sheet.BtoA(ax, ay, p.x, p.y);
        EXPECT_NEAR(ax, p.x - 3, 1e-12);
        EXPECT_NEAR(ay, p.y + 4, 1e-12);
    }
}

TEST_F(WarpTest, RubberSheetPointOnAControlPointMapsToItsPartner) {
    TRubberSheet sheet;
    sheet.add(0, 0, 1, 1);
    sheet.add(100, 0, 90, 5);
    sheet.add(0, 100, -4, 110);
    double bx = 0, by = 0;
    // The point has distance 0 to its own pair, which must outweigh the other two without spoiling
    // the result by a division by zero.
    sheet.AtoB(100, 0, bx, by);
    EXPECT_NEAR(bx, 90, 1e-6);
    EXPECT_NEAR(by, 5, 1e-6);
    double ax = 0, ay = 0;
    sheet.BtoA(ax, ay, -4, 110);
    EXPECT_NEAR(ax, 0, 1e-6);
    EXPECT_NEAR(ay, 100, 1e-6);
    // Between the pairs the shift is a mean of theirs: not an exact inverse either way.
    sheet.AtoB(50, 50, bx, by);
    sheet.BtoA(ax, ay, bx, by);
    EXPECT_GT(std::hypot(ax - 50, ay - 50), 0);
    EXPECT_LT(std::hypot(ax - 50, ay - 50), 10);
}

TEST_F(WarpTest, RubberSheetBoundsOfOnePairAreTheUnitSquareShiftedBack) {
    TRubberSheet sheet;
    // Taking the shift off the corners (0, 0) and (1, 1) gives (-2.5, 1) and (-1.5, 2).
    sheet.add(5, 5, 7.5, 4);  // shift (2.5, -1)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sheet.getbounds(x1, y1, x2, y2);
    EXPECT_NEAR(x1, -2.5, 1e-12);
    EXPECT_NEAR(y1, 1, 1e-12);
    EXPECT_NEAR(x2, -1.5, 1e-12);
    EXPECT_NEAR(y2, 2, 1e-12);
}

TEST_F(WarpTest, RubberSheetWithoutPairsMapsPointsOntoThemselves) {
    TRubberSheet sheet;
    sheet.add(1, 1, 2, 2);
    // All three lists must be emptied together, since they belong to the same pairs. With none
    // left there is no shift to average, and a point stays where it is.
    sheet.clear();
    EXPECT_TRUE(sheet.a.empty() && sheet.b.empty() && sheet.c.empty());
    double bx = 0, by = 0;
    sheet.AtoB(3, 4, bx, by);
    EXPECT_EQ(bx, 3);
    EXPECT_EQ(by, 4);
}

}  // namespace
