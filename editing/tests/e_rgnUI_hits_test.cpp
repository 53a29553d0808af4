// Hit choice and right-click selection: the gestures of tools 3, 21 and 12 through mouse
// events, the click selection, and the context menu's model with its commands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editing/tests/gesture_fixture.h"

namespace {

using plat::MouseButton;

// Records the menus shown; paints nothing.
class MenuRecorder : public TeditPainter {
public:
    // The drawing calls do nothing, so the gestures run without a screen; popupMenu alone leaves a
    // trace.
    void doRepaint(TrgnUI&) override {}
    void drawPanFrame(TrgnUI&, Tview&) override {}
    void drawRotation(const Tselection&, Tview&) override {}
    void drawMoving(const Tselection&, Tview&) override {}
    void makeCursor(TrgnUI&, int, int) override {}
    void showCursor(TrgnUI&) override {}
    void repairCursor(TrgnUI&) override {}
    void flashSnap(TrgnUI&, int, int) override {}
    void restoreSnap(TrgnUI&) override {}
    void popupMenu(TrgnUI&, const TeditMenu& menu, int x, int y) override {
        // The menu is copied, as the caller's own need not outlive the call.
        shown.push_back(menu);
        at = {x, y};
    }
    std::vector<TeditMenu> shown;
    plat::Point at;
};

// The item of the menu (or of its submenus) whose caption starts with the text.
const TeditMenuItem* find(const TeditMenu& menu, const std::string& start) {
    // Each item is tried before its submenu, and the first match in that order wins. rfind with
    // position 0 can match only at the very start, so it is a prefix test. The pointer leads into
    // the menu passed in and is good only as long as that menu lives.
    for (const TeditMenuItem& item : menu) {
        if (item.caption.rfind(start, 0) == 0) return &item;
        if (const TeditMenuItem* sub = find(item.items, start)) return sub;
    }
    return nullptr;
}

// The tags of the top level only, in order; items of submenus are left out.
std::vector<int> tags(const TeditMenu& menu) {
    std::vector<int> out;
    for (const TeditMenuItem& item : menu) out.push_back(item.tag);
    return out;
}

// Adds to the gesture fixture a painter that records menus and a count of selection events, so a
// test can tell what was selected, which menu came up and whether the host was told.
class HitChoiceTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        ui->setPainter(&painter);
        ui->onSelect = [this](TgobArray*) { ++selects; };
    }
    // The menu the edit tool shows on a right click at the pixel; none when none is shown.
    std::optional<TeditMenu> rightClick(int x, int y) {
        // A menu was shown exactly when the list has grown. Returning the last entry without this
        // comparison would pass off an earlier menu as the answer to this click.
        const std::size_t before = painter.shown.size();
        click(x, y, MouseButton::Right);
        if (painter.shown.size() == before) return std::nullopt;
        return painter.shown.back();
    }
    MenuRecorder painter;
    int selects = 0;
};

TEST_F(HitChoiceTest, ModifiersOfThePressChooseTheGesture) {
    struct Case {
        plat::ShiftState shift;
        int hitChoice;
        bool taken;  // the gesture keeps the cutter's point for more
    };
    // Alt outranks Ctrl: both together give 4, the line, not 3, the lasso. Shift does not change
    // the choice of gesture and only sets hitAdds.
    const Case cases[] = {{0, 0, false},
                          {plat::ssCtrl, 3, true},
                          {plat::ssAlt, 4, true},
                          {plat::ssCtrl | plat::ssAlt, 4, true},
                          {plat::ssShift | plat::ssCtrl, 3, true}};
    ui->setTool(TrgnUI::toolData);
    for (const Case& c : cases) {
        // The gesture and its points outlast a press, so both are reset for each case. The press
        // is not followed by a release, which is why dragging is put back by hand below.
        ui->hitChoice = 0;
        ui->emptyCutter();
        press(50, 50, MouseButton::Left, c.shift);
        EXPECT_EQ(ui->hitChoice, c.hitChoice) << "shift " << c.shift;
        EXPECT_EQ(ui->hitAdds, (c.shift & plat::ssShift) != 0) << "shift " << c.shift;
        ui->dragging = false;
    }
}

