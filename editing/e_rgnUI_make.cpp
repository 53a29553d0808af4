// Making objects and polygons from the cutter, cuts, islands, joins and the -999 commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "topology/p_VecTidy_add.h"
#include "topology/p_cut2.h"

namespace {

// The data id of a new object: the engine's next serial, also past every data id the array
// had given before the object was made, so that no id is given twice.
void giveSerial(TbrushShared& brush, TgobArray& g, Tgob& ob, std::uint32_t highestBefore) {
    // With a serial of 7 and highestBefore of 12 the object gets 13; with a serial of 20 it gets
    // 21.
    brush.serial = std::max(brush.serial, highestBefore) + 1;
    ob.dataid = brush.serial;
    g.highestDataId = std::max(g.highestDataId, brush.serial);
    // A caption of "#" stands for the object's own number, so it can be filled in only once dataid
    // is set.
    if (ob.caption() == "#") ob.setCaption(std::to_string(ob.dataid));
}

// Without an os the term itself is the text, so a warning still has words.
std::string actionWord(const std::string& term) { return os ? os->wd("actions", term) : term; }

// The comparison is exact, with no tolerance, so it holds only where both boxes come from the same
// coordinates. An empty ring matches nothing.
bool sameBox(const Tgob& ob, const Txyvalues& ring) {
    if (ring.empty()) return false;
    double x1 = ring[0].x, y1 = ring[0].y, x2 = x1, y2 = y1;
    for (const xyrec& p : ring) {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    return x1 == ob.x1 && y1 == ob.y1 && x2 == ob.x2 && y2 == ob.y2;
}

}  // namespace

// A hit choice of 3 or 4 turns the press into a selection; otherwise the handler, if set, takes
// the cutter, and without one only the point tool adds its object here. Each way ends with an
// empty cutter.
void TrgnUI::newObject() {
    snapped = snappedToGuide = snappedToStart = false;
    snappedToVertex = -1;
    if (hitChoice == 3 || hitChoice == 4) {
        dragging = false;
        doSelect(this);
    } else if (onNewObject) {
        onNewObject(this);
    } else if (ftool == toolPoint && g && !cutter.empty()) {
        const std::uint32_t highest = g->highestDataId;
        Tgob& ob = *g->getItem(g->add(1, Txyvalues{cutter.front()}));
        // This keeps the style number in 20000 to 39999 for a newStyle of zero or more: 5 gives
        // 20005, and 45007 gives 25007.
        ob.styleNumber = brush.newStyle % 20000 + 20000;
        giveSerial(brush, *g, ob, highest);
    }
    emptyCutter();
}

void TrgnUI::newPolygon() {
    backUp();
    // With trimming off, an added polygon is not cut against the others: the cutter goes to
    // newObject as drawn.
    if (hitChoice == 3 || hitChoice == 4 || (!trimPolygons && addMode == 1) || !g) {
        newObject();
        return;
    }
    oldCount = g->getcount();
    // Read before makeCut or add can raise it, because giveSerial needs the value from before the
    // new polygon.
    const std::uint32_t highest = g->highestDataId;
    if (g->getcount() == 0) {
        // Only a new polygon is added to an empty array; an eraser or modifier finds nothing.
        newIndex = addMode == 1 ? g->add(6, cutter) : -1;
    } else if (pc->makeCut(*g, cutter, addMode, brush.limitToLocal, metres(3))) {
        pruneSelection();
        if (!pc->newPolys.empty())
            newIndex = pc->newPolys.front();
        else if (addMode == 1)
            newIndex = g->add(6, cutter);
        redrawLiveLayer();
        // A cut that succeeded but left no new polygon did find something, as when an eraser takes
        // a whole polygon, so it must not reach the warnings below.
        if (pc->newPolys.empty() && addMode != 1) return;
    } else {
        newIndex = -1;
    }
    if (newIndex >= g->getcount()) newIndex = -1;
    if (addMode == 3 || addMode == 4) {
        if (newIndex >= 0)
            redrawLiveLayer();
        else if (addMode == 3)
            reportWarning(actionWord("Polygon tool is configured as an eraser, but no objects were found - see "
                                     "Polygon tool options"));
        else
            reportWarning(actionWord("Polygon tool is configured as a polygon modifier, but no polygons were found - "
                                     "see Polygon tool options"));
    }
    // Only adding gives a new number. newObject then runs with newIndex already set, and empties
    // the cutter.
    if (addMode == 1 && newIndex >= 0) {
        giveSerial(brush, *g, *g->getItem(newIndex), highest);
        newObject();
    }
}

// The island index is set, or reset to -1, before the handler runs, and the selection is pruned
// last.
bool TrgnUI::newcut() {
    if (!g) return false;
    std::vector<double> areas;  // of the polygons before the cut, by index, when it is reported
    if (pc->onOperation)
        for (int i = 0; i < g->getcount(); ++i)
            areas.push_back(g->getItem(i)->obType() == 6 ? g->getItem(i)->area() : 0);
    TAddPoly editor;
    editor.g = g;
    const bool cut = editor.cut(cutter, islandChoice != 1);
    pc->newIslandIndex = cut ? islandOfCut(editor.newPolys) : -1;
    if (cut) reportCut(editor.newPolys, areas);
    pruneSelection();
    return cut;
}

// Areas are matched to polygons by index, so this relies on the cut leaving the older objects in
// their places.
void TrgnUI::reportCut(const std::vector<Tgob*>& made, const std::vector<double>& areas) {
    if (!pc->onOperation) return;
    // A piece carries the uid of the polygon it was cut from: each such polygon, with its
    // pieces, is one cut of the polygon cutter.
    std::vector<int> parents;
    // The size of areas is the count before the cut, so the new pieces at the end are not taken
    // for parents.
    for (int i = 0; i < static_cast<int>(areas.size()) && i < g->getcount(); ++i) {
        const Tgob& ob = *g->getItem(i);
        if (ob.obType() != 6) continue;
        // The list starts with the parent itself, so fewer than two entries means that it was not
        // cut.
        TiList pieces{i};
        for (const Tgob* piece : made)
            if (piece->obType() == 6 && piece->uid == ob.uid) pieces.push_back(g->IndexOf(piece));
        if (pieces.size() < 2) continue;
        pc->operation = TpolyCut::polygonCut;
        pc->oldArea = areas[static_cast<std::size_t>(i)];
        pc->cutIndices = std::move(pieces);
        pc->onOperation(pc.get());
    }
}

// An island is a new polygon whose box equals that of a hole in another polygon. Only the boxes
// are compared, not the shapes, and the first match wins.
int TrgnUI::islandOfCut(const std::vector<Tgob*>& made) const {
    for (const Tgob* island : made) {
        if (island->obType() != 6) continue;
        for (int i = 0; i < g->getcount(); ++i) {
            const Tgob& ob = *g->getItem(i);
            if (&ob == island || ob.obType() != 6) continue;
            // Ring 0 is the outline; the holes start at 1.
            for (std::size_t r = 1; r < ob.xy.size(); ++r)
                if (sameBox(*island, ob.xy[r])) return g->IndexOf(island);
        }
    }
    return -1;
}

// The result of newcut can be ignored: a failed cut sets the island index to -1, and newIsland
// then does nothing.
void TrgnUI::cutterCut() {
    newcut();
    newIsland();
}

void TrgnUI::newIsland() {
    const int island = pc->newIslandIndex;
    if (!g || island < 0 || island >= g->getcount() || islandChoice != 2) return;
    g->hits().clear();
    selection.clear();
    for (int i = 0; i < g->getcount(); ++i) g->getItem(i)->state = 0;
    newIndex = island;
    Tgob& ob = *g->getItem(island);
    ob.state = 3;
    selection.add(&ob);
    if (onSelect) onSelect(g);
}

// Two points in one polygon give equal indices, which are left for merge to judge.
bool TrgnUI::JoinPolys(TgobArray& array, double x1, double y1, double x2, double y2) {
    const int a = array.hitPoly(x1, y1);
    const int b = array.hitPoly(x2, y2);
    if (a < 0 || b < 0) return false;
    TAddPoly editor;
    editor.g = &array;
    const bool merged = editor.merge(a, b);
    if (merged) pruneSelection();
    return merged;
}

void TrgnUI::command(int y) {
    if (y == 0 || y == 20)
        cutWithLine(y == 20);
    else if (y == 21)
        splitSelected();
}

// The cutter is either the line already drawn or a copy of the single selected object's outline.
// Nothing is backed up until a usable cutter is at hand.
void TrgnUI::cutWithLine(bool fromSelection) {
    if (!g) return;
    if (fromSelection) {
        if (selection.getcount() != 1) return;
        const Tgob& line = *selection.getItem(0);
        // A polygon with holes is refused, since it does not give one single line.
        const bool fits = (line.obType() == 2 && !line.xy.empty()) || (line.obType() == 6 && line.xy.size() == 1);
        if (!fits) return;
        cutter = line.xy[0];
        updateCutter(0, 0);
    }
    if (cutter.size() < 2) return;
    backUp();
    pc->islandsAsPolygons = islandChoice != 1;
    // This flag stays in the shared pc, so it is put back after the cut; otherwise newPolygon's
    // next cut would also treat its cutter as a line.
    pc->cutterAsLine = true;
    if (pc->makeCut(*g, cutter, TpolyCut::cut, false, metres(3))) {
        pruneSelection();
        newIsland();
    }
    pc->cutterAsLine = false;
    emptyCutter();
    redrawLiveLayer();
}

// Each hole becomes a polygon of its own, and the selected object keeps only its outline.
void TrgnUI::splitSelected() {
    if (!g || selection.getcount() < 1) return;
    Tgob& ob = *selection.getItem(0);
    if (ob.xy.size() < 2) return;
    backUp();
    // Going from the last ring down, an erase never shifts a ring still to be visited: three rings
    // give r = 2, then 1.
    for (std::size_t r = ob.xy.size(); r-- > 1;) {
        Txyvalues ring = ob.xy[r];
        // Reversing the vertices turns the winding round, as the hole now serves as an outline.
        std::reverse(ring.begin(), ring.end());
        g->add(6, ring);
        ob.xy.erase(ob.xy.begin() + static_cast<std::ptrdiff_t>(r));
    }
    g->ChangeArea(g->IndexOf(&ob));
    ob.forgetSeed();
    redrawLiveLayer();
}
