#pragma once
// The decisions of project loading and the File actions that need no window: the window
// caption and the name a loaded file counts as, the load's progress, the largest scale a
// first layer is zoomed to, whether a saved live layer becomes a layer, and each action's
// file-picker set-up (one table row an action).
//
// Rules:
// - The caption is "Quorvale -  " (two blanks) + the file name or the "New project" text.
// - "temp.geo" in the temporary folder and project templates (type 80) count as no file name,
//   so "Save project" asks for one.
// - A layer whose files add up to more than 20971520 bytes limits the zoom to maxScale.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"

namespace fileType {
constexpr int drawing = 1, project = 17, csv = 27, projectTemplate = 80, pageTemplate = 185;
// Read into the live layer through their twin drawings: shapefiles, MapInfo .mif and .tab,
// PostScript and encapsulated PostScript.
constexpr int shapefile = 6, mif = 8, tab = 187, postScript = 114, eps = 115;
}

// The caption's prefix, with its two blanks.
inline constexpr const char* kCaptionPrefix = "Quorvale -  ";
std::string windowCaption(const std::string& text);

// The name a loaded file counts as and the caption text after a load: temp.geo and
// templates count as none; a template's text is newFromTemplate + ": " + its own name.
struct TloadedName {
    std::string file;
    std::string text;
    bool operator==(const TloadedName&) const = default;
};
TloadedName loadedName(const std::string& file, int fileType, const std::string& tempFolder, const std::string& newProject,
                       const std::string& newFromTemplate);

// The map view's progress for the project's own percent during a load: 5 to 55.
int loadPercent(int projectPercent);

// Files adding up to more than this many bytes make a layer large.
inline constexpr std::uint64_t kLargeLayerBytes = 20971520;
// The largest scale for zooming to a first layer: maxScale when one of the layers is large,
// else 0 (no limit). layerBytes holds each layer's files' total size.
double firstLayerLargestScale(const std::vector<std::uint64_t>& layerBytes, double maxScale);
// The total size on disk of the files; those that cannot be looked at count 0.
std::uint64_t filesBytes(const std::vector<std::string>& files);

// A live layer saved to a file of that type becomes a new layer (only drawings, and only
// with the preference "After saving the live layer add the file as a new layer").
bool savedLiveBecomesLayer(int fileType, bool addPreference);

// The file pickers of the actions.
enum class Tpick {
    openProject, importLayers, newLayer, loadLive, addToLive, saveLive, saveLiveWithColumns, saveProject,
    savePageTemplate, importPageTemplate
};
struct TpickSetup {
    Tpick pick;
    const char* title;  // a term of the group "general"
    std::vector<int> allowed;  // empty: every type a layer can be made of (a file class)
    int defaultType;
    bool multiple;
    bool save;
    const char* history;
};
const TpickSetup& pickSetup(Tpick pick);
// The allowed types as the picker takes them.
bSet allowedTypes(const TpickSetup& setup);
