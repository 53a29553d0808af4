#pragma once
// The project (Tproject, global project): what the project model's units use of it so far,
// the project file's name, its metadata and the expansion of text tokens.
//
// The project folder, unit by unit:
// - p_project (this unit): Tproject with ProcessTokens.
// - p_markers: Tmarkers, the map's numbered pins, with their project section and files.
// - p_backup: TbackUp, the live layer's numbered undo copies in the session's temporary folder.
// - p_rules: TliveRules, what a cut, a join or a new object does to attribute values.
// - p_criteria: Tcriterion and Tcriteria, the text form of selection criteria and the
//   spatial tests against a query drawing.
// - p_webfiles: Twebman, the local copies of web layer files.
// - In project_gui: p_Map (Tfile, one file of a map layer, loaded as a drawing or a raster
//   tile), p_markers_draw (the markers drawn on a view) and p_mask (Tmask, a layer faded,
//   greyed or hidden inside or outside the polygons of another drawing).
//
// Tokens: a word between "<" and ">". The map's tokens (scale, centre, grid reference,
// projection) give nothing until the project has its map; a token without a value is
// written back as typed, angle brackets included.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class Tproject : public TqvObject {
public:
    // s with every token replaced by its value; found is set (never cleared) when at least
    // one token had a value. Coordinate tokens take x and y.
    std::string ProcessTokens(const std::string& s, bool& found, double x, double y) const;
    std::string ProcessTokens(const std::string& s, double x, double y) const {
        bool found = false;
        return ProcessTokens(s, found, x, y);
    }

    std::string fname;     // the project file; empty for an unnamed project
    TStringList metadata;  // lines name=value

private:
    // The value of one token as typed (without its brackets); empty when it has none.
    std::string tokenValue(const std::string& token, double x, double y) const;
};

// The program's one project, made by the main window; none in the model's own tests.
extern Tproject* project;
