// Images beyond the image limit on the calibration page: the reduced view's blocks and
// colours, clicks through the preview landing on the file pixels shown under them at any
// zoom, methods 1 to 4 writing the calibration alone, method 5 stretching the file in bands,
// and what the stretches cannot read refused.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "gdal_check.h"
#include "platform/application.h"
#include "platform/event_hooks.h"
#include "platform/process.h"
#include "raster_tools/p_calibPage.h"
#include "raster_tools/p_reducedView.h"
#include "raster_tools_fixture.h"

namespace fs = std::filesystem;

namespace {

class CalibPageLargeTest : public RasterToolsTest {
protected:
    TcalibPage& pageOn(int method, const std::string& file) {
        auto* page = new TcalibPage(false);
        page->setOption(method);
        kept.reset(page->display());
        EXPECT_TRUE(page->openFile(file));
        plat::Application::processEvents(50);
        return *page;
    }
    // A click (press and release on one spot) on the preview as the window system sends it.
    static void click(TpreviewBox& preview, int x, int y) {
        plat::sendMouseMove(preview, x, y);
        plat::sendMouseButton(preview, plat::MouseButton::Left, true, x, y);
        plat::sendMouseButton(preview, plat::MouseButton::Left, false, x, y);
    }
    std::unique_ptr<TqvDialogue> kept;
};

TEST(ReducedViewTest, BlocksAreMultiplesOfEightThatKeepBothSidesWithinTheLimit) {
    struct Case {
        int w, h, factor;
    };
    for (const Case& c : {Case{1, 1, 8}, Case{6000, 6000, 8}, Case{16384, 100, 8}, Case{100, 16385, 16},
                          Case{40000, 3000, 24}, Case{200000, 200000, 104}, Case{3, 2147483647, 1048576}}) {
        const int f = TreducedView::factorFor(c.w, c.h);
        EXPECT_EQ(f, c.factor) << c.w << " x " << c.h;
        EXPECT_LE(TreducedView::shownSide(std::max(c.w, c.h), f), TreducedView::kReducedSide) << c.w << " x " << c.h;
    }
    EXPECT_EQ(TreducedView::shownSide(2147483647, 1048576), 2048);
    EXPECT_EQ(TreducedView::shownSide(17, 8), 3);
    TreducedView view;
    view.factor = 16;
    EXPECT_EQ(view.shownBox({17, 0, 33, 15}), (plat::Rect{1, 0, 3, 1}));
    EXPECT_EQ(view.shownBox({-20, -1, 0, 16}), (plat::Rect{-2, -1, 0, 1}));
    EXPECT_EQ(view.fileBox({1, 0, 3, 1}), (plat::Rect{16, 0, 48, 16}));
    view.factor = 1048576;  // a side within a block of 2^31: the last block's end held at 2^31 - 1
    EXPECT_EQ(view.fileBox({2047, 0, 2048, 2048}), (plat::Rect{2047 * 1048576, 0, INT_MAX, INT_MAX}));
}

TEST_F(CalibPageLargeTest, TheReducedViewShowsEachBlocksMeanColour) {
    // 20 x 12 pixels in blocks of 8: full blocks, and the right and bottom edges' part blocks
    plat::Bitmap colour = colourImage(20, 12);
    plat::Bitmap palette = paletteImage(20, 12);
    plat::Bitmap mono(20, 12);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.fill(0xFFFFFF);
    for (int x = 0; x < 20; ++x) mono.setPixel(x, 3, 0);  // one row of 8 black in the top blocks
    struct Case {
        const plat::Bitmap* image;
        const char* name;
    };
    for (const Case& c : {Case{&colour, "colour.tif"}, Case{&palette, "palette.bmp"}, Case{&mono, "mono.tif"}}) {
        const std::string file = saved(*c.image, c.name);
        TreducedView view;
        plat::Bitmap shown;
        ASSERT_TRUE(view.load(file, shown)) << view.err;
        EXPECT_EQ(view.factor, 8);
        ASSERT_EQ(shown.width(), 3) << c.name;
        ASSERT_EQ(shown.height(), 2) << c.name;
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                long long r = 0, g = 0, b = 0, n = 0;
                for (int y = 8 * by; y < std::min(12, 8 * by + 8); ++y)
                    for (int x = 8 * bx; x < std::min(20, 8 * bx + 8); ++x, ++n) {
                        const int p = c.image->pixel(x, y);
                        r += p & 0xFF, g += p >> 8 & 0xFF, b += p >> 16 & 0xFF;
                    }
                const int expected = int(r / n) | int(g / n) << 8 | int(b / n) << 16;
                EXPECT_EQ(shown.pixel(bx, by) & 0xFFFFFF, expected) << c.name << " block " << bx << ", " << by;
            }
    }
    TreducedView view;
    plat::Bitmap shown;
    EXPECT_FALSE(view.load(path("missing.tif"), shown));
    EXPECT_FALSE(view.err.empty());
}

