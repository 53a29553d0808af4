#pragma once
// The terrain files, as height grids (Tgrid, p_3d): TArcGrid reads ESRI ASCII grids,
// THgtGrid SRTM height tiles (.hgt), TTer reads and writes the system's own .ter files.
// Setting the file name reads the whole file into the grid; getBounds reads only enough of
// a file for its extent and cell size. Every format's null marker is stored as the grid's
// nullvalue (-999).
//
// ESRI ASCII grid: header lines "key value" (ncols, nrows, cellsize, xllcorner, yllcorner,
// xllcenter, yllcenter, nodata_value; any case, any order, the last of a repeated key),
// then cols x rows numbers with a point, the northernmost row first. A corner key gives the
// outer corner of the cells: the south-west value lies half a cell inside it; a centre key
// gives the value's own position.
// SRTM tile: n x n big-endian signed 16-bit heights (-32768 missing), the northernmost row
// first, in a file named [NS]dd[EW]ddd (any case) after the tile's south-west corner; the
// tile covers one degree, the cell is 1 / (n - 1) degrees.
// .ter: a 36-byte little-endian header (version, flags, units, spare; leftX, bottomY, minZ,
// maxZ, stepX, stepY as 32-bit floats; rows and cols as 32-bit unsigned), the cells row 0
// (south) first as 32-bit floats (flags bit value 2) or 16-bit altitude codes, then an
// optional 8-byte footer (its size, 8, and the null marker as a float) right after the
// cells; without it the null marker is -999. Written: version 3, float cells, the footer,
// through a temporary file renamed over the target.
//
// Binary fields are read and written byte by byte in their stated order, numbers of ESRI
// grids parse with a point whatever the locale. A file is refused before any cell is
// allocated when its header states no cells, more than Tgrid::maxCells, or more than the
// file can hold, when an SRTM file is not 2 n x n bytes or its name has no tile position;
// values missing from an ESRI grid or that are not numbers refuse it, naming the row and
// column. Refusals come back as false (and valid false), with the reason in err().
// Setting `aborted` while the reader reports progress (onPercent, once a row) leaves the
// remaining rows at 0.
#include <cstdint>
#include <string>

#include "raster/p_3d.h"

// What the three readers share: the name read, the abort flag the caller may set, progress.
class TgridFile : public Tgrid {
public:
    const std::string& filename() const { return fname; }
    bool aborted = false;

protected:
    // The progress of a read, once a row: percent, and onPercent (or os) told.
    void rowDone(double percentDone);
    // At most `limit` bytes from the start of the file and the file's size; false, with the
    // reason in err(), when it cannot be read.
    bool loadFile(const std::string& name, std::uint64_t limit, std::string& bytes, std::uint64_t& size);
    // The whole file.
    bool loadFile(const std::string& name, std::string& bytes);

    std::string fname;
};

class TArcGrid : public TgridFile {
public:
    // Reads the grid; valid() tells whether it was.
    bool setFilename(const std::string& name);
    bool valid() const { return fvalid; }
    // The extent and cell size from the header alone; true when it states positive cols,
    // rows and cell size. x1 and y1 stay as they came when no position key is there.
    bool getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& cellsize);

private:
    bool readValues(const std::string& text, std::size_t at, double nodata);
    bool fvalid = false;
};

class THgtGrid : public TgridFile {
public:
    bool setFilename(const std::string& name);
    bool valid() const { return fvalid; }
    // The tile's extent from its name and its cell size from its file size; false when
    // either is not that of a tile.
    bool getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& cellsize);

private:
    bool fvalid = false;
};

class TTer : public TgridFile {
public:
    bool setFilename(const std::string& name);
    // The extent and cell size from the header; false for a file shorter than its header
    // and cells.
    bool getBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& cellsize);
    // Writes this grid, or any grid, as a .ter file; false with the reason in err().
    bool saveAs(const std::string& filename);
    bool saveAs(const Tgrid& grid, const std::string& filename);
};

// The height of a .ter altitude code, in metres.
double terCodeHeight(std::uint16_t code);
