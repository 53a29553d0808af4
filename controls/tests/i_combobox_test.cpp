// The combo box: keys and the closed wheel ignored, settext, the "Various" panel, the top row
// of the opened list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/i_combobox.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/native_probe.h"

namespace {

// Holds one combo box on the form and counts its onClick calls in clicks, so a test can tell a
// choice by the user from a change made by code.
class ComboBoxTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        combo = new TcomboBox(form.get());
        combo->setBounds(10, 10, 150, 24);
        combo->onClick = [this](TObject*) { ++clicks; };
    }
    // Names the items after their index, so "item 2" is row 2 and a text tells which row is
    // selected.
    void fill(int count) {
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
        combo->setItems(items);
    }
    TcomboBox* combo = nullptr;
    int clicks = 0;
};

TEST_F(ComboBoxTest, AClosedBoxIgnoresTheWheelAndTheArrowKeys) {
    fill(5);
    combo->settext("item 2");
    plat::userFocus(*combo);
    plat::userWheel(*combo, -120);
    plat::userArrowKey(*combo, 40);
    plat::userArrowKey(*combo, 38);
    EXPECT_EQ(combo->gettext(), "item 2");
    // Down followed by up would end on the row it began with, so the text alone could not show
    // that the keys were ignored. The count has to stay 0 as well.
    EXPECT_EQ(clicks, 0);
    plat::userPick(*combo, 4);
    EXPECT_EQ(combo->gettext(), "item 4");
    EXPECT_EQ(combo->text(), "item 4");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, SettextOfATextThatIsNoItemSelectsTheFirst) {
    combo->settext("anything");
    // With no items there is no first one to fall back on, so the text stays empty instead of
    // taking the unknown value.
    EXPECT_EQ(combo->gettext(), "");
    EXPECT_EQ(combo->text(), "");
    fill(3);
    combo->settext("item 1");
    EXPECT_EQ(combo->gettext(), "item 1");
    combo->settext("no such item");
    EXPECT_EQ(combo->gettext(), "item 0");
    EXPECT_EQ(combo->text(), "item 0");
}

TEST_F(ComboBoxTest, VariousTwiceKeepsOnePanelAndAPickRemovesIt) {
    fill(3);
    combo->settext("item 1");
    combo->setVarious(true);
    plat::Control* panel = combo->variousPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(combo->itemIndex(), -1);
    combo->setVarious(true);
    // The same pointer means the second call kept the existing panel and did not build another.
    EXPECT_EQ(combo->variousPanel(), panel);
    int panels = 0;
    // The comparison adds 1 for each child that is the panel, so a panel entered twice among the
    // controls would show up as 2.
    for (plat::Control* child : combo->controls()) panels += child == panel;
    EXPECT_EQ(panels, 1);
    plat::userPick(*combo, 2);
    EXPECT_EQ(combo->variousPanel(), nullptr);
    EXPECT_FALSE(combo->various());
    combo->setVarious(true);
    // Switching the state off in code must remove the panel too, without any pick.
    combo->setVarious(false);
    EXPECT_EQ(combo->variousPanel(), nullptr);
}

TEST_F(ComboBoxTest, TheOpenedListShowsTheSelectionFourRowsDownWhenItLiesLow) {
    fill(30);
    combo->setDropDownCount(8);
    struct Case {
        int selected, top;
    };
    // The top row is the selected row less 4, but not below 0: 10 gives 6, while 3 would give -1
    // and so stays at 0.
    for (const Case c : {Case{10, 6}, Case{3, 0}}) {
        combo->setItemIndex(c.selected);
        // Starts at 0 for each case, because onPopulate has to run once per opening.
        int populated = 0;
        combo->onPopulate = [&](TObject*) { ++populated; };
        combo->setDroppedDown(true);
        plat::Application::processEvents(20);
        EXPECT_EQ(combo->listTopIndex(), c.top) << c.selected;
        EXPECT_EQ(populated, 1);
        // The list is closed so that the next case opens it afresh and its top row is worked out
        // again.
        combo->setDroppedDown(false);
    }
}

TEST_F(ComboBoxTest, TheRescaleMessageSetsTheHeights) {
    combo->setMag(2.0);
    EXPECT_EQ(combo->itemHeight(), os->gp(32.0));
    combo->Perform(TcomboBox::rescaleMessage, 0, 0);
    // The message sets the row height from the base of 16 and the doubling no longer counts. The
    // closed box is 4 pixels higher than a row.
    EXPECT_EQ(combo->itemHeight(), os->gp(16));
    EXPECT_EQ(combo->height(), os->gp(16) + 4);
}

TEST_F(ComboBoxTest, AnOwnerDrawsTheItemsAndTheFaceAndMeasuresTheRows) {
    // Only the addresses of these two matter, as distinct values to find again through itemObject.
    int first = 1, second = 2;
    TStringList lines;
    lines.add("first", reinterpret_cast<std::intptr_t>(&first));
    lines.add("second", reinterpret_cast<std::intptr_t>(&second));
    lines.add("plain");
    combo->setLines(lines);
    EXPECT_EQ(combo->itemIndex(), -1);
    EXPECT_EQ(combo->itemObject(1), reinterpret_cast<std::intptr_t>(&second));
    EXPECT_EQ(combo->itemObject(2), 0);
    // Index 3 is past the last line and gives 0, just like a line added without an object.
    EXPECT_EQ(combo->itemObject(3), 0);
    combo->Tag = 77;
    std::vector<int> drawn;
    combo->onDrawItem = [&](TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool) {
        EXPECT_EQ(box.Tag, 77);
        drawn.push_back(index);
        canvas.setBrushColour(0x0000FF);
        canvas.fillRect(rect);
    };
    combo->onMeasureItem = [](TcomboBox&, int index) { return index == 0 ? 37 : 0; };
    EXPECT_EQ(plat::shownItemHeight(*combo), 37);
    // Selects row 1, so the face drawn below must ask the owner for index 1.
    combo->settext("second");
    plat::Bitmap bm(combo->width(), combo->height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    combo->renderTo(bm, true);
    EXPECT_EQ(bm.pixel(4, combo->height() / 2) & 0xFFFFFF, 0x0000FFu);
    ASSERT_FALSE(drawn.empty());
    // Drawing the face is the last call to the handler, whatever rows were drawn before it.
    EXPECT_EQ(drawn.back(), 1);
    // Items set plainly carry no objects any more.
    combo->setItems({"a", "b"});
    EXPECT_EQ(combo->itemObject(0), 0);
}

}  // namespace
