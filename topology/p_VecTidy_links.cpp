// The vertex tidier's node and link tables, the splitting of crossing links, and the
// boundary chains and polygons made from them.
#include <algorithm>
#include <bit>
#include <memory>

#include "foundation/i_base_log.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_intersect.h"
#include "geometry/i_Geom_prepared.h"
#include "topology/p_VecTidy.h"
#include "topology/p_VecTidy_grid.h"
#include "topology/p_VecTidy_pairs.h"
#include "topology/p_nodesLinks_lite.h"

namespace {

// The room the tables start with.
constexpr std::size_t kTableRoom = 100000;
// A node's count when it holds a crossing made here.
constexpr std::int32_t kCrossingCount = 4;
// The hash tables' slots are fetched this many vertices ahead of their use.
constexpr std::size_t kFetchAhead = 8;
// Passes over the links while chains are assembled.
constexpr int kMaxPasses = 10;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// 0 and -0 are one coordinate, so they hash alike.
std::uint64_t pointHash(double x, double y) {
    return mixBits(std::bit_cast<std::uint64_t>(x + 0.0)) ^ mixBits(std::bit_cast<std::uint64_t>(y + 0.0) + 1);
}

// The extent of the link from node a to node b.
TlinkBox extentOf(const std::vector<Txyi>& xyi, std::uint32_t a, std::uint32_t b) {
    const Txyi& p = xyi[a];
    const Txyi& q = xyi[b];
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

bool boxesMeet(const TlinkBox& p, const TlinkBox& r) { return p.x1 <= r.x2 && r.x1 <= p.x2 && p.y1 <= r.y2 && r.y1 <= p.y2; }

bool within(const TlinkBox& l, const TlinkBox& b) { return l.x1 >= b.x1 && l.y1 >= b.y1 && l.x2 <= b.x2 && l.y2 <= b.y2; }

// No further piece.
constexpr std::uint32_t kNoPiece = 0xFFFFFFFF;

}  // namespace

// --- the tables ---

std::uint32_t TvertexTidy::nodeAt(double x, double y) {
    const auto n = static_cast<std::uint32_t>(xyi.size());
    const std::uint32_t found =
        nodeHash.findOrAdd(pointHash(x, y), [&](std::uint32_t k) { return xyi[k].x == x && xyi[k].y == y; }, n);
    if (found == n) xyi.push_back({x, y, 0, 0, 0});
    return found;
}

std::uint32_t TvertexTidy::linkBetween(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t key = pairKey(a, b);
    const auto k = static_cast<std::uint32_t>(lnk.size());
    const std::uint32_t found =
        linkHash.findOrAdd(mixBits(key), [&](std::uint32_t e) { return pairKey(lnk[e].a, lnk[e].b) == key; }, k);
    if (found != k) return found;
    lnk.push_back({a, b, false});
    ++xyi[a].i;
    ++xyi[b].i;
    return k;
}

// Only pairs that more than one link joins keep a list; the table holds each pair's first.
void TvertexTidy::forgetLink(std::uint32_t k) {
    const std::uint64_t key = pairKey(lnk[k].a, lnk[k].b);
    const auto same = [&](std::uint32_t e) { return pairKey(lnk[e].a, lnk[e].b) == key; };
    const auto shared = sharedPairs.find(key);
    if (shared == sharedPairs.end()) {
        linkHash.erase(mixBits(key), same);
        return;
    }
    std::erase(shared->second, k);
    linkHash.replace(mixBits(key), same, shared->second.front());
    if (shared->second.size() == 1) sharedPairs.erase(shared);
}

void TvertexTidy::rememberLink(std::uint32_t k) {
    const std::uint64_t key = pairKey(lnk[k].a, lnk[k].b);
    const auto same = [&](std::uint32_t e) { return pairKey(lnk[e].a, lnk[e].b) == key; };
    const std::uint32_t first = linkHash.find(mixBits(key), same);
    if (first == TindexTable::none) {
        linkHash.insert(mixBits(key), k);
        return;
    }
    std::vector<std::uint32_t>& links = sharedPairs[key];
    if (links.empty()) links.push_back(first);
    links.insert(std::lower_bound(links.begin(), links.end(), k), k);
    linkHash.replace(mixBits(key), same, links.front());
}

void TvertexTidy::initLinks() {
    phase("Finding intersections");
    xyi.clear();
    lnk.clear();
    sharedPairs.clear();
    std::size_t vertices = 0;
    for (int i = 0; fg && i < fg->getcount(); ++i)
        for (const Txyvalues& ring : fg->getItem(i)->xy) vertices += ring.size();
    nodeHash.clear(vertices);
    linkHash.clear(vertices);
    xyi.reserve(std::max(kTableRoom, vertices));
    lnk.reserve(std::max(kTableRoom, vertices));
    built = true;
    const int n = fg && finite ? fg->getcount() : 0;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < n; ++i) {
        progress(i, n, 0, 20);
        // A ring's nodes, then its links, each table's slot fetched some steps ahead.
        for (const Txyvalues& ring : fg->getItem(i)->xy) {
            const std::size_t count = ring.size();
            if (count < 2) continue;
            ids.resize(count);
            for (std::size_t s = 0; s < count; ++s) {
                if (s + kFetchAhead < count) nodeHash.prefetch(pointHash(ring[s + kFetchAhead].x, ring[s + kFetchAhead].y));
                ids[s] = nodeAt(ring[s].x, ring[s].y);
            }
            for (std::size_t s = 1; s < count; ++s) {
                if (s + kFetchAhead < count) linkHash.prefetch(mixBits(pairKey(ids[s + kFetchAhead - 1], ids[s + kFetchAhead])));
                if (ids[s] != ids[s - 1]) linkBetween(ids[s - 1], ids[s]);
            }
        }
    }
    splitCrossings();
    endPhase();
}

