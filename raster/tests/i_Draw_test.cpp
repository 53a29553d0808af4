// Layers drawn into bitmaps: the style bands and one resolution per run of a style (seen by
// a counting set), the state, selection and view tests with their counters, caption
// placement and the captions drawn last, direct colours and marks, the hooks (and a style the
// style hook hands over), the fitted quick draw's scale, images placed by their corner, and
// hostile geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/testing/report_recorder.h"
#include "raster/i_Draw.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_symboldraw.h"

namespace {

// Colours here hold red in the low byte and blue in the high one, so 255 in a style text is the
// same red as kRed and 16711680, which is 0xFF0000, the same blue as kBlue. The silver is
// 0xC0C0C0, the fill that the direct colours below give when no brush colour is set.
constexpr int kSilver = 12632256, kRed = 0x0000FF, kBlue = 0xFF0000;

// Styles of every band: points and lines number 5, polygons 5 and 8, a text 7.
const char* const kBandedStyles =
    "[styles]\r\n"
    "20005.type=point\r\n20005.symbol.size=4\r\n20005.symbol.colour=255\r\n"
    "10005.type=line\r\n10005.line.colour=255\r\n"
    "5.type=polygon\r\n5.fill.colour=65280\r\n5.fill.opacity=100\r\n"
    "8.type=polygon\r\n8.fill.colour=16711680\r\n8.fill.opacity=100\r\n"
    "30007.type=text\r\n";

class DrawFileTest : public RasterTest {};

// A number keeps its remainder by 10000 and gets the band of the object's own type: nothing for
// polygons, 10000 for lines, 20000 for points and 30000 for texts. A point's 40005 thus becomes
// 20005, and a square's 10005 becomes 5.
TEST_F(DrawFileTest, StyleNumbersGoIntoTheirTypesBandAndEachRunOfOneStyleResolvesOnce) {
    TcountingSet set;
    loadSet(set, kBandedStyles);
    TdrawnLayer layer;
    // Numbers of any band reduce to their place in it: 40005 is a point's 5 as much as 5 is.
    layer.point(10, 10, 5);
    layer.point(20, 10, 20005);
    layer.point(30, 10, 40005);
    layer.add(2, {{{10, 20}, {40, 20}}}, 5);
    layer.add(2, {{{10, 30}, {40, 30}}}, 10005);
    // This point follows two lines, so the run of 20005 is broken and the style has to be resolved
    // a second time.
    layer.point(40, 40, 5);
    layer.square(50, 50, 10, 5);
    layer.square(70, 50, 10, 10005);
    layer.square(50, 70, 10, 8);
    layer.add(20, {{{10, 90}}}, 7, "Ford").setTextheight(4);
    Tscreen screen(100, 100, 50, 50, 1);
    TdrawFile drawer;
    drawer.startDraw(screen.view);
    drawer.Draw(layer.g, &set);
    // Ten objects give six resolutions: three points, two lines, the lone point, squares 5 and
    // 10005 together, square 8 and the text. Comparing the whole list checks the order as well as
    // the number.
    EXPECT_EQ(set.resolved, (std::vector<std::string>{"20005", "10005", "20005", "5", "8", "30007"}));
    // The last style resolved stays the style manager's current one.
    EXPECT_EQ(&styleman->styleDef(), &drawer.fsd);
    EXPECT_EQ(drawer.fsd.uid, "30007");
    drawer.EndDraw();
}

TEST_F(DrawFileTest, AnEmptyLayerOnlyResetsTheCurrentStyleAndTheQuickDrawsDrawAndReportNothing) {
    Tstyledef other;
    // Another style is made current first, since otherwise the default found after Draw could have
    // been there all along and would not show that the empty layer resets it.
    styleman->setStyleDef(&other);
    TdrawnLayer empty;
    Tscreen screen(40, 40, 0, 0, 1);
    TdrawFile drawer;
    int percents = 0;
    drawer.onPercent = [&](plat::Object*) { ++percents; };
    drawer.startDraw(screen.view);
    drawer.Draw(empty.g);
    EXPECT_TRUE(styleman->isDefaultStyleDef());
    drawer.EndDraw();
    drawer.QuickDraw(empty.g);
    drawer.QuickDraw(screen.view, empty.g);
    // The four quick draws differ in where their view comes from: the pass, a view handed in, a
    // centre and scale for a bare canvas, or, in the last, a fit to the layer itself, which here
    // has no extent at all.
    drawer.QuickDraw(*screen.canvas, 40, 40, empty.g, 0, 0, 1);
    drawer.QuickDraw(*screen.canvas, 40, 40, empty.g);
    EXPECT_EQ(screen.changed(), 0);
    EXPECT_EQ(percents, 0);
}

// What one Draw of the layer should leave in the drawer. The style lists hold each number once in
// rising order, whatever the order of the objects: squares of styles 7, 3, 7 and 1 give 1, 3, 7.
struct StateCase {
    const char* what;
    bool selectedOnly;
    int points, polygons, captions;
    std::vector<int> pointStyles, polygonStyles;
};

// The far point shows the two tests apart: it passes the state test, so it raises pointcnt and its
// style 1 is listed, but it fails the view test, so five of the seven would-be captions... no
// caption of it is queued.
TEST_F(DrawFileTest, HiddenObjectsAreNeitherDrawnNorCountedAndThoseOutsideTheViewAreCountedOnly) {
    const StateCase cases[] = {
        // States 0 and 3 count, 2 and -1 do not; the one outside the view counts but gets no caption.
        {"all", false, 3, 4, 6, {1, 4, 9}, {1, 3, 7}},
        {"selected only", true, 1, 2, 3, {4}, {3, 7}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        TdrawnLayer layer;
        layer.point(10, 10, 9, "normal").state = 0;
        layer.point(20, 10, 4, "selected").state = 3;
        layer.point(30, 10, 5, "consumed").state = 2;
        layer.point(40, 10, 6, "hidden").state = -1;
        layer.point(500, 500, 1, "far");
        layer.square(10, 20, 5, 7).state = 3;
        layer.square(20, 20, 5, 3).state = 3;
        layer.square(30, 20, 5, 7);
        layer.square(40, 20, 5, 1);
        // Items 5 to 8 are the four squares, added after the five points. With them the first case
        // queues six captions: those of the two visible points and four areas.
        for (Tgob* ob : {layer.g.getItem(5), layer.g.getItem(6), layer.g.getItem(7), layer.g.getItem(8)})
            ob->setCaption("area");
        Tscreen screen(60, 60, 30, 30, 1);
        TdrawFile drawer;
        drawer.selectedOnly = c.selectedOnly;
        drawer.directColour = true;
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g);
        EXPECT_EQ(drawer.pointcnt, c.points);
        EXPECT_EQ(drawer.polycnt, c.polygons);
        EXPECT_EQ(drawer.linecnt + drawer.textcnt, 0);
        EXPECT_EQ(drawer.PointStyles, c.pointStyles);
        EXPECT_EQ(drawer.polyStyles, c.polygonStyles);
        EXPECT_EQ(int(drawer.captions.size()), c.captions);
        // The hidden points leave their places white.
        int x = 0, y = 0;
        screen.view.screenXY(30, 10, x, y);
        EXPECT_EQ(screen.pixel(x, y), kWhite);
        screen.view.screenXY(40, 10, x, y);
        EXPECT_EQ(screen.pixel(x, y), kWhite);
        // A second layer in the pass adds to the counts.
        drawer.Draw(layer.g);
        // The same layer drawn again before EndDraw doubles the count, so a caller reading the
        // counters gets the sum over the layers of the pass and not the last layer's own.
        EXPECT_EQ(drawer.pointcnt, 2 * c.points);
        drawer.EndDraw();
    }
}

struct PlacementCase {
    const char* what;
    int obType;
    std::string caption;
    bool captionSymbol;
    double drop;  // map units down from the seed
};

// The drop is 0.7 of the font height for each line plus one whole font height, and for a point
// also half its symbol. Three lines give (2.1 + 1) * 3 + 2 = 11.3 mm, or 90.4 map units. A
// carriage return with its line feed is one break, so both texts of three lines drop alike.
TEST_F(DrawFileTest, CaptionPointsMoveDownByTheirLinesFontAndSymbol) {
    // At 4 pixels a millimetre and 2 map units a pixel a millimetre is 8 map units; the
    // caption font is 3 mm high and the symbol 4 mm.
    const PlacementCase cases[] = {
        {"point of three lines", 1, "a\rb\rc", false, ((0.7 * 3 + 1) * 3 + 2) * 8},
        {"point of three lines with line feeds", 1, "a\r\nb\nc", false, ((0.7 * 3 + 1) * 3 + 2) * 8},
        {"point of one line", 1, "a", false, ((0.7 + 1) * 3 + 2) * 8},
        {"line", 2, "a\rb", false, 0},
        {"polygon without caption symbol", 6, "a", false, 0},
        {"polygon with a caption symbol", 6, "a\rb", true, (0.7 * 2 + 1) * 3 * 8},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tstylesetrec set;
        std::string text = std::string("[styles]\r\n") + "20001.type=point\r\n20001.symbol.size=4\r\n" +
                           "20001.caption.font.height=3\r\n10001.type=line\r\n10001.caption.font.height=3\r\n" +
                           "1.type=polygon\r\n1.caption.font.height=3\r\n";
        // A polygon's caption moves down only when its style has a caption symbol. Its two lines
        // then give (1.4 + 1) * 3 = 7.2 mm, or 57.6 map units, with no half symbol added.
        if (c.captionSymbol) text += "1.caption.symbol.type=solid circle\r\n";
        loadSet(set, text);
        TdrawnLayer layer;
        // All three shapes have their seed at (100, 100): the point itself, the middle of the line
        // and the centre of the square. One expected position therefore serves every case.
        Tgob& ob = c.obType == 1   ? layer.point(100, 100, 1, c.caption)
                   : c.obType == 2 ? layer.add(2, {{{0, 100}, {200, 100}}}, 1, c.caption)
                                   : layer.square(50, 50, 100, 1);
        ob.setCaption(c.caption);
        ob.setLabelx(3);
        ob.setLabely(5);
        Tscreen screen(200, 200, 100, 100, 2);
        TdrawFile drawer;
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g, &set);
        ASSERT_EQ(drawer.captions.size(), 1u);
        const Tcap& cap = drawer.captions[0].cap;
        EXPECT_EQ(cap.g, &ob);
        EXPECT_NEAR(cap.x, 100 + 3, 1e-9);
        // The label offset is applied in map units before the drop: for the point of three lines
        // the caption lands at 105 - 90.4 = 14.6.
        EXPECT_NEAR(cap.y, 100 + 5 - c.drop, 1e-9);
        EXPECT_EQ(ob.seedx(), 100);  // the seed is kept in the object
        drawer.EndDraw();
    }
}

