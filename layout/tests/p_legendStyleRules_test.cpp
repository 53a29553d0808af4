// The legend style tab's rules: the title and its font go together, the graphic width must
// exceed 5 mm, the column lines follow the number of columns.
#include "layout/p_legendStyleRules.h"

#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_legdata.h"

namespace {

// Runs the rules on a bare legend data object, with no form or project. The paper unit is fixed to
// millimetres, as widths are typed and shown in that unit.
class LegendStyleRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->PaperUnits = 4;  // millimetres
    }
    // The definition as the legend would save it, used to see whether a key is written at all.
    std::string saved() const {
        TStringList lines;
        leg.SaveToList(lines);
        return lines.text();
    }
    TlegData leg;
};

TEST_F(LegendStyleRulesTest, ClearingTheTitleClosesItsFontAndCentringAndDropsItsKey) {
    leg.title = "Key";
    TlegendStyleRules page(leg);
    EXPECT_TRUE(page.fp.enabled);
    EXPECT_TRUE(page.centreBox.enabled);
    EXPECT_NE(saved().find("title=Key"), std::string::npos);
    page.typeTitle("");
    EXPECT_FALSE(page.fp.enabled);
    EXPECT_FALSE(page.centreBox.enabled);
    // An empty title is not saved as an empty value: its key is missing.
    EXPECT_EQ(saved().find("title="), std::string::npos);
    page.typeTitle("Legend");
    EXPECT_TRUE(page.fp.enabled);
    EXPECT_EQ(leg.title, "Legend");
}

TEST_F(LegendStyleRulesTest, TheGraphicWidthIsStoredOnlyAboveFiveMillimetres) {
    leg.patchwidth = 15;
    TlegendStyleRules page(leg);
    // PaperValue gives metres, hence the factor of 1000 to compare with the stored millimetres.
    EXPECT_DOUBLE_EQ(units->PaperValue(page.patchedit.text) * 1000, 15);
    // The rows depend on their order, since refused text leaves the value from the row before. 5
    // itself is refused and 15 stays; 5.1 is taken, and -20 then leaves 5.1.
    struct {
        const char* typed;
        double stored;
    } cases[] = {{"5", 15}, {"4", 15}, {"wide", 15}, {"", 15}, {"5.1", 5.1}, {"-20", 5.1}, {"30", 30}};
    for (const auto& c : cases) {
        page.typePatch(c.typed);
        EXPECT_DOUBLE_EQ(leg.patchwidth, c.stored) << c.typed;
    }
    // The limit applies after conversion: 0.005 is exactly 5 mm and is refused, so the 30 from the
    // last row stays, while 0.0051 becomes 5.1 mm.
    units->PaperUnits = 2;  // a unit a thousand times the millimetre
    page.typePatch("0.005");
    EXPECT_DOUBLE_EQ(leg.patchwidth, 30);
    page.typePatch("0.0051");
    EXPECT_NEAR(leg.patchwidth, 5.1, 1e-9);
}

TEST_F(LegendStyleRulesTest, OneColumnClosesTheColumnLinesAndKeepsTheirTick) {
    leg.columns = 3;
    TlegendStyleRules page(leg);
    EXPECT_EQ(page.colBox.index, 2);
    EXPECT_TRUE(page.colLinesBox.enabled);
    // Ticked while still open, so that closing the box can be seen to keep both the tick and the
    // stored flag.
    page.setColumnLines(true);
    page.chooseColumns(0);
    EXPECT_EQ(leg.columns, 1);
    EXPECT_FALSE(page.colLinesBox.enabled);
    EXPECT_TRUE(page.colLinesBox.ticked);
    EXPECT_TRUE(leg.withcollines);
    // The entry index is one less than the number of columns, so index 3 stores 4.
    page.chooseColumns(3);
    EXPECT_EQ(leg.columns, 4);
    EXPECT_TRUE(page.colLinesBox.enabled);
    // Indexes on either side of the list, 0 to 3, are ignored and the four columns stay.
    for (int odd : {-1, 4}) page.chooseColumns(odd);
    EXPECT_EQ(leg.columns, 4);
}

TEST_F(LegendStyleRulesTest, FontsGoIntoTheTitleAndEntryFields) {
    leg.title = "Key";
    TlegendStyleRules page(leg);
    // The fields are name, size, bold, italic and colour. The entry font below has bold and italic
    // set differently, so swapping the two would show.
    page.setTitleFont({"Liberation Sans", 5, true, true, "red:50"});
    page.setEntryFont({"Liberation Serif", 2.5, false, true, "255"});
    page.setCentred(true);
    EXPECT_EQ(leg.titlefont, "Liberation Sans");
    EXPECT_DOUBLE_EQ(leg.titlefontsize, 5);
    EXPECT_TRUE(leg.titlebold && leg.titleitalic && leg.titlecentre);
    EXPECT_EQ(leg.titlecolour, "red:50");
    EXPECT_EQ(leg.fontname, "Liberation Serif");
    EXPECT_DOUBLE_EQ(leg.fontsize, 2.5);
    EXPECT_TRUE(leg.italic);
    EXPECT_FALSE(leg.bold);
    EXPECT_EQ(leg.fontcolour, "255");
    // A second page on the same data shows that the fonts are read back from the legend and not
    // just held by the first page.
    TlegendStyleRules again(leg);
    EXPECT_EQ(again.titleFont.name, "Liberation Sans");
    EXPECT_EQ(again.entryFont.colour, "255");
    EXPECT_TRUE(again.centreBox.ticked);
}

}  // namespace
