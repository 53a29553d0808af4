// The arithmetic of text outlines: rings split by point types, placement by height,
// justification and rotation, and the spacing and direction of stretched captions.
#include "topology/i_FontPath_place.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FontPathRings, TypesStartAndCloseRings) {
    const Tpoints points{{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}, {30, 30}, {40, 40}};
    const TbList types{ptMoveTo, ptLineTo, ptLineTo | ptCloseFigure, ptMoveTo, ptLineTo,
                       ptLineTo | ptCloseFigure, ptLineTo};
    const TpolyPoints rings = ringsOfPath(points, types);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0], (Tpoints{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    // A point after a closed figure without a move-to goes on in the same ring, unclosed.
    EXPECT_EQ(rings[1], (Tpoints{{20, 20}, {30, 20}, {30, 30}, {20, 20}, {40, 40}}));
}

TEST(FontPathRings, PointsBeforeAMoveToAndUnevenListsAreKeptSafe) {
    EXPECT_TRUE(ringsOfPath({}, {}).empty());
    const TpolyPoints rings = ringsOfPath({{1, 1}, {2, 2}, {3, 3}}, {ptLineTo, ptLineTo | ptCloseFigure});
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0], (Tpoints{{1, 1}, {2, 2}, {1, 1}}));
}

// A caption 100 pixels wide and 50 high: its box in path pixels, y down from the capital tops.
const TpolyPoints kBox{{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}};

struct Extent {
    double left, bottom, right, top;
};

Extent extentOf(TpolyXyView xy) {
    Extent e{1e300, 1e300, -1e300, -1e300};
    for (const Txyvalues& ring : xy)
        for (const xyrec& p : ring) {
            e.left = std::min(e.left, p.x), e.right = std::max(e.right, p.x);
            e.bottom = std::min(e.bottom, p.y), e.top = std::max(e.top, p.y);
        }
    return e;
}

TEST(FontPathPlace, JustificationPutsTheTextAroundThePoint) {
    struct Case {
        const char* name;
        int hjustify, vjustify;
        Extent expected;  // at (1000, 2000), height 10 over h 50: 0.2 map units a pixel
    };
    const Case cases[] = {
        {"top left lies below and right of the point", 0, 0, {1000, 1990, 1020, 2000}},
        {"bottom lies above it", 0, tjBottom, {1000, 2000, 1020, 2010}},
        {"middle is centred on it", 0, tjMiddle, {1000, 1995, 1020, 2005}},
        {"right ends at x", tjRight, 0, {980, 1990, 1000, 2000}},
        {"centre has its middle at x", tjCentre, 0, {990, 1990, 1010, 2000}},
        {"other codes are left and top", 7, 3, {1000, 1990, 1020, 2000}},
    };
    for (const Case& c : cases) {
        TpolyXyValues xy{{{5, 5}}};  // replaced
        placeRings(kBox, 100, 50, {1000, 2000, 0, 10, c.hjustify, c.vjustify}, xy);
        ASSERT_EQ(xy.size(), 1u) << c.name;
        const Extent e = extentOf(xy);
        EXPECT_NEAR(e.left, c.expected.left, 1e-9) << c.name;
        EXPECT_NEAR(e.bottom, c.expected.bottom, 1e-9) << c.name;
        EXPECT_NEAR(e.right, c.expected.right, 1e-9) << c.name;
        EXPECT_NEAR(e.top, c.expected.top, 1e-9) << c.name;
    }
}

TEST(FontPathPlace, HalvesAreTakenTowardZero) {
    TpolyXyValues xy;
    placeRings({{{0, 0}}}, 101, 51, {0, 0, 0, 51, tjCentre, tjMiddle}, xy);
    ASSERT_EQ(xy.size(), 1u);
    EXPECT_DOUBLE_EQ(xy[0][0].x, -50);
    EXPECT_DOUBLE_EQ(xy[0][0].y, 25);
}

TEST(FontPathPlace, RotationTurnsClockwise) {
    struct Case {
        double rotation;
        xyrec end;  // of the baseline point (100, 50) of the box, top-left placed at (0, 0), 1 unit a pixel
    };
    const Case cases[] = {{0, {100, -50}}, {90, {-50, -100}}, {-90, {50, 100}}, {180, {-100, 50}}};
    for (const Case& c : cases) {
        TpolyXyValues xy;
        placeRings({{{100, 50}, {100, 0}}}, 100, 50, {0, 0, c.rotation, 50, 0, 0}, xy);
        EXPECT_NEAR(xy[0][0].x, c.end.x, 1e-9) << c.rotation;
        EXPECT_NEAR(xy[0][0].y, c.end.y, 1e-9) << c.rotation;
    }
    // Rotation 90: text that ran east runs south.
    TpolyXyValues xy;
    placeRings({{{0, 0}, {100, 0}}}, 100, 50, {10, 10, 90, 50, 0, 0}, xy);
    EXPECT_NEAR(xy[0][1].x - xy[0][0].x, 0, 1e-9);
    EXPECT_NEAR(xy[0][1].y - xy[0][0].y, -100, 1e-9);
}

TEST(FontPathPlace, NoReferenceHeightGivesNoRings) {
    TpolyXyValues xy{{{1, 1}}};
    placeRings(kBox, 100, 0, {0, 0, 0, 10, 0, 0}, xy);
    EXPECT_TRUE(xy.empty());
}

TEST(FontPathStretch, SpacingSpreadsTheCaptionOverTheTarget) {
    EXPECT_EQ(stretchSpacing(1000, 400, 4), 200);
    EXPECT_EQ(stretchSpacing(300, 400, 3), -50);   // a target shorter than the text draws it closer
    EXPECT_EQ(stretchSpacing(1005, 400, 5), 151);  // 151.25
    EXPECT_EQ(stretchSpacing(1000, 400, 1), 0);    // one character: no extra spacing
    EXPECT_EQ(stretchSpacing(1000, 400, 0), 0);
    EXPECT_EQ(stretchSpacing(402, 400, 5), 0);     // a half goes to the even neighbour
    EXPECT_EQ(stretchSpacing(406, 400, 5), 2);     // 1.5
    EXPECT_EQ(stretchSpacing(HUGE_VAL, 400, 5), 1000000);
    EXPECT_EQ(stretchSpacing(NAN, 400, 5), 0);
}

TEST(FontPathStretch, RotationTurnsEastOntoTheDirection) {
    EXPECT_DOUBLE_EQ(stretchRotation(0, 0, 10, 0), 0);
    EXPECT_DOUBLE_EQ(stretchRotation(0, 0, 0, 10), -90);  // north
    EXPECT_DOUBLE_EQ(stretchRotation(0, 0, 0, -10), 90);  // south
    EXPECT_DOUBLE_EQ(stretchRotation(5, 5, -5, 5), 180);  // west
    EXPECT_DOUBLE_EQ(stretchRotation(5, 5, 5, 5), 0);
}

TEST(FontPathStretch, CharactersAreCodePoints) {
    EXPECT_EQ(captionCharacters(""), 0);
    EXPECT_EQ(captionCharacters("abc"), 3);
    EXPECT_EQ(captionCharacters("caf\xC3\xA9"), 4);
}

}  // namespace
