// The editing keys: Backspace and Delete shorten the cutter, Escape cancels it or the
// selection's rotation or move, Enter finishes a polygon snapped to its start, Delete removes
// hit vertices, holes and the selection, C divides a line or opens a polygon, and J or U close
// a line into a polygon or join two lines end to end.
//
// Rules:
// - every edit is preceded by an undo copy (backUp);
// - a ring that can lose no more vertices goes whole, and an object goes with its last ring or
//   with its outer ring (a polygon's holes cannot stand alone);
// - the hover hits and the dragged vertices are dropped after an edit, which may renumber what
//   they point at; hits whose object, ring or vertex no longer exists are stepped over.
#include <algorithm>

#include "editing/e_rgnUI.h"
#include "editing/e_sounds.h"
#include "foundation/i_base_util.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"

namespace {

// Key codes; Shift (16) is the brush's, whose strokes come with the polybrush.
constexpr int kBackspace = 8, kEnter = 13, kEscape = 27, kDelete = 46, kDivide = 67, kJoin = 74, kUnite = 85;
constexpr int kVertexHit = 4;

bool validHit(const TgobArray& g, const Thitrec& h) {
    if (h.index < 0 || h.index >= g.getcount() || !g.getItem(h.index)) return false;
    const Tgob& o = *g.getItem(h.index);
    if (h.loop < 0 || h.loop >= std::ssize(o.xy)) return false;
    return h.vertex >= 0 && h.vertex < std::ssize(o.xy[static_cast<std::size_t>(h.loop)]);
}

// The hits after h that point into what an edit removed are dropped (index -1), the others
// renumbered: an object deleted, a ring removed, or a vertex removed from a ring.
void objectDeleted(ThitList& hits, std::size_t after, int index) {
    for (std::size_t i = after + 1; i < hits.a.size(); ++i) {
        Thitrec& h = *hits.a[i];
        if (h.index == index) h.index = -1;
        else if (h.index > index) --h.index;
    }
}

void ringRemoved(ThitList& hits, std::size_t after, int index, int loop) {
    for (std::size_t i = after + 1; i < hits.a.size(); ++i) {
        Thitrec& h = *hits.a[i];
        if (h.index != index) continue;
        if (h.loop == loop) h.index = -1;
        else if (h.loop > loop) --h.loop;
    }
}

void vertexRemoved(ThitList& hits, std::size_t after, int index, int loop, int vertex) {
    for (std::size_t i = after + 1; i < hits.a.size(); ++i) {
        Thitrec& h = *hits.a[i];
        if (h.index != index || h.loop != loop) continue;
        if (h.vertex == vertex) h.index = -1;
        else if (h.vertex > vertex) --h.vertex;
    }
}

}  // namespace

bool TrgnUI::KeyDown(int& key, plat::ShiftState shift) {
    if (!fview) return false;
    switch (key) {
        case kBackspace: return shortenCutter();
        case kEnter:
            // A right press at the cursor finishes the polygon; the key stays the host's.
            if (ftool == toolPolygon && cutter.size() > 2 && snappedToStart &&
                fview->cursorx >= fview->box.left && fview->cursorx < fview->box.right)
                MouseDown(this, plat::MouseButton::Right, shift, fview->cursorx, fview->cursory);
            return false;
        case kEscape: return escape();
        case kDelete: return cutter.empty() ? deleteByTool() : shortenCutter();
        case kDivide: return divide();
        case kJoin:
        case kUnite: return join();
        default: return false;
    }
}

bool TrgnUI::KeyUp(int& key, plat::ShiftState) {
    if (key == 16) brushShiftUp();
    return false;
}

// ---------------------------------------------------------------- the cutter and cancelling

bool TrgnUI::shortenCutter() {
    if (cutter.empty()) return false;
    cutter.pop_back();
    if (!cutterPts.empty()) cutterPts.pop_back();
    afterCancel(true);
    return true;
}

bool TrgnUI::escape() {
    if (!cutter.empty()) {
        emptyCutter();
        afterCancel(true);
        return true;
    }
    if (selection.rotating()) {
        selection.setRotation(0);
        selection.setRotate(false);
    } else if (selection.moving()) {
        selection.copyx = selection.downx;
        selection.copyy = selection.downy;
        selection.setMoving(false);
    } else {
        return false;
    }
    afterCancel(false);
    return true;
}

void TrgnUI::afterCancel(bool cutterChanged) {
    if (cutter.empty() && hitChoice > 0) {
        hitChoice = 0;
        setTool(priorTool);
    }
    repaintbox = fview->box;
    if (!cutterChanged)
        redrawLiveLayer();
    else if (onNeedPaint)
        onNeedPaint(this);
}

void TrgnUI::redrawLiveOrMap() {
    if (onNeedRedrawLiveLayer)
        onNeedRedrawLiveLayer(this);
    else if (onNeedRedraw)
        onNeedRedraw(this);
}

// ---------------------------------------------------------------- Delete

