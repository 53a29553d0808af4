// The Merge and clip page in its dialogue: sources restored from its section, the rectangle
// dragged on the guide map through real mouse input, the guide map's content for one source
// and outlines for more, the raster size text, the contour extract saved with its section,
// and the Utilities rows that open it.
#include "raster_tools/p_mergePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "controls/i_forms.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_ini.h"
#include "platform/application.h"
#include "platform/testing/native_probe.h"
#include "raster_tools/p_bitmapPages.h"
#include "raster_tools/p_clipBox.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// Each test gets its own settings file and tiles folder. A section is filled first and the page
// then made from it; the tests read the page's fields directly, after running the events that its
// edits and mouse input raise.
class MergePageFormTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        std::filesystem::create_directories(root / "tiles");
        ini = std::make_unique<TQVini>(path("main.ini"));
    }
    // An 11 x 11 ESRI grid of a plane, 10 m cells, from (x1, y1).
    std::string tile(const std::string& name, double x1, double y1) {
        // The plane is z = 21.5 + 0.4x + 0.3y in map coordinates, not in each tile's own, so tiles
        // that share an edge agree along it: the tiles from x = 0 and x = 100 both hold 61.5 at
        // (100, 0).
        std::ostringstream s;
        s << "ncols 11\nnrows 11\nxllcenter " << x1 << "\nyllcenter " << y1 << "\ncellsize 10\n";
        // Rows go out from the highest y down, because the format puts the northern row first
        // while yllcenter names the lowest.
        for (int r = 10; r >= 0; --r) {
            for (int c = 0; c < 11; ++c) s << (c ? " " : "") << 21.5 + 0.4 * (x1 + c * 10) + 0.3 * (y1 + r * 10);
            s << "\n";
        }
        writeFileBytes(root / "tiles" / name, s.str());
        return (root / "tiles" / name).string();
    }
    // The origins run (0, 0), (100, 0), (0, 100), (100, 100). With nodes from 0 to 100 beyond each
    // origin, the four cover 0 to 200 both ways, with the centre at (100, 100).
    void fourTiles() {
        for (int i = 0; i < 4; ++i) tile("t" + std::to_string(i) + ".asc", (i % 2) * 100, (i / 2) * 100);
    }
    // A contour page of the folder's tiles, as the section names them, shown.
    TmergePage& contourPage(const std::string& files = "all") {
        // The section has to be filled before the page is made and shown, since the page restores
        // its sources from there.
        ini->writestring("3d extract", "as contours", "yes");
        ini->writestring("3d extract", "source directory", (root / "tiles").string());
        ini->writestring("3d extract", "files", files);
        auto* page = new TmergePage(ini.get(), mergeClass::terrain);
        // kept takes over the dialogue and drops one from an earlier call, so the returned
        // reference is for use only while this dialogue is kept.
        kept.reset(page->display());
        plat::Application::processEvents(50);
        return *page;
    }
    // The text put into the page's edit as typing changes it.
    static void type(TmergePage& page, TmergeEdit e, const std::string& text) {
        // The enum's value is the index into edits. An entry can be null, as spacing is on a
        // raster page, so the caller must name an edit that the page has.
        page.edits[static_cast<int>(e)]->setText(text);
        plat::Application::processEvents(10);
    }
    // The guide map's pixel at the map point.
    static int guidePixel(const TmergePage& page, double x, double y) {
        int px = 0, py = 0;
        page.guide.toPixel(x, y, px, py);
        return page.guidebm.pixel(px, py);
    }

    // Declared before kept and so destroyed after it: the page in the dialogue was handed a raw
    // pointer to this object.
    std::unique_ptr<TQVini> ini;
    std::unique_ptr<TqvDialogue> kept;
};

TEST_F(MergePageFormTest, SourcesNamedByTheSectionAreRestoredAndEnableThePage) {
    fourTiles();
    TmergePage& page = contourPage();
    EXPECT_EQ(page.mg.filelist.count(), 4);
    EXPECT_EQ(page.fileStr, "4 files found (*.asc)");
    EXPECT_TRUE(page.mg.asContours);
    ASSERT_NE(page.edits[static_cast<int>(TmergeEdit::spacing)], nullptr);
    EXPECT_TRUE(page.saveBut->enabled());
    EXPECT_TRUE(page.edits[0]->enabled());
    EXPECT_EQ(kept->caption(), "Merge and clip");

    // The raster class reads another section, "raster extract", which nothing has written in this
    // file. The page therefore starts without sources, with its edits and save button disabled,
    // although the tiles folder is full.
    TmergePage* grid = new TmergePage(ini.get(), mergeClass::raster);
    std::unique_ptr<TqvDialogue> other(grid->display());
    EXPECT_EQ(grid->fileStr, "No files found (*.tif)");
    EXPECT_FALSE(grid->saveBut->enabled());
    EXPECT_FALSE(grid->edits[0]->enabled());
    EXPECT_EQ(grid->edits[static_cast<int>(TmergeEdit::spacing)], nullptr);
}

