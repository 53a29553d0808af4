#pragma once
// Offset (parallel) lines at a signed distance from chains, rings and polygons, built from
// straight pieces parallel to the sides and circular arcs round the outer corners; where
// the offset crosses itself, the pieces that come closer to the source than the distance
// are dropped and the rest joined end to end. A positive distance offsets to the right of
// the direction of travel with y up.
//
// Bearings are radians clockwise from +y. A position along the links is a link index plus
// the fraction along that link.
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

// One piece of an offset line.
struct TgeomLink {
    int flags = 0;  // 1 on the first link of a source chain, 2 on its last, else 0
    int curve = 0;  // 0 straight; 1 arc whose angle increases from g1 to g2; 2 decreasing
    // Straight: start and end points; an arc: its centre (a source vertex) in x1, y1, and
    // its point at angle g is (x1 + |v| sin g, y1 + |v| cos g).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double g1 = 0;  // straight: the bearing; an arc: the start angle (a bearing from the centre)
    double g2 = 0;  // straight: the length; an arc: the end angle
};

using Tlinkarray = std::vector<TgeomLink>;

class TbufferLite : public TObject {
public:
    double v = 0;          // the signed offset distance of the current run
    Tdlist u;              // the self-cut positions of the current run
    Tlinkarray q;          // the links of the current run
    TpolyPoints resultsi;  // results of the pixel forms
    TpolyXyValues results;

    // The offset of one chain, a ring when closed (passed with its last point equal to its
    // first).
    void execute(const Txyvalues& xy, double v, bool closed);
    // The offset of every ring; a ring counts as closed when its ends are equal within
    // trig.equality.
    void execute(TpolyXyView xy, double v);
    // The same on pixel points; the results are rounded into resultsi.
    void execute(const Tpoints& xy, double v, bool closed);
    // Offsets the polyline on both sides, forward and then back, into one closed outline
    // without arcs in the first chain of resultsi.
    void executeSimpleLine(const Tpoints& xy, double v);
    // (x, y) lies closer than d to the chain (to a ring of the polygon).
    bool DistanceLessThan(const Txyvalues& xy, double d, double x, double y) const;
    bool DistanceLessThan(TpolyXyView xy, double d, double x, double y) const;

private:
    void load(const Txyvalues& xy, bool closed);
    void selfcuts();
    // The offset line from position s to position e.
    Txyvalues getextract(double s, double e) const;
    // Loads the rings, then cuts, filters and stitches the offset into results.
    void run(TpolyXyView rings, const std::vector<bool>& closedRings, double distance);
};
