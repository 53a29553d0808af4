// The editing controller: construction, tools, the press and the release, the cutter.
#include "editing/e_rgnUI.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "topology/p_cut2.h"

// Refers to the controller constructed last. A destructor clears it only while it still points to
// itself, so an older controller going away leaves a newer one in place.
TrgnUI* ui = nullptr;

namespace {

bool contains(const plat::Rect& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

bool isVertexHit(const Thitrec& h) { return (h.hittype & 4) != 0; }

// The segment from vertex to vertex + 1 is in the ring.
bool onSegment(const Txyvalues& ring, int vertex) { return vertex >= 0 && vertex + 1 < static_cast<int>(ring.size()); }

// A vertex can be put into the hit edge: the edge of a line or polygon.
bool takesVertex(const TgobArray& g, const Thitrec& h) {
    // h.index goes to getItem unchecked, so callers obtain the ring from ringOf first, which
    // rejects an index out of range.
    const int type = g.getItem(h.index)->obType();
    return type == 2 || type == 6;
}

// The hit's ring of its object, when the hit names one.
Txyvalues* ringOf(TgobArray& g, const Thitrec& h) {
    // Only the object and the loop are checked; the caller still has to test h.vertex against the
    // ring. The pointer leads into the object, so edits through it are edits of g.
    if (h.index < 0 || h.index >= g.getcount()) return nullptr;
    Tgob& ob = *g.getItem(h.index);
    if (h.loop < 0 || h.loop >= static_cast<int>(ob.xy.size())) return nullptr;
    return &ob.xy[static_cast<std::size_t>(h.loop)];
}

}  // namespace

// ------ construction and tools ------

TrgnUI::TrgnUI() : pc(std::make_unique<TpolyCut>()) {
    selection.owner = this;
    panTimer.onTimer = [this] { doPanTimer(); };
    snapTimer.onTimer = [this] {
        if (painter) painter->restoreSnap(*this);
    };
    ui = this;
}

TrgnUI::~TrgnUI() {
    if (ui == this) ui = nullptr;
}

double TrgnUI::metres(double pixels) const { return fview ? pixels * fview->mp() : 0.0; }

void TrgnUI::setView(Tview* view) {
    // Set before metres is called, which reads it. A size of 30 in metres at 0.5 per pixel gives a
    // cursor of 60 pixels; without a usable scale, size is taken as pixels.
    fview = view;
    const double mp = metres(1);
    const double pixels = sizeAsMetres && mp > 0 ? std::round(size / mp) : size;
    makeCursor(shape, static_cast<int>(std::clamp(pixels, 0.0, 10000.0)));
}

void TrgnUI::setPainter(TeditPainter* value) {
    painter = value;
    // makeCursor does nothing while there is no painter, so a cursor asked for earlier is made
    // now.
    makeCursor(shape, static_cast<int>(size));
}

void TrgnUI::setTool(int code) {
    priorTool = ftool;
    // Compared with the old tool, so this has to come before ftool changes. A half-drawn snap or
    // join line is dropped; choosing the same tool again keeps it.
    if ((ftool == toolSnap || ftool == toolJoin) && code != ftool) clearCutter();
    ftool = code;
    if (code == toolAdd) addMode = 1;
    if (code == toolErase) addMode = 3;
    if (code == toolModify) addMode = 4;
}

void TrgnUI::sound(TeditSound which, int percent) const {
    if (withSounds) editSound(which, percent);
}

// ------ the cutter and the array ------

void TrgnUI::clearCutter() {
    // A repaint is asked for only if there was something to remove. emptyCutter drops the points
    // without asking for one.
    if (cutter.empty() && cutterPts.empty()) return;
    cutter.clear();
    cutterPts.clear();
    if (onNeedPaint) onNeedPaint(this);
}

void TrgnUI::updateCutter(int dragx, int dragy) {
    if (!fview) return;
    // The screen points are recomputed from the world points each time, so drag offsets do not add
    // up over calls: a point at 200, 150 dragged by 10, -5 lands at 210, 145 however often this
    // runs.
    cutterPts.resize(cutter.size());
    for (std::size_t i = 0; i < cutter.size(); ++i) {
        fview->screenXY(cutter[i].x, cutter[i].y, cutterPts[i].x, cutterPts[i].y);
        cutterPts[i].x += dragx;
        cutterPts[i].y += dragy;
    }
}

void TrgnUI::backUp() {
    if (onWantBackup && g) onWantBackup(*g);
}

// The first polygon in list order with a hole at the cursor wins. n and loop are written only on
// success; ring 0, the outline, does not count, and the box test spares the ring search for
// distant polygons.
bool TrgnUI::inHole(int& n, int& loop) {
    if (!g || !fview) return false;
    const double x = fview->worldx, y = fview->worldy;
    for (int i = 0; i < g->getcount(); ++i) {
        const Tgob& ob = *g->getItem(i);
        if (ob.obType() != 6 || ob.xy.size() < 2) continue;
        if (x < ob.x1 || x > ob.x2 || y < ob.y1 || y > ob.y2) continue;
        const int ring = sharedToolbox().inHole(x, y, ob.xy);
        if (ring > 0) {
            n = i;
            loop = ring;
            return true;
        }
    }
    return false;
}

void TrgnUI::appendCursor() {
    // World and screen points are pushed as a pair: other code treats both lists as running in
    // step and takes the front and back of each together.
    cutter.push_back({fview->worldx, fview->worldy});
    cutterPts.push_back({fview->cursorx, fview->cursory});
}

void TrgnUI::repaintAll() {
    repaintbox = fview->box;
    if (onNeedPaint) onNeedPaint(this);
}

void TrgnUI::redrawLiveLayer() {
    if (onNeedRedrawLiveLayer) onNeedRedrawLiveLayer(this);
}

void TrgnUI::pruneSelection() {
    if (!g || selection.a.empty()) return;
    // Selected pointers are compared by address and not followed here, so the test also works for
    // an object that no longer exists.
    std::unordered_set<const Tgob*> present;
    for (int i = 0; i < g->getcount(); ++i) present.insert(g->getItem(i));
    std::erase_if(selection.a, [&present](const Tgob* ob) { return !present.contains(ob); });
}

void TrgnUI::emptyCutter() {
    cutter.clear();
    cutterPts.clear();
}

// ------ the press ------

void TrgnUI::MouseDown(TObject*, plat::MouseButton button, plat::ShiftState shift, int X, int Y) {
    // An X of -999 marks a command rather than a position: Y carries its code, and no press state
    // is touched here.
    if (X == -999) {
        command(Y);
        return;
    }
    if (mouseLeft || !fview) return;
    shiftDown = (shift & plat::ssShift) != 0;
    rightDown = button == plat::MouseButton::Right && !cutter.empty();
    dragging = true;
    inPanFrame = false;
    brush.moved = false;
    // A new gesture: no vertices of the last one's drag, even when the press starts none.
    dragType = 0;
    dragVertex.clear();
    brush.downx = downWorldx = fview->worldx;
    brush.downy = downWorldy = fview->worldy;
    fview->downx = X;
    fview->downy = Y;
    // Between panBox and the edge of the view, the press starts a pan frame if that is enabled;
    // otherwise it goes to the tool as usual.
    if (!contains(panBox, X, Y)) {
        if (!contains(fview->box, X, Y)) return;
        if (withPanFrame) {
            inPanFrame = true;
            return;
        }
    }
    brush.mp = fview->mp();
    bool finishedOnStart = false;
    switch (ftool) {
        case toolData:
        case toolSelect: selectionPress(button, shift); break;
        case toolPolygon:
        case toolLine:
        case toolTape:
        case toolCutter: finishedOnStart = pressDrawing(button, shift, X, Y); break;
        case toolPoint:
        case toolText: pressPointText(button); break;
        case toolEdit: pressEdit(button, shift); break;
        case toolSnap:
        case toolJoin: pressSnapJoin(button); return;
        case toolBrush:
        case toolAdd:
        case toolErase:
        case toolModify: pressBrush(shift, X, Y); return;
        default: break;
    }
    if (!finishedOnStart) {
        fview->downx = X;
        fview->downy = Y;
    }
}

bool TrgnUI::pressDrawing(plat::MouseButton button, plat::ShiftState shift, int X, int Y) {
    // Pencil drawing lasts from one press to the next: once a Ctrl press has set asPencil, the
    // following press ends the outline, whatever its button.
    if (button == plat::MouseButton::Left && !asPencil) return pressDrawingLeft(shift);
    asPencil = false;
    pressDrawingFinish(X, Y);
    return false;
}

void TrgnUI::insertAtEdgeHits() {
    if (!g) return;
    ThitList& hits = g->hits();
    for (int i = 0; i < hits.getcount(); ++i) {
        Thitrec& h = *hits.getitem(i);
        if (isVertexHit(h) || (h.hittype & 1) != 0) continue;
        Txyvalues* ring = ringOf(*g, h);
        if (!ring || !onSegment(*ring, h.vertex) || !takesVertex(*g, h)) continue;
        // The new outline and the edge it touches get a common vertex. An edge hit at vertex 3
        // inserts vertex 4; the hit then points to it and counts as a vertex hit, so a second pass
        // leaves it alone.
        ring->insert(ring->begin() + h.vertex + 1, xyrec{fview->worldx, fview->worldy});
        h.vertex += 1;
        h.hittype += 4;
    }
}

bool TrgnUI::pressDrawingLeft(plat::ShiftState shift) {
    // Has to be worked out before the cursor is appended, because pencil drawing can begin only at
    // the first point.
    asPencil = cutter.empty() && (shift & plat::ssCtrl) != 0 && ftool != toolCutter && hitChoice < 1;
    appendCursor();
    if (cutter.size() == 1) repaintAll();
    snappedToStart = false;
    snappedToGuide = false;
    snappedToVertex = -1;
    if (snapped || overStart) showSnap(fview->cursorx, fview->cursory);
    if (ftool == toolPolygon || ftool == toolLine) insertAtEdgeHits();
    if (!overStart) {
        // A cut is carried out at once when hits2 has entries, without a closing press. Two points
        // are needed, so the first press of a cut does not trigger it.
        if (ftool == toolCutter && cutter.size() >= 2 && hits2.getcount() > 0) {
            sound(TeditSound::snap, 25);
            dragging = false;
            backUp();
            cutterCut();
            emptyCutter();
            redrawLiveLayer();
        } else {
            repairCursor();
        }
        return false;
    }
    // Copying the first point closes the ring exactly, where the cursor may be slightly off.
    cutter.back() = cutter.front();
    cutterPts.back() = cutterPts.front();
    repairCursor();
    switch (ftool) {
        case toolPolygon: newPolygon(); break;
        case toolLine:
            backUp();
            newObject();
            break;
        case toolTape: finishTape(); break;
        case toolCutter:
            backUp();
            cutterCut();
            break;
        default: break;
    }
    emptyCutter();
    redrawLiveLayer();
    return true;
}

void TrgnUI::pressDrawingFinish(int X, int Y) {
    switch (ftool) {
        case toolPolygon:
            if (cutter.size() > 2) {
                if (snappedToStart) appendCursor();
                cutter.push_back(cutter.front());
                cutterPts.push_back(cutterPts.front());
                brush.downx = cutter.front().x;
                brush.downy = cutter.front().y;
                dragging = false;
                newPolygon();
                emptyCutter();
                redrawLiveLayer();
            }
            repaintbox = {};
            break;
        case toolLine:
            if (cutter.size() > 1) {
                backUp();
                repairCursor();
                newObject();
                emptyCutter();
                redrawLiveLayer();
                repaintbox = {};
            }
            break;
        case toolCutter:
            if (cutterPts.size() >= 2) {
                // A finishing press at the last point adds nothing, which avoids a segment of zero
                // length.
                if (!(cutterPts.back() == TPoint{X, Y})) appendCursor();
                const TPoint first = cutterPts.front();
                // A cut returning to within 3 pixels on both axes becomes a closed one. With the
                // first point at 100, 100 a cursor at 102, 97 closes it and one at 104, 100 does
                // not.
                if (cutter.size() > 3 && std::abs(fview->cursorx - first.x) <= 3 &&
                    std::abs(fview->cursory - first.y) <= 3) {
                    cutter.back() = cutter.front();
                    cutterPts.back() = first;
                }
                backUp();
                repairCursor();
                cutterCut();
            }
            break;
        default: break;
    }
    emptyCutter();
    if (ftool == toolTape)
        repaintAll();
    else if (ftool == toolCutter)
        redrawLiveLayer();
    else if (onNeedRedraw)
        onNeedRedraw(this);
}

void TrgnUI::finishTape() {
    // The area is signed by the direction in which the ring was drawn, hence the absolute value. A
    // handler in onArea takes over the display; the notice appears only without one.
    polyArea = std::fabs(sharedToolbox().area(cutter));
    if (onArea) {
        onArea(this);
        return;
    }
    const std::string word = os ? os->wd("general", "Area") : "Area";
    reportNotice(word + ": " + units->areaStr(polyArea, true));
}

void TrgnUI::pressPointText(plat::MouseButton button) {
    if (button != plat::MouseButton::Left) return;
    appendCursor();
    if (ftool == toolText) {
        // Text gets a second point 50 pixels to the right: at 2 world units per pixel that is 100
        // units.
        cutter.push_back({fview->worldx + metres(50), fview->worldy});
        cutterPts.push_back({fview->cursorx + 50, fview->cursory});
    }
    backUp();
    newObject();
    emptyCutter();
}

void TrgnUI::pressEdit(plat::MouseButton button, plat::ShiftState shift) {
    if (selection.rotating() || selection.moving()) return;
    // Marks that no snap target has been found; releaseEdit later chooses releaseOnSnap by it.
    snapX = noValue;
    dragVertex.clear();
    selection.downShift = shift;
    hitAdds = (shift & plat::ssShift) != 0;
    if (!g) return;
    ThitList& hits = g->hits();
    if (!hitAdds && hits.getcount() == 1) {
        const int type = hits.getitem(0)->hittype;
        // A single hit with bit 64 but neither 2 nor 4 is treated like a press with Shift, which
        // keeps the loop below from inserting vertices.
        if ((type & 64) != 0 && (type & 6) == 0) shiftDown = true;
    }
    if (shiftDown) emptyCutter();
    if (selectionPress(button, shift)) return;
    backUp();
    dragType = 1;
    const auto selected = [this](const Thitrec& h) {
        return h.index >= 0 && h.index < g->getcount() && g->getItem(h.index)->state == 3;
    };
    bool anySelected = false;
    for (int i = 0; i < hits.getcount(); ++i) anySelected = anySelected || selected(*hits.getitem(i));
    // If the press touches a selected object, only selected ones take part in the drag. Deleting
    // from the end keeps the indices still to be visited valid.
    if (anySelected)
        for (int i = hits.getcount(); i-- > 0;)
            if (!selected(*hits.getitem(i))) hits.Delete(i);
    for (int i = 0; i < hits.getcount(); ++i) {
        Thitrec& h = *hits.getitem(i);
        dragIndex = i;
        Txyvalues* ring = ringOf(*g, h);
        if (!ring || h.vertex < 0 || h.vertex >= static_cast<int>(ring->size())) continue;
        if (!shiftDown) {
            if (isVertexHit(h)) {
                h.newvertex = false;
            } else if ((h.hittype & 2) != 0 && onSegment(*ring, h.vertex) && takesVertex(*g, h)) {
                // Gives the edge a vertex to drag. newvertex records that it came from this press,
                // so that releaseClick can take it out again if nothing moved.
                ring->insert(ring->begin() + h.vertex + 1, xyrec{fview->worldx, fview->worldy});
                h.vertex += 1;
                h.hittype += 4;
                h.u = 0;
                h.newvertex = true;
                if (onNewVertex) onNewVertex(h);
            }
        }
        const xyrec p = (*ring)[static_cast<std::size_t>(h.vertex)];
        // The cursor's world position moves to the vertex, so an edge handled later in this loop
        // gets its new vertex at the same place as this one.
        fview->worldx = p.x;
        fview->worldy = p.y;
        vertexRec v;
        v.x = p.x;
        v.y = p.y;
        fview->screenXY(p.x, p.y, v.xi, v.yi);
        v.object = h.index;
        v.ring = h.loop;
        v.vertex = h.vertex;
        // Entry i belongs to hit i. Hits skipped above leave default records in between, which
        // keeps the two lists aligned.
        dragVertex.resize(static_cast<std::size_t>(i) + 1);
        dragVertex[static_cast<std::size_t>(i)] = v;
        emptyCutter();
    }
    repaintbox = {};
    if (shiftDown) emptyCutter();
}

void TrgnUI::pressSnapJoin(plat::MouseButton button) {
    if (button == plat::MouseButton::Right) {
        const bool had = !cutter.empty();
        emptyCutter();
        dragging = false;
        if (had) redrawLiveLayer();
        return;
    }
    // The first press only stores a point; the second supplies the end and runs the tool. dragging
    // is then cleared, so the release that follows is ignored.
    appendCursor();
    if (cutter.size() != 2) return;
    dragging = false;
    brush.downx = cutter[0].x;
    brush.downy = cutter[0].y;
    brush.upx = cutter[1].x;
    brush.upy = cutter[1].y;
    bool done = false;
    if (g) {
        backUp();
        repairCursor();
        if (ftool == toolJoin) {
            done = JoinPolys(*g, cutter[0].x, cutter[0].y, cutter[1].x, cutter[1].y);
            if (!done) editBeep();
        } else if (j) {
            // snap gets the displacement, not the two end points that JoinPolys takes. Pressing at
            // 10, 20 and then 40, 25 passes 30 and 5.
            done = j->snap(*g, cutter[1].x - cutter[0].x, cutter[1].y - cutter[0].y, snapJustNearestEdge);
        }
    }
    emptyCutter();
    if (done) redrawLiveLayer();
}

// ------ the release ------

bool TrgnUI::MouseUp(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int X, int Y) {
    // A release without a press it belongs to is ignored. The result is false only after a pan
    // frame, and true on the other paths.
    if (mouseLeft || !fview || !dragging || !contains(fview->box, X, Y)) return true;
    dragging = false;
    if (button == plat::MouseButton::Right) {
        static constexpr int menuTools[] = {toolPolygon, toolLine, toolPoint, toolText,
                                            toolTape,    toolCutter, toolSnap, toolJoin};
        const bool menuTool = std::find(std::begin(menuTools), std::end(menuTools), ftool) != std::end(menuTools);
        if (uiMode == 1 && ((ftool == toolEdit && hitChoice <= 0) || menuTool)) {
            RightUp(sender, shift, X, Y);
            return true;
        }
        // A right release that opens no menu goes on like a left one for these tools and stops
        // here for the others.
        static constexpr int goOn[] = {toolData, toolEdit, toolBrush, toolAdd, toolErase, toolModify};
        if (std::find(std::begin(goOn), std::end(goOn), ftool) == std::end(goOn)) return true;
    }
    if (inPanFrame) {
        // A pending centre of 0 is none: the view stays.
        if (!contains(panBox, X, Y) && (panX != 0 || panY != 0)) {
            fview->centrex = panX;
            fview->centrey = panY;
            updateCutter(0, 0);
            if (onNeedRedraw) onNeedRedraw(this);
        }
        inPanFrame = false;
        return false;
    }
    if (onMouseUp) onMouseUp(sender, button);
    switch (ftool) {
        case toolData:
            if (hitChoice == 2 && !brush.moved) hitChoice = 0;
            if (hitChoice >= 0 && hitChoice <= 2) doSelect(sender);
            break;
        case toolSelect:
            // A lasso or line drawn point by point goes on, as with the edit tool.
            if ((hitChoice == 3 || hitChoice == 4) && !cutter.empty()) break;
            if (hitChoice == 2 && !brush.moved) hitChoice = 0;
            if (hitChoice != 0)
                doSelect(sender);
            else
                doHit();
            break;
        case toolEdit: releaseEdit(); break;
        case toolBrush:
        case toolAdd:
        case toolErase:
        case toolModify: releaseBrush(); break;
        default: break;
    }
    return true;
}

void TrgnUI::releaseEdit() {
    if (selection.rotating() || selection.moving()) {
        if (selection.rotating())
            selection.setRotate(false);
        else
            selection.setMoving(false);
        redrawLiveLayer();
        hits2.clear();
        return;
    }
    if ((hitChoice == 3 || hitChoice == 4) && !cutter.empty()) return;
    if (!g) return;
    ThitList& hits = g->hits();
    if (hits.getcount() == 0) {
        if (hitChoice == 2 && !brush.moved) hitChoice = 0;
        if (hitChoice > 0 || hitAdds)
            doSelect(this);
        else
            doHit();
        hits2.clear();
        return;
    }
    // The order matters because a drag that ended on a snap target can have moved as well; the
    // target's exact position must win over the dragged one.
    if (snapX != noValue)
        releaseOnSnap();
    else if (brush.moved)
        releaseMoved();
    else
        releaseClick();
    g->setChanged(true);
    hits2.clear();
}

void TrgnUI::releaseOnSnap() {
    ThitList& hits = g->hits();
    for (int i = 0; i < hits.getcount(); ++i) {
        const Thitrec& h = *hits.getitem(i);
        Txyvalues* ring = ringOf(*g, h);
        if (!ring || h.vertex < 0 || h.vertex >= static_cast<int>(ring->size())) continue;
        (*ring)[static_cast<std::size_t>(h.vertex)] = {snapX, snapY};
        // A polygon's first and closing vertices are one: both move, whichever was hit.
        const bool end = h.vertex == 0 || h.vertex + 1 == static_cast<int>(ring->size());
        if (end && g->getItem(h.index)->obType() == 6) ring->front() = ring->back() = {snapX, snapY};
    }
    for (int i = 0; i < hits2.getcount(); ++i) {
        const Thitrec& h = *hits2.getitem(i);
        // The edge snapped to also gets a vertex at the target, so both outlines meet in a common
        // point. Objects in hits are left out because the loop above has dealt with them.
        if (h.hittype != 2 || hits.inList(h.index)) continue;
        Txyvalues* ring = ringOf(*g, h);
        if (!ring || !onSegment(*ring, h.vertex) || !takesVertex(*g, h)) continue;
        ring->insert(ring->begin() + h.vertex + 1, xyrec{snapX, snapY});
    }
    sound(TeditSound::snap, 50);
    for (int i = 0; i < hits.getcount(); ++i) {
        const int index = hits.getitem(i)->index;
        if (index >= 0 && index < g->getcount()) g->getItem(index)->updateBounds(false);
    }
    hits.clear();
    dragVertex.clear();
    nearBy.clear();
    redrawLiveLayer();
}

void TrgnUI::releaseMoved() {
    ThitList& hits = g->hits();
    for (int i = 0; i < hits.getcount(); ++i) {
        const int index = hits.getitem(i)->index;
        if (index < 0 || index >= g->getcount()) continue;
        Tgob& ob = *g->getItem(index);
        ob.updateBounds(ob.obType() == 1 || ob.obType() == 2 || ob.obType() == 20);
    }
    redrawLiveLayer();
}

void TrgnUI::releaseClick() {
    if (hitChoice == 2) hitChoice = 0;
    // The vertices this press inserted, last first so that earlier positions hold; an
    // inserted vertex is never a ring's first or last.
    ThitList& hits = g->hits();
    // Each goes once: the hit is no longer new, however often the release is replayed.
    std::vector<Thitrec*> inserted;
    for (int i = 0; i < hits.getcount(); ++i)
        if (hits.getitem(i)->newvertex) inserted.push_back(hits.getitem(i));
    // With new vertices 3 and 7 in one ring, 7 goes first; removing 3 first would shift 7 to 6 and
    // the wrong point would be erased.
    std::sort(inserted.begin(), inserted.end(), [](const Thitrec* a, const Thitrec* b) {
        return std::tie(a->index, a->loop, a->vertex) > std::tie(b->index, b->loop, b->vertex);
    });
    for (Thitrec* h : inserted) {
        h->newvertex = false;
        Txyvalues* ring = ringOf(*g, *h);
        if (ring && h->vertex > 0 && h->vertex + 1 < static_cast<int>(ring->size()))
            ring->erase(ring->begin() + h->vertex);
    }
    doHit();
}

// ------ painting, through the painter ------

void TrgnUI::doRepaint() {
    // Painting is optional: without a painter this call and the ones below do nothing.
    if (painter) painter->doRepaint(*this);
}

void TrgnUI::DrawPanFrame(Tview& view) {
    if (painter) painter->drawPanFrame(*this, view);
}

void TrgnUI::makeCursor(int choice, int size) {
    if (painter) painter->makeCursor(*this, choice, size);
}

void TrgnUI::showCursor() {
    if (painter) painter->showCursor(*this);
}

void TrgnUI::repairCursor() {
    if (painter) painter->repairCursor(*this);
}
