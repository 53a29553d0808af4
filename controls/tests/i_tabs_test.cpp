// The tab strip: selection and its events, layout and scrolling, groups, the mouse and its
// hint, the pages, the channel other programs send frames to, and the tabbed page.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_pophint.h"
#include "controls/i_tabframe.h"
#include "controls/i_tabs.h"
#include "controls/tests/controls_fixture.h"
#include "controls/tests/tabframe_bytes.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/local_channel.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;

// Drives a Ttabs strip as a program, a user and another program would: code adds and selects tabs,
// simulated mouse events move and click, and frames arrive through sendToChannel. The tests then
// read back the selection, the tab boxes, the arrows, the hint and the pages. SetUp makes a new
// strip on the form for each test, and the tests reach it through a raw pointer. A second fixture
// does the same for the tabbed page, whose strip is laid out when the page gets its bounds.
class TabsTest : public FormTest {
protected:
    // The base SetUp comes first because the strip is built on its form. The scrolling tests lean
    // on the width of 600: three short tabs fit in it, thirty-three do not.
    void SetUp() override {
        FormTest::SetUp();
        tabs = new Ttabs(form.get());
        tabs->setBounds(0, 0, 600, 200);
    }
    void addNamed(int n) {
        for (int i = 0; i < n; ++i) tabs->add("Layer " + std::to_string(i));
    }
    // Aims at the middle of the tab's box as laid out at the moment of the call, so the tab must
    // already be in view. The move goes before the press, as with a real mouse; a move is also
    // what sets hitTab().
    void clickTab(const Ttab* tab) {
        const int x = (tab->tabbox.left + tab->tabbox.right) / 2, y = (tab->tabbox.top + tab->tabbox.bottom) / 2;
        plat::userMouse(*tabs, UserMouse::Move, x, y);
        plat::userMouse(*tabs, UserMouse::Press, x, y);
        plat::userMouse(*tabs, UserMouse::Release, x, y);
    }
    // With both arrows showing, the left one stands just before the right one, so its left edge is
    // where the room for tabs ends.
    int arrowsLeft() const { return tabs->leftButton()->boundsRect().left; }
    Ttabs* tabs = nullptr;
};

TEST_F(TabsTest, TheFirstTabAddedIsSelectedAndLaterAddsKeepTheSelection) {
    std::vector<Ttab*> fired;
    // The sender is the tab itself, not the strip. Any other sender would make the cast give null
    // and fail the comparison below.
    tabs->onTab = [&](TObject* sender) { fired.push_back(dynamic_cast<Ttab*>(sender)); };
    Ttab* first = tabs->add("Map");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], first);
    Ttab* second = tabs->add("Table", "the attribute table", 7);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(tabs->selected(), first);
    EXPECT_TRUE(first->selected);
    EXPECT_FALSE(second->selected);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->id, 7);
    EXPECT_EQ(second->hoverCaption, "the attribute table");
    EXPECT_EQ(tabs->getname(1), "Table");
    tabs->setSel(second);
    EXPECT_EQ(tabs->previouslySelected(), first);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TabsTest, AnEmptyCaptionIsASquareWithAPlusSign) {
    tabs->add("Map");
    Ttab* plus = tabs->add("");
    const plat::Rect b = plus->tabbox;
    // The box is 4 pixels smaller than the row height in both directions, so it is square whatever
    // the width of a text would be.
    EXPECT_EQ(b.width(), tabs->tabHeight - 4);
    EXPECT_EQ(b.height(), tabs->tabHeight - 4);
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const plat::Bitmap& row = tabs->rowBitmap();
    EXPECT_EQ(row.pixel(cx, cy), 0);              // the crossing of the bars
    EXPECT_EQ(row.pixel(b.left + 2, b.top + 2), plus->tabcolour);  // the corner stays the tab's colour
}

