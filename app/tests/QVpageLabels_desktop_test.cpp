// The Project manager's label pages on a real display: a layer added from the recent layers,
// its set-up's Style tab, the Style page's "Labels" tab, "area" chosen as the label and
// "Use a split circle with the area below" as the label style, the window closed with "OK";
// the project saved by macro holds the circle's label style line in the layer's section.
// And Utilities › Vector utilities › Labels › "Modify captions" opens the captions dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "desktop_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"

namespace {

class LabelsDesktopTest : public DesktopTest {
protected:
    // The middle of tab `index` of a strip of those tabs (group, captions; a null caption is
    // a hidden tab) laid out here with the program's font at the width given.
    static plat::Point tabAt(const char* group, const std::vector<const char*>& captions, int width, int index) {
        plat::Form form;
        auto* tabs = new Ttabs(&form);
        for (const char* caption : captions) {
            Ttab* tab = tabs->add(os->wd(group, caption ? caption : "hidden"));
            tab->enabled = caption != nullptr;
        }
        tabs->SetBounds(0, 0, width, 400);
        tabs->redrawtabs();
        const plat::Rect b = tabs->gettab(index)->tabbox;
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // The middle of row `row` of a list box of that many rows, laid out here.
    static plat::Point rowAt(int rows, int row) {
        plat::Form form;
        auto* list = new TlistBox(&form);
        list->setItems(std::vector<std::string>(static_cast<std::size_t>(rows), "item"));
        list->setBounds(0, 0, 300, 400);
        form.setBounds(0, 0, 300, 400);
        const plat::Rect r = plat::shownItemRect(*list, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(LabelsDesktopTest, AreaInASplitCircleIsSavedAsTheLayersLabelStyle) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string a = drawing("a.dra"), saved = path("p.geo");
    const std::string channel = startWithRecent("layers", a);
    ASSERT_FALSE(channel.empty()) << "the program did not start";

    // The layers page; "Add layer" with the recent layer.
    const Shown pm = openProjectManager();
    ASSERT_FALSE(pm.id.empty()) << "the Project manager did not show";
    const int pageTop = 20, pageHeight = 500 - 21;
    xdotool(clickIn(pm.id, 1 + 4 + 80, pageTop + 20 + (pageHeight - 104) + 4 + 10));
    ASSERT_TRUE(pointAtMenuRow(0, 1, true, 20, 2)) << "the recent layers did not drop down";

    // The set-up's Style tab; the Style page under its tab row (1 px in), its own strip on top.
    const int setUpX = 1 + 200, tabsY = pageTop + 20, setUpWidth = 437;
    const plat::Point style = tabAt("layers", {"Visibility", "Files", "Style", "Data", "Mask", "About"}, setUpWidth, 2);
    const int styleX = setUpX + 1, styleY = tabsY + 20, styleWidth = setUpWidth - 2;
    const plat::Point labels = tabAt("layers", {"Style set", nullptr, "Choice of style", "Modify style", "Labels"},
                                     styleWidth, 4);
    // "Choice of label", the first tab of the label tabs: its list 4 px in and 28 down; the
    // label style option 120 px in and 4 down. The clicks up to the option's drop-down are
    // repeated (each is idempotent) while a loaded machine builds the pages late.
    const int choiceX = styleX + 1, choiceY = styleY + 20 + 20;
    const plat::Point area = rowAt(14, 2);  // "none", "default caption", "area"
    std::vector<Popup> list;
    for (int attempt = 0; attempt < 3 && list.empty(); ++attempt) {
        xdotool(clickIn(pm.id, setUpX + style.x, tabsY + style.y) + clickIn(pm.id, styleX + labels.x, styleY + labels.y) +
                clickIn(pm.id, choiceX + 4 + area.x, choiceY + 28 + area.y) +
                clickIn(pm.id, choiceX + 120 + 40, choiceY + 4 + 10));
        for (int poll = 0; poll < 15 && list.empty(); ++poll) {
            list = popups();
            if (list.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ASSERT_EQ(list.size(), 1u) << "the label style options did not drop down";
    // Its third row: "Use a split circle with the area below".
    xdotool("mousemove " + std::to_string(list[0].x + 30) + " " + std::to_string(list[0].y + list[0].height * 5 / 6) +
            " sleep 0.4 click 1 sleep 0.5 ");
    xdotool(clickIn(pm.id, pm.width - 4 - 40, pm.height - 28 + 4 + 10));
    EXPECT_TRUE(gone("^Project manager$")) << "OK hides the window";

    EXPECT_EQ(send(channel, "command=save project,filename=" + saved), 1);
    TQVini project(saved, true);
    EXPECT_EQ(project.readString("layer 1", "label option", ""), "area");
    EXPECT_EQ(project.readString("layer 1", "label style", ""), "circle,diameter=10,colour=white");

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class CaptionsDesktopTest : public LabelsDesktopTest {};

TEST_F(CaptionsDesktopTest, ModifyCaptionsOpensFromTheLabelsMenu) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // Utilities (right of Navigate), "Vector utilities", "Labels" (its twentieth row), then
    // "Modify captions" (code 242), the third.
    xdotool(click(kBar + 91, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 0)) << "the Utilities menu did not show";
    ASSERT_TRUE(pointAtMenuRow(1, 19)) << "no Vector utilities menu";
    ASSERT_TRUE(pointAtMenuRow(2, 2, true)) << "no Labels menu";
    EXPECT_FALSE(windowNamed("^Modify captions").id.empty()) << "the captions dialog did not show";
    // A utility dialog left open does not keep "exit" from ending the program.
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15)) << "the program outlived its main window";
}

}  // namespace
