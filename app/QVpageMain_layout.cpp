// The main window's layout on every resize, and the switch between the map view and the
// page view.
#include "app/QVpageMain.h"

#include "app/m_mapView.h"
#include "app/m_statusPanel.h"
#include "controls/i_menubar.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/main_window.h"
#include "project/p_map.h"
#include "project/p_preferences.h"

namespace {

// Lays out the main window and switches between the map view and the page view. Resize hands over
// to FormResize, which places the menu bar, status bar and map view from the rectangles layout()
// computes; dosetShowlayout asks layout() for the same view rectangle, so both agree on the map's
// place. Redraws are held while the map view is placed and then left to its redraw timer or to
// Timer1. A null control is passed over, so either bar may be missing.
void place(plat::Control* c, const plat::Rect& r) {
    if (c) c->setBounds(r.left, r.top, r.width(), r.height());
}

}  // namespace

TmainLayout TQuorvaleForm::layout() const {
    TmainLayoutSizes s;
    const plat::Rect client = clientRect();
    s.clientWidth = client.width();
    s.clientHeight = client.height();
    s.toolWidth = 0;  // the tool column comes with its own issue
    s.barWidth = bar ? bar->width() : 0;
    s.barHeight = barHeight;
    s.layerWidth = 0;  // likewise the layer column
    return mainLayout(s);
}

void TQuorvaleForm::Resize() {
    TqvForm::Resize();
    FormResize();
}

void TQuorvaleForm::FormResize() {
    // Nothing is placed while the window closes, is minimised or has no map view yet.
    if (closing || plat::minimised(*this) || !mapPanel) return;
    log("main form resize 1");
    mapPanel->redrawtimer->setEnabled(false);
    const TmainLayout l = layout();
    if (bar) place(bar.get(), l.bar);
    // With the mouse button still down the size may go on changing, so Timer1 is started; its tick
    // waits for the release and then redraws once.
    if (plat::mouseButtonHeld()) Timer1.setEnabled(true);
    const bool firstLayout = !laidOut_;
    if (status) {
        place(status.get(), l.status);
        status->setVisible(true);
    }
    {
        // a hold of start-up or of a script outlasts the placing
        TscopedValue<bool> hold(mapPanel->st.supressRedraw, true);
        place(mapPanel.get(), l.view);
        mapPanel->setVisible(!fshowLayout);
    }
    // The first layout starts no redraw, and neither does one with Timer1 running, whose tick
    // redraws the map view itself.
    if (!firstLayout && !Timer1.enabled()) mapPanel->redrawtimer->setEnabled(true);
    if (status) status->setView(nullptr);
    laidOut_ = true;
    log("main form resize 2");
}

void TQuorvaleForm::dosetShowlayout(bool value, bool really) {
    fshowLayout = value;
    const plat::Rect space = layout().view;
    // A map view already showing at the right width needs only a redraw, not the full switch
    // below.
    if (!value && mapPanel->visible() && mapPanel->width() == space.width()) {
        mapPanel->doRedraw(this);
        return;
    }
    plat::Application::setBusyCursor(true);
    if (!value) {
        place(mapPanel.get(), space);
        if (Tview* view = mapPanel->getView()) {
            view->setppmm(os->screenPPMM());
            view->setmp(view->mp());
        }
        if (status) {
            status->setZoom(1);
            status->setView(mapPanel->getView());
        }
        mapPanel->setMap(map_.get());
        mapPanel->doRedraw(this);
        mapPanel->setVisible(true);
    } else {
        mapPanel->setVisible(false);
    }
    // Start-up calls this with really false, so restoring the stored view does not write the
    // preference again.
    if (really && preferences) preferences->write("show layout", value ? "yes" : "no");
    if (status) status->setVisible(true);
    plat::Application::setBusyCursor(false);
}
