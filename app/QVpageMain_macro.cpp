// The processor's own commands on the main window (printing and images in
// QVpageMain_print.cpp). The utilities manager and Google Earth belong to later issues:
// while they are absent their commands are logged and do nothing.
#include "app/QVpageMain.h"

#include <algorithm>
#include <utility>

#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/m_toolColumn.h"
#include "app/m_startFile.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/application.h"
#include "platform/main_window.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "vector_tools/p_utility.h"

namespace {

// Carries out macro commands on the main window: running macro text, choosing tools, loading,
// saving and clearing projects, and changing the map's layers. runMacro is the way in for text and
// puts it off while a draw or earlier postponed work is pending; the other methods act at once
// through the File actions, the project or the map. Layers are addressed by a zero-based index,
// and one outside the range is ignored.
void absent(const std::string& what) { log(what + ": not available in this build"); }

}  // namespace

void TQuorvaleForm::runMacro(const std::string& text) {
    // The text waits not only for a running draw but also for queued work, so macros keep their
    // order: one sent while another still waits goes behind it. The lambda holds its own copy of
    // the text, since it runs after this call has returned.
    if ((map_ && map_->drawing()) || afterDrawRunning_ || !afterDrawWork_.empty()) {
        afterDraw([this, text] { macro->processMacro(text); });
        return;
    }
    macro->processMacro(text);
}

void TQuorvaleForm::closeMainWindow() { plat::closeWindow(*this); }

void TQuorvaleForm::selectTool(int toolCode) {
    // The tool column has first say; the map view is set directly only when there is no column.
    if (toolColumn)
        toolColumn->setTool(toolCode);
    else if (mapPanel)
        mapPanel->setTool(toolCode);
}

void TQuorvaleForm::loadProject(const std::string& file) { actions->loadProject(file); }

void TQuorvaleForm::clearProject() { actions->newBlankProject(); }

void TQuorvaleForm::bringToFront() {
    setVisible(true);
    TqvForm::bringToFront();
}

std::string TQuorvaleForm::projectFileName() const { return project ? project->fname : std::string(); }

// A named file is written as it is, and becomes the project's file unless it is temp.geo;
// without one the File menu's "Save project" runs.
void TQuorvaleForm::saveProject(const std::string& file) {
    if (file.empty()) {
        actions->saveProject();
        return;
    }
    // A failed write leaves the project's file name as it was.
    if (!saveTo(file)) return;
    if (file != tempProjectFile(os->tempdir())) project->fname = file;
}

// Zero without a map, which makes the index checks in the layer commands below fail before they
// touch map_.
int TQuorvaleForm::layerCount() const { return map_ ? map_->getcount() : 0; }

int TQuorvaleForm::findLayer(const std::string& name) const {
    // The comparison ignores ASCII case and the first match wins, so of two layers with the same
    // name only the lower index is found.
    for (int i = 0; i < layerCount(); ++i)
        if (lowerAscii(map_->getitem(i)->name) == lowerAscii(name)) return i;
    return -1;
}

void TQuorvaleForm::addLayer(const std::vector<std::string>& files) {
    // A single file takes the same path as a recent file; several are handed to the map in one
    // call, under the prefix of the first.
    if (files.size() == 1) {
        actions->addRecentLayer(files[0]);
        return;
    }
    TStringList list;
    for (const auto& f : files) list.add(f);
    // Must come before files[0] is read, which an empty vector does not have.
    if (list.count() == 0) return;
    if (map_->addLayer(Tos::ExtractFilePrefix(files[0]), list))
        actions->doNewLayer(true, os->getFileType(files[0]), files[0]);
}

void TQuorvaleForm::applyLayerSettings(int layer, const TStringList& list) {
    if (layer >= 0 && layer < layerCount()) map_->ModifyLayer(*map_->getitem(layer), list);
}

void TQuorvaleForm::deleteLayer(int layer) {
    if (layer >= 0 && layer < layerCount()) map_->Delete(layer);
}

void TQuorvaleForm::swapLayers(int a, int b) {
    // With three layers the indexes 0 to 2 pass and 3 is refused; both must be valid or nothing
    // moves.
    if (a < 0 || b < 0 || a >= layerCount() || b >= layerCount()) return;
    std::swap(map_->layer[static_cast<std::size_t>(a)], map_->layer[static_cast<std::size_t>(b)]);
}

void TQuorvaleForm::toggleHidden(int layer) {
    if (layer >= 0 && layer < layerCount()) map_->getitem(layer)->hidden = !map_->getitem(layer)->hidden;
}

bool TQuorvaleForm::holdsVectorFiles(int layer) const {
    return layer >= 0 && layer < layerCount() && map_->getitem(layer)->fileclass == 1;
}

void TQuorvaleForm::appendFilesToLiveLayer(int) { absent("append to live layer"); }
void TQuorvaleForm::updateLayerPage() {}
void TQuorvaleForm::viewInGoogleEarth(bool, const std::string&) { absent("Google Earth"); }
void TQuorvaleForm::runUtility(int code, const TStringList& list) {
    if (utilities_) utilities_->runMacro(code, list);
}
