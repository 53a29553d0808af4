#pragma once
// The legend's "Option" tab, widget-free (TlegendOptionRules): a dynamic legend, or a
// predefined range or legend style of a layer's style set. It lists the layers whose set
// holds one (the live layer, id -1, then the map's vector layers by index), the range and
// legend styles of the chosen set with the size each is listed at, and keeps the chosen
// one's size in millimetres for the edit dialog's OK.
//
// Rules:
// - A set qualifies when it holds a range (type 14) or legend (type 16) style.
// - Without a qualifying layer only the dynamic legend can be chosen.
// - While the predefined legend is chosen, its key is always one the set holds (the first
//   when the stored one is not); choosing the dynamic legend empties it.
// - An entry is listed at half its printed size, shrunk to 100 pixels when taller, and its
//   size is measured when it is chosen or the page is filled, so OK never takes a stale one.
#include <memory>
#include <string>
#include <vector>

#include "layout/p_legendItemsRules.h"
#include "layout/p_pageControl.h"

class TcolourRange;
class TlegData;
class Tlegend;
class Tmap;
class Tstylerec;
class Tstylesetrec;

namespace plat {
class Bitmap;
}

class TlegendOptionRules {
public:
    static constexpr int liveID = -1;
    static bool hasLegends(Tstylesetrec* set);

    // Fills the page from the legend data (not owned); map: the project's map, none without
    // one; ppmm: the screen's pixels per millimetre, 0 for the program's.
    TlegendOptionRules(TlegData& data, Tmap* map, double ppmm = 0);
    ~TlegendOptionRules();

    void fill();
    void clickDynamic(bool ticked);
    void clickPredefined(bool ticked);
    // index: the position in layers.
    void chooseLayer(int index);
    // index: the position in entries.
    void chooseEntry(int index);
    // Lists the set's range and legend styles, sorted by key.
    void setSsr(Tstylesetrec* set);

    // Whether the "Legend items" and "Legend style" tabs are open.
    bool tabsEnabled() const;
    Tstylesetrec* ssr() const { return fssr_; }
    // The entry's record, its definition read into the work range or legend.
    Tstylerec* read(int index);
    TcolourRange& range() { return *range_; }
    Tlegend& legend() { return *legend_; }
    TlegData& data() const { return data_; }

    struct Tentry {
        std::string key;
        int obType = 0;
        double widthmm = 0, heightmm = 0;
        double scale = 0;  // pixels per millimetre it is listed at
        int picture = 0;   // its picture's height in pixels
        int height = 0;    // its row's height in pixels
    };
    std::vector<Tentry> entries;
    int maxwid = 0;  // the widest picture with its margin
    std::vector<TlayerEntry> layers;
    bool found = false;
    TpageControl customBox, preBox, layerBox, legBox;
    double widmm = 0, heimm = 0;  // the chosen entry's size

private:
    void useSet(int index);
    void applyChoice(bool predefined);
    void measure(Tentry& e, int index);

    TlegData& data_;
    Tmap* map_;
    double ppmm_;
    Tstylesetrec* fssr_ = nullptr;
    std::unique_ptr<TcolourRange> range_;
    std::unique_ptr<Tlegend> legend_;
    std::unique_ptr<plat::Bitmap> bm_;
};
