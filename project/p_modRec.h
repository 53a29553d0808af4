#pragma once
// Property modifiers (TmodRec): one style property of a layer's objects varied by data. A
// style link owns seven slots, one per property (the slot table modSlots); while a layer is
// drawn the link asks each active modifier for the object's colour or size and writes it
// into the style loaded for the object.
//
// Definition text (the value of a slot's key in the layer's section): items separated by
// commas, the first the option word ("fixed", "range", "simple", "hide edge"), the others
// key=value ("size", "min size", "max size", "colour", "min colour", "max colour",
// "min data", "max data", "style", "data"). Numbers are written with a point and at most two
// decimals, trailing zeros dropped; a value holding a comma is written in double quotes, so
// that it reads back whole. The data source is "default caption" (the caption), a column
// name of the layer, or "external:" and a column of the layer's external table.
//
// Values: a data value that is not a number reads 0. A "simple" modifier runs from its min
// to its max by t = (value - min data) / (max data - min data), held to 0..1 (t = 0 when max
// data is not above min data); colours blend channel by channel, and a max colour of none
// (-1) gives none.
#include <memory>
#include <optional>
#include <string>

#include "foundation/i_base_types.h"

enum class TcolourPart;  // style/i_styledef.h
class Tgob;
class TgobArray;
class TcolourRange;
class TstyleLink;

// One row per slot: the key in the layer section, the style property it sets and, for a
// colour, the part whose colour that is (set as a number while drawing). Odd slots vary a
// size, even ones a colour; slot 6 hides polygon edges.
struct TmodSlot {
    const char* key;
    const char* property;
    std::optional<TcolourPart> colourPart;
};
inline constexpr int kModSlots = 7, kHideEdgeSlot = 6;
extern const TmodSlot modSlots[kModSlots];

class TmodRec {
public:
    // Options and data sources.
    static constexpr int none = 0, fixed = 1, range = 2, simple = 3, hideEdgeOption = 4;
    static constexpr int noSource = 0, captionSource = 1, columnSource = 2, externalSource = 3;

    TmodRec(TstyleLink* owner, int slot);
    ~TmodRec();
    TmodRec(const TmodRec&) = delete;
    TmodRec& operator=(const TmodRec&) = delete;

    bool isSize() const { return modtype % 2 == 1; }
    // Option and data source start at none; an empty text leaves them so.
    void setdef(const std::string& value);
    std::string getdef() const;
    // Names the colour range; a range style of that name in the owner's style set gives
    // its bands.
    void setrange(const std::string& name);
    // Finds the data column in the layer's columns or the external table's fields.
    void prepareToDraw(TgobArray& g);
    double getValue(Tgob& g);
    TColor getColour(Tgob& g);
    double getSize(Tgob& g);

    TstyleLink* sk = nullptr;  // the owner, not owned
    int modtype = 0;           // the slot
    int option = none;
    int datasource = noSource;
    std::string dataField;
    int datacol = -1;
    std::string frange;
    std::unique_ptr<TcolourRange> cr;
    std::string mincolour, maxcolour;  // as written
    TColor mincolI = 0, maxcolI = 0;
    double minsize = 0, maxsize = 0, minData = 0, maxData = 0;
    bool hideEdge = false;

private:
    // The fraction of a "simple" modifier, held to 0..1.
    double fraction(Tgob& g);
    std::string sourceText() const;
    void setItem(const std::string& key, const std::string& value);
};
