// Segment and chain intersection: the two-segment test, crossings of segments with chains
// and rings, inserting the crossings as vertices, breaking and noding lines, self crossings.
//
// A chain test visits the pairs (probe segment, ring, segment) in ascending order and keeps,
// of the crossings found at one position along the probe, the first. A probe chain meets the
// second operand's segments through the monotone runs of both, or for long chains through a
// box tree, instead of segment by segment; the pairs they yield, and their order, are the same.
#include "geometry/i_Geom_intersect.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_extent.h"
#include "geometry/i_Geom_runs.h"

namespace {

constexpr double extentSnap = 0.1;  // the probe's extent grows by this before the box test
// Up to this many segment pairs a chain test tries them all.
constexpr std::size_t kDirectPairs = 64;
constexpr double endLow = 0.0001, endHigh = 0.999;

// The distance of (x, y) from the infinite line through a and b, the side it lies on, and
// the fraction of its foot along a to b.
struct Tfoot {
    double distance = 0, u = 0;
    bool right = false;
};

Tfoot footOn(double x, double y, double ax, double ay, double bx, double by) {
    Tfoot foot;
    double nx = 0, ny = 0;
    trig->DistanceTo(x, y, ax, ay, bx, by, foot.u, nx, ny);  // u is not clamped
    bool onTheLine = false;
    foot.right = trig->rightOfLine(x, y, ax, ay, bx, by, onTheLine);
    double fx = 0, fy = 0;
    trig->getCut(ax, ay, bx, by, foot.u, fx, fy);
    foot.distance = onTheLine ? 0 : trig->getdistance(x, y, fx, fy);
    return foot;
}

// The fraction of p's projection along a to b; 0 for a segment of no length.
double projection(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    return length2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length2;
}

bool within(double a, double b, double snap) { return std::fabs(a - b) <= snap; }

// A point's distance from a line, worked out from the side test's product, is within this part
// of the largest coordinate magnitude (plus one) of the distance from the foot.
constexpr double kRoundingRoom = 1e-12;

bool inUnit(double f) { return f >= 0 && f <= 1; }

// Up to this many crossings found are sorted in place, not through a buffer.
constexpr std::size_t kSortedInPlace = 16;

// Ascending position along the probe, those of one position in the order found.
template <class Found>
void sortAlongProbe(std::vector<Found>& found) {
    const auto before = [](const Found& a, const Found& b) { return a.x < b.x; };
    if (found.size() > kSortedInPlace) {
        std::stable_sort(found.begin(), found.end(), before);
        return;
    }
    for (std::size_t k = 1; k < found.size(); ++k)
        for (std::size_t j = k; j > 0 && before(found[j], found[j - 1]); --j) std::swap(found[j], found[j - 1]);
}

double fractionOf(double position) { return position - std::floor(position); }

}  // namespace

// --- TlinesIntersect ---

void TlinesIntersect::setx1(double value) {
    fx1 = value;
    fangleA = noAngle;
}
void TlinesIntersect::sety1(double value) {
    fy1 = value;
    fangleA = noAngle;
}
void TlinesIntersect::setx2(double value) {
    fx2 = value;
    fangleA = noAngle;
}
void TlinesIntersect::sety2(double value) {
    fy2 = value;
    fangleA = noAngle;
}
void TlinesIntersect::setx3(double value) {
    fx3 = value;
    fAngleB = noAngle;
}
void TlinesIntersect::sety3(double value) {
    fy3 = value;
    fAngleB = noAngle;
}
void TlinesIntersect::setx4(double value) {
    fx4 = value;
    fAngleB = noAngle;
}
void TlinesIntersect::sety4(double value) {
    fy4 = value;
    fAngleB = noAngle;
}

double TlinesIntersect::getAngleA() {
    if (fangleA == noAngle) fangleA = trig->arcTan(fx2 - fx1, fy2 - fy1);
    return fangleA;
}

double TlinesIntersect::getAngleB() {
    if (fAngleB == noAngle) fAngleB = trig->arcTan(fx4 - fx3, fy4 - fy3);
    return fAngleB;
}

