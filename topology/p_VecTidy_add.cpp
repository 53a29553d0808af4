/*
 * Edits the objects of one array with a drawn shape. Merging, trimming and cutting polygons load
 * two ring sets at a time into one shared engine and write its regions back; a split object keeps
 * the first region, and the others become new objects at the end of the array. The engine holds
 * one pair, so its answers have to be taken before the next load. References to objects are used
 * after others are added, which needs the array to keep its objects in place as it grows.
 */
#include "topology/p_VecTidy_add.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

struct Tbounds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A shape without a first point gives the all-zero box, which is a box at the origin and not an
// empty one.
Tbounds boundsOf(TpolyXyView xy) {
    Tbounds b;
    if (xy.empty() || xy[0].empty()) return b;
    b = {xy[0][0].x, xy[0][0].y, xy[0][0].x, xy[0][0].y};
    sharedToolbox().bounds(b.x1, b.y1, b.x2, b.y2, xy);
    return b;
}

// Reads the object's stored box, not its rings, so code that replaces ob.xy must call updateBounds
// before a later test can see the change.
bool overlaps(const Tgob& ob, const Tbounds& b) { return trig->BoxesOverlap(ob.x1, ob.y1, ob.x2, ob.y2, b.x1, b.y1, b.x2, b.y2); }

// The ring running the way asked: clockwise (positive area) or anticlockwise.
Txyvalues turned(Txyvalues ring, bool clockwise) {
    // A ring of zero area counts as anticlockwise here, so it is reversed when clockwise is asked
    // for.
    if ((sharedToolbox().area(ring) > 0) != clockwise) std::reverse(ring.begin(), ring.end());
    return ring;
}

// Ring 0 clockwise, the others anticlockwise.
TpolyXyValues oriented(TpolyXyValues xy) {
    for (std::size_t r = 0; r < xy.size(); ++r) xy[r] = turned(std::move(xy[r]), r == 0);
    return xy;
}

// One point can stand for the whole shape only because the callers ask after finding that the
// boundaries do not cross.
bool firstPointIn(TpolyXyView shape, TpolyXyView polygon) {
    return !shape.empty() && !shape[0].empty() && sharedToolbox().inPolygon(shape[0][0].x, shape[0][0].y, polygon);
}

