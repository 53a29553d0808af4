// The node-link topology: building the graph (end check, cutting, nodes, dangles and
// redundant nodes). Loops are traced in p_nodesLinks_loops.cpp.
#include "topology/p_nodesLinks.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "topology/p_nodesLinks_grid.h"

// The nodes by place while they are built.
class TnodesAndLinks::TnodeIndex : public TpointGrid<Tnode> {
public:
    using TpointGrid::TpointGrid;
};

namespace {

// A copy of the end point is inserted into the other chain when it lies this far along a
// segment; nearer, the end moves onto the segment's first vertex.
constexpr double kInsertFraction = 0.000001;

double bearingOf(const xyrec& from, const xyrec& to) { return trig->in2pi(trig->arcTan(to.x - from.x, to.y - from.y)); }

double entryBearing(const linkrec& e) { return e.link->angle(e.goingforward); }

bool finiteChains(TpolyXyView lines) {
    for (const Txyvalues& chain : lines)
        for (const xyrec& p : chain)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The box of every chain of two points or more; false for none.
bool extentOf(TpolyXyView lines, double& x1, double& y1, double& x2, double& y2) {
    bool any = false;
    for (const Txyvalues& chain : lines)
        for (const xyrec& p : chain) {
            x1 = any ? std::min(x1, p.x) : p.x;
            y1 = any ? std::min(y1, p.y) : p.y;
            x2 = any ? std::max(x2, p.x) : p.x;
            y2 = any ? std::max(y2, p.y) : p.y;
            any = true;
        }
    return any;
}

// The chain intersector tests only segments whose boxes come within this of each other.
constexpr double kNearSegments = 0.1;
// The cutting pass fetches a candidate's link and points this many candidates ahead.
constexpr std::size_t kFetchAhead = 2;
// Chains of more segment pairs than this are not tested pair by pair.
constexpr std::size_t kMostPairsTested = 1024;

bool segmentNear(const xyrec& p, const xyrec& q, double x1, double y1, double x2, double y2) {
    return std::max(p.x, q.x) + kNearSegments >= x1 && std::min(p.x, q.x) - kNearSegments <= x2 &&
           std::max(p.y, q.y) + kNearSegments >= y1 && std::min(p.y, q.y) - kNearSegments <= y2;
}

// A segment of the chain comes near the box.
bool nearBox(const Txyvalues& xy, const Tlink& box) {
    for (std::size_t i = 0; i + 1 < xy.size(); ++i)
        if (segmentNear(xy[i], xy[i + 1], box.minx, box.miny, box.maxx, box.maxy)) return true;
    return false;
}

// Whether two links have segments near enough for the intersector to find a crossing.
bool mayCross(const Tlink& a, const Tlink& b) {
    if (!nearBox(a.xy, b) || !nearBox(b.xy, a)) return false;
    if ((a.xy.size() - 1) * (b.xy.size() - 1) > kMostPairsTested) return true;
    for (std::size_t i = 0; i + 1 < a.xy.size(); ++i) {
        const xyrec& p = a.xy[i];
        const xyrec& q = a.xy[i + 1];
        for (std::size_t j = 0; j + 1 < b.xy.size(); ++j)
            if (segmentNear(p, q, std::min(b.xy[j].x, b.xy[j + 1].x), std::min(b.xy[j].y, b.xy[j + 1].y),
                            std::max(b.xy[j].x, b.xy[j + 1].x), std::max(b.xy[j].y, b.xy[j + 1].y)))
                return true;
    }
    return false;
}

// Removes the link's entries from the node.
void dropEntries(Tnode* nd, const Tlink* link) {
    if (!nd) return;
    std::erase_if(nd->links, [link](const linkrec& e) { return e.link == link; });
}

// Removes the marked elements, keeping the order of the others.
template <class T>
void compact(std::vector<std::unique_ptr<T>>& list, const std::vector<char>& gone) {
    std::size_t to = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!gone[i]) list[to++] = std::move(list[i]);
    list.resize(to);
}

}  // namespace

void Tlink::updateBounds() {
    if (xy.empty()) return;
    minx = maxx = xy[0].x;
    miny = maxy = xy[0].y;
    sharedToolbox().bounds(minx, miny, maxx, maxy, xy);
}

TnodesAndLinks::TnodesAndLinks() { sharedToolbox(); }

