// Loading a project into the window, the new blank project and the start project.
#include "app/m_fileActions.h"

#include <exception>

#include "app/m_fileRules.h"
#include "app/m_mapView.h"
#include "app/m_palette.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_File.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"

ThourGlass::ThourGlass() { plat::Application::setBusyCursor(true); }

// Runs on every way out of the scope, so an early return or an exception caught further up also
// ends the busy cursor.
ThourGlass::~ThourGlass() { plat::Application::setBusyCursor(false); }

TfileActions::TfileActions(Tproject& project) : project_(project) {
    // The handler holds this object's address, which is why the destructor takes it off the
    // project.
    project_.onSaveAs = [this] { return doSaveProject(); };
}

TfileActions::~TfileActions() {
    project_.onSaveAs = nullptr;
    // The project would otherwise keep a pointer to the root that ownPage_ frees right after this
    // body.
    if (project_.page == ownPage_.get()) project_.page = nullptr;
}

TpageItem& TfileActions::pageRoot() {
    if (page) return *page;
    // Made at first need and kept, so later loads without a host page read into the same root.
    if (!ownPage_) ownPage_ = std::make_unique<TpageItem>(&project_);
    return *ownPage_;
}

// --- the host's panels ---

void TfileActions::caption(const std::string& text) {
    if (host.setCaption) host.setCaption(windowCaption(text));
}

void TfileActions::progress(int percent) {
    if (host.progress) host.progress(percent);
}

void TfileActions::refreshLayerColumn() {
    if (host.refreshLayerColumn) host.refreshLayerColumn();
}

void TfileActions::dropSelection() {
    if (mapView && mapView->ui) mapView->ui->clearSelection();
}

void TfileActions::redrawMap() {
    if (mapView) mapView->doRedraw(nullptr);
}

void TfileActions::redrawLive() {
    if (mapView) mapView->doRedrawLivelayer(nullptr);
}

// Three cases: with a tool column and pressColumn the column is pressed and the controller told;
// with a column but no pressColumn only the controller is told; without a column the map view
// takes the tool first.
void TfileActions::takeTool(int tool, bool pressColumn) {
    if (host.setTool && pressColumn) host.setTool(tool);
    if (!mapView) return;
    if (!host.setTool) mapView->setTool(tool);
    if (mapView->ui) mapView->ui->setTool(tool);
}

// --- loading ---

bool TfileActions::loadProject(const std::string& fname) {
    const ThourGlass busy;
    std::string stage;
    bool success = false;
    try {
        progress(4);
        stage = "a";
        project_.onPercent = [this](TObject* sender) { doLoadPercent(sender); };
        stage = "a1";
        dropSelection();
        project_.clear();
        progress(5);
        stage = "a1a";
        // Both warnings quote the stage; "yes" here says that some page root existed before the
        // load.
        stage = std::string("a2 ") + (project_.page || page || ownPage_ ? "yes" : "no");
        const bool asTemplate = os->getFileType(fname) == fileType::projectTemplate;
        if (fname.empty()) startBlankProject();
        // An empty name counts as success without reaching loadFromFile, as startBlankProject has
        // already done the loading; only an exception makes it fail.
        success = fname.empty() || project_.loadFromFile(&pageRoot(), fname, asTemplate);
        if (!success) {
            // The file is gone: what the clear left must not be saved over it.
            project_.fname.clear();
            reportWarning("Load project error: \"" + fname + "\" (" + stage + ")");
        }
    } catch (const std::exception& e) {
        log(std::string("loadproject: ") + e.what());
        reportWarning(fname.empty() ? "Load blank project error (" + stage + ")"
                                    : "Load project error: \"" + fname + "\" (" + stage + ")");
        success = false;
    }
    // Taken off after a failure as well, so that nothing later moves the progress value through
    // this handler.
    project_.onPercent = nullptr;
    progress(55);
    if (success) matchLoaded(fname);
    else caption(os->wd("projects", "New project"));
    finishLoad();
    return success;
}

void TfileActions::startBlankProject() {
    if (host.newProject) host.newProject();
    else project_.loadFromFile(&pageRoot(), "");
}

void TfileActions::matchLoaded(const std::string& fname) {
    refreshLayerColumn();
    // The name is worked out twice: this call, with type 0 and no words, gives the file to store,
    // the second one the caption's text.
    const TloadedName name = loadedName(fname, 0, os->tempdir(), "", "");
    if (preferences) preferences->write("last project", name.file);
    if (recent && !name.file.empty()) recent->add("projects", name.file);
    const TloadedName shown = loadedName(fname, os->getFileType(fname), os->tempdir(), os->wd("projects", "New project"),
                                         os->wd("projects", "New project from template"));
    caption(shown.text);
    progress(60);
    progress(70);
    Tview& view = *project_.fmap->view;
    // Settled before takeTool reads it, so tool 0 is not what the column or the controller gets.
    if (view.tool == 0) view.tool = mapTool::pan;
    if (host.projectChanged) host.projectChanged();
    takeTool(view.tool, true);
    progress(73);
    progress(80);
    // A shown layout stays in front; a host without showsLayout is treated as not showing one.
    if (!host.showsLayout || !host.showsLayout())
        if (host.showMapView) host.showMapView();
}

// Runs after failed loads too, hence the test of fmap here, which matchLoaded leaves out.
void TfileActions::finishLoad() {
    progress(0);
    if (host.applyPreferences) host.applyPreferences();
    log("loadproject -> palette");
    if (mapView) mapView->palette->setProj(&project_);
    log("loadproject -> layercolumn 1");
    refreshLayerColumn();
    log("loadproject -> layercolumn 2");
    if (project_.fmap) takeTool(project_.fmap->view->tool, false);  // the column has it since matchLoaded
    if (host.projectLoaded) host.projectLoaded();
    log("loadproject finish");
}

void TfileActions::doLoadPercent(TObject* sender) {
    // A sender that is no TqvObject has no percent to read and is passed over.
    if (const auto* source = dynamic_cast<const TqvObject*>(sender)) progress(loadPercent(source->percent()));
}

void TfileActions::doLoadProject(const std::string& projectToLoad) {
    Tmap& map = *project_.fmap;
    // The save needs all three: a changed map, "read only" absent or exactly "no", and a file name
    // to write to. Otherwise the load follows directly.
    if (map.fchanged && Tos::ReadS(&project_.metadata, "read only", "no") == "no" && !project_.fname.empty())
        project_.saveToFile(project_.fname);
    loadProject(projectToLoad);
}

// Goes its own way rather than through loadProject with an empty name: it sets no busy cursor or
// tool and lets exceptions through to the caller. The zoom to the extent has to wait until
// startBlankProject has put the blank project in place, and the redraw until the zoom is set.
void TfileActions::newBlankProject() {
    caption(os->wd("project", "New project"));
    refreshLayerColumn();
    if (preferences) preferences->write("last project", "");
    dropSelection();
    project_.clear();
    startBlankProject();
    project_.fmap->zoomtoextent();
    redrawMap();
    progress(0);
    if (host.projectLoaded) host.projectLoaded();
}
