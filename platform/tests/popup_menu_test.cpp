/*
 * Shows real pop-up menus and checks which messages the pop-up list hears, and in what order,
 * relative to the items' clicks. The call to popup returns only once the menu has closed, so each
 * test that shows one first arms a timer that drives the menu from inside its loop, and checks the
 * outcome afterwards. A recording list, installed for the whole program, and the click handlers
 * append to one journal, which makes their order comparable. The fixture puts a plain list back
 * after each test.
 */
#include "platform/popup_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/event_hooks.h"
#include "platform/testing/native_probe.h"
#include "platform/timer.h"

namespace {

// What the pop-up list heard, and the clicks, in the order they came.
struct Heard {
    unsigned msg;
    std::intptr_t wParam, lParam;
    // Comparing all three fields lets a test match a whole journal against a literal list.
    bool operator==(const Heard&) const = default;
};

// The installed list belongs to the platform and not to a test, so it finds the current journal
// through this pointer; null means that nothing is recorded.
std::vector<Heard>* journal = nullptr;

class RecordingList : public plat::PopupList {
public:
    // The flag is optional. When given it must outlive the list, because the destructor writes to
    // it.
    explicit RecordingList(bool* freed = nullptr) : freed_(freed) {}
    ~RecordingList() override {
        if (freed_) *freed_ = true;
    }

protected:
    // It only records and doesn't pass the message on to the base class.
    void WndProc(plat::Message& message) override {
        if (journal) journal->push_back({message.msg, message.wParam, message.lParam});
    }

private:
    bool* freed_;
};

constexpr unsigned kClick = 0;  // the journal's mark of an item's click
// The high word of wParam carries the flags and the low word the item's command, which is 0 here.
// The cast comes before the shift so that the flags move up in the wider type.
constexpr std::intptr_t kClosedWParam = std::intptr_t(plat::mfMenuClosed) << 16;

// A recording list in place for one test; a plain one again after.
class PopupMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The journal is set before the recording list goes in, and TearDown takes that list out
        // before clearing it, so the list has somewhere to write for as long as it is installed.
        journal = &heard;
        plat::setPopupList(std::make_unique<RecordingList>());
    }
    void TearDown() override {
        plat::setPopupList(std::make_unique<plat::PopupList>());
        journal = nullptr;
    }
    // A menu of three items whose clicks mark the journal with their sender.
    void fill(plat::PopupMenu& menu) {
        for (const char* caption : {"Copy", "Cut", "Paste"})
            menu.add(caption, [this](plat::Object* sender) {
                // The sender's address goes into wParam, so that a test can tell which item was
                // clicked by comparing it with the item's own address.
                heard.push_back({kClick, reinterpret_cast<std::intptr_t>(sender), 0});
            });
    }
    std::vector<Heard> heard;
};

}  // namespace

TEST_F(PopupMenuTest, ClosedWithoutAPick) {
    plat::PopupMenu menu;
    fill(menu);
    bool ended = false;
    // This has to be armed before popup, which blocks until the menu ends; set up afterwards,
    // nothing would close the menu.
    plat::Timer::singleShot(30, [&] { ended = plat::endShownMenu(false); });
    menu.popup(40, 50);
    EXPECT_TRUE(ended);
    // The whole journal is compared, so a stray highlight or click would fail the test too.
    EXPECT_EQ(heard, std::vector<Heard>({{plat::wmEnterMenuLoop, 1, 0},
                                         {plat::wmMenuSelect, kClosedWParam, 0},
                                         {plat::wmExitMenuLoop, 1, 0}}));
}

TEST_F(PopupMenuTest, APickSelectsTheItemAndClicksItAfterTheMenuClosed) {
    plat::PopupMenu menu;
    fill(menu);
    plat::Timer::singleShot(30, [] {
        EXPECT_TRUE(plat::highlightShownMenuItem(1));
        EXPECT_TRUE(plat::endShownMenu(true));
    });
    menu.popup(40, 50);
    // Five entries are entering, the highlight, the closing selection, leaving and the click. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0], (Heard{plat::wmEnterMenuLoop, 1, 0}));
    EXPECT_EQ(heard[1].msg, plat::wmMenuSelect);
    // Commands count from 1 while highlighting counts from 0: index 1 gives command 2 in the low
    // word.
    EXPECT_EQ(heard[1].wParam, std::intptr_t(plat::mfHilite) << 16 | 2);  // the second item's command
    EXPECT_NE(heard[1].lParam, 0);  // names the menu
    EXPECT_EQ(heard[2], (Heard{plat::wmMenuSelect, kClosedWParam, 0}));
    EXPECT_EQ(heard[3], (Heard{plat::wmExitMenuLoop, 1, 0}));
    // The click comes after the loop's exit message, so a handler runs when the menu's loop is
    // already over.
    EXPECT_EQ(heard[4], (Heard{kClick, reinterpret_cast<std::intptr_t>(menu.items()[1].get()), 0}));
}

