/*
 * Keeps the choices of the legend items tab in step with the legend data they are stored in. fill
 * reads the data into the entries and boxes; the choose and set methods write a choice back. A
 * change of layer or flag ends in refreshStyles, which selects the styles anew from styleSet and
 * obTypes and then refreshes the data. flay is the layer chosen, null for the live layer, and
 * decides which set is listed.
 */
#include "layout/p_legendItemsRules.h"

#include <algorithm>

#include "furniture/i_legdata.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "style/i_styleset.h"

// chooseOption tests the positions 0 and 2, so the order of the rows matters.
const std::vector<TlegendItemsRules::Toption>& TlegendItemsRules::options() {
    static const std::vector<Toption> rows{
        {"Show all styles in the style set", "all"},
        {"Show only styles selected below", "selected"},
        {"Show only styles used in the current view", "in view"},
        {"Show only styles used in the current view and selected below", "in view and selected"},
    };
    return rows;
}

const std::vector<TlegendItemsRules::Tflag>& TlegendItemsRules::flags() {
    static const std::vector<Tflag> rows{
        {"Show polygons", &TlegData::polys}, {"Show lines", &TlegData::lines},
        {"Show points", &TlegData::points},  {"Show text", &TlegData::textobs},
        {"Order by type", &TlegData::bytype}, {"Sort alphabetically", &TlegData::alpha},
    };
    return rows;
}

TlegendItemsRules::TlegendItemsRules(TlegData& data, Tmap* map) : data_(data), map_(map) { fill(); }

void TlegendItemsRules::fill() {
    layers.assign(1, {"Live layer", liveID});
    const int count = map_ ? map_->getcount() : 0;
    for (int i = 0; i < count; ++i)
        if (map_->getitem(i)->fileclass == 1) layers.push_back({map_->getitem(i)->name, i});
    flay = nullptr;
    layerBox.index = 0;
    if (data_.layername != "live") {
        // The search starts past the live entry, so a stored "Live layer" matches only a map layer
        // of that name. Without a match flay stays null.
        const auto it = std::find_if(layers.begin() + 1, layers.end(),
                                     [this](const TlayerEntry& e) { return e.text == data_.layername; });
        if (it != layers.end()) {
            layerBox.index = static_cast<int>(it - layers.begin());
            flay = map_->getitem(it->id);
        }
    }
    layerBox.enabled = !layers.empty();
    // A stored option that matches no row shows as the first one; the data is left as it is.
    optionBox.index = 0;
    for (std::size_t i = 1; i < options().size(); ++i)
        if (data_.option == options()[i].value) optionBox.index = static_cast<int>(i);
    flagBoxes.assign(flags().size(), {});
    for (std::size_t i = 0; i < flags().size(); ++i) flagBoxes[i].ticked = data_.*flags()[i].field;
    refreshStyles();
}

Tstylesetrec* TlegendItemsRules::styleSet() const {
    if (flay) return flay->getSSR();
    return map_ && map_->liveLayer ? map_->liveLayer->getSSR() : nullptr;
}

// With all four type flags off the list is empty, which refreshStyles takes as no styles to list.
std::vector<int> TlegendItemsRules::obTypes() const {
    std::vector<int> types;
    if (data_.polys) types.push_back(6);
    if (data_.lines) types.push_back(2);
    if (data_.points) types.push_back(1);
    if (data_.textobs) types.push_back(20);
    return types;
}

void TlegendItemsRules::refreshStyles() {
    styles.clear();
    Tstylesetrec* set = styleSet();
    const std::vector<int> types = obTypes();
    // select fills set->selection with positions in set->list, so it must run and succeed before
    // the loop.
    if (set && !types.empty() && set->select(types, data_.bytype, data_.alpha, false, false, "", "")) {
        for (const int index : set->selection) {
            const std::string& key = set->list[index];
            // The tick is looked up by key in the data, so it comes back when a change of flags or
            // layer lists the style again.
            styles.push_back({key, data_.styleList.indexOf(key) >= 0});
        }
    }
    data_.ssr = set;
    data_.refresh();
}

void TlegendItemsRules::chooseLayer(int index) {
    if (index < 0 || index >= static_cast<int>(layers.size())) return;
    layerBox.index = index;
    const int id = layers[static_cast<std::size_t>(index)].id;
    if (map_ && id >= 0 && id < map_->getcount()) {
        flay = map_->getitem(id);
        data_.layername = flay->name;
    } else {
        flay = nullptr;
        data_.layername = "live";
    }
    refreshStyles();
}

void TlegendItemsRules::setFlag(int index, bool ticked) {
    if (index < 0 || index >= static_cast<int>(flags().size())) return;
    flagBoxes[static_cast<std::size_t>(index)].ticked = data_.*flags()[static_cast<std::size_t>(index)].field = ticked;
    // Choosing the same layer again lists the styles with the new types and order.
    chooseLayer(layerBox.index);
}

void TlegendItemsRules::chooseOption(int index) {
    if (index < 0 || index >= static_cast<int>(options().size())) return;
    optionBox.index = index;
    data_.option = options()[static_cast<std::size_t>(index)].value;
    if (index == 0 || index == 2) {
        data_.styleList.clear();
        for (Tstyle& s : styles) s.ticked = false;
    }
}

void TlegendItemsRules::tickStyles(const std::vector<std::string>& ticked) {
    // With nothing listed, for instance with the four type flags off, the stored ticks are kept
    // instead of being emptied.
    if (styles.empty()) return;
    data_.styleList.clear();
    for (const std::string& key : ticked) data_.styleList.add(key);
    for (Tstyle& s : styles) s.ticked = std::find(ticked.begin(), ticked.end(), s.key) != ticked.end();
}
