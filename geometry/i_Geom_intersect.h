#pragma once
// Where straight segments and chains cross.
//
// TlinesIntersect tests one segment against another within a tolerance (snap) and tells how
// collinear segments relate. TpolyIntersect runs that test over chains and polygon rings,
// collects every crossing with its position along both operands, and inserts the crossing
// points into the chains, breaks chains at them, nodes sets of lines and finds where a chain
// crosses itself. A position along a chain is a segment index plus the fraction along it.
#include <array>
#include <vector>

#include "foundation/i_base_records.h"

class TlineMan;

class TlinesIntersect {
public:
    // The crossing point found by the last intersects.
    double x0() const { return fx0; }
    double y0() const { return fy0; }
    // Segment 1 runs from point 1 to point 2, segment 2 from point 3 to point 4.
    double x1() const { return fx1; }
    double y1() const { return fy1; }
    double x2() const { return fx2; }
    double y2() const { return fy2; }
    double x3() const { return fx3; }
    double y3() const { return fy3; }
    double x4() const { return fx4; }
    double y4() const { return fy4; }
    void setx1(double value);
    void sety1(double value);
    void setx2(double value);
    void sety2(double value);
    void setx3(double value);
    void sety3(double value);
    void setx4(double value);
    void sety4(double value);

    // Fractions of the crossing along segment 1 and segment 2.
    double U1() const { return ua; }
    double U2() const { return ub; }
    // Bearings of segment 1 and segment 2, cached until a coordinate of the segment changes.
    double angle1() { return getAngleA(); }
    double angle2() { return getAngleB(); }
    double getAngleA();
    double getAngleB();

    bool overlaps() const { return fOverLap; }      // the segments overlap along a common line
    bool inSameLine() const { return fInSameLine; }  // both ends of segment 1 lie on segment 2's line
    bool congruent() const { return fcongruent; }    // the segments coincide end for end
    bool endtoend() const { return fendtoend; }      // they coincide, in the same or the opposite direction

    // Do the segments cross (or touch) within snap; fills U1, U2 and (x0, y0).
    bool intersects();
    // The fractions of a collinear pair after intersects: u1a, u1b along segment 1, u2a, u2b
    // along segment 2.
    void getOverlap(double& u1a, double& u1b, double& u2a, double& u2b) const;
    // An end of one segment lies closer than 0.0000001 to the other segment.
    bool TeeJunction() const;
    // The shortest distance between the segments; the nearest points go to closestXa ...
    double Distance();

    double ua = 0, ub = 0;  // fractions of the crossing along segment 1 and segment 2
    double u3 = 0, u4 = 0;  // fractions of points 3 and 4 along segment 1 (collinear pairs)
    double snap = 0.0001;   // tolerance: a distance in the side tests, a fraction at the ends
    double closestXa = 0, closestYa = 0;  // nearest point on segment 1 found by Distance
    double closestXb = 0, closestYb = 0;  // nearest point on segment 2 found by Distance

private:
    static constexpr double noAngle = -99;
    double fx0 = 0, fy0 = 0;
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
    double fx3 = 0, fy3 = 0, fx4 = 0, fy4 = 0;
    double fangleA = noAngle, fAngleB = noAngle;
    bool fcongruent = false, fendtoend = false, fOverLap = false, fInSameLine = false;

    bool collinear();
    // Segment 1 lies on one side of segment 2's line, both ends farther from it than snap by
    // more than rounding: no crossing, told without the feet of the ends.
    bool clearlyApart() const;
};

class TpolyIntersect {
public:
    // The two ends of a coinciding stretch.
    struct linkrec {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // tools is the toolbox whose chain operations and debug flag the finder uses; it must
    // outlive the finder.
    explicit TpolyIntersect(TlineMan& tools);
    TpolyIntersect(const TpolyIntersect&) = delete;
    TpolyIntersect& operator=(const TpolyIntersect&) = delete;

