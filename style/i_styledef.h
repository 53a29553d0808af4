#pragma once
// A resolved style (Tstyledef): one style made ready for drawing. General properties live in
// fields, part properties in the typed parts, each made on the first line that needs it; a
// part never set stays none and drawing then uses the style manager's default part.
//
// It is filled by applying property lines one by one (setProperty). With storeValues (or
// storeModifiedValues) each value is also recorded in thisdef (or modifiers), and only when
// it differs from its inherited or default value. onChanged fires for every line but
// "preview", after the value is stored and before it reaches the fields and parts.
//
// Clearing frees the parts: references to a part must not outlive the next clear.
//
// The general keys are the rows of the resolved style's table (style/i_style_keys.h), whose
// routes lead the dotted keys to the five parts; getProperty gives a key's current value as
// text (styleman's getProperty reads the lines instead).
//
// setColour is the typed form of setProperty for a part's colour ("fill.colour",
// "line.colour", "symbol.colour" with the number as its text): the same fields and parts
// change, without the text being made and read, for a drawing loop that sets a colour per object.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "style/i_style_parts.h"

// The parts whose colour setColour sets.
enum class TcolourPart { fill, line, symbol };

class Tstyledef : public TObject {
public:
    // Makes the style manager when there is none yet, and clears.
    Tstyledef();
    // The manager's current style returns to the default when it was this one.
    ~Tstyledef() override;
    Tstyledef(const Tstyledef&) = delete;
    Tstyledef& operator=(const Tstyledef&) = delete;

    // Frees the parts and resets the fields; uid, ssr, the store flags and onChanged stay.
    void clear();
    void setProperty(const std::string& key, const std::string& value);
    // The value of a general key or of a part's key as text; empty when none holds it.
    std::string getProperty(const std::string& key) const;
    // As setProperty(part's "colour" key, the number as text): the part made on its first
    // key, the colour with tint 100. With a store flag or onChanged set it goes that way itself.
    void setColour(TcolourPart part, TColor colour);
    // Removes the line of key from the stored lists; fields and parts keep their values.
    void revert(const std::string& key);
    // Resolves the style again from its set, with its modifiers: the style of its own number
    // when the set holds it with this type, else the first of this type and name. Nothing
    // changes when the set has neither; without a set it is reported.
    void refresh();

    std::string uid;  // the style number as text
    TNotifyEvent onChanged;
    bool storeValues = false;
    bool storeModifiedValues = false;
    TStringList modifiers;   // lines that win over the style's own during resolution
    TStringList thisdef;     // the style's definition lines
    TStringList basedondef;  // inherited lines that defProp consults
    Tstylesetrec* ssr = nullptr;  // the set the style comes from, not owned
    std::string name;
    std::string basedon;
    // The fields of the general keys, set by clear.
    std::string caption;
    std::string description;
    std::string category;
    int obType{};
    bool hidden{};
    bool sizeOnTheGround{};
    bool showInLegend{};
    int priority{};
    double styleNum{};
    std::unique_ptr<TcaptionData> cap;
    std::unique_ptr<TFillData> Fill;
    std::unique_ptr<TFancyLineData> Line;
    std::unique_ptr<TSymbolData> Symbol;
    std::unique_ptr<TFontData> Text;
    double previewscale{};
    bool rectangularPreview{};
    bool straightPreview{};
    int listheight = 0;

private:
    void storeValue(TStringList& list, const std::string& key, const std::string& value) const;
};
