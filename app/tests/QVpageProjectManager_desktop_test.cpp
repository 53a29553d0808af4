// The Project manager on a real display: opened from the layer column, a layer added with its
// "Add layer" from the recent layers, renamed on its About page and hidden on its Visibility
// page, the window closed with "OK"; the project saved by macro holds the layer's name and
// "hidden=yes" in its section. And a triangle backed up from the live layer's File page, a
// second drawn: the back-up chosen with OK in "Browse back-ups" brings back the one triangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/i_tabs.h"
#include "desktop_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"
#include "vector/i_Dra_layer.h"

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
    // A triangle drawn with the polygon tool in the middle of the map view, dy lower.
    void triangle(int dy) {
        const int cx = width / 2, cy = height / 2;
        xdotool(click(cx - 100, cy + dy - 30) + click(cx + 100, cy + dy - 30) + click(cx, cy + dy + 30) +
                click(cx, cy + dy + 30, 3));
    }
};

TEST_F(ProjectManagerDesktopTest, ALayerAddedRenamedAndHiddenIsSavedSo) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), saved = path("p.geo");
    const std::string channel = startWithRecent("layers", a);
    ASSERT_FALSE(channel.empty()) << "the program did not start";

    // The layers page.
    const Shown pm = openProjectManager();
    ASSERT_FALSE(pm.id.empty()) << "the Project manager did not show";
    // The page under the tab row (20 px, 1 px in); "Add layer" under the list of the list
    // column (the list 20 px down, as high as the page less 104): its drop-down's Browse, a
    // separator and the recent layer.
    const int pageTop = 20, pageHeight = 500 - 21;
    ASSERT_NE(dropDown(pm.id, 1 + 4 + 80, pageTop + 20 + (pageHeight - 104) + 4 + 10).id, 0)
        << "the recent layers did not drop down";
    ASSERT_TRUE(pointAtMenuRow(0, 1, true, 20, 2));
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

// A suite of its own, so that it runs beside the other.
class BackUpBrowserDesktopTest : public ProjectManagerDesktopTest {};

TEST_F(BackUpBrowserDesktopTest, TheBackUpChosenWithOkReturns) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string saved = path("p.geo");
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // The page under the tab row (20 px, 1 px in), the live-layer pages right of the list
    // column (200 px).
    const int pageTop = 20, pageHeight = 500 - 21, setUpX = 1 + 200;
    EXPECT_EQ(send(channel, "command=tool,tool=polygon"), 1);
    triangle(-60);
    const Shown pm = openProjectManager();
    ASSERT_FALSE(pm.id.empty()) << "the Project manager did not show";
    // "Live layer", the list's first row; its File page right of the list column under the
    // live-layer title strip (20 px) and its own tab row: "Make back-up" 130 px in and 48 px
    // above the page's bottom.
    xdotool(clickIn(pm.id, 1 + 4 + 60, pageTop + 20 + 8));
    const int fileTop = pageTop + 20 + 20, fileHeight = pageHeight - 20 - 21;
    xdotool(clickIn(pm.id, setUpX + 1 + 130 + 10, fileTop + fileHeight - 48 + 10));
    xdotool(clickIn(pm.id, pm.width - 4 - 40, pm.height - 28 + 4 + 10));
    EXPECT_TRUE(gone("^Project manager$"));
    triangle(60);
    // The editing menu's last row, "Browse back-ups", below the live layer's twenty entries.
    const Popup menu = dropDown(window, width / 2, height / 2 + 150, "", 3);
    ASSERT_NE(menu.id, 0) << "no right-click menu";
    ASSERT_TRUE(pointAtMenuRow(0, 20, true, menu.height / 21));
    const Shown browser = windowNamed("^Browse back-ups$");
    ASSERT_FALSE(browser.id.empty()) << "the back-up browser did not show";
    xdotool(clickIn(browser.id, browser.width - 14, browser.height - 12));
    EXPECT_TRUE(gone("^Browse back-ups$"));
    EXPECT_EQ(send(channel, "command=save project,filename=" + saved), 1);
    TgobArray live;
    ASSERT_TRUE(liveLayerOf(saved, live));
    EXPECT_EQ(live.getcount(), 1) << "the backed-up state returned";
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
