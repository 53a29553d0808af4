/*
 * Turns source geometry into outlines in two steps that share the line tools of sharedToolbox().
 * TPolyOutline tests each polygon segment against neighbouring polygons, stitches the unshared
 * runs and nests them into merged outlines. Tbuffer2 walks a closed path and collects offset
 * points in p with break flags in vi, which breakUp turns into lines. findcorners then cuts those
 * lines at their crossings, drops pieces too near a source and links what is left. Callers set
 * original, buffers, bufwidth, cnt and loopcnt before the kernel runs, because validcorner
 * measures every candidate against them.
 */
#include "topology/p_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

constexpr double kDefaultStep = 4 * std::numbers::pi / 180;
constexpr double kUTurn = (1 - 1e-12) * std::numbers::pi;  // turns above this are treated as reversals
// Radians. A turn from 0 up to this counts as straight on: doLine adds no corner point and the
// next segment's end simply follows the last one.
constexpr double kInwardTurn = 1e-5;

// An empty chain gives a zero box at the origin rather than no box, so lists of boxes keep the
// same indexes as the chains or objects they describe. The braces fill boxrec in the order left,
// top, right, bottom.
boxrec boxOf(const Txyvalues& xy) {
    boxrec b{xy.empty() ? 0 : xy[0].x, xy.empty() ? 0 : xy[0].y, xy.empty() ? 0 : xy[0].x, xy.empty() ? 0 : xy[0].y};
    for (const xyrec& q : xy) {
        b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
        b.bottom = std::min(b.bottom, q.y), b.top = std::max(b.top, q.y);
    }
    return b;  // top is the larger y
}

// Boxes that only touch count as meeting, so lines that share just an end are still tested against
// each other.
bool boxesMeet(const boxrec& a, const boxrec& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The path without repeated consecutive vertices.
Txyvalues withoutRepeats(const Txyvalues& xy) {
    Txyvalues out;
    for (const xyrec& q : xy)
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    return out;
}

// The chain followed by its points back from the second-to-last to the first.
Txyvalues outAndBack(const Txyvalues& xy) {
    // A, B, C becomes A, B, C, B, A: a closed path whose right side covers both sides of the
    // chain. The chain must not be empty, since size() - 1 would wrap round; the callers test for
    // that.
    Txyvalues path = xy;
    for (std::size_t i = xy.size() - 1; i-- > 0;) path.push_back(xy[i]);
    return path;
}

// The point of points nearest q within reach; q itself when there is none.
xyrec nearestOf(const Txyvalues& points, const xyrec& q, double reach) {
    xyrec best = q;
    double least = reach * reach;
    for (const xyrec& p : points) {
        const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
        // The limit is inclusive, and of two points equally near the later one wins.
        if (d <= least) least = d, best = p;
    }
    return best;
}

// Compares each axis strictly, so the area of a match is a square and a snap of 0 matches nothing.
bool endsMeet(const xyrec& a, const xyrec& b, double snap) {
    return std::fabs(a.x - b.x) < snap && std::fabs(a.y - b.y) < snap;
}

// Two chains between the same two ends, either way round.
bool joinSame(const Txyvalues& l, const Txyvalues& m, double snap) {
    return (endsMeet(l.front(), m.front(), snap) && endsMeet(l.back(), m.back(), snap)) ||
           (endsMeet(l.front(), m.back(), snap) && endsMeet(l.back(), m.front(), snap));
}

// The chains whose ends lie in each cell of the snap size: ends that meet share a cell or lie in
// neighbouring ones.
class EndIndex {
public:
    // Cells are one snap wide, so two ends less than a snap apart differ by at most one cell on
    // each axis. The fallback width avoids dividing by 0. Chains are stored by index, so a caller
    // must not reorder or erase them while it uses the index.
    EndIndex(TpolyXyView chains, double snap) : cell(snap > 0 ? snap : 1e-9) {
        for (std::size_t j = 0; j < chains.size(); ++j)
            if (!chains[j].empty())
                for (const xyrec& q : {chains[j].front(), chains[j].back()}) {
                    std::vector<std::size_t>& at = ends[key(cellOf(q.x), cellOf(q.y))];
                    // Chains are entered in rising order, so a chain with both ends in one cell
                    // would be the last entry already; looking at back() is enough to list it once
                    // a cell.
                    if (at.empty() || at.back() != j) at.push_back(j);
                }
    }
    // Calls f with every chain with an end in q's cell or a neighbouring one.
    template <typename F>
    void eachNear(const xyrec q, F&& f) const {  // q by value: f may change the chain it came from
        const long long x = cellOf(q.x), y = cellOf(q.y);
        for (long long a = x - 1; a <= x + 1; ++a)
            for (long long b = y - 1; b <= y + 1; ++b) {
                const auto it = ends.find(key(a, b));
                if (it != ends.end())
                    for (const std::size_t j : it->second) f(j);
            }
    }

private:
    // The clamp keeps huge coordinates inside the range of long long, with room for the steps to
    // neighbouring cells; beyond it they share the outermost cell.
    long long cellOf(double v) const { return static_cast<long long>(std::clamp(std::floor(v / cell), -4e15, 4e15)); }
    static std::uint64_t key(long long i, long long j) {
        return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(j);
    }
    double cell;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> ends;
};

}  // namespace

