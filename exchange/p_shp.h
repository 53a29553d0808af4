#pragma once
// ESRI shapefiles: TReadShp reads the main .shp file, its .shx index, its dBase table and the
// unit of its .prj file into a layer one record per getnext; TwriteSHP writes the points,
// the lines or the polygons of a layer as the three files.
//
// The files. Header of 100 bytes (also of the index): file code 9994 and the length in
// 16-bit words big-endian, version 1000 and the shape type (1 point, 3 polyline, 5 polygon)
// little-endian, then the box. Records: number and content length in words big-endian, then
// the content little-endian (point 10 words, polyline 24 + 8n, polygon 22 + 2r + 8p). Index
// records: offset and content length in words, 8 bytes each.
//
// Related files take the case of the main file's extension (.SHP: .SHX, .DBF, .PRJ) and are
// found in either case on reading. The reader knows two foot units by the .prj text: Foot_US
// (0.3048006096012192 m) and Foot (0.3048 m).
//
// Rules: the reader never reads past a record: an index entry past the .shp, part starts
// not rising or past the point count, and counts beyond the content length stop it with
// "shape file error: " reported and in the error text; so does a record with any vertex
// beyond 1e12 (or not a number), once it is stored and the closing steps (bounds, table
// released) are done. A missing .dbf or .shx is reported as "File missing". The table's
// texts are read in the page its .cpg names, else in that of its header's language driver
// byte, else in the dBase page (i_dbase_codepage.h).
//
// The writer writes every chain of a line as a part, and every ring of a polygon closed and
// turned by its nesting (outer rings clockwise, holes anticlockwise) whatever its stored
// direction. Objects with a vertex the reader would refuse are left out, their number
// reported. The table's page is marked in its language driver byte and in a .cpg. The four
// files are built in memory and saved as one set (i_base_saveset.h), which the reader
// completes when a killed save left it part-way; a failure leaves the old files and is
// reported.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tdbf;

// The related file of a shapefile: its last three characters replaced by ext (given in
// small letters), in the case of the main file's extension.
std::string shpRelatedName(const std::string& filename, const std::string& ext);
// The related file as it exists: in the case of the main file's extension, else in the
// other case; the first name when neither exists.
std::string shpFindRelated(const std::string& filename, const std::string& ext);
// The factor of the unit a .prj text names to metres: 0.3048006096012192 for Foot_US (or
// "US survey foot", as GDAL writes it), 0.3048 for Foot (in any case), else 1.
double shpUnitFactor(const std::string& prjText);

class TReadShp : public TqvObject {
public:
    explicit TReadShp(TgobArray* g = nullptr);
    ~TReadShp() override;
    TReadShp(const TReadShp&) = delete;
    TReadShp& operator=(const TReadShp&) = delete;

    // Opens the three files, reads the index, header, unit and the dBase columns (added to
    // the layer). False, with nothing to read, for a missing .dbf or .shx (reported), a
    // .shp that is no shapefile, or a table that cannot be opened.
    bool setFilename(const std::string& filename);
    // Adds the next object to the layer; false at the end and when reading stopped on an
    // error (err() then says which).
    bool getnext();
    // useOriginalUnits on, target g, every record read (until getnext gives false or the
    // caller sets aborted, which keeps what was read); false when reading stopped on an error.
    bool Read(TgobArray& g, const std::string& filename);
    // The box of the main header in metres by the .prj unit, no record read.
    bool getbounds(const std::string& filename, double& minx, double& miny, double& maxx, double& maxy);

    struct shprec {
        std::int64_t address = 0;  // byte offset of the record header in the .shp
        std::int64_t size = 0;     // bytes of the record with its 8-byte header
    };

    TgobArray* g = nullptr;  // target, not owned
    double multiply = 1;
    double equality = 0;
    int index = -1;
    int obType = 0;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    double originalMultiply = 1;
    bool useOriginalUnits = false;
    std::vector<shprec> rows;
    int records = 0;
    bool aborted = false;  // set by the caller (from its own thread or progress handler)

private:
    // Reads the record's bytes into mem; false (reported) when it lies past the file.
    bool readRecord();
    // The geometry of the record in mem into xy; false (reported) when its counts do not fit.
    bool readGeometry(int shapeType);
    bool readParts(std::size_t at, bool polygon);
    bool readMultipoint();
    // Stores the record's object(s); false for a point beyond 1e12.
    bool storeRecord(int shapeType);
    void setValues(int object);
    // Releases the table and the file and recomputes the bounds.
    void finish();
    // Reports the shape file error with the step reached, finishes, gives false.
    bool fail(const std::string& step, int shapeType);
    double coordinate(std::size_t at) const;

    std::string mem;  // the current record (the header while opening)
    std::ifstream f;
    std::int64_t shpSize = 0;
    std::string window;  // bytes of the .shp from windowStart
    std::int64_t windowStart = 0;
    std::unique_ptr<Tdbf> dbf;
    TpolyPolyXYvalues pxy;
    std::size_t pcnt = 0;
    TpolyXyValues xy;
    int nparts = 0, npoints = 0;
    bool open = false;
};

class TwriteSHP : public TqvObject {
public:
    // Writes the objects of type obtype (1 point, 2 line, 6 polygon; 0 the type of the
    // first point, line or polygon) of g; false, reported and with the targets unchanged,
    // when a file cannot be written.
    bool Write(TgobArray& g, int obtype, const std::string& filename);
    bool Write(TgobArray& g, const std::string& filename) { return Write(g, 0, filename); }

    bool allowLowercase = false;  // keep the case of dBase field names
    int cnt = 0;                  // records written
    int shapeType = 0;            // the object type written: 1, 2 or 6
    double minx = 0, miny = 0, maxx = 0, maxy = 0;

private:
    std::string mem, memindex;
};