TEST_F(PopupMenuTest, PickingWithNothingHighlightedClosesWithoutAClick) {
    plat::PopupMenu menu;
    fill(menu);
    plat::Timer::singleShot(30, [] { plat::endShownMenu(true); });
    menu.popup(40, 50);
    // Asking for a pick with no highlighted item adds neither a highlight nor a click: only
    // entering, the closing selection and leaving are left.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].msg, plat::wmExitMenuLoop);
}

TEST_F(PopupMenuTest, NoMenuShownNothingToDrive) {
    // With no menu up both calls report false and the list hears nothing; the tests above rely on
    // true meaning that a menu was really driven.
    EXPECT_FALSE(plat::highlightShownMenuItem(0));
    EXPECT_FALSE(plat::endShownMenu(false));
    EXPECT_TRUE(heard.empty());
}

TEST_F(PopupMenuTest, ReplacingTheListFreesTheFormer) {
    bool firstFreed = false;
    auto first = std::make_unique<RecordingList>(&firstFreed);
    // Ownership moves into setPopupList, so the address is kept beforehand for the comparison.
    plat::PopupList* firstList = first.get();
    plat::setPopupList(std::move(first));
    EXPECT_EQ(&plat::popupList(), firstList);
    // This list gets no flag: it stays installed until TearDown, when the locals of this test are
    // already gone.
    auto second = std::make_unique<RecordingList>();
    plat::PopupList* secondList = second.get();
    plat::setPopupList(std::move(second));
    EXPECT_TRUE(firstFreed);
    EXPECT_EQ(&plat::popupList(), secondList);
}

namespace {

// Fails on every message, after noting it.
class FailingList : public RecordingList {
protected:
    void WndProc(plat::Message& message) override {
        // The message is recorded before the throw, so the journal shows that later messages still
        // arrived after earlier failures.
        RecordingList::WndProc(message);
        throw std::runtime_error("list");
    }
};

}  // namespace

TEST_F(PopupMenuTest, AFailingListGoesToTheExceptionHookAndTheMenuRunsOn) {
    plat::setPopupList(std::make_unique<FailingList>());
    std::vector<std::string> errors;
    plat::setExceptionHook([&](plat::Object*, const std::string& error) { errors.push_back(error); });
    plat::PopupMenu menu;
    fill(menu);
    plat::Timer::singleShot(30, [] {
        plat::highlightShownMenuItem(0);
        plat::endShownMenu(true);
    });
    menu.popup(40, 50);
    // The hook holds a reference to the local errors, so it is removed before the checks, any of
    // which could end the test early.
    plat::setExceptionHook({});
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[3].msg, plat::wmExitMenuLoop);
    EXPECT_EQ(heard[4].msg, kClick);
    // Four messages reach the list, for entering, highlight, closing and leaving, and each one
    // throws. The click doesn't pass through the list and adds no error. The hook receives the
    // exception's type name, not its text "list".
    EXPECT_EQ(errors, std::vector<std::string>(4, "runtime_error"));
}

namespace {

// What the closing selection found: whether a menu was still shown when it came.
class ShownAtCloseList : public plat::PopupList {
public:
    explicit ShownAtCloseList(bool& shownAtClose) : shownAtClose_(shownAtClose) {}

protected:
    void WndProc(plat::Message& message) override {
        // The flags are taken from the high word again. Highlighting succeeds only while a menu is
        // shown, so its result tells whether the menu was still up at this moment.
        if (message.msg == plat::wmMenuSelect && (message.wParam >> 16) == plat::mfMenuClosed)
            shownAtClose_ = plat::highlightShownMenuItem(0);
    }

private:
    bool& shownAtClose_;
};

}  // namespace

TEST_F(PopupMenuTest, TheClosingSelectionComesWhileTheMenuHides) {
    bool shownAtClose = false;
    plat::setPopupList(std::make_unique<ShownAtCloseList>(shownAtClose));
    plat::PopupMenu menu;
    fill(menu);
    // The menu is ended through its own close here, not through endShownMenu, and must send the
    // same closing selection.
    plat::Timer::singleShot(30, [&] { menu.close(); });
    menu.popup(40, 50);
    EXPECT_TRUE(shownAtClose);
    EXPECT_TRUE(plat::shownMenuCaptions().empty());
}

