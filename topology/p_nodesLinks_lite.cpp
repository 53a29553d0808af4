// The light link topology: life cycle, nodes and spokes, the four builders and the edits.
// Face tracing is in p_nodesLinks_lite_faces.cpp, the output into object arrays in
// p_nodesLinks_lite_save.cpp.
#include "topology/p_nodesLinks_lite.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_nodesLinks_grid.h"

namespace {

// The direction from one point to another: clockwise from +y, 0..2pi; pi/2 for no length.
double bearingOf(const xyrec& from, const xyrec& to) { return trig->in2pi(trig->arcTan(to.x - from.x, to.y - from.y)); }

// The one check between raw input and the builders. A NaN compares false with everything, so it
// would slip through the range and tolerance tests further down instead of failing there.
bool finite(TpolyXyView parts) {
    for (const Txyvalues& part : parts)
        for (const xyrec& p : part)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The upper bound of the polygon builders' tolerance. With a divisor of 10,000 it takes over once
// the larger side of the extent exceeds 100 units, with 1,000,000 once it exceeds 10,000.
constexpr double kMaxPolygonTolerance = 0.01;

// The extent of the objects' boxes (what g's bounds are once updated); false for none.
bool objectExtent(const TgobArray& g, double& x1, double& y1, double& x2, double& y2) {
    bool any = false;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        if (ob.xy.empty()) continue;
        // The first box is taken as it is. Merging it with the callers' initial zeros would
        // stretch the extent to the origin.
        x1 = any ? std::min(x1, ob.x1) : ob.x1;
        y1 = any ? std::min(y1, ob.y1) : ob.y1;
        x2 = any ? std::max(x2, ob.x2) : ob.x2;
        y2 = any ? std::max(y2, ob.y2) : ob.y2;
        any = true;
    }
    return any;
}

// The boxes of g's objects, item i object i.
TboxTree objectTree(const TgobArray& g) {
    TboxTree tree;
    // Objects without points are added too. Skipping one would shift the item numbers, and the
    // builders use a search result directly as an object index.
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        tree.add(ob.x1, ob.y1, ob.x2, ob.y2);
    }
    tree.finish();
    return tree;
}

std::size_t pointCount(const TgobArray& g) {
    std::size_t n = 0;
    for (int i = 0; i < g.getcount(); ++i)
        for (const Txyvalues& part : g.getItem(i)->xy) n += part.size();
    return n;
}

}  // namespace

// --- links, nodes and spokes ---

void TlinkLite::setxy(Txyvalues points) {
    xy = std::move(points);
    updateBounds();
}

void TlinkLite::updateBounds() {
    if (xy.empty()) return;
    minx = maxx = xy[0].x;
    miny = maxy = xy[0].y;
    sharedToolbox().bounds(minx, miny, maxx, maxy, xy);
}

void TnodeLite::add(TlinkLite* link, bool goingForward) {
    const Txyvalues& xy = link->xy;
    const std::size_t n = xy.size();
    double bearing = bearingOf({}, {});
    // Both cases measure away from the node, so a finish spoke looks back along the last segment.
    // For (0,0) (0,5) (5,5) the start spoke has bearing 0 and the finish spoke 3pi/2.
    if (n >= 2) bearing = goingForward ? bearingOf(xy[0], xy[1]) : bearingOf(xy[n - 1], xy[n - 2]);
    // The list stays sorted by inserting in place. With bearings 0.5 and 2.0 present, a new 2.0
    // lands at position 1, and one greater than both goes to the end.
    const auto at =
        std::find_if(spokes.begin(), spokes.end(), [bearing](const TspokeLite& s) { return s.bearing >= bearing; });
    spokes.insert(at, {link, bearing, goingForward});
}

// Link and direction must both match, because a link that starts and finishes at the same node has
// two spokes there.
int TnodeLite::spokeOf(const TlinkLite* link, bool goingForward) const {
    for (int k = static_cast<int>(spokes.size()); k-- > 0;)
        if (spokes[static_cast<std::size_t>(k)].link == link &&
            spokes[static_cast<std::size_t>(k)].goingForward == goingForward)
            return k;
    return -1;
}

