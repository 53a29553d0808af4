// The Project manager's Data and Options tabs on a real display: a layer added from the
// recent layers, its set-up's "Data" tab widens the window for the attribute table, the live
// layer's row gives the width back; on the live layer's "Options" tab the layer is ticked in
// "Vector layers to snap to", and the project saved by macro holds "snap to=yes" in its
// section.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "controls/i_tabs.h"
#include "desktop_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"

namespace {

class ManagerPagesDesktopTest : public DesktopTest {
protected:
    // The middle of the tab of that index in a strip of the captions (group), laid out here
    // with the program's font as wide as the set-up and the live-layer pages.
    static plat::Point tabOf(const char* group, std::initializer_list<const char*> captions, int index) {
        plat::Form form;
        auto* tabs = new Ttabs(&form);
        for (const char* caption : captions) tabs->add(os->wd(group, caption));
        tabs->SetBounds(0, 0, 437, 457);
        tabs->redrawtabs();
        const plat::Rect b = tabs->gettab(index)->tabbox;
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // The Project manager's width once it passes the test, polled for up to 20 s; the last
    // width seen otherwise.
    template <class Test>
    int widthOnce(Test test) const {
        int w = 0;
        for (int i = 0; i < 40; ++i) {
            w = windowNamed("^Project manager$", 5).width;
            if (test(w)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return w;
    }
};

TEST_F(ManagerPagesDesktopTest, TheDataTabWidensTheWindowAndTheOptionsTabSnapsToTheLayer) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), saved = path("p.geo");
    const std::string channel = startWithRecent("layers", a);
    ASSERT_FALSE(channel.empty()) << "the program did not start";

    // The layers page; "Add layer" under the list (as the Project manager's own step), its
    // recent layer.
    const Shown pm = openProjectManager();
    ASSERT_FALSE(pm.id.empty()) << "the Project manager did not show";
    const int pageTop = 20, pageHeight = 500 - 21, setUpX = 1 + 200;
    ASSERT_NE(dropDown(pm.id, 1 + 4 + 80, pageTop + 20 + (pageHeight - 104) + 4 + 10).id, 0)
        << "the recent layers did not drop down";
    ASSERT_TRUE(pointAtMenuRow(0, 1, true, 20, 2));

    // The set-up's "Data" tab: the attribute table's tab widens the window to the screen
    // (1600 px) less 200.
    const plat::Point data = tabOf("layers", {"Visibility", "Files", "Style", "Data", "Mask", "About"}, 3);
    xdotool(clickIn(pm.id, setUpX + data.x, pageTop + 20 + data.y));
    EXPECT_EQ(widthOnce([](int w) { return w == 1400; }), 1400) << "the attribute table did not widen the window";
    // "Live layer", the list's first row: its File tab, and the window 640 wide again.
    xdotool(clickIn(pm.id, 1 + 4 + 60, pageTop + 20 + 8));
    EXPECT_EQ(widthOnce([](int w) { return w == 640; }), 640) << "the live layer's File tab kept the width";

    // Its "Options" tab under the live-layer title strip; the snap list 50 px in, below the
    // six option boxes (8 px down, 20 apart) and 50 px more; its first row, the layer.
    const plat::Point options = tabOf("live", {"File", "Styles", "Data", "Select", "Actions", "Options"}, 5);
    xdotool(clickIn(pm.id, setUpX + options.x, pageTop + 20 + options.y));
    const int optionsTop = pageTop + 20 + 20, listTop = 8 + 6 * 20 + 50;
    xdotool(clickIn(pm.id, setUpX + 1 + 50 + 40, optionsTop + listTop + 8));
    xdotool(clickIn(pm.id, 640 - 4 - 40, pm.height - 28 + 4 + 10));
    EXPECT_TRUE(gone("^Project manager$")) << "OK hides the window";

    EXPECT_EQ(send(channel, "command=save project,filename=" + saved), 1);
    ASSERT_TRUE(written(saved));
    TQVini project(saved, true);
    EXPECT_EQ(project.readString("layer 1", "name", ""), "a");
    EXPECT_EQ(project.readString("layer 1", "snap to", ""), "yes") << "the tick in the snap list";

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
