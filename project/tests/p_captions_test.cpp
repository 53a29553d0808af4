// Labels: their texts and places, label circles, and editing a label by its handles.
#include "project/p_captions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_view.h"
#include "map_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_styledef.h"

namespace {

// Checks labels on a small in-memory bitmap, by the numbers they compute, by the pixels they leave
// and by simulated mouse work. Drawing or addCircle leaves a record in caps.captions with the
// label's boxes in pixels; hit() picks a record and the part that was struck, drag() moves that
// part by the view's cursor, and enddrag() settles the result and forgets the pick. Several tests
// push a record by hand to fix its boxes without depending on a font. Colours are written blue,
// green, red, so 0x0000FF is red.
constexpr int kCapWhite = 0xFFFFFF, kCapRed = 0x0000FF, kCapBlue = 0xFF0000;

// A 400 x 400 view of world (0..200, 0..200), half a world unit a pixel, 4 pixels a millimetre.
class CaptionTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        screen = plat::Bitmap(400, 400);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kCapWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        // The view, the label set and the style definition are tied together by plain pointers, so
        // the fixture's canvas, bitmap and sd must live as long as they are in use.
        view = map->view.get();
        view->canvas = canvas.get();
        view->box = {0, 0, 400, 400};
        // A centre of 100 and 400 pixels at 0.5 units each give the world range 0 to 200. At 4
        // pixels a millimetre, one millimetre is then 2 world units, a factor that many expected
        // values below contain.
        view->centrex = view->centrey = 100;
        view->setppmm(4);
        view->setmp(0.5);
        live = map->liveLayer.get();
        caps.setlive(live);
        caps.view = view;
        caps.sd = &sd;
        sd.ssr = map->ssr.get();
        // The style manager keeps its own pixels per millimetre, which has to agree with the
        // view's.
        styleman->ppmm = 4;
    }
    void TearDown() override {
        // The renderer is released while the map still exists, before the base class takes the map
        // down.
        freeRenderMan();
        MapTest::TearDown();
    }
    Tgob& square(double x, double y, double side, const std::string& caption) {
        // The ring is closed by repeating its first corner. Callers keep the returned reference
        // while adding further squares, so objects must not move in memory when the layer grows.
        Tgob& g = *live->getItem(live->add(6, Txyvalues{{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}}));
        g.setCaption(caption);
        return g;
    }
    int pixelAt(double x, double y) const {
        std::int32_t xi = 0, yi = 0;
        view->screenXY(x, y, xi, yi);
        // Reads the bitmap at the pixel of a world position; as the map's y runs up, a larger y
        // gives a higher row on the screen.
        return screen.pixel(xi, yi);
    }
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
    Tview* view = nullptr;
    Tlivelayer* live = nullptr;
    Tstyledef sd;
    Tcaptions caps;
};

TEST_F(CaptionTest, APointsLabelDropsBelowItsSymbolUnlessTheSymbolIsNone) {
    Tgob& point = *live->getItem(live->addPoint(50, 60));
    point.setLabelx(3);
    point.setLabely(4);
    sd.setProperty("symbol.size", "4");
    caps.fontSize = 2;
    caps.symbolSize = 4;
    // For one line the drop is (1.4 * 2 + 2) * 2 = 9.6 units, so y is 54.4; for three lines it is
    // (2.8 * 2 + 2) * 2 = 15.2, so y is 48.8. Half the symbol size is part of the drop.
    for (int lines : {1, 3}) {
        caps.linecnt = lines;
        double x = 0, y = 0;
        caps.getLabelXY(point, x, y);
        EXPECT_DOUBLE_EQ(x, 53);
        EXPECT_DOUBLE_EQ(y, 64 - ((0.7 * lines + 0.7) * 2 + 4 / 2.0) * 4 * 0.5) << lines;
        EXPECT_FALSE(caps.nosymbol);
    }
    // Sizes are now world units already, so the factor of 2 falls away: the drop is 7.6 and y is
    // 56.4. The line count is still 3 from the loop.
    sd.sizeOnTheGround = true;
    double x = 0, y = 0;
    caps.getLabelXY(point, x, y);
    EXPECT_DOUBLE_EQ(y, 64 - ((0.7 * 3 + 0.7) * 2 + 2)) << "ground units as they stand";
    // With no symbol to clear, the label stays at the point plus its offset, 60 + 4 = 64, and
    // nosymbol records this case.
    sd.setProperty("symbol.type", "none");
    caps.getLabelXY(point, x, y);
    EXPECT_DOUBLE_EQ(x, 53);
    EXPECT_DOUBLE_EQ(y, 64);
    EXPECT_TRUE(caps.nosymbol);
}

