// Lengths, signed areas, bounds, label points, centroids, shape measures and the point at
// a percentage of a chain's length.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"
#include "geometry/i_Geom.h"

namespace {

constexpr double kIrregular = 0.4321;  // off-centre share of a span for irregular label points

double segmentLength(const Txyvalues& xy, std::size_t i) {
    return trig->getdistance(xy[i].x, xy[i].y, xy[i + 1].x, xy[i + 1].y);
}

// Widening 32-bit coordinates to double is exact, so integer chains can go through the
// floating-point code and lose nothing until a result is rounded.
Txyvalues toXy(const Tpoints& points) {
    Txyvalues xy;
    xy.reserve(points.size());
    for (const TPoint& p : points) xy.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return xy;
}

// For a span from 0 to 10 this gives 5, or 4.321 when irregular.
double spanPoint(double start, double end, bool irregular) {
    return irregular ? start + kIrregular * (end - start) : (start + end) / 2;
}

// Expects ordered corners, x1 <= x2 and y1 <= y2. The result runs from 0 for a flat or empty box
// to 1 for a square; a box of 4 by 2 gives 0.5.
double sideRatio(double x1, double y1, double x2, double y2) {
    const double w = x2 - x1, h = y2 - y1;
    const double longer = std::max(w, h);
    return longer > 0 ? std::min(w, h) / longer : 0;
}

}  // namespace

double TlineMan::linelength(const Txyvalues& xy) const {
    double total = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) total += segmentLength(xy, i);
    return total;
}

// Positions count segments: the whole part picks the segment and the fraction the place along it.
// From 0.5 to 2.25 the sum is the rest of segment 0, all of segment 1 and the first quarter of
// segment 2.
double TlineMan::linelength(const Txyvalues& xy, double startU, double endU) const {
    if (xy.empty()) return 0;
    if (endU < startU) std::swap(startU, endU);
    double sx = 0, sy = 0, ex = 0, ey = 0;
    getCut(xy, startU, sx, sy);
    getCut(xy, endU, ex, ey);
    const double last = static_cast<double>(xy.size() - 1);
    const auto i = static_cast<std::size_t>(std::clamp(startU, 0.0, last));
    const auto j = static_cast<std::size_t>(std::clamp(endU, 0.0, last));
    // Past this test i < j <= last holds, thanks to the swap and the clamping, so xy[i + 1] below
    // stays inside the chain.
    if (i == j) return trig->getdistance(sx, sy, ex, ey);
    double total = trig->getdistance(sx, sy, xy[i + 1].x, xy[i + 1].y);
    for (std::size_t k = i + 1; k < j; ++k) total += segmentLength(xy, k);
    return total + trig->getdistance(xy[j].x, xy[j].y, ex, ey);
}

double TlineMan::linelength(const Tpoints& xy) const { return linelength(toXy(xy)); }

double TlineMan::linelength(TpolyXyView xy) const {
    double total = 0;
    for (const Txyvalues& ring : xy) total += linelength(ring);
    return total;
}

// Adds the signed trapezoid under each segment, so a closed ring is positive when it runs
// clockwise with y upwards. Each call also overwrites fclockwise, which is why the measures built
// on it are not const; a zero area counts as clockwise.
double TlineMan::area(const Txyvalues& xy) {
    if (xy.empty()) {
        fclockwise = true;
        return 0;
    }
    // Summed relative to the first vertex, so that far-off coordinates keep their precision;
    // the last term gives back what the shift takes from a ring without its closing point.
    const double y0 = xy[0].y;
    double sum = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i)
        sum += (xy[i + 1].x - xy[i].x) * ((xy[i + 1].y - y0) + (xy[i].y - y0)) / 2;
    // Zero for a closed ring. For the open chain (0,5), (2,5) the loop gives 0 and this adds 5 * 2
    // = 10, the area down to y = 0.
    sum += y0 * (xy.back().x - xy[0].x);
    fclockwise = sum >= 0;
    return sum;
}

// Adds the trapezoid from the chain's last point to one extra point, so a ring can be closed
// without copying it. The sign is taken again because the inner call set fclockwise without that
// last piece. An empty chain leaves fclockwise as it was.
double TlineMan::area(const Txyvalues& xy, double lastx, double lasty) {
    if (xy.empty()) return 0;
    const double sum = area(xy) + (lastx - xy.back().x) * (lasty + xy.back().y) / 2;
    fclockwise = sum >= 0;
    return sum;
}

