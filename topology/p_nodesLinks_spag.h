#pragma once
// Spaghetti clean-up (Tspag): polygons that may overlap or leave gaps, and loose lines, made
// into a clean coverage. Every face of the arrangement of all their boundaries becomes one
// polygon of the result, whose two columns hold its owner ("original polygon": the smallest
// source polygon covering it, -1 for none) and how many source polygons cover it
// ("overlap"); slithers up to minarea may be absorbed into neighbours.
//
// Slithers are faces, never the outside of a group of faces (an island); an overlap slither
// joins its neighbours across sides whose faces on both hands have its owner.
//
// Setting the source builds everything; the source must outlive saveTo. The build runs with
// trig.equality at the tolerance the light topology takes from the source's extent, and
// gives the caller's value back when it returns.
#include <memory>

#include "foundation/i_base_object.h"
#include "geometry/i_Geom_boxtree.h"
#include "topology/p_nodesLinks.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

class Tspag : public TqvObject {
public:
    Tspag();
    ~Tspag() override;
    Tspag(const Tspag&) = delete;
    Tspag& operator=(const Tspag&) = delete;

    TgobArray* g() const { return source; }
    // Builds the arrangement and the result of the layer (none: both empty).
    void setG(TgobArray* layer);
    TgobArray& result() { return fresult; }
    // The result again from the current loops of nd.
    void remakePolys();
    // Merges slithers of up to maxarea (up to four times it when thin) into their
    // neighbours, then traces the loops and makes the result again.
    void absorbSlithers(double maxarea);
    // g becomes the source's columns and the result's polygons that have an owner, each with
    // the owner's properties and values.
    void saveTo(TgobArray& g);

    double minarea = 0;
    TlinksLite lil;
    TnodesAndLinks nd;

private:
    // The owner and the number of source polygons at the point.
    void ownerAt(double x, double y, int& owner, int& overlap);

    TgobArray* source = nullptr;
    TgobArray fresult;
    TboxTree sourceBoxes;
    double ftolerance = 0;
};
