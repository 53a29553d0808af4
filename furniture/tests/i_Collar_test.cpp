/*
 * Checks how the collar's settings travel as key=value lines: SaveToList writes them to a string
 * list, loadfromList reads them back, and clearValues returns a changed object to its reset
 * values. The fixture calls startOs() after the base set-up and before each test body, so os is
 * there when the last test asks it for the font name.
 */
#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "furniture/tests/key_lines.h"
#include "furniture/i_Collar.h"

namespace {

class CollarTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

// Compares the whole list in order, so a further default written out, or two keys swapped, fails
// here.
TEST_F(CollarTest, FreshCollarSavesTypeAndTheNumbersNeverLeftOut) {
    TcollarData collar;
    TStringList list;
    collar.SaveToList(list);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"collar type=5", "font size=2.5", "grid font size=2.5",
                                                     "grid step=0", "grid lat/long step=0", "grid width=0.2",
                                                     "inner collar=2", "outer collar=10", "border width=0.2"}));
}

TEST_F(CollarTest, OlderFrameLinesMapTypeColourTintAndOpacity) {
    struct Case {
        const char* type;
        int collarType;
    };
    // Older type numbers are translated, not copied: 10 becomes 2, 14 and 15 both become 4, and 3
    // becomes 1.
    for (const Case& c : {Case{"0", 0}, Case{"10", 2}, Case{"14", 4}, Case{"15", 4}, Case{"3", 1}}) {
        TcollarData collar;
        const std::string typeLine = std::string("frame-type=") + c.type;
        collar.loadfromList(lines({typeLine.c_str(), "frame-border colour=red", "frame-tint=40",
                                   "frame-border width=7.5"}));
        EXPECT_EQ(collar.collarType, c.collarType) << c.type;
        EXPECT_EQ(collar.colourstr, "red:40");
        // No line gives an opacity, yet 100 is expected here, whereas clearValues gives 8.
        EXPECT_EQ(collar.opacity, 100);
        // The older border width lands in the outer collar width, not in OuterBordermm.
        EXPECT_DOUBLE_EQ(collar.outermm, 7.5);
    }
}

TEST_F(CollarTest, SectionWithoutCollarLinesLeavesTypeMinusOneAndTheRestAsItWas) {
    TcollarData collar;
    collar.opacity = 30;
    collar.tlText = "kept";
    // A key name standing as a value ("caption=opacity") and a bare word without "=" must not
    // count as collar lines.
    collar.loadfromList(lines({"title=Map", "left=10", "caption=opacity", "frame"}));
    EXPECT_EQ(collar.collarType, -1);
    EXPECT_EQ(collar.opacity, 30);
    EXPECT_EQ(collar.tlText, "kept");
    EXPECT_EQ(collar.colourstr, "76,128,192");
}

TEST_F(CollarTest, EveryFieldReadsBackAndLaterLinesWin) {
    TcollarData collar;
    collar.collarType = 3;
    collar.opacity = 55;
    collar.colourstr = "green:20";
    collar.fontname = "DejaVu Serif";
    collar.gridfontname = "DejaVu Sans Mono";
    collar.fontsize = 3.25;
    collar.gridfontsize = 1.75;  // apart from the collar text size
    collar.gridstep = 1000;
    collar.gridLLstep = 0.5;
    collar.gridwidth = 0.35;
    collar.gridLLwidth = 0.4;
    collar.innermm = 3;
    collar.outermm = 12.5;
    collar.OuterBordermm = 0.5;
    collar.bold = collar.italic = collar.gridbold = collar.griditalic = true;
    collar.withgrid = collar.withLLgrid = true;
    collar.withMinor = collar.withTrueNorth = false;
    collar.gridcolour = "blue";
    collar.gridLLcolour = "255";
    collar.tlText = "Nord, ost";
    collar.tmText = "top = middle";
    collar.trText = "Ζ";
    collar.blText = "bl";
    collar.bmText = "bm";
    collar.brText = "br";
    collar.fontcolour = "white";
    TStringList list;
    collar.SaveToList(list);

    TcollarData back;
    back.loadfromList(list);
    TStringList again;
    back.SaveToList(again);
    // Saving the loaded object again compares all written fields at once: a value lost in loading
    // changes its line.
    EXPECT_EQ(texts(again), texts(list));
    // The text holds an "=" itself, so only the first one on the line may end the key.
    EXPECT_EQ(back.tmText, "top = middle");
    EXPECT_DOUBLE_EQ(back.gridfontsize, 1.75);
    EXPECT_DOUBLE_EQ(back.fontsize, 3.25);
    EXPECT_FALSE(back.withMinor);

    // Bold is true from the load above, so the last line, "Yes", has to switch it off. Spaces
    // around the key and the value are dropped, giving 6.
    back.loadfromList(lines({"bold=yes", "bold=Yes", "inner collar=4", "inner collar = 6 "}));
    EXPECT_FALSE(back.bold);  // true only for "yes"
    EXPECT_DOUBLE_EQ(back.innermm, 6);
}

TEST_F(CollarTest, ClearValuesRestoresTheResetValues) {
    TcollarData collar;
    // Each value loaded differs from its reset value, so the checks below can't pass unless
    // clearValues sets it.
    collar.loadfromList(lines({"collar type=2", "opacity=12", "grid colour=red", "with minor=no"}));
    collar.clearValues();
    EXPECT_EQ(collar.collarType, 5);
    EXPECT_EQ(collar.opacity, 8);
    EXPECT_EQ(collar.gridcolour, "8388608");
    EXPECT_TRUE(collar.withMinor);
    EXPECT_EQ(collar.fontname, os->fontname());
}

}  // namespace