// --- outlines of merged polygons ---

void TPolyOutline::unsharedRuns(const TgobArray& g, const std::vector<boxrec>& boxes, const TboxTree& tree, int i,
                                TpolyXyValues& pieces) const {
    TlineMan& tools = sharedToolbox();
    const Tgob& ob = *g.getItem(i);
    TiList near;
    const boxrec& own = boxes[static_cast<std::size_t>(i)];
    tree.search(own.left, own.bottom, own.right, own.top, near);
    for (const Txyvalues& ring : ob.xy) {
        if (ring.size() < 2) continue;
        const std::size_t segments = ring.size() - 1;
        // One entry a segment: the first neighbouring polygon found with a ring through the
        // segment's midpoint, or -1. The midpoint decides for the whole segment.
        TiList owner(segments, -1);
        for (const int d : near) {
            const Tgob& other = *g.getItem(d);
            if (d == i || other.obType() != 6) continue;
            for (std::size_t s = 0; s < segments; ++s) {
                if (owner[s] != -1) continue;
                const double mx = (ring[s].x + ring[s + 1].x) / 2, my = (ring[s].y + ring[s + 1].y) / 2;
                for (const Txyvalues& otherRing : other.xy) {
                    int vertex = 0;
                    double u = 0;
                    if (tools.PointOnLine(mx, my, fsnap, otherRing, vertex, u)) {
                        owner[s] = d;
                        break;
                    }
                }
            }
        }
        // Runs of segments no other polygon shares become pieces.
        Txyvalues chain;
        // Ends the run at vertex. Only a run with owner -1 is emitted, but the chain is cleared
        // either way so that shared vertices do not leak into the next run.
        const auto closeRun = [&](int runOwner, const xyrec& vertex) {
            if (!chain.empty() && runOwner == -1) {
                if (!(chain.back() == vertex)) chain.push_back(vertex);
                if (chain.size() > 1) pieces.push_back(chain);
            }
            chain.clear();
        };
        // With owners -1, -1, 3, -1 over vertices v0 to v4, the pieces are v0 v1 v2 and v3 v4; the
        // run owned by 3 is discarded. An unshared run that passes the ring's start comes out as
        // two pieces, which Make hands to StitchLines.
        int previous = owner[0];
        for (std::size_t s = 0; s < segments; ++s) {
            if (owner[s] != previous) {
                closeRun(previous, ring[s]);
                previous = owner[s];
            }
            if (chain.empty() || !(chain.back() == ring[s])) chain.push_back(ring[s]);
        }
        closeRun(previous, ring.back());
    }
}

void TPolyOutline::Make(const TgobArray& g) {
    lineIds.clear();
    ownerIDs.clear();
    lines.clear();
    results.clear();
    TlineMan& tools = sharedToolbox();
    std::vector<boxrec> boxes;
    boxrec all;
    bool any = false;
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        Txyvalues points;
        for (const Txyvalues& ring : ob.xy) points.insert(points.end(), ring.begin(), ring.end());
        // Every object gets a box, even one that is no polygon or has no points, because
        // unsharedRuns uses the tree's hits directly as object indexes.
        boxes.push_back(boxOf(points));
        if (ob.obType() != 6 || points.empty()) continue;
        const boxrec& b = boxes.back();
        all = any ? boxrec{std::min(all.left, b.left), std::max(all.top, b.top), std::max(all.right, b.right),
                           std::min(all.bottom, b.bottom)}
                  : b;
        any = true;
    }
    // A ten-thousandth of the layer's larger extent, at most 0.001: a layer 5 units wide gives
    // 0.0005, one 100 units wide is held to 0.001.
    fsnap = std::min(std::max(all.right - all.left, all.top - all.bottom) / 10000, 0.001);
    const TequalityGuard tolerance(fsnap);
    TboxTree tree;
    for (const boxrec& b : boxes) tree.add(b.left, b.bottom, b.right, b.top);
    tree.finish();
    for (int i = 0; i < g.getcount(); ++i) {
        if (g.getItem(i)->obType() != 6) continue;
        TpolyXyValues pieces;
        unsharedRuns(g, boxes, tree, i, pieces);
        // Stitching happens within one polygon before its pieces are stored, so each entry of
        // lines still belongs to exactly one entry of lineIds.
        tools.StitchLines(pieces, fsnap);
        for (Txyvalues& piece : pieces) {
            lineIds.push_back(i);
            lines.push_back(std::move(piece));
        }
    }
    if (lines.empty()) return;
    // Stitching across polygons works on a copy, since joining pieces of different polygons in
    // lines itself would break its match with lineIds.
    TpolyXyValues joined = lines;
    tools.StitchLines(joined, fsnap);
    TpolyPolyXYvalues nested;
    tools.ParentPolys(joined, nested, true);
    keepEvenDepths(nested);
}

