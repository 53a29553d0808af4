// The page layout view: page millimetres to pixels, automatic legend heights, the map box's
// visible part and the new project.
#include "page_panel_fixture.h"

#include <filesystem>

#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_projman.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"

namespace {

using PageDrawTest = PagePanelTest;
// The map box's drawing, a suite of its own.
class PageMapBoxTest : public PagePanelTest {};

TEST_F(PageDrawTest, AtZoomOneTheSheetTakesItsMillimetresInScreenPixelsWithATenMillimetreBorder) {
    const double ppmm = os->screenPPMM();
    panel->setzoom(1);
    EXPECT_EQ(panel->zoom(), 1);
    EXPECT_EQ(panel->imagewidth(), roundEven(297 * ppmm));
    EXPECT_EQ(panel->imageheight(), roundEven(210 * ppmm));
    EXPECT_EQ(panel->margin, roundEven(10 * ppmm));
    // The page item as drawn: that wide, starting a border in from the picture's corner.
    EXPECT_EQ(page().screenBox.width(), roundEven(297 * ppmm));
    EXPECT_EQ(page().screenBox.height(), roundEven(210 * ppmm));
    EXPECT_EQ(page().screenBox.left - panel->rawOrigin().x, panel->margin);
    EXPECT_EQ(page().screenBox.top - panel->rawOrigin().y, panel->margin);
    EXPECT_DOUBLE_EQ(mapBox().fppmm, ppmm);
    panel->setzoom(2);
    EXPECT_EQ(page().screenBox.width(), roundEven(2 * (panel->margin + 297 * ppmm)) - 2 * panel->margin);
    EXPECT_DOUBLE_EQ(mapBox().fppmm, 2 * ppmm);
}

// The page size of the options, "page width" and "page height"; one that is no size takes
// the default, and the page still draws.
TEST_F(PageDrawTest, ThePageSizeComesFromTheOptions) {
    ASSERT_TRUE(os->options());
    const struct {
        const char* width;
        const char* height;
        double w, h;
    } cases[] = {{"420", "297", 420, 297}, {"abc", "0", 297, 210}, {"-5", "1e300", 297, 210}, {"nan", "inf", 297, 210}};
    for (const auto& c : cases) {
        Tos::WriteS(os->options(), "page width", c.width);
        Tos::WriteS(os->options(), "page height", c.height);
        auto other = std::make_unique<TpagePanel>(form.get());
        EXPECT_EQ(other->fwid, c.w) << c.width;
        EXPECT_EQ(other->fhei, c.h) << c.height;
        EXPECT_EQ(other->root->widthmm, c.w);
        other->setBounds(0, 0, 300, 200);
        other->setVisible(true);
        other->ZoomToExtent();
        EXPECT_EQ(other->imagewidth(), roundEven(c.w * os->screenPPMM()));
    }
}

TEST_F(PageDrawTest, ASheetPrintedFromAnOffsetStartsThere) {
    TpageItem& item = addItem(page(), TpageItem::blank, 100, 20, 50, 30);
    Tview sheet;
    sheet.setppmm(4);
    panel->pagewidth = 100;
    panel->pageheight = 210;
    struct {
        double offX, offY;
        plat::Rect box;
        bool onSheet;
    } cases[] = {
        {0, 0, {400, 80, 600, 200}, false},  // beyond a 100 mm sheet
        {100, 0, {0, 80, 200, 200}, true},   // starts at pixel 0
        {60, 10, {160, 40, 360, 160}, true},
        {150, 0, {-200, 80, 0, 200}, false},
    };
    {
        const TscopedValue<bool> raised(printing, true);
        for (const auto& c : cases) {
            panel->pageOffsetX = c.offX;
            panel->pageOffsetY = c.offY;
            panel->getScreenBoxes(sheet);
            EXPECT_EQ(item.screenBox, c.box) << c.offX;
            EXPECT_EQ(item.onScreen, c.onSheet) << c.offX;
            EXPECT_EQ(panel->pageBox, (plat::Rect{0, 0, 400, 840}));
            EXPECT_EQ(item.fppmm, 4);
        }
    }
    // The screen boxes back, as the print routines restore them.
    panel->getScreenBoxes(*panel->View());
    EXPECT_EQ(item.screenBox.left, roundEven((panel->margin + 100 * panel->fppmm) * panel->zoom()) + panel->rawOrigin().x);
}

TEST_F(PageDrawTest, AutomaticLegendHeights) {
    TpageItem& empty = addItem(page(), TpageItem::legend, 200, 20, 60, 30);
    empty.legData->option = "all";
    TpageItem& tall = addItem(page(), TpageItem::legend, 200, 60, 60, 30);
    loadStyles(*map->ssr, 40);
    tall.legData->ssr = map->ssr.get();
    tall.legData->option = "all";
    tall.legData->refresh();
    TpageItem& fixed = addItem(page(), TpageItem::legend, 200, 100, 60, 33);
    fixed.legData->autoHeight = false;
    Tstylesetrec oneStyle;
    loadStyles(oneStyle, 1);
    TpageItem& small = addItem(page(), TpageItem::legend, 200, 140, 60, 30);
    small.legData->ssr = &oneStyle;
    small.legData->option = "all";
    small.legData->fontsize = 1;
    small.legData->titlefontsize = 1;
    small.legData->refresh();
    panel->redraw();
    const double smallNatural = small.legData->NaturalHeightMM(*panel->canvas(), 60);
    ASSERT_GT(smallNatural, 0);
    ASSERT_LT(smallNatural, 10);
    EXPECT_EQ(small.heightmm, 10);  // a few millimetres: 10 mm
    EXPECT_EQ(empty.heightmm, 10);  // measures nothing: 10 mm
    EXPECT_EQ(fixed.heightmm, 33);
    const double natural = tall.legData->NaturalHeightMM(*panel->canvas(), 60);
    ASSERT_GT(natural, 50);
    EXPECT_DOUBLE_EQ(tall.heightmm, natural);
    tall.legData->maxHeightMM = 50;
    tall.topM = 2;
    tall.bottomM = 3;
    panel->redraw();
    EXPECT_EQ(tall.heightmm, 50);  // natural 80 and more: the maximum
    tall.legData->maxHeightMM = 0;
    panel->redraw();
    EXPECT_DOUBLE_EQ(tall.heightmm, natural + 5);
}

// The map box half scrolled away: only its visible part is drawn, centred on that part, and
// an "in view" legend lists the styles of the whole box.
TEST_F(PageMapBoxTest, APartlyScrolledMapBoxDrawsOnlyItsVisiblePart) {
    panel->setzoom(2);
    unitView();
    TpageItem& box = mapBox();
    // The box's left edge in the middle of the canvas.
    const double leftPx = box.actualLeft() * panel->fppmm + 150 / panel->zoom();
    panel->GoToXY(leftPx, (box.actualTop() + box.heightmm / 2) * panel->fppmm, 2);
    const plat::Rect sb = box.screenBox, vis = box.visibleBox;
    ASSERT_LT(vis.width(), sb.width());
    ASSERT_EQ(vis.left, sb.left);
    // Style 2 in the visible part, style 3 beyond the canvas, both inside the box.
    const double visibleX = 1000 - sb.width() / 2.0 + vis.width() / 2.0;
    addSquares({{visibleX - 5, 995, visibleX + 5, 1005, 2}, {1000 + sb.width() / 4.0, 995, 1000 + sb.width() / 4.0 + 10, 1005, 3}},
               "two.dra");
    TpageItem& legend = addItem(page(), TpageItem::legend, 5, 5, 40, 20);
    legend.legData->option = "in view";
    legend.layer = map->getitem(0);
    ViewRec before;
    map->view->saveView(before);
    draws.clear();
    panel->redraw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].box, (plat::Rect{0, 0, vis.width(), vis.height()}));
    EXPECT_EQ(box.bm.width(), vis.width());
    EXPECT_EQ(box.bm.height(), vis.height());
    const double mp = map->view->scale() / (box.fppmm * 1000);  // at the box's pixels
    EXPECT_NEAR(draws[0].centrex, 1000 + ((vis.left + vis.right) - (sb.left + sb.right)) / 2.0 * mp, 1e-6);
    EXPECT_NEAR(draws[0].centrey, 1000 - ((vis.top + vis.bottom) - (sb.top + sb.bottom)) / 2.0 * mp, 1e-6);
    // The visible square is drawn where it lies on the page.
    const int px = roundEven(vis.left + vis.width() / 2.0), py = middleY(sb);
    EXPECT_EQ(panel->imagebm()->pixel(px, py), 1002);
    // The map view as it was.
    EXPECT_TRUE(map->view->equalView(before));
    EXPECT_EQ(map->view->box, before.box);
    const TStringList& used = map->getitem(0)->styleLink->stylesUsed;
    EXPECT_GE(used.indexOf("2"), 0);
    EXPECT_GE(used.indexOf("3"), 0);
    // Without the legend the styles are not collected.
    legend.legData->option = "all";
    map->getitem(0)->styleLink->stylesUsed.clear();
    panel->redraw();
    EXPECT_EQ(map->getitem(0)->styleLink->stylesUsed.count(), 0);
}

