// The furniture manager: the sections of page items written and read back, older keys and
// projects, the map box's defaults and collar, legends connected to their layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "furniture/i_scalebar.h"
#include "layout/p_furniture.h"
#include "layout/tests/page_fixture.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

// Takes page items through the manager in both directions: doSaveFurniture and saveToList turn
// them into key lines, loadItem and doNeedFurniture turn key lines back into items. The helpers
// join the two halves, written() going from page to store, itemFrom() from lines to item and
// saveAndLoad() through a project file. The page, project, map and manager come from the fixture
// and are shared within a test, so a test that reads back what it wrote clears the page first or
// lets the project load replace its contents.
class FurnitureTest : public PageTest {
protected:
    // The sections the manager writes, as a store.
    std::unique_ptr<TQVini> written() {
        TStringList list;
        manager.doSaveFurniture(list);
        return std::make_unique<TQVini>(list);
    }
    // The lines of one section of a store.
    static std::vector<std::string> linesOf(TQVini& ini, const std::string& section) {
        TStringList list;
        ini.ReadSectionValues(section, list);
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // A new item of the page's from lines.
    TpageItem& itemFrom(const std::vector<std::string>& lines) {
        TStringList list;
        // loadItem finds its keys by section name, so this header must match the name passed
        // below; callers give just the key lines.
        list.add("[furniture 1]");
        for (const std::string& line : lines) list.add(line);
        TQVini ini(list);
        TpageItem* item = manager.loadItem("furniture 1", ini);
        EXPECT_NE(item, nullptr);
        return *item;
    }
    // Saves the project and loads it again onto the page.
    void saveAndLoad(const std::string& name) {
        // ASSERT returns from this helper alone, so after a failed save the load is skipped while
        // the calling test runs on.
        ASSERT_TRUE(project->saveToFile(path(name)));
        ASSERT_TRUE(project->loadFromFile(page.get(), path(name), false));
    }
    // Every section of the furniture, in order.
    std::vector<std::vector<std::string>> allSections() {
        std::unique_ptr<TQVini> ini = written();
        std::vector<std::vector<std::string>> sections;
        // Sections are numbered from 1 without gaps, and the first missing number ends the walk.
        for (int n = 1; ini->sectionExists("furniture " + std::to_string(n)); ++n)
            sections.push_back(linesOf(*ini, "furniture " + std::to_string(n)));
        return sections;
    }

    TreportRecorder reports;
};

TEST_F(FurnitureTest, TypesHaveTheirNamesAndWords) {
    struct Case {
        int code;
        std::string name, word;
    };
    // typeName and shortname answer differently: types 2 and 8 have a word but an empty name, and
    // unknown codes such as 12 and -1 get two empty strings.
    const Case cases[] = {{2, "", "blank"},        {3, "Map", "map"},   {4, "Rich text (RTF)", "rtf"},
                          {5, "North point", "north"}, {6, "Scale bar", "scale bar"}, {7, "Text", "text"},
                          {8, "", "emf"},          {9, "Page", "page"}, {10, "Legend", "legend"},
                          {11, "Image", "image"},  {14, "Location map", "location"}, {15, "Word document", "word"},
                          {12, "", ""},            {-1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tfurniture::typeName(c.code), c.name) << c.code;
        EXPECT_EQ(Tfurniture::shortname(c.code), c.word) << c.code;
    }
    // typeOf ignores case and isn't the exact inverse of shortname: "emf" gives 11 though it is
    // the word of type 8, "page" gives 2 though it is the word of type 9, and an unknown or empty
    // word falls back to 2.
    const std::pair<std::string, int> words[] = {{"MAP", 3},    {"rtf panel", 4}, {"title", 7},   {"emf", 11},
                                                 {"bmp", 11},   {"zoom", 14},     {"page", 2},    {"", 2},
                                                 {"clock", 2},  {"Scale Bar", 6}, {"word", 15},   {"north", 5}};
    for (const auto& [word, code] : words) EXPECT_EQ(Tfurniture::typeOf(word), code) << word;
}

// root -> A -> B: A without a parent line, B naming A; read back, the same nesting.
TEST_F(FurnitureTest, NestedItemsNameTheirParents) {
    TpageItem& a = *page->getItem(page->add(TpageItem::blank, 15, 20, 100, 80));
    a.add(TpageItem::text, 5, 5, 40, 10);
    std::unique_ptr<TQVini> ini = written();
    const std::vector<std::string> first = linesOf(*ini, "furniture 1"), second = linesOf(*ini, "furniture 2");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "type=blank");
    EXPECT_EQ(first[1], "left mm=15.00");
    // An item directly on the page writes no parent line, so a missing line means the root when
    // the section is read.
    EXPECT_FALSE(std::any_of(first.begin(), first.end(), [](const std::string& l) { return l.starts_with("parent="); }));
    EXPECT_TRUE(holds(second, "parent=0"));
    EXPECT_TRUE(holds(second, "type=text"));

