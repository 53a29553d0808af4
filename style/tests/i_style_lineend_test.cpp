// Line ends: arrow widths, ring thickness, the back-colour outline, the direction of arrows,
// the road passes and ends that show whatever lies beneath them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/colours.h"
#include "style/i_style_linedraw.h"
#include "style/i_styledef.h"
#include "style/tests/drawing_fixture.h"

namespace {

// Draws thick and thin lines with decorated ends onto the fixture's bitmap and judges them by
// reading pixels back. A test fills in the style with base() and ends(), then draw() loads that
// style into the drawer and paints it, so changes to the style count only when they come before
// draw(). The style, the drawer and the bitmap carry over between the passes of a loop inside one
// test, which is why such loops repaint the bitmap white and set the line again.
class LineEnd : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The line part must exist before a test body runs, because base() and ends() reach
        // through sd.Line without checking it.
        sd.Line = std::make_unique<TFancyLineData>();
        sd.Line->create(&sd);
    }
    // A base line of the type and width in red, with a green back line extra pixels wider.
    TLineData& base(int type, double width, double backExtra = 0) {
        TLineData& ld = subPart(sd.Line->base, &sd);
        ld.linetype = type;
        ld.width = width;
        ld.colour = kRed;
        // With the default of 0 the back line is switched off, although its colour is still set; a
        // positive value gives the end its green outline.
        ld.withBackLine = backExtra > 0;
        ld.backcolour = kGreen;
        ld.backextrawidth = backExtra;
        return ld;
    }
    // A flag passed as false leaves that end as it was; it does not remove an end set earlier.
    void ends(int type, double size, bool atStart = true, bool atFinish = true) {
        if (atStart) {
            TlineEndData& e = subPart(sd.Line->startEnd, &sd);
            e.endType = type;
            e.size = size;
        }
        if (atFinish) {
            TlineEndData& e = subPart(sd.Line->finishEnd, &sd);
            e.endType = type;
            e.size = size;
        }
    }
    void draw(const Tpoints& xy) {
        drawer.load(&sd);
        plat::Canvas canvas(bm);
        drawer.Draw(canvas, xy, false);
    }
    // Pixels of the colour in column x.
    int across(int x, TColor colour = kRed) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) n += bm.pixel(x, y) == colour;
        return n;
    }

    Tstyledef sd;
    TlineDraw drawer;
};

TEST_F(LineEnd, AnArrowIsNeverNarrowerThanItsLine) {
    // Size 6 gives a half-width of 3; a line 10 wide raises it to its own 5.
    int widest[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bm.fill(kWhite);
        base(19, k == 0 ? 2 : 10);
        ends(3, 6, false);
        draw({{20, 30}, {100, 30}});
        // Taking the widest column from 90 to 100 frees the check from knowing where the arrow's
        // base falls.
        for (int x = 90; x <= 100; ++x) widest[k] = std::max(widest[k], across(x));
        // Half of 10 either side of row 30 reaches from 25 to 35, so rows 0 to 24 and those from
        // 36 down must stay clear for both widths.
        EXPECT_EQ(column(97, 0, 24, kRed), std::string(25, '.'));
        EXPECT_EQ(column(97, 36, kHeight - 1, kRed), std::string(kHeight - 36, '.'));
    }
    EXPECT_GT(widest[1], widest[0]);
}

TEST_F(LineEnd, ArrowsPointAlongTravelAtTheFinishAndAgainstItAtTheStart) {
    base(19, 1);
    ends(5, 20);
    draw({{20, 30}, {100, 30}});
    // Tips at the end points, each arrow widening back along the line.
    EXPECT_LT(across(99), across(93));
    EXPECT_LT(across(21), across(27));
    // Columns 102 and 18 lie two pixels beyond the end points, so neither tip may overshoot that
    // far.
    EXPECT_EQ(across(102), 0);
    EXPECT_EQ(across(18), 0);
}

