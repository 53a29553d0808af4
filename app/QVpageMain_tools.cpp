// The tool column and the tool options panel in the main window: made, placed and joined to
// the map view, its editing controller, the live layer and the File actions.
#include "app/QVpageMain.h"

#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_palette.h"
#include "app/m_statusPanel.h"
#include "app/m_toolColumn.h"
#include "app/m_toolOptions.h"
#include "controls/i_scalecontrol.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Print.h"
#include "platform/desktop.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"

// Builds the tool column and its options panel and ties them to the map view, the editing
// controller, the page view and the File actions by filling in their hooks. makeToolColumn has to
// run before connectToolPanels, which uses the column, both views, the project and the actions
// without checking them. A tool chosen in the column goes through toolChanged to the map view, and
// tools asked for by the File actions come in through the column's setTool. joinPalette adds the
// links between the style palette, the options panel and the column.
void TQuorvaleForm::makeToolColumn() {
    nominalscreenheight = plat::screenRect().height();
    // On a screen less than 800 high the bottom of the work area is used, so that the column does
    // not count on space the desktop keeps for itself: 768 gives way to that figure, 800 stays
    // 800.
    if (nominalscreenheight < 800) nominalscreenheight = plat::workArea().bottom;
    toolColumn = std::make_unique<TtoolColumn>(this, nominalscreenheight);
}

// Several hooks hold references to the controller and to the map view's panels structure, so both
// must live as long as the column can call them.
void TQuorvaleForm::connectToolPanels() {
    TtoolColumn& col = *toolColumn;
    TrgnUI& ui = *mapPanel->ui;
    toolOptions = new TToolOptions(mapPanel.get(), ui, *preferences, map_->liveLayer.get(), &project->prefer);
    col.setOptionsPanel(toolOptions);
    col.setMap(map_.get());

    TtoolColumnHooks& h = col.st.hooks;
    TmapViewPanels& view = mapPanel->panels;
    // The map view's callback is looked up at each call, so it may be set after this point; while
    // it is empty the answer is that no selection is visible.
    h.selectionVisible = [&view] { return view.selectionVisible && view.selectionVisible(); };
    h.hideSelection = [&view] {
        if (view.hideSelection) view.hideSelection();
    };
    h.cutterPoints = [&ui] { return static_cast<int>(ui.cutter.size()); };
    h.clearSelection = [&ui] { ui.clearSelection(); };
    // 27 is the Escape key, handed to the map view as a key release without shift keys.
    h.escapeRelease = [this] { mapPanel->doKeyUp(27, 0); };
    h.viewSetTool = [this](int tool) {
        if (Tview* v = mapPanel->getView()) v->tool = tool;
    };
    h.controllerSetTool = [&ui](int tool) { ui.setTool(tool); };
    h.focusMapView = [this] { mapPanel->setFocus(); };

    TtoolColumnPanels& p = col.panels;
    p.toolChanged = [this](int tool) { mapPanel->setColumnTool(tool); };
    p.liveStyles = [this] { return map_->liveLayer->getSSR(); };
    p.addMode = [&ui] { return ui.addMode; };
    p.papers = []() -> Tpapers* { return makePrint().papers.get(); };
    p.printerName = [] { return makePrint().printername(); };
    p.pageSize = [this](double& w, double& h) {
        w = pageBox->root->widthmm;
        h = pageBox->root->heightmm;
    };
    // The root item holds the size that pageSize reads back, and the page view is given the same
    // figures. The zoom comes last, so that it fits the new size and not the old one.
    p.setPageSize = [this](double w, double h) {
        pageBox->root->widthmm = w;
        pageBox->root->heightmm = h;
        pageBox->setwid(w);
        pageBox->sethei(h);
        pageBox->ZoomToExtentPlus();
    };
    p.previewMap = [this](bool on) {
        pageBox->showmap = on;
        // A page may have no map item; then the page is redrawn without it.
        if (pageBox->mapItem) pageBox->redrawItem(*pageBox->mapItem);
        pageBox->redraw();
    };
    p.showBoxes = [this](bool on) {
        pageBox->showallboxes = on;
        pageBox->RepaintImage();
    };
    p.print = [this] { printpage(1, ""); };
    p.saveImage = [this](const std::string& file) { printpage(0, file); };
    // Each menu item is looked up by its field name when the tab changes, and one that is not
    // found is passed over.
    p.tabShown = [this](bool mapTab) {
        if (plat::MenuItem* item = menuItem("Print1")) item->caption = menuText(mapTab ? "Quick print" : "Print");
        for (const char* field : {"Savelayoutastemplate1", "Importpagetemplate1"})
            if (plat::MenuItem* item = menuItem(field)) item->enabled = !mapTab;
        if (plat::MenuItem* item = menuItem("ViewinGoogleEarth1")) item->enabled = mapTab;
        if (status) {
            status->setZoom(1);  // the page view's zoom on the Page tab, once there is a page view
            if (status->scaleBox) status->scaleBox->setVisible(true);
        }
        if (fshowLayout) return;
        setShowlayout(!mapTab);
        if (mapTab) {
            mapPanel->doRedraw(this);
            mapPanel->takeMouse();
        }
    };

    view.hideToolOptions = [this] { toolColumn->HideOptions(); };
    h.hideDataHit = [&view] {
        if (view.hideDataHit) view.hideDataHit();
    };
    // Must come after toolOptions is made, as the palette's hooks are stored in its state.
    joinPalette();
    // the page view's tool is the column's Page row's, and its tab the column's
    pageBox->hooks.tool = [this] { return toolColumn->st.flayoutTool; };
    pageBox->hooks.pageTab = [this] { return fshowLayout; };
    actions->host.setTool = [this](int tool) { toolColumn->setTool(tool); };
    actions->host.projectChanged = [this] { toolColumn->doProjectChanged(); };
    map_->onClickLayerChanged = [this](TObject*) { toolColumn->chooseHitLayer(-1); };
    // toolChanged reports later choices; the tool the column already has is passed on here, so
    // that both start with the same one.
    mapPanel->setColumnTool(col.ftool());
}

void TQuorvaleForm::joinPalette() {
    TstylePalette& palette = *mapPanel->palette;
    TtoolOptionsHooks& o = toolOptions->state.hooks;
    o.paletteSetTool = [&palette](int tool) { palette.setTool(tool); };
    o.paletteHide = [&palette] { palette.setVisible(false); };
    // The map view is asked for its tool at the time of the refresh, so the palette follows the
    // tool in use and not one remembered here.
    o.paletteRefresh = [this, &palette] { palette.setTool(mapPanel->gettool()); };
    toolColumn->st.hooks.paletteSetTool = [&palette](int tool) { palette.setTool(tool); };
    mapPanel->panels.paletteClosed = [this] { toolOptions->paletteClosed(); };
    mapPanel->panels.styleButtonChanged = [this](int) { toolColumn->invalidate(); };
}
