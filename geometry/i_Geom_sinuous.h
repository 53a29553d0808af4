#pragma once
// A smooth curve through a list of vertices, made of one cubic Bezier piece between each pair
// of neighbours, asked for points and directions at fractions of its length.
//
// The tangent at an inner vertex halves the turn there; a closed curve (last vertex exactly
// the first) turns smoothly through vertex 0 as well. Bearings are clockwise from +y.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tsinuous : public TObject {
public:
    Tsinuous();
    ~Tsinuous() override;
    Tsinuous(const Tsinuous&) = delete;
    Tsinuous& operator=(const Tsinuous&) = delete;

    Txyvalues fxy;          // the vertices (n)
    double total = 0;       // length of the whole curve
    bool isClosed = false;  // the last vertex equals the first exactly
    Tdlist lengths;         // length of each piece (n - 1)
    // The Bezier points (3n - 2): entry 3i is vertex i, 3i + 1 and 3i + 2 the inner control
    // points of piece i.
    Txyvalues a;
    double localU = 0;          // parameter within its piece of the last point asked for
    std::int32_t controlIndex = 0;  // piece of the last point asked for
    Tdlist control;             // fraction of the total length at each vertex (n); entry 0 is 0

    const Txyvalues& xy() const { return fxy; }
    // Builds the curve. With fewer than two vertices there is no curve: a point asked of it is
    // the one vertex (0, 0 without any), and its length is 0.
    void setXY(const Txyvalues& value);
    // Pixel points taken as floats.
    void setXYi(const Tpoints& value);
    double totalLength() const { return total; }

    // The point at fraction u (clamped to 0..1) of the total length; sets localU and
    // controlIndex (at u = 1: 0 and the last vertex's index).
    void getXY(double& x, double& y, double u);
    // The point at parameter localU of piece controlIndex; an index at or past the last vertex
    // gives the last vertex.
    void getXY(double& x, double& y, double localU, std::int32_t controlIndex) const;
    // The curve as a chain of trunc(total / maxstep) + 2 points evenly spaced in fraction; a step
    // that is not positive gives the vertices.
    void GetXY(Txyvalues& curve, double maxstep);
    // The screen angle (y down, radians) of the curve's direction at fraction u.
    double getDirection(double u);

    // The point at parameter t (control) of the cubic Bezier P0..P3.
    void GetBezier(double& x, double& y, double control, double x0, double y0, double x1, double y1, double x2,
                   double y2, double x3, double y3) const;
    // Its length as 20 straight steps.
    double getBezierLength(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                           double y3) const;
};
