// The interactive flood fill driven by presses, moves and releases over a view: areas not
// closed within it refused, gaps closed by temporary lines, captured polygons removed, line
// stretches deleted and undone, and the line work saved.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_floodFill.h"

namespace {

// Serves both as pixels and as map units, since the view's scale is one to one.
constexpr int kView = 200;

// A view of kView pixels square, one map unit a pixel: pixel (x, y) shows (x, 200 - y).
class FloodFillTest : public VecActTest {
protected:
    // Centring on (100, 100) makes the view show the map from 0 to 200 both ways. The flood gets
    // the layers by pointer while they are still empty; lines that a test adds later are found
    // through the same pointer.
    void SetUp() override {
        VecActTest::SetUp();
        view = std::make_unique<Tview>();
        view->box = {0, 0, kView, kView};
        view->centrex = view->centrey = kView / 2.0;
        view->setmp(1);
        layers.add(&lines);
        flood.sourceLoaded(&layers);
    }
    void line(const Txyvalues& xy) { lines.getItem(lines.add(2, xy))->updateBounds(); }
    void redraw() { flood.drawMono(*view, kView, kView); }
    static int px(double x) { return static_cast<int>(x); }
    // Pixel rows count downwards and map y upwards, so map y 30 is row 170.
    static int py(double y) { return kView - static_cast<int>(y); }
    TfloodFill::Trelease click(double x, double y) {
        // The image must be redrawn first, because the fill looks for white areas in it and lines
        // added since the last drawing would be missed. Press and release then share one pixel,
        // which makes this a click and not a drag.
        redraw();
        flood.mouseMove(*view, px(x), py(y));
        flood.mouseDown(*view, 0, px(x), py(y));
        return flood.mouseUp(*view, px(x), py(y), false);
    }
    void shiftDrag(double x1, double y1, double x2, double y2) {
        // Does not redraw: the new temporary line reaches the image with the redraw in the next
        // click().
        flood.mouseDown(*view, plat::ssShift, px(x1), py(y1));
        flood.mouseMove(*view, px(x2), py(y2));
        EXPECT_EQ(flood.mouseUp(*view, px(x2), py(y2), false), TfloodFill::Trelease::temporaryLine);
    }
    // Two parallel lines from x1 to x2 at y 50 and 150.
    void parallels(double x1, double x2) {
        line({{x1, 50}, {x2, 50}});
        line({{x1, 150}, {x2, 150}});
    }

    std::unique_ptr<Tview> view;
    TgobArray lines;
    TgobArrays layers;
    TfloodFill flood;
};

TEST_F(FloodFillTest, AClickBetweenParallelLinesNotClosedInTheViewBeepsAndAddsNothing) {
    // Both lines run 50 units past each side of the view, so the strip between them is open at the
    // view's left and right edges.
    parallels(-50, 250);
    TreportRecorder recorder;
    EXPECT_EQ(click(100, 100), TfloodFill::Trelease::refused);
    // One sound report with an empty text, and no message.
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, ""}}));
    EXPECT_EQ(flood.polys.getcount(), 0);
    EXPECT_FALSE(flood.saveEnabled());
}

TEST_F(FloodFillTest, TemporaryLinesAcrossTheGapsLetAClickCaptureAPolygonAlongThem) {
    parallels(20, 180);
    // The drags overshoot the parallels at y 50 and 150 by 20 units, so they truly cross them. The
    // enclosed area runs from x 30 to 170, which gives the 140 * 100 checked below.
    shiftDrag(30, 30, 30, 170);
    shiftDrag(170, 170, 170, 30);
    ASSERT_EQ(flood.temp.getcount(), 2);
    ASSERT_EQ(click(100, 100), TfloodFill::Trelease::captured);
    ASSERT_EQ(flood.polys.getcount(), 1);
    Tgob& polygon = *flood.polys.getItem(0);
    // The sign of area() depends on the direction of the ring, so only its size is compared.
    EXPECT_NEAR(std::fabs(polygon.area()), 140 * 100, 1e-6);
    int onTemporary = 0;
    // Counts vertices lying on either drag. The four corners of the rectangle all do, hence at
    // least four.
    for (const xyrec& p : polygon.xy[0]) onTemporary += p.x == 30 || p.x == 170;
    EXPECT_GE(onTemporary, 4);
    EXPECT_TRUE(flood.saveEnabled());
    EXPECT_EQ(click(100, 100), TfloodFill::Trelease::removed);  // the area is filled now
    EXPECT_FALSE(flood.saveEnabled());
}

TEST_F(FloodFillTest, AShiftClickWithoutADragAddsNoTemporaryLine) {
    parallels(20, 180);
    flood.mouseDown(*view, plat::ssShift, px(60), py(60));
    // The release still counts as the end of a temporary line, but one without length is not
    // stored.
    EXPECT_EQ(flood.mouseUp(*view, px(60), py(60), false), TfloodFill::Trelease::temporaryLine);
    EXPECT_EQ(flood.temp.getcount(), 0);
}