void TPolyOutline::keepEvenDepths(TpolyPolyXYvalues& nested) {
    TlineMan& tools = sharedToolbox();
    TboxTree rings;
    for (const TpolyXyValues& polygon : nested) {
        const boxrec b = boxOf(polygon[0]);
        rings.add(b.left, b.bottom, b.right, b.top);
    }
    rings.finish();
    TiList around;
    // Depth is the number of other outer rings that contain the polygon's seed point. With an
    // island in a hole, the outer ring has depth 0, the hole's ring 1 and the island 2, so the
    // first and the last are kept.
    std::vector<int> depths(nested.size(), 0);
    for (std::size_t i = 0; i < nested.size(); ++i) {
        double x = 0, y = 0;
        // No other ring runs through a polygon's inside: the rings round its seed are its own
        // outer ring's ancestors. A polygon without a seed (no area) stays.
        if (!tools.seedPoint(x, y, nested[i])) continue;
        rings.search(x, y, x, y, around);
        for (const std::int32_t j : around)
            depths[i] += static_cast<std::size_t>(j) != i && tools.inLoop(x, y, nested[static_cast<std::size_t>(j)][0]);
    }
    // Moving starts only when all depths are known, because the loop above reads the outer rings
    // of other polygons in nested.
    for (std::size_t i = 0; i < nested.size(); ++i)
        if (depths[i] % 2 == 0) results.push_back(std::move(nested[i]));
}

void TPolyOutline::initOwnerIds() {
    TlineMan& tools = sharedToolbox();
    // Needs the lines and results of a finished Make. The search for a piece stops at the first
    // match: the inner break leaves the polygon's rings and the loop condition on ownerIDs[n]
    // leaves the polygons.
    ownerIDs.assign(lines.size(), -1);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const xyrec m = Tbuffer2::midpoint(lines[n]);
        for (std::size_t r = 0; r < results.size() && ownerIDs[n] < 0; ++r)
            for (const Txyvalues& ring : results[r]) {
                int vertex = 0;
                double u = 0;
                if (tools.PointOnLine(m.x, m.y, std::max(fsnap, trig->equality), ring, vertex, u)) {
                    ownerIDs[n] = static_cast<std::int32_t>(r);
                    break;
                }
            }
    }
}

// --- the offset kernel ---

Tbuffer2::Tbuffer2() : po(std::make_unique<TPolyOutline>()), pit(std::make_unique<TpolyIntersect>(sharedToolbox())) {
    // Going through the setter also fills ftolerance, which validcorner needs.
    setMinStep(kDefaultStep);
}

Tbuffer2::~Tbuffer2() = default;

void Tbuffer2::setMinStep(double value) {
    // Written as a negation so that NaN is refused along with 0 and negative values.
    if (!(value > 0)) return;
    fminStep = value;
    // doarc can leave almost two steps between an arc's first two points, and the middle of such a
    // chord lies at nearly r x cos(step) from the centre. Testing against the full radius would
    // reject the offset's own arcs; at 4 degrees the factor is about 0.9975.
    ftolerance = std::cos(value) * 0.9999;
}

// A chain of three or more points gives an inner vertex, never an end: index 1 of 3, index 2 of 4.
// Ends lie on crossings shared with other pieces, so they could not tell the pieces apart.
xyrec Tbuffer2::midpoint(const Txyvalues& chain) {
    if (chain.empty()) return {};
    if (chain.size() == 2) return {(chain[0].x + chain[1].x) / 2, (chain[0].y + chain[1].y) / 2};
    return chain[chain.size() / 2];
}

