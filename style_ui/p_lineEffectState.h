#pragma once
// What the back-line and line-effect panels of the simple line editor show and write,
// without widgets: TbackLineState over the base line's background line ("line.back ..."),
// TeffectState over the special effect of one side line ("line.left.effect", ".right",
// ".centre").
//
// Rules:
// - The line and effect records are looked up in the resolved style each time they are
//   needed: a write rebuilds the style, so none is kept across one.
// - Loading writes nothing; every change is one line through the shared TpropEdit (the
//   randomness two: ".random width" then ".random spacing").
// - Without a line part (or base line) the back-line panel shows the manager's default line;
//   without an effect record the effect panel shows "none", 6 mm wide, 10 mm apart, black.
// - A dragged opacity is written once, when the drag ends.
#include <string>
#include <vector>

#include "style_ui/p_propValues.h"

class TeffectData;
class TLineData;
class TpropEdit;
class Tstyledef;

class TbackLineState {
public:
    TbackLineState(TpropEdit& ed, std::string key) : ed(ed), key(std::move(key)) {}

    void setsd(Tstyledef* sd) { fsd = sd; }
    // The base line of the line part, else the manager's default line.
    const TLineData& line() const;
    std::string extraShown() const;
    // The extra width, colour and opacity are enabled with the background line.
    bool controlsEnabled() const;

    void setBackLine(bool value);
    // False, nothing written, for a text that is no number.
    bool setExtraWidth(const std::string& text);
    void setColour(const std::string& colourText);
    // Nothing while the slider is dragged.
    void setOpacity(int position, bool dragging);

    Tstyledef* fsd = nullptr;

private:
    void write(const std::string& suffix, const std::string& value);
    TpropEdit& ed;
    std::string key;
};

class TeffectState {
public:
    TeffectState(TpropEdit& ed, std::string key);

    // Remembers the style; the first load with one ends the suppression.
    void setsd(Tstyledef* sd);
    // The effect record of the key's side line; none without a line part or record.
    const TeffectData* effect() const;
    // The effects offered for the key, in the list's order.
    const std::vector<TcodeItem>& items() const { return fitems; }
    // The entry of the record's type; -1 for a type not offered; 0 ("none") without record.
    int selected() const;
    std::string widthShown() const;
    std::string spacingShown() const;
    int randomShown() const;
    std::string colourShown() const;
    // Width, spacing, randomness and colour: with a record whose type is not "none".
    bool controlsShown() const;

    // Nothing while suppressed (before the first load).
    void chooseType(int index);
    void setRandom(double position);
    bool setWidth(const std::string& text);
    bool setSpacing(const std::string& text);
    void setColour(const std::string& colourText);

    Tstyledef* fsd = nullptr;
    bool suppress = true;

private:
    void write(const std::string& suffix, const std::string& value);
    bool writeLength(const std::string& suffix, const std::string& text);
    TpropEdit& ed;
    std::string key;
    std::vector<TcodeItem> fitems;
};
