// Smart boundaries over four coded squares: edge levels from the codes, captions of the
// merged areas, the division record's keys, and the fills, bands, edges and captions drawn.
#include "project/p_boundaries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "map_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

namespace boundaries_test {

// Builds boundaries from a small coded layer and checks the links, captions and level definitions
// they hold as well as the pixels they draw. The fixture owns the layer, style link, bitmap and
// view; make stores a definition in the link, joins link and layer to a new Tboundaries and calls
// Remake, after which lk can be searched and Draw called. Draw runs in two passes: the tests look
// for fills and edge bands after 0, and for lines and captions after 1. A test that needs a
// division record loads it before make, and the record is found by the name that opens the
// definition.
constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

struct Tsquare {
    double x, y;  // lower left corner; 100 units a side
    const char* region;
    const char* district;
};
// A.1 A.2 in the lower row, B.1 B.2 above them.
const std::vector<Tsquare> squares = {{0, 0, "A", "1"}, {100, 0, "A", "2"}, {0, 100, "B", "1"}, {100, 100, "B", "2"}};

// A white 300 x 300 pixel view of the squares, one world unit a pixel, centred on (100, 100).
class BoundariesTest : public MapTest {
protected:
    // The order matters: the canvas is made on the finished bitmap, and the view then takes a
    // plain pointer to the canvas. At one unit a pixel the view spans -50 to 250 both ways, which
    // leaves a white margin of 50 pixels round the squares.
    void SetUp() override {
        MapTest::SetUp();
        layer.addColumn("region", "", 1);
        layer.addColumn("district", "", 1);
        layer.addColumn("code", "", 1);
        for (const Tsquare& s : squares) {
            Tgob& g = *layer.getItem(
                layer.add(6, TpolyXyValues{{{s.x, s.y}, {s.x, s.y + 100}, {s.x + 100, s.y + 100}, {s.x + 100, s.y}, {s.x, s.y}}}));
            g.setcol(0, s.region);
            g.setcol(1, s.district);
            // The joined code gives the same components as the two separate columns, so
            // definitions by column and by single caption can be compared.
            g.setcol(2, std::string(s.region) + "." + s.district);
        }
        // The link shares the map's style set, so a later change made through map->ssr reaches the
        // boundaries too.
        link.ssr = map->ssr.get();
        screen = plat::Bitmap(300, 300);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        view = std::make_unique<Tview>();
        view->canvas = canvas.get();
        view->box = {0, 0, 300, 300};
        view->centrex = view->centrey = 100;
        view->setmp(1.0);
        view->setppmm(4);
    }
    // The view goes first because it points to the canvas, and the canvas before the bitmap it
    // draws on.
    void TearDown() override {
        view.reset();
        canvas.reset();
        freeRenderMan();
        MapTest::TearDown();
    }
    // Boundaries of the layer with the style link's definition.
    std::unique_ptr<Tboundaries> make(const std::string& definition) {
        link.setProperty("smart boundary", definition);
        auto made = std::make_unique<Tboundaries>(&layer);
        made->sk = &link;
        made->Remake();
        return made;
    }
    // The level of the link through the point, -1 when none passes there.
    static int levelAt(const Tboundaries& b, double x, double y) {
        // Only upright and level segments are matched, which is enough for squares. The
        // comparisons are exact, as the corners are whole numbers, and the ends are left out:
        // (100, 50) lies on the segment from (100, 0) to (100, 100), but the shared corner (100,
        // 100) matches nothing.
        for (const auto& l : b.lk->links) {
            for (std::size_t i = 0; i + 1 < l->xy.size(); ++i) {
                const xyrec& p = l->xy[i];
                const xyrec& q = l->xy[i + 1];
                const bool vertical = p.x == q.x && p.x == x && std::min(p.y, q.y) < y && y < std::max(p.y, q.y);
                const bool horizontal = p.y == q.y && p.y == y && std::min(p.x, q.x) < x && x < std::max(p.x, q.x);
                if (vertical || horizontal) return l->level;
            }
        }
        return -1;
    }
    // The caption of the given level whose point lies in the box.
    static std::string captionIn(const Tboundaries& b, int level, double x1, double y1, double x2, double y2) {
        for (const TcaptionLite& c : b.lk->captions)
            if (c.level == level && c.x > x1 && c.x < x2 && c.y > y1 && c.y < y2) return c.caption;
        // Differs from an empty caption, so a missing one shows as such in a failure.
        return "(none)";
    }
    int pixelAt(double x, double y) const {
        // Uses the view's scale at the time of the call, so a test that changes the scale still
        // passes world coordinates.
        std::int32_t xi = 0, yi = 0;
        view->screenXY(x, y, xi, yi);
        return screen.pixel(xi, yi);
    }