void Tbuffer2::makeBoxes() {
    constexpr std::size_t kGridFrom = 32;   // fewer chains are tested one by one
    constexpr double kMostCells = 1 << 20;  // the grid's cells at most
    boxes.clear();
    for (const Txyvalues& chain : original) boxes.push_back(boxOf(chain));
    fboxesMade = true;
    // The grid is tied to the zone number because the reach used to fill it grows with cnt.
    gridCnt = cnt;
    gridCells.clear();
    // Each early return from here on leaves gridCells empty, and validcorner then goes through the
    // chains one by one.
    if (original.size() < kGridFrom) return;
    double widest = bufwidth;
    for (const double w : buffers) widest = std::max(widest, w);
    // The reach of the widest chain serves for all; a cell may list chains that turn out too far
    // away, but misses none that is near.
    const double reach = std::max(cnt * widest * ftolerance, 0.0);
    gridBox = boxes[0];
    for (const boxrec& b : boxes)
        gridBox = {std::min(gridBox.left, b.left), std::max(gridBox.top, b.top), std::max(gridBox.right, b.right),
                   std::min(gridBox.bottom, b.bottom)};
    gridBox = {gridBox.left - reach, gridBox.top + reach, gridBox.right + reach, gridBox.bottom - reach};
    const double w = gridBox.right - gridBox.left, h = gridBox.top - gridBox.bottom;
    if (!std::isfinite(w) || !std::isfinite(h)) return;
    // The cell is at least twice the reach, and large enough to hold the grid near kMostCells and
    // about 4096 cells a side. With w = h = 10000 and a reach of 5 the candidates are 10, 9.77 and
    // 2.44, so cells are 10 wide in 1001 columns and rows.
    gridCell = std::max({2 * reach, std::sqrt(w * h / kMostCells), w / 4096, h / 4096});
    if (!(gridCell > 0)) return;
    gridCols = static_cast<int>(w / gridCell) + 1;
    gridRows = static_cast<int>(h / gridCell) + 1;
    gridCells.assign(static_cast<std::size_t>(gridCols) * static_cast<std::size_t>(gridRows), {});
    for (std::size_t c = 0; c < boxes.size(); ++c) {
        const boxrec& b = boxes[c];
        // A chain with a coordinate that is no number is near no point.
        if (!std::isfinite(b.left + b.right + b.top + b.bottom)) continue;
        // A chain is entered in every cell its grown box touches, which is why validcorner needs
        // to read only the one cell its point falls in.
        const int i1 = static_cast<int>((b.left - reach - gridBox.left) / gridCell);
        const int i2 = std::min(gridCols - 1, static_cast<int>((b.right + reach - gridBox.left) / gridCell));
        const int j1 = static_cast<int>((b.bottom - reach - gridBox.bottom) / gridCell);
        const int j2 = std::min(gridRows - 1, static_cast<int>((b.top + reach - gridBox.bottom) / gridCell));
        for (int j = std::max(j1, 0); j <= j2; ++j)
            for (int i = std::max(i1, 0); i <= i2; ++i)
                gridCells[static_cast<std::size_t>(j) * gridCols + i].push_back(static_cast<int>(c));
    }
}

bool Tbuffer2::validcorner(double x, double y) {
    // Only a new chain count or zone number is noticed here. Other changes to original or to the
    // widths have to clear fboxesMade, or the old boxes and grid stay in use.
    if (!fboxesMade || boxes.size() != original.size() || gridCnt != cnt) makeBoxes();
    TlineMan& tools = sharedToolbox();
    const auto farFrom = [&](std::size_t c) {
        const double width = c < buffers.size() ? buffers[c] : bufwidth;
        const double d = cnt * width * ftolerance;
        const boxrec& b = boxes[c];
        // The grown box settles most distant points cheaply; the distance to the chain itself is
        // worked out only inside it.
        if (x < b.left - d || x > b.right + d || y < b.bottom - d || y > b.top + d) return true;
        return !tools.DistanceLessThan(x, y, original[c], d);
    };
    // With one chain selected the others are ignored, and an index past the end of original counts
    // as far enough.
    if (loopcnt >= 0) return static_cast<std::size_t>(loopcnt) >= original.size() || farFrom(static_cast<std::size_t>(loopcnt));
    if (!gridCells.empty()) {
        // gridBox already includes the widest reach, so a point outside it is beyond the limit of
        // the chains in the grid.
        if (!(x >= gridBox.left && x <= gridBox.right && y >= gridBox.bottom && y <= gridBox.top)) return true;
        const int i = std::min(gridCols - 1, static_cast<int>((x - gridBox.left) / gridCell));
        const int j = std::min(gridRows - 1, static_cast<int>((y - gridBox.bottom) / gridCell));
        for (const int c : gridCells[static_cast<std::size_t>(j) * gridCols + i])
            if (!farFrom(static_cast<std::size_t>(c))) return false;
        return true;
    }
    for (std::size_t c = 0; c < original.size(); ++c)
        if (!farFrom(c)) return false;
    return true;
}

