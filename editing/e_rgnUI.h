#pragma once
// The editing controller (TrgnUI): turns mouse presses, moves, releases and keys over the map
// into edits of one object array (g, normally the project's live layer). It holds the current
// tool, the cutter (the line being drawn, in world and screen coordinates), the hover hits
// (g's own hit list), the drag state and the selection. It never draws the layer: it asks its
// host through the events below, and it paints its overlays through the painter (the drawing
// tier's TeditPainter; none, nothing is painted).
//
// Rules:
// - every edit is preceded by an undo copy (backUp fires onWantBackup);
// - the view (fview) is the host's; its world cursor is set by the host before each mouse
//   call, its screen cursor and press point are the controller's to write;
// - tolerances are screen pixels turned into map units with the view's metres per pixel: 3 for
//   snaps and hits, 4 for the moved test, 50 for near vertices;
// - a press at X = -999 is a command chosen by Y: 0 cut with the cutter, 20 cut with the
//   selected line, 21 split the selected multi-ring polygon; other Y change nothing;
// - 2147483647.0 (noValue) marks a coordinate or distance as not set.
// - Object types 1 point, 2 line, 6 polygon, 20 text; hit types add 1 inside, 2 edge, 4
//   vertex, 8 first vertex, 16 last vertex, 32 point, 64 text; the controller adds 4 to a hit
//   after inserting a vertex at it.
//
// The polybrush engine (`j`, the host's: the drawing tier's TRgnJoin; none, strokes change
// nothing) takes the brush tools' strokes (18 and 61 to 63) as 1-bit masks (`mono`); what the
// controller shares with it (press and release points, the
// moved flag, the serial and style of new objects, the options) is held in `brush`.
//
// The units of the class, by concern:
// - e_rgnUI.cpp: construction, tools, the press and the release, the cutter, sounds;
// - e_rgnUI_make.cpp: making objects and polygons, cuts, islands, joins, the -999 commands;
// - e_rgnUI_move.cpp: movement, snapping, guides, near vertices, pencil, pan frame, snap flash;
// - e_rgnUI_keys.cpp: keys;
// - e_rgnUI_hits.cpp: hit choice, click and gesture selection, the context menu's model;
// - e_rgnUI_brush.cpp: the brush tools' strokes, vertex drags and eraser clicks.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editing/e_brushEngine.h"
#include "editing/e_editPainter.h"
#include "editing/e_selection.h"
#include "editing/e_sounds.h"
#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "platform/delay_timer.h"
#include "platform/input.h"
#include "platform/rect.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_predicates.h"

class TpolyCut;
class Tview;

// A vertex being dragged: world point, weight 0..1, where it is, and its screen point.
struct vertexRec {
    double x = 0, y = 0;
    double weight = 0;
    std::int32_t object = 0, ring = 0, vertex = 0;
    std::int32_t xi = 0, yi = 0;
};

// One row run of the brush's pixels about the pointer, both ends inclusive.
struct TbrushRun {
    std::int32_t xStart = 0, xEnd = 0, y = 0;
};

// What the polybrush engine shares with the controller.
struct TbrushShared {
    double downx = 0, downy = 0;  // press point (world)
    double upx = 0, upy = 0;      // release point (world)
    bool moved = false;           // moved more than 4 pixels since the press
    double mp = 0;                // metres per pixel at the press
    std::uint32_t serial = 0;     // the last data id given to a new object
    std::int32_t newStyle = 0;    // style number of new objects
    bool limitToLocal = false;    // new polygons limited to the polygon they start in ("trim to existing")
    bool discardNewIslands = false;  // new strokes lose their hole rings ("discard islands")
    bool pointCursor = false;     // the brush is the single-point cursor (4 pixels or less)
};

class TrgnUI : public TqvObject {
public:
    static constexpr double noValue = 2147483647.0;
    // Tool codes the controller acts on.
    enum : int {
        toolData = 3, toolPolygon = 6, toolLine = 7, toolPoint = 8, toolText = 11, toolEdit = 12,
        toolTape = 15, toolCutter = 16, toolBrush = 18, toolSelect = 21, toolSnap = 55, toolJoin = 56,
        toolAdd = 61, toolErase = 62, toolModify = 63
    };

