#pragma once
// The map view (TMapPanel2): the control of the main window that shows and edits the
// project's map. It owns the base bitmap (the drawn layers: the client grown by the map's
// drag margin on every side), the top bitmap (what the screen shows: the live bitmap
// shifted by the pan offset, with the tool overlays) and the cursor bitmap (the scratch of
// cursor paints); the live bitmap is the live layer's. All three are 32-bit.
//
// Five redraws, from the most work to the least: full (doRedraw: the layers, then the rest),
// live layer (doRedrawLivelayer), partial (Redraw of a world box), repaint (doRePaint: the
// top bitmap composed again) and cursor paint (doCursorPaint: the editing controller's
// repaint box). Each screen copy is one paint of the top bitmap, with a cursor paint's box
// from the cursor bitmap over it; the floating panels are child controls, which the window
// system leaves out of the view's paint.
//
// Rules:
// - The layers are drawn only by full and partial redraws; pans, tool feedback and cursor
//   moves work from the kept bitmaps. The decisions are TmapViewState's and TwheelZoom's.
// - A failing redraw shows nothing while it runs: "doRedraw: " + step and
//   "Tmap doRedrawlivelayer" are reported once each after the outermost redraw has ended,
//   their repeats logged (TredrawReports).
// - The redraw and wheel timers go with the view; a wheel gesture pending when the view is
//   given another map is dropped.
// - The tool is the tool column's; while there is no tool column the view holds it (setTool)
//   and hands it to the style palette, its child. The other floating panels reach the view
//   through TmapViewPanels: a call whose panel (tool options, button panel), or the status
//   bar, the project manager or the marker editor, is absent is skipped;
//   the selection panel and the data-hit box bind their calls when made.
// - Drops come only from the program's own drags (platform/drag_drop.h): objects dragged by
//   the edit (right button, palette shown) and picker tools, the palette's list and rows.
// - Keys come with the shift state of their message, from the view's own key events or from
//   the main window, which must not hand on a key the view has had already.
// - Macro commands the view has no case for do nothing (runMacro); numbers that do not read
//   as finite values take their defaults, and a move that would leave the view's centre or
//   scale not finite is not made.
//
// Units: m_mapView.cpp (bitmaps, redraws, painting), m_mapView_input.cpp (mouse, keys, wheel),
// m_mapViewMacros.cpp (macro commands), m_mapViewServices.cpp (the controller's events),
// m_mapViewExtract.cpp (the extract tool's menu).
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "app/m_mapViewReports.h"
#include "app/m_mapViewState.h"
#include "app/m_mapViewWheel.h"
#include "editing/e_editPainter.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/popup_menu.h"
#include "platform/rect.h"

class Tgob;
class TgobArray;
class Tlayer;
class Tmap;
class TstylePalette;
class TbuttonPanel;
class TrgnUI;
class TRgnJoin;
class ToverlayPainter;
class TundoBackUp;
class Tview;
namespace plat {
class Canvas;
class DropTarget;
class Timer;
}  // namespace plat

// The tool codes the map view reads.
namespace mapTool {
constexpr int pan = 1, zoom = 2, data = 3, rectangle = 5, polygon = 6, line = 7, point = 8, circle = 9,
              ellipse = 10, text = 11, edit = 12,
              tape = 15, picker = 19, select = 21, editHit = 52, makeExtract = 59, colourMeasurer = 60;
}

// The main window's parts the view calls. Each is unset while its panel is absent, and the
// view then skips the call.
struct TmapViewPanels {
    std::function<void()> clearLiveLayer;                             // the main menu's action
    std::function<void(int code, const TStringList& list)> runUtility;  // the utilities manager
    // The utilities manager's live-layer entries added to the editing menu, and their clicks.
    std::function<void(TeditMenu& menu)> addLiveMenu;
    std::function<void(int tag)> liveMenuClick;
    std::function<void()> redrawNorthArrow;                           // the status bar
    std::function<void()> refreshLayerColumn;
    // The selection panel: its new-object flag, shown with a count at the view's top-left
    // corner, hidden, and whether it is visible.
    std::function<void(bool isNew)> setSelectionNew;
    std::function<void(int count)> showSelection;
    std::function<void()> hideSelection;
    std::function<bool()> selectionVisible;
    std::function<void()> hideToolOptions;  // the tool column's options pop-up
    std::function<void(int page)> showProjectManager;  // the live layer's pages (1, 15)
    std::function<bool()> closingMenu;  // the main window closed a menu less than 1 s ago
    // The style palette: closed by its close box (the tool options panel's handler), and
    // the tool column's style button of the type to show its new default style.
    std::function<void()> paletteClosed;
    std::function<void(int obType)> styleButtonChanged;
    // The data-hit box: a data-tool click acted on (the click layer's hits under the
    // controller's line, else the selection's), the box hidden, its hits drawn on a canvas.
    std::function<void()> dataHitClick;
    std::function<void()> hideDataHit;
    std::function<void(Tview& view, plat::Canvas& canvas)> drawDataHits;
    // The status bar: the view of a mouse move; the abort hint's flag around a full redraw;
    // the view after it (its position and scale shown); its progress off or on again.
    std::function<void(Tview* view)> statusView;
    std::function<void(bool possible)> statusEscape;
    std::function<void(Tview* view)> statusRedrawn;
    std::function<void(bool shown)> statusPercent;
    // After each full redraw: the Project manager's rows that follow the map.
    std::function<void()> redrawn;
};