// One call with the link's start takes it off both ends: this node drops its spoke, then calls
// Delete on the node at the other end. The link itself is not freed; that is left to the owner of
// the links list.
void TnodeLite::Delete(TlinkLite* link, bool goingForward) {
    const int k = spokeOf(link, goingForward);
    if (k < 0) {
        reportWarning("TnodeList delete spoke - no");
        return;
    }
    spokes.erase(spokes.begin() + k);
    if (link->start == this) {
        // The pointer is cleared before the other node is called. That node finds no start to go
        // back to, which ends the mutual calls.
        link->start = nullptr;
        if (link->finish) link->finish->Delete(link, false);
    }
    if (link->finish == this) {
        link->finish = nullptr;
        if (link->start) link->start->Delete(link, true);
    }
}

// --- life cycle ---

TlinksLite::TlinksLite() : ftolerance(trig->equality) {}

TlinksLite::~TlinksLite() { clear(); }

void TlinksLite::clear() {
    links.clear();
    nodes.clear();
    captions.clear();
    seeds.clear();
    levelNames.clear();
}

// Creates the missing arrays up to the level. They are held by pointer, so references handed out
// earlier survive the growth of the list. The level must not be negative, as the cast would turn
// it into a huge count; levelPolys checks this for its callers.
TgobArray& TlinksLite::levelArray(int level) {
    while (polys.size() <= static_cast<std::size_t>(level)) polys.push_back(std::make_unique<TgobArray>());
    return *polys[static_cast<std::size_t>(level)];
}

TgobArray* TlinksLite::levelPolys(int level) {
    if (level < 0 || level > fmaxLevel) return nullptr;
    return &levelArray(level);
}

// --- building ---

bool TlinksLite::beginBuild(const TgobArray& g) {
    clear();
    for (int i = 0; i < g.getcount(); ++i)
        if (!finite(g.getItem(i)->xy)) {
            setErr("coordinates that are not numbers");
            return false;
        }
    return true;
}

// An extent of 50 by 30 with divisor 10,000 gives 0.005; one 300 wide would give 0.03 and is held
// at 0.01. Without any object that has parts the extent is zero, and so is the tolerance.
void TlinksLite::setToleranceFor(const TgobArray& g, double divisor) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    objectExtent(g, x1, y1, x2, y2);
    ftolerance = std::min(std::max(x2 - x1, y2 - y1) / divisor, kMaxPolygonTolerance);
}

// The grid receives ftolerance here, so a builder must settle the tolerance first. Nodes that
// already exist are entered as well, so that link ends snap to them instead of making a second
// node in the same place.
void TlinksLite::startBuild(double x1, double y1, double x2, double y2, std::size_t ends) {
    grid = std::make_unique<TnodeGrid>(x1, y1, x2, y2, ends + nodes.size(), ftolerance);
    for (const auto& node : nodes) grid->add(*node);
}

// The grid exists only between startBuild and endBuild. FindNode, and with it attach and
// splitLink, uses it without a check and must not be called outside that span.
void TlinksLite::endBuild() { grid.reset(); }

TnodeLite* TlinksLite::FindNode(xyrec& p) {
    if (TnodeLite* found = grid->find(p)) {
        // The caller's point is moved onto the node, so links meeting here share exactly the same
        // coordinates and not merely close ones.
        p = {found->x, found->y};
        return found;
    }
    nodes.push_back(std::make_unique<TnodeLite>(p.x, p.y));
    grid->add(*nodes.back());
    return nodes.back().get();
}