TEST_F(CaptionTest, ALinesLabelSitsAtItsLinePosition) {
    Tgob& line = *live->getItem(live->add(2, Txyvalues{{0, 0}, {100, 0}}));
    double x = 0, y = 0;
    caps.sd = nullptr;
    caps.getLabelXY(line, x, y);
    EXPECT_DOUBLE_EQ(x, 50) << "no caption data: half-way";
    caps.sd = &sd;
    // The value is a percentage of the line's length: 25 on a line of 100 gives x = 25.
    sd.setProperty("caption.line justify", "25");
    caps.getLabelXY(line, x, y);
    EXPECT_DOUBLE_EQ(x, 25);
    EXPECT_DOUBLE_EQ(y, 0);
    // For a line the offset is counted from the position along it, not from a fixed point of the
    // object.
    line.setLabely(10);
    caps.getLabelXY(line, x, y);
    EXPECT_DOUBLE_EQ(y, 10) << "moved by the offset";
}

TEST_F(CaptionTest, TextsByLabelOption) {
    live->addColumn("owner", "", 1);
    Tgob& g = square(10, 10, 100, "first|second");
    // Column 0 is the owner column just added, the one that data:owner looks up by name.
    g.setcol(0, "Ann");
    g.setId("A7");
    g.setZ(12.345);
    TstyleLink& link = *live->styleLink;
    struct Case {
        std::string option, expected;
    };
    // A vertical bar in a caption becomes a line break, and multiple: joins the texts of its parts
    // in the same way. An unknown column, an external source with nothing attached and an option
    // that is not recognised give an empty text, not an error. The area is 100 * 100 = 10000,
    // formatted with the map's own units.
    for (const Case& c : {Case{"default caption", "first\r\nsecond"}, Case{"none", ""}, Case{"data:owner", "Ann"},
                          Case{"data:missing", ""}, Case{"Quorvale 3 object ID", "A7"}, Case{"object type", "polygon"},
                          Case{"area", units->areaStrEx(10000, map->units.areaDecPlaces, map->units.AreaUnits, true)},
                          Case{"multiple:data:owner|Quorvale 3 object ID", "Ann\r\nA7"},
                          Case{"external data:name", ""}, Case{"default caption + area", ""}}) {
        link.setProperty("label option", c.option);
        EXPECT_EQ(caps.getCaption(g), c.expected) << c.option;
    }
}

TEST_F(CaptionTest, ALeadingDoubleQuoteTakesEveryDoubleQuoteAway) {
    // The first caption starts with a quote and loses all four. The second starts with a letter,
    // so its quotes stay and just the trailing blank is trimmed.
    EXPECT_EQ(caps.getCaption(square(0, 0, 1, "\"Old\" \"Mill\"")), "Old Mill");
    EXPECT_EQ(caps.getCaption(square(0, 0, 1, "The \"Mill\" ")), "The \"Mill\"");
}

TEST_F(CaptionTest, ADrawnLabelKeepsItsBoxesAndAnObjectWithoutOneHasNoRecord) {
    Tgob& labelled = square(20, 20, 40, "Field");
    Tgob& blank = square(120, 120, 40, "");
    // The style link has to be prepared before labels are drawn from it.
    live->styleLink->prepareToDraw(*live);
    EXPECT_TRUE(caps.draw(*view, labelled, false));
    EXPECT_FALSE(caps.draw(*view, blank, false));
    ASSERT_EQ(caps.captions.size(), 1u);
    const TcaptionRec& rec = caps.captions[0];
    EXPECT_GT(rec.box.width(), 0);
    // Each handle is a 7 x 7 square with the box's corner as its middle pixel: 3 pixels before it,
    // and an end 4 past it that is not included. Rotation sits at the top right, the tip at the
    // bottom left.
    EXPECT_EQ(rec.rotBox, (plat::Rect{rec.box.right - 3, rec.box.top - 3, rec.box.right + 4, rec.box.top + 4}));
    EXPECT_EQ(rec.tipBox, (plat::Rect{rec.box.left - 3, rec.box.bottom - 3, rec.box.left + 4, rec.box.bottom + 4}));
    // capIndex goes from an object's index to its record. The blank object was not recorded, so it
    // gives -1 rather than someone else's record.
    EXPECT_EQ(caps.capIndex(0), 0);
    EXPECT_EQ(caps.capIndex(1), -1);
    int inked = 0;
    for (int y = rec.box.top; y < rec.box.bottom; ++y)
        for (int x = rec.box.left; x < rec.box.right; ++x) inked += screen.pixel(x, y) != kCapWhite;
    EXPECT_GT(inked, 10) << "the caption is drawn in its box";
}

