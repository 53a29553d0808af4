/*
 * Cuts lines and polygon outlines at their crossings, builds a link network from the pieces and
 * then repairs it in place. load numbers the chains of fwork through dataid, collectCuts files
 * each crossing under those numbers, and the split chains become links. Positions on a chain are a
 * vertex index plus a fraction of the segment after it, in load and in gap closing alike.
 * polygons() has to run before absorbSlivers, which reads the faces it remembered. closeGap ties a
 * new link in by hand, through nodeAt and splitAt, and has the faces traced again.
 */
#include "topology/p_nodesLinks_tidy.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"

namespace {

// The tolerance of the network.
constexpr double kTidyTolerance = 0.0001;
// Objects whose boxes come this near are tested against each other.
constexpr double kBoxMargin = 0.2;
// The search square of a gap is this much wider than its reach.
constexpr double kGapSquare = 1.05;

bool tidied(const Tgob& ob) { return ob.obType() == 2 || ob.obType() == 6; }

void reportPercent(double pc) {
    if (os) os->setpercent(static_cast<int>(std::nearbyint(pc)));
}

// Nearly parallel segments may give crossings far off the chain: those cut nothing.
void addCut(Tlinerec& rec, const Txyvalues& chain, double position) {
    // Both ends are excluded, as a cut there would split nothing off: on a chain of 3 points, 0
    // and 2 are dropped and 1.5, halfway along the second segment, is kept.
    if (position > 0 && position < static_cast<double>(chain.size()) - 1) util->addSorted(rec.u, position, true, true);
}

// The link of a face's data entry ("+12", "-3"); -1 for another text.
int entryLink(const std::string& entry) {
    if (entry.size() < 2 || (entry[0] != '+' && entry[0] != '-')) return -1;
    int value = -1;
    // The sign is skipped and the whole rest must be a number, so "+12" and "-12" both give link
    // 12 while "+12a" gives -1.
    const auto [end, ec] = std::from_chars(entry.data() + 1, entry.data() + entry.size(), value);
    return ec == std::errc() && end == entry.data() + entry.size() ? value : -1;
}

}  // namespace

TTidyLines::TTidyLines() : intersector(sharedToolbox()) {}

TTidyLines::~TTidyLines() = default;

bool TTidyLines::collectCuts(std::vector<Tlinerec>& cuts) {
    const int count = fwork.getcount();
    bool aborted = false;
    const auto escaped = [&] {
        // Once the key has been seen the answer stays true without asking again, so every loop
        // below winds down.
        if (!aborted && os && os->Escape()) aborted = true;
        return aborted;
    };
    // Within objects: each part against itself and the object's other parts.
    for (int i = 0; i < count && !escaped(); ++i) {
        reportPercent(10.0 * i / count);
        const Tgob& ob = *fwork.getItem(i);
        if (!tidied(ob)) continue;
        const std::size_t first = ob.dataid;
        for (std::size_t k = 0; k < ob.xy.size(); ++k)
            if (intersector.selfCuts(ob.xy[k]))
                for (const xyzrec& r : intersector.results) addCut(cuts[first + k], ob.xy[k], r.x);
        if (ob.xy.size() < 2) continue;
        for (std::size_t k = 0; k < ob.xy.size(); ++k)
            for (std::size_t l = 0; l < ob.xy.size(); ++l) {
                // The pair comes up in both orders, so a crossing of two parts is entered twice on
                // each; the cut lists allow repeats.
                if (k == l || !intersector.intersects(ob.xy[k], ob.xy[l])) continue;
                for (const xyzrec& r : intersector.results) {
                    addCut(cuts[first + k], ob.xy[k], r.x);
                    addCut(cuts[first + l], ob.xy[l], r.y);
                }
            }
    }
    // Between objects whose boxes come near.
    TboxTree boxes;
    for (int i = 0; i < count; ++i) {
        const Tgob& ob = *fwork.getItem(i);
        // Objects of other types are added too, because search answers with the order of adding,
        // which has to equal the index in fwork.
        boxes.add(ob.x1, ob.y1, ob.x2, ob.y2);
    }
    boxes.finish();
    TiList near;
    for (int p = 0; p + 1 < count && !escaped(); ++p) {
        reportPercent(10 + 90.0 * p / count);
        const Tgob& P = *fwork.getItem(p);
        if (!tidied(P)) continue;
        boxes.search(P.x1 - kBoxMargin, P.y1 - kBoxMargin, P.x2 + kBoxMargin, P.y2 + kBoxMargin, near);
        for (const std::int32_t q : near) {
            // Each pair is tested once, from its lower index, and an object never meets itself
            // here.
            if (q <= p) continue;
            const Tgob& Q = *fwork.getItem(q);
            if (!tidied(Q)) continue;
            if (escaped()) break;
            for (std::size_t k = 0; k < P.xy.size(); ++k)
                for (std::size_t l = 0; l < Q.xy.size(); ++l) {
                    if (!intersector.intersects(P.xy[k], Q.xy[l])) continue;
                    // x is the position on the first chain passed and y the one on the second, so
                    // each crossing cuts both.
                    for (const xyzrec& r : intersector.results) {
                        addCut(cuts[P.dataid + k], P.xy[k], r.x);
                        addCut(cuts[Q.dataid + l], Q.xy[l], r.y);
                    }
                }
        }
    }
    return !aborted;
}

