#pragma once
// Live-layer polygon operations (TAddPoly): edits of one object array, normally the live
// layer, one existing polygon at a time against a drawn shape through the two-polygon
// engine (TTwoPolys): joining two touching polygons, cutting lines and polygons with a
// cutter (a polyline, or a closed ring when its ends are equal within trig.equality), and
// adding a polygon trimmed to the space no polygon covers yet.
//
// Rules:
// - each operation first empties newPolys, newlines and deleted, and is true when g changed;
//   with g unset, or a shape with a coordinate that is not finite, nothing changes;
// - a piece of an existing object inherits its attributes (Tgob::inherit); the parts of a
//   trimmed polygon and a closed cutter added whole are plain new objects;
// - the objects are visited from the last index down, so the objects an operation adds (at
//   the end) never shift those still to come;
// - a hole added to a polygon runs anticlockwise, a polygon added from a ring clockwise.
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "geometry/i_Geom_intersect.h"
#include "topology/p_VecTidy_two.h"
#include "vector/i_Dra_layer.h"

class TAddPoly : public TqvObject {
public:
    TAddPoly();
    ~TAddPoly() override;
    TAddPoly(const TAddPoly&) = delete;
    TAddPoly& operator=(const TAddPoly&) = delete;

    // Append to newPolys or newlines; the position.
    int newPolyAdd(Tgob* gob);
    int newLineAdd(Tgob* gob);

    // Polygon a becomes the union of polygons a and b, and b is deleted; false, with nothing
    // changed, when they share no boundary, overlap or are one.
    bool merge(int a, int b);
    // Cuts the lines and polygons of g with the cutter. A closed cutter first adds its parts
    // outside every polygon; started outside them all, that is all it does. A polygon it
    // crosses is split, one wholly inside it stays, and one it lies in without crossing gets
    // it as a hole (and, with retainIslands, as an island with the polygon's attributes).
    bool cut(const Txyvalues& xy, bool retainIslands);
    // Adds the polygon, its rings closed, trimmed against every polygon of g; with
    // cutOrinals the polygons it overlaps are split along its boundary too. A polygon whose
    // outer ring has fewer than three sides adds nothing.
    bool trim(TpolyXyView xy, bool cutOrinals);
    bool trim(const Txyvalues& xy, bool cutOrinals);

    TgobArray* g = nullptr;      // not owned
    std::vector<Tgob*> newPolys;  // polygons the last operation added to g
    std::vector<Tgob*> newlines;  // lines it added
    TiList deleted;              // positions it deleted

private:
    void startOperation();
    // A new polygon (or line) of g from rings, inheriting from parent when given.
    Tgob& addPolygon(TpolyXyView xy, const Tgob* parent);
    Tgob& addLine(const Txyvalues& xy, const Tgob& parent);
    // Writes regions into ob: the first replaces its rings, the others are new polygons
    // inheriting from it (added to made when given); false when there are none.
    bool writeRegions(Tgob& ob, const TpolyPolyXYvalues& regions, std::vector<Tgob*>* made = nullptr);
    // Splits each of the parts of a polygon that the piece overlaps along the piece's
    // boundary; the new parts join the list.
    bool cutParts(std::vector<Tgob*>& parts, TpolyXyView piece);
    bool cutLine(Tgob& line, const Txyvalues& cutter);
    bool cutPolygon(Tgob& ob, const Txyvalues& cutter, bool closed, bool retainIslands);

    TTwoPolys two;
    TpolyIntersect polyIntersect;
};
