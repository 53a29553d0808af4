// Offset lines: loading chains into links, the links' self cuts, the pieces between the
// cuts, and the simple outline of pixel polylines.
#include "geometry/i_Geom_buffer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_boxtree.h"

namespace {

// Builds a line parallel to a chain by shifting each side into a straight link and rounding each
// outer corner with an arc, laid end to end in q. The order is fixed: run loads all rings into q,
// selfcuts fills u with the positions where links cross, and getextract draws the stretch between
// successive positions. Stretches too close to the source are dropped and the rest stitched. The
// whole part of a position indexes q, so q must not change once u is filled. Only
// executeSimpleLine works without links, directly on pixels.
constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;
constexpr double kArcStep = kPi / 12;  // arcs are drawn in steps of about 15 degrees
// A piece is kept unless its second point lies closer to the source than this share of
// the offset distance.
constexpr double kKeepShare = 0.9999999;

// The x difference goes first, so 0 points along +y and angles grow clockwise; arcPoint matches
// this by using sine for x and cosine for y.
double bearing(double dx, double dy) { return trig->in2pi(trig->arcTan(dx, dy)); }

bool isArc(const TgeomLink& link) { return link.curve != 0; }

TgeomLink straightLink(const xyrec& from, const xyrec& to) {
    TgeomLink link;
    link.x1 = from.x;
    link.y1 = from.y;
    link.x2 = to.x;
    link.y2 = to.y;
    link.g1 = bearing(to.x - from.x, to.y - from.y);
    link.g2 = trig->getdistance(from.x, from.y, to.x, to.y);
    return link;
}

// Only the centre is taken from the link. The radius is passed in because links do not store it:
// every arc of a run has radius |v|.
xyrec arcPoint(const TgeomLink& arc, double radius, double angle) {
    double sinA = 0, cosA = 0;
    trig->sinCos(angle, sinA, cosA);
    return {arc.x1 + radius * sinA, arc.y1 + radius * cosA};
}

// The point at fraction f along the link.
xyrec linkPoint(const TgeomLink& link, double radius, double f) {
    if (isArc(link)) return arcPoint(link, radius, link.g1 + f * (link.g2 - link.g1));
    return {link.x1 + f * (link.x2 - link.x1), link.y1 + f * (link.y2 - link.y1)};
}

// Whether the point lies within the arc's sweep, and at which fraction of it.
bool inSweep(const TgeomLink& arc, const xyrec& p, double& f) {
    double angle = trig->arcTan(p.x - arc.x1, p.y - arc.y1);
    if (arc.curve == 1) {
        while (angle < arc.g1) angle += kTurn;
        while (angle > arc.g1 + kTurn) angle -= kTurn;
    } else {
        while (angle > arc.g1) angle -= kTurn;
        while (angle < arc.g1 - kTurn) angle += kTurn;
    }
    f = (angle - arc.g1) / (arc.g2 - arc.g1);
    return f >= 0 && f <= 1;
}

// The crossing of two straight links; fractions within trig.equality beyond 0..1 count.
template <class Found>
void straightCrossing(const TgeomLink& a, const TgeomLink& b, const Found& found) {
    const double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
    // Cross product of the two directions. It is zero for parallel links and for a link without
    // length, so links lying on top of each other report no crossing.
    const double denominator = ax * by - ay * bx;
    if (denominator == 0) return;
    const double wx = b.x1 - a.x1, wy = b.y1 - a.y1;
    const double ua = (wx * by - wy * bx) / denominator, ub = (wx * ay - wy * ax) / denominator;
    const double t = trig->equality;
    if (ua >= -t && ua <= 1 + t && ub >= -t && ub <= 1 + t) found(ua, ub);
}

// The crossings of a straight link with an arc: found(fraction along the link, fraction
// along the arc).
template <class Found>
void straightArcCrossings(const TlineMan& man, const TgeomLink& line, const TgeomLink& arc, double radius,
                          const Found& found) {
    const double length = line.g2;
    if (length == 0) return;
    double uc = 0, xc = 0, yc = 0;
    const double d = man.DistanceToInfiniteLine(arc.x1, arc.y1, line.x1, line.y1, line.x2, line.y2, uc, xc, yc);
    if (d == 0 || d >= radius) return;
    // Half the chord the circle cuts from the line, measured from the foot of the perpendicular.
    // With radius 5 and the centre 3 away, h is 4; if the foot lies 6 along a link of length 20,
    // the crossings are at (6 - 4) / 20 = 0.1 and (6 + 4) / 20 = 0.5.
    const double h = std::sqrt(radius * radius - d * d);
    const double e = trig->getdistance(line.x1, line.y1, xc, yc);
    const auto candidate = [&](double f) {
        double fa = 0;
        if (f >= 0 && f <= 1 && inSweep(arc, linkPoint(line, radius, f), fa)) found(f, fa);
    };
    // e is a distance without sign, so the sign of uc tells whether the foot lies ahead of the
    // link's start or behind it. Behind it, the nearer crossing is behind as well and only h - e
    // can fall on the link.
    if (uc > 0) candidate((e - h) / length);
    candidate(uc >= 0 ? (e + h) / length : (h - e) / length);
}

// The crossings of two arcs of the same radius: found(fraction along a, fraction along b).
template <class Found>
void arcCrossings(const TgeomLink& a, const TgeomLink& b, double radius, const Found& found) {
    const double d = trig->getdistance(a.x1, a.y1, b.x1, b.y1);
    if (d == 0 || !(2 * radius > d)) return;
    const double mx = (a.x1 + b.x1) / 2, my = (a.y1 + b.y1) / 2;
    // With equal radii both crossings lie on the perpendicular through the midpoint of the
    // centres, h away on either side. Radius 5 and centres (0, 0) and (6, 0) give h = 4 and the
    // points (3, 4) and (3, -4).
    const double h = std::sqrt(radius * radius - d * d / 4);
    const double dx = (b.x1 - a.x1) * h / d, dy = (b.y1 - a.y1) * h / d;
    for (const xyrec& p : {xyrec{mx - dy, my + dx}, xyrec{mx + dy, my - dx}}) {
        double fa = 0, fb = 0;
        if (inSweep(a, p, fa) && inSweep(b, p, fb)) found(fa, fb);
    }
}

struct Box {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

// A box holding every point the crossing tests may find on the link: an arc's ends and
// the points of its circle due north, east, south and west that its sweep passes, a
// straight link grown by the fraction tolerance; both grown for rounding.
Box linkBox(const TgeomLink& link, double radius) {
    const double rounding = 1e-12 * (std::fabs(link.x1) + std::fabs(link.y1) + radius + link.g2);
    Box b{link.x1, link.y1, link.x1, link.y1};
    const auto take = [&b](const xyrec& p) {
        b = {std::min(b.minx, p.x), std::min(b.miny, p.y), std::max(b.maxx, p.x), std::max(b.maxy, p.y)};
    };
    double grow = rounding;
    if (isArc(link)) {
        // The box started at x1, y1, which for an arc is the centre and not a point of the line,
        // so it is emptied before the arc's own points are taken.
        b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        take(linkPoint(link, radius, 0));
        take(linkPoint(link, radius, 1));
        const xyrec compass[] = {{link.x1, link.y1 + radius}, {link.x1 + radius, link.y1},
                                 {link.x1, link.y1 - radius}, {link.x1 - radius, link.y1}};
        for (const xyrec& p : compass) {
            double f = 0;
            if (inSweep(link, p, f)) take(p);
        }
    } else {
        take({link.x2, link.y2});
        // straightCrossing accepts a crossing up to trig.equality times the length beyond either
        // end, and the box has to reach at least that far.
        grow += 2 * trig->equality * link.g2;
    }
    return {b.minx - grow, b.miny - grow, b.maxx + grow, b.maxy + grow};
}

// The segments of the source rings in a box tree, for the test whether a point lies closer
// than d to any of them.
class SourceSegments {
public:
    // Segments go into the tree and the vector in the same order, since near uses the ids from the
    // tree as indexes into the vector. The tree is finished before the first search.
    SourceSegments(TpolyXyView rings, double d) : d(d) {
        for (const Txyvalues& ring : rings) {
            for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
                tree.add(ring[i].x, ring[i].y, ring[i + 1].x, ring[i + 1].y);
                segments.push_back({ring[i], ring[i + 1]});
            }
        }
        tree.finish();
    }