TEST_F(FloodFillTest, AClickOnALineDeletesItsStretchBetweenTwoCrossingsAndUndoRestoresTheLayer) {
    // The verticals go into a second layer, which shows that a line is cut by crossings with other
    // layers too.
    TgobArray crossing;
    crossing.getItem(crossing.add(2, Txyvalues{{50, 20}, {50, 180}}))->updateBounds();
    crossing.getItem(crossing.add(2, Txyvalues{{150, 20}, {150, 180}}))->updateBounds();
    layers.add(&crossing);
    line({{10, 100}, {190, 100}});
    TreportRecorder recorder;
    ASSERT_EQ(click(100, 100), TfloodFill::Trelease::stretchDeleted);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, "delete"}}));
    // The line from 10 to 190 is crossed at 50 and 150. The click at 100 removes what lies
    // between, leaving the pieces 10 to 50 and 150 to 190.
    ASSERT_EQ(lines.getcount(), 2);
    // Each crossing line had two vertices and gained one at the crossing point.
    EXPECT_EQ(crossing.getItem(0)->xy[0].size(), 3u);
    EXPECT_EQ(crossing.getItem(1)->xy[0].size(), 3u);
    EXPECT_TRUE(flood.saveLinesEnabled);
    EXPECT_TRUE(flood.includeEnabled);
    ASSERT_TRUE(flood.undo());
    ASSERT_EQ(lines.getcount(), 1);
    EXPECT_EQ(lines.getItem(0)->xy[0], (Txyvalues{{10, 100}, {190, 100}}));
    EXPECT_EQ(crossing.getItem(0)->xy[0].size(), 3u);  // not undone
    EXPECT_FALSE(flood.includeEnabled);
    // There is a single step of undo, so a second call finds nothing to restore.
    EXPECT_FALSE(flood.undo());
}

TEST_F(FloodFillTest, LoadingAnotherSourceKeepsCapturedPolygonsAndDropsTemporaryLinesAndUndo) {
    line({{20, 20}, {20, 180}, {180, 180}, {180, 20}, {20, 20}});
    // A spur touching the square from below. The click on it at (100, 10) deletes a stretch, so
    // that there is something to undo when the next source is loaded.
    line({{100, 0}, {100, 20}});
    ASSERT_EQ(click(60, 60), TfloodFill::Trelease::captured);
    shiftDrag(5, 5, 15, 15);
    click(100, 10);
    ASSERT_TRUE(flood.stretch.canUndo());
    TgobArray other;
    TgobArrays next;
    next.add(&other);
    flood.sourceLoaded(&next);
    EXPECT_EQ(flood.polys.getcount(), 1);
    EXPECT_EQ(flood.temp.getcount(), 0);
    EXPECT_FALSE(flood.stretch.canUndo());
    EXPECT_FALSE(flood.saveLinesEnabled);
}

TEST_F(FloodFillTest, SaveLinesTurnsPolygonsIntoLinesAndTakesTemporaryLinesOnlyWhenAsked) {
    // One polygon with a hole, so its two rings must come out as two separate lines.
    lines.getItem(lines.add(6, TpolyXyValues{{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}},
                                             {{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}}}))
        ->updateBounds();
    line({{0, 0}, {100, 100}});
    shiftDrag(10, 10, 20, 20);
    const struct {
        bool include;
        // The outer ring, the hole and the diagonal make 3; the temporary line makes 4 when it is
        // included.
        int count;
    } cases[] = {{false, 3}, {true, 4}};
    for (const auto& c : cases) {
        flood.includeTemporary = c.include;
        ASSERT_TRUE(flood.saveLines(path("lines.dra")));
        TgobArray back;
        ASSERT_TRUE(readDra(back, path("lines.dra")));
        ASSERT_EQ(back.getcount(), c.count);
        for (int i = 0; i < back.getcount(); ++i) EXPECT_EQ(back.getItem(i)->obType(), 2);
    }
}

}  // namespace

namespace {

TEST_F(FloodFillTest, TheHoverAreaIsTheEnclosedWhiteAreaAndNothingOnALine) {
    line({{20, 20}, {20, 180}, {180, 180}, {180, 20}, {20, 20}});
    redraw();
    std::size_t pixels = 0;
    for (const TfloodFill::Tspan& s : flood.hoverSpans(px(100), py(100))) {
        // x1 is the first pixel of a span and x2 the one after its last, so a row inside the
        // square goes from 21 to 180, a width of 159.
        EXPECT_GT(s.x1, 20);
        EXPECT_LT(s.x2, 181);
        pixels += static_cast<std::size_t>(s.x2 - s.x1);
    }
    // The lines at 20 and 180 are not part of the area, which leaves pixels 21 to 179 both ways:
    // 159 * 159.
    EXPECT_EQ(pixels, 159u * 159u);
    EXPECT_TRUE(flood.hoverSpans(px(20), py(100)).empty());
}

}  // namespace