class TMapPanel2 : public TqvControl {
public:
    explicit TMapPanel2(plat::Control* owner);
    ~TMapPanel2() override;

    // The map shown, not owned: it outlives the view, or is taken away first. A wheel gesture
    // still pending is dropped, and the bitmaps take the map's margin (a full redraw follows
    // when there is a view).
    void setMap(Tmap* value);
    Tmap* map() const { return map_; }
    // The map's view, or none while no map is set.
    Tview* getView() const;
    int gettool() const { return tool_; }
    // The tool column's current tool, which the view holds while the column is absent.
    void setTool(int code);
    // The tool column's current tool, the controller keeping its own.
    void setColumnTool(int code) { tool_ = code; }

    // --- redraws (m_mapView.cpp) ---
    void doResize(TObject* sender);
    void doRedraw(TObject* sender);
    // From the editing controller (sender ui), only the visible part is rebuilt.
    void doRedrawLivelayer(TObject* sender);
    // The part of the map inside the world box.
    void Redraw(double x1, double y1, double x2, double y2);
    void doRePaint(TObject* sender);
    void doCursorPaint(TObject* sender);
    // The scale drag of the status bar: the live bitmap shown at that scale.
    void ZoomPaint(double zoomscale);
    void doDrawNewObject(TObject* sender);

