// The states of an item's "Size and position", "Panel style" and "Margin text" tabs and of
// the custom page size: lengths in the paper unit, what centring and a legend's automatic
// height enable, and what the furniture section then holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/i_base_units.h"
#include "furniture/i_Collar.h"
#include "furniture/i_legdata.h"
#include "layout/p_marginTextState.h"
#include "layout/p_panelPageState.h"
#include "layout/p_sizePagesState.h"
#include "layout/tests/page_fixture.h"

namespace {

// Drives the state objects behind the tabs without a dialog: select() fills a state from an item,
// typed() and the set calls write to that item, and text() and enabled() tell what the tab would
// show. The custom paper state has no item and keeps its own two sizes. These codes choose the
// paper unit that texts are converted from, while the stored lengths stay in millimetres. Some
// tests then save the item to see which keys its section holds.
constexpr int kMillimetres = 4, kInches = 54;

class ItemPagesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The states read the unit from this shared object, so a known unit and two decimals are
        // set before each test, and TearDown clears them again.
        units->PaperUnits = kMillimetres;
        units->PaperDecplaces = 2;
    }
    void TearDown() override {
        units->clear();
        PageFixture::TearDown();
    }
    TpageItem& add(int type) { return *page->getItem(page->add(type, 20, 30, 60, 40)); }
    std::vector<std::string> lines(TpageItem& item) {
        TStringList list;
        manager.saveToList(item, list);
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
        return out;
    }
    bool holdsKey(TpageItem& item, const std::string& key) {
        const auto all = lines(item);
        // The "=" is part of the match at position 0, so "border width" isn't mistaken for a
        // longer key such as "border width mm".
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(key + "=", 0) == 0; });
    }
};

TEST_F(ItemPagesTest, LengthsShowInThePaperUnitAndStoreMillimetres) {
    units->PaperUnits = kInches;
    TpageItem& item = add(TpageItem::blank);
    item.widthmm = 25.4;
    TsizePageState s;
    s.select(&item);
    EXPECT_EQ(s.text(TsizePageState::width), "1.00");
    EXPECT_TRUE(s.typed(TsizePageState::width, "2"));
    // 2 inches × 25.4 = 50.8 mm; the tolerance allows for rounding in the conversion.
    EXPECT_NEAR(item.widthmm, 50.8, 1e-9);
}

TEST_F(ItemPagesTest, TypedTextsStoreNumbersAsTypedAndIgnoreTheRest) {
    struct {
        const char* text;
        // Refused texts leave the width of 60 that add() gives. Zero and negative numbers are
        // taken, while 1e999 overflows a double and is refused like a word.
        bool stored;
        double mm;
    } cases[] = {{"-5", true, -5}, {"0", true, 0}, {"12.5", true, 12.5}, {"abc", false, 60},
                 {"", false, 60},  {"1e999", false, 60}};
    for (const auto& c : cases) {
        TpageItem& item = add(TpageItem::blank);
        TsizePageState s;
        s.select(&item);
        EXPECT_EQ(s.typed(TsizePageState::width, c.text), c.stored) << c.text;
        EXPECT_DOUBLE_EQ(item.widthmm, c.mm) << c.text;
    }
}

TEST_F(ItemPagesTest, EachEditWritesItsOwnField) {
    TpageItem& item = add(TpageItem::blank);
    TsizePageState s;
    s.select(&item);
    s.typed(TsizePageState::left, "1");
    s.typed(TsizePageState::top, "2");
    s.typed(TsizePageState::height, "4");
    EXPECT_EQ(std::vector<double>({item.leftmm, item.topmm, item.widthmm, item.heightmm}),
              std::vector<double>({1, 2, 60, 4}));
    EXPECT_FALSE(s.typed(TsizePageState::fixedMax, "9"));  // not a legend
    EXPECT_FALSE(s.isLegend());
}

