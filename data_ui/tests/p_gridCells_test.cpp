// What a cell shows and how a click changes it.
#include <gtest/gtest.h>

#include "data_ui/p_gridCells.h"

namespace {

// Feeds literal values to the functions that decide a cell's shown text, its toggled value, its
// clear zone and its tint. They depend only on their arguments, so no form or fixture is needed.
TEST(GridCells, OnlyTheFirstLineIsShownAndMoreIsMarked) {
    struct Case {
        const char* value;
        const char* shown;
        bool more;
    };
    // "|" separates lines and the shown line is trimmed. "a|" has nothing after the bar and so is
    // not marked, while "|b" shows an empty line but is.
    for (const Case& c : {Case{"a|b", "a", true}, Case{" a |b|c", "a", true}, Case{"a", "a", false},
                          Case{"a|", "a", false}, Case{"|b", "", true}, Case{"", "", false}}) {
        EXPECT_EQ(shownText(c.value), c.shown) << c.value;
        EXPECT_EQ(hasMoreLines(c.value), c.more) << c.value;
    }
}

TEST(GridCells, AYesNoCellTogglesEverythingNotYesToYes) {
    struct Case {
        const char* value;
        const char* toggled;
    };
    // Several spellings of yes are accepted in either letter case. Toggling "maybe" twice ends at
    // "no", so the original text is not restored.
    for (const Case& c : {Case{"yes", "no"}, Case{"TRUE", "no"}, Case{"1", "no"}, Case{"y", "no"}, Case{"T", "no"},
                          Case{"no", "yes"}, Case{"", "yes"}, Case{"maybe", "yes"}, Case{"0", "yes"}})
        EXPECT_EQ(toggledYesNo(c.value), c.toggled) << c.value;
}

TEST(GridCells, AMidnightDateTimeShowsItsDateOnly) {
    EXPECT_EQ(shownDateTime("2026-12-19 00:00:00"), "2026-12-19");
    EXPECT_EQ(shownDateTime("2026-12-19 13:05:00"), "2026-12-19 13:05:00");
    EXPECT_EQ(shownDateTime("2026-12-19"), "2026-12-19");
}

TEST(GridCells, FileCellsShowTheNameAndClearInTheirRightSixteenPixels) {
    EXPECT_EQ(fileNamePart("/home/a/plan.pdf"), "plan.pdf");
    // Both slash and backslash end a folder name, whatever the platform.
    EXPECT_EQ(fileNamePart("C:\\maps\\x.tif"), "x.tif");
    EXPECT_EQ(fileNamePart("x.tif"), "x.tif");
    // In a cell 200 wide the zone starts at 200 - 16 = 184, that pixel included.
    EXPECT_TRUE(inFileClearZone(184, 200));
    EXPECT_TRUE(inFileClearZone(199, 200));
    EXPECT_FALSE(inFileClearZone(183, 200));
}

TEST(GridCells, ColumnsAreTintedByType) {
    EXPECT_EQ(columnColour(1), 0xFFFFFF);
    EXPECT_EQ(columnColour(69), 0xFFFFFF);
    // Red is the lowest byte, so it stays FF while the other two rise to 96 % of 255, about 245 or
    // F5.
    EXPECT_EQ(columnColour(3), 0xF5F5FF);  // red faded 96 %
    EXPECT_EQ(columnColour(6), 0xF0F0FF);
    EXPECT_EQ(columnColour(11), 0xF2F9F2);
    EXPECT_EQ(columnColour(9), columnColour(10));
    EXPECT_EQ(columnColour(5), 0xFCFDFF);
}

}  // namespace