// Every link is tested against each later link present when its turn begins: the pieces of
// the links of the table's first state whose extent meets the link's (a piece lies within
// the extent of the link it came from). Those links' meeting pairs are found once, through
// runs of them (meetingLinks); a link that has grown past its first extent by a rounding of a
// crossing looks its candidates up in a grid over the first extents.
void TvertexTidy::splitCrossings() {
    if (lnk.empty()) return;
    const auto firstCount = static_cast<std::uint32_t>(lnk.size());
    // By link of the first state, its end then (its start stays as its pieces are cut off).
    std::vector<std::uint32_t> firstEnd(firstCount);
    for (std::uint32_t k = 0; k < firstCount; ++k) firstEnd[k] = lnk[k].b;
    const auto firstExtent = [&](std::uint32_t k) { return extentOf(xyi, lnk[k].a, firstEnd[k]); };
    const TlinkPartners meeting = meetingLinks(xyi, lnk);
    std::unique_ptr<TfixedBoxGrid> grid;  // made when a link first outgrows its extent
    // By link: the next piece of the link of the first state it is a piece of (the pieces
    // after that link itself, newest first); by piece made: that link.
    std::vector<std::uint32_t> nextPiece(firstCount, kNoPiece), pieceOrigin;
    nextPiece.reserve(lnk.capacity());
    pieceOrigin.reserve(lnk.capacity() - firstCount);
    const auto origin = [&](std::uint32_t k) { return k < firstCount ? k : pieceOrigin[k - firstCount]; };
    TlinesIntersect li;
    TiList originals;
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t p = 0; p < lnk.size(); ++p) {
        progress(p, static_cast<double>(lnk.size()), 20, 100);
        const auto present = static_cast<std::uint32_t>(lnk.size());
        const TlinkBox l = extentOf(xyi, lnk[p].a, lnk[p].b);
        const std::uint32_t o = origin(p);
        originals.clear();
        if (within(l, firstExtent(o))) {
            originals.push_back(static_cast<std::int32_t>(o));
            for (std::uint32_t k = meeting.start[o]; k < meeting.start[o + 1]; ++k)
                originals.push_back(static_cast<std::int32_t>(meeting.partners[k]));
        } else {
            if (!grid) {
                grid = std::make_unique<TfixedBoxGrid>();
                for (std::uint32_t k = 0; k < firstCount; ++k) {
                    const TlinkBox b = firstExtent(k);
                    grid->add(b.x1, b.y1, b.x2, b.y2);
                }
                grid->finish();
            }
            grid->search(l.x1, l.y1, l.x2, l.y2, originals);
        }
        candidates.clear();
        for (const std::int32_t c : originals) {
            if (!boxesMeet(firstExtent(static_cast<std::uint32_t>(c)), l)) continue;
            for (std::uint32_t r = static_cast<std::uint32_t>(c); r != kNoPiece; r = nextPiece[r])
                if (r > p && r < present) candidates.push_back(r);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const std::uint32_t r : candidates) {
            const Tlnk& lp = lnk[p];
            const Tlnk& lr = lnk[r];
            if (lp.a == lr.a || lp.a == lr.b || lp.b == lr.a || lp.b == lr.b ||
                !boxesMeet(extentOf(xyi, lp.a, lp.b), extentOf(xyi, lr.a, lr.b)))
                continue;
            li.setx1(xyi[lp.a].x);
            li.sety1(xyi[lp.a].y);
            li.setx2(xyi[lp.b].x);
            li.sety2(xyi[lp.b].y);
            li.setx3(xyi[lr.a].x);
            li.sety3(xyi[lr.a].y);
            li.setx4(xyi[lr.b].x);
            li.sety4(xyi[lr.b].y);
            if (!li.intersects() || li.endtoend()) continue;
            const std::uint32_t node = nodeAt(li.x0(), li.y0());
            bool split = false;
            for (const std::uint32_t k : {p, r}) {
                const std::size_t before = lnk.size();
                if (!splitAt(k, node)) continue;
                split = true;
                if (lnk.size() > before) {
                    const std::uint32_t from = origin(k);
                    pieceOrigin.push_back(from);
                    nextPiece.push_back(nextPiece[from]);
                    nextPiece[from] = static_cast<std::uint32_t>(before);
                }
            }
            if (split) xyi[node].i = kCrossingCount;
        }
    }
}

