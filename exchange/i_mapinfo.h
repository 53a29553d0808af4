#pragma once
// What the MapInfo back ends share: a dataset's fields and features as the MapInfo library
// types them, and the one interface through which TrawTab reads and writes a .mif or a
// .tab (TmifFile, our own reader and writer; TogrTab, GDAL's "MapInfo File" driver).
//
// Feature types: 0 no geometry, 1 point, 2 font point, 3 custom point, 4 text, 5 polyline,
// 6 arc, 7 region, 8 rectangle, 9 ellipse, 10 multipoint, 11 collection. Field types:
// 1 character, 2 integer, 3 small integer, 4 decimal, 5 float, 6 date, 7 logical, 8 time,
// 9 date and time, 10 large integer. Text justification 0 left, 1 centre, 2 right.
// Values are UTF-8 text; dates read as "YYYY/MM/DD", logical values as "T" or "F".
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

enum : int { tabNoGeometry = 0, tabPoint = 1, tabText = 4, tabPolyline = 5, tabRegion = 7 };
enum : int { tabChar = 1, tabInteger = 2, tabFloat = 5, tabDate = 6, tabLogical = 7 };

struct TtabField {
    std::string name;
    int type = tabChar;
    int width = 0;  // characters of a character field
};

struct TtabFeature {
    int type = tabNoGeometry;
    int justification = 0;  // of a text
    std::string text;       // the string of a text written (double quotes become single ones)
    TpolyXyValues parts;    // one chain per part
    TStringList values;     // one per field
};

class TtabBackEnd {
public:
    virtual ~TtabBackEnd() = default;

    // --- reading ---
    // False, with the reason in error, when the dataset cannot be opened.
    virtual bool open(const std::string& filename, std::string& error) = 0;
    // The coordinate system as MapInfo clause text (without "CoordSys").
    virtual const std::string& coordSys() const = 0;
    virtual const std::vector<TtabField>& fields() const = 0;
    virtual int featureCount() const = 0;
    // The next feature; false after the last.
    virtual bool next(TtabFeature& feature) = 0;

    // --- writing ---
    // Starts a dataset of the fields in the system coordSys ("CoordSys" and a clause) over
    // the box; false, with the reason in error, when it cannot be made.
    virtual bool create(const std::string& filename, const std::string& coordSys, const boxrec& box,
                        const std::vector<TtabField>& fields, std::string& error) = 0;
    // Stores one feature with one value per field (an empty value for none).
    virtual bool write(const TtabFeature& feature, std::string& error) = 0;
    // Completes the dataset and puts it in place of any of that name; false, with the
    // reason in error and the target unchanged, when that fails.
    virtual bool finish(std::string& error) = 0;
};
