// The map view's answers to the editing controller's events: new objects, object editing and
// the selection, snapping to other layers, the dragged ghost, the hover test, the
// controller's macros and its right-click menu. Panels not there yet are skipped
// (TmapViewPanels).
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/m_mapView.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_rules.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr int kDrawingFile = 1;
constexpr double kSnapSearchPixels = 30, kHitPixels = 3;

bool preference(const std::string& key, bool fallback) { return preferences ? preferences->readB(key, fallback) : fallback; }

bool holds(double x1, double y1, double x2, double y2, double grow, double x, double y) {
    return x >= x1 - grow && x <= x2 + grow && y >= y1 - grow && y <= y2 + grow;
}

int lastIndex(const Tlivelayer& live) { return live.getcount() - 1; }

}  // namespace

void TMapPanel2::doNewObject(TObject*) {
    if (!map_) return;
    Tlivelayer& live = *map_->liveLayer;
    const int tool = ui->tool();
    const int index = tool >= mapTool::rectangle && tool <= mapTool::text ? makeToolObject(tool) : -1;
    ui->clearCutter();
    live.hits().clear();
    if (index >= 0) followUpNew(index);
    if (panels.refreshLayerColumn) panels.refreshLayerColumn();
    if (index >= 0 && (tool == mapTool::text || preference("show object dialogue", true))) {
        live.getItem(index)->state = 3;
        ui->repaintbox = st.clientRect();
        editObjectInfo(index, true);
    } else {
        doRedrawLivelayer(this);
    }
}

int TMapPanel2::makeToolObject(int tool) {
    Tlivelayer& live = *map_->liveLayer;
    const auto made = [&](int obType) { return live.newObject(obType, ui->cutter) ? lastIndex(live) : -1; };
    switch (tool) {
        case mapTool::line: return made(2);
        case mapTool::point: return made(1);
        case mapTool::text: {
            const int index = made(20);
            if (index < 0) return index;
            Tgob& g = *live.getItem(index);
            if (preference("fixed height text", false))
                g.textheight = Tos::StrToDoubleUK(preferences->read("text height", "20"));
            g.setCaption(os->wd("general", "Text"));
            return index;
        }
        case mapTool::rectangle:
        case mapTool::polygon:
        case mapTool::circle: {
            ui->cutterPts.clear();
            const bool trimmed = tool == mapTool::polygon && ui->trimPolygons;
            int index = trimmed ? lastIndex(live) : made(6);
            if (ui->brush.limitToLocal && index > 0) {
                const Tstylesetrec* set = live.getSSR();
                const int style = set ? os->StrToInt(set->polystyleID) : 0;
                int last = -1;
                for (int i = std::max(0, ui->oldCount); i <= index && i < live.getcount(); ++i)
                    if (Tgob& g = *live.getItem(i); g.styleNumber <= 0) {
                        g.styleNumber = style;
                        last = i;
                    }
                return last;
            }
            if (trimmed && index >= 0) live.newObject(99, {});
            return index;
        }
        default: return -1;  // the ellipse makes nothing here
    }
}

void TMapPanel2::followUpNew(int index) {
    Tlivelayer& live = *map_->liveLayer;
    Tgob& g = *live.getItem(index);
    if (g.caption().empty())
        if (const std::string caption = live.newCaption(g.obType()); !caption.empty()) g.setCaption(caption);
    if (g.obType() != 20 && live.rules) live.rules->ApplyNew(live, g.area());
}

void TMapPanel2::editObjectInfo(int index, bool isNew) {
    if (!map_ || index < 0 || index >= map_->liveLayer->getcount()) return;
    ui->selection.clear();
    ui->selection.add(map_->liveLayer->getItem(index));
    doSelect(this);
    if (panels.setSelectionNew) panels.setSelectionNew(isNew);
}

void TMapPanel2::doEditAttributes(TgobArray&) {
    if (ui->fseedIndex >= 0) editObjectInfo(ui->fseedIndex, false);
}

