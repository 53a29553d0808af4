// The analysis pages headless over a map of their own: Intersect saving the common piece of
// two drawings with A's values and, on the live layer, its selected pieces back into it; the
// spatial page refusing set A's own file as set B and saving back all of both sets before a
// condition; the buffer page's type rules, "Append to live layer" for the whole live layer
// only, the save back to a selection and its preview's zone colours; the SQL page's condition colours, count and save;
// the simple criteria's boxes after the first draw; and their codes opening once registered.
#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "platform/application.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "shapely_cases.h"
#include "style/i_style.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecBufDlg.h"
#include "vector_tools/p_vecExtractDlg.h"
#include "vector_tools/p_vecIntersectDlg.h"
#include "vector_tools/p_vecSpatialDlg.h"

namespace {

class AnalysisDlgTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        vecActor().showDone = [] {};
    }
    void TearDown() override {
        plat::Application::processEvents(20);
        delete recent;  // the file buttons' store, made on first use
        recent = nullptr;
        VecActTest::TearDown();
    }
    static void open(TvecDlg& page, const std::string& file) {
        TStringList chosen;
        chosen.add(file);
        page.openBut->files.fname = file;
        page.frame.openSource(file, chosen);
        page.doClick(&page.frame);  // the page's enabled states after the load
    }
    static void choose(TvecDlg& page, TlistBox& list, int row) {
        list.setItemIndex(row);
        page.doClick(&list);
    }
    // Squares A (0..10) with values and B (5..15) with a column of its own, as drawings.
    void squares() {
        TgobArray a;
        a.addColumn("name", "", 1);
        add(a, 6, {rect(0, 0, 10, 10)}, 3, "field").setcol(0, "north");
        fileA = drawing("a.dra", a);
        TgobArray b;
        b.addColumn("owner", "", 1);
        add(b, 6, {rect(5, 0, 15, 10)}, 8, "farm").setcol(0, "Ann");
        fileB = drawing("b.dra", b);
    }
    std::string fileA, fileB;
};

}  // namespace

TEST_F(AnalysisDlgTest, IntersectSavesTheCommonPieceWithAsValues) {
    squares();
    auto* page = new TvecIntersect();
    page->display();
    EXPECT_FALSE(page->openBut2->enabled());
    EXPECT_FALSE(page->lb->enabled());
    open(*page, fileA);
    EXPECT_TRUE(page->openBut2->enabled());
    page->openBut2->files.fname = fileB;
    page->doClick(page->openBut2);
    ASSERT_TRUE(page->lb->enabled());
    EXPECT_EQ(page->lb->count(), 8);
    EXPECT_FALSE(page->saveBut->enabled());
    choose(*page, *page->lb, 7);  // "in both set "A" and set "B""
    EXPECT_TRUE(page->saveBut->enabled());
    // The piece chosen shows its pale red fill under a red "/" hatch.
    page->frame.redrawPreview();
    plat::Application::processEvents(50);
    const plat::Bitmap& shown = *page->preview->canvasBm();
    const TColor paleRed = Tos::FadeColour(255, 0xFFFFFF, 70), red = 255;
    int pale = 0, hatch = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            pale += shown.pixel(x, y) == paleRed;
            hatch += shown.pixel(x, y) == red;
        }
    EXPECT_GT(hatch, 0);
    EXPECT_GT(pale, hatch) << "the fill shows between the hatch lines";
    page->saveBut->files.fname = path("both.dra");
    page->doClick(page->saveBut);
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("both.dra")));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->getdata("name"), "north");
    EXPECT_EQ(back.getItem(0)->getdata("owner"), "Ann");
    EXPECT_EQ(back.getItem(0)->styleNumber, 3);
    EXPECT_NEAR(std::fabs(back.getItem(0)->area()), 50, 1e-6);
    page->dlg->close();
}

TEST_F(AnalysisDlgTest, IntersectOnTheLiveLayerSavesTheSelectedPiecesBack) {
    squares();
    site.live.addColumn("name", "", 1);
    add(site.live, 6, {rect(0, 0, 10, 10)}, 3, "field").setcol(0, "north");
    useLive = true;
    auto* page = new TvecIntersect();
    page->display();
    ASSERT_NE(page->saveLiveBut, nullptr);
    page->frame.openLive();
    page->doClick(&page->frame);
    page->openBut2->files.fname = fileB;
    page->doClick(page->openBut2);
    choose(*page, *page->lb, 3);  // "in set "A" but not in set "B""
    ASSERT_TRUE(page->saveLiveBut->enabled());
    page->saveLiveBut->onClick(page->saveLiveBut);  // closes and frees the page
    ASSERT_EQ(site.live.getcount(), 1);
    EXPECT_NEAR(std::fabs(site.live.getItem(0)->area()), 50, 1e-6);
    EXPECT_LE(site.live.getItem(0)->x2, 5 + 1e-9);
    EXPECT_EQ(site.live.getItem(0)->caption(), "field");
    EXPECT_EQ(site.live.getItem(0)->getdata("name"), "north");
}

