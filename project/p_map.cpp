/*
 * Keeps the ordered list of layers and works out what area they cover. Newly loaded files pass
 * through placeLayer, which may take the map's coordinate system from the bottom layer and then
 * stores the layer's box in map coordinates; the bounds and zooms renew that box through
 * layerBounds before they read it. Loading files, deleting and reordering end in setChanged, which
 * tells the onChanged listener. The click layer is a bare pointer into the list, so it has to be
 * dropped before its layer is destroyed. Searches turn a data value into object indexes, and the
 * refreshes carry outside file changes into the layers that use the file.
 */
#include "project/p_map.h"

#include <algorithm>
#include <exception>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "geometry/i_LL.h"
#include "project/p_captions.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// Also serves as the mark of an empty box: while x1 still equals this, nothing has been added,
// which zoomtoextent tests.
constexpr double kFar = 2147483647;
constexpr const char* kLatLong = "lat/long (wgs84)";
constexpr const char* kExternal = "external:";

// A running box: x1, y1 the least, x2, y2 the greatest.
struct Tbox {
    double x1 = kFar, y1 = kFar, x2 = -kFar, y2 = -kFar;
    // Adding a box that is itself still empty changes nothing, since min and max then keep the
    // present values. The first real box replaces the start values whole.
    void add(double ax1, double ay1, double ax2, double ay2) {
        x1 = std::min(x1, ax1);
        y1 = std::min(y1, ay1);
        x2 = std::max(x2, ax2);
        y2 = std::max(y2, ay2);
    }
    void add(double x, double y) { add(x, y, x, y); }
};

void fire(const TNotifyEvent& event, TObject* sender) {
    if (event) event(sender);
}

}  // namespace

Tmap::Tmap(Tproject* owner)
    : project(owner), view(std::make_unique<Tview>()), ssr(std::make_unique<Tstylesetrec>()),
      LL(std::make_unique<TlatLong>()), liveLayer(std::make_unique<Tlivelayer>()),
      captions(std::make_unique<Tcaptions>()) {
    view->neatScale = true;
    collar = std::make_unique<Tcollar>();
    // The collar gets a plain pointer to the map's own coordinate system, so it follows a later
    // setdef; replacing the LL object would need this set again.
    collar->LL = LL.get();
    // pendingstring carries the text both ways: it comes in with tokens and goes back expanded.
    // Without a project it stays as it is. The handler holds this map, so the collar must not
    // outlive it.
    collar->onToken = [this](TObject*) {
        if (project) collar->pendingstring = project->ProcessTokens(collar->pendingstring, 0, 0);
    };
    // From here on the map registers itself with its owner; a map without a project is complete
    // already.
    if (!project) return;
    project->fmap = this;
    project->mapView = view.get();
    project->mapLL = LL.get();
    liveLayer->prefer = &project->prefer;
}

Tmap::~Tmap() {
    fclickLayer = nullptr;
    // Emptied by hand while the rest still exists. Members are destroyed in reverse order of
    // declaration, so layers left to that would go after LL, the style set and the live layer.
    layer.clear();
    // The live layer's link writes its table's pending edits back as it goes.
    if (liveLayer) {
        delete liveLayer->externalData;
        liveLayer->externalData = nullptr;
        // The style link has its own pointer to the deleted link, so both are cleared before the
        // live layer itself is destroyed.
        liveLayer->styleLink->externalData = nullptr;
    }
    // When another map has taken this one's place in the project, the project's pointers belong to
    // that map and stay.
    if (!project || project->fmap != this) return;
    project->fmap = nullptr;
    project->mapView = nullptr;
    project->mapLL = nullptr;
}

// --- layers ---

void Tmap::placeLayer(Tlayer& lay) {
    // Only the bottom layer sets the system. The layer is in the list already, so a new one is at
    // the front just when the list was empty before; later lat/long layers are converted to
    // whatever system the map has.
    if (!layer.empty() && layer.front().get() == &lay && lay.isLL) {
        LL->setdef(kLatLong);
        view->projection = kLatLong;
    }
    // This must follow the switch above, because layerBounds converts the corners through LL. The
    // loop finds the index that layerBounds needs.
    for (int i = 0; i < getcount(); ++i)
        if (getitem(i) == &lay) layerBounds(i);
}

Tlayer* Tmap::addLayer(const std::string& name, const TStringList& files) {
    // loaded before it joins the map: a refusal is reported while the map is as it was
    auto made = std::make_unique<Tlayer>(this);
    made->name = name.empty() && files.count() > 0 ? Tos::ExtractFilePrefix(files[0]) : name;
    made->load(files, false);
    // An empty file list is no refusal: with no files asked for, the empty layer is added.
    if (made->getcount() == 0 && files.count() > 0) return nullptr;
    layer.push_back(std::move(made));
    // Taken from the list because made is null after the move.
    Tlayer& lay = *layer.back();
    placeLayer(lay);
    setChanged(true);
    return &lay;
}