TEST_F(HitChoiceTest, CtrlAltLineSelectionSelectsWhatTheLineCrosses) {
    // The line runs along row 60 from 10 to 300. It passes through both squares in rows 40..80 and
    // misses the one in rows 200..240.
    const int a = addSquare(20, 40, 40), b = addSquare(200, 40, 40);
    addSquare(20, 200, 40);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolData);
    click(10, 60, MouseButton::Left, plat::ssCtrl | plat::ssAlt);
    ASSERT_EQ(ui->hitChoice, 4);
    click(300, 60);
    EXPECT_EQ(ui->cutter.size(), 2u);
    EXPECT_TRUE(selectedStates().empty()) << "nothing selected before the line ends";
    // The left clicks only add points; the right click ends the line and selects. After that
    // hitChoice returns to 0 and the points are gone, while lastHit still tells which gesture it
    // was.
    click(300, 60, MouseButton::Right);
    EXPECT_EQ(selectedStates(), (std::vector<int>{a, b}));
    EXPECT_EQ(listed(), (std::vector<int>{a, b}));
    EXPECT_EQ(ui->lastHit, 4);
    EXPECT_EQ(ui->hitChoice, 0);
    EXPECT_TRUE(ui->cutter.empty());
}

TEST_F(HitChoiceTest, CtrlLassoClosesOnItsStartAndSelectsInside) {
    const int inside = addSquare(60, 60, 20);
    addSquare(250, 60, 20);
    ui->setTool(TrgnUI::toolData);
    // The four points enclose 40..120 both ways, with the first square at 60..80 inside and the
    // other, at 250, outside.
    click(40, 40, MouseButton::Left, plat::ssCtrl);
    click(120, 40);
    click(120, 120);
    click(40, 120);
    ASSERT_EQ(ui->hitChoice, 3);
    // The click is 2 across and 1 down from the start, about 2.2 pixels, so no right click is
    // needed to end the lasso.
    click(42, 41);  // within 3 pixels of the start: closed and finished
    EXPECT_EQ(selectedStates(), (std::vector<int>{inside}));
    EXPECT_EQ(ui->lastHit, 3);
    EXPECT_TRUE(ui->cutter.empty());
}

TEST_F(HitChoiceTest, RightDragWithTheDataToolSelectsInACircle) {
    const int centre = addSquare(95, 95, 10);
    const int below = addSquare(95, 125, 10);  // inside the circle, off the box's line
    addSquare(170, 95, 10);                    // beyond the radius of 50
    ui->allowMultipleHits = true;
    // This is the mode in which the edit tool does open its menu, so the missing menu below is due
    // to the data tool.
    ui->uiMode = 1;
    ui->setTool(TrgnUI::toolData);
    // The press is the centre and the distance to the release the radius, 50, so the circle's
    // bounds are 50..150 both ways. A box between the same two points would have no height and
    // would miss the lower square.
    drag(100, 100, 150, 100, MouseButton::Right);
    EXPECT_EQ(ui->lastHit, 2);
    EXPECT_EQ(ui->lastHitRect, (plat::Rect{50, 50, 150, 150}));
    EXPECT_EQ(selectedStates(), (std::vector<int>{centre, below}));
    EXPECT_TRUE(painter.shown.empty()) << "the data tool has no menu";

    // A right click without movement off the objects selects nothing and opens no menu.
    click(300, 250, MouseButton::Right);
    EXPECT_TRUE(selectedStates().empty());
    EXPECT_TRUE(ui->selection.a.empty());
    EXPECT_TRUE(painter.shown.empty());
}

