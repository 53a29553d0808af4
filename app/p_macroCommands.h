#pragma once
// The vocabulary of the macro language: every command name with its code and the runner that
// carries it out, one table row a name. Names match exactly and case-sensitively (the caller
// trims the value first); the one family is "vector action", any name beginning with it.
// Codes without a runner are accepted and do nothing; an unknown name is -1.
#include <string>

// The codes of the macro commands.
enum TmacroCode : int {
    mcNone = -1,
    mcGoto = 0, mcZoomAndGoto = 1, mcZoom = 2, mcZoomRelative = 3, mcTrack = 4, mcRestore = 5,
    mcGotoId = 6, mcGotoFind = 7, mcClearResults = 8, mcRenameMarker = 9, mcAddVertex = 10,
    mcExit = 11, mcClearLiveLayer = 12, mcRedraw = 13, mcRefresh = 14, mcTool = 15,
    mcLoadProject = 16, mcMedia = 17, mcPanRight = 18, mcPanUp = 19, mcScript = 20,
    mcLayerSetUp = 21, mcEditStyles = 22, mcEditDatabase = 23, mcWebSite = 24,
    mcLaunchProgram = 25, mcBringToFront = 26, mcAddLayer = 27, mcRemoveLayer = 28,
    mcSaveProject = 29, mcMoveLayerToLiveLayer = 30, mcLoadLiveLayer = 31, mcMoveLayerUp = 32,
    mcMoveLayerDown = 33, mcHideLayer = 34, mcPrint = 35, mcClearMarkers = 36,
    mcSaveMarkers = 37, mcConvertFile = 38, mcSaveScreen = 39, mcSaveLiveLayer = 40,
    mcIdsToLabels = 41, mcLabelsToIds = 42, mcRemoveDuplicateObjects = 43,
    mcInheritAttributes = 44, mcApplyPending = 45, mcGetCalibration = 46, mcSaveLegend = 47,
    mcModifyLayer = 48, mcEmail = 49, mcSetBaseMap = 50, mcLoadStyles = 51, mcSaveStyles = 52,
    mcImportAttributes = 53, mcExportAttributes = 54, mcAddAttribute = 55,
    mcDeleteAttribute = 56, mcSetAttribute = 57, mcSelect = 58, mcImportSymbol = 59,
    mcGoogleEarth = 60, mcAddMarker = 61,
    mcAddMenu = 101, mcAddSubmenu = 102, mcDeleteMenu = 103, mcClearMenu = 104,
    mcAddSpecialistMenu = 105, mcVectorAction = 120, mcMakeExtract = 200,
};

// Who carries a command out: nobody, the macro processor, the map view or the utilities
// manager (the processor passes those on).
enum class TmacroRunner { none, processor, mapView, utilities };

// The code of a command name, or -1.
int getMacroCommand(const std::string& name);
// The runner of a code; none for a code without one and for -1.
TmacroRunner macroCommandRunner(int code);
