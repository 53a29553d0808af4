#pragma once
// The node-link topology (TnodesAndLinks): line chains made into a planar graph of nodes
// (where chains end, meet or cross), links (pieces of chain between two nodes, with their
// bearings at both ends) and loops (the faces traced round them, islands nested into the
// smallest loop that holds them). The object owns every node, link and loop; callers read
// the public fields and may disable links, then trace the loops again (RemakeLoops).
//
// Rules after make:
// - every link has two points or more, its first and last points exactly its nodes';
// - a link has one entry at its start node (goingforward) and one at its finish node; a
//   node's entries run in ascending bearing, no two of one bearing;
// - without wantDangles no node has one entry; without wantRedundantNodes no node has two
//   entries of two different links of one source;
// - a loop keeps its face on its right: bounded faces run clockwise (area > 0), the outer
//   boundaries of groups of links anticlockwise (islands, area < 0).
//
// Comparisons run with trig.equality as the caller has it; endSnap 0 means that value.
// The end check, the node search and the cutting pass find their candidates through grids,
// and take them in the order the plain scans of every chain or node would. Coordinates that
// are not finite are refused: make then builds nothing and sets err. A loop walk that does
// not close within twice the number of links is counted and reported ("Nodes and links
// error"), the loop keeping what it walked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class Tlink;
class Tloop;

// One entry of a link at a node or in a loop.
struct linkrec {
    Tlink* link = nullptr;
    bool goingforward = false;  // at a node: the node is the link's start; in a loop: walked start to finish
};

class Tnode : public TObject {
public:
    Tnode(double x, double y) : x(x), y(y) {}
    std::intptr_t tag = 0;
    std::vector<linkrec> links;  // ascending bearing
    double x = 0, y = 0;
};

class Tlink : public TObject {
public:
    // The box of xy.
    void updateBounds();
    // The bearing of the link's end at its start (forward) or finish node.
    double angle(bool forward) const { return forward ? startangle : finishangle; }

    std::intptr_t tag = 0;
    std::int32_t leftid = 0, rightid = 0;
    std::int32_t source = 0;
    std::int32_t sourceUid = 0;
    std::int32_t id = 0;
    double startangle = 0, finishangle = 0;
    std::int32_t status = 0;
    Tnode* start = nullptr;
    Tnode* finish = nullptr;
    Tloop* left = nullptr;
    Tloop* right = nullptr;
    Txyvalues xy;
    double area = 0;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    bool enabled = true;
};

class Tloop : public TObject {
public:
    std::intptr_t tag = 0;
    std::int32_t fid = 0;
    std::uint32_t index = 0;
    Tloop* parent = nullptr;
    std::vector<Tloop*> child;
    std::vector<linkrec> links;  // walking order
    bool isIsland = false;
    bool selected = false;
    double area = 0;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    std::string dotID;
};

class TnodesAndLinks : public TqvObject {
public:
    TnodesAndLinks();
    ~TnodesAndLinks() override;
    TnodesAndLinks(const TnodesAndLinks&) = delete;
    TnodesAndLinks& operator=(const TnodesAndLinks&) = delete;

    // Frees every node, link and loop.
    void clear();
    // Builds the graph from the chains, which the end check may change in place (ends moved,
    // vertices inserted).
    void make(TpolyXyValues& lines);
    // Inserts the link's entry at the node in bearing order; false when the node has an entry
    // of exactly that bearing (the link's start or finish is set to nd all the same).
    bool addLinkToNode(Tnode* nd, Tlink* link, bool goingforward);
    // Removes the link's entries at its nodes, the link from the list, and frees it.
    void deleteLink(Tlink* lk);
    // Without wantDangles: deletes links with a free end until none is left, then the nodes
    // left without entries.
    void deleteDangles();
    // Joins the two links at every node where exactly two different links of one source meet.
    void removeRedundantNodes();

    // --- loops (p_nodesLinks_loops.cpp) ---
    // Traces every loop anew from the enabled links, then nests the islands.
    void RemakeLoops();
    // The loop's own ring, then the rings of its islands that are neither nearly all of it
    // nor next to nothing.
    void getPolygon(int loopindex, TpolyXyValues& xy) const;
    // The point lies inside the loop (an odd number of crossings upwards).
    bool inLoop(double x, double y, int index) const;
    // Walks that did not close in the last RemakeLoops.
    int failedWalks() const { return ffailedWalks; }

    std::string currentWaitCaption;
    bool CheckForInternalCuts = false;
    double endSnap = 0;
    bool checkends = false;
    bool wantRedundantNodes = false;
    bool wantLoops = true;
    bool wantDangles = false;
    bool checkforcuts = false;
    std::vector<std::unique_ptr<Tlink>> links;
    std::vector<std::unique_ptr<Tnode>> nodes;
    std::vector<std::unique_ptr<Tloop>> loops;

private:
    // The tolerance of the end check and the node search: endSnap, or trig.equality for 0.
    double snap() const;
    void docheckEnds(TpolyXyValues& lines);
    void doCuts();
    // Splits the link at the positions; the pieces after the first become new links.
    void splitLink(std::size_t index, const Tdlist& positions);
    void remakeNodes();
    // The first node within endSnap of the point in x and in y, else a new one; the point
    // takes the node's coordinates.
    Tnode* findNode(xyrec& p);

    // Loops.
    void newloop(Tlink* link, bool righthand);
    // The next link and direction after arriving at nd along link.
    bool getNextLink(const Tnode& nd, const Tlink* link, bool forward, linkrec& next) const;
    void addLinkToLoop(Tloop& loop, Tlink* link, bool goingforward);
    void RemakePolys();
    void loadLoop(const Tloop& loop, Txyvalues& ring) const;
    // Reports the percentage when its rounded value changes.
    void progress(double pc);

    int ffailedWalks = 0;
    int lastPercent = -1;
    class TnodeIndex;
    std::unique_ptr<TnodeIndex> nodeIndex;  // while nodes are built
};
