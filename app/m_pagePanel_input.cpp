// The page layout view's input: cursor tracking and the hit test, the gestures of the four
// page tools, the keys that restack and delete boxes, and wheel zoom.
#include "app/m_pagePanel.h"

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "furniture/i_Collar_draw.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr int kHitSnap = 3;
constexpr int kDeleteSound = 2;

}  // namespace

// --- cursor tracking ---

namespace {

// Compares addresses only and never reads through the sought pointer, so it can be asked about an
// item that has already been freed.
bool holds(const TpageItem& tree, const TpageItem* item) {
    if (&tree == item) return true;
    for (const auto& child : tree.a)
        if (holds(*child, item)) return true;
    return false;
}

}  // namespace

// Each input handler runs this before it reads the three pointers, since an item may have left the
// tree since the last event. The root must exist.
void TpagePanel::forgetGoneItems() {
    for (TpageItem** p : {&fitem, &downItem, &mapItem})
        if (*p && !holds(*root, *p)) *p = nullptr;
}

void TpagePanel::doCoord(TObject*) {
    Tview* v = View();
    if (!v) return;
    forgetGoneItems();
    const bool editing = pageTab() && tool() == pageTool::edit;
    // During a drag of a box the item and its hit code stay fixed. A new search here would switch
    // to another box as soon as the cursor crossed one.
    if (editing && fitem && fitem != root.get() && itemHit > 0 && leftDown()) return;
    fitem = nullptr;
    const double x = v->worldx, y = v->worldy;
    v->coordstr = x >= 0 && x <= fwid && y >= 0 && y <= fhei
                      ? units->PaperDim(x / 1000) + units->PaperUnitStr() + ", " + units->PaperDim(y / 1000) +
                            units->PaperUnitStr()
                      : std::string();
    // Only the edit tool asks for the hit code. When no box is hit, itemHit keeps its last value,
    // so the handlers test fitem before they trust it.
    hitSearch(*root, v->cursorx, v->cursory, editing);
    if (!pageTab()) return;
    if (fitem)
        setCursorIndex(tool());
    else
        setCursor(plat::Cursor::Default);
}

// Each match overwrites the one before, so the box drawn on top wins. The right and bottom edges
// are outside: a box from 10 to 20 holds pixels 10 to 19. Children are searched even when their
// parent misses, so a box reaching beyond its parent is still found.
void TpagePanel::hitSearch(TpageItem& item, int x, int y, bool withHit) {
    const plat::Rect& b = item.screenBox;
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
        fitem = &item;
        if (withHit) itemHit = Tos::hitbox(b, x, y, kHitSnap, itemCursor);
    }
    for (const auto& child : item.a) hitSearch(*child, x, y, withHit);
}

// --- mouse ---

void TpagePanel::doDown(TObject*, plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    forgetGoneItems();
    buttonDown_ = true;
    downButton_ = button;
    if (!pageTab()) return;
    if (hooks.hideWindows) hooks.hideWindows();
    downItem = fitem;
    const int t = tool();
    if (t == pageTool::pan) {
        // The grip point is kept in the map box's view, and both the dragging in doMove and the
        // release in upPan measure from it.
        if (fitem && fitem->map) {
            mapItemVw->downx = x;
            mapItemVw->downy = y;
        }
        return;
    }
    if (t == pageTool::zoom || !fitem) return;
    if (Tview* v = View()) v->shiftState = shift;
    if (t == pageTool::rectangle) {
        downx = x;
        downy = y;
        downItem = fitem;
    } else if (t == pageTool::edit) {
        downx = x;
        downy = y;
        if (fitem != root.get() && itemHit != 0) drag.startDrag();
    }
}

void TpagePanel::doMove(TObject*, plat::ShiftState shift, int x, int y) {
    Tview* v = View();
    if (!v || printing || !pageTab()) return;
    forgetGoneItems();
    if (fitem && fitem->fType == TpageItem::mapBox) {
        // The map point under the cursor.
        double wx = 0, wy = 0;
        // The effective view covers only the visible part of the map box, so its pixels count from
        // visibleBox: with its left edge at 100, cursor x 130 is view pixel 30.
        mapItemVw->worldXY(wx, wy, x - fitem->visibleBox.left, y - fitem->visibleBox.top);
        mapItemVw->worldx = wx;
        mapItemVw->worldy = wy;
    }
    const int t = tool();
    if (t == pageTool::pan) {
        // The distance is the whole way from the press, not from the last move, because DragMap
        // shifts the same unmoved bitmap each time.
        if (leftDown() && downItem && downItem->map) DragMap(*mapItemVw, x - mapItemVw->downx, y - mapItemVw->downy);
        return;
    }
    if (t == pageTool::zoom || t == pageTool::rectangle) {
        v->shiftState = shift;
        if (leftDown()) RepaintImage();
        return;
    }
    if (t != pageTool::edit) return;
    if (leftDown() && fitem && fitem != root.get() && itemHit > 0) {
        // The item's millimetres change in place, and its screen boxes must follow before the
        // repaint. The full redraw waits for upEdit.
        drag.adjustbox(fitem->leftmm, fitem->topmm, fitem->widthmm, fitem->heightmm, downx, downy, x, y, itemHit,
                       v->mp());
        newScreenBoxes(*fitem);
    } else if (fitem && fitem != root.get()) {
        setCursor(itemCursor);
    } else {
        setCursorIndex(pageTool::edit);
    }
    RepaintImage();
}