void Tbuffer2::clearWork() {
    lines.clear();
    p.clear();
    vi.clear();
}

void Tbuffer2::doadd(double x, double y, bool valid) {
    // A point beyond the range of numbers (offsets of coordinates near it) is no point.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // A repeated point is dropped together with its flag, so a break asked for at the point
    // already at the end is not recorded.
    if (!p.empty() && p.back() == xyrec{x, y}) return;
    // A flag of 0 makes breakUp start a new piece at this point; the first point has it regardless
    // of valid.
    vi.push_back(p.empty() ? 0 : valid ? 1 : 0);
    p.push_back({x, y});
}

// offx and offy must already hold the offset of the segment that leaves (x2, y2), since the arc
// ends there. Angles are bearings, with x from the sine and y from the cosine; a negative turn
// bends left, away from the offset side, and needs the arc.
double Tbuffer2::doarc(double x1, double y1, double x2, double y2, double x3, double y3) {
    double turn = trig->changeOfDirection(x1, y1, x2, y2, x3, y3);
    if (turn >= 0 && turn <= kUTurn) return turn;
    const double r = bufwidth * cnt;
    const double theta = trig->arcTan(x2 - x1, y2 - y1) + std::numbers::pi / 2;
    // At the path's first corner no earlier segment has left a point, so the arc's start is added
    // here.
    if (p.empty()) doadd(x2 + r * std::sin(theta), y2 + r * std::cos(theta), true);
    // Arc points lie on multiples of the step rather than being counted from theta, so arcs round
    // the same point with the same radius share their vertices. With a step of 4 degrees, theta 95
    // and a turn of -90, phi runs 88, 84, ... 8 and the closing point lies at 5.
    double phi = (std::trunc(theta / fminStep) - 1) * fminStep;
    // A reversal counts as a left turn of half a circle, which makes the round cap at the end of
    // an out-and-back line.
    if (turn > kUTurn) turn = -std::numbers::pi;
    while (phi > theta + turn) {
        doadd(x2 + r * std::sin(phi), y2 + r * std::cos(phi), true);
        phi -= fminStep;
    }
    doadd(x2 + offx, y2 + offy, true);
    return turn;
}

void Tbuffer2::doLine(int cornerMode) {
    const Txyvalues path = withoutRepeats(a);
    p.clear();
    vi.clear();
    // The path must be closed. The shortest useful one is A, B, A, the out-and-back form of a
    // single segment: both corners are reversals, so it becomes two sides with two round caps.
    if (path.size() < 3) return;
    const double r = bufwidth * cnt;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const xyrec& v = path[i];
        const xyrec& w = path[i + 1];
        const double d = trig->getdistance(v.x, v.y, w.x, w.y);
        // The segment's direction turned to its right and scaled to r. The division holds because
        // withoutRepeats has removed segments without length.
        offx = (w.y - v.y) / d * r;
        offy = -(w.x - v.x) / d * r;
        if (i == 0) {
            // The last vertex repeats the first, so the one before it is the true predecessor of
            // the start.
            const xyrec& before = path[n - 2];
            if (doarc(before.x, before.y, v.x, v.y, w.x, w.y) >= 0) doadd(v.x + offx, v.y + offy, true);
        } else {
            const xyrec& before = path[i - 1];
            // At an inward corner the two offset segments overlap. If they cross, the last point
            // moves back to the crossing; if not, a point flagged as a break starts a new piece,
            // and the crossing is left to findcorners.
            if (doarc(before.x, before.y, v.x, v.y, w.x, w.y) > kInwardTurn) {
                bool met = false;
                if (p.size() >= 2) {
                    const xyrec& p1 = p[p.size() - 2];
                    const xyrec& p2 = p.back();
                    li.setx1(p1.x), li.sety1(p1.y), li.setx2(p2.x), li.sety2(p2.y);
                    li.setx3(v.x + offx), li.sety3(v.y + offy), li.setx4(w.x + offx), li.sety4(w.y + offy);
                    met = li.intersects();
                }
                if (met && std::isfinite(li.x0()) && std::isfinite(li.y0()))
                    p.back() = {li.x0(), li.y0()};
                else
                    doadd(v.x + offx, v.y + offy, false);
            }
        }
        doadd(w.x + offx, w.y + offy, true);
    }
    breakUp();
    if (!lines.empty()) findcorners(cornerMode);
}