// Ten wide letters on one line make ink much wider than tall, so a quarter turn shows in the box
// around the ink without any comparison of glyphs.
TEST_F(DrawFileTest, CaptionsAreDrawnOverEveryObjectTurnedByTheirLabelRotation) {
    struct Case {
        double rotation;
        bool upright;  // the caption's ink is taller than wide
    };
    for (const Case c : {Case{0, false}, Case{90, true}}) {
        SCOPED_TRACE(c.rotation);
        TdrawnLayer layer;
        Tgob& labelled = layer.point(100, 100, 0, "WWWWWWWWWW");
        labelled.setLabelRotation(c.rotation);
        labelled.setLabely(40);  // clear of its symbol
        Tscreen screen(200, 200, 100, 100, 1);
        TdrawFile drawer;
        drawer.directColour = true;
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g);
        // A later layer covers where the caption goes.
        TdrawnLayer cover;
        cover.square(20, 110, 160, 0);
        // The brush colour is changed between two layers of one pass. The second layer takes it,
        // while the caption queued by the first still waits for EndDraw.
        drawer.brushcolour = 0x00FF00;
        drawer.Draw(cover.g);
        const int covered = screen.changed();
        drawer.EndDraw();
        int x = 0, y = 0;
        screen.view.screenXY(100, 140, x, y);
        // Ink of the caption on the green cover around its point.
        plat::Rect ink{200, 200, 0, 0};
        // The box starts inside out, so the first ink pixel sets all four sides. If no pixel
        // qualifies, its width stays at -200 and the assertion below stops the test before the
        // shapes are compared.
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 200; ++px) {
                const int p = screen.pixel(px, py);
                // White, the cover's green and pure black are left out, so what counts is any
                // other shade, and only within 90 pixels of the place the label was moved to.
                if (p != kWhite && p != 0x00FF00 && p != 0 && std::abs(px - x) < 90 && std::abs(py - y) < 90)
                    ink = {std::min(ink.left, px), std::min(ink.top, py), std::max(ink.right, px + 1),
                           std::max(ink.bottom, py + 1)};
            }
        // The caption may lie wholly on pixels the cover has already changed, so the count need
        // not rise; it must only not fall. The ink box is what proves that the caption was drawn.
        EXPECT_GE(screen.changed(), covered);
        ASSERT_GT(ink.width(), 0) << "no caption drawn over the cover";
        EXPECT_EQ(ink.height() > ink.width(), c.upright) << ink.width() << " x " << ink.height();
    }
}

