// The overlays read back from an offscreen canvas: the cursor buffer, labels of rubber bands
// and segments, the brush cursor with its saved patch, the snap flash, the selection gesture,
// hover marks, the pan frame, and the context menu shown and picked from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "editing/e_overlayMarks.h"
#include "editing/e_overlayPainter.h"
#include "editing/tests/gesture_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/popup_menu.h"
#include "platform/testing/colours.h"
#include "platform/timer.h"

namespace {

using plat::MouseButton;

// Colours are packed with red in the lowest byte, then green, then blue, so 0x400000 is blue 64
// with no red or green. The pixel tests below take channels apart on that order.
int red(int c) { return c & 0xFF; }
int green(int c) { return c >> 8 & 0xFF; }
int blue(int c) { return c >> 16 & 0xFF; }
// The limits leave room for smoothed edges of blue lines. White and grey fail because their red is
// as high as their blue.
bool isBlue(int c) { return blue(c) > 200 && red(c) < 80 && green(c) < 80; }
// Ink of black text, smoothed: every channel dark.
bool isInk(int c) { return red(c) < 110 && green(c) < 110 && blue(c) < 110; }

// Gives the controller of the gesture fixture a real painter and a 400 x 300 canvas. A test sets
// the state, calls a repaint or a cursor method and reads the pixels back. One view, layer and
// controller serve the whole test, so a test that loops over cases must clear the canvas itself.
class OverlayTest : public GestureTest {
protected:
    // The bitmap has its format and size before the canvas is made on it, and the view has its
    // canvas before the painter is attached.
    void SetUp() override {
        GestureTest::SetUp();
        bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
        bitmap.setSize(400, 300);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        clear(kWhite);
        view_->canvas = canvas.get();
        ui->setPainter(&painter);
    }
    // The painter is a member of this class and dies before the base's members, so the controller
    // must let go of it here, before the canvas goes and the base is torn down.
    void TearDown() override {
        ui->setPainter(nullptr);
        canvas.reset();
        GestureTest::TearDown();
    }
    // Leaves the canvas with a solid brush of the given colour, so a test that needs another brush
    // must set it after clearing.
    void clear(int colour) {
        canvas->setBrushStyle(plat::BrushStyle::Solid);
        canvas->setBrushColour(colour);
        canvas->fillRect({0, 0, 400, 300});
    }
    // The cursor at the pixel, as a move leaves it.
    void cursorAt(int x, int y) {
        at(x, y);
        view_->cursorx = x;
        view_->cursory = y;
    }
    // A cutter point is kept twice, as world coordinates and as pixels. Both lists must grow
    // together, one entry each, because the painter's marks and lengths are tested against both.
    void addCutterPoint(int x, int y) {
        ui->cutter.push_back(world(x, y));
        ui->cutterPts.push_back({x, y});
    }
    int pixel(int x, int y) const { return canvas->pixel(x, y); }
    // The pixels of the box (right and bottom outside) for which the test holds.
    int count(const plat::Rect& box, const std::function<bool(int x, int y, int colour)>& test) const {
        // The box is clipped to the canvas first, so a caller may pass one that runs over an edge;
        // a box wholly outside gives 0.
        int n = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, 300); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, 400); ++x)
                if (test(x, y, pixel(x, y))) ++n;
        return n;
    }
    int count(const std::function<bool(int x, int y, int colour)>& test) const { return count({0, 0, 400, 300}, test); }
    // Row by row from the top: pixel (x, y) is at y * 400 + x, the index the snap flash test uses.
    std::vector<int> snapshot() const {
        std::vector<int> out;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) out.push_back(pixel(x, y));
        return out;
    }
    // A pattern no overlay draws, so that every changed pixel shows.
    void fillPattern() {
        // Red follows x * 3 and green y * 5, each wrapped at 256, so neighbouring pixels differ
        // and a patch put back one pixel off would show. Blue stays at 64, far under the limit of
        // isBlue, so blue counts find the overlay alone.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) canvas->setPixel(x, y, (x * 3 & 0xFF) | (y * 5 & 0xFF) << 8 | 0x400000);
    }

    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    ToverlayPainter painter;
};

