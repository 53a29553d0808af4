#pragma once
// The toolbox of planar operations on chains and polygons (global lineman).
//
// World coordinates with y up. A chain's segment i runs from point i to point i + 1; a
// ring stores its closing point and no operation adds a closing segment by itself. Ring 0
// of a polygon is the outer boundary (clockwise), further rings are holes (anticlockwise);
// the signed area is positive for a clockwise ring. A position along a chain is a segment
// index plus the fraction along that segment. Points are equal within trig.equality unless
// an operation says it compares exactly.
//
// The toolbox keeps no geometry; the last operation leaves its results (xc, yc, vc, u1, u2,
// crossstatus, gx, gy, hit) for the caller to read straight after the call.
//
// The folder, unit by unit:
// - The toolbox's operations: i_Geom_crossing, i_Geom_inside (point in polygon), i_Geom_measures,
//   i_Geom_distance, i_Geom_edits (chain edits), i_Geom_selfcuts (self cuts and nesting), i_Geom_stitch
//   (stitching, cutting into pieces), i_Geom_join, i_Geom_square, i_Geom_hits; offset lines in
//   i_Geom_buffer; texts along paths in i_Geom_textpath, the one unit of geometry_gui.
// - Its helpers: i_Geom_intersect (segments and chains crossing), i_Geom_box (box tests), i_Geom_boxtree,
//   i_Geom_runs (segment pairs through monotone runs), i_Geom_extent, i_Geom_prepared, i_Geom_sinuous (smooth curves), i_Geom_cutloop, i_Geom_holes.
// - Beside it: i_Geom_clip (clipper), i_Geom_snap, i_Geom_triangles over i_Geom_delaunay and
//   i_Geom_predicates (triangulation), i_Geom_warp (control-point warps).
// - Coordinate systems: i_LL (TlatLong) with its code table i_LL_table, i_LL_definition (definition texts,
//   MapInfo clauses) and i_LL_epsg (EPSG definitions); i_LL_datum and i_LL_datum_rows (datumMan);
//   projections on i_LL_origin and i_LL_projection: i_LL_tm (the transverse Mercator family), i_LL_world
//   (world and conic), i_LL_ortho, i_LL_interrupted; i_LL_ostn and i_LL_gridref (the British grid),
//   i_LL_stateplane (US state-plane zones); i_LL_projman (projMan).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom_intersect.h"
#include "geometry/i_Geom_sinuous.h"

// One ring while rings are nested into polygons.
class Tview;
namespace plat {
class Canvas;
}

struct looprec {
    std::int32_t parent = -1;  // the ring that contains this one, -1 for none
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    double area = 0;       // signed area
    bool isIsland = false;  // a hole (CheckPolygon) or a ring with children (ParentPolys)
};

class TlineMan : public TObject {
public:
    TlineMan();
    ~TlineMan() override;
    TlineMan(const TlineMan&) = delete;
    TlineMan& operator=(const TlineMan&) = delete;

    // --- results of the last operation ---
    double& xc() { return fxc; }
    double& yc() { return fyc; }
    double& vc() { return fvc; }
    double xc() const { return fxc; }
    double yc() const { return fyc; }
    double vc() const { return fvc; }
    const Thitrec& hit() const { return fhit; }

    double fxc = 0, fyc = 0;  // the result point
    double fvc = 0;           // the result value
    double farea = 0;         // signed area found by the last inOrOnLoop
    Thitrec fhit;             // filled by the point-on-line and containment tests
    double lastx = 0, lasty = 0;
    bool fclockwise = false;  // the last signed area computed was 0 or more
    bool debug = false;       // linesCross shows diagnostic boxes
    bool assumeBounds = false;  // the caller has made the bounding-box pre-tests
    double u1 = 0, u2 = 0;      // fractions along the two segments of the last linesCross
    std::int32_t crossstatus = 0;  // status word of linesCross without a status argument
    bool snaptocorners = false;    // the point-on-line tests prefer segment ends
    double gx = 0, gy = 0;         // vector of the nearest segment of the last DistanceLessThan
    std::unique_ptr<TpolyIntersect> polyIntersect;  // the owned chain intersection finder
    std::unique_ptr<Tsinuous> curve;                // the owned smooth curve of the text-path operations

