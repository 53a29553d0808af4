#pragma once
// The page layout view (TpagePanel): the main window's panel that shows the project's page,
// a tree of page items laid out in millimetres (the page at the root, the map box and the
// furniture boxes below it), on the preview box's zoomable, scrollable picture. Its own view
// has millimetres as world units, x from the page's left edge and y up from its bottom edge.
//
// Rules:
// - Page millimetres become output pixels through the preview's zoom and scroll on screen;
//   while the global `printing` is raised, onto the sheet being printed (pageOffsetX/Y,
//   pagewidth × pageheight at fppmm), for the print routines.
// - DrawPage draws the tree in pre-order, later siblings over earlier ones; an item whose
//   box misses the output is skipped with its subtree. A map box renders only its visible
//   part (its effective view); its map view is restored afterwards.
// - A map box whose scale is not above 0 stays blank and is reported once, until a map box
//   draws again.
// - Its map shows within the collar's neatline, on screen and on a sheet: the repaint copies
//   a map box's bitmap within its clipBox (its visible part within the neatline, as last
//   drawn on screen), and every other item's within its visibleBox.
// - The live layer's base bitmap and print canvas point at the map box's bitmap and the
//   print canvas only while the map box draws.
// - The pointers to items under the cursor and of a gesture are dropped when their item has
//   left the tree (a project loaded, an item deleted) before any input uses them.
// - The tool and the tab are the tool column's, read through the hooks; the furniture
//   manager's menu of new types and its editor are hooks too: unset, no box is added and
//   no editor opens. Nothing acts on the map tab.
//
// Units: m_pagePanel.cpp (data, mapping, drawing, redraw, repaint, the new project),
// m_pagePanel_input.cpp (cursor, mouse, keys, wheel).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/m_pageRules.h"
#include "controls/i_preview.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_view.h"
#include "layout/p_boxDrag.h"
#include "platform/bitmap.h"
#include "platform/input.h"
#include "platform/rect.h"

class Tlayer;
class Tmap;
class TpageItem;
namespace plat {
class Canvas;
class Timer;
}  // namespace plat

// The main window's parts the page view calls; each is optional.
struct TpageHooks {
    std::function<int()> tool;          // the page tool (pageTool codes)
    std::function<bool()> pageTab;      // the tool column's page tab is active
    std::function<bool()> closing;      // the main window closes
    std::function<bool()> editFocus;    // the keyboard focus is in an edit, combo box or grid
    std::function<void()> refreshLayerColumn;
    std::function<void()> hideWindows;  // the Project manager and Preferences
    // The map of a new project takes the units and projection kept for new projects.
    std::function<void(Tmap& map)> newProjectOptions;
    // The furniture manager's menu of new types at a desktop point: the type, or below 1.
    std::function<int(int x, int y)> getNewType;
    // Its modal editor on an item: true when confirmed; a Delete gives the item a type below 0.
    std::function<bool(TpageItem& item)> edit;
    // Its page template loaded into the page: false when that fails.
    std::function<bool(TpageItem& page, const std::string& file)> loadBoxes;
    // The tick count in milliseconds (the wheel's notch gaps); the system's when unset.
    std::function<std::uint32_t()> now;
};

class TpagePanel : public TpreviewBox {
public:
    explicit TpagePanel(plat::Control* owner);
    ~TpagePanel() override;

    void setppmm();
    void setwid(double mm);
    void sethei(double mm);
    void getScreenBox(TpageItem& item);
    void getScreenBoxes(Tview& view);
    void DrawPage(Tview& view);
    void DrawPage(Tview& view, TpageItem* rootItem, bool withMap);
    // One item and its subtree again into the picture.
    void redrawItem(TpageItem& item);
    // Clears the project and makes the new project's page; the map takes the default style
    // set for new projects.
    void newProject();

    void doRedraw(plat::Canvas& canvas);
    void doRepaint(TObject* sender);

    // --- input (m_pagePanel_input.cpp) ---
    void doCoord(TObject* sender);
    void doDown(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void doMove(TObject* sender, plat::ShiftState shift, int x, int y);
    void doUp(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int x, int y);
    // True when the key (a virtual-key code) was handled.
    bool doKeyUp(int key);
    // One notch; positive is forward (the page gets smaller).
    void doWheel(int delta);
    // Without a sender the draft zoom only; from the timer the full zoom, ending the series.
    void doWheelTimerLayout(TObject* sender);
    void DragMap(Tview& view, int dx, int dy);

    // --- state ---
    plat::Bitmap mapbm, topbm, dragbm;
    Tblend blend;
    plat::Rect pageBox;  // while printing: the sheet in output pixels
    std::unique_ptr<TpageItem> root;
    TpageItem* fitem = nullptr;
    TpageItem* downItem = nullptr;
    TpageItem* mapItem = nullptr;
    double fwid = 297, fhei = 210;
    double fppmm = 0;
    std::unique_ptr<Tview> mapItemVw;
    int downx = 0, downy = 0;
    plat::Cursor itemCursor = plat::Cursor::Default;
    int itemHit = 0;
    double pageOffsetX = 0, pageOffsetY = 0;
    double pagewidth = 0, pageheight = 0;
    TpageWheel wheel;
    std::unique_ptr<plat::Timer> wheelTimer;  // exists during a wheel series only
    bool draft = false;
    bool showallboxes = true;
    bool showmap = true;
    TboxDrag drag;  // the furniture manager's drag geometry
    TpageHooks hooks;

protected:
    // A wheel turn over the view is a notch of the page view's own.
    bool MouseWheel(plat::ShiftState shift, int delta, int x, int y) override;

private:
    int tool() const { return hooks.tool ? hooks.tool() : 0; }
    bool pageTab() const { return !hooks.pageTab || hooks.pageTab(); }
    bool leftDown() const;
    // The output pixel of page pixel (x, y).
    plat::Point output(double x, double y) const;
    void walkBoxes(TpageItem& item);
    // Step 4 of the drawing for one item, and its subtree.
    void drawTree(Tview& view, TpageItem& item, bool withMap);
    void drawItem(Tview& view, TpageItem& item, bool withMap);
    void drawFurniture(Tview& view, TpageItem& item, bool applyTint);
    void drawMapBox(Tview& view, TpageItem& item, bool withMap);
    // The map box's map view made its effective view: only its visible part.
    void effectiveView(TpageItem& item, Tview& mapView);
    void doMap(Tview& view, bool printMode);
    void DoCollar(plat::Canvas& canvas, const plat::Rect& box, double centrex, double centrey);
    void collarInner(TpageItem& item);
    void findInViewLegend(TpageItem& item);
    void paintOverlay(plat::Canvas& canvas);
    void outlineTree(plat::Canvas& canvas, TpageItem& item);
    // The subtree's screen boxes again, at the page view's pixels per millimetre.
    void newScreenBoxes(TpageItem& item);
    // The item under the pixel: the last in drawing order whose box holds it.
    void hitSearch(TpageItem& item, int x, int y, bool withHit);
    void upPan(int x, int y);
    void upZoom(plat::MouseButton button, int x, int y);
    void upRectangle(int x, int y);
    void upEdit();
    void removeItem(TpageItem* item);
    void startWheelTimer();
    // fitem, downItem and mapItem none when their item is no longer in the tree.
    void forgetGoneItems();

    bool inViewLegend_ = false;
    Tlayer* inViewLayer_ = nullptr;
    bool blankReported_ = false;
    plat::MouseButton downButton_ = plat::MouseButton::Left;
    bool buttonDown_ = false;
};