TEST_F(PageMapBoxTest, AWhollyVisibleMapBoxDrawsAtItsWholeBox) {
    unitView();
    addSquares({{995, 995, 1005, 1005, 4}}, "one.dra");
    draws.clear();
    panel->redraw();
    const TpageItem& box = mapBox();
    ASSERT_EQ(box.visibleBox, box.screenBox);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].box, (plat::Rect{0, 0, box.screenBox.width(), box.screenBox.height()}));
    EXPECT_DOUBLE_EQ(draws[0].centrex, 1000);
    EXPECT_EQ(panel->imagebm()->pixel(middleX(box.screenBox), middleY(box.screenBox)), 1004);
    // Without the map: a hatched box, no map drawn.
    panel->showmap = false;
    draws.clear();
    panel->redraw();
    EXPECT_TRUE(draws.empty());
    EXPECT_NE(panel->imagebm()->pixel(middleX(box.screenBox), middleY(box.screenBox)), 1004);
}

TEST_F(PageMapBoxTest, AMapBoxWithoutScaleStaysBlankAndIsReportedOnce) {
    unitView();
    addSquares({{995, 995, 1005, 1005, 4}}, "one.dra");
    map->view->fscale = 0;
    draws.clear();
    TreportRecorder recorder;
    panel->redraw();
    panel->redraw();
    EXPECT_TRUE(draws.empty());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    const TpageItem& box = mapBox();
    EXPECT_NE(panel->imagebm()->pixel(middleX(box.screenBox), middleY(box.screenBox)), 1004);
    // Drawn again once it has a scale; a later blank is reported again.
    unitView();
    panel->redraw();
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(panel->imagebm()->pixel(middleX(box.screenBox), middleY(box.screenBox)), 1004);
    map->view->fscale = 0;
    panel->redraw();
    EXPECT_EQ(recorder.reports.size(), 2u);
}