    TlinesIntersect li;        // the segment tester
    bool excludeends = false;  // crossings at or next to segment ends are not recorded
    std::vector<linkrec> overlaps;  // coinciding stretches found
    Tdlist cutB;           // positions along the second operand of every recorded crossing, ascending
    Txyvalues resultsXY;   // crossing points; entry k belongs to results entry k
    // One record per crossing in ascending x: x the position along the first operand, y along
    // the second, z the ring of the second operand (0 for a chain).
    Txyzvalues results;

    // Every intersects form and selfCuts first empty results, resultsXY, cutB and overlaps,
    // and return whether results holds a crossing afterwards.

    // The segment against a chain; positions along the segment are fractions 0..1. With
    // excludeEnds, crossings exactly at the chain's first or last vertex are dropped.
    bool intersects(double x1, double y1, double x2, double y2, const Txyvalues& xy, bool excludeEnds);
    bool intersects(double x1, double y1, double x2, double y2, const Txyvalues& xy);
    // Segment index of xy against the rest of xy, its neighbours skipped.
    bool intersects(int index, const Txyvalues& xy);
    // The segment against every ring, z the ring index.
    bool intersects(double x1, double y1, double x2, double y2, TpolyXyView xy);
    // Every segment of a against every ring.
    bool intersects(const Txyvalues& a, TpolyXyView xy);
    // Every segment of a against chain b; with excludeends, crossings at a's first or last
    // vertex are removed from results afterwards.
    bool intersects(const Txyvalues& a, const Txyvalues& b);

    // The crossing points become vertices of a (when not empty) and of b.
    void insertresults(Txyvalues& a, Txyvalues& b);
    void insertresults(Txyvalues& b);
    // The point of b at the position held in cutB[index].
    void getCut(const Txyvalues& b, int index, double& x, double& y) const;
    // a split at the x positions of results, b at their y positions.
    void breakLine(const Txyvalues& a, TpolyXyValues& xy);
    void breakLineB(const Txyvalues& b, TpolyXyValues& xy);
    // Nodes two sets of lines against each other; xy gets the pieces of A, then of B.
    bool polysIntersect(TpolyXyValues& linesA, TpolyXyValues& linesB, TpolyXyValues& xy);
    // Nodes a set of lines against itself: the crossings become vertices of both lines; with
    // breakLines the lines are then replaced by their pieces between crossings (a line that
    // starts or ends at a crossing also gives a one-point piece there).
    void spaghetti(TpolyXyValues& xy, bool breakLines);
    // Where a chain crosses itself: split into lines, or results with x = y = each position.
    bool selfCuts(const Txyvalues& xy, TpolyXyValues& lines);
    bool selfCuts(const Txyvalues& xy);

private:
    class Ttarget;
    struct Tskip {  // segments of the second operand left out
        std::array<int, 3> segments{-1, -1, -1};
        bool has(int n) const { return segments[0] == n || segments[1] == n || segments[2] == n; }
    };
    struct Tfound {  // a crossing found, in the order found
        double x, y, z, px, py;
    };

    TlineMan& tools;
    std::vector<Tfound> found;
    std::vector<const Txyvalues*> targetRings;  // of the test running, kept for the next

    // The rings of the second operand, listed in targetRings.
    const std::vector<const Txyvalues*>& ringsOf(const Txyvalues& xy);
    const std::vector<const Txyvalues*>& ringsOf(TpolyXyView xy);

    void clear();
    // The probe segment, at position vertex of its chain, against the target.
    void probe(double x1, double y1, double x2, double y2, double vertex, Ttarget& target, const Tskip& skip,
               bool excludeChainEnds);
    void probeChain(const Txyvalues& a, Ttarget& target);
    // The crossings found go into results, resultsXY and cutB.
    void record();
    bool selfCrossings(const Txyvalues& xy, TpolyXyValues* lines);
};

// The chain with the points at the ascending positions inserted as vertices; a position whose
// fraction is not above minFraction, and a repeated position, insert nothing.
Txyvalues withVerticesAt(const Txyvalues& xy, const Tdlist& positions, double minFraction);
