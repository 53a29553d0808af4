// The Project manager on a real display: opened from the layer column, a layer added with its
// "Add layer" from the recent layers, renamed on its About page and hidden on its Visibility
// page, the window closed with "OK"; the project saved by macro holds the layer's name and
// "hidden=yes" in its section.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/i_tabs.h"
#include "desktop_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"

namespace {

class ProjectManagerDesktopTest : public DesktopTest {
protected:
    // The middle of the set-up's tab of that index, in its tab strip, measured on a strip of
    // the set-up's tabs laid out here with the program's font.
    static plat::Point setUpTab(int index) {
        plat::Form form;
        auto* tabs = new Ttabs(&form);
        for (const char* caption : {"Visibility", "Files", "Style", "Data", "Mask", "About"})
            tabs->add(os->wd("layers", caption));
        tabs->SetBounds(0, 0, 437, 457);
        tabs->redrawtabs();
        const plat::Rect b = tabs->gettab(index)->tabbox;
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
};

TEST_F(ProjectManagerDesktopTest, ALayerAddedRenamedAndHiddenIsSavedSo) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), saved = path("p.geo");
    std::filesystem::create_directories(config);
    writeFileBytes(config + "recent.ini", "[layers]\r\n" + a + "=2026-12-19 10:00:00\r\n");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // The layer column (right of the tool column, 20 px wide) near its bottom: the layers page.
    xdotool(click(kBar + 10, height - 5));
    const Shown pm = windowNamed("^Project manager$");
    ASSERT_FALSE(pm.id.empty()) << "the Project manager did not show";
    // The page under the tab row (20 px, 1 px in); "Add layer" under the list of the list
    // column (the list 20 px down, as high as the page less 104): its drop-down's Browse, a
    // separator and the recent layer.
    const int pageTop = 20, pageHeight = 500 - 21;
    xdotool(clickIn(pm.id, 1 + 4 + 80, pageTop + 20 + (pageHeight - 104) + 4 + 10));
    ASSERT_TRUE(pointAtMenuRow(0, 1, true, 20, 2)) << "the recent layers did not drop down";
    // The set-up right of the list column (200 px), its tab strip under its title strip of 20.
    const int setUpX = 1 + 200, tabsY = pageTop + 20;
    const plat::Point about = setUpTab(5), visibility = setUpTab(0);
    xdotool(clickIn(pm.id, setUpX + about.x, tabsY + about.y));
    // "Name" at x 100 and y 28 of the About page (1 px in, 20 px under the tab row).
    xdotool(clickIn(pm.id, setUpX + 1 + 100 + 20, tabsY + 20 + 28 + 10) + "key ctrl+a type --delay 60 Roads ");
    xdotool(clickIn(pm.id, setUpX + visibility.x, tabsY + visibility.y));
    // "Hide layer": the first box of the Visibility page, at x 250 and y 6.
    xdotool(clickIn(pm.id, setUpX + 1 + 250 + 8, tabsY + 20 + 6 + 8));
    // "OK" at the bottom right of the button row.
    xdotool(clickIn(pm.id, pm.width - 4 - 40, pm.height - 28 + 4 + 10));
    EXPECT_TRUE(gone("^Project manager$")) << "OK hides the window";

    EXPECT_EQ(send(channel, "command=save project,filename=" + saved), 1);
    TQVini project(saved, true);
    EXPECT_EQ(project.readString("layer 1", "name", ""), "Roads");
    EXPECT_EQ(project.readString("layer 1", "hidden", ""), "yes");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
