/*
 * Cuts, grows, erases, adds or joins polygons of an object array along a cutter line or ring.
 * makeCut collects the objects near the cutter, breaks the polygon borders and the cutter where
 * they cross, and rebuilds the parts into faces. Each face is labelled with its parent polygon and
 * whether it lies in the cutter; the step for the mode then dissolves borders as needed and writes
 * faces back. A mark in near tells that a parent object still awaits its first piece.
 */
#include "topology/p_cut2.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

// The tolerance of the network rebuilt from the broken boundaries.
constexpr double kCutTolerance = 0.0001;
// Links this far from the cutter's box are not tested against it (map units).
constexpr double kLinkMargin = 1;

bool finite(const Txyvalues& xy) {
    return std::all_of(xy.begin(), xy.end(), [](const xyrec& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Touching counts as meeting, and grow widens the second box: spans 0 to 10 and 11 to 20 meet with
// grow 1, since 11 - 1 <= 10.
bool boxesMeet(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2,
               double grow) {
    return ax1 <= bx2 + grow && bx1 - grow <= ax2 && ay1 <= by2 + grow && by1 - grow <= ay2;
}

// A piece's parent, from its scratch style number; below 0 for none.
std::int32_t parentOf(const Tgob& piece) { return piece.styleNumber; }
bool insideCutter(const Tgob& piece) { return piece.dataid == 1; }

}  // namespace

// temp borrows the objects of g, so clearing it must not delete them.
TpolyCut::TpolyCut() : pi(sharedToolbox()) { temp.owned = false; }

TpolyCut::~TpolyCut() = default;

// --- the cut ---

bool TpolyCut::makeCut(TgobArray& g, Txyvalues cutter, std::int32_t addmode, bool limitToLocal, double snap) {
    // The previous call's results are dropped before the first return, so a rejected cutter leaves
    // empty lists. The cutter comes by value because it may be closed here and is later moved
    // from.
    addMode = addmode;
    nl.clear();
    subdivisions.clear();
    temp.clearObjects();
    near.clear();
    lines.clear();
    cutParents.clear();
    cutIndices.clear();
    newPolys.clear();
    newIslandIndex = -1;
    if (cutter.size() < 2 || !finite(cutter)) return false;
    if (addmode == join) return Join(g, cutter[0].x, cutter[0].y, cutter[1].x, cutter[1].y);
    std::int32_t local = -2;
    TlineMan& man = sharedToolbox();
    const bool closed = man.closed(cutter, snap);
    if (closed) man.closeLoop(cutter);
    std::int32_t mode = addmode;
    if (mode == modify) {
        // The polygon under the cutter's first point is the one that grows; a negative index means
        // there is none.
        local = g.hitPoly(cutter[0].x, cutter[0].y);
        limitToLocal = false;
    }
    if (limitToLocal && g.getcount() > 0) {
        if (!findLocal(g, cutter, snap, local)) return false;
        // A cutter that starts in no polygon has nothing to erase, and a new polygon started there
        // may take free space only.
        if (local < 0 && mode == erase) return false;
        if (local < 0 && mode == newPolygon) mode = newInFreeSpace;
    }
    // The final mode must be in addMode before collectNear runs, which decides by it whether to
    // mark polygons.
    addMode = mode;
    x1 = x2 = cutter[0].x;
    y1 = y2 = cutter[0].y;
    man.bounds(x1, y1, x2, y2, cutter);
    collectNear(g, snap);

    bool result = false;
    if (temp.getcount() == 0) {
        if (mode == newPolygon || mode == cut || mode == newInFreeSpace) {
            if (!cutLines(g, cutter) && closed) newPolys.push_back(addPlain(g, 6, {cutter}));
            result = true;
        }
        operation = added;
        if (onOperation) onOperation(this);
        return result;
    }

    nl.MakeFromPolys2(temp);
    if (nl.links.empty()) {  // the build was stopped by the Escape key
        releaseNear();
        return false;
    }
    const TequalityGuard networkTolerance(nl.tolerance());
    TpolyXyValues parts;
    const Tshape shape{std::move(cutter), closed};
    if (!breakAtCrossings(shape, parts)) {
        result = noCrossing(g, shape, limitToLocal, local);
        releaseNear();
        nl.setpercent(0);
        if (mode == cut) cutReport();
        newObjectsReport();
        return result;
    }
    // parts holds its own copies of the chains, so the first network can go before the second is
    // built from them.
    nl.clear();
    const TequalityGuard cutTolerance(kCutTolerance);
    nl.MakeFromLines(parts);
    reform(g, shape);
    switch (mode) {
        case cut:
            result = applyCut(g);
            break;
        case modify:
            result = applyModify(g, shape, local);
            break;
        case newInFreeSpace:
            applyFreeSpace(g, shape);
            break;
        default:
            result = applyNewOrErase(g, shape, limitToLocal, local);
    }
    // For these two modes the outcome is judged by what was recorded, whatever the apply step
    // returned.
    if (mode == newPolygon || mode == newInFreeSpace) result = !newPolys.empty() || !subdivisions.empty();
    releaseNear();
    nl.setpercent(0);
    if (mode == cut && result && onOperation) cutReport();
    cutLines(g, shape.xy);
    newObjectsReport();
    return result;
}

// False means that the starting polygon is ambiguous; true with local at -2 means that the start
// lies in no polygon.
bool TpolyCut::findLocal(TgobArray& g, const Txyvalues& cutter, double snap, std::int32_t& local) const {
    TlineMan& man = sharedToolbox();
    const xyrec& first = cutter[0];
    TiList candidates;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        if (ob.obType() == 6 && trig->inBox(first.x, first.y, ob.x1 - snap, ob.y1 - snap, ob.x2 + snap, ob.y2 + snap) &&
            man.inOrOnPolygon(first.x, first.y, snap, ob.xy))
            candidates.push_back(i);
    }
    if (candidates.size() > 1) {
        // Which of them the cutter goes into, snap along its first segment.
        const xyrec& second = cutter[1];
        const double length = trig->getdistance(first.x, first.y, second.x, second.y);
        double x = first.x, y = first.y;
        // Steps snap units into the first segment: snap 2 on a length of 10 gives the fraction
        // 0.2. A segment of zero length keeps the start point.
        if (length > 0) trig->getCut(first.x, first.y, second.x, second.y, snap / length, x, y);
        std::erase_if(candidates, [&](std::int32_t i) { return !man.inPolygon(x, y, g.getItem(i)->xy); });
        // The probe must lie in exactly one candidate; none or several leaves the choice open.
        if (candidates.size() != 1) return false;
    }
    local = candidates.empty() ? -2 : candidates[0];
    return true;
}

// Lines are kept by index for cutLines, while polygons go into near with their old state and into
// temp for the network. near holds pointers to objects of g, so these must stay in place until
// releaseNear.
void TpolyCut::collectNear(TgobArray& g, double snap) {
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& ob = *g.getItem(i);
        if ((ob.obType() != 2 && ob.obType() != 6) || !boxesMeet(ob.x1, ob.y1, ob.x2, ob.y2, x1, y1, x2, y2, snap))
            continue;
        if (ob.obType() == 2) {
            lines.push_back(i);
            continue;
        }
        // In free space existing polygons just get a new outer ring, so there is no need to tell a
        // first piece from later ones.
        const bool mark = addMode != newInFreeSpace;
        near.push_back({&ob, i, ob.state, mark});
        if (mark) ob.state = kMarked;
        temp.place(&ob);
    }
}