bool TlinesIntersect::clearlyApart() const {
    const double dx = fx4 - fx3, dy = fy4 - fy3;
    // As the side test reckons them.
    const double c1 = (fy1 - fy3) * dx - (fx1 - fx3) * dy;
    const double c2 = (fy2 - fy3) * dx - (fx2 - fx3) * dy;
    if ((c1 < 0) != (c2 < 0)) return false;
    const double magnitude = std::max({std::fabs(fx1), std::fabs(fy1), std::fabs(fx2), std::fabs(fy2), std::fabs(fx3),
                                       std::fabs(fy3), std::fabs(fx4), std::fabs(fy4)});
    const double reach = (snap + kRoundingRoom * (1 + magnitude)) * std::sqrt(dx * dx + dy * dy);
    return std::fabs(c1) > reach && std::fabs(c2) > reach;
}

bool TlinesIntersect::intersects() {
    fcongruent = fendtoend = fInSameLine = fOverLap = false;
    if (clearlyApart()) return false;
    const Tfoot f1 = footOn(fx1, fy1, fx3, fy3, fx4, fy4);
    const Tfoot f2 = footOn(fx2, fy2, fx3, fy3, fx4, fy4);
    ua = f1.u;
    ub = f2.u;
    const bool near1 = within(f1.distance, 0, snap), near2 = within(f2.distance, 0, snap);
    if (f1.right == f2.right && !near1 && !near2) return false;
    if (near1 && near2) return collinear();
    const double t = f1.distance / (f1.distance + f2.distance);
    ub = ua + (ub - ua) * t;
    ua = t;
    if (ua < -snap || ua > 1 + snap || ub < -snap || ub > 1 + snap) return false;
    for (double* u : {&ua, &ub}) {
        if (within(*u, 0, snap)) *u = 0;
        if (within(*u, 1, snap)) *u = 1;
    }
    fx0 = fx1 + (fx2 - fx1) * ua;
    fy0 = fy1 + (fy2 - fy1) * ua;
    return true;
}

// Both ends of segment 1 lie on segment 2's line: the same segment either way round is a
// crossing; segment 2 strictly inside segment 1 is an overlap, not a crossing. A segment 2 of
// no length has no line of its own: it must lie on segment 1's.
bool TlinesIntersect::collinear() {
    if (fx3 == fx4 && fy3 == fy4 && !within(footOn(fx3, fy3, fx1, fy1, fx2, fy2).distance, 0, snap)) return false;
    fInSameLine = true;
    const auto same = [this](double ax, double ay, double bx, double by) {
        return within(ax, bx, snap) && within(ay, by, snap);
    };
    if (same(fx1, fy1, fx3, fy3) && same(fx2, fy2, fx4, fy4)) {
        fcongruent = fendtoend = fOverLap = true;
        return true;
    }
    if (same(fx1, fy1, fx4, fy4) && same(fx2, fy2, fx3, fy3)) {
        fendtoend = fOverLap = true;
        return true;
    }
    const double dx = fx2 - fx1, dy = fy2 - fy1;
    if (dx * dx + dy * dy == 0) return false;
    u3 = projection(fx3, fy3, fx1, fy1, fx2, fy2);
    if (!(0 < u3 && u3 < 1)) return false;
    u4 = projection(fx4, fy4, fx1, fy1, fx2, fy2);
    if (!(0 < u4 && u4 < 1)) return false;
    fOverLap = true;
    return false;
}

void TlinesIntersect::getOverlap(double& u1a, double& u1b, double& u2a, double& u2b) const {
    if (fcongruent) {
        u1a = 0, u1b = 1, u2a = 0, u2b = 1;
    } else if (fendtoend) {
        u1a = 0, u1b = 1, u2a = 1, u2b = 0;
    } else {
        u1a = u3;
        u1b = u4;
        u2a = projection(fx1, fy1, fx3, fy3, fx4, fy4);
        u2b = projection(fx2, fy2, fx3, fy3, fx4, fy4);
    }
}

