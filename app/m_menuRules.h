#pragma once
// What the main menu lists as a top-level menu opens, and what its go-to items do to the
// view: the recent-file sub-menus with their "Browse" entries, the choices of saving the
// current view, the tutorials, the order of the markers, and the view a chosen box gives.
// The main form puts the entries into its items (QVpageMain_menu.cpp).
//
// Rules:
// - Parents and captions are the untranslated captions of the menu's resource.
// - A recent file's entry shows its path with every "&" doubled, so that the menu draws it
//   as it stands; `fileOfEntry` gives the path back.
// - "Open project" lists projects only (type 17), never templates.
// - A list that became empty leaves the parent as it was (a plain item, or the sub-menu of
//   an earlier opening); only "Add layer" and "Open project" stay enabled without files.
#include <string>
#include <vector>

struct TmenuEntry {
    std::string caption;
    std::string hint;
    bool browse = false;     // the "Browse" entry: drawn bold with its hint (help context -3)
    bool separator = false;  // "-"
};

// A recent-file sub-menu as it is to be shown.
struct TrecentMenu {
    bool enabled = false;
    bool rebuild = false;  // the parent becomes a sub-menu of `entries`
    std::vector<TmenuEntry> entries;
};

// The hint of a parent's "Browse" entry ("(geo)", ...); empty for a parent without one.
// layerExtensions: the extensions a layer can be made of, joined by ",".
std::string browseHint(const std::string& parent, const std::string& layerExtensions);

// files: the group's recent files, newest first (for "Open project" already only projects);
// pageTab: the tool column shows its page tab.
TrecentMenu recentMenu(const std::string& parent, const std::vector<std::string>& files, bool pageTab,
                       const std::string& layerExtensions);

// The entry caption of a file, and the file of an entry caption.
std::string entryOfFile(const std::string& file);
std::string fileOfEntry(const std::string& caption);

// A visible vector layer: its name and its index in the map.
struct TlayerChoice {
    std::string name;
    int index = 0;
};
// The choices under "Save current view as" (captions untranslated, group "general"; an
// extract of a layer is one term with the name between double quotes, its hint "layer " and
// the layer's index in the map, which the extract reads).
std::vector<TmenuEntry> saveViewChoices(bool pageTab, bool liveHasObjects,
                                        const std::vector<TlayerChoice>& visibleVectorLayers);

// The tutorials: caption the file name without folder and extension, hint the path.
std::vector<TmenuEntry> tutorialEntries(const std::vector<std::string>& files);

// The indices of the markers in the text order of their captions ("10" before "9").
std::vector<int> markersInTextOrder(const std::vector<std::string>& captions);

// The view a chosen box gives: its middle, and with zoom and a box of some size the larger
// of its width and height per pixel, times 1.2.
struct TboxView {
    double centrex = 0, centrey = 0;
    bool newMp = false;
    double mp = 0;
};
TboxView viewOfBox(double x1, double y1, double x2, double y2, int widthPx, int heightPx, bool zoom);
