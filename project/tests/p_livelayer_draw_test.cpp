// The live layer drawn: real pixels of objects, selection boxes, blue dots, overlaps, edited
// objects, the index bitmap and its hits, printing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_view.h"
#include "map_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_captions.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue and 0xFFFF00,
// blue with green, is aqua.
constexpr int kDrawWhite = 0xFFFFFF, kDrawBlue = 0xFF0000, kDrawRed = 0x0000FF, kDrawAqua = 0xFFFF00;

int redOf(int c) { return c & 255; }
int greenOf(int c) { return c >> 8 & 255; }
int blueOf(int c) { return c >> 16 & 255; }

// A 300 x 300 base bitmap, one world unit a pixel, world (0..300, 0..300).
class LiveDrawTest : public MapTest {
protected:
    // Style 1 fills white and so leaves no trace on the white base: what shows there is a box, a
    // mark or a tint. Style 2 fills 65280, which is 0x00FF00, green. base is a member because the
    // layer is given its address and draws after SetUp has returned.
    void SetUp() override {
        MapTest::SetUp();
        loadMapStyles({"1.type=polygon", "1.fill.type=solid", "1.fill.colour=white", "1.fill.opacity=100",
                       "1.line.type=none", "2.type=polygon", "2.fill.type=solid", "2.fill.colour=65280",
                       "2.fill.opacity=100", "2.line.type=none",
                       "20001.type=point", "20001.symbol.size=2", "20001.symbol.colour=black",
                       "30001.type=text", "30001.text.colour=black"});
        base = plat::Bitmap(300, 300);
        base.setPixelFormat(plat::PixelFormat::pf24bit);
        base.fill(kDrawWhite);
        view = map->view.get();
        view->box = {0, 0, 300, 300};
        view->centrex = view->centrey = 150;
        view->setppmm(4);
        view->setmp(1);
        live = map->liveLayer.get();
        live->basebm = &base;
        live->styleLink->labelOption = 1;
    }
    void TearDown() override {
        freeRenderMan();
        MapTest::TearDown();
    }
    // Adds a closed ring with (x, y) as its lower left corner. Of the states the tests use, -1 is
    // hidden, 1 edited and 3 selected. The reference is to the layer's own object.
    Tgob& square(double x, double y, double side, int style, int state = 0) {
        Tgob& g = *live->getItem(live->add(6, Txyvalues{{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}}));
        g.styleNumber = style;
        g.state = state;
        return g;
    }
    Tgob& point(double x, double y, const std::string& caption) {
        Tgob& g = *live->getItem(live->addPoint(x, y));
        g.styleNumber = 20001;
        g.setCaption(caption);
        return g;
    }
    // Goes through the view, so no test has to work out the flip itself: rows grow downwards while
    // world y grows upwards.
    plat::Point pixelOf(double x, double y) const {
        std::int32_t xi = 0, yi = 0;
        view->screenXY(x, y, xi, yi);
        return {xi, yi};
    }
    int at(double x, double y) const {
        const plat::Point p = pixelOf(x, y);
        return live->livebm.pixel(p.x, p.y);
    }
    // Clips the box to the bitmap, with right and bottom left out, so a box reaching past an edge
    // can still be counted.
    int count(const plat::Bitmap& bm, int colour, const plat::Rect& box) const {
        int n = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, bm.height()); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, bm.width()); ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    plat::Bitmap base;
    Tview* view = nullptr;
    Tlivelayer* live = nullptr;
};

TEST_F(LiveDrawTest, ObjectsAreDrawnByTheirStylesAndHiddenOnesAreNot) {
    square(20, 20, 60, 2);
    square(120, 20, 60, 2, -1);
    EXPECT_TRUE(live->Draw(*view));
    EXPECT_EQ(at(30, 30), 0x00FF00);
    EXPECT_EQ(at(150, 50), kDrawWhite) << "a hidden object is not drawn";
    EXPECT_EQ(live->inView, (TiList{0}));
    EXPECT_EQ(live->livebm.width(), 300);
}

TEST_F(LiveDrawTest, APassWithoutSurfaceOrObjectsDrawsNothing) {
    live->basebm = nullptr;
    square(20, 20, 60, 2);
    EXPECT_FALSE(live->Draw(*view));
    plat::Bitmap page(10, 10);
    plat::Canvas pageCanvas(page);
    // basebm is still null here, so a canvas alone is not enough outside DrawToBitmap. The pointer
    // is taken away again below, before the canvas goes out of scope.
    live->printCv = &pageCanvas;
    EXPECT_FALSE(live->Draw(*view)) << "a print canvas serves printing alone";
    live->printCv = nullptr;
    live->basebm = &base;
    live->clear();
    EXPECT_FALSE(live->Draw(*view));
}