    // --- points, crossings, overlap and identity ---
    bool equal(const xyrec& a, const xyrec& b) const;
    // Status bits: 1 parallel, 2 collinear, 4/8 an end of segment 2 strictly inside
    // segment 1, 16/32 an end of segment 1 strictly inside segment 2, 64/128 a crossing
    // strictly inside segment 1/2; 256, 512, 1024, 2048 (assigned alone) ends exactly equal:
    // first-first, first-second, second-first, second-second.
    bool linesCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    std::int32_t& status);
    bool linesCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    bool linesCross(const xyrec& p1, const xyrec& p2, const xyrec& p3, const xyrec& p4);
    bool linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy);
    // Against the chain's segments first to last - 1.
    bool linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy, int first, int last);
    bool linescross(double x1, double y1, double x2, double y2, const Txyvalues& xy, int first, int last,
                    bool wantClosest);
    bool linescross(const Txyvalues& a, const Txyvalues& b);
    // Every crossing as ascending positions along a (ca) and along b (cb).
    bool linescross(const Txyvalues& a, const Txyvalues& b, Tdlist& ca, Tdlist& cb);
    void getCut(const Txyvalues& xy, double u, double& x, double& y) const;
    // 0 apart, 1 a inside b, 2 crossing, 3 b inside a.
    int Overlap(const Txyvalues& a, const Txyvalues& b);
    int Overlap(const Txyvalues& a, TpolyXyView b);
    int Overlap(TpolyXyView a, TpolyXyView b);
    bool identical(const Txyvalues& a, const Txyvalues& b) const;
    bool identical(TpolyXyView a, TpolyXyView b) const;

    // --- distances and points on lines; 2147483647 stands for no distance found ---
    static constexpr double noDistance = 2147483647;
    double DistanceToInfiniteLine(double x, double y, double x1, double y1, double x2, double y2, double& u,
                                  double& xc, double& yc, bool& rightofline) const;
    double DistanceToInfiniteLine(double x, double y, double x1, double y1, double x2, double y2, double& u,
                                  double& xc, double& yc) const;
    double DistanceToInfiniteLine(double x, double y, double z, double x1, double y1, double z1, double x2,
                                  double y2, double z2, double& u, double& xc, double& yc, double& zc) const;
    double DistanceTo(double x, double y, double x1, double y1, double x2, double y2, double& u, double& xc,
                      double& yc) const;
    double DistanceTo(double x, double y, const Txyvalues& xy, double& u, double& xc, double& yc);
    double DistanceTo(double x, double y, const Txyvalues& xy);
    double DistanceTo(double x, double y, TpolyXyView xy, int& loopIndex, double& u, double& xc,
                      double& yc);
    double DistanceTo(double x, double y, TpolyXyView xy);
    double DistanceTo(const Txyvalues& a, const Txyvalues& b, double& ua, double& xa, double& ya, double& ub,
                      double& xb, double& yb);
    double DistanceTo(TpolyXyView a, TpolyXyView b, int& loopa, double& ua, double& xa,
                      double& ya, int& loopb, double& ub, double& xb, double& yb);
    bool DistanceLessThan(double x, double y, const Txyvalues& xy, double& u, double& xc, double& yc, double& d);
    bool DistanceLessThan(double x, double y, TpolyXyView xy, int& loop, double& u, double& xc,
                          double& yc, double& d);
    bool DistanceLessThan(double x, double y, const Txyvalues& xy, double d) const;
    bool DistanceLessThan(double x, double y, TpolyXyView xy, double d) const;
    bool DistanceLessThan(const Txyvalues& a, const Txyvalues& b, double& ua, double& xa, double& ya, double& ub,
                          double& xb, double& yb, double& d);
    bool DistanceLessThan(const Txyvalues& a, const Txyvalues& b, double d);
    bool DistanceLessThan(const Txyvalues& a, TpolyXyView b, double d);
    bool DistanceLessThan(TpolyXyView a, TpolyXyView b, int& loopa, double& ua, double& xa,
                          double& ya, int& loopb, double& ub, double& xb, double& yb, double& d);
    bool PointOnLine(double x, double y, double x1, double y1, double x2, double y2, double snap, double& u);
    bool PointOnLine(double x, double y, double x1, double y1, double x2, double y2, double& u);
    bool PointOnLine(double x, double y, double snap, const Txyvalues& xy, int& vertex, double& u, bool findfirst);
    bool PointOnLine(double x, double y, double snap, const Txyvalues& xy, int& vertex, double& u);
    bool PointOnLine(double x, double y, const Txyvalues& xy, int& vertex, double& u);
    // Every hit as (segment, fraction, distance); closest indexes the nearest.
    bool PointOnLine(double x, double y, double snap, const Txyvalues& xy, Txyzvalues& vud, int& closest);
    bool PointOnLine(double x, double y, double snap, TpolyXyView xy);
    bool PointOnVertex(double x, double y, double& snap, const Txyvalues& xy, int& vertex) const;

    // --- measures ---
    double linelength(const Txyvalues& xy) const;
    double linelength(const Txyvalues& xy, double startU, double endU) const;
    double linelength(const Tpoints& xy) const;
    double linelength(TpolyXyView xy) const;
    double area(const Txyvalues& xy);
    // With one more segment from the last point to (lastx, lasty).
    double area(const Txyvalues& xy, double lastx, double lasty);
    double area(const Tpoints& xy);
    double area(TpolyXyView xy);
    // An empty chain leaves the values as passed.
    void bounds(double& x1, double& y1, double& x2, double& y2, const Txyvalues& xy) const;
    void bounds(double& x1, double& y1, double& x2, double& y2, TpolyXyView xy) const;
    void bounds(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, const Tpoints& xy) const;
    bool seedPoint(double& x, double& y, const Txyvalues& xy) const;
    bool seedPoint(double& x, double& y, TpolyXyView xy) const;
    bool seedPoint(double& x, double& y, TpolyXyView xy, bool irregular) const;
    bool seedPointForY(double& x, double y, double x1, double x2, TpolyXyView xy, bool irregular) const;
    // Returns the unsigned area.
    double Centroid(const Txyvalues& xy, double& x, double& y);
    void Centroid(TpolyXyView xy, double& x, double& y);
    double psuedoWidth(double x1, double y1, double x2, double y2, const Txyvalues& loop);
    double psuedoWidth(const Txyvalues& loop);
    double aspectRatio(const Txyvalues& xy) const;
    void boundingCircle(const Txyvalues& xy, double& xc, double& yc, double& r) const;
    double plumpness(const Txyvalues& xy);
    // (dx, dy) is the unit direction of the segment the point lies on; vc and u1 its position.
    void LinePercentPoint(double& x, double& y, double& dx, double& dy, const Txyvalues& xy, double percent);
    void LinePercentPoint(double& x, double& y, const Txyvalues& xy, double percent);
    void LinePercentPoint(double& u, const Txyvalues& xy, double percent);
    void LinePercentPoint(std::int32_t& x, std::int32_t& y, double& dx, double& dy, const Tpoints& xy,
                          double percent);
    void LinePercentPoint(std::int32_t& x, std::int32_t& y, const Tpoints& xy, double percent);
    void lineFromEnd(std::int32_t& x, std::int32_t& y, double& dx, double& dy, const Tpoints& xy, double distance,
                     bool fromStart);
    void LineMidPoint(double& x, double& y, const Txyvalues& xy);
    void LineMidPoint(std::int32_t& x, std::int32_t& y, const Tpoints& xy);

    // --- point in ring and polygon; the plain tests are exact, boundary outside ---
    bool inLoop(double x, double y, const Txyvalues& xy) const;
    bool inLoop(std::int32_t x, std::int32_t y, const Tpoints& xy) const;
    // Hit types: 1 inside, 2 on a segment, 6 on a vertex, 14 on vertex 0, 22 on the last
    // vertex of an open chain, 32 near a one-point chain; on a closed ring 1 is added to a
    // boundary hit when the crossings counted before it were odd.
    bool inOrOnLoop(double x, double y, double snap, const Txyvalues& xy);
    int inWhichLoop(double x, double y, TpolyXyView xy);
    int inOrOnWhichLoop(double x, double y, double snap, TpolyXyView xy);
    int inHole(double x, double y, TpolyXyView xy) const;
    int closestToWhichLoop(double x, double y, TpolyXyView xy);
    bool inLoops(double x, double y, TpolyXyView xy);
    bool inPolygon(double x, double y, TpolyXyView xy);
    bool inPolygon(double x, double y, TpolyXyView xy, double minx, double miny, double maxx, double maxy);
    int inPolygon(double x, double y, const TpolyPolyXYvalues& xy);
    bool inOrOnPolygon(double x, double y, double snap, TpolyXyView xy);

    // --- chain edits ---
    bool closed(const Txyvalues& xy, double snap) const;
    bool closed(const Txyvalues& xy) const;
    bool acute(const Txyvalues& xy) const;
    void closeLoop(Txyvalues& xy) const;
    void shorten(Txyvalues& xy, int shortenby) const;
    void shorten(Txyvalues& xy, int vertex, double u) const;
    void truncate(Txyvalues& xy, double u) const;
    void truncate(Txyvalues& xy, int vertex, double u) const;
    void truncate(Txyvalues& xy, int vertex1, double u1, int vertex2, double u2) const;
    bool extract(Txyvalues& xy, const Txyvalues& source, int vertex1, double u1, int vertex2, double u2) const;
    bool extract(Txyvalues& xy, const Txyvalues& source, double u1, double u2) const;
    void splitChain(Txyvalues& a, Txyvalues& b, int vertex) const;
    bool splitChain(Txyvalues& a, Txyvalues& b, int vertex, double u) const;
    bool splitchain(const Txyvalues& a, TpolyXyValues& b, const Tdlist& u) const;
    // The cut points are the records' (x, y), their positions the z values.
    bool splitchain(const Txyvalues& a, TpolyXyValues& b, const Txyzvalues& xyu) const;
    void prePend(Txyvalues& a, const Txyvalues& b, bool reverse) const;
    void shift(TpolyXyValues& xy, double dx, double dy) const;
    void stretch(TpolyXyValues& xy, double x0, double y0, double fx, double fy) const;
    // rotation in degrees: fx along the x axis turned clockwise by it, fy across.
    void stretch(TpolyXyValues& xy, double x0, double y0, double fx, double fy, double rotation) const;
    // Positive angles turn clockwise.
    void rotate(TpolyXyValues& xy, double x0, double y0, double radians) const;
    void eliminateDuplicates(Txyvalues& xy) const;
    void eliminateSpikes(Txyvalues& xy) const;
    void eliminateSpikes(Txyvalues& xy, double minangle) const;
    bool removeShortSegments(Txyvalues& xy, double minlength) const;
    bool resample(Txyvalues& xy, double maxgap, int minsteps) const;
    void resample(Txyvalues& xy, double maxgap) const;
    void resample(Tpoints& xy, double maxgap) const;
    void resampleWithoutloss(Txyvalues& xy, double maxgap) const;
    void snapOrdinates(TpolyXyValues& xy, double snap) const;

    // --- self cuts, ring orientation and nesting ---
    // Does the chain cross itself; a closed chain's first and last segments may meet.
    bool selfCuts(const Txyvalues& xy);
    // Would the straight link between the two vertices cross the rest of the chain.
    bool selfCuts(const Txyvalues& xy, int vertex1, int vertex2);
    // The same within ring loop, plus that ring's segment at vertex1 (below 0: its last)
    // against every other ring.
    bool selfCuts(TpolyXyView xy, int loop, int vertex1, int vertex2);
    // Does any ring cross itself or another ring.
    bool selfCuts(TpolyXyView xy);
    // Every position where the chain crosses itself, ascending, repeats kept.
    bool selfcuts(const Txyvalues& xy, Tdlist& u);
    // Every position where different rings cross each other, one ascending list per ring.
    bool selfcuts(TpolyXyView xy, TpolyDlist& u);
    // The points at the ascending positions u become vertices.
    void applySelfCuts(Txyvalues& xy, const Tdlist& u);
    // Walks a self-crossing chain and peels off the loops it closes; pxy[0] keeps the rest.
    bool splitIntoLoops(const Txyvalues& xy, TpolyXyValues& pxy);
    // Ring 0 clockwise, the others anticlockwise.
    void CheckClockwise(TpolyXyValues& xy);
    // The largest ring first, then as CheckClockwise.
    void CheckClockwiseAndOrder(TpolyXyValues& xy);
    // Closes the rings, drops empty ones, and orders them: each outer ring (clockwise, the
    // largest first) followed by its holes (anticlockwise).
    void CheckPolygon(TpolyXyValues& xy);
    // Groups rings into polygons by nesting. With saveInnerIslands a ring without children
    // inside another is also a polygon of its own.
    void ParentPolys(TpolyXyView xy, TpolyPolyXYvalues& polys, bool saveInnerIslands);
    void ParentPolys(TpolyXyView xy, TpolyPolyXYvalues& polys);

    // --- stitching and cutting regions into pieces ---
    // Joins chains end to end where exactly one other chain meets an end (an end that two or
    // more others meet is a junction and never joined through), extending a chain at its
    // start first, and closes chains whose ends meet. Ends meet when they differ by less
    // than snap in x and in y (trig.equality in the first form). The list keeps the chains
    // that still have points, in their order; a list of fewer than two is left alone.
    void StitchLines(TpolyXyValues& lines);
    void StitchLines(TpolyXyValues& lines, double snap);
    // The same, but never at an end lying within snap of the box's border.
    void StitchLines(TpolyXyValues& lines, double minx, double miny, double maxx, double maxy, double snap);
    // Only at ends lying within snap of the vertical line at x (horizontal line at y).
    void StitchLinesOnXedge(TpolyXyValues& lines, double x, double snap);
    void StitchLinesOnYedge(TpolyXyValues& lines, double y, double snap);
    // The pieces into which the chains cut a region: each open chain whose first segment's
    // midpoint lies in a piece cuts that piece (its ends on the piece's boundary); closed
    // chains become further pieces. Every piece is a polygon of its own, and a piece inside
    // another is also that one's hole.
    // The box (x1, y1)-(x2, y2); its ring runs (x1, y1), (x1, y2), (x2, y2), (x2, y1).
    void MakeManifold(double x1, double y1, double x2, double y2, TpolyXyView chains,
                      TpolyPolyXYvalues& results);
    // The ellipse of ellipseSteps (3 or more) sides from the top clockwise; fewer sides give
    // no pieces.
    void MakeManifold(double centrex, double centreY, double xRadius, double yRadius, int ellipseSteps,
                      TpolyXyView chains, TpolyPolyXYvalues& results);
    // The region inside the closed ring edge.
    void MakeManifold(const Txyvalues& edge, TpolyXyView chains, TpolyPolyXYvalues& results);
    // A polygon with holes; a closed chain becomes a hole of the first piece holding its first
    // point (orientation kept), an open chain splits the first piece holding its first
    // segment's midpoint.
    void MakeManifold(TpolyXyView poly, TpolyXyView chains, TpolyPolyXYvalues& results);

    // --- shared segments and joining ---
    // Segments are shared when they join the same two points in opposite directions. Lists of
    // shared segments hold segment indexes; the polygon forms pair them as (ring, segment).

    // Pairs of segments of one chain that run back over each other, two by two in links
    // (consecutive segments are never paired); each pair is snapped to identical points.
    bool SelfAdjacent(Txyvalues& xy, TiList& links) const;
    // One list per ring.
    bool SelfAdjacent(TpolyXyValues& xy, TpolyIlist& links) const;
    bool Adjacent(const Txyvalues& a, const Txyvalues& b) const;
    // Segment linksA[k] of a is shared with segment linksB[k] of b. checkBounds skips chains
    // whose extents, grown by trig.equality, do not meet.
    bool Adjacent(const Txyvalues& a, const Txyvalues& b, TiList& linksA, TiList& linksB, bool checkBounds) const;
    bool Adjacent(TpolyXyView a, TpolyXyView b, Tpoints& linksA, Tpoints& linksB,
                  bool checkBounds) const;
    bool Adjacent(TpolyXyView a, TpolyXyView b) const;
    // Merges ring b into ring a across their shared segments; a becomes empty when all of its
    // segments are shared. False, with a unchanged, when they share none.
    bool Join(Txyvalues& a, const Txyvalues& b, bool checkbounds);
    // Merges the rings of b into the rings of a, each ring of b into one ring of a; rings of b
    // that join nothing are added to a (for a pair of single rings only with allowseparated).
    // With checkbounds and without allowseparated, polygons whose extents do not meet are left
    // apart. True when a ring joined, and always with allowseparated.
    bool Join(TpolyXyValues& a, TpolyXyView b, bool checkbounds, bool allowseparated);
    // The pieces left of a when the segments it runs over twice are removed, stitched end to
    // end; a's pairs are snapped together. False, with xy untouched, when there are none.
    bool SelfJoin(Txyvalues& a, TpolyXyValues& xy);
    // The same for the shared segments in list.
    void SelfJoin(const Txyvalues& a, TpolyXyValues& xy, const TiList& list);
    // Rings without pairs are kept as they are; false, with xy empty, when no ring has a pair.
    bool SelfJoin(TpolyXyView a, TpolyXyValues& xy);

    // --- squaring, text paths and hit tests ---
    // Bearings are radians clockwise from +y. Object types: 1 point, 2 line, 6 polygon,
    // 20 text; 101 counts as a polygon in every hit test but the line hit.

    // A ring of 2 to 9 points whose turns, scored 2 above 178 degrees and 1 above 175,
    // add up to more than 1.
    bool isSliver(const Txyvalues& xy) const;
    // The length-weighted mean side bearing, each folded to within pi/4 of the first side's.
    double findPolyAxis(const Txyvalues& xy) const;
    // The same, turned by pi/2 when the outline is wider across that axis than along it.
    double findLongPolyAxis(const Txyvalues& xy) const;
    // Turns the sides of every closed ring to two perpendicular directions and drops the
    // corners that end nearly straight.
    void MakeSquare(TpolyXyValues& xy) const;
    // Removes inner vertices that turn by less than minangle degrees until none does.
    void straighten(Txyvalues& xy, double minangle) const;
    // Leaves the outline of value as the canvas's current path: TextHeight is the capital
    // height in pixels, set at the first point of a turned by rotation (radians clockwise on
    // screen; the direction of a's first two points when it has more), or with hJustify
    // 1000 and more along the world chain original. maxgap is a percentage of the height.
    void GetTextPath(plat::Canvas& canvas, const std::string& fontname, const Tpoints& a, int TextHeight,
                     int hJustify, int vJustify, double rotation, const std::string& value, const Tview& view,
                     double maxgap, const Txyvalues& original);
    // The world box of the text of world capital height TextHeight placed at xy; left as
    // passed when the text has no outline or the height is not positive.
    void GetTextBounds(const std::string& fontname, double TextHeight, int hJustify, int vJustify, double rotation,
                       const std::string& value, double maxgap, const Txyvalues& xy, double& x1, double& y1,
                       double& x2, double& y2);
    // The chain within snap of (x, y); fills hit with hittype 2 (+4 at a vertex, +8 the
    // first, +16 the last) and leaves snaptocorners on.
    bool PointHit(const Txyvalues& xy, double x, double y, double snap);
    // Hits of an object of type obtype with bounds minx..maxy; they fill hit, lastx and
    // lasty. Edges hit before insides. Except for the point hit, minx = maxx skips the
    // bounds test.
    bool PointHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy, double x,
                  double y, double snap);
    bool CircleHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy, double x,
                   double y, double radius);
    // The box (x1, y1)-(x2, y2), its minimum corner first.
    bool BoxHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy, double x1,
                double y1, double x2, double y2);
    bool PolyHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                 TpolyXyView poly);
    bool LineHit(TpolyXyView xy, int obtype, double minx, double miny, double maxx, double maxy,
                 const Txyvalues& linexy, double snap);