// Needs at least one point, since the first and last are read at once. The builders pass at least
// two, which gives the spokes a direction.
TlinkLite* TlinksLite::attach(Txyvalues xy) {
    links.push_back(std::make_unique<TlinkLite>());
    TlinkLite* link = links.back().get();
    link->xy = std::move(xy);
    // The end is snapped before its spoke is added, so the spoke's bearing is measured from the
    // node's own position.
    link->start = FindNode(link->xy.front());
    link->start->add(link, true);
    link->finish = FindNode(link->xy.back());
    link->finish->add(link, false);
    // The box is computed last because snapping may have moved either end.
    link->updateBounds();
    return link;
}

void TlinksLite::MakeFromLines(TgobArray& g) {
    if (!beginBuild(g)) return;
    ftolerance = trig->equality;
    // Comes after the clearing and before startBuild, so nodes the handler puts into the list are
    // kept and indexed, and line ends within the tolerance snap to them.
    if (onNeedNodes) onNeedNodes(this);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    objectExtent(g, x1, y1, x2, y2);
    startBuild(x1, y1, x2, y2, 2 * static_cast<std::size_t>(g.getcount()));
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        // Other object types, further parts of a line, and parts of fewer than two points make no
        // link.
        if (ob.obType() == 2 && !ob.xy.empty() && ob.xy[0].size() >= 2) attach(ob.xy[0]);
    }
    endBuild();
}

void TlinksLite::MakeFromLines(TpolyXyValues& lines) {
    clear();
    if (!finite(lines)) {
        setErr("coordinates that are not numbers");
        return;
    }
    ftolerance = trig->equality;
    const TlineMan& man = sharedToolbox();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (Txyvalues& chain : lines) {
        // Merging can leave a single point. Such a chain still counts towards the extent but is
        // passed over when the links are made.
        man.eliminateDuplicates(chain);
        if (chain.empty()) continue;
        double a = 0, b = 0, c = 0, d = 0;  // bounds gives the chain's own box
        man.bounds(a, b, c, d, chain);
        x1 = any ? std::min(x1, a) : a;
        y1 = any ? std::min(y1, b) : b;
        x2 = any ? std::max(x2, c) : c;
        y2 = any ? std::max(y2, d) : d;
        any = true;
    }
    startBuild(x1, y1, x2, y2, 2 * lines.size());
    for (const Txyvalues& chain : lines)
        if (chain.size() >= 2) attach(chain);
    endBuild();
}