TEST_F(PageDrawTest, ItemsMissingTheCanvasAreSkippedWithTheirSubtrees) {
    panel->setzoom(3);
    panel->GoToXY(0, 0, 3);  // the page's top-left corner in the middle of the canvas
    TpageItem& far = addItem(page(), TpageItem::blank, 250, 150, 20, 20);
    TpageItem& inside = addItem(far, TpageItem::blank, -250, -150, 20, 20);  // back on the canvas
    panel->redraw();
    EXPECT_FALSE(far.onScreen);
    EXPECT_EQ(far.bm.width(), 0);
    EXPECT_TRUE(inside.onScreen);   // on the canvas, but under an item that is not
    EXPECT_EQ(inside.bm.width(), 0);  // not drawn
    const TpageItem& near = addItem(page(), TpageItem::blank, 0, 0, 20, 20);
    panel->redraw();
    EXPECT_EQ(near.bm.width(), near.visibleBox.width());
}

TEST_F(PageDrawTest, DraftDrawsOutlinesOnly) {
    unitView();
    addSquares({{995, 995, 1005, 1005, 4}}, "one.dra");
    draws.clear();
    panel->draft = true;
    panel->redraw();
    panel->draft = false;
    EXPECT_TRUE(draws.empty());
    const TpageItem& box = mapBox();
    EXPECT_EQ(panel->imagebm()->pixel(middleX(box.screenBox), middleY(box.screenBox)), 0xFFFFFF);
    int outlined = 0;
    for (int y = box.screenBox.top; y < box.screenBox.bottom; ++y)
        outlined += panel->imagebm()->pixel(box.screenBox.left, y) != 0xFFFFFF;
    EXPECT_GT(outlined, box.screenBox.height() / 3);
}

