#pragma once
// What the simple line editor shows and writes, without widgets (TsimpleLineState): one plain
// line of a style named by its key prefix — the base line "line", the side lines "line.left",
// "line.right", "line.centre", the hatch lines "fill.hatch", "fill.hatch2" and a label
// panel's border "caption.panel.border".
//
// Rules:
// - The line is looked up in the resolved style each time (a write rebuilds the style): a
//   missing base, hatch or border line shows the default line as "solid", a missing side
//   line (or an unknown key) as "none".
// - The type list offers "none" (not for hatch lines), "solid", "dashed", "dots", "dot dash",
//   "dot dot dash", and "symbol" for "line" only; a stored type it does not offer selects
//   nothing.
// - Lengths write on every text that reads as a number; the dot length is never written.
// - The hatch keys have the automatic colour: above 0 it disables the line colour.
// - Every write goes through setproperty, which then fires onChange; loading writes nothing.
#include <functional>
#include <string>
#include <vector>

#include "style_ui/p_propValues.h"

class TLineData;
class TpropEdit;
class Tstyledef;

// The line lengths an edit shows and writes.
enum class TlineLength { width, dash, dot, gap, spacing };

// The controls the line type uses.
struct TlineControls {
    bool width = false, colour = false, dotColour = false, dash = false, gap = false, spacing = false;
    std::string colourCaption;  // "Line colour" or "Dash colour"
    bool operator==(const TlineControls&) const = default;
};

class TsimpleLineState {
public:
    TsimpleLineState(TpropEdit& ed, std::string key);

    void setsd(Tstyledef* sd) { fsd = sd; }
    const std::string& key() const { return fkey; }
    // The hatch keys: narrower, with the automatic colour and the spacing.
    bool narrow() const;
    bool hasEffect() const;
    bool hasBackLine() const { return fkey == "line"; }
    const std::vector<TcodeItem>& types() const { return ftypes; }

    // The line shown and the type code to select.
    const TLineData& line(int* code = nullptr) const;
    int typeCode() const;
    // The entry of the type; -1 for a type the list does not offer.
    int selected() const { return indexOfCode(ftypes, typeCode()); }
    std::string lengthText(TlineLength which) const;
    int autocolour() const;
    TlineControls controls() const;
    // The line colour button: with the editor enabled, and for hatch lines only while the
    // automatic colour is 0.
    bool colourEnabled() const;

    void chooseType(int index);
    // False, nothing written, for a text that is no number (and for the dot length).
    bool setLength(TlineLength which, const std::string& text);
    void setAutocolour(double position);
    void setColour(const std::string& colourText);
    void setDotColour(const std::string& colourText);
    void setproperty(const std::string& suffix, const std::string& value);

    Tstyledef* fsd = nullptr;
    bool fenabled = true;
    bool suppress = false;
    std::function<void()> onChange;

private:
    TpropEdit& ed;
    std::string fkey;
    std::vector<TcodeItem> ftypes;
};