TEST_F(HitChoiceTest, LeftDragSelectsInABox) {
    const int a = addSquare(20, 20, 20), b = addSquare(60, 20, 20);
    addSquare(20, 100, 20);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolSelect);
    drag(10, 10, 90, 50);
    // lastHit names the gesture behind the latest selection: 1 for the box, as 2 is the circle, 3
    // the lasso and 4 the line.
    EXPECT_EQ(ui->lastHit, 1);
    EXPECT_EQ(ui->lastHitRect, (plat::Rect{10, 10, 90, 50}));
    EXPECT_EQ(listed(), (std::vector<int>{a, b}));
    EXPECT_GT(selects, 0);
}

TEST_F(HitChoiceTest, ShiftBoxTogglesAgainstTheSelection) {
    const int a = addSquare(20, 20, 20), b = addSquare(60, 20, 20), c = addSquare(100, 20, 20);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolData);
    drag(10, 10, 130, 50);
    ASSERT_EQ(selectedStates(), (std::vector<int>{a, b, c}));
    // Shift and a box over b alone: b is deselected, a and c stay.
    drag(55, 10, 85, 50, MouseButton::Left, plat::ssShift);
    EXPECT_EQ(selectedStates(), (std::vector<int>{a, c}));
    EXPECT_EQ(listed(), (std::vector<int>{a, c}));
    // Shift and a box over b and c: b comes back, c goes.
    drag(55, 10, 125, 50, MouseButton::Left, plat::ssShift);
    EXPECT_EQ(selectedStates(), (std::vector<int>{a, b}));
}

TEST_F(HitChoiceTest, BoxWithoutShiftReplacesTheSelection) {
    const int a = addSquare(20, 20, 20);
    const int b = addSquare(60, 20, 20);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolData);
    // This box ends at column 45, short of the second square at 60, and the next one starts at 55,
    // past the first. Each box therefore holds one square, and the second result shows that
    // nothing of the first is kept.
    drag(10, 10, 45, 50);
    ASSERT_EQ(selectedStates(), (std::vector<int>{a}));
    drag(55, 10, 85, 50);
    EXPECT_EQ(selectedStates(), (std::vector<int>{b}));
    EXPECT_EQ(listed(), (std::vector<int>{b}));
}

TEST_F(HitChoiceTest, DownWithOneObjectOnlyTakesTheLowerListedHit) {
    struct Case {
        bool oneOnly, down, multiple;
        std::vector<int> expected;
    };
    // With one object only, the click takes the first hit, or the second while Down is held. When
    // several are allowed Down makes no difference and both are selected.
    const Case cases[] = {
        {true, true, false, {1}},
        {true, false, false, {0}},
        {false, true, true, {0, 1}},
    };
    addSquare(20, 20, 60);
    addSquare(50, 50, 60);
    bool downHeld = false;
    // The hook answers in place of the keyboard and reads downHeld by reference, so each case can
    // switch the key.
    ui->keyHeld = [&downHeld](int key) { return key == 40 && downHeld; };
    ui->setTool(TrgnUI::toolSelect);
    for (const Case& c : cases) {
        // Without this the next click would land on an object that is already selected, which can
        // deselect it.
        ui->clearSelection();
        ui->oneObjectOnly = c.oneOnly;
        ui->allowMultipleHits = c.multiple;
        downHeld = c.down;
        click(65, 65);  // inside both
        EXPECT_EQ(listed(), c.expected) << "oneObjectOnly " << c.oneOnly << " down " << c.down;
    }
}

TEST_F(HitChoiceTest, EditToolDragsItsHitsHoweverFastTheFirstMove) {
    addSquare(100, 100, 100);
    ui->setTool(TrgnUI::toolEdit);
    // The hover comes first because the press decides by the hits already found: with a hit it
    // takes hold of the vertex, without one the same movement draws a box.
    moveTo(100, 100);  // over the corner: a hover hit
    ASSERT_GT(layer.hits().count(), 0);
    press(100, 100);
    moveTo(130, 120, plat::ssLeft);  // 30 pixels at once
    EXPECT_NE(ui->hitChoice, 1) << "no box from a press on a hit";
    release(130, 120);
    // A closed ring stores its first vertex again at the end, so both copies have to move or the
    // ring would come apart.
    EXPECT_EQ(layer.getItem(0)->xy[0].front(), world(130, 120));
    EXPECT_EQ(layer.getItem(0)->xy[0].back(), world(130, 120));
    // Off the hits the same move is a box.
    moveTo(300, 250);
    ASSERT_EQ(layer.hits().count(), 0);
    press(300, 250);
    moveTo(330, 270, plat::ssLeft);
    EXPECT_EQ(ui->hitChoice, 1);
}

