#pragma once
// Mappings between a plane A and a plane B through control points: four matching corners,
// or a rubber sheet that moves a point by the inverse-distance-squared mean of the pairs'
// shifts. Both map in either direction.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

// Corners in both arrays: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
class TfourCorners : public TObject {
public:
    Txyvalues a = Txyvalues(4);  // the corners in plane A
    Txyvalues b = Txyvalues(4);  // the matching corners in plane B

    void setTopLeft(double ax, double ay, double bx, double by);
    void setTopRight(double ax, double ay, double bx, double by);
    void setBottomRight(double ax, double ay, double bx, double by);
    void setBottomLeft(double ax, double ay, double bx, double by);

    // False, with the outputs unchanged, when the source's top or bottom edge is vertical
    // or the mapped top and bottom meet, which leaves the mapping undefined.
    bool AtoB(double ax, double ay, double& bx, double& by) const;
    bool BtoA(double& ax, double& ay, double bx, double by) const;
};

class TRubberSheet : public TObject {
public:
    // One entry per pair in each, in the order added.
    Txyvalues a;  // control points in plane A
    Txyvalues b;  // their partners in plane B
    Txyvalues c;  // the shifts b - a

    void clear();
    void add(double ax, double ay, double bx, double by);
    // Without pairs a point maps onto itself.
    void AtoB(double ax, double ay, double& bx, double& by) const;
    void BtoA(double& ax, double& ay, double bx, double by) const;
    // The extent in plane A of the unit square of plane B, from 80 points on its boundary.
    void getbounds(double& x1, double& y1, double& x2, double& y2) const;
};
