/*
 * Forwards the utilities' requests to one map's live layer, project and style set, and to the
 * program's preferences. None of these is cached, so every call sees what the map holds at that
 * moment. A missing live layer counts as an empty one and commands to it do nothing. Redraws go
 * through the project's callbacks, which may be unset.
 */
#include "vector_tools/p_utilitySite.h"

#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

int TmapUtilitySite::liveCount() { return map.liveLayer ? map.liveLayer->getcount() : 0; }

int TmapUtilitySite::liveSelected() { return map.liveLayer ? map.liveLayer->selCount() : 0; }

void TmapUtilitySite::backUpLive() {
    if (map.liveLayer && map.liveLayer->backUp) map.liveLayer->backUp->backUp(*map.liveLayer, false);
}

void TmapUtilitySite::deleteSelected() {
    if (map.liveLayer) map.liveLayer->deleteSelected();
}

void TmapUtilitySite::clearLive() {
    if (map.liveLayer) map.liveLayer->clear();
}

void TmapUtilitySite::loadLive(const std::string& file) {
    if (map.liveLayer) map.liveLayer->load(file);
}

void TmapUtilitySite::saveLive(const std::string& file, bool selectedOnly) {
    if (map.liveLayer) map.liveLayer->saveToFile(file, selectedOnly);
}

bool TmapUtilitySite::liveExtent(double& x1, double& y1, double& x2, double& y2) {
    Tlivelayer* live = map.liveLayer.get();
    // On false the four outputs keep what the caller put in them, so they may be used only after
    // true.
    if (!live || live->getcount() == 0) return false;
    live->updateBounds();
    x1 = live->x1, y1 = live->y1, x2 = live->x2, y2 = live->y2;
    return true;
}

void TmapUtilitySite::zoomToBox(double x1, double y1, double x2, double y2) {
    map.zoomToBox(x1, y1, x2, y2);
    redraw();
}

bool TmapUtilitySite::blueDots() { return map.liveLayer && map.liveLayer->withBlueDots; }

void TmapUtilitySite::setBlueDots(bool on) {
    if (map.liveLayer) map.liveLayer->withBlueDots = on;
}

// The pointer leads into the project itself: edits through it change the project's own list, and
// it must not outlive the project.
TStringList* TmapUtilitySite::projectPreferences() { return map.project ? &map.project->prefer : nullptr; }

void TmapUtilitySite::writeProgramPreference(const std::string& key, const std::string& value) {
    if (preferences) preferences->write(key, value);
}

void TmapUtilitySite::redrawLive() {
    if (map.project && map.project->onRedrawLiveLayer) map.project->onRedrawLiveLayer(map.project);
}

void TmapUtilitySite::redraw() {
    if (map.project && map.project->onRedraw) map.project->onRedraw(map.project);
}

Tstylesetrec* TmapUtilitySite::mapStyles() { return map.ssr.get(); }
