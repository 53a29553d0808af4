// Selection on a real display, over a live layer of three squares with a column "owner": of
// Ann, Bob and Ann, the first two boxed with the Edit tool and an owner typed into the
// selection panel's attribute editor ("Show more") for both; and (a suite of its own) of Cy,
// Cy and Ann, the Data tool on the third, its record panel's "Select" tab, "Select by
// Criteria", "Add criteria" for owner equals Cy, and "Delete selection" from its "Actions"
// tab. The saved project holds each step.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

class SelectDesktopTest : public DesktopTest {
protected:
    // Three squares 1000 wide, 1000 apart, of the owners.
    std::string squares(const std::string& name, const std::vector<std::string>& owners) const {
        return squaresDrawing(name, "owner", {{0, owners.at(0)}, {2000, owners.at(1)}, {4000, owners.at(2)}});
    }
    // The owners of the live layer saved with the project, in order.
    std::vector<std::string> savedOwners(const std::string& channel, const std::string& project) const {
        EXPECT_EQ(send(channel, "command=save project,filename=" + project), 1);
        TgobArray saved;
        std::vector<std::string> owners;
        if (!liveLayerOf(project, saved)) return owners;
        for (int i = 0; i < saved.getcount(); ++i) owners.push_back(saved.getItem(i)->getdata("owner"));
        return owners;
    }
    // The program started with the squares of the owners as its live layer, at their extent;
    // its channel, empty when it did not start.
    std::string startOnSquares(const std::vector<std::string>& owners) {
        const std::string a = squares("a.dra", owners);
        startProgram(display.name());
        const std::string channel = channelOfRunning();
        if (channel.empty()) return {};
        EXPECT_EQ(send(channel, "command=load live layer,filename=" + a), 1);
        if (!findMainWindow()) return {};
        zoomToProjectExtent();
        settled(window);
        return channel;
    }
};

TEST_F(SelectDesktopTest, AnOwnerTypedForTwoIsSavedForBoth) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string p = path("p.geo");
    const std::string channel = startOnSquares({"Ann", "Bob", "Ann"});
    ASSERT_FALSE(channel.empty()) << "the program did not start";
    // At the extent the squares stand from 238 to 404, 570 to 737 and 902 to 1069 across,
    // 274 to 440 down. The Edit tool's box over the first two selects them; the selection
    // panel opens at the map view's top left, its attribute editor under the style list with
    // the row "owner" at 157.
    EXPECT_EQ(send(channel, "command=tool,tool=edit"), 1);
    ASSERT_TRUE(changesRows(window, 150, 14, drag(200, 250, 760, 480))) << "the selection panel did not show";
    xdotool(click(296, 157) + "key ctrl+a type --delay 40 Cy");
    std::vector<std::string> owners;
    for (int tries = 0; tries < 20 && owners != std::vector<std::string>{"Cy", "Cy", "Ann"}; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        owners = savedOwners(channel, p);
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"Cy", "Cy", "Ann"}));
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other: the squares as the first left them.
class SelectByCriterionDesktopTest : public SelectDesktopTest {};

TEST_F(SelectByCriterionDesktopTest, TheTwoOfAnOwnerSelectedByCriterionAreDeleted) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string p = path("p.geo");
    const std::string channel = startOnSquares({"Cy", "Cy", "Ann"});
    ASSERT_FALSE(channel.empty()) << "the program did not start";
    std::vector<std::string> owners;
    // The Data tool on the third: the data-hit box in the panel's place, its record panel's
    // tabs at 101 ("Select" at 211, "Actions" at 255), under "Select" the tab set's own tabs
    // at 149 ("Select by Criteria" at 276) and "Add criteria" at (160, 170).
    EXPECT_EQ(send(channel, "command=tool,tool=data"), 1);
    ASSERT_TRUE(changesRows(window, 96, 10, click(985, 400))) << "the data-hit box did not show";
    ASSERT_TRUE(changesRows(window, 120, 14, click(211, 101))) << "the Select tab did not show";
    ASSERT_TRUE(changesRows(window, 185, 20, click(276, 149))) << "the criteria page did not show";
    xdotool(click(160, 170));
    const Shown page = windowNamed("^Add criteria$");
    ASSERT_FALSE(page.id.empty()) << "the criterion page did not show";
    // Its fields a row of 18 px from 20: the eight of every layer, then "owner" at 174; the
    // value box, shown for it in place of the object type, at 290; OK at the bottom right.
    ASSERT_TRUE(changesRows(page.id, 282, 14, clickIn(page.id, 200, 174))) << "the column was not chosen";
    xdotool(clickIn(page.id, 150, 290) + "type --delay 40 Cy");
    xdotool(clickIn(page.id, page.width - 12, page.height - 12));
    EXPECT_TRUE(gone("^Add criteria$"));
    // The actions of two of three: "Delete selection" first, at 118.
    ASSERT_TRUE(changesRows(window, 112, 12, click(255, 101))) << "the Actions tab did not show";
    xdotool(click(164, 118));
    for (int tries = 0; tries < 20 && owners != std::vector<std::string>{"Ann"}; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        owners = savedOwners(channel, p);
    }
    EXPECT_EQ(owners, std::vector<std::string>{"Ann"}) << "the two of owner Cy selected and deleted";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
