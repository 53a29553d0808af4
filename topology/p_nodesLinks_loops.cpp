// The node-link topology's loops: tracing each side of every enabled link, nesting the
// islands, rings of loops and the point-in-loop test.
//
// A walk keeps its face on its right: at a node it takes the entry before the one it
// arrived by (entries run clockwise), skipping disabled links. A walk takes each link side
// at most once, so it closes within twice the number of links; one that does not is counted
// and reported.
#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_nodesLinks.h"

namespace {

// Island rings whose area against their loop's lies outside this range make no hole.
constexpr double kLeastHoleRatio = 0.0000000000001;
constexpr double kMostHoleRatio = 0.99999;

}  // namespace

void TnodesAndLinks::RemakeLoops() {
    currentWaitCaption = "Making loops";
    // The links point into loops without owning them, so left and right must be reset along with
    // it; otherwise they would dangle, and newloop would take those sides for traced.
    if (!loops.empty()) {
        loops.clear();
        for (std::size_t i = 0; i < links.size(); ++i) {
            Tlink& link = *links[i];
            link.left = link.right = nullptr;
            link.status = 0;
            link.id = static_cast<std::int32_t>(i);
        }
    }
    ffailedWalks = 0;
    lastPercent = -1;
    for (std::size_t n = 0; n < links.size(); ++n) {
        Tlink* link = links[n].get();
        if (!link->enabled) continue;
        progress(static_cast<double>(n) * 100 / static_cast<double>(links.size()));
        newloop(link, true);
        newloop(link, false);
    }
    if (ffailedWalks > 0) reportWarning("Nodes and links error\r" + std::to_string(ffailedWalks));
    RemakePolys();
}

// Returns false, with next untouched, when the arrival entry is missing or no entry is enabled.
// The arrival entry is tried last, so a dead end sends the walk back along the same link.
bool TnodesAndLinks::getNextLink(const Tnode& nd, const Tlink* link, bool forward, linkrec& next) const {
    const std::size_t n = nd.links.size();
    std::size_t k = n;
    for (std::size_t j = 0; j < n; ++j)
        if (nd.links[j].link == link && nd.links[j].goingforward != forward) {
            k = j;
            break;
        }
    if (k == n) return false;
    for (std::size_t step = 0; step < n; ++step) {
        k = k == 0 ? n - 1 : k - 1;
        if (nd.links[k].link->enabled) {
            next = nd.links[k];
            return true;
        }
    }
    return false;
}

// The first loop to take a side keeps it. The pointer stays good while loops grows, because each
// Tloop is held by its own unique_ptr.
void TnodesAndLinks::addLinkToLoop(Tloop& loop, Tlink* link, bool goingforward) {
    loop.links.push_back({link, goingforward});
    Tloop*& side = goingforward ? link->right : link->left;
    if (!side) side = &loop;
    // A link walked both ways adds its area and takes it off again, so a dangling link leaves the
    // sum as it was.
    loop.area += goingforward ? link->area : -link->area;
    if (loop.links.size() == 1) {
        loop.minx = link->minx;
        loop.miny = link->miny;
        loop.maxx = link->maxx;
        loop.maxy = link->maxy;
        return;
    }
    loop.minx = std::min(loop.minx, link->minx);
    loop.miny = std::min(loop.miny, link->miny);
    loop.maxx = std::max(loop.maxx, link->maxx);
    loop.maxy = std::max(loop.maxy, link->maxy);
}

// Does nothing if the side already belongs to a loop, so the two calls per link in RemakeLoops
// don't trace the same loop again from each of its links.
void TnodesAndLinks::newloop(Tlink* link, bool righthand) {
    if (!link->enabled || (righthand ? link->right : link->left)) return;
    loops.push_back(std::make_unique<Tloop>());
    Tloop& loop = *loops.back();
    loop.index = static_cast<std::uint32_t>(loops.size() - 1);
    addLinkToLoop(loop, link, righthand);
    const std::size_t bound = 2 * links.size();
    linkrec next;
    const Tnode* at = righthand ? link->finish : link->start;
    bool found = at && getNextLink(*at, link, righthand, next);
    std::size_t added = 0;
    // With 4 links at most 8 passages are added. found is tested first, since next holds no new
    // result after a failed search.
    while (found && !(next.link == link && next.goingforward == righthand) && added < bound) {
        addLinkToLoop(loop, next.link, next.goingforward);
        ++added;
        at = next.goingforward ? next.link->finish : next.link->start;
        const Tlink* arriving = next.link;
        const bool forward = next.goingforward;
        found = at && getNextLink(*at, arriving, forward, next);
    }
    if (!found || !(next.link == link && next.goingforward == righthand)) ++ffailedWalks;
    // A loop of zero area isn't an island, so RemakePolys numbers it like a face.
    loop.isIsland = loop.area < 0;
}

