// The map's draw loop: real pixels of layers straight, blended and masked, the click layer
// after screen and print draws, objects too small to draw, shadows and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "map_layer_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_captions.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_mask.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kMapWhite = 0xFFFFFF, kMapBlack = 0;

// A 100 x 100 view, one world unit a pixel, world (1000..1100, 1000..1100), the squares
// of the drawings moved there (away from what reads as latitude and longitude); style 5
// fills black, style 6 red, neither outlined.
class MapDrawTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        loadMapStyles({"5.type=polygon", "5.fill.type=solid", "5.fill.colour=0", "5.fill.opacity=100",
                       "5.line.type=none", "6.type=polygon", "6.fill.type=solid", "6.fill.colour=255",
                       "6.fill.opacity=100", "6.line.type=none"});
        screen = plat::Bitmap(100, 100);
        screen.setPixelFormat(plat::PixelFormat::pf24bit);
        screen.fill(kMapWhite);
        canvas = std::make_unique<plat::Canvas>(screen);
        Tview& view = *map->view;
        view.box = {0, 0, 100, 100};
        view.canvas = canvas.get();
        view.bm = &screen;
        view.setppmm(4);
        view.setmp(1);
        view.centrex = view.centrey = 1050;
        shift = 1000;
    }
    void TearDown() override {
        map->view->canvas = nullptr;
        canvas.reset();
        freeRenderMan();
        LayerTest::TearDown();
    }
    // A layer of one square over the whole view.
    Tlayer& cover(const std::string& name, int style = 5) {
        return *map->addLayer("", drawing(name, {{-10, -10, 120, style}}));
    }
    int at(int x, int y) const { return screen.pixel(x, y); }
    std::vector<int> pixels() const {
        std::vector<int> all;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) all.push_back(at(x, y));
        return all;
    }
    plat::Bitmap screen;
    std::unique_ptr<plat::Canvas> canvas;
};

TEST_F(MapDrawTest, AnOpaqueLayerDrawsStraightAndALessOpaqueOneBlends) {
    Tlayer& lay = cover("a.dra");
    map->Draw();
    EXPECT_EQ(at(50, 50), kMapBlack);
    lay.opacity = 99;
    map->Draw();
    const int red = at(50, 50) & 255;
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 8);
    lay.opacity = 0;
    map->Draw();
    EXPECT_EQ(at(50, 50), kMapWhite);
}

// Fill and line colours by data draw the very pixels that the same colours, written in each
// object's own style, draw.
TEST_F(MapDrawTest, ColoursByDataDrawAsTheSameColoursInTheObjectsStyles) {
    const auto style = [](int n, const std::string& fill, const std::string& line) {
        const std::string k = std::to_string(n) + ".";
        return std::vector<std::string>{k + "type=polygon", k + "fill.type=solid", k + "fill.colour=" + fill,
                                        k + "fill.opacity=100", k + "line.colour=" + line, k + "line.width=0.5"};
    };
    loadMapStyles(style(5, "0", "0"));
    const std::vector<std::string> pops = {"0", "30", "70", "100", "many"};
    std::vector<Tsquare> squares;
    for (std::size_t i = 0; i < pops.size(); ++i) squares.push_back({5 + 18.0 * double(i), 40, 15, 5, "", "", {pops[i]}});
    Tlayer& byData = *map->addLayer("", drawing("pop.dra", squares, {"pop"}));
    byData.styleLink->setProperty("modify fill",
                                  "simple,min colour=white,min data=0,max colour=black:50,max data=100,data=pop");
    byData.styleLink->setProperty("modify line colour",
                                  "simple,min colour=red,min data=0,max colour=blue,max data=100,data=pop");
    map->Draw();
    const std::vector<int> modified = pixels();
    const int pop30 = at(12 + 18, 52), pop100 = at(12 + 3 * 18, 52);
    EXPECT_TRUE(pop30 != kMapWhite && pop30 != kMapBlack && pop30 != pop100) << std::hex << pop30 << " " << pop100;

    std::vector<std::string> lines;
    TgobArray& g = *byData.drawingOf(0);
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& ob = *g.getItem(i);
        const std::vector<std::string> own = style(100 + i, std::to_string(byData.styleLink->fmods[0]->getColour(ob)),
                                                   std::to_string(byData.styleLink->fmods[2]->getColour(ob)));
        lines.insert(lines.end(), own.begin(), own.end());
        squares[static_cast<std::size_t>(i)].style = 100 + i;
    }
    loadMapStyles(lines);
    byData.hidden = true;
    map->addLayer("", drawing("own.dra", squares, {"pop"}));
    screen.fill(kMapWhite);
    map->Draw();
    EXPECT_EQ(pixels(), modified);
}