TEST_F(AnalysisDlgTest, SpatialRefusesSetAsOwnFileAndSavesBackInPlaceOfItsSource) {
    squares();
    auto* page = new TvecSpatial();
    page->display();
    open(*page, fileA);
    page->openBut2->files.fname = fileB;
    page->doClick(page->openBut2);
    ASSERT_TRUE(page->state.ga2);
    EXPECT_TRUE(page->lb->enabled());
    {
        const TreportRecorder recorder;
        page->openBut2->files.fname = fileA;
        page->doClick(page->openBut2);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
    }
    EXPECT_EQ(page->state.ga2->getItem(0)->caption(), "farm");
    choose(*page, *page->lb, 4);  // ""A" within range of "B"": cleared until updated
    EXPECT_TRUE(page->rangeEdit->enabled());
    EXPECT_FALSE(page->updatebut->enabled());
    page->rangeEdit->settext("1");
    page->doClick(page->rangeEdit);
    EXPECT_TRUE(page->updatebut->enabled());
    page->doClick(page->updatebut);
    EXPECT_EQ(page->state.ga.getItem(0)->state, 3);
    page->dlg->close();

    add(site.live, 1, {{5, 5}}, 0, "spot");
    useLive = true;  // as the utilities manager sets it for the next dialog
    auto* live = new TvecSpatial();
    live->display();
    EXPECT_TRUE(live->saveBut->visible());
    live->frame.openLive();
    live->openBut2->files.fname = fileB;
    live->doClick(live->openBut2);
    live->saveLiveBut->onClick(live->saveLiveBut);
    ASSERT_EQ(site.live.getcount(), 2);
    EXPECT_EQ(site.live.getItem(0)->caption(), "spot");
    EXPECT_EQ(site.live.getItem(1)->caption(), "farm");
    plat::Application::processEvents(20);

    // Opened on the selection, the result takes the selection's place; the rest stays.
    add(site.live, 1, {{50, 50}}, 0, "far").state = 3;
    useLive = useSelect = true;
    auto* selection = new TvecSpatial();
    selection->display();
    selection->frame.openLive();
    selection->openBut2->files.fname = fileB;
    selection->doClick(selection->openBut2);
    choose(*selection, *selection->lb, 3);  // ""A" not in "B" polygons": the far point
    selection->saveLiveBut->onClick(selection->saveLiveBut);
    std::string captions;
    for (int i = 0; i < site.live.getcount(); ++i) captions += site.live.getItem(i)->caption() + ";";
    EXPECT_EQ(captions, "spot;farm;far;");
}

TEST_F(AnalysisDlgTest, BufferTypeRulesAndTheLiveDestinations) {
    add(site.live, 1, {{0, 0}}, 0, "kept");
    add(site.live, 1, {{100, 0}}).state = 3;
    useLive = true;
    auto* whole = new TvecBuf();
    whole->display();
    whole->frame.openLive();
    whole->doClick(&whole->frame);
    EXPECT_NE(whole->appendLiveBut, nullptr);
    const struct {
        int index;  // in the list of types: 0, 1, 3, 4
        bool merge, lines;
    } cases[] = {{3, false, false}, {1, true, true}, {2, true, true}, {0, false, true}};
    for (const auto& c : cases) {
        whole->typeBox->setItemIndex(c.index);
        whole->doClick(whole->typeBox);
        EXPECT_EQ(whole->mergeBox->enabled(), c.merge) << c.index;
        EXPECT_EQ(whole->lineBox->enabled(), c.lines) << c.index;
    }
    EXPECT_FALSE(whole->lineBox->checked());  // unticked by type 4
    whole->dlg->close();
    plat::Application::processEvents(20);

    useLive = useSelect = true;  // as the utilities manager sets them for the next dialog
    auto* selection = new TvecBuf();
    selection->display();
    selection->frame.openLive();
    selection->doClick(&selection->frame);
    EXPECT_EQ(selection->appendLiveBut, nullptr);
    selection->typeBox->setItemIndex(1);  // external buffers
    selection->doClick(selection->typeBox);
    selection->widEdit->settext("25");
    selection->doClick(selection->widEdit);
    const int zones = selection->state.gb.getcount();
    ASSERT_GT(zones, 0);
    selection->saveLiveBut->onClick(selection->saveLiveBut);
    ASSERT_EQ(site.live.getcount(), 1 + zones);
    EXPECT_EQ(site.live.getItem(0)->caption(), "kept");
    EXPECT_NEAR(site.live.getItem(1)->x2 - site.live.getItem(1)->x1, 50, 0.5);  // the typed width applied
}