TEST_F(CaptionTest, TheMillimetreOffsetMovesTheLabelUpAndRight) {
    caps.xoffsetmm = 2;
    caps.yoffsetmm = 1.5;
    int xi = 100, yi = 100;
    caps.OffsetLabel(xi, yi);
    // 2 mm is 8 pixels to the right. 1.5 mm is 6 pixels, taken away because the screen's y runs
    // down.
    EXPECT_EQ(xi, 108);
    EXPECT_EQ(yi, 94);
}

TEST_F(CaptionTest, HitsFindTheBodyAndTheHandles) {
    TcaptionRec rec;
    rec.box = {100, 100, 140, 120};
    rec.maxBox = rec.box;
    rec.rotBox = {137, 97, 144, 104};
    rec.tipBox = {97, 117, 104, 124};
    rec.index = static_cast<int>(square(0, 0, 1, "x").index);
    caps.captions.push_back(rec);
    struct Case {
        int x, y, record, type;
    };
    // Both handle points lie outside box and maxBox, as 141 is past 140 and 99 is before 100, yet
    // they must be found. A miss resets both hitType and hitIndex.
    for (const Case& c : {Case{120, 110, 0, Tcaptions::body}, Case{141, 99, 0, Tcaptions::rotationHandle},
                          Case{99, 121, 0, Tcaptions::tipHandle}, Case{200, 200, -1, Tcaptions::none}}) {
        EXPECT_EQ(caps.hit(c.x, c.y), c.record) << c.x << "," << c.y;
        EXPECT_EQ(caps.hitType, c.type) << c.x << "," << c.y;
        EXPECT_EQ(caps.hitIndex, c.record);
    }
    // This is the centre of the box, the pivot for turning. It is still there after the last case,
    // which was a miss.
    EXPECT_EQ(caps.rotX, 120);
    EXPECT_EQ(caps.rotY, 110);
}

TEST_F(CaptionTest, AQuarterTurnedLabelIsHitInItsOwnFrame) {
    TcaptionRec rec;
    rec.box = {100, 100, 160, 110};  // centred on (130, 105)
    // Half the diagonal of a 60 x 10 box is about 30.4, so a square reaching 34 from the centre
    // holds the label at any angle.
    const int half = 34;
    rec.maxBox = {130 - half, 105 - half, 130 + half, 105 + half};
    rec.rotBox = {157, 97, 164, 104};
    rec.tipBox = {97, 107, 104, 114};
    rec.rotation = 3.14159265358979 / 2;
    rec.index = static_cast<int>(square(0, 0, 1, "x").index);
    caps.captions.push_back(rec);
    // The point is 1 across and 25 down from the centre. Turned back by a quarter it lies 25 along
    // and 1 across the label, inside the half sizes of 30 and 5.
    EXPECT_EQ(caps.hit(131, 130), 0) << "the turned label stands upright";
    EXPECT_EQ(caps.hitType, Tcaptions::body);
    // This point is inside maxBox, so the quick test lets it through; turned back it lies 20
    // across a label that reaches 5, and is refused.
    EXPECT_EQ(caps.hit(150, 105), -1) << "where the unturned label would be";
}

TEST_F(CaptionTest, RotationsSnapToTheQuartersAtTheEndOfADrag) {
    Tgob& g = square(0, 0, 1, "x");
    caps.captions.push_back(TcaptionRec{});
    caps.captions[0].index = static_cast<int>(g.index);
    // Near a quarter the angle snaps: 4.6 goes to 0 and 93 to 90, but 97 is too far off and stays.
    // A half turn comes out as 180 from either side, so -178 does not become -180.
    for (const auto& [dragged, ended] : {std::pair{93.0, 90.0}, {97.0, 97.0}, {-178.0, 180.0}, {-86.4, -90.0},
                                         {4.6, 0.0}, {177.0, 180.0}, {45.4, 45.0}}) {
        g.setLabelRotation(dragged);
        // enddrag() drops the pick, so it has to be set again on each pass.
        caps.hitIndex = 0;
        caps.hitType = Tcaptions::rotationHandle;
        caps.enddrag();
        EXPECT_EQ(g.labelRotation(), ended) << dragged;
        EXPECT_EQ(caps.hitIndex, -1);
    }
}