    page->clear();
    // The store was parsed before the page was cleared, so it still holds both sections. The
    // parent goes first, since the child looks for its parent among the items already read.
    manager.loadItem("furniture 1", *ini);
    manager.loadItem("furniture 2", *ini);
    ASSERT_EQ(page->getcount(), 1);
    ASSERT_EQ(page->getItem(0)->getcount(), 1);
    EXPECT_EQ(page->getItem(0)->getItem(0)->fType, TpageItem::text);
    EXPECT_DOUBLE_EQ(page->getItem(0)->getItem(0)->leftmm, 5);
}

// Ids repeat from the second level down: a parent is the latest item of that id read.
TEST_F(FurnitureTest, ARepeatedIdNamesTheLatestItem) {
    TpageItem& mapItem = *page->getItem(page->add(TpageItem::mapBox, 10, 10, 200, 150));
    mapItem.add(TpageItem::legend, 1, 1, 30, 30);
    TpageItem& outer = *page->getItem(page->add(TpageItem::blank, 220, 10, 60, 60));
    TpageItem& inner = *outer.getItem(outer.add(TpageItem::blank, 2, 2, 40, 40));
    inner.add(TpageItem::text, 3, 3, 20, 5);
    // Without this clash the test would say nothing about which item wins. The text's parent id
    // fits both the legend and the inner blank; the inner one is read later and must be chosen.
    ASSERT_EQ(mapItem.getItem(0)->getid(), inner.getid()) << "the case needs two items of one id";
    std::unique_ptr<TQVini> ini = written();
    page->clear();
    for (int n = 1; n <= 5; ++n) manager.loadItem("furniture " + std::to_string(n), *ini);
    ASSERT_EQ(page->getcount(), 2);
    EXPECT_EQ(page->getItem(0)->getcount(), 1) << "the map box holds its legend alone";
    ASSERT_EQ(page->getItem(1)->getcount(), 1);
    ASSERT_EQ(page->getItem(1)->getItem(0)->getcount(), 1);
    EXPECT_EQ(page->getItem(1)->getItem(0)->getItem(0)->fType, TpageItem::text);
}

