// Chain edits: closure, cutting and joining, moving, scaling and turning, cleaning and
// resampling.
#include <cmath>
#include <exception>
#include <numbers>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"

namespace {

// A position is a vertex number plus a fraction of the segment after it: 2.25 lies a quarter of
// the way from vertex 2 to vertex 3.
xyrec pointAt(const TlineMan& man, const Txyvalues& xy, double position) {
    xyrec p;
    man.getCut(xy, position, p.x, p.y);
    return p;
}

double distance(const xyrec& a, const xyrec& b) { return trig->getdistance(a.x, a.y, b.x, b.y); }

template <class F>
void eachPoint(TpolyXyValues& xy, F&& f) {
    for (Txyvalues& ring : xy)
        for (xyrec& p : ring) f(p);
}

// Points every step along the chain from its start, steps + 1 in all, the last exactly
// the chain's last point.
Txyvalues evenPoints(const Txyvalues& xy, double step, int steps) {
    // Needs at least one point in xy and a positive step. For two segments of length 10 with step
    // 4 and 5 steps, the first gives points at 0, 4 and 8, the second at 12 and 16, and the end
    // point at 20 is added last.
    Txyvalues out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    double remainder = 0;
    // The cap at steps keeps rounding in the summed distances from placing an extra point just
    // short of the end.
    for (std::size_t i = 0; i + 1 < xy.size() && std::ssize(out) < steps; ++i) {
        const double d = distance(xy[i], xy[i + 1]);
        double at = remainder;
        // A segment of zero length never enters this loop, so at / d does not divide by zero.
        for (; at < d && std::ssize(out) < steps; at += step) {
            xyrec p;
            trig->getCut(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y, at / d, p.x, p.y);
            out.push_back(p);
        }
        // What the last step overshot is carried into the next segment: stepping by 4 over a
        // length of 10 reaches 12, so the next point lies 2 into the following segment.
        remainder = at - d;
    }
    out.push_back(xy.back());
    return out;
}

}  // namespace

// Three corners with the first one repeated make four points, the fewest accepted here. The ends
// are compared by box and not by distance, so they may differ by about snap in x and in y at once.
bool TlineMan::closed(const Txyvalues& xy, double snap) const {
    if (xy.size() < 4) return false;
    const xyrec& f = xy.front();
    return trig->inBox(xy.back().x, xy.back().y, f.x - snap, f.y - snap, f.x + snap, f.y + snap);
}

bool TlineMan::closed(const Txyvalues& xy) const { return xy.size() >= 2 && equal(xy.front(), xy.back()); }

// A change of direction above 90 degrees leaves an angle below 90 between the two segments: a turn
// of 135 leaves 45. Only interior vertices are looked at, so the corner where a closed ring starts
// and ends is not tested.
bool TlineMan::acute(const Txyvalues& xy) const {
    for (std::size_t i = 0; i + 2 < xy.size(); ++i) {
        const double turn =
            trig->changeOfDirection(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y, xy[i + 2].x, xy[i + 2].y);
        if (std::fabs(turn) > std::numbers::pi / 2) return true;
    }
    return false;
}

// Ends that are equal only within tolerance are made identical by copying the first over the last,
// so no tiny closing segment is added. Chains under three points stay as they are.
void TlineMan::closeLoop(Txyvalues& xy) const {
    if (xy.size() < 3) return;
    if (equal(xy.front(), xy.back())) {
        xy.back() = xy.front();
    } else {
        xy.push_back(xy.front());
    }
}

// Drops points from the start. A count that would take the whole chain is ignored, so this never
// empties it.
void TlineMan::shorten(Txyvalues& xy, int shortenby) const {
    if (shortenby > 0 && shortenby < std::ssize(xy)) xy.erase(xy.begin(), xy.begin() + shortenby);
}

void TlineMan::shorten(Txyvalues& xy, int vertex, double u) const {
    if (vertex < 0 || vertex >= std::ssize(xy) || (u != 0 && vertex + 1 >= std::ssize(xy))) return;
    // The new start is computed before the erase, because the position counts from the original
    // first vertex. With vertex 2 and u 0.5, points 0 and 1 go and point 2 moves to the middle of
    // segment 2-3.
    const xyrec start = pointAt(*this, xy, vertex + u);
    xy.erase(xy.begin(), xy.begin() + vertex);
    xy.front() = start;
}

