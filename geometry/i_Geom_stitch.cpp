// Stitching chains end to end, and cutting regions into the pieces that chains separate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_cutloop.h"

namespace {

// The ends of the chains of two or more points, in a grid of cells of twice the snap
// distance: id 2k is chain k's first point, 2k + 1 its last.
class ChainEnds {
public:
    // With cells twice the snap distance, a search window of snap either way touches about two
    // cells per axis. A snap of zero or less takes cell size 1 to avoid dividing by zero.
    ChainEnds(TpolyXyView lines, double snap)
        : lines(lines), snap(snap), cell(snap > 0 ? 2 * snap : 1), at(2 * lines.size()), held(lines.size(), false) {
        for (std::size_t k = 0; k < lines.size(); ++k) add(k);
    }

    void add(std::size_t k) {
        // A shorter chain is never registered, so no other chain can find it as a partner.
        if (lines[k].size() < 2) return;
        place(2 * k, lines[k].front());
        place(2 * k + 1, lines[k].back());
        held[k] = true;
    }

    void drop(std::size_t k) {
        // Without this guard an unregistered id would not be found, and erasing at the end of the
        // list is undefined. The cell comes from the recorded place, because the chain itself may
        // already have been edited or emptied.
        if (!held[k]) return;
        for (const std::size_t id : {2 * k, 2 * k + 1}) {
            std::vector<std::size_t>& ids = cells[key(at[id].x, at[id].y)];
            ids.erase(std::find(ids.begin(), ids.end(), id));
        }
        held[k] = false;
    }

    // Up to two chains other than c with an end b for which meets(a, b) holds.
    template <class Meets>
    std::vector<std::size_t> meeting(std::size_t c, const xyrec& a, const Meets& meets) const {
        std::vector<std::size_t> found;
        const Key low = key(a.x - snap, a.y - snap), high = key(a.x + snap, a.y + snap);
        for (std::int64_t x = low.first; x <= high.first; ++x) {
            for (std::int64_t y = low.second; y <= high.second; ++y) {
                const auto cellIds = cells.find({x, y});
                if (cellIds == cells.end()) continue;
                for (const std::size_t id : cellIds->second) {
                    const std::size_t k = id / 2;
                    // A chain with both ends in reach counts once. The search stops at two because
                    // the caller only needs to tell a single partner from an ambiguous junction.
                    if (k == c || !meets(a, at[id]) || (!found.empty() && found.front() == k)) continue;
                    found.push_back(k);
                    if (found.size() == 2) return found;
                }
            }
        }
        return found;
    }

private:
    using Key = std::pair<std::int64_t, std::int64_t>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // Multiplying one index before the xor keeps cells with equal indices from all hashing
            // alike, and makes (x, y) differ from (y, x).
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.first) * 0x9E3779B97F4A7C15ULL ^
                                              static_cast<std::uint64_t>(k.second));
        }
    };

    std::int64_t index(double v) const {
        const double i = std::floor(v / cell);
        // Converting a double outside the integer's range is undefined, so the index is clamped
        // first; NaN and infinity go to cell 0.
        return std::isfinite(i) ? static_cast<std::int64_t>(std::clamp(i, -0x1p62, 0x1p62)) : 0;
    }
    Key key(double x, double y) const { return {index(x), index(y)}; }

    void place(std::size_t id, const xyrec& p) {
        at[id] = p;
        cells[key(p.x, p.y)].push_back(id);
    }

    TpolyXyView lines;
    double snap, cell;
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> cells;
    Txyvalues at;            // where each end was placed
    std::vector<bool> held;  // the chain's ends are in the grid
};

// One stitching run over a list of chains; meets(a, b) tells whether the end a of the
// chain being extended meets the end b.
template <class Meets>
class Stitcher {
public:
    Stitcher(const TlineMan& man, TpolyXyValues& lines, double snap, const Meets& meets)
        : man(man), lines(lines), meets(meets), ends(lines, snap) {}