    TgobArray layer;
    TstyleLink link;
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
    std::unique_ptr<Tview> view;
};

TEST_F(BoundariesTest, EdgesTakeTheirLevelFromTheCodesOnEitherSide) {
    // The level is the position of the first component that differs: A.1 and A.2 part at the
    // second, so 2; A.1 and B.1 at the first, so 1. An edge with nothing on its other side gets 0.
    for (const std::string definition : {"level 1=region,level 2=district", "single caption=code"}) {
        SCOPED_TRACE(definition);
        const auto b = make("Parishes," + definition);
        EXPECT_EQ(levelAt(*b, 100, 50), 2) << "A.1 | A.2";
        EXPECT_EQ(levelAt(*b, 100, 150), 2) << "B.1 | B.2";
        EXPECT_EQ(levelAt(*b, 50, 100), 1) << "A.1 | B.1";
        EXPECT_EQ(levelAt(*b, 150, 100), 1) << "A.2 | B.2";
        EXPECT_EQ(levelAt(*b, 0, 50), 0) << "the outside";
        EXPECT_EQ(levelAt(*b, 150, 200), 0);
        EXPECT_EQ(b->lk->maxLevel(), 2);
    }
}

TEST_F(BoundariesTest, CodesAreCutToTheirComponentsAndStopAtAnEmptyOne) {
    const auto b = make("Parishes,level 1=region,level 2=district,level 3=code");
    // Item 1 is the square A.2. Its third level is the code column, whose value is added whole,
    // hence A.2.A.2.
    Tgob& g = *layer.getItem(1);
    EXPECT_EQ(b->code(g, 0), "");
    EXPECT_EQ(b->code(g, 1), "A");
    EXPECT_EQ(b->code(g, 3), "A.2.A.2");
    // The code column is still filled, but level 3 must not be reached across the gap left at
    // level 2.
    g.dataList.set(1, "");
    EXPECT_EQ(b->code(g, 3), "A") << "stops at the empty district";
    // No Remake is needed here: code follows the new definition and the object's present values at
    // once.
    b->setDef("single caption=code");
    g.setcol(2, "a.b.c.d.e.f.g");
    EXPECT_EQ(b->code(g, 2), "a.b");
    EXPECT_EQ(b->code(g, 5), "a.b.c.d.e.f.g");
    // Asking for more components than the seven there are gives the whole code.
    EXPECT_EQ(b->code(g, 9), "a.b.c.d.e.f.g");
    b->setDef("single caption=default caption");
    g.setCaption("X.Y");
    EXPECT_EQ(b->code(g, 1), "X");
    // The layer has no column of this name, so the code is empty at any depth.
    b->setDef("single caption=nothing");
    EXPECT_EQ(b->code(g, 5), "");
}

// The lower squares share six components and would part at level 7, which is held to 5. The upper
// two have equal codes and never part, yet their common edge is kept, also at 5. Between the rows
// the fifth component differs, e against x, which gives 5 without any limit. The two Draw calls
// check that this highest level can be drawn.
TEST_F(BoundariesTest, CodesAgreeingPastFiveComponentsDrawAsLevelFive) {
    layer.getItem(0)->setcol(2, "a.b.c.d.e.f.g");
    layer.getItem(1)->setcol(2, "a.b.c.d.e.f.h");
    layer.getItem(2)->setcol(2, "a.b.c.d.x");
    layer.getItem(3)->setcol(2, "a.b.c.d.x");
    const auto b = make("Parishes,single caption=code");
    EXPECT_EQ(levelAt(*b, 100, 50), 5);
    EXPECT_EQ(levelAt(*b, 100, 150), 5) << "equal codes";
    EXPECT_EQ(levelAt(*b, 50, 100), 5);
    EXPECT_EQ(b->lk->maxLevel(), 5);
    b->Draw(*view, 0);
    b->Draw(*view, 1);
}

TEST_F(BoundariesTest, CaptionsShowTheCodeDownToTheirLevel) {
    struct Case {
        const char* options;
        const char* level2;
        const char* level1;
    };
    for (const Case& c : {Case{"", "A.2", "A"}, Case{",single level captions=yes", "2", "A"},
                          Case{",no dots=yes", "A2", "A"}}) {
        SCOPED_TRACE(c.options);
        const auto b = make(std::string("Parishes,level 1=region,level 2=district") + c.options);
        // The level 2 box is the square A.2 alone; the level 1 box is the whole lower row, merged
        // into region A. A single-level caption keeps just the last component, so only level 2
        // changes, from A.2 to 2.
        EXPECT_EQ(captionIn(*b, 2, 100, 0, 200, 100), c.level2);
        EXPECT_EQ(captionIn(*b, 1, 0, 0, 200, 100), c.level1);
    }
}

// Styles are given in two ways: as the number of another record, whose lines are then copied
// without the type (3 and 10004), or written out in place (level 2). Colours hold red in the
// lowest byte, so 255 is kRed and 16711680, or 0xFF0000, is kBlue. Once a record is found, its
// settings replace those of the definition, which is why no dots=yes has no effect here.
TEST_F(BoundariesTest, TheDivisionRecordGivesFlagsStylesCaptionsAndBands) {
    loadMapStyles({"3.type=polygon", "3.name=wash", "3.fill.colour=255", "10004.type=line", "10004.name=border",
                   "10004.line.colour=16711680", "70001.type=division", "70001.name=Parishes", "70001.polygon=3",
                   "70001.label=level", "70001.level 1=10004", "70001.level 2=line.colour=red",
                   "70001.level 2 caption=circle,8,red,white,50", "70001.level 2 edge=width=50,colour=red,opacity=160,graded=yes",
                   "70001.level 1 caption=caption.font.size=3"});
    const auto b = make("Parishes,level 1=region,level 2=district,no dots=yes");
    ASSERT_NE(b->sr, nullptr);
    EXPECT_TRUE(b->singleLevelCaptions);
    EXPECT_FALSE(b->removeDots) << "the record decides";
    EXPECT_FALSE(b->useDefaultFills);
    EXPECT_EQ(b->polydef, "name=wash,fill.colour=255");
    EXPECT_EQ(b->levDef[0].styledef, "name=border,line.colour=16711680") << "level 0 falls back to level 1";
    EXPECT_EQ(b->levDef[1].styledef, b->levDef[0].styledef);
    EXPECT_EQ(b->levDef[2].styledef, "line.colour=red");
    EXPECT_EQ(b->levDef[0].capDef, "none");
    EXPECT_EQ(b->levDef[1].capDef, "caption.font.size=3");
    EXPECT_EQ(b->levDef[2].capDef, "circle,8,red,white,50");
    EXPECT_EQ(b->levDef[2].edgewidth, 50);
    EXPECT_EQ(b->levDef[2].edgecolour, kRed);
    EXPECT_EQ(b->levDef[2].edgeopacity, 100) << "held to 100";
    EXPECT_TRUE(b->levDef[2].edgeGraded);
    EXPECT_EQ(b->levDef[1].edgeopacity, 0);
    // The record's label=level reaches the captions made by Remake: 2 rather than A.2.
    EXPECT_EQ(captionIn(*b, 2, 100, 0, 200, 100), "2");
}

// The missing style 77 costs only the fills; the division record itself is still found and used.
TEST_F(BoundariesTest, APolygonStyleTheSetLacksFallsBackToDefaultFills) {
    loadMapStyles({"70001.type=division", "70001.name=Parishes", "70001.polygon=77", "70001.level 1 edge=width=x"});
    const auto b = make("Parishes,level 1=region");
    ASSERT_NE(b->sr, nullptr);
    EXPECT_TRUE(b->useDefaultFills);
    EXPECT_EQ(b->levDef[1].edgewidth, 0) << "an unreadable number reads as 0";
}

TEST_F(BoundariesTest, AnEdgeBandOfFiftyMetresAtFiveMetresAPixelIsDrawnTenPixelsWide) {
    loadMapStyles({"70001.type=division", "70001.name=Parishes", "70001.level 1 edge=width=50,colour=red,opacity=100"});
    const auto b = make("Parishes,level 1=region,level 2=district");
    // Set before Draw, because the band is given in world units: 50 units at 5 a pixel make 10
    // pixels.
    view->setmp(5.0);  // the squares 20 pixels a side, the two regions 40 x 20
    b->Draw(*view, 0);
    std::int32_t left = 0, top = 0;
    view->screenXY(0, 100, left, top);  // the upper left corner of region A, pixel (left, top)
    // The fill drawer's band of 10 pixels is a 10-pixel pen along the outline, clipped to
    // the inside: 5 pixels show.
    const auto red = [&](int dx, int dy) { return (screen.pixel(left + dx, top + dy) & 0xF0F0F0) == (kRed & 0xF0F0F0); };
    // Row 10 is half-way down region A, which is 20 pixels high, so the bands along its top and
    // bottom do not reach it and only the left band is measured. The mask drops the low four bits
    // of each colour byte, so slight blending still counts as red.
    for (int dx = 0; dx < 5; ++dx) EXPECT_TRUE(red(dx, 10)) << dx;
    for (int dx = 5; dx < 20; ++dx) EXPECT_FALSE(red(dx, 10)) << dx;
    EXPECT_FALSE(red(-1, 10)) << "outside the area";
    EXPECT_TRUE(red(10, 2)) << "along the top edge too";
    // Six rows down and ten columns in, the point is past the 5 visible pixels of both the top and
    // the left band.
    EXPECT_FALSE(red(10, 6));
    EXPECT_EQ(pixelAt(100, 250), kWhite);
}

TEST_F(BoundariesTest, WithoutTheDivisionRecordEdgesStillDrawByLevel) {
    // No record has this name, so sr stays null, while the levels still come from the columns.
    const auto b = make("Missing,level 1=region,level 2=district");
    EXPECT_EQ(b->sr, nullptr);
    b->Draw(*view, 0);
    EXPECT_EQ(pixelAt(50, 50), kWhite) << "no fills of its own";
    b->Draw(*view, 1);
    EXPECT_NE(pixelAt(100, 50), kWhite) << "level 2";
    EXPECT_NE(pixelAt(50, 100), kWhite) << "level 1";
    EXPECT_NE(pixelAt(0, 50), kWhite) << "level 0";
    EXPECT_EQ(pixelAt(50, 50), kWhite);
    EXPECT_EQ(levelAt(*b, 100, 50), 2);
}

TEST_F(BoundariesTest, AChangedRecordShowsAtTheNextDraw) {
    loadMapStyles({"70001.type=division", "70001.name=Parishes", "70001.level 1=line.colour=red,line.width=1",
                   "70001.level 0=line.colour=red,line.width=1"});
    const auto b = make("Parishes,level 1=region");
    b->Draw(*view, 1);
    EXPECT_EQ(pixelAt(50, 100), kRed);
    // The record is changed in the shared style set; Remake takes up the new line before the next
    // Draw. The bitmap is not cleared, so the blue line has to cover the red one.
    map->ssr->setProperty("70001.level 1", "line.colour=blue,line.width=1");
    b->Remake();
    b->Draw(*view, 1);
    EXPECT_EQ(pixelAt(50, 100), kBlue);
    EXPECT_EQ(pixelAt(0, 50), kRed) << "level 0 kept its style";
}

TEST_F(BoundariesTest, FillsAndCaptionsDrawFromTheRecord) {
    loadMapStyles({"3.type=polygon", "3.name=wash", "3.fill.colour=255", "3.fill.opacity=100", "70001.type=division",
                   "70001.name=Parishes", "70001.polygon=3", "70001.level 1 caption=circle,10,blue,white", "70001.level 2 caption=none"});
    const auto b = make("Parishes,level 1=region,level 2=district");
    b->Draw(*view, 0);
    EXPECT_EQ(pixelAt(20, 20), kRed) << "filled by the record's polygon style";
    b->Draw(*view, 1);
    // Level 2 captions are off, so the blue comes from the circles of regions A and B. Size 10 at
    // 4 pixels a millimetre gives 40 pixels, and the low limit of 100 leaves room for the split
    // and the text.
    int blue = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) blue += screen.pixel(x, y) == kBlue;
    EXPECT_GT(blue, 100) << "two split circles of 40 pixels, blue at the top";

    // A negative size must be accepted by Remake and Draw and leave no circle.
    map->ssr->setProperty("70001.level 1 caption", "circle,-2,blue,white");
    b->Remake();
    // The circles of the first drawing are still in the bitmap and would be counted, so it is
    // painted white. The brush is set again because Draw may have left another style or colour in
    // the canvas.
    canvas->setBrushStyle(plat::BrushStyle::Solid);
    canvas->setBrushColour(kWhite);
    canvas->fillRect({0, 0, 300, 300});
    b->Draw(*view, 1);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) ASSERT_NE(screen.pixel(x, y), kBlue) << "a circle of no size draws nothing";
}

}  // namespace boundaries_test