TEST_F(MapDrawTest, LayersDrawBottomFirstOnTheBackground) {
    map->backgroundColour = 0x00FF00;
    map->addLayer("", drawing("left.dra", {{0, 0, 50, 6}}));
    map->addLayer("", drawing("over.dra", {{25, 0, 50, 5}}));
    map->Draw();
    EXPECT_EQ(at(10, 50), 255);
    EXPECT_EQ(at(40, 50), kMapBlack);
    EXPECT_EQ(at(90, 50), 0x00FF00);
}

TEST_F(MapDrawTest, AMaskOfFullTintsWithoutGreyIsNotUsed) {
    Tlayer& lay = cover("a.dra");
    const std::string left = drawing("left.dra", {{0, 0, 50}});
    Tmask& mask = lay.getMask();
    mask.setname(left);
    map->Draw();
    EXPECT_EQ(at(25, 50), kMapBlack);
    EXPECT_EQ(at(75, 50), kMapBlack);
    mask.insideTint = 0;  // inside (world x below 1050) goes white
    map->Draw();
    EXPECT_EQ(at(25, 50), kMapWhite);
    EXPECT_EQ(at(75, 50), kMapBlack);
}

TEST_F(MapDrawTest, AHiddenClickLayerIsDroppedAfterAScreenDrawOnly) {
    Tlayer& lay = cover("a.dra");
    lay.hidden = true;
    map->setClickLayer(&lay);
    int changed = 0;
    map->onClickLayerChanged = [&](TObject*) { ++changed; };
    map->Draw(*map->view);
    EXPECT_EQ(map->clickLayer(), &lay);
    EXPECT_EQ(changed, 0);
    map->Draw();
    EXPECT_EQ(map->clickLayer(), nullptr);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(at(50, 50), kMapWhite);
}

TEST_F(MapDrawTest, APolygonOfThreeScreenPointsIsNeitherDrawnNorLabelled) {
    // A sliver 0.2 pixels wide: its corners fall on three pixels, one repeated.
    TgobArray g;
    g.getItem(g.add(6, ring(1010, 1010, 20)))->setCaption("big");
    Tgob& sliver =
        *g.getItem(g.add(6, Txyvalues{{1040, 1040}, {1040, 1050}, {1040.2, 1050}, {1040.2, 1040}, {1040, 1040}}));
    sliver.setCaption("sliver");
    for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->styleNumber = 5;
    ASSERT_TRUE(TwriteDra().write(g, path("thin.dra")));
    Tlayer& lay = *map->addLayer("", path("thin.dra"));
    map->Draw();
    ASSERT_EQ(map->visiblepolys.size(), 1u);
    EXPECT_EQ(map->visiblepolys.front(), lay.getitem(0)->dra->getItem(0));
    for (const TcaptionRec& label : map->captions->captions) EXPECT_EQ(label.index, 0);
    EXPECT_EQ(at(40, 55), kMapWhite);
}