void TlineMan::truncate(Txyvalues& xy, double u) const {
    const double whole = std::floor(u);
    truncate(xy, static_cast<int>(whole), u - whole);
}

void TlineMan::truncate(Txyvalues& xy, int vertex, double u) const {
    if (vertex < 0 || vertex >= std::ssize(xy) || (u != 0 && vertex + 1 >= std::ssize(xy))) return;
    // At an exact vertex nothing needs interpolating, and at the last vertex the resize to vertex
    // + 2 below would lengthen the chain.
    if (u == 0) {
        xy.resize(static_cast<std::size_t>(vertex) + 1);
        return;
    }
    const xyrec end = pointAt(*this, xy, vertex + u);
    // One point beyond the vertex is kept and then overwritten by the cut: at vertex 2 with u 0.5,
    // points 0 to 3 stay and point 3 becomes the middle of segment 2-3.
    xy.resize(static_cast<std::size_t>(vertex) + 2);
    xy.back() = end;
}

// Keeps the stretch between two positions, given in either order. From 1.5 to 4 that is the cut at
// 1.5, vertices 2 and 3, and the point at 4. Equal positions leave two coincident points.
void TlineMan::truncate(Txyvalues& xy, int vertex1, double u1, int vertex2, double u2) const {
    if (xy.empty()) return;
    double from = vertex1 + u1, to = vertex2 + u2;
    if (to < from) std::swap(from, to);
    Txyvalues kept{pointAt(*this, xy, from)};
    // The bound k < to is strict, since a whole-numbered end is added once after the loop.
    for (int k = static_cast<int>(std::floor(from)) + 1; k < to && k < std::ssize(xy); ++k)
        if (k > from) kept.push_back(xy[k]);
    kept.push_back(pointAt(*this, xy, to));
    xy = std::move(kept);
}

// Copies the stretch between two positions, in the direction of the source whichever order they
// come in. Equal or out-of-range positions return false and leave xy untouched. The part is built
// aside, so xy may be the source itself.
bool TlineMan::extract(Txyvalues& xy, const Txyvalues& source, int vertex1, double u1, int vertex2,
                       double u2) const {
    const double p1 = vertex1 + u1, p2 = vertex2 + u2;
    if (p1 == p2) return false;
    if (p2 < p1) {
        std::swap(vertex1, vertex2);
        std::swap(u1, u2);
    }
    const int n = static_cast<int>(source.size());
    if (vertex1 < 0 || vertex2 >= n || (u2 > 0 && vertex2 + 1 >= n)) return false;
    Txyvalues part{pointAt(*this, source, vertex1 + u1)};
    for (int k = vertex1 + 1; k <= vertex2; ++k) part.push_back(source[k]);
    // With u2 at zero the loop has already added vertex2 as the end point. Otherwise the end lies
    // on the segment after it, which the range check has shown to exist.
    if (u2 > 0) part.push_back(pointAt(*this, source, vertex2 + u2));
    xy = std::move(part);
    return true;
}

bool TlineMan::extract(Txyvalues& xy, const Txyvalues& source, double u1, double u2) const {
    const double w1 = std::floor(u1), w2 = std::floor(u2);
    return extract(xy, source, static_cast<int>(w1), u1 - w1, static_cast<int>(w2), u2 - w2);
}

// The vertex goes into both parts, as the end of a and the start of b. A vertex past the end
// leaves a whole and empties b; a negative one changes neither.
void TlineMan::splitChain(Txyvalues& a, Txyvalues& b, int vertex) const {
    if (vertex < 0) return;
    if (vertex >= std::ssize(a)) {
        b.clear();
        return;
    }
    b.assign(a.begin() + vertex, a.end());
    a.resize(static_cast<std::size_t>(vertex) + 1);
}

