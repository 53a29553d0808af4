/*
 * Keeps two copies of a drawing, the one loaded (rd) and the one bent by the control points (ag),
 * and turns edits of the nodes into updates of the second from the first. Presses choose or add a
 * node and leave its index in hit, which drag, release and movable then use; moveCurrent works on
 * the engine's current node instead. Moves update around one node, while a new grid, a deletion or
 * loaded points carry the whole drawing again. Since rd is the source of each update, repeated
 * edits do not add up.
 */
#include "raster_tools/p_rubberSheet.h"

#include <algorithm>

#include "vector/i_Dra_gob.h"

bool TrubberSheet::load(const TgobArray& drawing) {
    rd.clear();
    rd.copy(drawing);
    for (int i = 0; i < rd.getcount(); ++i) rd.getItem(i)->updateBounds();
    // The objects' bounds come first and the drawing's after them, because layGrid takes its box
    // from rd.
    rd.updateBounds();
    loaded_ = rd.getcount() > 0;
    if (!loaded_) return false;
    clearChanges();
    return true;
}

void TrubberSheet::layGrid() {
    const TrubberGrid grid = layRubberGrid(tf, {rd.x1, rd.y1, rd.x2, rd.y2}, startGrid);
    // The engine may have raised the size to 2, so the size really laid is kept; hit is dropped
    // because it indexed nodes now cleared.
    startGrid = grid.startGrid;
    previewBox = grid.view;
    hit = -1;
}

// The drawing carried afresh from its old vertices: what lies outside every triangle is
// as loaded.
void TrubberSheet::carryAll() {
    ag.clear();
    ag.copy(rd);
    tf.update(rd, ag);
}

void TrubberSheet::clearChanges() {
    layGrid();
    carryAll();
    changed = false;
}

void TrubberSheet::chooseGrid(int rowsAndColumns) {
    startGrid = std::clamp(rowsAndColumns, 2, 20);
    clearChanges();
}

void TrubberSheet::press(double x, double y, double snap) {
    if (!loaded_) return;
    // A node just added is already in its place, so the drawing needs no update here.
    hit = tf.find(x, y, snap);
    if (hit < 0) {
        hit = tf.add(x, y);
        changeMade();
    }
    tf.current = hit;
}

void TrubberSheet::drag(const Tview& view, double x, double y) {
    if (hit < 0 || hit >= static_cast<int>(tf.tri.fxy.size())) return;
    // Only the new position changes; the old one in axy stays, and the pair of them is what bends
    // the drawing.
    tf.tri.fxy[static_cast<std::size_t>(hit)] = {x, y};
    tf.update(view, rd, ag, hit);
}

void TrubberSheet::release(const Tview& view) {
    // The node is not moved here: the last drag placed it. hit stays set, so movable still answers
    // after the release.
    if (hit < 0 || hit >= static_cast<int>(tf.tri.fxy.size())) return;
    tf.update(view, rd, ag, hit);
    changeMade();
}

void TrubberSheet::moveCurrent(const Tview& view, double dx, double dy) {
    const int node = tf.current;
    if (node < 0 || node >= static_cast<int>(tf.tri.fxy.size())) return;
    tf.tri.fxy[static_cast<std::size_t>(node)].x += dx;
    tf.tri.fxy[static_cast<std::size_t>(node)].y += dy;
    changeMade();
    tf.update(view, rd, ag, node);
}

std::vector<int> TrubberSheet::movable() const {
    std::vector<int> objects;
    if (hit < 0 || hit >= static_cast<int>(tf.axy.size())) return objects;
    const TtriBox box = tf.oldBoxAround(hit);
    for (int i = 0; i < rd.getcount(); ++i)
        if (TtriFix::meets(*rd.getItem(i), box)) objects.push_back(i);
    return objects;
}

void TrubberSheet::deleteAt(double x, double y, double snap) {
    const int node = tf.find(x, y, snap);
    if (node < 0) return;
    tf.Delete(node);
    changeMade();
    // The index may now name another node or none, so nothing is held until the next press.
    hit = -1;
    carryAll();
}

bool TrubberSheet::loadControlPoints(const std::string& filename) {
    if (!tf.loadfromfile(filename, false)) return false;
    carryAll();
    return true;
}