TEST_F(OverlayTest, CursorBufferByItsRadiusInPixels) {
    struct Case {
        double metres;
        bool circle, label;
    };
    // Each limit is tried from both sides: no circle at 5 and one at 6, no label at 20 and one at
    // 21. The view shows one metre as one pixel, so the same number serves as the radius on the
    // canvas.
    const Case cases[] = {{5, false, false}, {6, true, false}, {20, true, false}, {21, true, true}, {40, true, true}};
    ui->setTool(TrgnUI::toolLine);
    ui->withcursorBuffer = true;
    for (const Case& c : cases) {
        clear(kWhite);
        ui->cursorBuffer = c.metres;
        cursorAt(200, 150);
        ui->doRepaint();
        const int a = static_cast<int>(c.metres);
        // A box of 5 x 5 pixels allows for smoothing and rounding of the circle's edge.
        const auto blueNear = [&](int x, int y) {
            return count({x - 2, y - 2, x + 3, y + 3}, [](int, int, int colour) { return isBlue(colour); }) > 0;
        };
        // Looks at the rightmost and topmost points of the circle. Where no circle is due, one
        // missing point would satisfy this line, so the check for a wholly white canvas below
        // settles that case.
        EXPECT_EQ(blueNear(200 + a, 150) && blueNear(200, 150 - a), c.circle) << c.metres;
        EXPECT_EQ(count([](int, int, int colour) { return isInk(colour); }) > 0, c.label) << c.metres;
        if (!c.circle) {
            EXPECT_EQ(count([](int, int, int colour) { return colour != kWhite; }), 0) << c.metres;
        }
    }
}

TEST_F(OverlayTest, RubberBandLengthLabelOnlyBeyondItsLimit) {
    struct Case {
        int tool, length;
        bool label;
    };
    // The limit depends on the tool: the polygon needs more than 20 pixels, while the snap tool
    // has none at 4 and already has its label at 8.
    const Case cases[] = {{TrgnUI::toolPolygon, 20, false}, {TrgnUI::toolPolygon, 21, true},
                          {TrgnUI::toolLine, 60, true},     {TrgnUI::toolSnap, 4, false},
                          {TrgnUI::toolSnap, 8, true}};
    ui->withLengthLabel = true;
    for (const Case& c : cases) {
        clear(kWhite);
        ui->setTool(c.tool);
        // Without this the points of earlier cases would stay in the cutter and add segments of
        // their own.
        ui->emptyCutter();
        addCutterPoint(100, 150);
        cursorAt(100 + c.length, 150);
        ui->doRepaint();
        // Ink away from the vertex mark at the cutter point is the label's.
        const int ink = count([](int x, int y, int colour) {
            // Leaves out the 11 x 11 pixels round (100, 150), where the vertex mark is drawn.
            return (std::abs(x - 100) > 5 || std::abs(y - 150) > 5) && isInk(colour);
        });
        EXPECT_EQ(ink > 0, c.label) << "tool " << c.tool << " length " << c.length;
    }
}

TEST_F(OverlayTest, LabelOfADownLeftSegmentReadsLeftToRight) {
    ui->setTool(TrgnUI::toolPolygon);
    ui->withLengthLabel = true;
    // The same segment drawn down-left and up-right: the label reads the same way.
    const auto labelAbove = [&](int fromX, int fromY, int toX, int toY) {
        clear(kWhite);
        ui->emptyCutter();
        addCutterPoint(fromX, fromY);
        cursorAt(toX, toY);
        ui->doRepaint();
        std::vector<int> out;
        // The window keeps off both ends of the segment, y 50 and y 150, because the vertex mark
        // stands at the starting point and that differs between the two drawings. The test x + y <
        // 292 also leaves out the line itself, which runs along x + y = 300.
        for (int y = 60; y < 140; ++y)
            for (int x = 150; x < 250; ++x)
                if (x + y < 292) out.push_back(pixel(x, y));
        return out;
    };
    const std::vector<int> downLeft = labelAbove(250, 50, 150, 150), upRight = labelAbove(150, 150, 250, 50);
    EXPECT_EQ(downLeft, upRight);
    // Its ink lies above the line (x + y = 300), as upright text over it has it.
    labelAbove(250, 50, 150, 150);
    // Four pixels on either side of the line are left out of both counts, so its own smoothed edge
    // cannot pass for text.
    const int above = count([](int x, int y, int c) { return x + y < 296 && isInk(c); });
    const int below = count([](int x, int y, int c) { return x + y > 304 && isInk(c); });
    EXPECT_GT(above, 20);
    EXPECT_EQ(below, 0);
}