TEST_F(DrawFileTest, DirectColoursFillPointsAndPolygonsAndMarkVerticesAndEnds) {
    struct Case {
        const char* what;
        int selectColour;
        int selectedFill;
    };
    // With a selection colour of -1 the selected polygon is filled like the other one; with 255
    // only the selected one turns red. The point and the unselected square keep the silver in both
    // cases.
    for (const Case c : {Case{"no selection colour", -1, kSilver}, Case{"red selection", 255, kRed}}) {
        SCOPED_TRACE(c.what);
        TdrawnLayer layer;
        layer.point(10, 10);
        layer.square(30, 30, 20).state = 3;
        layer.square(60, 30, 20);
        layer.add(2, {{{10, 80}, {50, 80}, {90, 70}}});
        Tscreen screen(100, 100, 50, 50, 1);
        TdrawFile drawer;
        drawer.directColour = true;
        drawer.selectColour = c.selectColour;
        drawer.pencolour = 0x123456;
        drawer.highlightVertices = true;
        drawer.highlightEnds = true;
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g);
        drawer.EndDraw();
        // The map position is turned into a pixel first and the offsets are added in pixels, with
        // dy counting downwards. This lets the checks below walk across a mark whatever the view's
        // scale.
        const auto at = [&](double x, double y, int dx = 0, int dy = 0) {
            int px = 0, py = 0;
            screen.view.screenXY(x, y, px, py);
            return screen.pixel(px + dx, py + dy);
        };
        EXPECT_EQ(at(10, 10), kSilver);                          // the point's circle
        EXPECT_EQ(at(10, 10, 0, -4), 0x123456);                  // its rim in the pen
        EXPECT_EQ(at(10, 10, 0, -6), kWhite);                    // radius 4
        EXPECT_EQ(at(40, 40), c.selectedFill);                   // the selected polygon
        EXPECT_EQ(at(70, 40), kSilver);                          // the other
        // This place lies between two vertices, 20 pixels from each, so neither kind of mark can
        // hide the pen's colour.
        EXPECT_EQ(at(30, 80), 0x123456);                         // the line in the pen
        EXPECT_EQ(at(50, 80, -1, -1), kRed);                     // a vertex: x - 1 .. x
        EXPECT_EQ(at(50, 80), kRed);
        EXPECT_NE(at(50, 80, 1, 1), kRed);
        // An end of the line is a vertex as well. The two blue pixels checked are the corners of
        // the four by four mark and lie outside the two by two vertex mark, so they can only come
        // from the end's.
        EXPECT_EQ(at(10, 80, -2, -2), kBlue);                    // an end: x - 2 .. x + 1
        EXPECT_EQ(at(10, 80, 1, 1), kBlue);
        EXPECT_NE(at(10, 80, 2, 2), kBlue);
    }
}

