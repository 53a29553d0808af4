// Saving the live layer and the project, and the view sent to Google Earth.
#include "app/m_fileActions.h"
#include "app/m_fileRules.h"
#include "app/m_mapView.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/i_BitCalibrate_worldfile.h"
#include "raster/i_BitMan.h"
#include "raster/i_GoogleGrab.h"
#include "vector/i_Data_columns.h"

// Saves the live layer, then settles what becomes of it: a file the map already shows is refreshed
// in its layer, another drawing may become a new layer in place of the live one, and otherwise the
// live layer stays as it is.
bool TfileActions::saveLiveTo(const std::string& fname) {
    if (recent) recent->add("live", fname);
    Tmap& map = *project_.fmap;
    Tlivelayer& live = *map.liveLayer;
    live.saveToFile(fname, false);
    // A layer that already uses this file takes up the new contents, so the file is not added a
    // second time.
    if (map.refreshLayerFile(fname)) return true;
    // Without preferences the answer is yes, the same as the default given to readB.
    const bool adds = !preferences || preferences->readB("After saving the live layer add the file as a new layer", true);
    // A drawing (type 1) with the preference on goes further; a csv file (type 27) ends here and
    // the live layer keeps its objects.
    if (!savedLiveBecomesLayer(os->getFileType(fname), adds)) return true;
    os->delay(10);
    // Emptied before the file comes back as a layer, so the same objects are not in the map twice.
    live.clear();
    map.addLayer("", fname);
    // Entered in two more histories, so the file can be chosen again as a layer or for the live
    // layer.
    if (recent) {
        recent->add("layers", fname);
        recent->add("load live", fname);
    }
    redrawMap();
    refreshLayerColumn();
    return true;
}

// A name from the recent list is saved to at once; without one the picker opens with the file last
// loaded as its suggestion.
bool TfileActions::doSaveLive(const std::string& fname) {
    if (!fname.empty()) return saveLiveTo(fname);
    const Tlivelayer& live = *project_.fmap->liveLayer;
    // columns() may be null. With at least one column the picker offers csv beside the drawing
    // type.
    const bool withColumns = live.columns() && live.columns()->count() > 0;
    TStringList files;
    if (!pick(pickSetup(withColumns ? Tpick::saveLiveWithColumns : Tpick::saveLive), files, live.lastFileLoaded))
        return false;
    saveLiveTo(files[0]);
    refreshLayerColumn();
    return true;
}

// Used when a project gets a file name from the picker; the name also goes into the history and
// the preferences. The answer is that of the save itself.
bool TfileActions::saveProjectTo(const std::string& fname) {
    if (recent) recent->add("projects", fname);
    if (preferences) preferences->write("last project", fname);
    // Cleared ahead of the save, so the key is no longer in the metadata when the file is written.
    Tos::clearKey(&project_.metadata, "read only");
    const bool saved = project_.saveToFile(fname);
    os->delay(10);
    plat::Application::processEvents(0);
    if (saved) caption(fname);  // a refused save keeps the caption of the file it has
    progress(0);
    return saved;
}

// False for a cancelled pick as well as for a refused save; files[0] is read only after a
// successful pick.
bool TfileActions::doSaveProject() {
    TStringList files;
    return pick(pickSetup(Tpick::saveProject), files) && saveProjectTo(files[0]);
}

// A project that has a name is written straight to it, without touching history or caption; one
// without a name goes through the picker.
void TfileActions::saveProject() {
    if (project_.fname.empty()) doSaveProject();
    else project_.saveToFile(project_.fname);
}

void TfileActions::openRecentProject(const std::string& file) {
    if (recent) recent->add("projects", file);
    loadProject(file);
}

// This history has its own key, "import layers", while the picker for the same action uses
// "projects".
void TfileActions::importRecentLayers(const std::string& file) {
    if (recent) recent->add("import layers", file);
    importLayersFrom(file);
}

// Writes the shown map to a temporary jpg with its world file, hands it over as an overlay, and
// removes both files. True only when the launch succeeded.
bool TfileActions::viewInGoogleEarth() {
    Tmap& map = *project_.fmap;
    const Tview& view = *map.view;
    // Only a rotation of exactly 0 passes.
    if (view.rotation != 0) {
        reportWarning(os->wd("general", "To view in Google Earth north must be vertically at the top"));
        return false;
    }
    if (!mapView) return false;
    // a name of this instance's own (two instances shared "google.jpg"); the overlay keeps a
    // copy, so the image and its world file go once it is made
    const std::string image = os->tempfilename("jpg");
    // Worked out from the image's name and type so that the world file can be found again for
    // deletion.
    const std::string worldFile = worldFileName(image, writtenWorldFileExtension(os->getFileType(image)));
    // A bitmap of its own, so the change to 24 bits is not asked of the one on screen.
    plat::Bitmap shown(mapView->topbm);
    shown.setPixelFormat(plat::PixelFormat::pf24bit);
    bool launched = false;
    if (sharedBitman().savetofile(shown, image, view.centrex, view.centrey, view.mp(), view.rotation)) {
        TgoogleOverlay overlay;
        overlay.ll = map.LL.get();
        overlay.setsource(image);
        launched = overlay.launch("Quorvale View");
    }
    // Runs after a failed save too, hence the test that each file exists.
    for (const std::string& file : {image, worldFile})
        if (os->FileExists(file)) os->deletefile(file);
    return launched;
}
