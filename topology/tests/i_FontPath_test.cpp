// Captions turned into outlines through the canvas's flattened text path: closed rings of
// letters and their counters, placement round the point, rotation and stretching.
#include "topology/i_FontPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "foundation/testing/foundation_fixture.h"
#include "platform/canvas.h"

namespace {

// The box round a set of rings, with y growing upward. It starts inside out, left at 1e300 and
// right at -1e300, so the first point sets all four sides. Without a point it stays that way and
// its limits mean nothing.
struct Extent {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    double midX() const { return (left + right) / 2; }
    double midY() const { return (bottom + top) / 2; }
};

Extent extentOf(TpolyXyView xy) {
    Extent e;
    for (const Txyvalues& ring : xy)
        for (const xyrec& p : ring) {
            e.left = std::min(e.left, p.x), e.right = std::max(e.right, p.x);
            e.bottom = std::min(e.bottom, p.y), e.top = std::max(e.top, p.y);
        }
    return e;
}

class TextPathTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // Made after the base fixture and startOs have run. The font is named here once because
        // the tolerances below depend on the shapes of its letters.
        path = std::make_unique<TtextPath>();
        path->canvas().setFontName("DejaVu Sans");
    }
    void TearDown() override {
        // The path goes before the base fixture is torn down, the reverse of the order in SetUp.
        path.reset();
        FoundationTest::TearDown();
    }
    // Places a caption of height 10 at (1000, 2000), so the limits in the tests are offsets from
    // that point. Zero for both justifications means left and top. The path keeps what it loaded,
    // so a test may read its a, b, w and h afterwards.
    TpolyXyValues placed(const std::string& caption, double rotation, int hjustify, int vjustify) {
        path->load(caption);
        TpolyXyValues xy;
        path->place(xy, 1000, 2000, rotation, 10, hjustify, vjustify);
        return xy;
    }

    std::unique_ptr<TtextPath> path;
};

TEST_F(TextPathTest, LetterOGivesTwoClosedRingsNotGrouped) {
    const TpolyXyValues xy = placed("o", 0, 0, 0);
    ASSERT_EQ(xy.size(), 2u);
    for (const Txyvalues& ring : xy) {
        ASSERT_GT(ring.size(), 8u);
        EXPECT_EQ(ring.front(), ring.back());
    }
    // One ring is the counter, inside the other.
    Extent outer = extentOf({xy[0]}), counter = extentOf({xy[1]});
    // The order of the two rings is not relied on: the wider one is taken as the outer.
    if (outer.right - outer.left < counter.right - counter.left) std::swap(outer, counter);
    EXPECT_GT(counter.left, outer.left);
    EXPECT_LT(counter.right, outer.right);
    EXPECT_GT(counter.bottom, outer.bottom);
    EXPECT_LT(counter.top, outer.top);
    // Each entry of a has its point kind at the same index in b, and an outline begins with a
    // move.
    EXPECT_EQ(path->b.size(), path->a.size());
    EXPECT_EQ(path->b.front(), ptMoveTo);
}

TEST_F(TextPathTest, ReferenceHeightIsTheCapitalHeight) {
    const TpolyXyValues xy = placed("H", 0, 0, 0);
    ASSERT_EQ(xy.size(), 1u);
    const Extent e = extentOf(xy);
    // A capital H from its top at the point down by about the height asked for.
    EXPECT_NEAR(e.top, 2000, 0.2);
    EXPECT_NEAR(e.bottom, 1990, 0.6);
    EXPECT_GT(path->w, 0);
    // The placed letter is only 10 high, so w and h are measured before scaling to the height
    // asked for.
    EXPECT_GT(path->h, 300);
}