bool TlinesIntersect::TeeJunction() const {
    constexpr double touch = 0.0000001;
    return trig->DistanceTo(fx1, fy1, fx3, fy3, fx4, fy4) < touch ||
           trig->DistanceTo(fx2, fy2, fx3, fy3, fx4, fy4) < touch ||
           trig->DistanceTo(fx3, fy3, fx1, fy1, fx2, fy2) < touch ||
           trig->DistanceTo(fx4, fy4, fx1, fy1, fx2, fy2) < touch;
}

double TlinesIntersect::Distance() {
    struct {
        double px, py, ax, ay, bx, by;
        bool onSegment1;  // the end point belongs to segment 1
    } const ends[] = {{fx3, fy3, fx1, fy1, fx2, fy2, false},
                      {fx4, fy4, fx1, fy1, fx2, fy2, false},
                      {fx1, fy1, fx3, fy3, fx4, fy4, true},
                      {fx2, fy2, fx3, fy3, fx4, fy4, true}};
    double best = -1;
    for (const auto& e : ends) {
        const double f = projection(e.px, e.py, e.ax, e.ay, e.bx, e.by);
        if (!inUnit(f)) continue;
        double qx = 0, qy = 0;
        trig->getCut(e.ax, e.ay, e.bx, e.by, f, qx, qy);
        const double d = trig->getdistance(e.px, e.py, qx, qy);
        if (best >= 0 && !(d < best)) continue;
        best = d;
        if (e.onSegment1) {
            closestXa = e.px, closestYa = e.py, closestXb = qx, closestYb = qy;
        } else {
            closestXa = qx, closestYa = qy, closestXb = e.px, closestYb = e.py;
        }
    }
    if (best >= 0) return best;
    struct {
        double ax, ay, bx, by;
    } const pairs[] = {{fx1, fy1, fx3, fy3}, {fx2, fy2, fx3, fy3}, {fx1, fy1, fx4, fy4}, {fx2, fy2, fx4, fy4}};
    for (const auto& p : pairs) {
        const double d = trig->getdistance(p.ax, p.ay, p.bx, p.by);
        if (best >= 0 && !(d < best)) continue;
        best = d;
        closestXa = p.ax, closestYa = p.ay, closestXb = p.bx, closestYb = p.by;
    }
    return best;
}

// --- TpolyIntersect ---

// The second operand of a chain test: its rings, and for a probe chain of many segments the
// candidate segments of each probe segment, from the monotone runs of both or, for long chains,
// a box tree over all the rings' segments, numbered ring after ring.
class TpolyIntersect::Ttarget {
public:
    // probes: the chain whose segments are probed in turn, or null for single segments.
    Ttarget(const std::vector<const Txyvalues*>& rings, const Txyvalues* probes) : rings(rings) {
        if (!probes || probes->size() <= 2 || fewPairs(*probes)) return;
        int segments = 0;
        for (const Txyvalues* ring : this->rings) {
            firsts.push_back(segments);
            segments += ring->size() > 1 ? static_cast<int>(ring->size()) - 1 : 0;
        }
        std::vector<std::pair<int, int>> pairs;
        if (runSegmentPairs(*probes, this->rings, extentSnap, pairs)) {
            starts.assign(probes->size(), 0);
            for (const auto& pair : pairs) ++starts[static_cast<std::size_t>(pair.first) + 1];
            for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
            for (const auto& pair : pairs) candidates.push_back(pair.second);
            return;
        }
        for (const Txyvalues* ring : this->rings) tree.addSegments(*ring, 0);
        tree.finish();
    }

    // visit(ring, segment) for every segment whose box meets the extent of probe segment number
    // segment, (x1, y1) to (x2, y2), grown by 0.1, in ascending order of ring and segment.
    template <class Visit>
    void near(int segment, double x1, double y1, double x2, double y2, Visit&& visit) {
        if (firsts.empty()) {
            for (std::size_t r = 0; r < rings.size(); ++r) {
                const Txyvalues& ring = *rings[r];
                for (std::size_t n = 0; n + 1 < ring.size(); ++n)
                    if (trig->ExtentsIntersect(x1, y1, x2, y2, ring[n].x, ring[n].y, ring[n + 1].x, ring[n + 1].y,
                                               extentSnap))
                        visit(static_cast<int>(r), static_cast<int>(n));
            }
            return;
        }
        if (!starts.empty()) {
            const auto from = candidates.begin() + starts[static_cast<std::size_t>(segment)];
            visitFound(from, candidates.begin() + starts[static_cast<std::size_t>(segment) + 1], visit);
            return;
        }
        tree.search(std::min(x1, x2) - extentSnap, std::min(y1, y2) - extentSnap, std::max(x1, x2) + extentSnap,
                    std::max(y1, y2) + extentSnap, found);
        visitFound(found.begin(), found.end(), visit);
    }