    // ====== construction and tools (e_rgnUI.cpp) ======
    // Tool 18, size 20, the pan timer (400 ms, stopped), the brush cursor of shape 0 and size
    // 20 once a painter is set; assigns itself to ui.
    TrgnUI();
    ~TrgnUI() override;
    TrgnUI(const TrgnUI&) = delete;
    TrgnUI& operator=(const TrgnUI&) = delete;

    // Stores the view (not owned) and rebuilds the brush cursor at its size in pixels.
    void setView(Tview* view);
    // Sets the painter (not owned) and builds the brush cursor with it.
    void setPainter(TeditPainter* value);
    // priorTool := the current tool; leaving 55 or 56 clears the cutter; 61, 62, 63 set
    // addMode 1, 3, 4.
    void setTool(int code);
    int tool() const { return ftool; }

    // ====== press and release (e_rgnUI.cpp) ======
    void MouseDown(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int X, int Y);
    // False only when it finished a pan-frame pan (the host then skips its own release).
    bool MouseUp(TObject* sender, plat::MouseButton button, plat::ShiftState shift, int X, int Y);

    // ====== the cutter and the array (e_rgnUI.cpp) ======
    // Empties the cutter and its screen points, when either holds any, and fires onNeedPaint.
    void clearCutter();
    // The screen points again from the world points, shifted by (dragx, dragy).
    void updateCutter(int dragx, int dragy);
    // Fires onWantBackup(g).
    void backUp();
    // The first polygon of several rings whose box and hole hold the world cursor.
    bool inHole(int& n, int& loop);

    // ====== making objects, cuts and joins (e_rgnUI_make.cpp) ======
    void newObject();
    void newPolygon();
    bool newcut();
    void newIsland();
    bool JoinPolys(TgobArray& array, double x1, double y1, double x2, double y2);
    // The press at X = -999 (cut with the cutter 0, with the selected line 20, split 21).
    void command(int y);

    // ====== movement, snapping, guides, pan frame (e_rgnUI_move.cpp) ======
    void MouseMove(TObject* sender, plat::ShiftState shift, int X, int Y);
    void MouseLeave(TObject* sender);
    // Flashes the snap mark at the screen point; the patch comes back from snapTimer.
    void showSnap(int x, int y);
    void doPanTimer();
    // The steps of a move: guide snap, edge snap, near vertices, pencil step, finishing a
    // traced or pencil line, the cutter box and the pan frame's new centre.
    void Guidesnap(plat::ShiftState shift);
    void checkSnap(plat::ShiftState shift);
    void getNearBy();
    void doPencil(plat::ShiftState shift);
    void finishLine();
    void doCutter();
    void doPan();

    // ====== keys (e_rgnUI_keys.cpp) ======
    // Codes 8 Backspace, 13 Enter, 16 Shift, 27 Escape, 46 Delete, 67 C, 74 J, 85 U.
    bool KeyDown(int& key, plat::ShiftState shift);
    bool KeyUp(int& key, plat::ShiftState shift);
    // Deletes the objects in state 3; true when any was deleted.
    bool deleteSelection();
    // Deletes the hit vertices (hover hits).
    void deleteVertex();

    // ====== hit choice, selection and the context menu (e_rgnUI_hits.cpp) ======
    // The press of tools 3, 21 and 12 offered to the selection gesture; true when taken.
    bool selectionPress(plat::MouseButton button, plat::ShiftState shift);
    // The move offered to the selection gesture; true when taken.
    bool selectionMove(plat::ShiftState shift);
    // The click selection of a release without a gesture.
    void doHit();
    void doSelect(TObject* sender);
    void clearSelection();
    // A menu item's command by its tag.
    void doClick(int tag);
    // Builds the context menu into m and shows it through the painter.
    void RightUp(TObject* sender, plat::ShiftState shift, int x, int y);

