#pragma once
// What the symbol data editor shows and writes, without widgets (TsymbolDataState): one
// symbol part of a style named by its key prefix — "symbol" (a point style's), "caption.symbol"
// (a label's), "line.symbol", "line.symbol2", "fill.symbol", "fill.symbol2".
//
// Rules:
// - The type list is the set's custom symbols (by style number, with their records), then
//   the built-in symbols in the model's order, "split circle" left out for labels; the last
//   two entries are always "bitmap symbol" and "font symbol".
// - A stored type selects the entry of that text, else the custom symbol of that global id,
//   else "solid circle" (labels) or "none" (the others), else the first entry.
// - Choosing an entry writes the built-in name, or a custom symbol's global id — for labels
//   too: the first entry writes "none" only when it is the built-in "none".
// - The part is looked up in the resolved style each time; a fill or label symbol missing
//   from an existing fill or label part shows a new part's values (a label's of type "none");
//   any other missing part shows "solid circle".
// - The bitmap list is the set's images, sorted; its colour button is enabled only for a
//   monochrome bitmap (the drawing tier tells which are).
#include <functional>
#include <string>
#include <vector>

#include "style/i_style_parts.h"

class TpropEdit;
class Tstyledef;
class Tstylerec;
class Tstylesetrec;

struct TsymbolEntry {
    std::string text;          // the built-in name, or the custom symbol's style number
    Tstylerec* rec = nullptr;  // the custom symbol's record
};

class TsymbolDataState {
public:
    TsymbolDataState(TpropEdit& ed, std::string key);

    // Rebuilds both lists from the style's set and selects the part's entries; none empties
    // them.
    void setsd(Tstyledef* sd);
    const std::string& key() const { return fkey; }
    // The part the key names; none when the style holds none.
    const TSymbolData* stored() const;
    // A fill symbol with a fill part, a label symbol with a label part: shown as new parts
    // when missing.
    bool madeWhenMissing() const;
    // The part shown: the stored one, or a new part's values.
    const TSymbolData& part() const;
    const std::vector<TsymbolEntry>& entries() const { return fentries; }
    const std::vector<std::string>& bitmaps() const { return fbitmaps; }
    int selected() const { return fsel; }
    int bitmapSelected() const { return fbm; }
    std::string sizeShown() const;
    std::string fontShown() const;
    bool transparentShown() const { return part().transparent; }

    // --- which controls show ---
    bool isBitmapEntry() const;
    bool isFontEntry() const;
    bool fileButtonShown() const { return isBitmapEntry(); }
    bool bitmapListShown() const { return isBitmapEntry() && !fbitmaps.empty(); }
    // "..or choose bitmap file" beside the list, else "Choose bitmap file".
    std::string fileButtonCaption() const;
    bool colourEnabled() const;

    // --- changes ---
    void chooseType(int index);
    void setColour(const std::string& colourText);
    // False, nothing written, for a text that is no number.
    bool setSize(const std::string& text);
    void setFont(const std::string& name);
    void setChar(const std::string& text);
    void setFlag(const std::string& suffix, bool value);  // ".transparent", ".bold", ".italic"
    // The bitmap list's choice: its name, or none (the key removed).
    void chooseBitmap(int index);
    // After a bitmap file was read into the set under its full name: written, listed, chosen.
    void bitmapAdded(const std::string& name);
    // After the chosen bitmap was removed from the set: the first left is chosen, or none.
    void bitmapRemoved();

    Tstyledef* fsd = nullptr;
    Tstylesetrec* fssr = nullptr;
    // Whether the set's bitmap of that name is monochrome; none: no bitmap is.
    std::function<bool(const std::string& name)> isMonochrome;

private:
    void write(const std::string& suffix, const std::string& value);
    void fillLists();
    void selectStored();
    void fillBitmaps();
    int indexOfText(const std::string& text) const;

    TpropEdit& ed;
    std::string fkey;
    std::vector<TsymbolEntry> fentries;
    std::vector<std::string> fbitmaps;
    int fsel = -1, fbm = -1;
    TSymbolData fallback;
};