bool TrgnUI::deleteByTool() {
    if (!g) return false;
    switch (ftool) {
        case toolData: return selection.getcount() > 0 && deleteSelection();
        case toolEdit:
            if (g->hits().count() > 0) {
                deleteVertex();
                return true;
            }
            if (g->getcount() == 0) return false;
            return deleteHole() || deleteSelection();
        case toolBrush:
        case toolAdd:
        case toolErase:
        case toolModify:
            if ((addMode != 3 && addMode != 4) || g->hits().count() == 0) return false;
            deleteVertex();
            return true;
        default: return false;
    }
}

bool TrgnUI::deleteSelection() {
    if (!g) return false;
    backUp();
    bool any = false;
    for (int i = g->getcount() - 1; i >= 0; --i) {
        Tgob* o = g->getItem(i);
        if (!o || o->state != 3) continue;
        deleteObject(i);
        any = true;
    }
    if (!any) return false;
    dropHits();
    sound(TeditSound::del, 100);
    hitChoice = -1;
    doSelect(this);
    return true;
}

bool TrgnUI::deleteHole() {
    if (uiMode != 1 || selection.getcount() != 1) return false;
    Tgob* o = selection.getItem(0);
    if (!o || o->obType() != 6 || o->xy.size() < 2) return false;
    TlineMan& tools = sharedToolbox();
    for (std::size_t r = 1; r < o->xy.size(); ++r) {
        if (!tools.inLoop(fview->worldx, fview->worldy, o->xy[r])) continue;
        backUp();
        o->xy.erase(o->xy.begin() + static_cast<std::ptrdiff_t>(r));
        o->updateBounds(false);
        dropHits();
        repaintbox = fview->box;
        sound(TeditSound::del, 100);
        redrawLiveOrMap();
        return true;
    }
    return false;
}

void TrgnUI::deleteVertex() {
    if (!g || !fview) return;
    ThitList& hits = g->hits();
    if (hits.count() == 0) return;
    backUp();
    repaintbox = clipped(cursorBoxAtCursor(), fview->box);
    for (std::size_t i = 0; i < hits.a.size(); ++i) {
        Thitrec& h = *hits.a[i];
        if (!(h.hittype & kVertexHit)) continue;
        sound(TeditSound::snap, 30);
        if (onDeleteVertex) {
            onDeleteVertex(h);
            if (h.vertex < 0) return;  // the host deleted it
        }
        if (validHit(*g, h)) deleteHitVertex(hits, i);
    }
    dropHits();
    redrawLiveOrMap();
}

void TrgnUI::deleteHitVertex(ThitList& hits, std::size_t at) {
    const Thitrec h = *hits.a[at];
    Tgob& o = *g->getItem(h.index);
    Txyvalues& ring = o.xy[static_cast<std::size_t>(h.loop)];
    const int type = o.obType();
    const auto removeVertex = [&](int vertex) {
        ring.erase(ring.begin() + vertex);
        vertexRemoved(hits, at, h.index, h.loop, vertex);
    };
    if (type == 2 || type == 20) {
        if (ring.size() > 2) {
            removeVertex(h.vertex);
            o.updateBounds(true);
        } else {
            deleteRing(hits, at);
        }
        repaintbox = fview->box;
    } else if (type == 6) {
        if (ring.size() <= 4) {
            deleteRing(hits, at);
            return;
        }
        const int n = static_cast<int>(ring.size());
        const int vertex = h.vertex == n - 1 ? 0 : h.vertex;  // the closing point is vertex 0
        if (vertex == 0) ring.back() = ring[1];
        addRepaint(pixelBox(ring[static_cast<std::size_t>(vertex == 0 ? n - 2 : vertex - 1)]));
        addRepaint(pixelBox(ring[static_cast<std::size_t>(vertex + 1)]));
        removeVertex(vertex);
        o.updateBounds(false);
    } else if (type == 1) {
        deleteObject(h.index);
        objectDeleted(hits, at, h.index);
    }
}

void TrgnUI::deleteRing(ThitList& hits, std::size_t at) {
    const Thitrec h = *hits.a[at];
    Tgob& o = *g->getItem(h.index);
    const bool outer = o.obType() == 6 && h.loop == 0;
    if (outer || o.xy.size() <= 1) {
        deleteObject(h.index);
        objectDeleted(hits, at, h.index);
        return;
    }
    o.xy.erase(o.xy.begin() + h.loop);
    ringRemoved(hits, at, h.index, h.loop);
    o.updateBounds(o.obType() != 6);
}

void TrgnUI::dropHits() {
    g->hits().clear();
    dragVertex.clear();
}

void TrgnUI::deleteObject(int index) {
    // The selection lets go of the object before it is freed.
    std::erase(selection.a, g->getItem(index));
    g->Delete(index);
}

plat::Rect TrgnUI::clipped(const plat::Rect& r, const plat::Rect& to) {
    return {std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
            std::min(r.bottom, to.bottom)};
}

// ---------------------------------------------------------------- C: divide and open

