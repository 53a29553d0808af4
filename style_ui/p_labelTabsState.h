#pragma once
// What the "Label" tab's pages show and write, without widgets: the label's panel
// (TpanelState), its location (TcapLocState), its leader arrow (TarrowState) and the label
// editor's tabs (TcaptionTabsState).
//
// Rules:
// - Loading a page gives the resolved style a label part (and the arrow page an arrow part)
//   when it has none, as a new label's; nothing is written for that.
// - The panel always writes the full keys "caption.panel.…"; choosing "none" hides the
//   colour, opacity and sizes and keeps their keys.
// - A line style offers the orientations "no caption" to "caption below"; a stored location
//   it does not offer is written "horizontal label" when the page is loaded. Other kinds
//   offer "Show label" and the justification, enabled while a label shows.
// - The arrow lists the tips "none", "simple", "arrow", "sharp arrow", "blob", "ring"; an
//   unlisted tip shows "none". Its colour is written with the tint folded in, by name when
//   it is a named colour.
// - Sizes write any number typed, in millimetres; a text that is no number writes nothing.
// - The label editor's "Symbol" tab is enabled for every kind but points; the preview shows
//   the label's arrow only while the "Arrow" tab is open inside the item editor.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "style_ui/p_propValues.h"

class TarrowData;
class TcaptionData;
class TpanelData;
class TpropEdit;
class Tstyledef;

// The label part, made in the resolved style when missing; none without a style.
TcaptionData* labelPartOf(Tstyledef* sd);

enum class TpanelSize { hmargin, vmargin, shadow };

class TpanelState {
public:
    explicit TpanelState(TpropEdit& ed);
    void setsd(Tstyledef* sd);
    const TpanelData* panel() const;
    const std::vector<TcodeItem>& types() const { return ftypes; }
    int selected() const;
    // The colour, opacity and sizes show for a panel type other than "none".
    bool controlsShown() const;
    std::string sizeText(TpanelSize which) const;

    void chooseType(int index);
    void setColour(const std::string& colourText);
    void setOpacity(double position);
    // False, nothing written, for a text that is no number.
    bool setSize(TpanelSize which, const std::string& text);

    Tstyledef* fsd = nullptr;
    std::function<void()> onChange;

private:
    void write(const std::string& key, const std::string& value);
    TpropEdit& ed;
    std::vector<TcodeItem> ftypes;
};

class TcapLocState {
public:
    explicit TcapLocState(TpropEdit& ed);
    // May write "caption.location" (a line style's location that is not offered).
    void setsd(Tstyledef* sd);
    bool isLine() const;
    int location() const;
    // Code and display text ("no caption" …); empty but for line styles.
    const std::vector<TcodeItem>& orientations() const { return forients; }
    int orientationSelected() const;
    bool showShown() const;
    bool showTicked() const { return location() == 1; }
    bool justifyShown() const { return showShown(); }
    bool justifyEnabled() const;
    bool sliderShown() const { return isLine(); }
    int sliderPosition() const;
    const std::vector<TcodeItem>& hjustifications() const { return fh; }
    const std::vector<TcodeItem>& vjustifications() const { return fv; }
    int hSelected() const;
    int vSelected() const;

    void setShow(bool value);
    void chooseOrientation(int index);
    void chooseH(int index);
    void chooseV(int index);
    void setPosition(double position);

    static constexpr int kSliderMin = -20, kSliderMax = 120;
    Tstyledef* fsd = nullptr;
    std::function<void()> onChange;

private:
    void write(const std::string& key, const std::string& value);
    TpropEdit& ed;
    std::vector<TcodeItem> forients, fh, fv;
};

enum class TarrowSize { head, width };

class TarrowState {
public:
    explicit TarrowState(TpropEdit& ed);
    void setsd(Tstyledef* sd);
    const TarrowData* arrow() const;
    const std::vector<TcodeItem>& tips() const { return ftips; }
    // The tip's entry; 0 ("none") for a tip not listed.
    int selected() const;
    std::string sizeText(TarrowSize which) const;
    TColor colour() const;

    void chooseTip(int index);
    // False, nothing written, for a text that is no number.
    bool setSize(TarrowSize which, const std::string& text);
    // The chosen colour with its tint folded in: its name, else its number.
    void setColour(TColor colour, int tint);

    Tstyledef* fsd = nullptr;
    std::function<void()> onChange;

private:
    void write(const std::string& key, const std::string& value);
    TpropEdit& ed;
    std::vector<TcodeItem> ftips;
};

// The pages of the label editor.
enum class TlabelPage { font, panel, location, arrow, symbol };

struct TlabelTab {
    std::string caption;
    TlabelPage page;
    std::string prefix;
};

class TcaptionTabsState {
public:
    static const std::vector<TlabelTab>& tabs();
    static bool enabled(const Tstyledef* sd, TlabelPage page);
    // Whether the preview's arrow display changes on going from one tab to another, and to
    // what: only inside the item editor, and only on entering or leaving "Arrow".
    static bool arrowDisplayChanges(TlabelPage before, TlabelPage now, bool inItemEditor, bool& show);
};
