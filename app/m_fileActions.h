#pragma once
// The main window's project loading and File actions (TfileActions): loading a project into
// the running program (loadProject), the new blank project, opening, importing and adding
// layers with the zoom rules after a new layer, loading and saving the live layer, saving
// the project, and the entries of the recent-file groups. The decisions are m_fileRules'.
//
// Rules:
// - The panels of the main window are reached through the host's callbacks; an unset one is
//   a panel that is absent and is skipped. The map view and the page-tree root are the main
//   form's; while it gives no root the actions keep one of their own.
// - Cancelling a picker changes nothing. Failures show the program's message box through the
//   reporting seam, with the stage a load reached.
// - A project whose load fails keeps no file name: a later "Save project" asks for one
//   rather than writing what is left over the file that was meant.
// - Recent groups written: "projects", "layers", "import layers", "live", "load live", "pages".
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_types.h"

class TMapPanel2;
class TpageItem;
class Tproject;
struct TpickSetup;

// The hourglass over every window while it lives.
class ThourGlass {
public:
    ThourGlass();
    ~ThourGlass();
    ThourGlass(const ThourGlass&) = delete;
    ThourGlass& operator=(const ThourGlass&) = delete;
};

// The main form's side of the actions; each callback is optional.
struct TfileHost {
    std::function<void(const std::string& caption)> setCaption;  // the window caption
    std::function<void()> refreshLayerColumn;
    std::function<void(int percent)> progress;  // the map view's progress value
    std::function<void()> applyPreferences;     // doPreferences
    std::function<bool()> showsLayout;          // fshowLayout: the page view is shown
    std::function<void()> showMapView;          // the map view shown, the preference stored
    std::function<void()> closeWindow;          // the main window's close path
    // The tool column: the loaded project's tool pressed (the controller then gets it too),
    // and its style hints refreshed; without it the map view holds the tool.
    std::function<void(int tool)> setTool;
    std::function<void()> projectChanged;
    // The page view's new blank project (map and page tree cleared, the blank project loaded);
    // unset, the project loads one into the root.
    std::function<void()> newProject;
    // The page view after a page template was imported: redrawn at the root's page size.
    std::function<void()> pageImported;
    // The project was loaded, made or replaced.
    std::function<void()> projectLoaded;
};

class TfileActions {
public:
    // On the project whose map the actions change (it needs its map); freed before it, as
    // the project's page may be the actions' own root.
    explicit TfileActions(Tproject& project);
    ~TfileActions();
    TfileActions(const TfileActions&) = delete;
    TfileActions& operator=(const TfileActions&) = delete;

    TfileHost host;
    TMapPanel2* mapView = nullptr;  // the main form's, not owned
    TpageItem* page = nullptr;      // the page view's root, not owned; none: an own root

    // --- loading (m_fileActions.cpp) ---
    // An empty name loads a new blank project; true on success. The caption, "last project",
    // the recent list and the tool match the project afterwards.
    bool loadProject(const std::string& fname);
    // The project's percent during a load, into 5..55.
    void doLoadPercent(TObject* sender);
    // The navigation-button panel's load: the changed project saved first unless read only.
    void doLoadProject(const std::string& projectToLoad);
    // "Clear (create blank project)".
    void newBlankProject();

    // --- layers (m_fileActions_layers.cpp) ---
    bool doPickProject();
    bool doImportLayers();
    bool doPickLayer();
    // After a layer was added: the zoom rules of a first layer or a further one, redraws.
    void doNewLayer(bool multi, int ftype, const std::string& firstFile);
    // "Clear live layer".
    void clearLiveLayer();
    // An empty name asks; false when nothing was chosen.
    bool doLoadLive(const std::string& fname);

    // --- saving (m_fileActions_save.cpp) ---
    bool doSaveLive(const std::string& fname);
    // "Save project as": false when no file was chosen or the save failed.
    bool doSaveProject();
    // "Save project": to the project's file, or asked for when it has none.
    void saveProject();
    // "View in Google Earth": what the map view shows, as an image of the instance's own with
    // its world file in the temporary folder, sent as an overlay (which keeps a copy; the
    // image then goes); a turned view only shows why not.
    bool viewInGoogleEarth();

    // --- page templates (m_fileActions_templates.cpp) ---
    // "Save layout as page template": the page written to the template chosen; false when
    // cancelled or not written (which is reported).
    bool doSavePageTemplate();
    // "Import page template": the template, project or version-3 layout (asked for when the
    // name is empty) read into the page; false when cancelled or it holds no page, which
    // "No page furniture found" tells.
    bool importPageTemplate(const std::string& fname);

    // --- entries of the recent groups ---
    void addRecentLayer(const std::string& file);
    void openRecentProject(const std::string& file);
    void importRecentLayers(const std::string& file);

    // The root the project's page is read into.
    TpageItem& pageRoot();

private:
    // Runs the picker of the setup; files gets the choice. False when cancelled.
    bool pick(const TpickSetup& setup, TStringList& files, const std::string& defaultName = "");
    void caption(const std::string& text);
    void progress(int percent);
    void refreshLayerColumn();
    void redrawMap();
    // The editing controller lets go of the live layer's objects before they are freed.
    void dropSelection();
    void redrawLive();
    // The project's tool: pressed in the tool column (pressColumn), else held by the map
    // view while there is no column; the controller gets it either way.
    void takeTool(int tool, bool pressColumn);
    // The page view's new blank project, or the project's own one into the root.
    void startBlankProject();
    // Steps 6 and 7 of a load: the window matched to the loaded project.
    void matchLoaded(const std::string& fname);
    void finishLoad();
    // A layer made of the files, its first file added to the group; false when no layer was
    // added (every file refused, each reported).
    bool addLayerFrom(const TStringList& files, const std::string& group);
    void importLayersFrom(const std::string& file);
    bool saveLiveTo(const std::string& fname);
    bool saveProjectTo(const std::string& fname);

    Tproject& project_;
    std::unique_ptr<TpageItem> ownPage_;
};