bool TpolyCut::breakAtCrossings(const Tshape& cutter, TpolyXyValues& parts) {
    TlineMan& man = sharedToolbox();
    // Both sides are broken at the crossing points themselves, so that their pieces end on
    // the same point even where a crossing snapped onto a vertex of one side.
    Txyzvalues along;  // crossing points with their positions along the cutter
    for (const auto& link : nl.links) {
        // The order of the tests matters: pi holds results for this link only once intersects has
        // run on it. A link beyond the margin is passed on whole.
        if (!boxesMeet(link->minx, link->miny, link->maxx, link->maxy, x1, y1, x2, y2, kLinkMargin) ||
            !pi.intersects(link->xy, cutter.xy)) {
            parts.push_back(link->xy);
            continue;
        }
        Txyzvalues cuts;
        for (std::size_t k = 0; k < pi.results.size(); ++k) {
            const xyrec& p = pi.resultsXY[k];
            cuts.push_back({p.x, p.y, pi.results[k].x});
            along.push_back({p.x, p.y, pi.results[k].y});
        }
        TpolyXyValues broken;
        man.splitchain(link->xy, broken, cuts);
        parts.insert(parts.end(), broken.begin(), broken.end());
    }
    if (along.empty()) return false;
    // Crossings were gathered link by link, but the cutter has to be split from its start to its
    // end.
    std::stable_sort(along.begin(), along.end(), [](const xyzrec& a, const xyzrec& b) { return a.z < b.z; });
    // A crossing at an end of the cutter becomes that end.
    Txyvalues xy = cutter.xy;
    // Positions count vertices from 0, so a cutter of 5 points ends at 4.
    const double last = static_cast<double>(xy.size()) - 1;
    for (const xyzrec& c : along)
        if (c.z == 0 || c.z == last) {
            // On a closed cutter both ends are one vertex and must move together, or the ring
            // would come open.
            if (c.z == 0 || cutter.closed) xy.front() = {c.x, c.y};
            if (c.z == last || cutter.closed) xy.back() = {c.x, c.y};
        }
    TpolyXyValues pieces;
    man.splitchain(xy, pieces, along);
    parts.insert(parts.end(), pieces.begin(), pieces.end());
    return true;
}