TEST_F(FurnitureTest, UnknownTypesAndOlderKeys) {
    struct Case {
        std::vector<std::string> lines;
        int type;
        double border, margin;
        int tint;
    };
    // The rows pin down how keys combine. "no line" sets the border to 0 in spite of a width of
    // 2.00, "thick line" without a width gives 0.8, and "dotted" keeps the 0.3 given. "border
    // width mm" sets the margins, not the border. An opacity number beats a background word, and
    // text that isn't a number counts as 0.
    const Case cases[] = {
        {{"left mm=3", "width mm=20", "height mm=10", "border width=1.5"}, 2, 1.5, 0, 0},
        {{"type=clock", "border width=2.00", "border style=no line"}, 2, 0, 0, 0},
        {{"type=text", "border style=thick line"}, 7, 0.8, 0, 0},
        {{"type=text", "border width=0.3", "border style=dotted"}, 7, 0.3, 0, 0},
        {{"type=blank", "border width mm=3"}, 2, 0, 3, 0},
        {{"type=blank", "background=semitranslucent"}, 2, 0, 0, 75},
        {{"type=blank", "opacity=40", "background=glass"}, 2, 0, 0, 40},
        {{"type=blank", "opacity=x", "left margin=y"}, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        page->clear();
        const TpageItem& item = itemFrom(c.lines);
        EXPECT_EQ(item.fType, c.type) << c.lines[0];
        EXPECT_DOUBLE_EQ(item.borderwidthmm, c.border) << c.lines[0];
        EXPECT_DOUBLE_EQ(item.leftM, c.margin) << c.lines[0];
        EXPECT_DOUBLE_EQ(item.bottomM, c.margin) << c.lines[0];
        EXPECT_EQ(item.tint, c.tint) << c.lines[0];
    }
}

TEST_F(FurnitureTest, ScaleBarsOfOlderTypesGetATopMargin) {
    // Scale type 100 brings a top margin of 1.0 when no margin line is given; an explicit 0.50
    // wins, and scale type 1 stays at 0.
    EXPECT_DOUBLE_EQ(itemFrom({"type=scale bar", "scale type=100"}).topM, 1.0);
    EXPECT_DOUBLE_EQ(itemFrom({"type=scale bar", "scale type=100", "top margin=0.50"}).topM, 0.5);
    EXPECT_DOUBLE_EQ(itemFrom({"type=scale bar", "scale type=1"}).topM, 0);
}

TEST_F(FurnitureTest, AMetafileItemReturnsAsAnImage) {
    TpageItem& emf = *page->getItem(page->add(TpageItem::emf, 10, 10, 50, 30));
    // saveToList writes the item's own word, "emf", but reading maps that word to the image type,
    // so the type changes on the first round trip while the other lines stay the same.
    TStringList before;
    manager.saveToList(emf, before);
    EXPECT_EQ(before[0], "type=emf");
    std::unique_ptr<TQVini> ini = written();
    page->clear();
    TpageItem* item = manager.loadItem("furniture 1", *ini);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fType, TpageItem::image);
    TStringList after;
    manager.saveToList(*item, after);
    for (int i = 1; i < before.count(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST_F(FurnitureTest, UnboundSavesOneDefaultMap) {
    // Without a project the manager writes a default map instead of the page's items, after the
    // lines already in the list. With 15 mm left free at each side, 210 - 2 × 15 gives the width
    // of 180 and 297 - 2 × 15 the height of 267.
    manager.proj = nullptr;
    TStringList list;
    list.add("paper width=210.00");
    list.add("paper height=297.00");
    manager.doSaveFurniture(list);
    const std::vector<std::string> expected = {"paper width=210.00", "paper height=297.00", "[furniture 1]", "type=map",
                                               "left mm=15",  "top mm=15", "width mm=180.000000",
                                               "height mm=267.000000", ""};
    ASSERT_EQ(list.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list[i], expected[i]);
    // written() still yields a "furniture 1" section here, so the null comes from the missing
    // project and not from a missing section.
    EXPECT_EQ(manager.loadItem("furniture 1", *written()), nullptr) << "nothing made while unbound";
}

// A page of every type saved with the project and loaded again gives the same sections.
TEST_F(FurnitureTest, EveryTypeSurvivesTheProjectFile) {
    ASSERT_TRUE(project->loadFromFile(page.get(), "", false));
    TpageItem& mapItem = *project->mapBox;
    mapItem.borderwidthmm = 0.5;
    mapItem.bordercolour = "red";
    mapItem.collarData->collarType = 4;
    mapItem.collarData->tlText = "Sheet 1";
    const int types[] = {TpageItem::blank,  TpageItem::rtf,   TpageItem::northArrow, TpageItem::scaleBarBox,
                         TpageItem::text,   TpageItem::legend, TpageItem::image,      TpageItem::location,
                         TpageItem::word};
    double left = 5;
    for (int type : types) {
        // Items are 20 mm wide and start 21 mm apart, at 5, 26, 47 and so on, so no two overlap.
        // The 12.25 height and 0.75 margin need both decimals to come back unchanged.
        TpageItem& item = *mapItem.getItem(mapItem.add(type, left, 5, 20, 12.25));
        item.tint = 60;
        item.colour = "yellow";
        item.topM = 0.75;
        left += 21;
    }
    mapItem.getItem(0)->centredH = true;
    const std::vector<std::vector<std::string>> before = allSections();
    saveAndLoad("every type.geo");
    EXPECT_EQ(allSections(), before);
    ASSERT_NE(project->mapBox, nullptr);
    EXPECT_EQ(project->mapBox->fType, TpageItem::mapBox);
    EXPECT_EQ(project->mapBox->getcount(), static_cast<int>(std::size(types)));
    EXPECT_EQ(map->collar->collarType, 4) << "the map's collar takes the item's";
    // A second round trip shows that the values don't drift when what was loaded is saved again.
    saveAndLoad("every type again.geo");
    EXPECT_EQ(allSections(), before);
}

// A map item whose lines hold no collar type gets the default map.
TEST_F(FurnitureTest, AMapWithoutCollarLinesGetsTheDefaultMap) {
    // A centre far from the default makes the reset to 400000 below visible.
    map->view->centrex = 5;
    TpageItem& item = itemFrom({"type=map", "left mm=10", "width mm=100", "height mm=100"});
    EXPECT_EQ(project->mapBox, &item);
    EXPECT_EQ(item.collarData->collarType, 3);
    EXPECT_EQ(map->collar->collarType, 3);
    EXPECT_DOUBLE_EQ(map->view->centrex, 400000);
    EXPECT_DOUBLE_EQ(map->view->centrey, 400000);
    EXPECT_DOUBLE_EQ(item.viewMp, 1.0);
}

// An older project: "Map-Box" sections without a map get a map box at the margin holding
// every item, right- and bottom-anchored items placed from its edges.
TEST_F(FurnitureTest, OlderBoxesWithoutAMapGoInsideOne) {
    const std::string text =
        "[Map]\r\nboxes=3\r\nwidth=1000\r\nheight=500\r\npixels per mm=4\r\n\r\n"
        "[Map-Box 1]\r\ntype=title\r\nleft mm=5\r\ntop mm=5\r\nwidth mm=50\r\nheight mm=10\r\n\r\n"
        "[Map-Box 2]\r\ntype=scale bar\r\nanchor=bottom right\r\nright mm=10\r\nbottom mm=5\r\nwidth mm=40\r\nheight mm=8\r\n\r\n"
        "[Map-Box 3]\r\ntype=north\r\nanchor=top right\r\nright mm=2\r\nwidth mm=10\r\nheight mm=20\r\n\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    project->qv3mode = true;
    // The project is given the address of this local store, so the pointer is set back to null
    // below before the store goes out of scope.
    project->ini = &ini;
    manager.doNeedFurniture(project.get());
    project->ini = nullptr;
    project->qv3mode = false;
    ASSERT_EQ(page->getcount(), 1);
    TpageItem& mapItem = *page->getItem(0);
    EXPECT_EQ(project->mapBox, &mapItem);
    EXPECT_DOUBLE_EQ(mapItem.leftmm, 10);
    EXPECT_DOUBLE_EQ(mapItem.widthmm, 277);
    EXPECT_DOUBLE_EQ(mapItem.heightmm, 185);
    ASSERT_EQ(mapItem.getcount(), 3);
    EXPECT_EQ(mapItem.getItem(0)->fType, TpageItem::text);
    EXPECT_DOUBLE_EQ(mapItem.getItem(0)->leftmm, 5);
    // The old page measures 1000 / 4 = 250 by 500 / 4 = 125 mm. Right and bottom gaps are scaled
    // from it to the new box, but item sizes aren't: the scale bar's left edge is 277 - 10 × 1.108
    // - 40 = 225.92 and its top is 185 - 5 × 1.48 - 8 = 169.6.
    const double fw = 277.0 / 250, fh = 185.0 / 125;
    EXPECT_DOUBLE_EQ(mapItem.getItem(1)->leftmm, 277 - 10 * fw - 40);
    EXPECT_DOUBLE_EQ(mapItem.getItem(1)->topmm, 185 - 5 * fh - 8);
    EXPECT_DOUBLE_EQ(mapItem.getItem(2)->leftmm, 277 - 2 * fw - 10);
    EXPECT_DOUBLE_EQ(mapItem.getItem(2)->topmm, 0);
}

// A version-3 map box's frame type 14 with a wide border: a tinted collar with the graticule.
TEST_F(FurnitureTest, AnOlderFrameBecomesTheCollar) {
    const std::string text =
        "[Map]\r\nboxes=1\r\n\r\n[Map-Box 1]\r\ntype=map\r\nleft mm=15\r\nwidth mm=180\r\nheight mm=200\r\n"
        "frame-type=14\r\nframe-border width=8\r\nframe-LL grid=1\r\n\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    project->qv3mode = true;
    project->ini = &ini;
    manager.doNeedFurniture(project.get());
    project->ini = nullptr;
    project->qv3mode = false;
    ASSERT_NE(project->mapBox, nullptr);
    EXPECT_EQ(project->mapBox->collarData->collarType, 5);
    EXPECT_EQ(project->mapBox->collarData->colourstr, "65535:15");
    EXPECT_EQ(map->collar->collarType, 5);
    EXPECT_TRUE(project->mapBox->collarData->withLLgrid);
}

// A legend naming no layer of the map shows the live layer's styles; one naming none, the
// first vector layer's.
TEST_F(FurnitureTest, LegendsFindTheirLayers) {
    // Layers are held by unique_ptr, so the reference returned stays valid when a later push makes
    // the vector grow.
    const auto layer = [&](int fileclass, const std::string& name) -> Tlayer& {
        map->layer.push_back(std::make_unique<Tlayer>(map.get()));
        map->layer.back()->fileclass = fileclass;
        map->layer.back()->name = name;
        return *map->layer.back();
    };
    // The class 2 layer comes first, so simply picking the map's first layer for the unnamed
    // legend would fail the test.
    layer(2, "image");
    const Tlayer& roads = layer(1, "roads");
    TpageItem& named = *page->getItem(page->add(TpageItem::legend, 0, 0, 30, 30));
    named.legData->layername = "rivers";
    TpageItem& unnamed = *page->getItem(page->add(TpageItem::legend, 0, 0, 30, 30));
    manager.doNeedFurniture(map.get());
    // A name that matches nothing leaves the layer null and borrows the live layer's style set;
    // the unnamed legend is bound to a real layer and takes that layer's set.
    EXPECT_EQ(named.layer, nullptr);
    EXPECT_EQ(named.legData->ssr, map->liveLayer->getSSR());
    EXPECT_EQ(unnamed.layer, &roads);
    EXPECT_EQ(unnamed.legData->ssr, roads.fssr);
}

}  // namespace
