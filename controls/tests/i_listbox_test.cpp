// The list box: the cross-hatch below the items, check-list clicks, the pop-up, sizes.
#include <gtest/gtest.h>

#include <memory>

#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/testing/native_probe.h"

namespace {

// Exercises a list box on a real form through simulated clicks, rendered pixels and its own size
// figures. The set-up creates an empty box of 150 by 200, and the tests fill it with setItems
// before they ask for item rectangles or click in them. Drawing is judged by rendering the box to
// a bitmap and counting colours. The pop-up test uses a callback queued beforehand, because PopUp
// returns after the choice is made.
class ListBoxTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        // The form is passed as the owner, so the fixture keeps a bare pointer and does not delete
        // it.
        list = new TlistBox(form.get());
        list->setBounds(10, 10, 150, 200);
    }
    plat::Bitmap shown() {
        plat::Bitmap bm(list->width(), list->height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        list->renderTo(bm, true);
        return bm;
    }
    TlistBox* list = nullptr;
};

// Pixels of the "no data" cross-hatch (its lines or its background) in the rows.
int hatchPixels(const plat::Bitmap& bm, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < bm.width(); ++x) {
            // The top byte is masked off, so that just the three colour channels are compared.
            const int c = bm.pixel(x, y) & 0xFFFFFF;
            count += c == 0xFFF0E1 || c == 0xFFFAF0;
        }
    return count;
}

TEST_F(ListBoxTest, AShortListIsCrossHatchedBelowItsLastItemAndAFullOneIsNot) {
    list->setItems({"one", "two"});
    const plat::Rect last = plat::shownItemRect(*list, 1);
    plat::Bitmap bm = shown();
    // The row at last.bottom is left out because it holds the dotted line checked below.
    EXPECT_GT(hatchPixels(bm, last.bottom + 1, last.bottom + 20), 0);
    EXPECT_EQ(hatchPixels(bm, 0, last.top), 0);
    int grey = 0;
    // A dotted line sets every second pixel, so ten columns hold five grey ones wherever the
    // pattern starts.
    for (int x = last.left; x < last.left + 10; ++x) grey += (bm.pixel(x, last.bottom) & 0xFFFFFF) == 0x808080;
    EXPECT_EQ(grey, 5) << "a dotted grey line under the last item";
    std::vector<std::string> many;
    // Forty items of 18 need 720 pixels at scale 1, far more than the 200 of the box, so no free
    // space remains to be hatched.
    for (int i = 0; i < 40; ++i) many.push_back("item " + std::to_string(i));
    list->setItems(many);
    bm = shown();
    EXPECT_EQ(hatchPixels(bm, 0, bm.height()), 0);
}

TEST_F(ListBoxTest, CheckListClicksToggleOneItemAndARightClickClearsATickedOne) {
    list->setItems({"a", "b", "c"});
    list->setcheckList(true);
    int clicks = 0;
    list->onClick = [&](TObject*) { ++clicks; };
    // The middle item is skipped to show that a click neither ticks a neighbour nor clears the
    // item ticked before.
    for (const int index : {0, 2}) {
        const plat::Rect r = plat::shownItemRect(*list, index);
        plat::userClick(*list, r.left + 5, r.top + 3);
    }
    EXPECT_TRUE(list->selected(0));
    EXPECT_FALSE(list->selected(1));
    EXPECT_TRUE(list->selected(2));
    // The count is taken here so that the right click is measured alone, whatever the two left
    // clicks added.
    const int before = clicks;
    const plat::Rect r = plat::shownItemRect(*list, 2);
    plat::userRightClick(*list, r.left + 5, r.top + 3);
    EXPECT_FALSE(list->selected(2));
    EXPECT_TRUE(list->selected(0));
    EXPECT_EQ(clicks, before + 1);
    plat::userRightClick(*list, r.left + 5, r.top + 3);
    EXPECT_EQ(clicks, before + 1) << "an unticked item is left alone";
}

TEST_F(ListBoxTest, PopUpOfAnEmptyListIsFalseAtOnceAndNarrowItemsAre100Wide) {
    // No callback is queued, so nothing would close a pop-up opened here; the call has to return
    // by itself.
    EXPECT_FALSE(list->PopUp(*form));
    list->setItems({"a", "b"});
    int shownWidth = 0;
    whenShown([&] {
        shownWidth = list->width();
        const plat::Rect r = plat::shownItemRect(*list, 1);
        plat::userClick(*list, r.left + 3, r.top + 3);
    });
    EXPECT_TRUE(list->PopUp(*form));
    // The box was 150 wide, so the pop-up sets its width from the items and then applies the
    // minimum of 100.
    EXPECT_EQ(shownWidth, 100);
    EXPECT_EQ(list->result, "b");
}

TEST_F(ListBoxTest, ItemsAre18HighAnd16AfterTheRescaleMessage) {
    EXPECT_EQ(list->itemHeight(), os->gp(18));
    list->Perform(TlistBox::rescaleMessage, 0, 0);
    EXPECT_EQ(list->itemHeight(), os->gp(16));
}

TEST_F(ListBoxTest, ScrollIntoViewBringsTheItemJustBelowUpByOneRow) {
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("item " + std::to_string(i));
    list->setItems(many);
    int scrolls = 0;
    list->onScroll = [&](TObject*) { ++scrolls; };
    // The 4 pixels are the frame that NaturalHeight also adds. At scale 1 this gives 196 / 18 = 10
    // whole rows, so item 10 is the first one below them when the top is 0.
    const int rows = (list->height() - 4) / list->itemHeight();
    list->setItemIndex(rows);
    // The top is reset after the selection, so any scrolling done by setItemIndex is undone before
    // the call under test.
    list->setTopIndex(0);
    list->scrollIntoView();
    EXPECT_EQ(list->topIndex(), 1);
    EXPECT_GE(scrolls, 1);
    // With no selection there is nothing to bring into view: the top stays at 1 and the result is
    // empty.
    list->setItemIndex(-1);
    list->scrollIntoView();
    EXPECT_EQ(list->topIndex(), 1);
    EXPECT_EQ(list->getresult(), "");
}

TEST_F(ListBoxTest, NaturalSizesFollowTheItems) {
    // An empty list is as high as its frame, 4 pixels.
    EXPECT_EQ(list->NaturalHeight(), 4);
    list->setItems({"a", "b", "c"});
    EXPECT_EQ(list->NaturalHeight(), 3 * list->itemHeight() + 4);
    EXPECT_GT(list->NaturalWidth(), os->gp(8) + 4);
}

TEST_F(ListBoxTest, AnOwnerGivesEachItemItsHeight) {
    // The answer 0 for items 0 and 2 means that they keep the ordinary item height.
    list->onMeasureItem = [](TlistBox&, int index) { return index == 1 ? 50 : 0; };
    list->setItems({"a", "b", "c"});
    // Pending events are handled first, so that the measured heights are in place before the
    // rectangles are read.
    plat::Application::processEvents(20);
    EXPECT_EQ(plat::shownItemRect(*list, 0).height(), list->itemHeight());
    EXPECT_EQ(plat::shownItemRect(*list, 1).height(), 50);
    EXPECT_EQ(plat::shownItemRect(*list, 2).top, plat::shownItemRect(*list, 1).bottom);
}

}  // namespace
