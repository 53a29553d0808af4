// Hit tests of one layer: objects at a point within a snap distance (on a vertex, a segment or
// inside a polygon), and objects that a box, circle, line or polygon meets.
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

namespace {

// Finds the objects that a point or a gesture meets and leaves them as hit records, in the layer's
// own list unless the caller passes one. The point searches share doHit, which resets the results,
// turns corner snapping on and hands one object after another to hitAt. Gestures go through
// gestureHit with an exact test of their own and record just index and type. Both try the object's
// box before the costlier geometry. The flags are powers of two, so a sum of them still tells
// which kinds of hit came together.
constexpr int insideHit = 1, segmentHit = 2, vertexHit = 4, firstVertexHit = 8, lastVertexHit = 16;
constexpr int pointObjectHit = 32, textObjectHit = 64;

// Touching edges count as meeting, so a box shrunk to a point, as hitPoly makes with snap 0, still
// works.
bool boxesMeet(const Tgob& g, double x1, double y1, double x2, double y2) {
    return g.x2 >= x1 && g.x1 <= x2 && g.y2 >= y1 && g.y1 <= y2;
}

Thitrec& newHit(ThitList& hits, const Tgob& g, int index) {
    Thitrec& h = *hits.getitem(hits.add());
    h.index = index;
    h.obType = g.obType();
    h.uid = static_cast<std::int32_t>(g.uid);
    return h;
}

// Keeps the toolbox's corner snapping as it was found.
class TcornerSnapping {
public:
    explicit TcornerSnapping(TlineMan& tools) : tools_(tools), was_(tools.snaptocorners) { tools.snaptocorners = true; }
    // Runs on every way out of a search, exceptions included. The toolbox is shared, so a flag
    // left on would change the results of later callers.
    ~TcornerSnapping() { tools_.snaptocorners = was_; }
    TcornerSnapping(const TcornerSnapping&) = delete;
    TcornerSnapping& operator=(const TcornerSnapping&) = delete;

private:
    TlineMan& tools_;
    bool was_;
};

}  // namespace

TobTypes obTypeSet(std::initializer_list<int> types) {
    TobTypes set;
    for (int t : types)
        if (t >= 0 && t < 256) set.set(static_cast<std::size_t>(t));
    return set;
}

// ---------------------------------------------------------------- point hit tests

bool TgobArray::doHit(ThitList& hitList, double x, double y, double snap, bool withInside, bool justOne,
                      const TobTypes& obTypes) {
    hitList.clear();
    hittest = 0;
    polyIn = -1;
    TlineMan& tools = sharedToolbox();
    const TcornerSnapping corners(tools);
    constexpr int ahead = 128;  // objects whose box is fetched ahead of the test
    for (int i = 0; i < getcount(); ++i) {
        // Checked between objects, not within one: an object with several parts near the point can
        // still give several hits.
        if (justOne && hitList.count() > 0) break;
        // A hint to the processor that changes speed, not results. With 200 objects it is given
        // while i is below 72.
        if (i + ahead < getcount())
            if (const Tgob* next = getItem(i + ahead)) __builtin_prefetch(&next->x1);
        hitAt(hitList, i, x, y, snap, withInside, obTypes, tools);
    }
    // The tag is the layer's address, which lets a reader of the records tell which layer a hit
    // came from.
    for (Thitrec* h : hitList.a) h->tag = reinterpret_cast<std::intptr_t>(this);
    return hitList.count() > 0;
}

bool TgobArray::doHit(ThitList& hitList, const TiList& among, double x, double y, double snap, bool withInside,
                      bool justOne, const TobTypes& obTypes) {
    hitList.clear();
    hittest = 0;
    polyIn = -1;
    TlineMan& tools = sharedToolbox();
    const TcornerSnapping corners(tools);
    for (const std::int32_t i : among) {
        if (justOne && hitList.count() > 0) break;
        // Hits follow the order of the list given, and indexes outside the layer are skipped.
        if (i >= 0 && i < getcount()) hitAt(hitList, i, x, y, snap, withInside, obTypes, tools);
    }
    for (Thitrec* h : hitList.a) h->tag = reinterpret_cast<std::intptr_t>(this);
    return hitList.count() > 0;
}