    // The square of half side d round the point meets the box of every segment closer than d, so
    // the exact distance is needed only for the segments found. The comparison is strict: a point
    // exactly d away is not near.
    bool near(const xyrec& p) {
        tree.search(p.x - d, p.y - d, p.x + d, p.y + d, found);
        return std::any_of(found.begin(), found.end(), [&](std::int32_t id) {
            const auto& [a, b] = segments[static_cast<std::size_t>(id)];
            return trig->DistanceTo(p.x, p.y, a.x, a.y, b.x, b.y) < d;
        });
    }

private:
    double d;
    TboxTree tree;
    std::vector<std::pair<xyrec, xyrec>> segments;
    TiList found;
};

Txyvalues toWorld(const Tpoints& xy) {
    Txyvalues world;
    world.reserve(xy.size());
    for (const TPoint& p : xy) world.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return world;
}

TPoint rounded(double x, double y) {
    return {static_cast<std::int32_t>(std::nearbyint(x)), static_cast<std::int32_t>(std::nearbyint(y))};
}

// Compares with the last element only, and exactly; a point that returns later in the chain is
// kept, as the closing point of a ring must be.
template <class Chain, class Point>
void addNew(Chain& chain, const Point& p) {
    if (chain.empty() || !(chain.back() == p)) chain.push_back(p);
}

}  // namespace

