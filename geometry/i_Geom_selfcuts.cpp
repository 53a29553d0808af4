// Self cuts, ring orientation and nesting: where chains and rings cross themselves and each
// other, loops peeled off a self-crossing chain, and rings oriented and grouped into polygons.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"

namespace {

struct Tbox {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Tbox segmentBox(const xyrec& p, const xyrec& q) {
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

bool meet(const Tbox& a, const Tbox& b) {
    return trig->BoxesIntersect(a.minx, a.miny, a.maxx, a.maxy, b.minx, b.miny, b.maxx, b.maxy);
}

void reverseRing(Txyvalues& ring) { std::reverse(ring.begin(), ring.end()); }

// Does a segment of a cross a segment of b; b's segments are found through a box tree.
bool chainsCross(TlineMan& tools, const Txyvalues& a, const Txyvalues& b) {
    if (a.size() < 2 || b.size() < 2) return false;
    TboxTree segments;
    segments.addSegments(b, 0);
    segments.finish();
    // The numbers found serve directly as segment numbers of b, which holds only while b is the
    // one chain in the tree.
    TiList near;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        const Tbox box = segmentBox(a[i], a[i + 1]);
        segments.search(box.minx, box.miny, box.maxx, box.maxy, near);
        for (const std::int32_t m : near)
            if (tools.linesCross(a[i], a[i + 1], b[m], b[m + 1])) return true;
    }
    return false;
}

}  // namespace

// Tests near pairs until one crosses. crosses keeps only the last result, so the callback returns
// false at the first crossing to end the walk.
bool TlineMan::selfCuts(const Txyvalues& xy) {
    const int n = static_cast<int>(xy.size());
    const bool ring = closed(xy);
    bool crosses = false;
    eachNearSegmentPair(xy, 0, [&](int i, int j) {
        // The first and last segments of a closed ring share the closing vertex, which is no
        // crossing: with 5 points that is the pair (0, 3).
        if (ring && i == 0 && j == n - 2) return true;
        crosses = linesCross(xy[i], xy[i + 1], xy[j], xy[j + 1]);
        return !crosses;
    });
    return crosses;
}

// Tests the straight line between two vertices, given in either order, against the chain before
// the lower and after the higher one; the stretch between them is not tested. A vertex out of
// range gives false.
bool TlineMan::selfCuts(const Txyvalues& xy, int vertex1, int vertex2) {
    const int a = std::min(vertex1, vertex2), b = std::max(vertex1, vertex2);
    const int n = static_cast<int>(xy.size());
    if (a < 0 || b >= n) return false;
    const xyrec& p = xy[a];
    const xyrec& q = xy[b];
    return linescross(p.x, p.y, q.x, q.y, xy, 0, a - 1) || linescross(p.x, p.y, q.x, q.y, xy, b + 1, n - 1);
}

bool TlineMan::selfCuts(TpolyXyView xy, int loop, int vertex1, int vertex2) {
    if (loop < 0 || loop >= std::ssize(xy)) return false;
    const Txyvalues& ring = xy[loop];
    if (selfCuts(ring, vertex1, vertex2)) return true;
    // A negative vertex1 stands for the start of the last segment, 3 in a ring of 5 points. A ring
    // of one point gives -1 and is turned away below.
    if (vertex1 < 0) vertex1 = static_cast<int>(ring.size()) - 2;
    if (vertex1 < 0 || vertex1 + 1 >= std::ssize(ring)) return false;
    const xyrec& p = ring[vertex1];
    const xyrec& q = ring[vertex1 + 1];
    for (int k = 0; k < std::ssize(xy); ++k)
        if (k != loop && linescross(p.x, p.y, q.x, q.y, xy[k])) return true;
    return false;
}

bool TlineMan::selfCuts(TpolyXyView xy) {
    for (const Txyvalues& ring : xy)
        if (selfCuts(ring)) return true;
    for (std::size_t j = 0; j < xy.size(); ++j)
        for (std::size_t k = j + 1; k < xy.size(); ++k)
            if (chainsCross(*this, xy[j], xy[k])) return true;
    return false;
}

// Lists in u both positions of each crossing, as segment number plus fraction: a cut halfway along
// segments 0 and 2 gives 0.5 and 2.5. The list is ascending and may hold a position twice.
bool TlineMan::selfcuts(const Txyvalues& xy, Tdlist& u) {
    u.clear();
    const double last = static_cast<double>(xy.size()) - 1;
    eachNearSegmentPair(xy, 0, [&](int i, int j) {
        if (!linesCross(xy[i], xy[i + 1], xy[j], xy[j + 1])) return true;
        // Positions at the chain's two ends are left out, as a vertex is there already; this also
        // drops the joint of a closed ring's first and last segments.
        if (i + u1 > 0) u.push_back(i + u1);
        if (j + u2 < last) u.push_back(j + u2);
        return true;
    });
    std::sort(u.begin(), u.end());
    return !u.empty();
}

// Lists the cuts between different rings, u[r] holding those of ring r; a ring's crossings with
// itself are not sought. Every u[r] exists even when nothing is found.
bool TlineMan::selfcuts(TpolyXyView xy, TpolyDlist& u) {
    u.assign(xy.size(), Tdlist());
    if (xy.size() < 2) return false;
    std::vector<Tbox> ringBoxes(xy.size());
    for (std::size_t r = 0; r < xy.size(); ++r) {
        Tbox& b = ringBoxes[r];
        bounds(b.minx, b.miny, b.maxx, b.maxy, xy[r]);
    }
    const TscopedValue<bool> boxesTested(assumeBounds, true);
    bool found = false;
    TiList near;
    for (std::size_t k = 1; k < xy.size(); ++k) {
        const Txyvalues& ringK = xy[k];
        TboxTree segmentsK;
        segmentsK.addSegments(ringK, 0);
        segmentsK.finish();
        for (std::size_t j = 0; j < k; ++j) {
            const Txyvalues& ringJ = xy[j];
            if (ringJ.empty() || ringK.empty() || !meet(ringBoxes[j], ringBoxes[k])) continue;
            for (std::size_t l = 0; l + 1 < ringJ.size(); ++l) {
                const Tbox box = segmentBox(ringJ[l], ringJ[l + 1]);
                if (!meet(box, ringBoxes[k])) continue;
                segmentsK.search(box.minx, box.miny, box.maxx, box.maxy, near);
                for (const std::int32_t m : near) {
                    if (!linesCross(ringJ[l], ringJ[l + 1], ringK[m], ringK[m + 1])) continue;
                    u[j].push_back(l + u1);
                    u[k].push_back(m + u2);
                    found = true;
                }
            }
        }
    }
    for (Tdlist& list : u) std::sort(list.begin(), list.end());
    return found;
}

// u must come from this same xy: the positions count its present segments, and added vertices
// renumber those that follow.
void TlineMan::applySelfCuts(Txyvalues& xy, const Tdlist& u) { xy = withVerticesAt(xy, u, 0); }

// Walks the chain and peels off a closed loop wherever the next segment crosses what is built.
// (0,0), (4,0), (4,4), (2,4), (2,-2) meets itself at (2,0): pxy gets the rest (0,0), (2,0), (2,-2)
// first, then the loop (2,0), (4,0), (4,4), (2,4), (2,0). True when a loop was peeled. Under 3
// points pxy stays untouched; otherwise it is cleared first, so xy must not be one of its rings.
bool TlineMan::splitIntoLoops(const Txyvalues& xy, TpolyXyValues& pxy) {
    const int n = static_cast<int>(xy.size());
    if (n < 3) return false;
    pxy.clear();
    const TscopedValue<bool> allCrossings(polyIntersect->excludeends, false);
    if (n == 3) {
        pxy.push_back(xy);
        return false;
    }
    bool peeled = false;
    char stage = 'a';
    Txyvalues built{xy[0], xy[1]};
    TpolyXyValues loops;
    try {
        TpolyIntersect& finder = *polyIntersect;
        for (int r = 1; r + 1 < n; ++r) {
            stage = 'b';
            finder.intersects(xy[r].x, xy[r].y, xy[r + 1].x, xy[r + 1].y, built, true);
            // Crossings in order along the segment; each one cuts the built chain shorter, so
            // only crossings before the last cut still lie on it.
            double limit = static_cast<double>(built.size()) - 1, lastCut = -1;
            for (const xyzrec& crossing : finder.results) {
                // The first limit is the end of built, where the new segment starts, so that joint
                // is not taken for a crossing.
                if (!(crossing.y < limit)) continue;
                limit = crossing.y;
                const double whole = std::floor(crossing.y);
                double fraction = crossing.y - whole;
                // The last cut shortened this same segment, so the fraction is rescaled to what is
                // left: after a cut at 1.8, a crossing at 1.4 lies at 0.4 / 0.8 = 0.5 of the
                // remainder.
                if (whole == std::floor(lastCut)) fraction /= lastCut - whole;
                lastCut = crossing.y;
                stage = 'c';
                Txyvalues loop;
                if (!splitChain(built, loop, static_cast<int>(whole), fraction)) continue;
                // The loop runs from the crossing to where built ended; repeating its first point
                // adds the way back along the new segment.
                loop.push_back(loop.front());
                loops.push_back(std::move(loop));
                peeled = true;
            }
            stage = 'd';
            built.push_back(xy[r + 1]);
        }
    } catch (const std::exception&) {
        reportError(std::string("Tlineman splitintoloops: ") + stage);
    }
    if (!built.empty()) pxy.push_back(std::move(built));
    for (Txyvalues& loop : loops) pxy.push_back(std::move(loop));
    return peeled;
}

// Goes by position alone: ring 0 is turned to a positive area, the others to a negative one,
// whatever their nesting.
void TlineMan::CheckClockwise(TpolyXyValues& xy) {
    for (std::size_t r = 0; r < xy.size(); ++r) {
        const double a = area(xy[r]);
        if (r == 0 ? a < 0 : a > 0) reverseRing(xy[r]);
    }
}

// Puts the ring of largest area first by a swap, so the other rings may change places. Areas -3,
// 10, 2 become 10, -3, -2.
void TlineMan::CheckClockwiseAndOrder(TpolyXyValues& xy) {
    if (xy.empty()) return;
    if (xy.size() == 1) {
        if (area(xy[0]) < 0) reverseRing(xy[0]);
        return;
    }
    std::size_t largest = 0;
    double most = -1;
    for (std::size_t r = 0; r < xy.size(); ++r) {
        const double a = std::fabs(area(xy[r]));
        if (a > most) most = a, largest = r;
    }
    std::swap(xy[0], xy[largest]);
    CheckClockwise(xy);
}

namespace {

looprec loopOf(TlineMan& tools, const Txyvalues& ring) {
    looprec rec;
    tools.bounds(rec.minx, rec.miny, rec.maxx, rec.maxy, ring);
    rec.area = tools.area(ring);
    return rec;
}

bool boxesMeet(const looprec& a, const looprec& b) {
    return trig->BoxesIntersect(a.minx, a.miny, a.maxx, a.maxy, b.minx, b.miny, b.maxx, b.maxy);
}

// q is smaller than p's present parent (or p has none yet).
bool smallerParent(const std::vector<looprec>& loops, std::size_t p, std::size_t q) {
    const int parent = loops[p].parent;
    return parent < 0 || std::fabs(loops[q].area) < std::fabs(loops[static_cast<std::size_t>(parent)].area);
}

// The rings that may hold a point, found through a box tree over the rings' boxes: a point
// beside a closed ring's x-range, or above or below its y-range by more than the rounding of
// the crossing heights of inLoop, lies outside it. Rings whose box or area is no finite number
// are always listed.
class TringIndex {
public:
    // ids and boxes grow together, so box number f in the tree belongs to ring ids[f].
    explicit TringIndex(const std::vector<looprec>& loops) {
        std::vector<Tbox> boxes;
        double left = 0, bottom = 0, right = 0, top = 0;
        for (std::size_t k = 0; k < loops.size(); ++k) {
            const looprec& l = loops[k];
            const double margin = 1e-9 * (std::fabs(l.miny) + std::fabs(l.maxy));
            const Tbox b{l.minx, l.miny - margin, l.maxx, l.maxy + margin};
            if (!std::isfinite(b.minx) || !std::isfinite(b.miny) || !std::isfinite(b.maxx) || !std::isfinite(b.maxy) ||
                !std::isfinite(l.area)) {
                always.push_back(static_cast<std::int32_t>(k));
                continue;
            }
            left = ids.empty() ? b.minx : std::min(left, b.minx), right = ids.empty() ? b.maxx : std::max(right, b.maxx);
            bottom = ids.empty() ? b.miny : std::min(bottom, b.miny), top = ids.empty() ? b.maxy : std::max(top, b.maxy);
            ids.push_back(static_cast<std::int32_t>(k));
            boxes.push_back(b);
        }
        if (!std::isfinite(right - left) || !std::isfinite(top - bottom)) {  // beyond the tree's ordering
            always.insert(always.end(), ids.begin(), ids.end());
            std::sort(always.begin(), always.end());
            ids.clear();
            return;
        }
        for (const Tbox& b : boxes) tree.add(b.minx, b.miny, b.maxx, b.maxy);
        tree.finish();
    }