TnodesAndLinks::~TnodesAndLinks() { clear(); }

void TnodesAndLinks::clear() {
    loops.clear();
    links.clear();
    nodes.clear();
}

double TnodesAndLinks::snap() const { return endSnap == 0 ? trig->equality : endSnap; }

void TnodesAndLinks::progress(double pc) {
    const int rounded = static_cast<int>(std::nearbyint(pc));
    if (rounded == lastPercent) return;
    lastPercent = rounded;
    setpercent(rounded);
}

void TnodesAndLinks::make(TpolyXyValues& lines) {
    clear();
    ffailedWalks = 0;
    if (lines.empty()) return;
    if (!finiteChains(lines)) {
        setErr("coordinates that are not numbers");
        return;
    }
    if (checkends) docheckEnds(lines);
    for (const Txyvalues& chain : lines) {
        if (chain.size() < 2) continue;
        auto link = std::make_unique<Tlink>();
        link->id = link->sourceUid = static_cast<std::int32_t>(links.size());
        link->xy = chain;
        link->updateBounds();
        links.push_back(std::move(link));
    }
    if (checkforcuts) doCuts();
    remakeNodes();
    if (!wantRedundantNodes) removeRedundantNodes();
    if (wantLoops) RemakeLoops();
}

// --- the end check ---

void TnodesAndLinks::docheckEnds(TpolyXyValues& lines) {
    const double s = snap();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!extentOf(lines, x1, y1, x2, y2)) return;
    TlineMan& man = sharedToolbox();
    TboxGrid grid(x1, y1, x2, y2, lines.size(), s);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Txyvalues& chain = lines[i];
        if (chain.size() < 2) continue;
        double a = chain[0].x, b = chain[0].y, c = a, d = b;
        man.bounds(a, b, c, d, chain);
        grid.add(static_cast<std::int32_t>(i), a - s, b - s, c + s, d + s);
    }
    // Chains near a point: each is listed with its box grown by s, widened as it changes, and
    // those whose listed box misses the point are not read.
    const auto near = [&](const xyrec& p, TiList& found) { grid.queryMeeting(p.x, p.y, p.x, p.y, found); };
    TiList candidates, more;
    for (std::size_t pi = 0; pi < lines.size(); ++pi) {
        Txyvalues& p = lines[pi];
        if (p.size() < 2) continue;
        const auto gather = [&] {
            near(p.front(), candidates);
            near(p.back(), more);
            candidates.insert(candidates.end(), more.begin(), more.end());
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        };
        gather();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const std::int32_t ri = candidates[k];
            if (static_cast<std::size_t>(ri) == pi) continue;
            Txyvalues& r = lines[static_cast<std::size_t>(ri)];
            if (r.size() < 2) continue;
            bool changed = false;
            // One end of p against r: inserted into r, or moved onto r's vertex.
            const auto test = [&](bool atStart) {
                xyrec& end = atStart ? p.front() : p.back();
                int v = 0;
                double u = 0;
                try {
                    if (!man.PointOnLine(end.x, end.y, s, r, v, u)) return;
                    if (u > kInsertFraction) {
                        const xyrec copy = end;
                        r.insert(r.begin() + v + 1, copy);
                        grid.add(ri, copy.x - s, copy.y - s, copy.x + s, copy.y + s);
                    } else {
                        end = r[static_cast<std::size_t>(v)];
                        grid.add(static_cast<std::int32_t>(pi), end.x - s, end.y - s, end.x + s, end.y + s);
                        changed = true;
                    }
                } catch (const std::exception&) {
                    reportWarning(numbersText(atStart ? "docheckends A" : "docheckends B",
                                              {static_cast<double>(pi), static_cast<double>(ri),
                                               static_cast<double>(v), u}));
                }
            };
            test(true);
            test(false);
            if (!changed) continue;
            // An end moved: the chains near its new place, from the next one on.
            gather();
            k = static_cast<std::size_t>(std::upper_bound(candidates.begin(), candidates.end(), ri) -
                                         candidates.begin()) - 1;
        }
    }
}

// --- cutting ---

