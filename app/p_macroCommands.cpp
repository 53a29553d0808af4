// The macro command table.
#include "app/p_macroCommands.h"

#include <string_view>

namespace {

// One name of the language with what it leads to. Several rows may share a code, as the two names
// of mcClearLiveLayer do, but a name should stand only once, since the first match wins.
struct MacroRow {
    TmacroCode code;
    std::string_view name;
    // TMapMacro::run tests this only for utilities. A new command for the processor therefore also
    // needs its own case in that switch, or it is passed on to the map view.
    TmacroRunner runner;
};

using enum TmacroRunner;

// Searched from the top and not indexed by code, so the codes may have gaps, as between
// mcAddMarker (61) and mcAddMenu (101). Rows that share a code must name the same runner, because
// macroCommandRunner stops at the first of them.
constexpr MacroRow kCommands[] = {
    {mcGoto, "goto", mapView},
    {mcZoomAndGoto, "zoom and goto", mapView},
    {mcZoom, "zoom", mapView},
    {mcZoomRelative, "zoom relative", mapView},
    {mcTrack, "track", none},
    {mcRestore, "restore", none},
    {mcGotoId, "goto id", none},
    {mcGotoFind, "goto find", none},
    {mcClearResults, "clear results", none},
    {mcRenameMarker, "rename marker", mapView},
    {mcAddVertex, "add vertex", none},
    {mcExit, "exit", processor},
    {mcClearLiveLayer, "clear live layer", mapView},
    {mcClearLiveLayer, "clear live", mapView},
    {mcRedraw, "redraw", mapView},
    {mcRefresh, "refresh", mapView},
    {mcTool, "tool", processor},
    {mcLoadProject, "load project", processor},
    {mcMedia, "media", none},
    {mcPanRight, "pan right", mapView},
    {mcPanUp, "pan up", mapView},
    {mcScript, "script", processor},
    {mcLayerSetUp, "layer set up", none},
    {mcEditStyles, "edit styles", utilities},
    {mcEditDatabase, "edit database", none},
    {mcWebSite, "web site", none},
    {mcLaunchProgram, "launch program", none},
    {mcBringToFront, "bring to front", processor},
    {mcAddLayer, "add layer", processor},
    {mcRemoveLayer, "remove layer", processor},
    {mcSaveProject, "save project", processor},
    {mcMoveLayerToLiveLayer, "move layer to live layer", processor},
    {mcLoadLiveLayer, "load live layer", mapView},
    {mcMoveLayerUp, "move layer up", processor},
    {mcMoveLayerDown, "move layer down", processor},
    {mcHideLayer, "hide layer", processor},
    {mcPrint, "print", processor},
    {mcClearMarkers, "clear markers", mapView},
    {mcSaveMarkers, "save markers", mapView},
    {mcConvertFile, "convert file", utilities},
    {mcSaveScreen, "save screen", processor},
    {mcSaveLiveLayer, "save live layer", mapView},
    {mcIdsToLabels, "ids to labels", none},
    {mcLabelsToIds, "labels to ids", none},
    {mcRemoveDuplicateObjects, "remove duplicate objects", none},
    {mcInheritAttributes, "inherit attributes", utilities},
    {mcApplyPending, "apply pending", none},
    {mcGetCalibration, "get calibration", utilities},
    {mcSaveLegend, "save legend", none},
    {mcModifyLayer, "modify layer", processor},
    {mcEmail, "e-mail", none},
    {mcSetBaseMap, "set base map", none},
    {mcLoadStyles, "load styles", none},
    {mcSaveStyles, "save styles", none},
    {mcImportAttributes, "import attributes", none},
    {mcExportAttributes, "export attributes", none},
    {mcAddAttribute, "add attribute", utilities},
    {mcDeleteAttribute, "delete attribute", utilities},
    {mcSetAttribute, "set attribute", utilities},
    {mcSelect, "select", mapView},
    {mcImportSymbol, "import symbol", none},
    {mcGoogleEarth, "google earth", processor},
    {mcAddMarker, "add marker", mapView},
    {mcAddMenu, "add menu", none},
    {mcAddSubmenu, "add submenu", none},
    {mcDeleteMenu, "delete menu", none},
    {mcClearMenu, "clear menu", none},
    {mcAddSpecialistMenu, "add specialistmenu", none},
    {mcMakeExtract, "make extract", none},
};

// The family of names that all give one code.
constexpr std::string_view kVectorAction = "vector action";

}  // namespace

// The family is tested first because it has no row in the table: "vector action x" gives
// mcVectorAction (120). Any other name must equal a row in full, so "zoom in" is not taken for
// "zoom" and gives -1, as does an empty name.
int getMacroCommand(const std::string& name) {
    if (name.starts_with(kVectorAction)) return mcVectorAction;
    for (const MacroRow& row : kCommands)
        if (row.name == name) return row.code;
    return mcNone;
}

// mcVectorAction has no row and so gives none, the same answer as a code whose row says none; a
// caller cannot tell the two apart.
TmacroRunner macroCommandRunner(int code) {
    for (const MacroRow& row : kCommands)
        if (row.code == code) return row.runner;
    return none;
}
