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
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "style/i_style_parts.h"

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
    std::string caption;
    std::string description;
    std::string category;
    int obType = 6;
    bool hidden = false;
    bool sizeOnTheGround = false;
    bool showInLegend = true;
    int priority = 0;
    double styleNum = 0;
    std::unique_ptr<TcaptionData> cap;
    std::unique_ptr<TFillData> Fill;
    std::unique_ptr<TFancyLineData> Line;
    std::unique_ptr<TSymbolData> Symbol;
    std::unique_ptr<TFontData> Text;
    double previewscale = 10000;
    bool rectangularPreview = true;
    bool straightPreview = false;
    int listheight = 0;

private:
    void storeValue(TStringList& list, const std::string& key, const std::string& value) const;
    void setGeneralProperty(const std::string& key, const std::string& value);
    void setPartProperty(const std::string& head, const std::string& rest, const std::string& value);
    void resolveSecondFill(const std::string& reference);
};
