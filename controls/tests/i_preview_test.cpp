// The preview box: layout, zoom and fits, panning by dragging, the scroll bars' own clicks,
// the world view, the shared picture, scheduled redraws, reuse, and what it draws.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "controls/i_shadowbox.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

// A box whose canvas is 400 × 300 pixels.
class PreviewTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The coordinate readout is compared as text, such as "2,000", so both separators are
        // fixed here.
        setSeparators(u'.', u',');
        box = make();
    }
    TpreviewBox* make() {
        auto* b = new TpreviewBox(form.get());
        // The bars take the scaled system width and three more pixels. Adding both to 400 and 300
        // leaves a canvas of exactly that size at whatever scale is set.
        const int s = os->gp(plat::ScrollBar::systemWidth());
        b->setBounds(0, 0, 400 + s + 3, 300 + s + 3);
        // Counting redraws is the default; a test that looks at pixels puts a painting handler in
        // its place.
        b->onRedraw = [this](plat::Canvas&) { ++redraws; };
        return b;
    }
    plat::PointF centre() const {
        plat::PointF c;
        // ImageXY writes to its first two arguments: here the image point under the canvas's
        // middle, pixel 200, 150.
        box->ImageXY(c.x, c.y, box->canvasWidth() / 2, box->canvasHeight() / 2);
        return c;
    }
    void image(int w, int h) {
        box->setWid(w);
        box->setHei(h);
    }
    TpreviewBox* box = nullptr;
    int redraws = 0;
};

TEST_F(PreviewTest, TheCanvasIsTheClientLessTheBarsAndASmallBoxKeepsItsLayout) {
    EXPECT_EQ(box->canvasWidth(), 400);
    EXPECT_EQ(box->canvasHeight(), 300);
    EXPECT_EQ(box->canvasRect, (plat::Rect{0, 0, 400, 300}));
    EXPECT_TRUE(box->withPercent()) << "with the actual-size button";
    const plat::Rect bar = box->horizontalBar()->boundsRect();
    // The bar gives up gp(40) at its left end to the readout, so it does not start at 0.
    EXPECT_EQ(bar.left, os->gp(40)) << "right of the percent readout";
    // At 99 pixels wide the box is too small to lay out, so the canvas and the bar keep their
    // former values although the bounds have changed.
    box->setBounds(0, 0, 99, 300);
    EXPECT_EQ(box->canvasWidth(), 400);
    EXPECT_EQ(box->horizontalBar()->boundsRect(), bar);
}

TEST_F(PreviewTest, ANarrowPictureIsCentredAndDraggedOnlyVertically) {
    image(200, 1000);
    // A picture narrower than the canvas is centred: (400 - 200) / 2 = 100.
    EXPECT_EQ(box->rawOrigin().x, 100);
    EXPECT_FALSE(box->horizontalBar()->enabled());
    EXPECT_TRUE(box->verticalBar()->enabled());
    box->setwithPan(true);
    plat::userMouse(*box, UserMouse::Press, 50, 50);
    plat::userMouse(*box, UserMouse::Move, 80, 90);
    // The mouse moved 30 across and 40 down, but the picture fits across, so only the 40 counts.
    EXPECT_EQ(box->dragX(), 0);
    EXPECT_EQ(box->dragY(), 40);
    EXPECT_TRUE(box->panned());
    int px = 30, py = 0;
    // Drag changes its arguments to the movement it allowed, so the caller sees 30 turned into 0.
    box->Drag(px, py);
    EXPECT_EQ(px, 0) << "the held value is returned";
}

