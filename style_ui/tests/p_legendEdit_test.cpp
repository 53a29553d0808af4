// Legend definitions: the list's commands and entry heights, the editor's items, captions,
// lengths and renames, and the pixel size of a saved legend image.
#include "style_ui/p_legendEdit.h"

#include <gtest/gtest.h>

#include "style/i_legend.h"
#include "style_ui/p_legendImage.h"
#include "style_ui/p_legendList.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// The legend "Key" starts with one item that points at the polygon; the road is left out so that a
// test can add it. The polygon's name and description serve as the texts shown for an item without
// its own.
const char* kLegendSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Woods\n1.description=Mixed woodland\n"
    "10001.type=line\n10001.name=Road\n"
    "70001.type=legend\n70001.name=Key\n70001.item 1=style=1,type=polygon\n";

class LegendTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kLegendSet);
        list.onOpenEdit = [this] { ++opened; };
        list.setSsr(set.get());
    }
    // Joins the editor to the list's current choice, so choose has to come first. The editor gets
    // a pointer to the list's own legend, not a copy, which is why the tests can read edits
    // straight from list.legend.
    void editChosen() {
        ed.ssr = set.get();
        ed.sr = list.record();
        ed.setLeg(&list.legend);
    }
    // Declared before the list and the editor so that it is destroyed after them; both are given
    // plain pointers to it.
    std::unique_ptr<Tstylesetrec> set;
    TlegendListState list;
    TlegendEditState ed;
    int opened = 0;
};

TEST_F(LegendTest, ASetWithoutLegendsHasNothingToEdit) {
    auto empty = setOf("[styles]\n1.type=polygon\n");
    TlegendListState other;
    other.setSsr(empty.get());
    const TlegendListCommands c = other.commands();
    EXPECT_TRUE(other.rows().empty());
    EXPECT_FALSE(c.del || c.copy || c.tabs);
}

TEST_F(LegendTest, NewLegendIsNamedNewAndOpensTheEditor) {
    list.newLegend();
    ASSERT_EQ(list.rows().size(), 2u);
    // The new legend goes behind the existing one, at index 1, and becomes the chosen row; the
    // editor is asked to open once.
    EXPECT_EQ(list.chosen(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list.legend.name, "New");
    EXPECT_EQ(list.commands().tabCaption, "New");
    EXPECT_EQ(Tos::ReadS(&list.record()->a, "name", ""), "New");
    EXPECT_EQ(list.record()->obType, 16);
}

TEST_F(LegendTest, ACopyStandsBeforeTheCopiedWithTheSameName) {
    list.choose(0);
    // The number is copied out before the command, because the rows change. With both legends
    // named "Key", the number is what tells the original from its copy.
    const std::string copied = list.rows()[0].number;
    list.copyLegend();
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.chosen(), 0);
    EXPECT_NE(list.rows()[0].number, copied);
    EXPECT_EQ(list.rows()[1].number, copied);
    EXPECT_EQ(Tos::ReadS(&list.rows()[0].rec->a, "name", ""), "Key");
    EXPECT_EQ(list.legend.name, "Key");
    EXPECT_EQ(list.legend.getcount(), 1);
    // The copy is the chosen row, so it is the one removed. No neighbour is chosen in its place:
    // the index becomes -1 and the tabs go away.
    list.deleteLegend();
    EXPECT_EQ(list.chosen(), -1);
    EXPECT_FALSE(list.commands().tabs);
    EXPECT_EQ(list.rows().size(), 1u);
}

TEST_F(LegendTest, EntriesAreHalfScreenSizeUpTo100Pixels) {
    // Scales by one and a half in whole numbers, so gp(8) is 12 and gp(24) is 36. A margin that
    // was not scaled would show up as a wrong size.
    const auto gp = [](int pixels) { return pixels * 3 / 2; };
    // Half of 4 pixels a millimetre would make 300 mm 600 pixels high, so the scale drops to
    // 100/300 and the entry is 100 + 12 = 112 pixels high.
    const TlegendEntrySize tall = legendEntrySize(40, 300, 4, gp);
    EXPECT_DOUBLE_EQ(tall.ppmm, 100.0 / 300);
    EXPECT_EQ(tall.height, 100 + gp(8));
    // At the half scale of 2, 20 mm need 40 pixels and stay under the limit: the entry is 40 + 12
    // = 52 high and 12 + 80 = 92 wide.
    const TlegendEntrySize shortOne = legendEntrySize(40, 20, 4, gp);
    EXPECT_DOUBLE_EQ(shortOne.ppmm, 2);
    EXPECT_EQ(shortOne.height, 40 + gp(8));
    EXPECT_EQ(shortOne.width, gp(8) + 80);
    // An empty entry still gets a height, 36 pixels here, although there is no size to derive a
    // scale from.
    EXPECT_EQ(legendEntrySize(0, 0, 4, gp).height, gp(24));
}

TEST_F(LegendTest, AColumnBreakIsSavedByItsNumberAndHasNoCaptions) {
    list.choose(0);
    editChosen();
    ed.addColumnBreak();
    ASSERT_EQ(ed.entries().size(), 2u);
    EXPECT_EQ(ed.entries()[1].text, "column break");
    EXPECT_NE(list.record()->a.text().find("item 2=type=column break"), std::string::npos);
    ed.select(1);
    EXPECT_FALSE(ed.controls().captions);
    EXPECT_EQ(ed.captionText(), "");
    ed.select(0);
    EXPECT_TRUE(ed.controls().captions);
}

