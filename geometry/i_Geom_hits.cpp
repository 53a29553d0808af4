// Hits of a chain or an object by a point, circle, box, polygon or line, into hit.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_box.h"

namespace {

constexpr int kPoint = 1, kLine = 2, kPolygon = 6, kText = 20, kPolygonLike = 101;

// Text is hit through its first ring, in the same way as a line.
bool isLine(int obtype) { return obtype == kLine || obtype == kText; }
bool isPolygon(int obtype) { return obtype == kPolygon || obtype == kPolygonLike; }
// Only the first ring is checked, which is what allows the callers to read xy[0][0].
bool hasGeometry(TpolyXyView xy) { return !xy.empty() && !xy[0].empty(); }

// The first ring that passes the test becomes the hit ring.
template <class RingTest>
bool ringsHit(Thitrec& hit, TpolyXyView xy, RingTest test) {
    for (int r = 0; r < static_cast<int>(xy.size()); ++r) {
        if (!test(xy[r])) continue;
        hit.loop = r;
        return true;
    }
    return false;
}

}  // namespace

// Builds hittype from parts: 2 for the line, 4 more on a vertex, 8 more on the first and 16 more
// on the last. An inner vertex thus gives 6 and the last one of a longer chain 22. snaptocorners
// stays set afterwards.
bool TlineMan::PointHit(const Txyvalues& xy, double x, double y, double snap) {
    snaptocorners = true;
    if (!PointOnLine(x, y, snap, xy, fhit.allhits, fhit.closest)) return false;
    const xyzrec& best = fhit.allhits[fhit.closest];
    fhit.hittype = 2;
    fhit.x = fxc;
    fhit.y = fyc;
    fhit.u = best.y;
    // The hit list holds the vertex number in x, as a double, and the fraction along the segment
    // in y.
    fhit.vertex = static_cast<int>(std::lrint(best.x));
    if (fhit.u == 0) {
        // On a vertex the stored coordinates replace the computed ones, so the hit is exactly the
        // chain's own point.
        fhit.x = xy[fhit.vertex].x;
        fhit.y = xy[fhit.vertex].y;
        fhit.hittype += 4;
        if (fhit.vertex == 0) fhit.hittype += 8;
        if (fhit.vertex == static_cast<int>(xy.size()) - 1) fhit.hittype += 16;
    }
    return true;
}

// Runs before the box tests in each object hit, so an early rejection leaves a cleared result and
// not the previous hit.
void TlineMan::startHit(double x, double y) {
    lastx = x;
    lasty = y;
    fhit.clear();
    fhit.hittype = 0;
}

// The last step of a hit. It copies the object's rings into fhit only once the test has succeeded,
// and returns true so that it can close an && chain.
bool TlineMan::hitFound(TpolyXyView xy, int obtype) {
    fhit.obType = obtype;
    fhit.xy.assign(xy.begin(), xy.end());
    return true;
}

bool TlineMan::pointObjectHit(const xyrec& p, bool setPlace) {
    // This is 32, which inOrOnLoop also uses for a ring of one point, plus the 4 for a vertex.
    fhit.hittype = 36;
    fhit.x = p.x;
    fhit.y = p.y;
    if (setPlace) {
        fhit.loop = 0;
        fhit.vertex = 0;
    }
    return true;
}

// Tests one point but records another: BoxHit tests a corner of its box and reports the centre.
// inPolygon sets the hittype.
bool TlineMan::insideHit(double x, double y, double hitx, double hity, TpolyXyView xy) {
    if (!inPolygon(x, y, xy)) return false;
    fhit.x = hitx;
    fhit.y = hity;
    return true;
}

// The distance test shared by the point and circle hits; the circle passes its radius as snap.
bool TlineMan::nearHit(TpolyXyView xy, int obtype, double x, double y, double snap) {
    if (!hasGeometry(xy)) return false;
    const xyrec& first = xy[0][0];
    if (obtype == kPoint) return trig->getdistance(x, y, first.x, first.y) < snap && pointObjectHit(first, true);
    if (isLine(obtype)) {
        if (!PointHit(xy[0], x, y, snap)) return false;
        fhit.loop = 0;
        return true;
    }
    if (!isPolygon(obtype)) return false;
    // The boundary comes first, so that a point near an edge reports its ring and vertex. Only a
    // point away from every ring counts as an interior hit, and that sets no loop.
    return ringsHit(fhit, xy, [&](const Txyvalues& ring) { return PointHit(ring, x, y, snap); }) ||
           insideHit(x, y, x, y, xy);
}

bool TlineMan::PointHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                        double x, double y, double snap) {
    startHit(x, y);
    // Both boxes are grown by snap, so this can let through an object that is too far away, but
    // nearHit then decides by real distance.
    if (!trig->BoxesIntersect(x - snap, y - snap, x + snap, y + snap, minx - snap, miny - snap, maxx + snap,
                              maxy + snap))
        return false;
    return nearHit(xy, obtype, x, y, snap) && hitFound(xy, obtype);
}

