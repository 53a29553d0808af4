// The main window's status bar: made after the map view, given every percent event of the
// program and the map view's calls, and the GPS position followed.
#include "app/QVpageMain.h"

#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/m_statusPanel.h"
#include "controls/i_scalecontrol.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "project/p_map.h"
#include "raster_tools/p_bitmapPages.h"
#include "vector_tools/p_utility.h"

// Creates the status panel and leads the program's progress, view and GPS events to it through
// handlers that use status without a check, so the panel must stay in place while they can fire.
// The map view must exist beforehand, whereas the utilities manager, the bitmap pages and the File
// actions are joined only if they are already made. GPS events come back through followGps, which
// either recentres the map view or just repaints it.
void TQuorvaleForm::makeStatusBar() {
    status = std::make_unique<TstatusPanel>(this);
    TstatusPanel& bar = *status;
    bar.mapLL = map_->LL.get();
    bar.mapView = mapPanel.get();
    bar.showsPage = [this] { return fshowLayout; };
    bar.onGps = [this] { followGps(); };
    const TNotifyEvent toBar = [this](TObject* sender) { status->doPercent(sender); };
    os->onPercent = toBar;
    mapPanel->onPercent = toBar;
    if (utilities_) utilities_->onPercent = toBar;
    if (bitmapPages) bitmapPages->onPercent = toBar;
    if (actions)
        actions->host.progress = [this](int value) {
            // The handler gets a bare number but doPercent takes a sender, so the value is left in
            // the form's own field first.
            percent = value;
            status->doPercent(this);
        };
    TmapViewPanels& p = mapPanel->panels;
    p.redrawNorthArrow = [this] { status->setView(status->view()); };
    p.statusView = [this](Tview* view) { status->setView(view); };
    p.statusEscape = [this](bool possible) { status->showescape = possible; };
    p.statusRedrawn = [this](Tview* view) {
        status->showescape = false;
        status->setView(view);
        // With a null view the scale box keeps the scale it last showed.
        if (view) status->scaleBox->setscale(view->scale());
    };
    p.statusPercent = [this](bool shown) { status->withpercent = shown; };
}

void TQuorvaleForm::followGps() {
    if (!mapPanel || !(showGPS || trackgps)) return;
    Tview* view = mapPanel->getView();
    // Tracking recentres only once the position has left the middle of the view; until then a
    // repaint does, and the map does not shift at every reading.
    if (trackgps && view && TgpsPosition::outsideMiddle(*view, status->gps.x, status->gps.y)) {
        view->centrex = status->gps.x;
        view->centrey = status->gps.y;
        mapPanel->doRedraw(this);
        return;
    }
    mapPanel->doRePaint(this);
}