TEST_F(CaptionTest, DraggingTheRotationHandleTurnsTheLabel) {
    Tgob& g = square(0, 0, 1, "x");
    TcaptionRec rec;
    rec.box = {100, 100, 140, 120};
    rec.maxBox = rec.box;
    rec.rotBox = {137, 97, 144, 104};
    rec.tipBox = {97, 117, 104, 124};
    rec.index = static_cast<int>(g.index);
    caps.captions.push_back(rec);
    // hit() is needed for more than the index: it stores the pivot 120, 110 from which drag()
    // measures its angles.
    ASSERT_EQ(caps.hit(141, 99), 0);
    view->downx = 140;
    view->downy = 110;  // right of the centre
    view->cursorx = 120;
    view->cursory = 130;  // below it
    caps.drag(*view);
    // From right of the pivot to below it is a quarter turn. The sign is left open here.
    EXPECT_NEAR(std::abs(g.labelRotation()), 90, 1e-9);
    // The press point moves along to the cursor, so the next drag() adds just the turn since this
    // one.
    EXPECT_EQ(view->downx, 120);
}

TEST_F(CaptionTest, ATipDroppedOnItsOwnLabelGoes) {
    Tgob& g = square(20, 20, 40, "Field");
    g.setTipx(30);
    g.setTipy(30);
    live->styleLink->prepareToDraw(*live);
    ASSERT_TRUE(caps.draw(*view, g, false));
    const TcaptionRec& rec = caps.captions[0];
    // The middle of the handle is the tip's own pixel: (x - 3 + x + 4) / 2 is x in whole numbers.
    const plat::Point tip{(rec.tipBox.left + rec.tipBox.right) / 2, (rec.tipBox.top + rec.tipBox.bottom) / 2};
    ASSERT_EQ(caps.hit(tip.x, tip.y), 0);
    ASSERT_EQ(caps.hitType, Tcaptions::tipHandle);
    // Dragged off the label, the tip moves with the cursor.
    view->cursorx = tip.x + 20;
    view->cursory = tip.y;
    caps.drag(*view);
    // 20 pixels at 0.5 units each move the tip from 30 to 40.
    EXPECT_NEAR(g.tipx(), 30 + 20 * 0.5, 1e-9);
    caps.enddrag();
    EXPECT_NE(g.tipx(), 0) << "dropped off the label it stays";
    // Drawn again, then dropped on the label's body, it goes.
    caps.clear();
    // clear() has emptied the records, so rec must not be used from here on. The new record is
    // picked afresh because enddrag() forgot the old one.
    ASSERT_TRUE(caps.draw(*view, g, false));
    const TcaptionRec& again = caps.captions[0];
    ASSERT_EQ(caps.hit((again.tipBox.left + again.tipBox.right) / 2, (again.tipBox.top + again.tipBox.bottom) / 2), 0);
    ASSERT_EQ(caps.hitType, Tcaptions::tipHandle);
    view->cursorx = (again.box.left + again.box.right) / 2;
    view->cursory = (again.box.top + again.box.bottom) / 2;
    caps.drag(*view);
    caps.enddrag();
    // Both coordinates at zero mean that the label has no tip.
    EXPECT_EQ(g.tipx(), 0);
    EXPECT_EQ(g.tipy(), 0);
}

TEST_F(CaptionTest, DraggingTheBodyMovesTheLabelOrAPointDrawnWithoutSymbol) {
    Tgob& g = square(20, 20, 40, "Field");
    live->styleLink->prepareToDraw(*live);
    ASSERT_TRUE(caps.draw(*view, g, false));
    // A copy, since drag() shifts the record's own box.
    const plat::Rect before = caps.captions[0].box;
    ASSERT_EQ(caps.hit((before.left + before.right) / 2, (before.top + before.bottom) / 2), 0);
    view->downx = 10;
    view->downy = 10;
    view->cursorx = 30;
    view->cursory = 0;
    caps.drag(*view);
    // The cursor went 20 pixels right and 10 up, which is 10 and 5 units. The box shifts by the
    // same 20 pixels at once, so the label can be followed without being drawn again.
    EXPECT_NEAR(g.labelx(), 10, 1e-9);
    EXPECT_NEAR(g.labely(), 5, 1e-9) << "up the screen is up the map";
    EXPECT_EQ(caps.captions[0].box.left, before.left + 20);

    Tgob& point = *live->getItem(live->addPoint(100, 100));
    TcaptionRec rec;
    rec.box = rec.maxBox = {300, 300, 320, 310};
    rec.index = static_cast<int>(point.index);
    // With blankSymbol set the label is all there is to see of the point, so dragging it moves the
    // point itself: 4 pixels are 2 units.
    rec.blankSymbol = true;
    caps.captions.push_back(rec);
    ASSERT_EQ(caps.hit(310, 305), 1);
    view->downx = view->downy = 0;
    view->cursorx = 4;
    view->cursory = -4;
    caps.drag(*view);
    EXPECT_DOUBLE_EQ(point.xy[0][0].x, 102);
    EXPECT_DOUBLE_EQ(point.xy[0][0].y, 102);
    // The object's bounds must follow its coordinates.
    EXPECT_DOUBLE_EQ(point.x1, 102);
}