// Refuses a cut at either end of the chain, where one part would have no segment. Four points cut
// at vertex 1 with u 0.5 give p0, p1, q and q, p2, p3. An exception is turned into a warning and a
// false result.
bool TlineMan::splitChain(Txyvalues& a, Txyvalues& b, int vertex, double u) const {
    const int n = static_cast<int>(a.size());
    if (vertex < 0 || vertex >= n - 1 || vertex + u <= 0) return false;
    try {
        if (u == 0) {
            splitChain(a, b, vertex);
            return true;
        }
        const xyrec q = pointAt(*this, a, vertex + u);
        Txyvalues tail{q};
        tail.insert(tail.end(), a.begin() + vertex + 1, a.end());
        b = std::move(tail);
        a.resize(static_cast<std::size_t>(vertex) + 1);
        a.push_back(q);
        return true;
    } catch (const std::exception&) {
        reportWarning(numbersText("split chain", {static_cast<double>(n), static_cast<double>(vertex), u}));
        return false;
    }
}

// The z of each cut is its position, in ascending order: repeats are found only next to each
// other, and the cutting runs from the last cut to the first so that earlier positions keep their
// vertex numbers. Cuts at either end are dropped. b[0] starts as the whole chain and shrinks to
// the first part.
bool TlineMan::splitAt(const Txyvalues& a, TpolyXyValues& b, const Txyzvalues& cuts, bool exactCuts) const {
    const double lastPosition = static_cast<double>(a.size()) - 1;
    Txyzvalues used;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const double u = cuts[k].z;
        if (u != 0 && u != lastPosition && (k == 0 || u != cuts[k - 1].z)) used.push_back(cuts[k]);
    }
    b.assign(used.size() + 1, Txyvalues());
    b[0] = a;
    for (std::size_t k = used.size(); k-- > 0;) {
        const double whole = std::floor(used[k].z);
        const double fraction = used[k].z - whole;
        Txyvalues& part = b[k + 1];
        // A refused cut leaves its part empty and b[0] uncut, so the numbering of the other parts
        // does not change.
        if (!splitChain(b[0], part, static_cast<int>(whole), fraction)) continue;
        // Both sides of the cut get the caller's coordinates in place of the interpolated ones, so
        // the two parts still meet in one point.
        if (exactCuts) {
            b[0].back() = {used[k].x, used[k].y};
            part.front() = {used[k].x, used[k].y};
        }
        // Earlier cuts on the same segment now lie on its shortened first part.
        for (std::size_t j = 0; j < k && fraction != 0; ++j)
            if (std::floor(used[j].z) == whole) used[j].z = whole + (used[j].z - whole) / fraction;
    }
    for (Txyvalues& part : b) eliminateDuplicates(part);
    return !used.empty();
}

bool TlineMan::splitchain(const Txyvalues& a, TpolyXyValues& b, const Tdlist& u) const {
    Txyzvalues cuts;
    // The zero coordinates are placeholders; with exactCuts false only the position is read.
    for (double position : u) cuts.push_back({0, 0, position});
    return splitAt(a, b, cuts, false);
}

bool TlineMan::splitchain(const Txyvalues& a, TpolyXyValues& b, const Txyzvalues& xyu) const {
    return splitAt(a, b, xyu, true);
}

// Puts b in front of a, read backwards if reverse is set. The guard must stand before the first
// add, so that a joint shared by b and a is not entered twice. The result is built aside, so a and
// b may be the same chain.
void TlineMan::prePend(Txyvalues& a, const Txyvalues& b, bool reverse) const {
    Txyvalues joined;
    const TallowDuplicatesGuard noDuplicates(*util, false);
    if (reverse) {
        for (auto p = b.rbegin(); p != b.rend(); ++p) util->add(joined, *p);
    } else {
        for (const xyrec& p : b) util->add(joined, p);
    }
    for (const xyrec& p : a) util->add(joined, p);
    a = std::move(joined);
}

void TlineMan::shift(TpolyXyValues& xy, double dx, double dy) const {
    eachPoint(xy, [&](xyrec& p) { p = {p.x + dx, p.y + dy}; });
}

// Scales about (x0, y0), which itself stays put: with fx 1.5, a point 10 to the right of it ends
// up 15 to the right. A negative factor mirrors.
void TlineMan::stretch(TpolyXyValues& xy, double x0, double y0, double fx, double fy) const {
    eachPoint(xy, [&](xyrec& p) { p = {x0 + fx * (p.x - x0), y0 + fy * (p.y - y0)}; });
}

