/*
 * Checks where text outlines land by measuring their bounding box rather than comparing glyph
 * shapes. The fixture's helpers call GetTextBounds with a box preset to -1 and return it; one
 * point in the line gives straight text, two points with a horizontal justification of 1000 or
 * more give text laid along that line. World y grows upwards here, and expected sizes are
 * multiples of the capital height, with tolerances for side bearings and the font's own shape. The
 * last case calls GetTextPath on a real canvas, where it checks the path left behind and the
 * restored state.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "foundation/i_base_view.h"
#include "geom_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

const std::string kFont = "Open Sans";
constexpr double kH = 10;     // world capital height
constexpr double kSide = 2;   // room for a glyph's side bearing
constexpr int kLeft = 1, kCentre = 0, kRight = 2;
constexpr int kOnBaseline = 100, kCentred = 0, kHanging = 500;

// The -1 preset marks an output that was not written. The expected boxes of the other cases lie
// elsewhere, so an untouched box can be told from a measured one.
struct Box {
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

}  // namespace

class TlineManTextPath : public GeomTest {
protected:
    Box bounds(const std::string& text, int hJustify, int vJustify, double rotation, double maxgap,
               const Txyvalues& at) {
        Box b;
        man.GetTextBounds(kFont, kH, hJustify, vJustify, rotation, text, maxgap, at, b.x1, b.y1, b.x2, b.y2);
        return b;
    }
    Box straight(const std::string& text, int hJustify, int vJustify, double rotation = 0, double maxgap = 0) {
        return bounds(text, hJustify, vJustify, rotation, maxgap, {{x0, y0}});
    }
    const double x0 = 1000, y0 = 2000;
};

TEST_F(TlineManTextPath, ALeftJustifiedTextStartsAtItsPoint) {
    const Box b = straight("HEH", kLeft, kOnBaseline);
    EXPECT_GE(b.x1, x0);
    EXPECT_LT(b.x1, x0 + kSide);
    // Three capitals must reach past x = 1020, so a box around a single letter would fail.
    EXPECT_GT(b.x2, x0 + 2 * kH);
    EXPECT_NEAR(b.y1, y0, 0.3);       // capitals stand on the baseline
    EXPECT_NEAR(b.y2, y0 + kH, 0.5);  // and are the text height tall
}

TEST_F(TlineManTextPath, JustificationsPlaceTheTextAroundItsPoint) {
    const Box centre = straight("HEH", kCentre, kOnBaseline);
    EXPECT_NEAR((centre.x1 + centre.x2) / 2, x0, 0.5);
    const Box right = straight("HEH", kRight, kOnBaseline);
    EXPECT_LE(right.x2, x0);
    EXPECT_GT(right.x2, x0 - kSide);
    const Box middle = straight("HEH", kLeft, kCentred);
    // Centring counts from the middle of the capitals: with height 10 the box runs from 1995 to
    // 2005.
    EXPECT_NEAR(middle.y1, y0 - kH / 2, 0.5);
    EXPECT_NEAR(middle.y2, y0 + kH / 2, 0.5);
    // The part above 100 is a percentage of the height: 150 lifts the baseline by 5, so the box
    // starts at y = 2005.
    const Box raised = straight("HEH", kLeft, kOnBaseline + 50);  // baseline half the height up
    EXPECT_NEAR(raised.y1, y0 + kH / 2, 0.5);
    const Box hanging = straight("HEH", kLeft, kHanging);
    EXPECT_NEAR(hanging.y2, y0, 0.5);
    EXPECT_NEAR(hanging.y1, y0 - kH, 0.5);
    const Box other = straight("HEH", kLeft, 950);  // no offset
    EXPECT_NEAR(other.y1, y0, 0.3);
}

TEST_F(TlineManTextPath, RotationTurnsTheTextClockwiseOnScreen) {
    // After a clockwise quarter turn the letter tops point to +x, so the height shows up as x from
    // 1000 to 1010, and the length runs down from y = 2000.
    const Box b = straight("HEH", kLeft, kOnBaseline, std::numbers::pi / 2);  // reads downwards
    EXPECT_NEAR(b.x1, x0, 0.3);
    EXPECT_NEAR(b.x2, x0 + kH, 0.5);
    EXPECT_LE(b.y2, y0);
    EXPECT_GT(b.y2, y0 - kSide);
    EXPECT_LT(b.y1, y0 - 2 * kH);
}

TEST_F(TlineManTextPath, MaxgapSpacesTheCharactersOfStraightText) {
    const Box plain = straight("HEH", kLeft, kOnBaseline);
    const Box spaced = straight("HEH", kLeft, kOnBaseline, 0, 50);
    // The gap is a percentage of the height: 50 gives 5 units, and three letters have two gaps, so
    // the text grows by 10.
    EXPECT_NEAR((spaced.x2 - spaced.x1) - (plain.x2 - plain.x1), 2 * kH / 2, 0.3);  // two gaps
    const Box one = straight("H", kLeft, kOnBaseline, 0, 50);
    const Box single = straight("H", kLeft, kOnBaseline);
    EXPECT_DOUBLE_EQ(one.x2, single.x2);  // one character has no gaps
}

TEST_F(TlineManTextPath, CurveTextSpreadsOverTheWholeCurve) {
    // A limit of 1000 percent allows gaps of 100 units, more than the whole curve, so it never
    // binds and the letters spread from end to end.
    const Box b = bounds("HEH", 1000, kOnBaseline, 0, 1000, {{0, 0}, {100, 0}});
    EXPECT_GE(b.x1, 0);
    EXPECT_LT(b.x1, kSide);
    EXPECT_LE(b.x2, 100);
    EXPECT_GT(b.x2, 100 - kSide);
    EXPECT_NEAR(b.y1, 0, 0.3);
    EXPECT_NEAR(b.y2, kH, 0.5);
}

TEST_F(TlineManTextPath, ACappedGapPlacesCurveTextByItsJustification) {
    // The limit of 10 percent is 1 unit a gap, so the letters stay together and the justification
    // decides where the group sits: 1000 at the start, 1100 in the middle.
    const Box start = bounds("HEH", 1000, kOnBaseline, 0, 10, {{0, 0}, {100, 0}});
    EXPECT_LT(start.x1, kSide);
    EXPECT_LT(start.x2, 50);
    const Box middle = bounds("HEH", 1100, kOnBaseline, 0, 10, {{0, 0}, {100, 0}});
    EXPECT_GT(middle.x1, start.x1 + 20);
    // Centring moves the group by half the free length: a text 24 wide on this curve of 100 would
    // move by 38.
    EXPECT_NEAR(middle.x1 - start.x1, (100 - (start.x2 - start.x1)) / 2, 3);
}

TEST_F(TlineManTextPath, CurveTextFollowsTheCurvesDirection) {
    const Box b = bounds("HEH", 1000, kOnBaseline, 0, 1000, {{0, 0}, {0, 100}});  // upwards
    EXPECT_NEAR(b.x1, -kH, 0.5);  // the tops lie left of the curve
    EXPECT_NEAR(b.x2, 0, 0.3);
    EXPECT_GE(b.y1, 0);
    EXPECT_LT(b.y1, kSide);
    EXPECT_GT(b.y2, 100 - kSide);
}

TEST_F(TlineManTextPath, TextsWithoutOutlineLeaveTheBoxAsPassed) {
    // The four cases are an empty text, blanks only, no point at all and a curve of zero length; a
    // zero text height follows below.
    for (const Box b : {straight("", kLeft, kOnBaseline), straight("   ", kLeft, kOnBaseline),
                        bounds("HEH", kLeft, kOnBaseline, 0, 0, {}),
                        bounds("HEH", 1000, kOnBaseline, 0, 0, {{5, 5}, {5, 5}})}) {
        EXPECT_EQ(b.x1, -1);
        EXPECT_EQ(b.y2, -1);
    }
    Box b;
    man.GetTextBounds(kFont, 0, kLeft, kOnBaseline, 0, "HEH", 0, {{x0, y0}}, b.x1, b.y1, b.x2, b.y2);
    EXPECT_EQ(b.x1, -1);
}

TEST_F(TlineManTextPath, ThePathIsLeftOnTheSurfaceWithItsStateRestored) {
    plat::Bitmap bitmap(200, 200);
    plat::Canvas canvas(bitmap);
    Tview view;
    const plat::Transform before = canvas.worldTransform();
    man.GetTextPath(canvas, kFont, {{50, 100}}, 30, kLeft, kOnBaseline, 0.3, "HEH", view, 20, {});
    EXPECT_EQ(canvas.worldTransform(), before);
    EXPECT_EQ(canvas.characterExtra(), 0);
    EXPECT_FALSE(canvas.opaqueText());
    const auto ink = canvas.pathToRegionBox();
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, 50);
    // The room for the side bearing is scaled from height 10 to height 30, which makes 6 pixels.
    EXPECT_LT(ink->left, 50 + 30 * kSide / kH);  // the side bearing
    EXPECT_GT(ink->bottom, 100 + 10);  // turned clockwise, it runs down to the right

    man.GetTextPath(canvas, kFont, {}, 30, kLeft, kOnBaseline, 0, "HEH", view, 0, {});  // no point: nothing
    EXPECT_TRUE(canvas.flattenedPath().empty());
}
