// The scale bar tab's rules: the design order, what each design and sizing mode enables,
// the font height in the paper unit, the step shown for a step off the list, and a sample
// that leaves the bar's design and minor scale as they were.
#include "layout/p_scaleBarRules.h"

#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_scalebar.h"

namespace {

// Checks the rules behind the scale bar tab without a form or a mouse. A rules object is built
// over a bar: building it reads the bar into list positions, enabled flags and text, and later
// calls write a choice straight back into that bar. A test that needs a certain starting state
// therefore fills the bar first and builds the rules after. The last test covers the sample, which
// borrows the same bar for as long as it lives.
class ScaleBarRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->PaperUnits = 4;  // millimetres
    }
    // Constructed with the fixture, hence before startOs() has run.
    Tscalebar bar;
};

TEST_F(ScaleBarRulesTest, TheDesignsAreListedFourFirst) {
    EXPECT_EQ(TscaleBarRules::designIds(), (std::vector<int>{4, 0, 1, 2, 3}));
    bar.scaleType = 4;
    EXPECT_EQ(TscaleBarRules(bar).listbox.index, 0);
    bar.scaleType = 0;
    EXPECT_EQ(TscaleBarRules(bar).listbox.index, 1);
    bar.scaleType = 101;  // an older design is no entry
    EXPECT_EQ(TscaleBarRules(bar).listbox.index, -1);
}

TEST_F(ScaleBarRulesTest, EachDesignOpensTheColourAndMinorScaleByItsRow) {
    struct Case {
        int index, design;
        bool colour, minor;
    };
    const Case cases[] = {{0, 4, false, false}, {1, 0, false, true}, {2, 1, false, true},
                          {3, 2, true, true},   {4, 3, true, false}};
    TscaleBarRules rules(bar);
    for (const Case& c : cases) {
        rules.chooseDesign(c.index);
        EXPECT_EQ(bar.scaleType, c.design) << c.index;
        EXPECT_EQ(rules.colBut.enabled, c.colour) << c.design;
        EXPECT_EQ(rules.minorBox.enabled, c.minor) << c.design;
    }
    // There are five entries, so index 5 is out of range and design 3 from the last case stays.
    rules.chooseDesign(5);
    EXPECT_EQ(bar.scaleType, 3);
}

TEST_F(ScaleBarRulesTest, TheSizingModeOpensTheStepAndUnitLists) {
    bar.sizingmode = "fixed step";
    bar.fixedstep = 250;
    bar.imposedUnit = Tscalebar::feet;
    TscaleBarRules rules(bar);
    EXPECT_EQ(rules.fixedBox.index, 2);
    EXPECT_EQ(rules.stepBox.index, 6);
    EXPECT_EQ(rules.unitsBox.index, 2);
    EXPECT_TRUE(rules.stepBox.enabled && rules.unitsBox.enabled);
    rules.chooseSizing(0);
    EXPECT_EQ(bar.sizingmode, "automatic");
    EXPECT_FALSE(rules.stepBox.enabled || rules.unitsBox.enabled);
    rules.chooseSizing(1);
    EXPECT_EQ(bar.sizingmode, "fixed size");
    rules.chooseStep(9);
    rules.chooseUnit(5);
    EXPECT_EQ(bar.fixedstep, 2500);
    EXPECT_EQ(bar.imposedUnit, Tscalebar::miles);
}

TEST_F(ScaleBarRulesTest, AStepOffTheListShowsFiveAndIsKept) {
    bar.fixedstep = 7;
    bar.imposedUnit = 99;
    bar.sizingmode = "something else";
    TscaleBarRules rules(bar);
    // The lists show what they can: the step falls back to entry 1, the mode to "automatic", and
    // the unit to no entry. Showing them writes nothing to the step, so the odd 7 survives.
    EXPECT_EQ(rules.stepBox.index, 1);
    EXPECT_EQ(rules.unitsBox.index, -1);
    EXPECT_EQ(rules.fixedBox.index, 0);
    EXPECT_EQ(bar.fixedstep, 7);
}

TEST_F(ScaleBarRulesTest, TheFontHeightIsTakenFromOneMillimetre) {
    bar.fontsizeMM = 2.5;
    TscaleBarRules rules(bar);
    // The bar keeps millimetres and PaperDim() takes metres, so 2.5 becomes 0.0025.
    EXPECT_EQ(rules.sizeEdit.text, units->PaperDim(0.0025));
    for (const char* ignored : {"0.5", "abc", "", "-3"}) {
        rules.typeHeight(ignored);
        EXPECT_EQ(bar.fontsizeMM, 2.5) << ignored;
        // A refused text stays as typed while the bar keeps its height; putting the old value back
        // would disturb someone halfway through a number.
        EXPECT_EQ(rules.sizeEdit.text, ignored);
    }
    rules.typeHeight("1");
    EXPECT_DOUBLE_EQ(bar.fontsizeMM, 1);
    // The unit is read when the text is typed, and the limit of 1 mm applies after conversion: 0.4
    // cm is 4 mm and is taken.
    units->PaperUnits = 3;  // centimetres
    rules.typeHeight("0.4");
    EXPECT_DOUBLE_EQ(bar.fontsizeMM, 4);
}

TEST_F(ScaleBarRulesTest, TheFlagsFontAndColourAreWrittenAtOnce) {
    TscaleBarRules rules(bar);
    rules.setMinorScale(false);
    rules.setNumericScale(false);
    rules.setBold(true);
    rules.setItalic(true);
    rules.setFont("DejaVu Serif");
    rules.setColour("255:50");
    EXPECT_FALSE(bar.withMinorscale || bar.showNumericScale);
    EXPECT_TRUE(bar.bold && bar.italic);
    EXPECT_EQ(bar.fontname, "DejaVu Serif");
    EXPECT_EQ(bar.colour.base, 255);
    EXPECT_EQ(bar.colour.tint, 50);
}

TEST_F(ScaleBarRulesTest, ASampleKeepsTheDesignAndMinorScaleAndZeroesAutomaticSizing) {
    bar.scaleType = 1;
    bar.withMinorscale = true;
    bar.fixedstep = 50;
    bar.imposedUnit = Tscalebar::kilometres;
    {
        // The inner block limits the sample's life, and its end puts the design and minor scale
        // back.
        TscaleSample sample(bar, 3, 25000);
        EXPECT_EQ(bar.scaleType, 3);
        EXPECT_EQ(bar.scale, 25000);
        bar.withMinorscale = false;  // as drawing design 3 does
    }
    EXPECT_EQ(bar.scaleType, 1);
    EXPECT_TRUE(bar.withMinorscale);
    EXPECT_EQ(bar.imposedUnit, 0);
    EXPECT_EQ(bar.fixedstep, 0);

    bar.sizingmode = "fixed step";
    bar.fixedstep = 50;
    bar.imposedUnit = Tscalebar::kilometres;
    { TscaleSample sample(bar, 0, 0); }
    // With a fixed step the sample leaves step and unit alone; the zeroes above belong to
    // automatic sizing.
    EXPECT_EQ(bar.fixedstep, 50);
    EXPECT_EQ(bar.imposedUnit, Tscalebar::kilometres);
    EXPECT_EQ(bar.scale, 25000);  // no map scale: the bar's own
}

}  // namespace
