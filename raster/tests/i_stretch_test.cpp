/*
 * Checks Tstretch, which draws a triangle of one canvas onto a triangle of another and splits
 * large targets into smaller pieces. tri takes three source corners and then three target corners,
 * matched by their order. The tests draw from a bitmap filled with one colour onto a blank one, so
 * a pixel still blank was not drawn, or from coloured blocks that show where a pixel came from. A
 * recorder between tri and drawTriangle notes the pieces.
 */
#include "raster/i_stretch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kWarpBlank = 0xFFFFFF, kWarpInk = 0x0000FF;

// Records the triangles drawn directly, after their widening.
class TwarpRecorder : public Tstretch {
public:
    std::vector<Ttricorners> drawn;

protected:
    void drawTriangle(const plat::Canvas& source, plat::Canvas& target, const Ttricorners& s,
                      const Ttricorners& t) override {
        // Noted before the base class draws, so a triangle that then paints nothing is recorded
        // too.
        drawn.push_back(t);
        Tstretch::drawTriangle(source, target, s, t);
    }
};

class WarpTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        from.fill(kWarpInk);
        to.fill(kWarpBlank);
    }
    // Pixels of the target in the box [x1, x2) x [y1, y2) that are not ink.
    int blanksIn(int x1, int y1, int x2, int y2) const {
        // The box leaves out x2 and y2, so the whole bitmap is (0, 0, 700, 700). Each comparison
        // adds 0 or 1.
        int blanks = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) blanks += to.pixel(x, y) != kWarpInk;
        return blanks;
    }
    plat::Bitmap from{700, 700}, to{700, 700};
};

// Source pixels whose colour tells their 10 x 10 block: red the column, green the row.
void fillWarpBlocks(plat::Bitmap& bm) {
    // The remainder by 25 keeps each value at 240 or less, within its byte. The pattern repeats
    // after 250 pixels, so a source within 100 pixels has no two blocks alike.
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) bm.setPixel(x, y, (x / 10 % 25) * 10 | (y / 10 % 25) * 10 << 8);
}

}  // namespace

TEST_F(WarpTest, LargeTargetsAreSplitIntoPiecesOnOneLevel) {
    // Sizes include the pixel added at the left and top: a width of 499 becomes 500 and is drawn
    // whole, with steps 0, while 500 becomes 501 and is split. Cutting each side into n steps
    // gives n x n pieces, so 3 steps make 9.
    const struct {
        int w, h;
        int wi, hi, steps, pieces;
    } cases[] = {
        {600, 200, 601, 201, 3, 9},
        {500, 10, 501, 11, 2, 4},
        {10, 600, 11, 601, 3, 9},
        {499, 499, 500, 500, 0, 1},
    };
    for (const auto& c : cases) {
        TwarpRecorder warper;
        plat::Canvas source(from), target(to);
        warper.tri(source, target, 0, 0, c.w, 0, 0, c.h, 50, 50, 50 + c.w, 50, 50, 50 + c.h);
        EXPECT_EQ(warper.wi, c.wi) << c.w << " x " << c.h;
        EXPECT_EQ(warper.hi, c.hi) << c.w << " x " << c.h;
        EXPECT_EQ(warper.xi, 49);
        EXPECT_EQ(warper.yi, 49);
        EXPECT_EQ(warper.steps, c.steps) << c.w << " x " << c.h;
        ASSERT_EQ(static_cast<int>(warper.drawn.size()), c.pieces) << c.w << " x " << c.h;
        for (const Ttricorners& t : warper.drawn)
            for (const plat::Point& p : t) {
                // The pieces may not pass the original right and bottom corners, since only the
                // left and top are widened.
                EXPECT_LE(p.x, 50 + c.w);
                EXPECT_LE(p.y, 50 + c.h);
            }
    }
}

TEST_F(WarpTest, TheTopAndLeftCornersMoveOutByOnePixel) {
    TwarpRecorder warper;
    plat::Canvas source(from), target(to);
    // Two corners share the top, one is leftmost; halves of triD go to the even neighbour.
    warper.triD(source, target, 0, 0, 40, 0, 0, 40, 10.5, 20, 60, 20, 11.5, 70.5);
    ASSERT_EQ(warper.drawn.size(), 1u);
    // 10.5 rounds to 10, 11.5 to 12 and 70.5 to 70. Then the two corners at the top, y 20, move to
    // 19 and the leftmost x moves from 10 to 9. The third corner is neither top nor leftmost and
    // stays at (12, 70). The width is 60 - 9 = 51 and the height 70 - 19 = 51.
    const Ttricorners expected{{{9, 19}, {60, 19}, {12, 70}}};
    EXPECT_EQ(warper.drawn[0], expected);
    EXPECT_EQ(warper.xi, 9);
    EXPECT_EQ(warper.yi, 19);
    EXPECT_EQ(warper.wi, 51);
    EXPECT_EQ(warper.hi, 51);
}