    // --- input (m_mapView_input.cpp) ---
    void doMouseDown(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void doMouseMove(TObject* sender, plat::ShiftState shift, int x, int y);
    void doMouseUp(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void doMouseEnter(TObject* sender);
    void doMouseLeave(TObject* sender);
    // True when the key (a virtual-key code, with the shift state of its message) was handled.
    bool doKeyDown(int key, plat::ShiftState shift);
    bool doKeyUp(int key, plat::ShiftState shift);
    // One notch; only the sign counts (above 0 zooms in). Always true.
    bool doWheel(int delta);
    // The wheel timer's event; without a sender it only draws the preview.
    void doWheelTimer(TObject* sender);
    void ZoomPreview(double scale);

    // --- macro commands (m_mapViewMacros.cpp) ---
    // The command of the code with the processor's item list (name=value a line).
    void runMacro(int code, const TStringList& list);

    // --- services to the editing controller (m_mapViewServices.cpp) ---
    // A drawing tool's gesture finished: the object of the tool made and followed up.
    void doNewObject(TObject* sender);
    // The live layer's object alone selected and announced; isNew for a new object.
    void editObjectInfo(int index, bool isNew);
    void doEditAttributes(TgobArray& layer);
    // Sender the controller, or none (the selection panel with the selection's count).
    void doSelect(TObject* sender);
    // Vertices of snap-to layers near the world cursor, then the first such layer's edge.
    void doGetSnap(Tview& view);
    void doGrayObject(Tgob& g);
    void doMove(Tview& view);
    // The controller's key text: only "show live layer manager" does anything here.
    void doMacro(TObject* sender);
    void doShowActions(TObject* sender);
    void doRightMenu(TeditMenu& menu);
    // The marker editor at the client point, for a click on a marker with the edit tool.
    void editMarker(int index, int x, int y);
    // Shrinking circles flashed at the middle of the view, one a paint every 20 ms.
    void pingCentre();

    // --- the style palette's services (m_mapViewServices.cpp) ---
    // The palette's chosen style becomes the live layer's default of the list's type.
    void doSelectStyle(TObject* sender);
    // The object under the pixel for the palette: the live layer's, else its layer's (dragLay).
    Tgob* DropGob(int x, int y);
    // A drag over the view from the view itself, a palette row or the palette's list.
    void doDragOver(plat::Control* source, int x, int y, bool& accept);
    void doDragDrop(plat::Control* source, int x, int y);
    // Press steps of the edit (right button) and picker tools: the object under the pointer
    // becomes the palette's drag object and its drag runs; false when there is none.
    bool dragObject(int x, int y);

    // --- the style palette (a child of the view) ---
    TstylePalette* palette = nullptr;
    // The map's navigation buttons panel, a child of the view given by the main window; it
    // takes its corner again when the view's size changes.
    TbuttonPanel* buttonPanel = nullptr;
    Tlayer* dragLay = nullptr;  // the palette layer's object under the last drag-over

    // --- the extract tool (m_mapViewExtract.cpp) ---
    // The tool's release: the menu of the six extracts at the release point.
    void extractMenu();
    // The chosen item (its code): an image to a file or the clipboard, or a drawing file.
    void doExtractMenu(int code);
    std::unique_ptr<plat::PopupMenu> extractPopup;
    int extractTag = 0;  // 1 after a click (the whole view), 0 after a drag

    // --- state ---
    plat::Bitmap basebm, topbm, cursorbm;
    plat::Bitmap* livebm = nullptr;  // the live layer's
    plat::Rect clipBox;               // the client in screen coordinates
    TmapViewState st;                 // margin, pan offset, zoom scale, redraw switches
    TwheelZoom wheel;
    int captionHit = -1, markerHit = -1;
    // The press began a drag of an object: its release belongs to the drag, not to a click.
    bool pressDragged_ = false;
    int boxx = 0, boxy = 0;
    bool cursorInMap = false;
    bool tidyManager = true;
    std::unique_ptr<plat::Timer> redrawtimer;  // 400 ms, fires doRedraw once
    std::unique_ptr<plat::Timer> wheeltimer;   // exists during a wheel gesture only
    std::unique_ptr<plat::Timer> pingTimer_;   // steps the ping's circles
    int pingRadius_ = 0;                       // the ping's circle, half its radius; 0 for none
    std::unique_ptr<TrgnUI> ui;                // the editing controller, in mode 1
    std::unique_ptr<TundoBackUp> backUp;       // undo copies and the view history
    std::unique_ptr<ToverlayPainter> painter;  // the controller's overlays, unless it has one
    // brush: the controller's polybrush engine (ui->j)
    std::unique_ptr<TRgnJoin> brushEngine;
    TmapViewPanels panels;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // The live-layer rebuild of the whole live bitmap, or of its visible part.
    void rebuildLive(bool visibleOnly);
    // The base pixels of the rectangle into the live bitmap, pale when the view says so.
    void baseToLive(const plat::Rect& rect);
    // The data-hit box's highlights on the live bitmap, under the live layer, in the view's frame.
    void drawHitsOnLive(Tview& view);
    // The live bitmap onto the top bitmap at the pan offset, with the bare strips hatched.
    void composeTop();
    void drawToolOverlay();
    void drawZoomBox();
    // A length of the rectangle or circle tool at (x, y), turned by tenths of a degree, with
    // a yellow halo.
    void lengthLabel(double length, int x, int y, int tenths);
    void drawCentreCross();
    // Sizes a bitmap, dropping the canvas on it first and making it again.
    void fit(plat::Bitmap& bm, std::unique_ptr<plat::Canvas>& canvas, int width, int height);
    // Marks the client (or a rectangle of it) for one paint of the top bitmap.
    void toScreen();
    void toScreen(const plat::Rect& rect);

    // --- input ---
    // The view's own mouse, key and wheel events, and the controller's.
    void bindEvents();
    void bindController();
    // The temporary line of the pan and zoom tools: the controller's screen points.
    void drawTemporaryLine();
    // The seed square of the controller's seed object, grown (a cursor paint) or not.
    void drawSeed(plat::Canvas& canvas, int grow);
    // The label under the edit tool (captionHit) marked, drawn through minus the margin.
    void highlightLabel(plat::Canvas& canvas);
    void endPan(plat::ShiftState shift, int x, int y);
    void endZoom(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void endShape(int x, int y);
    // The wheel preview's scale text in its white box, centred.
    void drawScaleBox(double s);
    // With Ctrl held, the line tool's vertices every 12 pixels towards the cursor.
    void addStraightVertices();
    // The edit tool's hover over the live layer: the hand over points, texts and polygons.
    void hoverEdit();
    // The colour measurer's label of the top bitmap's pixel at the pointer.
    void measureColour(int x, int y);
    // The rectangle of the top bitmap into the cursor bitmap.
    void copyTopToCursor(const plat::Rect& rect);
    void startWheelTimer();
    void freeWheelTimer();

    // --- macro commands ---
    // "goto", "zoom and goto" and "zoom".
    void gotoMacro(const TStringList& list);
    void markerMacro(int code, const TStringList& list);
    void saveLiveMacro(const TStringList& list);
    void selectMacro(const TStringList& list);
    // Moves the centre by the part (percent) of the client's width or height.
    void panMacro(bool horizontal, const TStringList& list);

    // --- services ---
    // The object of the tool from the controller's line; -1 when none is made.
    int makeToolObject(int tool);
    // Caption and rules for a new object.
    void followUpNew(int index);

    Tmap* map_ = nullptr;
    int tool_ = 0;
    plat::MouseButton pressButton_ = plat::MouseButton::Left;
    int lastMoveX_ = INT_MIN, lastMoveY_ = INT_MIN;  // the pixel of the last move
    std::unique_ptr<plat::Canvas> baseCanvas_, topCanvas_, cursorCanvas_;
    plat::Rect cursorBox_;  // the part of the screen a cursor paint shows; empty after a repaint
    TredrawReports reports_;
    std::unique_ptr<plat::DropTarget> drops_;
};
