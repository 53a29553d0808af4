// The vertex tidier: snapping vertices of different objects together and inserting the
// vertices that lie on other objects' segments.
#include "topology/p_VecTidy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_VecTidy_grid.h"
#include "topology/p_VecTidy_pairs.h"

namespace {

bool allFinite(const TgobArray& g) {
    for (int i = 0; i < g.getcount(); ++i)
        for (const Txyvalues& ring : g.getItem(i)->xy)
            for (const xyrec& p : ring)
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

TfixedBoxGrid gridOf(const std::vector<xyrec>& points) {
    TfixedBoxGrid grid;
    for (const xyrec& p : points) grid.addPoint(p.x, p.y);
    grid.finish();
    return grid;
}

// Progress is worked out at every this many steps.
constexpr unsigned kProgressEvery = 64;

}  // namespace

// The boxes of the array's objects, and a tree over them grown by a margin. A box may grow
// (a vertex moved onto another object's); once it outgrows the margin the tree is made again.
class TvertexTidy::TobjectBoxes {
public:
    TobjectBoxes(const TgobArray& g, double margin) : margin(margin), boxes(static_cast<std::size_t>(g.getcount())) {
        for (int i = 0; i < g.getcount(); ++i)
            for (const Txyvalues& ring : g.getItem(i)->xy)
                for (const xyrec& p : ring) extend(boxes[static_cast<std::size_t>(i)], p.x, p.y);
        index();
    }
    const Tbox& operator[](int i) const { return boxes[static_cast<std::size_t>(i)]; }
    void grow(int i, double x, double y) {
        Tbox& b = boxes[static_cast<std::size_t>(i)];
        extend(b, x, y);
        const Tbox& t = indexed[static_cast<std::size_t>(i)];
        if (b.x1 < t.x1 || b.y1 < t.y1 || b.x2 > t.x2 || b.y2 > t.y2) stale = true;
    }
    // The objects whose box meets the box, ascending.
    void meeting(double x1, double y1, double x2, double y2, TiList& found) {
        if (stale) index();
        tree->search(x1, y1, x2, y2, found);
        std::erase_if(found, [&](std::int32_t i) {
            const Tbox& b = boxes[static_cast<std::size_t>(i)];
            return !b.set || b.x2 < x1 || b.x1 > x2 || b.y2 < y1 || b.y1 > y2;
        });
    }

private:
    static void extend(Tbox& b, double x, double y) {
        if (!b.set) {
            b = {x, y, x, y, true};
            return;
        }
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
    }
    void index() {
        tree = std::make_unique<TboxTree>();
        indexed = boxes;
        for (Tbox& t : indexed) {
            if (t.set) t = {t.x1 - margin, t.y1 - margin, t.x2 + margin, t.y2 + margin, true};
            tree->add(t.x1, t.y1, t.x2, t.y2);
        }
        tree->finish();
        stale = false;
    }

