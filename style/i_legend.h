#pragma once
// Legend definitions (Tlegend): the key of a map as a list of items (TlegendItem), each a style
// shown by a patch and a caption, with the legend's title, columns, fonts, colours and sizes,
// kept as a definition text of key=value lines that starts with "type=legend". Sizes are
// millimetres; colours are colour values with a tint percent toward white. Measuring and
// drawing a legend is the rendering engine's.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tstylesetrec;

class TlegendItem {
public:
    static constexpr int columnBreak = 99;

    std::string uid;  // the style's identifier in the set; empty for a column break
    std::string caption;
    std::string subCaption;
    int obtype = 0;  // object type of the patch, or columnBreak
    bool hidden = false;
};

class Tlegend : public TObject {
public:
    Tlegend();
    ~Tlegend() override;

    // Frees the items, empties the title and sets every default; name and ssr stay.
    void clear();
    void clearItems();
    int getcount() const { return static_cast<int>(a.size()); }
    int count() const { return getcount(); }
    // index must be valid.
    TlegendItem& getItem(int index) { return *a[static_cast<std::size_t>(index)]; }
    TlegendItem& item(int index) { return getItem(index); }
    // The position of that very item; -1 when absent.
    int IndexOf(const TlegendItem* li) const;
    // A new empty, visible item at the end; its position.
    int add();
    void remove(int index);
    void swap(int index1, int index2);

    // Hides the items whose identifier is in neither value (when given) nor the wanted list
    // (when set); empty tells whether no item is left visible. No items: nothing changes.
    void setUsed(const TStringList* value);
    void setUsedStyles(const TStringList* value) { setUsed(value); }
    bool empty() const { return fempty; }
    const TStringList* wantedStyles() const { return fwanted; }
    void setWantedStyles(const TStringList* value) { fwanted = value; }

    // --- the definition text ---
    std::string getDef() const;
    void setDef(const std::string& value);
    std::string definition() const { return getDef(); }
    void setDefinition(const std::string& value) { setDef(value); }

    Tstylesetrec* ssr = nullptr;  // not owned
    std::string name, title;
    int columns = 1;
    TColor backcolour = 0xFFFFFF;  // negative: no background
    int backtint = 100;
    TColor fontcolour = 0, titleFontColour = 0;
    int fonttint = 100, titlefonttint = 100;
    bool bold = false, italic = false, titlebold = false, titleitalic = false;
    bool titleCentre = false;
    bool withColLines = true;
    double fontsize = 2, titlefontsize = 3;
    double columnWidth = 50;
    double marginWidth = 2;
    double patchwidth = 15;
    std::string fontname, titlefontname;

private:
    void setKey(const std::string& key, const std::string& value);
    void addItem(const std::string& pairs);
    bool visible(const TlegendItem& li, const TStringList* used) const;

    bool fempty = false;
    const TStringList* fwanted = nullptr;  // not owned
    std::vector<std::unique_ptr<TlegendItem>> a;
};