// Flips inside at each edge that lies above the point. For the edge (0,0)-(10,10) and x 4 the edge
// is at height 4, so y 2 flips and y 6 doesn't. A link walked both ways flips twice and cancels
// out.
bool TnodesAndLinks::inLoop(double x, double y, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= loops.size()) return false;
    const Tloop& loop = *loops[static_cast<std::size_t>(index)];
    if (!trig->inBox(x, y, loop.minx, loop.miny, loop.maxx, loop.maxy)) return false;
    bool inside = false;
    for (const linkrec& e : loop.links) {
        const Txyvalues& xy = e.link->xy;
        for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
            const xyrec& a = xy[i];
            const xyrec& b = xy[i + 1];
            if (a.x == b.x) continue;
            // An edge includes its lower x but not its upper, so a vertex where two edges run on
            // in x counts once. Vertical edges are skipped above, which keeps the division below
            // from dividing by zero.
            if (!((a.x <= x && x < b.x) || (b.x <= x && x < a.x))) continue;
            const double at = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            if (y < at) inside = !inside;
        }
    }
    return inside;
}

// Numbers the loops that aren't islands from 1 and hangs each island under the smallest loop found
// around it. The box numbers in the tree are positions in loops, so every loop is added, islands
// too.
void TnodesAndLinks::RemakePolys() {
    for (const auto& loop : loops) {
        loop->parent = nullptr;
        loop->child.clear();
    }
    TboxTree tree;
    for (const auto& loop : loops) tree.add(loop->minx, loop->miny, loop->maxx, loop->maxy);
    tree.finish();
    std::int32_t faces = 0;
    TiList near;
    for (std::size_t n = 0; n < loops.size(); ++n) {
        Tloop& p = *loops[n];
        if (!p.isIsland) {
            p.fid = ++faces;
            continue;
        }
        const Txyvalues& first = p.links.front().link->xy;
        if (first.size() < 2) continue;
        const double mx = (first[0].x + first[1].x) / 2, my = (first[0].y + first[1].y) / 2;
        const double least = std::fabs(p.area);
        tree.search(p.minx, p.miny, p.maxx, p.maxy, near);
        Tloop* best = nullptr;
        for (const std::int32_t i : near) {
            Tloop& c = *loops[static_cast<std::size_t>(i)];
            // least is never negative, so an island, with its negative area, can't become a
            // parent.
            if (&c == &p || !(c.area > least)) continue;
            // The strict test rules out a loop with the same box, such as the face on the inner
            // side of the island's own outline.
            if (!(p.minx > c.minx && p.miny > c.miny && p.maxx < c.maxx && p.maxy < c.maxy)) continue;
            if (best && !(c.area < best->area)) continue;
            if (inLoop(mx, my, i)) best = &c;
        }
        if (best) {
            p.parent = best;
            best->child.push_back(&p);
        }
    }
}

void TnodesAndLinks::loadLoop(const Tloop& loop, Txyvalues& ring) const {
    ring.clear();
    for (std::size_t k = 0; k < loop.links.size(); ++k) {
        const linkrec& e = loop.links[k];
        if (e.link->xy.empty()) continue;
        // A link that fails to append is reported, and the ring goes on with the rest.
        try {
            util->append(ring, e.link->xy, !e.goingforward);
        } catch (const std::exception&) {
            reportWarning(numbersText("", {static_cast<double>(k), static_cast<double>(loop.links.size()),
                                           static_cast<double>(ring.size()), static_cast<double>(e.link->xy.size()),
                                           e.goingforward ? 1.0 : 0.0}));
        }
    }
    sharedToolbox().eliminateDuplicates(ring);
}

// The first ring is the loop's own outline, each further one a hole. An index out of range gives
// no rings.
void TnodesAndLinks::getPolygon(int loopindex, TpolyXyValues& xy) const {
    xy.clear();
    if (loopindex < 0 || static_cast<std::size_t>(loopindex) >= loops.size()) return;
    const Tloop& loop = *loops[static_cast<std::size_t>(loopindex)];
    xy.emplace_back();
    loadLoop(loop, xy.back());
    for (const Tloop* island : loop.child) {
        // Areas of 200 and -50 give 0.25, which makes a hole; an island of nearly the loop's own
        // size is left out.
        const double r = std::fabs(island->area / loop.area);
        if (!(r > kLeastHoleRatio && r < kMostHoleRatio)) continue;
        xy.emplace_back();
        loadLoop(*island, xy.back());
    }
}