bool TvertexTidy::splitAt(std::uint32_t k, std::uint32_t n) {
    if (lnk[k].a == n || lnk[k].b == n) return false;
    const std::uint32_t oldEnd = lnk[k].b;
    forgetLink(k);
    lnk[k].b = n;
    rememberLink(k);
    linkBetween(n, oldEnd);
    --xyi[oldEnd].i;
    return true;
}

void TvertexTidy::releaseTables() {
    xyi = {};
    lnk = {};
    nodeHash = {};
    linkHash = {};
    sharedPairs = {};
    built = false;
}

// --- chains ---

void TvertexTidy::SaveAsLines(TpolyXyValues& lines) {
    if (!built) initLinks();
    lines.clear();
    phase("Assembling boundaries");
    // The links at each node, in table order.
    std::vector<std::uint32_t> firstAt(xyi.size() + 1), linksAt(2 * lnk.size());
    for (const Tlnk& link : lnk) {
        ++firstAt[link.a + 1];
        ++firstAt[link.b + 1];
    }
    for (std::size_t i = 1; i < firstAt.size(); ++i) firstAt[i] += firstAt[i - 1];
    std::vector<std::uint32_t> fill(firstAt.begin(), firstAt.end() - 1);
    for (std::uint32_t k = 0; k < lnk.size(); ++k) {
        lnk[k].used = false;
        linksAt[fill[lnk[k].a]++] = k;
        linksAt[fill[lnk[k].b]++] = k;
    }
    int passes = 0;
    bool started = false;
    while (passes < kMaxPasses && (passes < 2 || started)) {
        started = false;
        for (std::uint32_t k = 0; k < lnk.size(); ++k) {
            progress(k, static_cast<double>(lnk.size()), 0, 100);
            if (lnk[k].used) continue;
            const Tlnk& link = lnk[k];
            if (passes > 0 || xyi[link.a].i != 2)
                lines.push_back(chainFrom(k, link.a, link.b, firstAt, linksAt));
            else if (xyi[link.b].i != 2)
                lines.push_back(chainFrom(k, link.b, link.a, firstAt, linksAt));
            else
                continue;
            started = true;
        }
        ++passes;
    }
    setpercent(100);
    endPhase();
    log("TvertexTidy saveAsLines finished " + std::to_string(passes));
}