// A click through the preview at the canvas pixel of a file pixel adds a method-6 point at
// that file pixel, the picture there and the magnifier about the point show the reduced
// blocks that hold them: on a
// monochrome file of 6,000 pixels a side, whose block row 62 (file rows 496 to 503) is half
// black, and on an image held whole.
TEST_F(CalibPageLargeTest, ClicksOnTheReducedViewLandOnTheFilePixelsShownThere) {
    const std::string large = largeMono(path("large.tif"), false);
    const std::string small = saved(colourImage(400, 200), "small.tif");
    struct Case {
        const std::string* file;
        int factor;
        double zoom;  // 0: as opened
        double fx, fy;
    };
    const Case cases[] = {{&large, 8, 0, 3000, 500},    {&large, 8, 0.125, 1234, 4321}, {&large, 8, 1, 3000, 500},
                          {&large, 8, 4, 2999.5, 503.5}, {&large, 8, 4, 5000, 497},     {&small, 1, 0, 200, 100},
                          {&small, 1, 4, 37.5, 150.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.file + " at zoom " + std::to_string(c.zoom) + ", pixel " + std::to_string(c.fx) + ", " +
                     std::to_string(c.fy));
        TcalibPage& page = pageOn(6, *c.file);
        ASSERT_EQ(page.shownFactor, c.factor);
        ASSERT_EQ(page.w, c.factor == 8 ? 6000 : 400);
        EXPECT_EQ(page.rawbm->width(), page.w / c.factor) << "not held whole";
        TpreviewBox& preview = *page.preview;
        if (c.zoom > 0) preview.GoToXY(c.fx, c.fy, c.zoom);
        plat::Application::processEvents(50);
        int x = 0, y = 0;
        preview.CanvasXY(c.fx, c.fy, x, y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < preview.canvasWidth() && y < preview.canvasHeight()) << x << ", " << y;
        if (c.factor == 8 && preview.zoom() >= 1) {
            const bool barBlock = int(c.fy) / 8 == 62;
            EXPECT_EQ(preview.canvas() ? preview.screenBitmap()->pixel(x, y) & 0xFFFFFF : -1,
                      barBlock ? 0x7F7F7F : 0xFFFFFF);
        }
        click(preview, x, y);
        ASSERT_EQ(page.pt.size(), 1u);
        const double within = 1 / preview.zoom();
        EXPECT_NEAR(page.pt[0].px, c.fx, within);
        EXPECT_NEAR(page.pt[0].py, c.fy, within);
        EXPECT_DOUBLE_EQ(page.pt[0].wy, page.h - page.pt[0].py) << "map positions in file pixels";
        if (c.factor == 8 && preview.zoom() >= 1) {
            // The magnifier, 8 times finer, about a point a quarter pixel above the block's
            // foot: 10 of its pixels up still in the bar's block, 10 down in the next.
            page.pt[0].py = 503.75;
            page.invalidate();
            plat::Bitmap painted(page.width(), page.height());
            page.renderTo(painted, false);
            const plat::Rect box = page.magnifierBox();
            const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            EXPECT_EQ(painted.pixel(cx + 10, cy - 10) & 0xFFFFFF, 0x7F7F7F);
            EXPECT_EQ(painted.pixel(cx + 10, cy + 10) & 0xFFFFFF, 0xFFFFFF);
        }
        page.pt.clear();
    }
}