TEST_F(LiveDrawTest, TwoSelectedObjectsGetADottedBoxWithTheirCountAndOneGetsNone) {
    square(100, 100, 20, 1, 3);
    square(130, 130, 20, 1, -1);  // hidden: neither drawn nor counted
    live->withBlueDots = false;
    live->Draw(*view);
    const plat::Point low = pixelOf(100, 100);
    EXPECT_EQ(count(live->livebm, kDrawBlue, {0, 0, 300, 300}), 0) << "one selected object has no box";

    square(160, 160, 20, 1, 3);
    live->Draw(*view);
    const plat::Point far = pixelOf(180, 180);
    // The box lies 4 pixels outside the objects: from 100 to 180 is 80 pixels, plus 8, gives a
    // width of 88. Its upper edge comes from the far corner, as rows run downwards. A dotted edge
    // then has more than 29 and fewer than 88 blue pixels.
    const plat::Rect box{low.x - 4, far.y - 4, far.x + 4, low.y + 4};
    const int topEdge = count(live->livebm, kDrawBlue, {box.left, box.top, box.right, box.top + 1});
    EXPECT_GT(topEdge, box.width() / 3) << "the dotted top edge";
    EXPECT_LT(topEdge, box.width()) << "dotted, not solid";
    EXPECT_GT(count(live->livebm, kDrawBlue, {box.left, box.bottom - 1, box.right, box.bottom}), box.width() / 3);
    // The edges of the digits may be blended with the white base, so a pixel counts once its blue
    // exceeds its red by more than 60; a search for pure blue could miss them.
    int bluish = 0;
    for (int y = box.top - 20; y < box.top - 3; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const int c = live->livebm.pixel(x, y);
            bluish += blueOf(c) > redOf(c) + 60;
        }
    EXPECT_GT(bluish, 10) << "the count in blue above the box";
    int lowest = 0;  // the lowest row of the text's body, above the descenders
    // A row needs five pixels that are not white, so thin tails below the baseline do not count,
    // and the rows stop above the box's own dots.
    for (int y = box.top - 20; y < box.top; ++y)
        if (box.width() - count(live->livebm, kDrawWhite, {box.left, y, box.right, y + 1}) >= 5) lowest = y;
    EXPECT_GE(lowest, box.top - 6) << "its baseline 4 pixels above the box";
    EXPECT_LE(lowest, box.top - 4);
}

TEST_F(LiveDrawTest, ALabelledPointsBlueDotSitsTenPixelsBelowItsSeed) {
    point(100, 150, "Well");
    point(200, 150, "");
    live->Draw(*view);
    const plat::Point labelled = pixelOf(100, 150), plain = pixelOf(200, 150);
    EXPECT_EQ(live->livebm.pixel(labelled.x, labelled.y + 10), kDrawAqua);
    EXPECT_EQ(live->livebm.pixel(plain.x, plain.y), kDrawAqua);
    EXPECT_EQ(live->livebm.pixel(plain.x, plain.y + 10), kDrawWhite);
    live->withBlueDots = false;
    live->Draw(*view);
    EXPECT_EQ(count(live->livebm, kDrawAqua, {0, 0, 300, 300}), 0);
}

TEST_F(LiveDrawTest, OverlapsAreTintedRedByHalfOrAQuarterWithASelectedPolygon) {
    square(50, 50, 100, 1);
    square(100, 100, 100, 1);
    live->showOverlap = true;
    live->withBlueDots = false;
    live->Draw(*view);
    // (125, 125) lies in both squares, (70, 70) only in the first. Red over white keeps red at 255
    // and takes green and blue to 128 at half strength; at a quarter they stay at 255 x 3/4, about
    // 191. The tolerance of 1 is for rounding.
    const int both = at(125, 125), one = at(70, 70);
    EXPECT_EQ(one, kDrawWhite);
    EXPECT_EQ(redOf(both), 255);
    EXPECT_NEAR(greenOf(both), 128, 1);
    EXPECT_NEAR(blueOf(both), 128, 1);

    live->getItem(0)->state = 3;
    live->Draw(*view);
    const int selected = at(125, 125);
    EXPECT_EQ(redOf(selected), 255);
    EXPECT_NEAR(greenOf(selected), 191, 1);
    EXPECT_NEAR(blueOf(selected), 191, 1);
    EXPECT_EQ(at(175, 175), kDrawWhite) << "only where they overlap";
}

TEST_F(LiveDrawTest, AnEditedPolygonIsOutlinedDottedWithRedVertexMarks) {
    // Style 2 would fill green, so white in the middle proves that an edited polygon loses its
    // fill.
    square(100, 100, 100, 2, 1);
    live->Draw(*view);
    const plat::Point corner = pixelOf(100, 100);
    EXPECT_EQ(live->livebm.pixel(corner.x, corner.y), kDrawRed);
    EXPECT_EQ(live->livebm.pixel(corner.x + 1, corner.y + 1), kDrawRed);
    EXPECT_EQ(at(150, 150), kDrawWhite) << "not filled";
    const plat::Point mid = pixelOf(100, 150);
    EXPECT_GT(count(live->livebm, kDrawBlue, {mid.x, mid.y - 20, mid.x + 1, mid.y + 20}), 5) << "the dotted edge";
}

