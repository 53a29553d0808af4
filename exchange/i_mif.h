#pragma once
// MapInfo interchange files: the .mif (header and geometry) with its .mid (one row of
// delimited values per object), read and written by our own code.
//
// Reading takes the whole pair at open: the header (Charset, Delimiter, CoordSys, Columns)
// and every object's geometry, so that the count is known and a damaged file is refused
// before anything is handed out. Objects: none, Point, Line, Pline (Multiple), Region,
// Text (its position and Justify; the string is not kept), Arc, Rect, RoundRect, Ellipse,
// Multipoint and Collection; style clauses are passed over. Texts are decoded by the
// Charset clause (no clause, "Neutral" or an unknown set: UTF-8 when valid, else
// Windows-1252).
//
// Rules: a count that goes past the end of the file, a number that does not read, a
// missing .mid while there are columns and a .mid row with an unterminated quote refuse
// the file with one error naming the line. A row missing from the .mid gives empty values.
//
// Writing builds both files in memory: "Charset "WindowsLatin1"" (characters the page
// lacks become "?", counted in missing), field names with every character but letters,
// digits and "_" turned into "_", character values quoted with inner quotes doubled and
// line breaks as blanks, numbers with a point; a text's string with its double quotes as
// single ones. The two files are saved as one set at finish (i_base_saveset.h); open
// completes a set that a killed save left part-way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/i_mapinfo.h"

// The values of a .mid row split at the delimiter, a value in double quotes unquoted ("" is
// one quote); false for an unterminated quote. Without values only checks the row.
bool splitMidRow(std::string_view row, char delimiter, TStringList* values);
// The field name as the MapInfo formats allow it: "_" for each character but letters,
// digits and "_".
std::string mifFieldName(const std::string& name);
// A logical value as MapInfo writes it: "T" for "T", "True", "1", "Y" or "Yes" (in any
// case), else "F".
std::string mifLogical(const std::string& value);

class TmifFile : public TtabBackEnd {
public:
    bool open(const std::string& filename, std::string& error) override;
    const std::string& coordSys() const override { return coordText; }
    const std::vector<TtabField>& fields() const override { return fieldList; }
    int featureCount() const override { return static_cast<int>(objects.size()); }
    bool next(TtabFeature& feature) override;

    bool create(const std::string& filename, const std::string& coordSys, const boxrec& box,
                const std::vector<TtabField>& fields, std::string& error) override;
    bool write(const TtabFeature& feature, std::string& error) override;
    bool finish(std::string& error) override;

    int missing = 0;  // characters written as "?"

private:
    struct Tobject {
        std::uint8_t type = 0;
        std::uint8_t justification = 0;
        std::uint32_t firstPart = 0;  // into partEnds
        std::uint32_t parts = 0;
    };
    class Tparser;
    friend class Tparser;

    std::string value(std::string_view raw, const TtabField& field) const;
    std::string written(const std::string& value, const TtabField& field);
    // Text in Windows-1252 on one line.
    std::string bytesOf(const std::string& value);

    std::string coordText;
    std::vector<TtabField> fieldList;
    std::string charset;
    char delimiter = '\t';
    std::vector<Tobject> objects;
    std::vector<std::uint32_t> partEnds;  // end of each part in coords
    std::vector<xyrec> coords;
    std::string mid;
    std::vector<std::size_t> rowStarts;  // of each .mid row
    std::size_t current = 0;

    std::string target, mifText, midText;
};