    // ====== the brush tools' strokes (e_rgnUI_brush.cpp) ======
    static bool isBrushTool(int tool);
    // The press: vertices gathered on hover hits (modify), else an empty mask and the first dab.
    void pressBrush(plat::ShiftState shift, int X, int Y);
    // The move: the stroke painted (Shift: a straight band previewed in mono2), the gathered
    // vertices dragged, or without the button the hover hits of erase and modify.
    void moveBrush(plat::ShiftState shift);
    // The release: the mask to the engine, or the drag ended, or an eraser or modify click.
    void releaseBrush();
    // Shift released while painting: the straight band committed; true when taken.
    bool brushShiftUp();
    // The brush radius in world units, and a gathered vertex's weight at distance r from the
    // press: circle (cos(pi r / R) + 1) / 2, other shapes 1 - r / R; 0 from R on.
    double brushRadius() const;
    double vertexWeight(double r) const;

    // ====== painting, through the painter (e_rgnUI.cpp forwards) ======
    void doRepaint();
    void DrawPanFrame(Tview& view);
    void makeCursor(int choice, int size);
    void showCursor();
    void repairCursor();

    // ====== state ======
    std::vector<vertexRec> dragVertex;
    plat::Rect cursorbox, panBox;
    plat::DelayTimer panTimer{400};
    plat::DelayTimer snapTimer{300};  // puts the snap flash's patch back
    bool inPanFrame = false;
    Tpoints cursorPts;  // brush outline about (0, 0)
    bool cursorused = false;
    bool snapped = false, snappedToGuide = false, snappedToStart = false, snappedToOther = false, overStart = false;
    int snappedToVertex = -1;
    TgobHit gh;
    bool mouseLeft = false;
    int dragIndex = 0;
    int priorTool = 0, ftool = toolBrush;
    Tview* fview = nullptr;
    double nearX = 0, nearY = 0, nearMin = noValue;
    double downWorldx = 0, downWorldy = 0;
    double snapX = noValue, snapY = 0;
    double guideX = 0, guideY = 0, guideX0 = 0, guideY0 = 0;
    int startx = 0, starty = 0;
    int fseedIndex = -1;
    std::string ftapestr;
    ThitList hits2;
    int clickx = -1, clicky = -1;
    TeditMenu m;
    double panX = 0, panY = 0;
    int uiMode = 0;
    TeditPainter* painter = nullptr;
    // The selection properties box, when the host has one.
    std::function<bool()> editDlgVisible;  // unset: no box
    std::function<void()> hideEditDlg;

    // Events; each is called only when assigned.
    TNotifyEvent onNeedRedraw;
    TNotifyEvent onNeedRedrawLiveLayer;
    TNotifyEvent onDrawNewObject;
    TNotifyEvent onNeedPaint;  // repaint repaintbox; sender none for the whole view
    std::function<void(TgobArray&)> onWantBackup;
    std::function<void(Tview&)> onNeedLiveMove;
    std::function<void(TeditMenu&)> onNeedRightMenu;
    // A context menu item whose tag is none of the controller's own (those the host added).
    std::function<void(int tag)> onOtherTag;
    TNotifyEvent onArea;
    TNotifyEvent onNewObject;
    std::function<void(TgobArray&)> onEditAttributes;
    std::function<void(Tgob&)> onUpdateRotation;
    std::function<void(TgobArray*)> onSelect;  // none: show the properties box
    std::function<void(Tgob&)> onWantGrayObject;
    std::function<void(Tview&)> onGetSnap;
    std::function<void(TObject*, plat::MouseButton)> onMouseUp;
    TNotifyEvent onMacro;  // the command text in key
    TNotifyEvent onShowActions;
    std::function<void(Thitrec&)> onNewVertex;
    std::function<void(Thitrec&)> onDeleteVertex;  // a vertex left below 0: the host deleted it

