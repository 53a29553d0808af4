#pragma once
// The Preferences dialog's own state (TprefDialog): what the "New project options" tab keeps
// for new projects (the displayed units, the projection and the default style set), the
// window height a tab wants, and the writes at shut-down. The store of the preferences stays
// Tpreferences (project/p_preferences); the form (p_preferencesForm) shows this state.
//
// Rules:
// - The default style set is the application folder's "default styles.QVstyles" (the program
//   copies a newer one of its own folder over it at start-up), else the settings store's
//   styles.
// - The units come from section "units", the projection from the preference "projection"
//   (empty: none), which a change of the projection rewrites at once.
// - shutDown writes section "units", "projection" and the style file (through a temporary),
//   which the next new project takes.
#include <memory>
#include <string>

#include "foundation/i_base_units.h"
#include "geometry/i_LL_projman.h"

class TQVini;
class Tpreferences;
class Tstylesetrec;

class TprefDialog {
public:
    // The tabs of the window, in their order.
    enum Tab { general, newProject, servers, language };

    // appFolder: the per-user application folder that holds the style file.
    TprefDialog(Tpreferences& prefs, TQVini& ini, std::string appFolder);
    ~TprefDialog();

    static std::string stylesFile(const std::string& appFolder) { return appFolder + "default styles.QVstyles"; }
    // The design height of the window with the tab selected.
    static int heightFor(Tab tab) { return tab == newProject ? 516 : 350; }

    TunitsRec& units() { return units_; }
    TProjParams& pp() { return pp_; }
    Tstylesetrec& ssr() { return *ssr_; }
    TQVini& ini() { return ini_; }

    void projectionChanged();
    // False when the style file could not be written (reported by the style set).
    bool shutDown();

private:
    Tpreferences& prefs_;
    TQVini& ini_;
    std::string appFolder_;
    TunitsRec units_;
    TProjParams pp_;
    std::unique_ptr<Tstylesetrec> ssr_;
};
