#pragma once
// Rubber sheeting by triangles (TtriFix): control points, each an old and a new position,
// triangulated by their new positions; a drawing's vertices carried from the triangle of
// old positions that holds them to the same relative place in its new positions, so that
// moving a control point bends the drawing locally and continuously and what lies outside
// every triangle stays. Control points are kept in .csv files (old x, old y, new x, new y) or
// .QVtri files (the triangulation, then the section "old nodes").
//
// Rules:
// - axy holds one old position per node of tri, at the same index, always: a node is never
//   lost by a triangulation that fails (fewer than three nodes, all on one line: no
//   triangles), and a control file line whose new position repeats an earlier one is left out.
// - Adding a control point moves nothing at its place: its old position is where the current
//   triangles carry its new one back to.
// - Writing goes through a temporary file; a file of another type is neither read nor written.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom_triangles.h"

class TgobArray;
class Tgob;

// A box in map units, its edges inside.
struct TtriBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool holds(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class TtriFix {
public:
    void clear();
    // The node at (x, y) (new position): an existing one unchanged, else a new one.
    int add(double x, double y);
    // The first node whose new position lies within snap of (x, y) in x and y; -1 when none.
    int find(double x, double y, double snap) const;
    // Nothing out of range; the rest re-triangulated.
    void Delete(int index);
    // The new positions triangulated again (after nodes added with supress set); with fewer
    // than three nodes, or all on one line, no triangles and every node kept.
    void retriangulate();
    // After node nodeindex moved: the vertices of g1 (the copy of g0's objects) near the view
    // and in the triangles around the node follow them. The boxes of g0's objects are taken
    // as current: an object whose box misses the triangles is not looked into.
    void update(const Tview& view, const TgobArray& g0, TgobArray& g1, int nodeindex);
    // The box of the old positions of the triangles round the node (its own old position alone
    // when none uses it; empty out of range): only vertices inside it move with the node.
    TtriBox oldBoxAround(int node) const;
    // Whether the object's box meets the box, edges touching.
    static bool meets(const Tgob& g, const TtriBox& box);
    // Every vertex of g1 from g0's through the old triangle that holds it.
    void update(const TgobArray& g0, TgobArray& g1);
    // By the name's type: .csv or .QVtri; false for another type or a failed write.
    bool savetofile(const std::string& filename) const;
    // Without append, cleared first (a .QVtri file then is the triangulation as stored); with
    // it, the file's control points join and all are triangulated again. False for another
    // type, an unreadable file or a .QVtri file that does not match itself (reported).
    bool loadfromfile(const std::string& filename, bool append);
    // Cleared, then every line of the .csv files whose old position lies in the box.
    void loadfromfiles(const std::vector<std::string>& files, const TtriBox& box);
    void loadfromfiles(const std::string& dir, const TtriBox& box);
    // The lines of the .csv files whose old position lies in the box, unchanged, into target.
    static bool MakeExtract(const std::vector<std::string>& sources, const std::string& target, const TtriBox& box);

    bool supress = false;  // while set, adding a node does not re-triangulate
    Ttriangles tri;        // its nodes are the new positions
    Txyvalues axy;         // the old positions
    int current = -1;      // the highlighted node

private:
    // Appends a control point unless its new position is taken already.
    void addPair(const xyrec& old, const xyrec& now);
    void readCsv(const std::string& filename, const TtriBox* box);
    bool readTri(const std::string& filename);
    // p carried from triangle S to triangle T by its barycentric coordinates.
    static xyrec TriangleTranslate(const xyrec& p, const xyrec& s1, const xyrec& s2, const xyrec& s3, const xyrec& t1,
                                   const xyrec& t2, const xyrec& t3);
    // New position to old, through the first triangle holding it strictly inside.
    xyrec getxy(const xyrec& p);
    xyrec getNewXY(const xyrec& p, int triangle);
    bool inOldTriangle(const xyrec& p, int triangle) const;
    // The old triangles by the grid cells their boxes meet, each cell's list in index order:
    // the first of a cell's list that holds a point is the first triangle that holds it.
    struct Tcells {
        double x1 = 0, y1 = 0, size = 1;
        int columns = 0, rows = 0;
        std::vector<std::vector<int>> lists;
    };
    Tcells oldTriangleCells() const;
    int oldTriangleOf(const xyrec& p, const Tcells& cells) const;
    void carry(const TgobArray& g0, TgobArray& g1, int object, const Tcells& cells, const TiList* around,
               const TtriBox& aroundBox);
};