TEST_F(AnalysisDlgTest, TheBufferPreviewDrawsLineZonesRedAndFillsPolygonZonesByStyle) {
    TgobArray g;
    add(g, 6, {rect(0, 0, 100, 100)});
    auto* page = new TvecBuf();
    page->display();
    open(*page, drawing("square.dra", g));  // internal zones, as lines
    ASSERT_GT(page->state.gb.getcount(), 0);
    const auto count = [&](auto&& colour) {
        page->frame.redrawPreview();
        plat::Application::processEvents(50);
        EXPECT_TRUE(styleman->isDefaultStyleDef());
        const plat::Bitmap& shown = *page->preview->canvasBm();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const TColor p = shown.pixel(x, y) & 0xFFFFFF;
                n += colour(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
            }
        return n;
    };
    // The tints lie over the source's pale yellow (255, 255, 220).
    const auto red = [](int r, int g, int b) { return r == 255 && g == 0 && b == 0; };
    const auto paleRed = [](int r, int g, int b) { return r == 255 && b < g && g < 255 && b > 150; };
    const auto paleGreen = [](int r, int g, int b) { return g > r && g > b && b > 150; };
    EXPECT_GT(count(red), 0);
    page->lineBox->setchecked(false);
    page->doClick(page->lineBox);
    ASSERT_GT(page->state.gb.getcount(), 0);
    EXPECT_EQ(count(red), 0);
    EXPECT_GT(count(paleRed), 0);  // style 0
    for (int i = 0; i < page->state.gb.getcount(); ++i) page->state.gb.getItem(i)->styleNumber = 1;
    EXPECT_EQ(count(paleRed), 0);
    EXPECT_GT(count(paleGreen), 0);
    page->dlg->close();
}

TEST_F(AnalysisDlgTest, TheSqlPageColoursItsConditionCountsAndSavesTheFound) {
    TgobArray g;
    g.addColumn("owner", "", 1);
    add(g, 6, {rect(0, 0, 200, 200)}, 0, "big").setcol(0, "Ann");
    add(g, 6, {rect(0, 0, 50, 50)}, 0, "small");
    const std::string source = drawing("plots.dra", g);
    auto* page = new TvecSQL();
    page->display();
    open(*page, source);
    EXPECT_EQ(page->attBox->text().find("selected"), std::string::npos);
    EXPECT_NE(page->attBox->text().find("owner"), std::string::npos);
    EXPECT_FALSE(page->state.hasSearched());  // no count shown before the first Apply
    page->critBox->setText("caption = \"big\"");
    EXPECT_FALSE(page->refreshBut->enabled());
    EXPECT_EQ(page->critBox->fontColour(), 0x000080);
    page->critBox->setText("area > 10000");
    EXPECT_TRUE(page->refreshBut->enabled());
    EXPECT_EQ(page->critBox->fontColour(), 0x008000);
    page->doClick(page->refreshBut);
    EXPECT_EQ(page->state.foundText(), "1 object found");
    page->saveBut->files.fname = path("found.dra");
    page->doClick(page->saveBut);
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("found.dra")));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->caption(), "big");
    page->dlg->close();
}

TEST_F(AnalysisDlgTest, ALinesOnlySourceEnablesOnlyTheLinesBoxAfterTheFirstDraw) {
    TgobArray g;
    add(g, 2, {{0, 0}, {100, 0}}, 10004);
    add(g, 2, {{0, 5}, {150, 5}}, 10002);
    const std::string source = drawing("lines.dra", g);
    auto* page = new TvecDelete();
    page->display();
    open(*page, source);
    plat::Application::processEvents(50);
    page->frame.redrawPreview();
    plat::Application::processEvents(50);
    EXPECT_FALSE(page->frame.loading);
    EXPECT_TRUE(page->boxes[1]->getenabled());
    for (const int k : {0, 2, 3}) EXPECT_FALSE(page->boxes[static_cast<std::size_t>(k)]->getenabled()) << k;
    ASSERT_EQ(page->lists[1]->count(), 2);
    EXPECT_EQ(page->lists[1]->item(0), "10002");
    page->lengthEdit->settext("100");
    page->doClick(page->lengthEdit);
    page->saveBut->files.fname = path("long.dra");
    page->doClick(page->saveBut);
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("long.dra")));
    ASSERT_EQ(back.getcount(), 1);
    EXPECT_EQ(back.getItem(0)->styleNumber, 10002);
    page->dlg->close();
}

TEST_F(AnalysisDlgTest, TheCodesOpenOnceThePagesAreRegistered) {
    TutilityMan man;
    const int codes[] = {82, 88, 89, 120, 160};
    for (const int code : codes) EXPECT_FALSE(man.opens(code)) << code;
    registerVecExtractDialogs();
    registerVecIntersectDialog();
    registerVecSpatialDialog();
    registerVecBufDialog();
    for (const int code : codes) EXPECT_TRUE(man.opens(code)) << code;
    for (const char* dialog : {"TvecDelete", "TvecSQL", "TvecIntersect", "TvecSpatial", "TvecBuf"})
        registerVecDialog(dialog, nullptr);
}
