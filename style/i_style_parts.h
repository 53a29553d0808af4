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
// - getProperty gives the value of a key as a text that setProperty reads back to the same
//   value; empty for a key the part does not know or a sub-part not made.
// Each part's keys are the rows of its table (style/i_style_keys.h): the initial values,
// the reading, the texts of values and the schema's defaults and types all come from there.
// The fields that rows hold are given their initial values on construction (reading the
// manager's standard values) and again by clear; the field comments say what they mean.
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
    TLineData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    int linetype{};
    TColor colour{};
    int tint{};
    double width{}, dot{}, dash{}, gap{}, spacing{};
    bool withBackLine{};
    TColor dotcolour{};  // -1: the line colour
    int dottint{};
    TColor backcolour{};
    int backtint{};
    int backOpacity{};
    double backextrawidth{};
    int autocolour{};  // above 0: a hatch darkens the fill colour by this percent
};

class TeffectData : public TObject {
public:
    TeffectData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;
    // clear, then a copy of every field of source when there is one.
    void assign(const TeffectData* source);

    Tstyledef* fsd = nullptr;
    int effectType{};
    std::string colourStr;  // the colour text, unparsed
    double width{}, spacing{};
    int randomspacing{}, randomwidth{};
};

class TlineEndData : public TObject {
public:
    TlineEndData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    int endType{};
    double size{};
};

// The symbol part takes keys only while its owner belongs to a style set. Its "type" looks
// the symbol up in that set (styleman's getSymbol) and keeps a copy in symb.
class TSymbolData : public TObject {
public:
    TSymbolData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    std::string symbolType;
    std::string symbolset;
    std::string fontname;
    Tstylesetrec* ssr = nullptr;  // the owner's style set at creation, not owned
    std::string ch;
    std::string filename;
    Tsymbol symb;  // a copy of the symbol that "type" found
    const plat::Bitmap* bm = nullptr;  // a bitmap of the style set, not owned
    TColor colour{};
    int tint{};
    bool transparent{};
    double size{}, rotation{}, spacing{};
    bool bold{}, italic{};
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
    std::string getProperty(const std::string& key) const;
    // The base line, made on first use as a key without a point makes it, with the symbol
    // part that a base line of symbols needs.
    TLineData& baseLine();

    Tstyledef* fsd = nullptr;
    int symbolOrientation{};
    bool hassecondsymbol{}, curved{};
    double maxgap{};
    std::unique_ptr<TlineEndData> startEnd, finishEnd;
    std::unique_ptr<TLineData> base, right, left;
    std::unique_ptr<TeffectData> righteffect, lefteffect, centreeffect;
    std::unique_ptr<TLineData> centre;
    std::unique_ptr<TSymbolData> symbol, symbol2;
};

class TFillData : public TObject {
public:
    TFillData();
    ~TFillData() override;
    void create(Tstyledef* sd);
    // Also frees the sub-parts.
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    int filltype{};
    TColor colour{};
    int tint{};
    int opacity{};
    double randomness{};
    double dotsize{};
    TColor dotcolour{};
    int dottint{};
    double dotsizerandomness{};
    double dotspacing{};
    double dotspacerandomness{};
    TColor edgecolour{};
    int edgetint{};
    double edgewidth{};
    bool edgegraded{}, edgeout{};
    int edgeopacity{};
    bool hassecondhatch{}, hassecondsymbol{}, symbolsspillout{}, squareSpacing{};
    std::unique_ptr<TLineData> hatch, hatch2;
    std::unique_ptr<TSymbolData> symbol, symbol2;
    std::unique_ptr<Tstyledef> secondSD;  // the resolved second fill style
    std::string secondfill;               // the style number of the second fill
};

class TFontData : public TObject {
public:
    TFontData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    std::string font;
    bool bold{}, italic{}, outline{}, underline{};
    TColor colour{};
    int tint{};
    int opacity{};
    TColor outlinecolour{};
    int outlinetint{};
    double outlinewidth{}, height{};
    int hJustify{}, vjustify{};
    int percentSize{};
    int effect{};
};

class TpanelData : public TObject {
public:
    TpanelData();
    // Also makes the border line.
    void create(Tstyledef* sd);
    // Also clears the border line.
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    TColor colour{};
    int tint{};
    int opacity{};
    double shadow{}, vmargin{}, hmargin{};
    std::unique_ptr<TLineData> linedata;  // the border line
    int backType{};
};

class TarrowData : public TObject {
public:
    TarrowData();
    void create(Tstyledef* sd);
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    int tipType{};
    TColor colour{};  // the effective colour, tint applied
    bool curved{};
    double linewidth{}, size{};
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
    std::string getProperty(const std::string& key) const;

    Tstyledef* fsd = nullptr;
    std::unique_ptr<TFontData> font;
    std::unique_ptr<TarrowData> arrow;
    std::unique_ptr<TpanelData> panel;
    std::unique_ptr<TSymbolData> symbol;
    int location{};
    double lineJustify{}, rotation{}, pointLabelOffsetY{}, labeloffsetX{}, labelOffsetY{};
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