TEST_F(ItemPagesTest, CentringDisablesTheEdgeAndKeepsIt) {
    TpageItem& item = add(TpageItem::blank);
    item.leftmm = 17;
    TsizePageState s;
    s.select(&item);
    EXPECT_TRUE(s.enabled(TsizePageState::left));
    s.tickCentredH(true);
    EXPECT_TRUE(item.centredH);
    // Centring locks the left edge's field but leaves leftmm at 17, so the old position is still
    // there when centring is taken off.
    EXPECT_FALSE(s.enabled(TsizePageState::left));
    EXPECT_TRUE(s.enabled(TsizePageState::top));
    EXPECT_DOUBLE_EQ(item.leftmm, 17);
    s.tickCentredV(true);
    EXPECT_FALSE(s.enabled(TsizePageState::top));
    item.centredH = false;
    s.select(&item);  // filled from the item again
    EXPECT_TRUE(s.enabled(TsizePageState::left));
}

TEST_F(ItemPagesTest, ALegendsAutomaticHeightAndItsMaximum) {
    TpageItem& legend = add(TpageItem::legend);
    legend.legData->autoHeight = false;
    legend.legData->maxHeightMM = 30;
    TsizePageState s;
    s.select(&legend);
    ASSERT_TRUE(s.isLegend());
    EXPECT_FALSE(s.maxEnabled());
    EXPECT_FALSE(s.maxTicked);
    EXPECT_FALSE(s.enabled(TsizePageState::fixedMax));
    EXPECT_TRUE(s.enabled(TsizePageState::height));

    // This is set directly on the legend data, so select() must run again before the state's own
    // autoHeight and maxTicked follow.
    legend.legData->autoHeight = true;
    s.select(&legend);
    EXPECT_TRUE(s.autoHeight);
    EXPECT_TRUE(s.maxTicked);
    EXPECT_TRUE(s.maxEnabled());
    EXPECT_TRUE(s.enabled(TsizePageState::fixedMax));
    EXPECT_FALSE(s.enabled(TsizePageState::height));
    EXPECT_EQ(s.text(TsizePageState::fixedMax), "30.00");

    s.tickMax(false);
    EXPECT_TRUE(s.enabled(TsizePageState::height));
    EXPECT_DOUBLE_EQ(legend.legData->maxHeightMM, 30);  // unticking writes nothing
    s.select(&legend);
    EXPECT_TRUE(s.maxTicked);  // ticked again next time

    s.tickAuto(false);
    EXPECT_FALSE(legend.legData->autoHeight);
    EXPECT_FALSE(s.maxTicked);
    s.tickMax(true);  // disabled: no effect
    EXPECT_FALSE(s.maxTicked);
    s.tickAuto(true);
    EXPECT_TRUE(s.maxTicked);
    // Whether the maximum is ticked is worked out from maxHeightMM when automatic height goes on:
    // 30 ticks it, but once 0 is typed, switching off and on leaves it unticked.
    EXPECT_TRUE(s.typed(TsizePageState::fixedMax, "0"));  // the way to remove the maximum
    s.tickAuto(false);
    s.tickAuto(true);
    EXPECT_FALSE(s.maxTicked);
}

TEST_F(ItemPagesTest, TheCustomPaperKeepsOnlySizesAboveZero) {
    units->PaperUnits = kInches;
    TpagePageState s;
    s.widthmm = 300;
    s.heightmm = 200;
    struct {
        int which;
        const char* text;
        bool taken;
        double width, height;
    } cases[] = {
        {0, "10", true, 254, 200}, {1, "2", true, 300, 50.8}, {0, "0", false, 300, 200},
        {1, "-4", false, 300, 200}, {0, "wide", false, 300, 200},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh copy of 300 by 200. A refused text must leave both values,
        // and an accepted one changes just its own side: 10 inches make 254 mm of width, 2 inches
        // make 50.8 mm of height.
        TpagePageState t = s;
        EXPECT_EQ(t.typed(c.which, c.text), c.taken) << c.text;
        EXPECT_NEAR(t.widthmm, c.width, 1e-9) << c.text;
        EXPECT_NEAR(t.heightmm, c.height, 1e-9) << c.text;
    }
}

