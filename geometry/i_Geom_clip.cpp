// The clipper: cut finding, clipping to boxes, loops, polygons and views, and cutting of
// polygons and lines along other lines.
#include "geometry/i_Geom_clip.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_extent.h"
#include "geometry/i_Geom_holes.h"

Tclipper* clipper = nullptr;

namespace {

enum ObType { obPoint = 1, obLine = 2, obPolygon = 6 };

bool clipped(int obType) { return obType == obPoint || obType == obLine || obType == obPolygon; }

template <class Geometry>
Textent boundsOf(const Geometry& xy) {
    return extentOf(sharedToolbox(), xy);
}

// A cutter segment with an extent grown so far that a subject segment whose extent misses it
// cannot pass the tolerant pair test: a crossing lies within 2 snap of the cutter's line and
// at most snap times its length beyond its ends.
struct CutterSegment {
    xyrec a, b;
    double margin;
    Textent grown;
};

std::vector<CutterSegment> cutterSegments(TpolyXyView cutter, double snap) {
    std::vector<CutterSegment> segments;
    for (const Txyvalues& ring : cutter) {
        for (std::size_t i = 1; i < ring.size(); ++i) {
            const xyrec& a = ring[i - 1];
            const xyrec& b = ring[i];
            const double margin = snap * (3 + std::hypot(b.x - a.x, b.y - a.y));
            segments.push_back({a,
                                b,
                                margin,
                                {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
                                 std::max(a.y, b.y) + margin}});
        }
    }
    return segments;
}

// A box inside the cutter's box that no grown cutter segment enters (the inside of a box
// cutter, shrunk by the widest margin); empty (x1 > x2) when the cutter leaves no such box.
Textent clearInside(const Textent& cutterBox, const std::vector<CutterSegment>& segments) {
    double margin = 0;
    for (const CutterSegment& s : segments) margin = std::max(margin, s.margin);
    const Textent inner{cutterBox.x1 + margin, cutterBox.y1 + margin, cutterBox.x2 - margin, cutterBox.y2 - margin};
    for (const CutterSegment& s : segments)
        if (trig->BoxesOverlap(inner.x1, inner.y1, inner.x2, inner.y2, s.grown.x1, s.grown.y1, s.grown.x2, s.grown.y2))
            return {1, 0, 0, 0};
    return inner;
}

bool meets(double minx, double miny, double maxx, double maxy, const Textent& e) {
    return minx <= e.x2 && maxx >= e.x1 && miny <= e.y2 && maxy >= e.y1;
}

}  // namespace

void Tclipper::setSegments(const xyrec& p1, const xyrec& p2, const xyrec& p3, const xyrec& p4) {
    li.setx1(p1.x);
    li.sety1(p1.y);
    li.setx2(p2.x);
    li.sety2(p2.y);
    li.setx3(p3.x);
    li.sety3(p3.y);
    li.setx4(p4.x);
    li.sety4(p4.y);
}

