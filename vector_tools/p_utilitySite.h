#pragma once
// The utilities manager's site over the project's map: its live layer (counts, back-up,
// clearing, loading, saving, blue dots, its box), the map's zoom and redraws, the project's
// preference list and the map's own style set, and the program's preferences.
#include "vector_tools/p_utility.h"

class Tmap;

class TmapUtilitySite : public TutilitySite {
public:
    explicit TmapUtilitySite(Tmap& map) : map(map) {}
    int liveCount() override;
    int liveSelected() override;
    void backUpLive() override;
    void deleteSelected() override;
    void clearLive() override;
    void loadLive(const std::string& file) override;
    void saveLive(const std::string& file, bool selectedOnly) override;
    bool liveExtent(double& x1, double& y1, double& x2, double& y2) override;
    void zoomToBox(double x1, double y1, double x2, double y2) override;
    bool blueDots() override;
    void setBlueDots(bool on) override;
    TStringList* projectPreferences() override;
    void writeProgramPreference(const std::string& key, const std::string& value) override;
    void redrawLive() override;
    void redraw() override;
    Tstylesetrec* mapStyles() override;

private:
    Tmap& map;
};
