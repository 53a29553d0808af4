#pragma once
// An axis-aligned box that tests segments, chains and polygons against its edges.
//
// Edges are tested in the order left (minx, miny)-(minx, maxy), right (maxx, miny)-(maxx, maxy),
// bottom (minx, miny)-(maxx, miny), top (minx, maxy)-(maxx, maxy). A position along a chain is
// a segment index plus the fraction along that segment. Each test leaves its results in the
// fields for the caller to read.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tbox : public TObject {
public:
    Tbox();
    ~Tbox() override;
    Tbox(const Tbox&) = delete;
    Tbox& operator=(const Tbox&) = delete;

    double minx = 0, miny = 0, maxx = 0, maxy = 0;  // set by the user before testing
    double snap = 0;                                // the box shrinks by this for the quick test of a segment
    double minu = 0, maxu = 0;                      // first and last crossing fractions along the last segment tested
    Txyvalues cutXY;                                // crossing points of the last chain test, in the order found
    Tdlist cutU;                                    // crossing positions of the last polygon test
    bool cutfound = false;                          // the last one-ring polygon test crossed an edge
    bool isOutside = false;                         // the last test found the geometry outside the box
    bool minfound = false, maxfound = false;        // minu, maxu set by the last segment test

    // Plain crossing of (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4), no tolerance: u along the
    // first, v along the second, both in 0..1 with the ends included. Parallel segments never
    // cross and leave u and v as they were.
    bool linesCross(double& u, double& v, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) const;
    // The segment against the four edges; sets minu, maxu, minfound, maxfound and isOutside.
    // A segment wholly inside crosses nothing (false with isOutside false).
    bool lineintersects(double x1, double y1, double x2, double y2);
    // The chain, segment by segment, until one crosses; isOutside when every segment was outside
    // (a single point: when it lies outside).
    bool lineintersects(const Txyvalues& xy);
    // Every crossing of the chain with the edges as ascending positions in u (equal ones once),
    // the points in cutXY; a crossing at a segment's start belongs to the segment before. Without
    // crossings isOutside tells whether the first segment's middle (a single point) is outside.
    bool lineintersects(const Txyvalues& xy, Tdlist& u);
    // The same with the ellipse of ellipseSteps sides inscribed in the box (from the top,
    // clockwise) in place of the edges when ellipseSteps > 0.
    bool lineintersects(const Txyvalues& xy, Tdlist& u, int ellipseSteps);
    // Does the ring (with isLine: the chain) of bounds (x1, y1)-(x2, y2) meet the box. The
    // one-ring form keeps its crossings in cutU and cutfound.
    bool PolygonIntersects(double x1, double y1, double x2, double y2, const Txyvalues& xy, bool isLine);
    // The polygon (with isLine: the multi-part line) of bounds (x1, y1)-(x2, y2).
    bool PolygonIntersects(double x1, double y1, double x2, double y2, TpolyXyView xy, bool isLine);
    bool PolygonIntersects(TpolyXyView xy, bool isLine);

private:
    // Is the chain's first point outside the box (true for no point).
    bool pointOutside(const Txyvalues& xy) const;
    // The segment at positions n..n+1 crossed with the side p-q: its position added to u.
    void addCrossing(const xyrec& a, const xyrec& b, int n, const xyrec& p, const xyrec& q, Tdlist& u);
};
