#pragma once
// Tgrid, the regular height grid: cols x rows values at points, value (col, row) standing at
// (minx + col x cellsize, miny + row x cellsize), row 0 at the southern edge, the same
// spacing along x and y; -999 marks a missing height.
//
// Heights anywhere in the extent come from the smooth surface of TgridGeom (i_Geom3D) over
// the values, fetched by fetchZ: inside the grid the stored value; one step outside either
// a value of the neighbouring grid its handlers supply (when onNeedNgrid is set) or the
// straight continuation of the values at the edge. The tangent plane, slope and bearing are
// those of that surface; contours at a level are traced over two triangles a cell and
// joined with the toolbox's StitchLines (geometry/i_Geom.h).
//
// Limits: a grid holds at most maxCells values; a sized grid that would hold more is
// refused by setSize with the reason in err(). A contour is traced over at most
// maxContourCells cells or sub-cells, and a lattice is divided at most maxResolution times
// a cell; larger requests are refused.
//
// The values of a grid of a huge page or more come fresh from the system in huge pages
// (platform/large_block.h), so that a large grid's first touch costs few faults.
//
// The readers and the writer of the terrain files (p_3d_files) are subclasses. Neighbour
// grids are the callers' and never freed here.
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "platform/large_block.h"
#include "raster/i_Geom3D.h"

// Blocks of a huge page or more as large blocks, smaller ones from the heap.
template <class T>
struct TgridAllocator {
    using value_type = T;
    TgridAllocator() = default;
    template <class U>
    TgridAllocator(const TgridAllocator<U>&) {}
    static bool large(std::size_t n) { return n * sizeof(T) >= plat::kHugePage; }
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(large(n) ? plat::mapLargeBlock(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) {
        if (large(n))
            plat::freeLargeBlock(block, n * sizeof(T));
        else
            ::operator delete(block);
    }
    friend bool operator==(const TgridAllocator&, const TgridAllocator&) { return true; }
};

class Tgrid : public TqvObject {
public:
    static constexpr std::uint64_t maxCells = std::uint64_t(1) << 28;
    static constexpr std::uint64_t maxContourCells = std::uint64_t(1) << 27;
    static constexpr int maxResolution = 64;
    static constexpr double kStartMinZ = 2147483647, kStartMaxZ = -2147483647;

    // An empty grid: no cells, extent 0.
    Tgrid();
    // A grid of cols x rows values, each 0 until set (none when the size is refused).
    Tgrid(std::uint32_t cols, std::uint32_t rows, double minx, double miny, double cellsize);
    ~Tgrid() override;
    Tgrid(const Tgrid&) = delete;
    Tgrid& operator=(const Tgrid&) = delete;

    std::uint32_t cols() const { return fcols; }
    std::uint32_t rows() const { return frows; }
    double minx() const { return fminx; }
    double miny() const { return fminy; }
    double maxx() const { return fmaxx; }
    double maxy() const { return fmaxy; }
    void setMaxx(double value) { fmaxx = value; }
    void setMaxy(double value) { fmaxy = value; }
    double minz() const { return fminz; }
    double maxz() const { return fmaxz; }
    double cellsize() const { return fstep; }

    // The stored value; an index past the grid (or negative) reads the last column or row;
    // nullvalue for a grid without cells.
    double getItem(std::int64_t col, std::int64_t row) const;
    // Stores the value unless the index lies outside; keeps the z range and hasnulls.
    void setItem(std::int64_t col, std::int64_t row, double value);
    // Stores cols() values as row `row` (none when it lies outside), as setItem each.
    void setRow(std::int64_t row, const double* values);
    // The z range again from every stored value.
    void updateMinMax();

    // The value the smooth surface asks for at a lattice position up to one step outside.
    double fetchZ(std::int32_t col, std::int32_t row);