void TTidyLines::load(const TgobArray* g1, const TgobArray* g2) {
    if (g1) {
        fwork.copy(*g1);
        if (g2 && g2->getcount() > 0) fwork.append(*g2, false, false);
    }
    std::uint32_t chains = 0;
    for (int i = 0; i < fwork.getcount(); ++i) {
        Tgob& ob = *fwork.getItem(i);
        if (!tidied(ob)) continue;
        // A line of one part followed by a polygon of two parts gets dataid 0 and 1, and cuts has
        // 3 entries; part k of an object is found at dataid + k.
        ob.dataid = chains;
        chains += static_cast<std::uint32_t>(ob.xy.size());
    }
    std::vector<Tlinerec> cuts(chains);
    bool aborted = !collectCuts(cuts);
    TlineMan& man = sharedToolbox();
    TpolyXyValues pieces, split;
    for (int i = 0; i < fwork.getcount() && !aborted; ++i) {
        if (os && os->Escape()) aborted = true;
        const Tgob& ob = *fwork.getItem(i);
        if (aborted || !tidied(ob)) continue;
        for (std::size_t k = 0; k < ob.xy.size(); ++k) {
            const Txyvalues& part = ob.xy[k];
            const Tdlist& u = cuts[ob.dataid + k].u;
            if (u.empty()) {
                if (part.size() > 1) pieces.push_back(part);
                continue;
            }
            man.splitchain(part, split, u);
            for (Txyvalues& piece : split)
                if (piece.size() > 1) pieces.push_back(std::move(piece));
        }
    }
    // The links are touched only from here on, which is why an abort leaves the previous network
    // standing, although fwork already holds the new objects.
    if (!aborted) {
        const TequalityGuard guard(kTidyTolerance);
        links.MakeFromLines(pieces);
        // Links leaving a node in exactly the direction of the spoke before them are doubles.
        for (std::size_t n = links.nodes.size(); n-- > 0;) {
            TnodeLite& node = *links.nodes[n];
            for (std::size_t k = node.spokes.size(); k-- > 1;) {
                // deleteLink can shorten the list this loop counts down, so k is checked against
                // its present size before use.
                if (k >= node.spokes.size()) continue;
                if (node.spokes[k].bearing == node.spokes[k - 1].bearing) links.deleteLink(node.spokes[k].link);
            }
        }
        links.DeleteRedundantNodes();
    }
    reportPercent(0);
}

void TTidyLines::loadWellFormedPolys(TgobArray& g) { links.MakeFromPolys2(g); }

TgobArray& TTidyLines::polygons() {
    lastPolygons = &links.allPolys(withDangles);
    return *lastPolygons;
}

void TTidyLines::absorbSlivers(double minarea) {
    if (!lastPolygons) return;
    TgobArray& faces = *lastPolygons;
    Tdlist areas;
    // All areas are taken beforehand and not updated, so a neighbour that has itself been merged
    // still counts with its own area.
    for (int i = 0; i < faces.getcount(); ++i) areas.push_back(faces.getItem(i)->area());
    for (int p = 0; p < faces.getcount(); ++p) {
        if (!(areas[static_cast<std::size_t>(p)] < minarea)) continue;
        const Tgob& face = *faces.getItem(p);
        TlinkLite* chosen = nullptr;
        double largest = 0;
        for (int e = 0; e < face.dataList.count(); ++e) {
            const int l = entryLink(face.dataList[e]);
            if (l < 0 || static_cast<std::size_t>(l) >= links.links.size()) continue;
            TlinkLite* link = links.links[static_cast<std::size_t>(l)].get();
            const int other = link->leftIndex == p ? link->rightIndex : link->leftIndex;
            if (other < 0 || other >= faces.getcount()) continue;
            // With a minarea of 5, a face of 2 beside faces of 10 and 40 loses its link to the 40.
            // Of several links to that neighbour only the first listed is disabled, and a sliver
            // with no eligible neighbour stays.
            if (areas[static_cast<std::size_t>(other)] > largest) {
                largest = areas[static_cast<std::size_t>(other)];
                chosen = link;
            }
        }
        if (chosen) chosen->enabled = false;
    }
}

TnodeLite* TTidyLines::nodeAt(xyrec& p) {
    const double tolerance = links.tolerance();
    for (const auto& node : links.nodes)
        if (std::fabs(node->x - p.x) <= tolerance && std::fabs(node->y - p.y) <= tolerance) {
            // The point moves onto the node found, so that the caller's coordinates and the node's
            // agree exactly.
            p = {node->x, node->y};
            return node.get();
        }
    links.nodes.push_back(std::make_unique<TnodeLite>(p.x, p.y));
    return links.nodes.back().get();
}