// With no border crossed, the polygon at the cutter's first point, if there is one, decides for
// the whole cutter.
bool TpolyCut::noCrossing(TgobArray& g, const Tshape& shape, bool limitToLocal, std::int32_t local) {
    const Txyvalues& cutter = shape.xy;
    // This sets the states to 0, and releaseNear then does not bring back the saved ones.
    for (Tnear& n : near) clearMark(n);
    if (!shape.closed) {
        newPolys.push_back(addPlain(g, 2, {cutter}));
        return true;
    }
    TlineMan& man = sharedToolbox();
    const std::int32_t p = limitToLocal ? local : g.hitPoly(cutter[0].x, cutter[0].y);
    if (p == -2) {
        if (addMode == newPolygon || addMode == cut || addMode == newInFreeSpace)
            newPolys.push_back(addPlain(g, 6, {cutter}));
        return true;
    }
    if (p < 0 || addMode == modify) return true;  // in no polygon; a polygon grown over itself
    Tgob& parent = *g.getItem(p);
    // The area is taken before the hole is added, since the report gives the old one.
    if (addMode == cut) cutParents.push_back({p, parent.area()});
    Txyvalues hole = cutter;
    // Holes are stored with negative area and outer rings with positive, so the same loop runs one
    // way in the parent and the other way in the island.
    if (man.area(hole) > 0) std::reverse(hole.begin(), hole.end());
    parent.xy.push_back(hole);
    parent.updateBounds();
    Txyvalues island = cutter;
    if (man.area(island) < 0) std::reverse(island.begin(), island.end());
    subdivisions.push_back({p, p});
    if (addMode == newPolygon || (addMode == cut && islandsAsPolygons)) {
        // parent is used again after g.add, so the array must keep its objects at the same address
        // while it grows.
        const int made = g.add(6, TpolyXyValues{island});
        g.getItem(made)->inherit(parent);
        subdivisions.push_back({p, made});
        if (addMode == newPolygon) newPolys.push_back(made);
        if (addMode == cut) newIslandIndex = made;
    }
    return true;
}

// --- the pieces ---

void TpolyCut::reform(const TgobArray& g, const Tshape& cutter) {
    // The rebuild makes new faces that carry no labels, so labelling has to follow it.
    rebuildPieces();
    labelPieces(g, cutter);
}

void TpolyCut::rebuildPieces() {
    std::vector<TlinkLite*> gone;
    for (const auto& link : nl.links)
        if (!link->enabled) gone.push_back(link.get());
    for (TlinkLite* link : gone) nl.deleteLink(link);
    // Coincident links: a spoke leaving in the same direction as the one before it.
    std::set<TlinkLite*> coincident;
    // Comparing neighbours is enough when the spokes are ordered by bearing. A link can turn up at
    // both of its end nodes, and the set keeps it from being deleted twice.
    for (const auto& node : nl.nodes)
        for (std::size_t k = 1; k < node->spokes.size(); ++k)
            if (node->spokes[k].bearing == node->spokes[k - 1].bearing) coincident.insert(node->spokes[k].link);
    for (const auto& link : std::vector<TlinkLite*>(coincident.begin(), coincident.end())) nl.deleteLink(link);
    nl.DeleteRedundantNodes();
    nl.allPolys(false);
}

