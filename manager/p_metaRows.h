#pragma once
// The lines of the project's Metadata grid (TmetaRows): the fixed facts about the project
// and its view at the top ("project name", "project location", "scale", "long date",
// "short date", "projection", "centre xy", and on the UK National Grid "os4", "os6",
// "os8"), then the project's own metadata lines, then one empty line for a new entry; what
// the grid keeps as the project's metadata; the metadata files imported and exported.
//
// Rules:
// - Lines are "key=value"; line i is grid row i + 1 (row 0 the title row). Only lines after
//   the fixed ones can be selected or deleted.
// - The metadata kept is every non-empty line after the fixed ones, in grid order.
// - A metadata file is text, one "key=value" line a line (read as UTF-8 when valid, else
//   Windows-1252; written UTF-8 through the atomic save); its empty lines are not kept.
#include <string>

#include "foundation/i_base_types.h"

// The facts of the fixed lines.
struct TaboutFacts {
    std::string projectFile;  // empty for an unsaved project
    std::string longDate, shortDate;
    std::string projection;
    double centreX = 0, centreY = 0;
    bool isUK = false;
    std::string os4, os6, os8;  // grid references of the centre, on the UK National Grid
};

class TmetaRows {
public:
    // The fixed lines from the facts, the metadata lines, one empty line.
    void build(const TaboutFacts& facts, const TStringList& metadata);
    // The project's metadata from the lines.
    void keep(TStringList& metadata) const;
    // A line "new=" appended; the index of the new line.
    int add();
    // Removes a line after the fixed ones; false for a fixed or missing line.
    bool remove(int line);
    bool selectable(int line) const { return line >= fixed && line < lines.count(); }
    static std::string keyOf(const std::string& line);
    static std::string valueOf(const std::string& line);
    // Line i replaced by key=value.
    void setLine(int line, const std::string& key, const std::string& value);

    // The metadata of a text file, its empty lines left out; false when it cannot be read.
    static bool importFile(const std::string& filename, TStringList& metadata);
    // The metadata lines written to the file whole; false when it could not be written.
    static bool exportFile(const std::string& filename, const TStringList& metadata);

    TStringList lines;
    int fixed = 0;
};