void TgobArray::hitAt(ThitList& hitList, int i, double x, double y, double snap, bool withInside,
                      const TobTypes& obTypes, TlineMan& tools) {
    const Tgob* g = getItem(i);
    // The box first: it turns most objects away, from one cache line.
    if (!g || !boxesMeet(*g, x - snap, y - snap, x + snap, y + snap)) return;
    const int type = g->obType();
    // The range check must come before the lookup, since the type serves as an index into the set.
    if (type < 0 || type > 255 || !obTypes[static_cast<std::size_t>(type)] || g->state == -1) return;
    // A point object needs no further test than its box against the snap square. With snap 4, a
    // point at offset (3, 3) is hit although it lies 4.24 away.
    if (type == 1) {
        if (g->xy.empty() || g->xy[0].empty()) return;
        Thitrec& h = newHit(hitList, *g, i);
        h.hittype = pointObjectHit + vertexHit;
        h.x = g->xy[0][0].x;
        h.y = g->xy[0][0].y;
        hittest |= h.hittype;
        return;
    }
    Thitrec* last = nullptr;
    for (std::size_t k = 0; k < g->xy.size(); ++k) {
        const Txyvalues& part = g->xy[k];
        int vertex = 0;
        double u = 0;
        // Each part is tested by itself, so one object can give a record per part. A u of 0 means
        // that the point snapped to a vertex; other values mean a place along a segment, which
        // hitVertexOnly turns away.
        if (part.size() < 2 || !tools.PointOnLine(x, y, snap, part, vertex, u, true)) continue;
        if (u != 0 && hitVertexOnly) continue;
        Thitrec& h = newHit(hitList, *g, i);
        h.vertex = vertex;
        h.u = u;
        h.loop = static_cast<std::int32_t>(k);
        // The toolbox keeps this position from the PointOnLine call just made, so it has to be
        // read before the next one.
        h.x = tools.xc();
        h.y = tools.yc();
        if (u != 0) {
            h.hittype = segmentHit;
        } else {
            // In a part of five vertices, vertex 0 gives 2 + 4 + 8 = 14, vertex 2 gives 6 and
            // vertex 4 gives 2 + 4 + 16 = 22. Each flag is added at most once to a record; a
            // second time would carry into the next flag.
            h.hittype = segmentHit + vertexHit;
            if (vertex == 0) h.hittype += firstVertexHit;
            if (vertex == static_cast<int>(part.size()) - 1) h.hittype += lastVertexHit;
            h.x = part[static_cast<std::size_t>(vertex)].x;
            h.y = part[static_cast<std::size_t>(vertex)].y;
        }
        if (type == 20) h.hittype += textObjectHit;
        hittest |= h.hittype;
        last = &h;
    }
    if (type == 6 && tools.inPolygon(x, y, g->xy)) {
        if (withInside) {
            // An object already hit on its edge gets the inside flag on its last edge record, 2
            // becoming 3, instead of a further record.
            if (!last) last = &newHit(hitList, *g, i);
            last->hittype += insideHit;
            hittest |= last->hittype;
        }
        // Set even when inside hits are not wanted, so an edge search also tells which polygon
        // holds the point. Where polygons overlap, the last one tested stays.
        polyIn = i;
    }
}

bool TgobArray::hit(double x, double y, double snap) {
    return doHit(fhits, x, y, snap, true, false, obTypeSet({1, 2, 6, 20}));
}

int TgobArray::hitOne(double x, double y, double snap) {
    // The answer is the first object hit in index order, which need not be the nearest.
    return doHit(fhits, x, y, snap, true, true, obTypeSet({1, 2, 6, 20})) ? fhits.getitem(0)->index : -1;
}

int TgobArray::hitPoly(double x, double y) {
    return doHit(fhits, x, y, 0, true, true, obTypeSet({6})) ? fhits.getitem(0)->index : -1;
}

bool TgobArray::hitEdge(double x, double y, double snap) { return hitEdge(fhits, x, y, snap); }