// For each polygon the neighbour along every ring segment is found first, then runs of segments
// with the same neighbour become links. Shared runs are made once, by the polygon with the lower
// index, which gets the right side while the neighbour gets the left. Boundaries need not have
// matching vertices, as segments are tested by position.
void TlinksLite::MakeFromPolys(TgobArray& g) {
    if (!beginBuild(g)) return;
    // clear leaves the indices of the previous build in place, so the polygon builders empty the
    // list themselves.
    indices.clear();
    setToleranceFor(g, 10000);
    // Must follow setToleranceFor, since it puts the new tolerance into trig.equality. The value
    // found there comes back when the method returns.
    const TequalityGuard guard(ftolerance);
    TlineMan& man = sharedToolbox();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    objectExtent(g, x1, y1, x2, y2);
    startBuild(x1, y1, x2, y2, pointCount(g) / 4 + 1);
    const TboxTree tree = objectTree(g);
    TiList near;
    for (int t = 0; t < g.getcount(); ++t) {
        Tgob& ob = *g.getItem(t);
        if (ob.obType() != 6) continue;
        indices.push_back(t);
        if (!ob.caption().empty()) {
            g.getseed(ob);
            seeds.push_back({ob.seedx(), ob.seedy(), ob.caption()});
        }
        tree.search(ob.x1, ob.y1, ob.x2, ob.y2, near);
        for (Txyvalues& part : ob.xy) {
            const std::size_t n = part.size();
            // A part without a segment has nothing to link, and the last run below reads ids[n -
            // 2], which needs at least two points.
            if (n < 2) continue;
            // Entry k belongs to the segment from point k to point k + 1, hence one entry fewer
            // than points; -1 stands for no neighbour.
            TiList ids(n - 1, -1);
            for (const std::int32_t b : near) {
                const Tgob& other = *g.getItem(b);
                // Neighbours before t are tested as well as those after it. Their segments must be
                // recognised here so that closeRun can leave them out.
                if (b == t || other.obType() != 6) continue;
                for (std::size_t k = 0; k + 1 < n; ++k) {
                    // The first neighbour found keeps the segment; later candidates do not replace
                    // it.
                    if (ids[k] != -1) continue;
                    const double mx = (part[k].x + part[k + 1].x) / 2, my = (part[k].y + part[k + 1].y) / 2;
                    // A cheap rejection before the walk along the other boundary. The box is grown
                    // by the tolerance because a shared segment may lie that far outside it.
                    if (!trig->inBox(mx, my, other.x1 - ftolerance, other.y1 - ftolerance, other.x2 + ftolerance,
                                     other.y2 + ftolerance))
                        continue;
                    int vertex = 0;
                    double u = 0;
                    // Along the other boundary: its middle and both its ends lie on it (a
                    // segment crossing it at the middle is not shared).
                    const auto on = [&](const Txyvalues& otherPart, double x, double y) {
                        return man.PointOnLine(x, y, otherPart, vertex, u);
                    };
                    for (const Txyvalues& otherPart : other.xy)
                        if (on(otherPart, mx, my) && on(otherPart, part[k].x, part[k].y) &&
                            on(otherPart, part[k + 1].x, part[k + 1].y)) {
                            ids[k] = b;
                            break;
                        }
                }
            }
            // Runs of equal id: from point 0, closed where the id changes and at the end.
            const auto closeRun = [&](std::size_t from, std::size_t to, std::int32_t id) {
                if (id != -1 && id < t) return;  // that polygon made the link
                TlinkLite* link = attach(Txyvalues(part.begin() + static_cast<std::ptrdiff_t>(from),
                                                   part.begin() + static_cast<std::ptrdiff_t>(to) + 1));
                link->rightid = t;
                link->leftid = id;
                // The snapped end goes back into the ring, so the next run starts from the node's
                // exact position and polygons handled later are compared with the adjusted
                // outline.
                part[to] = link->xy.back();
            };
            std::size_t from = 0;
            // With ids -1 -1 3 3 on five points, the change at k = 2 closes points 0 to 2 without
            // a neighbour, and the call after the loop closes points 2 to 4 along polygon 3. Point
            // 0 of a ring thus ends a link even in the middle of a boundary.
            for (std::size_t k = 1; k + 1 < n; ++k)
                if (ids[k] != ids[k - 1]) {
                    closeRun(from, k, ids[k - 1]);
                    from = k;
                }
            closeRun(from, n - 1, ids[n - 2]);
        }
    }
    // Waits until the links of all polygons exist, because a corner may touch one made much later,
    // and runs before endBuild because it needs the grid.
    splitAtTouchingCorners();
    endBuild();
}

