#pragma once
// The "Range legend" tab's settings of a range, without widgets (TrangeLegendState): title,
// user units, legend size, column width, margin, the two fonts and "Show as terrain", each
// change written into the range's style record; and the size of its 300-dpi image.
//
// Rules:
// - Sizes are typed in the paper unit and kept in millimetres: a width or height of 10 mm
//   or less, and a margin or column width of 0 or less, is ignored.
// - "Show as terrain" is offered only for colour ranges of numbers; while it is ticked the
//   user units are not.
#include <string>

#include "foundation/i_base_types.h"
#include "style_ui/p_legendImage.h"

class TcolourRange;
class Tstylerec;

// A font as the font picker gives it; the colour as the colour chooser's text.
struct TlegendFontChoice {
    std::string name;
    bool bold = false, italic = false, underline = false;
    double size = 3;
    std::string colour;
};

class TrangeLegendState : public TObject {
public:
    void setRange(TcolourRange* range, Tstylerec* sr);
    TcolourRange* range() const { return cr; }

    // --- what the page shows ---
    // A length in millimetres in the paper unit.
    static std::string paperText(double mm);
    bool titleFontEnabled() const;
    bool terrainEnabled() const;
    bool userUnitsEnabled() const;
    TlegendFontChoice titleFont() const;
    TlegendFontChoice captionFont() const;
    TlegendImageSize imageSize() const;

    // --- changes; each writes the definition back ---
    void setTitle(const std::string& text);
    void setUserUnits(const std::string& text);
    bool setWidth(const std::string& text);
    bool setHeight(const std::string& text);
    bool setMargin(const std::string& text);
    bool setColumnWidth(const std::string& text);
    void setTitleFont(const TlegendFontChoice& font);
    void setCaptionFont(const TlegendFontChoice& font);
    void setTerrain(bool value);

    TNotifyEvent onChanged;

private:
    // The typed length in millimetres, when it is a finite number above the floor.
    bool typedMm(const std::string& text, double floor, double& mm) const;
    void writeBack();

    TcolourRange* cr = nullptr;
    Tstylerec* fsr = nullptr;
};