double TlineMan::area(const Tpoints& xy) {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        // 64-bit products: the same result wherever 32 bits hold them, and no overflow.
        const std::int64_t product = (static_cast<std::int64_t>(xy[i + 1].x) - xy[i].x) *
                                     (static_cast<std::int64_t>(xy[i + 1].y) + xy[i].y);
        sum += static_cast<double>(product) / 2;
    }
    fclockwise = sum >= 0;
    return sum;
}

// Areas keep their signs, so a hole only subtracts when it runs against its outer ring: 10 and -3
// give 7. fclockwise ends up describing the total, not the last ring.
double TlineMan::area(TpolyXyView xy) {
    double sum = 0;
    for (const Txyvalues& ring : xy) sum += area(ring);
    fclockwise = sum >= 0;
    return sum;
}

// An empty chain leaves the four results untouched, so callers set them beforehand to the values
// they want in that case.
void TlineMan::bounds(double& x1, double& y1, double& x2, double& y2, const Txyvalues& xy) const {
    if (xy.empty()) return;
    // In locals, as the results could alias the points, and in two interleaved runs, which
    // halves the wait on each minimum and maximum.
    struct Box {
        double left, bottom, right, top;
        void add(const xyrec& p) {
            left = std::min(left, p.x);
            bottom = std::min(bottom, p.y);
            right = std::max(right, p.x);
            top = std::max(top, p.y);
        }
    };
    // Both boxes start at the first point, so the odd one does no harm when the loop never feeds
    // it.
    Box even{xy[0].x, xy[0].y, xy[0].x, xy[0].y}, odd = even;
    std::size_t i = 1;
    for (; i + 1 < xy.size(); i += 2) {
        even.add(xy[i]);
        odd.add(xy[i + 1]);
    }
    // With an even number of points one is left over after the pairs: of four, points 1 and 2 form
    // a pair and point 3 is added here.
    if (i < xy.size()) even.add(xy[i]);
    x1 = std::min(even.left, odd.left), y1 = std::min(even.bottom, odd.bottom);
    x2 = std::max(even.right, odd.right), y2 = std::max(even.top, odd.top);
}

void TlineMan::bounds(double& x1, double& y1, double& x2, double& y2, TpolyXyView xy) const {
    bool first = true;
    for (const Txyvalues& ring : xy) {
        // An empty ring would leave a to d at 0 and wrongly pull the origin into the box.
        if (ring.empty()) continue;
        if (first) {
            bounds(x1, y1, x2, y2, ring);
            first = false;
            continue;
        }
        double a = 0, b = 0, c = 0, d = 0;
        bounds(a, b, c, d, ring);
        x1 = std::min(x1, a);
        y1 = std::min(y1, b);
        x2 = std::max(x2, c);
        y2 = std::max(y2, d);
    }
}