// Shared segments are found by equal end points in opposite order, which is why the vertices must
// be identical. Matching is completed for all objects before any link is made, so an Escape during
// it leaves no links and does not touch the face arrays, while seeds and indices are already
// filled.
void TlinksLite::MakeFromPolys2(TgobArray& g) {
    if (!beginBuild(g)) return;
    indices.clear();
    setToleranceFor(g, 1000000);
    const TequalityGuard guard(ftolerance);
    const int count = g.getcount();
    // Segment s of part p of object i is shared with object ids[i][p][s]; -1 none yet.
    std::vector<TpolyIlist> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Tgob& ob = *g.getItem(i);
        // The table mirrors the parts, one entry per segment. An empty part is handled apart
        // because its size less one would wrap round to a huge count.
        for (const Txyvalues& part : ob.xy)
            ids[static_cast<std::size_t>(i)].emplace_back(part.empty() ? 0 : part.size() - 1, -1);
        indices.push_back(i);
        if (!ob.caption().empty()) {
            g.getseed(ob);
            seeds.push_back({ob.seedx(), ob.seedy(), ob.caption()});
        }
    }
    const TboxTree tree = objectTree(g);
    const Ttrig& tr = *trig;
    const double tol = ftolerance;
    TiList near, qSegments, vSegments;
    bool aborted = false;
    int reported = -1;
    // The last object needs no turn of its own, since pairs are handled from the lower index and
    // it has no later partner.
    for (int q = 0; q + 1 < count && !aborted; ++q) {
        if (os && os->Escape()) {
            aborted = true;
            break;
        }
        if (const int pc = static_cast<int>(std::nearbyint(100.0 * q / count)); os && pc != reported) {
            os->setpercent(pc);
            reported = pc;
        }
        const Tgob& Q = *g.getItem(q);
        tree.search(Q.x1, Q.y1, Q.x2, Q.y2, near);
        for (std::size_t qp = 0; qp < Q.xy.size() && !aborted; ++qp) {
            if (os && os->Escape()) {
                aborted = true;
                break;
            }
            const Txyvalues& a = Q.xy[qp];
            TiList& aIds = ids[static_cast<std::size_t>(q)][qp];
            for (const std::int32_t v : near) {
                // A match writes the ids of both objects, so each pair is visited once only.
                if (v <= q) continue;
                const Tgob& V = *g.getItem(v);
                // Only segments with both ends in both objects' boxes (grown by the tolerance)
                // can be shared.
                const double bx1 = std::max(Q.x1, V.x1) - tol, by1 = std::max(Q.y1, V.y1) - tol;
                const double bx2 = std::min(Q.x2, V.x2) + tol, by2 = std::min(Q.y2, V.y2) + tol;
                const auto inBoth = [&](const xyrec& p) {
                    return p.x >= bx1 && p.x <= bx2 && p.y >= by1 && p.y <= by2;
                };
                qSegments.clear();
                for (std::size_t s = 0; s < aIds.size(); ++s)
                    if (aIds[s] == -1 && inBoth(a[s]) && inBoth(a[s + 1]))
                        qSegments.push_back(static_cast<std::int32_t>(s));
                if (qSegments.empty()) continue;
                for (std::size_t vp = 0; vp < V.xy.size(); ++vp) {
                    const Txyvalues& b = V.xy[vp];
                    TiList& bIds = ids[static_cast<std::size_t>(v)][vp];
                    vSegments.clear();
                    for (std::size_t s = 0; s < bIds.size(); ++s)
                        if (inBoth(b[s]) && inBoth(b[s + 1])) vSegments.push_back(static_cast<std::int32_t>(s));
                    // Segment W of a and w of b match when b runs from a's W + 1 to a's W.
                    const auto match = [&](std::size_t W, std::size_t w) {
                        // Neighbours that both run clockwise pass their common side in opposite
                        // directions. The ids are tested again here because the segment lists were
                        // gathered before the loops below began to fill them.
                        return aIds[W] == -1 && bIds[w] == -1 && tr.equal(b[w], a[W + 1]) && tr.equal(b[w + 1], a[W]);
                    };
                    for (const std::int32_t sW : qSegments)
                        for (const std::int32_t sw : vSegments) {
                            std::size_t W = static_cast<std::size_t>(sW), w = static_cast<std::size_t>(sw);
                            if (!match(W, w)) continue;
                            aIds[W] = v;
                            bIds[w] = q;
                            // Follows the common boundary from the first hit, forwards in a and
                            // backwards in b: after segments 4 and 9 it tries 5 and 8. It stops at
                            // the end of either part; a stretch continuing past a ring's first
                            // point is picked up by the loops around it.
                            while (W + 1 < aIds.size() && w > 0 && match(W + 1, w - 1)) {
                                aIds[++W] = v;
                                bIds[--w] = q;
                            }
                            break;
                        }
                }
            }
        }
    }
    if (!aborted) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        objectExtent(g, x1, y1, x2, y2);
        startBuild(x1, y1, x2, y2, pointCount(g) / 4 + 1);
        makeCoverageLinks(g, ids);
        splitAtTouchingCorners();
        endBuild();
        // Object rings start at arbitrary points, which leaves nodes in the middle of boundaries.
        // They are joined away before the faces are traced.
        DeleteRedundantNodes();
        fmaxLevel = 1;
        levelArray(0).clearObjects();
        // The objects themselves serve as the faces of level 1, so only level 0 is traced. The
        // links between neighbours have level 1 and are ignored there, which leaves the outline of
        // the union.
        levelArray(1).copy(g);
        makepolys(0);
    }
    if (os) os->setpercent(100);
}

