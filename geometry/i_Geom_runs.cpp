#include "geometry/i_Geom_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t kMostSegments = 512;  // of each operand; longer chains go through the tree

struct Tbox {
    double minx, miny, maxx, maxy;
};

// Item b meets query a, as the tree tests them.
bool meets(const Tbox& a, const Tbox& b) {
    return !(b.maxx < a.minx || b.minx > a.maxx || b.maxy < a.miny || b.miny > a.maxy);
}

bool finite(const xyrec& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Segments first..last of one operand along which neither x nor y turns back; xDown and yDown
// when x and y fall along them. box holds their boxes, grown.
struct Trun {
    int first = 0, last = 0;
    bool xDown = false, yDown = false;
    Tbox box{};
    int operand = 0;
};

// The segments of the operands, numbered in the order added, with their boxes and their runs.
// Grown boxes that meet hold every pair whose box meets the other's grown one, so the walks go
// by grown boxes and the test of near decides.
class TrunSet {
public:
    TrunSet(double grow, std::size_t segments) : grow(grow) { boxes.reserve(segments); }

    // False when a coordinate is not finite. Segments whose grown box misses the window, when
    // there is one, are left out.
    bool add(const Txyvalues& xy, int operand, const Tbox* window) {
        if (xy.size() < 2) return true;
        if (!finite(xy[0])) return false;
        Trun run;
        bool open = false;
        double sx = 0, sy = 0;  // the run's directions so far: 1, -1 or 0 for none yet
        const auto close = [&] {
            if (!open) return;
            run.xDown = sx < 0, run.yDown = sy < 0;
            run.box = grown(run.box);
            runs.push_back(run);
            open = false;
        };
        for (std::size_t k = 0; k + 1 < xy.size(); ++k) {
            const xyrec& p = xy[k];
            const xyrec& q = xy[k + 1];
            if (!finite(q)) return false;
            const int n = static_cast<int>(boxes.size());
            const Tbox b{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
            boxes.push_back(b);
            if (window && !meets(*window, grown(b))) {
                close();
                continue;
            }
            const double dx = q.x - p.x, dy = q.y - p.y;
            if (open && !(dx * sx < 0 || dy * sy < 0)) {  // a product of no number (0 x inf) turns nothing
                run.last = n;
                run.box = {std::min(run.box.minx, b.minx), std::min(run.box.miny, b.miny),
                           std::max(run.box.maxx, b.maxx), std::max(run.box.maxy, b.maxy)};
            } else {
                close();
                run.first = run.last = n, run.box = b, run.operand = operand;
                open = true;
                sx = sy = 0;
            }
            if (dx != 0) sx = dx > 0 ? 1 : -1;
            if (dy != 0) sy = dy > 0 ? 1 : -1;
        }
        close();
        return true;
    }

    // The box of the chains' points, grown, or for no point a box nothing meets; false when a
    // coordinate is not finite.
    bool grownBounds(const std::vector<const Txyvalues*>& chains, Tbox& box) const {
        constexpr double inf = std::numeric_limits<double>::infinity();
        box = {inf, inf, -inf, -inf};
        for (const Txyvalues* chain : chains)
            for (const xyrec& p : *chain) {
                if (!finite(p)) return false;
                box = {std::min(box.minx, p.x), std::min(box.miny, p.y), std::max(box.maxx, p.x), std::max(box.maxy, p.y)};
            }
        box = {box.minx - grow, box.miny - grow, box.maxx + grow, box.maxy + grow};
        return true;
    }

    // visit(s, t) for every pair of segments of two runs whose grown boxes meet, s of run a and t of b.
    template <class Visit>
    void acrossRuns(const Trun& a, const Trun& b, Visit&& visit) const {
        const auto [a1, a2] = meeting(a, b.box);
        const auto [b1, b2] = meeting(b, a.box);
        int low = b1;
        for (int s = a1; s < a2; ++s) {
            const Tbox sb = grownOf(at(a, s));
            while (low < b2 && grownOf(at(b, low)).maxx < sb.minx) ++low;
            for (int t = low; t < b2; ++t) {
                const Tbox tb = grownOf(at(b, t));
                if (tb.minx > sb.maxx) break;
                if (tb.miny <= sb.maxy && sb.miny <= tb.maxy) visit(at(a, s), at(b, t));
            }
        }
    }

    // visit(i, j) for the segments i < j - 1 of one run whose grown boxes meet: going along a run
    // the boxes only draw apart, so the search from i stops at the first j that misses.
    template <class Visit>
    void withinRun(const Trun& run, Visit&& visit) const {
        for (int i = run.first; i <= run.last; ++i)
            for (int j = i + 2; j <= run.last && meets(grownOf(i), grownOf(j)); ++j)
                visit(i, j);
    }

    // visit(a, b) for every pair of runs whose boxes meet, of different operands unless sameToo.
    template <class Visit>
    void eachRunPair(bool sameToo, Visit&& visit) {
        std::sort(runs.begin(), runs.end(), [](const Trun& l, const Trun& r) { return l.box.minx < r.box.minx; });
        for (std::size_t s = 0; s < runs.size(); ++s)
            for (std::size_t t = s + 1; t < runs.size() && runs[t].box.minx <= runs[s].box.maxx; ++t)
                if ((sameToo || runs[s].operand != runs[t].operand) && runs[t].box.miny <= runs[s].box.maxy &&
                    runs[s].box.miny <= runs[t].box.maxy)
                    visit(runs[s], runs[t]);
    }

    // Segment j's box meets segment i's grown one.
    bool near(int i, int j) const { return meets(grownOf(i), boxes[static_cast<std::size_t>(j)]); }

    std::vector<Trun> runs;

private:
    double grow;
    std::vector<Tbox> boxes;

    // The segment at place k of the run in ascending x, where both ends of the boxes ascend and
    // both ends in y go one way.
    static int at(const Trun& run, int k) { return run.xDown ? run.last - k : run.first + k; }

    // The places, in ascending x, from and to (past the last) of the run's segments whose grown
    // box meets the box: each side of the test changes once along the run.
    std::pair<int, int> meeting(const Trun& run, const Tbox& box) const {
        const bool yUp = run.xDown == run.yDown;
        int from = 0, to = run.last - run.first + 1;
        const auto firstWhere = [&](int lo, int hi, auto&& holds) {  // holds false, then true
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (holds(grownOf(at(run, mid))))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        from = firstWhere(from, to, [&](const Tbox& b) { return b.maxx >= box.minx; });
        to = firstWhere(from, to, [&](const Tbox& b) { return b.minx > box.maxx; });
        if (yUp) {
            from = firstWhere(from, to, [&](const Tbox& b) { return b.maxy >= box.miny; });
            to = firstWhere(from, to, [&](const Tbox& b) { return b.miny > box.maxy; });
        } else {
            from = firstWhere(from, to, [&](const Tbox& b) { return b.miny <= box.maxy; });
            to = firstWhere(from, to, [&](const Tbox& b) { return b.maxy < box.miny; });
        }
        return {from, to};
    }

    Tbox grown(const Tbox& b) const { return {b.minx - grow, b.miny - grow, b.maxx + grow, b.maxy + grow}; }
    Tbox grownOf(int n) const { return grown(boxes[static_cast<std::size_t>(n)]); }
};

}  // namespace

bool runSegmentPairs(const Txyvalues& xy, double grow, std::vector<std::pair<int, int>>& pairs) {
    if (xy.size() < 2 || xy.size() - 1 > kMostSegments || !(grow >= 0)) return false;
    TrunSet set(grow, xy.size() - 1);
    if (!set.add(xy, 0, nullptr)) return false;
    pairs.clear();
    const auto keep = [&](int s, int t) {
        const int i = std::min(s, t), j = std::max(s, t);
        if (j >= i + 2 && set.near(i, j)) pairs.push_back({i, j});
    };
    for (const Trun& run : set.runs) set.withinRun(run, keep);
    set.eachRunPair(true, [&](const Trun& a, const Trun& b) { set.acrossRuns(a, b, keep); });
    std::sort(pairs.begin(), pairs.end());
    return true;
}

bool runSegmentPairs(const Txyvalues& a, const std::vector<const Txyvalues*>& chains, double grow,
                     std::vector<std::pair<int, int>>& pairs) {
    if (a.size() < 2 || a.size() - 1 > kMostSegments || !(grow >= 0)) return false;
    std::size_t segments = 0;
    for (const Txyvalues* chain : chains) segments += chain->size() > 1 ? chain->size() - 1 : 0;
    if (segments > kMostSegments) return false;
    TrunSet set(grow, a.size() - 1 + segments);
    // Only segments near the other operand's box can pair.
    Tbox nearA{}, nearChains{};
    if (!set.grownBounds(chains, nearA) || !set.grownBounds({&a}, nearChains)) return false;
    if (!set.add(a, 0, &nearA)) return false;
    for (const Txyvalues* chain : chains)
        if (!set.add(*chain, 1, &nearChains)) return false;
    pairs.clear();
    const int first = static_cast<int>(a.size()) - 1;  // the number of the chains' first segment
    const auto keep = [&](int i, int n) {
        if (set.near(i, n)) pairs.push_back({i, n - first});
    };
    set.eachRunPair(false, [&](const Trun& r, const Trun& s) {
        if (r.operand == 0)
            set.acrossRuns(r, s, keep);
        else
            set.acrossRuns(s, r, keep);
    });
    std::sort(pairs.begin(), pairs.end());
    return true;
}
