/*
 * Links and ring vertices are cut into runs that never turn back in x or y, so a run's two ends
 * alone give its box. The run boxes go into a grid, which must be finished before it is searched,
 * and the grid proposes pairs of runs to compare. For links, each proposed pair is halved down to
 * single links, and the pairs found are then packed into one partner array with an offset per
 * link. For rings, the constructor keeps the runs and their grid ready for later queries.
 */
#include "topology/p_VecTidy_pairs.h"

#include <algorithm>
#include <utility>

#include "foundation/i_base_records.h"
#include "topology/p_VecTidy_grid.h"

namespace {

// Links first..last of the table.
struct Trun {
    std::uint32_t first, last;
};

int sign(double d) { return (d > 0) - (d < 0); }

bool boxesMeet(const TlinkBox& p, const TlinkBox& r) { return p.x1 <= r.x2 && r.x1 <= p.x2 && p.y1 <= r.y2 && r.y1 <= p.y2; }

}  // namespace

TlinkPartners meetingLinks(const std::vector<Txyi>& xyi, const std::vector<Tlnk>& lnk) {
    const auto count = static_cast<std::uint32_t>(lnk.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    found.reserve(count + count / 4);
    std::vector<Trun> runs;
    // The run's direction on each axis stays 0 until one of its links moves along that axis.
    int dx = 0, dy = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const int sx = sign(xyi[lnk[k].b].x - xyi[lnk[k].a].x), sy = sign(xyi[lnk[k].b].y - xyi[lnk[k].a].y);
        // A link level on an axis fits either direction and leaves it remembered: x signs 1, 0, 1
        // stay one run, while 1, 0, -1 break at the third link.
        const bool goesOn = k > 0 && lnk[k].a == lnk[k - 1].b && (sx == 0 || dx == 0 || sx == dx) &&
                            (sy == 0 || dy == 0 || sy == dy);
        if (goesOn) {
            // Neighbours in a run share a node, so they meet without a test. They must be recorded
            // here, as the halving below only compares different runs.
            found.emplace_back(k - 1, k);
            runs.back().last = k;
            dx = dx ? dx : sx;
            dy = dy ? dy : sy;
        } else {
            runs.push_back({k, k});
            dx = sx, dy = sy;
        }
    }
    // Valid only for i..j within one run, where no node between lies outside the box of the two
    // ends.
    const auto boxOf = [&](std::uint32_t i, std::uint32_t j) {
        const Txyi& a = xyi[lnk[i].a];
        const Txyi& b = xyi[lnk[j].b];
        return TlinkBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    const auto halve = [&](auto& self, std::uint32_t i1, std::uint32_t j1, std::uint32_t i2, std::uint32_t j2) -> void {
        if (!boxesMeet(boxOf(i1, j1), boxOf(i2, j2))) return;
        if (i1 == j1 && i2 == j2) {
            found.emplace_back(i1, i2);
            return;
        }
        // The longer side is split, so it has at least two links and both halves are non-empty:
        // 4..7 gives 4..5 and 6..7. The halves share no link, so no pair is found twice.
        if (j1 - i1 >= j2 - i2) {
            const std::uint32_t m = i1 + (j1 - i1) / 2;
            self(self, i1, m, i2, j2);
            self(self, m + 1, j1, i2, j2);
        } else {
            const std::uint32_t m = i2 + (j2 - i2) / 2;
            self(self, i1, j1, i2, m);
            self(self, i1, j1, m + 1, j2);
        }
    };
    TfixedBoxGrid grid;
    // Boxes are added in run order because the search results are used as indices into runs.
    for (const Trun& run : runs) {
        const TlinkBox b = boxOf(run.first, run.last);
        grid.add(b.x1, b.y1, b.x2, b.y2);
    }
    grid.finish();
    TiList near;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TlinkBox b = boxOf(runs[r].first, runs[r].last);
        grid.search(b.x1, b.y1, b.x2, b.y2, near);
        // Taking only later runs visits a pair once and skips the run itself.
        for (const std::int32_t q : near)
            if (static_cast<std::size_t>(q) > r)
                halve(halve, runs[r].first, runs[r].last, runs[static_cast<std::size_t>(q)].first,
                      runs[static_cast<std::size_t>(q)].last);
    }
    // Each link's partners, both ways.
    TlinkPartners out;
    std::vector<std::uint32_t>& start = out.start;
    start.assign(count + 1, 0);
    // Counts go one place up so that the running sum yields starting offsets: pairs (0,1) and
    // (1,2) over three links count 0, 1, 2, 1 and sum to 0, 1, 3, 4.
    for (const auto& [a, b] : found) ++start[a + 1], ++start[b + 1];
    for (std::uint32_t k = 0; k < count; ++k) start[k + 1] += start[k];
    out.partners.resize(start[count]);
    // Each link's offset counts up through its partners to the next link's, then all move up.
    std::vector<std::uint32_t>& partners = out.partners;
    for (const auto& [a, b] : found) {
        partners[start[a]++] = b;
        partners[start[b]++] = a;
    }
    // Filling has left each offset at the next link's start, 1, 3, 4, 4 in that example; shifting
    // up restores 0, 1, 3, 4. The ranges overlap, so the copy runs from the back.
    std::copy_backward(start.begin(), start.end() - 1, start.end());
    start[0] = 0;
    return out;
}


// --- pieces of two objects ---

TnearPieces::TnearPieces(TpolyXyView rings, double margin) : rings(rings), margin(margin) {
    runsOf(rings, runs);
    for (const TringSpan& run : runs) {
        const TlinkBox b = boxOf(rings, run, margin);
        grid.add(b.x1, b.y1, b.x2, b.y2);
    }
    grid.finish();
}

void TnearPieces::runsOf(TpolyXyView rings, std::vector<TringSpan>& runs) {
    runs.clear();
    for (std::uint32_t r = 0; r < rings.size(); ++r) {
        const Txyvalues& ring = rings[r];
        if (ring.empty()) continue;
        const auto n = static_cast<std::uint32_t>(ring.size());
        if (n == 1) {
            runs.push_back({r, 0, 0});
            continue;
        }
        std::uint32_t first = 0;
        int dx = 0, dy = 0;
        for (std::uint32_t s = 1; s < n; ++s) {
            const int sx = sign(ring[s].x - ring[s - 1].x), sy = sign(ring[s].y - ring[s - 1].y);
            if ((sx != 0 && dx != 0 && sx != dx) || (sy != 0 && dy != 0 && sy != dy)) {
                // The turning vertex ends one run and begins the next, so no segment is lost: x
                // values 0, 2, 5, 3 give vertices 0..2 and 2..3.
                runs.push_back({r, first, s - 1});
                first = s - 1;
                dx = sx, dy = sy;
                continue;
            }
            dx = dx ? dx : sx;
            dy = dy ? dy : sy;
        }
        runs.push_back({r, first, n - 1});
    }
}

TlinkBox TnearPieces::boxOf(TpolyXyView rings, const TringSpan& span, double margin) {
    const xyrec& a = rings[span.ring][span.first];
    const xyrec& b = rings[span.ring][span.last];
    return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
            std::max(a.y, b.y) + margin};
}