TEST_F(DrawFileTest, TheCanvasQuickDrawMarksThreeByThreeAndClearsQuickFill) {
    TdrawnLayer layer;
    layer.add(2, {{{10, 10}, {50, 50}}});
    layer.square(60, 10, 30);
    Tscreen screen(100, 100, 50, 50, 1);
    TdrawFile drawer;
    drawer.highlightVertices = true;
    // The flag serves one quick draw: the call clears it, so a caller who wants the next one
    // tinted has to set it again.
    drawer.quickFill = true;
    drawer.QuickDraw(*screen.canvas, 100, 100, layer.g, 50, 50, 1);
    EXPECT_FALSE(drawer.quickFill);
    int x = 0, y = 0;
    // The screen's view was made with the same centre and scale as the quick draw was given, which
    // is why its conversion finds the pixels of a draw that never saw that view.
    screen.view.screenXY(50, 50, x, y);
    // The line climbs to the right on the screen, while these pixels step down to the right. They
    // cross the line at a right angle, so its own pixels cannot stand in for the mark's.
    for (int d : {-1, 0, 1}) EXPECT_EQ(screen.pixel(x + d, y + d), kRed) << d;
    EXPECT_NE(screen.pixel(x + 2, y + 2), kRed);
    EXPECT_NE(screen.pixel(x - 2, y - 2), kRed);
    // The polygon is tinted inside its edge band, half way to the brush colour.
    screen.view.screenXY(75, 25, x, y);
    const int inside = screen.pixel(x, y);
    EXPECT_NE(inside, kWhite);
    // Halfway between the silver brush's 192 and the white background's 255 is 223, so the red
    // byte may be anything from 221 to 225.
    EXPECT_NEAR(inside & 0xFF, (0xC0 + 0xFF) / 2, 2);
}

struct FitCase {
    const char* what;
    TpolyXyValues parts;
    int width, height;
    double mp;
};

// The scale is the larger of width and height in map units per pixel, with 5% added as a margin.
// The wide case needs 100 / 200 = 50 / 100 = 0.5 and gives 0.525; the tall one is ruled by its
// height, 100 / 100, and gives 1.05. A single point counts as one unit across, so 1 / 100 rules
// there.
TEST_F(DrawFileTest, TheFittedQuickDrawGivesItsScaleAndCentresTheLayer) {
    const FitCase cases[] = {
        {"wide", {{{0, 0}, {100, 50}}}, 200, 100, 1.05 * 0.5},
        {"tall", {{{0, 0}, {10, 100}}}, 100, 100, 1.05},
        {"one point: one map unit", {{{7, 7}}}, 200, 100, 1.05 * 0.01},
        {"a vertical line", {{{5, 0}, {5, 20}}}, 100, 100, 1.05 * 0.2},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        TdrawnLayer layer;
        layer.add(c.parts.size() == 1 && c.parts[0].size() == 1 ? 1 : 2, c.parts);
        Tscreen screen(c.width, c.height, 0, 0, 1);
        TdrawFile drawer;
        EXPECT_NEAR(drawer.QuickDraw(*screen.canvas, c.width, c.height, layer.g), c.mp, 1e-12);
        const plat::Rect ink = screen.inkBox();
        ASSERT_GT(ink.width(), 0);
        // The margin has to fall equally on both sides, so the middle of the ink must meet the
        // middle of the canvas; the slack covers rounding to whole pixels and the width of the
        // pen.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, c.width / 2.0, 1.5);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.height / 2.0, 1.5);
    }
    TdrawnLayer far;
    far.point(std::nan(""), 1);
    Tscreen screen(50, 50, 0, 0, 1);
    TdrawFile drawer;
    // A layer without one usable position has no extent to fit, and a canvas without width has no
    // scale. Both return 0 and draw nothing, so callers must not divide by the result unchecked.
    EXPECT_EQ(drawer.QuickDraw(*screen.canvas, 50, 50, far.g), 0);
    EXPECT_EQ(drawer.QuickDraw(*screen.canvas, 0, 50, far.g), 0);
    EXPECT_EQ(screen.changed(), 0);
}

