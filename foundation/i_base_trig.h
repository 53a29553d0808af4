#pragma once
// Trigonometry, distances, box and triangle tests and tolerant comparisons (global trig).
// Angles are radians; y grows upwards in "left", "right" and "clockwise".
#include <cmath>
#include <cstdint>

#include "foundation/i_base_ondemand.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Ttrig : public TObject {
public:
    double defEquality = 1e-6;  // the default tolerance
    double equality = 1e-6;     // the working tolerance of equal; restore it from defEquality
    // The nearest point on the segment, and its parameter along it (not clamped), found by
    // the last segment DistanceLessThan that passed its box test.
    double xc = 0, yc = 0, u = 0;

    // --- angles and arc functions ---
    // Four-quadrant arc tangent; with adjacent 0, +pi/2 for opposite >= 0, else -pi/2.
    double arcTan(double opposite, double adjacent) const;
    void sinCos(double angle, double& sinA, double& cosA) const;
    // Both clamp X into -1..1 first.
    double ArcCos(double X) const;
    double ArcSin(double X) const;
    double Tan(double angle) const;
    double in2pi(double value) const;  // into 0..2pi, both ends possible
    double inPi(double value) const;   // into -pi..pi, both ends possible
    // The angle opposite side a; 0 for a degenerate or impossible triangle.
    double AngleFromKnownSides(double a, double b, double c) const;
    // The angle at the middle point, 0..pi; 0 when the middle point lies between the others.
    double AngleBetweenLines(double x1, double y1, double x2, double y2, double x3, double y3) const;
    double AngleBetweenLines(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                             double z3) const;
    // The turn at the middle point, -pi..pi, positive for a turn to the right.
    double changeOfDirection(double x1, double y1, double x2, double y2, double x3, double y3) const;

    // --- distances ---
    // Inline: the line walks ask for one for every segment.
    double getdistance(double x, double y) const { return x == 0 && y == 0 ? 0 : std::sqrt(x * x + y * y); }
    double getdistance(double x1, double y1, double x2, double y2) const { return getdistance(x2 - x1, y2 - y1); }
    double getdistance(double x1, double y1, double z1, double x2, double y2, double z2) const;
    // From (x, y) to the segment (x1, y1)-(x2, y2).
    double DistanceTo(double x, double y, double x1, double y1, double x2, double y2) const;
    double DistanceTo(double x, double y, double x1, double y1, double x2, double y2, double& u, double& xc,
                      double& yc) const;
    // The points are closer than d; then d becomes their distance.
    bool DistanceLessThan(double x1, double y1, double x2, double y2, double& d) const;
    // The point is closer than d to the segment; sets xc, yc and u past the box test.
    bool DistanceLessThan(double x, double y, double x1, double y1, double x2, double y2, double d);
    // The point at parameter u along the segment (outside 0..1 extends the line).
    void getCut(double x1, double y1, double x2, double y2, double u, double& x, double& y) const;
    // A neat snapping distance for data of the extent (x1, y1)-(x2, y2).
    double DefaultSnap(double x1, double y1, double x2, double y2) const;

    // --- boxes (first corner the smaller x and y), lines and triangles ---
    bool inBox(double x, double y, double x1, double y1, double x2, double y2) const;
    // Closed boxes: touching counts.
    bool BoxesIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4) const;
    // Open boxes: touching does not count.
    bool BoxesOverlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) const;
    // BoxesIntersect with the corners in any order.
    bool ExtentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                          double y4) const;
    // The same with the first extent grown by snap on every side.
    bool ExtentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double snap) const;
    // The triangle's extent meets the box (a quick test).
    bool TriangleInBox(double tx1, double ty1, double tx2, double ty2, double tx3, double ty3, double x1, double y1,
                       double x2, double y2) const;
    bool TriangleInBox(std::int32_t tx1, std::int32_t ty1, std::int32_t tx2, std::int32_t ty2, std::int32_t tx3,
                       std::int32_t ty3, const plat::Rect& box) const;
    void triangleExtent(double x1, double y1, double x2, double y2, double x3, double y3, double& left,
                        double& bottom, double& right, double& top) const;
    // Strictly right of the directed line from (x1, y1) to (x2, y2).
    bool rightOfLine(double x, double y, double x1, double y1, double x2, double y2) const;
    bool rightOfLine(double x, double y, double x1, double y1, double x2, double y2, bool& onTheLine) const;
    bool rightOrOnLine(double x, double y, double x1, double y1, double x2, double y2) const;
    // Strictly inside, whatever the winding; points on the boundary are not inside.
    bool pointInTriangle(double x, double y, double x1, double y1, double x2, double y2, double x3,
                         double y3) const;
    bool InOrOnTriangle(double x, double y, double x1, double y1, double x2, double y2, double x3,
                        double y3) const;

    // --- comparisons and ordering ---
    bool equal(double a, double b) const;              // |a - b| <= equality
    bool equal(double a, double b, double snap) const;  // |a - b| <= snap
    bool equal(const xyrec& a, const xyrec& b) const;
    // Comparisons that treat values within a relative 1e-12 as the same.
    bool greater(double a, double b) const;
    bool lesser(double a, double b) const;
    bool greaterEqual(double a, double b) const;
    bool lesserEqual(double a, double b) const;
    // v is strictly less (more) than every other argument.
    bool lessthan(double v, double v1, double v2) const;
    bool lessthan(double v, double v1, double v2, double v3) const;
    bool morethan(double v, double v1, double v2) const;
    bool morethan(double v, double v1, double v2, double v3) const;
    double greatest(double a, double b) const;
    double greatest(double a, double b, double c) const;
    double greatest(double a, double b, double c, double d) const;
    double least(double a, double b) const;
    double least(double a, double b, double c) const;
    double least(double a, double b, double c, double d) const;
    // Exchanges the two when max < min.
    void order(double& min, double& max) const;
    void order(std::int32_t& min, std::int32_t& max) const;
    void swap(double& a, double& b) const;
};

extern TonDemand<Ttrig> trig;

// Sets the working tolerance of a Ttrig for a scope and restores the value it found.
class TequalityGuard : public TscopedValue<double> {
public:
    TequalityGuard(Ttrig& owner, double tolerance) : TscopedValue(owner.equality, tolerance) {}
    // Works on the global trig.
    explicit TequalityGuard(double tolerance) : TequalityGuard(*trig, tolerance) {}
};
