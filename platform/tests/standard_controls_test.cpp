/*
 * Checks the standard controls from two sides: the properties a program sets and reads, and what
 * the native widget really shows. Each test puts controls on a form, sets them up, and then either
 * renders them to a bitmap to read a pixel or asks the probe functions for shown text, fonts and
 * rectangles. User actions are simulated through the same probe, and handlers record what they are
 * told. Many tests set a value from the program first, to show which notifications belong to the
 * user alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/testing/native_probe.h"
#include "platform/string_grid.h"

namespace {

// The tests count on the order and the number: Cork is 2, Derby is 3, and 4 is the first index
// outside.
const std::vector<std::string> kTowns = {"Ayr", "Bude", "Cork", "Derby"};

// The colour at the point of what the control shows, its native widget included.
int shownPixel(const plat::Control& control, int x, int y) {
    // The bitmap takes the control's own size, so the bounds have to be set before this is called
    // and the point has to lie within them.
    plat::Bitmap bitmap(control.width(), control.height());
    control.renderTo(bitmap, true);
    return bitmap.pixel(x, y);
}

// Differs from the white that lists start with, so finding it at a point shows that DrawItem
// painted there.
constexpr int kOwnColour = 0x2080F0;

// An item drawn through DrawItem: its row, rectangle and selection.
struct DrawnItem {
    int row;
    plat::Rect rect;
    bool selected;
};

// A combo or list box that records every item it is asked to draw and draws those its
// choice takes in kOwnColour, leaving the others to the toolkit.
template <class Box>
class OwnerDrawn : public Box {
public:
    OwnerDrawn(plat::Control* parent, std::function<bool(int row)> drawsRow)
        : Box(parent), drawsRow_(std::move(drawsRow)) {}
    // Grows with every painting, so a row can appear several times. Tests look at the latest entry
    // or at each one, not for an exact count.
    std::vector<DrawnItem> drawn;

protected:
    bool DrawItem(plat::Canvas& canvas, int row, const plat::Rect& rect, bool selected) override {
        // Recorded before the choice is made, so that items left to the toolkit are listed too.
        drawn.push_back({row, rect, selected});
        // False tells the box that nothing was drawn and that the toolkit should draw the item.
        if (!drawsRow_(row)) return false;
        canvas.setBrushColour(kOwnColour);
        canvas.fillRect(rect);
        return true;
    }

private:
    // Has to hold a callable, as calling an empty std::function throws.
    std::function<bool(int row)> drawsRow_;
};

}  // namespace

TEST(StandardControls, ColourIsTheNativeBackground) {
    plat::Form form;
    plat::Label label(&form);
    plat::CheckBox check(&form);
    plat::RadioButton radio(&form);
    plat::ListBox list(&form);
    plat::StringGrid grid(&form);
    // A single cell, 64 by 24 by default, leaves the point read below on the grid's bare
    // background.
    grid.setColCount(1);
    grid.setRowCount(1);
    // The list type is spelled out because pointers to different classes give the braces no common
    // type to deduce.
    for (plat::Control* control : std::initializer_list<plat::Control*>{&label, &check, &radio, &list, &grid}) {
        control->setBounds(0, 0, 200, 120);
        control->setColour(0x3366CC);
        EXPECT_EQ(shownPixel(*control, 190, 110), 0x3366CC) << control->ClassName();
    }
}

// The style draws the combo box's field as a button: shades of its colour.
TEST(StandardControls, ComboBoxFieldIsAShadeOfItsColour) {
    plat::Form form;
    plat::ComboBox combo(&form);
    combo.setBounds(0, 0, 200, 40);
    for (int colour : {0x3366CC, 0x20A040}) {
        combo.setColour(colour);
        const int shown = shownPixel(combo, 100, 20);
        // Each channel is compared by itself, within 0x40. The low bytes 0xCC and 0x40 are further
        // apart than both tolerances together, so a field that ignored its colour could not pass
        // for both.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR((shown >> shift) & 0xFF, (colour >> shift) & 0xFF, 0x40) << std::hex << colour;
    }
}

TEST(StandardControls, ListsStartWhite) {
    plat::Form form;
    plat::ListBox list(&form);
    list.setBounds(0, 0, 100, 100);
    EXPECT_EQ(list.colour(), 0xFFFFFF);
    // The list has no items, so this point shows its ground.
    EXPECT_EQ(shownPixel(list, 90, 90), 0xFFFFFF);
    EXPECT_EQ(plat::ComboBox(&form).colour(), 0xFFFFFF);
    EXPECT_EQ(plat::StringGrid(&form).colour(), 0xFFFFFF);
}

TEST(StandardControls, NativeFontFollowsTheParentUntilGivenItsOwn) {
    plat::Form form;
    plat::Label follower(&form);
    plat::ListBox own(&form);
    // Given before the form's font, so the later change on the parent has a chance to overwrite it
    // and must not.
    own.setFont({"Liberation Serif", -20});
    form.setFont({"Liberation Sans", -16});
    EXPECT_EQ(plat::shownFont(follower).name, "Liberation Sans");
    EXPECT_EQ(plat::shownFont(follower).height, -16);
    EXPECT_EQ(plat::shownFont(own).name, "Liberation Serif");
    EXPECT_EQ(plat::shownFont(own).height, -20);
}

TEST(StandardControls, CaptionIsTheShownText) {
    plat::Form form;
    plat::Label label(&form);
    plat::CheckBox check(&form);
    label.setCaption("Scale");
    check.setCaption("Show grid");
    // Reads the native widget, whereas caption() further down reads the property; the two have to
    // agree.
    EXPECT_EQ(plat::shownText(label), "Scale");
    EXPECT_EQ(plat::shownText(check), "Show grid");
    EXPECT_EQ(check.caption(), "Show grid");
}

TEST(CheckBox, UserToggleFlipsAndClicks) {
    plat::Form form;
    plat::CheckBox check(&form);
    check.setCaption("Labels");
    check.setBounds(0, 0, 120, 24);
    int clicks = 0;
    check.onClick = [&](plat::Object* sender) {
        EXPECT_EQ(sender, &check);
        ++clicks;
    };
    // The handler is already in place, so a click wrongly raised by setting the state would be
    // counted.
    check.setChecked(true);
    EXPECT_TRUE(check.checked());
    EXPECT_EQ(clicks, 0);  // setting it is no click
    plat::userClick(check, 8, 12);
    EXPECT_FALSE(check.checked());
    plat::userClick(check, 8, 12);
    EXPECT_TRUE(check.checked());
    // The first click cleared the box and the second set it again, and each was told once.
    EXPECT_EQ(clicks, 2);
}

TEST(RadioButton, CheckingOneUnchecksItsSiblingsOnly) {
    plat::Form form;
    plat::RadioButton a(&form), b(&form);
    plat::CheckBox box(&form);
    plat::Control panel(&form);
    // Its parent is the panel and not the form, which puts it outside the group of a and b.
    plat::RadioButton other(&panel);
    for (plat::Control* c : std::initializer_list<plat::Control*>{&a, &b, &box}) c->setBounds(0, 0, 120, 24);
    // Both are checked before a and b change, so that a change reaching too far would clear them.
    box.setChecked(true);
    other.setChecked(true);
    a.setChecked(true);
    EXPECT_TRUE(a.checked());
    int clicks = 0;
    b.onClick = [&](plat::Object*) { ++clicks; };
    plat::userClick(b, 8, 12);
    EXPECT_TRUE(b.checked());
    EXPECT_FALSE(a.checked());
    EXPECT_TRUE(box.checked());    // not a radio button
    EXPECT_TRUE(other.checked());  // on another parent
    plat::userClick(b, 8, 12);     // a checked one stays checked
    EXPECT_TRUE(b.checked());
    // The second click on a button already checked neither cleared it nor raised another click.
    EXPECT_EQ(clicks, 1);
    a.setChecked(true);
    EXPECT_FALSE(b.checked());
    // A program may clear the checked button, which leaves the group with none checked; the user's
    // click above could not.
    a.setChecked(false);
    EXPECT_FALSE(a.checked());
}

TEST(ComboBox, ItemsIndexAndText) {
    plat::Form form;
    plat::ComboBox box(&form);
    box.setItems(kTowns);
    EXPECT_EQ(box.items(), kTowns);
    EXPECT_EQ(box.itemIndex(), -1);
    EXPECT_EQ(box.text(), "");
    box.setItemIndex(2);
    EXPECT_EQ(box.text(), "Cork");
    // Item 2 is chosen when the loop starts, so the first pass shows a choice being cleared. The
    // index 4 is just past the last town.
    for (int outside : {-1, 4, -7}) {
        box.setItemIndex(outside);
        EXPECT_EQ(box.itemIndex(), -1) << outside;
    }
    box.setItemIndex(1);
    // New items drop the choice. Kept as it was, index 1 would point past the only item.
    box.setItems({"Ely"});
    EXPECT_EQ(box.itemIndex(), -1);
}

// A combo box of the towns on a form, 120 x 24 pixels.
class ComboBoxOfTowns : public ::testing::Test {
protected:
    // Runs before each test of the fixture, on a form and a box made anew.
    void SetUp() override {
        box.setBounds(0, 0, 120, 24);
        box.setItems(kTowns);
    }
    // Declared before the box, which takes its address as parent: members are built in this order
    // and destroyed in reverse, so the form outlives the box.
    plat::Form form;
    plat::ComboBox box{&form};
};

TEST_F(ComboBoxOfTowns, ItemHeightIsTheShownRowHeight) {
    EXPECT_EQ(plat::shownItemHeight(box), box.itemHeight());
    const int natural = box.itemHeight();
    box.setFontSize(24);  // until set, the height follows the font
    EXPECT_GT(box.itemHeight(), natural);
    // One height is below and one above what text needs, and the font is still at 24. Once a
    // height is set, it holds whatever the font.
    for (int height : {9, 31}) {
        box.setItemHeight(height);
        EXPECT_EQ(box.itemHeight(), height);
        EXPECT_EQ(plat::shownItemHeight(box), height);
    }
}

TEST_F(ComboBoxOfTowns, UserPickChangesAndSettingDoesNot) {
    std::vector<int> changes;
    box.onChange = [&](plat::Object* sender) {
        EXPECT_EQ(sender, &box);
        changes.push_back(box.itemIndex());
    };
    // Made with the handler in place: if setting raised a change, a 1 would stand before the 3
    // below.
    box.setItemIndex(1);
    plat::userPick(box, 3);
    EXPECT_EQ(box.text(), "Derby");
    EXPECT_EQ(changes, std::vector<int>({3}));
}

TEST_F(ComboBoxOfTowns, OnDropDownTellsEachOpeningAndClosingOfTheList) {
    std::vector<bool> told;
    box.onDropDown = [&](plat::Object* sender, bool open) {
        EXPECT_EQ(sender, &box);
        told.push_back(open);
    };
    box.setDroppedDown(false);  // closed already: nothing to tell
    EXPECT_TRUE(told.empty());
    plat::userPick(box, 2);  // the list opened and closed by the pick
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box.droppedDown());
    // Opening and closing from the program is told as well, unlike the choice of an item, which is
    // told only when the user picks.
    box.setDroppedDown(true);
    box.setDroppedDown(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ComboBoxOfTowns, AnEditableBoxTakesTypedTextAndTellsEachChangeTyped) {
    EXPECT_FALSE(box.editable());
    box.setEditText("ignored");  // a box without an edit field keeps its choice
    EXPECT_EQ(box.editText(), "");
    box.setEditable(true);
    int typed = 0;
    box.onEditChange = [&](plat::Object* sender) {
        EXPECT_EQ(sender, &box);
        ++typed;
    };
    // Text set by the program is not typing, so the count stays at 0.
    box.setEditText("Ely");
    EXPECT_EQ(typed, 0);
    plat::userTypes(box, "s");
    // The typed letter lands after the text that was set, so the insertion point was at its end.
    EXPECT_EQ(box.editText(), "Elys");
    EXPECT_EQ(typed, 1);
    plat::userPick(box, 2);
    // A pick replaces whatever was typed with the text of the item.
    EXPECT_EQ(box.editText(), "Cork");
    EXPECT_EQ(box.count(), 4);  // typed text goes into no item
}

TEST(ComboBox, TheOwnerDrawsTheClosedFace) {
    plat::Form form;
    OwnerDrawn<plat::ComboBox> box(&form, [](int) { return true; });
    box.setBounds(0, 0, 120, 24);
    box.setItems(kTowns);
    box.setItemIndex(2);
    // Rendering is what fills the record, so this has to come before the entries are read.
    EXPECT_EQ(shownPixel(box, 60, 12), kOwnColour);
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(box.drawn.empty());
    const DrawnItem& face = box.drawn.back();
    EXPECT_EQ(face.row, 2);
    // The face shows the chosen row but is not handed over as selected.
    EXPECT_FALSE(face.selected);
    EXPECT_EQ(face.rect.width(), 120);
    EXPECT_EQ(face.rect.height(), 24);
}

TEST(ListBox, TheOwnerDrawsTheItemsItChoosesAndTheToolkitTheRest) {
    plat::Form form;
    OwnerDrawn<plat::ListBox> list(&form, [](int row) { return row % 2 == 0; });
    // Four rows of 20 pixels take 80 of the 200, so each row is in view without scrolling.
    list.setBounds(0, 0, 120, 200);
    list.setItems(kTowns);
    list.setItemHeight(20);
    // Row 2 is both selected and drawn by the owner, so the toolkit's selection colour must not
    // cover the owner's.
    list.setItemIndex(2);
    for (int row = 0; row < static_cast<int>(kTowns.size()); ++row) {
        const plat::Rect shown = plat::shownItemRect(list, row);
        const bool own = shownPixel(list, shown.left + 2, shown.top + shown.height() / 2) == kOwnColour;
        EXPECT_EQ(own, row % 2 == 0) << row;
    }
    ASSERT_GE(list.drawn.size(), kTowns.size());
    for (const DrawnItem& item : list.drawn) {
        EXPECT_EQ(item.selected, item.row == 2) << item.row;
        EXPECT_EQ(item.rect.height(), 20) << item.row;
        // Rows lie 20 pixels apart, measured from whichever was recorded first: row 3 starts 60
        // below row 0.
        EXPECT_EQ(item.rect.top, list.drawn.front().rect.top + 20 * (item.row - list.drawn.front().row)) << item.row;
    }
}

TEST(ListBox, ASelectionOfRunsReplacesTheOneBefore) {
    plat::Form form;
    plat::ListBox list(&form);
    // Comes first, since the cases below select several items at once.
    list.setMultiSelect(true);
    list.setItems({"a", "b", "c", "d", "e", "f"});
    struct Case {
        // The marks given and the selection expected, one entry for each of the six items. Marks
        // beyond the last item are ignored, as in the case with eight.
        std::vector<bool> marks, shown;
    };
    const Case cases[] = {
        {{true, true, false, true, false, true}, {true, true, false, true, false, true}},
        {{false, true, true, true}, {false, true, true, true, false, false}},  // past the marks: none
        {{}, {false, false, false, false, false, false}},
        {{true, true, true, true, true, true, true, true}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // In the cases that leave item 4 unmarked, a selection added to the old one instead of
        // replacing it would still show this item.
        list.setSelected(4, true);  // an earlier selection goes
        list.setSelection(c.marks);
        std::vector<bool> shown;
        for (int i = 0; i < list.count(); ++i) shown.push_back(list.selected(i));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ListBox, ItemHeightIsTheShownRowHeight) {
    plat::Form form;
    plat::ListBox list(&form);
    list.setBounds(0, 0, 120, 200);
    list.setItems(kTowns);
    for (int height : {11, 27}) {
        list.setItemHeight(height);
        EXPECT_EQ(list.itemHeight(), height);
        const plat::Rect first = plat::shownItemRect(list, 0), third = plat::shownItemRect(list, 2);
        EXPECT_EQ(first.height(), height);
        // Rows follow one another without a gap: at a height of 11 the third starts 22 below the
        // first, at 27 it starts 54 below.
        EXPECT_EQ(third.top - first.top, 2 * height);
    }
}

TEST(ListBox, UserClickChoosesAndClicks) {
    plat::Form form;
    plat::ListBox list(&form);
    list.setBounds(0, 0, 120, 200);
    list.setItems(kTowns);
    EXPECT_EQ(list.items(), kTowns);
    int clicks = 0;
    list.onClick = [&](plat::Object*) { ++clicks; };
    list.setItemIndex(1);
    EXPECT_EQ(list.itemIndex(), 1);
    // Choosing from the program is not a click, so the count moves only with the user's click
    // below.
    EXPECT_EQ(clicks, 0);
    const plat::Rect third = plat::shownItemRect(list, 2);
    // The point comes from the row as shown, so the test does not depend on the item height the
    // font gives.
    plat::userClick(list, third.left + 5, third.top + third.height() / 2);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // An index of -1 takes the choice away.
    list.setItemIndex(-1);
    EXPECT_EQ(list.itemIndex(), -1);
}

// A press on an item, a move with the button held and the release reach the list box's own
// handlers once each, at the point in its client coordinates, as the view still chooses.
TEST(ListBox, PressesMovesAndReleasesOnTheItemsReachItsHandlersOnce) {
    plat::Form form;
    plat::ListBox list(&form);
    list.setBounds(0, 0, 120, 200);
    list.setItems(kTowns);
    std::vector<std::string> seen;
    // Puts an event into words such as "down 7 30", so that kind, point and order are all checked
    // by one comparison.
    const auto at = [](const char* what, int x, int y) { return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y); };
    list.onMouseDown = [&](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) { seen.push_back(at("down", x, y)); };
    list.onMouseMove = [&](plat::Object*, plat::ShiftState shift, int x, int y) {
        // Moves without the left button held are left out, so the pointer's way to the item does
        // not count.
        if (shift & plat::ssLeft) seen.push_back(at("move", x, y));
    };
    list.onMouseUp = [&](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) { seen.push_back(at("up", x, y)); };
    const plat::Rect third = plat::shownItemRect(list, 2);
    const int x = third.left + 5, y = third.top + third.height() / 2;
    plat::userDrags(list, x, y, x + 3, y + 9);
    // Exactly three entries: an event handed on by the view and delivered to the list box again
    // would appear twice.
    EXPECT_EQ(seen, (std::vector<std::string>{at("down", x, y), at("move", x + 3, y + 9), at("up", x + 3, y + 9)}));
    EXPECT_EQ(list.itemIndex(), 2);
}

TEST(StringGrid, DefaultsCellsAndCounts) {
    plat::Form form;
    plat::StringGrid grid(&form);
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.defaultRowHeight(), 24);
    EXPECT_EQ(grid.colWidth(4), 64);
    grid.setCell(1, 2, "Ayr");
    EXPECT_EQ(grid.cell(1, 2), "Ayr");
    // Column comes before row in the arguments, so the swapped pair names a different cell, still
    // empty.
    EXPECT_EQ(grid.cell(2, 1), "");
    grid.setCell(5, 0, "outside");  // ignored
    // Columns run from 0 to 4, so column 5 neither stores a text nor gives one back.
    EXPECT_EQ(grid.cell(5, 0), "");
    grid.setColCount(7);
    EXPECT_EQ(grid.colWidth(6), 64);
    // A column past the last has width 0, while the two just added have the default of 64.
    EXPECT_EQ(grid.colWidth(7), 0);
    EXPECT_EQ(grid.cell(1, 2), "Ayr");
    grid.setRowCount(2);
    // With two rows left, row 2 is gone and its text with it; adding columns before had kept it.
    EXPECT_EQ(grid.cell(1, 2), "");
}

TEST(StringGrid, AnEditableGridReportsTheUsersEditsAndItsCurrentRow) {
    plat::Form form;
    form.setBounds(0, 0, 400, 300);
    plat::StringGrid grid(&form);
    grid.setBounds(0, 0, 400, 300);
    grid.setColCount(2);
    grid.setRowCount(3);
    // Only cells from column 1 and row 1 onwards can be edited, as the refused attempts further
    // down show.
    grid.setEditable(true, 1, 1);
    std::vector<std::string> edits;
    std::vector<int> rows;
    // Reads the cell inside the handler, so the new text has to be stored before the edit is
    // reported.
    grid.onCellEdited = [&](int col, int row) { edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + grid.cell(col, row)); };
    grid.onRowChanged = [&](int row) { rows.push_back(row); };
    grid.setCell(0, 1, "key");
    grid.setCell(1, 1, "old");
    // The cell edited below has colours of its own, which must not keep it from being edited.
    grid.setCellColours(1, 1, 0xDCDCDC, 0);
    EXPECT_TRUE(edits.empty()) << "the program's own cells are no edit";
    form.show();
    const plat::Rect value = plat::shownCellRect(grid, 1, 1);
    plat::userDoubleClick(grid, value.left + 5, value.top + 5);
    // The double click opens the editor, the letters replace the old text, and the carriage return
    // ends the edit.
    plat::userTypes(grid, "new\r");
    plat::Application::processEvents(10);  // the editor commits after its Return
    EXPECT_EQ(edits, std::vector<std::string>{"1,1=new"});
    EXPECT_EQ(grid.row(), 1);
    // Moving to the cell changed the current row once, and typing in it did not report the row
    // again.
    EXPECT_EQ(rows, std::vector<int>{1});
    const plat::Rect key = plat::shownCellRect(grid, 0, 2);
    plat::userDoubleClick(grid, key.left + 5, key.top + 5);
    plat::userTypes(grid, "x\r");
    plat::Application::processEvents(10);
    // Still the one edit from before: the double click opened no editor, so the typed letter went
    // into no cell.
    EXPECT_EQ(edits.size(), 1u) << "the first column is not editable";
    const plat::Rect top = plat::shownCellRect(grid, 1, 0);
    plat::userDoubleClick(grid, top.left + 5, top.top + 5);
    plat::userTypes(grid, "y\r");
    plat::Application::processEvents(10);
    EXPECT_EQ(edits.size(), 1u) << "nor the first row";
    grid.setRow(0);
    EXPECT_EQ(rows.back(), 0);
}

TEST(StringGrid, SizesAreTheShownCells) {
    plat::Form form;
    plat::StringGrid grid(&form);
    grid.setBounds(0, 0, 400, 300);
    grid.setColWidth(0, 40);
    grid.setColWidth(1, 7);
    // Applies to the rows already there as well. If one kept the 24 it started with, the sum of
    // seven rows checked at the end would be off.
    grid.setDefaultRowHeight(13);
    grid.setRowCount(8);  // new rows take the default height too
    const plat::Rect cell = plat::shownCellRect(grid, 1, 7);
    EXPECT_EQ(cell.width(), 7);
    EXPECT_EQ(cell.height(), 13);
    EXPECT_EQ(cell.left - plat::shownCellRect(grid, 0, 7).left, 40 + 1);  // one grid line between
    // Seven rows of 13 pixels, each followed by a grid line of one, put the last row 98 below the
    // first.
    EXPECT_EQ(cell.top - plat::shownCellRect(grid, 1, 0).top, 7 * (13 + 1));
}