// Methods 1 to 4 on a file beyond the limit write its world file from its full size and
// leave its pixels as they were; methods 5 and 6 stretch it into a TIFF in bands; a turned
// copy (method 3) and method 6 into a PNG, which hold the image whole, are refused with the
// reason and write nothing.
TEST_F(CalibPageLargeTest, TheMethodsOnAFileBeyondTheLimit) {
    const std::string large = largeImage("large.tif", 0, 0, 2);
    const auto bytes = fs::file_size(large);
    const auto stamp = fs::last_write_time(large);
    struct Case {
        int method;
        double mp, x1, y1;
    };
    // 1 to 3 as opened: the file's own calibration again; 4 with the extent typed
    for (const Case& c : {Case{1, 2, 0, 0}, Case{2, 2, 0, 0}, Case{3, 2, 0, 0}, Case{4, 0.5, 1000, 2000}}) {
        SCOPED_TRACE("method " + std::to_string(c.method));
        TcalibPage& page = pageOn(c.method, large);
        ASSERT_EQ(page.shownFactor, 8);
        if (c.method == 4) {
            for (const auto& [edit, text] : {std::pair{page.xEdit, "1000"}, {page.yEdit, "2000"}, {page.dEdit, "3000"}}) {
                edit->settext(text);
                page.typed(edit);
            }
        }
        ASSERT_TRUE(page.saveBut->visible());
        ASSERT_TRUE(page.saveCalibration());
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        ASSERT_TRUE(sharedBitman().calibrated(large, x1, y1, x2, y2, mp));
        EXPECT_NEAR(mp, c.mp, 1e-9);
        EXPECT_NEAR(x1, c.x1, 1e-6);
        EXPECT_NEAR(y1, c.y1, 1e-6);
        EXPECT_NEAR(x2, c.x1 + 6000 * c.mp, 1e-6) << "the full width";
        EXPECT_EQ(fs::file_size(large), bytes);
        EXPECT_EQ(fs::last_write_time(large), stamp) << "the pixels untouched";
    }

    // Method 5 as placed on an uncalibrated copy: its corners in file pixels, the stretch
    // moves the image by its margin alone.
    const std::string plain = path("plain.tif");
    ASSERT_TRUE(fs::copy_file(large, plain));
    TcalibPage& corners = pageOn(5, plain);
    ASSERT_TRUE(corners.saveFileBut->visible());
    {
        TreportRecorder recorder;
        EXPECT_FALSE(corners.saveModified(path("stretched.png")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, "too large") << "held whole for a PNG";
    }
    ASSERT_TRUE(corners.saveModified(path("stretched.tif")));
    plat::Bitmap part;
    ASSERT_TRUE(sharedBitman().GetAsBmp(part, path("stretched.tif"), plat::Rect{2995, 4995, 3005, 5005}));
    ASSERT_EQ(part.pixelFormat(), plat::PixelFormat::pf8bit);
    int wrong = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) wrong += part.scanLine(y)[x] != (2990 + x + 3 * (4990 + y)) % 251;
    EXPECT_EQ(wrong, 0);

    // Method 3 turning the image (B a pixel lower) holds it whole, and so does method 6 into
    // a PNG: refused with the reason, nothing written. Method 6 with two points clicked into a
    // TIFF stretches it in bands (shown in the image viewer once saved: not here).
    struct Refused {
        int method;
        const char* target;
        bool written;
    };
    const plat::ShellHook former = plat::setShellHook([](const plat::ShellRequest&) { return true; });
    for (const Refused& c : {Refused{3, "turned.tif", false}, Refused{6, "sheet.png", false}, Refused{6, "sheet.tif", true}}) {
        SCOPED_TRACE(std::string("method ") + std::to_string(c.method) + " into " + c.target);
        TcalibPage& page = pageOn(c.method, large);
        if (c.method == 3) {
            page.pt[1].py += 1;
            page.updateSaveButtons();
        } else {
            const plat::Rect area{0, 0, page.preview->canvasWidth(), page.preview->canvasHeight()};
            click(*page.preview, area.width() / 3, area.height() / 3);
            click(*page.preview, area.width() / 2, area.height() / 2);
            ASSERT_EQ(page.pt.size(), 2u);
        }
        ASSERT_TRUE(page.saveFileBut->visible() && page.saveFileBut->enabled());
        TreportRecorder recorder;
        EXPECT_EQ(page.saveModified(path(c.target)), c.written);
        EXPECT_EQ(fs::exists(path(c.target)), c.written);
        if (c.written) continue;
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("too large"), std::string::npos) << recorder.reports[0].text;
    }
    plat::setShellHook(former);

    const auto reads = gdalSweep(root, {"info large.tif", "info stretched.tif", "info sheet.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    EXPECT_DOUBLE_EQ(reads.at("large.tif").pixelWidth, 0.5);
    EXPECT_DOUBLE_EQ(reads.at("large.tif").left, 1000);
    EXPECT_DOUBLE_EQ(reads.at("large.tif").top, 2000 + 6000 * 0.5);
    const TgdalRead& s = reads.at("stretched.tif");
    EXPECT_EQ(s.width, 6010);
    EXPECT_EQ(s.height, 6010);
    EXPECT_DOUBLE_EQ(s.pixelWidth, 1);
    EXPECT_NEAR(s.left, -5, 1e-9);
    EXPECT_NEAR(s.top, 6005, 1e-9);
    // clicked points take their file pixels as map positions: the whole file at 1 m a pixel,
    // within a margin round it
    const TgdalRead& sheet = reads.at("sheet.tif");
    EXPECT_GE(sheet.width, 6000);
    EXPECT_LT(sheet.width, 6600);
    EXPECT_NEAR(sheet.pixelWidth, 1, 1e-6);
    EXPECT_LE(sheet.left, 0);
    EXPECT_GT(sheet.left, -300);
    EXPECT_GE(sheet.top, 6000);
    EXPECT_LT(sheet.top, 6300);
}

}  // namespace
