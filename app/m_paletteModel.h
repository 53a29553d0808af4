#pragma once
// What the style palette decides without widgets: which tools show it and with which caption,
// the tab of each tool, the layer chooser's entries, the data page's rows with loading and
// applying objects, the style number typed into the data page, and the objects the palette
// holds (the dragged one and the one last loaded).
//
// Rules:
// - Tabs: 0 polygon (object type 6), 1 line (2), 2 point (1), 3 text (20), 4 data; the data
//   tab only for the picker tool.
// - A typed style number is the text as a whole number of 0 or more (spaces round it
//   allowed), else 0 (a negative number would land in another type's band); taken modulo
//   10000 into the band of the target's type: point 20000, line 10000, text 30000, any other 0.
// - A held object is given back only while its array is still one of the arrays the caller
//   names as alive (the live layer and the drawings of the map's layers), still holds it and
//   has not changed its count; otherwise it is forgotten. Nothing held is read before that
//   check.
// - Rows: the caption row (index -1) first, then the style-number row (-2), then one per
//   attribute column (its index); captions hold "|" for line breaks.
#include <functional>
#include <span>
#include <string>
#include <vector>

class Tgob;
class TgobArray;
class Tstylesetrec;

namespace paletteTab {
constexpr int polygon = 0, line = 1, point = 2, text = 3, data = 4, count = 5;
}

// The tab strip's ids, in tab order: "polygon", "line", "point", "text", "data".
extern const int paletteTabIds[paletteTab::count];
// The tab's caption in group "general".
const char* paletteTabCaption(int tab);
// The object type of a style tab; 0 for the data tab or outside the tabs.
int paletteTabObType(int tab);

// --- the tool ---
// Whether setTool acts: the tool differs from the current one, or is the polygon tool.
bool paletteActsOnTool(int tool, int currentTool);
// The layer chooser shows for every tool but polygon, line, point, text and edit.
bool paletteChooserShown(int tool);
// The tab a tool selects: its own for the drawing tools; for the edit tool the selected one,
// but the polygon tab instead of the data tab; for every other tool the selected one.
int paletteTabOfTool(int tool, int selectedTab);
// The edit and picker tools show the tab strip.
bool paletteShowsTabs(int tool);
// The object type the style list takes with a new style set: line 2, point 1, text 20, else 6.
int paletteObTypeOfTool(int tool);

struct TpaletteShow {
    bool showing = false;
    std::string caption;  // in group "edit"; empty when never shown
};
// Visibility and caption for a tool; polygonMode is the controller's (1 add). read answers a
// yes/no preference with its default.
TpaletteShow paletteShowFor(int tool, int polygonMode, const std::function<bool(const std::string&, bool)>& read);

// --- the style set ---
// The name of the set's default style of the object type.
std::string paletteDefaultStyleName(Tstylesetrec& set, int obType);
// The set's default style of the type (1, 2, 6, 20) := the number as text; false, nothing
// changed, for other types.
bool paletteSetDefaultStyle(Tstylesetrec& set, int obType, int number);

// --- the style number ---
// The style number of the text for an object of the type.
int paletteStyleNumber(const std::string& text, int obType);

// --- objects held ---
class TheldGob {
public:
    // Holds g of array (a layer's drawing or the live layer); none clears.
    void hold(Tgob* g, TgobArray* array);
    void clear();
    // The object while the rules above keep it; forgotten (none) otherwise.
    Tgob* get(std::span<const TgobArray* const> alive);
    bool empty() const { return !gob_; }

private:
    Tgob* gob_ = nullptr;
    TgobArray* array_ = nullptr;
    int count_ = 0;
};

// --- the data page ---
struct TpalRow {
    std::string name;  // row caption
    int findex = 0;    // -1 caption, -2 style number, 0 and up a column
    bool sel = false;
    std::string text;  // what the row's edit holds
};

class TpalRows {
public:
    static constexpr int captionRow = -1, styleRow = -2;

    // The rows: caption and style number, then the columns of the array (the layer's one
    // file or the live layer; none for a layer of several files). Each row added is logged.
    void setLay(const TgobArray* columnsOf);
    // Shows the object in the selected rows (all first when none is selected).
    void load(const Tgob& g);
    // The selected rows' texts onto the object.
    void apply(Tgob& g) const;
    // The selected rows' values (all first when none is selected) from source to target.
    void copy(const Tgob& source, Tgob& target);
    void clear() { rows.clear(); }
    bool anySelected() const;
    void selectAll();

    std::vector<TpalRow> rows;
};
