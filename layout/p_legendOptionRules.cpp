/*
 * Finds the layers whose style sets hold ranges or legends, lists and measures those of the chosen
 * layer, and keeps the choice in the legend data. An empty data_.predefined means a dynamic
 * legend, and applyChoice switches between the two kinds. A choice of layer goes through setSsr,
 * which rebuilds and measures the entries and then chooses one. The single range_ and legend_
 * objects are shared by the entries: read loads one entry at a time into them.
 */
#include "layout/p_legendOptionRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "furniture/i_legdata.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"
#include "style/i_styleset.h"

namespace {

constexpr int kRange = 14, kLegend = 16;

bool isLegendType(int obType) { return obType == kRange || obType == kLegend; }

}  // namespace

bool TlegendOptionRules::hasLegends(Tstylesetrec* set) {
    if (!set) return false;
    for (int i = 0; i < set->getcount(); ++i)
        if (const Tstylerec* sr = set->getrec(i); sr && isLegendType(sr->obType)) return true;
    return false;
}

TlegendOptionRules::TlegendOptionRules(TlegData& data, Tmap* map, double ppmm)
    : data_(data), map_(map), ppmm_(ppmm > 0 ? ppmm : os->getppmm()), range_(std::make_unique<TcolourRange>()),
      legend_(std::make_unique<Tlegend>()), bm_(std::make_unique<plat::Bitmap>()) {
    // A small bitmap is enough, as it only gives measure a canvas to work on; it must exist before
    // fill.
    bm_->setSize(8, 8);
    fill();
}

TlegendOptionRules::~TlegendOptionRules() = default;

void TlegendOptionRules::fill() {
    layers.clear();
    Tstylesetrec* live = map_ && map_->liveLayer ? map_->liveLayer->getSSR() : nullptr;
    if (hasLegends(live)) layers.push_back({"Live layer", liveID});
    const int count = map_ ? map_->getcount() : 0;
    for (int i = 0; i < count; ++i) {
        Tlayer* lay = map_->getitem(i);
        if (lay->fileclass == 1 && hasLegends(lay->getSSR())) layers.push_back({lay->name, i});
    }
    found = !layers.empty();
    layerBox.index = -1;
    if (found) {
        auto it = std::find_if(layers.begin(), layers.end(),
                               [this](const TlayerEntry& e) { return e.text == data_.layerName2; });
        // The data stores "live" while the entry reads "Live layer", so the text search above does
        // not find the live entry.
        if (data_.layerName2 == "live" && layers.front().id == liveID) it = layers.begin();
        if (it == layers.end()) {
            it = layers.begin();
            data_.layerName2 = it->text;
        }
        layerBox.index = static_cast<int>(it - layers.begin());
    }
    layerBox.visible = legBox.visible = preBox.enabled = found;
    // Read before chooseLayer, which stores an entry's key in data_.predefined; applyChoice clears
    // it again for a dynamic legend.
    const bool predefined = found && !data_.predefined.empty();
    if (found) chooseLayer(layerBox.index);
    applyChoice(predefined);
}

void TlegendOptionRules::clickDynamic(bool ticked) { applyChoice(!ticked); }

void TlegendOptionRules::clickPredefined(bool ticked) { applyChoice(ticked); }

void TlegendOptionRules::applyChoice(bool predefined) {
    // Without legends the choice falls back to dynamic, which also keeps the lookup below from
    // using the index -1.
    predefined = predefined && found;
    preBox.ticked = predefined;
    customBox.ticked = !predefined;
    layerBox.enabled = legBox.enabled = predefined;
    if (predefined) {
        const TlayerEntry& e = layers[static_cast<std::size_t>(layerBox.index)];
        data_.layerName2 = e.id < 0 ? "live" : e.text;
        // After a dynamic legend no key is stored, so listing the set again ends in choosing the
        // first entry and storing its key.
        setSsr(fssr_);
    } else {
        data_.predefined.clear();
        legBox.index = -1;
    }
}

