#pragma once
// The vector utilities on the desktop: the live layer's site over the project's map (its
// live layer, selection, zoom and redraws), and the program's connection of the dispatcher:
// the site, the shared file picker for the file actions, the "DONE" flash, the busy cursor,
// Escape as the abort check, and the reading of the files layers use through twin drawings.
#include <functional>
#include <string>

#include "vector_tools/p_vecSave.h"

class Tmap;
class Tselection;

class TmapLiveSite : public TvecLiveSite {
public:
    // The editing selection, when there is one (none: the states alone).
    using Tselected = std::function<Tselection*()>;
    TmapLiveSite(Tmap& map, Tselected selection) : map(map), selection(std::move(selection)) {}
    TgobArray* liveLayer() override;
    void replaceSelection(TgobArray& g, bool selectionOnly) override;
    void deleteSelected() override;
    bool mapHasLayers() override;
    void zoomToExtent() override;
    void redrawLive() override;
    void refreshLayerFile(const std::string& file) override;

private:
    Tmap& map;
    Tselected selection;
};

// Connects the dispatcher to the program's map and selection; disconnectVecAct undoes it
// and frees the dispatcher.
void connectVecAct(Tmap& map, TmapLiveSite::Tselected selection = nullptr);
void disconnectVecAct();
