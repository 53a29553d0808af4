#pragma once
// Survey notes (".xy" files): the interpreter of their small command language — origins,
// rotation, units, named points, shapes, and data lines read in sections (coordinates,
// distances from a base line, bearings, angles, polar and relative polar, compass and angle
// traverses, offsets) — into survey objects handed over as a vector layer; and a layer
// written back in the same text form.
//
// Rules:
// - Every run starts afresh (objects, named points, origins, units, rotation); the reference
//   points and the item separator carry over between runs.
// - Lengths and coordinates come out in metres in the plane of the map; bearings run
//   clockwise from +y.
// - The first line that fails ends the run; what was built before it stays, and errorLine,
//   errorstart, errorlength and errorStr locate the line and say why (plain English).
// - A traverse's legs are laid in the unturned frame and each new point then turned about
//   the origin, so a rotation turns the whole traverse rigidly.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TgobArray;

// A survey object: a named chain of points with its comment and style settings.
struct TsurveyObject {
    std::string name;
    int obType = 0;  // 1 point, 2 line, 6 polygon: set at the end of a run
    Txyvalues xy;
    double linewid = 0.3;
    double seedx = 0, seedy = 0;  // the label position, set at the end of a run
    std::string colourstr = "white", linecolourstr = "black";
    std::string comment, modify, style;
};

// A named point, and a named origin.
struct TsurveyRef {
    std::string name;
    double x = 0, y = 0;
    std::string comment;
};
struct Torigin {
    std::string name;
    double x = 0, y = 0;
};

class Tsurvey {
public:
    // The item separator is "," (";" where the decimal separator is a comma).
    Tsurvey();

    // Empties the objects, named points and origins; extent (0, 0)-(1, 1), metres, degrees,
    // no error, origin (0, 0). Reference points, separator and style stay.
    void clear();
    // One run over the lines; true when no line failed ("No data" for no lines).
    bool execute(const TStringList& list);
    // The file read (UTF-8, else Windows-1252) and run.
    bool loadfromfile(const std::string& filename);
    // The layer cleared and filled from the last run: one object per survey object with
    // points, its name the caption, its comment and style name in the string columns
    // "comment" and "style name".
    void saveto(TgobArray& g) const;
    // The layer's points, lines and polygons (holes named "hole") as survey-notes lines:
    // a coordinates block per part, 3 decimals, an empty line after each; items separated
    // as a new survey reads them, whatever this one's separator became.
    void SaveToXY(const TgobArray& g, TStringList& list) const;
    // The same into the file, written whole or not at all.
    bool SaveToXY(const TgobArray& g, const std::string& target) const;

    std::vector<Torigin> originnames;
    std::vector<TsurveyRef> defined;
    std::vector<TsurveyObject> things;  // in creation order; names need not be unique
    Txyvalues oXY;                      // the origin stack, newest last
    Txyvalues other;                    // reference positions typed as numbers, each once
    int linearunit = 2;  // 2 metres, 3 centimetres, 4 millimetres, 52 yards, 53 feet, 62 US survey feet, 63 chains
    int angleunit = 200;  // 200 degrees, 201 degrees and minutes, 206 grads
    xyrec a, b;           // reference points 1 and 2
    std::string style;
    double originx = 0, originy = 0;
    char separator = ',';
    double minx = 0, miny = 0, maxx = 1, maxy = 1;
    int errorLine = -1;  // from 0; -1 when none failed
    int errorstart = 0;  // the failing line's place in the whole text (each line's length plus one)
    int errorlength = 0;
    std::string errorStr;
};