// The corner (x1, y2) is the image's top left in map units and mp is the map units one image pixel
// covers. The source is in image pixels and the target in screen pixels, right and bottom
// exclusive.
struct ImageCase {
    const char* what;
    double x1, y2, mp;
    bool placed;
    plat::Rect source, target;
};

// The part of the image outside the view is cut from both boxes. With its corner at (-10, 55) it
// loses 10 columns and 5 rows, so the source starts at (10, 5) and the target at (0, 0). At two
// units a pixel, the 20 screen columns and 30 rows left take 10 columns and 15 rows of the image.
TEST_F(DrawFileTest, ImagesArePlacedByTheirCornerAndThoseOutsideTheViewLeaveTheBoxes) {
    // The view shows map x 0 .. 100 and y 0 .. 50 at 1 unit a pixel; the image is 40 x 20.
    const ImageCase cases[] = {
        {"inside at 1:1", 10, 40, 1, true, {0, 0, 40, 20}, {10, 10, 50, 30}},
        {"over the top left", -10, 55, 1, true, {10, 5, 40, 20}, {0, 0, 30, 15}},
        {"two units a pixel", 80, 30, 2, true, {0, 0, 10, 15}, {80, 20, 100, 50}},
        {"right of the view", 101, 40, 1, false, {}, {}},
        {"below the view", 10, -0.5, 1, false, {}, {}},
        {"no scale", 10, 40, 0, false, {}, {}},
    };
    plat::Bitmap image(40, 20);
    image.setPixelFormat(plat::PixelFormat::pf24bit);
    image.fill(0x0000FF);
    TBitmapRead file;
    // Saving the bitmap and reading it back gives both forms of Draw the same pixels, so one table
    // of boxes holds for the two.
    ASSERT_TRUE(file.saveAs(image, path("red.bmp")));
    ASSERT_TRUE(file.loadFromFile(path("red.bmp")));
    // A bitmap in memory, and an image file through its reader.
    const std::function<void(TdrawFile&, double, double, double)> draws[] = {
        [&](TdrawFile& d, double x1, double y2, double mp) { d.Draw(image, x1, y2, mp); },
        [&](TdrawFile& d, double x1, double y2, double mp) { d.Draw(file, x1, y2, mp); },
    };
    for (const auto& draw : draws)
        for (const ImageCase& c : cases) {
            SCOPED_TRACE(c.what);
            Tscreen screen(100, 50, 50, 25, 1);
            TdrawFile drawer;
            drawer.startDraw(screen.view);
            draw(drawer, 0, 50, 1);  // sets both boxes
            // The first draw only gives the boxes known values. Its pixels are wiped so that the
            // count of changed pixels below speaks for the second draw alone.
            screen.bitmap.fill(kWhite);
            const plat::Rect sourceBefore = drawer.sourceBox(), targetBefore = drawer.targetBox();
            draw(drawer, c.x1, c.y2, c.mp);
            if (!c.placed) {
                EXPECT_EQ(drawer.sourceBox(), sourceBefore);
                EXPECT_EQ(drawer.targetBox(), targetBefore);
                EXPECT_EQ(screen.changed(), 0);
                continue;
            }
            EXPECT_EQ(drawer.sourceBox(), c.source);
            EXPECT_EQ(drawer.targetBox(), c.target);
            EXPECT_EQ(screen.pixel(c.target.left, c.target.top), 0x0000FF);
            // The count equals the target's area exactly, so the image fills its box and leaves no
            // pixel outside it.
            EXPECT_EQ(screen.changed(), c.target.width() * c.target.height());
        }
}

