#pragma once
// The vertex tidier (TvertexTidy): prepares the objects of one array for an overlay, so that
// their boundaries meet at exactly shared points, then turns the boundaries into boundary
// chains between junctions or into the polygons they enclose.
//
// Setting g changes the objects of that array in place (it copies nothing):
// - snapping: a vertex of a later object within snap (box test) of a vertex of an earlier
//   one moves exactly onto it; a vertex near several ends on the last of them in ring order;
// - shared vertices: a vertex of another object lying within snap of a segment, inside the
//   segment's own extent, strictly between its ends and exactly equal to neither, is
//   inserted into that segment (in order along it, each position once).
//
// The tables: nodes are points compared exactly (found through a hash of their coordinates);
// a link joins two different nodes, one link for each pair of nodes in either direction.
// Crossing links are split at a node made at the crossing (whose count is set to 4); each
// pair of links is tested once, in table order, candidates found among the pieces of the
// links of the table's first state whose extents meet (p_VecTidy_pairs; every later link is a
// piece of one of them). Snapping and shared vertices look for their vertices through the
// pieces of two objects' rings whose boxes meet (TnearPieces).
//
// Chains run from node to node while the nodes on the way join exactly two link ends; a
// ring without junction closes on its first point. Polygons are the faces of a light link
// topology (TlinksLite) of the chains, dangles included.
//
// Progress goes to onPercent (else to os) with os.percentCaption naming the phase; the
// caption is cleared when the phase ends. The tidier reads trig.equality only through the
// topology it builds, which gives the caller's value back.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "topology/p_VecTidy_table.h"
#include "vector/i_Dra_layer.h"

// A link of the table: its two node indices (its extent is theirs).
struct Tlnk {
    std::uint32_t a = 0, b = 0;
    bool used = false;  // taken into a chain already
};

// A node of the table (i: the number of link ends at it, 4 at a crossing made here), or a
// vertex candidate while snapping (i: object, loop: ring, v: vertex).
struct Txyi {
    double x = 0, y = 0;
    std::int32_t i = 0;
    std::int32_t loop = 0;
    std::int32_t v = 0;
};

class TvertexTidy : public TqvObject {
public:
    TvertexTidy();
    ~TvertexTidy() override;
    TvertexTidy(const TvertexTidy&) = delete;
    TvertexTidy& operator=(const TvertexTidy&) = delete;

    // Tidies the array (above) and empties the link table; the array stays the caller's.
    void setg(TgobArray& value);
    TgobArray* g() const { return fg; }

    // Builds the node and link tables from the array's rings and splits crossing links.
    void initLinks();
    // The boundary chains, the tables built first when empty.
    void SaveAsLines(TpolyXyValues& lines);
    // Frees the tables; they are built again when next needed.
    void releaseTables();
    // Clears out and fills it with the polygons the boundaries enclose; with
    // deleteIfNotInOriginal, those whose label seed lies in no polygon of the tidied array
    // are left out.
    void SaveAsPolygons(TgobArray& out, bool deleteIfNotInOriginal);

    double snap = 0.001;  // map units

    // The tables as they stand, for inspection.
    const std::vector<Txyi>& nodeTable() const { return xyi; }
    const std::vector<Tlnk>& linkTable() const { return lnk; }

private:
    // An object's box while snapping, and whether it is set.
    struct Tbox {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool set = false;
    };
    // The boxes of the array's objects with an index that finds those meeting a box.
    class TobjectBoxes;

    void snapVertices();
    // Moves the vertices of later objects near p's onto them; moved marks the objects changed.
    void snapInto(int p, TobjectBoxes& boxes, std::vector<bool>& moved);
    void insertSharedVertices();
    void insertInto(int p, TobjectBoxes& boxes);
    // The other objects whose boxes meet p's widened by snap, ascending; later only: objects
    // after p.
    std::vector<std::int32_t> othersNear(int p, TobjectBoxes& boxes, bool laterOnly) const;

    std::uint32_t nodeAt(double x, double y);
    // The first link between the two nodes in either direction, else a new one.
    std::uint32_t linkBetween(std::uint32_t a, std::uint32_t b);
    void splitCrossings();
    // Ends link k at node n and links n to its old end; nothing when n is an end of it.
    bool splitAt(std::uint32_t k, std::uint32_t n);
    void forgetLink(std::uint32_t k);
    void rememberLink(std::uint32_t k);
    // A chain started at node start and continued from node next.
    Txyvalues chainFrom(std::uint32_t link, std::uint32_t start, std::uint32_t next,
                        const std::vector<std::uint32_t>& firstAt, const std::vector<std::uint32_t>& linksAt);

    // Sets the own progress when its rounded value changes.
    void progress(double done, double count, int from, int to);
    void phase(const char* caption);
    void endPhase();

    std::vector<Txyi> xyi;  // the node table
    std::vector<Tlnk> lnk;  // the link table
    bool built = false;     // the tables stand for the array as it is
    bool finite = true;     // the array's coordinates are all finite; else nothing is tidied or built
    TgobArray* fg = nullptr;
    TindexTable nodeHash;  // nodes by their exact coordinates
    TindexTable linkHash;  // the first link of each pair of nodes
    // The links of each pair of nodes that more than one joins, ascending.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> sharedPairs;
    int lastPercent = -1;
    unsigned ticks = 0;  // steps since the phase began
};