bool TgobArray::hitEdge(double x, double y, double snap, bool justOne) {
    return doHit(fhits, x, y, snap, false, justOne, obTypeSet({1, 2, 6}));
}

bool TgobArray::hitEdge(ThitList& hits, double x, double y, double snap) {
    // Unlike the overload with justOne, this one leaves point objects out.
    return hitEdge(hits, x, y, snap, obTypeSet({2, 6}));
}

bool TgobArray::hitEdge(ThitList& hits, double x, double y, double snap, const TobTypes& obTypes) {
    return doHit(hits, x, y, snap, false, false, obTypes);
}

bool TgobArray::hitVertex(double x, double y, double snap, bool justOne) {
    // hitAt reads this member during the search; it is reset afterwards so that later edge
    // searches find segments again. Point objects still answer, as hitEdge includes type 1.
    hitVertexOnly = true;
    const bool result = hitEdge(x, y, snap, justOne);
    hitVertexOnly = false;
    return result;
}

int TgobArray::hitPolyOuterLoop(double x, double y) {
    TlineMan& tools = sharedToolbox();
    for (int i = 0; i < getcount(); ++i) {
        const Tgob* g = getItem(i);
        // Part 0 alone decides, so a point that inner loops would exclude from the polygon still
        // counts here. The object's type is not asked.
        if (g && !g->xy.empty() && trig->inBox(x, y, g->x1, g->y1, g->x2, g->y2) && tools.inLoop(x, y, g->xy[0]))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- gesture hits

template <class Test>
bool TgobArray::gestureHit(double qx1, double qy1, double qx2, double qy2, Test meets) {
    fhits.clear();
    TlineMan& tools = sharedToolbox();
    for (int i = 0; i < getcount(); ++i) {
        const Tgob* g = getItem(i);
        if (!g || !boxesMeet(*g, qx1, qy1, qx2, qy2) || !meets(tools, *g)) continue;
        Thitrec& h = *fhits.getitem(fhits.add());
        h.index = i;
        h.obType = g->obType();
    }
    return fhits.count() > 0;
}

bool TgobArray::BoxHit(double x1, double y1, double x2, double y2) {
    // boxesMeet needs the low value first. A drag from (9, 5) to (2, 1) becomes 2 to 9 and 1 to 5,
    // and the test below sees the ordered values because it captures by reference.
    trig->order(x1, x2);
    trig->order(y1, y2);
    return gestureHit(x1, y1, x2, y2, [&](TlineMan& tools, const Tgob& g) {
        return tools.BoxHit(g.xy, g.obType(), 0, 0, 0, 0, x1, y1, x2, y2);
    });
}

bool TgobArray::CircleHit(double x, double y, double radius) {
    return gestureHit(x - radius, y - radius, x + radius, y + radius, [&](TlineMan& tools, const Tgob& g) {
        return tools.CircleHit(g.xy, g.obType(), 0, 0, 0, 0, x, y, radius);
    });
}

bool TgobArray::LineHit(const Txyvalues& linexy, double snap) {
    // Cleared before the early return too, so an empty line does not leave the hits of an earlier
    // search standing.
    fhits.clear();
    if (linexy.empty()) return false;
    double lx1 = linexy[0].x, ly1 = linexy[0].y, lx2 = lx1, ly2 = ly1;
    sharedToolbox().bounds(lx1, ly1, lx2, ly2, linexy);
    return gestureHit(lx1 - snap, ly1 - snap, lx2 + snap, ly2 + snap, [&](TlineMan& tools, const Tgob& g) {
        return tools.LineHit(g.xy, g.obType(), 0, 0, 0, 0, linexy, snap);
    });
}

bool TgobArray::PolyHit(TpolyXyView poly) {
    fhits.clear();
    if (poly.empty() || poly[0].empty()) return false;
    double px1 = poly[0][0].x, py1 = poly[0][0].y, px2 = px1, py2 = py1;
    sharedToolbox().bounds(px1, py1, px2, py2, poly);
    return gestureHit(px1, py1, px2, py2, [&](TlineMan& tools, const Tgob& g) {
        return tools.PolyHit(g.xy, g.obType(), 0, 0, 0, 0, poly);
    });
}