    void run() {
        // Each chain is extended as far as it will go before the next is tried. Every successful
        // join empties one other chain, so the inner loop ends. The last chain is never the one
        // extended; an earlier one can only take it up.
        for (std::size_t c = 0; c + 1 < lines.size(); ++c)
            while (!lines[c].empty() && joinOnce(c)) {
            }
    }

private:
    // Extends chain c by the one chain meeting its start, else by the one meeting its end;
    // false when c closes or no single chain meets it.
    bool joinOnce(std::size_t c) {
        Txyvalues& chain = lines[c];
        // Closing is tried before joining, so a chain whose own ends meet does not take up a
        // further chain.
        if (meets(chain.front(), chain.back())) {
            close(c);
            return false;
        }
        std::size_t d = 0;
        if (const auto atStart = ends.meeting(c, chain.front(), meets); atStart.size() == 1) {
            d = atStart.front();
            // To go in front, d has to end where this chain starts. The flag is true when d's last
            // point does not meet that start, meaning its first point did.
            man.prePend(chain, lines[d], !meets(chain.front(), lines[d].back()));
        } else if (const auto atEnd = ends.meeting(c, chain.back(), meets); atEnd.size() == 1) {
            d = atEnd.front();
            // Here the flag is true when d's last point is the one that meets, so d runs against
            // the direction needed to follow on.
            util->append(chain, lines[d], meets(chain.back(), lines[d].back()));
        } else {
            return false;
        }
        // The grid must follow the edit: d would otherwise still be found though it is empty, and
        // c's old ends would still attract partners. Chain c is dropped and added again because
        // one of its ends has moved.
        ends.drop(d);
        lines[d].clear();
        ends.drop(c);
        ends.add(c);
        if (meets(chain.front(), chain.back())) close(c);
        return true;
    }

    void close(std::size_t c) {
        Txyvalues& chain = lines[c];
        const xyrec first = chain.front();
        // A gap wider than the equality distance gets a closing segment; a smaller one is absorbed
        // by overwriting the last point. Either way the first and last points end up identical.
        if (trig->getdistance(first.x, first.y, chain.back().x, chain.back().y) > trig->equality) {
            chain.push_back(first);
        } else {
            chain.back() = first;
        }
        ends.drop(c);
        ends.add(c);
    }

    const TlineMan& man;
    TpolyXyValues& lines;
    const Meets& meets;
    ChainEnds ends;
};

// The midpoint of the chain's first segment.
xyrec firstMidpoint(const Txyvalues& chain) {
    // Needs two points. A chain's start may lie right on a region's edge, where it says little
    // about which region the chain enters; the midpoint is a better probe.
    return {(chain[0].x + chain[1].x) / 2, (chain[0].y + chain[1].y) / 2};
}

}  // namespace

void TlineMan::doStitchLines(TpolyXyValues& lines, double minx, double miny, double maxx, double maxy,
                             double snap, StitchMode mode) {
    // A single chain is returned as it is, even if its own ends would meet.
    if (lines.size() < 2) return;
    // a is the end of the chain being extended.
    const auto meets = [=](const xyrec& a, const xyrec& b) {
        // The test is strict, so a snap of 0 joins nothing, and the negated form also rejects NaN
        // coordinates.
        if (!(std::fabs(a.x - b.x) < snap && std::fabs(a.y - b.y) < snap)) return false;
        switch (mode) {
        case StitchMode::box:
            // Ends within snap of a box edge stay unjoined. Only a is tested, so the answer
            // depends on which chain is being extended.
            return std::fabs(a.x - minx) >= snap && std::fabs(a.x - maxx) >= snap && std::fabs(a.y - miny) >= snap &&
                   std::fabs(a.y - maxy) >= snap;
        case StitchMode::xEdge: return std::fabs(a.x - minx) <= snap;
        case StitchMode::yEdge: return std::fabs(a.y - miny) <= snap;
        case StitchMode::plain: break;
        }
        return true;
    };
    try {
        Stitcher(*this, lines, snap, meets).run();
    } catch (const std::exception&) {
        // Joins made before the failure are kept, and the chains they emptied are still removed
        // below.
        reportWarning("Stitch lines error");
    }
    // Removal waits until the run is over, since the grid's ids rely on fixed chain positions.
    std::erase_if(lines, [](const Txyvalues& chain) { return chain.empty(); });
}

void TlineMan::StitchLines(TpolyXyValues& lines) { StitchLines(lines, trig->equality); }