void Tbuffer2::breakUp() {
    lines.clear();
    Txyvalues piece;
    // Flags 0 1 1 0 1 give one piece of three points and one of two. Pieces of a single point are
    // dropped, as they have no segment.
    for (std::size_t j = 0; j < p.size(); ++j) {
        if (vi[j] == 0) {
            if (piece.size() > 1) lines.push_back(piece);
            piece.clear();
        }
        piece.push_back(p[j]);
    }
    if (piece.size() > 1) lines.push_back(std::move(piece));
}

void Tbuffer2::makePoint(double x, double y) {
    // A step of 4 degrees gives 90 sides. A step so large that fewer than 3 remain draws nothing.
    const int steps = static_cast<int>(std::nearbyint(2 * std::numbers::pi / fminStep));
    if (steps < 3) return;
    const double r = bufwidth * cnt;
    Txyvalues ring;
    // The loop runs to steps inclusive so that the last point comes back to the first and closes
    // the ring.
    for (int s = 0; s <= steps; ++s) {
        const double angle = s * 2 * std::numbers::pi / steps;
        ring.push_back({x + r * std::sin(angle), y + r * std::cos(angle)});
    }
    lines.push_back(std::move(ring));
}

void Tbuffer2::makeLines(int obType, const Txyvalues& chain) {
    clearWork();
    if (chain.empty()) return;
    if (obType == 6) {
        // Offsets lie to the right of the path, so reversing a ring moves its offset to the other
        // side.
        a.assign(chain.rbegin(), chain.rend());
    } else {
        a = outAndBack(chain);
    }
    doLine(0);
}

void Tbuffer2::ringOffsets(TpolyXyView rings, bool reverseRings, bool internal) {
    TpolyXyValues holding;
    const bool several = rings.size() > 1;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (several) clearWork();
        if (reverseRings)
            a.assign(rings[r].rbegin(), rings[r].rend());
        else
            a = rings[r];
        // Ring r is validated against chain r of original, so original must begin with these rings
        // in the same order. The index is reset before findcorners below, which has to measure
        // against all chains.
        loopcnt = static_cast<int>(r);
        // A single inner ring can be joined at once. With several, each is resolved alone in mode
        // 0 first, and the final findcorners cuts and joins them against each other.
        doLine(internal && !several ? 1 : 0);
        loopcnt = -1;
        for (Txyvalues& piece : lines) holding.push_back(std::move(piece));
        lines.clear();
    }
    lines = std::move(holding);
    if (internal && several) findcorners(1);
}

void Tbuffer2::makeLines(int obType, TpolyXyView parts) {
    clearWork();
    const bool internal = bufferType == 0 || bufferType == 4;
    const bool external = bufferType == 1 || bufferType == 3;
    if (internal) {
        if (obType == 6) ringOffsets(parts, false, true);
    } else if (external) {
        // Of a point or line object only the first part is offset; polygons use all their rings.
        if (obType == 1) {
            if (!parts.empty() && !parts[0].empty()) makePoint(parts[0][0].x, parts[0][0].y);
        } else if (obType == 2) {
            if (!parts.empty() && !parts[0].empty()) {
                a = outAndBack(parts[0]);
                doLine(0);
            }
        } else if (obType == 6) {
            ringOffsets(parts, true, false);
        }
    }
}

// --- corner resolution ---

