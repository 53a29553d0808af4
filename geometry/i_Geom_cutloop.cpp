// Cutting rings and polygons along a line between two points of their boundary.
#include "geometry/i_Geom_cutloop.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_holes.h"

namespace {

// A point of a ring's boundary: segment vertex, fraction u, the point itself.
struct RingPlace {
    int vertex = 0;
    double u = 0;
    xyrec at;
};

// Where p lies on the ring (the first hit within trig.equality), if it does.
bool findOnRing(TlineMan& man, const Txyvalues& ring, const xyrec& p, RingPlace& place) {
    int vertex = 0;
    double u = 0;
    if (!man.PointOnLine(p.x, p.y, ring, vertex, u)) return false;
    place = {vertex, u, p};
    return true;
}

// The chain split at the place into the part up to it and the part from it on; both have
// the place's point exactly at the split.
void splitAt(const Txyvalues& chain, const RingPlace& place, Txyvalues& before, Txyvalues& after) {
    const auto cut = chain.begin() + place.vertex + 1;
    before.assign(chain.begin(), cut);
    if (place.u > 0) {
        before.push_back(place.at);
    } else {
        before.back() = place.at;
    }
    after.assign(cut, chain.end());
    after.insert(after.begin(), place.at);
}

// The ring turned to start, and end, exactly at the place.
Txyvalues turnedTo(const TlineMan& man, const Txyvalues& ring, RingPlace place) {
    if (place.vertex >= static_cast<int>(ring.size()) - 1) place = {0, 0, place.at};
    Txyvalues before, after;
    splitAt(ring, place, before, after);
    if (man.equal(after.back(), before.front())) after.pop_back();
    util->append(after, before, false);
    after.back() = place.at;
    return after;
}

// The chains one after the other, each start that repeats the end before it dropped.
Txyvalues joined(std::initializer_list<const Txyvalues*> parts, std::initializer_list<bool> reverse) {
    Txyvalues ring;
    auto backwards = reverse.begin();
    for (const Txyvalues* part : parts) util->append(ring, *part, *backwards++);
    return ring;
}

// A hole cut along a line from itself back to itself, outside it: one of the two rings
// holds the other and is the hole grown by the part cut off; the part cut off is a face of
// its own, with the other holes that lie in it.
TpolyPolyXYvalues holeCutOnItself(TlineMan& man, TpolyXyView poly, std::size_t hole, const Txyvalues& a,
                                  const Txyvalues& b) {
    const bool aGrown = std::fabs(man.area(a)) > std::fabs(man.area(b));
    Txyvalues grown = aGrown ? a : b, face = aGrown ? b : a;
    if (man.area(grown) > 0) std::reverse(grown.begin(), grown.end());
    if (man.area(face) < 0) std::reverse(face.begin(), face.end());
    TpolyXyValues outer = {poly[0], grown}, cutOff = {face};
    sortHoles(man, poly, face, cutOff, outer, hole);
    return {std::move(outer), std::move(cutOff)};
}

}  // namespace

bool TCutLoop::cut(const Txyvalues& loop, const Txyvalues& xy) {
    if (xy.size() < 2) return false;
    TlineMan man;
    RingPlace first, last;
    if (!findOnRing(man, loop, xy.front(), first) || !findOnRing(man, loop, xy.back(), last)) return false;
    x1 = first.at.x;
    y1 = first.at.y;
    v1 = first.vertex;
    u1 = first.u;
    x2 = last.at.x;
    y2 = last.at.y;
    v2 = last.vertex;
    u2 = last.u;
    apply(loop, xy);
    return true;
}

void TCutLoop::apply(const Txyvalues& loop, const Txyvalues& xy) {
    TlineMan man;
    const Txyvalues ring = turnedTo(man, loop, {v1, u1, {x1, y1}});
    RingPlace second{0, 0, {x2, y2}};
    if (!findOnRing(man, ring, second.at, second)) {  // only when rounding moved the boundary
        double position = 0, xc = 0, yc = 0;
        man.DistanceTo(x2, y2, ring, position, xc, yc);
        second.vertex = static_cast<int>(std::floor(position));
        second.u = position - second.vertex;
    }
    v2 = second.vertex;
    u2 = second.u;
    Txyvalues toSecond, fromSecond;
    splitAt(ring, second, toSecond, fromSecond);
    a = joined({&toSecond, &xy}, {false, true});
    b = joined({&xy, &fromSecond}, {false, false});
}

bool TCutPoly::cut(TpolyXyView poly, const Txyvalues& xy) {
    results.clear();
    if (poly.empty() || xy.size() < 2) return false;
    if (poly.size() == 1) {
        if (!cl.cut(poly[0], xy)) return false;
        results = {{cl.left()}, {cl.right()}};
        return true;
    }
    TlineMan man;
    RingPlace first, last;
    std::size_t firstRing = 0, lastRing = 0;
    while (firstRing < poly.size() && !findOnRing(man, poly[firstRing], xy.front(), first)) ++firstRing;
    while (lastRing < poly.size() && !findOnRing(man, poly[lastRing], xy.back(), last)) ++lastRing;
    if (firstRing == poly.size() || lastRing == poly.size()) return false;
    TpolyXyValues listed;
    if (firstRing == lastRing) {
        cl.x1 = first.at.x;
        cl.y1 = first.at.y;
        cl.v1 = first.vertex;
        cl.u1 = first.u;
        cl.x2 = last.at.x;
        cl.y2 = last.at.y;
        cl.v2 = last.vertex;
        cl.u2 = last.u;
        cl.apply(poly[firstRing], xy);
        if (firstRing > 0) {
            results = holeCutOnItself(man, poly, firstRing, cl.left(), cl.right());
            return true;
        }
        listed = {cl.left(), cl.right()};
    } else {
        const Txyvalues one = turnedTo(man, poly[firstRing], first);
        const Txyvalues other = turnedTo(man, poly[lastRing], last);
        if (std::fabs(man.area(one)) > std::fabs(man.area(other))) {
            listed = {joined({&one, &xy, &other, &xy}, {false, false, false, true})};
        } else {
            listed = {joined({&other, &xy, &one, &xy}, {false, true, false, false})};
        }
    }
    for (std::size_t r = 0; r < poly.size(); ++r)
        if (r != firstRing && r != lastRing) listed.push_back(poly[r]);
    man.ParentPolys(listed, results, false);
    return true;
}