// Shows a pan in progress by shifting the map box's existing bitmap, without rendering the map.
// The map's own centre stays as it was until upPan moves it.
void TpagePanel::DragMap(Tview& view, int dx, int dy) {
    TpageItem* item = downItem;
    plat::Canvas* screen = canvas();
    if (!item || !item->map || !screen) return;
    mapItem = item;
    const plat::Rect& vis = item->visibleBox;
    if (dragbm.width() != vis.width() || dragbm.height() != vis.height()) dragbm.setSize(vis.width(), vis.height());
    {
        plat::Canvas c(dragbm);
        c.setBrushColour(kWhite);
        c.fillRect({0, 0, vis.width(), vis.height()});
        // The collar's width in whole pixels: 10 mm at 4 pixels per millimetre gives 40. Without a
        // collar the map fills the box.
        const int inset = item->map->collar ? roundEven(item->map->collar->collarmmwidth() * item->fppmm) : 0;
        // The full box in dragbm's pixels, whose origin is the visible part's corner. A box
        // starting at 20 but visible from 50 gets left -30, so the collar keeps its true place.
        const plat::Rect s{item->screenBox.left - vis.left, item->screenBox.top - vis.top,
                           item->screenBox.right - vis.left, item->screenBox.bottom - vis.top};
        const plat::Rect inner{s.left + inset, s.top + inset, s.right - inset, s.bottom - inset};
        Tos::NullFill(c, inner);
        // The clip keeps the shifted picture out of the collar's strip. It is lifted again before
        // DoCollar, which has to draw there.
        const int state = c.saveState();
        c.intersectClipRect(inner);
        item->bm.draw(c, dx, dy);
        c.restoreState(state);
        double cx = 0, cy = 0;
        // The point that the shift brings to the middle: in a view 400 pixels wide, dragged 30 to
        // the right, it is the one now at pixel 170.
        view.worldXY(cx, cy, view.box.width() / 2.0 - dx, view.box.height() / 2.0 - dy);
        DoCollar(c, s, cx, cy);
    }
    dragbm.draw(*screen, vis.left, vis.top);
    invalidate(vis);
}

void TpagePanel::doUp(TObject*, plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    Tview* v = View();
    if (v) v->shiftState = shift;
    forgetGoneItems();
    // A release outside the canvas rectangle runs no tool, but the button state below is still
    // cleared.
    if (v && pageTab() && Tos::PtInRect(canvasRect, x, y)) {
        switch (tool()) {
            case pageTool::pan: upPan(x, y); break;
            case pageTool::zoom: upZoom(button, x, y); break;
            case pageTool::rectangle: upRectangle(x, y); break;
            case pageTool::edit: upEdit(); break;
            default: break;
        }
    }
    buttonDown_ = false;
}

void TpagePanel::upPan(int x, int y) {
    if (!downItem || !downItem->map || !downItem->map->view) return;
    Tview& mv = *downItem->map->view;
    const double mp = mapItemVw->mp();
    // Dragging right moves the centre left, and y has the other sign because pixels count
    // downwards. At 5 map units per pixel, 20 right and 10 down change the centre by -100 and +50.
    mv.centrex -= (x - mapItemVw->downx) * mp;
    mv.centrey += (y - mapItemVw->downy) * mp;
    redraw();
}

void TpagePanel::upZoom(plat::MouseButton button, int x, int y) {
    fitem = downItem = nullptr;
    Tview* v = View();
    switch (zoomRelease(x - v->downx, y - v->downy, button == plat::MouseButton::Right)) {
        case TzoomRelease::band: ZoomToBox(v->downx, v->downy, x, y); break;
        case TzoomRelease::fit: setzoom(0); break;
        case TzoomRelease::twice: setzoom(zoom() * 2); break;
    }
    RepaintImage();
}

// The new item joins the tree before its editor opens and is deleted again if the editor is not
// confirmed. Its parent is the item under the press, or the page.
void TpagePanel::upRectangle(int x, int y) {
    fitem = nullptr;
    const plat::Point middle = clientToScreen({(downx + x) / 2, (downy + y) / 2});
    const int type = hooks.getNewType ? hooks.getNewType(middle.x, middle.y) : -1;
    // Nothing has been added yet, so leaving here keeps the tree unchanged.
    if (type < 1) return RepaintImage();
    TpageItem* parent = downItem ? downItem : root.get();
    TpageItem* item = parent->getItem(parent->add());
    item->setType(type);
    downItem = nullptr;
    Tview* v = View();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    v->worldXY(x1, y1, downx, downy);
    v->worldXY(x2, y2, x, y);
    // The corners have y up from the page's bottom edge, so the page height goes along with the
    // parent's position.
    const TboxMM b = draggedBox(x1, y1, x2, y2, root->heightmm, parent->actualLeft(), parent->actualTop());
    item->leftmm = b.leftmm;
    item->topmm = b.topmm;
    item->widthmm = b.widthmm;
    item->heightmm = b.heightmm;
    if (type != TpageItem::legend) redraw();
    // With no editor hooked in, the new box counts as confirmed.
    if (!hooks.edit || hooks.edit(*item)) {
        setCursor(plat::Cursor::Wait);
        newScreenBoxes(*item);
        redraw();
        RepaintImage();
        setCursor(plat::Cursor::Default);
        return;
    }
    parent->Delete(item);
    fitem = nullptr;
    redraw();
}