// For object 2 with ids -1 5 5 0, points 0 to 1 become a level 0 link without a neighbour and
// points 1 to 3 a level 1 link along object 5. The last segment is left out because object 0 has
// already made it.
void TlinksLite::makeCoverageLinks(const TgobArray& g, const std::vector<TpolyIlist>& ids) {
    for (int q = 0; q < g.getcount(); ++q) {
        const Tgob& Q = *g.getItem(q);
        for (std::size_t p = 0; p < Q.xy.size(); ++p) {
            const Txyvalues& part = Q.xy[p];
            const TiList& partIds = ids[static_cast<std::size_t>(q)][p];
            // -2 means that no run is open. It has to differ from -1, which is a genuine run along
            // no neighbour.
            std::int32_t current = -2;
            Txyvalues run;
            // Ends the open run at the given point, which also becomes the first point of the next
            // run. Without an open run it makes nothing, so it can be called at every change.
            const auto close = [&](const xyrec& at) {
                if (!run.empty()) {
                    run.push_back(at);
                    TlinkLite* link = attach(std::move(run));
                    link->rightid = q;
                    link->leftid = current;
                    link->level = current >= 0 ? 1 : 0;
                }
                run.clear();
                current = -2;
            };
            for (std::size_t s = 0; s < partIds.size(); ++s) {
                const std::int32_t id = partIds[s];
                if (id >= 0 && id < q) {  // the earlier object made the link
                    close(part[s]);
                    continue;
                }
                if (id != current) {
                    close(part[s]);
                    current = id;
                }
                run.push_back(part[s]);
            }
            if (!part.empty()) close(part.back());
        }
    }
}

void TlinksLite::splitAtTouchingCorners() {
    // The inner vertices of the links along no neighbour; those equal to a node or to another
    // such vertex are where the links are split.
    struct Tvertex {
        double x, y;
        std::size_t link, k;
        bool split;
    };
    std::vector<Tvertex> inner;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const TlinkLite& link = *links[i];
        if (link.leftid >= 0) continue;  // a shared boundary passes no other polygon's corner
        // Only inner vertices are collected, as the two ends are nodes already. A vertex lying on
        // a node is marked at once; the others wait for the comparison among themselves.
        for (std::size_t k = 1; k + 1 < link.xy.size(); ++k)
            inner.push_back({link.xy[k].x, link.xy[k].y, i, k, grid->find(link.xy[k]) != nullptr});
    }
    // Sorted by x, each vertex is compared only with those following it within the tolerance, so
    // the inner loop can stop at the first greater distance.
    std::sort(inner.begin(), inner.end(), [](const Tvertex& a, const Tvertex& b) { return a.x < b.x; });
    for (std::size_t a = 0; a < inner.size(); ++a)
        for (std::size_t b = a + 1; b < inner.size() && inner[b].x - inner[a].x <= ftolerance; ++b)
            if (std::fabs(inner[b].y - inner[a].y) <= ftolerance) inner[a].split = inner[b].split = true;
    std::vector<TiList> at(links.size());
    for (const Tvertex& v : inner)
        if (v.split) at[v.link].push_back(static_cast<std::int32_t>(v.k));
    std::vector<std::unique_ptr<TlinkLite>> split;
    split.reserve(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        TlinkLite* link = links[i].get();
        split.push_back(std::move(links[i]));
        // The cuts must run from start to finish, but the sort by x has mixed the vertex numbers.
        std::sort(at[i].begin(), at[i].end());
        std::size_t done = 0;  // vertices of the original link already cut off
        for (const std::int32_t k : at[i]) {
            // After a cut, work continues on the remaining piece, whose numbering starts again at
            // zero. With cuts at 3 and 7, the second is made at 7 - 3 = 4 of the piece that begins
            // at old vertex 3.
            const std::size_t here = static_cast<std::size_t>(k) - done;
            if (trig->equal(link->xy[here], link->xy.front()) || trig->equal(link->xy[here], link->xy.back()))
                continue;  // a piece of no length
            split.push_back(splitLink(*link, here));
            link = split.back().get();
            done = static_cast<std::size_t>(k);
        }
    }
    links = std::move(split);
}