TEST_F(OverlayTest, BearingLabelOfADownLeftSegmentStandsAboveIt) {
    ui->setTool(TrgnUI::toolTape);
    ui->withAngleLabel = true;
    addCutterPoint(250, 50);
    addCutterPoint(150, 150);
    cursorAt(390, 290);  // the rubber band and the total far off
    ui->doRepaint();
    // The box holds the first segment only. The rubber band's middle, (270, 220), and the total at
    // the cursor lie outside it, so their labels do not count.
    const plat::Rect around{140, 40, 260, 160};
    const int above = count(around, [](int x, int y, int c) { return x + y < 296 && isInk(c); });
    const int below = count(around, [](int x, int y, int c) { return x + y > 304 && isInk(c); });
    EXPECT_GT(above, 20);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(ui->ftapestr.empty());
}

TEST(OverlayMarks, ReadableAngleNeverUpsideDown) {
    struct Case {
        double dx, dy, angle;
    };
    // With y pointing down, (-1, 1) has the direction -135 degrees; half a turn makes it 45, the
    // same as (1, -1). Only the upright pair keeps its direction, 90 going up and -90 going down,
    // since neither is upside down.
    const Case cases[] = {{-1, 1, 45},  {1, -1, 45},  {1, 1, -45}, {-1, -1, -45},
                          {-1, 0, 0},   {1, 0, 0},    {0, -1, 90}, {0, 1, -90}};
    for (const Case& c : cases) EXPECT_NEAR(readableAngle(c.dx, c.dy), c.angle, 1e-9) << c.dx << " " << c.dy;
}

TEST_F(OverlayTest, BrushOfFourPixelsIsAPoint) {
    ui->setTool(TrgnUI::toolBrush);
    ui->makeCursor(0, 4);
    EXPECT_TRUE(painter.pointCursor);
    EXPECT_EQ(painter.cursorrgn.boundingBox(), (plat::Rect{0, 0, 1, 1}));
    // The box reaches 6 pixels beyond the brush size on each side: 4 gives 10 here, 5 gives 11
    // below, and the starting size of 20 gives 26.
    EXPECT_EQ(ui->cursorbox, (plat::Rect{-10, -10, 10, 10}));
    ui->makeCursor(0, 5);
    EXPECT_FALSE(painter.pointCursor);
    EXPECT_TRUE(painter.cursorrgn.contains(0, 0));
    EXPECT_TRUE(painter.cursorrgn.contains(4, 0));
    // Size 5 is a radius: the region still holds x = 4 and has ended by x = 6.
    EXPECT_FALSE(painter.cursorrgn.contains(6, 0));
    EXPECT_EQ(ui->cursorbox, (plat::Rect{-11, -11, 11, 11}));
}

TEST_F(OverlayTest, CursorboxOfTheBrushAndOtherTools) {
    // The controller starts with the 20-pixel circle of the brush tool.
    EXPECT_EQ(ui->tool(), TrgnUI::toolBrush);
    // Read before any call of makeCursor in this test, so it shows what the fixture's set-up
    // leaves.
    EXPECT_EQ(ui->cursorbox, (plat::Rect{-26, -26, 26, 26}));
    EXPECT_EQ(ui->cursorPts.size(), 46u);
    ui->setTool(TrgnUI::toolLine);
    ui->makeCursor(0, 20);
    // Other tools have a box of their own: 16 for a size of 20, where the brush would have 26.
    EXPECT_EQ(ui->cursorbox, (plat::Rect{-16, -16, 16, 16}));
    EXPECT_TRUE(ui->cursorPts.empty());
}

TEST_F(OverlayTest, BrushCursorDrawnAtThePointerAndTakenBackExactly) {
    fillPattern();
    const std::vector<int> original = snapshot();
    ui->setTool(TrgnUI::toolBrush);
    // The first two places overlap, so a patch put back in the wrong order would leave traces. The
    // last two lie at opposite corners, where part of the saved patch falls outside the bitmap.
    for (const plat::Point at : {plat::Point{100, 100}, plat::Point{104, 97}, plat::Point{2, 3}, plat::Point{398, 298}}) {
        cursorAt(at.x, at.y);
        ui->showCursor();
        EXPECT_TRUE(ui->cursorused);
        // The cursor box moved to the pointer and not clipped: at (2, 3) it starts at (-24, -23).
        EXPECT_EQ(ui->repaintbox, (plat::Rect{at.x - 26, at.y - 26, at.x + 26, at.y + 26}));
    }
    // Each show put the previous patch back first; the outline is drawn around the pointer.
    cursorAt(200, 150);
    ui->showCursor();
    EXPECT_GT(count({175, 125, 226, 176}, [](int, int, int c) { return isBlue(c); }), 20);
    // No blue may remain beyond 21 pixels from the pointer, the radius of 20 and one for
    // smoothing. That also shows the four earlier cursors are gone.
    EXPECT_EQ(count({0, 0, 400, 300}, [](int x, int y, int c) {
                  return (std::abs(x - 200) > 21 || std::abs(y - 150) > 21) && isBlue(c);
              }),
              0);
    ui->repairCursor();
    EXPECT_FALSE(ui->cursorused);
    EXPECT_EQ(snapshot(), original);
}