void TpagePanel::upEdit() {
    if (!fitem || fitem == root.get() || itemHit < 1) return;
    // Either branch clears itemHit, which ends the hold that doCoord keeps on the item. The screen
    // boxes are worked out after snapping, from the snapped millimetres.
    if (!drag.opensEditor(itemHit)) {
        itemHit = 0;
        TboxDrag::snapbox(fitem->leftmm, fitem->topmm, fitem->widthmm, fitem->heightmm);
        fitem->refreshView();
        newScreenBoxes(*fitem);
        fitem->reparent();
        redraw();
        return;
    }
    itemHit = 0;
    RepaintImage();
    if (!hooks.edit) return;
    if (hooks.edit(*fitem)) {
        setCursor(plat::Cursor::Wait);
        newScreenBoxes(*fitem);
        redraw();
        RepaintImage();
        setCursor(plat::Cursor::Default);
    }
    // A type below 0 is the editor's mark for Delete, and it is tested whether or not the editor
    // was confirmed.
    if (fitem && fitem->fType < 0) {
        TpageItem* gone = fitem;
        fitem = nullptr;
        removeItem(gone);
        redraw();
    }
}

// Clears downItem and mapItem before the item goes; fitem is left to the caller, which must clear
// it first. The page has no parent and is never removed.
void TpagePanel::removeItem(TpageItem* item) {
    if (!item || !item->parent) return;
    if (downItem == item) downItem = nullptr;
    if (mapItem == item) mapItem = nullptr;
    item->parent->Delete(item);
}

// --- keys ---

bool TpagePanel::doKeyUp(int key) {
    if (hooks.editFocus && hooks.editFocus()) return false;
    forgetGoneItems();
    if (!pageTab() || tool() != pageTool::edit || !fitem) return false;
    switch (pageKeyAction(key, fitem->fType)) {
        case TpageKey::none: return false;
        case TpageKey::moveUp:
            // The key counts as handled even when the item cannot move further; only the redraw is
            // spared.
            if (fitem->moveUp()) redraw();
            return true;
        case TpageKey::moveDown:
            if (fitem->moveDown()) redraw();
            return true;
        case TpageKey::refuseMap: reportWarning(os->wd("layout", "You cannot delete the map box")); return true;
        case TpageKey::refusePage: reportWarning(os->wd("layout", "You cannot delete the page")); return true;
        case TpageKey::remove: {
            TpageItem* gone = fitem;
            fitem = nullptr;
            removeItem(gone);
            os->sound(kDeleteSound);
            redraw();
            return true;
        }
    }
    return false;
}

// --- wheel ---

void TpagePanel::doWheel(int delta) {
    if (!visible() || !pageTab()) return;
    const std::uint32_t now = hooks.now ? hooks.now() : tickCount();
    switch (wheel.notch(delta, now, zoom())) {
        case TpageWheel::Notch::started: startWheelTimer(); break;
        case TpageWheel::Notch::ignored: break;
        case TpageWheel::Notch::counted:
            // Switching the timer off and on restarts its interval, so the full zoom comes only
            // after a pause in the notches.
            wheelTimer->setEnabled(false);
            doWheelTimerLayout(nullptr);
            wheelTimer->setEnabled(true);
            break;
    }
}

bool TpagePanel::MouseWheel(plat::ShiftState, int delta, int, int) {
    doWheel(delta);
    return true;
}

void TpagePanel::startWheelTimer() {
    wheelTimer = std::make_unique<plat::Timer>();
    wheelTimer->setInterval(TpageWheel::timerMilliseconds);
    // The sender must not be null here: it is what tells doWheelTimerLayout to end the series.
    wheelTimer->onTimer = [this](plat::Object* timer) { doWheelTimerLayout(dynamic_cast<TObject*>(timer)); };
    wheelTimer->setEnabled(true);
}

void TpagePanel::doWheelTimerLayout(TObject* sender) {
    draft = true;
    setzoom(wheel.wheelscale);
    draft = false;
    if (!sender || !wheelTimer) return;
    wheelTimer->setEnabled(false);
    // The series is stopped before the full zoom, so notches arriving meanwhile are ignored, and
    // ended after it, so the next notch starts afresh.
    wheel.stop();
    setzoom(wheel.wheelscale);
    wheel.end();
    wheelTimer->onTimer = nullptr;
    // The timer is the sender of the event running now: it goes when the loop is next idle.
    plat::Timer::singleShot(0, [old = std::shared_ptr<plat::Timer>(std::move(wheelTimer))] {});
}
