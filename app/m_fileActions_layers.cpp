// Opening projects, importing and adding layers with the zoom rules of a new layer, and
// loading into the live layer.
#include <vector>

#include "app/m_fileActions.h"
#include "app/m_fileRules.h"
#include "app/m_mapView.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_BitMan.h"

namespace {

// The raster class of file types.
constexpr int kRasterClass = 2;

bool isRaster(int ftype) { return Tos::FileClass(ftype) == kRasterClass; }

// Edges count as inside, so boxes that only touch do meet: x 0 to 10 against 10 to 20 passes,
// since 0 <= 20 and 10 <= 10. A point given as both corners tests whether it lies in the other
// box. Each box must come with its smaller corner first.
bool boxesMeet(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2) {
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

}  // namespace

// Sets the shared picker up from one row of the picker table, asks, and hands back the names in
// files. True comes only with at least one name, so callers read files[0] without a test of their
// own.
bool TfileActions::pick(const TpickSetup& setup, TStringList& files, const std::string& defaultName) {
    TFilePickerPlus& picker = sharedFileLinks();
    picker.setCaption(os->wd("general", setup.title));
    picker.setF(allowedTypes(setup));
    picker.setDef(setup.defaultType);
    picker.multiselect = setup.multiple;
    picker.defaultFilename = defaultName;
    const bool chosen = setup.save ? picker.save(setup.history) : picker.open(setup.history);
    // The shared picker goes back to its defaults for its other users.
    picker.setCaption("");
    picker.multiselect = false;
    picker.defaultFilename.clear();
    // Emptied before the answer is looked at, so a cancelled pick leaves no old names behind.
    files.clear();
    if (!chosen) return false;
    // The name list is used only for a multiple pick that filled it; otherwise the single name is
    // taken, if there is one.
    if (setup.multiple && picker.filenames().count() > 0) files = picker.filenames();
    else if (!picker.filename().empty()) files.add(picker.filename());
    return files.count() > 0;
}

// True tells that a file was chosen; how the load itself went is not part of the answer.
bool TfileActions::doPickProject() {
    TStringList files;
    if (!pick(pickSetup(Tpick::openProject), files)) return false;
    loadProject(files[0]);
    return true;
}

// Shared by the picker path and the recent-file path, which both enter the history before they
// call it.
void TfileActions::importLayersFrom(const std::string& file) {
    project_.fmap->loadfromFile(file);
    if (mapView) mapView->doRedraw(nullptr);
}

bool TfileActions::doImportLayers() {
    TStringList files;
    if (!pick(pickSetup(Tpick::importLayers), files)) return false;
    if (recent) recent->add("import layers", files[0]);
    importLayersFrom(files[0]);
    return true;
}

// The files go to the map in one call, as one layer, and the history gets the first name only. The
// list must not be empty.
bool TfileActions::addLayerFrom(const TStringList& files, const std::string& group) {
    if (recent) recent->add(group, files[0]);
    return project_.fmap->addLayer("", files) != nullptr;
}

// The first file stands for the whole pick: its type and its calibration decide what follows. True
// means the pick was accepted; the view is adjusted only when the map really gave back a layer.
bool TfileActions::doPickLayer() {
    TStringList files;
    if (!pick(pickSetup(Tpick::newLayer), files)) return false;
    const int ftype = os->getFileType(files[0]);
    if (isRaster(ftype) && !sharedBitman().calibrated(files[0])) {
        reportError(os->wd("bitmap", "Image not calibrated"));
        return false;
    }
    if (addLayerFrom(files, "layers")) doNewLayer(false, ftype, files[0]);
    return true;
}

void TfileActions::addRecentLayer(const std::string& file) {
    const ThourGlass busy;
    TStringList files;
    files.add(file);
    if (addLayerFrom(files, "layers")) doNewLayer(false, os->getFileType(file), file);
}

// Brings a layer just added into view. With multi, or when it is the map's only layer, the view is
// set anew; a later layer moves the view only when none of it would show.
void TfileActions::doNewLayer(bool multi, int ftype, const std::string& firstFile) {
    Tmap& map = *project_.fmap;
    if (map.getcount() == 0) return;
    const ThourGlass busy;
    map.setChanged(true);
    Tview& view = *map.view;
    if (multi || map.getcount() == 1) {
        std::vector<std::uint64_t> layerBytes;
        // One total for each layer, not for each file: files of 12000000 and 10000000 bytes in one
        // layer make 22000000 and pass the limit of 20971520, while the same two files in two
        // layers do not.
        for (int i = 0; i < map.getcount(); ++i) layerBytes.push_back(filesBytes(map.getitem(i)->fileNames));
        const double largest = firstLayerLargestScale(layerBytes, maxScale);
        // For a large layer the view is first centred on the newest layer's box; the scale is set
        // further down.
        if (largest > 0) {
            Tlayer& last = *map.getitem(map.getcount() - 1);
            view.centrex = (last.x1a + last.x2a) / 2;
            view.centrey = (last.y1a + last.y2a) / 2;
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        // A calibrated raster is shown at its own metres per pixel instead of being fitted to the
        // extent. This call also fills in the box of the first file.
        if (isRaster(ftype) && sharedBitman().calibrated(firstFile, x1, y1, x2, y2, mp)) {
            view.setmp(mp);
            const Tlayer& only = *map.getitem(0);
            const double cx = (only.x1a + only.x2a) / 2, cy = (only.y1a + only.y2a) / 2;
            bool onAFile = false;
            // The middle of several images can fall in a gap between them. With files at x 0 to 10
            // and 90 to 100 the middle is 50, on neither, so the view goes to the first file's
            // middle, 5.
            if (map.getcount() == 1 && only.getcount() >= 2)
                for (int i = 0; i < only.getcount(); ++i) {
                    Tfile& f = *only.getitem(i);
                    onAFile = onAFile || boxesMeet(cx, cy, cx, cy, f.getx1(), f.gety1(), f.getx2(), f.gety2());
                }
            if (onAFile) {
                view.centrex = cx, view.centrey = cy;
            } else {
                view.centrex = (x1 + x2) / 2, view.centrey = (y1 + y2) / 2;
            }
        } else {
            map.zoomtoextent(largest);
        }
    } else {
        // The new layer is taken to be the last item, so this must run before the layers are
        // reordered.
        const int last = map.getcount() - 1;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        map.getLayerBounds(last, x1, y1, x2, y2);
        double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
        view.bounds(vx1, vy1, vx2, vy2);
        // A view that overlaps or just touches the new layer stays as the user left it.
        if (!boxesMeet(x1, y1, x2, y2, vx1, vy1, vx2, vy2)) map.zoomToBox(x1, y1, x2, y2);
    }
    redrawMap();
    refreshLayerColumn();
    progress(0);
    os->percentCaption = os->wd("general", "Loading attributes...");
}

// The selection is dropped first, while the objects it was made from are still there.
void TfileActions::clearLiveLayer() {
    dropSelection();
    project_.fmap->liveLayer->clear();
    redrawLive();
    refreshLayerColumn();
}

// A recent entry brings its file name; an empty name asks for one, under a title that depends on
// whether the live layer already holds something.
bool TfileActions::doLoadLive(const std::string& fname) {
    Tlivelayer& live = *project_.fmap->liveLayer;
    std::string file = fname;
    if (file.empty()) {
        TStringList files;
        if (!pick(pickSetup(live.getcount() == 0 ? Tpick::loadLive : Tpick::addToLive), files)) return false;
        file = files[0];
    }
    if (recent) recent->add("load live", file);
    if (live.getcount() == 0) live.load(file);
    else live.append(file);
    Tmap& map = *project_.fmap;
    // Only on a map without layers does the live file decide the projection and the view;
    // otherwise those of the existing layers stay.
    if (map.getcount() == 0) {
        // The map's projection and the view's text get the same name, and both are set before the
        // zoom.
        if (live.probablyLL) {
            map.LL->setdef("lat/long (wgs84)");
            map.view->projection = "lat/long (wgs84)";
        }
        // The zoom reads the live layer's box, so the box is brought up to date first.
        live.updateBounds();
        map.zoomToBox(live.x1, live.y1, live.x2, live.y2);
        redrawLive();
    }
    refreshLayerColumn();
    return true;
}