TEST_F(OverlayTest, APaintedStrokeIsTintedRedWithinTheRepaintBox) {
    ui->setTool(TrgnUI::toolAdd);
    ui->size = 10;
    press(100, 100);
    moveTo(160, 100, plat::ssLeft);
    // The tint is drawn within the repaint box only, so the box is opened to the whole canvas to
    // show any tint that strays from the stroke.
    ui->repaintbox = {0, 0, 400, 300};
    ui->doRepaint();

    // White under a quarter of red (level 64 of 255): 255, 191, 191.
    const auto tinted = [](int, int, int c) { return red(c) == 255 && green(c) == 191 && blue(c) == 191; };
    EXPECT_TRUE(tinted(0, 0, canvas->pixel(130, 100)));
    EXPECT_TRUE(tinted(0, 0, canvas->pixel(130, 108)));
    // The stroke runs from x 100 to 160 with a radius of 10; two more pixels of slack give the
    // limits 88 and 172 across and 88 and 112 down.
    EXPECT_EQ(count({0, 0, 400, 300}, [&](int x, int y, int c) {
                  return (x < 88 || x > 172 || y < 88 || y > 112) && tinted(x, y, c);
              }),
              0);
    // Ends the gesture by hand, as the press above has no release.
    ui->dragging = false;
}

TEST_F(OverlayTest, PointBrushDrawsItsSmallOutline) {
    ui->setTool(TrgnUI::toolBrush);
    ui->makeCursor(0, 4);
    cursorAt(200, 150);
    ui->showCursor();
    EXPECT_GT(count({195, 145, 206, 156}, [](int, int, int c) { return isBlue(c); }), 0);
    EXPECT_EQ(count([](int x, int y, int c) { return (std::abs(x - 200) > 5 || std::abs(y - 150) > 5) && isBlue(c); }), 0);
}

TEST_F(OverlayTest, NoCursorOutsideTheView) {
    fillPattern();
    const std::vector<int> original = snapshot();
    ui->setTool(TrgnUI::toolBrush);
    // The surface is 400 pixels wide, so x = 450 is outside. As cursorused stays false, no patch
    // is waiting to be put back.
    cursorAt(450, 150);
    ui->showCursor();
    EXPECT_FALSE(ui->cursorused);
    EXPECT_EQ(snapshot(), original);
}

TEST_F(OverlayTest, SnapFlashComesOffAgain) {
    fillPattern();
    const std::vector<int> original = snapshot();
    // The flash covers 10 pixels each way from its centre, x 40 to 59 and y 50 to 69. The three
    // pixels read next are at offsets (3, 1), (-8, -8) and (8, 0).
    painter.flashSnap(*ui, 50, 60);
    EXPECT_EQ(pixel(53, 61), editColour::lime);   // in the disc, off the lines
    EXPECT_EQ(pixel(42, 52), editColour::green);  // on a diagonal, outside the disc
    EXPECT_EQ(pixel(58, 60), editColour::green);  // on the horizontal
    const std::vector<int> flashed = snapshot();
    int changedOutside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if ((x < 40 || x >= 60 || y < 50 || y >= 70) && flashed[y * 400 + x] != original[y * 400 + x])
                ++changedOutside;
    EXPECT_EQ(changedOutside, 0) << "the flash stays inside its 20 x 20 patch";
    painter.restoreSnap(*ui);
    EXPECT_EQ(snapshot(), original);
    // A flash far off the surface leaves it as it is, and puts back no earlier patch.
    clear(kYellow);
    const std::vector<int> yellow = snapshot();
    // 1 << 30 is far off any surface and still leaves room to add or subtract a patch's half width
    // without overflowing an int. The yellow ground makes pixels of the earlier patterned patch
    // show if they were put back.
    painter.flashSnap(*ui, 1 << 30, 1 << 30);
    painter.restoreSnap(*ui);
    EXPECT_EQ(snapshot(), yellow);
}

