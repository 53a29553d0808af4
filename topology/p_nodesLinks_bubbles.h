#pragma once
// Point outlines (Tbubbles): round each point a circle of its radius, cut back where it
// overlaps the circle of another point, so that the outlines tile the area near the points:
// between equal radii along the perpendicular bisector, between different radii along the
// circle on which the distances to the two points are in the ratio of the radii.
//
// Calling order: clear, fill radii, set the points and the common radius, then getBubble for
// each point. The neighbour list is made on the first getBubble after clear; two points at
// one place skip each other.
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "topology/p_nodesLinks_lite.h"

class Tbubbles : public TqvObject {
public:
    Tbubbles();
    ~Tbubbles() override;

    const Txyvalues& points() const { return fpoints; }
    void setPoints(Txyvalues value) { fpoints = std::move(value); }
    double radius() const { return fradius; }
    void setRadius(double value) { fradius = value; }

    // Empties radii, points and the neighbour list.
    void clear();
    // The neighbour list: by ascending radius when radii has one for each of two points or
    // more, else in point order with the common radius.
    void presort();
    // xy becomes the outline of the point.
    void getBubble(int index, TpolyXyValues& xy);

    Tdlist radii;

private:
    // Cuts the bubble of the point at centre with radius r by the cutter; false when they do
    // not cross.
    bool cut(TpolyXyValues& xy, const Txyvalues& cutter, const xyrec& centre, double r);

    Txyvalues fpoints;
    double fradius = 0;
    Txyvalues neighbours;  // x a point's index, y its radius
    TlinksLite topology;
};