TEST_F(PreviewTest, ZoomingInFromAFittedViewKeepsTheCentre) {
    image(1000, 800);
    box->ZoomToExtent();
    const double fitted = box->zoom();
    // The smaller ratio wins, so the whole picture fits: 0.4 across and 0.375 down give 0.375.
    EXPECT_DOUBLE_EQ(fitted, std::min(400.0 / 1000, 300.0 / 800));
    const plat::PointF before = centre();
    plat::userClick(*box->inButton(), 3, 3);
    EXPECT_DOUBLE_EQ(box->zoom(), fitted * 1.5);
    const plat::PointF after = centre();
    // The tolerance is one screen pixel in image units, as the origin lies on whole pixels.
    EXPECT_NEAR(after.x, before.x, 1 / box->zoom());
    EXPECT_NEAR(after.y, before.y, 1 / box->zoom());
    plat::userClick(*box->outButton(), 3, 3);
    EXPECT_DOUBLE_EQ(box->zoom(), fitted);
}

TEST_F(PreviewTest, ZoomZeroActsAsTheExtentButton) {
    image(1000, 800);
    box->setzoom(3);
    // The zoom was moved to 3 first, so falling back to the fit is visible: 300 / 800 = 0.375.
    box->setzoom(0);
    EXPECT_DOUBLE_EQ(box->zoom(), 300.0 / 800);
    box->zoomToPlus = true;
    box->setzoom(3);
    plat::userClick(*box->extentButton(), 3, 3);
    // With zoomToPlus the button leaves five percent to spare: 0.95 times 0.375 is 0.35625.
    EXPECT_DOUBLE_EQ(box->zoom(), 0.95 * 300 / 800);
}

TEST_F(PreviewTest, AFitWithSpareNearActualSizeIsExactlyOne) {
    // 0.95 × 300 / 294 = 0.969: exactly 1; 0.95 × 300 / 303 = 0.94 stays.
    image(100, 294);
    box->setzoom(2);
    box->ZoomToExtentPlus();
    // The comparison is exact on purpose: a value of 0.969 left as it is would fail.
    EXPECT_EQ(box->zoom(), 1.0);
    image(100, 303);
    box->ZoomToExtentPlus();
    EXPECT_NEAR(box->zoom(), 0.95 * 300 / 303, 1e-12);
    // An image without size gives no ratio to fit, so the zoom set just before must survive.
    box->setWid(0);
    box->setHei(0);
    box->setzoom(2);
    box->ZoomToExtentPlus();
    EXPECT_EQ(box->zoom(), 2) << "an empty image leaves the zoom";
}

