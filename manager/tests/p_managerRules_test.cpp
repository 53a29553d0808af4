// The Project manager's page codes and its width for a page.
#include "manager/p_managerRules.h"

#include <gtest/gtest.h>

namespace {

// Calls the static rules of TmanagerRules with plain numbers, so page choice, placement and colour
// mixing are checked without a window. Codes that open no page must give keep, which leaves the
// current tab alone.
TEST(ManagerRules, CodesOpenTheirPagesAndOthersKeepThePage) {
    struct Case {
        int code;
        TmanagerPage page;
    };
    const Case cases[] = {{2, TmanagerPage::layers},      {3, TmanagerPage::styleSet},  {5, TmanagerPage::units},
                          {6, TmanagerPage::gazetteers},  {13, TmanagerPage::liveLayer}, {1, TmanagerPage::liveLayer},
                          {15, TmanagerPage::liveActions}, {4, TmanagerPage::keep},      {20, TmanagerPage::keep},
                          {0, TmanagerPage::keep}};
    for (const Case& c : cases) EXPECT_EQ(TmanagerRules::pageOf(c.code), c.page) << c.code;
}

TEST(ManagerRules, TheAttributeTabWidensTheWindowAndPullsItLeft) {
    // 1920 less 200 gives the width of 1720, and a left edge of 400 is pulled in to 180.
    const TwindowPlace wide = TmanagerRules::placeFor(700, 400, 1920, 640, 180);
    EXPECT_EQ(wide.width, 1720);
    EXPECT_EQ(wide.left, 180);
    EXPECT_EQ(TmanagerRules::placeFor(700, 100, 1920, 640, 180).left, 100) << "a window further left stays";
    const TwindowPlace other = TmanagerRules::placeFor(3, 400, 1920, 640, 180);
    EXPECT_EQ(other.width, 640);
    EXPECT_EQ(other.left, 400);
}

TEST(ManagerRules, ColoursFadeChannelByChannel) {
    // The lowest byte is red: it is 255 in both colours and stays, while the others go 65% of the
    // way from 0 to 255, 165.75, rounded to 0xA6.
    EXPECT_EQ(TmanagerRules::faded(0x0000FF, 0xFFFFFF, 65), 0xA6A6FF);  // light red
    EXPECT_EQ(TmanagerRules::faded(0x123456, 0xFFFFFF, 0), 0x123456);
    EXPECT_EQ(TmanagerRules::faded(0x123456, 0xC0C0C0, 100), 0xC0C0C0);
}

}  // namespace