TEST_F(MergePageFormTest, DraggingInsideMovesAndNearAnEdgeResizesButLeavesTheCorners) {
    fourTiles();
    TmergePage& page = contourPage();
    // 100 by 100 in the middle of ground 200 by 200 leaves the rectangle room to be dragged on the
    // guide map.
    type(page, TmergeEdit::width, "100");
    type(page, TmergeEdit::height, "100");
    // The redraw has to run before guide and selectBox are read, as the pixel positions below are
    // taken from them.
    page.invalidate();
    plat::Application::processEvents(50);
    ASSERT_TRUE(page.guide.drawsTiles);
    // A copy, because the drag changes the page's own rectangle. More than 20 pixels of width
    // keeps the press at the middle over 10 pixels from the left and right edges, so it moves the
    // box and does not resize it.
    const plat::Rect box = page.selectBox;
    ASSERT_GT(box.width(), 20);
    const std::string minX = page.edits[static_cast<int>(TmergeEdit::minX)]->gettext();
    const int midx = (box.left + box.right) / 2, midy = (box.top + box.bottom) / 2;

    plat::userDrags(page, midx, midy, midx + 20, midy);
    plat::Application::processEvents(50);
    // The centre starts at 100 and follows the mouse by 20 pixels of mpp map units each, while the
    // extent stays at 100.
    EXPECT_NEAR(page.mg.centrex, 100 + 20 * page.guide.mpp, 1e-6);
    EXPECT_NEAR(page.mg.extentx, 100, 1e-6);
    EXPECT_EQ(page.edits[static_cast<int>(TmergeEdit::centreX)]->gettext(), page.st.text(TmergeEdit::centreX));
    // The corner edit keeps its earlier text although the rectangle has moved; of the two, just
    // the centre's edit is rewritten.
    EXPECT_EQ(page.edits[static_cast<int>(TmergeEdit::minX)]->gettext(), minX);

    const plat::Rect moved = page.selectBox;
    const double centre = page.mg.centrex;
    // The right edge follows the mouse and the left one stays. The extent therefore grows by the
    // full 20 pixels and the centre shifts by half of that, 10.
    plat::userDrags(page, moved.right - 2, midy, moved.right + 18, midy);  // 2 pixels inside the edge
    plat::Application::processEvents(50);
    EXPECT_NEAR(page.mg.extentx, 100 + 20 * page.guide.mpp, 1e-6);
    EXPECT_NEAR(page.mg.centrex, centre + 10 * page.guide.mpp, 1e-6);
}

TEST_F(MergePageFormTest, OneSourceShowsItsContentOnTheGuideMapTwoOnlyOutlines) {
    tile("a.asc", 0, 0);
    tile("b.asc", 100, 0);
    TmergePage& page = contourPage("1");
    page.chooseSources((root / "tiles").string(), [] {
        TStringList one;
        one.add("a.asc");
        return one;
    }());
    EXPECT_TRUE(page.previewTiles);
    // The point (30, 70) is inside a.asc, which covers 0 to 100 both ways, and away from its
    // outline. A colour other than the faded background there can come only from the grid's
    // content.
    EXPECT_NE(guidePixel(page, 30, 70), fadedColour(dlgColour)) << "the grid is shaded inside its box";

    TStringList two;
    two.add("a.asc");
    two.add("b.asc");
    page.chooseSources((root / "tiles").string(), two);
    EXPECT_FALSE(page.previewTiles);
    // The two names are all that the folder holds, so a list picked by hand still counts as "all
    // files".
    EXPECT_TRUE(page.mg.allFiles);
    EXPECT_EQ(guidePixel(page, 30, 70), fadedColour(dlgColour));
}

TEST_F(MergePageFormTest, ARasterAtTheLimitReadsTooLargeAndCannotBeSaved) {
    saved(colourImage(100, 80), "tiles/photo.tif", 1000, 2000, 1);
    auto* page = new TmergePage(ini.get(), mergeClass::raster);
    kept.reset(page->display());
    TStringList one;
    one.add("photo.tif");
    page->chooseSources((root / "tiles").string(), one);
    EXPECT_EQ(page->pixelStr, "100 pixels x 80 pixels");
    EXPECT_TRUE(page->saveBut->enabled());
    // The limit is set to exactly this image's size, 100 x 80 pixels of 3 bytes or 24,000, so the
    // test fixes that reaching the limit is already too much.
    sharedBitman().maxSize = 100 * 80 * 3;
    // The width is the same 100 as before; typing it makes the page work out its size text again
    // under the new limit.
    type(*page, TmergeEdit::width, "100");
    EXPECT_EQ(page->pixelStr, "100 pixels x 80 pixels (too large)");
    EXPECT_FALSE(page->saveBut->enabled());
}