    // The smooth height at fractional grid coordinates.
    double CurvedZ(double col, double row);
    // The smooth heights at n of them, each as CurvedZ gives it.
    void CurvedZs(const double* cols, const double* rows, std::size_t n, double* heights);
    // The smooth height at (x, y); false outside the extent (edges inside), z then untouched.
    bool GetZ(double x, double y, double& z);
    // The same with the slope and bearing of the surface there, in radians.
    bool GetZ(double x, double y, double& z, double& slope, double& bearing);
    // The tangent plane at (x, y), through the heights a cell / resolution north and east;
    // nullptr outside the extent. The plane is the grid's own, reused by each call.
    TplaneLite* getPlane(double x, double y);
    TplaneLite* getPlane(double x, double y, double resolution);

    // Contours at level z, one chain per line in map units. On the stored values of the
    // range col1..col2 x row1..row2 (the whole grid in the first form), each cell divided
    // into resolution x resolution sub-cells on the smooth surface when resolution > 1: xy
    // is replaced; false, xy untouched, for an empty range, a level outside the z range or
    // a refused size.
    bool GetContour(double z, TpolyXyValues& xy);
    bool GetContour(double z, std::int32_t col1, std::int32_t row1, std::int32_t col2, std::int32_t row2,
                    TpolyXyValues& xy);
    bool GetContour(double z, std::int32_t col1, std::int32_t row1, std::int32_t col2, std::int32_t row2,
                    int resolution, TpolyXyValues& xy);
    // The contours of every level of the ascending list at once, over the stored values of
    // the whole grid: lines[k] holds level k's chains, as GetContour(levels[k], ...) gives
    // them, found in one pass over the cells.
    void GetContours(const std::vector<double>& levels, std::vector<TpolyXyValues>& lines);
    // The same on the smooth surface over the box, sampled every resolution map units, as
    // the box's GetContour gives each level; a refused size sets the error and gives none.
    void GetContours(double x1, double y1, double x2, double y2, const std::vector<double>& levels, double resolution,
                     std::vector<TpolyXyValues>& lines);
    // On the smooth surface over the box (map units, held to the extent), sampled every
    // resolution map units; the lines are appended and the whole list stitched again.
    bool GetContour(double x1, double y1, double x2, double y2, double z, double resolution, TpolyXyValues& xy);

    double nullvalue = -999;
    bool hasnulls = false;
    Tgrid* wGrid = nullptr;
    Tgrid* nGrid = nullptr;
    Tgrid* eGrid = nullptr;
    Tgrid* sGrid = nullptr;
    TNotifyEvent onNeedNgrid, onNeedEgrid, onNeedSgrid, onNeedWgrid;

protected:
    // Sizes the cells (each 0) and sets the extent's maximum from minx, miny and cellsize;
    // false, with the reason in err(), for more than maxCells values or memory that is not
    // there.
    bool setSize(std::uint32_t cols, std::uint32_t rows);
    // Forgets the cells and the z range.
    void clearCells();

    std::vector<double, TgridAllocator<double>> cells;  // (col + row x cols), row 0 first
    std::uint32_t fcols = 0, frows = 0;
    double fminx = 0, fminy = 0, fmaxx = 0, fmaxy = 0;
    double fminz = kStartMinZ, fmaxz = kStartMaxZ;
    double fstep = 0;

private:
    double stored(std::int64_t col, std::int64_t row) const { return cells[std::size_t(col + row * fcols)]; }
    double neighbourZ(std::int32_t col, std::int32_t row);
    double extrapolatedZ(std::int32_t col, std::int32_t row) const;
    double edgeColumnZ(std::int32_t col, std::int32_t row) const;
    double edgeRowZ(std::int32_t col, std::int32_t row) const;
    TgridGeom& surface();

    // The z range of the corners of each block of kBlockCols x kBlockRows cells, row of
    // blocks by row of blocks; a block with a NaN corner spans every level. Made when first
    // asked for, forgotten when a value is stored.
    struct TzRange {
        double low, high;
    };
    static constexpr std::int64_t kBlockCols = 64, kBlockRows = 8;
    const std::vector<TzRange>& blockRanges();
    bool blockUncrossed(std::int64_t col, std::int64_t row, double z) const;

    std::unique_ptr<TgridGeom> g;
    std::vector<TzRange> fblocks;
    TplaneLite fPlane;
};
