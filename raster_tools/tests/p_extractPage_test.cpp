// The Merge and clip page's state: edits following each other, the drag of the rectangle,
// the summaries, the size check, the guide map's geometry and the settings section.
#include "raster_tools/p_extractPage.h"

#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "raster_tools/p_clipBox.h"
#include "raster_tools/p_extract.h"

namespace {

// Drives a TmergePageState the way a page would, with typed texts, drag steps and pane sizes, and
// checks its texts beside the numbers of the Tmerge it works on. The state is built on mg, so mg
// is declared first. SetUp changes mg directly and therefore ends with writeAll, which brings the
// texts into line. The starting rectangle runs from 400 to 600 and from 250 to 350, inside a union
// of 1000 x 600.
class MergePageTest : public FoundationTest {
protected:
    void SetUp() override {
        startOs();
        mg.centrex = 500, mg.centrey = 300, mg.extentx = 200, mg.extenty = 100;
        mg.minx = 0, mg.miny = 0, mg.maxx = 1000, mg.maxy = 600;
        mg.filelist.add("/tiles/a.asc");
        mg.filelist.add("/tiles/b.asc");
        st.writeAll();
    }
    Tmerge mg;
    TmergePageState st{mg};
};

TEST_F(MergePageTest, ACornerEditSetsCentreAndSizeAndTheOthersSetTheCorners) {
    EXPECT_EQ(st.text(TmergeEdit::minX), "400.00");
    EXPECT_EQ(st.text(TmergeEdit::maxY), "350.00");
    // The opposite corner stays put: 400 to 700 gives a width of 300 and a centre of 550.
    st.edited(TmergeEdit::maxX, "700");
    EXPECT_DOUBLE_EQ(mg.extentx, 300);
    EXPECT_DOUBLE_EQ(mg.centrex, 550);
    EXPECT_EQ(st.text(TmergeEdit::centreX), "550.00");
    EXPECT_EQ(st.text(TmergeEdit::width), "300.00");

    // A new centre keeps the height of 100, so the corners go 50 either side of 1000. That is past
    // the union's top of 600: an edit does not clamp.
    st.edited(TmergeEdit::centreY, "1000");
    EXPECT_EQ(st.text(TmergeEdit::minY), "950.00");
    EXPECT_EQ(st.text(TmergeEdit::maxY), "1,050.00");
    st.edited(TmergeEdit::maxY, st.text(TmergeEdit::maxY));  // read back with its separator
    EXPECT_DOUBLE_EQ(mg.extenty, 100);
    EXPECT_EQ(st.text(TmergeEdit::minX), "400.00");  // from centre 550, width 300

    st.edited(TmergeEdit::width, "wide");  // no number reads 0
    EXPECT_DOUBLE_EQ(mg.extentx, 0);
    EXPECT_EQ(st.text(TmergeEdit::minX), st.text(TmergeEdit::maxX));

    st.edited(TmergeEdit::spacing, "2.5");
    EXPECT_DOUBLE_EQ(mg.spacing, 2.5);
    st.edited(TmergeEdit::spacing, "x");
    EXPECT_DOUBLE_EQ(mg.spacing, 0);
}

TEST_F(MergePageTest, OnlyAHitOf512MovesEdgesResizeAndCornersCombine) {
    // hit combines edge bits, dx and dy are pixels with y growing downwards, and the doubles are
    // the rectangle expected. At 2 units a pixel, 10 and 4 mean 20 east and 8 south. A hit inside
    // shifts the centre to 520, 292; west moves the left edge alone, so the width falls to 180 and
    // the centre goes half as far, to 510. An edge bit wins over inside, and no bit changes
    // nothing.
    struct Case {
        int hit, dx, dy;
        double centrex, centrey, extentx, extenty;
    } cases[] = {
        {clipHit::inside, 10, 4, 520, 292, 200, 100},
        {clipHit::west, 10, 4, 510, 300, 180, 100},
        {clipHit::east, 10, 4, 510, 300, 220, 100},
        {clipHit::north, 10, 4, 500, 296, 200, 92},
        {clipHit::south, 10, 4, 500, 296, 200, 108},
        {clipHit::north | clipHit::east, 10, 4, 510, 296, 220, 92},
        {clipHit::inside | clipHit::west, 10, 4, 510, 300, 180, 100},
        {0, 10, 4, 500, 300, 200, 100},
    };
    for (const Case& c : cases) {
        mg.centrex = 500, mg.centrey = 300, mg.extentx = 200, mg.extenty = 100;
        // Without fresh texts the hit of 0 could be checked against the centre left by the case
        // before it.
        st.writeAll();
        st.drag(c.hit, c.dx, c.dy, 2.0);
        EXPECT_DOUBLE_EQ(mg.centrex, c.centrex) << c.hit;
        EXPECT_DOUBLE_EQ(mg.centrey, c.centrey) << c.hit;
        EXPECT_DOUBLE_EQ(mg.extentx, c.extentx) << c.hit;
        EXPECT_DOUBLE_EQ(mg.extenty, c.extenty) << c.hit;
        EXPECT_EQ(st.text(TmergeEdit::centreX), os->DoubleToStr(c.centrex, 2)) << c.hit;
        EXPECT_EQ(st.text(TmergeEdit::minX), "400.00") << "corners wait for the next edit";
    }
}

TEST_F(MergePageTest, TheGuideMapPutsTheUnionRightOfAndBelowItsCentre) {
    const TguideView view = st.guide(600, 400);
    ASSERT_TRUE(view.drawsTiles);
    // The pane keeps back 150 pixels each way, leaving 450 x 250. The larger of 1000 / 450 = 2.22
    // and 600 / 250 = 2.4 is taken, so that the union fits on both axes.
    EXPECT_DOUBLE_EQ(view.mpp, std::max(600.0 / 250, 1000.0 / 450));
    const plat::Rect u = view.box(mg.minx, mg.miny, mg.maxx, mg.maxy);
    // The middle is 50 pixels past the pane's own: 600 / 2 + 50 = 350, and 400 / 2 + 50 = 250
    // below.
    EXPECT_EQ((u.left + u.right) / 2, 350);
    EXPECT_EQ((u.top + u.bottom) / 2, 250);
    const plat::Rect sel = st.selectBox(view);
    // Half the width is rounded and then doubled: 100 / 2.4 = 41.7 gives 42 and so 84, where
    // rounding 200 / 2.4 at once would give 83.
    EXPECT_EQ(sel.width(), 2 * static_cast<int>(std::nearbyint(100 / view.mpp)));

    // A pane 150 wide has nothing left after the margin.
    EXPECT_FALSE(st.guide(150, 400).drawsTiles);
    EXPECT_FALSE(TmergePageState::nameShown(plat::Rect{0, 0, 50, 10}));
    EXPECT_TRUE(TmergePageState::nameShown(plat::Rect{0, 0, 51, 10}));
}

TEST_F(MergePageTest, SummariesCountTheSourcesAndARasterAtTheLimitIsTooLarge) {
    mg.ext = "asc";
    EXPECT_EQ(st.fileStr(), "2 files found (*.asc)");
    mg.filelist.clear();
    EXPECT_EQ(st.fileStr(), "No files found (*.asc)");
    mg.filelist.add("/tiles/a.asc");
    EXPECT_EQ(st.fileStr(), "1 file found (*.asc)");

    EXPECT_EQ(st.pixelStr(1e9), "") << "not a raster extract";
    mg.fileclass = mergeClass::raster;
    mg.mp = 0.5;  // 400 x 200 pixels, 240000 bytes
    // The limit is exclusive: 400 * 200 * 3 = 240000 bytes pass under 240001 and are too large at
    // 240000.
    EXPECT_EQ(st.pixelStr(240001), "400 pixels x 200 pixels");
    EXPECT_TRUE(st.sizeAllowed(240001));
    EXPECT_EQ(st.pixelStr(240000), "400 pixels x 200 pixels (too large)");
    EXPECT_FALSE(st.sizeAllowed(240000));
    mg.filelist.clear();
    EXPECT_FALSE(st.sizeAllowed(1e12)) << "without sources nothing is saved";
}

TEST_F(MergePageTest, TheSectionIsWhatTheEngineReadsBack) {
    mg.fileclass = mergeClass::terrain;
    mg.asContours = true;
    mg.spacing = 5;
    mg.ext = "asc";
    mg.dir = "/tiles/";
    mg.allFiles = false;
    TStringList lines;
    st.section(lines);
    EXPECT_EQ(lines.text(),
              "extract format=asc\r\nsource directory=/tiles/\r\ncentre x=500\r\ncentre y=300\r\nextent x=200\r\n"
              "extent y=100\r\ncontour spacing=5\r\nfiles=2\r\nfile 1=a.asc\r\nfile 2=b.asc\r\n");
    Tmerge back;
    back.fileclass = mergeClass::terrain;
    // The section has no line for the file class, so the reader's is set before init.
    back.init(lines);
    EXPECT_DOUBLE_EQ(back.centrex, 500);
    EXPECT_DOUBLE_EQ(back.extenty, 100);
    EXPECT_DOUBLE_EQ(back.spacing, 5);
    EXPECT_EQ(back.dir, "/tiles/");
    EXPECT_FALSE(back.allFiles);

    mg.allFiles = true;
    mg.asContours = false;
    // The same list is filled again, so section has to drop what it held; a spacing line left from
    // the first call would be found below.
    st.section(lines);
    EXPECT_EQ(lines.indexOf("files=all"), lines.count() - 1);
    EXPECT_EQ(Tos::IndexOfKey(&lines, "contour spacing"), -1);
}

}  // namespace