TEST_F(LiveDrawTest, PointsAndTextsAnswerHitsFromTheIndexBitmap) {
    point(100, 100, "");
    Tgob& text = *live->getItem(live->add(20, Txyvalues{{150, 200}}));
    text.styleNumber = 30001;
    text.setCaption("HERE");
    text.setTextheight(20);
    live->Draw(*view);
    // Each pixel of uidBm holds the index of the object painted there, or noObject. The scan
    // returns the first pixel of an index from the top, or (-1, -1) when it was not painted.
    const auto inkOf = [&](int index) {
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (live->uidBm.pixel(x, y) == index) return plat::Point{x, y};
        return plat::Point{-1, -1};
    };
    const plat::Point p = inkOf(0), seed = pixelOf(100, 100);
    ASSERT_GE(p.x, 0) << "the symbol is painted into the index bitmap";
    EXPECT_LE(std::abs(p.x - seed.x), 6);
    EXPECT_LE(std::abs(p.y - seed.y), 6);
    EXPECT_EQ(live->uidBm.pixel(5, 5), Tlivelayer::noObject);
    live->doMove(100, 100, p.x, p.y);
    live->doMove(100, 100, p.x, p.y);
    ASSERT_EQ(live->hits().getcount(), 1) << "an object already hit is not added again";
    EXPECT_EQ(live->hits().getitem(0)->hittype, 37);
    EXPECT_EQ(live->hits().getitem(0)->index, 0);

    const plat::Point t = inkOf(1);
    const int tx = t.x, ty = t.y;
    ASSERT_GE(tx, 0) << "the text is painted into the index bitmap";
    live->doMove(0, 0, tx, ty);
    ASSERT_EQ(live->hits().getcount(), 2);
    EXPECT_EQ(live->hits().getitem(1)->hittype, 65);
    // Hit types gather bit by bit: 37 | 65 is 101, not 102, because both have the lowest bit set.
    EXPECT_EQ(live->hittest, 37 | 65);
    live->doMove(0, 0, 5, 5);
    // This pixel is outside the 300 x 300 bitmap and must be passed over like a blank one. Neither
    // move clears the hits gathered before.
    live->doMove(0, 0, -1, 400);
    EXPECT_EQ(live->hits().getcount(), 2) << "white is no object";
}

TEST_F(LiveDrawTest, ANewObjectIsDrawnOverTheCurrentDrawingAlone) {
    square(20, 20, 60, 2);
    live->Draw(*view);
    // newObject takes no view, so fview is set first.
    live->fview = view;
    live->getItem(0)->styleNumber = 1;  // changed, but not drawn again by the new object
    ASSERT_TRUE(live->newObject(6, Txyvalues{{150, 150}, {150, 200}, {200, 200}, {200, 150}, {150, 150}}));
    live->getItem(1)->styleNumber = 2;
    // If object 0 had been drawn again, its new style would have turned this pixel white.
    EXPECT_EQ(at(30, 30), 0x00FF00) << "the drawing stays";
}

TEST_F(LiveDrawTest, PrintingDrawsObjectsAndLabelsWithoutDotsBoxesOrOverlaps) {
    // Each thing left out in print has a cause here: overlapping squares for the tint, two
    // selected squares for the box, a point for the dot.
    square(50, 50, 100, 2);
    square(100, 100, 100, 2);
    square(10, 250, 10, 2, 3);
    square(30, 250, 10, 2, 3);
    point(250, 250, "Well");
    live->showOverlap = true;
    plat::Bitmap page(300, 300);
    page.setPixelFormat(plat::PixelFormat::pf24bit);
    page.fill(kDrawWhite);
    plat::Canvas canvas(page);
    Tview printView;
    // Copies the view's mapping, so pixelOf, which asks view, also holds for the page.
    printView.assign(*view);
    printView.canvas = &canvas;
    EXPECT_TRUE(live->DrawToBitmap(printView));
    EXPECT_FALSE(printing);
    EXPECT_EQ(page.pixel(pixelOf(60, 60).x, pixelOf(60, 60).y), 0x00FF00);
    EXPECT_EQ(count(page, kDrawAqua, {0, 0, 300, 300}), 0);
    EXPECT_EQ(count(page, kDrawBlue, {0, 0, 300, 300}), 0);
    const int both = page.pixel(pixelOf(125, 125).x, pixelOf(125, 125).y);
    EXPECT_EQ(both, 0x00FF00) << "no overlap tint";
    EXPECT_GT(count(page, 0, {pixelOf(230, 0).x, pixelOf(0, 250).y, 300, 300}), 3) << "the point and its label";
}

}  // namespace