TEST_F(MergePageFormTest, SavingContoursWritesTheDrawingAndTheSection) {
    fourTiles();
    TmergePage& page = contourPage();
    type(page, TmergeEdit::spacing, "10");
    ASSERT_TRUE(page.saveTo(path("contours.dra")));
    TgobArray g;
    ASSERT_TRUE(readDra(g, path("contours.dra")));
    std::set<long> levels;
    // Heights are rounded to whole numbers so that a level stored with a tiny error still counts
    // once. The plane runs from 21.5 at (0, 0) to 161.5 at (200, 200), so a spacing of 10 gives
    // levels from 30 to 160.
    for (int i = 0; i < g.getcount(); ++i) levels.insert(std::lround(g.getItem(i)->z()));
    EXPECT_EQ(*levels.begin(), 30);
    EXPECT_EQ(*levels.rbegin(), 160);
    EXPECT_EQ(ini->readString("3d extract", "files", ""), "all");
    EXPECT_EQ(ini->readString("3d extract", "contour spacing", ""), "10");
    // No extent was typed: 200 is the ground of the four tiles together.
    EXPECT_EQ(ini->readString("3d extract", "extent x", ""), "200");

    page.selectTab(1);
    EXPECT_TRUE(page.previewShown());
    EXPECT_EQ(page.mg.bm.width(), page.imageBox.width());
    type(page, TmergeEdit::centreX, "90");
    EXPECT_FALSE(page.previewShown()) << "an edit goes back to the extent";
}

TEST_F(MergePageFormTest, TheUtilitiesRowsOpenThePage) {
    TbitmapPages pages;
    for (const int code : {1010, 1020, 1021, 4002, 4003}) EXPECT_TRUE(TbitmapPages::has(code)) << code;
    ASSERT_TRUE(pages.open(4003));
    ASSERT_TRUE(pages.open(1010));
    // The list is copied, so closing dialogues in the loop below cannot disturb the iteration. It
    // keeps the order of opening, 4003 first.
    const auto open = pages.openDialogues();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(dynamic_cast<TmergePage*>(open[0]->win())->group, "3d extract");
    EXPECT_EQ(dynamic_cast<TmergePage*>(open[1]->win())->group, "raster extract");
    for (TqvDialogue* d : open) d->close();
    plat::Application::processEvents(100);
}

// The percents a progress display is shown: the page's own while it previews, the engine's
// while it saves.
int percentOfSender(TObject* sender) {
    if (const auto* page = dynamic_cast<const TqvControl*>(sender)) return page->percent();
    if (const auto* engine = dynamic_cast<const TqvObject*>(sender)) return engine->percent();
    // For a sender of neither kind, a value that cannot be mistaken for -1, undetermined, or 0,
    // the end.
    return -100;
}

TEST_F(MergePageFormTest, TheMenusProgressDisplayFollowsThePreviewAndTheSave) {
    fourTiles();
    // TbitmapPages is given no settings file here, so the section goes into the shared settings
    // and not into the fixture's ini.
    TQVini& main = *settings();
    main.writestring("3d extract", "as contours", "yes");
    main.writestring("3d extract", "source directory", (root / "tiles").string());
    main.writestring("3d extract", "files", "all");
    TbitmapPages pages;
    std::vector<int> shown;
    pages.onPercent = [&shown](TObject* sender) { shown.push_back(percentOfSender(sender)); };
    ASSERT_TRUE(pages.open(4003));
    auto* page = dynamic_cast<TmergePage*>(pages.openDialogues().at(0)->win());
    ASSERT_NE(page, nullptr);
    plat::Application::processEvents(50);
    // Opening alone must report nothing; otherwise the first value checked below might not be the
    // preview's.
    ASSERT_TRUE(shown.empty());

    page->selectTab(1);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), -1) << "the preview starts undetermined";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int p) { return p > 0 && p < 100; }));
    EXPECT_EQ(shown.back(), 0);

    // Emptied so that the counts and the last value below belong to what follows the preview.
    shown.clear();
    type(*page, TmergeEdit::spacing, "10");
    ASSERT_TRUE(page->saveTo(path("contours.dra")));
    ASSERT_GE(shown.size(), 2u) << "the save reports through the menu's display";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int p) { return p > 0 && p < 100; }));
    EXPECT_EQ(shown.back(), 0);
    for (TqvDialogue* d : pages.openDialogues()) d->close();
    plat::Application::processEvents(100);
}

}  // namespace