// k must be neither the first nor the last point. Both pieces have at least two points then, and
// their spokes at the new node get a proper bearing.
std::unique_ptr<TlinkLite> TlinksLite::splitLink(TlinkLite& link, std::size_t k) {
    auto rest = std::make_unique<TlinkLite>();
    rest->rightid = link.rightid;
    rest->leftid = link.leftid;
    rest->level = link.level;
    rest->xy.assign(link.xy.begin() + static_cast<std::ptrdiff_t>(k), link.xy.end());
    link.xy.resize(k + 1);
    // FindNode may move the point onto an existing node, so the moved position is copied to the
    // start of the second piece.
    TnodeLite* node = FindNode(link.xy[k]);
    rest->xy[0] = link.xy[k];
    TnodeLite* finish = link.finish;
    // The spoke at the old finish is handed over in place. The last segment is unchanged, so its
    // bearing and order still hold, whereas Delete would also take the link off its start node.
    finish->spokes[static_cast<std::size_t>(finish->spokeOf(&link, false))].link = rest.get();
    rest->finish = finish;
    link.finish = node;
    node->add(&link, false);
    rest->start = node;
    node->add(rest.get(), true);
    link.updateBounds();
    rest->updateBounds();
    return rest;
}

// --- editing ---

void TlinksLite::deleteLink(TlinkLite* link) {
    // The list is searched by address, so the pointer is not followed until it is known to belong
    // to this topology.
    const auto at = std::find_if(links.begin(), links.end(), [link](const auto& l) { return l.get() == link; });
    if (at == links.end()) return;
    // Composed beforehand, because the link is gone after the erase and could no longer be
    // described in the report.
    const std::string where =
        std::to_string(links.size()) + " " + std::to_string(at - links.begin()) + " " + std::to_string(link->xy.size());
    // Tells in the report how far the removal got: a while detaching, b while freeing.
    char stage = 'a';
    try {
        if (link->start) link->start->Delete(link, true);
        if (link->finish) link->finish->Delete(link, false);
        stage = 'b';
        // Follows the detaching, as the nodes' spokes would otherwise point to a freed link.
        links.erase(at);
        stage = 'c';
    } catch (const std::exception&) {
        reportError(*this, "deleteLink " + std::string(1, stage) + " " + where);
    }
}

