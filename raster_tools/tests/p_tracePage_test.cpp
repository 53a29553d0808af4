// The raster-to-vector pages on a calibrated monochrome image of two boxes, the left one
// with an island: refusals, options, whole traces, temporary lines deleted before polygons
// are picked, picks deleted; on the flood page, areas tinted under the pointer and captured
// once, with or without their islands.
#include "raster_tools/p_tracePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/testing/native_probe.h"
#include "raster_tools/p_bitmapPages.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// The tests show a page in the dialogue held by kept and call its handlers directly with canvas
// pixels, which pixelOf() works out from map points. Map y runs up while bitmap rows run down:
// column 11 starts at x 1011 and the top of row 50 is y 2050.
class TracePageTest : public RasterToolsTest {
protected:
    // 200 x 100 pixels of 1 m from (1000, 2000), its top at 2100: two boxes drawn 2 px wide, x 10..100 and
    // 100..190, y 10..90 from the top; an island box x 40..60, y 40..60 in the left one.
    std::string monochrome() {
        plat::Bitmap bm(200, 100);
        bm.setPixelFormat(plat::PixelFormat::pf1bit);
        bm.fill(0xFFFFFF);
        auto rect = [&](int l, int t, int r, int b) {
            // The loops run to r + 1 and b + 1 so that the two-pixel lines also fill the corners.
            // The second box's left line falls on the first one's right line, columns 100 and 101,
            // so the boxes share a wall.
            for (int x = l; x <= r + 1; ++x)
                for (const int y : {t, t + 1, b, b + 1}) bm.setPixel(x, y, 0);
            for (int y = t; y <= b + 1; ++y)
                for (const int x : {l, l + 1, r, r + 1}) bm.setPixel(x, y, 0);
        };
        rect(10, 10, 100, 90);
        rect(100, 10, 190, 90);
        rect(40, 40, 60, 60);
        return saved(bm, "mono.tif", 1000, 2000, 1);
    }
    template <class Page>
    Page& shown() {
        auto* page = new Page();
        // reset() destroys the dialogue of an earlier call, so a test that calls shown() twice has
        // one dialogue at a time.
        kept.reset(page->display());
        plat::Application::processEvents(50);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a Page&.
        EXPECT_TRUE(page->openImage(monochrome()));
        page->preview->redraw();
        plat::Application::processEvents(50);
        return *page;
    }
    // The preview's canvas pixel of a map point.
    static void pixelOf(Tr2v2Page& page, double x, double y, int& px, int& py) {
        Tview* view = page.preview->View();
        ASSERT_NE(view, nullptr);
        view->screenXY(x, y, px, py);
    }
    // A pointer moved to the map point and released there.
    static void clickAt(Tr2v2Page& page, double x, double y) {
        int px = 0, py = 0;
        pixelOf(page, x, y, px, py);
        page.move(px, py);
        page.release(px, py);
    }

    std::unique_ptr<TqvDialogue> kept;
};

TEST_F(TracePageTest, ImagesWithoutACalibrationOrMoreThanOneBitAreRefused) {
    auto* page = new Tr2v2Page();
    kept.reset(page->display());
    TreportRecorder recorder;
    // Both images are in colour, but this one also lacks a calibration and is refused for that, so
    // the calibration is checked before the number of bits.
    EXPECT_FALSE(page->openImage(saved(colourImage(20, 20), "plain.tif")));
    EXPECT_FALSE(page->openImage(saved(colourImage(20, 20), "colour.tif", 0, 0, 1)));
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].text, "This file is not calibrated");
    EXPECT_EQ(recorder.reports[1].text, "This file is not monochrome");
    EXPECT_FALSE(page->execBut->enabled());
    EXPECT_TRUE(page->fname.empty());
}