TEST_F(WarpTest, TrianglesSharingAnEdgeLeaveNoGap) {
    // The source square (0, 0)-(100, 100) onto a quadrilateral as two triangles split along
    // one diagonal, the inside checked within a box; the split one also checks the seams
    // between its pieces.
    using Quad = std::array<plat::Point, 4>;  // top-left, top-right, bottom-right, bottom-left
    const Quad square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    const struct {
        const char* name;
        Quad q;
        bool rising;         // split from bottom-left to top-right, else from top-left
        int x1, y1, x2, y2;  // a box inside the quadrilateral
        int outx, outy;      // a pixel outside it
    } cases[] = {
        {"square", {{{10, 10}, {110, 10}, {110, 110}, {10, 110}}}, false, 10, 10, 109, 109, 112, 112},
        {"square, other diagonal", {{{10, 10}, {110, 10}, {110, 110}, {10, 110}}}, true, 10, 10, 109, 109, 112, 112},
        {"split rectangle", {{{20, 30}, {640, 30}, {640, 250}, {20, 250}}}, false, 20, 30, 639, 249, 645, 255},
        {"diamond", {{{100, 20}, {180, 100}, {100, 180}, {20, 100}}}, true, 80, 60, 120, 140, 40, 40},
        {"skewed", {{{50, 50}, {250, 70}, {230, 260}, {40, 240}}}, false, 60, 80, 220, 230, 20, 20},
    };
    for (const auto& c : cases) {
        // The bitmap is shared by the cases, so ink from the one before would hide gaps.
        to.fill(kWarpBlank);
        Tstretch warper;
        plat::Canvas source(from), target(to);
        // Takes corner numbers and uses the same ones in the source square and the target, so each
        // source corner stays paired with its own target corner.
        const auto piece = [&](int i, int j, int k) {
            warper.tri(source, target, square[i].x, square[i].y, square[j].x, square[j].y, square[k].x, square[k].y,
                       c.q[i].x, c.q[i].y, c.q[j].x, c.q[j].y, c.q[k].x, c.q[k].y);
        };
        // Rising triangles share the edge between corners 1 and 3, the others the edge between 0
        // and 2. Both pairs cover the whole quadrilateral.
        if (c.rising) {
            piece(0, 1, 3);
            piece(1, 2, 3);
        } else {
            piece(0, 1, 2);
            piece(0, 2, 3);
        }
        EXPECT_EQ(blanksIn(c.x1, c.y1, c.x2, c.y2), 0) << c.name;
        EXPECT_EQ(to.pixel(c.outx, c.outy), kWarpBlank) << c.name;
    }
}

TEST_F(WarpTest, SourceCornersGoToTheirTargetCorners) {
    fillWarpBlocks(from);
    // In "moved", target (325, 255) is 25 right and 55 down from the corner, so source (25, 55)
    // and colours 20 and 50. In "turned a quarter", the source's x runs down the target and its y
    // runs left: (275, 145) comes from x 145 - 100 = 45 and y 300 - 275 = 25, giving 40 and 20.
    // The points lie inside their blocks, so the one-pixel widening does not change the block.
    const struct {
        const char* name;
        Ttricorners t;
        // Target pixel and the source block it must show.
        int x, y, blockx, blocky;
    } cases[] = {
        {"moved", {{{300, 200}, {400, 200}, {300, 300}}}, 325, 255, 20, 50},
        {"mirrored", {{{400, 200}, {300, 200}, {400, 300}}}, 375, 225, 20, 20},
        {"enlarged", {{{100, 100}, {300, 100}, {100, 300}}}, 145, 125, 20, 10},
        {"turned a quarter", {{{300, 100}, {300, 200}, {200, 100}}}, 275, 145, 40, 20},
    };
    for (const auto& c : cases) {
        to.fill(kWarpBlank);
        Tstretch warper;
        plat::Canvas source(from), target(to);
        warper.tri(source, target, 0, 0, 100, 0, 0, 100, c.t[0].x, c.t[0].y, c.t[1].x, c.t[1].y, c.t[2].x, c.t[2].y);
        EXPECT_EQ(to.pixel(c.x, c.y), c.blockx | c.blocky << 8) << c.name;
    }
}

TEST_F(WarpTest, ADegenerateSourceDrawsNothing) {
    const Ttricorners sources[] = {
        {{{0, 0}, {100, 100}, {200, 200}}},  // collinear
        {{{0, 0}, {100, 50}, {50, 25}}},     // collinear, the middle corner last
        {{{50, 0}, {50, 100}, {50, 200}}},   // no width
        {{{0, 40}, {100, 40}, {200, 40}}},   // no height
    };
    for (const Ttricorners& s : sources) {
        TwarpRecorder warper;
        plat::Canvas source(from), target(to);
        warper.tri(source, target, s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, 10, 10, 200, 10, 10, 200);
        // tri still hands the triangle on once. It is drawTriangle that paints nothing, as corners
        // on one line give no mapping back from target to source.
        EXPECT_EQ(warper.drawn.size(), 1u);
        EXPECT_EQ(blanksIn(0, 0, 700, 700), 700 * 700) << s[1].x << ", " << s[1].y;
    }
}

TEST_F(WarpTest, ACollinearTargetDrawsNothing) {
    Tstretch warper;
    plat::Canvas source(from), target(to);
    // The first corner is both top and leftmost, so widening moves it from (10, 10) to (9, 9),
    // still on the line of the other two. The triangle has no area even then.
    warper.tri(source, target, 0, 0, 100, 0, 0, 100, 10, 10, 110, 110, 210, 210);
    EXPECT_EQ(blanksIn(0, 0, 700, 700), 700 * 700);
}

TEST_F(WarpTest, TheCallersClipStaysInForce) {
    Tstretch warper;
    plat::Canvas source(from), target(to);
    // Pixel (70, 20) is inside the triangle and only this clip keeps it blank. The last two checks
    // show that drawing neither dropped the clip nor left it cut down to the triangle, since (30,
    // 300) is outside the triangle yet still visible.
    target.intersectClipRect({0, 0, 60, 700});
    warper.tri(source, target, 0, 0, 100, 0, 0, 100, 10, 10, 110, 10, 10, 110);
    EXPECT_EQ(to.pixel(30, 30), kWarpInk);
    EXPECT_EQ(to.pixel(70, 20), kWarpBlank);
    EXPECT_FALSE(target.ptVisible(70, 20));
    EXPECT_TRUE(target.ptVisible(30, 300));
}