// Scales along axes turned by rotation degrees, clockwise with y upward; the shape itself is not
// turned. At 90 degrees fx acts along y: with fx 2 and fy 1, a point 10 above the centre ends up
// 20 above it.
void TlineMan::stretch(TpolyXyValues& xy, double x0, double y0, double fx, double fy, double rotation) const {
    const double r = rotation * std::numbers::pi / 180;
    double sinR = 0, cosR = 0;
    trig->sinCos(r, sinR, cosR);
    eachPoint(xy, [&](xyrec& p) {
        const double c = trig->getdistance(x0, y0, p.x, p.y);
        const double theta = trig->arcTan(p.y - y0, p.x - x0);
        // The cosine and sine of theta + r give the point's coordinates on the turned axes, so a
        // and b are the extra lengths along them. The next line turns these back into x and y.
        const double a = (fx - 1) * c * std::cos(theta + r);
        const double b = (fy - 1) * c * std::sin(theta + r);
        p = {p.x + a * cosR + b * sinR, p.y - a * sinR + b * cosR};
    });
}

void TlineMan::rotate(TpolyXyValues& xy, double x0, double y0, double radians) const {
    eachPoint(xy, [&](xyrec& p) {
        const double c = trig->getdistance(x0, y0, p.x, p.y);
        // The arguments are x before y, which gives a bearing from the y axis. Hence the sine goes
        // to x and the cosine to y, and a positive angle turns clockwise: by pi / 2, a point 10
        // above the centre moves to 10 right of it.
        const double bearing = trig->arcTan(p.x - x0, p.y - y0);
        double s = 0, k = 0;
        trig->sinCos(bearing + radians, s, k);
        p = {x0 + c * s, y0 + c * k};
    });
}

void TlineMan::eliminateDuplicates(Txyvalues& xy) const {
    for (std::size_t i = xy.size(); i-- > 1;) {
        if (!equal(xy[i], xy[i - 1])) continue;
        // The mean is written at i and slides to i - 1 with the erase, where the next pass
        // compares it with the point before. A run of equal points thus collapses into one.
        xy[i] = {(xy[i].x + xy[i - 1].x) / 2, (xy[i].y + xy[i - 1].y) / 2};
        xy.erase(xy.begin() + static_cast<std::ptrdiff_t>(i) - 1);
    }
}

// A spike runs out to a point and straight back, so the neighbours of its tip are equal. The tip
// and one neighbour go: A B C B D becomes A B D.
void TlineMan::eliminateSpikes(Txyvalues& xy) const {
    if (xy.size() < 3) return;
    const bool ring = closed(xy);
    // The repeated closing point is taken off so that the neighbours can wrap round the ring;
    // closeLoop puts it back at the end.
    if (ring) xy.pop_back();
    for (int k = static_cast<int>(xy.size()) - 2; k >= 0 && xy.size() >= 3; --k) {
        const int n = static_cast<int>(xy.size());
        k = std::min(k, n - 1);
        const int after = (k + 1) % n, before = (k + n - 1) % n;
        if (after == before || !equal(xy[after], xy[before])) continue;
        xy.erase(xy.begin() + after);
        // When k is the last point, after wraps to 0, and erasing that point has moved the tip
        // down by one.
        if (after < k) --k;
        xy.erase(xy.begin() + k);
    }
    if (ring) closeLoop(xy);
}

// Removes points whose angle is below minangle, in the unit of AngleBetweenLines, and stops at two
// points. Each removal gives the neighbours a new angle.
void TlineMan::eliminateSpikes(Txyvalues& xy, double minangle) const {
    if (xy.size() < 3) return;
    const bool ring = closed(xy);
    if (ring) xy.pop_back();
    int i = static_cast<int>(xy.size()) - 1;
    while (i >= 0 && xy.size() > 2) {
        const int n = static_cast<int>(xy.size());
        i = std::min(i, n - 1);
        const xyrec& before = xy[(i + n - 1) % n];
        const xyrec& after = xy[(i + 1) % n];
        const double angle = trig->AngleBetweenLines(before.x, before.y, xy[i].x, xy[i].y, after.x, after.y);
        if (angle < minangle) {
            xy.erase(xy.begin() + i);
            if (i < std::ssize(xy) - 2) continue;  // a new point has moved into i
        }
        --i;
    }
    if (ring) closeLoop(xy);
}