    Txyzvalues nearBy;  // z: further objects sharing the vertex
    Txyzvalues otherXYU;  // z: u along the edge
    double otherU = 0;
    Txyvalues otherNearBy;
    plat::Rect repaintbox;  // empty: nothing
    int dragType = 0;
    bool dragging = false, shiftDown = false, rightDown = false;
    bool sizeAsMetres = false;
    double size = 20.0;
    double polyArea = 0;
    int shape = 0;
    bool snapJustNearestEdge = true;
    int addMode = 1;
    int newIndex = -1;
    int hitChoice = 0;
    bool hitAdds = false;
    int islandChoice = 0;
    TbrushShared brush;
    TbrushEngine* j = nullptr;  // the polybrush engine, not owned
    TmonoMask mono, mono2;      // the stroke's mask, and the mask as shown
    std::unique_ptr<TpolyCut> pc;
    double cursorAngle = 0;
    Txyvalues cutter;
    Tpoints cutterPts;
    bool withCursorShapes = false, showVertices = true, withLengthLabel = false, withAngleLabel = false,
         withStarTape = false, withRtAngleGuidesPoly = false, withRtAngleGuidesLine = false,
         withRtAngleGuidesTape = false, withProximity = false, snapToGuidesPoly = false, snapToGuidesLine = false,
         snapToGuidesTape = false, trimPolygons = false, withcursorBuffer = false, withDragObjects = true,
         withPanFrame = false;
    double cursorBuffer = 0;
    bool withSounds = false, oneObjectOnly = false, allowMultipleHits = false, asPencil = false;
    plat::Rect lastHitRect;
    int lastHit = 0;
    int textHit = -1, polyHit = -1, oldCount = 0;
    TgobArray* g = nullptr;  // not owned
    Tselection selection;

    // ------ helpers of the units; each unit keeps to its own block ------
    // e_rgnUI.cpp
    // Plays the sound at the volume when withSounds is on.
    void sound(TeditSound which, int percent) const;
    // Pixels turned into map units with the view's metres per pixel (0 without a view).
    double metres(double pixels) const;
    // The whole view box as the repaint box, and onNeedPaint.
    void repaintAll();
    void redrawLiveLayer();
    // Empties the cutter and its screen points without a repaint.
    void emptyCutter();
    // Drops from the selection the objects an edit took out of g.
    void pruneSelection();
    // e_rgnUI_hits.cpp
    // Whether a key (virtual-key code) is held now; the host sets it (the Down arrow, 40, picks
    // the second of two hits of a click with oneObjectOnly). Unset: none is held.
    std::function<bool(int)> keyHeld;

private:
    // e_rgnUI.cpp: the press by tool (true: a cutter finished on its start point), the
    // release of the edit tool.
    bool pressDrawing(plat::MouseButton button, plat::ShiftState shift, int X, int Y);
    bool pressDrawingLeft(plat::ShiftState shift);
    void pressDrawingFinish(int X, int Y);
    void pressPointText(plat::MouseButton button);
    void pressEdit(plat::MouseButton button, plat::ShiftState shift);
    void pressSnapJoin(plat::MouseButton button);
    void releaseEdit();
    void releaseOnSnap();
    void releaseMoved();
    void releaseClick();
    // The world and screen cursor appended to the cutter.
    void appendCursor();
    // The cursor point inserted into the edges of the hover hits (tools 6 and 7).
    void insertAtEdgeHits();
    void finishTape();

    // e_rgnUI_make.cpp
    // The cutter tool's cut and its island (newcut, then newIsland).
    void cutterCut();
    // The cutter tool's cut reported as the polygon cutter's (its onOperation, operation 1):
    // each polygon cut, then the pieces made from it (areas: every polygon's before the cut).
    void reportCut(const std::vector<Tgob*>& made, const std::vector<double>& areas);
    void cutWithLine(bool fromSelection);
    void splitSelected();
    // The polygon of the last newcut that fills a hole it made, -1 none.
    int islandOfCut(const std::vector<Tgob*>& made) const;

