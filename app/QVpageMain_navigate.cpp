// The Navigate menu's finders and gazetteer dialogs: each page is shown below the menu-bar
// button that opened the menu, and on OK the view goes to what was chosen, the view before
// it kept in the view history.
#include <vector>

#include "app/QVpageMain.h"
#include "app/m_mapView.h"
#include "app/m_undoBackUp.h"
#include "controls/i_menubar.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_preferences.h"
#include "settings_ui/p_gazDlgs.h"
#include "settings_ui/p_gotoCoordDlg.h"
#include "settings_ui/p_gotoDlg.h"
#include "settings_ui/p_gotoState.h"

// Runs the page that choice stands for and tells the caller whether the choice was known: false
// comes back from the default case alone, and a cancelled page still returns true. The cases that
// move the view put it into the back-up list before they change it, mostly through goTo, since
// afterwards the old centre is gone. Cases that break out of the switch share the redraw at the
// end, while an early return skips it, as case 8 does after redrawing for itself.
bool TQuorvaleForm::navigateDialog(int choice) {
    Tview& view = *mapPanel->getView();
    const plat::Rect box = bar ? bar->menuBox : plat::Rect{};
    const int x = box.left, y = box.bottom;
    const auto goTo = [&](double cx, double cy) {
        mapPanel->backUp->addView(view);
        view.centrex = cx;
        view.centrey = cy;
    };
    // The marker takes the view's scale at the moment of the call, so a case that also changes the
    // scale must do that first.
    const auto addMarker = [&](double mx, double my, const std::string& caption) {
        Tmarkers& markers = *map_->liveLayer->markers;
        markers.getItem(markers.add(mx, my, view.scale()))->setCaption(caption);
    };
    switch (choice) {
        case 0: {
            Tgoto page(nullptr);
            page.g = map_->liveLayer.get();
            if (!page.execute(x, y)) return true;
            // goToBox changes the view without passing through goTo, so the back-up is made here.
            mapPanel->backUp->addView(view);
            goToBox(view, page.x1, page.y1, page.x2, page.y2, page.zoomIn);
            if (page.selectObs) {
                // The objects in state 3 are listed before the tool changes and the selection is
                // cleared, and get their state again afterwards, so the result does not hang on
                // what those two steps do to it.
                std::vector<Tgob*> chosen;
                for (int i = 0; i < page.g->getcount(); ++i)
                    if (page.g->getItem(i)->state == 3) chosen.push_back(page.g->getItem(i));
                selectTool(mapTool::data);
                TrgnUI& ui = *mapPanel->ui;
                ui.selection.clear();
                for (Tgob* g : chosen) {
                    g->state = 3;
                    ui.selection.add(g);
                }
            }
            break;
        }
        case 1: {
            TgotoCoord page(nullptr);
            page.LL = map_->LL.get();
            page.x = view.centrex;
            page.y = view.centrey;
            // The caption offered is the next number by count: with 4 markers on the layer it is
            // "5".
            page.markerCaption = std::to_string(map_->liveLayer->markers->getcount() + 1);
            if (!page.execute(x, y)) return true;
            goTo(page.x, page.y);
            if (page.showMarker()) addMarker(page.x, page.y, page.markerCaption);
            break;
        }
        case 2: {
            TgazSave page(nullptr);
            page.gaz = &map_->gaz;
            page.x = view.centrex;
            page.y = view.centrey;
            page.scale = view.scale();
            page.execute(x, y);
            return true;
        }
        case 3: {
            TgazGoto page(nullptr);
            page.gaz = &map_->gaz;
            page.zoomTo = preferences && preferences->readB("gazetteer zoom", false);
            if (!page.execute(x, y)) return true;
            goTo(page.x, page.y);
            // Set after goTo, so that the stored view keeps its old scale, and before addMarker,
            // so that the marker gets the new one.
            if (page.zoomTo) view.setscale(page.scale);
            // Written after OK only: a cancelled page leaves the remembered choice alone.
            if (preferences) preferences->write("gazetteer zoom", page.zoomTo ? "yes" : "no");
            if (page.showmarker) addMarker(page.x, page.y, page.location);
            break;
        }
        case 8: {
            TgotoID page(nullptr);
            if (!page.execute() || !map_->gotoID(page.id)) return true;
            redrawActiveView();
            mapPanel->pingCentre();
            return true;
        }
        default: return false;
    }
    redrawActiveView();
    return true;
}