TEST_F(TabsTest, ArrowsShowOnlyWhenTheTabsDoNotFitAndTheLeftOneWaitsForAScroll) {
    addNamed(3);
    EXPECT_FALSE(tabs->leftButton()->visible());
    EXPECT_FALSE(tabs->rightButton()->visible());
    addNamed(30);
    // Guards the checks below: if 33 tabs fitted into the strip, the arrows would rightly stay
    // hidden.
    ASSERT_GT(tabs->extent(), tabs->width());
    EXPECT_TRUE(tabs->leftButton()->visible());
    EXPECT_TRUE(tabs->rightButton()->visible());
    EXPECT_FALSE(tabs->leftButton()->enabled());
    EXPECT_TRUE(tabs->rightButton()->enabled());
    const int a = tabs->leftButton()->width();
    EXPECT_EQ(tabs->rightButton()->boundsRect().left, tabs->width() - a);
    // Both arrows are a pixels wide and flush right: the right one starts at 600 - a, the left one
    // at 600 - 2a.
    EXPECT_EQ(arrowsLeft(), tabs->width() - 2 * a);
    plat::userClick(*tabs->rightButton(), 3, 3);
    EXPECT_EQ(tabs->firstTab, 1);
    EXPECT_TRUE(tabs->leftButton()->enabled());
    plat::userClick(*tabs->leftButton(), 3, 3);
    EXPECT_EQ(tabs->firstTab, 0);
}

TEST_F(TabsTest, SelectingATabBeyondTheArrowsScrollsItIntoView) {
    addNamed(40);
    Ttab* far = tabs->gettab(35);
    // The tab must start out of sight, or the selection would have nothing to scroll and the test
    // would prove nothing.
    ASSERT_GT(far->tabbox.left, tabs->width());
    tabs->setSel(far);
    EXPECT_GT(tabs->firstTab, 0);
    // Measured against the arrows and not the strip's width, since a tab that ends under an arrow
    // is not wholly in view.
    EXPECT_LE(far->tabbox.right, arrowsLeft());
    EXPECT_TRUE(tabs->leftButton()->enabled());
    tabs->redraw();  // a resize starts from the first tab, then brings the selection back in
    EXPECT_LE(far->tabbox.right, tabs->width());
}

TEST_F(TabsTest, SelectingATabOfAGroupTakesTheOthersOfItsGroupOutOfTheRow) {
    addNamed(2);
    Ttab* a = tabs->add("Points");
    Ttab* b = tabs->add("Lines");
    Ttab* other = tabs->add("Areas");
    // The groups are set on tabs that are already in the row; the selection that follows is what
    // takes the others of the group out.
    a->group = b->group = 3;
    other->group = 2;
    tabs->setSel(a);
    EXPECT_TRUE(a->enabled);
    EXPECT_FALSE(b->enabled);
    EXPECT_TRUE(other->enabled);
    // Neighbouring boxes are 4 pixels apart. Had b kept its place between the two, the distance
    // would also hold b's width and a second gap.
    EXPECT_EQ(other->tabbox.left, a->tabbox.right + 4);  // b takes no room
    tabs->setSel(b);
    EXPECT_TRUE(b->enabled);
    EXPECT_FALSE(a->enabled);
}

TEST_F(TabsTest, AGreyedTabTakesNoClickAndShowsNoHint) {
    tabs->add("Map");
    Ttab* greyed = tabs->add("Table", "the attribute table", 0);
    greyed->grayed = true;
    tabs->redrawtabs();
    clickTab(greyed);
    EXPECT_NE(tabs->selected(), greyed);
    // The hint box may not exist yet, so a missing box and a hidden one both pass.
    EXPECT_TRUE(!tabs->hintBox() || !tabs->hintBox()->visible());
    tabs->setSel(greyed);  // code still selects it
    EXPECT_EQ(tabs->selected(), greyed);
}

TEST_F(TabsTest, TheMouseShowsTheHintOfAnotherTabAndAClickSelectsIt) {
    Ttab* map = tabs->add("Map", "the map", 0);
    Ttab* table = tabs->add("Table", "the attribute table", 0);
    const int x = (table->tabbox.left + table->tabbox.right) / 2;
    plat::userMouse(*tabs, UserMouse::Move, x, 10);
    // An assertion, not an expectation, because the next lines go through the pointer.
    ASSERT_TRUE(tabs->hintBox());
    EXPECT_TRUE(tabs->hintBox()->visible());
    EXPECT_EQ(tabs->hintBox()->caption, "the attribute table");
    EXPECT_EQ(tabs->hitTab(), table);
    const int mx = (map->tabbox.left + map->tabbox.right) / 2;
    plat::userMouse(*tabs, UserMouse::Move, mx, 10);  // the selected tab shows none
    EXPECT_FALSE(tabs->hintBox()->visible());
    clickTab(table);
    EXPECT_EQ(tabs->selected(), table);
    plat::userMouse(*tabs, UserMouse::Leave);
    EXPECT_EQ(tabs->hitTab(), nullptr);
}

