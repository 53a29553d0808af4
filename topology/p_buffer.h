#pragma once
// Buffer zones round points, lines and polygons (unit p_buffer).
//
// - TPolyOutline dissolves the boundaries that adjacent polygons of a layer share: it keeps
//   the boundary pieces no other polygon runs along (lines, each with the polygon it came
//   from in lineIds) and nests them into the outline polygons of the merged groups (results):
//   rings at even depths with their children as holes, so an island in a hole is one too.
//   It keeps the tolerance trig.equality for the length of Make, set from the layer's box.
// - The offset kernel of Tbuffer2 offsets one closed path to its right at bufwidth x cnt:
//   arcs on a fixed grid of bearings (multiples of minStep) at outward corners, clipped joins
//   at inward ones; it cuts the offsets where they cross, links the pieces end to end and keeps
//   those everywhere far enough (x tolerance) from the source chains in original.
// - Tbuffer2::execute (p_buffer_zones.cpp) builds nested zones of a whole layer into g1:
//   zone n lies at n x width from its source. Kinds (bufferType): 0 inside polygons, 1 outside
//   points, lines and polygons, 3 outside plus the merged source polygons, 4 what is left of a
//   polygon inside its zones; 2, 5 and 6 build nothing. Widths come from bufwidth or, per
//   object, from the attribute column dataField.
//
// Paths with repeated consecutive vertices are offset without those repeats (a segment of
// length 0 has no direction); minStep only takes values above 0. Every call but Make runs
// under the tolerance the caller set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_records.h"
#include "geometry/i_Geom_boxtree.h"
#include "geometry/i_Geom_intersect.h"
#include "vector/i_Dra_layer.h"

class TPolyOutline : public TqvObject {
public:
    TpolyXyValues lines;        // outline pieces, each of 2 points or more
    TiList lineIds;             // per piece, the index of its polygon in the layer
    TpolyPolyXYvalues results;  // the outline polygons: outer ring, then holes
    TiList ownerIDs;            // per piece, its outline polygon in results (-1 none); see initOwnerIds

    // Fills lines, lineIds and results from the polygons of g; empties ownerIDs.
    void Make(const TgobArray& g);
    // Fills ownerIDs: the first outline polygon with a ring that the piece's midpoint lies on.
    void initOwnerIds();

private:
    // Appends the unshared runs of polygon i's rings to pieces; tree holds the boxes, box d the
    // box of object d.
    void unsharedRuns(const TgobArray& g, const std::vector<boxrec>& boxes, const TboxTree& tree, int i,
                      TpolyXyValues& pieces) const;
    // The rings nested with their children as holes, one polygon a ring, into results: those
    // at an even depth (outlines of sources), not the gaps in holes round an island.
    void keepEvenDepths(TpolyPolyXYvalues& nested);
    double fsnap = 0;  // the tolerance of the last Make
};

class Tbuffer2 : public TqvObject {
public:
    Tbuffer2();
    ~Tbuffer2() override;
    Tbuffer2(const Tbuffer2&) = delete;
    Tbuffer2& operator=(const Tbuffer2&) = delete;

    // --- the zone driver (p_buffer_zones.cpp) ---
    // Builds NumberOfBuffers zones of g into g1 (emptied first); true when g1 holds an object.
    // False, nothing done, without g, without g1 or for an empty g.
    bool execute(TgobArray* g, int NumberOfBuffers);

    double bufwidth = 0;    // map units; per object the data width replaces it
    int bufferType = 0;
    bool mergeBuffers = false;
    bool asPolygons = false;
    std::string dataField;  // attribute column of the widths; empty for bufwidth
    TgobArray* g1 = nullptr;  // the result layer, not owned
    TpolyXyValues lines;    // the offset pieces of the last kernel call
    double snap = 1e-6;     // end-matching tolerance of the pieces

    // The arc step in radians (4 degrees after Create); a value not above 0 is refused. Sets
    // tolerance to cos(step) x 0.9999.
    double minStep() const { return fminStep; }
    void setMinStep(double value);
    double tolerance() const { return ftolerance; }