TEST_F(OverlayTest, SelectionGestureOutlines) {
    ui->setTool(TrgnUI::toolData);
    ui->dragging = true;
    view_->downx = 100;
    view_->downy = 100;
    cursorAt(200, 150);
    struct Case {
        int hitChoice;
        plat::Point on, off;
    };
    // For choice 1 the points fit a rectangle from the press to the cursor: (150, 100) on its top
    // edge, (150, 125) in its middle. For choice 2 they fit a circle round the press through the
    // cursor, with a radius of sqrt(100² + 50²), about 112. The point above that circle's centre
    // has y = -12, off the canvas, so that case tests only its empty point.
    const Case cases[] = {{1, {150, 100}, {150, 125}}, {2, {100, 100 - 112}, {150, 125}}, {2, {212, 100}, {150, 100}}};
    for (const Case& c : cases) {
        clear(kWhite);
        ui->hitChoice = c.hitChoice;
        ui->doRepaint();
        const auto drawn = [&](plat::Point p) {
            return count({p.x - 1, p.y - 1, p.x + 2, p.y + 2}, [](int, int, int colour) { return colour != kWhite; }) > 0;
        };
        if (c.on.y >= 0) {
            EXPECT_TRUE(drawn(c.on)) << c.hitChoice;
        }
        EXPECT_FALSE(drawn(c.off)) << c.hitChoice;
    }
    // Without a gesture nothing is drawn.
    clear(kWhite);
    // The drag is still on and the cursor unmoved, so the choice alone decides that nothing is
    // drawn.
    ui->hitChoice = 0;
    ui->doRepaint();
    EXPECT_EQ(count([](int, int, int colour) { return colour != kWhite; }), 0);
}

TEST_F(OverlayTest, HoverMarksOfAVertexAndOfAnEdge) {
    addSquare(100, 100, 100);
    ui->setTool(TrgnUI::toolEdit);
    struct Case {
        int x, y;
        int mark;  // the colour of the main mark
        bool ends;  // red circles at the edge's ends
    };
    // The second place is the middle of the top edge from (100, 100) to (200, 100). Its far end is
    // more than the mark's radius away from both places, so red there can only be the ring of an
    // edge's end.
    const Case cases[] = {{100, 100, editColour::red, false}, {150, 100, editColour::green, true}};
    for (const Case& c : cases) {
        clear(kWhite);
        moveTo(c.x, c.y);  // the hover hits
        // The repaint takes its marks from the hits the move has left in the layer; without one
        // the checks below would say nothing about the marks.
        ASSERT_GT(layer.hits().count(), 0) << c.x;
        ui->doRepaint();
        const auto has = [&](const plat::Rect& box, int colour) {
            return count(box, [colour](int, int, int px) { return px == colour; }) > 0;
        };
        // The main mark: a circle of radius 6 round the hit point, nothing at its middle.
        EXPECT_TRUE(has({c.x + 3, c.y - 1, c.x + 8, c.y + 2}, c.mark)) << c.x;
        EXPECT_TRUE(has({c.x - 1, c.y + 3, c.x + 2, c.y + 8}, c.mark)) << c.x;
        EXPECT_EQ(pixel(c.x, c.y), kWhite) << c.x;
        // The far end of the hit edge, (200, 100), ringed for an edge hit only.
        EXPECT_EQ(has({193, 93, 208, 108}, editColour::red), c.ends) << c.x;
    }
}

TEST_F(OverlayTest, PanFrameTintsTheBorderAndSetsPanBox) {
    ui->withPanFrame = true;
    ui->DrawPanFrame(*view_);
    // 30 pixels in from each side of the 400 x 300 view: 400 - 30 = 370 and 300 - 30 = 270.
    EXPECT_EQ(ui->panBox, (plat::Rect{30, 30, 370, 270}));
    const int border = pixel(200, 10);
    EXPECT_EQ(red(border), 255);
    EXPECT_LT(green(border), 255);
    EXPECT_EQ(pixel(200, 150), kWhite);
    EXPECT_GT(count({30, 10, 120, 28}, [](int, int, int c) { return isInk(c); }), 0) << "the corner's x above it";
    ui->withPanFrame = false;
    clear(kWhite);
    ui->DrawPanFrame(*view_);
    EXPECT_EQ(pixel(200, 10), kWhite);
}

