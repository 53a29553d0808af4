#pragma once
// Precise intersection (TpreciseIntersection) for the live layer's editing tools: where a
// chain being edited first crosses the rings of a neighbouring polygon inside a small search
// window round a reference point, written into both as one shared vertex; and whether a
// point lies on a polyline within a tolerance, at a vertex or along a segment.
//
// - only proper crossings count: segments meeting along a common line are an overlap, and
//   with no proper crossing the search finds nothing. Of several crossings the one nearest
//   the reference point wins, the first found (chain segment order, then ring order) on a
//   tie; after an overlap the overlap's end nearer the point wins instead;
// - the chosen point's place is kept on both sides: ring loop, segment vertex and fraction u,
//   and the chain position chainU (segment plus fraction). A place at the end of a segment
//   is the next vertex, and the closing vertex of a closed ring or chain is vertex 0, so
//   that writing it there keeps the ring closed;
// - a segment of no length is its point.
//
// With debug set the search writes its steps to the program log.
#include <cstdint>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "geometry/i_Geom_intersect.h"

class TpreciseIntersection : public TqvObject {
public:
    TpreciseIntersection();
    ~TpreciseIntersection() override;

    // x, y: the reference point in, the chosen crossing out. True when a proper crossing of
    // chain with xy was found in the window (x1, y1)-(x2, y2).
    bool findIntersection(double& x, double& y);
    // Writes the last crossing found into the rings and the line; nothing when none was.
    void applyIntersection(TpolyXyValues& rings, Txyvalues& line);
    // Whether (x, y) lies within snap of the line: at vertex at (fraction 0), or along the
    // segment after it at the fraction; xc, yc the point on it and dc the distance.
    bool pointOnLine(double x, double y, double snap, const Txyvalues& line, int& at, double& fraction);

    bool debug = false;
    double xc = 0, yc = 0, dc = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the search window
    TpolyXyValues xy;                       // the target's rings
    Txyvalues chain;                        // the chain tested
    Txyzvalues lud;  // proper crossings: ring, ring position, distance from the reference point
    std::int32_t loop = 0, vertex = 0;  // the chosen crossing's ring and segment
    double u = 0;                       // its fraction along that segment
    double chainU = 0;                  // its position along the chain
    bool isClosed = false;
    bool Overlaps = false;

private:
    // The end of a collinear overlap along the chain, with the ring segment it lies on.
    struct Tend {
        double chainPosition;
        std::int32_t loop, vertex;
    };
    // The place of point p on ring loop's segment seg: vertex and u as described above.
    void placeOnRing(const xyrec& p, std::int32_t ring, std::int32_t seg);
    void trace(const std::string& text) const;

    double lastX = 0, lastY = 0;
    TlinesIntersect li;
};