void TlegendOptionRules::chooseLayer(int index) {
    if (index < 0 || index >= static_cast<int>(layers.size())) return;
    layerBox.index = index;
    const TlayerEntry& e = layers[static_cast<std::size_t>(index)];
    if (e.id == liveID) {
        data_.layerName2 = "live";
        setSsr(map_->liveLayer ? map_->liveLayer->getSSR() : nullptr);
    } else {
        data_.layerName2 = e.text;
        setSsr(map_->getitem(e.id)->getSSR());
    }
}

void TlegendOptionRules::setSsr(Tstylesetrec* set) {
    fssr_ = set;
    range_->ssr = set;
    legend_->ssr = set;
    entries.clear();
    maxwid = 0;
    legBox.index = -1;
    if (set) {
        for (int i = 0; i < set->getcount(); ++i)
            if (const Tstylerec* sr = set->getrec(i); sr && isLegendType(sr->obType))
                entries.push_back({set->list[i], sr->obType});
        // Sorting moves entries away from their positions in the set, so read finds them by key;
        // measure reads by entry index and must come after the sort.
        std::sort(entries.begin(), entries.end(), [](const Tentry& a, const Tentry& b) { return a.key < b.key; });
    }
    for (std::size_t i = 0; i < entries.size(); ++i) measure(entries[i], static_cast<int>(i));
    legBox.visible = found && !entries.empty();
    if (entries.empty()) return;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [this](const Tentry& e) { return e.key == data_.predefined; });
    chooseEntry(it == entries.end() ? 0 : static_cast<int>(it - entries.begin()));
}

void TlegendOptionRules::chooseEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    legBox.index = index;
    const Tentry& e = entries[static_cast<std::size_t>(index)];
    data_.predefined = e.key;
    widmm = e.widthmm;
    heimm = e.heightmm;
}

// Returns the record and, as a side effect, leaves range_ or legend_ holding its definition until
// another entry of that kind is read. Null for no set, an index out of range or a key not in the
// set, with both objects left as they were.
Tstylerec* TlegendOptionRules::read(int index) {
    if (!fssr_ || index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    const Tentry& e = entries[static_cast<std::size_t>(index)];
    const int at = fssr_->list.indexOf(e.key);
    Tstylerec* sr = at >= 0 ? fssr_->getrec(at) : nullptr;
    if (!sr) return nullptr;
    if (sr->obType == kRange) range_->setdef(sr->a.text());
    else legend_->setDef(sr->a.text());
    return sr;
}

void TlegendOptionRules::measure(Tentry& e, int index) {
    const Tstylerec* sr = read(index);
    if (!sr) return;
    if (sr->obType == kRange) {
        e.widthmm = range_->legWidth;
        e.heightmm = range_->legHeight;
    } else {
        plat::Canvas canvas(*bm_);
        makeRenderMan().MeasureLegend(canvas, e.widthmm, e.heightmm, *legend_, *fssr_);
    }
    // Pictures are sized at half of ppmm_ and at most 100 pixels high. With ppmm_ 4 and gp(n) = n,
    // an entry of 60 by 80 mm would be 160 high, so the scale becomes 100 ÷ 80 = 1.25, the row 108
    // high and the width counted for maxwid 8 + 75 = 83.
    int h = static_cast<int>(std::lround(ppmm_ * e.heightmm / 2));
    e.scale = ppmm_ / 2;
    if (h > 100) {
        e.scale = 100 / e.heightmm;
        h = 100;
    }
    e.picture = h;
    e.height = std::max(h + os->gp(8), os->gp(24));
    maxwid = std::max(maxwid, os->gp(8) + static_cast<int>(std::lround(e.scale * e.widthmm)));
}

bool TlegendOptionRules::tabsEnabled() const { return data_.predefined.empty(); }