// One seed point decides for a whole piece, because borders and cutter alike bound the pieces.
// styleNumber becomes the parent's index in g, -1 for none, or -2 for none but inside a closed
// cutter; dataid becomes 1 for a piece inside the cutter.
void TpolyCut::labelPieces(const TgobArray& g, const Tshape& cutter) {
    TgobArray& faces = pieces();
    TlineMan& man = sharedToolbox();
    // For an open cutter: the polygons of g whose boxes meet the pieces, the only ones that
    // can hold a piece's seed.
    std::vector<const Tgob*> polygons;
    if (!cutter.closed && faces.getcount() > 0) {
        double fx1 = faces.getItem(0)->x1, fy1 = faces.getItem(0)->y1, fx2 = fx1, fy2 = fy1;
        for (int i = 0; i < faces.getcount(); ++i) {
            const Tgob& f = *faces.getItem(i);
            fx1 = std::min(fx1, f.x1);
            fy1 = std::min(fy1, f.y1);
            fx2 = std::max(fx2, f.x2);
            fy2 = std::max(fy2, f.y2);
        }
        for (int k = 0; k < g.getcount(); ++k) {
            const Tgob& ob = *g.getItem(k);
            if (ob.obType() == 6 && !ob.xy.empty() && boxesMeet(ob.x1, ob.y1, ob.x2, ob.y2, fx1, fy1, fx2, fy2, 0))
                polygons.push_back(&ob);
        }
    }
    for (int i = 0; i < faces.getcount(); ++i) {
        Tgob& piece = *faces.getItem(i);
        faces.getseed(piece);
        const double x = piece.seedx(), y = piece.seedy();
        piece.styleNumber = -1;
        for (const Tnear& n : near)
            if (trig->inBox(x, y, n.ob->x1, n.ob->y1, n.ob->x2, n.ob->y2) && man.inPolygon(x, y, n.ob->xy)) {
                piece.styleNumber = n.index;
                break;
            }
        bool inside = false;
        if (cutter.closed) {
            inside = man.inLoop(x, y, cutter.xy);
            if (inside && piece.styleNumber == -1) piece.styleNumber = -2;
        } else {
            // Only outer rings are tested. A piece in a polygon's hole therefore does not count as
            // inside, while one shut in between an open cutter and the outside of polygons does.
            inside = std::none_of(polygons.begin(), polygons.end(), [&](const Tgob* ob) {
                return trig->inBox(x, y, ob->x1, ob->y1, ob->x2, ob->y2) && man.inLoop(x, y, ob->xy[0]);
            });
        }
        piece.dataid = inside ? 1 : 0;
    }
}

// test receives null for a side without a face. reform replaces the faces, so pointers to pieces
// must not be kept across this call.
template <class Dissolve>
void TpolyCut::dissolve(const TgobArray& g, const Tshape& cutter, Dissolve&& test) {
    TgobArray& faces = pieces();
    for (const auto& link : nl.links) {
        const Tgob* right = link->rightIndex >= 0 ? faces.getItem(link->rightIndex) : nullptr;
        const Tgob* left = link->leftIndex >= 0 ? faces.getItem(link->leftIndex) : nullptr;
        if (test(right, left)) link->enabled = false;
    }
    reform(g, cutter);
}

template <class Visit>
void TpolyCut::eachPiece(Visit&& visit) {
    TgobArray& faces = pieces();
    for (int i = 0; i < faces.getcount(); ++i) {
        const Tgob& piece = *faces.getItem(i);
        visit(piece, parentOf(piece));
    }
}

bool TpolyCut::applyCut(TgobArray& g) {
    bool result = false;
    eachPiece([&](const Tgob& piece, std::int32_t parent) {
        if (parent < 0) {
            if (!insideCutter(piece)) return;
            if (!cutterAsLine) newPolys.push_back(addPlain(g, 6, piece.xy));
            result = true;
            return;
        }
        // The mark is still set only for the parent's first piece, so its old area is recorded
        // once, before writeInto changes the rings.
        if (const Tnear* n = nearOf(parent); n && n->marked) recordCutParent(g, parent);
        writeInto(g, piece, parent);
        result = true;
    });
    return result;
}

bool TpolyCut::applyModify(TgobArray& g, const Tshape& cutter, std::int32_t local) {
    const auto grows = [local](const Tgob* piece) {
        return piece && (parentOf(*piece) == local || insideCutter(*piece));
    };
    // Borders among local and the cutter's pieces go, also where the cutter covers a neighbour.
    // The grown area can then be written to local as one piece, and neighbours get back what lies
    // outside the cutter.
    dissolve(g, cutter, [&](const Tgob* right, const Tgob* left) { return grows(right) && grows(left); });
    bool result = false;
    eachPiece([&](const Tgob& piece, std::int32_t parent) {
        if (grows(&piece)) {
            if (local < 0) return;
            replaceRings(*g.getItem(local), piece);
            if (Tnear* n = nearOf(local)) clearMark(*n);
            result = true;
        } else if (parent >= 0) {
            writeInto(g, piece, parent);
            result = true;
        }
    });
    return result;
}