private:
    // Where stitching may join ends: anywhere, away from a box's border, on a vertical or on
    // a horizontal edge line.
    enum class StitchMode { plain, box, xEdge, yEdge };
    void doStitchLines(TpolyXyValues& lines, double minx, double miny, double maxx, double maxy, double snap,
                       StitchMode mode);
    // a and b merged across their shared segments, the largest ring first; empty when all of
    // a is shared. False when they share none or cutting failed.
    bool joinedRings(const Txyvalues& a, const Txyvalues& b, bool checkbounds, TpolyXyValues& rings);
    bool splitAt(const Txyvalues& a, TpolyXyValues& b, const Txyzvalues& cuts, bool exactCuts) const;
    // Hit tests: the query place and a cleared record; the record of a hit of the object.
    void startHit(double x, double y);
    bool hitFound(TpolyXyView xy, int obtype);
    // A point object hit at p; setPlace also sets ring and vertex 0.
    bool pointObjectHit(const xyrec& p, bool setPlace);
    // (x, y) inside the polygon; the hit then lies at (hitx, hity).
    bool insideHit(double x, double y, double hitx, double hity, TpolyXyView xy);
    // The object within snap of (x, y), edges before the inside.
    bool nearHit(TpolyXyView xy, int obtype, double x, double y, double snap);
    // The characters of a text along the world chain original, h pixels tall with the
    // baseline y below each curve point, w the whole text's width.
    void curveTextPath(plat::Canvas& canvas, const std::u32string& characters, int hJustify, int w, int y,
                       double h, const Tview& view, double maxgap, const Txyvalues& original);
};

// Created by the main window at start-up (or by the first triangulation).
extern TlineMan* lineman;
// The toolbox global, made here when the program has not made it yet.
TlineMan& sharedToolbox();