// Appends one chain's links to q, leaving q as it was when too few distinct points remain. A ring
// repeats its first point at the end, so the sides between successive points already include the
// closing one.
void TbufferLite::load(const Txyvalues& xy, bool closed) {
    Txyvalues p;  // repeated points would make sides without a direction
    for (const xyrec& point : xy) addNew(p, point);
    if (p.size() < (closed ? 3u : 2u)) return;
    const std::size_t sides = p.size() - 1;
    Tdlist theta(sides);
    for (std::size_t s = 0; s < sides; ++s) theta[s] = bearing(p[s + 1].x - p[s].x, p[s + 1].y - p[s].y);
    const auto offset = [&](const xyrec& point, double direction) {
        double sinN = 0, cosN = 0;
        // A quarter turn clockwise from the direction of travel. Going along +y with v = 2, the
        // sine is 1 and the point moves to x + 2; a negative v moves it to the other side.
        trig->sinCos(direction + kPi / 2, sinN, cosN);
        return xyrec{point.x + v * sinN, point.y + v * cosN};
    };
    // An arc round the corner at the point when it lies on the offset side.
    const auto corner = [&](const xyrec& point, double before, double after) {
        // A negative turn is to the left, which puts the outer side of the corner on the right,
        // where a positive v lies. Turning from bearing 0 to 3π/2 gives -π/2, and with v > 0 an
        // arc falling from π/2 to 0, exactly from the end of one shifted side to the start of the
        // next.
        if (!(trig->inPi(after - before) * v < 0)) return;
        TgeomLink arc;
        arc.x1 = point.x;
        arc.y1 = point.y;
        if (v > 0) {
            arc.curve = 2;
            arc.g1 = trig->in2pi(before + kPi / 2);
            arc.g2 = after + kPi / 2;
            while (arc.g2 > arc.g1) arc.g2 -= kTurn;
        } else {
            arc.curve = 1;
            arc.g1 = trig->in2pi(before - kPi / 2);
            arc.g2 = after - kPi / 2;
            while (arc.g2 < arc.g1) arc.g2 += kTurn;
        }
        q.push_back(arc);
    };
    // An inner corner gets a link joining the sides' offsets; their crossing cuts off the
    // overhang later. At a corner that turns so little that the overhang's loop would lie
    // within the kept share of the distance, the offsets are made to meet at their crossing.
    const auto innerCorner = [&](const xyrec& point, double after, double sideLength, xyrec& start) {
        TgeomLink& last = q.back();
        const double turn = trig->inPi(after - last.g1);
        // How far each shifted side runs past the crossing of the two. A side no longer than this
        // cannot be shortened to the crossing, so it gets the joining link instead.
        const double overhang = std::fabs(v * std::tan(turn / 2));
        if (turn == 0) return;
        if (std::cos(turn) <= kKeepShare || overhang >= last.g2 || overhang >= sideLength) {
            // The push may move the links in memory, so last must not be used after it.
            q.push_back(straightLink({last.x2, last.y2}, start));
            return;
        }
        // The crossing lies on the bisector, 1 / cos(turn / 2) times the distance out.
        const xyrec before = offset(point, last.g1), here = offset(point, after);
        // The two offset vectors added together have length 2|v| cos(turn / 2), and 1 + cos(turn)
        // equals 2 cos²(turn / 2), so this share scales the sum to |v| / cos(turn / 2). As the
        // turn nears 0 it tends to 1/2, the midpoint of the two offsets.
        const double share = 1 / (1 + std::cos(turn));
        start = {point.x + (before.x + here.x - 2 * point.x) * share,
                 point.y + (before.y + here.y - 2 * point.y) * share};
        last.x2 = start.x;
        last.y2 = start.y;
        // The stored length must follow the moved end, because straightArcCrossings divides by it
        // and the next inner corner compares its overhang with it.
        last.g2 = trig->getdistance(last.x1, last.y1, start.x, start.y);
    };
    const std::size_t first = q.size();
    for (std::size_t s = 0; s < sides; ++s) {
        xyrec start = offset(p[s], theta[s]);
        const xyrec end = offset(p[s + 1], theta[s]);
        if (s > 0) {
            corner(p[s], theta[s - 1], theta[s]);
            // If corner added no arc, the last link is still the previous side, which innerCorner
            // may shorten. It may also move start, so the side is built only afterwards.
            if (!isArc(q.back())) innerCorner(p[s], theta[s], trig->getdistance(start.x, start.y, end.x, end.y), start);
        }
        TgeomLink side = straightLink(start, end);
        // Keeps the source side's own bearing rather than one recomputed from the shifted ends;
        // innerCorner later reads it from this link to rebuild the offset.
        side.g1 = theta[s];
        q.push_back(side);
    }
    if (closed) {
        corner(p[0], theta[sides - 1], theta[0]);
    } else {
        const xyrec end = offset(p.back(), theta[sides - 1]);
        // An open chain ends with a link of no length, which has no direction of its own and so
        // takes the last side's bearing. The crossing tests pass over it.
        TgeomLink marker = straightLink(end, end);
        marker.g1 = theta[sides - 1];
        q.push_back(marker);
    }
    // A loaded chain has at least two links, either two sides or a side and the end marker, so the
    // two flags never land on the same link.
    q[first].flags = 1;
    q.back().flags = 2;
}