TEST_F(LineEnd, ARingOfSize16IsTwoPixelsThick) {
    base(19, 1);
    ends(2, 16, true, false);
    draw({{30, 30}, {100, 30}});
    // The string runs from x 21 to 39: red at 22 and 23, 13 clear pixels, red at 37 and 38. The
    // clear pixel at 39 lies on the line's path, so with type 19 the line itself leaves no red
    // there.
    EXPECT_EQ(row(30, 21, 39, kRed), ".##.............##.");
    EXPECT_EQ(column(30, 21, 39, kRed), ".##.............##.");
}

TEST_F(LineEnd, TheOutlineIsAStrokeOfTheBackColour) {
    struct Case {
        double backExtra;
        const char* pixels;  // row 30 from x 20 leftwards to 9
    } cases[] = {{4, "######..."}, {0, "........."}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        base(19, 2, c.backExtra);
        ends(1, 10, true, false);
        draw({{30, 30}, {100, 30}});
        EXPECT_EQ(row(30, 25, 30, kRed), "######") << c.backExtra;
        // 4 pixels wide on the blob's edge: 2 of them show outside it.
        std::string outside;
        // Walking outwards from x 24, just beyond the blob's edge at 25, puts the outline first in
        // the string: green at 24 and 23, then nothing.
        for (int x = 24; x >= 16; --x) outside += bm.pixel(x, 30) == kGreen ? '#' : '.';
        EXPECT_EQ(outside, c.backExtra > 0 ? "##......." : ".........") << c.backExtra;
    }
}

TEST_F(LineEnd, TheRoadPassesDrawOutlineAndShapeApart) {
    struct Case {
        int roadstatus;
        bool outline, shape;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        bm.fill(kWhite);
        // The pass is chosen on the shared manager and not in the style, so it has to be set
        // before draw().
        styleman->roadstatus = c.roadstatus;
        base(19, 2, 4);
        ends(1, 10, true, false);
        draw({{30, 30}, {100, 30}});
        // x 23 lies in the outline just outside the blob and x 28 inside it, so the two pixels
        // tell the passes apart.
        EXPECT_EQ(bm.pixel(23, 30) == kGreen, c.outline) << c.roadstatus;
        EXPECT_EQ(bm.pixel(28, 30) == kRed, c.shape) << c.roadstatus;
    }
}

TEST_F(LineEnd, AWhiteEndShowsOverWhatLiesBeneath) {
    {
        // The inner block ends this canvas before draw() opens its own on the same bitmap.
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0);
        canvas.fillRect({0, 0, kWidth, kHeight});
    }
    base(19, 2).colour = kWhite;
    ends(1, 10, true, false);
    draw({{30, 30}, {100, 30}});
    EXPECT_EQ(bm.pixel(30, 30), kWhite);
    // This pixel is off centre but within the radius of 5, while the one ten rows above the centre
    // must keep the black ground.
    EXPECT_EQ(bm.pixel(27, 28), kWhite);
    EXPECT_EQ(bm.pixel(30, 20), 0);
}

TEST_F(LineEnd, EachEndLooksAsBefore) {
    const struct {
        int type;
        const char* name;
    } types[] = {{1, "end_blob"},         {2, "end_ring"},       {3, "end_arrow"},      {4, "end_squat_arrow"},
                 {5, "end_medium_arrow"}, {6, "end_fine_arrow"}, {10, "end_hammerhead"}, {11, "end_tail"}};
    for (const auto& t : types) {
        bm.fill(kWhite);
        base(20, 4, 4);
        ends(t.type, 24);
        TLineData& right = subPart(sd.Line->right, &sd);
        right.width = 1;
        right.colour = 0x800000;
        TLineData& left = subPart(sd.Line->left, &sd);
        left.width = 1;
        left.colour = 0x008000;
        // The bend gives the two ends different slopes, so the images also cover turned shapes.
        draw({{20, 40}, {60, 20}, {100, 36}});
        expectGolden(t.name);
    }
}

}  // namespace
