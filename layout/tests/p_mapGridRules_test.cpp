// The grid tab's rules: what it shows of a collar's grids, what each change stores and which
// controls each collar type and tick enables.
#include "layout/p_mapGridRules.h"

#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Collar.h"

namespace {

// Runs the grid rules on a collar data object alone. Most tests set the data first and then build
// a page, whose constructor shows it.
class MapGridRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->PaperUnits = 4;  // millimetres
    }
    TcollarData data;
};

TEST_F(MapGridRulesTest, AnAutomaticStepShowsZeroInADisabledEdit) {
    // A step of zero is how the data expresses an automatic step; there is no separate flag set
    // here.
    data.gridstep = 0;
    TmapGridRules page(data);
    EXPECT_EQ(page.gridedit.text, "0.00");
    EXPECT_FALSE(page.gridedit.enabled);
    EXPECT_TRUE(page.autoGridBox.ticked);

    data.gridstep = 250;
    // The page does not watch the data, so a direct change shows only after a refill.
    page.fill();
    EXPECT_EQ(page.gridedit.text, "250.00");
    EXPECT_TRUE(page.gridedit.enabled);
    EXPECT_FALSE(page.autoGridBox.ticked);
}

TEST_F(MapGridRulesTest, TheLatLongStepIsShownAndTypedInWholeSeconds) {
    data.collarType = 5;
    // The data holds degrees and the edit shows seconds: 0.25 times 3600 is 900. Going back, 1800
    // typed is stored as 0.5.
    data.gridLLstep = 0.25;
    TmapGridRules page(data);
    EXPECT_EQ(page.lledit.text, "900");
    page.typeLLstep("1800");
    EXPECT_DOUBLE_EQ(data.gridLLstep, 0.5);
    // Fractions of a second, zero, negative numbers and text are refused, each leaving the 0.5
    // from before.
    for (const char* ignored : {"1.5", "0", "-60", "abc", ""}) {
        page.typeLLstep(ignored);
        EXPECT_DOUBLE_EQ(data.gridLLstep, 0.5) << ignored;
    }
}

TEST_F(MapGridRulesTest, TheGridStepIsStoredAsTypedWhenAboveZero) {
    TmapGridRules page(data);
    // The step is stored without conversion, unlike the line widths, which go through the paper
    // unit.
    page.typeGridStep("1000");
    EXPECT_DOUBLE_EQ(data.gridstep, 1000);
    for (const char* ignored : {"0", "-5", "ten"}) page.typeGridStep(ignored);
    EXPECT_DOUBLE_EQ(data.gridstep, 1000);
}

TEST_F(MapGridRulesTest, ClickingAutomaticTwiceLeavesZeroInAnOpenEdit) {
    data.gridstep = 500;
    TmapGridRules page(data);
    // Ticking automatic overwrites the step with zero, so the 500 is lost and unticking cannot
    // restore it. The edit opens for a new value.
    page.autoGrid(true);
    page.autoGrid(false);
    EXPECT_DOUBLE_EQ(data.gridstep, 0);
    // Written by the click as a plain 0, whereas fill shows the same step as 0.00.
    EXPECT_EQ(page.gridedit.text, "0");
    EXPECT_TRUE(page.gridedit.enabled);
    EXPECT_FALSE(page.autoGridBox.ticked);
}

TEST_F(MapGridRulesTest, TheCollarTypeOpensTheLatLongGroupAndTheFont) {
    // Types 0 to 2 open neither group, 3 opens the font alone, 4 and 5 open both.
    struct {
        int type;
        bool latLong, font;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                 {3, false, true},  {4, true, true},   {5, true, true}};
    for (const auto& c : cases) {
        data.collarType = c.type;
        // The grid is ticked and its step is not automatic, so the collar type alone decides
        // whether these controls are open.
        data.withLLgrid = true;
        data.gridLLstep = 0.1;
        TmapGridRules page(data);
        for (const TpageControl* ll : {&page.llgridBox, &page.LLcolBut, &page.autoLLbox, &page.lledit, &page.widLLedit})
            EXPECT_EQ(ll->enabled, c.latLong) << c.type;
        EXPECT_EQ(page.fe.enabled, c.font) << c.type;
        // The ordinary grid can be switched on for every collar type tried.
        EXPECT_TRUE(page.gridBox.enabled);
    }
}

TEST_F(MapGridRulesTest, UntickingShowGridClosesOnlyTheLineWidth) {
    // A step above zero, since an automatic one would close the step edit by itself and hide what
    // unticking does.
    data.gridstep = 100;
    data.withgrid = true;
    TmapGridRules page(data);
    page.showGrid(false);
    EXPECT_FALSE(data.withgrid);
    EXPECT_FALSE(page.widedit.enabled);
    EXPECT_TRUE(page.colBut.enabled);
    EXPECT_TRUE(page.gridedit.enabled);
    EXPECT_TRUE(page.autoGridBox.enabled);
}

TEST_F(MapGridRulesTest, WidthsAreTypedInThePaperUnitAndStoredOnlyAboveZero) {
    data.collarType = 5;
    TmapGridRules page(data);
    // PaperValue returns metres; times 1000 it must equal the stored millimetres.
    EXPECT_DOUBLE_EQ(units->PaperValue(page.widedit.text) * 1000, data.gridwidth);
    page.typeGridWidth("0.5");
    page.typeLLwidth("0.3");
    EXPECT_DOUBLE_EQ(data.gridwidth, 0.5);
    EXPECT_DOUBLE_EQ(data.gridLLwidth, 0.3);
    // Zero and text that is no number leave both widths as they were.
    page.typeGridWidth("0");
    page.typeLLwidth("x");
    EXPECT_DOUBLE_EQ(data.gridwidth, 0.5);
    EXPECT_DOUBLE_EQ(data.gridLLwidth, 0.3);

    units->PaperUnits = 2;  // a unit a thousand times the millimetre
    // 0.002 of this unit is 2 mm; the comparison allows for rounding in the conversion.
    page.typeGridWidth("0.002");
    EXPECT_NEAR(data.gridwidth, 2, 1e-9);
}

TEST_F(MapGridRulesTest, FontAndColoursGoIntoTheGridFields) {
    TmapGridRules page(data);
    // Bold and italic differ, so mixing them up would show.
    page.setFont({"Liberation Serif", 3.5, true, false, ""});
    // The two grids keep separate colours, stored as the text they are given.
    page.setGridColour("red:50");
    page.setLLcolour("255");
    page.showLLgrid(true);
    EXPECT_EQ(data.gridfontname, "Liberation Serif");
    EXPECT_DOUBLE_EQ(data.gridfontsize, 3.5);
    EXPECT_TRUE(data.gridbold);
    EXPECT_FALSE(data.griditalic);
    EXPECT_EQ(data.gridcolour, "red:50");
    EXPECT_EQ(data.gridLLcolour, "255");
    EXPECT_TRUE(data.withLLgrid);
}

}  // namespace