void TbufferLite::selfcuts() {
    u.clear();
    const int count = static_cast<int>(q.size());
    // Pieces never run from one chain into the next.
    for (int p = 1; p < count; ++p)
        if (q[static_cast<std::size_t>(p)].flags == 1) u.push_back(p);
    const double radius = std::fabs(v);
    // Cuts at the very start or end of the links are left out, since run supplies these two limits
    // itself.
    const auto add = [&](double position) {
        if (position > 0 && position < count) u.push_back(position);
    };
    try {
        std::vector<Box> boxes;
        TboxTree tree;
        for (const TgeomLink& link : q) {
            const Box& b = boxes.emplace_back(linkBox(link, radius));
            tree.add(b.minx, b.miny, b.maxx, b.maxy);
        }
        tree.finish();
        const TlineMan man;
        TiList near;
        // Neighbouring links meet at their shared end, which is no cut, so pairs start two links
        // apart, and taking only later links tests each pair once. Links of different chains are
        // compared too, so the offsets of separate rings also cut each other.
        for (int p = 0; p + 2 < count; ++p) {
            const TgeomLink& a = q[static_cast<std::size_t>(p)];
            const Box& b = boxes[static_cast<std::size_t>(p)];
            tree.search(b.minx, b.miny, b.maxx, b.maxy, near);
            for (const int i : near) {
                if (i < p + 2) continue;
                const TgeomLink& other = q[static_cast<std::size_t>(i)];
                const auto found = [&](double fa, double fo) {
                    // A crossing cuts both links. If link 2 at 0.25 meets link 7 at 0.5, the
                    // positions 2.25 and 7.5 are added.
                    add(p + fa);
                    add(i + fo);
                };
                if (!isArc(a) && !isArc(other)) {
                    // The sides of an outer corner meet only through its arc; their lines
                    // cross just beyond their ends when the corner turns very little.
                    if (i > p + 2 || !isArc(q[static_cast<std::size_t>(p + 1)])) straightCrossing(a, other, found);
                } else if (!isArc(a)) {
                    straightArcCrossings(man, a, other, radius, found);
                } else if (!isArc(other)) {
                    // The helper reports the straight link's fraction first, so the arguments are
                    // swapped to keep a's fraction with p.
                    straightArcCrossings(man, other, a, radius, [&](double fo, double fa) { found(fa, fo); });
                } else {
                    arcCrossings(a, other, radius, found);
                }
            }
        }
    } catch (const std::exception&) {
        reportWarning("selfcuts");  // the cuts found so far are used
    }
    // run takes neighbouring positions as the ends of a piece, so they must ascend. Equal
    // positions may remain; they give a piece of a single point, which run drops.
    std::sort(u.begin(), u.end());
}

