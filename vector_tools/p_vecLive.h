#pragma once
// The vector utilities on the desktop: the live layer's site over the project's map (its
// live layer, selection, zoom and redraws), and the program's connection of the dispatcher:
// the site, the shared file picker for the file actions, the "DONE" flash, the busy cursor,
// Escape as the abort check, and the reading of the files layers use through twin drawings.
#include <string>

#include "vector_tools/p_vecSave.h"

class Tmap;
class Tselection;

class TmapLiveSite : public TvecLiveSite {
public:
    // The map's live layer with the editing selection (none: the states alone).
    TmapLiveSite(Tmap& map, Tselection* selection) : map(map), selection(selection) {}
    TgobArray* liveLayer() override;
    void replaceSelection(TgobArray& g, bool selectionOnly) override;
    void deleteSelected() override;
    bool mapHasLayers() override;
    void zoomToExtent() override;
    void redrawLive() override;
    void refreshLayerFile(const std::string& file) override;

private:
    Tmap& map;
    Tselection* selection;
};

// Connects the dispatcher to the program's map and selection; disconnectVecAct undoes it
// and frees the dispatcher.
void connectVecAct(Tmap& map, Tselection* selection);
void disconnectVecAct();