namespace {

// Where the subject segment a-b crosses the cutter segment c-d, which the tolerant tester found
// crossing: the point on the cutter (x, y) nearest to the lines' crossing, and the fraction
// along a-b (z). The tester's fraction u1, moved onto an end when within its tolerance, stands
// where the two differ only by rounding.
xyzrec exactCut(const xyrec& a, const xyrec& b, const xyrec& c, const xyrec& d, double u1) {
    const double ex = b.x - a.x, ey = b.y - a.y, fx = d.x - c.x, fy = d.y - c.y;
    const double denominator = ex * fy - ey * fx;
    double t = u1;
    if (denominator != 0) t = std::clamp(((c.x - a.x) * fy - (c.y - a.y) * fx) / denominator, 0.0, 1.0);
    if (std::fabs(t - u1) <= 1e-9) t = u1;
    const double px = a.x + ex * t, py = a.y + ey * t;
    const double length2 = fx * fx + fy * fy;
    const double s = length2 > 0 ? std::clamp(((px - c.x) * fx + (py - c.y) * fy) / length2, 0.0, 1.0) : 0.0;
    return {c.x + fx * s, c.y + fy * s, t};
}

// Inserts the cut in ascending order of position unless the list holds that position already.
void addCut(Txyzvalues& cuts, const xyzrec& cut) {
    const auto at =
        std::lower_bound(cuts.begin(), cuts.end(), cut, [](const xyzrec& a, const xyzrec& b) { return a.z < b.z; });
    if (at == cuts.end() || at->z != cut.z) cuts.insert(at, cut);
}

using InsideTest = std::function<bool(const xyrec&)>;

xyrec firstMidpoint(const Txyvalues& piece) { return {(piece[0].x + piece[1].x) / 2, (piece[0].y + piece[1].y) / 2}; }

// The chain split at its cuts, every piece ending on the cutter; a cut at the chain's first or
// last position moves that end (both ends of a ring) onto the cutter.
TpolyXyValues splitAtCuts(const Txyvalues& chain, const Txyzvalues& cuts) {
    TpolyXyValues pieces;
    sharedToolbox().splitchain(chain, pieces, cuts);
    if (cuts.empty() || pieces.empty() || pieces.front().empty() || pieces.back().empty()) return pieces;
    const bool ring = chain.front() == chain.back();
    const double last = static_cast<double>(chain.size()) - 1;
    for (const xyzrec& cut : {cuts.front(), cuts.back()}) {
        const xyrec point{cut.x, cut.y};
        if (cut.z == 0 || (ring && cut.z == last)) {
            pieces.front().front() = point;
            if (ring) pieces.back().back() = point;
        } else if (cut.z == last) {
            pieces.back().back() = point;
        }
    }
    return pieces;
}

// The pieces of the chain whose first segment's midpoint is inside go to into.
void gatherInside(const Txyvalues& chain, const Txyzvalues& cuts, const InsideTest& inside, TpolyXyValues& into) {
    for (Txyvalues& piece : splitAtCuts(chain, cuts))
        if (piece.size() >= 2 && inside(firstMidpoint(piece))) into.push_back(std::move(piece));
}

// The rings turned the other way round.
void reverseRings(TpolyXyValues& polygon) {
    for (Txyvalues& ring : polygon) std::reverse(ring.begin(), ring.end());
}

}  // namespace

// --- finding cuts ---

bool Tclipper::findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u, double x1, double y1,
                        double x2, double y2, double x3, double y3, double x4, double y4) {
    u.assign(xy.size(), Tdlist());
    cutPoints.assign(xy.size(), Txyzvalues());
    outside = false;
    bool found = false;
    try {
        if (!trig->BoxesIntersect(x1, y1, x2, y2, x3, y3, x4, y4)) {
            outside = true;
            u.clear();
            cutPoints.clear();
            return false;
        }
        const Textent cutterBox{x1, y1, x2, y2};
        const std::vector<CutterSegment> segments = cutterSegments(cutter, li.snap);
        const Textent clear = clearInside(cutterBox, segments);
        for (std::size_t r = 0; r < xy.size(); ++r) {
            const Txyvalues& ring = xy[r];
            if (ring.size() < 2) continue;
            if (r > 0) {
                const Textent own = boundsOf(ring);
                if (!meets(own.x1, own.y1, own.x2, own.y2, cutterBox)) continue;
            }
            for (std::size_t i = 1; i < ring.size(); ++i) {
                const xyrec& a = ring[i - 1];
                const xyrec& b = ring[i];
                const double minx = std::min(a.x, b.x), maxx = std::max(a.x, b.x);
                const double miny = std::min(a.y, b.y), maxy = std::max(a.y, b.y);
                if (!meets(minx, miny, maxx, maxy, cutterBox)) continue;
                if (minx > clear.x1 && maxx < clear.x2 && miny > clear.y1 && maxy < clear.y2) continue;
                for (const CutterSegment& s : segments) {
                    if (!meets(minx, miny, maxx, maxy, s.grown)) continue;
                    setSegments(a, b, s.a, s.b);
                    if (!li.intersects() || li.inSameLine()) continue;
                    xyzrec cut = exactCut(a, b, s.a, s.b, li.U1());
                    cut.z += static_cast<double>(i - 1);
                    addCut(cutPoints[r], cut);
                    found = true;
                }
            }
        }
    } catch (const std::exception&) {
        reportError(*this, "find cuts");
    }
    if (!found) {
        u.clear();
        cutPoints.clear();
    }
    for (std::size_t r = 0; r < u.size(); ++r)
        for (const xyzrec& cut : cutPoints[r]) u[r].push_back(cut.z);
    return found;
}

bool Tclipper::findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u, double x1, double y1,
                        double x2, double y2, double x3, double y3, double x4, double y4) {
    return findCuts(xy, TpolyXyValues{cutter}, u, x1, y1, x2, y2, x3, y3, x4, y4);
}