Txyvalues TbufferLite::getextract(double s, double e) const {
    Txyvalues piece;
    const int count = static_cast<int>(q.size());
    const double radius = std::fabs(v);
    const auto add = [&](const xyrec& p) { addNew(piece, p); };
    const auto addArc = [&](const TgeomLink& arc, double from, double to) {
        const double start = arc.g1 + from * (arc.g2 - arc.g1), sweep = (arc.g2 - arc.g1) * (to - from);
        // At least two steps, so even a short arc gets a point between its ends. A quarter turn
        // gets 6 steps and 7 points.
        const int steps = std::max(2, static_cast<int>(std::nearbyint(std::fabs(sweep) / kArcStep)));
        for (int j = 0; j <= steps; ++j) add(arcPoint(arc, radius, start + j * sweep / steps));
    };
    const auto addPart = [&](const TgeomLink& link, double to) {
        if (isArc(link)) {
            addArc(link, 0, to);
        } else {
            add({link.x1, link.y1});
            add(linkPoint(link, radius, to));
        }
    };
    // Names the stage reached, for the warning; after a failure the points gathered so far are
    // still returned.
    char step = 'a';
    try {
        int ks = static_cast<int>(std::floor(s));
        double fs = s - ks;
        if (ks >= count) ks = count - 1, fs = 0;
        // The end of the links is read as the end of the last link.
        const int ke = e >= count ? count - 1 : static_cast<int>(std::floor(e));
        const double fe = e >= count ? 1 : e - ke;
        const TgeomLink& startLink = q[static_cast<std::size_t>(ks)];
        const TgeomLink& endLink = q[static_cast<std::size_t>(ke)];
        add(linkPoint(startLink, radius, fs));
        step = 'b';
        if (ke == ks) {
            if (isArc(startLink)) addArc(startLink, fs, fe);
            add(linkPoint(endLink, radius, fe));
            // run judges a piece by its second point. On a piece with only two points that would
            // be its end, which may be a cut shared with the next piece, so a midpoint is put
            // between them.
            if (piece.size() == 2)
                piece.insert(piece.begin() + 1, {(piece[0].x + piece[1].x) / 2, (piece[0].y + piece[1].y) / 2});
            return piece;
        }
        if (isArc(startLink)) addArc(startLink, fs, 1);
        for (int k = ks + 1; k < ke; ++k) addPart(q[static_cast<std::size_t>(k)], 1);
        step = 'c';
        // An end exactly at the start of a chain's first link is the limit selfcuts sets between
        // chains; drawing that link would bring the next chain's first point into this piece.
        if (!(fe == 0 && endLink.flags == 1)) addPart(endLink, fe);
    } catch (const std::exception&) {
        reportWarning(std::string(1, step));
    }
    return piece;
}

// closedRings needs an entry for each ring. Without any cuts the whole line is kept as it is, with
// neither the distance test nor stitching.
void TbufferLite::run(TpolyXyView rings, const std::vector<bool>& closedRings, double distance) {
    v = distance;
    q.clear();
    results.clear();
    for (std::size_t r = 0; r < rings.size(); ++r) load(rings[r], closedRings[r]);
    if (q.empty()) return;
    const double end = static_cast<double>(q.size());
    selfcuts();
    if (u.empty()) {
        results.push_back(getextract(0, end));
    } else {
        // Points of the offset lie at the distance itself but for rounding, so the limit is set
        // slightly lower: for a distance of 10 it is 9.999999. All rings go in, so a piece is also
        // dropped for lying too close to another ring.
        SourceSegments source(rings, std::fabs(v) * kKeepShare);
        double from = 0;
        u.push_back(end);
        for (double to : u) {
            Txyvalues piece = getextract(from, to);
            // Moved on before the test, so that the next piece starts at the right cut even when
            // this one is dropped.
            from = to;
            if (piece.size() >= 2 && !source.near(piece[1])) results.push_back(std::move(piece));
        }
        TlineMan man;
        man.StitchLines(results);
    }
    u.clear();
    q.clear();
}

