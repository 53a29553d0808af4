#pragma once
// The definition text of a coordinate system: one line of comma items, the first naming
// the system ("epsg," and a code, or a name of the table below), each further one a
// key=value pair. The coordinate system object and the parameter record write two
// dialects of it; both read either. Also the items of a MapInfo "CoordSys" clause.
#include <cstdint>
#include <string>
#include <vector>

enum class TdefDialect {
    object,  // what TlatLong writes and reads
    record,  // what TProjParams writes and reads
};

// The parameters a written form may carry. Angles in degrees, lengths in metres; an
// empty datum name stands for WGS84.
struct TdefValues {
    double reflatitude = 0, reflongitude = 0;
    double refeasting = 0, refnorthing = 0;
    double parallelSouth = 0, parallelNorth = 0;
    double scaling = 1;
    std::string datumName;
    bool southPositive = false;
};

// The written form of a projection code without its EPSG form; empty for a code that has
// none. The object writes the datum only when it is not WGS84, the record always.
std::string definitionText(std::int32_t code, const TdefValues& values, TdefDialect dialect);

// A number as definitions and MapInfo clauses hold it: a point, at most 10 decimals.
std::string definitionNumber(double value);

// The code that a lower-cased first item names; false, with code unchanged, for an item
// that names nothing (and for "custom projection", which is written but never read).
bool definitionCode(const std::string& firstItem, TdefDialect dialect, std::int32_t& code);

// What a key means under the code in force.
enum class TdefKey { ignored, zone, lat, lon, easting, northing, scaling, south, north, datum, southPositive };
TdefKey definitionKey(std::int32_t code, const std::string& key, TdefDialect dialect);

// The code that a zone value gives under a zone-bearing code (1, 300, 400, 500): for UTM
// the first character is the hemisphere ("s" south) and the rest the zone. False for a
// value that is no zone of the family.
bool definitionZone(std::int32_t code, const std::string& value, std::int32_t& zoneCode);

// Where the keys of a definition go.
class TdefTarget {
public:
    virtual ~TdefTarget() = default;
    virtual std::int32_t code() const = 0;
    virtual void setcode(std::int32_t code) = 0;
    virtual void setNumber(TdefKey key, double value) = 0;
    virtual void setDatum(const std::string& name) = 0;
    virtual void setSouthPositive(bool value) = 0;
};

// Applies the key items of a lower-cased text (the first item already cut off) against the
// code in force, which a zone item changes for the items after it. Keys that the code does
// not list, and numbers that do not read or lie beyond the range of a double, are skipped.
void readDefinitionKeys(std::string items, TdefDialect dialect, TdefTarget& target);

// The items of a MapInfo clause ("CoordSys " optional, without regard to case).
struct TmifClause {
    bool nonEarth = false;          // "NonEarth ...": plain XY
    std::int32_t type = 0;          // the projection type, from its leading digits
    std::int32_t datumNumber = 0;   // the MapInfo datum number, from its leading digits
    std::vector<std::string> rest;  // the items after the datum number
};
TmifClause readMifClause(const std::string& text);

// The numbers of a clause after its units item (types 3 and 8); false when fewer than
// count items follow or one does not read.
bool mifNumbers(const TmifClause& clause, std::size_t count, std::vector<double>& numbers);

// The code a transverse Mercator clause (type 8) names, given its numbers (reference
// longitude, reference latitude, scale factor, false easting, false northing): a UTM zone,
// an Australian grid, the British or one of the Irish grids as written by the coordinate
// system object, otherwise 61.
std::int32_t mifTransverseCode(std::int32_t datumNumber, const std::vector<double>& numbers);
