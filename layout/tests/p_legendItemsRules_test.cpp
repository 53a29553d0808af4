// The legend items tab's rules: the layers offered, the object-type filters, the options and
// the ticked styles written into the legend data.
#include "layout/p_legendItemsRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "layout/tests/legend_fixture.h"

namespace {

using Keys = std::vector<std::string>;

// Checks the rules behind the legend items tab against the legend data they write: choosing a
// layer or an option, setting a flag and ticking styles change leg, and the page's list of styles
// follows. The helpers reduce both sides to keys, listed() and ticked() from the page and shown()
// from the legend's own layout, so a filter can be compared in the tab and in the legend. leg, map
// and roads come from the fixture.
class LegendItemsRulesTest : public LegendPageTest {
protected:
    static Keys listed(const TlegendItemsRules& page) {
        Keys keys;
        for (const auto& s : page.styles) keys.push_back(s.key);
        return keys;
    }
    static Keys ticked(const TlegendItemsRules& page) {
        Keys keys;
        for (const auto& s : page.styles)
            if (s.ticked) keys.push_back(s.key);
        return keys;
    }
    Keys shown() {
        Keys uids;
        for (int i = 0; i < leg.legendLayout().count(); ++i) uids.push_back(leg.legendLayout().item(i).uid);
        return uids;
    }
    // Finds a flag's index by its caption, so the tests don't depend on the order of the flags; an
    // unknown caption gives -1.
    static int flag(const char* caption) {
        const auto& f = TlegendItemsRules::flags();
        for (std::size_t i = 0; i < f.size(); ++i)
            if (std::string(f[i].caption) == caption) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LegendItemsRulesTest, TheLiveLayerComesFirstThenTheVectorLayersByIndex) {
    TlegendItemsRules page(leg, map.get());
    ASSERT_EQ(page.layers.size(), 2u);
    EXPECT_EQ(page.layers[0].text, "Live layer");
    EXPECT_EQ(page.layers[0].id, TlegendItemsRules::liveID);
    EXPECT_EQ(page.layers[1].text, "Roads");
    EXPECT_EQ(page.layers[1].id, 1);
    EXPECT_EQ(page.styleSet(), map->ssr.get());

    // Another file class takes Roads out of the offer once fill() reads the map again; 999 is the
    // id that marks the live layer.
    roads->fileclass = 2;
    page.fill();
    ASSERT_EQ(page.layers.size(), 1u);
    EXPECT_EQ(page.layers[0].id, 999);
}

TEST_F(LegendItemsRulesTest, ChoosingALayerListsItsSetAndAStaleNameFallsBackToTheLive) {
    TlegendItemsRules page(leg, map.get());
    // chooseLayer takes the position in the list, not the layer's id: 0 is the live layer, stored
    // under the name "live", and 1 is Roads.
    page.chooseLayer(1);
    EXPECT_EQ(leg.layername, "Roads");
    EXPECT_EQ(page.flay, roads);
    EXPECT_EQ(leg.ssr, roads->fssr);
    EXPECT_EQ(listed(page), Keys{"1"});
    page.chooseLayer(0);
    EXPECT_EQ(leg.layername, "live");
    EXPECT_EQ(page.flay, nullptr);

    leg.layername = "Rivers";
    page.fill();
    EXPECT_EQ(page.layerBox.index, 0);
    EXPECT_EQ(leg.ssr, map->ssr.get());
    // The stale name stays in the legend: falling back changes the selection and the style set,
    // not the stored choice.
    EXPECT_EQ(leg.layername, "Rivers");
}

TEST_F(LegendItemsRulesTest, UntickingShowPointsDropsPointStylesFromListAndLegend) {
    leg.option = "all";
    TlegendItemsRules page(leg, map.get());
    EXPECT_EQ(listed(page), (Keys{"1", "2", "3", "4", "5", "6"}));
    page.setFlag(flag("Show points"), false);
    EXPECT_FALSE(leg.points);
    // Styles 3 and 6 are the point styles, and both the tab's list and the legend must lose them.
    EXPECT_EQ(listed(page), (Keys{"1", "2", "4", "5"}));
    EXPECT_EQ(shown(), (Keys{"1", "2", "4", "5"}));
    for (const char* f : {"Show polygons", "Show lines", "Show text"}) page.setFlag(flag(f), false);
    EXPECT_TRUE(page.styles.empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(LegendItemsRulesTest, SortFlagsOrderTheList) {
    TlegendItemsRules page(leg, map.get());
    page.setFlag(flag("Sort alphabetically"), true);
    EXPECT_TRUE(leg.alpha);
    EXPECT_EQ(listed(page), (Keys{"2", "6", "4", "5", "3", "1"}));  // Border, Cairn, Heath, Labels, Well, Woods
}

TEST_F(LegendItemsRulesTest, ShowingAllStylesUntickesEveryStyleAndEmptiesTheList) {
    leg.option = "selected";
    leg.styleList.add("2");
    leg.styleList.add("4");
    TlegendItemsRules page(leg, map.get());
    EXPECT_EQ(page.optionBox.index, 1);
    EXPECT_EQ(ticked(page), (Keys{"2", "4"}));
    page.chooseOption(0);
    EXPECT_EQ(leg.option, "all");
    EXPECT_EQ(leg.styleList.count(), 0);
    EXPECT_TRUE(ticked(page).empty());
    page.chooseOption(1);
    // Choosing "all" emptied the stored list, so going back to "selected" doesn't bring 2 and 4
    // back.
    EXPECT_TRUE(ticked(page).empty());
    page.tickStyles({"4", "1"});
    EXPECT_EQ(leg.styleList.text(), "4\r\n1\r\n");
    EXPECT_NE(saved().find("option=selected"), std::string::npos);
    page.chooseOption(2);
    EXPECT_EQ(leg.option, "in view");
    EXPECT_EQ(leg.styleList.count(), 0);
    page.chooseOption(3);
    EXPECT_EQ(leg.option, "in view and selected");
}

TEST_F(LegendItemsRulesTest, TicksMadeUnderAllAreKeptButNotWritten) {
    leg.option = "all";
    TlegendItemsRules page(leg, map.get());
    page.tickStyles({"3", "5"});
    EXPECT_EQ(leg.styleList.count(), 2);
    // The option decides whether the styles key is written: under "all" the two ticks stay in
    // memory but are missing from the saved text, and under "selected" they appear as 3,5.
    EXPECT_EQ(saved().find("styles="), std::string::npos);
    page.chooseOption(1);
    page.tickStyles({"3", "5"});
    EXPECT_NE(saved().find("styles=3,5"), std::string::npos) << saved();
}

TEST_F(LegendItemsRulesTest, FillingTwiceLeavesEachLayerAndOptionOnce) {
    TlegendItemsRules page(leg, map.get());
    page.fill();
    page.fill();
    EXPECT_EQ(page.layers.size(), 2u);
    EXPECT_EQ(page.flagBoxes.size(), TlegendItemsRules::flags().size());
    EXPECT_EQ(TlegendItemsRules::options().size(), 4u);
}

TEST_F(LegendItemsRulesTest, WithoutAMapOnlyTheLiveLayerIsOfferedAndNothingIsListed) {
    TlegendItemsRules page(leg, nullptr);
    ASSERT_EQ(page.layers.size(), 1u);
    EXPECT_TRUE(page.styles.empty());
    // Without a map there is no style set, so both calls must cope with that and leave ssr null.
    page.chooseLayer(0);
    page.setFlag(0, false);
    EXPECT_EQ(leg.ssr, nullptr);
}

}  // namespace
