#pragma once
// The tool options panel's state and rules (TtoolOptionsState): which settings each drawing
// tool shows, in which order, their preference keys and defaults, what each change writes and
// applies to the editing controller, and when a setting is enabled. The panel (m_toolOptions)
// shows this state and hands each change to it.
//
// Rules:
// - One row of kSettings per setting: caption, key, default and whether it is applied when
//   the state is made. The palette, guide and snap settings take the key of the tool shown.
// - Boxes write "yes" or "no" at once; the program preferences store a missing key with the
//   first reader's default. "join style" lives in the project's preference list.
// - Edits accept only text that reads as a finite number in the current locale; anything else
//   writes nothing and leaves the controller as it was.
// - "Treat new islands as new polygons" keeps one key, "treat new islands as new polygons";
//   while it is absent the older "treat islands as new polygons" is read once into it.
// - After every change: "Trim polygons to existing polygons" is enabled exactly while the
//   controller trims polygons and does not modify (add mode 4); "Allow new polygons to
//   overlap" exactly while it draws new polygons (add mode 1).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tpreferences;
class TrgnUI;

// The settings of the panel, in the order of kSettings.
enum class Topt {
    mode, trim, overlap, highlight, oneObject, length, palette, cursorBox, cursorDistance, rightAngle, snap,
    proximity, objectDialogue, editDialogue, fixedHeight, textHeight, bearings, starTape, discardIslands,
    newIslands, firstStyle, largestStyle
};
constexpr int kOptCount = static_cast<int>(Topt::largestStyle) + 1;

struct ToptSetting {
    Topt id;
    const char* caption;  // group "tools"; the palette's is the tool's own
    const char* key;      // empty: keyed by the tool (paletteKey, guideKey, snapKey)
    const char* defaultValue;
    bool atCreation;      // applied when the state is made
};
const std::array<ToptSetting, kOptCount>& toolOptSettings();

// The drawing modes of the polygon tool, as ids of the controller's add mode.
namespace drawingMode {
constexpr int draw = 1, erase = 3, modify = 4;
// "erase" and "modify" name theirs; any other text is drawing.
int fromKey(const std::string& value);
std::string toKey(int id);
}  // namespace drawingMode

// What the panel tells the other parts of the main window; each is skipped while unset.
struct TtoolOptionsHooks {
    std::function<void(int tool)> paletteSetTool;  // the style palette shows the tool
    std::function<void()> paletteHide;
    std::function<void()> paletteRefresh;          // the palette given its own tool again
    std::function<void()> repaintPolygonButton;    // the tool column's, which shows the mode
    std::function<void(bool on)> showOverlap;      // the live layer's highlight, then its redraw
    std::function<std::string()> nextTextCaption;  // the live layer's next text caption (advances it)
};

// The rule tabs of a tool: what its "Caption rules" tab edits (the cut or join caption, or
// the captions of new objects of a type) and the operation of its "Data rules" tab (1 cut,
// 2 join, 4 new polygon, 5 new line, 6 new point; 0: the tool has no data rules).
struct TruleTabs {
    enum Caption { none, cut, join, newObjects } caption = none;
    int obType = 0;  // the new objects' type
    int operation = 0;
};

class TtoolOptionsState {
public:
    // Reads every setting and applies those applied at creation. projectPrefer may be absent
    // (no text caption prefix or join style then).
    TtoolOptionsState(Tpreferences& prefs, TrgnUI& ui, TStringList* projectPrefer);

    static bool hasOptions(int tool);
    // "Polygon", "Line", ... as the title shows it; empty for a tool without options.
    static std::string toolCaption(int tool);
    static std::string paletteKey(int tool);

    // The view of the tool: its settings re-read and its rows; false (nothing done) when the
    // tool is the one shown.
    bool setTool(int tool);
    // The next setTool rebuilds even the tool shown (the "Options" tab).
    void forceRebuild() { ftool_ = -1; }
    int tool() const { return ftool_; }
    TStringList* prefer() const { return prefer_; }
    // The settings shown for the tool, in their order.
    const std::vector<Topt>& rows() const { return rows_; }
    bool shown(Topt o) const;
    // Whether the tool's view has a tab strip (its rule tabs).
    static bool hasTabs(int tool);
    static TruleTabs ruleTabs(int tool);
    std::string title() const;
    std::string caption(Topt o) const;

    bool ticked(Topt o) const { return ticked_[index(o)]; }
    bool enabled(Topt o) const { return enabled_[index(o)]; }
    const std::string& text(Topt o) const { return text_[index(o)]; }
    int mode() const { return mode_; }

    // A box clicked to the state given (the radio pair sets its partner).
    void setTicked(Topt o, bool value);
    // The drawing-mode list's choice by id.
    void setMode(int id);
    // A typed distance or height; false when it is not a number (nothing written).
    bool setText(Topt o, const std::string& text);
    // The style palette closed by the user: its box unticked and stored.
    void paletteClosed();

    TtoolOptionsHooks hooks;

private:
    static int index(Topt o) { return static_cast<int>(o); }
    std::string keyOf(Topt o, int tool) const;
    std::string read(Topt o, int tool);
    bool readB(Topt o, int tool);
    void writeB(Topt o, bool value);
    void readAll();
    void applyAtCreation();
    void apply(Topt o);
    void applyIslands();
    void applyGuide(Topt o);
    void enableRules();
    void buildRows(int tool);
    std::string readJoinStyle() const;

    Tpreferences& prefs_;
    TrgnUI& ui_;
    TStringList* prefer_;
    int ftool_ = -1;
    int mode_ = drawingMode::draw;
    std::vector<Topt> rows_;
    std::array<bool, kOptCount> ticked_{};
    std::array<bool, kOptCount> enabled_{};
    std::array<std::string, kOptCount> text_{};
};

// The older and the kept key of "Treat new islands as new polygons".
constexpr const char* kOldIslandsKey = "treat islands as new polygons";
constexpr const char* kIslandsKey = "treat new islands as new polygons";