TEST_F(TabsTest, ADisabledSelectedTabGivesWayToTheFirstEnabledOneOnRedraw) {
    Ttab* a = tabs->add("A");
    Ttab* b = tabs->add("B");
    Ttab* c = tabs->add("C");
    tabs->setSel(c);
    // A is disabled as well, so that B can win only by being the first enabled tab; a fallback to
    // index 0 would pick A and fail.
    a->enabled = false;
    c->enabled = false;
    tabs->redrawtabs();
    EXPECT_EQ(tabs->selected(), b);
}

TEST_F(TabsTest, PagesShowWithTheirTabAndClearLeavesThemAliveAndUnparented) {
    Ttab* a = tabs->add("A");
    Ttab* b = tabs->add("B");
    // The pages belong to the test and the strip only parents them. They die at the end of the
    // test body while the strip lives on, so clear() has to unparent them first.
    plat::Control pageA, pageB;
    a->setPage(&pageA);
    b->setPage(&pageB);
    EXPECT_EQ(pageA.parent(), tabs);
    // A was selected when it was added, so its page shows as soon as it is set; B's page waits for
    // its tab.
    EXPECT_TRUE(pageA.visible());
    EXPECT_FALSE(pageB.visible());
    EXPECT_EQ(pageA.boundsRect().top, tabs->tabHeight);
    EXPECT_EQ(pageA.width(), tabs->width() - 2);
    tabs->setSel(b);
    EXPECT_FALSE(pageA.visible());
    EXPECT_TRUE(pageB.visible());
    tabs->clear();
    EXPECT_EQ(tabs->getcount(), 0);
    EXPECT_EQ(tabs->selected(), nullptr);
    EXPECT_EQ(pageA.parent(), nullptr);
    EXPECT_EQ(pageB.parent(), nullptr);
}

// Three handlers fail with three outcomes. In onPreSelect the failure is shown in a box and the
// selection stays; in onNeedPage the selection is dropped without a word; in onTab the failure is
// swallowed, the new tab stays selected and onPageShown still fires.
TEST_F(TabsTest, EventFailuresAreShownWithTheStepOrIgnored) {
    Ttab* a = tabs->add("A");
    Ttab* b = tabs->add("B");
    Ttab* c = tabs->add("C");
    {
        // Has to be alive while setSel runs, since it collects the text of the box that the
        // failure brings up.
        BoxAnswers boxes;
        tabs->onPreSelect = [](TObject*) { throw std::runtime_error("no"); };
        tabs->setSel(b);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "tabs setsel 2: a-a1");
        EXPECT_EQ(tabs->selected(), a);  // the control stays as it was
        // Left in place, this handler would stop the next selection before it got as far as
        // onNeedPage.
        tabs->onPreSelect = nullptr;
    }
    c->onNeedPage = [](Ttab*) { throw std::runtime_error("no page"); };
    tabs->setSel(c);  // cancelled silently
    EXPECT_EQ(tabs->selected(), a);
    tabs->onTab = [](TObject*) { throw std::runtime_error("ignored"); };
    bool shown = false;
    tabs->onPageShown = [&](TObject*) { shown = true; };
    tabs->setSel(b);
    EXPECT_EQ(tabs->selected(), b);
    EXPECT_TRUE(shown);
}

TEST_F(TabsTest, TheRescaleMessageReachesTheChildren) {
    struct Counter : plat::Control {
        using plat::Control::Control;
        int rescales = 0;
        void WndProc(plat::Message& m) override {
            if (m.msg == Ttabs::rescaleMessage) ++rescales;
            // Passing the message on keeps the ordinary handling of the control; the override only
            // counts.
            plat::Control::WndProc(m);
        }
    };
    auto* child = new Counter(tabs);
    tabs->Perform(Ttabs::rescaleMessage, 0, 0);
    EXPECT_EQ(child->rescales, 1);
    EXPECT_EQ(tabs->tabHeight, os->gp(20));
}