TEST_F(TracePageTest, UntickingPolygonsDisablesItsOptionsAndTracesLines) {
    Tr2v2Page& page = shown<Tr2v2Page>();
    EXPECT_TRUE(page.selfBox->enabled());
    EXPECT_FALSE(page.smallEdit->enabled());
    page.polyBox->setchecked(false);
    page.optionsChanged();
    EXPECT_FALSE(page.selfBox->enabled());
    EXPECT_FALSE(page.islandBox->enabled());
    EXPECT_TRUE(page.islandBox->checked()) << "the tick stays";
    ASSERT_TRUE(page.makeVectors());
    // Type 2 is what these tests give to lines, so the trace must hold no polygon once polyBox is
    // unticked.
    for (int i = 0; i < page.g->getcount(); ++i) EXPECT_EQ(page.g->getItem(i)->obType(), 2);
    EXPECT_TRUE(page.saveFileBut->enabled());
}

TEST_F(TracePageTest, ALineOverAPolygonIsDeletedFirstAndPicksAreSavedAndDeleted) {
    Tr2v2Page& page = shown<Tr2v2Page>();
    ASSERT_TRUE(page.makeVectors());
    const int polygons = page.g->getcount();
    ASSERT_GE(polygons, 2);
    // The line lies in the right box from x 1130 to 1170, so a click at 1150 is over both the line
    // and a polygon. The first click takes the line, and the same click again then reaches the
    // polygon.
    page.temp->add(2, Txyvalues{{1130, 2050}, {1170, 2050}});  // across the right box
    clickAt(page, 1150, 2050);
    EXPECT_EQ(page.temp->getcount(), 0) << "the line goes first";
    EXPECT_FALSE(TtraceChoices::anyPicked(*page.g));

    clickAt(page, 1150, 2050);
    EXPECT_TRUE(TtraceChoices::anyPicked(*page.g));
    EXPECT_TRUE(page.saveSelBut->enabled());
    EXPECT_TRUE(page.delBut->enabled());
    // Saving writes just the picked polygon and leaves it picked, so deleteSelected() below still
    // has one to remove.
    ASSERT_TRUE(page.saveSelected(path("picked.dra")));
    TgobArray picked;
    ASSERT_TRUE(readDra(picked, path("picked.dra")));
    EXPECT_EQ(picked.getcount(), 1);
    page.deleteSelected();
    EXPECT_EQ(page.g->getcount(), polygons - 1);
    EXPECT_FALSE(page.saveSelBut->enabled());
    EXPECT_FALSE(page.delBut->enabled());
}

TEST_F(TracePageTest, ShiftDragsDrawTemporaryLines) {
    Tr2v2Page& page = shown<Tr2v2Page>();
    int ax = 0, ay = 0, bx = 0, by = 0;
    pixelOf(page, 1120, 2070, ax, ay);
    pixelOf(page, 1180, 2030, bx, by);
    // Shift at the press turns the drag into a line. Its end is checked to within 1 m because the
    // map point is turned into whole canvas pixels and back.
    page.press(ax, ay, plat::ssShift | plat::ssLeft);
    page.move(bx, by);
    page.release(bx, by);
    ASSERT_EQ(page.temp->getcount(), 1);
    EXPECT_NEAR(page.temp->getItem(0)->xy[0][1].x, 1180, 1);
    EXPECT_TRUE(page.saveTempBut->enabled());
    page.clearTempLines();
    EXPECT_FALSE(page.clearTempBut->enabled());
}

TEST_F(TracePageTest, TheFloodShowsOverWhiteOnlyAndACaptureAddsOnce) {
    for (const bool islands : {false, true}) {
        Tr2vFloodPage& page = shown<Tr2vFloodPage>();
        page.islandBox->setchecked(islands);
        page.optionsChanged();
        int px = 0, py = 0;
        // x 1011 is the boundary between columns 10 and 11, which are both black, so a small
        // rounding to either side still hits the line.
        pixelOf(page, 1011, 2050, px, py);  // on the left box's line
        page.move(px, py);
        EXPECT_FALSE(page.floodShown) << "a line of the raster shows no tint";
        page.release(px, py);
        EXPECT_FALSE(page.g) << "and adds nothing";

        // Column 25 lies between the left wall, which ends at column 11, and the island, which
        // starts at column 40. The flooded area therefore surrounds the island, which becomes the
        // second ring when islandBox is ticked.
        pixelOf(page, 1025, 2050, px, py);
        page.move(px, py);
        EXPECT_TRUE(page.floodShown);
        page.release(px, py);
        ASSERT_TRUE(page.g);
        ASSERT_EQ(page.g->getcount(), 1);
        EXPECT_EQ(page.g->getItem(0)->xy.size(), islands ? 2u : 1u);
        EXPECT_TRUE(page.saveFileBut->enabled());

        // The pointer has not moved, but the captured polygon under it now comes before the flood,
        // so the release cannot add the area again.
        page.move(px, py);
        EXPECT_FALSE(page.floodShown) << "over a captured area no flood shows";
        page.release(px, py);
        EXPECT_EQ(page.g->getcount(), 1);
    }
}