bool Tclipper::findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u, double x1, double y1, double x2,
                        double y2, double x3, double y3, double x4, double y4) {
    TpolyDlist lists;
    const bool found = findCuts(TpolyXyValues{xy}, cutter, lists, x1, y1, x2, y2, x3, y3, x4, y4);
    u = lists.empty() ? Tdlist() : lists[0];
    return found;
}

bool Tclipper::findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u, double x1, double y1, double x2,
                        double y2, double x3, double y3, double x4, double y4) {
    return findCuts(xy, TpolyXyValues{cutter}, u, x1, y1, x2, y2, x3, y3, x4, y4);
}

bool Tclipper::findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u, double x1, double y1,
                        double x2, double y2) {
    const Textent own = boundsOf(xy);
    return findCuts(xy, cutter, u, x1, y1, x2, y2, own.x1, own.y1, own.x2, own.y2);
}

bool Tclipper::findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u, double x1, double y1,
                        double x2, double y2) {
    const Textent own = boundsOf(xy);
    return findCuts(xy, cutter, u, x1, y1, x2, y2, own.x1, own.y1, own.x2, own.y2);
}

bool Tclipper::findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u, double x1, double y1, double x2,
                        double y2) {
    const Textent own = boundsOf(xy);
    return findCuts(xy, cutter, u, x1, y1, x2, y2, own.x1, own.y1, own.x2, own.y2);
}

bool Tclipper::findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u, double x1, double y1, double x2,
                        double y2) {
    const Textent own = boundsOf(xy);
    return findCuts(xy, cutter, u, x1, y1, x2, y2, own.x1, own.y1, own.x2, own.y2);
}

bool Tclipper::findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u) {
    const Textent c = boundsOf(cutter);
    return findCuts(xy, cutter, u, c.x1, c.y1, c.x2, c.y2);
}

bool Tclipper::findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u) {
    const Textent c = boundsOf(cutter);
    return findCuts(xy, cutter, u, c.x1, c.y1, c.x2, c.y2);
}

bool Tclipper::findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u) {
    const Textent c = boundsOf(cutter);
    return findCuts(xy, cutter, u, c.x1, c.y1, c.x2, c.y2);
}

bool Tclipper::findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u) {
    const Textent c = boundsOf(cutter);
    return findCuts(xy, cutter, u, c.x1, c.y1, c.x2, c.y2);
}

