/*
 * Pulls a polygon's outline onto its neighbours so that their borders share vertices, and serves a
 * two-point tool that snaps whole outlines through Tsnap. For each ring, vertices are first
 * projected onto the neighbours, then walked in order: free stretches collect in ch, and stretches
 * along a neighbour are read back from that neighbour's ring between start and finish. The pieces
 * of the rings gather in lines and are stitched once, after the last ring. The walk inserts
 * vertices into the neighbours as it goes, so a stored index has to be shifted when a point goes
 * in at or below it.
 */
#include "editing/e_rgnSnap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_snap.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPolygon = 6;
constexpr double kNotSnapped = 2147483647.0;
constexpr double kOnLine = 0.001;  // point-on-line tolerance of the corner search

bool isPolygon(const TgobArray& g, int index) {
    return index >= 0 && index < g.getcount() && g.getItem(index)->obType() == kPolygon;
}

// Ring 0 positive, holes negative and closed.
void orient(TgobParts& xy, TlineMan& man) {
    for (std::size_t r = 0; r < xy.size(); ++r) {
        Txyvalues& ring = xy[r];
        const double area = man.area(ring);
        if (r == 0 ? area < 0 : area > 0) std::reverse(ring.begin(), ring.end());
        // The repeated closing point matters to code that wraps from index 0 to n - 2: without it
        // the last real vertex would be skipped.
        if (r > 0 && !ring.empty() && !(ring.front() == ring.back())) ring.push_back(ring.front());
    }
}

