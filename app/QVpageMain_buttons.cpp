// The main window's side of the navigation buttons panel: the panel made on the map view over
// the map's panel state, its macro event bound to the macro processor and its project event
// to the File actions' load; made anew from the state whenever a project is loaded; edited
// from Navigate › "Edit navigation buttons", after which the map counts as changed.
#include "app/QVpageMain.h"
#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/p_macro.h"
#include "controls/i_menubar.h"
#include "manager/p_buttonEdit.h"
#include "project/p_buttonPanel.h"
#include "project/p_map.h"

void TQuorvaleForm::makeButtonPanel() {
    auto* panel = new TbuttonPanel(mapPanel.get(), &map_->buttonPanel);  // a child of the map view
    panel->onMacro = [this, panel](TObject*) { runMacro(panel->key); };
    panel->onLoadProject = [this, panel](TObject*) {
        setFocus();
        actions->doLoadProject(panel->projectToLoad);
    };
    mapPanel->buttonPanel = panel;
    const auto loaded = actions->host.projectLoaded;
    actions->host.projectLoaded = [this, loaded] {
        if (loaded) loaded();
        showButtonPanel();
    };
}

void TQuorvaleForm::showButtonPanel() {
    TbuttonPanel& panel = *mapPanel->buttonPanel;
    panel.reload();
    panel.update();
}

void TQuorvaleForm::doButtons() {
    TbuttonEdit editor(this, *mapPanel->buttonPanel);
    editor.execute(bar ? bar->menuBox : plat::Rect{});
    map_->setChanged(true);
}
