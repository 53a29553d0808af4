// The vertex tidier: snapping vertices of different objects together and inserting the
// vertices that lie on other objects' segments.
#include "topology/p_VecTidy.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_VecTidy_grid.h"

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

std::vector<Txyi> TvertexTidy::candidatesOf(int p, TobjectBoxes& boxes, bool laterOnly) const {
    std::vector<Txyi> found;
    const Tbox& b = boxes[p];
    if (!b.set) return found;
    const double x1 = b.x1 - snap, y1 = b.y1 - snap, x2 = b.x2 + snap, y2 = b.y2 + snap;
    TiList objects;
    boxes.meeting(x1, y1, x2, y2, objects);
    for (const std::int32_t q : objects) {
        if (q == p || (laterOnly && q < p)) continue;
        const TpolyXyValues& rings = fg->getItem(q)->xy;
        for (std::size_t r = 0; r < rings.size(); ++r)
            for (std::size_t v = 0; v < rings[r].size(); ++v) {
                const xyrec& c = rings[r][v];
                if (c.x >= x1 && c.x <= x2 && c.y >= y1 && c.y <= y2)
                    found.push_back({c.x, c.y, q, static_cast<std::int32_t>(r), static_cast<std::int32_t>(v)});
            }
    }
    return found;
}

// Each candidate follows P's vertices in ring order, moving onto every one within snap of
// where it stands: the same as testing every vertex against every candidate in turn.
void TvertexTidy::snapInto(int p, TobjectBoxes& boxes, std::vector<bool>& moved) {
    const std::vector<Txyi> candidates = candidatesOf(p, boxes, true);
    if (candidates.empty()) return;
    std::vector<xyrec> vertices;
    for (const Txyvalues& ring : fg->getItem(p)->xy) vertices.insert(vertices.end(), ring.begin(), ring.end());
    const TfixedBoxGrid index = gridOf(vertices);
    TiList near;
    for (const Txyi& c : candidates) {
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

void TvertexTidy::insertInto(int p, TobjectBoxes& boxes) {
    const std::vector<Txyi> candidates = candidatesOf(p, boxes, false);
    if (candidates.empty()) return;
    std::vector<xyrec> points;
    points.reserve(candidates.size());
    for (const Txyi& c : candidates) points.push_back({c.x, c.y});
    const TfixedBoxGrid index = gridOf(points);
    TlineMan& man = sharedToolbox();
    Tgob& ob = *fg->getItem(p);
    bool changed = false;
    TiList near;
    struct Tonto {
        double u;
        xyrec at;
    };
    std::vector<Tonto> onto;
    for (Txyvalues& ring : ob.xy) {
        for (std::size_t s = ring.size(); s-- > 1;) {
            const xyrec a = ring[s - 1], b = ring[s];
            if (a == b) continue;  // a segment of no length is its point: nothing lies strictly inside it
            index.search(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), near);
            onto.clear();
            for (const std::int32_t k : near) {
                const xyrec& c = points[static_cast<std::size_t>(k)];
                if (c == a || c == b) continue;
                double u = 0, xc = 0, yc = 0;
                if (man.DistanceToInfiniteLine(c.x, c.y, a.x, a.y, b.x, b.y, u, xc, yc) <= snap && u > 0 && u < 1)
                    onto.push_back({u, c});
            }
            if (onto.empty()) continue;
            std::stable_sort(onto.begin(), onto.end(), [](const Tonto& l, const Tonto& r) { return l.u < r.u; });
            Txyvalues inserted;
            for (std::size_t k = 0; k < onto.size(); ++k)
                if (k == 0 || onto[k].u != onto[k - 1].u) inserted.push_back(onto[k].at);
            ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(s), inserted.begin(), inserted.end());
            changed = true;
        }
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
