#pragma once
// Clipping of drawing geometry to a box, a loop (closed ring), a polygon with holes or what a
// view shows, and cutting of a polygon or a line by another line (global clipper).
//
// A chain is a Txyvalues; a polygon or a multi-part line is a TpolyXyValues (ring 0 the outer
// boundary, further rings holes). Object types are those of the drawing store: 1 point,
// 2 line, 6 polygon; any other type gives 0. Result codes of every clip operation:
//   0 no answer (unsupported type, or an error while clipping a polygon to a loop)
//   1 the clip area lies inside the subject polygon without crossing it; for a polygon,
//     results holds the clip area with the subject's holes that lie in it
//   2 subject and clip area are disjoint
//   3 the subject was cut: results holds the pieces inside the clip area
//   4 the subject lies wholly inside the clip area; results is empty (keep the subject)
//   5 cutPolygon only: the cutter lies inside the polygon but is not closed
// Cut positions are a segment index plus the fraction along that segment, ascending.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom_box.h"
#include "geometry/i_Geom_intersect.h"

class TlineMan;
class Tview;

class Tclipper : public TObject {
public:
    Tclipper() = default;
    ~Tclipper() override = default;
    Tclipper(const Tclipper&) = delete;
    Tclipper& operator=(const Tclipper&) = delete;

    Tbox bx;                    // a box tester for the clipper's users
    bool outside = false;       // the last findCuts found the two boxes apart
    TlinesIntersect li;         // the segment pair tester of findCuts
    TpolyXyValues chains;       // pieces gathered while clipping a polygon to a loop
    TpolyPolyXYvalues results;  // output of the last operation: polygons, or one-ring line pieces
    // The cuts of the last findCuts per subject ring: the crossing point on the cutter (x, y)
    // and the position along the ring (z), in step with its lists. Pieces end exactly there,
    // on the cutter, even where the tolerant test moved a position onto a vertex.
    TpolyXyzValues cutPoints;

    // --- where a subject crosses a cutter; true when a cut was found ---
    // u gets one ascending list per subject ring (a chain subject: one list), and is emptied
    // when there is no cut. x1..y2 is the cutter's box, x3..y4 the subject's; forms without
    // them compute them. Collinear touching is not a cut.
    bool findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u, double x1, double y1, double x2,
                  double y2, double x3, double y3, double x4, double y4);
    bool findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u, double x1, double y1, double x2,
                  double y2, double x3, double y3, double x4, double y4);
    bool findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u, double x1, double y1, double x2,
                  double y2, double x3, double y3, double x4, double y4);
    bool findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4);
    bool findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u, double x1, double y1, double x2,
                  double y2);
    bool findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u, double x1, double y1, double x2,
                  double y2);
    bool findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u, double x1, double y1, double x2,
                  double y2);
    bool findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u, double x1, double y1, double x2, double y2);
    bool findCuts(TpolyXyView xy, TpolyXyView cutter, TpolyDlist& u);
    bool findCuts(TpolyXyView xy, const Txyvalues& cutter, TpolyDlist& u);
    bool findCuts(const Txyvalues& xy, TpolyXyView cutter, Tdlist& u);
    bool findCuts(const Txyvalues& xy, const Txyvalues& cutter, Tdlist& u);

    // --- clipping; each returns a result code ---
    // The box from its minimum corner (x1, y1) to its maximum corner (x2, y2).
    int clipToBox(double x1, double y1, double x2, double y2, TpolyXyView xy, int obType);
    int clipToLoop(const Txyvalues& loop, TpolyXyView xy, int obType);
    int clipToPolygon(TpolyXyView poly, TpolyXyView xy, int obType);
    // What the view shows, grown by marginPx pixels on every side; minx..maxy are the
    // subject's bounds when known, maxx < minx when not. Pieces come back in world coordinates.
    int clip(const Tview& view, TpolyXyView xy, int obType);
    int clip(const Tview& view, TpolyXyView xy, int obType, int marginPx);
    int clip(const Tview& view, TpolyXyView xy, double minx, double miny, double maxx, double maxy, int obType,
             int marginPx);

    // --- cutting ---
    // The faces of the polygon cut along the cutter (3); a closed cutter inside the polygon
    // gives 4 with two polygons: the polygon with the cutter as a hole, then the cutter's area.
    int cutPolygon(TpolyXyView poly, const Txyvalues& cutter);
    // The line split where the cutter crosses it, every piece in order along the line (3);
    // 2 without a crossing. x1..y2 are the line's bounds when the caller knows them.
    int cutLine(const Txyvalues& line, const Txyvalues& cutter);
    int cutLine(double x1, double y1, double x2, double y2, const Txyvalues& line, const Txyvalues& cutter);

private:
    void setSegments(const xyrec& p1, const xyrec& p2, const xyrec& p3, const xyrec& p4);
};

// Created by the toolbox's constructor when still unset; freed at the end of the run.
extern Tclipper* clipper;
