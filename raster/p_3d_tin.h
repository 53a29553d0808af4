#pragma once
// TTriangles3d, the triangulated surface: a Delaunay triangulation (Ttriangles,
// geometry/i_Geom_triangles.h) of height points with one height per node in z, planar over
// each triangle, with its contours.
//
// Nodes 0 .. dataCnt - 1 are the data points in their given order; with withContext eight
// context nodes follow, a ring one data width and height outside the data at the mid height,
// so that the surface reaches beyond the data. The bounds (minx .. maxy) and the height
// range (minz, maxz) are those of the data nodes alone; contours are traced over the
// triangles of data nodes only, heights over every triangle.
//
// getZ finds the triangle by walking from the one found last across the sides the point lies
// beyond, so that runs of nearby points cost a step or two each. A point on a side or a node
// belongs to a triangle holding it; outside every triangle the height is 0.
//
// Files are the INI form of the triangulation with a height per node (sections "nodes",
// "triangles", "edges"); they are written through a temporary file renamed over the target.
// A file without nodes or triangles (a missing or an empty section), naming a node it does not hold or holding a node
// whose position is not a finite number, is refused whole
// and the surface stays as it was; a loaded surface has dataCnt 0 and no height range, and
// so no contours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "geometry/i_Geom_triangles.h"
#include "raster/i_Geom3D.h"

class TTriangles3d : public Ttriangles {
public:
    TTriangles3d();
    ~TTriangles3d() override;

    // --- points and files ---
    // Stores the points (x, y, height), adds the context ring when withContext, triangulates
    // and sets the bounds and height range of the data.
    void setXyz(const Txyzvalues& points);
    const std::string& filename() const { return fname; }
    // Loads the file when it exists; false, with the reason in err() and nothing changed, when
    // it does not or is refused.
    bool setFilename(const std::string& name);
    // The same from a store already read.
    bool loadFromIni(TQVini& ini);
    // Writes the triangulation with its heights; false, with the reason in err(), when the
    // file could not be written (an existing file then stays as it was) or would be refused
    // on loading: a surface without nodes or triangles is not written.
    bool savetofile(const std::string& filename);
    const std::string& err() const { return ferr; }

    // --- the surface ---
    // The triangle holding (x, y), sides and nodes included; -1 outside every triangle.
    int locate(double x, double y);
    // The height on the plane of the triangle holding (x, y); 0 outside every triangle.
    double getZ(double x, double y);
    // Contour pieces at level z over the triangles of data nodes, stitched into chains; false,
    // lines untouched, for a level outside the height range, an empty range or no triangles,
    // and false with lines empty when no triangle of data nodes crosses the level.
    bool GetContour(double z, TpolyXyValues& lines);

    std::string fname;
    std::int32_t dataCnt = 0;
    std::unique_ptr<TplaneLite> p;  // the plane of the last getZ
    Txyvalues xy1;                  // the node positions triangulated: data, then context
    double minz = 0, maxz = 0;
    bool withContext = false;

private:
    // The neighbour across each side (a-b, b-c, c-a) of every triangle and each triangle's
    // turn, after any change of the triangles.
    void linkTriangles();
    // The walk from the last triangle found; -2 when it cannot decide (the caller scans).
    int walk(const xyrec& at);
    int scan(const xyrec& at) const;
    // Whether the point lies inside or on triangle t: the first side it lies beyond, else -1.
    int sideBeyond(int t, const xyrec& at, int firstSide) const;

    std::vector<std::int32_t> neighbour;  // 3 per triangle, -1 at the edge of the surface
    std::vector<std::int8_t> turn;        // per triangle: -1 clockwise, 1 anticlockwise, 0 flat
    bool convexHull = false;              // triangulated here: leaving it means outside
    int lastFound = 0;
    unsigned walkSeed = 0;
    std::string ferr;
};