void TlineMan::bounds(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2,
                      const Tpoints& xy) const {
    if (xy.empty()) return;
    x1 = x2 = xy[0].x;
    y1 = y2 = xy[0].y;
    for (const TPoint& p : xy) {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
}

bool TlineMan::seedPoint(double& x, double& y, const Txyvalues& xy) const {
    if (xy.size() == 1) {
        x = xy[0].x;
        y = xy[0].y;
        return true;
    }
    return seedPoint(x, y, TpolyXyValues{xy}, false);
}

bool TlineMan::seedPoint(double& x, double& y, TpolyXyView xy) const { return seedPoint(x, y, xy, false); }

// Looks for a label point on the horizontal line at half the height of the first ring's box. That
// y is already stored when the search for x fails, so the results count only when true is
// returned.
bool TlineMan::seedPoint(double& x, double& y, TpolyXyView xy, bool irregular) const {
    if (xy.empty() || xy[0].empty()) return false;
    if (xy.size() == 1 && xy[0].size() == 1) {
        x = xy[0][0].x;
        y = xy[0][0].y;
        return true;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bounds(x1, y1, x2, y2, xy[0]);
    y = (y1 + y2) / 2;
    if (y1 == y2) {
        x = spanPoint(x1, x2, irregular);
        return true;
    }
    return seedPointForY(x, y, x1, x2, xy, irregular);
}

// Cuts all the rings with the line at y and takes the sorted crossings in pairs as the spans
// inside. The widest span wins. An outer ring from 0 to 10 with a hole from 3 to 4 gives spans 0-3
// and 4-10, hence x = 7 when not irregular.
bool TlineMan::seedPointForY(double& x, double y, double x1, double x2, TpolyXyView xy,
                             bool irregular) const {
    Tdlist crossings;
    for (const Txyvalues& ring : xy) {
        // A closed triangle already has four points, so anything shorter encloses nothing.
        if (ring.size() <= 3) continue;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const xyrec& a = ring[i];
            const xyrec& b = ring[i + 1];
            // The lower end of a segment counts and the upper one does not. A vertex the ring
            // passes through at y is thus counted once, a tip touching the line twice or not at
            // all, which keeps the pairing intact. Horizontal segments never qualify, so the
            // division is never by zero.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
                util->addSorted(crossings, a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), true);
        }
    }
    if (crossings.empty()) return false;
    if (crossings.size() == 2) {
        x = spanPoint(crossings[0], crossings[1], irregular);
        return true;
    }
    Tdlist candidates;
    double widest = -1;
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const double width = crossings[k + 1] - crossings[k];
        // Spans as wide as the best so far are kept as rivals; a wider one discards them all.
        if (width < widest) continue;
        if (width > widest) candidates.clear();
        widest = width;
        candidates.push_back(spanPoint(crossings[k], crossings[k + 1], irregular));
    }
    if (candidates.empty()) return false;
    const double middle = (x1 + x2) / 2;
    // Among equally wide spans the point nearest the middle of x1 to x2 is taken, and the first of
    // them if that ties too.
    x = *std::min_element(candidates.begin(), candidates.end(), [middle](double a, double b) {
        return std::fabs(a - middle) < std::fabs(b - middle);
    });
    return true;
}

// Returns the area without its sign and expects a closed ring. The call to area also updates
// fclockwise.
double TlineMan::Centroid(const Txyvalues& xy, double& x, double& y) {
    const double signedArea = area(xy);
    if (signedArea == 0) {  // no area to weigh: the middle of the bounds
        // The box starts from the incoming x and y, so an empty chain hands them back unchanged.
        double x1 = x, y1 = y, x2 = x, y2 = y;
        bounds(x1, y1, x2, y2, xy);
        x = (x1 + x2) / 2;
        y = (y1 + y2) / 2;
        return 0;
    }
    // Moments taken relative to the first vertex, so that far-off coordinates keep their precision.
    const xyrec origin = xy[0];
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
        const xyrec p{xy[i].x - origin.x, xy[i].y - origin.y};
        const xyrec q{xy[i + 1].x - origin.x, xy[i + 1].y - origin.y};
        const double c = p.x * q.y - q.x * p.y;
        sx += (p.x + q.x) * c;
        sy += (p.y + q.y) * c;
    }
    // Subtracted because the cross products are negative for a clockwise ring while its area is
    // positive; the quotient therefore works in either direction. The clockwise unit square from
    // (0,0) has sx = -3 and area 1, giving x = 3 / 6 = 0.5.
    x = origin.x - sx / (6 * signedArea);
    y = origin.y - sy / (6 * signedArea);
    return std::fabs(signedArea);
}

// Treats the first ring as the outer one and the others as holes, whatever their direction, since
// the areas come back unsigned. An outer area of 100 centred at x = 5 with a hole of 20 at x = 8
// gives (500 - 160) / 80 = 4.25.
void TlineMan::Centroid(TpolyXyView xy, double& x, double& y) {
    if (xy.empty()) return;
    double outerX = 0, outerY = 0;
    const double outer = Centroid(xy[0], outerX, outerY);
    if (xy.size() == 1) {
        x = outerX;
        y = outerY;
        return;
    }
    double mx = outerX * outer, my = outerY * outer, net = outer;
    for (std::size_t h = 1; h < xy.size(); ++h) {
        double hx = 0, hy = 0;
        const double holeArea = Centroid(xy[h], hx, hy);
        mx -= hx * holeArea;
        my -= hy * holeArea;
        net -= holeArea;
    }
    // Holes that cancel the whole outer area leave nothing to divide by, so the outer ring's own
    // centre is used.
    if (net == 0) {
        x = outerX;
        y = outerY;
        return;
    }
    x = mx / net;
    y = my / net;
}