TEST_F(TextPathTest, VerticalJustificationPutsTheTextAroundThePoint) {
    const Extent top = extentOf(placed("HE", 0, 0, 0));
    EXPECT_LE(top.top, 2000.2);
    EXPECT_LT(top.bottom, 1991);
    // The baseline now rests at y = 2000 and the letters rise to about 2010.
    const Extent bottom = extentOf(placed("HE", 0, 0, tjBottom));
    EXPECT_GE(bottom.bottom, 1999.4);
    EXPECT_GT(bottom.top, 2009);
    const Extent middle = extentOf(placed("HE", 0, 0, tjMiddle));
    EXPECT_NEAR(middle.midY(), 2000, 0.6);
}

TEST_F(TextPathTest, HorizontalJustificationPutsTheEndOrMiddleAtX) {
    const Extent left = extentOf(placed("HEH", 0, 0, 0));
    EXPECT_NEAR(left.left, 1000, 1.5);  // the left bearing of the H
    const Extent right = extentOf(placed("HEH", 0, tjRight, 0));
    EXPECT_LE(right.right, 1000);
    EXPECT_NEAR(right.right, 1000, 1.5);
    const Extent centre = extentOf(placed("HEH", 0, tjCentre, 0));
    EXPECT_NEAR(centre.midX(), 1000, 0.5);
}

TEST_F(TextPathTest, RotationNinetyTurnsEastIntoSouth) {
    const Extent east = extentOf(placed("HHHH", 0, 0, tjMiddle));
    EXPECT_GT(east.right - east.left, 3 * (east.top - east.bottom));
    // Angles are in degrees and turn clockwise. Four capitals of height 10 run more than 30 along
    // the line, so turned south they pass y = 1970, while tjMiddle keeps them centred on x = 1000.
    const Extent south = extentOf(placed("HHHH", 90, 0, tjMiddle));
    EXPECT_GT(south.top - south.bottom, 3 * (south.right - south.left));
    EXPECT_LT(south.bottom, 1970);  // runs from the point downward
    EXPECT_NEAR(south.top, 2000, 1.5);
    EXPECT_NEAR(south.midX(), 1000, 0.6);
}

TEST_F(TextPathTest, EmptyCaptionGivesNoRings) {
    EXPECT_TRUE(placed("", 0, 0, 0).empty());
    // A space advances the text but has no outline.
    EXPECT_TRUE(placed(" ", 0, 0, 0).empty());
    // The ring put in beforehand shows that an empty caption clears the output and does not leave
    // old rings in it.
    TpolyXyValues xy{{{1, 1}}};
    path->stretchText(xy, 0, 0, 100, 0, 10, 0, "");
    EXPECT_TRUE(xy.empty());
}

TEST_F(TextPathTest, StretchedCaptionRunsNorthToTheSecondPoint) {
    TpolyXyValues xy;
    // The line is 200 long and the letters 10 high, so the characters are spread apart and not
    // enlarged. Across the line the text stays under 12 wide.
    path->stretchText(xy, 500, 500, 500, 700, 10, tjMiddle, "HHHH");
    const Extent e = extentOf(xy);
    EXPECT_NEAR(e.bottom, 500, 2);
    // The last character's advance ends at the second point; its ink a little short of it.
    EXPECT_GT(e.top, 690);
    EXPECT_LE(e.top, 700);
    EXPECT_NEAR(e.midX(), 500, 1);
    EXPECT_LT(e.right - e.left, 12);
}

TEST_F(TextPathTest, OneCharacterIsStretchedWithoutSpacing) {
    TpolyXyValues stretched;
    path->stretchText(stretched, 0, 0, 1000, 0, 10, 0, "H");
    TpolyXyValues longer;
    path->stretchText(longer, 0, 0, 5000, 0, 10, 0, "H");
    ASSERT_EQ(stretched.size(), 1u);
    // A single character has no gap to widen, so lengths of 1000 and 5000 give the same outline,
    // and no extra spacing is left set on the canvas.
    EXPECT_EQ(stretched, longer);
    const Extent e = extentOf(stretched);
    EXPECT_LT(e.right, 10);  // one capital of height 10, not spread over the length
    EXPECT_EQ(path->canvas().characterExtra(), 0);
}

}  // namespace