void TbufferLite::execute(const Txyvalues& xy, double distance, bool closed) { run({xy}, {closed}, distance); }

void TbufferLite::execute(TpolyXyView xy, double distance) {
    const TlineMan man;
    std::vector<bool> closedRings;
    for (const Txyvalues& ring : xy) closedRings.push_back(man.closed(ring));
    run(xy, closedRings, distance);
}

// results keeps the unrounded chains next to the pixel ones. Rounding can make neighbouring points
// equal, and a chain that shrinks to a single pixel is left out.
void TbufferLite::execute(const Tpoints& xy, double distance, bool closed) {
    execute(toWorld(xy), distance, closed);
    resultsi.clear();
    for (const Txyvalues& chain : results) {
        Tpoints pixels;
        for (const xyrec& p : chain) addNew(pixels, rounded(p.x, p.y));
        if (pixels.size() > 1) resultsi.push_back(std::move(pixels));
    }
}

// For the line (0, 0) to (10, 0) at distance 3 the way out gives (0, 3) and (10, 3), the way back
// (10, -3) and (0, -3), and the first point is repeated to close the outline.
void TbufferLite::executeSimpleLine(const Tpoints& xy, double distance) {
    resultsi = {Tpoints()};
    Tpoints& outline = resultsi[0];
    TlineMan man;
    const auto side = [&](const TPoint& p, const TPoint& q, bool& firstSide, double& previous) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        if (dx == 0 && dy == 0) return;
        double beta = trig->arcTan(dx, dy);
        // Brings beta to within about half a turn of the previous direction, so that the two can
        // be compared by size. The limits are uneven on purpose: an exact reversal becomes -π
        // rather than +π and so counts as a decreasing turn whatever the rounding.
        if (!firstSide) {
            while (beta < previous - 1.001 * kPi) beta += kTurn;
            while (beta > previous + 0.999 * kPi) beta -= kTurn;
        }
        const double s = distance / std::hypot(dx, dy);
        const xyrec start{p.x - dy * s, p.y + dx * s}, end{q.x - dy * s, q.y + dx * s};
        const std::size_t n = outline.size();
        // An increasing direction puts the corner on the outer side, where a straight edge joins
        // the two offsets. Otherwise the offsets overlap and the previous end is replaced by their
        // crossing; if they do not cross, it stays.
        if (firstSide || beta > previous) {
            addNew(outline, rounded(start.x, start.y));
        } else if (n >= 2 && man.linesCross(outline[n - 2].x, outline[n - 2].y, outline[n - 1].x, outline[n - 1].y,
                                            start.x, start.y, end.x, end.y)) {
            outline.back() = rounded(man.xc(), man.yc());
        }
        addNew(outline, rounded(end.x, end.y));
        previous = beta;
        firstSide = false;
    };
    bool firstSide = true;
    double previous = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) side(xy[i], xy[i + 1], firstSide, previous);
    // The way back starts afresh, so its first side is not cut against the last side of the way
    // out and the end of the line gets a straight cap.
    firstSide = true;
    // The index is compared before it is lowered, so this visits the last point down to the second
    // and is not entered for an empty line.
    for (std::size_t i = xy.size(); i-- > 1;) side(xy[i], xy[i - 1], firstSide, previous);
    if (!outline.empty()) outline.push_back(outline.front());
}

bool TbufferLite::DistanceLessThan(const Txyvalues& xy, double d, double x, double y) const {
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        const xyrec &p = xy[i], &q = xy[i + 1];
        // A cheap test of the square round the point skips segments out of reach; the first
        // segment goes straight to the exact distance.
        if (i > 0 && !trig->ExtentsIntersect(x - d, y - d, x + d, y + d, p.x, p.y, q.x, q.y)) continue;
        if (trig->DistanceTo(x, y, p.x, p.y, q.x, q.y) < d) return true;
    }
    return false;
}

// Only the distance to the rings' edges counts, so a point deep inside the polygon is not close to
// it.
bool TbufferLite::DistanceLessThan(TpolyXyView xy, double d, double x, double y) const {
    return std::any_of(xy.begin(), xy.end(), [&](const Txyvalues& ring) { return DistanceLessThan(ring, d, x, y); });
}