bool allFinite(const Txyvalues& xy) {
    return std::all_of(xy.begin(), xy.end(), [](const xyrec& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// A cutter whose ends are equal within trig.equality, closed exactly, when it encloses some
// area; none otherwise.
bool ringOf(const Txyvalues& xy, Txyvalues& ring) {
    TlineMan& man = sharedToolbox();
    // A closed triangle has four points, its first repeated at the end. A path that goes out and
    // back the same way, A B C B A, passes this test but has zero area, so it is treated as an
    // open polyline. The ring may be filled even when the result is false.
    if (xy.size() < 4 || !man.closed(xy)) return false;
    ring = xy;
    man.closeLoop(ring);
    return man.area(ring) != 0;
}

}  // namespace

TAddPoly::TAddPoly() : polyIntersect(sharedToolbox()) {}

TAddPoly::~TAddPoly() = default;

int TAddPoly::newPolyAdd(Tgob* gob) {
    newPolys.push_back(gob);
    return static_cast<int>(newPolys.size()) - 1;
}

int TAddPoly::newLineAdd(Tgob* gob) {
    newlines.push_back(gob);
    return static_cast<int>(newlines.size()) - 1;
}

void TAddPoly::startOperation() {
    deleted.clear();
    newPolys.clear();
    newlines.clear();
}

Tgob& TAddPoly::addPolygon(TpolyXyView xy, const Tgob* parent) {
    Tgob& ob = *g->getItem(g->add(6, oriented(TpolyXyValues(xy))));
    if (parent) ob.inherit(*parent);
    newPolyAdd(&ob);
    return ob;
}

Tgob& TAddPoly::addLine(const Txyvalues& xy, const Tgob& parent) {
    Tgob& ob = *g->getItem(g->add(2, xy));
    ob.inherit(parent);
    newLineAdd(&ob);
    return ob;
}

bool TAddPoly::writeRegions(Tgob& ob, const TpolyPolyXYvalues& regions, std::vector<Tgob*>* made) {
    if (regions.empty()) return false;
    ob.xy = regions[0];
    ob.updateBounds();
    for (std::size_t k = 1; k < regions.size(); ++k) {
        Tgob& piece = addPolygon(regions[k], &ob);
        if (made) made->push_back(&piece);
    }
    return true;
}

bool TAddPoly::cutParts(std::vector<Tgob*>& parts, TpolyXyView piece) {
    bool changed = false;
    TpolyPolyXYvalues regions;
    // The count is taken before the loop, so parts appended by writeRegions are not cut again by
    // the piece that has just made them.
    for (std::size_t j = 0, count = parts.size(); j < count; ++j) {
        Tgob& part = *parts[j];
        // The piece is A and the part is B, so the regions asked for are those of the part,
        // outside and inside the piece. cutPolygon loads its pair the other way round and
        // therefore asks for the A regions.
        two.load(piece, part.xy);
        if (two.intersects() && two.BorAandBonly(regions)) changed = writeRegions(part, regions, &parts) || changed;
    }
    return changed;
}

// --- merge ---

bool TAddPoly::merge(int a, int b) {
    startOperation();
    if (!g || a == b || a < 0 || b < 0 || a >= g->getcount() || b >= g->getcount()) return false;
    Tgob& A = *g->getItem(a);
    const Tgob& B = *g->getItem(b);
    if (A.obType() != 6 || B.obType() != 6) return false;
    two.load(A, B);
    TpolyXyValues united;
    // The union goes into a separate variable, so a failure leaves polygon a as it was.
    if (!two.Union(united)) return false;
    A.xy = std::move(united);
    A.updateBounds();
    // A is complete before b is deleted, and the index recorded is the one b had before the
    // deletion.
    g->Delete(b);
    deleted.push_back(b);
    return true;
}

// --- trim ---

bool TAddPoly::trim(const Txyvalues& xy, bool cutOrinals) { return trim(TpolyXyValues{xy}, cutOrinals); }

bool TAddPoly::trim(TpolyXyView shape, bool cutOrinals) {
    startOperation();
    if (!g) return false;
    // Rings closed; a shape of no area adds nothing.
    TpolyXyValues xy(shape);
    for (Txyvalues& ring : xy) sharedToolbox().closeLoop(ring);
    if (xy.empty() || xy[0].size() < 4 || !std::all_of(xy.begin(), xy.end(), allFinite)) return false;
    bool result = false;
    std::vector<TpolyXyValues> pieces{xy};
    // Trimming only takes area away, so the box of the whole shape also covers every later piece.
    const Tbounds b = boundsOf(xy);
    TpolyPolyXYvalues outside;
    for (int i = g->getcount(); i-- > 0 && !pieces.empty();) {
        Tgob& ob = *g->getItem(i);
        if (ob.obType() != 6 || !overlaps(ob, b)) continue;
        // The pieces are trimmed against the polygon as it was; cutting the originals splits
        // it into parts, each of which every later piece may cut again.
        const TpolyXyValues original(ob.xy);
        std::vector<Tgob*> parts{&ob};
        // Pieces appended while this polygon is visited are not tried against it.
        for (std::size_t k = pieces.size(); k-- > 0;) {
            TpolyXyValues& piece = pieces[k];
            if (cutOrinals)
                two.load(piece, original);
            else
                two.loadForA(piece, original, b.x1, b.y1, b.x2, b.y2);
            // Without a crossing, a piece that starts in the polygon is already covered and is
            // dropped, a polygon that starts in the piece becomes a hole of it, and otherwise the
            // two are apart and the piece stays.
            if (!two.intersects()) {
                if (firstPointIn(piece, original))
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
                else if (!original.empty() && firstPointIn(original, piece))
                    piece.push_back(turned(original[0], false));
                continue;
            }
            if (two.AinB()) {
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            // The outside regions must be fetched first, because cutParts loads other pairs into
            // the same engine. The piece itself is erased only after cutParts has used it.
            two.Aonly(outside);
            if (cutOrinals) result = cutParts(parts, pieces[k]) || result;
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
            pieces.insert(pieces.end(), outside.begin(), outside.end());
        }
    }
    for (const TpolyXyValues& piece : pieces) addPolygon(piece, nullptr);
    return result || !pieces.empty();
}

// --- cut ---

bool TAddPoly::cut(const Txyvalues& drawn, bool retainIslands) {
    startOperation();
    if (!g || !allFinite(drawn)) return false;
    // Taken before trim adds anything, so that the loop below does not cut the cutter's own new
    // polygons.
    const int before = g->getcount();
    Txyvalues ring;
    const bool closed = ringOf(drawn, ring);
    const Txyvalues& xy = closed ? ring : drawn;
    bool result = false;
    if (closed) {
        // Has to be asked before trim, which may add a polygon at this very point.
        const bool startsOutside = before > 0 && g->hitPoly(xy[0].x, xy[0].y) < 0;
        // trim empties the result lists again, so it must run before the cuts below record their
        // new objects.
        result = trim(xy, false);
        if (startsOutside) {
            g->updateBounds();
            return result;
        }
    }
    const Tbounds b = boundsOf({xy});
    for (int i = before; i-- > 0;) {
        Tgob& ob = *g->getItem(i);
        if (!overlaps(ob, b)) continue;
        if (ob.obType() == 2 && cutLine(ob, xy)) result = true;
        if (ob.obType() == 6 && cutPolygon(ob, xy, closed, retainIslands)) result = true;
    }
    // Reached when trimming left nothing to add and no object was cut, for example when the ring
    // repeats the outline of an existing polygon.
    if (closed && !result) {
        addPolygon({xy}, nullptr);
        result = true;
    }
    g->updateBounds();
    return result;
}

bool TAddPoly::cutLine(Tgob& line, const Txyvalues& cutter) {
    // breakLine is not given the cutter; it works from the crossings this call has just found, so
    // the two calls belong together.
    if (line.xy.empty() || !polyIntersect.intersects(line.xy[0], cutter)) return false;
    TpolyXyValues pieces;
    polyIntersect.breakLine(line.xy[0], pieces);
    // Fewer than two pieces means the line was not divided, and it stays untouched.
    if (pieces.size() < 2) return false;
    line.xy[0] = pieces[0];
    line.updateBounds();
    for (std::size_t k = 1; k < pieces.size(); ++k) addLine(pieces[k], line);
    return true;
}

bool TAddPoly::cutPolygon(Tgob& ob, const Txyvalues& cutter, bool closed, bool retainIslands) {
    two.loadForA(ob.xy, cutter, ob.x1, ob.y1, ob.x2, ob.y2);
    if (closed && two.AinB()) return false;  // wholly inside the cutter: left as it is
    if (two.intersects()) {
        TpolyPolyXYvalues regions;
        two.AorAandBonly(regions);
        return writeRegions(ob, regions);
    }
    if (!closed || !firstPointIn({cutter}, ob.xy)) return false;
    // The hole runs anticlockwise, while addPolygon turns the same ring clockwise for the island.
    ob.xy.push_back(turned(cutter, false));
    ob.updateBounds();
    if (retainIslands) addPolygon({cutter}, &ob);
    return true;
}