// The labels after a draw are those of the last layer that drew objects: its own when its
// label option shows them, none when it shows none, hidden at the scale too.
TEST_F(MapDrawTest, TheLabelsOfADrawAreTheLastDrawnLayersOnesOrNone) {
    map->addLayer("", drawing("first.dra", {{10, 10, 30, 5, "first"}}));
    Tlayer& last = *map->addLayer("", drawing("last.dra", {{50, 50, 30, 6, "last"}, {10, 60, 20, 6, "other"}}));
    struct Case {
        const char* option;
        bool hidden;
        std::size_t labels;
    };
    for (const Case& c : {Case{"default", false, 2}, Case{"none", false, 0}, Case{"default", true, 0}}) {
        SCOPED_TRACE(std::string(c.option) + (c.hidden ? " hidden" : ""));
        last.styleLink->setProperty("label option", c.option);
        last.styleLink->labelHidden = c.hidden;
        map->Draw();
        EXPECT_EQ(map->captions->captions.size(), c.labels);
        EXPECT_EQ(at(52, 22), 0x0000FF);  // the layer drew its objects all the same
    }
}

// The list of drawn objects is sized to the objects to come: a draw of many labelled layers
// must not grow it past need at every layer (it doubled at each, out of memory by some 40).
TEST_F(MapDrawTest, ADrawOfManyLabelledLayersLabelsTheLastOne) {
    constexpr int kLayers = 48;
    for (int i = 0; i < kLayers; ++i)
        map->addLayer("", drawing("l" + std::to_string(i) + ".dra", {{10, 10, 30, 5, "n" + std::to_string(i)}}))
            ->styleLink->setProperty("label option", "default");
    map->Draw();
    ASSERT_EQ(map->captions->captions.size(), 1u);
    EXPECT_EQ(at(12, 88), kMapBlack);
}

TEST_F(MapDrawTest, ALatLongLayerDrawsItsCopyInTheMapsSystem) {
    map->addLayer("", drawing("grid.dra", {{0, 0, 1}}));
    shift = 0;
    Tlayer& degrees = *map->addLayer("", drawing("degrees.dra", {{-2, 52, 0.001}}));
    ASSERT_TRUE(degrees.isLL);
    ASSERT_TRUE(map->LL->isUK());
    Tview& view = *map->view;
    view.centrex = (degrees.x1a + degrees.x2a) / 2;
    view.centrey = (degrees.y1a + degrees.y2a) / 2;
    map->Draw();
    ASSERT_EQ(map->visiblepolys.size(), 1u);
    const Tgob& drawn = *map->visiblepolys.front();
    EXPECT_EQ(drawn.g, degrees.getitem(0)->gXY.get());
    EXPECT_NEAR(drawn.x1, degrees.x1a, 1e-6);
    EXPECT_GT(drawn.x2 - drawn.x1, 50);  // a thousandth of a degree is some 70 m
    EXPECT_EQ(at(50, 50), kMapBlack);
}

TEST_F(MapDrawTest, AGroundHeightBuildingOfTwoMetresAPixelCastsTooShortAShadow) {
    EXPECT_DOUBLE_EQ(shadowPixels(0, 45, 2), 2.5);
    EXPECT_LT(shadowPixels(0, 45, 2), 4);
    EXPECT_DOUBLE_EQ(shadowPixels(10, 45, 1), 10);
    EXPECT_NEAR(shadowPixels(1, 0, 1), 1000, 1e-6);
}

TEST_F(MapDrawTest, GmlBuildingsCastShadowsOfFourPixelsOrMore) {
    loadMapStyles({"21.type=polygon", "21.fill.type=solid", "21.fill.colour=16777215", "21.fill.opacity=100",
                   "21.line.type=none"});
    Tlayer& lay = *map->addLayer("", drawing("houses.dra", {{40, 40, 10, 21}}));
    lay.fileType = 73;  // as a GML layer
    map->withGMLshadows = true;
    Tgob& house = *lay.getitem(0)->dra->getItem(0);
    house.setZ(20);  // 20 pixels long at one unit a pixel, toward the top right
    map->Draw();
    const int grey = at(50, 45) & 255;
    EXPECT_GT(grey, 150);
    EXPECT_LT(grey, 230);
    EXPECT_EQ(at(45, 55), kMapWhite);  // the footprint itself
    EXPECT_EQ(at(30, 70), kMapWhite);
    house.setZ(0);  // 5 units: 2.5 pixels at 2 units a pixel
    map->view->setmp(2);
    map->Draw();
    for (int x = 40; x < 60; ++x)
        for (int y = 40; y < 60; ++y) ASSERT_EQ(at(x, y), kMapWhite) << x << ", " << y;
}

