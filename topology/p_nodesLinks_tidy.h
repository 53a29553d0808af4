#pragma once
// Line tidying (TTidyLines): a layer of lines and polygon outlines made into a clean link
// network (a light link topology): every line and ring cut where it crosses itself, another
// part of its object or another object, links leaving a node in exactly one direction kept
// once, the faces of the network its polygons. Gaps at dangling ends can then be closed, and
// slivers merged into their largest neighbour.
//
// The network is built and its gaps closed with trig.equality at 0.0001 for the length of
// each call; the caller's value is given back. The abort key stops load between objects and
// keeps the previous network. During load each line and polygon of the work array has its
// dataid set to the number of its first chain (one chain a part, over all such objects).
#include <vector>

#include "foundation/i_base_object.h"
#include "geometry/i_Geom_intersect.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

// One chain's cut positions, ascending, repeats allowed.
struct Tlinerec {
    Tdlist u;
};

class TTidyLines : public TqvObject {
public:
    TTidyLines();
    ~TTidyLines() override;
    TTidyLines(const TTidyLines&) = delete;
    TTidyLines& operator=(const TTidyLines&) = delete;

    // The work array becomes g1 with g2's objects after it (g1 none: it stays), then is cut
    // and made into the network.
    void load(const TgobArray* g1, const TgobArray* g2);
    // The network straight from a clean coverage, without cutting.
    void loadWellFormedPolys(TgobArray& g);
    // The faces of the network, remembered for absorbSlivers; owned by the network.
    TgobArray& polygons();
    // Disables, for each of the last polygons below minarea, its link to the largest
    // neighbour.
    void absorbSlivers(double minarea);
    // Extends the dangling link at the node by up to range to the nearest crossing, else to
    // the nearest link within range; (x, y) gets the point reached. False, with nothing
    // changed, for a node that is not a dangling end, nothing within reach, or a point
    // reached that is the end itself.
    bool closeGap(int node, double range, double& x, double& y);

    TlinksLite& LinksLite() { return links; }
    const TgobArray& work() const { return fwork; }
    bool withDangles = true;

private:
    // Where the work array's chains cross; false when aborted.
    bool collectCuts(std::vector<Tlinerec>& cuts);
    // The node at the point (its first within the network's tolerance), else a new one.
    TnodeLite* nodeAt(xyrec& p);
    // Cuts the link at the position; the new link returned takes the part from node on.
    void splitAt(TlinkLite& link, double position, TnodeLite& node);

    TgobArray fwork;
    TlinksLite links;
    TgobArray* lastPolygons = nullptr;
    TpolyIntersect intersector;
};