namespace {

// The built polygon without the rings that do not lie inside its outer ring: a face that
// shares an edge with it can be taken for its hole, since nesting is judged at a boundary point.
TpolyXyValues withTrueHoles(TpolyXyView built) {
    if (built.size() == 1) return TpolyXyValues(built);
    TlineMan& man = sharedToolbox();
    TpolyXyValues polygon{built[0]};
    const double outer = std::fabs(man.area(built[0]));
    for (std::size_t r = 1; r < built.size(); ++r) {
        double x = 0, y = 0;
        if (std::fabs(man.area(built[r])) < outer && man.seedPoint(x, y, built[r]) && man.inLoop(x, y, built[0]))
            polygon.push_back(built[r]);
    }
    return polygon;
}

// A point inside the polygon: its seed point, or, when that falls on an edge along the seed
// line, a point at an irregular place of the same span, or of a span at an irregular height.
bool interiorPoint(TpolyXyView polygon, double& x, double& y) {
    TlineMan& man = sharedToolbox();
    for (const bool irregular : {false, true})
        if (man.seedPoint(x, y, polygon, irregular) && man.inPolygon(x, y, polygon)) return true;
    const Textent e = boundsOf(polygon[0]);
    y = e.y1 + 0.381966 * (e.y2 - e.y1);
    return man.seedPointForY(x, y, e.x1, e.x2, polygon, true) && man.inPolygon(x, y, polygon);
}

// Appends each built polygon whose interior point lies inside the subject (and inside the clip
// polygon when given).
void keepPolygonsInside(Tclipper& c, const TpolyPolyXYvalues& built, TpolyXyView subject,
                        const TpolyXyView* clip) {
    TlineMan& man = sharedToolbox();
    for (const TpolyXyValues& candidate : built) {
        if (candidate.empty()) continue;
        TpolyXyValues polygon = withTrueHoles(candidate);
        double x = 0, y = 0;
        if (!interiorPoint(polygon, x, y)) continue;
        if (man.inPolygon(x, y, subject) && (!clip || man.inPolygon(x, y, *clip)))
            c.results.push_back(std::move(polygon));
    }
}

// --- a polygon cut by a box: the pieces inside joined along the box's edges ---

// The place of a point on the box's boundary, clockwise from the corner (x1, y1): up the left
// edge, along the top, down the right edge and back along the bottom; -1 off the boundary.
double perimeterPlace(const Textent& box, const xyrec& p) {
    const double w = box.x2 - box.x1, h = box.y2 - box.y1;
    if (p.x == box.x1 && p.y >= box.y1 && p.y <= box.y2) return p.y - box.y1;
    if (p.y == box.y2 && p.x >= box.x1 && p.x <= box.x2) return h + (p.x - box.x1);
    if (p.x == box.x2 && p.y >= box.y1 && p.y <= box.y2) return h + w + (box.y2 - p.y);
    if (p.y == box.y1 && p.x >= box.x1 && p.x <= box.x2) return 2 * h + w + (box.x2 - p.x);
    return -1;
}

// A piece of a cut ring: from cut `from` to cut `to` of the ring's cuts, running through the
// ring's closing point when its end does not lie beyond its start.
struct RingPiece {
    std::size_t ring, from, to;
};

// Calls add with the piece's points, while it answers true: the point of the first cut, the
// ring's vertices strictly between the two cuts, and the point of the second cut.
template <class Add>
void eachPointOf(const Txyvalues& ring, const Txyzvalues& cuts, const RingPiece& piece, Add add) {
    const xyzrec& a = cuts[piece.from];
    const xyzrec& b = cuts[piece.to];
    if (!add(xyrec{a.x, a.y})) return;
    const std::size_t last = ring.size() - 1;
    std::size_t j = static_cast<std::size_t>(a.z) + 1;
    if (b.z > a.z) {
        for (; static_cast<double>(j) < b.z; ++j)
            if (!add(ring[j])) return;
    } else {
        for (; j < last; ++j)
            if (!add(ring[j])) return;
        for (j = 0; static_cast<double>(j) < b.z; ++j)
            if (!add(ring[j])) return;
    }
    add(xyrec{b.x, b.y});
}

// At least the number of points eachPointOf gives for the piece.
std::size_t pointsOfAtMost(const Txyvalues& ring, const Txyzvalues& cuts, const RingPiece& piece) {
    const double a = cuts[piece.from].z, b = cuts[piece.to].z;
    const double between = b > a ? b - a : static_cast<double>(ring.size()) - a + b;
    return static_cast<std::size_t>(between) + 3;
}

// The midpoint of the piece's first segment, its second point being the first one that differs
// from its first within the tolerance.
xyrec pieceMidpoint(const Txyvalues& ring, const Txyzvalues& cuts, const RingPiece& piece) {
    const xyrec start{cuts[piece.from].x, cuts[piece.from].y};
    xyrec second = start;
    eachPointOf(ring, cuts, piece, [&](const xyrec& p) {
        second = p;
        return trig->equal(p, start);
    });
    return {(start.x + second.x) / 2, (start.y + second.y) / 2};
}

// The pieces of the cut rings whose first segment's midpoint lies inside the box. False when
// a cut ring is turned the wrong way: outer rings run clockwise and holes anticlockwise, so
// that the subject lies right of every ring.
bool piecesInsideBox(const Tclipper& c, const Textent& box, TpolyXyView xy, std::vector<RingPiece>& pieces) {
    TlineMan& man = sharedToolbox();
    for (std::size_t r = 0; r < xy.size(); ++r) {
        const Txyzvalues& cuts = c.cutPoints[r];
        if (cuts.empty()) continue;
        if ((man.area(xy[r]) > 0) != (r == 0) || xy[r].front() != xy[r].back()) return false;
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            const RingPiece piece{r, k, (k + 1) % cuts.size()};
            const xyrec mid = pieceMidpoint(xy[r], cuts, piece);
            if (mid.x > box.x1 && mid.x < box.x2 && mid.y > box.y1 && mid.y < box.y2) pieces.push_back(piece);
        }
    }
    return true;
}