TEST_F(ItemPagesTest, PanelValuesGoIntoTheItemAndTheSectionKeepsWhatCounts) {
    TpageItem& item = add(TpageItem::blank);
    TpanelPageState s;
    s.select(&item);
    EXPECT_TRUE(s.typed(TpanelPageState::leftMargin, "2.5"));
    EXPECT_TRUE(s.typed(TpanelPageState::bottomMargin, "-1"));
    EXPECT_FALSE(s.typed(TpanelPageState::topMargin, "x"));
    EXPECT_DOUBLE_EQ(item.leftM, 2.5);
    EXPECT_DOUBLE_EQ(item.bottomM, -1);
    EXPECT_EQ(s.text(TpanelPageState::leftMargin), "2.50");

    // The item keeps the colour, but writing its key needs an opacity above 0, so at 0 both keys
    // are missing from the section.
    s.setColour("red:50");
    s.setOpacity(0);
    EXPECT_FALSE(holdsKey(item, "opacity"));
    EXPECT_FALSE(holdsKey(item, "panel colour"));
    // Opacity is rounded to a whole number, 39.6 to 40, and capped, 250 to 100.
    s.setOpacity(39.6);
    EXPECT_EQ(item.tint, 40);
    EXPECT_TRUE(holdsKey(item, "opacity"));
    EXPECT_TRUE(holdsKey(item, "panel colour"));
    s.setOpacity(250);
    EXPECT_EQ(item.tint, 100);

    s.setBorderColour("blue:100");
    // The border follows the same pattern: a width of 0 drops both the width and the colour from
    // the section.
    s.typed(TpanelPageState::borderWidth, "0");
    EXPECT_FALSE(holdsKey(item, "border colour"));
    EXPECT_FALSE(holdsKey(item, "border width"));
    s.typed(TpanelPageState::borderWidth, "0.5");
    EXPECT_TRUE(holdsKey(item, "border colour"));
    EXPECT_TRUE(holdsKey(item, "border width"));

    s.setBorderColour("none");
    s.setColour("none");
    EXPECT_EQ(item.bordercolour, "none");
    EXPECT_EQ(item.colour, "none");
    // "none" is a value and not an absence: with opacity 100 and border width 0.5 still set, both
    // colour keys are written with it.
    const auto all = lines(item);
    EXPECT_NE(std::find(all.begin(), all.end(), "border colour=none"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "panel colour=none"), all.end());
}

TEST_F(ItemPagesTest, MarginTextsAreStoredAsTypedAndTheFontWhole) {
    TpageItem& map = add(TpageItem::mapBox);
    TmarginTextState s;
    s.select(&map);
    // The index runs along the top and then the bottom, left to right: 0 is top left, 3 is bottom
    // left and 5 is bottom right.
    for (int i = 0; i < TmarginTextState::kTexts; ++i) s.typed(i, "text " + std::to_string(i));
    const TcollarData& d = *map.collarData;
    EXPECT_EQ(std::vector<std::string>({d.tlText, d.tmText, d.trText, d.blText, d.bmText, d.brText}),
              std::vector<std::string>({"text 0", "text 1", "text 2", "text 3", "text 4", "text 5"}));
    s.typed(0, "<date> by <author>");
    EXPECT_EQ(s.text(0), "<date> by <author>");
    EXPECT_TRUE(holdsKey(map, "top left text"));
    s.typed(0, "");
    EXPECT_FALSE(holdsKey(map, "top left text"));
    EXPECT_TRUE(holdsKey(map, "top middle text"));

    // font() gives a value to change and hand back whole, so italic, left alone here, must come
    // out still false.
    TmarginFont f = s.font();
    f.colour = "red:100";
    f.name = "DejaVu Serif";
    f.size = 4;
    f.bold = true;
    s.setFont(f);
    EXPECT_EQ(d.fontcolour, "red:100");
    EXPECT_EQ(d.fontname, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(d.fontsize, 4);
    EXPECT_TRUE(d.bold);
    EXPECT_FALSE(d.italic);
    TpageItem& blank = add(TpageItem::blank);  // no collar: nothing to write
    s.select(&blank);
    s.typed(0, "x");
    EXPECT_EQ(s.text(0), "");
}

}  // namespace