TEST_F(DrawFileTest, HooksSuppressCaptionsChangeStylesAndSkipObjects) {
    TcountingSet set;
    loadSet(set, kBandedStyles);
    TdrawnLayer layer;
    layer.square(10, 10, 20, 5).setCaption("kept");
    layer.square(40, 10, 20, 5).setCaption("suppressed");
    layer.square(10, 40, 20, 5).setCaption("restyled");
    layer.square(40, 40, 20, 5).setCaption("skipped");
    Tscreen screen(80, 80, 40, 40, 1);
    TdrawFile drawer;
    drawer.onStyle = [&](plat::Object* sender) {
        const Tgob& ob = *static_cast<Tgob*>(sender);
        // Clearing the pending caption affects this object's queue entry only; the object's own
        // caption is left as it is, and the polygon still counts.
        if (ob.caption() == "suppressed") drawer.pendingcaption.clear();
        if (ob.caption() == "restyled") drawer.pendingstyle = 8;
    };
    std::vector<int> handed;
    drawer.onObject = [&](plat::Object* sender) {
        Tgob& ob = *static_cast<Tgob*>(sender);
        EXPECT_EQ(drawer.pendingOb, &ob);
        handed.push_back(int(ob.index));
        // The object is turned away here after it has been counted, but before its caption is
        // queued.
        if (ob.caption() == "skipped") drawer.pendingVisible = false;
    };
    drawer.startDraw(screen.view);
    drawer.Draw(layer.g, &set);
    EXPECT_EQ(handed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(drawer.polycnt, 4);  // the skipped one counts all the same
    std::vector<std::string> queued;
    for (const auto& q : drawer.captions) queued.push_back(q.text);
    EXPECT_EQ(queued, (std::vector<std::string>{"kept", "restyled"}));
    // The fourth square asks for style 5 after the run of 8, yet there is no second 5 in the list:
    // an object that the hook hides has no style resolved for it.
    EXPECT_EQ(set.resolved, (std::vector<std::string>{"5", "8"}));
    const auto at = [&](double x, double y) {
        int px = 0, py = 0;
        screen.view.screenXY(x, y, px, py);
        return screen.pixel(px, py);
    };
    // The pixels are read before EndDraw, so no caption can lie over the fills yet.
    EXPECT_EQ(at(15, 15), 0x00FF00);  // style 5
    EXPECT_EQ(at(15, 45), 0xFF0000);  // style 8 by the hook
    EXPECT_EQ(at(52, 52), kWhite);    // skipped
    drawer.onObject = nullptr;
    drawer.onStyle = nullptr;
    drawer.EndDraw();
}

TEST_F(DrawFileTest, AStyleTheHookHandsOverDrawsItsObjectAndTheNextGoesBackToItsOwn) {
    TcountingSet set;
    loadSet(set, kBandedStyles);
    Tstyledef own;
    own.setProperty("fill.colour", "red");
    own.setProperty("fill.opacity", "100");
    TdrawnLayer layer;
    layer.square(10, 10, 20, 5);
    layer.square(40, 10, 20, 5).setCaption("own");
    layer.square(70, 10, 20, 5);
    for (Tstylesetrec* drawnWith : {static_cast<Tstylesetrec*>(&set), static_cast<Tstylesetrec*>(nullptr)}) {
        SCOPED_TRACE(drawnWith ? "a set" : "no set");
        Tscreen screen(100, 40, 50, 20, 1);
        TdrawFile drawer;
        // Returning null leaves the object to its own style number, so the hook needs to answer
        // only for the objects it restyles.
        drawer.styleOf = [&](const Tgob& ob) { return ob.caption() == "own" ? &own : nullptr; };
        Tstyledef* current = nullptr;
        // The object hook runs before the style of the object it announces takes effect. On the
        // third square it therefore still sees the second one's style, and that last value is what
        // is compared below.
        drawer.onObject = [&](plat::Object*) { current = &styleman->styleDef(); };
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g, drawnWith);
        const auto at = [&](double x) {
            int px = 0, py = 0;
            screen.view.screenXY(x, 20, px, py);
            return screen.pixel(px, py);
        };
        EXPECT_EQ(at(50), kRed);
        EXPECT_NE(at(20), kRed);
        // The two neighbours are compared with each other and not with a fixed colour, since
        // without a set they are drawn in the default style.
        EXPECT_EQ(at(80), at(20));  // the same style as before the hook's
        EXPECT_EQ(current, &own);   // current while the next object is handed over
        // The style handed over belongs to the hook's owner, so it must not stay current once
        // later objects have been drawn in their own.
        EXPECT_NE(&styleman->styleDef(), &own);
        drawer.styleOf = nullptr;
        drawer.onObject = nullptr;
        drawer.EndDraw();
    }
}

