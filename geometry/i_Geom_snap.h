#pragma once
// Fits the boundary of one polygon (B, the one being edited) to the boundaries of its
// neighbours (A) within a snap distance, so that shared edges become exactly shared.
//
// Rings are closed; a ring's last vertex is never tested as a vertex and follows vertex 0
// when that moves. Distances compare strictly, and between equally close candidates the
// first visited (polygons, then rings, then vertices or sides) wins.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tsnap : public TObject {
public:
    // In order: B's vertices onto A's vertices; A's vertices into B's sides; B's remaining
    // vertices onto A's sides, A gaining a matching vertex. True when any vertex of B met a
    // vertex of A (also one already on it) or anything was inserted or moved.
    bool snapBtoA(TpolyPolyXYvalues& a, TpolyXyValues& b, double snap);
    // The same with one neighbouring polygon.
    bool snapBtoA(TpolyXyValues& a, TpolyXyValues& b, double snap);
    // The same with two rings.
    bool snapBtoA(Txyvalues& a, Txyvalues& b, double snap);

private:
    bool vertexToVertex(const TpolyPolyXYvalues& a, TpolyXyValues& b, double snap);
    bool verticesIntoSides(const TpolyPolyXYvalues& a, TpolyXyValues& b, double snap);
    bool verticesOntoSides(TpolyPolyXYvalues& a, TpolyXyValues& b, double snap);
};
