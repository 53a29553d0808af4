// The map view's macro commands: moving the view, markers, and loading, saving and selecting
// in the live layer. Keys are read as the processor reads them (TMapMacro::valueOf).
#include <cmath>

#include "app/m_mapView.h"
#include "app/p_macro.h"
#include "app/p_macroCommands.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "project/p_dataLink.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr int kDrawingType = 1, kCsvType = 27;

std::string text(const TStringList& list, const std::string& key) { return TMapMacro::valueOf(list, key); }

// The key's number; the fallback when it is missing or does not read as a finite number.
double number(const TStringList& list, const std::string& key, double fallback) {
    double d = 0;
    const std::string s = text(list, key);
    return !s.empty() && Tos::StrToDoubleUK(s, d) ? d : fallback;
}

bool yes(const TStringList& list, const std::string& key) { return Tos::StrEqual(text(list, key), "yes"); }

// The first marker whose caption is the name; -1 when none.
int markerNamed(const Tmarkers& markers, const std::string& name) {
    for (int i = 0; i < markers.getcount(); ++i)
        if (markers.getItem(i)->caption() == name) return i;
    return -1;
}

}  // namespace

// The helpers called from here dereference getView() without a test and rely on the check made at
// the top. A code with no case does nothing.
void TMapPanel2::runMacro(int code, const TStringList& list) {
    Tview* view = getView();
    if (!view) return;
    switch (code) {
        case mcGoto:
        case mcZoomAndGoto:
        case mcZoom: gotoMacro(list); break;
        case mcZoomRelative: {
            const double factor = number(list, "factor", 1);
            // A factor above 1 zooms in: scale 10000 with factor 2 becomes 5000. A missing factor
            // reads as 1 and, like zero or a negative one, leaves the view as it is.
            if (factor <= 0 || factor == 1) return;
            const double scale = view->scale() / factor;
            // A very small factor can overflow the division, and an infinite scale must not reach
            // the view.
            if (!std::isfinite(scale)) return;
            view->setscale(scale);
            doRedraw(this);
            break;
        }
        case mcRenameMarker:
        case mcClearMarkers:
        case mcSaveMarkers:
        case mcAddMarker: markerMacro(code, list); break;
        case mcClearLiveLayer:
            // When the panel's own clearing is set it replaces the direct one, and the redraw is
            // then left to it.
            if (panels.clearLiveLayer) {
                panels.clearLiveLayer();
            } else {
                map_->liveLayer->clear();
                doRedrawLivelayer(this);
            }
            break;
        case mcRedraw: doRedraw(this); break;
        case mcRefresh: doRedrawLivelayer(this); break;
        case mcPanRight: panMacro(true, list); break;
        case mcPanUp: panMacro(false, list); break;
        case mcLoadLiveLayer:
            if (const std::string file = text(list, "filename"); !file.empty()) map_->liveLayer->append(file);
            break;
        case mcSaveLiveLayer: saveLiveMacro(list); break;
        case mcSelect: selectMacro(list); break;
        default: break;
    }
}

// Serves goto, zoom, and zoom and goto alike; the keys present decide what happens. The centre is
// settled first, then scale and rotation, and the marker comes after them because it stores the
// resulting centre and scale.
void TMapPanel2::gotoMacro(const TStringList& list) {
    Tview& view = *getView();
    const std::string layer = text(list, "layer");
    const std::string caption = text(list, "caption");
    const std::string data = text(list, "data");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!caption.empty() || !data.empty()) {
        std::string key = "caption", values = caption;
        // A caption wins over data. Data is split at colons: "name:Oak" searches key "name" for
        // "Oak", while "external:id:42" searches key "external:id" for "42".
        if (caption.empty()) {
            values = data;
            key = Tos::GetnextEx(values, ':');
            if (key == "external") key += ":" + Tos::GetnextEx(values, ':');
        }
        // Nothing has been changed yet, so a search without a match leaves the view untouched and
        // places no marker.
        if (!map_->getBounds(layer, key, values, x1, y1, x2, y2, false)) return;
        view.centrex = (x1 + x2) / 2;
        view.centrey = (y1 + y2) / 2;
    } else {
        // The box shrinks to a single point, the new centre; a missing coordinate keeps the
        // present one.
        view.centrex = x1 = x2 = number(list, "x", view.centrex);
        view.centrey = y1 = y2 = number(list, "y", view.centrey);
    }
    // A nonzero "min scale" fits the view to the box and makes the "scale" key ignored.
    if (const double minScale = number(list, "min scale", 0); minScale != 0)
        map_->zoomToBox(x1, y1, x2, y2, minScale);
    else if (const double scale = number(list, "scale", view.scale()); scale != view.scale())
        view.setscale(scale);
    if (const double rotation = number(list, "rotation", view.rotation); rotation != view.rotation) {
        view.rotation = rotation;
        if (panels.redrawNorthArrow) panels.redrawNorthArrow();
    }
    if (const std::string marker = text(list, "marker"); !marker.empty()) {
        Tmarkers& markers = *map_->liveLayer->markers;
        markers.getItem(markers.add(view.centrex, view.centrey, view.scale()))->setCaption(marker);
    }
    doRedraw(this);
}

