// The main window's menu bar: its buttons, the drop-down copies and their clicks, switching
// menus by moving the mouse, closing by Escape and by a click outside, and the accelerator
// underlines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/i_menubar.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/testing/colours.h"
#include "platform/testing/native_probe.h"

namespace {

// Runs a menu bar built from a main menu and checks that the copies it drops down act for the
// original items. A click on a button reports the top-level item through onPopulate, shows a
// native menu and waits until that closes, so each test queues its reaction with whenShown first.
// The handlers record their senders in clicked and populated, which lets the tests tell an
// original item from a copy. Underlines are checked by counting grey pixels in rendered buttons
// and items.
class MenuBarTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        plat::MenuItem& file = menu.add("&File");
        open = &file.add("&Open", [this](plat::Object* sender) {
            clicked.push_back(sender);
            // The button's state is taken inside the handler, since after the click it would be up
            // in any case.
            fileDownWhenClicked = bar->buttons()[0]->down();
        });
        open->shortcut = "Ctrl+O";
        file.add("-");
        recent = &file.add("Recent", [this](plat::Object* sender) { clicked.push_back(sender); });
        recent->add("a.qvp");
        menu.add("Hidden").visible = false;
        menu.add("&Edit").add("Undo");
        menu.add("View").add("Zoom");
        bar = new TQVmenuBar(form.get());
        // The width of 10 is a placeholder; the bar takes its width from its buttons once it has
        // the menu.
        bar->setBounds(0, 0, 10, os->gp(20));
        bar->setMenu(&menu);
        bar->onPopulate = [this](plat::Object* sender) { populated.push_back(sender); };
        // A pointer resting over another button would switch menus, so it is parked well away from
        // the bar.
        plat::userMovesMouseTo(600, 350);  // away from the bar: an open menu stays open
    }
    TQVmenuButton& button(int i) { return *bar->buttons().at(static_cast<std::size_t>(i)); }
    void clickButton(int i) { plat::userClick(button(i), 5, 5); }
    // In screen coordinates, as the helper that moves the mouse expects.
    plat::Point middleOf(TQVmenuButton& b) { return b.clientToScreen({b.width() / 2, b.height() / 2}); }

    plat::MainMenu menu;
    plat::MenuItem* open = nullptr;
    plat::MenuItem* recent = nullptr;
    TQVmenuBar* bar = nullptr;
    std::vector<plat::Object*> clicked, populated;
    bool fileDownWhenClicked = true;
};

TEST_F(MenuBarTest, AHiddenItemGetsNoButtonAndTheNextFollowsTwoPixelsOn) {
    ASSERT_EQ(bar->buttons().size(), 3u);
    EXPECT_EQ(button(0).cap(), "&File");
    EXPECT_EQ(button(1).cap(), "&Edit");
    // Index 2 and not 1, because the hidden item still has its place in the menu but no button.
    EXPECT_EQ(button(1).mi, menu.items()[2].get());
    EXPECT_EQ(button(0).boundsRect().left, os->gp(2));
    EXPECT_EQ(button(1).boundsRect().left, button(0).boundsRect().right + os->gp(2));
    EXPECT_EQ(button(1).height(), os->gp(18));
    // The same gap of 2 scaled units stands before, between and after the buttons.
    EXPECT_EQ(bar->width(), button(2).boundsRect().right + os->gp(2));
    EXPECT_TRUE(menu.ownerDraw);
}

TEST_F(MenuBarTest, AChosenCopyRunsTheMainMenuItemsClickWithThatItemAfterTheButtonCameUp) {
    std::vector<std::string> shown;
    whenShown([&] {
        // The captions are read before the click, which closes the menu.
        shown = plat::shownMenuCaptions();
        plat::userClickShownMenuItem(0);
    });
    clickButton(0);
    // The shortcut is joined to the caption after a tab, and the ampersand stays in the text.
    EXPECT_EQ(shown, (std::vector<std::string>{"&Open\tCtrl+O", "-", "Recent"}));
    EXPECT_EQ(populated, std::vector<plat::Object*>{menu.items()[0].get()});
    // The sender is the item of the main menu and not the copy that was clicked.
    EXPECT_EQ(clicked, std::vector<plat::Object*>{open});
    EXPECT_FALSE(fileDownWhenClicked);
    EXPECT_FALSE(button(0).down());
    EXPECT_FALSE(recent->onClick);  // a parent of sub-items is never clicked itself
}

