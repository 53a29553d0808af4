// Hit choice and right-click selection: the selection gestures of tools 3, 21 and 12 (click,
// box, circle, polygon lasso, line, all), the click selection, the selection made from a
// gesture, and the context menu's model with its commands.
//
// A gesture without Shift replaces the selection: the objects it hits are selected, all
// others deselected. With Shift it toggles against the selection held at the press. Cut
// objects (state -1) come back when the selection is replaced, so that no object stays hidden
// without a way to paste it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"

namespace {

constexpr int kDownKey = 40;

// A pixel held inside the integer range.
int pixelOf(double v) {
    // The clamp comes first because converting a double outside the int range is undefined; a huge
    // radius or cursor position thus ends at the nearest limit.
    return static_cast<int>(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Bits 2 and 4 of hittype are tested together, and bit 4 is the one the Delete, divide and join
// keys take as a vertex hit.
bool isPolygonEdgeOrVertex(const Thitrec& h) { return h.obType == 6 && (h.hittype & 6) != 0; }

// The tag is the number that doClick switches on, so a new entry here needs a case there or it
// goes to onOtherTag.
TeditMenuItem item(const std::string& term, int tag, bool enabled = true) {
    return {os->wd("edit", term), tag, enabled, {}};
}

TeditMenuItem separator() { return {"-", -1, true, {}}; }

}  // namespace

// ---------------------------------------------------------------- gestures

bool TrgnUI::movedFromPress() const {
    // Each axis is tested on its own in world units, so the still zone is a square round the press
    // point; a move of exactly the tolerance still counts as a click.
    const double tolerance = metres(4);
    return std::abs(fview->worldx - downWorldx) > tolerance || std::abs(fview->worldy - downWorldy) > tolerance;
}

void TrgnUI::finishGesture() {
    repairCursor();
    newObject();  // a lasso or line in progress: the selection is made from the cutter
}

bool TrgnUI::selectionPress(plat::MouseButton button, plat::ShiftState shift) {
    // Taken before hitChoice is reset below: it tells a further point of a lasso (3) or line (4)
    // from the first press of a new gesture.
    const bool drawing = (hitChoice == 3 || hitChoice == 4) && !cutter.empty();
    if (button == plat::MouseButton::Right) {
        repaintbox = {};
        if (cutter.empty()) {
            hitChoice = 0;
            return false;
        }
        if (hitChoice == 3 && cutter.size() >= 3) {
            // The ring is closed by repeating its first vertex, so three corners give four
            // entries. The cutter and cutterPts hold the same vertices in two coordinate systems
            // and must grow together.
            cutter.push_back(cutter.front());
            cutterPts.push_back(cutterPts.front());
            dragging = false;
            finishGesture();
            return true;
        }
        // A line stays open, so two points are enough to finish it.
        if (hitChoice == 4 && cutter.size() >= 2) {
            finishGesture();
            return true;
        }
        return false;
    }
    if (hitChoice == 0) emptyCutter();
    selection.downShift = shift;
    if (drawing) {
        appendCursor();
        const TPoint first = cutterPts.front(), last = cutterPts.back();
        // The count includes the click just appended, so a lasso needs three corners before a
        // click can close it. With the start at x 100, a click at 103 closes and one at 104 adds a
        // corner. The 64-bit difference cannot overflow.
        if (hitChoice == 3 && cutterPts.size() > 3 && std::abs(std::int64_t{last.x} - first.x) <= 3 &&
            std::abs(std::int64_t{last.y} - first.y) <= 3) {
            // The closing click is replaced by the exact start point, which avoids a tiny extra
            // edge between the two.
            cutter.back() = cutter.front();
            cutterPts.back() = first;
            dragging = false;
            finishGesture();
        }
        return true;
    }
    hitChoice = 0;
    // Fixed at the first press of the gesture: later points of a lasso or line return above and
    // leave it alone, whereas downShift is overwritten by every left press.
    hitAdds = (shift & plat::ssShift) != 0;
    if (shift & plat::ssCtrl) hitChoice = 3;
    // Tested after Ctrl, so Alt wins when both are held.
    if (shift & plat::ssAlt) hitChoice = 4;
    appendCursor();
    if (cutter.size() == 1) repaintAll();
    // A plain press is not consumed here; it stays 0, a click, until selectionMove sees enough
    // movement to make it a box or circle.
    if (hitChoice <= 0) return false;
    if (g) g->hits().clear();
    return true;
}

bool TrgnUI::selectionMove(plat::ShiftState shift) {
    if ((hitChoice == 3 || hitChoice == 4) && !cutter.empty()) {
        doCutter();
        // The whole view and the 100-pixel square round the cursor.
        const double x = fview->cursorx, y = fview->cursory;
        const plat::Rect& view = fview->box;
        // Near an edge the square reaches past the view: with the view's left at 0 and the cursor
        // at 10, the left side becomes -40.
        repaintbox = {std::min(view.left, pixelOf(x - 50)), std::min(view.top, pixelOf(y - 50)),
                      std::max(view.right, pixelOf(x + 50)), std::max(view.bottom, pixelOf(y + 50))};
        return true;
    }
    if (!dragging) return false;
    // A press of the edit tool on hits drags them, however fast the first move goes.
    if (ftool == toolEdit && g && g->hits().count() > 0 && hitChoice <= 0) return false;
    // The choice is made once, when the cursor first leaves the tolerance: the right button held
    // gives a circle (2), otherwise a box (1). Later moves only repaint it.
    if (hitChoice == 0 && movedFromPress()) hitChoice = (shift & plat::ssRight) ? 2 : 1;
    if (hitChoice != 1 && hitChoice != 2) return false;
    repaintAll();
    return true;
}

// ---------------------------------------------------------------- click selection

void TrgnUI::doHit() {
    // A hitChoice of -1 means that no gesture is waiting to be evaluated. Otherwise a still press
    // selects, and a drag with Shift moves the polygon in polyHit.
    if (hitChoice == -1 || !g || !fview) return;
    if (!movedFromPress()) {
        clickSelect();
    } else if ((selection.downShift & plat::ssShift) && polyHit >= 0 && polyHit < g->getcount()) {
        backUp();
        Tgob& poly = *g->getItem(polyHit);
        // Screen y grows downwards.
        const double dx = (double(fview->cursorx) - fview->downx) * fview->mp();
        // The pixel offset from the press is scaled by mp. Moving from y 200 to 190 at a scale of
        // 2 gives -(190 - 200) * 2 = +20, an upward shift in world coordinates.
        const double dy = -(double(fview->cursory) - fview->downy) * fview->mp();
        for (Txyvalues& ring : poly.xy)
            for (xyrec& p : ring) {
                p.x += dx;
                p.y += dy;
            }
        poly.updateBounds(false);
        poly.forgetSeed();
        // Cleared so that the same polygon is not shifted again by the next release.
        polyHit = -1;
        redrawLiveLayer();
    }
}

void TrgnUI::clickSelect() {
    ThitList& hits = g->hits();
    hits.clear();
    // A valid fseedIndex names the object outright, so it is entered as the sole hit and the
    // geometric search is skipped.
    if (fseedIndex >= 0 && fseedIndex < g->getcount()) {
        Thitrec& seed = *hits.getitem(hits.add());
        seed.index = fseedIndex;
        seed.obType = g->getItem(fseedIndex)->obType();
    } else {
        g->hit(fview->worldx, fview->worldy, metres(3));
    }
    // Remembered before MouseMove and the callback run, as either may fill the hit list again; the
    // list is then cleared so that the click still counts as a miss.
    const bool none = hits.count() == 0;
    if (none) MouseMove(nullptr, fview->shiftState, fview->cursorx, fview->cursory);
    if (onNeedLiveMove) onNeedLiveMove(*fview);
    if (none) {
        g->hits().clear();
        // With -1 doSelect runs no hit test and finds no objects, so a click on empty ground
        // deselects everything, even with Shift held.
        hitChoice = -1;
        doSelect(this);
    } else {
        if (oneObjectOnly && !isPolygonEdgeOrVertex(*hits.getitem(0)))
            hits.clearAllButFirst(keyHeld && keyHeld(kDownKey));
        // selectOne calls onSelect without testing it, so it may only be reached when a handler is
        // set.
        if (hits.count() == 1 && onSelect) selectOne(hits.getitem(0)->index);
        else doSelect(this);
    }
    emptyCutter();
    g->hits().clear();
}

// Works apart from doSelect and ignores Shift: an unselected object replaces the selection, a
// selected one only leaves it. State 3 and membership in selection.a must change together.
void TrgnUI::selectOne(int index) {
    if (index < 0 || index >= g->getcount()) return;
    Tgob* hit = g->getItem(index);
    if (hit->state == 3) {
        // Clicking a selected object deselects it; the others stay selected and listed.
        hit->state = 0;
        std::erase(selection.a, hit);
    } else {
        selection.clear();
        for (int i = 0; i < g->getcount(); ++i)
            if (g->getItem(i)->state == 3) g->getItem(i)->state = 0;
        hit->state = 3;
        selection.add(hit);
    }
    onSelect(g);
}

// ---------------------------------------------------------------- selection from a gesture

void TrgnUI::doSelect(TObject*) {
    // The steps depend on their order: record the gesture, note the old selection, clear it, find
    // hits, settle the states, then list the selected objects.
    if (!g || !fview) return;
    recordGesture();
    if (hitChoice == 5) {
        selectAll();
        return;
    }
    // A click of the select tool with several hits toggles them; Shift keeps the rest.
    const bool toggleClick = hitChoice == 0 && ftool == toolSelect;
    // A toggling click reads the Shift state of its own press. Gestures use hitAdds, because the
    // later presses of a lasso or line have overwritten downShift.
    const bool keep = toggleClick ? (selection.downShift & plat::ssShift) != 0 : hitAdds;
    int rememberedType = 0;
    // Must be read before selection.clear(), which resets the states it is built from.
    // rememberedType stays 0 when nothing is kept.
    const std::set<int> before = keep ? selectedNow(rememberedType) : std::set<int>{};
    // The selection is replaced: its objects (cut ones too) get state 0 first.
    selection.clear();
    // A toggling click uses the hits that clickSelect has already gathered; gestures rebuild the
    // list, and -1 leaves it empty.
    if (!toggleClick) {
        g->hits().clear();
        if (hitChoice >= 0) gh.hit(*g, hitChoice, *fview, cutter, false);
    }
    // Emptied only after the hit test, which reads the lasso or line from it.
    emptyCutter();
    // The edit tool selects objects of one type. With Shift the type already selected decides,
    // otherwise the commonest among the hits; adding polygons (6) with a box thus ignores the
    // lines (2) it touches.
    if (ftool == toolEdit && (hitObjects().size() > 1 || rememberedType != 0)) {
        if (rememberedType != 0) g->hits().PurgeAllBut(rememberedType);
        else g->hits().PurgeAllButCommonest();
        allowMultipleHits = true;
    }
    // The hit objects are read again here, since the purge may have removed some of them.
    settleStates(hitObjects(), before);
    listSelected();
    if (ftool == toolEdit && textHit >= 0 && textHit < g->getcount()) {
        Tgob* text = g->getItem(textHit);
        // The text under the cursor joins the selection as well, but is not listed twice if the
        // hits already brought it in.
        if (std::find(selection.a.begin(), selection.a.end(), text) == selection.a.end()) {
            text->state = 3;
            selection.add(text);
        }
    }
    repaintbox = fview->box;
    if (!onSelect) redrawLiveLayer();
    if (onSelect) onSelect(g);
    hitChoice = 0;
}

void TrgnUI::recordGesture() {
    // A circle whose cursor ended within the tolerance is treated as a click.
    if (hitChoice == 2 && !movedFromPress()) hitChoice = 0;
    const int x1 = fview->downx, y1 = fview->downy, x2 = fview->cursorx, y2 = fview->cursory;
    if (hitChoice == 1) {
        // Sorting the corners keeps the rectangle valid whichever way the box was dragged.
        lastHitRect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    } else if (hitChoice == 2) {
        // The press is the centre and the cursor lies on the rim: from (100, 100) to (103, 104)
        // the radius is 5 and the rectangle runs from 95 to 105 on both axes.
        const double r = std::round(std::hypot(double(x2) - x1, double(y2) - y1));
        lastHitRect = {pixelOf(x1 - r), pixelOf(y1 - r), pixelOf(x1 + r), pixelOf(y1 + r)};
    } else {
        lastHitRect = {};
    }
    if (hitChoice >= 0 && hitChoice <= 2) emptyCutter();
    lastHit = hitChoice;
}

// lastType receives the type of the selected object with the highest index and is left untouched
// when none is selected.
std::set<int> TrgnUI::selectedNow(int& lastType) const {
    std::set<int> out;
    for (int i = 0; i < g->getcount(); ++i)
        if (g->getItem(i)->state == 3) {
            out.insert(i);
            lastType = g->getItem(i)->obType();
        }
    return out;
}

// The set merges several hits on one object into one entry, so an object hit at two vertices is
// not toggled twice.
std::set<int> TrgnUI::hitObjects() const {
    std::set<int> out;
    const ThitList& hits = g->hits();
    for (int i = 0; i < hits.count(); ++i) {
        const int index = hits.getitem(i)->index;
        if (index >= 0 && index < g->getcount()) out.insert(index);
    }
    return out;
}

// An object ends selected if it was either hit or selected before, but not both. With 1 and 2
// selected before and 2 and 3 hit, 1 and 3 end selected. No hits at all clears every state,
// including the old selection.
void TrgnUI::settleStates(const std::set<int>& hit, const std::set<int>& before) {
    for (int i = 0; i < g->getcount(); ++i) {
        Tgob& gob = *g->getItem(i);
        const bool wasSelected = before.count(i) != 0;
        if (hit.empty()) gob.state = 0;
        else if (hit.count(i)) gob.state = wasSelected ? 0 : 3;
        else if (wasSelected) gob.state = 3;
        else if (gob.state == 3) gob.state = 0;
    }
}

// Expects settled states and an empty selection. The index is refreshed for unselected objects
// too, and an object refused by a single selection loses state 3, so states and list agree.
void TrgnUI::listSelected() {
    for (int i = 0; i < g->getcount(); ++i) {
        Tgob& gob = *g->getItem(i);
        gob.index = static_cast<std::uint32_t>(i);
        if (gob.state != 3) continue;
        // A single selection keeps the first in array order.
        if (allowMultipleHits || selection.getcount() == 0) selection.add(&gob);
        else gob.state = 0;
    }
}

// Needs no hit test and applies neither the one-type rule nor allowMultipleHits.
void TrgnUI::selectAll() {
    selection.clear();
    for (int i = 0; i < g->getcount(); ++i) {
        g->getItem(i)->state = 3;
        selection.add(g->getItem(i));
    }
    if (onSelect) onSelect(g);
    hitChoice = 0;
}

void TrgnUI::clearSelection() {
    hitChoice = -1;
    if (!g) return;
    g->hits().clear();
    selection.clear();
    lastHitRect = {};
    // Every state is reset, not just 3, so cut objects become visible again.
    for (int i = 0; i < g->getcount(); ++i) g->getItem(i)->state = 0;
    redrawLiveLayer();
    if (onSelect) onSelect(g);
}

// ---------------------------------------------------------------- the context menu

void TrgnUI::RightUp(TObject*, plat::ShiftState, int x, int y) {
    if (rightDown || !fview) return;
    static constexpr int kHostMenuTools[] = {toolPolygon, toolLine, toolPoint, toolText,
                                             toolTape,    toolCutter, toolSnap, toolJoin};
    const bool hostTool = std::find(std::begin(kHostMenuTools), std::end(kHostMenuTools), ftool) !=
                          std::end(kHostMenuTools);
    m.clear();
    // These tools leave the menu to the host, and only while no drawing is in progress.
    if (hostTool && cutter.empty()) {
        if (onNeedRightMenu) onNeedRightMenu(m);
    } else if (ftool == toolEdit && hitChoice <= 0 && !selection.rotating() && !selection.moving()) {
        buildEditMenu();
    } else {
        return;
    }
    if (m.empty()) return;
    // The menu's world position is kept as the base point for Rotate and Move. It is read after
    // buildEditMenu, which may have moved it onto a selected point object.
    selection.downx = fview->worldx;
    selection.downy = fview->worldy;
    if (painter) painter->popupMenu(*this, m, x, y);
}

void TrgnUI::buildEditMenu() {
    const int count = g ? g->getcount() : 0;
    if (selection.getcount() == 0) {
        if (count > 0) m.push_back(item("Select all", 13));
        if (onNeedRightMenu) onNeedRightMenu(m);
        return;
    }
    Tgob& first = *selection.getItem(0);
    // For a single selected point, the base point becomes the point itself rather than the place
    // of the right click.
    if (selection.getcount() == 1 && first.obType() == 1 && !first.xy.empty() && !first.xy[0].empty()) {
        fview->worldx = first.xy[0][0].x;
        fview->worldy = first.xy[0][0].y;
    }
    m.push_back(item("Clear selection", 7));
    if (editDlgVisible)
        m.push_back(item(editDlgVisible() ? "Hide properties box" : "Show properties box", 19));
    m.push_back(item("Cut", 1));
    m.push_back(item("Copy", 2));
    // Modes 1 and 2 are set by Copy and Cut, so Paste is enabled only after one of them.
    m.push_back(item("Paste", 3, selection.mode() == 1 || selection.mode() == 2));
    m.push_back(item("Delete", 4));
    m.push_back(item("Move", 18));
    m.push_back(item("Rotate", 5));
    m.push_back(item(selection.showvertices ? "Hide vertices" : "Show vertices", 17));
    const int i = g->IndexOf(&first);
    TeditMenuItem order = item("Order", -2, count > 1);
    // Counts from the front, where the last index lies: of 5 objects, index 4 shows 1/5 and index
    // 0 shows 5/5.
    order.caption += " (" + std::to_string(count - i) + "/" + std::to_string(count) + ")";
    order.items = {item("Bring to front", 8, i < count - 1), item("Move up", 9, i < count - 1),
                   item("Move down", 10, i > 0), item("Send to back", 11, i > 0)};
    m.push_back(std::move(order));
    if (selection.getcount() == 1) {
        const bool line = first.obType() == 2, polygon = first.obType() == 6;
        // A polygon with one ring can serve as a cutting line; one with several rings is offered
        // disaggregation instead.
        if (line || (polygon && first.xy.size() == 1)) m.push_back(item("Cut polygons with selected line", 20));
        if (polygon && first.xy.size() > 1) m.push_back(item("Disaggregate multiple polygon", 21));
    }
    m.push_back(separator());
    m.push_back(item("Actions on selection", 6));
}

void TrgnUI::doClick(int tag) {
    auto redraw = [this] { redrawLiveLayer(); };
    // Repeats the last cursor position as a move, so that a rotation or move begun from the menu
    // takes effect without waiting for the mouse.
    auto replayMove = [this] {
        if (fview) MouseMove(nullptr, fview->shiftState, fview->cursorx, fview->cursory);
    };
    auto firstSelected = [this] { return selection.getcount() > 0 && g ? g->IndexOf(selection.getItem(0)) : -1; };
    switch (tag) {
    case 1: backUp(); selection.setMode(2); redraw(); break;
    case 2: selection.setMode(1); break;
    case 3:
        // After a cut (mode 2) the undo copy was already taken by Cut, so cutting and pasting undo
        // as one step.
        if (selection.mode() == 1) backUp();
        selection.Paste();
        redraw();
        break;
    case 4:
        backUp();
        selection.Delete();
        dragVertex.clear();  // no drag runs under a menu; its vertices may name deleted objects
        if (g) g->hits().clear();
        hitChoice = -1;  // rebuilt empty, not from a click at the menu point
        doSelect(this);
        break;
    case 5:
        backUp();
        selection.copyx = selection.downx;
        selection.copyy = selection.downy;
        selection.setRotate(true);
        selection.setRotation(-99);
        redraw();
        replayMove();
        break;
    case 6: if (onShowActions) onShowActions(this); break;
    case 7: selection.setMode(0); clearSelection(); break;
    case 8: selection.bringToFront(); redraw(); break;
    case 9: if (firstSelected() >= 0) g->UpOne(firstSelected()); redraw(); break;
    case 10: if (firstSelected() >= 0) g->BackOne(firstSelected()); redraw(); break;
    case 11: selection.sendToBack(); redraw(); break;
    case 12: if (selection.getcount() >= 2) selection.Swap(); redraw(); break;
    case 13: hitChoice = 5; doSelect(this); break;
    case 14: runMacro("show live layer manager"); break;
    case 15: runMacro("show selection manager"); break;
    case 16:
        if (onEditAttributes && g) {
            onEditAttributes(*g);
            clearSelection();
        }
        break;
    case 17: selection.showvertices = !selection.showvertices; redraw(); break;
    case 18:
        backUp();
        selection.setMoving(true);
        selection.copyx = selection.downx;
        selection.copyy = selection.downy;
        redraw();
        if (fview) {
            // Both points start at the cursor, so the displacement begins at zero; Escape cancels
            // a move by making them equal again.
            selection.downx = selection.copyx = fview->worldx;
            selection.downy = selection.copyy = fview->worldy;
        }
        replayMove();
        break;
    case 19:
        if (editDlgVisible && editDlgVisible()) {
            if (hideEditDlg) hideEditDlg();
        } else if (onSelect) {
            // Asks the host to show the properties box; the handler must therefore accept null as
            // well as the object array.
            onSelect(nullptr);
        }
        break;
    case 20: command(20); break;
    case 21: command(21); break;
    default:
        // Entries the host added through onNeedRightMenu come back to it here with their own tags.
        if (onOtherTag) onOtherTag(tag);
        break;
    }
}

void TrgnUI::runMacro(const std::string& text) {
    // The handler receives only this object, so the text must be in key before the call.
    key = text;
    if (onMacro) onMacro(this);
}
