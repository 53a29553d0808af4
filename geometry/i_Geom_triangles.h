#pragma once
// Triangulations of nodes in the plane: Delaunay triangulation of any set of nodes, or the
// regular triangulation of a grid; edges, the outer perimeter, queries, interpolation
// weights, and the INI form (sections "nodes", "triangles" and "edges").
//
// A point lies right of the directed line from P to Q when
// (y - Py)(Qx - Px) - (x - Px)(Qy - Py) < 0; a triangle is clockwise when its third corner
// lies right of the line from its first corner to its second.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

// One triangle of a triangulation.
struct TriRec {
    std::uint32_t a = 0, b = 0, c = 0;   // node indexes
    double Cx = 0, Cy = 0, Cradius = 0;  // circumcircle
    std::int32_t tag = 0;                // free for callers
};

// One edge: the nodes in the direction first met.
struct edgeRec {
    std::uint32_t a = 0, b = 0;
    double data = 0;         // free for callers
    std::uint8_t flags = 0;  // 1 a boundary edge; 3 shared by two triangles
};

// One triangle with values at its corners.
class Ttriangle : public TObject {
public:
    std::int32_t fclock = 0;        // orientation once known: 1 anticlockwise, 2 clockwise
    double da = 0, db = 0, dc = 0;  // distances from the last point weighed to the corners
    double ka = 0, kb = 0, kc = 0;  // their inverse squares
    double xa = 0, ya = 0, xb = 0, yb = 0, xc = 0, yc = 0;
    double va = 0, vb = 0, vc = 0;  // values at the corners
    double Cx = 0, Cy = 0, Cradius = 0;

    // Computed once; later changes of the corners do not change it.
    bool getclock();
    bool clockwise() { return getclock(); }
    // Clockwise: strictly right of the three sides; anticlockwise: right of none of them.
    bool PointInTriangle(double x, double y);
    // The inverse-distance-squared mean of the corner values; a corner's own value on it.
    double weightedValue(double x, double y);
    // False for corners on one line, the circle then unchanged.
    bool findcircumcircle();
    // Maps (inx, iny) of this triangle to the triangle (x1, y1), (x2, y2), (x3, y3): onto the
    // matching corner or side, else by where the lines from two corners through the point
    // meet the opposite sides. The outputs stay unchanged when those lines are parallel.
    void TriangleTranslate(double& x, double& y, double inx, double iny, double x1, double y1, double x2, double y2,
                           double x3, double y3);
};

class TdelaunayMesh;

class Ttriangles : public TObject {
public:
    // Creates the shared toolbox lineman when it does not exist yet.
    Ttriangles();
    ~Ttriangles() override;
    Ttriangles(const Ttriangles&) = delete;
    Ttriangles& operator=(const Ttriangles&) = delete;

    Ttriangle t;                      // work triangle for circumcircles
    std::int32_t cols = 0, rows = 0;  // grid size after LoadGrid
    // Start from the rectangle (sx1, sy1)-(sx2, sy2), whose corners become nodes 0 to 3 and
    // its two halves the first triangles, instead of from three of the nodes.
    bool userectangle = false;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    bool isgrid = false;  // the triangles come from LoadGrid
    std::function<void(int percent)> onPercent;
    Txyvalues fxy;  // the nodes
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    double u = 0;  // fraction along the edge found by the last closestEdge
    std::vector<TriRec> tri;
    std::vector<edgeRec> edge;
    Txyvalues perimeter;         // the outer boundary, closed
    TiList perimeterI;           // the same as node indexes
    bool checkClockwise = true;  // trace the perimeter (setXY makes every triangle clockwise)
    double minProximity = 0;     // nodes nearer than this to a node of lower index are left out
    Tdlist angles;               // bearings of the last ordered junction
    Tdlist z;                    // a value per node, from LoadFromIni