    // --- the kernel, on lines ---
    // Offset of one chain: a line (type 2) out and back, a polygon ring (6) reversed; corner mode 0.
    void makeLines(int obType, const Txyvalues& chain);
    // Offset of an object's parts by bufferType.
    void makeLines(int obType, TpolyXyView parts);
    // Appends the circle of radius bufwidth x cnt round the point.
    void makePoint(double x, double y);
    // Cuts lines where they cross, links the pieces end to end and keeps those far enough
    // from original; mode 1 and 2 then join them, mode 2 drops pieces inside po.results[k].
    void findcorners(int cornerMode);
    // (x, y) lies at least cnt x its width (x tolerance) from the chain loopcnt of original, or
    // from every chain with loopcnt -1.
    bool validcorner(double x, double y);
    static xyrec midpoint(const Txyvalues& chain);

    TpolyXyValues original;  // the chains zones are measured from
    Tdlist buffers;          // the width of each chain of original
    int cnt = 1;             // the zone being built
    int loopcnt = -1;        // the one chain of original validity is measured against, -1 all
    int k = 0;               // the outline polygon of corner mode 2
    TgobArray* fg = nullptr;  // the source layer, not owned
    std::unique_ptr<TPolyOutline> po;

private:
    struct cornerRec {
        std::int32_t n1 = 0, n2 = 0;
        double u1 = 0, u2 = 0, x = 0, y = 0;
    };

    // Offsets the closed path a into lines, then resolves the corners in the mode.
    void doLine(int cornerMode);
    // The corner at (x2, y2); returns the turn, an arc drawn when it turns outwards.
    double doarc(double x1, double y1, double x2, double y2, double x3, double y3);
    void doadd(double x, double y, bool valid);
    void breakUp();
    void clearWork();
    // Offsets of the rings of a polygon, each validated against its own ring.
    void ringOffsets(TpolyXyView rings, bool reverseRings, bool internal);
    void findCrossings(std::vector<cornerRec>& corners);
    void splitAtCorners(const std::vector<cornerRec>& corners);
    // Per line: closed, or both its ends meet ends of other lines so linked; twin lines between
    // the same two ends settled (one dropped, or both closed into a ring).
    std::vector<bool> linkedPieces();
    // chain, between the ends of other, closed with other into a ring.
    void joinInto(Txyvalues& chain, Txyvalues other) const;
    // Where more than two chains end at a point (a sliver where offsets overlap) joining stops
    // there: each open chain is closed with an open chain between the same two ends.
    void closeTwins(TpolyXyValues& chains) const;
    // The piece's midpoint lies outside the zone's sources (and, in modes 1 and 2, outside the
    // polygons the mode excludes).
    bool farEnough(const Txyvalues& line, int cornerMode);
    // original changed: its boxes are made again before the next validity test.
    void originalChanged() { fboxesMade = false; }
    void makeBoxes();

    // --- the driver's steps (p_buffer_zones.cpp) ---
    void internalZones(int zones);
    void mergedZones(int zones);
    void separateZones(int zones);
    void separateOutlineZones(int zones);
    void dataOutlineZones(int zones);
    void resolveLines(TpolyXyValues& list, const Tgob* current, int zones);
    bool readWidth(const Tgob& ob, double& width) const;
    void rawWidth(const Tgob& ob);
    double getBufwidth(const Tgob& ob);
    // The chain as it is offset by the one-chain form: a closed piece as a ring, else a line.
    void offsetPiece(const Txyvalues& piece);
    void setOriginal(TpolyXyValues chains, Tdlist widths);

    Txyvalues p, a;
    TiList vi;
    double offx = 0, offy = 0;
    double fminStep = 0, ftolerance = 0;
    int dataColumn = -1;
    TlinesIntersect li;
    std::unique_ptr<TpolyIntersect> pit;
    // The boxes of the chains of original and, for many chains, a grid of cells listing the
    // chains whose box grown by the zone distance meets each cell (made for zone gridCnt).
    std::vector<boxrec> boxes;
    bool fboxesMade = false;
    boxrec gridBox;
    double gridCell = 0;
    int gridCols = 0, gridRows = 0, gridCnt = -1;
    std::vector<std::vector<int>> gridCells;
    bool fgHasPolygons = false;  // the source layer holds a polygon
    // The boxes of the source layer's objects, box i object i's, for the tests whether a point
    // lies in a source polygon (fg->hitPoly over the candidates only).
    TboxTree sourceBoxes;
    TiList sourceCandidates;
    ThitList sourceHits;
    void indexSource();
    bool inSourcePolygon(double x, double y);
};