// Appends the box's corners passed going clockwise from place `from` to place `to`.
void addCorners(const Textent& box, double from, double to, Txyvalues& ring) {
    const double w = box.x2 - box.x1, h = box.y2 - box.y1;
    const xyrec corners[] = {{box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1}};
    const double places[] = {0, h, h + w, 2 * h + w};
    const double around = 2 * (w + h);
    const double span = to >= from ? to - from : to + around - from;
    for (int turn = 0; turn < 2; ++turn)
        for (int k = 0; k < 4; ++k) {
            const double ahead = places[k] + turn * around - from;
            if (ahead > 0 && ahead < span) ring.push_back(corners[k]);
        }
}

// The pieces joined into clockwise rings: from where a piece leaves the box, along the box's
// edges clockwise to where the next piece enters. False when the pieces do not pair up.
bool joinAlongBox(const Tclipper& c, const Textent& box, TpolyXyView xy, const std::vector<RingPiece>& pieces,
                  TpolyXyValues& rings) {
    const auto cutPoint = [&c](std::size_t ring, std::size_t cut) {
        const xyzrec& p = c.cutPoints[ring][cut];
        return xyrec{p.x, p.y};
    };
    std::vector<std::pair<double, std::size_t>> entries;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const double enter = perimeterPlace(box, cutPoint(pieces[k].ring, pieces[k].from));
        if (enter < 0 || perimeterPlace(box, cutPoint(pieces[k].ring, pieces[k].to)) < 0) return false;
        entries.push_back({enter, k});
    }
    std::sort(entries.begin(), entries.end());
    std::vector<bool> used(pieces.size(), false);
    // The pieces of one ring in order, each with the places where it leaves the box and where
    // the next one enters.
    struct Step {
        std::size_t piece;
        double leave, enter;
    };
    std::vector<Step> steps;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        steps.clear();
        std::size_t size = 1;
        for (std::size_t k = first;;) {
            used[k] = true;
            const RingPiece& piece = pieces[k];
            size += pointsOfAtMost(xy[piece.ring], c.cutPoints[piece.ring], piece) + 4;
            const double leave = perimeterPlace(box, cutPoint(piece.ring, piece.to));
            auto next = std::lower_bound(entries.begin(), entries.end(), std::pair{leave, std::size_t{0}});
            if (next == entries.end()) next = entries.begin();
            steps.push_back({k, leave, next->first});
            k = next->second;
            if (k == first) break;
            if (used[k]) return false;
        }
        Txyvalues ring;
        ring.reserve(size);
        const auto add = [&ring](const xyrec& p) {
            if (ring.empty() || ring.back() != p) ring.push_back(p);
            return true;
        };
        for (const Step& step : steps) {
            const RingPiece& piece = pieces[step.piece];
            eachPointOf(xy[piece.ring], c.cutPoints[piece.ring], piece, add);
            addCorners(box, step.leave, step.enter, ring);
        }
        if (ring.back() != ring.front()) ring.push_back(ring.front());
        rings.push_back(std::move(ring));
    }
    return true;
}

// The polygon cut by the box closed along the box's edges, with the uncut holes inside added to
// the pieces holding them. False, leaving results empty, for input this does not serve: rings
// turned the wrong way, or pieces that do not pair up along the box.
bool clipPolygonToBox(Tclipper& c, const Textent& box, TpolyXyView xy) {
    TlineMan& man = sharedToolbox();
    std::vector<RingPiece> pieces;
    TpolyXyValues rings;
    if (!piecesInsideBox(c, box, xy, pieces) || !joinAlongBox(c, box, xy, pieces, rings)) return false;
    const Txyvalues boxRing = {
        {box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1}, {box.x1, box.y1}};
    // Pieces that only touch the box from outside leave the box whole, inside or outside.
    const bool touchedOnly = rings.empty();
    if (touchedOnly) rings.push_back(boxRing);
    for (Txyvalues& ring : rings) c.results.push_back({std::move(ring)});
    for (std::size_t r = 1; r < xy.size(); ++r) {
        if (!c.cutPoints[r].empty() || xy[r].empty() || !man.inLoop(xy[r][0].x, xy[r][0].y, boxRing)) continue;
        const auto holder = std::find_if(c.results.begin(), c.results.end(), [&](TpolyXyView p) {
            return man.inLoop(xy[r][0].x, xy[r][0].y, p[0]);
        });
        if (holder != c.results.end()) holder->push_back(xy[r]);
    }
    double x = 0, y = 0;
    if (touchedOnly && !(interiorPoint(c.results[0], x, y) && man.inPolygon(x, y, xy))) c.results.clear();
    return true;
}