// Printing: the map box's visible part of the sheet at the sheet's pixels, the map at the
// project's scale, white outside the box; the map view and the live layer given back.
TEST_F(PageMapBoxTest, PrintedTheMapBoxDrawsOntoTheSheet) {
    unitView();
    addSquares({{995, 995, 1005, 1005, 4}}, "one.dra");
    TpageItem& box = mapBox();
    ViewRec before;
    map->view->saveView(before);
    plat::Bitmap sheetBm;
    sheetBm.setSize(400, 840);
    plat::Canvas c(sheetBm);
    c.setBrushColour(0x00FF00);
    c.fillRect({0, 0, 400, 840});
    Tview sheet;
    sheet.setppmm(4);
    sheet.box = {0, 0, 400, 840};
    sheet.canvas = &c;
    sheet.bm = &sheetBm;
    panel->pagewidth = 100;
    panel->pageheight = 210;
    panel->pageOffsetX = 100;
    panel->pageOffsetY = 0;
    draws.clear();
    {
        const TscopedValue<bool> raised(printing, true);
        panel->DrawPage(sheet);
    }
    const plat::Rect sb = box.screenBox, vis = box.visibleBox;
    EXPECT_EQ(sb.left, roundEven((box.actualLeft() - 100) * 4));
    EXPECT_EQ(vis, (plat::Rect{std::max(sb.left, 0), sb.top, std::min(sb.right, 400), sb.bottom}));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].box, vis);
    EXPECT_EQ(sheetBm.pixel(0, 2), 0xFFFFFF);  // outside the map box: whitened
    EXPECT_TRUE(map->view->equalView(before));
    EXPECT_EQ(map->liveLayer->printCv, nullptr);
    EXPECT_EQ(map->liveLayer->basebm, nullptr);
    // The square at world (1000, 1000) lies at the whole box's centre, on this sheet.
    const int x = roundEven((sb.left + sb.right) / 2.0), y = roundEven((sb.top + sb.bottom) / 2.0);
    ASSERT_GT(x, 0);
    ASSERT_LT(x, 400);
    EXPECT_EQ(sheetBm.pixel(x, y), 1004);
    EXPECT_EQ(sheetBm.pixel(x, y - 40), 0xFFFFFF);
    panel->getScreenBoxes(*panel->View());
    EXPECT_EQ(box.fppmm, panel->fppmm * panel->zoom());
}