    double margin;
    std::vector<Tbox> boxes, indexed;
    std::unique_ptr<TboxTree> tree;
    bool stale = false;
};

TvertexTidy::TvertexTidy() = default;

TvertexTidy::~TvertexTidy() = default;

void TvertexTidy::setg(TgobArray& value) {
    log("TvertexTidy setg");
    fg = &value;
    built = false;
    xyi.clear();
    lnk.clear();
    finite = allFinite(value);
    if (!finite) {
        setErr("coordinates that are not finite");
        return;
    }
    phase("Snapping vertices");
    snapVertices();
    insertSharedVertices();
    endPhase();
}

// --- snapping ---

void TvertexTidy::snapVertices() {
    const int n = fg->getcount();
    TobjectBoxes boxes(*fg, 2 * snap);
    std::vector<bool> moved(static_cast<std::size_t>(n));
    for (int p = 0; p + 1 < n; ++p) {
        progress(p, n, 0, 50);
        snapInto(p, boxes, moved);
    }
    for (int q = 0; q < n; ++q)
        if (moved[static_cast<std::size_t>(q)]) fg->getItem(q)->updateBounds();
}

std::vector<std::int32_t> TvertexTidy::othersNear(int p, TobjectBoxes& boxes, bool laterOnly) const {
    TiList objects;
    const Tbox& b = boxes[p];
    if (!b.set) return objects;
    boxes.meeting(b.x1 - snap, b.y1 - snap, b.x2 + snap, b.y2 + snap, objects);
    std::erase_if(objects, [&](std::int32_t q) { return q == p || (laterOnly && q < p); });
    return objects;
}

// Each vertex of a later object within snap of one of P's follows P's vertices in ring order,
// moving onto every one within snap of where it stands: the same as testing every vertex
// against every vertex of P in turn. The vertices near P's are found through the pieces of
// the rings whose boxes meet.
void TvertexTidy::snapInto(int p, TobjectBoxes& boxes, std::vector<bool>& moved) {
    const TiList objects = othersNear(p, boxes, true);
    if (objects.empty()) return;
    const TgobParts& own = fg->getItem(p)->xy;
    // A wider margin than snap, so that rounding at the boxes' edges loses no vertex.
    const TnearPieces pieces(own, 2 * snap);
    std::vector<Txyi> movers;
    for (const std::int32_t q : objects) {
        const TgobParts& rings = fg->getItem(q)->xy;
        pieces.each(rings, [&](const TringSpan& mine, const TringSpan& theirs) {
            for (std::uint32_t v = theirs.first; v <= theirs.last; ++v) {
                const xyrec& c = rings[theirs.ring][v];
                for (std::uint32_t k = mine.first; k <= mine.last; ++k) {
                    const xyrec& w = own[mine.ring][k];
                    if (std::fabs(w.x - c.x) > snap || std::fabs(w.y - c.y) > snap) continue;
                    movers.push_back({c.x, c.y, q, static_cast<std::int32_t>(theirs.ring), static_cast<std::int32_t>(v)});
                    break;
                }
            }
        });
    }
    if (movers.empty()) return;
    const auto place = [](const Txyi& c) { return std::tuple(c.i, c.loop, c.v); };
    std::sort(movers.begin(), movers.end(), [&](const Txyi& l, const Txyi& r) { return place(l) < place(r); });
    movers.erase(std::unique(movers.begin(), movers.end(), [&](const Txyi& l, const Txyi& r) { return place(l) == place(r); }),
                 movers.end());
    std::vector<xyrec> vertices;
    for (const Txyvalues& ring : own) vertices.insert(vertices.end(), ring.begin(), ring.end());
    const TfixedBoxGrid index = gridOf(vertices);
    TiList near;
    for (const Txyi& c : movers) {
        double x = c.x, y = c.y;
        std::int32_t after = -1;
        for (;;) {
            // A wider box than snap, so that rounding at its edges loses no vertex.
            index.search(x - 2 * snap, y - 2 * snap, x + 2 * snap, y + 2 * snap, near);
            const auto next = std::find_if(near.begin(), near.end(), [&](std::int32_t k) {
                const xyrec& v = vertices[static_cast<std::size_t>(k)];
                return k > after && std::fabs(v.x - x) <= snap && std::fabs(v.y - y) <= snap;
            });
            if (next == near.end()) break;
            after = *next;
            x = vertices[static_cast<std::size_t>(after)].x;
            y = vertices[static_cast<std::size_t>(after)].y;
        }
        if (after < 0) continue;
        fg->getItem(c.i)->xy[static_cast<std::size_t>(c.loop)][static_cast<std::size_t>(c.v)] = {x, y};
        moved[static_cast<std::size_t>(c.i)] = true;
        boxes.grow(c.i, x, y);
    }
}

// --- vertices on segments ---

void TvertexTidy::insertSharedVertices() {
    const int n = fg->getcount();
    TobjectBoxes boxes(*fg, 0);
    for (int p = 0; p < n; ++p) {
        progress(p, n, 50, 100);
        insertInto(p, boxes);
    }
}

// The vertices of other objects lying in each segment's extent, in object, ring and vertex
// order, found through the pieces of the rings whose boxes meet.
void TvertexTidy::insertInto(int p, TobjectBoxes& boxes) {
    const TiList objects = othersNear(p, boxes, false);
    if (objects.empty()) return;
    Tgob& ob = *fg->getItem(p);
    // A vertex of another object in the extent of segment s (from vertex s - 1) of a ring.
    struct Tin {
        std::uint32_t ring, s;
        std::int32_t q;
        std::uint32_t r, v;
        auto key() const { return std::tuple(ring, ~s, q, r, v); }  // the order they are taken in
    };
    std::vector<Tin> found;
    bool changed = false;
    {
        const TnearPieces pieces(ob.xy, 0);
        for (const std::int32_t q : objects) {
            const TgobParts& rings = fg->getItem(q)->xy;
            pieces.each(rings, [&](const TringSpan& mine, const TringSpan& theirs) {
                if (mine.last == mine.first) return;  // a ring of one point has no segment
                const xyrec& a = ob.xy[mine.ring][mine.first];
                const xyrec& b = ob.xy[mine.ring][mine.last];
                for (std::uint32_t v = theirs.first; v <= theirs.last; ++v) {
                    const xyrec& c = rings[theirs.ring][v];
                    if (c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x) && c.y >= std::min(a.y, b.y) &&
                        c.y <= std::max(a.y, b.y))
                        found.push_back({mine.ring, mine.last, q, theirs.ring, v});
                }
            });
        }
    }
    if (found.empty()) return;
    std::sort(found.begin(), found.end(), [](const Tin& l, const Tin& r) { return l.key() < r.key(); });
    found.erase(std::unique(found.begin(), found.end(), [](const Tin& l, const Tin& r) { return l.key() == r.key(); }),
                found.end());
    TlineMan& man = sharedToolbox();
    struct Tonto {
        double u;
        xyrec at;
    };
    std::vector<Tonto> onto;
    // Segments from the last of each ring back, so that the vertices inserted leave the
    // positions of those still to come.
    for (std::size_t k = 0; k < found.size();) {
        const std::uint32_t r = found[k].ring, s = found[k].s;
        Txyvalues& ring = ob.xy[r];
        const xyrec a = ring[s - 1], b = ring[s];
        onto.clear();
        for (; k < found.size() && found[k].ring == r && found[k].s == s; ++k) {
            if (a == b) continue;  // a segment of no length is its point: nothing lies strictly inside it
            const xyrec& c = fg->getItem(found[k].q)->xy[found[k].r][found[k].v];
            if (c == a || c == b) continue;
            double u = 0, xc = 0, yc = 0;
            if (man.DistanceToInfiniteLine(c.x, c.y, a.x, a.y, b.x, b.y, u, xc, yc) <= snap && u > 0 && u < 1)
                onto.push_back({u, c});
        }
        if (onto.empty()) continue;
        std::stable_sort(onto.begin(), onto.end(), [](const Tonto& l, const Tonto& r) { return l.u < r.u; });
        Txyvalues inserted;
        for (std::size_t i = 0; i < onto.size(); ++i)
            if (i == 0 || onto[i].u != onto[i - 1].u) inserted.push_back(onto[i].at);
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(s), inserted.begin(), inserted.end());
        changed = true;
    }
    if (changed) ob.updateBounds();
}

// --- progress ---

void TvertexTidy::progress(double done, double count, int from, int to) {
    if (ticks++ % kProgressEvery != 0) return;
    const int pc = count <= 0 ? from : static_cast<int>(std::nearbyint(from + (to - from) * done / count));
    if (pc == lastPercent) return;
    lastPercent = pc;
    setpercent(pc);
}

void TvertexTidy::phase(const char* caption) {
    if (os) os->percentCaption = os->wd("general", caption);
    lastPercent = -1;
    ticks = 0;
}

void TvertexTidy::endPhase() {
    lastPercent = -1;
    setpercent(0);
    if (os) os->percentCaption.clear();
}