void TMapPanel2::doSelect(TObject* sender) {
    if (panels.setSelectionNew) panels.setSelectionNew(false);
    const int count = ui->selection.getcount();
    if (!sender) {
        if (panels.showSelection) panels.showSelection(count);
        return;
    }
    if (panels.hideToolOptions) panels.hideToolOptions();
    if (tool_ == mapTool::data) {
        log("before data hit");
        if (!map_->clickLayer()) doRedrawLivelayer(ui.get());
        if (panels.dataHitClick) panels.dataHitClick();
        log("after data hit");
        ui->clearCutter();
        return;
    }
    log("doselect a");
    ui->clearCutter();
    doRedrawLivelayer(ui.get());
    log("doselect selection.count " + std::to_string(count));
    log("doselect b");
    if (count > 0) {
        log("doselect c");
        if (!(tool_ == mapTool::edit && !preference("show edit dialogue", true)) && panels.showSelection)
            panels.showSelection(count);
    } else if (panels.selectionVisible && panels.selectionVisible() && panels.hideSelection) {
        panels.hideSelection();
    }
    log("doselect d");
}

void TMapPanel2::doGetSnap(Tview& view) {
    if (!map_) return;
    const double d = kSnapSearchPixels * view.mp();
    const double x = view.worldx, y = view.worldy;
    for (int l = 0; l < map_->getcount(); ++l) {
        Tlayer& lay = *map_->getitem(l);
        if (!lay.snapTo || lay.fileType != kDrawingFile) continue;
        for (int f = 0; f < static_cast<int>(lay.files.size()); ++f) {
            TgobArray* dra = lay.drawingOf(f);
            if (!dra || !holds(dra->x1, dra->y1, dra->x2, dra->y2, d, x, y)) continue;
            for (int i = 0; i < dra->getcount(); ++i) {
                const Tgob& g = *dra->getItem(i);
                if (!holds(g.x1, g.y1, g.x2, g.y2, d, x, y)) continue;
                for (const Txyvalues& ring : g.xy)
                    for (const xyrec& p : ring)
                        if (std::hypot(p.x - x, p.y - y) < d) ui->otherNearBy.push_back(p);
            }
        }
    }
    for (int l = 0; l < map_->getcount(); ++l) {
        Tlayer& lay = *map_->getitem(l);
        if (!lay.snapTo || !lay.hitEdge(x, y, kHitPixels * view.mp())) continue;
        view.worldx = lay.hitRec.x;
        view.worldy = lay.hitRec.y;
        view.screenXY(view.worldx, view.worldy, view.cursorx, view.cursory);
        ui->otherU = lay.hitRec.u;
        view.tag = l;
        return;
    }
}

void TMapPanel2::doGrayObject(Tgob& g) {
    Tview* view = getView();
    if (!view || !view->canvas) return;
    plat::Canvas& canvas = *view->canvas;
    const int dx = view->cursorx - view->downx, dy = view->cursory - view->downy;
    if (ui->polyHit < 0) {
        map_->liveLayer->grayObject(*view, g);
        return;
    }
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (const Txyvalues& ring : g.xy) {
        Tpoints points;
        if (!view->screenXY(ring, points)) continue;
        std::vector<plat::Point> shifted;
        for (const TPoint& p : points) shifted.push_back({p.x + dx, p.y + dy});
        canvas.polygon(shifted);
    }
}

void TMapPanel2::doMove(Tview& view) {
    if (map_) map_->liveLayer->doMove(view.worldx, view.worldy, view.cursorx + st.margin, view.cursory + st.margin);
}

void TMapPanel2::doMacro(TObject*) {
    if (!ui->key.starts_with("show")) return;
    if (ui->key == "show live layer manager" && panels.showProjectManager) panels.showProjectManager(1);
}

void TMapPanel2::doShowActions(TObject*) {
    if (panels.showProjectManager) panels.showProjectManager(15);
}

void TMapPanel2::doRightMenu(TeditMenu& menu) {
    if (ui->uiMode != 1 || !map_) return;
    // The vertex editor and the utilities manager's entries are later panels.
    ThitList& hits = map_->liveLayer->hits();
    if (hits.getcount() > 0 && (hits.getitem(0)->hittype & 4) != 0) menu.clear();
}