TEST_F(PopupMenuTest, SubItemsOpenAsSubMenusHiddenItemsAreLeftOutAndStatesShow) {
    plat::PopupMenu menu;
    fill(menu);
    // Hiding "Cut" shifts the shown positions: "More" is items()[3] but stands third in the shown
    // menu, hence the click on index 2 below.
    menu.items()[1]->visible = false;
    plat::MenuItem& more = menu.add("More");
    more.add("Deep", [this](plat::Object* sender) { heard.push_back({kClick, reinterpret_cast<std::intptr_t>(sender), 0}); });
    more.add("Hidden").visible = false;
    menu.add("-");
    plat::MenuItem& saved = menu.add("Save");
    saved.shortcut = "Ctrl+S";
    saved.checked = true;
    saved.enabled = false;
    std::vector<std::string> top, sub;
    // Once the sub-menu shows: what it shows, and a click on its item.
    std::function<void()> inSubMenu = [&] {
        // The captions come from the menu shown last. While they still equal the top menu's, the
        // sub-menu hasn't opened, so the check runs again in 20 ms.
        if (plat::shownMenuCaptions() == top) return plat::Timer::singleShot(20, inSubMenu);
        sub = plat::shownMenuCaptions();
        plat::userClickShownMenuItem(0);
    };
    plat::Timer::singleShot(30, [&] {
        top = plat::shownMenuCaptions();
        plat::userClickShownMenuItem(2);  // opens "More"
        inSubMenu();
    });
    menu.popup(40, 50);
    // "Cut" is missing, the separator keeps its place as "-", and the shortcut follows the caption
    // after a tab.
    EXPECT_EQ(top, (std::vector<std::string>{"Copy", "Paste", "More", "-", "Save\tCtrl+S"}));
    EXPECT_EQ(sub, std::vector<std::string>{"Deep"});
    ASSERT_FALSE(heard.empty());
    // Only the last entry is compared, since the highlights on the way into the sub-menu are not
    // what this test is about.
    EXPECT_EQ(heard.back(), (Heard{kClick, reinterpret_cast<std::intptr_t>(more.items()[0].get()), 0}));
}

TEST_F(PopupMenuTest, AnOwnerDrawnMenuMeasuresAndDrawsItemsThroughTheirEvents) {
    plat::PopupMenu menu;
    menu.ownerDraw = true;
    plat::MenuItem& own = menu.add("Own");
    std::vector<plat::Object*> senders;
    own.onMeasureItem = [&](plat::Object* sender, plat::Canvas&, int& width, int& height) {
        senders.push_back(sender);
        width = 90;
        height = 30;
    };
    // It starts as true, so the false expected at the end also proves that the draw handler ran.
    bool drawnSelected = true;
    own.onDrawItem = [&](plat::Object* sender, plat::Canvas& canvas, const plat::Rect& rect, bool selected) {
        senders.push_back(sender);
        drawnSelected = selected;
        canvas.fillRect(rect);  // in the brush colour the menu prepared
        canvas.setBrushColour(0x0000FF);
        // This marks a 10 by 10 square two pixels in from the item's corner. Pixel (5, 5) of the
        // item's image falls inside it and (40, 20) outside.
        canvas.fillRect({rect.left + 2, rect.top + 2, rect.left + 12, rect.top + 12});
    };
    menu.add("Plain");
    // The starting size doesn't matter: the image call gives the bitmap the item's own size, as
    // the checks below show.
    plat::Bitmap drawn(1, 1);
    plat::Timer::singleShot(30, [&] {
        // The image must be taken before Escape, because the item can be pictured only while its
        // menu is up.
        plat::shownMenuItemImage(0, drawn);
        plat::userPressesEscapeInShownMenu();
    });
    menu.popup(40, 50);
    EXPECT_GE(drawn.width(), 90);  // as wide as the menu
    EXPECT_EQ(drawn.height(), 30);
    EXPECT_EQ(drawn.pixel(5, 5), 0x0000FF);
    EXPECT_NE(drawn.pixel(40, 20), 0x0000FF);
    EXPECT_FALSE(drawnSelected);
    ASSERT_FALSE(senders.empty());
    for (plat::Object* sender : senders) EXPECT_EQ(sender, &own);
}
