#pragma once
// What the font and outline editors show and write, without widgets: TfontEditState over
// the font of a label ("caption") or of a text-object style's text part ("text"),
// ToutlineState over the outline of a text-object style's characters ("text").
//
// Rules:
// - The font part is looked up in the resolved style each time; a style without one shows
//   the defaults of a new text part (or the manager's default font for a label).
// - Each change is one line through the shared TpropEdit; the preview caption is written
//   under the top-level key "caption", and an empty caption removes it.
// - A font size that is no number or under half a millimetre is written as 2 mm.
// - The outline width shows clamped to the slider's 0..20 and is written as a whole number
//   with six decimals.
#include <string>

#include "style/i_style_parts.h"

class TpropEdit;
class Tstyledef;

class TfontEditState {
public:
    TfontEditState(TpropEdit& ed, std::string key);

    void setsd(Tstyledef* sd) { fsd = sd; }
    bool isText() const { return key == "text"; }
    // The font part shown.
    const TFontData& font() const;
    // The chooser's size box: 0 none (text styles), 1 paper unit, 2 ground unit.
    int sizeMode() const;
    // The halo list: text styles, and labels without a panel or with the panel "none".
    bool haloEnabled() const;
    // The preview caption box belongs to the style item editor's pages only.
    bool captionShown() const;
    std::string captionText() const;

    void setFlag(const std::string& suffix, bool value);  // ".bold", ".italic", ".underline"
    void setOpacity(int value);
    void setColour(const std::string& colourText);
    void setHeight(double mms);
    void setEffect(int code);
    void setFont(const std::string& name);
    void setCaption(const std::string& text);

    Tstyledef* fsd = nullptr;

private:
    void write(const std::string& suffix, const std::string& value);
    TpropEdit& ed;
    std::string key;
    TFontData fallback;  // a new text part's values
};

class ToutlineState {
public:
    explicit ToutlineState(TpropEdit& ed) : ed(ed) {}

    void setsd(Tstyledef* sd) { fsd = sd; }
    const TFontData& font() const;
    bool outline() const { return font().outline; }
    int widthShown() const;
    // The colour button and the width slider show while "Outline" is ticked.
    bool controlsShown() const { return fsd && outline(); }

    void setOutline(bool value);
    void setColour(const std::string& colourText);
    void setWidth(double position);

    Tstyledef* fsd = nullptr;

private:
    TpropEdit& ed;
    TFontData fallback;
};

// The text part of a text-object style, or a new part's values.
const TFontData& textPartOf(const Tstyledef* sd, const TFontData& fallback);