void TpolyCut::applyFreeSpace(TgobArray& g, const Tshape& cutter) {
    // Undoes the cuts through existing polygons. The cutter's edge in free space stays, since the
    // pieces on its two sides have different parent numbers or one side has no face.
    dissolve(g, cutter,
             [](const Tgob* right, const Tgob* left) { return right && left && parentOf(*right) == parentOf(*left); });
    eachPiece([&](const Tgob& piece, std::int32_t parent) {
        if (parent < 0 && insideCutter(piece))
            newPolys.push_back(addPlain(g, 6, piece.xy));
        else if (parent >= 0)
            replaceOuter(*g.getItem(parent), piece);
    });
}

bool TpolyCut::applyNewOrErase(TgobArray& g, const Tshape& cutter, bool limitToLocal, std::int32_t local) {
    if (local < 0) {
        dissolve(g, cutter, [](const Tgob* right, const Tgob* left) {
            return right && left && insideCutter(*right) && insideCutter(*left);
        });
    } else {
        dissolve(g, cutter, [local](const Tgob* right, const Tgob* left) {
            // Cuts through polygons other than local are undone, so that they come back whole.
            if (right && left)
                return parentOf(*right) == parentOf(*left) && parentOf(*right) >= 0 && parentOf(*right) != local;
            const Tgob* only = right ? right : left;
            // A link with a face on one side only is an outer edge; without it, the cutter's part
            // beyond the polygons no longer closes into a piece.
            return only && insideCutter(*only);
        });
    }
    bool result = false;
    eachPiece([&](const Tgob& piece, std::int32_t parent) {
        // A limited new polygon is not handled here: its piece falls through to writeInto and
        // inherits from the parent. Without a limit the area becomes a plain object. An erased
        // piece is simply not written back.
        if ((addMode == erase || !limitToLocal) && insideCutter(piece) && (local < 0 || parent == local)) {
            if (addMode == newPolygon) newPolys.push_back(addPlain(g, 6, piece.xy));
            if (addMode == erase) result = true;
            return;
        }
        if (parent < 0) return;
        Tnear* n = nearOf(parent);
        // A neighbour of local keeps its holes and takes only the outer ring of the piece.
        if (n && n->marked && local >= 0 && parent != local) {
            replaceOuter(*g.getItem(parent), piece);
            clearMark(*n);
            subdivisions.push_back({parent, parent});
        } else {
            writeInto(g, piece, parent);
        }
    });
    return result;
}

// --- writing back ---

TpolyCut::Tnear* TpolyCut::nearOf(std::int32_t parent) {
    const auto found = std::find_if(near.begin(), near.end(), [parent](const Tnear& n) { return n.index == parent; });
    return found == near.end() ? nullptr : &*found;
}

// The state stays 0 afterwards, because releaseNear passes over unmarked parents.
void TpolyCut::clearMark(Tnear& parent) {
    if (!parent.marked) return;
    parent.marked = false;
    parent.ob->state = 0;
}

void TpolyCut::replaceRings(Tgob& parent, const Tgob& piece) const {
    parent.xy = piece.xy;
    parent.updateBounds();
}

void TpolyCut::replaceOuter(Tgob& parent, const Tgob& piece) const {
    if (parent.xy.empty())
        parent.xy.push_back(piece.xy[0]);
    else
        parent.xy[0] = piece.xy[0];
    parent.updateBounds();
}

int TpolyCut::addPlain(TgobArray& g, int obType, TpolyXyView xy) { return g.add(obType, xy); }

// The mark sends the first piece into the parent itself and later ones into new objects. A polygon
// cut in three keeps its index for one piece, gains two objects and leaves three pairs in
// subdivisions.
void TpolyCut::writeInto(TgobArray& g, const Tgob& piece, std::int32_t parent) {
    Tgob& ob = *g.getItem(parent);
    if (Tnear* n = nearOf(parent); n && n->marked) {
        replaceRings(ob, piece);
        clearMark(*n);
        subdivisions.push_back({parent, parent});
        return;
    }
    const int made = g.add(6, piece.xy);
    g.getItem(made)->inherit(ob);
    subdivisions.push_back({parent, made});
}

void TpolyCut::recordCutParent(TgobArray& g, std::int32_t parent) {
    cutParents.push_back({parent, g.getItem(parent)->area()});
}