// Keeps the sign of the area, so a counter-clockwise loop gives a negative width.
double TlineMan::psuedoWidth(double x1, double y1, double x2, double y2, const Txyvalues& loop) {
    const double distance = trig->getdistance(x1, y1, x2, y2);
    return distance > 0 ? area(loop) / distance : 0;
}

// Measures against the diagonal of the bounds: a clockwise 3 by 4 rectangle gives 12 / 5 = 2.4.
double TlineMan::psuedoWidth(const Txyvalues& loop) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bounds(x1, y1, x2, y2, loop);
    return psuedoWidth(x1, y1, x2, y2, loop);
}

// Turns a copy in steps of one degree and keeps the lowest side ratio of its upright box. Ninety
// steps are enough, as a further quarter turn only swaps width and height. A straight diagonal
// line starts near 1 but drops to about 0 once it lies along an axis.
double TlineMan::aspectRatio(const Txyvalues& xy) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bounds(x1, y1, x2, y2, xy);
    double best = sideRatio(x1, y1, x2, y2);
    TpolyXyValues turned = {xy};
    const double degree = std::numbers::pi / 180;
    for (int step = 0; step < 90; ++step) {
        rotate(turned, x1, y1, degree);
        double a = 0, b = 0, c = 0, d = 0;
        bounds(a, b, c, d, turned[0]);
        best = std::min(best, sideRatio(a, b, c, d));
    }
    return best;
}

// Approximates the smallest enclosing circle by trying a 9 by 9 grid of centres and refining
// around the best one. The radius reaches the farthest point from the chosen centre, so it can
// come out slightly larger than the true minimum.
void TlineMan::boundingCircle(const Txyvalues& xy, double& xc, double& yc, double& r) const {
    xc = yc = r = 0;
    if (xy.empty()) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bounds(x1, y1, x2, y2, xy);
    // Starts unbounded, so that circles of any size are found.
    double best = std::numeric_limits<double>::infinity();
    xc = xy[0].x;
    yc = xy[0].y;
    for (int pass = 0; pass < 3; ++pass) {
        for (int row = 0; row <= 8; ++row) {
            const double gy = y1 + row * (y2 - y1) / 8;
            for (int col = 0; col <= 8; ++col) {
                const double gxp = x1 + col * (x2 - x1) / 8;
                double farthest = 0;
                for (const xyrec& p : xy) {
                    farthest = std::max(farthest, (p.x - gxp) * (p.x - gxp) + (p.y - gy) * (p.y - gy));
                    // Distances are squared until the end; once one point is as far as the best
                    // radius, this centre cannot win.
                    if (farthest >= best) break;
                }
                if (farthest < best) {
                    best = farthest;
                    xc = gxp;
                    yc = gy;
                }
            }
        }
        // The next grid spans one cell of this one, centred on the best point so far. For a width
        // of 512 the spacing goes 64, 8, 1.
        const double halfWidth = (x2 - x1) / 16, halfHeight = (y2 - y1) / 16;
        x1 = xc - halfWidth;
        x2 = xc + halfWidth;
        y1 = yc - halfHeight;
        y2 = yc + halfHeight;
    }
    r = std::sqrt(best);
}

// Share of the bounding circle that the ring fills, negative when it runs counter-clockwise. A
// clockwise square of side 2 has r * r = 2 and gives 4 / 6.283, about 0.64.
double TlineMan::plumpness(const Txyvalues& xy) {
    double xc = 0, yc = 0, r = 0;
    boundingCircle(xy, xc, yc, r);
    const double a = area(xy);
    return r > 0 ? a / (3.1415926535897932385 * r * r) : 0;
}

