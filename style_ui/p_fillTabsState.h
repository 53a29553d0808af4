#pragma once
// What the "Fill" tab's pages show and write, without widgets: the hatch page
// (ThatchState), the dot page (TdotState), the fill data page with its overlay list
// (TfillDataState) and the tab states of the fill tabs (TfillTabsState). Every page writes
// under "fill".
//
// Rules:
// - The fill is looked up in the resolved style each time (a write rebuilds it); a style
//   without a fill part shows the manager's default fill ("solid", light yellow, opacity 60).
// - The type list offers "empty" to "dots" (codes 0 to 10); other stored types select nothing.
//   The hatch list offers the seven hatches; choosing one writes the fill's type.
// - Dot sizes and spacing write only numbers above 0, the edge width any number.
// - The overlay list is "none" and the polygon styles the style may be based on, by style
//   number: never the style itself, another kind, or a style whose overlay chain leads back
//   to it. "none" removes the key; an overlay not in the list shows as "none".
// - The fill tabs: "Type" always, "Hatch" for hatches, "Symbol" for "symbols", "Dot" for
//   "dots"; without a fill part all three are greyed.
#include <functional>
#include <string>
#include <vector>

#include "style_ui/p_propValues.h"

class TFillData;
class TpropEdit;
class Tstyledef;
class Tstylerec;

const TFillData& fillOf(const Tstyledef* sd);

class ThatchState {
public:
    explicit ThatchState(TpropEdit& ed);
    void setsd(Tstyledef* sd) { fsd = sd; }
    bool both() const;
    bool secondEnabled() const { return both(); }
    const std::vector<TcodeItem>& kinds() const { return fkinds; }
    // The fill's type, the first hatch without a fill part; -1 for a type that is no hatch.
    int selected() const;

    void setBoth(bool value);
    void chooseKind(int index);

    Tstyledef* fsd = nullptr;

private:
    TpropEdit& ed;
    std::vector<TcodeItem> fkinds;
};

// The dot page's lengths and sliders.
enum class TdotValue { size, spacing, sizeRandomness, spaceRandomness };

class TdotState {
public:
    explicit TdotState(TpropEdit& ed) : ed(ed) {}
    void setsd(Tstyledef* sd) { fsd = sd; }
    std::string lengthText(TdotValue which) const;
    int sliderValue(TdotValue which) const;

    // False, nothing written, unless the text is a number above 0.
    bool setLength(TdotValue which, const std::string& text);
    void setSlider(TdotValue which, double position);
    void setColour(const std::string& colourText);

    Tstyledef* fsd = nullptr;

private:
    TpropEdit& ed;
};

// The enabled states and captions of the fill data page.
struct TfillControls {
    bool colour = false, opacity = false;
    bool edgeColour = false, edgeOpacity = false, edgeOut = false, edgeGraded = false;
    std::string colourCaption;  // "Fill colour" or "Background colour"
    bool operator==(const TfillControls&) const = default;
};

struct ToverlayEntry {
    std::string text;          // the style number; "none" for the first entry
    Tstylerec* rec = nullptr;  // none for "none"
};

class TfillDataState {
public:
    explicit TfillDataState(TpropEdit& ed);
    // Stores the style and rebuilds the overlay list.
    void setsd(Tstyledef* sd);
    const TFillData& fill() const { return fillOf(fsd); }
    const std::vector<TcodeItem>& types() const { return ftypes; }
    int selected() const;
    std::string edgeWidthText() const;
    TfillControls controls() const;
    const std::vector<ToverlayEntry>& overlays() const { return foverlays; }
    // The entry of the fill's overlay; 0 ("none") for none or one not in the list.
    int overlaySelected() const;

    // Writes ".type", then fires onTypeChange.
    void chooseType(int index);
    // False, nothing written, for a text that is no number.
    bool setEdgeWidth(const std::string& text);
    void setFlag(const std::string& suffix, bool value);  // ".edge graded", ".edge out"
    void setOpacity(const std::string& suffix, double position);  // ".opacity", ".edge opacity"
    void setColour(const std::string& suffix, const std::string& colourText);  // ".colour", ".edge colour", ".dot colour"
    void chooseOverlay(int index);

    Tstyledef* fsd = nullptr;
    std::function<void()> onTypeChange;

private:
    void write(const std::string& suffix, const std::string& value);
    void fillOverlays();
    TpropEdit& ed;
    std::vector<TcodeItem> ftypes;
    std::vector<ToverlayEntry> foverlays;
};

// The pages of the fill tabs.
enum class TfillPage { type, hatch, symbol, dot };

struct TfillTab {
    std::string caption;
    TfillPage page;
};

class TfillTabsState {
public:
    static const std::vector<TfillTab>& tabs();
    // Acts for polygon styles (6) only.
    static bool serves(const Tstyledef* sd);
    static bool grayed(const Tstyledef* sd, TfillPage page);
};
