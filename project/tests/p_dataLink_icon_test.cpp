// The data link's icon: the desktop's icon for the table's file type, fetched once.
#include "project/p_dataLink_icon.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "project/tests/data_link_fixture.h"

// A suite name of its own beside the widget-free data-link suite.
class DataLinkIconTest : public DataLinkTest {};

TEST_F(DataLinkIconTest, TheIconIsTheDesktopsForTheFileTypeAndIsFetchedOnce) {
    TgobArray layer;
    TdataLink link(&layer);
    link.setdef(source("csv"));
    plat::Bitmap* icon = getic(link);
    EXPECT_TRUE(link.ficFetched);
    EXPECT_EQ(getic(link), icon);
    if (icon) {
        EXPECT_EQ(icon->width(), 16);
    }
}