    const Txyvalues& ring(int r) const { return *rings[static_cast<std::size_t>(r)]; }

private:
    // Probe and ring segments few enough to be tested pair by pair, every coordinate finite:
    // the runs list the same pairs, at the cost of their tables.
    bool fewPairs(const Txyvalues& probes) const {
        std::size_t segments = 0;
        for (const Txyvalues* ring : rings) segments += ring->size() > 1 ? ring->size() - 1 : 0;
        if (segments * (probes.size() - 1) > kDirectPairs) return false;
        const auto finite = [](const Txyvalues& xy) {
            return std::all_of(xy.begin(), xy.end(), [](const xyrec& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
        };
        return finite(probes) && std::all_of(rings.begin(), rings.end(), [&](const Txyvalues* ring) { return finite(*ring); });
    }

    const std::vector<const Txyvalues*>& rings;
    std::vector<int> firsts;  // the number of each ring's segment 0
    TboxTree tree;
    TiList found;
    TiList candidates;                   // of every probe segment in turn, ascending
    std::vector<std::ptrdiff_t> starts;  // per probe segment, its first candidate; one more at the end

    // The segment numbers, ascending, visited as (ring, segment).
    template <class Visit>
    void visitFound(TiList::const_iterator from, TiList::const_iterator to, Visit&& visit) const {
        std::size_t r = 0;
        for (; from != to; ++from) {
            const std::int32_t id = *from;
            while (r + 1 < firsts.size() && id >= firsts[r + 1]) ++r;
            visit(static_cast<int>(r), id - firsts[r]);
        }
    }
};

TpolyIntersect::TpolyIntersect(TlineMan& tools) : tools(tools) {}

void TpolyIntersect::clear() {
    results.clear();
    resultsXY.clear();
    cutB.clear();
    overlaps.clear();
    found.clear();
}

void TpolyIntersect::probe(double x1, double y1, double x2, double y2, double vertex, Ttarget& target,
                           const Tskip& skip, bool excludeChainEnds) {
    if (x1 == x2 && y1 == y2) return;
    target.near(static_cast<int>(vertex), x1, y1, x2, y2, [&](int r, int n) {
        if (skip.has(n)) return;
        const Txyvalues& xy = target.ring(r);
        const xyrec& p = xy[static_cast<std::size_t>(n)];
        const xyrec& q = xy[static_cast<std::size_t>(n) + 1];
        li.setx1(x1), li.sety1(y1), li.setx2(x2), li.sety2(y2);
        li.setx3(p.x), li.sety3(p.y), li.setx4(q.x), li.sety4(q.y);
        if (tools.debug) reportWarning(numbersText("", {vertex, static_cast<double>(n), x1, y1, x2, y2, p.x, p.y, q.x, q.y}));
        if (!li.intersects()) return;
        const double ua = li.U1(), ub = li.U2();
        const bool nearEnd = !(endLow < ua && ua < endHigh) || !(endLow < ub && ub < endHigh);
        if (nearEnd && (excludeends || !inUnit(ua) || !inUnit(ub))) return;
        const double lastVertex = static_cast<double>(xy.size()) - 1;
        const auto keep = [&](double along, double other, double px, double py) {
            const double y = n + other;
            if (tools.debug) reportWarning(numbersText("", {vertex + along, y, px, py}));
            if (excludeChainEnds && (y == 0 || y == lastVertex)) return;
            found.push_back({vertex + along, y, static_cast<double>(r), px, py});
        };
        if (!li.overlaps()) {
            keep(ua, ub, li.x0(), li.y0());
            tools.debug = false;
            return;
        }
        double u1a = 0, u1b = 0, u2a = 0, u2b = 0;
        li.getOverlap(u1a, u1b, u2a, u2b);
        u1a = std::max(u1a, 0.0);
        u1b = std::min(u1b, 1.0);
        xyrec a, b;
        trig->getCut(x1, y1, x2, y2, u1a, a.x, a.y);
        trig->getCut(x1, y1, x2, y2, u1b, b.x, b.y);
        overlaps.push_back({a.x, a.y, b.x, b.y});
        if (inUnit(u1a) && inUnit(u2a)) keep(u1a, u2a, a.x, a.y);
        if (inUnit(u1b) && inUnit(u2b)) keep(u1b, u2b, b.x, b.y);
    });
}

const std::vector<const Txyvalues*>& TpolyIntersect::ringsOf(const Txyvalues& xy) {
    targetRings.assign(1, &xy);
    return targetRings;
}

const std::vector<const Txyvalues*>& TpolyIntersect::ringsOf(TpolyXyView xy) {
    targetRings.clear();
    for (const Txyvalues& ring : xy) targetRings.push_back(&ring);
    return targetRings;
}

void TpolyIntersect::record() {
    sortAlongProbe(found);
    for (std::size_t k = 0; k < found.size(); ++k) {
        const Tfound& f = found[k];
        if (k > 0 && found[k - 1].x == f.x) continue;  // another segment meeting at that point
        results.push_back({f.x, f.y, f.z});
        resultsXY.push_back({f.px, f.py});
        cutB.push_back(f.y);
    }
    std::sort(cutB.begin(), cutB.end());
    found.clear();
}

bool TpolyIntersect::intersects(double x1, double y1, double x2, double y2, const Txyvalues& xy, bool excludeEnds) {
    clear();
    Ttarget target(ringsOf(xy), nullptr);
    probe(x1, y1, x2, y2, 0, target, {}, excludeEnds);
    record();
    return !results.empty();
}

bool TpolyIntersect::intersects(double x1, double y1, double x2, double y2, const Txyvalues& xy) {
    return intersects(x1, y1, x2, y2, xy, false);
}

bool TpolyIntersect::intersects(int index, const Txyvalues& xy) {
    clear();
    const int n = static_cast<int>(xy.size());
    if (index < 0 || index + 1 >= n) return false;
    Tskip skip{{index - 1, index, index + 1}};
    if (index == 0 && tools.closed(xy)) skip.segments[0] = n - 2;
    Ttarget target(ringsOf(xy), nullptr);
    const xyrec& p = xy[static_cast<std::size_t>(index)];
    const xyrec& q = xy[static_cast<std::size_t>(index) + 1];
    probe(p.x, p.y, q.x, q.y, 0, target, skip, false);
    record();
    return !results.empty();
}

bool TpolyIntersect::intersects(double x1, double y1, double x2, double y2, TpolyXyView xy) {
    clear();
    Ttarget target(ringsOf(xy), nullptr);
    probe(x1, y1, x2, y2, 0, target, {}, false);
    record();
    return !results.empty();
}

void TpolyIntersect::probeChain(const Txyvalues& a, Ttarget& target) {
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        probe(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, static_cast<double>(i), target, {}, false);
    record();
}

bool TpolyIntersect::intersects(const Txyvalues& a, TpolyXyView xy) {
    clear();
    Ttarget target(ringsOf(xy), &a);
    probeChain(a, target);
    return !results.empty();
}

bool TpolyIntersect::intersects(const Txyvalues& a, const Txyvalues& b) {
    clear();
    const bool endsExcluded = excludeends;
    {
        const TscopedValue<bool> allEnds(excludeends, false);
        Ttarget target(ringsOf(b), &a);
        probeChain(a, target);
    }
    if (endsExcluded && !results.empty()) {
        const double lastVertex = static_cast<double>(a.size()) - 1;
        if (trig->equal(results.back().x, lastVertex)) results.pop_back();
        if (!results.empty() && trig->equal(results.front().x, 0)) results.erase(results.begin());
    }
    return !results.empty();
}

Txyvalues withVerticesAt(const Txyvalues& xy, const Tdlist& positions, double minFraction) {
    Txyvalues out;
    out.reserve(xy.size() + positions.size());
    std::size_t next = 0;
    for (std::size_t v = 0; v < xy.size(); ++v) {
        out.push_back(xy[v]);
        double last = -1;
        for (; next < positions.size() && positions[next] < static_cast<double>(v) + 1; ++next) {
            const double position = positions[next];
            if (position < static_cast<double>(v) || position == last || !(fractionOf(position) > minFraction))
                continue;
            last = position;
            if (v + 1 == xy.size()) continue;
            xyrec p;
            trig->getCut(xy[v].x, xy[v].y, xy[v + 1].x, xy[v + 1].y, fractionOf(position), p.x, p.y);
            out.push_back(p);
        }
    }
    return out;
}

void TpolyIntersect::insertresults(Txyvalues& a, Txyvalues& b) {
    if (results.empty()) return;
    char step = 'a';
    try {
        const double tolerance = trig->equality;
        if (!a.empty()) {
            step = 'b';
            Tdlist along;
            for (const xyzrec& r : results) along.push_back(r.x);
            step = 'c';
            a = withVerticesAt(a, along, tolerance);
        }
        step = 'd';
        Txyvalues withCuts = withVerticesAt(b, cutB, tolerance);
        step = 'e';
        b = std::move(withCuts);
        step = 'f';
    } catch (const std::exception&) {
        reportError(std::string("insertResults: ") + step);
    }
}

void TpolyIntersect::insertresults(Txyvalues& b) {
    Txyvalues none;
    insertresults(none, b);
}

void TpolyIntersect::getCut(const Txyvalues& b, int index, double& x, double& y) const {
    if (index >= 0 && index < std::ssize(cutB)) tools.getCut(b, cutB[static_cast<std::size_t>(index)], x, y);
}

void TpolyIntersect::breakLine(const Txyvalues& a, TpolyXyValues& xy) {
    Tdlist positions;
    for (const xyzrec& r : results) positions.push_back(r.x);
    tools.splitchain(a, xy, positions);
}

void TpolyIntersect::breakLineB(const Txyvalues& b, TpolyXyValues& xy) {
    Tdlist positions;
    for (const xyzrec& r : results) positions.push_back(r.y);
    std::sort(positions.begin(), positions.end());
    tools.splitchain(b, xy, positions);
}

namespace {

xyrec pointAt(const TlineMan& tools, const Txyvalues& xy, double position) {
    xyrec p;
    tools.getCut(xy, position, p.x, p.y);
    return p;
}

bool lexicographic(const xyrec& a, const xyrec& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Every line cut at each vertex that is one of the nodes: the vertex ends one piece and
// starts the next.
TpolyXyValues breakAtNodes(TpolyXyView lines, Txyvalues nodes) {
    std::sort(nodes.begin(), nodes.end(), lexicographic);
    TpolyXyValues pieces;
    for (const Txyvalues& line : lines) {
        Txyvalues piece;
        for (const xyrec& p : line) {
            piece.push_back(p);
            if (!std::binary_search(nodes.begin(), nodes.end(), p, lexicographic)) continue;
            pieces.push_back(std::move(piece));
            piece = {p};
        }
        if (!line.empty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The first piece replaces the line, the others are appended to the set.
void replaceByPieces(TpolyXyValues& lines, std::size_t i, TpolyXyValues& pieces) {
    if (pieces.empty()) return;
    lines[i] = std::move(pieces[0]);
    for (std::size_t k = 1; k < pieces.size(); ++k) lines.push_back(std::move(pieces[k]));
}

}  // namespace

bool TpolyIntersect::polysIntersect(TpolyXyValues& linesA, TpolyXyValues& linesB, TpolyXyValues& xy) {
    bool crossed = false;
    std::vector<Textent> boundsB;
    for (const Txyvalues& line : linesB) boundsB.push_back(extentOf(tools, line));
    TpolyXyValues pieces;
    for (std::size_t ia = linesA.size(); ia-- > 0;) {
        const Textent boundsA = extentOf(tools, linesA[ia]);
        const Textent reach = boundsA.grown(extentSnap);
        Tdlist along;
        for (std::size_t ib = linesB.size(); ib-- > 0;) {
            if (!reach.meets(boundsB[ib]) || !intersects(linesA[ia], linesB[ib])) continue;
            crossed = true;
            breakLineB(linesB[ib], pieces);
            replaceByPieces(linesB, ib, pieces);
            boundsB[ib] = extentOf(tools, linesB[ib]);
            for (std::size_t k = boundsB.size(); k < linesB.size(); ++k) boundsB.push_back(extentOf(tools, linesB[k]));
            boundsB.resize(linesB.size());
            for (std::size_t k = ib; k < linesB.size(); ++k)
                if (k == ib || k >= boundsB.size() - (pieces.size() - 1)) boundsB[k] = extentOf(tools, linesB[k]);
            for (const xyzrec& r : results) along.push_back(r.x);
        }
        if (along.empty()) continue;
        std::sort(along.begin(), along.end());
        tools.splitchain(linesA[ia], pieces, along);
        replaceByPieces(linesA, ia, pieces);
    }
    if (!crossed) return false;
    xy = linesA;
    xy.insert(xy.end(), linesB.begin(), linesB.end());
    return true;
}

void TpolyIntersect::spaghetti(TpolyXyValues& xy, bool breakLines) {
    TboxTree tree;
    for (const Txyvalues& line : xy) {
        const Textent b = extentOf(tools, line);
        tree.add(b.x1, b.y1, b.x2, b.y2);
    }
    tree.finish();
    Txyvalues nodes;
    TiList near;
    for (std::size_t i = 0; i < xy.size(); ++i) {
        if (xy[i].empty()) continue;
        const Textent b = extentOf(tools, xy[i]);
        tree.search(b.x1, b.y1, b.x2, b.y2, near);
        for (const std::int32_t j : near) {
            if (j <= static_cast<std::int32_t>(i) || xy[static_cast<std::size_t>(j)].empty()) continue;
            Txyvalues& other = xy[static_cast<std::size_t>(j)];
            if (!intersects(xy[i], other)) continue;
            // The points as they go into each line, so that both lines break at them.
            if (breakLines) {
                for (const xyzrec& r : results) nodes.push_back(pointAt(tools, xy[i], r.x));
                for (const double u : cutB) nodes.push_back(pointAt(tools, other, u));
            }
            insertresults(xy[i], other);
        }
    }
    if (breakLines) xy = breakAtNodes(xy, nodes);
}

bool TpolyIntersect::selfCuts(const Txyvalues& xy, TpolyXyValues& lines) { return selfCrossings(xy, &lines); }

bool TpolyIntersect::selfCuts(const Txyvalues& xy) { return selfCrossings(xy, nullptr); }

bool TpolyIntersect::selfCrossings(const Txyvalues& xy, TpolyXyValues* lines) {
    clear();
    if (xy.size() < 4) return false;
    Tdlist positions;
    eachNearSegmentPair(xy, extentSnap, [&](int i, int j) {
        const xyrec& p = xy[static_cast<std::size_t>(i)];
        const xyrec& q = xy[static_cast<std::size_t>(i) + 1];
        const xyrec& r = xy[static_cast<std::size_t>(j)];
        const xyrec& s = xy[static_cast<std::size_t>(j) + 1];
        li.setx1(p.x), li.sety1(p.y), li.setx2(q.x), li.sety2(q.y);
        li.setx3(r.x), li.sety3(r.y), li.setx4(s.x), li.sety4(s.y);
        if (li.intersects() && i + li.U1() > 0) {
            positions.push_back(i + li.U1());
            positions.push_back(j + li.U2());
            if (!lines) resultsXY.push_back({li.x0(), li.y0()});
        }
        return true;
    });
    std::sort(positions.begin(), positions.end());
    if (lines) {
        tools.splitchain(xy, *lines, positions);
    } else {
        for (const double u : positions) results.push_back({u, u, 0});
    }
    return !positions.empty();
}
