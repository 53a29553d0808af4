// The page template preview: a template read into the preview's private project and drawn
// fitted into a pixel box, leaving the open project and the furniture manager's binding as
// they were; a template without map on a white page with its shadow; unreadable files.
#include "layout/p_pagePreview.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_rtfdata.h"
#include "layout/tests/page_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

// Templates are saved by the fixture's manager or written by hand, loaded into a TPagePreview and
// drawn on a bitmap filled with grey, so a pixel the preview did not touch still reads grey. load
// has to come before draw, and ppmm and pageBox are read after a draw, which works them out from
// the box it was given. The global furniture pointer is set to the manager for each test. The
// preview reads into a project of its own, which the tests compare with the open one.
constexpr TColor kGrey = 0x808080, kWhite = 0xFFFFFF;

class PagePreviewTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        furniture = &manager;
    }
    void TearDown() override {
        // The global pointer is cleared before the fixture goes, so it does not outlive the
        // manager it points to.
        furniture = nullptr;
        PageFixture::TearDown();
    }
    // A landscape A4 template of the fixture's page: a map box with collar type 4 and a
    // text, and the metadata title "Template".
    std::string mapTemplate() {
        TpageItem& box = *page->getItem(page->add(TpageItem::mapBox, 20, 20, 200, 150));
        // This also changes the open project: the new box becomes its map box and the metadata
        // gains a line, which is why the second test resets the metadata after calling it.
        project->mapBox = &box;
        box.collarData->collarType = 4;
        page->add(TpageItem::text, 230, 20, 50, 20);
        project->metadata.add("title=Template");
        const std::string file = path("map.QVpage");
        EXPECT_TRUE(manager.SaveBoxes(*page, file));
        return file;
    }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
    static plat::Bitmap canvasOf(int w, int h) {
        plat::Bitmap bm(w, h);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        plat::Canvas c(bm);
        c.setBrushColour(kGrey);
        c.fillRect({0, 0, w, h});
        return bm;
    }
    // The bitmaps have 32 bits a pixel; the top byte is masked off so that only the three colour
    // bytes are compared.
    static TColor at(const plat::Bitmap& bm, int x, int y) { return bm.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(PagePreviewTest, ALandscapeA4InA600By300BoxIsDrawnCentredAt300Over210) {
    const std::string fname = mapTemplate();
    TPagePreview preview;
    ASSERT_TRUE(preview.load(fname));
    double w = 0, h = 0;
    preview.getSize(w, h);
    EXPECT_DOUBLE_EQ(w, 297);
    EXPECT_DOUBLE_EQ(h, 210);
    plat::Bitmap bm = canvasOf(600, 300);
    {
        // The canvas lives in its own block and is finished with the bitmap before any pixel is
        // read.
        plat::Canvas c(bm);
        preview.draw(c, plat::Rect{0, 0, 600, 300});
    }
    // The smaller scale wins: 600 / 297 is about 2.02 and 300 / 210 about 1.43, so the height
    // decides.
    EXPECT_DOUBLE_EQ(preview.ppmm(), 300.0 / 210);
    // Half the page is 297 * 1.4286 / 2 = 212 pixels, laid out on both sides of the box's middle
    // at 300.
    EXPECT_EQ(preview.pageBox().left, 300 - 212);
    EXPECT_EQ(preview.pageBox().right, 300 + 212);
    EXPECT_EQ(at(bm, 40, 150), kGrey);  // beside the page
    EXPECT_EQ(at(bm, 300 + 200, 290), kWhite);
    ASSERT_EQ(preview.page().getcount(), 2);
    EXPECT_EQ(preview.page().getItem(0)->fType, TpageItem::mapBox);
    EXPECT_EQ(preview.privateProject().mapBox, preview.page().getItem(0));
    // The item is tied to the private project's map, not to the open one the template was saved
    // from.
    EXPECT_EQ(preview.page().getItem(0)->map, preview.privateProject().fmap);
}

TEST_F(PagePreviewTest, LoadingATemplateLeavesTheOpenProjectAndTheBindingAsTheyWere) {
    const std::string fname = mapTemplate();
    // The open project as the user has it now.
    project->metadata.clear();
    project->metadata.add("title=Open");
    // The collar type, title and view set here differ from the template's, so anything that leaked
    // out of the preview would show below.
    map->collar->collarType = 2;
    map->view->centrex = 1000;
    map->view->centrey = 2000;
    map->view->setscale(5000);
    TpageItem* openBox = project->mapBox;
    // load and draw work with the shared manager, so its binding to the open project is checked
    // afterwards.
    manager.proj = project.get();

    TPagePreview preview;
    ASSERT_TRUE(preview.load(fname));
    plat::Bitmap bm = canvasOf(300, 200);
    {
        plat::Canvas c(bm);
        preview.draw(c, plat::Rect{0, 0, 300, 200});
    }
    EXPECT_EQ(project->mapBox, openBox);
    EXPECT_EQ(project->metadata.count(), 1);
    EXPECT_EQ(project->metadata[0], "title=Open");
    EXPECT_EQ(map->collar->collarType, 2);
    EXPECT_EQ(map->view->centrex, 1000);
    EXPECT_EQ(map->view->centrey, 2000);
    EXPECT_EQ(map->view->scale(), 5000);
    EXPECT_EQ(manager.proj, project.get());
    EXPECT_EQ(project->page, page.get());
    EXPECT_EQ(preview.privateProject().fmap->collar->collarType, 4);
    const TStringList& metadata = preview.privateProject().metadata;
    // The title is searched for, because neither its place nor the number of lines is taken for
    // granted.
    bool titled = false;
    for (int i = 0; i < metadata.count(); ++i) titled = titled || metadata[i] == "title=Template";
    EXPECT_TRUE(titled);
    EXPECT_FALSE(printing);
}

TEST_F(PagePreviewTest, ATemplateWithoutMapDrawsItsItemsOnWhiteWithAShadow) {
    const std::string fname = file("text.QVpage",
                                   "[Page]\r\npaper width=100\r\npaper height=50\r\n\r\n"
                                   "[furniture 1]\r\ntype=blank\r\nleft mm=10\r\ntop mm=10\r\nwidth mm=30\r\n"
                                   "height mm=20\r\nopacity=100\r\npanel colour=blue\r\n");
    TPagePreview preview;
    ASSERT_TRUE(preview.load(fname));
    ASSERT_EQ(preview.page().getcount(), 1);
    EXPECT_EQ(preview.privateProject().mapBox, nullptr);
    plat::Bitmap bm = canvasOf(240, 140);
    {
        plat::Canvas c(bm);
        // The 100 by 50 mm page fills the 200 by 100 box exactly, so no margin is left and
        // millimetre 0 lies at pixel 20.
        preview.draw(c, plat::Rect{20, 20, 220, 120});  // 2 px a millimetre
    }
    EXPECT_EQ(preview.pageBox().left, 20);
    EXPECT_EQ(preview.pageBox().bottom, 120);
    // This is 90 mm across and 45 mm down, outside the panel, which ends at 40 and 30 mm.
    EXPECT_EQ(at(bm, 200, 110), kWhite);
    // The point is the panel's middle, 25 mm across and 20 mm down. Blue is the high byte of a
    // TColor, hence 0xFF0000.
    EXPECT_EQ(at(bm, 20 + 2 * 25, 20 + 2 * 20), 0xFF0000);  // the blue panel
    // The page ends at x = 220, so this is 4 pixels into the shadow and the next point, 16 pixels
    // out, is past it.
    EXPECT_NE(at(bm, 224, 70), kGrey);   // the shadow right of the page
    EXPECT_EQ(at(bm, 236, 70), kGrey);   // beyond its 12 pixels
}

TEST_F(PagePreviewTest, AMissingFileLeavesAnEmptyPageAndJunkDrawsWhatTheLoaderMade) {
    TPagePreview preview;
    EXPECT_FALSE(preview.load(path("missing.QVpage")));
    EXPECT_EQ(preview.page().getcount(), 0);
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once. The answer of load is not checked; only the drawing afterwards must not fail.
    preview.load(file("junk.QVpage", std::string("\0\xff[Page\x01", 8)));  // what the loader makes of it
    plat::Bitmap bm = canvasOf(60, 40);
    plat::Canvas c(bm);
    preview.draw(c, plat::Rect{0, 0, 60, 40});
    // A box without width or height has to be survived too.
    preview.draw(c, plat::Rect{0, 0, 0, 0});
}

}  // namespace