Txyvalues TvertexTidy::chainFrom(std::uint32_t link, std::uint32_t start, std::uint32_t next,
                                 const std::vector<std::uint32_t>& firstAt, const std::vector<std::uint32_t>& linksAt) {
    lnk[link].used = true;
    Txyvalues xy{{xyi[start].x, xyi[start].y}, {xyi[next].x, xyi[next].y}};
    std::uint32_t from = start, at = next;
    while (xyi[at].i == 2) {
        const auto first = linksAt.begin() + firstAt[at], last = linksAt.begin() + firstAt[at + 1];
        const auto onward = std::find_if(first, last, [&](std::uint32_t k) {
            const std::uint32_t other = lnk[k].a == at ? lnk[k].b : lnk[k].a;
            return other != from;
        });
        if (onward == last || lnk[*onward].used) break;
        Tlnk& l = lnk[*onward];
        const std::uint32_t other = l.a == at ? l.b : l.a;
        l.used = true;
        xy.push_back({xyi[other].x, xyi[other].y});
        from = at;
        at = other;
    }
    return xy;
}

// --- polygons ---

void TvertexTidy::SaveAsPolygons(TgobArray& out, bool deleteIfNotInOriginal) {
    // The polygons of the tidied array, taken before out (which may be that array) is cleared.
    std::vector<std::unique_ptr<TpreparedPolygon>> originals;
    TboxTree boxes;
    if (deleteIfNotInOriginal && fg)
        for (int i = 0; i < fg->getcount(); ++i) {
            const Tgob& ob = *fg->getItem(i);
            if (ob.obType() != 6 || ob.xy.empty() || ob.xy[0].empty()) continue;
            double x1 = ob.xy[0][0].x, y1 = ob.xy[0][0].y, x2 = x1, y2 = y1;
            sharedToolbox().bounds(x1, y1, x2, y2, ob.xy);
            originals.push_back(std::make_unique<TpreparedPolygon>(ob.xy));
            boxes.add(x1, y1, x2, y2);
        }
    boxes.finish();
    TpolyXyValues chains;
    SaveAsLines(chains);
    out.clear();
    phase("Assembling polygons");
    {
        TlinksLite net;
        net.onPercent = onPercent;
        net.MakeFromLines(chains);
        const TgobArray& faces = net.allPolys();
        for (int i = 0; i < faces.getcount(); ++i) out.add(6, faces.getItem(i)->xy);
    }
    if (deleteIfNotInOriginal) {
        TiList near;
        for (int i = out.getcount(); i-- > 0;) {
            Tgob& ob = *out.getItem(i);
            out.getseed(ob);
            boxes.search(ob.seedx(), ob.seedy(), ob.seedx(), ob.seedy(), near);
            const bool kept = std::any_of(near.begin(), near.end(), [&](std::int32_t k) {
                return originals[static_cast<std::size_t>(k)]->contains(ob.seedx(), ob.seedy());
            });
            if (!kept) out.Delete(i);
        }
    }
    endPhase();
}