TEST_F(PreviewTest, APressAndReleaseThreeApartClicksAndFourApartPans) {
    image(2000, 2000);
    box->setwithPan(true);
    struct Case {
        int dx, dy;
        bool pans;
    };
    for (const Case& c : {Case{3, 0, false}, Case{0, 3, false}, Case{4, 0, true}, Case{0, -4, true}}) {
        // The cases start from one state. The origin is the negative of the bar position, so the
        // two are set together; a leftover of the last drag would spoil the sums.
        box->setRawOrigin({-500, -500});
        box->horizontalBar()->setPosition(500);
        box->verticalBar()->setPosition(500);
        int clicks = 0;
        box->onClick = [&](TObject*) { ++clicks; };
        plat::userMouse(*box, UserMouse::Press, 100, 100);
        plat::userMouse(*box, UserMouse::Move, 100 + c.dx, 100 + c.dy);
        plat::userMouse(*box, UserMouse::Release, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(clicks, c.pans ? 0 : 1) << c.dx << "," << c.dy;
        // A pan adds the movement to the origin, so 4 across turns -500 into -496. A click must
        // leave it unchanged to the pixel.
        EXPECT_EQ(box->rawOrigin(), c.pans ? (plat::Point{-500 + c.dx, -500 + c.dy}) : (plat::Point{-500, -500}))
            << c.dx << "," << c.dy << ": the picture stays where it was dropped";
        // After the release the drag is over in either case, and its flag and offset are back at
        // their starting values.
        EXPECT_FALSE(box->panned());
        EXPECT_EQ(box->dragX(), 0);
    }
}

TEST_F(PreviewTest, PannedTurnsTrueBeyondThreeAcrossOrFourDown) {
    image(2000, 2000);
    box->setwithPan(true);
    struct Case {
        int dx, dy;
        bool panned;
    };
    // The limits differ by direction: 3 across and 4 down is still no pan, while 4 across or 5
    // down is. This is the flag during the move, not the decision at the release.
    for (const Case& c : {Case{3, 4, false}, Case{4, 0, true}, Case{0, 5, true}}) {
        plat::userMouse(*box, UserMouse::Press, 100, 100);
        plat::userMouse(*box, UserMouse::Move, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(box->panned(), c.panned) << c.dx << "," << c.dy;
        // The button comes up where it went down, so the gesture ends without any movement
        // overall.
        plat::userMouse(*box, UserMouse::Release, 100, 100);
    }
}

TEST_F(PreviewTest, TheBarsOwnClicksStepAFortiethOrATenthOfTheRange) {
    struct Case {
        int imageheight;
        plat::ScrollBarPart part;
        int position;
    };
    // Canvas 300 high: an image of 400 gives a range of 100, one of 339 a range of 39.
    for (const Case& c : {Case{400, plat::ScrollBarPart::LineDown, 2}, Case{339, plat::ScrollBarPart::LineDown, 1},
                          Case{400, plat::ScrollBarPart::PageDown, 10}, Case{305, plat::ScrollBarPart::PageDown, 1}}) {
        image(100, c.imageheight);
        box->verticalBar()->setPosition(0);
        box->setRawOrigin({0, 0});
        // Setting up the image and the origin may redraw as well, so counting starts just before
        // the click.
        redraws = 0;
        plat::userClick(*box->verticalBar(), c.part);
        EXPECT_EQ(box->verticalBar()->position(), c.position) << c.imageheight;
        EXPECT_EQ(box->rawOrigin().y, -c.position) << "applied at the end of scrolling";
        EXPECT_EQ(redraws, 1);
    }
    // The last case left the bar at 1, and one line up from there ends at 0.
    plat::userClick(*box->verticalBar(), plat::ScrollBarPart::LineUp);
    EXPECT_EQ(box->verticalBar()->position(), 0);
}

TEST_F(PreviewTest, ThumbTrackingNeitherRedrawsNorMovesUntilTheRelease) {
    image(100, 3000);
    int repaints = 0;
    box->onRepaint = [&](TObject*) { ++repaints; };
    redraws = 0;
    bool scrollingSeen = false;
    // The flag is true only while the thumb is held, so it is sampled from the bar's own event and
    // remembered.
    box->verticalBar()->onScroll = [&](plat::ScrollBar*, int) { scrollingSeen = scrollingSeen || box->scrolling(); };
    plat::userDragsThumb(*box->verticalBar(), 40);
    EXPECT_TRUE(scrollingSeen);
    EXPECT_FALSE(box->scrolling());
    EXPECT_GT(box->verticalBar()->position(), 0);
    // The picture takes over the bar's position at the release, with the sign turned.
    EXPECT_EQ(box->rawOrigin().y, -box->verticalBar()->position());
    EXPECT_EQ(redraws, 1) << "one redraw, at the release";
    EXPECT_EQ(repaints, 1);
}

TEST_F(PreviewTest, TheWorldViewWidensADegenerateExtentAndIsNoneBeforeOne) {
    // A box has no world view until it is given an extent, so callers must expect null.
    EXPECT_EQ(box->View(), nullptr);
    image(400, 300);
    // Left and right are both 5, which would make the width zero and the scale useless; the left
    // is moved out to 4.
    Tview* view = box->View(5, 0, 5, 10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->extent.left, 4);
    EXPECT_EQ(view->extent.right, 5);
    // Asking without an extent returns the view already made, so a pointer to it stays good for
    // the later checks.
    EXPECT_EQ(box->View(), view);
}

TEST_F(PreviewTest, InitViewSizesTheImageToTheExtentsAspectAtActualSize) {
    // A zoom other than 1 is set first to show that initView resets it.
    box->setzoom(2);
    Tview* view = box->initView(0, 0, 2000, 1000);
    EXPECT_EQ(box->imagewidth(), 400);
    // The extent is twice as wide as high. At the canvas's width of 400 that makes a height of
    // 200, and 2000 / 400 = 5 world units to the pixel.
    EXPECT_EQ(box->imageheight(), 200);
    EXPECT_EQ(box->zoom(), 1);
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->mp(), 5);
    // The image's top-left corner is the extent's left and top.
    double x = 0, y = 0;
    const plat::Point o = box->origin();
    view->worldXY(x, y, o.x, o.y);
    EXPECT_NEAR(x, 0, view->mp());
    // World y grows upwards while pixels grow downwards, so the top of the image is at 1000. One
    // pixel's worth of error is allowed.
    EXPECT_NEAR(y, 1000, view->mp());
}

TEST_F(PreviewTest, AMoveOverTheCanvasReadsOutTheWorldPositionForTheOwnerToAmend) {
    box->setwithCoord(true);
    Tview* view = box->initView(0, 0, 4000, 3000);
    int coords = 0, moves = 0;
    box->onCoord = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        ++coords;
        // The owner's own text goes into the second string, while the position itself stays in
        // coordstr.
        view->coordstr2 = "owner";
    };
    box->onMove = [&](TObject*, plat::ShiftState, int, int) { ++moves; };
    plat::userMouse(*box, UserMouse::Move, 200, 150);
    EXPECT_TRUE(box->IsOverCanvas());
    // 4000 units across 400 pixels make 10 to the pixel, so 200, 150 is 2000, 1500, the middle of
    // the extent.
    EXPECT_NEAR(view->worldx, 2000, view->mp());
    EXPECT_NEAR(view->worldy, 1500, view->mp());
    EXPECT_EQ(view->coordstr.substr(0, 5), "2,000");
    // Only the start of the second number is checked, since the position is exact to no more than
    // a pixel.
    EXPECT_NE(view->coordstr.find("  1,50"), std::string::npos) << view->coordstr;
    EXPECT_EQ(coords, 1);
    EXPECT_EQ(moves, 1);
    // Hiding the coordinates stops onCoord, but onMove goes on and reaches 2 with the next move.
    box->hidecoord = true;
    plat::userMouse(*box, UserMouse::Move, 10, 10);
    EXPECT_EQ(coords, 1) << "hidden coordinates are not built";
    // 450 lies beyond the canvas's right edge at 400, so this move must not reach the owner.
    plat::userMouse(*box, UserMouse::Move, 450, 10);
    EXPECT_FALSE(box->IsOverCanvas());
    EXPECT_EQ(moves, 2) << "nothing happens beside the canvas";
}