TEST_F(MenuBarTest, MovingTheMouseToTheNextButtonSwitchesMenusWithoutAClick) {
    std::vector<std::string> second;
    bool firstDown = true, secondDown = false;
    // Replaces the recording handler of the set-up. It runs before a menu is shown, so the
    // callback for the second menu is queued in time.
    bar->onPopulate = [&](plat::Object* sender) {
        populated.push_back(sender);
        // For the first button the handler just records; the callback queued further down deals
        // with that menu.
        if (sender != button(1).mi) return;
        whenShown([&] {
            second = plat::shownMenuCaptions();
            firstDown = button(0).down();
            secondDown = button(1).down();
            plat::userPressesEscapeInShownMenu();
        });
    };
    // Runs while the first menu is open. The move alone must close it and open the next one.
    whenShown([&] { plat::userMovesMouseTo(middleOf(button(1)).x, middleOf(button(1)).y); });
    clickButton(0);
    // Item 0 and then item 2: the hidden item between them is passed over.
    EXPECT_EQ(populated, (std::vector<plat::Object*>{menu.items()[0].get(), menu.items()[2].get()}));
    EXPECT_EQ(second, std::vector<std::string>{"Undo"});
    EXPECT_FALSE(firstDown);
    EXPECT_TRUE(secondDown);
    // The click on button 0 returns after both menus have closed, so by now the second button is
    // up again.
    EXPECT_FALSE(button(1).down());
    EXPECT_TRUE(plat::shownMenuCaptions().empty());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuBarTest, EscapeAndAClickOutsideCloseTheMenuWithNothingRun) {
    for (const auto& close : {plat::userPressesEscapeInShownMenu, plat::userClickOutsideShownMenu}) {
        bool closed = false;
        // The helper's own answer is kept, so a menu that was never open to be closed fails the
        // test.
        whenShown([&] { closed = close(); });
        clickButton(2);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(clicked.empty());
        EXPECT_FALSE(button(2).down());
        EXPECT_TRUE(plat::shownMenuCaptions().empty());
    }
}

// Pixels of the grey of the underlines in the row.
int greyInRow(const plat::Bitmap& bm, int y) {
    int n = 0;
    // Exact equality is needed, so blended edge pixels of other shades do not count.
    for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == kGrey;
    return n;
}

// The row of the bitmap with the most grey pixels, and their number.
std::pair<int, int> greyestRow(const plat::Bitmap& bm) {
    std::pair<int, int> best{-1, 0};
    for (int y = 0; y < bm.height(); ++y)
        if (const int n = greyInRow(bm, y); n > best.second) best = {y, n};
    return best;
}

TEST_F(MenuBarTest, AnAmpersandUnderlinesTheNextLetterInButtonsAndDrawnItems) {
    const auto [row, underline] = greyestRow(button(0).face());
    // An underline lies in the lower half of the button, which sets it apart from grey higher up
    // in the face.
    EXPECT_GT(row, button(0).height() / 2);
    EXPECT_GE(underline, 4);
    EXPECT_EQ(greyInRow(button(2).face(), row), 0);  // "View" has no accelerator
    // Stray grey from drawing the letters is allowed, as long as it stays below the length of an
    // underline.
    EXPECT_LT(greyestRow(button(2).face()).second, underline);
    // The size of 1 by 1 is just a start; the helper fills in the item's image, whose height is
    // checked below.
    plat::Bitmap withAmpersand(1, 1), without(1, 1);
    whenShown([&] {
        plat::shownMenuItemImage(0, withAmpersand);
        plat::userPressesEscapeInShownMenu();
    });
    clickButton(0);
    whenShown([&] {
        plat::shownMenuItemImage(0, without);
        plat::userPressesEscapeInShownMenu();
    });
    // The second button opens "Undo", which has no ampersand, for comparison with "&Open" from the
    // first.
    clickButton(1);
    EXPECT_EQ(withAmpersand.height(), 20);
    EXPECT_GE(greyestRow(withAmpersand).second, 4);
    EXPECT_EQ(greyestRow(without).second, 0);
}

}  // namespace
