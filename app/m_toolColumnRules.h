#pragma once
// The tool column's state and rules (TtoolColumnState): the Map and Page rows of tool buttons
// with their codes and sizes, which button is pressed, the current map and page tools, the
// options toggle, the Other menu's tools, and what each click or setTool tells the rest of the
// main window. The column (m_toolColumn) shows this state and hands each click to it.
//
// Rules:
// - One row of kMapButtons per Map button: code, caption, height factor, option arrow, face.
// - Button heights: the base unit (38 px from a nominal screen height of 900, else 32) times
//   the row's factor, rounded, then scaled by the font magnification alone.
// - A click on the current map tool only presses it again; the panels it closes still close.
// - A tool chosen from the Other menu reaches the map view only through the current tool: the
//   palette, the project's view and the controller keep theirs.
// - A dismissed Other menu presses the current tool again; when the current tool is itself
//   one of the Other menu's, Other stays pressed showing it (the menu does not open again).
// - oldtool keeps the tool from before a click only for a zoom chosen while the controller
//   holds cutter points; else it is -1.
// - The hooks are the other parts of the main window; each is skipped while unset.
#include <array>
#include <functional>
#include <string>
#include <vector>

class Tpapers;
class Tstylesetrec;

namespace toolColumn {

enum class Tface { plain, style, edit };  // default face, the style buttons' cream, pale green

struct TtoolButton {
    int code;
    const char* caption;  // group "tools"
    double factor;        // of the base unit
    bool hasArrow;
    Tface face;
};

constexpr int kOther = 0;
// The Map row, top to bottom; Other is last.
extern const std::array<TtoolButton, 14> kMapButtons;
// The Page row: Furniture, Edit, Pan, Zoom.
extern const std::array<TtoolButton, 4> kPageButtons;
// The Other menu's tools, in menu order.
extern const std::array<int, 4> kOtherCodes;
bool isOtherCode(int code);

// 38 from a nominal screen height of 900, else 32.
int baseUnit(int nominalScreenHeight);
// A button's height before the font magnification: the base unit times its factor, rounded.
int unscaledHeight(const TtoolButton& button, int nominalScreenHeight);
// The Map button of the code; none for a code without one.
const TtoolButton* mapButtonOf(int code);

// The column's own display name of a code (group "tools"): "Data", "Rectangle", "Circle",
// "Star tape", "Make extract", "Colour measurer", "Altitude measurer"; else the tool's name.
std::string toolName(int code);

// The object type of a style button's menu (Polygon 6, Line 2, Point 1, Text 20); 0 else.
int styleObjectType(int code);
// The style set's current key of the object type ("none" or a style number).
std::string& currentStyleKey(Tstylesetrec& set, int obType);

// One row of a style menu: "none" (id -1) and then every style of the type in set order.
struct TstyleMenuRow {
    std::string caption;
    int id;          // -1 for "none", else the style's index in the set
    bool current;    // the current key of its type
};
std::vector<TstyleMenuRow> styleMenuRows(Tstylesetrec& set, int obType);
// The chosen row's key made current: "none" or the style's number.
void chooseStyle(Tstylesetrec& set, int obType, int id);
// "Current polygon style" (or line, point, text; group "styles") + ": " + the current name.
std::string styleHint(Tstylesetrec& set, int obType);

// What the hit-able layer menu needs of each map layer, index 0 at the bottom.
struct TlayerFacts {
    std::string name;
    bool vector = false, visible = false, click = false;  // click: the map's click layer
};
// One row of the hit-able layer menu: "Live layer" (tag -1) and then the visible vector layers
// from the top down, tagged with their index; the click layer's row ticked ("Live layer" when
// there is none).
struct TlayerMenuRow {
    std::string caption;
    int tag;
    bool ticked;
};
std::vector<TlayerMenuRow> hitLayerRows(const std::vector<TlayerFacts>& layers);
// The name shown on the Data button: the click layer's (empty for none: "Live layer").
std::string clickLayerName(const std::string& clickLayer);
// "Hit-able layer: " + that name.
std::string dataHint(const std::string& clickLayer);

// The paper name under "Page setup": "Printer paper" when the page matches the printer's
// paper either way round (within 2 mm), else the matching entry's name ("Custom" for none).
std::string paperName(Tpapers& papers, double widthmm, double heightmm);
// "210 x 297mm": each dimension in the paper unit, trailing zeros and point removed.
std::string pageSizeText(double widthmm, double heightmm);
// A row of the Page setup list: the entry's name and, but for the last, its size.
std::string paperRowText(Tpapers& papers, int index);

}  // namespace toolColumn

// What the column tells the rest of the main window.
struct TtoolColumnHooks {
    std::function<bool()> selectionVisible;
    std::function<void()> hideSelection;
    std::function<int()> cutterPoints;         // the controller's
    std::function<void()> clearSelection;      // the controller's
    std::function<void()> hideProjectManager;
    std::function<void()> hideDataHit;
    std::function<void()> escapeRelease;       // the map view gets the release of Escape
    std::function<void(int tool)> paletteSetTool;
    std::function<void(int tool)> viewSetTool;        // the project's view
    std::function<void(int tool)> controllerSetTool;  // the editing controller
    std::function<void(bool on)> pagePan;             // the page view's drag-to-pan mode
    std::function<void(int tool)> showOptions;        // the options panel given the tool, shown
    std::function<void()> hideOptions;
    std::function<void()> focusMapView;
    std::function<void()> openOtherMenu;              // pops the Other menu up
    std::function<void(bool mapTab)> tabChanged;      // the main window's switch of views
};

class TtoolColumnState {
public:
    static constexpr int kOptionsDown = 1;

    TtoolColumnState();

    // --- clicks (doClick's steps) ---
    // A tool button of the Map row (index into kMapButtons) or the Page row.
    void clickMapButton(int index);
    void clickPageButton(int index);
    // The options toggle.
    void clickOptions();
    // The options panel closed itself (its close box).
    void optionsHidden();
    // Closes the options panel when the toggle is down.
    void HideOptions();
    // A tab: true for Map, false for Page.
    void selectTab(bool mapTab);
    // An Other menu entry chosen.
    void chooseOther(int code);
    // The Other menu closed; rememberedTool is the tool when it opened.
    void otherMenuClosed(int rememberedTool);
    // Another push button of the column (Page setup, Print) or a non-button sender (check
    // boxes, Save image, the options panel): the panels it closes.
    void pushButtonClicked();
    void otherSenderClicked();

    void setTool(int code);

    // --- state ---
    int ftool = 1, flayoutTool = 5, fset = 0, lastTool = 1, oldtool = -1;
    int mapDown = 0, pageDown = 0;  // the pressed button of each row; -1 none
    int optTag = 0;
    bool optDown = false, optVisible = false, optEnabled = false;
    int currentBut = 0;             // the Map button last chosen by setTool
    std::string optCaption() const;
    // The tool name Other shows under its caption; empty unless the tool is one of its own.
    std::string otherShows() const;

    TtoolColumnHooks hooks;

private:
    void beforeClick(bool pushButton);
    void clickButton(bool mapRow, int index);
    void setPagePan();
};