TEST_F(TracePageTest, AnAreaRunningToTheImagesEdgeIsCapturedWithinItsExtent) {
    Tr2vFloodPage& page = shown<Tr2vFloodPage>();
    int px = 0, py = 0;
    // Column 4, row 4 is white, outside both boxes and connected to the four edges of the image,
    // so no black line bounds this area on its outer side.
    pixelOf(page, 1004, 2096, px, py);  // the margin round both boxes
    page.move(px, py);
    ASSERT_TRUE(page.floodShown);
    page.release(px, py);
    ASSERT_TRUE(page.g);
    ASSERT_EQ(page.g->getcount(), 1);
    // This local hides the fixture's kept, which is the dialogue. The limits below are those of
    // the image, 200 by 100 m from (1000, 2000).
    const Tgob& kept = *page.g->getItem(0);
    EXPECT_GE(kept.x1, 1000 - 1e-6);
    EXPECT_LE(kept.x2, 1200 + 1e-6);
    EXPECT_GE(kept.y1, 2000 - 1e-6);
    EXPECT_LE(kept.y2, 2100 + 1e-6);
}

TEST_F(TracePageTest, TheUtilitiesCodesOpenBothPages) {
    TbitmapPages pages;
    ASSERT_TRUE(pages.open(1020));
    ASSERT_TRUE(pages.open(1021));
    // A copy of the list in order of opening, so the loop below can close the dialogues without
    // depending on the handler's own list.
    const auto open = pages.openDialogues();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_NE(dynamic_cast<Tr2vFloodPage*>(open[1]->win()), nullptr);
    EXPECT_EQ(dynamic_cast<Tr2vFloodPage*>(open[0]->win()), nullptr);
    EXPECT_EQ(open[0]->caption(), "Convert calibrated monochrome raster to vector");
    for (TqvDialogue* d : open) d->close();
    plat::Application::processEvents(100);
}

TEST(SpanFill, FillsTheConnectedAreaOnly) {
    plat::Bitmap bm(20, 10);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(0xFFFFFF);
    for (int y = 0; y < 10; ++y) bm.setPixel(8, y, 0);
    // The black column 8 splits the image, so the fill covers columns 0 to 7 and rows 0 to 9. The
    // box's right and bottom are one past the last filled pixel, hence 8 and 10.
    const plat::Rect box = spanFill(bm, 2, 2, 180);
    EXPECT_EQ(box, (plat::Rect{0, 0, 8, 10}));
    EXPECT_EQ(bm.pixel(7, 9) & 0xFFFFFF, 180);
    EXPECT_EQ(bm.pixel(9, 0) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_TRUE(plat::isEmpty(spanFill(bm, 30, 2, 180)));
}

// The pixels 4-connected to the seed through its colour, by a plain search over pixel().
std::vector<bool> connectedTo(const plat::Bitmap& bm, int x, int y) {
    // The seed must lie inside the image, since neither this read nor its mark below checks it.
    // The mask leaves just the three colour bytes to compare.
    const int w = bm.width(), h = bm.height(), seed = bm.pixel(x, y) & 0xFFFFFF;
    std::vector<bool> in(std::size_t(w * h), false);
    std::vector<std::pair<int, int>> todo{{x, y}};
    // Pixels are marked when they are listed, not when they are taken out, so none is listed twice
    // however many neighbours reach it.
    in[std::size_t(y * w + x)] = true;
    while (!todo.empty()) {
        // Copied before pop_back(), which would leave a reference dangling.
        const auto [px, py] = todo.back();
        todo.pop_back();
        for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
            // The range tests stand first because the index and pixel() after them need a position
            // inside the image.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || in[std::size_t(ny * w + nx)] ||
                (bm.pixel(nx, ny) & 0xFFFFFF) != seed)
                continue;
            in[std::size_t(ny * w + nx)] = true;
            todo.emplace_back(nx, ny);
        }
    }
    return in;
}

