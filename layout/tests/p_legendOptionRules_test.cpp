// The legend option tab's rules: the layers whose sets hold ranges or legends, the choice
// between a dynamic and a predefined legend, and the size each entry is listed and kept at.
#include "layout/p_legendOptionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "layout/p_furniture.h"
#include "layout/p_furnitureEdit.h"
#include "project/p_pageItem.h"
#include "layout/tests/legend_fixture.h"

namespace {

// Adds nothing of its own: the legend data, the map, the roads layer and the load and saved
// helpers are inherited from the legend page fixture.
class LegendOptionRulesTest : public LegendPageTest {};

TEST_F(LegendOptionRulesTest, OnlyLayersWithRangesOrLegendsQualify) {
    // The last argument is the resolution in pixels per millimetre, called ppmm in the size test
    // below. The constructor fills the page itself, so its lists can be read straight away.
    TlegendOptionRules page(leg, map.get(), 4);
    ASSERT_EQ(page.layers.size(), 1u);  // the live layer's set has neither
    EXPECT_EQ(page.layers[0].text, "Roads");
    EXPECT_EQ(page.layers[0].id, 1);
    EXPECT_TRUE(page.found);
    EXPECT_EQ(page.ssr(), roads->fssr);
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_EQ(page.entries[0].key, "50001");
    EXPECT_EQ(page.entries[1].key, "50002");
    // Showing a layer also writes its name into the legend data.
    EXPECT_EQ(leg.layerName2, "Roads");

    // Once its set has styles the live layer qualifies too, but the page notices only when fill
    // runs again. It is listed ahead of Roads.
    load(*map->ssr, kRoadStyles);
    page.fill();
    ASSERT_EQ(page.layers.size(), 2u);
    EXPECT_EQ(page.layers[0].id, TlegendOptionRules::liveID);
}

TEST_F(LegendOptionRulesTest, ASetWithoutStylesDoesNotQualify) {
    Tstylesetrec empty;
    // An empty set, an unstyled live set and a null pointer all count as having no legends, so
    // callers need no null check of their own.
    EXPECT_FALSE(TlegendOptionRules::hasLegends(&empty));
    EXPECT_FALSE(TlegendOptionRules::hasLegends(map->ssr.get()));
    EXPECT_FALSE(TlegendOptionRules::hasLegends(nullptr));
    EXPECT_TRUE(TlegendOptionRules::hasLegends(roads->fssr));

    // The set still holds its legends, as just checked; the layer's file class alone takes it off
    // the list. With the live layer unstyled, nothing is left to choose from.
    roads->fileclass = 2;
    leg.predefined = "50002";
    TlegendOptionRules page(leg, map.get(), 4);
    EXPECT_FALSE(page.found);
    EXPECT_FALSE(page.preBox.enabled);
    EXPECT_FALSE(page.layerBox.visible);
    EXPECT_TRUE(page.customBox.ticked);
    // Opening the page is enough to drop a key that no listed layer can supply.
    EXPECT_TRUE(leg.predefined.empty());
    // With no qualifying layer the click is refused, and the ticks stay on the dynamic choice.
    page.clickPredefined(true);
    EXPECT_TRUE(page.customBox.ticked);
    EXPECT_FALSE(page.preBox.ticked);
}

TEST_F(LegendOptionRulesTest, ChoosingARangeKeepsItsLegendSizeForOK) {
    TlegendOptionRules page(leg, map.get(), 4);
    page.clickPredefined(true);
    EXPECT_FALSE(page.tabsEnabled());
    EXPECT_TRUE(page.legBox.enabled);
    page.chooseEntry(1);
    EXPECT_EQ(leg.predefined, "50002");
    // Choosing an entry records its full size in millimetres on the page, which is where OK takes
    // it from.
    EXPECT_DOUBLE_EQ(page.widmm, 40);
    EXPECT_DOUBLE_EQ(page.heimm, 60);
    page.chooseEntry(0);
    EXPECT_EQ(leg.predefined, "50001");
    // This entry has no exact size expected of it, only one above zero.
    EXPECT_GT(page.widmm, 0);
    EXPECT_GT(page.heimm, 0);
}

TEST_F(LegendOptionRulesTest, APredefinedLegendOpensWithItsSizeMeasured) {
    // Both fields are set before the page is built, since the constructor reads them. The size
    // must be known without a click, or OK on an untouched page would have none to apply.
    leg.layerName2 = "Roads";
    leg.predefined = "50002";
    TlegendOptionRules page(leg, map.get(), 4);
    EXPECT_TRUE(page.preBox.ticked);
    EXPECT_FALSE(page.customBox.ticked);
    EXPECT_EQ(page.legBox.index, 1);
    EXPECT_FALSE(page.tabsEnabled());
    EXPECT_DOUBLE_EQ(page.widmm, 40);
    EXPECT_DOUBLE_EQ(page.heimm, 60);
}

TEST_F(LegendOptionRulesTest, AKeyTheSetLacksBecomesItsFirstEntry) {
    // A key found in no entry keeps the legend predefined: the page moves to entry 0 and writes
    // that entry's key back, so 777 turns into 50001.
    leg.predefined = "777";
    TlegendOptionRules page(leg, map.get(), 4);
    EXPECT_TRUE(page.preBox.ticked);
    EXPECT_EQ(leg.predefined, "50001");
    EXPECT_EQ(page.legBox.index, 0);
}

TEST_F(LegendOptionRulesTest, TheDynamicLegendEmptiesTheKeyAndOpensTheOtherTabs) {
    leg.predefined = "50002";
    TlegendOptionRules page(leg, map.get(), 4);
    page.clickDynamic(true);
    EXPECT_TRUE(leg.predefined.empty());
    EXPECT_TRUE(page.tabsEnabled());
    EXPECT_FALSE(page.preBox.ticked);
    EXPECT_FALSE(page.layerBox.enabled);
    EXPECT_EQ(page.legBox.index, -1);
    // An empty key is left out of the saved definition altogether.
    EXPECT_EQ(saved().find("predefined="), std::string::npos);

    leg.predefined.clear();  // a dynamic legend imported while a predefined one shows
    // An empty key means a dynamic legend, so refilling must not fall back to the first entry as
    // it does for an unknown key.
    page.fill();
    EXPECT_TRUE(page.customBox.ticked);
    EXPECT_TRUE(leg.predefined.empty());
}

TEST_F(LegendOptionRulesTest, EntriesAreListedAtHalfSizeAndShrunkToAHundredPixels) {
    // At 4 pixels per millimetre half size is 2, so 20 mm gives 40 pixels and 50 mm exactly 100,
    // still unshrunk. 51 mm would give 102 and is cut to 100, making the scale 100/51; 300 mm
    // would give 600 and gets 100/300.
    struct {
        double heightmm, ppmm;
        int picture;
        double scale;
    } cases[] = {{20, 4, 40, 2}, {300, 4, 100, 100.0 / 300}, {50, 4, 100, 2}, {51, 4, 100, 100.0 / 51}};
    for (const auto& c : cases) {
        // The record's text is replaced before each page is built, so only the height changes
        // between cases while the width stays 40 mm.
        roads->fssr->getrec(roads->fssr->list.indexOf("50002"))->a.setText(
            "type=range\r\nname=Heights\r\nlegend width=40\r\nlegend height=" + Tos::DoubleToStrUK(c.heightmm) + "\r\n");
        leg.predefined = "50002";
        TlegendOptionRules page(leg, map.get(), c.ppmm);
        ASSERT_EQ(page.legBox.index, 1);
        const auto& e = page.entries[1];
        EXPECT_EQ(e.picture, c.picture) << c.heightmm;
        EXPECT_DOUBLE_EQ(e.scale, c.scale) << c.heightmm;
        // A row is the picture plus a margin, with a minimum height for entries whose picture is
        // very low.
        EXPECT_EQ(e.height, std::max(c.picture + os->gp(8), os->gp(24)));
        // A lower bound, because it looks at this entry alone: at scale 2 the 40 mm width takes 80
        // pixels plus the margin.
        EXPECT_GE(page.maxwid, os->gp(8) + static_cast<int>(std::lround(c.scale * 40)));
        // The shrinking affects the list only; the size kept for OK is still the full one.
        EXPECT_DOUBLE_EQ(page.heimm, c.heightmm);
    }
}

TEST_F(LegendOptionRulesTest, TheLiveLayerIsTakenForLiveAndListedUnderItsEntry) {
    // Loaded before the page is built, so that the live layer qualifies and the name in the legend
    // finds its entry.
    load(*map->ssr, kRoadStyles);
    leg.layerName2 = "live";
    leg.predefined = "50002";
    TlegendOptionRules page(leg, map.get(), 4);
    EXPECT_EQ(page.layerBox.index, 0);
    EXPECT_EQ(page.ssr(), map->ssr.get());
    EXPECT_EQ(leg.layerName2, "live");
    page.chooseLayer(1);
    EXPECT_EQ(leg.layerName2, "Roads");
    EXPECT_EQ(page.ssr(), roads->fssr);
}

// The item starts at 70 by 30 mm. Only OK with a predefined legend replaces that by the entry's 40
// by 60; a dynamic legend and Cancel both leave it alone.
TEST_F(LegendOptionRulesTest, OkGivesAPredefinedLegendTheChosenEntrysSize) {
    struct {
        int result;
        bool predefined;
        double width, height;
    } cases[] = {{TfurnitureEdit::resultOK, true, 40, 60},
                 {TfurnitureEdit::resultOK, false, 70, 30},
                 {TfurnitureEdit::resultCancel, true, 70, 30}};
    Tfurniture manager;
    manager.proj = proj.get();
    for (const auto& c : cases) {
        TpageItem item(proj.get());
        item.setType(TpageItem::legend);
        item.widthmm = 70;
        item.heightmm = 30;
        TfurnitureEdit state(manager, item);
        TlegendOptionRules page(*item.legData, map.get(), 4);
        // The edit state reaches the page through this pointer, so it has to be set before finish
        // is called.
        state.legendOption = &page;
        page.clickPredefined(true);
        page.chooseEntry(1);  // the range, 40 by 60 mm
        // Going back to dynamic after an entry was chosen must also discard that entry's size.
        if (!c.predefined) page.clickDynamic(true);
        state.finish(c.result);
        EXPECT_DOUBLE_EQ(item.widthmm, c.width) << c.result << c.predefined;
        EXPECT_DOUBLE_EQ(item.heightmm, c.height) << c.result << c.predefined;
    }
}

}  // namespace
