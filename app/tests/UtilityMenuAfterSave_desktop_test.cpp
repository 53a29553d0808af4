// The menu bar after a utility's save on a real display: "Create projected outline world map"
// saves its map through our file picker, the "DONE" flash comes and goes, and the dialog stays
// shown; then one click on Utilities opens its menu at once, which no dialog showing itself
// again closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "vector/i_Dra_write.h"

namespace {

class UtilityMenuAfterSaveDesktopTest : public DesktopTest {};

TEST_F(UtilityMenuAfterSaveDesktopTest, OneClickOpensUtilitiesAfterAWorldMapIsSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string maps = home + "/Documents/My Maps/";
    std::filesystem::create_directories(maps);
    std::filesystem::create_directories(config);
    TgobArray world;
    world.add(6, TpolyXyValues{{{-50, -5}, {-35, -5}, {-35, -30}, {-50, -30}, {-50, -5}}});
    world.getItem(0)->updateBounds();
    world.updateBounds();
    ASSERT_TRUE(TwriteDra().write(world, config + "llworld.dra"));
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // Utilities (right of Navigate) › "Latitude and Longitude utilities" › its first row;
    // "Mercator", the second of the projections' 18-pixel rows from 50, saved.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 91, {4, 0})) << "a Utilities menu did not show";
    const Shown page = windowNamed("^Create projected outline world map");
    ASSERT_FALSE(page.id.empty()) << "the world map dialog did not show";
    EXPECT_TRUE(answered(channel, tapIn(page.id, 60, 50 + 18 + 9)));
    ASSERT_TRUE(saveResultAs(page, 40, page.height - 14, "world", maps + "world.dra")) << "no world map saved";
    // The program answers once the flash has gone (it holds the program while it shows); the
    // picker's close gave the activation back, so the dialog stays shown.
    ASSERT_EQ(send(channel, ""), 1);
    ASSERT_TRUE(popups().empty()) << "a pop-up is still shown";
    EXPECT_FALSE(xdotool("search --onlyvisible --name '^Create projected outline world map'").empty())
        << "the dialog hid itself after the save";

    // One click on Utilities, then its menu polled for.
    xdotool(tapIn(window, kBar + 91, 10));
    EXPECT_EQ(popupsBeyond(0, 8).size(), 1u) << "the first click on Utilities opened no menu";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