TEST_F(CaptionTest, PolygonsCaptionedAlikeShareOneFullCircleOnTheLargest) {
    TstyleLink& link = *live->styleLink;
    link.setProperty("label style", "circle,diameter=10,colour=red,bottom colour=blue");
    Tgob& small = square(10, 10, 20, "Moor");
    Tgob& large = square(60, 60, 60, "Moor");
    Tgob& middle = square(150, 10, 30, "Moor");
    Tgob& other = square(10, 150, 20, "Fen");
    // Circles are grouped by caption as they are added, with groups in order of first appearance:
    // Moor with objects 0, 1 and 2, then Fen.
    for (Tgob* g : {&small, &large, &middle, &other}) caps.addCircle(*view, *g);
    ASSERT_EQ(caps.circles.size(), 2u);
    const TcircleRec& moor = caps.circles[0];
    EXPECT_EQ(moor.indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(moor.largest, 1);
    EXPECT_EQ(caps.captions.size(), 2u) << "one record a group";
    caps.DrawCircles(*view, *live);
    // The full circle halves at its centre: red above, blue below; plain circles are red.
    double x = 0, y = 0;
    caps.getLabelXY(large, x, y);
    // 10 mm is 40 pixels, so the radius is 10 units and probes 8 units above and below the centre
    // fall inside the circle, away from the text in the middle.
    EXPECT_EQ(pixelAt(x, y + 8), kCapRed);
    EXPECT_EQ(pixelAt(x, y - 8), kCapBlue);
    for (Tgob* g : {&small, &middle}) {
        caps.getLabelXY(*g, x, y);
        int red = 0, blue = 0;
        // The row is 3 units below the centre, where a full circle would be blue. Text may cover
        // some of the 13 samples, so more than 3 red ones are enough.
        for (double d = -6; d <= 6; d += 1) {
            red += pixelAt(x + d, y - 3) == kCapRed;
            blue += pixelAt(x + d, y - 3) == kCapBlue;
        }
        EXPECT_GT(red, 3) << g->index;
        EXPECT_EQ(blue, 0) << "a plain circle has no lower half " << g->index;
    }
    caps.getLabelXY(other, x, y);
    EXPECT_EQ(pixelAt(x, y - 8), kCapBlue) << "a group of one has the full circle";
}

TEST_F(CaptionTest, ACircleOfNoDiameterIsNotDrawn) {
    live->styleLink->setProperty("label style", "circle,diameter=0,colour=red");
    caps.addCircle(*view, square(60, 60, 60, "Moor"));
    caps.DrawCircles(*view, *live);
    // Every fifth pixel both ways is read over the whole view; neither a circle nor its text may
    // leave a mark.
    for (int y = 0; y < 400; y += 5)
        for (int x = 0; x < 400; x += 5) ASSERT_EQ(screen.pixel(x, y), kCapWhite) << x << "," << y;
}

TEST_F(CaptionTest, TheEditingFrameOfALabelIsRed) {
    TcaptionRec rec;
    rec.box = rec.maxBox = {100, 100, 140, 120};
    rec.rotBox = {137, 97, 144, 104};
    rec.tipBox = {97, 117, 104, 124};
    rec.index = static_cast<int>(square(0, 0, 1, "x").index);
    caps.captions.push_back(rec);
    caps.hitType = Tcaptions::body;
    caps.Highlight(*canvas, 0);
    EXPECT_EQ(screen.pixel(120, 100), kCapRed);
    // The box's right edge of 140 is not included, so the frame's last column is 139.
    EXPECT_EQ(screen.pixel(139, 110), kCapRed) << "one pixel short on the right";
    EXPECT_EQ(screen.pixel(140, 110), kCapWhite);
    EXPECT_EQ(screen.pixel(140, 100), 0x00FFFF) << "the rotation handle, yellow";
    // An index below zero or past the single record must be passed over without reading the list.
    caps.Highlight(*canvas, -1);
    caps.Highlight(*canvas, 5);
}

}  // namespace
