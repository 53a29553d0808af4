// The scrolling menu: rows and scroll bar, choosing, closing from outside and by Escape,
// lifting inside the main window, scrolling; and the pop-up menu's open flag and close report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_menu.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "foundation/p_PopUpList.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

// Tests two menus that block while they are open, the scrolling TQVmenu and the native TPopUpMenu.
// For the first, popUpAnd queues an action, opens the menu and returns what PopUp returned, and
// the action must close the menu by a choice, Escape or a click outside. The rows, bar and top
// edge are sampled in between, before the action can change them. The pop-up tests also watch the
// global menuOpen, which outlasts the menu by a short delay.
class MenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        menu = std::make_unique<TQVmenu>(nullptr);
    }
    void TearDown() override {
        // The menu is destroyed before the base class takes down what it runs on.
        menu.reset();
        ControlsTest::TearDown();
    }
    void fill(int n) {
        // The numbers start at 100, so an item's number cannot be mistaken for its index: item 1
        // has 101.
        for (int i = 0; i < n; ++i) menu->add("Style " + std::to_string(i), 100 + i);
    }
    // Pops the menu up and runs the action once it shows.
    bool popUpAnd(int x, int y, std::function<void()> action) {
        // The action is captured by value and runs while PopUp is still waiting.
        whenShown([this, action] {
            shownRows = menu->rowsShown();
            shownBar = menu->scrollBarShown();
            shownTop = menu->boundsRect().top;
            action();
        });
        return menu->PopUp(x, y);
    }
    void click(int x, int y) {
        // The pointer is moved to the spot before the press, as with a real mouse.
        plat::userMouse(*menu, UserMouse::Move, x, y);
        plat::userMouse(*menu, UserMouse::Press, x, y);
        plat::userMouse(*menu, UserMouse::Release, x, y);
    }
    // The middle of the row.
    int rowY(int row) const { return menu->itemheight * row + menu->itemheight / 2 + 1; }
    std::unique_ptr<TQVmenu> menu;
    int shownRows = -1, shownTop = -1;
    bool shownBar = false;
};

TEST_F(MenuTest, TwentyFiveItemsShowTenRowsAndABarOfStepOneThreeShowThreeAndNoBar) {
    fill(25);
    EXPECT_FALSE(popUpAnd(50, 50, [this] { plat::userPressesEscape(*menu); }));
    EXPECT_EQ(shownRows, 10);
    EXPECT_TRUE(shownBar);
    EXPECT_EQ(menu->vstep, 1);
    // The 2 pixels are the border above and below the rows, which is why rowY adds 1.
    EXPECT_EQ(menu->height(), 10 * menu->itemheight + 2);
    // A fresh menu, so that neither the items nor the scroll step of the first one remain.
    menu = std::make_unique<TQVmenu>(nullptr);
    fill(3);
    EXPECT_TRUE(popUpAnd(50, 50, [this] { click(20, rowY(1)); }));
    EXPECT_EQ(shownRows, 3);
    EXPECT_FALSE(shownBar);
    // Without a bar the step is -1; with 25 items it was 1, and with 40 items below it is 3.
    EXPECT_EQ(menu->vstep, -1);
    EXPECT_EQ(menu->itemindex(), 1);
    EXPECT_EQ(Tos::ListID(&menu->items, menu->itemindex()), 101);
}

TEST_F(MenuTest, AClickOutsideReturnsFalseWithoutTheButtonEvent) {
    fill(5);
    menu->setCaption("Styles");
    menu->buttonCaption = "New";
    int buttons = 0;
    menu->onButton = [&](TObject*) { ++buttons; };
    // The point is relative to the menu at (50, 50), so the click lands 20 pixels above and to the
    // left of it.
    EXPECT_FALSE(popUpAnd(50, 50, [this] { click(-20, -20); }));
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(menu->itemindex(), -1);
    EXPECT_FALSE(menu->visible());
}

TEST_F(MenuTest, NearTheMainWindowsBottomTheMenuIsLiftedInside) {
    plat::Form main;
    main.setBounds(0, 0, 400, 300);
    main.show();
    plat::Application::setMainForm(&main);
    fill(4);
    popUpAnd(10, 290, [this] { plat::userPressesEscape(*menu); });
    // The main form is a local of this test, so it is withdrawn from the application before it is
    // destroyed.
    plat::Application::setMainForm(nullptr);
    const int bottom = main.boundsRect().bottom;
    // Confirms that four rows starting at 290 would cross the window's bottom; otherwise the lift
    // would not be tested.
    ASSERT_LT(bottom, 290 + 4 * menu->itemheight);
    EXPECT_EQ(shownTop, bottom - 4 * menu->itemheight - 2);
    EXPECT_LE(menu->boundsRect().bottom, bottom);
}

TEST_F(MenuTest, TheWheelAndTheArrowBoxesScrollTheRows) {
    fill(40);
    int afterWheel = -1, afterDown = -1;
    popUpAnd(50, 50, [&] {
        // Five pixels in from the right edge is inside the scroll bar.
        const int x = menu->width() - 5;
        // One wheel notch towards the user moves the rows by vstep, here from 0 to 3.
        plat::userWheel(*menu, 20, rowY(2), -120);
        afterWheel = menu->topIndex;
        click(x, menu->height() - 4);  // the down box
        afterDown = menu->topIndex;
        // The two clicks on the down box move the top from 3 to 4 and then to 5, so the click on
        // row 0 chooses item 5, which is afterDown + 1.
        click(x, menu->height() - 4);
        click(20, rowY(0));
    });
    EXPECT_EQ(afterWheel, menu->vstep);
    EXPECT_EQ(menu->vstep, 3);
    EXPECT_EQ(afterDown, afterWheel + 1);
    EXPECT_EQ(menu->itemindex(), afterDown + 1);  // the first row shown when chosen
}

TEST_F(MenuTest, APopUpMenuKeepsMenuOpenFor100msAfterItClosesAndReportsTheClose) {
    // The list that tracks pop-up menus is installed before any menu opens.
    plat::setPopupList(std::make_unique<TPopupListEx>());
    TPopUpMenu pm;
    pm.add("Zoom");
    int closed = 0;
    pm.onClose = [&](TObject*) { ++closed; };
    bool openWhileShown = false;
    whenShown([&] {
        openWhileShown = menuOpen;
        plat::endShownMenu(false);
    });
    pm.Popup(30, 30);
    EXPECT_TRUE(openWhileShown);
    // Popup has already returned here, yet the flag is still set for its 100 ms.
    EXPECT_TRUE(menuOpen);
    // 250 ms leaves room for the delayed reset to run.
    plat::Application::processEvents(250);
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(p_PopUpList::win, nullptr);
}

TEST_F(MenuTest, APopUpMenuClosedByEscapeOrAClickOutsideRunsNothingAndClearsMenuOpen) {
    plat::setPopupList(std::make_unique<TPopupListEx>());
    // Both helpers take no arguments and return whether they closed a menu, so one loop covers the
    // two ways.
    for (const auto& close : {plat::userPressesEscapeInShownMenu, plat::userClickOutsideShownMenu}) {
        TPopUpMenu pm;
        int clicks = 0;
        pm.add("Zoom", [&](plat::Object*) { ++clicks; });
        bool closed = false;
        whenShown([&] { closed = close(); });
        pm.Popup(30, 30);
        EXPECT_TRUE(closed);
        EXPECT_EQ(clicks, 0);
        // Waiting out the delay also keeps the flag of the first round from reaching the second.
        plat::Application::processEvents(250);
        EXPECT_FALSE(menuOpen);
    }
}

}  // namespace