void TnodesAndLinks::splitLink(std::size_t index, const Tdlist& positions) {
    Tlink& link = *links[index];
    // Nearly parallel segments may give crossings far off the chain: those cut nothing.
    const double last = static_cast<double>(link.xy.size()) - 1;
    Tdlist inside;
    for (const double u : positions)
        if (u > 0 && u < last) inside.push_back(u);
    TpolyXyValues pieces;
    if (inside.empty() || !sharedToolbox().splitchain(link.xy, pieces, inside) || pieces.empty()) return;
    link.xy = std::move(pieces[0]);
    link.updateBounds();
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        if (pieces[k].size() < 2) continue;
        auto piece = std::make_unique<Tlink>();
        piece->source = link.source;
        piece->sourceUid = link.sourceUid;
        piece->status = link.status;
        piece->xy = std::move(pieces[k]);
        piece->updateBounds();
        piece->id = static_cast<std::int32_t>(links.size());
        links.push_back(std::move(piece));
    }
}

void TnodesAndLinks::doCuts() {
    currentWaitCaption = "Cutting";
    TlineMan& man = sharedToolbox();
    lastPercent = -1;
    const std::size_t count = links.size();
    Tdlist cuts;
    for (std::size_t n = count; n-- > 0;) {
        progress(static_cast<double>(count - n) * 10 / static_cast<double>(count));
        Tlink& link = *links[n];
        man.eliminateDuplicates(link.xy);
        man.eliminateSpikes(link.xy);
        link.updateBounds();
        if (link.xy.size() >= 4 && man.selfcuts(link.xy, cuts)) splitLink(n, cuts);
    }
    if (links.empty()) return;
    double x1 = links[0]->minx, y1 = links[0]->miny, x2 = links[0]->maxx, y2 = links[0]->maxy;
    for (const auto& link : links) {
        x1 = std::min(x1, link->minx);
        y1 = std::min(y1, link->miny);
        x2 = std::max(x2, link->maxx);
        y2 = std::max(y2, link->maxy);
    }
    // Cells of some four links each: a query reads fewer cells, more entries side by side.
    TboxGrid grid(x1, y1, x2, y2, links.size() / 4, endSnap);
    // By link, what the candidates are tested by before their chains are read.
    struct Tnear {
        double minx, miny, maxx, maxy;
        std::int32_t source;
        const Tlink* link;
        const xyrec* points;
    };
    std::vector<Tnear> boxes;
    const auto refresh = [&](std::size_t i) {
        const Tlink& l = *links[i];
        boxes[i] = {l.minx, l.miny, l.maxx, l.maxy, l.source, &l, l.xy.data()};
    };
    std::size_t listed = 0;
    const auto listNew = [&] {
        boxes.resize(links.size());
        for (; listed < links.size(); ++listed) {
            refresh(listed);
            const Tlink& l = *links[listed];
            grid.add(static_cast<std::int32_t>(listed), l.minx, l.miny, l.maxx, l.maxy);
        }
    };
    listNew();
    // S segments cross at most S (S - 1) / 2 times, so they make no more than S * S pieces;
    // splitting beyond that chases rounding errors (at coordinates far larger than their
    // differences) and is stopped, reported as a failed pair.
    double segments = 0;
    for (const auto& link : links) segments += static_cast<double>(link->xy.size() - 1);
    const double mostPieces = segments * segments + 2;
    bool stopped = false;
    TpolyIntersect& crossings = *man.polyIntersect;
    crossings.excludeends = true;
    const Ttrig& tr = *trig;
    TiList near;
    Tdlist alongP, alongR;
    for (std::size_t p = 0; p < links.size(); ++p) {
        progress(static_cast<double>(p) / static_cast<double>(links.size()) * 90 + 10);
        const std::size_t n = links.size();
        {
            const Tlink& lp = *links[p];
            // Links only shrink as they are cut, so their boxes as listed hold them.
            grid.queryMeeting(lp.minx - endSnap, lp.miny - endSnap, lp.maxx + endSnap, lp.maxy + endSnap, near);
        }
        // The candidates lie anywhere in the table: their boxes are fetched at once, and their
        // links and points some candidates ahead.
        for (const std::int32_t r : near)
            if (static_cast<std::size_t>(r) < n) __builtin_prefetch(&boxes[static_cast<std::size_t>(r)]);
        for (std::size_t k = 0; k < near.size(); ++k) {
            if (k + kFetchAhead < near.size() && static_cast<std::size_t>(near[k + kFetchAhead]) < n) {
                const Tnear& ahead = boxes[static_cast<std::size_t>(near[k + kFetchAhead])];
                __builtin_prefetch(&ahead.link->xy);
                __builtin_prefetch(ahead.points);
            }
            const std::size_t r = static_cast<std::size_t>(near[k]);
            if (r >= n) break;
            if (r == p) continue;
            const Tnear& bp = boxes[p];
            const Tnear& br = boxes[r];
            if (bp.source == br.source && !CheckForInternalCuts) continue;
            if (!tr.BoxesIntersect(bp.minx - endSnap, bp.miny - endSnap, bp.maxx + endSnap, bp.maxy + endSnap, br.minx,
                                   br.miny, br.maxx, br.maxy))
                continue;
            // Reached through the boxes, already read, not through the table of links.
            const Tlink& lp = *bp.link;
            const Tlink& lr = *br.link;
            try {
                if (!mayCross(lp, lr) || !crossings.intersects(lp.xy, lr.xy)) continue;
                if (static_cast<double>(links.size() + 2 * crossings.results.size()) > mostPieces) {
                    if (!stopped) reportWarning(numbersText("", {static_cast<double>(p), static_cast<double>(r)}));
                    stopped = true;
                    continue;
                }
                alongP.clear();
                alongR.clear();
                for (const xyzrec& c : crossings.results) {
                    alongP.push_back(c.x);
                    util->addSorted(alongR, c.y, true, false);
                }
                splitLink(p, alongP);
                splitLink(r, alongR);
                for (const std::size_t cut : {p, r}) {
                    refresh(cut);
                    const Tnear& b = boxes[cut];
                    grid.shrink(static_cast<std::int32_t>(cut), b.minx, b.miny, b.maxx, b.maxy);
                }
                listNew();
            } catch (const std::exception&) {
                reportWarning(numbersText("", {static_cast<double>(p), static_cast<double>(r)}));
            }
        }
    }
    crossings.excludeends = false;
}