// Polygons still marked were not rewritten, so they get back the state that collectNear saved.
void TpolyCut::releaseNear() {
    for (const Tnear& n : near)
        if (n.marked) n.ob->state = n.state;
    near.clear();
    temp.clearObjects();
}

// --- lines and reports ---

bool TpolyCut::cutLines(TgobArray& g, const Txyvalues& cutter) {
    bool any = false;
    for (const std::int32_t i : lines) {
        if (i >= g.getcount() || g.getItem(i)->obType() != 2) continue;  // changed by a report's handler
        Tgob& line = *g.getItem(i);
        if (line.xy.empty() || line.xy[0].size() < 2 || !pi.intersects(line.xy[0], cutter)) continue;
        Tdlist along;
        for (const xyzrec& r : pi.results) along.push_back(r.x);
        TpolyXyValues pieces;
        sharedToolbox().splitchain(line.xy[0], pieces, along);
        if (pieces.size() < 2) continue;
        // The first piece stays in the original object, so its index remains valid; the other
        // pieces become new lines that inherit from it.
        line.xy[0] = pieces[0];
        line.updateBounds();
        for (std::size_t k = 1; k < pieces.size(); ++k) {
            const int made = g.add(2, pieces[k]);
            g.getItem(made)->inherit(line);
        }
        any = true;
    }
    return any;
}

// subdivisions pairs a parent in x with a resulting object in y. A parent with one pair was not
// divided and is not reported. cutIndices is refilled for each parent, so a handler must read it
// during the call.
void TpolyCut::cutReport() {
    operation = polygonCut;
    for (const auto& [parent, area] : cutParents) {
        oldArea = area;
        cutIndices.clear();
        for (const TPoint& s : subdivisions)
            if (s.x == parent) cutIndices.push_back(s.y);
        if (cutIndices.size() > 1 && onOperation) onOperation(this);
    }
}

void TpolyCut::newObjectsReport() {
    if (newPolys.empty() || !onOperation) return;
    operation = added;
    onOperation(this);
}

// --- joining ---

bool TpolyCut::Join(TgobArray& g, double x1, double y1, double x2, double y2) {
    temp.clearObjects();
    const int a = g.hitPoly(x1, y1), b = g.hitPoly(x2, y2);
    if (a == b) return false;  // neither hit, or the same polygon
    TlineMan& man = sharedToolbox();
    // With one point in a polygon and the other in one of its holes, joining means filling that
    // hole.
    if (a < 0 || b < 0) {
        Tgob& p = *g.getItem(a >= 0 ? a : b);
        const double qx = a >= 0 ? x2 : x1, qy = a >= 0 ? y2 : y1;
        if (p.xy.size() < 2 || !man.inLoop(qx, qy, p.xy[0])) return false;
        for (std::size_t r = 1; r < p.xy.size(); ++r)
            if (man.inLoop(qx, qy, p.xy[r])) {
                p.xy.erase(p.xy.begin() + static_cast<std::ptrdiff_t>(r));
                // Removing a hole leaves the outer ring and so the bounds as they were; the
                // measure and the seed do depend on it.
                p.forgetMeasure();
                p.forgetSeed();
                return true;
            }
        return false;
    }
    Tgob& A = *g.getItem(a);
    Tgob& B = *g.getItem(b);
    temp.place(&A);
    temp.place(&B);
    nl.MakeFromPolys2(temp);
    temp.clearObjects();
    const TequalityGuard networkTolerance(nl.tolerance());
    bool shared = false;
    // A link with a polygon on both sides is a common border. If there is none, the join ends
    // before g has been changed.
    for (const auto& link : nl.links)
        if (link->leftid >= 0 && link->rightid >= 0) {
            link->enabled = false;
            shared = true;
        }
    if (!shared) return false;
    // Labels are not needed here, as the merged piece is found by the first point.
    rebuildPieces();
    const TgobArray& faces = pieces();
    const Tgob* merged = nullptr;
    for (int i = 0; i < faces.getcount() && !merged; ++i)
        if (man.inPolygon(x1, y1, faces.getItem(i)->xy)) merged = faces.getItem(i);
    if (!merged) return false;
    oldArea = A.area();
    replaceRings(A, *merged);
    if (onOperation) {
        // The handler runs before the deletion, while both indices still refer to the joined
        // polygons.
        cutIndices = {a, b};
        operation = joined;
        onOperation(this);
    }
    g.Delete(b);
    return true;
}