    // e_rgnUI_move.cpp
    // The start of every move (flags, cursor, moved flag) and its end (cursor buffer, paint).
    void beginMove(int X, int Y);
    void endMove();
    void moveDrawing(plat::ShiftState shift);
    // The guide options of the current tool both on.
    bool guidesSnap() const;
    // The world cursor onto a guide line, then aligned with a cutter vertex; false: no guide.
    bool snapToGuide();
    void alignToVertex();
    // The edge snap itself (checkSnap keeps the view round it).
    void snapToEdges(plat::ShiftState shift);
    const Thitrec* nearestVertexHit(const xyrec& cursor) const;
    // Shift tracing: the skipped near vertices, then the vertex, appended.
    void traceTo(const Thitrec* vertex);
    void infill(const xyrec& from, const xyrec& to);
    // onGetSnap with the view's tag as its answer; otherXYU holds the point it snapped to.
    void snapToOtherLayers();
    // The world point and its pixel appended to the cutter.
    void appendWorld(const xyrec& p);
    void addNear(const xyrec& p);
    void moveEdit(plat::ShiftState shift);
    void trackRotation();
    // The drag of the hover hits; false when the move ends there.
    bool dragHits();
    void dragHit(const Thitrec& h);
    void trackPanFrame(int X, int Y);
    // Map units as whole pixels, 0 for a view of no metres per pixel.
    int pixels(double world) const;
    plat::Rect cursorBoxAtCursor() const;
    // The pixel of a world point as a box.
    plat::Rect pixelBox(const xyrec& p) const;
    void addRepaint(const plat::Rect& box);

    // e_rgnUI_keys.cpp
    // Backspace, and Delete with a cutter: its last point off.
    bool shortenCutter();
    bool escape();
    // After a cancel: a gesture left empty goes back to the prior tool; then the repaint.
    void afterCancel(bool cutterChanged);
    // The live layer redrawn, or the map when no live-layer redraw is set.
    void redrawLiveOrMap();
    bool deleteByTool();
    // The hole of the one selected polygon under the cursor removed.
    bool deleteHole();
    void deleteHitVertex(ThitList& hits, std::size_t at);
    void deleteRing(ThitList& hits, std::size_t at);
    // The object out of the selection, then out of g.
    void deleteObject(int index);
    // The hover hits and dragged vertices dropped: an edit may have renumbered what they name.
    void dropHits();
    static plat::Rect clipped(const plat::Rect& r, const plat::Rect& to);
    // C: a line divided at an inner vertex, or a polygon opened there.
    bool divide();
    bool divideLine(Tgob& o, const Thitrec& h);
    void openPolygon(Tgob& o, const Thitrec& h);
    // J and U: a line closed into a polygon, or two lines joined end to end.
    bool join();
    bool closeLine(const Thitrec& h);
    bool lineEnd(const Thitrec& h) const;
    bool joinLines(const Thitrec& ha, const Thitrec& hb);

    // e_rgnUI_brush.cpp
    void makeBrushRuns();
    void paintDab(TmonoMask& mask, int cx, int cy) const;
    // The dab at every pixel step from (x0, y0) to (x1, y1).
    void paintSegment(TmonoMask& mask, int x0, int y0, int x1, int y1) const;
    void gatherVertices();
    void dragVertices();
    void releaseDrag();
    // The new polygon's data id and caption, given to the pieces the engine made too.
    void nameNewPolygons();
    void eraseClick();
    std::vector<TbrushRun> brushRuns;

    // e_rgnUI_hits.cpp
    // The world cursor more than 4 pixels (in x or y) from the press point.
    bool movedFromPress() const;
    // Ends a lasso or line selection: the selection is made from the cutter.
    void finishGesture();
    // The click selection with the pointer at rest; selectOne for a single hit with onSelect.
    void clickSelect();
    void selectOne(int index);
    // lastHit and lastHitRect of the gesture (a circle that never moved is a click).
    void recordGesture();
    // The objects in state 3 now, and the type of the last of them.
    std::set<int> selectedNow(int& lastType) const;
    // The objects of the hit list, by index, in range.
    std::set<int> hitObjects() const;
    // States after a gesture: hit objects selected and the others not, toggled against the
    // objects selected before it when they are kept; no hits deselect everything.
    void settleStates(const std::set<int>& hit, const std::set<int>& before);
    // The emptied selection filled from the states in array order (renumbering the objects).
    void listSelected();
    void selectAll();
    void buildEditMenu();
    void runMacro(const std::string& text);
};

// The controller of the map view; its constructor sets it, its destructor clears it.
extern TrgnUI* ui;