// --- nodes ---

Tnode* TnodesAndLinks::findNode(xyrec& p) {
    if (Tnode* found = nodeIndex->find(p)) {
        p = {found->x, found->y};
        return found;
    }
    nodes.push_back(std::make_unique<Tnode>(p.x, p.y));
    nodeIndex->add(*nodes.back());
    return nodes.back().get();
}

bool TnodesAndLinks::addLinkToNode(Tnode* nd, Tlink* link, bool goingforward) {
    const double b = link->angle(goingforward);
    (goingforward ? link->start : link->finish) = nd;
    std::size_t k = nd->links.size();
    while (k > 0 && entryBearing(nd->links[k - 1]) > b) --k;
    if (k > 0 && entryBearing(nd->links[k - 1]) == b) return false;
    nd->links.insert(nd->links.begin() + static_cast<std::ptrdiff_t>(k), {link, goingforward});
    return true;
}

void TnodesAndLinks::remakeNodes() {
    currentWaitCaption = "Finding intersections";
    lastPercent = -1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Tlink& l = *links[i];
        x1 = i ? std::min(x1, l.minx) : l.minx;
        y1 = i ? std::min(y1, l.miny) : l.miny;
        x2 = i ? std::max(x2, l.maxx) : l.maxx;
        y2 = i ? std::max(y2, l.maxy) : l.maxy;
    }
    nodeIndex = std::make_unique<TnodeIndex>(x1, y1, x2, y2, 2 * links.size(), endSnap);
    TlineMan& man = sharedToolbox();
    const std::size_t count = links.size();
    std::vector<char> gone(count, 0);
    for (std::size_t n = count; n-- > 0;) {
        progress(static_cast<double>(count - n) * 100 / static_cast<double>(count));
        Tlink* link = links[n].get();
        Txyvalues& xy = link->xy;
        if (xy.size() < 2) {
            gone[n] = 1;
            continue;
        }
        link->id = static_cast<std::int32_t>(n);
        link->area = man.area(xy);
        Tnode* start = findNode(xy.front());
        link->startangle = bearingOf(xy[0], xy[1]);
        if (!addLinkToNode(start, link, true)) {
            gone[n] = 1;
            continue;
        }
        Tnode* finish = findNode(xy.back());
        link->finishangle = bearingOf(xy[xy.size() - 1], xy[xy.size() - 2]);
        if (!addLinkToNode(finish, link, false)) {
            dropEntries(link->start, link);
            gone[n] = 1;
        }
    }
    nodeIndex.reset();
    compact(links, gone);
    deleteDangles();
    // Nodes whose only link was refused.
    std::vector<char> empty(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) empty[i] = nodes[i]->links.empty();
    compact(nodes, empty);
}