void TMapPanel2::markerMacro(int code, const TStringList& list) {
    Tview& view = *getView();
    Tmarkers& markers = *map_->liveLayer->markers;
    const std::string name = text(list, "name");
    switch (code) {
        case mcRenameMarker: {
            const std::string current = text(list, "current name");
            // Without a current name the last marker is meant. With no markers at all this gives
            // -1, the same as a name not found, and only the redraw remains.
            const int i = current.empty() ? markers.getcount() - 1 : markerNamed(markers, current);
            // "delete" as the new name is a command, so no marker can be given that caption here.
            if (i >= 0 && name == "delete")
                markers.Delete(i);
            else if (i >= 0)
                markers.getItem(i)->setCaption(name);
            doRedrawLivelayer(this);
            break;
        }
        case mcClearMarkers: {
            // "last" picks the marker at the end of the list, even if another one has that
            // caption. An empty name clears all of them, whatever index was found here.
            const int i = name == "last" ? markers.getcount() - 1 : markerNamed(markers, name);
            if (name.empty())
                markers.clear();
            else if (i >= 0)
                markers.Delete(i);
            doRedrawLivelayer(this);
            break;
        }
        case mcSaveMarkers:
            if (const std::string file = text(list, "filename"); !file.empty()) markers.saveTo(file);
            break;
        default: {
            // A missing key and an empty value differ: without "name" the fifth marker is
            // captioned "5", while an empty "name" gives an empty caption.
            const std::string caption = TMapMacro::hasKeyIn(list, "name") ? name : std::to_string(markers.getcount() + 1);
            const int i = markers.add(number(list, "x", view.centrex), number(list, "y", view.centrey), view.scale());
            markers.getItem(i)->setCaption(caption);
        }
    }
}

void TMapPanel2::panMacro(bool horizontal, const TStringList& list) {
    Tview& view = *getView();
    const double pan = number(list, "pan", 0);
    if (pan == 0) return;
    // The pan is a percentage of the visible ground: at mp 2, 800 pixels wide, a pan of 50 moves
    // the centre by 800 map units. A negative pan goes the other way.
    const double shift = view.mp() * (horizontal ? st.clientWidth : st.clientHeight) * pan / 100;
    double& centre = horizontal ? view.centrex : view.centrey;
    // Tested before the centre is written, so an overflowing pan leaves the view where it was.
    if (!std::isfinite(centre + shift)) return;
    centre += shift;
    doRedraw(this);
}

void TMapPanel2::saveLiveMacro(const TStringList& list) {
    const std::string file = text(list, "filename");
    if (file.empty()) return;
    Tlivelayer& live = *map_->liveLayer;
    const bool onlySelected = yes(list, "only selected");
    switch (os->getFileType(file)) {
        case kDrawingType: live.saveToFile(file, onlySelected); break;
        case kCsvType: {
            // Without external data there are no attributes to choose from, so the live layer
            // writes the file itself and the "attributes" key is not read.
            if (!live.externalData) {
                live.saveToFile(file, onlySelected);
                break;
            }
            TStringList wanted;
            // Takes one name per turn until the text is used up; empty names are skipped, so
            // "a;;b" gives a and b.
            for (std::string rest = text(list, "attributes"); !rest.empty();)
                if (std::string name = Tos::GetnextEx(rest, ';'); !name.empty()) wanted.add(name);
            // A null list means the key was missing, an empty one that it was given without names;
            // the two are passed on as different requests.
            live.externalData->saveAttributes(file, TMapMacro::hasKeyIn(list, "attributes") ? &wanted : nullptr,
                                              onlySelected);
            break;
        }
        default: break;
    }
}

void TMapPanel2::selectMacro(const TStringList& list) {
    // A file name means the selection is not about the live layer: the whole macro goes to the
    // utility, and the live layer is neither selected in nor redrawn here.
    if (!text(list, "filename").empty()) {
        if (panels.runUtility) panels.runUtility(mcSelect, list);
        return;
    }
    Tlivelayer& live = *map_->liveLayer;
    live.select(text(list, "criteria"));
    // Must follow the select, since only the selected objects are written.
    if (const std::string target = text(list, "target"); !target.empty()) live.saveToFile(target, true);
    doRedrawLivelayer(this);
}
