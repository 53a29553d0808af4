// The map view's answers to the editing controller's events: new objects, object editing and
// the selection, snapping to other layers, the dragged ghost, the hover test, the
// controller's macros and its right-click menu (the vertex editor over a vertex), the marker
// editor; and to the style palette: its chosen style
// and the drops of styles, rows and objects onto objects. Panels not there yet are skipped
// (TmapViewPanels).
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/m_palette.h"
#include "app/m_paletteModel.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/drag_drop.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_markers.h"
#include "project/p_rules.h"
#include "settings_ui/p_markerEdit.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr int kDrawingFile = 1;
// Screen distances, multiplied by the view's mp before use so that they feel the same at each
// zoom: 30 pixels at mp 0.5 reach 15 map units.
constexpr double kSnapSearchPixels = 30, kHitPixels = 3;

bool preference(const std::string& key, bool fallback) { return preferences ? preferences->readB(key, fallback) : fallback; }

// Tests the box grown on each side, edges included: a box from 0 to 10 grown by 2 still holds 12.
bool holds(double x1, double y1, double x2, double y2, double grow, double x, double y) {
    return x >= x1 - grow && x <= x2 + grow && y >= y1 - grow && y <= y2 + grow;
}

// Gives -1 for an empty layer, which the callers take as no object.
int lastIndex(const Tlivelayer& live) { return live.getcount() - 1; }

}  // namespace

void TMapPanel2::doNewObject(TObject*) {
    if (!map_) return;
    Tlivelayer& live = *map_->liveLayer;
    const int tool = ui->tool();
    const int index = tool >= mapTool::rectangle && tool <= mapTool::text ? makeToolObject(tool) : -1;
    // Has to wait until makeToolObject has run, because the new object is built from the cutter.
    ui->clearCutter();
    live.hits().clear();
    if (index >= 0) followUpNew(index);
    if (panels.refreshLayerColumn) panels.refreshLayerColumn();
    // A new text opens the dialogue whatever the preference says. This branch needs no redraw of
    // its own: editObjectInfo calls doSelect, which redraws the live layer.
    if (index >= 0 && (tool == mapTool::text || preference("show object dialogue", true))) {
        live.getItem(index)->state = 3;
        ui->repaintbox = st.clientRect();
        editObjectInfo(index, true);
    } else {
        doRedrawLivelayer(this);
    }
}