Tlayer* Tmap::addLayer(const std::string& name, const std::string& filename) {
    TStringList files;
    files.add(filename);
    return addLayer(name, files);
}

Tlayer* Tmap::addlayer(const std::string& name) {
    layer.push_back(std::make_unique<Tlayer>(this));
    layer.back()->name = name;
    // The list holds owning pointers, so this address survives adding and reordering and ends only
    // when the layer is removed.
    return layer.back().get();
}

void Tmap::addlayerFiles(int index, const TStringList& files) {
    if (index < 0 || index >= getcount()) return;
    Tlayer& lay = *getitem(index);
    if (lay.name.empty() && files.count() > 0) lay.name = Tos::ExtractFilePrefix(files[0]);
    lay.load(files);  // a project keeps the files it names, also those that cannot be read
    placeLayer(lay);
    setChanged(true);
}

void Tmap::Delete(int index) {
    if (index < 0 || index >= getcount()) return;
    // Compared before the erase, while the layer still exists. Its hit objects go with it, so
    // their states need no reset through setClickLayer.
    if (fclickLayer == getitem(index)) fclickLayer = nullptr;
    layer.erase(layer.begin() + index);
    setChanged(true);
}

bool Tmap::moveUp(int index) {
    // Up means towards index 0, the layer drawn first: moveUp(2) swaps layers 2 and 1. Index 0
    // cannot go further, and a refusal leaves the change flags alone.
    if (index <= 0 || index >= getcount()) return false;
    std::swap(layer[static_cast<std::size_t>(index)], layer[static_cast<std::size_t>(index - 1)]);
    setChanged(true);
    return true;
}

bool Tmap::moveDown(int index) {
    // The last index is refused: with three layers, 1 moves to 2 and 2 stays. In an empty map the
    // limit is -1, so every index fails.
    if (index < 0 || index >= getcount() - 1) return false;
    std::swap(layer[static_cast<std::size_t>(index)], layer[static_cast<std::size_t>(index + 1)]);
    setChanged(true);
    return true;
}

int Tmap::IndexOf(const std::string& name) const {
    for (int i = 0; i < getcount(); ++i)
        if (Tos::StrEqual(getitem(i)->name, name)) return i;
    return -1;
}

void Tmap::setClickLayer(Tlayer* value) {
    if (Tlayer* old = fclickLayer) {
        // Each hit is a pair of file and object index. Both are checked against the present counts
        // before the object's state is reset.
        for (const auto& [file, index] : old->hitRecord) {
            TgobArray* g = file >= 0 && file < old->getcount() ? old->drawingOf(file) : nullptr;
            if (g && index >= 0 && index < g->getcount()) g->getItem(index)->state = 0;
        }
        old->hitRecord.clear();
        if (old->externalData) old->externalData->ClearLast();
    }
    // Listeners of onClickLayerChanged are not told here; a caller that wants them told fires it,
    // as Draw does.
    fclickLayer = value;
}

void Tmap::setChanged(bool value) {
    // Both flags follow value in either direction, while lastingChanged is only ever raised here:
    // setChanged(false) leaves it standing and fires nothing.
    fchanged = fVchanged = value;
    if (!value) return;
    lastingChanged = true;
    fire(onChanged, this);
}

void Tmap::NonVisualChange() {
    // fVchanged and lastingChanged keep their values, which is the difference from
    // setChanged(true).
    fchanged = true;
    fire(onChanged, this);
}

void Tmap::clear() {
    // Names the stage reached, for the log: "b" means that the layers are gone and the colour,
    // gazetteers or button panel failed. The exception ends in this method and the later stages
    // are skipped.
    const char* step = "a";
    try {
        fclickLayer = nullptr;
        layer.clear();
        step = "b";
        backgroundColour = -1;
        gaz.clear();
        buttonPanel.clear();
        step = "c";
        liveLayer->clear();
        delete liveLayer->externalData;
        liveLayer->externalData = nullptr;
        liveLayer->styleLink->externalData = nullptr;
        step = "d";
    } catch (const std::exception&) {
        log(std::string("map clear failure ") + step);
    }
}

// --- extents and zooms ---

void Tmap::layerBounds(int n) {
    // The index is not checked, so callers pass one below getcount().
    Tlayer& lay = *getitem(n);
    if (!lay.isLL) {
        lay.x1a = lay.x1;
        lay.y1a = lay.y1;
        lay.x2a = lay.x2;
        lay.y2a = lay.y2;
        return;
    }
    Tbox box;
    // All four corners are needed because a converted rectangle may lean. If the corners, in this
    // order, give x = 10, 12, 50 and 47, the box runs from 10 to 50; the first and last alone
    // would end it at 47.
    for (const auto& [lon, lat] : {std::pair{lay.x1, lay.y1}, {lay.x1, lay.y2}, {lay.x2, lay.y1}, {lay.x2, lay.y2}}) {
        double x = 0, y = 0;
        LL->getXY(lon, lat, x, y);
        box.add(x, y);
    }
    lay.x1a = box.x1;
    lay.y1a = box.y1;
    lay.x2a = box.x2;
    lay.y2a = box.y2;
}