// Walks the chain to the wanted length and also leaves the segment in fvc and the fraction along
// it in u1. Percentages below 0 or above 100 extend the first or last segment in a straight line.
void TlineMan::LinePercentPoint(double& x, double& y, double& dx, double& dy, const Txyvalues& xy,
                                double percent) {
    x = y = 0;
    if (xy.empty()) return;
    x = xy[0].x;
    y = xy[0].y;
    const std::size_t n = xy.size();
    if (n == 1) return;
    const double total = linelength(xy);
    const double b = total * percent / 100;
    std::size_t segment = 0;
    double u = 0;
    if (b < 0) {
        // Negative, so the point lies before the start: 1 unit back on a first segment of 4 gives
        // -0.25.
        u = b / segmentLength(xy, 0);
    } else if (percent > 100) {
        segment = n - 2;
        const double s = segmentLength(xy, segment);
        // Greater than 1 by the overshoot: 1 unit beyond a last segment of 4 gives 1.25.
        u = (s + (b - total)) / s;
    } else {
        double before = 0;
        bool found = false;
        for (std::size_t i = 0; i + 1 < n && b > 0 && !found; ++i) {
            const double length = segmentLength(xy, i);
            // Segments of 4 and 6 at 50 percent give b = 5, found in the second with u = 1 / 6. A
            // length falling exactly on a vertex belongs to the segment ending there. The chosen
            // segment cannot have zero length, because before is still below b.
            if (before + length >= b) {
                segment = i;
                u = (b - before) / length;
                found = true;
            }
            before += length;
        }
        // At 0 percent the loop does not run: the first point is returned, and dx, dy, fvc and u1
        // keep their earlier values.
        if (!found) return;
    }
    const xyrec& p = xy[segment];
    const xyrec& q = xy[segment + 1];
    const double length = segmentLength(xy, segment);
    if (!(length > 0)) {  // a zero-length segment to extend: its end, no direction
        x = p.x;
        y = p.y;
        fvc = static_cast<double>(segment);
        u1 = 0;
        return;
    }
    x = p.x + u * (q.x - p.x);
    y = p.y + u * (q.y - p.y);
    dx = (q.x - p.x) / length;
    dy = (q.y - p.y) / length;
    fvc = static_cast<double>(segment);
    u1 = u;
}

void TlineMan::LinePercentPoint(double& x, double& y, const Txyvalues& xy, double percent) {
    double dx = 0, dy = 0;
    LinePercentPoint(x, y, dx, dy, xy, percent);
}

// Gives the place as one number, segment plus fraction, so 2.25 is a quarter of the way along
// segment 2. The members are cleared first because the search can return without writing them.
void TlineMan::LinePercentPoint(double& u, const Txyvalues& xy, double percent) {
    double x = 0, y = 0;
    fvc = 0;  // where no segment is found, position 0
    u1 = 0;
    LinePercentPoint(x, y, xy, percent);
    u = fvc + u1;
}

void TlineMan::LinePercentPoint(std::int32_t& x, std::int32_t& y, double& dx, double& dy, const Tpoints& xy,
                                double percent) {
    double fx = 0, fy = 0;
    LinePercentPoint(fx, fy, dx, dy, toXy(xy), percent);
    x = roundEven(fx);
    y = roundEven(fy);
}

void TlineMan::LinePercentPoint(std::int32_t& x, std::int32_t& y, const Tpoints& xy, double percent) {
    double dx = 0, dy = 0;
    LinePercentPoint(x, y, dx, dy, xy, percent);
}

// The distance is capped at half the length, so the point never passes the middle. With a length
// of 200, 30 gives 15 percent from the start or 85 from the end, and 150 gives 50 from either. The
// direction follows the chain's own order in both cases.
void TlineMan::lineFromEnd(std::int32_t& x, std::int32_t& y, double& dx, double& dy, const Tpoints& xy,
                           double distance, bool fromStart) {
    const double total = linelength(xy);
    double percent = 50;
    if (total > 0)
        percent = fromStart ? std::min(distance / total * 100, 50.0) : std::max((total - distance) / total * 100, 50.0);
    LinePercentPoint(x, y, dx, dy, xy, percent);
}

// Halfway by length, which need not be near the middle vertex.
void TlineMan::LineMidPoint(double& x, double& y, const Txyvalues& xy) { LinePercentPoint(x, y, xy, 50); }

void TlineMan::LineMidPoint(std::int32_t& x, std::int32_t& y, const Tpoints& xy) {
    LinePercentPoint(x, y, xy, 50);
}