// Merges each segment under minlength into a neighbour by removing an inner vertex; the first and
// last points always stay. lengths[s] is the segment from point s to s + 1 and is kept in step
// with every erase.
bool TlineMan::removeShortSegments(Txyvalues& xy, double minlength) const {
    if (!(minlength > 0) || xy.size() < 2) return false;
    Tdlist lengths;
    for (std::size_t s = 0; s + 1 < xy.size(); ++s) lengths.push_back(distance(xy[s], xy[s + 1]));
    int last = static_cast<int>(lengths.size()) - 1;
    bool removed = false;
    for (int s = last; s >= 0; --s) {
        if (s >= std::ssize(lengths) || !(lengths[s] < minlength)) continue;
        if (s > 0) {
            removed = true;
            // The shorter neighbour takes the segment: lengths 5, 1, 3 with minlength 2 join the 1
            // to the 3. The last segment can only join the one before, which keeps the end point.
            if (s == last || lengths[s + 1] >= lengths[s - 1]) {
                xy.erase(xy.begin() + s);  // joins the previous segment
                lengths.erase(lengths.begin() + s);
                lengths[s - 1] = distance(xy[s - 1], xy[s]);
            } else {
                xy.erase(xy.begin() + s + 1);  // joins the next segment
                lengths.erase(lengths.begin() + s + 1);
                lengths[s] = distance(xy[s], xy[s + 1]);
            }
            // A segment joined to the previous one is tested next with its new length, and last
            // must follow the shortened list for the end case to be recognised.
            --last;
        } else if (xy.size() > 2) {
            removed = true;
            xy.erase(xy.begin() + 1);
            lengths.erase(lengths.begin() + 1);
            lengths[0] = distance(xy[0], xy[1]);
            --last;
        }
    }
    return removed;
}

// Respaces the chain evenly, so inner vertices are generally lost. The step count is rounded, so
// the gap may exceed maxgap: length 10 with maxgap 3 gives 3 steps of 3.33. A count of zero
// returns false and leaves the chain alone.
bool TlineMan::resample(Txyvalues& xy, double maxgap, int minsteps) const {
    if (!(maxgap > 0)) return false;
    const double length = linelength(xy);
    if (!(length > 0)) return false;
    int steps = static_cast<int>(std::nearbyint(length / maxgap));
    steps = std::max(steps, minsteps);
    if (steps <= 0) return false;
    xy = evenPoints(xy, length / steps, steps);
    return true;
}

void TlineMan::resample(Txyvalues& xy, double maxgap) const { resample(xy, maxgap, 0); }

// Works in doubles and rounds only the finished points, so rounding errors do not add up along the
// chain.
void TlineMan::resample(Tpoints& xy, double maxgap) const {
    Txyvalues points;
    for (const TPoint& p : xy) points.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    if (!resample(points, maxgap, 0)) return;
    xy.clear();
    for (const xyrec& p : points)
        xy.push_back({static_cast<std::int32_t>(std::nearbyint(p.x)), static_cast<std::int32_t>(std::nearbyint(p.y))});
}

void TlineMan::resampleWithoutloss(Txyvalues& xy, double maxgap) const {
    if (!(maxgap > 0) || xy.empty()) return;
    Txyvalues dense;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        util->add(dense, xy[i]);
        const double d = distance(xy[i], xy[i + 1]);
        if (!(d > maxgap)) continue;
        // One more piece than the whole gaps that fit keeps each piece below maxgap: 10 with
        // maxgap 4 gets 2 extra points and pieces of 3.33.
        const int extra = static_cast<int>(d / maxgap);
        for (int k = 1; k <= extra; ++k) {
            xyrec p;
            trig->getCut(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y, static_cast<double>(k) / (extra + 1), p.x, p.y);
            util->add(dense, p);
        }
    }
    util->add(dense, xy.back());
    xy = std::move(dense);
}

void TlineMan::snapOrdinates(TpolyXyValues& xy, double snap) const {
    if (!(snap > 0)) return;
    // Cuts toward zero, not to the nearest: with snap 0.25, 7.9 becomes 7.75 and -7.9 becomes
    // -7.75. Only the fraction is stepped, so a snap of 1 or more simply drops it.
    const auto cut = [snap](double v) {
        const double whole = std::trunc(v);
        return whole + std::trunc((v - whole) * (1 / snap)) * snap;
    };
    eachPoint(xy, [&](xyrec& p) { p = {cut(p.x), cut(p.y)}; });
}