// A map far larger than its box, its polygons outlined, stops at the collar's inner edge on
// every side of the box: in the page's picture, on the screen the picture is repainted on
// (from the map box's own bitmap), and on a sheet printed (saved images, PDF files and
// prints render so). No pixel of its fill or outline lies over the collar or beyond the
// box, and its fill reaches the edge.
TEST_F(PageMapBoxTest, TheMapStaysWithinItsFrameOnEverySide) {
    unitView();
    const std::string styles = "[styles]\r\n7.type=polygon\r\n7.name=outlined\r\n7.fill.type=solid\r\n7.fill.colour=1004\r\n"
                               "7.fill.opacity=100\r\n7.line.type=solid\r\n7.line.width=3\r\n7.line.colour=1005\r\n";
    TQVini ini(std::vector<std::uint8_t>(styles.begin(), styles.end()));
    map->ssr->loadFromFile(ini);
    // Everything, and two strips whose outlines cross the whole box through its middle.
    addSquares({{-1e7, -1e7, 1e7, 1e7, 7}, {-1e7, 990, 1e7, 1010, 7}, {990, -1e7, 1010, 1e7, 7}}, "world.dra");
    const auto fourEdges = [](const plat::Bitmap& bm, const plat::Rect& outer, const plat::Rect& inner, const std::string& where) {
        ASSERT_LT(outer.left, inner.left) << where;
        ASSERT_LT(inner.right, outer.right) << where;
        const int mx = middleX(inner), my = middleY(inner);
        struct Edge {
            const char* name;
            int inside;    // the first pixel inside, counted from the edge
            int from, to;  // the pixels from beyond the box to the collar's inner edge
            bool across;   // along a row
        };
        const Edge edges[] = {
            {"left", inner.left + 1, outer.left - 3, inner.left - 1, true},
            {"right", inner.right - 2, inner.right + 1, outer.right + 2, true},
            {"top", inner.top + 1, outer.top - 3, inner.top - 1, false},
            {"bottom", inner.bottom - 2, inner.bottom + 1, outer.bottom + 2, false},
        };
        for (const Edge& e : edges) {
            const auto at = [&](int k) { return e.across ? bm.pixel(k, my) : bm.pixel(mx, k); };
            EXPECT_EQ(at(e.inside), 1004) << where << ": the fill inside the " << e.name << " edge";
            for (int k = std::max(e.from, 0); k <= e.to && k < (e.across ? bm.width() : bm.height()); ++k)
                ASSERT_TRUE(at(k) != 1004 && at(k) != 1005) << where << ": the map over the collar or beyond the box at the "
                                                            << e.name << " edge, pixel " << k;
        }
    };
    panel->redraw();
    const plat::Rect outer = mapBox().screenBox, inner = map->collar->innerrect;
    fourEdges(*panel->imagebm(), outer, inner, "in the page's picture");
    ASSERT_TRUE(panel->screenBitmap());
    panel->doRepaint(nullptr);
    fourEdges(*panel->screenBitmap(), outer, inner, "on screen");

    plat::Bitmap sheetBm;
    const int ppmm = 4;
    sheetBm.setSize(static_cast<int>(page().widthmm * ppmm), static_cast<int>(page().heightmm * ppmm));
    plat::Canvas c(sheetBm);
    c.setBrushColour(0xFFFFFF);
    c.fillRect({0, 0, sheetBm.width(), sheetBm.height()});
    Tview sheet;
    sheet.setppmm(ppmm);
    sheet.box = {0, 0, sheetBm.width(), sheetBm.height()};
    sheet.canvas = &c;
    sheet.bm = &sheetBm;
    panel->pagewidth = page().widthmm;
    panel->pageheight = page().heightmm;
    panel->pageOffsetX = panel->pageOffsetY = 0;
    {
        const TscopedValue<bool> raised(printing, true);
        panel->DrawPage(sheet);
    }
    fourEdges(sheetBm, mapBox().screenBox, map->collar->innerrect, "printed");
    // The screen, repainted after the sheet without a redraw, as before it.
    panel->getScreenBoxes(*panel->View());
    panel->doRepaint(nullptr);
    fourEdges(*panel->screenBitmap(), outer, inner, "on screen after a sheet");
}