TEST_F(PreviewTest, AWorldBoxIsShownWithFivePercentToSpare) {
    box->initView(0, 0, 4000, 3000);
    // The world box is 400 by 300, the same shape as the canvas, so the five percent applies to
    // both directions.
    box->GoToXY(1000.0, 1000.0, 1400.0, 1300.0);
    Tview* view = box->View();
    double left = 0, bottom = 0, right = 0, top = 0;
    // The lower left corner is pixel 0, 300, because world y runs upwards. Together the two
    // corners give the width and the middle.
    view->worldXY(left, bottom, 0, box->canvasHeight());
    view->worldXY(right, top, box->canvasWidth(), 0);
    EXPECT_NEAR(right - left, 400 * 1.05, 1);
    EXPECT_NEAR((left + right) / 2, 1200, 5);
    EXPECT_NEAR((bottom + top) / 2, 1150, 5);
}

TEST_F(PreviewTest, ExtremeZoomsFallBackToTheExtentAndAnEmptyBoxZoomsNowhere) {
    image(1000, 800);
    box->setzoom(1e12);
    // A zoom far out of range is not cut to a limit but replaced by the fit to the extent.
    EXPECT_DOUBLE_EQ(box->zoom(), 300.0 / 800);
    box->setzoom(2);
    // A box without area would mean a division by zero, so it leaves the zoom as it was.
    box->ZoomToBox(50, 50, 50, 50);
    EXPECT_EQ(box->zoom(), 2);
    box->ZoomToBox(0, 0, 200, 100);
    // 400 / 200 = 2 is the smaller ratio. Times the present zoom of 2 and divided by 1.2 for room
    // around the box, it gives 3.33.
    EXPECT_DOUBLE_EQ(box->zoom(), 2 * 2 / 1.2);
}