TEST_F(LegendTest, ATwoLineCaptionIsStoredWithABar) {
    list.choose(0);
    editChosen();
    ed.select(0);
    ed.setCaption("Old\nwoods");
    EXPECT_EQ(list.legend.getItem(0).caption, "Old|woods");
    EXPECT_EQ(ed.captionText(), "Old\nwoods");
    // A second legend is read from the record's text, which proves that the caption went through
    // to the record and not just to the legend in memory.
    Tlegend back;
    back.setDef(list.record()->a.text());
    EXPECT_EQ(back.getItem(0).caption, "Old|woods");
}

TEST_F(LegendTest, ShowingAStylesOwnTextsWritesNothing) {
    list.choose(0);
    editChosen();
    const std::string before = list.record()->a.text();
    ed.select(0);
    // The item has no caption of its own, so the style's name and description are shown. They must
    // not be stored on display: the item's caption stays empty.
    EXPECT_EQ(ed.captionText(), "Woods");
    EXPECT_EQ(ed.subCaptionText(), "Mixed woodland");
    EXPECT_EQ(list.record()->a.text(), before);
    EXPECT_EQ(list.legend.getItem(0).caption, "");
}

TEST_F(LegendTest, LengthsOutsideTheirRulesAreIgnored) {
    list.choose(0);
    editChosen();
    // Each row holds the text, whether it is taken and the width afterwards. A refused text keeps
    // the width of 50 from before; 20 is refused and 21 taken. The rows share one legend, so their
    // order matters.
    const std::vector<std::tuple<std::string, bool, double>> columns = {
        {"20", false, 50}, {"x", false, 50}, {"21", true, 21}};
    for (const auto& [text, taken, width] : columns) {
        EXPECT_EQ(ed.setColumnWidth(text), taken) << text;
        EXPECT_EQ(list.legend.columnWidth, width) << text;
    }
    EXPECT_FALSE(ed.setPatchWidth("21"));
    EXPECT_FALSE(ed.setPatchWidth("5"));
    EXPECT_TRUE(ed.setPatchWidth("12"));
    EXPECT_EQ(list.legend.patchwidth, 12);
    EXPECT_FALSE(ed.setMarginWidth("0"));
}

TEST_F(LegendTest, ItemsMoveWithinTheList) {
    list.choose(0);
    editChosen();
    ed.addItem(2, "10001");
    // An item without a style number is ignored, so the list holds two entries, not three.
    ed.addItem(2, "");
    ASSERT_EQ(ed.entries().size(), 2u);
    ed.select(0);
    EXPECT_FALSE(ed.controls().up);
    EXPECT_TRUE(ed.controls().down);
    // The selection follows the moved item to index 1, where it is the last and can go no further
    // down.
    ed.moveDown();
    EXPECT_EQ(ed.selected(), 1);
    EXPECT_EQ(ed.entries()[0].text, "10001");
    EXPECT_EQ(list.legend.getItem(0).uid, "10001");
    EXPECT_FALSE(ed.controls().down);
    ed.deleteItem();
    EXPECT_EQ(list.legend.getcount(), 1);
    EXPECT_EQ(ed.selected(), -1);
}

TEST_F(LegendTest, RenamingTellsTheTabsAndTitleGatesItsFont) {
    list.choose(0);
    editChosen();
    std::string told;
    ed.onNameChanged = [&](const std::string& name) { told = name; };
    // One rename has to reach the callback, the list's tab caption and the record; the tab caption
    // would otherwise keep the old name.
    ed.setName("Map key");
    EXPECT_EQ(told, "Map key");
    EXPECT_EQ(list.commands().tabCaption, "Map key");
    EXPECT_EQ(Tos::ReadS(&list.record()->a, "name", ""), "Map key");
    EXPECT_FALSE(ed.controls().titleFont);
    ed.setTitle("Key to the map");
    EXPECT_TRUE(ed.controls().titleFont);
    EXPECT_FALSE(ed.controls().colLines);
    ed.setColumns(1);
    EXPECT_TRUE(ed.controls().colLines);
}

TEST_F(LegendTest, ImagesAre300DotsAnInch) {
    // Millimetres are divided by 25.4, multiplied by 300 and rounded to the nearest pixel: 80 mm
    // give 944.88, so 945, and 1 mm gives 11.8, so 12. Cutting the fraction off would give 944 and
    // 11.
    const std::vector<std::tuple<double, double, int, int>> cases = {
        {80, 80, 945, 945}, {25.4, 50.8, 300, 600}, {10, 1, 118, 12}};
    for (const auto& [w, h, pw, ph] : cases) {
        const TlegendImageSize size = legendImageSize(w, h);
        EXPECT_EQ(size.width, pw) << w;
        EXPECT_EQ(size.height, ph) << h;
        EXPECT_TRUE(size.refusal.empty());
    }
    // A refusal comes with a width of 0. NaN fails every ordered comparison, so a plain "too
    // large" or "too small" test would let it pass, and 1e300 has to be refused before it is
    // converted to an int, which cannot hold it.
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{100000, 100000}, {0, 10}, {NAN, 10}, {1e300, 1}}) {
        const TlegendImageSize size = legendImageSize(w, h);
        EXPECT_FALSE(size.refusal.empty()) << w;
        EXPECT_EQ(size.width, 0);
    }
}

}  // namespace
