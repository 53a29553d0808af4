// The collar tab's rules: the controls each collar type enables, true north on projected
// grids only, widths stored as typed, the lat/long grid kept to the type that draws it.
#include "layout/p_collarRules.h"

#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Collar.h"

namespace {

constexpr int kUTM = 4, kWGS84 = 100;

class CollarRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // Typed numbers are read in the current paper unit, so the widths below depend on this
        // setting.
        units->PaperUnits = 4;  // millimetres
    }
    TcollarData data;
};

TEST_F(CollarRulesTest, EachTypeEnablesItsControls) {
    struct {
        int type;
        bool colour, border, inner, outer;
    } cases[] = {{0, false, false, false, false}, {1, false, true, false, false}, {2, false, true, true, false},
                 {3, false, true, true, false},   {4, true, true, true, true},     {5, true, true, true, true}};
    // One page goes through all six types, so the enabled flags have to be worked out again at
    // each choice and not just at construction.
    TcollarRules page(data, kUTM);
    for (const auto& c : cases) {
        page.chooseType(c.type);
        EXPECT_EQ(data.collarType, c.type);
        EXPECT_EQ(page.colBut.enabled, c.colour) << c.type;
        EXPECT_EQ(page.borderEdit.enabled, c.border) << c.type;
        EXPECT_EQ(page.innerEdit.enabled, c.inner) << c.type;
        EXPECT_EQ(page.outerEdit.enabled, c.outer) << c.type;
        EXPECT_TRUE(page.slider.enabled);
    }
}

TEST_F(CollarRulesTest, NoEntryChosenKeepsTheType) {
    data.collarType = 3;
    TcollarRules page(data, kUTM);
    // -1 is a list without a selection, and 6 is the first index past the six types 0 to 5. Both
    // must leave the data and the shown entry at 3.
    for (int none : {-1, 6}) page.chooseType(none);
    EXPECT_EQ(data.collarType, 3);
    EXPECT_EQ(page.optionBox.index, 3);
}

TEST_F(CollarRulesTest, TrueNorthNeedsTheFullLatLongCollarOnAProjectedGrid) {
    // The projection numbers sit on the borders of the ranges: 98 is enabled while 99, 100 and 101
    // are not, and 200 and 600 are disabled while 201 and 599 are enabled. Type 4 on an enabled
    // projection shows that the type counts as well.
    struct {
        int projection, type;
        bool enabled;
    } cases[] = {{kUTM, 5, true},    {kUTM, 4, false}, {kWGS84, 5, false}, {101, 5, false}, {99, 5, false},
                 {999, 5, false},    {3001, 5, false}, {0, 5, true},       {98, 5, true},   {201, 5, true},
                 {599, 5, true},     {600, 5, false},  {200, 5, false}};
    for (const auto& c : cases) {
        // The type is set before the page is built, because the constructor already works out the
        // enabled state.
        data.collarType = c.type;
        TcollarRules page(data, c.projection);
        EXPECT_EQ(page.trueBox.enabled, c.enabled) << c.projection << " type " << c.type;
    }
}

TEST_F(CollarRulesTest, AnyNumberTypedIsStoredZeroToo) {
    TcollarRules page(data, kUTM);
    page.typeBorder("0");
    page.typeInner("3.5");
    page.typeOuter("12");
    EXPECT_DOUBLE_EQ(data.OuterBordermm, 0);
    EXPECT_DOUBLE_EQ(data.innermm, 3.5);
    EXPECT_DOUBLE_EQ(data.outermm, 12);
    // Text that is not a number leaves the stored 12 as it was.
    page.typeOuter("wide");
    EXPECT_DOUBLE_EQ(data.outermm, 12);
    // Writes the edit texts anew from the data, so the next lines read back what was stored and
    // not what was typed.
    page.fill();
    EXPECT_DOUBLE_EQ(units->PaperValue(page.borderEdit.text), 0);
    // The value read back is a thousandth of the stored one, hence the factor: 0.0035 * 1000 =
    // 3.5.
    EXPECT_DOUBLE_EQ(units->PaperValue(page.innerEdit.text) * 1000, 3.5);
}

TEST_F(CollarRulesTest, ThePreviewSwitchesTheLatLongGridOffForOtherTypes) {
    data.collarType = 5;
    data.withLLgrid = true;
    TcollarRules page(data, kUTM);
    page.beforePreview();
    EXPECT_TRUE(data.withLLgrid);
    // Choosing a type leaves the flag alone, so going from 5 to 4 and back before a preview does
    // not lose the setting.
    page.chooseType(4);
    EXPECT_TRUE(data.withLLgrid);  // until the next preview
    page.beforePreview();
    EXPECT_FALSE(data.withLLgrid);
}

TEST_F(CollarRulesTest, FillShowsTheDataAndATypeOutOfRangeChoosesNoEntry) {
    data.colourstr = "green:40";
    data.opacity = 60;
    data.withTrueNorth = false;
    data.collarType = 2;
    // The controls show the data straight after construction, without a call to fill.
    TcollarRules page(data, kUTM);
    EXPECT_EQ(page.colBut.text, "green:40");
    EXPECT_EQ(page.slider.index, 60);
    EXPECT_EQ(page.optionBox.index, 2);
    EXPECT_FALSE(page.trueBox.ticked);
    // A type outside 0 to 5 shows as no selection, but the number itself stays in the data and is
    // not corrected.
    for (int odd : {-1, 6, 1000}) {
        data.collarType = odd;
        page.fill();
        EXPECT_EQ(page.optionBox.index, -1) << odd;
        EXPECT_EQ(data.collarType, odd);
    }
    page.setColour("blue");
    page.setOpacity(100);
    page.setTrueNorth(true);
    EXPECT_EQ(data.colourstr, "blue");
    EXPECT_EQ(data.opacity, 100);
    EXPECT_TRUE(data.withTrueNorth);
}

TEST_F(CollarRulesTest, ThePreviewFrameStartsFortyPixelsInAndRunsPastTheEdges) {
    // The frame is 480 by 360 pixels from (40, 40). Its right and bottom edges, 520 and 400, lie
    // outside a 300 by 200 bitmap, so just the top left corner can be seen.
    const plat::Rect r = TcollarRules::previewFrame(300, 200);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 520);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_EQ(TcollarRules::typeNames().size(), 6u);
}

}  // namespace
