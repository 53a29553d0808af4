#pragma once
// The polygon cutter (TpolyCut): applies one drawn shape, the cutter (a polyline, or a closed
// ring when its ends meet within the snap), to the polygons and lines of an object array,
// normally the live layer, whose polygons form a coverage. By its add mode it adds a new
// polygon that takes its area from the polygons it covers, cuts polygons and lines, erases,
// enlarges one polygon, joins two polygons or fills a hole.
//
// How: the boundaries of the polygons near the cutter and the cutter itself are broken at
// their crossings and rebuilt into faces (pieces) by a light link topology (TlinksLite). Each
// piece knows its parent, the near polygon holding its label seed, and whether it lies
// inside the cutter; the mode dissolves boundaries between pieces and writes the pieces back
// into their parents, adds them or drops them.
//
// Rules:
// - a parent written back keeps its identity and attributes; the first piece replaces its
//   rings, later pieces are new polygons that inherit its attributes (Tgob::inherit); pieces
//   without a parent, and a cutter added whole, are plain new objects;
// - the near polygons carry a mark (state 2) only while a cut runs: a parent that receives a
//   piece ends in state 0, one that receives none gets its own state back; the pieces' scratch
//   fields (styleNumber the parent, dataid inside the cutter) never reach the array;
// - the network's tolerance, and 0.0001 once crossings were found, hold trig.equality only
//   during the call: the caller's value is back when makeCut or Join returns.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "geometry/i_Geom_intersect.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

class TpolyCut : public TqvObject {
public:
    // Add modes.
    enum : std::int32_t { newPolygon = 1, cut = 2, erase = 3, modify = 4, join = 5, newInFreeSpace = 6 };
    // What onOperation reports.
    enum : std::int32_t { added = 0, polygonCut = 1, joined = 2 };

    TpolyCut();
    ~TpolyCut() override;
    TpolyCut(const TpolyCut&) = delete;
    TpolyCut& operator=(const TpolyCut&) = delete;

    // Applies the cutter to g by mode; true when something changed. snap (map units) closes
    // the cutter and finds the polygon it starts in; with limitToLocal only the polygon in
    // which the cutter starts is worked on (new polygon, erase). Stopped by the Escape key
    // while the network is built, it changes nothing and gives false.
    bool makeCut(TgobArray& g, Txyvalues cutter, std::int32_t addmode, bool limitToLocal, double snap);
    // Merges the polygons at the two points, or fills the hole of the polygon at one point
    // that holds the other; false when nothing changed.
    bool Join(TgobArray& g, double x1, double y1, double x2, double y2);

    std::int32_t operation = 0;  // what the last onOperation call reports
    TNotifyEvent onOperation;    // sender the cutter
    // Cut: the parent's index, then the objects made from it; join: the kept and the absorbed.
    TiList cutIndices;
    double oldArea = 0;                // cut: the parent's area before; join: the kept polygon's before
    TiList newPolys;                   // objects added as new polygons or lines
    Tpoints subdivisions;              // (parent, resulting object) pairs; a parent keeping a piece is its own
    std::int32_t newIslandIndex = -1;  // the island made by a cut wholly inside a polygon
    std::int32_t addMode = 0;          // the mode of the last makeCut, once adjusted
    bool cutterAsLine = false;         // cut mode: regions enclosed outside every polygon stay open
    bool islandsAsPolygons = false;    // cut mode: a closed cutter inside a polygon also becomes one

private:
    // A polygon near the cutter, with its place in the array and its state before the cut.
    struct Tnear {
        Tgob* ob;
        std::int32_t index;
        std::int32_t state;
        bool marked;  // no piece written into it yet
    };
    // The cutter, closed exactly when its ends meet.
    struct Tshape {
        Txyvalues xy;
        bool closed;
    };
    static constexpr std::int32_t kMarked = 2;  // the state of a near polygon until its first piece

    // The polygon in which the cutter starts, for the local limit: its index, -2 for none;
    // false when several cannot be told apart.
    bool findLocal(TgobArray& g, const Txyvalues& cutter, double snap, std::int32_t& local) const;
    void collectNear(TgobArray& g, double snap);
    // The network's links broken at the cutter, and the cutter's own parts; false when the
    // cutter crosses no link.
    bool breakAtCrossings(const Tshape& cutter, TpolyXyValues& parts);
    bool noCrossing(TgobArray& g, const Tshape& cutter, bool limitToLocal, std::int32_t local);
    // Rebuilds the pieces from the network's enabled links and labels them.
    void reform(const TgobArray& g, const Tshape& cutter);
    // Deletes the disabled and coincident links, joins links at redundant nodes and makes
    // the pieces, without dangles.
    void rebuildPieces();
    // Each piece's parent (styleNumber) and whether it lies inside the cutter (dataid).
    void labelPieces(const TgobArray& g, const Tshape& cutter);
    TgobArray& pieces() { return *nl.levelPolys(0); }
    // Disables the links whose pieces on either side (none for no piece) the test names, and
    // re-forms the pieces.
    template <class Dissolve>
    void dissolve(const TgobArray& g, const Tshape& cutter, Dissolve&& test);
    // Calls visit(piece, parent) for each piece in the network's order.
    template <class Visit>
    void eachPiece(Visit&& visit);
    bool applyCut(TgobArray& g);
    bool applyModify(TgobArray& g, const Tshape& cutter, std::int32_t local);
    void applyFreeSpace(TgobArray& g, const Tshape& cutter);
    bool applyNewOrErase(TgobArray& g, const Tshape& cutter, bool limitToLocal, std::int32_t local);

    // The parent in its mark: the first piece replaces its rings, later ones are new objects.
    void writeInto(TgobArray& g, const Tgob& piece, std::int32_t parent);
    // Only the outer ring of the parent becomes the piece's.
    void replaceOuter(Tgob& parent, const Tgob& piece) const;
    void replaceRings(Tgob& parent, const Tgob& piece) const;
    int addPlain(TgobArray& g, int obType, TpolyXyView xy);
    Tnear* nearOf(std::int32_t parent);
    void clearMark(Tnear& parent);
    void recordCutParent(TgobArray& g, std::int32_t parent);

    bool cutLines(TgobArray& g, const Txyvalues& cutter);
    void cutReport();
    void newObjectsReport();
    // Gives the near polygons that kept their mark their states back and forgets them, before
    // the reports, whose handlers may change the array.
    void releaseNear();

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the cutter's bounds
    TlinksLite nl;
    TpolyIntersect pi;
    TgobArray temp;  // the near polygons, not owned
    std::vector<Tnear> near;
    TiList lines;                                             // the lines near the cutter
    std::vector<std::pair<std::int32_t, double>> cutParents;  // (parent, area before the cut)
};