TEST_F(HitChoiceTest, ShiftClickOfTheSelectToolTogglesItsHitsAndKeepsTheRest) {
    const int a = addSquare(200, 20, 20);
    // These two overlap in 50..80, so a click at (65, 65) hits both while the first square stays
    // well clear of it.
    const int b = addSquare(20, 20, 60), c = addSquare(50, 50, 60);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolSelect);
    click(210, 30);
    ASSERT_EQ(listed(), (std::vector<int>{a}));
    click(65, 65, MouseButton::Left, plat::ssShift);  // two hits
    EXPECT_EQ(selectedStates(), (std::vector<int>{a, b, c}));
    EXPECT_EQ(listed(), (std::vector<int>{a, b, c}));
    // Both hits are selected by now, so the same click takes both out again; the first square is
    // not under the cursor and stays.
    click(65, 65, MouseButton::Left, plat::ssShift);
    EXPECT_EQ(listed(), (std::vector<int>{a}));
    click(65, 65);  // without Shift the two hits alone
    EXPECT_EQ(listed(), (std::vector<int>{b, c}));
}

TEST_F(HitChoiceTest, ClickOnASelectedObjectDeselectsItAndKeepsTheOthers) {
    const int a = addSquare(20, 20, 20), b = addSquare(60, 20, 20);
    ui->allowMultipleHits = true;
    ui->setTool(TrgnUI::toolSelect);
    drag(10, 10, 90, 50);
    ASSERT_EQ(listed(), (std::vector<int>{a, b}));
    const int before = selects;
    // The click needs no Shift to deselect: an object that is already selected is taken out and
    // the others stay. The second click finds it unselected, so it becomes the whole selection and
    // b goes.
    click(30, 30);
    EXPECT_EQ(selectedStates(), (std::vector<int>{b}));
    EXPECT_EQ(listed(), (std::vector<int>{b}));
    EXPECT_EQ(selects, before + 1);
    click(30, 30);
    EXPECT_EQ(listed(), (std::vector<int>{a}));
}