void Tmap::getLayerBounds(int n, double& x1, double& y1, double& x2, double& y2) {
    layerBounds(n);
    const Tlayer& lay = *getitem(n);
    x1 = lay.x1a;
    y1 = lay.y1a;
    x2 = lay.x2a;
    y2 = lay.y2a;
}

void Tmap::getBounds(double& x1, double& y1, double& x2, double& y2) {
    if (layer.empty()) {
        x1 = y1 = 0;
        x2 = y2 = 10000;
        return;
    }
    Tbox box;
    // The live layer is not part of this result, unlike in zoomtoextent.
    for (int i = 0; i < getcount(); ++i) {
        layerBounds(i);
        const Tlayer& lay = *getitem(i);
        box.add(lay.x1a, lay.y1a, lay.x2a, lay.y2a);
    }
    x1 = box.x1;
    y1 = box.y1;
    x2 = box.x2;
    y2 = box.y2;
}

bool Tmap::zoomtoextent(double maxscale) {
    if (!view) return false;
    Tbox box;
    for (int i = 0; i < getcount(); ++i) {
        layerBounds(i);
        const Tlayer& lay = *getitem(i);
        box.add(lay.x1a, lay.y1a, lay.x2a, lay.y2a);
    }
    if (liveLayer->getcount() > 0) {
        liveLayer->updateBounds();
        box.add(liveLayer->x1, liveLayer->y1, liveLayer->x2, liveLayer->y2);
    }
    // The exact comparison works because std::min returns one of its arguments unchanged. With
    // nothing to show, a fixed place and scale are set and the zoom still counts as done.
    if (box.x1 == kFar) {
        view->centrex = view->centrey = 400000;
        view->setscale(10000);
        return true;
    }
    if (maxscale <= 0) return zoomToBox(box.x1, box.y1, box.x2, box.y2);
    view->centrex = (box.x1 + box.x2) / 2;
    view->centrey = (box.y1 + box.y2) / 2;
    const double w = std::max(1, view->getwid()), h = std::max(1, view->gethei());
    // World units per pixel for the tighter direction, with a fifth to spare: a box 12000 wide and
    // 6000 high in 800 by 600 pixels gives max(10, 15) x 1.2 = 18.
    view->setmp(1.2 * std::max((box.y2 - box.y1) / h, (box.x2 - box.x1) / w));
    double scale = view->scale();
    const Tlayer* bottom = layer.empty() ? nullptr : layer.front().get();
    // The limit holds only above a vector bottom layer. With maxscale 10000, a scale of 15000
    // becomes 10000 about the common centre; 25000 is more than twice the limit, so the centre
    // moves to the first file.
    if (scale > maxscale && bottom && bottom->fileclass == 1) {
        if (scale > 2 * maxscale && bottom->getcount() > 0 && bottom->getitem(0)->dra) {
            Tfile& first = *bottom->getitem(0);
            view->centrex = (first.getx1() + first.getx2()) / 2;
            view->centrey = (first.gety1() + first.gety2()) / 2;
        }
        scale = maxscale;
    }
    view->setscale(scale);
    return true;
}

bool Tmap::zoomToBox(double x1, double y1, double x2, double y2, double minscale) {
    view->centrex = (x1 + x2) / 2;
    view->centrey = (y1 + y2) / 2;
    const double w = std::max(1, view->getwid()), h = std::max(1, view->gethei());
    const double mp = 1.2 * std::max(std::abs(y2 - y1) / h, std::abs(x2 - x1) / w);
    // The centre has moved by now, so false says only that the scale stayed as it was; minscale is
    // not applied then.
    if (Tos::isEqual(mp, view->mp())) return false;
    view->setmp(mp);
    // minscale is a floor for the scale number: a box that would fit at 800 with minscale 2500 is
    // shown at 2500.
    view->setscale(std::max(view->scale(), minscale));
    return true;
}

