#pragma once
// The typed parts of a resolved style: each takes the property lines of its head ("fill.",
// "line.", "symbol.", "caption.", "text.") and hands dotted sub-keys on to its sub-parts,
// which it creates on the first key that needs them and owns.
//
// Conventions every part keeps:
// - fsd is the resolved style that owns the part, or none for a free-standing part.
// - Sizes are millimetres on paper; percentages count 100 as the whole; a colour is kept
//   as its value and its tint, which the draw classes apply.
// - Keys compare whole and case-sensitively; a key a part does not know changes nothing,
//   and an unreadable value gives the readers' fallback (0, false, light gray, the
//   table's default code). Numbers are read with the point as decimal separator.
// - create(sd) sets fsd and applies clear, which sets the initial values.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "style/i_symbol.h"

class Tstyledef;
class Tstylesetrec;
namespace plat {
class Bitmap;
}

class TLineData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    int linetype = 20;
    TColor colour = 0;
    int tint = 100;
    double width = 0, dot = 0, dash = 0, gap = 0, spacing = 3;
    bool withBackLine = false;
    TColor dotcolour = -1;  // -1: the line colour
    int dottint = 100;
    TColor backcolour = 0;
    int backtint = 100;
    int backOpacity = 100;
    double backextrawidth = 0;
    int autocolour = 0;  // above 0: a hatch darkens the fill colour by this percent
};

class TeffectData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    // clear, then a copy of every field of source when there is one.
    void assign(const TeffectData* source);

    Tstyledef* fsd = nullptr;
    int effectType = 0;
    std::string colourStr = "0";  // the colour text, unparsed
    double width = 6, spacing = 10;
    int randomspacing = 0, randomwidth = 0;
};

class TlineEndData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    int endType = 0;
    double size = 3;
};

// The symbol part takes keys only while its owner belongs to a style set. Its "type" looks
// the symbol up in that set (styleman's getSymbol) and keeps a copy in symb.
class TSymbolData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    std::string symbolType;
    std::string symbolset;
    std::string fontname = "Arial";
    Tstylesetrec* ssr = nullptr;  // the owner's style set at creation, not owned
    std::string ch = " ";
    std::string filename;
    Tsymbol symb;  // a copy of the symbol that "type" found
    const plat::Bitmap* bm = nullptr;  // a bitmap of the style set, not owned
    TColor colour = 0;
    int tint = 100;
    bool transparent = true;
    double size = 0, rotation = 0, spacing = 5;
    bool bold = false, italic = false;
};

class TFancyLineData : public TObject {
public:
    TFancyLineData();
    ~TFancyLineData() override;
    void create(Tstyledef* sd);
    // Also frees the sub-parts.
    void clear();
    // Keys without a point that the fancy line does not take go to its base line.
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    int symbolOrientation = 0;
    bool hassecondsymbol = false, curved = false;
    double maxgap = 10;
    std::unique_ptr<TlineEndData> startEnd, finishEnd;
    std::unique_ptr<TLineData> base, right, left;
    std::unique_ptr<TeffectData> righteffect, lefteffect, centreeffect;
    std::unique_ptr<TLineData> centre;
    std::unique_ptr<TSymbolData> symbol, symbol2;

private:
    void setBaseProperty(const std::string& key, const std::string& value);
    void setSubProperty(const std::string& head, std::string rest, const std::string& value);
};

class TFillData : public TObject {
public:
    TFillData();
    ~TFillData() override;
    void create(Tstyledef* sd);
    // Also frees the sub-parts.
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    int filltype = 1;
    TColor colour = 0;
    int tint = 100;
    int opacity = 0;
    double randomness = 0;
    double dotsize = 0.3;
    TColor dotcolour = 0;
    int dottint = 100;
    double dotsizerandomness = 0;
    double dotspacing = 1;
    double dotspacerandomness = 0;
    TColor edgecolour = 0x00FF00;
    int edgetint = 100;
    double edgewidth = 0;
    bool edgegraded = false, edgeout = false;
    int edgeopacity = 10;
    bool hassecondhatch = false, hassecondsymbol = false, symbolsspillout = false, squareSpacing = false;
    std::unique_ptr<TLineData> hatch, hatch2;
    std::unique_ptr<TSymbolData> symbol, symbol2;
    std::unique_ptr<Tstyledef> secondSD;  // the resolved second fill style
    std::string secondfill;               // the style number of the second fill

private:
    void setSubProperty(const std::string& head, const std::string& rest, const std::string& value);
};

class TFontData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    std::string font;
    bool bold = false, italic = false, outline = false, underline = false;
    TColor colour = 0;
    int tint = 100;
    int opacity = 100;
    TColor outlinecolour = 0;
    int outlinetint = 100;
    double outlinewidth = 3, height = 0;
    int hJustify = 0, vjustify = 0;
    int percentSize = 100;
    int effect = 0;
};

class TpanelData : public TObject {
public:
    // Also makes the border line.
    void create(Tstyledef* sd);
    // Also clears the border line.
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    TColor colour = 0xFFFFFF;
    int tint = 100;
    int opacity = 100;
    double shadow = 0, vmargin = 0.8, hmargin = 1.5;
    std::unique_ptr<TLineData> linedata;  // the border line
    int backType = 1;
};

class TarrowData : public TObject {
public:
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    int tipType = 4;
    TColor colour = 0;  // the effective colour, tint applied
    bool curved = false;
    double linewidth = 0.4, size = 3;
};

// Keys without a point that the caption does not take go to its text part; a dotted key
// whose head the caption does not route loses the head and is taken as a plain key.
class TcaptionData : public TObject {
public:
    TcaptionData();
    ~TcaptionData() override;
    // Also makes the text part and the panel (at opacity 60).
    void create(Tstyledef* sd);
    // Keeps the sub-parts and clears those that exist.
    void clear();
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* fsd = nullptr;
    std::unique_ptr<TFontData> font;
    std::unique_ptr<TarrowData> arrow;
    std::unique_ptr<TpanelData> panel;
    std::unique_ptr<TSymbolData> symbol;
    int location = 1;
    double lineJustify = 50, rotation = 0, pointLabelOffsetY = 0, labeloffsetX = 0, labelOffsetY = 0;

private:
    void setPlainProperty(const std::string& key, const std::string& value);
};

// Cuts a dotted key at its first point into head and rest, each trimmed, the head without
// double quotes; false for a key without a point.
bool cutStyleKey(const std::string& key, std::string& head, std::string& rest);

// The part, created for sd when it is none.
template <class T>
T& subPart(std::unique_ptr<T>& part, Tstyledef* sd) {
    if (!part) {
        part = std::make_unique<T>();
        part->create(sd);
    }
    return *part;
}