// Works in place and only notes the links and nodes to remove. They stay allocated until the loop
// ends, so positions and pointers remain valid while further nodes are joined.
void TlinksLite::DeleteRedundantNodes() {
    const TequalityGuard guard(ftolerance);
    std::vector<const TlinkLite*> goneLinks;
    std::vector<const TnodeLite*> goneNodes;
    for (std::size_t i = nodes.size(); i-- > 0;) {
        TnodeLite& node = *nodes[i];
        if (node.spokes.size() != 2) continue;
        const TspokeLite& s0 = node.spokes[0];
        const TspokeLite& s1 = node.spokes[1];
        // Two links that both start or both finish here do not form one chain in a single
        // direction, and a link meeting itself is a closed ring that needs its node.
        if (s0.goingForward == s1.goingForward || s0.link == s1.link) continue;
        TlinkLite* a = s0.goingForward ? s1.link : s0.link;  // ends here
        TlinkLite* b = s0.goingForward ? s0.link : s1.link;  // starts here
        TnodeLite* far = b->finish;
        const int farSpoke = far ? far->spokeOf(b, false) : -1;
        bool joined = farSpoke >= 0;
        if (joined) try {
                // b's first point is left out because it equals a's last. Nothing has been
                // relinked yet, so if memory runs out the node can simply be kept.
                a->xy.insert(a->xy.end(), b->xy.begin() + 1, b->xy.end());
            } catch (const std::bad_alloc&) {
                joined = false;
            }
        if (!joined) {
            reportWarning(numbersText("", {static_cast<double>(i), 0, static_cast<double>(farSpoke),
                                           far ? static_cast<double>(far->spokes.size()) : 0.0}));
            continue;
        }
        a->updateBounds();
        a->finish = far;
        // a takes over b's spoke at the far node, where bearing and order still hold because the
        // final segment is the same. The joined link keeps a's side ids and level; those of b are
        // not compared.
        far->spokes[static_cast<std::size_t>(farSpoke)].link = a;
        b->start = b->finish = nullptr;
        goneLinks.push_back(b);
        goneNodes.push_back(&node);
        node.spokes.clear();
    }
    compactLinks(goneLinks);
    compactNodes(goneNodes);
}

void TlinksLite::DeleteDangles() {
    const TequalityGuard guard(ftolerance);
    // Removing a link can leave the next node of the chain with one spoke. If that node has a
    // lower index it is handled in the same pass, otherwise in the next, so passes repeat until
    // one deletes nothing.
    for (bool deleted = true; deleted && !nodes.empty();) {
        deleted = false;
        std::vector<const TlinkLite*> goneLinks;
        std::vector<const TnodeLite*> goneNodes;
        for (std::size_t i = nodes.size(); i-- > 0;) {
            TnodeLite& node = *nodes[i];
            if (node.spokes.size() == 1) {
                TlinkLite* link = node.spokes[0].link;
                // Delete at the start normally detaches the finish too, so the next line then
                // finds no node and does nothing.
                if (link->start) link->start->Delete(link, true);
                if (link->finish) link->finish->Delete(link, false);
                goneLinks.push_back(link);
                deleted = true;
            }
            // Also true for the node whose only link has just gone. A node emptied after its turn
            // in this pass is collected in the following one, which is certain to run because a
            // link was deleted.
            if (node.spokes.empty()) goneNodes.push_back(&node);
        }
        compactLinks(goneLinks);
        compactNodes(goneNodes);
    }
}

// Frees the marked links in one sweep, looking each address up in a sorted copy. Spokes must no
// longer refer to them by now.
void TlinksLite::compactLinks(const std::vector<const TlinkLite*>& gone) {
    if (gone.empty()) return;
    std::vector<const TlinkLite*> sorted = gone;
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(links, [&](const auto& l) { return std::binary_search(sorted.begin(), sorted.end(), l.get()); });
}

// The nodes are freed here, so no link may still have one of them as its start or finish.
void TlinksLite::compactNodes(const std::vector<const TnodeLite*>& gone) {
    if (gone.empty()) return;
    std::vector<const TnodeLite*> sorted = gone;
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(nodes, [&](const auto& n) { return std::binary_search(sorted.begin(), sorted.end(), n.get()); });
}

int TlinksLite::hitLink(double x, double y, double snap) {
    const TequalityGuard guard(ftolerance);
    TlineMan& man = sharedToolbox();
    int vertex = 0;
    double u = 0;
    // List order decides, so an earlier link within snap wins over a nearer one further on. The
    // result is a position in links and is out of date once links are removed or split.
    for (std::size_t i = 0; i < links.size(); ++i)
        if (man.PointOnLine(x, y, snap, links[i]->xy, vertex, u)) return static_cast<int>(i);
    return -1;
}