bool TrgnUI::divide() {
    if (!g) return false;
    ThitList& hits = g->hits();
    if (hits.count() != 1 || !(hits.getitem(0)->hittype & kVertexHit) || !validHit(*g, *hits.getitem(0)))
        return false;
    const Thitrec h = *hits.getitem(0);
    Tgob& o = *g->getItem(h.index);
    if (o.obType() == 2) return divideLine(o, h);
    if (o.obType() == 6) {
        openPolygon(o, h);
        return true;
    }
    return false;
}

bool TrgnUI::divideLine(Tgob& o, const Thitrec& h) {
    Txyvalues& ring = o.xy[static_cast<std::size_t>(h.loop)];
    if (h.vertex <= 0 || h.vertex >= std::ssize(ring) - 1) return false;
    backUp();
    Txyvalues rest;
    sharedToolbox().splitChain(ring, rest, h.vertex);
    o.updateBounds(true);
    Tgob& part = *g->getItem(g->add(2, rest));
    part.inherit(o);
    part.updateBounds(true);
    dropHits();
    sound(TeditSound::snap, 100);
    repaintbox = fview->box;
    redrawLiveLayer();
    return true;
}

void TrgnUI::openPolygon(Tgob& o, const Thitrec& h) {
    backUp();
    o.setType(2);
    const auto loop = static_cast<std::size_t>(h.loop);
    Txyvalues& ring = o.xy[loop];
    const int n = static_cast<int>(ring.size());
    const int vertex = h.vertex == n - 1 ? 0 : h.vertex;
    if (vertex > 0) {
        // From the vertex to the end, then on through points 1 to the vertex.
        Txyvalues opened(ring.begin() + vertex, ring.end());
        opened.insert(opened.end(), ring.begin() + 1, ring.begin() + vertex + 1);
        ring = std::move(opened);
    }
    for (std::size_t r = o.xy.size(); r-- > 0;) {
        if (r == loop) continue;
        Tgob& part = *g->getItem(g->add(2, o.xy[r]));
        part.inherit(o);
        part.updateBounds(true);
        o.xy.erase(o.xy.begin() + static_cast<std::ptrdiff_t>(r));
    }
    o.updateBounds(true);
    dropHits();
    sound(TeditSound::del, 100);
    repaintbox = fview->box;
    redrawLiveLayer();
}

// ---------------------------------------------------------------- J and U: close and join

bool TrgnUI::join() {
    if (!g) return false;
    ThitList& hits = g->hits();
    if (hits.count() == 1) return closeLine(*hits.getitem(0));
    if (hits.count() == 2) return joinLines(*hits.getitem(0), *hits.getitem(1));
    editBeep();
    return false;
}

bool TrgnUI::closeLine(const Thitrec& h) {
    const double snap = metres(3);
    if (!validHit(*g, h) || h.vertex != 0 || g->getItem(h.index)->obType() != 2 ||
        !sharedToolbox().closed(g->getItem(h.index)->xy[static_cast<std::size_t>(h.loop)], snap)) {
        editBeep();
        return false;
    }
    backUp();
    Tgob& o = *g->getItem(h.index);
    // A ring closed within the snap is closed exactly.
    Txyvalues& ring = o.xy[static_cast<std::size_t>(h.loop)];
    ring.back() = ring.front();
    o.setType(6);
    o.updateBounds(true);
    dropHits();
    sound(TeditSound::snap, 50);
    repaintbox = fview->box;
    redrawLiveLayer();
    return true;
}

bool TrgnUI::lineEnd(const Thitrec& h) const {
    if (!validHit(*g, h) || !(h.hittype & kVertexHit)) return false;
    const Tgob& o = *g->getItem(h.index);
    const Txyvalues& ring = o.xy[static_cast<std::size_t>(h.loop)];
    return o.obType() == 2 && (h.vertex == 0 || h.vertex == std::ssize(ring) - 1) &&
           !sharedToolbox().closed(ring, metres(3));
}

bool TrgnUI::joinLines(const Thitrec& ha, const Thitrec& hb) {
    if (!lineEnd(ha) || !lineEnd(hb) || ha.index == hb.index) return false;
    backUp();
    Tgob& a = *g->getItem(ha.index);
    Tgob& b = *g->getItem(hb.index);
    Txyvalues& ringA = a.xy[static_cast<std::size_t>(ha.loop)];
    Txyvalues& ringB = b.xy[static_cast<std::size_t>(hb.loop)];
    Tgob* kept = &a;
    int gone = hb.index;
    if (ha.vertex > 0) {
        util->append(ringA, ringB, hb.vertex > 0);
    } else if (hb.vertex == 0) {
        std::reverse(ringA.begin(), ringA.end());
        util->append(ringA, ringB, false);
    } else {
        util->append(ringB, ringA, false);
        kept = &b;
        gone = ha.index;
    }
    kept->updateBounds(true);
    deleteObject(gone);
    dropHits();
    sound(TeditSound::snap, 50);
    repaintbox = fview->box;
    redrawLiveLayer();
    return true;
}