    // The rings, ascending, whose inLoop of (x, y) may be true.
    void near(double x, double y, TiList& rings) const {
        tree.search(x, y, x, y, found);
        rings.clear();
        for (const std::int32_t f : found) rings.push_back(ids[static_cast<std::size_t>(f)]);
        if (always.empty()) return;
        // inplace_merge needs both parts ascending: always is kept sorted, and the tree's part
        // follows the order of found.
        const std::size_t middle = rings.size();
        rings.insert(rings.end(), always.begin(), always.end());
        std::inplace_merge(rings.begin(), rings.begin() + static_cast<std::ptrdiff_t>(middle), rings.end());
    }

private:
    TboxTree tree;
    TiList ids;     // the ring of each box of the tree
    TiList always;  // ascending
    // Scratch space that near refills, so one index must not be searched by two threads at once.
    mutable TiList found;
};

}  // namespace

// Rebuilds xy in place: closes the rings, drops those of negligible area, finds each ring's
// smallest container, then writes each outer ring followed by its holes. With 50 inside 100, 10
// inside 50 and 30 apart, the areas come out as 100, -50, 30, 10.
void TlineMan::CheckPolygon(TpolyXyValues& xy) {
    if (xy.empty()) return;
    for (Txyvalues& ring : xy) closeLoop(ring);
    // Backwards, so that an erase does not shift the rings still to be looked at.
    for (std::size_t r = xy.size(); r-- > 0;)
        if (std::fabs(area(xy[r])) < trig->equality) xy.erase(xy.begin() + static_cast<std::ptrdiff_t>(r));
    if (xy.size() <= 1) {
        if (!xy.empty() && area(xy[0]) < 0) reverseRing(xy[0]);
        return;
    }
    std::vector<looprec> loops;
    for (const Txyvalues& ring : xy) loops.push_back(loopOf(*this, ring));
    for (std::size_t p = 0; p < xy.size(); ++p) {
        for (std::size_t q = 0; q < xy.size(); ++q) {
            // A parent is strictly larger, so parent links cannot form a circle and the depth
            // count below ends; two equal rings are never each other's parent.
            if (q == p || !(std::fabs(loops[q].area) > std::fabs(loops[p].area)) || !boxesMeet(loops[p], loops[q]))
                continue;
            if (smallerParent(loops, p, q) && inLoop(xy[p][0].x, xy[p][0].y, xy[q]))
                loops[p].parent = static_cast<std::int32_t>(q);
        }
    }
    std::vector<std::size_t> outers;
    for (std::size_t r = 0; r < xy.size(); ++r) {
        int depth = 0;
        for (int up = loops[r].parent; up >= 0; up = loops[static_cast<std::size_t>(up)].parent) ++depth;
        looprec& rec = loops[r];
        // Odd depth is a hole, even an outer ring: depth 2 is a ring within a hole. ParentPolys
        // uses isIsland differently, for rings that have children.
        rec.isIsland = depth % 2 == 1;
        if (rec.isIsland ? rec.area > 0 : rec.area < 0) {
            reverseRing(xy[r]);
            // The stored area must follow the reversal, as the sort below compares it with its
            // sign.
            rec.area = -rec.area;
        }
        if (!rec.isIsland) outers.push_back(r);
    }
    std::stable_sort(outers.begin(), outers.end(),
                     [&](std::size_t a, std::size_t b) { return loops[a].area > loops[b].area; });
    TpolyXyValues ordered;
    for (const std::size_t outer : outers) {
        ordered.push_back(std::move(xy[outer]));
        // Holes have odd depth and so an outer parent, which means each ring is moved exactly
        // once.
        for (std::size_t r = 0; r < xy.size(); ++r)
            if (loops[r].parent == static_cast<std::int32_t>(outer)) ordered.push_back(std::move(xy[r]));
    }
    xy = std::move(ordered);
}

// Makes a polygon of each ring with its direct children as holes. For A around B around C that
// gives A with B, and B with C; saveInnerIslands adds C alone. polys is cleared first, so xy must
// not view its rings. After an exception, the polygons finished so far remain.
void TlineMan::ParentPolys(TpolyXyView xy, TpolyPolyXYvalues& polys, bool saveInnerIslands) {
    polys.clear();
    if (xy.empty()) return;
    std::string stage = "ParentPolys a";
    try {
        TpolyXyValues rings(xy);
        for (Txyvalues& ring : rings) closeLoop(ring);
        if (rings.size() == 1) {
            if (area(rings[0]) < 0) reverseRing(rings[0]);
            polys.push_back(std::move(rings));
            return;
        }
        stage = "ParentPolys b " + std::to_string(rings.size());
        std::vector<looprec> loops;
        for (const Txyvalues& ring : rings) loops.push_back(loopOf(*this, ring));
        stage = "ParentPolys b1";
        const TringIndex index(loops);
        TiList near;
        for (std::size_t j = 0; j < rings.size(); ++j) {
            const Txyvalues& ring = rings[j];
            const auto rising =
                std::adjacent_find(ring.begin(), ring.end(), [](const xyrec& a, const xyrec& b) { return b.x > a.x; });
            // A ring whose x never rises is empty or, being closed, of constant x; it gets no
            // parent.
            if (rising == ring.end()) continue;
            // A point inside the ring, not on its boundary: a neighbour sharing that boundary
            // would otherwise pass for its parent. Only a larger ring can contain it.
            double tx = 0, ty = 0;
            if (!seedPoint(tx, ty, ring))
                trig->getCut(rising->x, rising->y, (rising + 1)->x, (rising + 1)->y, 0.12345, tx, ty);
            stage = "ParentPolys b2";
            // The index only narrows the candidates; the tests below decide. They come ascending,
            // so of equal areas the lowest number wins.
            index.near(tx, ty, near);
            for (const std::int32_t n : near) {
                const std::size_t k = static_cast<std::size_t>(n);
                if (k != j && std::fabs(loops[k].area) > std::fabs(loops[j].area) && smallerParent(loops, j, k) &&
                    inLoop(tx, ty, rings[k]))
                    loops[j].parent = n;
            }
        }
        stage = "ParentPolys b3";
        std::vector<std::vector<std::size_t>> children(rings.size());
        for (std::size_t c = 0; c < rings.size(); ++c)
            if (loops[c].parent >= 0) {
                loops[static_cast<std::size_t>(loops[c].parent)].isIsland = true;
                children[static_cast<std::size_t>(loops[c].parent)].push_back(c);
            }
        stage = "ParentPolys c";
        for (std::size_t r = 0; r < rings.size(); ++r) {
            if (loops[r].parent >= 0 && !loops[r].isIsland && !saveInnerIslands) continue;
            stage = "ParentPolys d";
            // Copied, not moved, since a ring can be the hole of one polygon and the outer ring of
            // another.
            TpolyXyValues polygon{rings[r]};
            if (loops[r].area < 0) reverseRing(polygon[0]);
            for (const std::size_t c : children[r]) {
                polygon.push_back(rings[c]);
                if (loops[c].area > 0) reverseRing(polygon.back());
            }
            stage = "ParentPolys e";
            polys.push_back(std::move(polygon));
        }
    } catch (const std::exception&) {
        reportError(*this, stage);
    }
}

void TlineMan::ParentPolys(TpolyXyView xy, TpolyPolyXYvalues& polys) { ParentPolys(xy, polys, true); }