bool Tmap::getBounds(const std::string& layername, const std::string& key, const std::string& values, double& x1,
                     double& y1, double& x2, double& y2, bool select) {
    const bool live = layername.empty() || Tos::StrEqual(layername, "live");
    const int li = live ? -1 : IndexOf(layername);
    Tlayer* lay = li >= 0 ? getitem(li) : nullptr;
    const bool vector = lay && lay->fileclass == 1;
    if (select) {
        TgobArray* g = live ? static_cast<TgobArray*>(liveLayer.get())
                            : vector && lay->getcount() == 1 ? lay->getitem(0)->dra.get() : nullptr;
        // States are reset before the search, so an earlier selection goes even when no value is
        // found.
        if (g)
            for (int i = 0; i < g->getcount(); ++i) g->getItem(i)->state = 0;
    }
    const bool external = key.starts_with(kExternal);
    const std::string column = external ? key.substr(std::string(kExternal).size()) : key;
    std::vector<Tgob*> found;
    std::string rest = values;
    while (!rest.empty()) {
        // Each call takes one value off the front of rest, "12;15" leaving "15", and the loop ends
        // when nothing is left.
        const std::string value = Tos::GetnextEx(rest, ';');
        if (live) {
            TdataLink* link = liveLayer->externalData;
            // The index found in a linked table is used directly as an object index, hence the
            // range check below. Without a link the result is -1 and the value is passed over.
            const int i = !external ? liveLayer->FindFromDataValue(key, value)
                          : link    ? link->FindFromDataValue(column, value)
                                    : -1;
            if (i >= 0 && i < liveLayer->getcount()) found.push_back(liveLayer->getItem(i));
        } else if (vector && external) {
            TgobArray* g = lay->getcount() > 0 ? lay->getitem(0)->dra.get() : nullptr;
            const int i = g && lay->externalData ? lay->externalData->FindFromDataValue(column, value) : -1;
            if (i >= 0 && i < g->getcount()) found.push_back(g->getItem(i));
        } else if (vector) {
            for (auto& file : lay->files) {
                const int i = file->dra ? file->dra->FindFromDataValue(key, value) : -1;
                if (i < 0) continue;
                found.push_back(file->dra->getItem(i));
                // One object for each value: the first file that has it ends the search.
                break;
            }
        }
    }
    // The four outputs keep the caller's values when nothing is found.
    if (found.empty()) return false;
    Tbox box;
    for (Tgob* g : found) {
        box.add(g->x1, g->y1, g->x2, g->y2);
        if (select) g->state = 3;
    }
    x1 = box.x1;
    y1 = box.y1;
    x2 = box.x2;
    y2 = box.y2;
    return true;
}

void Tmap::getInView(Tview& into, Tlayer* lay) {
    // A null layer stands for the live layer.
    if (!lay) {
        liveLayer->styleLink->stylesUsed.clear();
        liveLayer->styleLink->ssr = liveLayer->getSSR();
        liveLayer->styleLink->getInView(into, *liveLayer);
        return;
    }
    // Emptied once before the loop, so that the styles of all the files gather in one list.
    lay->styleLink->stylesUsed.clear();
    lay->PrepareToDraw();
    for (auto& file : lay->files)
        if (file->dra) lay->styleLink->getInView(into, *file->dra);
}

void Tmap::getFileList(TStringList& list) const {
    for (const auto& lay : layer) lay->getFileList(list);
    liveLayer->getFileList(list);
}

void Tmap::refreshStyleFile(const Tstylesetrec& set, const std::string& filename) {
    bool any = false;
    for (auto& lay : layer) {
        if (lay->fileclass != 1 || lay->fstyleFile != filename || !lay->ownSsr) continue;
        // The set is filled in place, so pointers to it remain good; fssr and the style definition
        // are then pointed at it again.
        lay->ownSsr->assign(set);
        lay->ownSsr->changed = false;  // the file's own content: nothing to write back
        lay->fssr = lay->ownSsr.get();
        if (lay->fsd) lay->fsd->ssr = lay->fssr;
        any = true;
    }
    if (liveLayer->fstylefile == filename && liveLayer->fssr) {
        liveLayer->fssr->assign(set);
        liveLayer->fssr->changed = false;
        any = true;
    }
    // One redraw at the end, however many layers use the file.
    if (any && project) fire(project->onRedraw, this);
}

void Tmap::refreshAttributes(const std::string& filename) {
    bool any = false;
    for (auto& lay : layer) {
        // The count test comes before front(), which may not be called on an empty container.
        if (lay->fileclass != 1 || lay->getcount() != 1 || lay->fileNames.front() != filename) continue;
        if (TreadDra* dra = lay->getitem(0)->dra.get()) {
            dra->RefreshFromFile();
            any = true;
        }
    }
    if (any && project) fire(project->onAttributesChanged, this);
}

bool Tmap::refreshLayerFile(const std::string& filename) {
    bool any = false;
    for (auto& lay : layer)
        for (int i = 0; i < lay->getcount(); ++i)
            if (lay->fileNames[static_cast<std::size_t>(i)] == filename) {
                lay->getitem(i)->update(filename);
                any = true;
            }
    // No event is fired here; the caller learns from the result whether anything was reloaded.
    return any;
}