TEST_F(DrawFileTest, OnObjectMayReplaceTheVerticesDrawnAndOnPointDrawsPoints) {
    TdrawnLayer layer;
    layer.add(2, {{{10, 10}, {20, 10}}});
    layer.point(30, 30);
    Tscreen screen(50, 50, 25, 25, 1);
    TdrawFile drawer;
    drawer.highlightVertices = true;
    drawer.directColour = true;
    drawer.onObject = [&](plat::Object*) {
        // The replacement goes into the pending vertices only, so the object keeps its own
        // geometry and a later draw without the hook would show the old line.
        if (!drawer.pendingXY.empty()) drawer.pendingXY = {{{10, 40}, {40, 40}}};
    };
    std::vector<std::pair<int, int>> points;
    drawer.onPoint = [&](plat::Canvas& canvas) {
        EXPECT_EQ(&canvas, screen.canvas.get());
        points.emplace_back(drawer.pendingX, drawer.pendingY);
    };
    drawer.directColour = false;
    drawer.startDraw(screen.view);
    drawer.Draw(layer.g);
    drawer.EndDraw();
    int x = 0, y = 0;
    screen.view.screenXY(40, 40, x, y);
    EXPECT_EQ(screen.pixel(x, y), kRed);  // the replaced vertices are drawn and marked
    screen.view.screenXY(15, 10, x, y);
    EXPECT_EQ(screen.pixel(x, y), kWhite);
    screen.view.screenXY(30, 30, x, y);
    // One pair is expected, so the hook ran once, for the point and not for the line, and it
    // received the position already converted to pixels.
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{x, y}}));
}

struct QuickFormCase {
    const char* what;
    std::function<void(TdrawFile&, Tscreen&, TgobArray&)> draw;
    int drawn;                  // of the squares at x 10, 30 and 50
    std::vector<int> percents;  // heard by onPercent
    double outlined;            // x of a square drawn, whose top edge is looked at
    bool dotted;                // the pen follows dottedpen
};