TEST_F(MapDrawTest, ATextOfAnOddVerticalJustificationIsDrawnAndKeptWithZero) {
    loadMapStyles({"30001.type=text", "30001.text.colour=black"});
    TgobArray g;
    for (double y : {1010, 1040, 1070}) {
        Tgob& text = *g.getItem(g.add(20, Txyvalues{{1010, y}}));
        text.styleNumber = 30001;
        text.setCaption("Mill");
        text.setTextheight(8);
    }
    ASSERT_TRUE(TwriteDra().write(g, path("texts.dra")));
    Tlayer& lay = *map->addLayer("", path("texts.dra"));
    TgobArray& drawn = *lay.getitem(0)->dra;  // the drawing file keeps no vertical justification
    for (int i = 0; i < 3; ++i) drawn.getItem(i)->setVjustify(std::vector<int>{300, 100, 500}[i]);
    map->Draw();
    EXPECT_EQ((std::vector<int>{drawn.getItem(0)->vjustify(), drawn.getItem(1)->vjustify(), drawn.getItem(2)->vjustify()}),
              (std::vector<int>{0, 100, 500}));
    int inked = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) inked += at(x, y) != kMapWhite;
    EXPECT_GT(inked, 0);
}

TEST_F(MapDrawTest, APartialRedrawRepaintsItsBoxOnly) {
    Tlayer& lay = cover("a.dra");
    map->Draw();
    lay.getitem(0)->dra->getItem(0)->styleNumber = 6;
    const plat::Rect redrawn = map->Draw(*map->view, 1000, 1000, 1020, 1020);
    map->Draw();  // the whole map again
    EXPECT_EQ(redrawn, (plat::Rect{0, 80, 20, 100}));
}

TEST_F(MapDrawTest, LayersOutsideTheViewOrTheirScalesAreNotTouched) {
    Tlayer& far = *map->addLayer("", drawing("far.dra", {{500, 500, 10}}));
    Tlayer& small = cover("a.dra");
    small.dropout = 500;
    map->view->setscale(1000);
    map->view->setmp(1);
    map->Draw();
    EXPECT_TRUE(map->visiblepolys.empty());
    EXPECT_EQ(far.getcount(), 1);
    EXPECT_EQ(at(50, 50), kMapWhite);
}

TEST_F(MapDrawTest, DrawingFailuresAreReportedOnceADraw) {
    loadMapStyles({"20001.type=point", "20001.symbol.size=2"});
    for (const char* name : {"a.dra", "b.dra"}) {
        TgobArray g;
        for (int i = 0; i < 3; ++i) g.getItem(g.addPoint(1012 + 10 * i, 1012))->styleNumber = 20001;
        ASSERT_TRUE(TwriteDra().write(g, path(name)));
        map->addLayer("", path(name));
    }
    makeRenderMan();  // before the plotter is replaced: the renderer sets its own
    auto former = styleman->onSymbolDraw;
    styleman->onSymbolDraw = [](TsymbolDraw&) { throw std::runtime_error("symbol"); };
    TreportRecorder reports;
    map->Draw();
    EXPECT_EQ(reports.reports.size(), 1u);
    map->Draw();
    styleman->onSymbolDraw = former;
    EXPECT_EQ(reports.reports.size(), 2u);
    EXPECT_TRUE(map->lastDrawFailures.empty());  // the drawers caught them: no file failed
}

}  // namespace