TEST_F(HitChoiceTest, ShiftMovedClickMovesThePolygonUnderThePress) {
    const int square = addSquare(20, 20, 20);
    int redraws = 0, backups = 0;
    ui->onNeedRedrawLiveLayer = [&redraws](TObject*) { ++redraws; };
    ui->onWantBackup = [&backups](TgobArray&) { ++backups; };
    ui->setTool(TrgnUI::toolSelect);
    // The press, the polygon found and the new cursor position are set up one by one, and doHit is
    // then called directly instead of a release.
    press(30, 30, MouseButton::Left, plat::ssShift);
    ui->polyHit = square;  // the map view found its interior under the press
    at(40, 25);
    view_->cursorx = 40;
    view_->cursory = 25;
    ui->doHit();
    // The cursor went from (30, 30) to (40, 25), so the first corner goes from (20, 20) to (30,
    // 15). The bounds follow, the old seed is dropped as it belonged to the former place, and
    // polyHit is used up so that the next click does not move the polygon again.
    EXPECT_EQ(layer.getItem(square)->xy[0].front(), world(30, 15));
    EXPECT_EQ(layer.getItem(square)->x1, 30);
    EXPECT_EQ(layer.getItem(square)->seedx(), Tgob::noSeed);
    EXPECT_EQ(ui->polyHit, -1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(backups, 1);
}

TEST_F(HitChoiceTest, ClickOffTheObjectsClearsTheSelection) {
    addSquare(20, 20, 20);
    ui->setTool(TrgnUI::toolSelect);
    click(30, 30);
    ASSERT_EQ(listed().size(), 1u);
    // Far from the square at 20..40, so there is no hit; both the object states and the
    // selection's list must come out empty.
    click(300, 250);
    EXPECT_TRUE(selectedStates().empty());
    EXPECT_TRUE(listed().empty());
}

// ---------------------------------------------------------------- the context menu

class EditMenuTest : public HitChoiceTest {
protected:
    // Menus need both settings: this mode and the edit tool.
    void SetUp() override {
        HitChoiceTest::SetUp();
        ui->uiMode = 1;
        ui->setTool(TrgnUI::toolEdit);
    }
    // Ten squares in a row, 30 pixels apart.
    void addRow() {
        // The squares are 20 wide with gaps of 10, so a click on one centre, at 20 + 30 i, can hit
        // no neighbour.
        for (int i = 0; i < 10; ++i) addSquare(10 + 30 * i, 100, 20);
    }
    static int centreOf(int i) { return 20 + 30 * i; }
};

TEST_F(EditMenuTest, OrderShowsThePlaceFromTheTop) {
    struct Case {
        int object;
        std::string order;
        bool toFront, up, down, toBack;
    };
    // The end of the array is the top of the drawing, so the place is 10 less the index: object 9
    // is first, 0 is tenth and 4 is sixth. The top one cannot go further up, nor the bottom one
    // further down.
    const Case cases[] = {{9, "Order (1/10)", false, false, true, true},
                          {0, "Order (10/10)", true, true, false, false},
                          {4, "Order (6/10)", true, true, true, true}};
    addRow();
    for (const Case& c : cases) {
        click(centreOf(c.object), 110);
        ASSERT_EQ(listed(), (std::vector<int>{c.object}));
        const std::optional<TeditMenu> menu = rightClick(centreOf(c.object), 110);
        ASSERT_TRUE(menu);
        const TeditMenuItem* order = find(*menu, "Order");
        ASSERT_TRUE(order);
        EXPECT_EQ(order->caption, c.order);
        EXPECT_TRUE(order->enabled);
        EXPECT_EQ(order->tag, -2);
        // An item that is not in the submenu counts as disabled, which also keeps a null pointer
        // from being followed.
        const auto enabled = [&](const std::string& caption) {
            const TeditMenuItem* item = find(order->items, caption);
            return item && item->enabled;
        };
        EXPECT_EQ(enabled("Bring to front"), c.toFront) << c.order;
        EXPECT_EQ(enabled("Move up"), c.up) << c.order;
        EXPECT_EQ(enabled("Move down"), c.down) << c.order;
        EXPECT_EQ(enabled("Send to back"), c.toBack) << c.order;
    }
}

TEST_F(EditMenuTest, ItemsInOrderForOneSelectedPolygon) {
    addSquare(20, 20, 40);
    click(40, 40);
    const std::optional<TeditMenu> menu = rightClick(40, 40);
    ASSERT_TRUE(menu);
    EXPECT_EQ(tags(*menu), (std::vector<int>{7, 1, 2, 3, 4, 18, 5, 17, -2, 20, -1, 6}));
    EXPECT_EQ(find(*menu, "Show vertices")->tag, 17);
    // Order stays in the menu even when there is nothing to reorder, so the sequence of tags does
    // not depend on the number of objects.
    EXPECT_FALSE(find(*menu, "Order")->enabled) << "one object cannot be reordered";
    EXPECT_EQ(painter.at, (plat::Point{40, 40}));
    // The menu point is where Paste puts the copies.
    EXPECT_DOUBLE_EQ(ui->selection.downx, 40);
    // World y is counted from the bottom: 300 - 40 = 260.
    EXPECT_DOUBLE_EQ(ui->selection.downy, 260);
}

TEST_F(EditMenuTest, PasteIsDisabledUntilCutOrCopy) {
    addSquare(20, 20, 40);
    click(40, 40);
    // The menu is a temporary, and the pointer into it holds only to the end of this statement, so
    // the item is looked up and read in one expression.
    EXPECT_FALSE(find(*rightClick(40, 40), "Paste")->enabled);
    ui->doClick(2);  // Copy
    EXPECT_TRUE(find(*rightClick(40, 40), "Paste")->enabled);
    ui->doClick(7);  // Clear selection: the copy mode ends
    // Clearing took the selection away, and without one the menu has no Paste item to look at, so
    // the square is selected again.
    click(40, 40);
    EXPECT_FALSE(find(*rightClick(40, 40), "Paste")->enabled);
    ui->doClick(1);  // Cut
    EXPECT_TRUE(find(*rightClick(40, 40), "Paste")->enabled);
}

TEST_F(EditMenuTest, WithoutSelectionSelectAllThenTheHostsItems) {
    // The host's hook gets the menu by reference and appends to it, which puts its item after the
    // built-in ones. With an empty layer there is nothing to select, so its item stands alone at
    // first.
    ui->onNeedRightMenu = [](TeditMenu& m) { m.push_back({"Host item", 14, true, {}}); };
    std::optional<TeditMenu> menu = rightClick(300, 250);
    ASSERT_TRUE(menu) << "the host's item alone makes a menu";
    EXPECT_EQ(tags(*menu), (std::vector<int>{14}));
    addSquare(20, 20, 40);
    menu = rightClick(300, 250);
    ASSERT_TRUE(menu);
    EXPECT_EQ(tags(*menu), (std::vector<int>{13, 14}));
    ui->doClick(13);
    EXPECT_EQ(listed(), (std::vector<int>{0}));
    ui->onNeedRightMenu = nullptr;
    ui->doClick(7);
    // With no objects, no selection and no hook there is nothing left to list.
    layer.clearObjects();
    EXPECT_FALSE(rightClick(300, 250)) << "an empty menu is not shown";
}

TEST_F(EditMenuTest, CutAndSplitItemsFollowTheSelectedObject) {
    struct Case {
        bool line, twoRings;
        bool cut, split;
    };
    // A line and a polygon of one ring can both be offered for cutting; a polygon of two rings is
    // offered for splitting instead.
    const Case cases[] = {{true, false, true, false}, {false, false, true, false}, {false, true, false, true}};
    for (const Case& c : cases) {
        layer.clearObjects();
        // The list is emptied along with the layer, so no object of the case before is left in the
        // selection.
        ui->selection.a.clear();
        if (c.line) {
            addLine(20, 40, 80, 40);
        } else {
            addSquare(20, 20, 60);
            if (c.twoRings)
                layer.getItem(0)->xy.push_back({world(30, 30), world(30, 40), world(40, 40), world(40, 30), world(30, 30)});
        }
        // A selection is kept in two places, the object's state and the selection's list. The test
        // bypasses the click that would set them, so it sets both.
        layer.getItem(0)->state = 3;
        ui->selection.add(layer.getItem(0));
        const std::optional<TeditMenu> menu = rightClick(200, 250);
        ASSERT_TRUE(menu);
        EXPECT_EQ(find(*menu, "Cut polygons with selected line") != nullptr, c.cut);
        EXPECT_EQ(find(*menu, "Disaggregate multiple polygon") != nullptr, c.split);
    }
}

TEST_F(EditMenuTest, NoMenuWhileTheSelectionIsMoving) {
    addSquare(20, 20, 40);
    click(40, 40);
    ui->doClick(18);  // Move
    ASSERT_TRUE(ui->selection.moving());
    const std::size_t before = painter.shown.size();
    // The event is sent directly and the count compared, so the test sees just whether a menu
    // opens during the move.
    ui->RightUp(nullptr, 0, 40, 40);
    EXPECT_EQ(painter.shown.size(), before);
}

TEST_F(EditMenuTest, ClearSelectionBringsCutObjectsBack) {
    addSquare(20, 20, 40);
    click(40, 40);
    ui->doClick(1);  // Cut
    // Cut does not remove the object: it stays in the layer with state -1, which is why clearing
    // can bring it back with state 0.
    ASSERT_EQ(layer.getItem(0)->state, -1);
    ui->doClick(7);
    EXPECT_EQ(layer.getItem(0)->state, 0);
    EXPECT_EQ(ui->selection.mode(), 0);
    EXPECT_TRUE(ui->selection.a.empty());
}

TEST_F(EditMenuTest, ANewSelectionBringsCutObjectsBack) {
    addSquare(20, 20, 40);
    const int other = addSquare(200, 20, 40);
    ui->setTool(TrgnUI::toolData);
    click(40, 40);
    ui->doClick(1);  // Cut
    ASSERT_EQ(layer.getItem(0)->state, -1);
    // The click selects a different object without any command in between, so the new selection
    // itself has to restore the cut one before it replaces the list.
    click(220, 40);
    EXPECT_EQ(layer.getItem(0)->state, 0) << "the cut object is not left hidden";
    EXPECT_EQ(listed(), (std::vector<int>{other}));
}

TEST_F(EditMenuTest, OrderCommandsMoveTheFirstSelected) {
    addRow();
    click(centreOf(3), 110);
    // The object is followed by its pointer because its index is what the commands change: 3, 4,
    // 3, 9 and 0. It stays selected throughout, so each command acts on it without another click.
    Tgob* chosen = layer.getItem(3);
    ui->doClick(9);  // up one
    EXPECT_EQ(layer.IndexOf(chosen), 4);
    ui->doClick(10);  // down one
    EXPECT_EQ(layer.IndexOf(chosen), 3);
    ui->doClick(8);  // to the front (the end of the array)
    EXPECT_EQ(layer.IndexOf(chosen), 9);
    ui->doClick(11);  // to the back
    EXPECT_EQ(layer.IndexOf(chosen), 0);
}

TEST_F(EditMenuTest, DeleteEmptiesTheSelection) {
    addSquare(20, 20, 40);
    addSquare(100, 20, 40);
    int backups = 0;
    ui->onWantBackup = [&backups](TgobArray&) { ++backups; };
    click(40, 40);
    // The entry is planted by hand so that the test can see the delete command empty the list.
    ui->dragVertex.push_back({0, 0, 0, 1, 0, 0, 100, 20});  // left by an earlier drag
    ui->doClick(4);
    EXPECT_EQ(layer.getcount(), 1);
    EXPECT_TRUE(ui->dragVertex.empty()) << "no dragged vertex names a deleted object";
    EXPECT_GE(backups, 1);
    EXPECT_TRUE(ui->selection.a.empty());
    EXPECT_TRUE(selectedStates().empty());
}

TEST_F(EditMenuTest, MacroCommandsGoThroughKey) {
    std::vector<std::string> macros;
    // The command's text is in key by the time the handler runs, so the handler reads it there
    // during the call.
    ui->onMacro = [&](TObject*) { macros.push_back(ui->key); };
    ui->doClick(14);
    ui->doClick(15);
    EXPECT_EQ(macros, (std::vector<std::string>{"show live layer manager", "show selection manager"}));
}

TEST_F(EditMenuTest, PropertiesBoxItemFollowsItsVisibility) {
    addSquare(20, 20, 40);
    click(40, 40);
    // With no hook to ask about the box the item is left out altogether; once there is one, its
    // answer decides between Hide and Show.
    EXPECT_FALSE(find(*rightClick(40, 40), "Hide properties box")) << "no box, no item";
    bool visible = true, hidden = false;
    ui->editDlgVisible = [&visible] { return visible; };
    ui->hideEditDlg = [&hidden] { hidden = true; };
    EXPECT_EQ(find(*rightClick(40, 40), "Hide properties box")->tag, 19);
    ui->doClick(19);
    EXPECT_TRUE(hidden);
    // The hide hook only records that it was called, so the box's state is changed here by hand
    // before the menu is opened again.
    visible = false;
    EXPECT_TRUE(find(*rightClick(40, 40), "Show properties box"));
}

}  // namespace
