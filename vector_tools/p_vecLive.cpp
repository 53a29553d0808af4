/*
 * Ties the vector tools to the map. connectVecAct creates the site through which the tools reach
 * the live layer and fills in their hooks for messages, file choice and twin import;
 * disconnectVecAct takes it all down again. The tools hold only a plain pointer to the site, so
 * the site must outlive that use.
 */
#include "vector_tools/p_vecLive.h"

#include "editing/e_selection.h"
#include "exchange/p_vecFile_picker.h"
#include "controls/i_messages.h"
#include "data_ui/p_pickers.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "project/p_drawingTwin.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "vector_tools/p_3dShading.h"
#include "project/p_project.h"
#include "vector_tools/p_vecAct.h"

namespace {

std::unique_ptr<TmapLiveSite> site;

// Coordinates in map units: a shapefile read in its own units is scaled by its .prj unit.
void toMapUnits(TgobArray& g, double factor) {
    // A factor of 1 changes nothing. With 0.3048, as for feet to metres, an x of 1000 becomes
    // 304.8.
    if (factor == 1.0) return;
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        for (auto& part : gob.xy)
            for (auto& p : part) {
                p.x *= factor;
                p.y *= factor;
            }
        gob.updateBounds();
    }
    // The layer's bounds come last, after those of its objects.
    g.updateBounds();
}

}  // namespace

TgobArray* TmapLiveSite::liveLayer() { return map.liveLayer.get(); }

void TmapLiveSite::replaceSelection(TgobArray& g, bool selectionOnly) {
    Tlivelayer* live = map.liveLayer.get();
    if (!live) return;
    // When an edit selection with an owner exists, the replacement goes through it, and the live
    // layer is not changed directly.
    if (Tselection* edited = selection ? selection() : nullptr; edited && edited->owner) {
        edited->importSel(*live);
        edited->Replace(g, selectionOnly);
        return;
    }
    live->deleteSelected();
    // Counted after the deletion, so it is the index of the first new object. Of 10 objects with 3
    // selected 7 remain, and the new ones start at 7; they become the selection.
    const int first = live->getcount();
    // The qualified name calls the base's append even if the live layer overrides it.
    live->TgobArray::append(g, false, selectionOnly);
    for (int i = first; i < live->getcount(); ++i) live->getItem(i)->state = 3;
}

void TmapLiveSite::deleteSelected() {
    if (map.liveLayer) map.liveLayer->deleteSelected();
}

bool TmapLiveSite::mapHasLayers() { return map.getcount() > 0; }

void TmapLiveSite::zoomToExtent() { map.zoomtoextent(); }

void TmapLiveSite::redrawLive() {
    if (map.project && map.project->onRedrawLiveLayer) map.project->onRedrawLiveLayer(map.project);
}

void TmapLiveSite::refreshLayerFile(const std::string& file) {
    // The map is redrawn only if the refresh reports success.
    if (map.refreshLayerFile(file) && map.project && map.project->onRedraw) map.project->onRedraw(map.project);
}

void connectVecAct(Tmap& map, TmapLiveSite::Tselected selection) {
    site = std::make_unique<TmapLiveSite>(map, std::move(selection));
    TvecAct& act = vecActor();
    act.live = site.get();
    act.aborted = [] { return os->Escape(); };
    act.showDone = [] { done(); };
    act.showBusy = [](bool busy) { plat::Application::setBusyCursor(busy); };
    act.pickDrawing = [] {
        TFilePickerPlus& picker = sharedFileLinks();
        bSet drawings;
        drawings.set(1);
        // The picker is shared, so its filter and default type are set at each use.
        picker.setF(drawings);
        picker.setDef(1);
        return picker.open("dra") ? picker.filename() : std::string();
    };
    act.pickSheet = [](TsqlCore& book, std::string& sheet) {
        TpickTable picker(nullptr, book);
        if (!picker.execute()) return false;
        sheet = picker.getTable();
        return true;
    };
    setTwinImport([](TgobArray& g, const std::string& file, std::string& error) {
        TvecAct& reader = vecActor();
        reader.ImportFile(g, file);
        error = bareError(reader);
        if (!error.empty()) return false;
        // Only shapefiles are scaled, and only after an import without error.
        if (reader.sType == 6) toMapUnits(g, reader.multiply);
        return true;
    });
}

void disconnectVecAct() {
    // The import hook and the tools go first, because they lead to the site, which is freed last.
    setTwinImport(nullptr);
    freeVecAct();
    freeThreeDact();
    site.reset();
}
