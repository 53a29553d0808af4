// The content pages' shared rules: the file page's kind by its item's file types, the inner
// box within the margins and its outline, and the text page's points and millimetres.
#include "layout/p_filePageRules.h"

#include <gtest/gtest.h>

#include "layout/p_furnitureTabTable.h"

namespace {

TEST(FilePageRules, EachItemTypeOpensItsPickerOnItsDefaultType) {
    struct Case {
        int itemType, defaultType;
        bool rtf;
        const char* caption;
    };
    // The item type is turned into its list of file types first, and the kind follows from that
    // list. Types 8 and 11 therefore give the same picker.
    const Case cases[] = {{4, 19, true, "Choose RTF file"},
                          {8, 18, false, "Choose image file"},
                          {11, 18, false, "Choose image file"},
                          {15, 160, false, "Choose Word document"}};
    for (const Case& c : cases) {
        const TfilePageKind kind = filePageKind(furnitureFileTypes(c.itemType));
        EXPECT_EQ(kind.defaultType, c.defaultType) << c.itemType;
        EXPECT_EQ(kind.isRTF, c.rtf) << c.itemType;
        EXPECT_EQ(kind.caption, c.caption) << c.itemType;
    }
    // A list with none of the known types takes its first entry as the default.
    EXPECT_EQ(filePageKind({3, 5}).defaultType, 3);
}

TEST(FilePageRules, OneMarginIsEnoughForTheOutline) {
    // The margins come in the order left, top, right, bottom, and the last argument is pixels per
    // millimetre: 100 * 4 = 400 and 50 * 4 = 200.
    const TinnerBox plain = innerBox(100, 50, 0, 0, 0, 0, 4);
    EXPECT_FALSE(plain.outlined);
    EXPECT_DOUBLE_EQ(plain.right, 400);
    EXPECT_DOUBLE_EQ(plain.bottom, 200);
    // The bottom margin alone switches the outline on: (50 - 2.5) * 4 = 190.
    const TinnerBox framed = innerBox(100, 50, 0, 0, 0, 2.5, 4);
    EXPECT_TRUE(framed.outlined);
    EXPECT_DOUBLE_EQ(framed.bottom, 190);
    // Four different margins show up any mix-up of sides: right is (100 - 3) * 2 = 194 and bottom
    // (50 - 4) * 2 = 92.
    const TinnerBox all = innerBox(100, 50, 1, 2, 3, 4, 2);
    EXPECT_DOUBLE_EQ(all.left, 2);
    EXPECT_DOUBLE_EQ(all.top, 4);
    EXPECT_DOUBLE_EQ(all.right, 194);
    EXPECT_DOUBLE_EQ(all.bottom, 92);
}

TEST(FilePageRules, TheEditorShowsPointsAndTheItemKeepsMillimetres) {
    struct Case {
        double mm;
        int points;
    };
    // 10 mm is 28.3 points and shows as 28. Sizes of 1.7 mm and less, zero, negative and absurdly
    // large ones show as 12.
    const Case cases[] = {{3, 8}, {1.5, 12}, {1.7, 12}, {4.2333, 12}, {10, 28}, {0, 12}, {-2, 12}, {1e300, 12}};
    for (const Case& c : cases) EXPECT_EQ(editorPoints(c.mm), c.points) << c.mm;
    EXPECT_NEAR(itemMillimetres(12), 4.2333, 1e-4);
    // Points turned into millimetres and back must not lose one to rounding.
    EXPECT_EQ(editorPoints(itemMillimetres(24)), 24);
}

}  // namespace