TEST(SpanFill, FillsExactlyThePixelsConnectedToTheSeedWhateverTheShape) {
    constexpr int w = 41, h = 31;
    // In the serpentine, row 2 is black except at x 40 and row 6 except at x 0, so the fill has to
    // cross the whole width between them. In the diagonals case the seed (40, 30) has black
    // neighbours above and to the left and image edges on the other sides, so one pixel is filled
    // and the box is 40, 30, 41, 31.
    struct Case {
        std::string name;
        plat::PixelFormat format;
        int x, y;
        std::function<bool(int x, int y)> black;
    } cases[] = {
        // walls from alternate sides: the area turns back on itself along every row
        {"serpentine", plat::PixelFormat::pf24bit, 1, 1,
         [](int x, int y) { return y % 4 == 2 && ((y / 4) % 2 ? x > 0 : x < w - 1); }},
        {"comb from below", plat::PixelFormat::pf32bit, 20, 0, [](int x, int y) { return x % 3 == 1 && y > 2; }},
        {"ring and its hole", plat::PixelFormat::pf24bit, 0, 0,
         [](int x, int y) { return std::max(std::abs(x - 20), std::abs(y - 15)) == 8; }},
        {"inside the ring", plat::PixelFormat::pf24bit, 20, 15,
         [](int x, int y) { return std::max(std::abs(x - 20), std::abs(y - 15)) == 8; }},
        // diagonal neighbours do not join
        {"diagonals", plat::PixelFormat::pf32bit, 40, 30, [](int x, int y) { return (x + y) % 2 == 1; }},
        {"spiral", plat::PixelFormat::pf24bit, 20, 15,
         [](int x, int y) {
             const int d = std::max(std::abs(x - 20), std::abs(y - 15));
             return d % 2 == 0 && d > 0 && !(x == 20 - d + 1 && y <= 15 && y > 15 - d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Bitmap bm(w, h);
        bm.setPixelFormat(c.format);
        bm.fill(0xFFFFFF);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (c.black(x, y)) bm.setPixel(x, y, 0);
        ASSERT_EQ(bm.pixel(c.x, c.y) & 0xFFFFFF, 0xFFFFFF);
        // The connected set and the copy are both taken before spanFill() changes bm in place;
        // afterwards the seed's old colour could not be read from it.
        const std::vector<bool> in = connectedTo(bm, c.x, c.y);
        const plat::Bitmap before = bm;
        const plat::Rect box = spanFill(bm, c.x, c.y, 180);
        plat::Rect expected;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixels in the set must have the fill colour and the others must be unchanged.
                // The expected box grows by a 1 x 1 rectangle for each filled pixel, the first one
                // replacing the empty rectangle.
                const bool filled = in[std::size_t(y * w + x)];
                ASSERT_EQ(bm.pixel(x, y) & 0xFFFFFF, filled ? 180 : before.pixel(x, y) & 0xFFFFFF) << x << "," << y;
                if (filled)
                    expected = plat::isEmpty(expected) ? plat::Rect{x, y, x + 1, y + 1}
                                                       : plat::unite(expected, plat::Rect{x, y, x + 1, y + 1});
            }
        EXPECT_EQ(box, expected);
    }
}

TEST(SpanFill, FillsNothingOfItsOwnColourOrInOtherFormats) {
    plat::Bitmap bm(8, 4);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(180);
    // If the seed already has the fill colour, filled and unfilled pixels look the same, so the
    // result is an empty box.
    EXPECT_TRUE(plat::isEmpty(spanFill(bm, 2, 2, 180)));
    plat::Bitmap grey(8, 4);
    grey.setPixelFormat(plat::PixelFormat::pf8bit);
    grey.fill(0xFFFFFF);
    EXPECT_TRUE(plat::isEmpty(spanFill(grey, 2, 2, 180)));
    EXPECT_EQ(grey.pixel(2, 2) & 0xFFFFFF, 0xFFFFFF);
}

}  // namespace