// Percents are the index over the four objects: 0, 25, 50, 75, heard for the objects that pass the
// form's tests. The pass's form skips only the far square and gives no closing 0. The view's form
// keeps item 1 alone, and the canvas's form keeps items 1 and 3, far or not; both then end with 0.
TEST_F(DrawFileTest, TheQuickDrawsTestStatesViewsAndReportPercentsEachItsOwnWay) {
    // With selectedOnly: squares of states 0, 3 and 2 in the view, one of state 3 outside it.
    const QuickFormCase cases[] = {
        {"on the pass's view: every state",
         [](TdrawFile& d, Tscreen& s, TgobArray& g) {
             d.startDraw(s.view);
             d.QuickDraw(g);
         },
         3, {0, 25, 50}, 10, true},
        {"on a view", [](TdrawFile& d, Tscreen& s, TgobArray& g) { d.QuickDraw(s.view, g); }, 1, {25, 0}, 30, false},
        {"on a canvas: no view test",
         [](TdrawFile& d, Tscreen& s, TgobArray& g) { d.QuickDraw(*s.canvas, 60, 40, g, 30, 20, 1); }, 1,
         {25, 75, 0}, 30, false},
    };
    for (const QuickFormCase& c : cases) {
        SCOPED_TRACE(c.what);
        TdrawnLayer layer;
        layer.square(2, 2, 16).state = 0;
        layer.square(22, 2, 16).state = 3;
        layer.square(42, 2, 16).state = 2;
        layer.square(500, 2, 16).state = 3;
        Tscreen screen(60, 40, 30, 20, 1);
        TdrawFile drawer;
        drawer.selectedOnly = true;
        drawer.dottedpen = true;
        std::vector<int> percents;
        drawer.onPercent = [&](plat::Object*) { percents.push_back(drawer.percent()); };
        c.draw(drawer, screen, layer.g);
        int drawn = 0, px = 0, py = 0;
        for (double x : {10.0, 30.0, 50.0}) {
            screen.view.screenXY(x, 10, px, py);
            drawn += screen.pixel(px, py) != kWhite;
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(percents, c.percents);
        screen.view.screenXY(c.outlined, 18, px, py);
        // Two neighbouring pixels of the top edge are both black under a solid pen. Under the
        // dotted one at least one of them is not, wherever the pattern happens to start.
        EXPECT_EQ(screen.pixel(px, py) != 0 || screen.pixel(px + 1, py) != 0, c.dotted);
    }
}

// Points of a style drawn in a run against each drawn alone by the symbol drawer (onPoint):
// runs of two sizes broken by a change of style and by a polygon, points over one another,
// at and across every edge, and points not drawn (outside, not numbers, far) among them.
TEST_F(DrawFileTest, PointsOfAStyleLayAsEachPointDrawsAlone) {
    TcountingSet set;
    loadSet(set, "[styles]\r\n20001.type=point\r\n20001.symbol.size=1\r\n"
                 "20002.type=point\r\n20002.symbol.size=3\r\n"
                 "5.type=polygon\r\n5.fill.colour=65280\r\n5.fill.opacity=100\r\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TdrawnLayer layer;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {30, 25}, {31, 24}, {0, 25}, {60, 25}, {30, 0}, {30, 50}, {0, 0}, {60, 50}, {0.4, 49.6}, {59.6, 0.4}})
        layer.point(x, y, 1);
    layer.point(nan, 25, 1);
    layer.point(1e300, -1e300, 1);
    layer.point(-3, 25, 1);
    layer.point(20, 20, 2);
    layer.point(58, 3, 2);
    // This point opens a new run of style 1 that the square then ends. Points held back past the
    // polygon would come out on top of it and differ from the ones drawn one by one.
    layer.point(21, 19, 1);
    layer.square(14, 12, 14, 5);  // over the point before it
    for (double x : {40.0, 43.0, 52.0}) layer.point(x, 40, 1);
    const struct {
        const char* what;
        Tstylesetrec* set;  // none: one default style, the polygon's too
        bool clipped;
    } cases[] = {{"styles", &set, false}, {"styles, clipped", &set, true}, {"default style", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        styleman->ppmm = 4;  // the screen's
        Tscreen laid(60, 50, 30, 25, 1), drawn(60, 50, 30, 25, 1);
        TdrawFile inRun, alone;
        TsymbolDraw symbol;
        // The hook takes over every point of the second drawer and loads the symbol afresh each
        // time, because the style can change from point to point. Without a set the drawer's own
        // style is not the one in use, so the manager's default is taken.
        alone.onPoint = [&](plat::Canvas& canvas) {
            symbol.load((c.set ? alone.fsd : styleman->defStyleDef()).Symbol.get());
            symbol.Draw(canvas, alone.pendingX, alone.pendingY);
        };
        for (auto [drawer, screen] : {std::pair{&inRun, &laid}, std::pair{&alone, &drawn}}) {
            // The excluded box leaves a hole in the middle of the canvas, so the clip is no longer
            // a single rectangle and points have to be cut at inner edges too.
            if (c.clipped) screen->canvas->excludeClipRect({10, 10, 40, 30});
            drawer->startDraw(screen->view);
            drawer->Draw(layer.g, c.set);
            drawer->EndDraw();
        }
        int differing = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) differing += laid.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0);
        // Two blank screens would also be equal, so something must have been drawn for the
        // comparison to count.
        EXPECT_GT(laid.changed(), 0);
    }
}

// The layer mixes coordinates that are not numbers or overflow when scaled, parts without
// vertices, shapes with too few of them and extreme text heights. Every form of draw has to come
// through it, and the ordinary objects in it must still leave ink.
TEST_F(DrawFileTest, HostileGeometryDrawsWithoutHarm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TdrawnLayer layer;
    layer.point(nan, 5, 0, "nan");
    layer.point(1e300, -1e300, 0, "far");
    layer.add(2, {{{-1e300, 5}, {1e300, 5}}}, 0, "across");
    layer.add(6, {{{-1e300, -1e300}, {-1e300, 1e300}, {1e300, 1e300}, {1e300, -1e300}, {-1e300, -1e300}}}, 0, "all");
    layer.add(2, {{}, {{1, 1}, {2, 2}}, {}}, 0, "empty parts");
    layer.add(6, {{}}, 0, "empty ring");
    layer.add(2, {{{5, 5}}}, 0, "one-vertex line");
    layer.add(6, {{{6, 6}}}, 0, "one-vertex polygon");
    layer.add(20, {{{7, 7}}}, 0, "no height").setTextheight(0);
    layer.add(20, {{{7, 7}}}, 0, "huge").setTextheight(1e300);
    layer.add(20, {{}}, 0, "no position").setTextheight(2);
    std::string tall;
    for (int i = 0; i < 10000; ++i) tall += "line\r";
    layer.point(10, 10, 0, tall);
    // A new object that gets a type but no vertices, so even its first position is missing when a
    // point is to be drawn.
    Tgob& empty = *layer.g.getItem(layer.g.add());
    empty.setType(1);
    layer.g.getItem(1)->setLabelRotation(nan);
    Tscreen screen(60, 60, 10, 10, 0.5);
    TdrawFile drawer;
    drawer.highlightVertices = drawer.highlightEnds = true;
    for (bool direct : {false, true}) {
        drawer.directColour = direct;
        drawer.startDraw(screen.view);
        drawer.Draw(layer.g);
        drawer.EndDraw();
        drawer.QuickDraw(layer.g);
        drawer.QuickDraw(screen.view, layer.g);
    }
    drawer.QuickDraw(*screen.canvas, 60, 60, layer.g, 10, 10, 0.5);
    drawer.QuickDraw(*screen.canvas, 60, 60, layer.g);
    Tscreen stopped(60, 60, 10, 10, 1);
    // The scale is zeroed after the screen is built, so the draw itself meets a view by which
    // nothing can be divided.
    stopped.view.fmp = 0;
    drawer.startDraw(stopped.view);
    drawer.Draw(layer.g);
    drawer.EndDraw();
    EXPECT_EQ(stopped.changed(), 0);  // no scale, nothing drawn
    EXPECT_GT(screen.changed(), 0);
}

}  // namespace
