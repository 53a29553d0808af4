#pragma once
// What the "Line" tab's pages show and write, without widgets: the symbols repeated along a
// symbol line or scattered in a fill (TlineSymbolsState, key "line" or "fill"), one line end
// (TlineEndState, key "line.start" or "line.finish") and the tab states of the line tabs
// (TlineTabsState).
//
// Rules:
// - Parts are looked up in the resolved style each time (a write rebuilds it); a missing
//   base line or fill shows the manager's default, a missing end "none" at 3 mm.
// - Loading writes nothing. Spacing writes only a number above 0, ".spacing" under "line",
//   ".symbol.spacing" under "fill"; an end's size any number.
// - The line tabs: "Type", "Left", "Right", "Centre", "Symbols", "Ends"; "Ends" is offered for
//   line styles only, "Symbols" is greyed unless the base line is a symbol line, and a
//   symbol line gets empty symbol records in the resolved style, so nothing is written.
#include <string>
#include <vector>

#include "style_ui/p_propValues.h"

class TFillData;
class TLineData;
class TlineEndData;
class TpropEdit;
class Tstyledef;

class TlineSymbolsState {
public:
    TlineSymbolsState(TpropEdit& ed, std::string key);

    void setsd(Tstyledef* sd) { fsd = sd; }
    const std::string& key() const { return fkey; }
    bool isFill() const { return fkey == "fill"; }
    const TLineData& baseLine() const;
    const TFillData& fill() const;

    bool both() const;
    bool spills() const;
    bool square() const;
    int randomness() const;
    // The spacing in the paper unit; false, text untouched, for a fill without a first symbol.
    bool spacingText(std::string& text) const;
    const std::vector<TcodeItem>& orientations() const { return forients; }
    // The orientation's entry: the line part's, "upright" without one.
    int orientation() const;

    void setBoth(bool value);
    void setSpills(bool value);
    void setSquare(bool value);
    void setRandomness(double position);
    void chooseOrientation(int index);
    // False, nothing written, unless the text is a number above 0.
    bool setSpacing(const std::string& text);

    Tstyledef* fsd = nullptr;

private:
    void write(const std::string& suffix, const std::string& value);
    TpropEdit& ed;
    std::string fkey;
    std::vector<TcodeItem> forients;
};

class TlineEndState {
public:
    TlineEndState(TpropEdit& ed, std::string key);

    void setsd(Tstyledef* sd) { fsd = sd; }
    const std::string& key() const { return fkey; }
    // The stored end; none when the line part holds none.
    const TlineEndData* end() const;
    const std::vector<TcodeItem>& types() const { return ftypes; }
    int typeCode() const;
    // The entry of the type; -1 for a type the list does not offer.
    int selected() const { return indexOfCode(ftypes, typeCode()); }
    std::string sizeText() const;
    bool sizeShown() const { return typeCode() != 0; }

    void chooseType(int index);
    // False, nothing written, for a text that is no number.
    bool setSize(const std::string& text);

    Tstyledef* fsd = nullptr;

private:
    TpropEdit& ed;
    std::string fkey;
    std::vector<TcodeItem> ftypes;
};

// The pages of the line tabs.
enum class TlinePage { type, left, right, centre, symbols, ends };

struct TlineTab {
    std::string caption;
    TlinePage page;
    std::string key;  // the page's key prefix
};

struct TtabState {
    bool offered = true;
    bool grayed = false;
    bool operator==(const TtabState&) const = default;
};

class TlineTabsState {
public:
    static const std::vector<TlineTab>& tabs();
    // Acts for line (2) and polygon (6) styles only.
    static bool serves(const Tstyledef* sd);
    static bool isSymbolLine(const Tstyledef* sd);
    static TtabState state(const Tstyledef* sd, TlinePage page);
    // A symbol line gets empty first (and, alternating, second) symbol records in the
    // resolved style; true when it is a symbol line.
    static bool prepareSymbols(Tstyledef* sd);
};