void Tbuffer2::findCrossings(std::vector<cornerRec>& corners) {
    TlineMan& tools = sharedToolbox();
    std::vector<boxrec> lineBoxes;
    for (const Txyvalues& line : lines) lineBoxes.push_back(boxOf(line));
    // Lines in order of their left edge, so that each meets only those that start before it ends.
    std::vector<int> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int l, int r) { return lineBoxes[l].left < lineBoxes[r].left; });
    std::vector<std::vector<int>> later(lines.size());
    for (std::size_t s = 0; s < order.size(); ++s)
        for (std::size_t t = s + 1; t < order.size() && lineBoxes[order[t]].left <= lineBoxes[order[s]].right; ++t)
            if (boxesMeet(lineBoxes[order[s]], lineBoxes[order[t]])) {
                // The pair is filed under its lower index, so each pair is tested once whichever
                // line starts further left.
                const int i = std::min(order[s], order[t]), j = std::max(order[s], order[t]);
                later[i].push_back(j);
            }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Txyvalues& line = lines[i];
        const int n = static_cast<int>(i);
        if (line.empty()) continue;
        // The seam of a closed line becomes a corner at both its first and last position, so
        // splitAtCorners sets both ends to exactly the same point.
        if (tools.closed(line, snap) && validcorner(line[0].x, line[0].y))
            corners.push_back({n, n, 0, static_cast<double>(line.size() - 1), line[0].x, line[0].y});
        if (pit->selfCuts(line))
            for (const xyzrec& cut : pit->results) {
                // Both positions of a crossing take its one point (the point at a position snapped
                // to a vertex lies apart from it).
                double x = 0, y = 0;
                tools.getCut(line, cut.x, x, y);
                // The search reaches a thousandth of the offset distance, 0.02 for a width of 10
                // in zone 2. With no crossing that near, the point computed from the position is
                // used.
                const xyrec at = nearestOf(pit->resultsXY, {x, y}, 1e-3 * bufwidth * cnt);
                if (validcorner(at.x, at.y)) corners.push_back({n, n, cut.x, cut.x, at.x, at.y});
            }
        // Sorting by index makes the order of the corners independent of the sweep from the left.
        std::sort(later[i].begin(), later[i].end());
        for (const int j : later[i]) {
            if (!pit->intersects(line, lines[static_cast<std::size_t>(j)])) continue;
            for (std::size_t c = 0; c < pit->results.size(); ++c) {
                const xyrec q = pit->resultsXY[c];
                // A crossing too near a source cannot lie on the zone's outline, so no cut is made
                // there.
                if (validcorner(q.x, q.y)) corners.push_back({n, j, pit->results[c].x, pit->results[c].y, q.x, q.y});
            }
        }
    }
}

void Tbuffer2::splitAtCorners(const std::vector<cornerRec>& corners) {
    TlineMan& tools = sharedToolbox();
    // Pieces are appended behind the existing lines and a split line is only emptied, so the
    // indexes n1 and n2 in corners stay valid. Counting down from the old size also keeps the new
    // pieces from being visited.
    for (std::size_t i = lines.size(); i-- > 0;) {
        // Each cut at its corner's point, so that the pieces of both lines through a corner end
        // at the same point (the positions on the two lines can give points apart).
        Txyzvalues cuts;
        for (const cornerRec& c : corners) {
            if (c.n1 == static_cast<int>(i)) cuts.push_back({c.x, c.y, c.u1});
            if (c.n2 == static_cast<int>(i)) cuts.push_back({c.x, c.y, c.u2});
        }
        if (cuts.empty()) continue;
        std::sort(cuts.begin(), cuts.end(), [](const xyzrec& l, const xyzrec& r) { return l.z < r.z; });
        // A corner at an end of the line (where lines only touch) moves that end onto it.
        const double last = static_cast<double>(lines[i].size()) - 1;
        for (const xyzrec& c : cuts) {
            if (c.z <= 0) lines[i].front() = {c.x, c.y};
            if (c.z >= last) lines[i].back() = {c.x, c.y};
        }
        TpolyXyValues pieces;
        tools.splitchain(lines[i], pieces, cuts);
        lines[i].clear();
        for (Txyvalues& piece : pieces)
            if (piece.size() > 1) lines.push_back(std::move(piece));
    }
}

// One end of other must meet the back of chain. A B C with A D C gives A B C D A: other is turned
// round, its first point dropped as a repeat, and the last set equal to the first so that the ring
// closes exactly. Taking other by value leaves the caller's chain unturned.
void Tbuffer2::joinInto(Txyvalues& chain, Txyvalues other) const {
    if (!endsMeet(chain.back(), other.front(), snap)) std::reverse(other.begin(), other.end());
    chain.insert(chain.end(), other.begin() + 1, other.end());
    chain.back() = chain.front();
}

