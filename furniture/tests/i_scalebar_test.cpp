/*
 * Checks how a scale bar chooses its step, subdivision and unit, how it labels its steps and how
 * its settings are saved and read. getsteps() works from the shared units->LinearUnits and from
 * the bar's scale or fixed step; it returns the number of divisions and leaves the step and the
 * display unit in the bar. The labels and unit names are taken from that state, so getsteps() has
 * to run again after a change of scale or units. Lengths are held in metres, but a bar in degrees
 * holds its step in degrees.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/tests/key_lines.h"
#include "furniture/i_scalebar.h"

namespace {

class ScalebarTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // The units object is shared beyond this test, so its setting is kept here and put back in
        // TearDown.
        savedLinear = units->LinearUnits;
        units->LinearUnits = Tscalebar::metres;
    }
    void TearDown() override {
        units->LinearUnits = savedLinear;
        FoundationTest::TearDown();
    }
    int savedLinear = 0;
};

TEST_F(ScalebarTest, AutomaticStepsByScaleAndUnitClass) {
    struct Case {
        int linearUnits;
        double scale;
        double majorMetres;
        int divisions, unit;
    };
    // Converted by the same units object the bar uses, so the expected steps follow its definition
    // of a yard.
    const double yard = units->ToMetric(1, Tscalebar::yards);
    // At 1:50000 a step of 500 m is 10 mm on paper; at 1:30000, 250 m is 8.3 mm. In the metric
    // rows a step of 1, 10, 100 and so on is divided by 10, and one that begins with 25 or 5 by 5.
    // Kilometres take over from 250 m upwards, while 100 m is still shown in metres.
    const Case cases[] = {
        {Tscalebar::metres, 50000, 500, 5, Tscalebar::kilometres},
        {Tscalebar::metres, 125000, 1000, 10, Tscalebar::kilometres},
        {Tscalebar::metres, 30000, 250, 5, Tscalebar::kilometres},
        {Tscalebar::metres, 12500, 100, 10, Tscalebar::metres},
        {Tscalebar::metres, 20000, 250, 5, Tscalebar::kilometres},
        {Tscalebar::metres, 100, 1, 10, Tscalebar::metres},
        {Tscalebar::metres, 10, 0.1, 10, Tscalebar::centimetres},
        {Tscalebar::metres, 0.5, 0.005, 5, Tscalebar::millimetres},
        {Tscalebar::metres, 5e9, 2500000, 5, Tscalebar::kilometres},
        {Tscalebar::yards, 50000, 880 * yard, 8, Tscalebar::miles},
        {Tscalebar::yards, 12500, 100 * yard, 10, Tscalebar::yards},
        {Tscalebar::yards, 30000, 440 * yard, 8, Tscalebar::miles},  // miles make 8
        {Tscalebar::yards, 100, yard, 5, Tscalebar::yards},
        {Tscalebar::yards, 40, yard / 3, 5, Tscalebar::feet},
        {Tscalebar::yards, 10, yard / 12, 5, Tscalebar::inches},
    };
    for (const Case& c : cases) {
        units->LinearUnits = c.linearUnits;
        Tscalebar bar;
        bar.scale = c.scale;
        EXPECT_EQ(bar.getsteps(), c.divisions) << c.scale << " " << c.linearUnits;
        // The tolerance is relative because the steps run from 5 mm to 2500 km.
        EXPECT_NEAR(bar.major, c.majorMetres, c.majorMetres * 1e-9) << c.scale;
        EXPECT_NEAR(bar.minor, bar.major / c.divisions, 1e-12) << c.scale;
        EXPECT_EQ(bar.unittype, c.unit) << c.scale << " " << c.linearUnits;
        // Before any draw the count of steps equals the divisions.
        EXPECT_EQ(bar.laststeps, c.divisions);
    }
}

TEST_F(ScalebarTest, LabelsInTheDisplayUnit) {
    Tscalebar bar;
    bar.scale = 50000;
    bar.getsteps();
    // Step -1 is the subdivided one left of zero. It carries its own unit here, although the bar
    // as a whole is in kilometres.
    EXPECT_EQ(bar.label(-1), "500 m");  // the subdivided step below 1000 m
    EXPECT_EQ(bar.label(0), "0");
    EXPECT_EQ(bar.label(1), "");  // steps in between have none
    // The second argument asks for the label of a step that is normally blank: one step of 500 m
    // is 0.5 km.
    EXPECT_EQ(bar.label(1, true), "0.5");
    EXPECT_EQ(bar.label(3, true), "1.5");
    EXPECT_EQ(bar.unitName(bar.label(3, true)), "km");

    units->LinearUnits = Tscalebar::yards;
    // At the same scale the step is now 880 yards, half a mile, so two steps make 1 mile. The unit
    // name is singular for "1" alone.
    bar.getsteps();
    EXPECT_EQ(bar.label(2, true), "1");
    EXPECT_EQ(bar.unitName("1"), "mile");
    EXPECT_EQ(bar.unitName("1.5"), "miles");
    EXPECT_EQ(bar.label(-1), "0.5");

    bar.scale = 100;
    bar.getsteps();
    EXPECT_EQ(bar.unitName("1"), bar.unitName("2"));  // "yd" has no final s
}

TEST_F(ScalebarTest, DegreeBarShowsMinutesOnEveryStepWithoutSubdivision) {
    units->LinearUnits = 30;
    Tscalebar bar;
    bar.scale = 1;
    EXPECT_EQ(bar.getsteps(), 5);
    // One minute as a part of a degree, cut to eight decimals. The exact 1/60 differs by about
    // 7e-9, far more than the tolerance allows.
    EXPECT_NEAR(bar.major, 0.01666666, 1e-12);
    EXPECT_EQ(bar.unittype, Tscalebar::minutes);
    // getsteps() itself switches the subdivision off for degrees.
    EXPECT_FALSE(bar.withMinorscale);
    for (int step = 0; step < 5; ++step) EXPECT_EQ(bar.label(step), std::to_string(step));

    // second is the label of step 2, twice the step: "30" means steps of 15 degrees, "10" steps of
    // 5 degrees and "24" steps of 12 seconds.
    struct Case {
        double scale;
        int unit;
        const char* second;
    } cases[] = {{5000, Tscalebar::degrees, "30"}, {130, Tscalebar::degrees, "10"}, {0.3, Tscalebar::seconds, "24"}};
    for (const Case& c : cases) {
        bar.scale = c.scale;
        bar.getsteps();
        EXPECT_EQ(bar.unittype, c.unit) << c.scale;
        EXPECT_EQ(bar.label(2), c.second) << c.scale;
    }
}

TEST_F(ScalebarTest, FixedStepAndImposedUnit) {
    Tscalebar bar;
    bar.sizingmode = "fixed step";
    bar.imposedUnit = Tscalebar::kilometres;
    bar.fixedstep = 2;
    EXPECT_EQ(bar.getsteps(), 5);
    EXPECT_DOUBLE_EQ(bar.major, 2000);
    EXPECT_EQ(bar.unittype, Tscalebar::kilometres);

    // The replacement is stored in fixedstep itself, so it stays with the bar after this call.
    bar.fixedstep = 0;  // no step takes 100
    bar.imposedUnit = Tscalebar::metres;
    EXPECT_EQ(bar.getsteps(), 10);
    EXPECT_DOUBLE_EQ(bar.fixedstep, 100);
    EXPECT_DOUBLE_EQ(bar.major, 100);

    // The step is still read in centimetres, 50 of them making 0.5 m, before the imposed unit is
    // overwritten.
    bar.imposedUnit = Tscalebar::centimetres;  // not kept: the display unit replaces it
    bar.fixedstep = 50;
    bar.getsteps();
    EXPECT_EQ(bar.imposedUnit, bar.unittype);
    EXPECT_DOUBLE_EQ(bar.major, 0.5);
}

TEST_F(ScalebarTest, KeyLinesSaveOnlyWhatDiffersAndReadBack) {
    Tscalebar fresh;
    TStringList list;
    fresh.SaveToList(list);
    EXPECT_EQ(texts(list), std::vector<std::string>{"scale type=0"});

    Tscalebar bar;
    bar.scaleType = 3;
    bar.fontname = "DejaVu Serif";
    bar.colour.setS("red");
    // 3.125 lies exactly between two values of two decimals and is written as 3.12. Reading back
    // gives 3.12 too, so the saved lines are compared rather than the fields.
    bar.fontsizeMM = 3.125;
    bar.bold = bar.italic = true;
    bar.withMinorscale = bar.showNumericScale = false;
    bar.sizingmode = "fixed size";
    bar.imposedUnit = Tscalebar::miles;
    bar.fixedstep = 12.5;
    TStringList saved;
    bar.SaveToList(saved);
    EXPECT_EQ(texts(saved), (std::vector<std::string>{"scale type=3", "font=DejaVu Serif", "colour=255",
                                                      "font size=3.12", "bold=yes", "italic=yes", "with minor=no",
                                                      "with numeric=no", "sizing mode=fixed size",
                                                      "imposed unit type=miles", "fixed step=12.50"}));
    Tscalebar back;
    back.loadfromList(saved);
    TStringList again;
    back.SaveToList(again);
    EXPECT_EQ(texts(again), texts(saved));
    EXPECT_EQ(back.imposedUnit, Tscalebar::miles);

    TStringList older;
    older.add("scale choice=2");
    older.add("imposed unit type=furlongs and more");  // no unit: left as it was
    older.add("fixed step=1e400");                     // beyond range: 0
    back.loadfromList(older);
    // The older key is kept as 100 plus its number, so that 2 becomes 102 and cannot be mistaken
    // for "scale type=2".
    EXPECT_EQ(back.scaleType, 102);
    // Miles comes from the list loaded before: loading does not reset a unit that the new lines
    // fail to name.
    EXPECT_EQ(back.imposedUnit, Tscalebar::miles);
    EXPECT_DOUBLE_EQ(back.fixedstep, 0);
}

}  // namespace