// Every part of the line is clipped: cut parts give their pieces inside, uncut parts are kept
// whole when they start inside.
int clipLineToLoop(Tclipper& c, const Txyvalues& loop, TpolyXyView xy, bool cut, const TpolyDlist& u) {
    TlineMan& man = sharedToolbox();
    const InsideTest inside = [&](const xyrec& p) { return man.inLoop(p.x, p.y, loop); };
    TpolyXyValues pieces;
    std::size_t parts = 0, wholeInside = 0;
    for (std::size_t r = 0; r < xy.size(); ++r) {
        const Txyvalues& part = xy[r];
        if (part.empty()) continue;
        ++parts;
        if (cut && !u[r].empty()) {
            gatherInside(part, c.cutPoints[r], inside, pieces);
        } else if (inside(part[0])) {
            pieces.push_back(part);
            ++wholeInside;
        }
    }
    if (!cut && wholeInside == parts) return 4;
    if (!cut && wholeInside == 0) return 2;
    for (Txyvalues& piece : pieces) c.results.push_back({std::move(piece)});
    return 3;
}

int clipPolygonToLoop(Tclipper& c, const Txyvalues& loop, TpolyXyView xy, bool cut, const TpolyDlist& u) {
    TlineMan& man = sharedToolbox();
    const InsideTest inside = [&](const xyrec& p) { return man.inLoop(p.x, p.y, loop); };
    std::string step = "a";
    try {
        if (!cut) {
            // A loop that starts in a hole lies in that hole: it is not within the subject.
            if (!man.inPolygon(loop[0].x, loop[0].y, xy)) {
                step = "e";
                return inside(xy[0][0]) ? 4 : 2;
            }
            step = "b";
            TpolyXyValues area{loop};
            for (std::size_t r = 1; r < xy.size(); ++r)
                if (!xy[r].empty() && inside(xy[r][0])) area.push_back(xy[r]);
            c.results.push_back(std::move(area));
            return 1;
        }
        const std::string lists = std::to_string(u.size());
        step = "c " + lists;
        for (std::size_t r = 0; r < xy.size(); ++r) {
            const Txyvalues& ring = xy[r];
            if (u[r].empty()) {
                step = "c1b " + lists;
                if (!ring.empty() && inside(ring[0])) c.chains.push_back(ring);
            } else {
                step = "c1a " + lists;
                gatherInside(ring, c.cutPoints[r], inside, c.chains);
            }
        }
        step = "c1 " + lists;
        man.StitchLines(c.chains);
        step = "c2 " + lists;
        TpolyPolyXYvalues built;
        man.MakeManifold(loop, c.chains, built);
        step = "c3 " + lists;
        keepPolygonsInside(c, built, xy, nullptr);
        step = "c4 " + lists;
        c.chains.clear();
        step = "d";
        return 3;
    } catch (const std::exception&) {
        reportError(c, "clipToLoop: " + step);
        return 0;
    }
}

// A box clip passes the box as loopBox and isBox.
int clipWithinLoop(Tclipper& c, const Txyvalues& loop, const Textent& loopBox, TpolyXyView xy,
                   const Textent& subjectBox, int obType, bool isBox) {
    if (xy.empty() || xy[0].empty() || loop.empty() || !loopBox.overlaps(subjectBox)) return 2;
    c.results.clear();
    c.chains.clear();
    if (obType == obPoint) return sharedToolbox().inLoop(xy[0][0].x, xy[0][0].y, loop) ? 4 : 2;
    TpolyDlist u;
    const bool cut = c.findCuts(xy, TpolyXyValues{loop}, u, loopBox.x1, loopBox.y1, loopBox.x2, loopBox.y2,
                                subjectBox.x1, subjectBox.y1, subjectBox.x2, subjectBox.y2);
    if (obType == obLine) return clipLineToLoop(c, loop, xy, cut, u);
    if (cut && isBox && clipPolygonToBox(c, loopBox, xy)) return 3;
    c.results.clear();
    return clipPolygonToLoop(c, loop, xy, cut, u);
}

