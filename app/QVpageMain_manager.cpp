// The main window's side of the Project manager and the object editor: both made hidden once
// the utilities and the File actions are there, the manager handed every project loaded, made
// or replaced, told of each map redraw (its metadata rows follow the map), and opened from
// File › "Show Project Manager", the layer column and the selection panel's "EDIT STYLE" (at
// that style); the back-up browser, from the end of the live layer's entries of the map
// view's editing menu.
#include "app/QVpageMain.h"
#include "app/m_fileActions.h"
#include "app/m_layerColumn.h"
#include "app/m_mapView.h"
#include "foundation/i_base_log.h"
#include "manager/p_backUpBrowser.h"
#include "manager/p_layerMan.h"
#include "manager/p_livePages.h"
#include "manager/p_manager.h"
#include "manager/p_object.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"

void TQuorvaleForm::makeManager() {
    manager_ = std::make_unique<TManager>(this);
    manager_->ui = mapPanel->ui.get();
    manager_->flayMan->livepage->actP->utilities = utilities_.get();
    manager_->refreshOnChange = !preferences || preferences->readB("Refresh map on layer change", true);
    manager_->onRefresh = [this](TObject*) { refreshLayerColumn(); };
    manager_->onLayersUpdate = [this](TObject*) {
        if (manager_->refreshOnChange) mapPanel->doRedraw(this);
        refreshLayerColumn();
    };
    manager_->onClosed = [this](TObject*) {
        refreshLayerColumn();
        setFocus();
    };
    manager_->onCaption = [this](const std::string& text) { setCaption(text); };
    mapPanel->panels.redrawn = [this] { manager_->setView(); };
    actions->host.projectLoaded = [this] { manager_->setproject(project); };
    objectMan_ = std::make_unique<TobjectMan>(this);
}

void TQuorvaleForm::browseBackUps() {
    if (!map_ || !map_->liveLayer->backUp) return;
    Tlivelayer& live = *map_->liveLayer;
    TBackUpBrowser browser(this, live);
    if (!browser.execute()) return;
    live.backUp->restore(live, browser.findex);
    mapPanel->doRedrawLivelayer(this);
    refreshLayerColumn();
}

void TQuorvaleForm::editStyleInManager(const std::string& id) {
    if (!manager_) return;
    manager_->setproject(project);
    manager_->showstyle(id);
}

void TQuorvaleForm::showManager(int code) {
    if (!manager_) return;
    log("project manager page " + std::to_string(code));
    manager_->showPage(code);
    manager_->showManager();
}