// Besides the flags this can change lines itself, when a twin is merged into its partner; callers
// must filter lines by the result afterwards.
std::vector<bool> Tbuffer2::linkedPieces() {
    TlineMan& tools = sharedToolbox();
    const EndIndex index(lines, snap);
    std::vector<bool> linked(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) linked[i] = !lines[i].empty();
    // The end q of line i meets an end of another line still linked.
    const auto meets = [&](std::size_t i, const xyrec& q) {
        bool found = false;
        index.eachNear(q, [&](std::size_t other) {
            found = found || (other != i && linked[other] &&
                              (endsMeet(q, lines[other].front(), snap) || endsMeet(q, lines[other].back(), snap)));
        });
        return found;
    };
    // Dangling lines go, and with them the ends they offered, until every line left is closed or
    // meets others at both ends; a line dropped has its neighbours looked at again.
    std::vector<std::size_t> work(lines.size());
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = work.size() - 1 - i;
    while (!work.empty()) {
        const std::size_t i = work.back();
        work.pop_back();
        if (!linked[i] || tools.closed(lines[i], snap)) continue;
        if (meets(i, lines[i].front()) && meets(i, lines[i].back())) continue;
        linked[i] = false;
        for (const xyrec& q : {lines[i].front(), lines[i].back()})
            index.eachNear(q, [&](std::size_t j) {
                if (linked[j]) work.push_back(j);
            });
    }
    // Two open lines between the same two ends where further lines end: a sliver where two arcs
    // overlap. Where three lines meet at each end, the shorter goes and the other carries the
    // outline on; where four meet, the two are a loop of their own beside it, closed into one ring.
    const auto endsAt = [&](const xyrec& q) {
        int count = 0;
        index.eachNear(q, [&](std::size_t j) {
            if (linked[j]) count += endsMeet(q, lines[j].front(), snap) + endsMeet(q, lines[j].back(), snap);
        });
        return count;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!linked[i] || tools.closed(lines[i], snap)) continue;
        index.eachNear(lines[i].front(), [&](std::size_t j) {
            if (j <= i || !linked[i] || !linked[j] || tools.closed(lines[i], snap) || !joinSame(lines[i], lines[j], snap))
                return;
            const int first = endsAt(lines[i].front()), last = endsAt(lines[i].back());
            // The counts include the pair's own ends. With 2 nothing else ends there: the pair
            // already forms a ring by itself and both lines stay.
            if (first <= 2 || last <= 2) return;
            if (first % 2 == 0 && last % 2 == 0) {
                joinInto(lines[i], lines[j]);
                linked[j] = false;
            } else {
                linked[tools.linelength(lines[i]) < tools.linelength(lines[j]) ? i : j] = false;
            }
        });
    }
    return linked;
}

// Emptied twins keep their place until the end, because index and open refer to chains by
// position. A chain without a twin stays open.
void Tbuffer2::closeTwins(TpolyXyValues& chains) const {
    TlineMan& tools = sharedToolbox();
    const EndIndex index(chains, snap);
    std::vector<bool> open(chains.size());
    for (std::size_t i = 0; i < chains.size(); ++i) open[i] = !chains[i].empty() && !tools.closed(chains[i], snap);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (!open[i]) continue;
        Txyvalues& chain = chains[i];
        // The longest twin: of a sliver's two sides and the rest of a ring, the ring's rest.
        std::size_t twin = chains.size();
        double longest = -1;
        index.eachNear(chain.back(), [&](std::size_t j) {
            if (j == i || !open[j] || !joinSame(chain, chains[j], snap)) return;
            const double length = tools.linelength(chains[j]);
            if (length > longest) longest = length, twin = j;
        });
        if (twin == chains.size()) continue;
        joinInto(chain, chains[twin]);
        // Clearing is possible here because joinInto worked on its own copy of the twin.
        chains[twin].clear();
        open[i] = open[twin] = false;
    }
    std::erase_if(chains, [](const Txyvalues& chain) { return chain.empty(); });
}

bool Tbuffer2::farEnough(const Txyvalues& line, int cornerMode) {
    // One point speaks for the whole piece, since the lines have already been cut at the valid
    // crossings.
    const xyrec m = midpoint(line);
    if (cornerMode == 2 && static_cast<std::size_t>(k) < po->results.size() &&
        sharedToolbox().inPolygon(m.x, m.y, po->results[static_cast<std::size_t>(k)]))
        return false;
    if (cornerMode >= 1 && (bufferType == 1 || bufferType == 3) && mergeBuffers && fg && fgHasPolygons &&
        inSourcePolygon(m.x, m.y))
        return false;
    return validcorner(m.x, m.y);
}

// The order matters: cutting comes first so that a midpoint can judge a piece, and linking comes
// after the distance test. Mode 0 stops at loose pieces, which ringOffsets relies on when it
// gathers several rings before joining them.
void Tbuffer2::findcorners(int cornerMode) {
    std::vector<cornerRec> corners;
    findCrossings(corners);
    splitAtCorners(corners);
    // Pieces too near a source go first, so that the ends of those kept link only to each other
    // (where two offsets overlap, an end may meet a kept and a dropped piece).
    TpolyXyValues outside;
    for (Txyvalues& line : lines)
        if (!line.empty() && farEnough(line, cornerMode)) outside.push_back(std::move(line));
    lines = std::move(outside);
    const std::vector<bool> linked = linkedPieces();
    TpolyXyValues keep;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (linked[i]) keep.push_back(std::move(lines[i]));
    lines = std::move(keep);
    if (cornerMode < 1) return;
    sharedToolbox().StitchLines(lines, snap);
    closeTwins(lines);
}