TEST_F(PageMapBoxTest, TheLiveLayerIsGivenItsBitmapBackAfterTheMapBoxDraws) {
    unitView();
    plat::Bitmap theirs;
    map->liveLayer->basebm = &theirs;
    panel->redraw();
    EXPECT_EQ(map->liveLayer->basebm, &theirs);
    map->liveLayer->basebm = nullptr;
}

// One item drawn again: tinted, unless it is a direct child of the map box.
TEST_F(PageDrawTest, RedrawItemTintsButNotTheMapBoxsOwnChildren) {
    panel->showmap = false;
    TpageItem& onPage = addItem(page(), TpageItem::blank, 20, 20, 30, 30);
    TpageItem& onMap = addItem(mapBox(), TpageItem::blank, 100, 100, 30, 30);
    for (TpageItem* item : {&onPage, &onMap}) {
        item->colour = "red";
        item->tint = 100;
    }
    panel->redraw();
    const auto centre = [&](const TpageItem& item) {
        return panel->imagebm()->pixel(middleX(item.visibleBox), middleY(item.visibleBox));
    };
    EXPECT_EQ(centre(onPage), 0x0000FF);
    EXPECT_EQ(centre(onMap), 0x0000FF);  // the whole page: every tint
    for (TpageItem* item : {&onPage, &onMap}) item->colour = "blue";
    panel->redrawItem(onPage);
    panel->redrawItem(onMap);
    EXPECT_EQ(centre(onPage), 0xFF0000);
    EXPECT_EQ(centre(onMap), 0x0000FF);  // untouched: no tint for the map box's own children
}

TEST_F(PageDrawTest, TheNewProjectMakesThePageWithItsMapBox) {
    addItem(page(), TpageItem::text, 10, 10, 30, 10);
    addSquares({{995, 995, 1005, 1005, 4}}, "one.dra");
    panel->newProject();
    EXPECT_EQ(map->getcount(), 0);
    ASSERT_EQ(page().getcount(), 1);
    EXPECT_EQ(page().getItem(0)->fType, TpageItem::mapBox);
    EXPECT_EQ(own->mapBox, page().getItem(0));
    EXPECT_EQ(own->page, &page());
}

// The new project's style set is the application folder's default set, not the last
// project's; without that file it is empty.
TEST_F(PageDrawTest, TheNewProjectTakesTheDefaultStyleSet) {
    os->setAppDir((root / "app").string());
    ASSERT_GE(map->ssr->IndexOf(5), 0);  // the project before
    writeFileBytes(os->appDataDir() + "default styles.QVstyles", "[styles]\n2.type=polygon\n2.name=Woodland\n");
    panel->newProject();
    EXPECT_EQ(map->ssr->IndexOf(5), -1);
    ASSERT_EQ(map->ssr->getcount(), 1);
    EXPECT_EQ(map->ssr->getname(0), "Woodland");
    std::filesystem::remove(os->appDataDir() + "default styles.QVstyles");
    panel->newProject();
    EXPECT_EQ(map->ssr->getcount(), 0);
}

// The units and projection kept for new projects reach the new map after its defaults.
TEST_F(PageDrawTest, TheNewProjectTakesTheUnitsAndProjectionKeptForNewProjects) {
    TunitsRec kept;
    kept.LinearUnits = 53;
    TProjParams pp;
    pp.setdef("Transverse Mercator,lat=49,long=-2,easting=400000,northing=-100000,scaling=0.9996012717");
    panel->hooks.newProjectOptions = [&](Tmap& m) {
        m.units.assign(kept);
        m.LL->setP(pp);
    };
    panel->newProject();
    EXPECT_EQ(map->units.LinearUnits, 53);
    EXPECT_EQ(map->LL->getP().getdef(), pp.getdef());
}

}  // namespace
