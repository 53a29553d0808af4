// The Spaghetti and Flood fill pages headless: presses, moves and releases over the preview
// switching a boundary off and capturing areas, the refresh, and the saves read back.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "platform/pointer.h"
#include "vector/i_Dra_read.h"
#include "vecpage_fixture.h"
#include "vector_tools/p_vecFloodDlg.h"
#include "vector_tools/p_vecSpagDlg.h"

namespace {

class SpagFloodPageTest : public VecPageTest {
protected:
    // A square of 100 in four lines, halved by a line at x = 50.
    std::string halvedSquare() {
        // The dividing line ends in the middle of the bottom and top sides, where those sides have
        // no vertex. The pages must split the sides there to find two closed halves of 50 by 100,
        // which is 5000 each.
        TgobArray g;
        for (const Txyvalues& xy : std::vector<Txyvalues>{{{0, 0}, {0, 100}},
                                                         {{0, 100}, {100, 100}},
                                                         {{100, 100}, {100, 0}},
                                                         {{100, 0}, {0, 0}},
                                                         {{50, 0}, {50, 100}}})
            add(g, 2, xy);
        return drawing("halved.dra", g);
    }
    // A click on the preview at the map point.
    static void click(TvecDlg& page, double x, double y) {
        // Calls the preview's handlers directly in the order a real click has: move, press,
        // release. The map point is turned into pixels through the current view, so the page must
        // have opened a drawing first. A failed assertion here leaves only this helper, and the
        // calling test goes on.
        Tview* view = page.preview->View();
        ASSERT_NE(view, nullptr);
        std::int32_t px = 0, py = 0;
        view->screenXY(x, y, px, py);
        page.preview->onMove(page.preview, 0, px, py);
        page.preview->onDown(page.preview, plat::MouseButton::Left, 0, px, py);
        page.preview->onUp(page.preview, plat::MouseButton::Left, 0, px, py);
    }
    // Takes the absolute area of each object, so that rings running in opposite directions add up
    // and don't cancel out.
    static double areaOf(TgobArray& g) {
        double sum = 0;
        for (int i = 0; i < g.getcount(); ++i) sum += std::fabs(g.getItem(i)->area());
        return sum;
    }
};

TEST_F(SpagFloodPageTest, SpaghettiSwitchesABoundaryOffAndSavesTheMergedPolygon) {
    auto& page = shown(new TvecSpag2(), halvedSquare());
    ASSERT_TRUE(page.spag.opened());
    EXPECT_EQ(page.spag.gb->getcount(), 2);
    EXPECT_FALSE(page.refreshBut->enabled());
    // The point (50, 30) lies on the dividing line. The click only marks the boundary as switched
    // off; the polygons are merged by the refresh, whose button is enabled just while such a
    // change is waiting.
    click(page, 50, 30);
    EXPECT_TRUE(page.refreshBut->enabled());
    page.refreshBut->onClick(page.refreshBut);
    EXPECT_FALSE(page.refreshBut->enabled());
    page.saveBut->files.fname = path("merged.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("merged.dra"));
    // Without the dividing line the two halves of 5000 become one square of 10000.
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_NEAR(areaOf(back), 10000, 1e-6);
    page.outerBut->files.fname = path("outer.dra");
    page.outerBut->onResult(page.outerBut);
    TgobArray outer;
    read(outer, path("outer.dra"));
    ASSERT_EQ(outer.getcount(), 1);
    // In a file the outer boundary is a polygon, type 6, whereas the live layer gets it as lines
    // of type 2.
    EXPECT_EQ(outer.getItem(0)->obType(), 6);
    close(page);
}

TEST_F(SpagFloodPageTest, FloodFillCapturesTwoEnclosedAreasAndSavesThem) {
    auto& page = shown(new TvecFlood(), halvedSquare());
    EXPECT_FALSE(page.saveBut->enabled());
    // One click on each side of x = 50. Each captures the area around it, and the save is enabled
    // once something has been captured.
    click(page, 25, 50);
    click(page, 75, 50);
    ASSERT_EQ(page.state.polys.getcount(), 2);
    EXPECT_TRUE(page.saveBut->enabled());
    page.saveBut->files.fname = path("captured.dra");
    page.doClick(page.saveBut);
    TgobArray back;
    read(back, path("captured.dra"));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_NEAR(areaOf(back), 10000, 1e-6);
    close(page);
}

// A press on either page's preview holds the pointer inside it until the release.
TEST_F(SpagFloodPageTest, APressHoldsThePointerInThePreviewUntilTheRelease) {
    const auto pressAndRelease = [](TvecDlg& page) {
        // The clip is compared in screen coordinates, so the preview's corner is converted and its
        // size added to it. The clip is one state for the whole system: the release has to clear
        // it before the next page is tried.
        const plat::Point origin = page.preview->clientToScreen({0, 0});
        page.preview->onDown(page.preview, plat::MouseButton::Left, 0, 10, 10);
        const std::optional<plat::Rect> held = plat::cursorClip();
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(*held, (plat::Rect{origin.x, origin.y, origin.x + page.preview->width(), origin.y + page.preview->height()}));
        page.preview->onUp(page.preview, plat::MouseButton::Left, 0, 10, 10);
        EXPECT_FALSE(plat::cursorClip().has_value());
        close(page);
    };
    pressAndRelease(shown(new TvecSpag2(), halvedSquare()));
    pressAndRelease(shown(new TvecFlood(), halvedSquare()));
}

TEST_F(SpagFloodPageTest, AKilledSaveLinesLeavesTheOldFileOrTheNew) {
    TgobArray many;
    // Every line rises by 0.5 over a width of 100 and the next starts 1 higher, so the 4000 lines
    // never touch.
    for (int i = 0; i < 4000; ++i) add(many, 2, Txyvalues{{0, double(i)}, {100, double(i) + 0.5}});
    auto& page = shown(new TvecFlood(), drawing("many.dra", many));
    std::filesystem::create_directories(root / "lines");
    TkillSweep sweep;
    sweep.writer = "the flood fill's Save lines";
    sweep.target = root / "lines" / "lines.dra";
    // Puts a drawing of a single line in place as the old file. Its reading is "1", which tells it
    // apart from a drawing saved from the many lines.
    sweep.putOld = [&] {
        TgobArray old;
        add(old, 2, Txyvalues{{0, 0}, {1, 1}});
        TwriteDra().write(old, sweep.target.string());
    };
    // Saves through the page's own state, so the page has to stay open until the sweep has
    // finished.
    sweep.save = [&] { return page.state.saveLines(sweep.target.string()); };
    // Turns each file found into a reading that can be compared: its number of objects if it was
    // read to its end, otherwise "unreadable". A reader that returns true but isn't complete
    // counts as unreadable too.
    const TkillFigures f = runKillSweep(sweep, [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> readings;
        TreportRecorder reports;  // a cut drawing may report
        for (const std::filesystem::path& file : files) {
            TreadDra reader;
            readings.push_back(reader.read(reader, file.string()) && reader.complete() ? std::to_string(reader.getcount())
                                                                                       : "unreadable");
        }
        return readings;
    });
    // Without a single try, the two zeros below would hold for no reason.
    EXPECT_GT(f.tried, 0);
    EXPECT_EQ(f.cut, 0) << testing::PrintToString(f.cutReadings);
    EXPECT_EQ(f.left, 0);
    close(page);
}

TEST_F(SpagFloodPageTest, OnTheLiveLayerOuterBoundariesGoInAsLinesAndOnTheSelectionTheRestStays) {
    // Adds the halved square to the test's layer with the given state. State 3 marks an object as
    // selected, which is what the second half of the test needs.
    const auto halvedLive = [this](int state) {
        for (const Txyvalues& xy : std::vector<Txyvalues>{{{0, 0}, {0, 100}},
                                                         {{0, 100}, {100, 100}},
                                                         {{100, 100}, {100, 0}},
                                                         {{100, 0}, {0, 0}},
                                                         {{50, 0}, {50, 100}}})
            add(site.live, 2, xy).state = state;
    };
    vecActor().live = &site;  // the test's live layer in place of the map's
    halvedLive(0);
    useLive = true;
    auto* live = new TvecSpag2();
    live->display();
    live->frame.openLive();
    ASSERT_TRUE(live->spag.opened());
    ASSERT_NE(live->outerLiveBut, nullptr);
    EXPECT_EQ(live->saveLiveBut->caption(), "Save polygons to live layer");
    EXPECT_EQ(live->outerLiveBut->caption(), "Save outer boundaries to live layer");
    EXPECT_EQ(live->innerLiveBut->caption(), "Save inner boundaries to live layer");
    live->outerLiveBut->onClick(live->outerLiveBut);
    ASSERT_GT(site.live.getcount(), 0);
    double length = 0;
    for (int i = 0; i < site.live.getcount(); ++i) {
        EXPECT_EQ(site.live.getItem(i)->obType(), 2);
        length += site.live.getItem(i)->lineLength();
    }
    // The four sides of the square give 400. The five lines that were there measure 500 together,
    // so the sum also shows that they were replaced and that the middle line is not part of the
    // outer boundary.
    EXPECT_NEAR(length, 400, 1e-9);
    plat::Application::processEvents(20);

    // The second round starts from a layer with one point outside the selection and the five lines
    // selected. Saving to the selection may replace the lines only.
    site.live.clearObjects();
    add(site.live, 1, {{500, 500}}, 0, "keep");
    halvedLive(3);
    useLive = useSelect = true;
    auto* selection = new TvecSpag2();
    selection->display();
    selection->frame.openLive();
    ASSERT_TRUE(selection->spag.opened());
    EXPECT_EQ(selection->saveLiveBut->caption(), "Save polygons to selection");
    selection->saveLiveBut->onClick(selection->saveLiveBut);
    int polygons = 0;
    bool kept = false;
    for (int i = 0; i < site.live.getcount(); ++i) {
        polygons += site.live.getItem(i)->obType() == 6;
        kept = kept || site.live.getItem(i)->caption() == "keep";
    }
    // The two halves have taken the place of the selected lines, while the point is still found by
    // its caption.
    EXPECT_EQ(polygons, 2);
    EXPECT_TRUE(kept);
}

}  // namespace