    void clear();
    int getcount() const { return static_cast<int>(tri.size()); }
    int count() const { return getcount(); }
    TriRec gettri(int index) const { return tri[index]; }
    TriRec item(int index) const { return gettri(index); }
    const Txyvalues& xy() const { return fxy; }

    // Delaunay triangulation of the nodes over their whole hull, then edges and perimeter.
    // A node equal to an earlier one, or without finite coordinates, is left out. Fewer than
    // three distinct nodes, or nodes all on one line, clear the object and say so in the
    // error box.
    void setXY(const Txyvalues& value);
    void rectangularBounds(double x1, double y1, double x2, double y2);
    // rows rows of cols nodes each, in row order; nothing happens with fewer than 4 nodes or
    // fewer nodes than the grid needs.
    void LoadGrid(const Txyvalues& xy, std::int32_t cols, std::int32_t rows);
    void LoadGrid(std::int32_t cols, std::int32_t rows);
    // Appends a triangle with its circumcircle; the result is its index.
    int addTri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // The triangle's circle from its nodes; nodes on one line keep the previous circle.
    void updateCircumcircle(int i);

    // --- junctions: the nodes, edges and triangles at a node ---
    TiList getJunction(int index) const;
    // Sorted by bearing atan2(dx, dy), ascending; the bearings go to angles.
    TiList getOrderedJunction(int index);
    TiList getJunctionEdges(int index) const;
    TiList getJunctionTriangles(int index) const;

    // --- look-ups: -1 when none ---
    int findEdge(std::uint32_t a, std::uint32_t b, bool& goingforward) const;
    int findTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;
    void getEdge(int index, double& x1, double& y1, double& x2, double& y2) const;
    bool EdgeOfGroup(int index) const;  // a boundary edge
    // Strictly right of the triangle's three sides.
    bool PointInTriangle(int index, double x, double y) const;
    int InTriangle(double x, double y) const;
    int InOrOnTriangle(double x, double y) const;
    // With checkClockwise, an anticlockwise triangle's sides are taken in reverse.
    int InOrOnTriangle(double x, double y, bool checkClockwise) const;
    // 0 when there are no nodes.
    int closestNode(double x, double y) const;
    // The first node with exactly these coordinates, else a new one.
    int addNode(double x, double y);
    // The nearest point (xc, yc) on the nearest edge, its fraction in u; 0 when no edges.
    int closestEdge(double x, double y, double& xc, double& yc);
    // Nodes and weights for interpolating at (x, y): the corners of the triangle holding it,
    // else the nearest node and perhaps an edge from it; unnamed nodes are 1 with weight 0.
    // False, with all weights 0, when there are no nodes.
    bool getWeights(double x, double y, std::int32_t& a, std::int32_t& b, std::int32_t& c, double& wa, double& wb,
                    double& wc) const;

    // --- removing edges ---
    // Removes every triangle that uses both ends of the edge, then the edge.
    void invalidateEdge(int index);
    // Removes the edges whose midpoint lies outside the polygon, keeping those that are sides
    // of its rings.
    void invalidateEdgesOutside(TpolyXyView polygon);

    // --- INI form ---
    void LoadFromIni(TQVini& ini);
    void SaveToIni(TQVini& ini);
    void SaveToIni(TQVini& ini, bool withZ);
    void SaveToList(TStringList& list) const;

private:
    void report(int percent);
    // The circle through a, b and c into r; corners on one line leave it.
    void setCircle(TriRec& r, const xyrec& a, const xyrec& b, const xyrec& c);
    void setExtent();
    // The triangulation of the nodes from first on; empty text on success, else the reason.
    std::string triangulate(std::size_t first);
    // Edges in the order the triangles meet them, the mesh telling which triangle shares each.
    void buildEdges(const TdelaunayMesh& mesh, const std::vector<std::int32_t>& triangleOf);
    void tracePerimeter();
    std::string nodeText(int index, bool withZ) const;
    std::string triangleText(int index) const;
    std::string edgeText(int index) const;

    int reported = -1;
};