TEST_F(TabsTest, ACaptionFrameOnTheChannelAddsATabAndAnswersItsIndex) {
    // The new tab must not get index 0, because 0 is also the answer to a refused frame. With Map
    // in place, success answers 1.
    tabs->add("Map");
    const std::string name = tabs->channelName();
    ASSERT_FALSE(name.empty());
    const std::string frame = tabCaptionFrame(u"Carte");
    // "Carte" is five UTF-16 units, so 10 bytes follow the header.
    ASSERT_EQ(frame.size(), TtabFrame::headerSize + 10);
    EXPECT_EQ(plat::sendToChannel(name, plat::channelMessage(frame)), 1);
    ASSERT_EQ(tabs->getcount(), 2);
    EXPECT_EQ(tabs->getname(1), "Carte");
    EXPECT_EQ(tabs->selected(), tabs->gettab(0));
}

TEST_F(TabsTest, TheChannelAnswersZeroToWhatItRefusesAndChangesNothing) {
    tabs->add("Map");
    const std::string name = tabs->channelName();
    std::string oversized = plat::channelMessage("");
    // The count is stored low byte first: 1 in byte 0 and 1 in byte 2 make 1 + 65536 = 0x10001.
    // Only 16 bytes follow it, so the refusal rests on the announced count and not on a large
    // message.
    oversized[0] = 0x01;
    oversized[2] = 0x01;  // a count of 64 KiB + 1: beyond what the channel takes
    // Should the channel's limit grow to this count or beyond, the oversized case would no longer
    // test the limit; this stops the test instead.
    ASSERT_GT(0x10001u, plat::LocalChannel::maxFrame);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short frame", plat::channelMessage(std::string("\0\0\0", 3))},
        {"count beyond the data", plat::channelMessage(frameHeader(0, 12) + std::string(10, 'a'))},
        {"unknown word", plat::channelMessage(frameHeader(5, 0))},
        {"no such tab", plat::channelMessage(tabHostFrame(9, 1234))},
        {"no hosting here", plat::channelMessage(tabHostFrame(0, 1234))},
        {"oversized message", oversized + std::string(16, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::sendToChannel(name, c.bytes), 0) << c.what;
    EXPECT_EQ(tabs->getcount(), 1);
    EXPECT_EQ(tabs->gettab(0)->page(), nullptr);
    // The answer 1 is the index right after Map, which also shows that no refused frame left a tab
    // behind.
    EXPECT_EQ(plat::sendToChannel(name, plat::channelMessage(tabCaptionFrame(u"Table"))), 1);  // still serves
}

class TabPageTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        page = new TtabPage(form.get());
    }
    TtabPage* page = nullptr;
};

TEST_F(TabPageTest, TheStripFollowsThePageOrHidesItsRowAbove) {
    int resized = 0;
    // Set before the first setBounds, so that the resize it causes is counted.
    page->onResize = [&](TObject*) { ++resized; };
    page->setBounds(0, 0, 300, 200);
    EXPECT_FALSE(page->tabs()->visible());  // no tabs yet
    EXPECT_EQ(resized, 1);
    page->tabs()->add("Map");
    page->bottomMargin = 10;
    // The margin is a plain field, so it is the next setBounds that lays the strip out with it.
    // The width differs from the last one, which makes this a real change of size.
    page->setBounds(0, 0, 320, 200);
    EXPECT_TRUE(page->tabs()->visible());
    // The strip is one pixel wider than the page, 320 + 1, and ends at 200 - 10 because of the
    // bottom margin.
    EXPECT_EQ(page->tabs()->boundsRect(), (plat::Rect{0, 0, 321, 190}));
    page->hidetabs = true;
    page->setBounds(0, 0, 300, 200);
    const int h = page->tabs()->tabHeight;
    // The strip moves up by its row and one pixel more, and its height grows by the row. With h =
    // 20 it runs from -21 to 189, so the tabs lie above the page's top edge and the pages, which
    // start at tabHeight, begin at -1.
    EXPECT_EQ(page->tabs()->boundsRect(), (plat::Rect{0, -(h + 1), 301, -(h + 1) + 200 + h - 10}));
}

}  // namespace
