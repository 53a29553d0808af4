#pragma once
// The project (Tproject, global project): what the project model's units use of it so far,
// the project file's name and folders, its metadata, its preferences, its map (made for it
// in project_gui, p_map) and the expansion of text tokens; and the unit's globals: the
// printing flag, the live layer's crash-copy path and whether clearing the live layer keeps
// its columns.
//
// The project folder, unit by unit:
// - p_project (this unit): Tproject with ProcessTokens.
// - p_markers: Tmarkers, the map's numbered pins, with their project section and files.
// - p_backup: TbackUp, the live layer's numbered undo copies in the session's temporary folder.
// - p_rules: TliveRules, what a cut, a join or a new object does to attribute values.
// - p_criteria: Tcriterion and Tcriteria, the text form of selection criteria and the
//   spatial tests against a query drawing.
// - p_webfiles: Twebman, the local copies of web layer files.
// - p_dataLink: TdataLink, a layer's objects joined to the rows of an external table, with
//   delayed write-back.
// - In project_gui: p_layerFile (Tfile, one file of a map layer, loaded as a drawing or a raster
//   tile), p_markers_draw (the markers drawn on a view), p_map (Tmap, the project's map, with
//   p_map_settings and p_map_draw) and p_layer (Tlayer, one layer), p_modRec (TmodRec,
//   property modifiers) and p_styleLink
//   (TstyleLink, how a layer's objects find their styles and labels; its external-table seam
//   in p_styleLink_external.cpp), p_livelayer (Tlivelayer, the editable layer, with
//   p_livelayer_draw and p_livelayer_select) and p_captions (Tcaptions, a layer's labels);
//   p_boundaries (Tboundaries, coded polygons drawn as smart boundaries through the light
//   topology, drawn in p_boundaries_draw); p_dataLink_icon (the icon of a data link's table)
//   and p_dataLink_export (its attribute export, with the layer's labels); p_mask (Tmask, a
//   layer faded, greyed or hidden inside or outside the polygons of another drawing).
// - In project_gui too: p_pageItem (TpageItem, the page-item tree, its items' furniture and
//   their drawing).
//
// Tokens: a word between "<" and ">". The map's tokens (scale, centre, grid reference,
// projection) give nothing until the project has its map; a token without a value is
// written back as typed, angle brackets included.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class Tmap;

class Tproject : public TqvObject {
public:
    // s with every token replaced by its value; found is set (never cleared) when at least
    // one token had a value. Coordinate tokens take x and y.
    std::string ProcessTokens(const std::string& s, bool& found, double x, double y) const;
    std::string ProcessTokens(const std::string& s, double x, double y) const {
        bool found = false;
        return ProcessTokens(s, found, x, y);
    }

    std::string fname;       // the project file; empty for an unnamed project
    std::string fdir;        // the project file's folder, with a trailing separator
    std::string fparentdir;  // the folder that holds fdir
    TStringList metadata;    // lines name=value
    TStringList prefer;      // the project's preferences, lines name=value
    bool qv3mode = false;    // while a version-3 project file is read
    Tmap* fmap = nullptr;    // the map made for the project, not owned here
    // Fired by the map: a redraw before its hidden layers are read (onRedraw, also after a
    // style file changed), after attributes were reloaded, and before each map draw.
    TNotifyEvent onRedraw, onAttributesChanged, onNeedFurniture;

private:
    // The value of one token as typed (without its brackets); empty when it has none.
    std::string tokenValue(const std::string& token, double x, double y) const;
};

// The program's one project, made by the main window; none in the model's own tests.
extern Tproject* project;
// Raised while a page or map is drawn for printing or image export.
extern bool printing;
// Clearing the live layer keeps its column definitions (a preference, true at start).
extern bool preserveData;
// The live layer's crash copy, set by the main window; nothing is written while empty.
extern std::string liveLayerFileName;
// The crash copy's name for a session: "live layer <session>.dra" in the per-user data folder.
std::string liveLayerCopyName(int session);