// Every part of the line is clipped to the polygon with holes.
int clipLineToPolygon(Tclipper& c, TpolyXyView poly, TpolyXyView xy) {
    TlineMan& man = sharedToolbox();
    const InsideTest inside = [&](const xyrec& p) { return man.inPolygon(p.x, p.y, poly); };
    TpolyDlist u;
    const bool cut = c.findCuts(xy, poly, u);
    if (!cut && c.outside) return 2;
    TpolyXyValues gathered;
    for (std::size_t r = 0; r < xy.size(); ++r) {
        if (cut && !u[r].empty()) {
            gatherInside(xy[r], c.cutPoints[r], inside, gathered);
        } else if (!xy[r].empty() && inside(xy[r][0])) {
            gathered.push_back(xy[r]);
        }
    }
    if (!cut && gathered.size() == xy.size()) return 4;
    if (!cut && gathered.empty()) return 2;
    for (Txyvalues& piece : gathered) c.results.push_back({std::move(piece)});
    return 3;
}

// The rings of one polygon inside another: the pieces of cut rings whose first segment's
// midpoint is inside, and the uncut rings that start inside. Cuts are against `other`.
TpolyXyValues ringsInside(Tclipper& c, TpolyXyView rings, TpolyXyView other, bool& cut) {
    TlineMan& man = sharedToolbox();
    const InsideTest inside = [&](const xyrec& p) { return man.inPolygon(p.x, p.y, other); };
    TpolyDlist u;
    cut = c.findCuts(rings, other, u);
    TpolyXyValues gathered, whole;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (cut && !u[r].empty()) {
            gatherInside(rings[r], c.cutPoints[r], inside, gathered);
        } else if (!rings[r].empty() && inside(rings[r][0])) {
            whole.push_back(rings[r]);
        }
    }
    gathered.insert(gathered.end(), whole.begin(), whole.end());
    return gathered;
}

// The boundary of the part in both, gathered from the subject's rings inside the clip polygon
// and the clip polygon's holes inside the subject, stitched end to end; the clip polygon's outer
// ring cut along it gives the pieces, kept when they lie in both.
int clipPolygonToHoledPolygon(Tclipper& c, TpolyXyView poly, TpolyXyView xy) {
    TlineMan& man = sharedToolbox();
    bool cut = false, holesCut = false;
    TpolyXyValues gathered = ringsInside(c, xy, poly, cut);
    if (!cut && c.outside) return 2;
    const bool subjectInside = !cut && !xy[0].empty() && man.inPolygon(xy[0][0].x, xy[0][0].y, poly);
    const TpolyXyValues holes = ringsInside(c, TpolyXyValues(poly.begin() + 1, poly.end()), xy, holesCut);
    if (!cut && holes.empty()) {
        if (subjectInside) return 4;
        if (!man.inPolygon(poly[0][0].x, poly[0][0].y, xy)) return 2;
    }
    gathered.insert(gathered.end(), holes.begin(), holes.end());
    man.StitchLines(gathered);
    TpolyPolyXYvalues built;
    man.MakeManifold(poly[0], gathered, built);
    keepPolygonsInside(c, built, xy, &poly);
    return !cut && !subjectInside ? 1 : 3;
}

// A closed cutter that starts inside the polygon leaves its first piece starting and its
// last piece ending at its start: they are one piece through that point.
void joinAtTheStart(TlineMan& man, const Txyvalues& cutter, TpolyXyValues& pieces) {
    if (pieces.size() < 2 || !man.closed(cutter)) return;
    Txyvalues& first = pieces.front();
    Txyvalues& last = pieces.back();
    if (first.empty() || last.empty() || !(first.front() == cutter.front()) || !(last.back() == cutter.back())) return;
    last.insert(last.end(), first.begin() + 1, first.end());
    pieces.erase(pieces.begin());
}

}  // namespace

// --- clipping to a box, a loop and a polygon with holes ---

int Tclipper::clipToBox(double x1, double y1, double x2, double y2, TpolyXyView xy, int obType) {
    if (!clipped(obType)) return 0;
    const Textent own = boundsOf(xy);
    if (!own.overlaps({x1, y1, x2, y2})) return 2;
    return clipWithinLoop(*this, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}, {x1, y1, x2, y2}, xy, own, obType,
                          true);
}

int Tclipper::clipToLoop(const Txyvalues& loop, TpolyXyView xy, int obType) {
    if (!clipped(obType)) return 0;
    return clipWithinLoop(*this, loop, boundsOf(loop), xy, boundsOf(xy), obType, false);
}

