#pragma once
// Two-polygon operations (TTwoPolys): two shapes A and B, each a polygon (rings) or a line,
// overlaid. Both boundaries go into one work array, the vertex tidier (TvertexTidy) snaps
// them together and splits their crossings, the boundary chains become a light link
// topology (TlinksLite) without dangles, and each face (region) is labelled by whether its
// label seed lies in A, in B or in both. From the labels come the answers: whether A and B
// intersect, touch or contain one another, the regions of A only, of B, of A, and the
// outline of two touching polygons.
//
// - A shape is a line when it has at most one ring and that ring is not closed (ends equal
//   within trig.equality), otherwise a polygon; a line is in no region;
// - a full load uses both shapes whole; an A-side load uses A whole and only the runs of B's
//   boundary whose segments come within 1 map unit of a box, so that a small shape meets a
//   large polygon cheaply. With no such run no overlay is made: A is in B when B is a
//   polygon holding the box's centre, and there are no regions;
// - areas are those of the rings as tidied, the outer ring less its holes whichever way
//   they run, and equal within a part in 10^9 of their size;
// - two polygons touch when they do not intersect and a link has a region of A only on one
//   side and one of B only on the other; their union is given only when its outline holds
//   the area of the regions of both.
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "topology/p_VecTidy.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

class TTwoPolys : public TqvObject {
public:
    // Region labels.
    enum : int { inNeither = 0, inAonly = 1, inBonly = 2, inBoth = 3 };

    TTwoPolys();
    ~TTwoPolys() override;
    TTwoPolys(const TTwoPolys&) = delete;
    TTwoPolys& operator=(const TTwoPolys&) = delete;

    // Each load clears the four answers and makes a new overlay.
    void load(const Tgob& a, const Tgob& b);
    void load(TpolyXyView a, TpolyXyView b);
    // A whole, B near the box (x1, y1)-(x2, y2).
    void loadForA(TpolyXyView a, TpolyXyView b, double x1, double y1, double x2, double y2);
    // B a single chain: a one-ring polygon when closed, else a line.
    void loadForA(TpolyXyView a, const Txyvalues& b, double x1, double y1, double x2, double y2);

    bool intersects() const { return fintersects; }
    bool touches() const { return ftouch; }
    bool AinB() const { return fAinB; }
    bool BinA() const { return fBinA; }

    // The rings of the regions in A only; in B (B only and both); in A (A only and both).
    // True when there is any.
    bool Aonly(TpolyPolyXYvalues& polys) const;
    bool BorAandBonly(TpolyPolyXYvalues& polys) const;
    bool AorAandBonly(TpolyPolyXYvalues& polys) const;
    // The outline of two touching polygons with its holes; false, xy untouched, otherwise.
    bool Union(TpolyXyValues& xy);

    // The regions of the last overlay, each labelled in its styleNumber; none when no
    // overlay was made.
    const TgobArray* regions() const { return g1; }

private:
    struct Tshape {
        TpolyXyView xy;
        bool polygon;
    };
    static Tshape shapeOf(TpolyXyView xy);
    void start();
    // Overlays the work array: A (object 0) and B whole (object 1) or B's near runs.
    void overlay(const Tshape& a, const Tshape& b, bool wholeB);
    // Labels the regions by A as tidied and B's rings given.
    void label(const Tshape& a, const Tshape& b, TpolyXyView bRings);
    void findTouch();
    // Adds B's runs near the box to the work array as lines; false when there is none.
    bool addNearParts(TpolyXyView b, double x1, double y1, double x2, double y2);
    bool regionsLabelled(TpolyPolyXYvalues& polys, int first, int second) const;
    // Whether the polygon holds the seed of a region of A or B.
    bool holdsARegion(TpolyXyView poly) const;

    TvertexTidy vt;
    TgobArray g;                   // the work array: A, then B or B's near runs
    TgobArray* g1 = nullptr;       // the regions, held by lil
    TlinksLite lil;
    double areaA = 0, areaB = 0;
    bool fintersects = false, ftouch = false, fAinB = false, fBinA = false;
};

// The area of a polygon's rings: the outer ring's less its holes', whichever way they run.
double polygonArea(TpolyXyView xy);