TEST_F(OverlayTest, MenuShownAndItsPickRunsTheCommand) {
    addSquare(20, 20, 40);
    ui->uiMode = 1;
    ui->setTool(TrgnUI::toolEdit);
    click(40, 40);
    ASSERT_EQ(ui->selection.getcount(), 1);
    // Clear selection, Cut, Copy: the third item.
    plat::Timer::singleShot(30, [] {
        // Items count from 0, so 2 is the third. The timer is set before the right click because
        // that click does not return until the menu has closed; the pick has to come from inside
        // the menu's own event loop.
        EXPECT_TRUE(plat::highlightShownMenuItem(2));
        EXPECT_TRUE(plat::endShownMenu(true));
    });
    click(40, 40, MouseButton::Right);
    // Choosing Copy is what puts the selection in mode 1, so this shows the pick reached its
    // command.
    EXPECT_EQ(ui->selection.mode(), 1);
}

}  // namespace

namespace {

TEST_F(OverlayTest, GuidesAlongTheLastSegmentAreRecordedForTheSnap) {
    ui->setTool(TrgnUI::toolPolygon);
    ui->withRtAngleGuidesPoly = true;
    addCutterPoint(100, 150);
    addCutterPoint(200, 150);
    cursorAt(260, 100);
    ui->doRepaint();
    // guideX and guideY are a vector along the last segment, here purely to the right, and guideX0
    // and guideY0 are the point it starts from, the last cutter point.
    EXPECT_DOUBLE_EQ(ui->guideX, 2000);
    EXPECT_NEAR(ui->guideY, 0, 1e-9);
    EXPECT_EQ((xyrec{ui->guideX0, ui->guideY0}), world(200, 150));
    const auto silverNear = [&](int x, int y) {
        return count({x - 1, y - 1, x + 2, y + 2}, [](int, int, int c) { return c == editColour::silver; }) > 0;
    };
    EXPECT_TRUE(silverNear(350, 150)) << "along the segment";
    EXPECT_TRUE(silverNear(200, 20)) << "one perpendicular";
    EXPECT_TRUE(silverNear(200, 280)) << "the other";
}

TEST_F(OverlayTest, NoGuideOfASegmentOfFourPixelsOrLess) {
    ui->setTool(TrgnUI::toolPolygon);
    ui->withRtAngleGuidesPoly = true;
    // 7 is a mark of the test: finding it again after the repaint shows that no guide was
    // recorded, not even a zero one.
    ui->guideX = ui->guideY = 7;
    addCutterPoint(100, 150);
    addCutterPoint(104, 150);
    cursorAt(104, 150);  // the rubber band has no length either
    ui->doRepaint();
    EXPECT_EQ(ui->guideX, 7);
    EXPECT_EQ(ui->guideY, 7);
    EXPECT_EQ(count([](int, int, int c) { return c == editColour::silver; }), 0);
}

TEST_F(OverlayTest, SnapCandidatesOnOtherObjectsGiveTheSnapTarget) {
    addSquare(50, 50, 50);
    addSquare(200, 50, 50);
    ui->setTool(TrgnUI::toolEdit);
    ui->dragging = true;
    cursorAt(150, 150);
    // The layer's hits name what is being dragged, and hits2 holds the candidates to snap to. The
    // painter compares the indices of the two, so object 0 may not become its own target.
    Thitrec& dragged = *layer.hits().getitem(layer.hits().add());
    dragged.index = 0;
    dragged.obType = 6;
    dragged.hittype = 6;
    const auto candidate = [&](int index, int x, int y) {
        Thitrec& h = *ui->hits2.getitem(ui->hits2.add());
        h.index = index;
        h.obType = 6;
        h.hittype = 2;
        h.x = world(x, y).x;
        h.y = world(x, y).y;
    };
    candidate(0, 75, 50);  // the dragged object's own edge: not a target
    ui->doRepaint();
    EXPECT_EQ(ui->snapX, TrgnUI::noValue);
    candidate(1, 225, 50);
    ui->doRepaint();
    // The target is the hit point of the candidate on object 1. The candidate on object 0 is still
    // first in the list and is passed over.
    EXPECT_EQ((xyrec{ui->snapX, ui->snapY}), world(225, 50));
    EXPECT_TRUE(count({215, 40, 236, 61}, [](int, int, int c) { return c == editColour::green; }) > 0);
    layer.hits().clear();
}

TEST_F(OverlayTest, DraggedVertexZeroShowsBothItsEdges) {
    addSquare(100, 100, 100);  // vertex 0 at (100, 100), then (200, 100), (200, 200), (100, 200)
    ui->setTool(TrgnUI::toolEdit);
    ui->dragging = true;
    // The ring has five points and the last repeats vertex 0. The edge leading into vertex 0
    // therefore starts at vertex 3, (100, 200); taking the point just before the end of the list
    // as vertex 4 would give an edge of no length.
    ui->dragVertex.push_back({0, 0, 0, 0, 0, 0, 100, 100});
    cursorAt(100, 100);
    ui->doRepaint();
    const auto redAt = [&](int x, int y) { return pixel(x, y) == editColour::red; };
    EXPECT_TRUE(redAt(150, 100)) << "to the next vertex";
    EXPECT_TRUE(redAt(100, 150)) << "from the vertex before the closing one";
    EXPECT_FALSE(redAt(200, 150)) << "edges away from the vertex are not drawn";
}

TEST_F(OverlayTest, NearVerticesFilledBySharing) {
    ui->setTool(TrgnUI::toolPoint);
    // The third number of each entry picks the fill: 0 gives yellow and 1 light orange. The centre
    // pixel is read below, so an outline alone would not pass.
    ui->nearBy = {{world(100, 100).x, world(100, 100).y, 0}, {world(200, 100).x, world(200, 100).y, 1}};
    cursorAt(150, 200);
    ui->doRepaint();
    EXPECT_EQ(pixel(100, 100), editColour::yellow);
    EXPECT_EQ(pixel(200, 100), editColour::lightOrange);
}

TEST_F(OverlayTest, TextObjectUnderTheCursorIsFramedAndRecorded) {
    const int text = layer.add(20, TpolyXyValues{{world(100, 100), world(200, 100), world(200, 120), world(100, 120), world(100, 100)}});
    ui->setTool(TrgnUI::toolEdit);
    int greyed = -1;
    // The callback gets the object itself, and its index is looked up so that it can be compared
    // with the one the layer gave.
    ui->onWantGrayObject = [&](Tgob& g) { greyed = layer.IndexOf(&g); };
    Thitrec& h = *layer.hits().getitem(layer.hits().add());
    h.index = text;
    h.obType = 20;
    h.hittype = 64 | 2;
    h.x = world(150, 100).x;
    h.y = world(150, 100).y;
    cursorAt(150, 100);
    ui->doRepaint();
    EXPECT_EQ(ui->textHit, text);
    EXPECT_EQ(greyed, text);
    EXPECT_EQ(pixel(200, 120), editColour::red) << "a square at each point";
    // textHit is set anew by each of these repaints: once the hit is gone it falls back to -1 and
    // does not keep the last text.
    layer.hits().clear();
    ui->doRepaint();
    EXPECT_EQ(ui->textHit, -1);
}

TEST_F(OverlayTest, NewCentreMarkOnceThePanTimerHasRun) {
    ui->setTool(TrgnUI::toolData);
    ui->panX = world(300, 100).x;
    ui->panY = world(300, 100).y;
    ui->panTimer.start();
    ui->doRepaint();
    EXPECT_EQ(count([](int, int, int c) { return c == editColour::red; }), 0) << "the pointer has not rested yet";
    // Stopping the timer puts it in the state it has once it has run out, so the test need not
    // wait.
    ui->panTimer.stop();
    ui->doRepaint();
    // 12 pixels along the right arm of the cross. The text is looked for from 24 pixels on, clear
    // of the arm.
    EXPECT_EQ(pixel(300 + 12, 100), editColour::red) << "the cross";
    EXPECT_GT(count({324, 85, 400, 115}, [](int, int, int c) { return red(c) > 150 && green(c) < 100; }), 0)
        << "the text";
}

TEST_F(OverlayTest, RotationPictureTurnsTheSelectionOnceAnAngleIsTaken) {
    addSquare(100, 100, 50);
    layer.getItem(0)->state = 3;
    ui->selection.add(layer.getItem(0));
    ui->selection.copyx = world(100, 100).x;  // the rotation centre: the square's top left
    ui->selection.copyy = world(100, 100).y;
    ui->selection.setRotate(true);
    ui->setTool(TrgnUI::toolEdit);
    cursorAt(300, 250);
    const auto ringAt = [&](int x, int y) {
        return count({x - 2, y - 2, x + 3, y + 3}, [](int, int, int c) { return c == editColour::red; }) > 0;
    };
    ui->selection.setRotation(-99);  // no angle yet: drawn where it is
    ui->doRepaint();
    EXPECT_TRUE(ringAt(125, 100));
    clear(kWhite);
    // About (100, 100) the middle of the top edge, (125, 100), goes to (100, 125). That point also
    // lies on the left edge of the unturned square, so it is the empty (125, 150), once the middle
    // of the bottom edge, that shows the picture has turned.
    ui->selection.setRotation(std::numbers::pi / 2);  // a quarter turn clockwise about the top left
    ui->doRepaint();
    EXPECT_TRUE(ringAt(100, 125));
    EXPECT_FALSE(ringAt(125, 150));
    ui->selection.setRotate(false);
}

TEST_F(OverlayTest, TapeTotalIsTheCutterAndTheRubberBand) {
    ui->setTool(TrgnUI::toolTape);
    addCutterPoint(100, 150);
    addCutterPoint(200, 150);
    cursorAt(200, 250);
    // Emptied first, so that whatever the box holds afterwards comes from this repaint.
    ui->repaintbox = {};
    ui->doRepaint();
    // The cutter's segment is 100 long and the rubber band down to the cursor another 100.
    // Searching backwards from position 0 matches only at the start, so the unit after the number
    // does not matter.
    EXPECT_EQ(ui->ftapestr.rfind("200", 0), 0u) << ui->ftapestr;
    EXPECT_GT(count({150, 225, 250, 250}, [](int, int, int c) { return isInk(c); }), 0);
    EXPECT_LE(ui->repaintbox.top, 228) << "the label's box is repainted";
}

}  // namespace