xyrec midpoint(const xyrec& a, const xyrec& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// One snapping run of a brushed polygon: the vertex records of the ring being walked, the
// rebuilt ring (chain), the current free stretch (ch), the pieces to stitch (lines), and the
// place on the current neighbour's ring where the outline joined it (start) and leaves it
// (finish).
class TrgnSnap::Twalk {
public:
    // With rawmp at 0.5 the snapping reach d is 1, findCorner searches 2 either way on each axis,
    // and link tidies with 2.
    Twalk(TrgnSnap& owner, TgobArray& g, const TiList& ids, double rawmp)
        : owner(owner), g(g), ids(ids), rawmp(rawmp), d(2 * rawmp) {}

    // Rebuilds one ring; false when a ring along the single neighbour ends the snapping.
    bool ring(Txyvalues& xy);

    TpolyXyValues lines;
    bool result = true;

private:
    struct vrec {
        double x = 0, y = 0;
        double d = kNotSnapped;  // distance moved
        int id = -1, loop = -1;  // neighbour and its ring
        double at = 0;           // place along that ring: segment index + fraction
    };
    // Where a point lies on a ring: vertex or segment index, and whether it fell inside the
    // segment (and was inserted there).
    struct Tplace {
        int index = -1;
        bool inserted = false;
    };

    Txyvalues& ringOf(int id, int loop) const { return g.getItem(id)->xy.at(static_cast<std::size_t>(loop)); }
    bool pointOn(double x, double y, double tolerance, const Txyvalues& ring, int& at, double& u);
    void snapVertices(const Txyvalues& xy);
    void moveOnto(vrec& rec, int id);
    Tplace placeOn(int id, int loop, const vrec& rec);
    void join(int i);
    void leave(int i);
    // The outline passes from vertex i's neighbour to vertex k's; false without a corner.
    bool passOn(int i, int k);
    bool findCorner(int i, int k, int& nextStart);
    void link();
    void fillIn(bool lastVertex);

    TrgnSnap& owner;
    TgobArray& g;
    const TiList& ids;
    const double rawmp, d;
    std::vector<vrec> v;
    Txyvalues chain, ch;
    int start = -1, finish = -1, cur = -1, curLoop = -1;
};

// Besides at and u, the projected point and its distance are left in owner.pri as xc, yc and dc.
// Callers read them before the next test overwrites them.
bool TrgnSnap::Twalk::pointOn(double x, double y, double tolerance, const Txyvalues& ring, int& at, double& u) {
    if (!owner.pri.pointOnLine(x, y, tolerance, ring, at, u)) return false;
    // The closing vertex of a ring is its vertex 0.
    if (u == 0 && at == static_cast<int>(ring.size()) - 1 && ring.size() > 1 && ring.front() == ring.back()) at = 0;
    return true;
}

void TrgnSnap::Twalk::snapVertices(const Txyvalues& xy) {
    const int n = static_cast<int>(xy.size());
    v.assign(xy.size(), {});
    for (int i = 0; i < n; ++i) v[i].x = xy[i].x, v[i].y = xy[i].y;
    for (const int b : ids)
        for (int r = 0; r < static_cast<int>(g.getItem(b)->xy.size()); ++r) {
            const Txyvalues& ring = ringOf(b, r);
            int lastMoved = -1;
            for (int i = 0; i < n; ++i) {
                vrec& rec = v[i];
                if (!(rec.d > 0)) continue;
                int at = 0;
                double u = 0;
                if (!pointOn(xy[i].x, xy[i].y, d, ring, at, u)) {
                    lastMoved = -1;
                    continue;
                }
                const double e = owner.pri.dc;
                if (!(e < rec.d)) continue;
                // Right after vertex 0, not further along vertex 0's neighbour than it: the
                // outline runs against its neighbours.
                if (i != 0 && lastMoved == 0 && v[0].id == b && at + u > v[0].at) continue;
                rec = {owner.pri.xc, owner.pri.yc, e, b, r, at + u};
                lastMoved = i;
            }
        }
    // A lone snapped vertex 0 would join and leave the neighbour in the same step, so it goes back
    // to being free. Its x and y keep the projected position; only the tie to the neighbour and
    // the distance are dropped.
    if (n > 1 && v[1].id < 0) {
        v[0].id = v[0].loop = -1;
        v[0].d = kNotSnapped;
    }
}

void TrgnSnap::Twalk::moveOnto(vrec& rec, int id) {
    const TgobParts& rings = g.getItem(id)->xy;
    double best = kNotSnapped;
    for (int r = 0; r < static_cast<int>(rings.size()); ++r) {
        int at = 0;
        double u = 0;
        if (!pointOn(rec.x, rec.y, d, rings[static_cast<std::size_t>(r)], at, u) || !(owner.pri.dc < best)) continue;
        best = owner.pri.dc;
        rec = {owner.pri.xc, owner.pri.yc, rec.d, id, r, at + u};
    }
}

// Turns a position into a real vertex index on the neighbour. An index of -1 means out of reach, u
// of 0 means a vertex is already there, and a hit on segment 3 with u of 0.4 inserts the point as
// index 4.
TrgnSnap::Twalk::Tplace TrgnSnap::Twalk::placeOn(int id, int loop, const vrec& rec) {
    Txyvalues& ring = ringOf(id, loop);
    int at = 0;
    double u = 0;
    if (!pointOn(rec.x, rec.y, d, ring, at, u)) return {};
    if (!(u > 0)) return {at, false};
    ring.insert(ring.begin() + at + 1, xyrec{rec.x, rec.y});
    return {at + 1, true};
}

void TrgnSnap::Twalk::join(int i) {
    const int n = static_cast<int>(v.size());
    if (i == 0 && n > 1 && v[1].id >= 0 && v[1].id != v[0].id) moveOnto(v[0], v[1].id);
    ch.push_back({v[i].x, v[i].y});
    start = i == n - 1 ? -1 : placeOn(v[i].id, v[i].loop, v[i]).index;
    link();
    cur = v[i].id;
    curLoop = v[i].loop;
}

// Closes a stretch along a neighbour: the place of vertex i becomes finish, the neighbour's
// vertices are copied, and a new free stretch opens with the same vertex so that the pieces touch.
// A place not found gives finish -1, which fillIn reports if a stretch is open.
void TrgnSnap::Twalk::leave(int i) {
    const Tplace place = cur >= 0 ? placeOn(cur, curLoop, v[i]) : Tplace{};
    finish = place.index;
    // The inserted vertex lies before the join's when at or below its index.
    if (place.inserted && start >= 0 && finish <= start) ++start;
    fillIn(false);
    ch.push_back({v[i].x, v[i].y});
}

bool TrgnSnap::Twalk::passOn(int i, int k) {
    int nextStart = -1;
    if (!findCorner(i, k, nextStart)) {
        result = false;
        return false;
    }
    // fillIn must run while start, cur and curLoop still describe the old neighbour. It can also
    // clear start, so the new start is set only afterwards.
    fillIn(false);
    chain.push_back({v[i].x, v[i].y});
    start = nextStart;
    cur = v[k].id;
    curLoop = v[k].loop;
    return true;
}

// Finds where the border shared by rings a and b ends near vertex i. Vertices of each ring inside
// a square window are first given a counterpart on the other ring. Then the paired vertices of a
// are tried in ring order, and the first one with b running along exactly one of its two segments
// is the corner. On success v[i] moves there, finish is its index on a and nextStart the same
// point's index on b.
bool TrgnSnap::Twalk::findCorner(int i, int k, int& nextStart) {
    // A place near the corner on one ring, paired with the same point's index on the other.
    struct Tpair {
        int self = 0, other = -1;
    };
    Txyvalues& a = ringOf(v[i].id, v[i].loop);
    Txyvalues& b = ringOf(v[k].id, v[k].loop);
    const bool startOnA = cur == v[i].id && curLoop == v[i].loop;
    const double w = 2 * d, px = v[i].x, py = v[i].y;
    const auto near = [&](const Txyvalues& ring) {
        std::vector<Tpair> list;
        for (int j = 0; j + 1 < static_cast<int>(ring.size()); ++j)
            if (std::fabs(ring[j].x - px) <= w && std::fabs(ring[j].y - py) <= w) list.push_back({j});
        return list;
    };
    std::vector<Tpair> aList = near(a), bList = near(b);
    // Pairs the entries of one list with the other ring, inserting a point that falls inside
    // a segment there; indices on that ring at or above an insertion move up.
    const auto pairUp = [&](std::vector<Tpair>& list, const Txyvalues& own, Txyvalues& other,
                            std::vector<Tpair>& otherList, bool otherIsA) {
        // Going backwards, erasing entry t leaves the entries still to be visited in place. New
        // pairs are appended to otherList, so list itself does not grow here.
        for (int t = static_cast<int>(list.size()) - 1; t >= 0; --t) {
            Tpair& entry = list[static_cast<std::size_t>(t)];
            if (entry.other >= 0) continue;
            const xyrec p = own[static_cast<std::size_t>(entry.self)];
            int at = 0;
            double u = 0;
            if (!pointOn(p.x, p.y, kOnLine, other, at, u)) {
                list.erase(list.begin() + t);
                continue;
            }
            if (!(u > 0)) {
                entry.other = at;
                continue;
            }
            // Take at 4 with u of 0.5: the point becomes vertex 5, and the former vertices 5 and
            // up are now 6 and up. The indices in both lists and, on ring a, start have to follow.
            const int added = at + 1;
            other.insert(other.begin() + added, p);
            for (Tpair& e : otherList)
                if (e.self >= added) ++e.self;
            for (Tpair& e : list)
                if (e.other >= added) ++e.other;
            if (otherIsA && startOnA && start >= added) ++start;
            entry.other = added;
            otherList.push_back({added, entry.self});
        }
    };
    pairUp(aList, a, b, bList, false);
    pairUp(bList, b, a, aList, true);
    std::sort(aList.begin(), aList.end(), [](const Tpair& x, const Tpair& y) { return x.self < y.self; });
    const int n = static_cast<int>(a.size());
    for (const Tpair& entry : aList) {
        const int j = entry.self, before = j == 0 ? n - 2 : j - 1;
        int at = 0;
        double u = 0;
        // The vertex itself lies on b in any case, so it is the midpoints that tell whether the
        // segments on each side run along b.
        const xyrec m1 = midpoint(a[before], a[j]), m2 = midpoint(a[j], a[j + 1]);
        const bool on1 = pointOn(m1.x, m1.y, kOnLine, b, at, u), on2 = pointOn(m2.x, m2.y, kOnLine, b, at, u);
        if (on1 == on2) continue;
        v[i].x = a[j].x, v[i].y = a[j].y;
        finish = j;
        nextStart = entry.other;
        return true;
    }
    return false;
}

// Ends the free stretch. It is tidied before copying, so chain and lines receive the same points.
// A stretch of fewer than two points yields no piece, but ch is emptied either way.
void TrgnSnap::Twalk::link() {
    if (ch.size() > 1) {
        owner.tidyLine.tidy(4 * rawmp, ch);
        chain.insert(chain.end(), ch.begin(), ch.end());
        lines.push_back(ch);
    }
    ch.clear();
}

void TrgnSnap::Twalk::fillIn(bool lastVertex) {
    if (start < 0) return;
    // The walk below goes backwards, so a finish just above start would mean nearly a full turn.
    // On a closed ring of 20 points, start 4 and finish 6 would take 17 steps.
    if (start < finish && finish - start <= 3) return;
    if (lastVertex && finish - start > 0 && finish - start < 5) {
        start = -1;
        return;
    }
    try {
        const Txyvalues& ring = ringOf(cur, curLoop);
        const int n = static_cast<int>(ring.size());
        if (n < 2 || finish < 0 || finish > n - 2 || start > n - 2) throw std::out_of_range("fill-in");
        Txyvalues line{ring[start]};
        if (chain.empty()) chain.push_back(ring[start]);
        for (int j = start; j != finish;) {
            j = j == 0 ? n - 2 : j - 1;
            line.push_back(ring[j]);
            // chain omits the finish point because the caller supplies it: passOn directly, leave
            // through ch. For the last vertex neither does, hence the line after the loop. The
            // piece in line carries both ends for stitching.
            if (j != finish) chain.push_back(ring[j]);
        }
        if (lastVertex) chain.push_back(ring[finish]);
        lines.push_back(std::move(line));
    } catch (const std::exception&) {
        reportWarning("fill-in");
    }
    start = -1;
}

bool TrgnSnap::Twalk::ring(Txyvalues& xy) {
    chain.clear();
    ch.clear();
    start = finish = cur = curLoop = -1;
    snapVertices(xy);
    const int n = static_cast<int>(v.size());
    Txyvalues early;
    for (const vrec& rec : v) early.push_back({rec.x, rec.y});
    const bool all = std::all_of(v.begin(), v.end(), [](const vrec& rec) { return rec.id >= 0; });
    // Returning false here stops snap from stitching but leaves result true, so the run still
    // counts as a success.
    if (all && ids.size() == 1) {
        xy = ringOf(v[0].id, v[0].loop);
        std::reverse(xy.begin(), xy.end());
        return false;
    }
    if (!result) {  // a corner was missed: the rings keep their snapped vertices
        xy = std::move(early);
        return true;
    }
    if (std::none_of(v.begin(), v.end(), [](const vrec& rec) { return rec.id >= 0; })) {
        ch = xy;
        link();
        xy = chain;
        return true;
    }
    // For neighbours -, -, 3, 3, 3, -, - vertices 0 and 1 go to ch, vertex 2 joins and closes that
    // piece, vertex 3 adds nothing, vertex 4 leaves and copies polygon 3's vertices, and 5 and 6
    // extend the new piece that link flushes at the end.
    for (int i = 0; i < n; ++i) {
        if (v[i].id < 0) {
            ch.push_back({v[i].x, v[i].y});
            // fillIn can return early without clearing start. Left set, it would make the end of
            // the walk look like a stretch still open along a neighbour.
            start = -1;
            continue;
        }
        if (i == 0 || v[i - 1].id < 0) join(i);
        if (i == n - 1 || v[i + 1].id == v[i].id) continue;
        if (v[i + 1].id < 0) {
            leave(i);
        } else if (!passOn(i, i + 1)) {
            break;  // what follows would fill in along the neighbour left behind
        }
    }
    if (start >= 0 && result) {
        const Tplace place = placeOn(v[n - 1].id, v[n - 1].loop, v[n - 1]);
        finish = place.index;
        if (place.inserted && finish <= start) ++start;
        cur = v[n - 1].id;
        curLoop = v[n - 1].loop;
        fillIn(true);
    } else {
        link();
    }
    xy = result ? chain : early;
    return true;
}

bool TrgnSnap::snap(TgobArray& g, int M, const TiList& idList, double rawmp, TiList& newIds) {
    if (!isPolygon(g, M)) return false;
    TlineMan& man = sharedToolbox();
    TiList ids;
    for (const int id : idList)
        if (id != M && isPolygon(g, id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (const int id : ids) orient(g.getItem(id)->xy, man);
    Tgob& m = *g.getItem(M);
    m.xy.erase(std::remove_if(m.xy.begin(), m.xy.end(), [](const Txyvalues& ring) { return ring.size() < 4; }),
               m.xy.end());
    Twalk walk(*this, g, ids, rawmp);
    bool stitch = true;
    for (Txyvalues& ring : m.xy)
        if (!walk.ring(ring)) {
            stitch = false;
            break;
        }
    if (stitch && walk.result) {
        man.StitchLines(walk.lines);
        for (Txyvalues& line : walk.lines) man.closeLoop(line);
        TpolyPolyXYvalues polys;
        man.ParentPolys(walk.lines, polys, false);
        if (polys.size() == 1) m.xy = std::move(polys[0]);
        bool first = true;
        for (std::size_t p = 0; polys.size() > 1 && p < polys.size(); ++p) {
            if (!(man.area(polys[p]) > 1)) continue;
            if (first) {
                m.xy = std::move(polys[p]);
                first = false;
                continue;
            }
            const int added = g.add(kPolygon, polys[p]);
            Tgob& ob = *g.getItem(added);
            ob.inherit(*g.getItem(M));
            // p counts the dropped polygons too: with M's id at 120 and polygon 1 too small,
            // polygon 2 still gets 122.
            ob.dataid = g.getItem(M)->dataid + static_cast<std::uint32_t>(p);
            ob.setCaption(std::to_string(ob.dataid));
            g.highestDataId = std::max(g.highestDataId, ob.dataid);
            ob.updateBounds();
            newIds.push_back(added);
        }
    }
    g.getItem(M)->updateBounds();
    for (const int id : ids) g.getItem(id)->updateBounds();
    // True also when no vertex was in reach: it means that no corner was missed, not that
    // something changed.
    return walk.result;
}

namespace {

// The polygon that alone is hit at the point; -1 unless exactly one object, a polygon, is.
int soleHitPolygon(TgobArray& g, double x, double y) {
    g.hit(x, y, 0);
    const int index = g.hits().getcount() == 1 ? g.hits().getitem(0)->index : -1;
    g.hits().clear();
    return isPolygon(g, index) ? index : -1;
}

}  // namespace

bool TrgnSnap::snapTool(TgobArray& g, double downx, double downy, double upx, double upy) {
    const int a = soleHitPolygon(g, downx, downy);
    const int b = a < 0 ? -1 : soleHitPolygon(g, upx, upy);
    if (b < 0) return false;
    const double d = std::hypot(upx - downx, upy - downy);
    Tsnap snapper;
    Tgob& pa = *g.getItem(a);
    if (a != b) {
        Tgob& pb = *g.getItem(b);
        const bool moved = pb.xy.lend([&](TpolyXyValues& b) {
            return pa.xy.lend([&](TpolyXyValues& a) { return snapper.snapBtoA(b, a, d); });
        });
        pa.updateBounds();
        pb.updateBounds();
        return moved;
    }
    TiList set;
    TpolyPolyXYvalues rings;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        if (i == a || ob.obType() != kPolygon ||
            !trig->BoxesIntersect(ob.x1, ob.y1, ob.x2, ob.y2, pa.x1 - d, pa.y1 - d, pa.x2 + d, pa.y2 + d))
            continue;
        set.push_back(i);
        // Copies are snapped, and go back only when snapBtoA reports a move; set[k] and rings[k]
        // must stay in step for that.
        rings.emplace_back(ob.xy);
    }
    if (set.empty()) return false;
    const bool moved = pa.xy.lend([&](TpolyXyValues& a) { return snapper.snapBtoA(rings, a, d); });
    if (moved)
        for (std::size_t k = 0; k < set.size(); ++k) {
            Tgob& ob = *g.getItem(set[k]);
            ob.xy = std::move(rings[k]);
            ob.updateBounds();
        }
    pa.updateBounds();
    return moved;
}