void TTidyLines::splitAt(TlinkLite& link, double position, TnodeLite& node) {
    // Position 2.25 means segment 2, a quarter of the way along.
    const double whole = std::floor(position);
    Txyvalues rest;
    if (!sharedToolbox().splitChain(link.xy, rest, static_cast<int>(whole), position - whole) || rest.empty()) return;
    // Both halves take the node's own coordinates, since the node may lie up to the tolerance away
    // from the computed cut.
    link.xy.back() = rest.front() = {node.x, node.y};
    auto after = std::make_unique<TlinkLite>();
    after->leftid = link.leftid;
    after->rightid = link.rightid;
    after->level = link.level;
    after->xy = std::move(rest);
    TnodeLite* oldFinish = link.finish;
    if (oldFinish) {
        const int spoke = oldFinish->spokeOf(&link, false);
        // The old finish keeps its spoke and only the link behind it changes. This must come
        // before link.finish is moved to the new node.
        if (spoke >= 0) oldFinish->spokes[static_cast<std::size_t>(spoke)].link = after.get();
    }
    after->finish = oldFinish;
    link.finish = &node;
    link.updateBounds();
    node.add(&link, false);
    after->start = &node;
    node.add(after.get(), true);
    after->updateBounds();
    links.links.push_back(std::move(after));
}

bool TTidyLines::closeGap(int node, double range, double& x, double& y) {
    if (node < 0 || static_cast<std::size_t>(node) >= links.nodes.size()) return false;
    TnodeLite& end = *links.nodes[static_cast<std::size_t>(node)];
    if (end.spokes.size() != 1 || !(range > 0)) return false;
    const TequalityGuard guard(kTidyTolerance);
    TlineMan& man = sharedToolbox();
    const TlinkLite* dangling = end.spokes[0].link;
    // The spoke's bearing points back along the link, so half a turn more points onward past the
    // end. Bearings run clockwise from north, hence sin for x and cos for y.
    const double b = end.spokes[0].bearing + std::numbers::pi;
    const double ex = end.x + range * std::sin(b), ey = end.y + range * std::cos(b);
    // For an end at (10, 0) of a line coming from the west and a range of 4, the ray ends at (14,
    // 0) and the square reaches 2.1 each way from (12, 0). Both searches below pass over links
    // whose boxes miss it.
    const double cx = (end.x + ex) / 2, cy = (end.y + ey) / 2, half = kGapSquare * range / 2;
    const auto inSquare = [&](const TlinkLite& l) {
        return trig->BoxesIntersect(l.minx, l.miny, l.maxx, l.maxy, cx - half, cy - half, cx + half, cy + half);
    };
    TlinkLite* winner = nullptr;
    double position = 0;
    xyrec reached;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& link : links.links) {
        // The dangling link is left out because it touches the end at distance 0 and would win.
        if (link.get() == dangling || !inSquare(*link)) continue;
        if (!intersector.intersects(end.x, end.y, ex, ey, link->xy)) continue;
        for (std::size_t k = 0; k < intersector.results.size(); ++k)
            if (intersector.results[k].x < nearest) {
                nearest = intersector.results[k].x;
                winner = link.get();
                position = intersector.results[k].y;
                reached = intersector.resultsXY[k];
            }
    }
    if (!winner) {
        double reach = range;
        for (const auto& link : links.links) {
            if (link.get() == dangling || !inSquare(*link)) continue;
            double u = 0, xc = 0, yc = 0;
            const double d = man.DistanceTo(end.x, end.y, link->xy, u, xc, yc);
            // The limit shrinks to the best distance so far; a distance equal to it is accepted,
            // so on a tie the later link wins.
            if (d > reach) continue;
            winner = link.get();
            position = u;
            reached = {xc, yc};
            reach = d;
        }
    }
    if (!winner) return false;
    TnodeLite* target = nodeAt(reached);
    // Nothing has been added at this point, as nodeAt makes a node only when none is near.
    if (target == &end) return false;  // the end itself lies on the link
    reportSound();  // the snap sound
    auto gap = std::make_unique<TlinkLite>();
    gap->xy = {{end.x, end.y}, reached};
    gap->start = &end;
    gap->finish = target;
    end.add(gap.get(), true);
    target->add(gap.get(), false);
    gap->updateBounds();
    links.links.push_back(std::move(gap));
    // A link reached at its first or last vertex needs no split. The winner pointer is still good
    // after the push above, because the vector holds the links through unique_ptr.
    if (position > 0 && position < static_cast<double>(winner->xy.size()) - 1) splitAt(*winner, position, *target);
    links.allPolys(true);
    x = reached.x;
    y = reached.y;
    return true;
}