namespace {

TEST_F(OverlayTest, BrushFigureStrokedOrFilledInItsBox) {
    struct Case {
        int shape;
        plat::BrushStyle brush;
        bool filled;
    };
    // Shape 3 is stroked with a clear brush and filled with a solid one, as shape 4 is. Shape 6 is
    // only stroked, even with a solid brush.
    const Case cases[] = {{3, plat::BrushStyle::Clear, false}, {3, plat::BrushStyle::Solid, true},
                          {6, plat::BrushStyle::Solid, false}, {4, plat::BrushStyle::Solid, true}};
    for (const Case& c : cases) {
        clear(kWhite);
        // Pen and brush are set after the clearing, which changes the brush. drawCursor works with
        // whatever the canvas has, and needs neither the painter nor the controller.
        canvas->setPen(plat::solidPen(kBlue));
        canvas->setBrushStyle(c.brush);
        canvas->setBrushColour(kRed);
        ToverlayPainter::drawCursor(*canvas, {100, 100, 140, 140}, c.shape, 0);
        EXPECT_EQ(pixel(120, 120) == kRed, c.filled) << c.shape;
        // A filled figure has no blue at all, so the pen must not outline it.
        EXPECT_EQ(count([](int, int, int colour) { return colour == kBlue; }) > 0, !c.filled) << c.shape;
        EXPECT_EQ(count({0, 0, 400, 95}, [](int, int, int colour) { return colour != kWhite; }), 0) << c.shape;
    }
}

TEST_F(OverlayTest, StarTapeJoinsEveryPointToTheCursor) {
    ui->setTool(TrgnUI::toolTape);
    ui->withStarTape = true;
    addCutterPoint(100, 100);
    addCutterPoint(200, 100);
    cursorAt(150, 250);
    ui->doRepaint();
    const auto redNear = [&](int x, int y) {
        return count({x - 1, y - 1, x + 2, y + 2}, [](int, int, int c) { return c == editColour::red; }) > 0;
    };
    // The middle of the line from (100, 100) to the cursor at (150, 250); the next check does the
    // same for (200, 100), whose middle is (175, 175).
    EXPECT_TRUE(redNear(125, 175));
    EXPECT_TRUE(redNear(175, 175));
    EXPECT_FALSE(redNear(150, 100)) << "no line between the points themselves";
    EXPECT_TRUE(ui->ftapestr.empty()) << "no total with the star";
    // Each line's distance stands beyond its point, away from the cursor.
    EXPECT_GT(count({60, 60, 110, 98}, [](int, int, int c) { return isInk(c); }), 0);
}

}  // namespace