TEST_F(PreviewTest, TwoBoxesOnTheSharedBitmapEachRedrawTheirOwnPictureBeforePainting) {
    // Both boxes keep their picture in one shared bitmap, so the one drawn last overwrites the
    // other.
    TpreviewBox* other = make();
    int otherRedraws = 0;
    other->onRedraw = [&](plat::Canvas& c) {
        ++otherRedraws;
        c.setBrushColour(0x00FF00);
        c.fillRect({0, 0, 400, 300});
    };
    box->onRedraw = [&](plat::Canvas& c) {
        ++redraws;
        c.setBrushColour(0x0000FF);
        c.fillRect({0, 0, 400, 300});
    };
    plat::Bitmap shot(box->width(), box->height());
    shot.setPixelFormat(plat::PixelFormat::pf32bit);
    box->redraw();
    other->redraw();
    // The counts start after both have drawn, when the bitmap holds the other box's picture.
    redraws = otherRedraws = 0;
    box->renderTo(shot, false);
    EXPECT_EQ(redraws, 1);
    // Red has to appear although green was drawn last, so the box noticed the loss and drew again
    // before painting.
    EXPECT_EQ(shot.pixel(50, 50) & 0xFFFFFF, 0x0000FF);
    box->renderTo(shot, false);
    // A second paint finds its own picture in place and must not pay for another redraw.
    EXPECT_EQ(redraws, 1) << "its picture is still there";
    other->renderTo(shot, false);
    EXPECT_EQ(otherRedraws, 1);
    EXPECT_EQ(shot.pixel(50, 50) & 0xFFFFFF, 0x00FF00);
}

TEST_F(PreviewTest, RedrawsScheduledInARowCostOneRedrawTwentyMillisecondsLater) {
    using Clock = std::chrono::steady_clock;
    redraws = 0;
    const Clock::time_point start = Clock::now();
    box->redraw(5);
    // The second request joins the one that is waiting: it neither adds a redraw nor puts the
    // first off by five seconds.
    box->redraw(5000);
    EXPECT_EQ(redraws, 0);
    while (redraws == 0 && Clock::now() - start < std::chrono::seconds(5)) plat::Application::processEvents(2);
    // 5 was asked for, yet at least 20 milliseconds have to pass, which leaves time to gather
    // further requests.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
    // The extra wait gives an unwanted second redraw the chance to show itself.
    plat::Application::processEvents(60);
    EXPECT_EQ(redraws, 1);
    box->redraw(5);
    box->clearEvents();
    // clearEvents removed the handler too. Without a new one the count would stay at 1 even if the
    // redraw still came.
    box->onRedraw = [this](plat::Canvas&) { ++redraws; };
    plat::Application::processEvents(60);
    EXPECT_EQ(redraws, 1) << "clearEvents drops the pending redraw";
}

TEST_F(PreviewTest, ClearEventsKeepsOnClickOnCoordAndOnMoved) {
    box->onClick = [](TObject*) {};
    box->onCoord = [](TObject*) {};
    box->onMoved = [](TObject*) {};
    box->onPrePaint = [](plat::Canvas&) {};
    box->setwithCoord(true);
    box->setwithPan(true);
    box->margin = 20;
    box->clearEvents();
    // These three outlive the clearing, so an owner that reuses the box for another picture need
    // not set them again.
    EXPECT_TRUE(box->onClick && box->onCoord && box->onMoved);
    EXPECT_FALSE(box->onRedraw || box->onPrePaint);
    // The two options and the margin go back to their defaults, so code that reuses the box has to
    // set them anew.
    EXPECT_FALSE(box->withCoord() || box->withPan());
    EXPECT_EQ(box->margin, 0);
}

