#pragma once
// The legend's "Legend items" tab, widget-free (TlegendItemsRules): the layers whose style
// set a dynamic legend lists (the live layer, id 999, then the map's vector layers by index),
// the four selection options, the object-type and sort flags, and the styles listed with
// their ticks. Each change writes into the legend data and rebuilds its entries.
//
// Rules:
// - An id at or beyond the number of map layers stands for the live layer. A stored layer
//   name that names no vector layer lists the live layer's set and keeps the name.
// - "all" and "in view" empty the ticked styles; ticks are kept in the data under any
//   option, and the data writes them only for the options that use them.
#include <string>
#include <vector>

#include "layout/p_pageControl.h"

class TlegData;
class Tlayer;
class Tmap;
class Tstylesetrec;

// An entry of a layer list: its text and id.
struct TlayerEntry {
    std::string text;
    int id;
};

class TlegendItemsRules {
public:
    static constexpr int liveID = 999;

    // The selection options: entry (English term of the group "layout") and stored value.
    struct Toption {
        const char* entry;
        const char* value;
    };
    static const std::vector<Toption>& options();
    // The six check boxes: caption and the flag of the legend data each sets.
    struct Tflag {
        const char* caption;
        bool TlegData::*field;
    };
    static const std::vector<Tflag>& flags();

    // Fills the page from the legend data; map: the project's map, none without one.
    TlegendItemsRules(TlegData& data, Tmap* map);

    void fill();
    // index: the position in layers.
    void chooseLayer(int index);
    // index: the position in flags().
    void setFlag(int index, bool ticked);
    // index: the position in options().
    void chooseOption(int index);
    // The keys of the ticked styles in list order.
    void tickStyles(const std::vector<std::string>& ticked);

    // The style set listed: the chosen layer's, else the live layer's.
    Tstylesetrec* styleSet() const;
    // The object types shown.
    std::vector<int> obTypes() const;
    TlegData& data() const { return data_; }

    std::vector<TlayerEntry> layers;
    TpageControl layerBox, optionBox;
    std::vector<TpageControl> flagBoxes;  // by flags()
    struct Tstyle {
        std::string key;
        bool ticked;
    };
    std::vector<Tstyle> styles;  // listed in the sort order chosen
    Tlayer* flay = nullptr;

private:
    void refreshStyles();

    TlegData& data_;
    Tmap* map_;
};
