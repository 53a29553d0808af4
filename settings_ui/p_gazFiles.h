#pragma once
// Gazetteers to and from files (widget-free): the CSV form "x,y,name", the gazetteer sections
// of another project file, and the objects of a drawing as locations.
//
// Rules:
// - The export writes the heading "x,y,name", then per entry its x and y as stored and its
//   name in double quotes, an inner double quote doubled; UTF-8 through a temporary file
//   committed over the target.
// - A CSV is read UTF-8 when valid, else Windows-1252; lines split by the comma-text rule
//   (commas and, outside double quotes, blanks separate fields). Every line after the heading
//   gives name=x,y,10000, the chosen name fields joined by ", " and cleaned of "=" and line
//   breaks. A line with fewer fields than a chosen column is skipped; the skipped lines are
//   counted in one warning.
// - An imported gazetteer is named after the file (no folder, no extension), made unique
//   among the existing names with " (1)", " (2)" ...; it becomes the last used.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TQVini;
class Tgaz;
class TgobArray;

// Writes the group's entries, sorted first in the store; false (setErr-style report) when the
// file could not be written.
bool gazExportCsv(Tgaz& gaz, int group, const std::string& filename);

// The lines of a CSV file; false when it cannot be read.
bool gazReadLines(const std::string& filename, TStringList& lines);
// The fields of a line by the comma-text rule.
std::vector<std::string> gazFields(const std::string& line);
// The heading that needs no column choice.
bool gazStandardHeading(const std::string& line);

struct TgazColumns {
    int xcol = -1, ycol = -1;
    std::vector<int> namecols;
    bool complete(bool nameOnly) const { return !namecols.empty() && (nameOnly || (xcol >= 0 && ycol >= 0)); }
};

// A new gazetteer of the lines after the heading; its index, -1 for too few lines or
// incomplete columns. skipped counts the lines left out.
int gazImportCsv(Tgaz& gaz, const TStringList& lines, const std::string& filename, const TgazColumns& columns,
                 int& skipped);
// The gazetteers of a project file, each added under a unique name; false when its map
// section names none.
bool gazImportProject(Tgaz& gaz, TQVini& ini);

// The name sources a drawing offers: "default caption", "Quorvale ID", "QV3 ID" (withQV3id)
// and its columns; each with its code (-1 caption, -2 unique id, -3 id text, else the column).
struct TgazNameSource {
    std::string caption;  // the built-in ones in English, group "general"
    int code;
    bool builtIn;
};
std::vector<TgazNameSource> gazDrawingSources(const TgobArray& drawing, bool withQV3id);
// One location per object at its label point (6 decimals), scale 10000; the gazetteer's
// index, -1 without name sources.
int gazImportDrawing(Tgaz& gaz, TgobArray& drawing, const std::string& filename, const std::vector<int>& codes);

// The file's base name made unique among the gazetteers.
std::string gazUniqueName(Tgaz& gaz, const std::string& filename);