void TnodesAndLinks::deleteLink(Tlink* lk) {
    const auto at = std::find_if(links.begin(), links.end(), [lk](const auto& l) { return l.get() == lk; });
    if (at == links.end()) return;
    dropEntries(lk->start, lk);
    dropEntries(lk->finish, lk);
    links.erase(at);
}

void TnodesAndLinks::deleteDangles() {
    if (wantDangles) return;
    std::vector<char> linkGone(links.size(), 0);
    std::vector<Tnode*> free;
    for (std::size_t i = nodes.size(); i-- > 0;)
        if (nodes[i]->links.size() == 1) free.push_back(nodes[i].get());
    // Positions of the links, to mark them.
    std::vector<std::pair<const Tlink*, std::size_t>> position;
    position.reserve(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) position.emplace_back(links[i].get(), i);
    std::sort(position.begin(), position.end());
    const auto indexOf = [&](const Tlink* l) {
        return std::lower_bound(position.begin(), position.end(), std::make_pair(l, std::size_t{0}))->second;
    };
    // Peeling free ends one by one removes what repeated passes over the nodes remove.
    std::size_t next = 0;
    while (next < free.size()) {
        Tnode* nd = free[next++];
        if (nd->links.size() != 1) continue;
        Tlink* link = nd->links[0].link;
        Tnode* a = link->start;
        Tnode* b = link->finish;
        dropEntries(a, link);
        dropEntries(b, link);
        linkGone[indexOf(link)] = 1;
        for (Tnode* end : {a, b})
            if (end && end != nd && end->links.size() == 1) free.push_back(end);
    }
    compact(links, linkGone);
    std::vector<char> nodeGone(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) nodeGone[i] = nodes[i]->links.empty();
    compact(nodes, nodeGone);
}

void TnodesAndLinks::removeRedundantNodes() {
    currentWaitCaption = "Tidying";
    lastPercent = -1;
    std::vector<char> nodeGone(nodes.size(), 0);
    std::vector<const Tlink*> linksGone;
    const std::size_t count = nodes.size();
    for (std::size_t n = count; n-- > 0;) {
        progress(static_cast<double>(count - n) * 100 / static_cast<double>(count));
        Tnode* nd = nodes[n].get();
        if (nd->links.size() != 2) continue;
        Tlink* L = nd->links[0].link;
        Tlink* K = nd->links[1].link;
        if (L == K || L->source != K->source) continue;
        const bool kStartsHere = K->start == nd;
        Tnode* O = kStartsHere ? K->finish : K->start;
        const double kAngleAtO = kStartsHere ? K->finishangle : K->startangle;
        Txyvalues kxy = K->xy;
        const bool lStartsHere = L->start == nd;
        if (lStartsHere) {
            L->start = O;
            if (kStartsHere) std::reverse(kxy.begin(), kxy.end());
            util->append(kxy, L->xy, false);
            L->xy = std::move(kxy);
            L->startangle = kAngleAtO;
        } else {
            L->finish = O;
            if (K->finish == nd) std::reverse(kxy.begin(), kxy.end());
            util->append(L->xy, kxy, false);
            L->finishangle = kAngleAtO;
        }
        // At O, K's entry becomes L's, turned when K's chain was.
        for (linkrec& e : O->links)
            if (e.link == K) {
                e.link = L;
                e.goingforward = lStartsHere;
                break;
            }
        L->updateBounds();
        L->area = sharedToolbox().area(L->xy);
        nd->links.clear();
        K->start = K->finish = nullptr;
        linksGone.push_back(K);
        nodeGone[n] = 1;
    }
    if (!linksGone.empty()) {
        std::sort(linksGone.begin(), linksGone.end());
        std::vector<char> gone(links.size(), 0);
        for (std::size_t i = 0; i < links.size(); ++i)
            gone[i] = std::binary_search(linksGone.begin(), linksGone.end(), links[i].get());
        compact(links, gone);
    }
    compact(nodes, nodeGone);
}