// Returns the index of the object that doNewObject should follow up and show, or -1 when there is
// none.
int TMapPanel2::makeToolObject(int tool) {
    Tlivelayer& live = *map_->liveLayer;
    // A new object is taken to be the last in the layer, so its index is read from the count after
    // a successful newObject.
    const auto made = [&](int obType) { return live.newObject(obType, ui->cutter) ? lastIndex(live) : -1; };
    switch (tool) {
        case mapTool::line: return made(2);
        case mapTool::point: return made(1);
        case mapTool::text: {
            const int index = made(20);
            if (index < 0) return index;
            Tgob& g = *live.getItem(index);
            // preferences can't be null here: without them preference() returns its fallback,
            // false, and this line isn't reached.
            if (preference("fixed height text", false))
                g.setTextheight(Tos::StrToDoubleUK(preferences->read("text height", "20")));
            g.setCaption(os->wd("general", "Text"));
            return index;
        }
        case mapTool::rectangle:
        case mapTool::polygon:
        case mapTool::circle: {
            ui->cutterPts.clear();
            const bool trimmed = tool == mapTool::polygon && ui->trimPolygons;
            // With trimming on, no polygon is made from the cutter; the last object already in the
            // live layer is taken as the result.
            int index = trimmed ? lastIndex(live) : made(6);
            if (ui->brush.limitToLocal && index > 0) {
                const Tstylesetrec* set = live.getSSR();
                const int style = set ? os->StrToInt(set->polystyleID) : 0;
                int last = -1;
                // One stroke can leave several objects, those from oldCount up to index. Each one
                // without a style gets the set's polygon style: with oldCount 5 and index 7, where
                // 5 and 7 have none, both are styled and 7 is returned.
                for (int i = std::max(0, ui->oldCount); i <= index && i < live.getcount(); ++i)
                    if (Tgob& g = *live.getItem(i); g.styleNumber <= 0) {
                        g.styleNumber = style;
                        last = i;
                    }
                // Still -1 if every object already had a style, and then doNewObject does no
                // follow-up and opens no dialogue.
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
    // A caption already set, such as the one makeToolObject gives a text, is kept; an empty
    // proposal leaves the object without one.
    if (g.caption().empty())
        if (const std::string caption = live.newCaption(g.obType()); !caption.empty()) g.setCaption(caption);
    if (g.obType() != 20 && live.rules) live.rules->ApplyNew(live, g.area());
}

// Makes the object the whole selection and then takes the same path as a selection by the user. An
// index out of range is ignored, so the present selection stays.
void TMapPanel2::editObjectInfo(int index, bool isNew) {
    if (!map_ || index < 0 || index >= map_->liveLayer->getcount()) return;
    ui->selection.clear();
    ui->selection.add(map_->liveLayer->getItem(index));
    doSelect(this);
    // Must come after doSelect, which resets this flag to false at its start.
    if (panels.setSelectionNew) panels.setSelectionNew(isNew);
}

void TMapPanel2::doEditAttributes(TgobArray&) {
    if (ui->fseedIndex >= 0) editObjectInfo(ui->fseedIndex, false);
}

void TMapPanel2::doSelect(TObject* sender) {
    if (panels.setSelectionNew) panels.setSelectionNew(false);
    const int count = ui->selection.getcount();
    // A call without a sender only brings the panel up to date with the count; the cutter stays
    // and nothing is redrawn.
    if (!sender) {
        if (panels.showSelection) panels.showSelection(count);
        return;
    }
    if (panels.hideToolOptions) panels.hideToolOptions();
    // The data tool goes its own way: the live layer is redrawn only if clickLayer reports
    // nothing, the data panel is told in either case, and the selection panel is not touched.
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
        // With the edit tool and its dialogue turned off, a selection does not open the panel, but
        // a panel already open is not hidden either.
        if (!(tool_ == mapTool::edit && !preference("show edit dialogue", true)) && panels.showSelection)
            panels.showSelection(count);
    } else if (panels.selectionVisible && panels.selectionVisible() && panels.hideSelection) {
        panels.hideSelection();
    }
    log("doselect d");
}

// Works in two passes over the layers marked snapTo. The first collects vertices near the mouse in
// ui->otherNearBy; the second moves the view's position onto an edge, if one is within reach.
void TMapPanel2::doGetSnap(Tview& view) {
    if (!map_) return;
    const double d = kSnapSearchPixels * view.mp();
    // Copies, because the view's own position is overwritten once an edge is hit.
    const double x = view.worldx, y = view.worldy;
    for (int l = 0; l < map_->getcount(); ++l) {
        Tlayer& lay = *map_->getitem(l);
        if (!lay.snapTo || lay.fileType != kDrawingFile) continue;
        for (int f = 0; f < static_cast<int>(lay.files.size()); ++f) {
            TgobArray* dra = lay.drawingOf(f);
            // The boxes of the drawing and then of each object are tested first, so that vertices
            // are measured only where one can be within the distance.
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
        // Layer order decides: the first layer with an edge in reach wins, even if a later one has
        // a nearer edge.
        if (!lay.snapTo || !lay.hitEdge(x, y, kHitPixels * view.mp())) continue;
        view.worldx = lay.hitRec.x;
        view.worldy = lay.hitRec.y;
        // Brings the cursor position in line with the snapped world position, so that later steps
        // don't mix the two.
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
    // Without a polyHit the live layer draws the ghost. Otherwise the outlines are drawn here,
    // moved in screen pixels: pressed at x 100 and now at 130, each point lands 30 to the right.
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
    // A vertex under the mouse opens the vertex editor in place of the menu; elsewhere the
    // menu gains the live layer's utilities.
    ThitList& hits = map_->liveLayer->hits();
    // Only the first hit counts, and bit 4 of its hittype marks a vertex.
    if (hits.getcount() == 0 || (hits.getitem(0)->hittype & 4) == 0) {
        if (panels.addLiveMenu) panels.addLiveMenu(menu);
        return;
    }
    // Emptied before the view is tested, so over a vertex the menu stays empty even if the editor
    // can't open.
    menu.clear();
    Tview* view = getView();
    if (!view) return;
    TvertexEdit editor(nullptr, *map_->liveLayer);
    editor.snap = view->snapPixels * view->mp();
    editor.onRedraw = [this](TObject* s) { doRedrawLivelayer(s); };
    const plat::Point at = plat::Application::cursorPos();
    editor.execute(at.x, at.y);
}

void TMapPanel2::editMarker(int index, int x, int y) {
    Tview* view = getView();
    if (!view) return;
    TMarkerEdit editor(nullptr, *map_->liveLayer, *map_->liveLayer->markers);
    editor.snap = view->snapPixels * view->mp();
    editor.onRedraw = [this](TObject* s) { doRedrawLivelayer(s); };
    const plat::Point at = clientToScreen({x, y});
    // The editor redraws through onRedraw while it is open; this last redraw follows only when
    // execute returns true.
    if (editor.execute(at.x, at.y, index)) doRedrawLivelayer(this);
}

// --- the style palette ---

void TMapPanel2::doSelectStyle(TObject*) {
    if (!map_) return;
    Tstylesetrec* set = map_->liveLayer->getSSR();
    const int obType = palette->listObType();
    // The style button is told only if the palette really set the default; a live layer without a
    // style set changes nothing.
    if (set && paletteSetDefaultStyle(*set, obType, palette->chosenStyle()) && panels.styleButtonChanged)
        panels.styleButtonChanged(obType);
}

namespace {

// The first hit of the layer's drawings among the types; none when nothing is hit.
Tgob* layerObjectAt(Tlayer& lay, double x, double y, double snap, const TobTypes& types) {
    if (lay.fileType != kDrawingFile) return nullptr;
    for (int f = 0; f < lay.getcount(); ++f) {
        TgobArray* dra = lay.drawingOf(f);
        // A fresh list for each file, so that an index belongs to the drawing it is looked up in.
        // An index out of range passes on to the next file.
        ThitList hits;
        if (!dra || !dra->doHit(hits, x, y, snap, true, true, types) || hits.getcount() == 0) continue;
        const int index = hits.getitem(0)->index;
        if (index < 0 || index >= dra->getcount()) continue;
        return dra->getItem(index);
    }
    return nullptr;
}

}  // namespace

// Finds the object at a client position, first in the live layer, then in the palette's layer.
// Besides the result it sets dragLay: the layer when the object came from there, null for a live
// object or none. It also moves the view's world position to the point.
Tgob* TMapPanel2::DropGob(int x, int y) {
    dragLay = nullptr;
    Tview* view = getView();
    if (!view) return nullptr;
    view->worldXY(view->worldx, view->worldy, x, y);
    const double snap = kHitPixels * view->mp();
    Tlivelayer& live = *map_->liveLayer;
    const bool data = palette->dataTabSelected();
    if (live.hit(view->worldx, view->worldy, snap)) {
        const Thitrec& hit = *live.hits().getitem(0);
        // On the data tab an object of any type will do here, otherwise its type must match the
        // palette's list. Only the first live hit is looked at; if it doesn't fit, the search goes
        // on in the palette's layer.
        if ((data || hit.obType == palette->listObType()) && hit.index >= 0 && hit.index < live.getcount())
            return live.getItem(hit.index);
    }
    Tlayer* lay = palette->layer();
    if (!lay) return nullptr;
    const TobTypes types = data ? obTypeSet({1, 2, 6, 20}) : obTypeSet({palette->listObType()});
    Tgob* g = layerObjectAt(*lay, view->worldx, view->worldy, snap, types);
    if (g) dragLay = lay;
    return g;
}

bool TMapPanel2::dragObject(int x, int y) {
    Tgob* g = DropGob(x, y);
    if (!g) return false;
    TgobArray* array = map_->liveLayer.get();
    // The palette needs the array that holds the object. It is the live layer unless DropGob set
    // dragLay, and then the drawing that contains the object is looked for.
    for (int f = 0; dragLay && f < dragLay->getcount(); ++f)
        if (TgobArray* dra = dragLay->drawingOf(f); dra && dra->IndexOf(g) >= 0) array = dra;
    // Set before the drag starts, since doDragOver and the drop ask the palette for the dragged
    // object.
    palette->setDragGob(g, array);
    plat::startDrag(*this);
    return true;
}

void TMapPanel2::doDragOver(plat::Control* source, int x, int y, bool& accept) {
    dragLay = nullptr;
    accept = false;
    if (!map_) return;
    if (source == this) {
        Tgob* dragged = palette->dragGob();
        Tgob* target = DropGob(x, y);
        if (!dragged || !target) return;
        // Over the dragged object itself, a drop is accepted only if the palette remembers a
        // different last object; over another object, the two types must be equal.
        if (target == dragged) {
            Tgob* last = palette->lastGob();
            accept = last && last != dragged;
        } else {
            accept = target->obType() == dragged->obType();
        }
    } else if (palette->isRecordSource(source) || palette->isListSource(source)) {
        accept = DropGob(x, y) != nullptr;
    }
}

void TMapPanel2::doDragDrop(plat::Control* source, int x, int y) {
    if (!map_) return;
    // 0 is a style from the list, 1 is rows, 2 is an object dragged from this view; another source
    // is ignored.
    const int mode = palette->isListSource(source) ? 0 : palette->isRecordSource(source) ? 1 : source == this ? 2 : -1;
    if (mode < 0) return;
    // Read before DropGob, which resets dragLay. If the last move was over a layer's object and
    // the drop now finds a live one, the two disagree and nothing is applied.
    const bool toLayer = dragLay != nullptr;
    Tgob* target = DropGob(x, y);
    if (target && toLayer != (dragLay != nullptr)) target = nullptr;  // the place changed since the move
    if (target) {
        switch (mode) {
            case 0: target->styleNumber = palette->chosenStyle(); break;
            case 1: palette->applyRows(*target); break;
            default: palette->applyDragged(*target); break;
        }
        // A layer's drawing needs a redraw of the object's box and is marked as changed; a live
        // object needs only the live layer's redraw.
        if (dragLay) {
            const ThourGlass busy;
            Redraw(target->x1, target->y1, target->x2, target->y2);
            dragLay->changed = true;
        } else {
            doRedrawLivelayer(this);
            // Shows the panel again so that it picks up the values just dropped on the object.
            if (target->state == 3 && panels.selectionVisible && panels.selectionVisible() && panels.showSelection)
                panels.showSelection(1);
        }
    }
    // The drag began in another control or in this view; focus goes to the main form even when no
    // object took the drop.
    if (plat::Control* form = plat::Application::mainForm()) form->setFocus();
}