void TlineMan::StitchLines(TpolyXyValues& lines, double snap) {
    doStitchLines(lines, 0, 0, 0, 0, snap, StitchMode::plain);
}

void TlineMan::StitchLines(TpolyXyValues& lines, double minx, double miny, double maxx, double maxy, double snap) {
    doStitchLines(lines, minx, miny, maxx, maxy, snap, StitchMode::box);
}

void TlineMan::StitchLinesOnXedge(TpolyXyValues& lines, double x, double snap) {
    // Only minx is read in this mode; the y values are placeholders.
    doStitchLines(lines, x, 0, x, 0, snap, StitchMode::xEdge);
}

void TlineMan::StitchLinesOnYedge(TpolyXyValues& lines, double y, double snap) {
    doStitchLines(lines, 0, y, 0, y, snap, StitchMode::yEdge);
}

void TlineMan::MakeManifold(double x1, double y1, double x2, double y2, TpolyXyView chains,
                            TpolyPolyXYvalues& results) {
    // With x1 < x2 and y1 < y2 the corners run clockwise with y up, the same way round as the
    // ellipse below for positive radii.
    MakeManifold(Txyvalues{{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}, chains, results);
}

void TlineMan::MakeManifold(double centrex, double centreY, double xRadius, double yRadius, int ellipseSteps,
                            TpolyXyView chains, TpolyPolyXYvalues& results) {
    results.clear();
    if (ellipseSteps < 3) return;
    Txyvalues ring;
    for (int k = 0; k < ellipseSteps; ++k) {
        double sinB = 0, cosB = 0;
        trig->sinCos(2 * std::numbers::pi * k / ellipseSteps, sinB, cosB);
        ring.push_back({centrex + xRadius * sinB, centreY + yRadius * cosB});
    }
    // Copied rather than computed at the full angle, so the ring closes exactly.
    ring.push_back(ring.front());
    MakeManifold(ring, chains, results);
}

void TlineMan::MakeManifold(const Txyvalues& edge, TpolyXyView chains, TpolyPolyXYvalues& results) {
    results.clear();
    TpolyXyValues loops = {edge}, closedChains;
    TCutLoop cutter;
    for (const Txyvalues& chain : chains) {
        if (closed(chain)) {
            // Closed chains cut nothing and are set aside until the open ones have done their
            // work.
            closedChains.push_back(chain);
            continue;
        }
        if (chain.size() < 2) continue;
        const xyrec mid = firstMidpoint(chain);
        for (std::size_t r = 0; r < loops.size(); ++r) {
            if (!inLoop(mid.x, mid.y, loops[r])) continue;
            if (cutter.cut(loops[r], chain)) {
                // The left part takes the old place and the right part joins the end, so later
                // chains can cut either. Two successful cuts turn the one edge into three loops.
                // If the cut fails, the loop stays whole and the chain is passed over.
                loops[r] = cutter.left();
                loops.push_back(cutter.right());
            }
            break;
        }
    }
    // Added only now, so no open chain is tested against or cuts a closed one.
    loops.insert(loops.end(), closedChains.begin(), closedChains.end());
    ParentPolys(loops, results, true);
}

void TlineMan::MakeManifold(TpolyXyView poly, TpolyXyView chains, TpolyPolyXYvalues& results) {
    results = {TpolyXyValues(poly)};
    TCutPoly cutter;
    for (const Txyvalues& chain : chains) {
        const bool isRing = closed(chain);
        if (!isRing && chain.size() < 2) continue;
        const xyrec probe = isRing ? chain.front() : firstMidpoint(chain);
        for (std::size_t r = 0; r < results.size(); ++r) {
            if (!inPolygon(probe.x, probe.y, results[r])) continue;
            if (isRing) {
                // The ring becomes one more ring of the region that holds its first point, and
                // later chains meet the region with that ring in it.
                results[r].push_back(chain);
            } else if (cutter.cut(results[r], chain)) {
                // The region gives way to all its pieces, appended at the end. The break below
                // matters: r no longer refers to the same region, and each chain acts on at most
                // one.
                results.erase(results.begin() + static_cast<std::ptrdiff_t>(r));
                results.insert(results.end(), cutter.results.begin(), cutter.results.end());
            }
            break;
        }
    }
}