TEST_F(PreviewTest, TheStateRestoresZoomImageAndPositions) {
    image(2000, 1500);
    box->setzoom(1.5);
    box->Pan(100, 50);
    const TPreviewState kept = box->getstate();
    // A quite different zoom disturbs the origin and the bars, so restoring them is put to the
    // test.
    box->setzoom(0.2);
    box->setState(kept);
    const TPreviewState restored = box->getstate();
    EXPECT_EQ(restored.zoom, 1.5);
    EXPECT_EQ(restored.hPosition, kept.hPosition);
    EXPECT_EQ(restored.vPosition, kept.vPosition);
    EXPECT_EQ(restored.origin, kept.origin);
    EXPECT_EQ(restored.imagewidth, 2000);
}

// --- pixels ---

TEST_F(PreviewTest, TheCountdownBarIsRedForItsShareInsideABlackFrame) {
    // 50 is a percentage, so red should end at half the frame's width. The bar is drawn straight
    // onto the screen bitmap, with no redraw in between.
    box->showCountdown(50);
    const plat::Bitmap& s = *box->screenBitmap();
    const int x = os->gp(4), y = os->gp(4), w = os->gp(40), h = os->gp(6);
    EXPECT_EQ(s.pixel(x, y) & 0xFFFFFF, 0);
    EXPECT_EQ(s.pixel(x + w - 1, y + h - 1) & 0xFFFFFF, 0);
    EXPECT_EQ(s.pixel(x + 2, y + h / 2) & 0xFFFFFF, 0x0000FF);
    // One pixel on either side of the middle is read, red before it and white after it, which pins
    // the end of the bar.
    EXPECT_EQ(s.pixel(x + w / 2 - 1, y + h / 2) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(s.pixel(x + w / 2 + 1, y + h / 2) & 0xFFFFFF, 0xFFFFFF);
}

TEST_F(PreviewTest, ThePageSitsOnACrossHatchWithASilverOutlineAndAShadow) {
    image(200, 100);
    box->margin = 20;
    box->withBackground = true;
    // The size is set again because the margin and the background were changed after the first
    // time.
    image(200, 100);
    box->redraw();
    const plat::Bitmap& s = *box->screenBitmap();
    const plat::Rect e = box->extentrect();
    // The colours read here are greys, with equal bytes, so the order of red and blue plays no
    // part.
    EXPECT_EQ(s.pixel(e.left - 1, e.top + 5) & 0xFFFFFF, 0xC0C0C0) << "outline";
    EXPECT_EQ(s.pixel(e.left + 5, e.top + 5) & 0xFFFFFF, 0xFFFFFF) << "page";
    EXPECT_EQ(s.pixel(e.right + 3, e.top + 40) & 0xFFFFFF, 0xDCDCDC) << "shadow right of the page";
    int hatch = 0;
    // A hatch colours just some of the pixels, so a stretch of the row is searched instead of one
    // point.
    for (int x = 2; x < 30; ++x) hatch += (s.pixel(x, 5) & 0xFFFFFF) == 0xF0F0F0;
    EXPECT_GT(hatch, 0);
}

TEST_F(PreviewTest, ADragFrameShowsTheOverlayCopyAtTheOffsetWithWhiteStrips) {
    image(2000, 2000);
    box->onRedraw = [](plat::Canvas& c) {
        c.setBrushColour(0x0000FF);
        c.fillRect({0, 0, 400, 300});
    };
    box->redraw();
    // The overlay is set after the redraw, so the blue square can only come from the drag frame
    // itself.
    box->onPrePaint = [](plat::Canvas& c) {
        c.setBrushColour(0xFF0000);
        c.fillRect({100, 100, 110, 110});
    };
    // The picture moves 20 to the right and 10 up, so it uncovers 20 columns at the left and the
    // rows from 290 down.
    int px = 20, py = -10;
    box->Drag(px, py);
    const plat::Bitmap& s = *box->screenBitmap();
    EXPECT_EQ(s.pixel(10, 100) & 0xFFFFFF, 0xFFFFFF) << "uncovered on the left";
    EXPECT_EQ(s.pixel(200, 295) & 0xFFFFFF, 0xFFFFFF) << "uncovered at the bottom";
    // The square drawn from 100 to 110 now covers 120 to 130 across and 90 to 100 down.
    EXPECT_EQ(s.pixel(125, 95) & 0xFFFFFF, 0xFF0000) << "the overlay moved with the picture";
    EXPECT_EQ(s.pixel(60, 60) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(s.pixel(0, 60) & 0xFFFFFF, 0) << "the black edge";
    EXPECT_EQ(s.pixel(400, 60) & 0xFFFFFF, 0);
}

TEST_F(PreviewTest, APaintDuringADragKeepsThePictureAtItsOffset) {
    image(2000, 2000);
    box->onRedraw = [](plat::Canvas& c) {
        c.setBrushColour(0x0000FF);
        c.fillRect({0, 0, 400, 300});
    };
    box->redraw();
    int px = 20, py = 0;
    box->Drag(px, py);
    // This makes the box paint in the middle of the drag. Painting from offset 0 would cover the
    // white strip again.
    box->invalidate();
    plat::Application::processEvents(60);
    EXPECT_EQ(box->screenBitmap()->pixel(10, 100) & 0xFFFFFF, 0xFFFFFF) << "still uncovered on the left";
}

// The shadow is drawn onto a plain bitmap, so no form is needed.
class ShadowTest : public ControlsTest {};

TEST_F(ShadowTest, TheFourBandsFadeFromTheShadowIntoTheBackground) {
    plat::Bitmap b(200, 200);
    b.setPixelFormat(plat::PixelFormat::pf32bit);
    b.fill(0xFFFFFF);
    {
        // The canvas lives in a block of its own so that it is gone before the bitmap's pixels are
        // read.
        plat::Canvas c(b);
        TshadowBox sb;
        sb.backcolour = 0xFFFFFF;
        sb.Draw(c, {20, 20, 120, 120}, 30);
    }
    // Shifted by 30: L 50, T 50, R 150, B 150; bands 20 deep.
    const auto grey = [&](int x, int y) { return b.pixel(x, y) & 0xFF; };
    EXPECT_EQ(grey(100, 100), 0xDC) << "inside the shadow";
    EXPECT_EQ(grey(10, 10), 0xFF) << "outside";
    // The right band runs from 130 to 150. 131 is near the shadow and dark, 148 near the
    // background and light.
    EXPECT_LT(grey(131, 100), grey(148, 100)) << "right edge: shadow on the left, background on the right";
    EXPECT_LT(grey(100, 131), grey(100, 148)) << "bottom edge: shadow at the top";
    // At its top end the band also fades downwards, from the background at 50 to the shadow at 70,
    // so here the upper pixel is the lighter one.
    EXPECT_GT(grey(125, 52), grey(125, 68)) << "top end of the right edge: background at the top";
    EXPECT_GT(grey(52, 125), grey(68, 125)) << "left end of the bottom edge: background on the left";
    EXPECT_EQ(grey(119, 55), 0xDC) << "no outline: the bands only clip";
    // 72 is just past the end of the top fade at 70, and 125 is still inside the right edge's
    // start at 130, so the full shadow colour is expected.
    EXPECT_EQ(grey(125, 72), 0xDC) << "below the top end, left of the right edge's mitre";
}

}  // namespace