int Tclipper::clipToPolygon(TpolyXyView poly, TpolyXyView xy, int obType) {
    results.clear();
    if (poly.size() == 1) return clipToLoop(poly[0], xy, obType);
    if (!clipped(obType)) return 0;
    if (poly.empty() || xy.empty() || xy[0].empty()) return 2;
    if (obType == obPoint) return sharedToolbox().inPolygon(xy[0][0].x, xy[0][0].y, poly) ? 4 : 2;
    if (obType == obLine) return clipLineToPolygon(*this, poly, xy);
    return clipPolygonToHoledPolygon(*this, poly, xy);
}

// --- clipping to a view ---

int Tclipper::clip(const Tview& view, TpolyXyView xy, int obType) { return clip(view, xy, obType, 0); }

int Tclipper::clip(const Tview& view, TpolyXyView xy, int obType, int marginPx) {
    return clip(view, xy, 0, 0, -1, 0, obType, marginPx);
}

int Tclipper::clip(const Tview& view, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                   int obType, int marginPx) {
    Textent shown;
    view.bounds(shown.x1, shown.y1, shown.x2, shown.y2);
    const double grow = marginPx * view.fmp;
    shown = {shown.x1 - grow, shown.y1 - grow, shown.x2 + grow, shown.y2 + grow};
    Textent own{minx, miny, maxx, maxy};
    if (maxx < minx) own = boundsOf(xy);
    if (!shown.overlaps(own)) return 2;
    if (view.rotation == 0) return clipToBox(shown.x1, shown.y1, shown.x2, shown.y2, xy, obType);
    // Pixels mirror the world's y: polygon rings are turned round there and back, to keep ring 0
    // clockwise and holes anticlockwise.
    TpolyXyValues pixels(xy.size());
    for (std::size_t r = 0; r < xy.size(); ++r) view.screenXYd(xy[r], pixels[r]);
    if (obType == obPolygon) reverseRings(pixels);
    const int result = clipToBox(view.box.left - marginPx, view.box.top - marginPx, view.box.right + marginPx,
                                 view.box.bottom + marginPx, pixels, obType);
    if (result != 1 && result != 3) return result;
    for (TpolyXyValues& entry : results) {
        for (Txyvalues& ring : entry)
            for (xyrec& p : ring) {
                const xyrec pixel = p;
                view.worldXY(p.x, p.y, pixel.x, pixel.y);
            }
        if (obType == obPolygon) reverseRings(entry);
    }
    return result;
}

// --- cutting ---

int Tclipper::cutPolygon(TpolyXyView poly, const Txyvalues& cutter) {
    TlineMan& man = sharedToolbox();
    const int result = clipToPolygon(poly, {cutter}, obLine);
    if (result == 3) {
        TpolyXyValues pieces;
        for (const TpolyXyValues& entry : results)
            if (!entry.empty()) pieces.push_back(entry[0]);
        joinAtTheStart(man, cutter, pieces);
        man.MakeManifold(poly, pieces, results);
        for (std::size_t k = results.size(); k-- > 0;) {
            double x = 0, y = 0;
            if (!man.seedPoint(x, y, results[k]) || !man.inPolygon(x, y, poly)) results.erase(results.begin() + k);
        }
        return result;
    }
    if (result != 4) return result;
    if (!man.closed(cutter)) return 5;
    Txyvalues hole = cutter;
    if (man.area(hole) > 0) std::reverse(hole.begin(), hole.end());
    Txyvalues island = cutter;
    if (man.area(island) < 0) std::reverse(island.begin(), island.end());
    // The polygon's holes inside the cutter go with the cutter's area.
    TpolyXyValues holed = {poly[0]}, islandPolygon = {island};
    sortHoles(man, poly, island, islandPolygon, holed);
    holed.push_back(hole);
    results = {std::move(holed), std::move(islandPolygon)};
    return result;
}

int Tclipper::cutLine(const Txyvalues& line, const Txyvalues& cutter) {
    const Textent own = boundsOf(line);
    return cutLine(own.x1, own.y1, own.x2, own.y2, line, cutter);
}

int Tclipper::cutLine(double x1, double y1, double x2, double y2, const Txyvalues& line, const Txyvalues& cutter) {
    const Textent c = boundsOf(cutter);
    Tdlist u;
    if (!findCuts(line, cutter, u, c.x1, c.y1, c.x2, c.y2, x1, y1, x2, y2)) return 2;
    results.clear();
    for (Txyvalues& piece : splitAtCuts(line, cutPoints[0])) results.push_back({std::move(piece)});
    return 3;
}