bool TlineMan::CircleHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                         double x, double y, double radius) {
    startHit(x, y);
    // Bounds without width, such as those of a single point or an upright line, skip the box test
    // and go straight to the real one.
    if (minx != maxx && !trig->BoxesIntersect(x - radius, y - radius, x + radius, y + radius, minx, miny, maxx, maxy))
        return false;
    return nearHit(xy, obtype, x, y, radius) && hitFound(xy, obtype);
}

bool TlineMan::BoxHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                      double x1, double y1, double x2, double y2) {
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    startHit(cx, cy);
    if (minx != maxx && !trig->BoxesIntersect(x1, y1, x2, y2, minx, miny, maxx, maxy)) return false;
    if (!hasGeometry(xy)) return false;
    Tbox box;
    box.minx = x1;
    box.miny = y1;
    box.maxx = x2;
    box.maxy = y2;
    // The first point finds a ring lying wholly in the box, the segments one that crosses it.
    // Neither finds a box lying wholly inside a polygon.
    const auto ringHit = [&](const Txyvalues& ring) {
        return !ring.empty() && (trig->inBox(ring[0].x, ring[0].y, x1, y1, x2, y2) || box.lineintersects(ring));
    };
    bool found = false;
    if (obtype == kPoint) {
        found = trig->inBox(xy[0][0].x, xy[0][0].y, x1, y1, x2, y2) && pointObjectHit(xy[0][0], true);
    } else if (isLine(obtype)) {
        found = ringHit(xy[0]);
        if (found) fhit.loop = 0;
    } else if (isPolygon(obtype)) {
        // With no ring touching the box, the box is either all inside the polygon or all outside,
        // so one corner settles it. The centre is what gets reported.
        found = ringsHit(fhit, xy, ringHit) || insideHit(x1, y1, cx, cy, xy);
    }
    return found && hitFound(xy, obtype);
}

bool TlineMan::PolyHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                       TpolyXyView poly) {
    if (!hasGeometry(poly)) return false;
    double px1 = poly[0][0].x, py1 = poly[0][0].y, px2 = px1, py2 = py1;
    bounds(px1, py1, px2, py2, poly);
    const double cx = (px1 + px2) / 2, cy = (py1 + py2) / 2;
    startHit(cx, cy);
    if (minx != maxx && !trig->BoxesIntersect(px1, py1, px2, py2, minx, miny, maxx, maxy)) return false;
    if (!hasGeometry(xy)) return false;
    // As in BoxHit, one point finds a ring lying wholly within poly and the intersection test
    // finds crossings.
    const auto ringHit = [&](const Txyvalues& ring) {
        return !ring.empty() && (inPolygon(ring[0].x, ring[0].y, poly) || polyIntersect->intersects(ring, poly));
    };
    bool found = false;
    if (obtype == kPoint) {
        found = inPolygon(xy[0][0].x, xy[0][0].y, poly) && pointObjectHit(xy[0][0], true);
    } else if (isLine(obtype)) {
        found = ringHit(xy[0]);
        if (found) fhit.loop = 0;
    } else if (isPolygon(obtype)) {
        // What remains is poly lying wholly inside the object, for which its first point is
        // enough; the hit is placed at the centre of its bounds.
        found = ringsHit(fhit, xy, ringHit) || insideHit(poly[0][0].x, poly[0][0].y, cx, cy, xy);
    }
    return found && hitFound(xy, obtype);
}

bool TlineMan::LineHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                       const Txyvalues& linexy, double snap) {
    if (linexy.empty()) return false;
    double lx1 = linexy[0].x, ly1 = linexy[0].y, lx2 = lx1, ly2 = ly1;
    bounds(lx1, ly1, lx2, ly2, linexy);
    startHit((lx1 + lx2) / 2, (ly1 + ly2) / 2);
    // Grown by snap, so that a line passing within snap of the object is not rejected.
    const double grow = std::max(snap, 0.0);
    if (minx != maxx &&
        !trig->BoxesIntersect(lx1 - grow, ly1 - grow, lx2 + grow, ly2 + grow, minx, miny, maxx, maxy))
        return false;
    if (!hasGeometry(xy)) return false;
    const auto ringHit = [&](const Txyvalues& ring) {
        // The costlier distance test runs only if the lines do not cross and a positive snap
        // allows a gap.
        return linescross(linexy, ring) || (snap > 0 && DistanceLessThan(linexy, ring, snap));
    };
    bool found = false;
    if (obtype == kPoint) {
        int vertex = 0;
        double u = 0;
        // The roles are swapped: the object's point is looked for on the line. vertex and u
        // therefore belong to linexy and are not stored as the place of the hit.
        found = PointOnLine(xy[0][0].x, xy[0][0].y, snap, linexy, vertex, u) && pointObjectHit(xy[0][0], false);
    } else if (isLine(obtype)) {
        found = ringHit(xy[0]);
        if (found) fhit.loop = 0;
    } else if (obtype == kPolygon) {
        // The line's first point finds a line lying wholly inside the polygon, and such a hit sets
        // no loop. Otherwise the line has to cross a ring or come within snap of it.
        found = inPolygon(linexy[0].x, linexy[0].y, xy) || ringsHit(fhit, xy, ringHit);
    }
    return found && hitFound(xy, obtype);
}
