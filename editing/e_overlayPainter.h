#pragma once
// The editing controller's painter on a canvas (ToverlayPainter): everything the controller
// draws over the map on the view's canvas (the top bitmap of the map view): the line being
// drawn with its marks, guides and labels, hover and snap marks, near vertices, dragged
// edges, the selection gesture, the selection's rotation and move, the pan frame and its
// new-centre mark, the cursor buffer and the brush cursor; the snap flash on the visible
// canvas; and the context menu shown as a pop-up menu.
//
// Rules:
// - it paints on the canvas of the view it is handed (the controller's view for doRepaint);
//   nothing without one;
// - the brush cursor is drawn by saving the pixels under it first (cursorbm) and putting them
//   back where they were taken (repairCursor), so moving it never needs the map redrawn;
// - painting records what the controller reads later: cursorbox and cursorPts (makeCursor),
//   panBox (drawPanFrame), the guide vector and base (guides of the last segment), the snap
//   target snapX, snapY (snap candidates) and textHit (the text object framed);
// - the brush tools' stroke tint comes with the polybrush engine: here they draw their
//   cursor, hover marks and snap candidates only.
//
// Units: e_overlayPainter.cpp (doRepaint by tool), e_overlayPainter_parts.cpp (marks, labels,
// guides, gestures, frames, rotation and move), e_overlayPainter_cursor.cpp (brush cursor and
// snap flash), e_overlayPainter_menu.cpp (the pop-up menu).
#include <memory>
#include <string>

#include "editing/e_editPainter.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/region.h"

class TPopUpMenu;
class TrgnUI;
class Tunits;
namespace plat {
class Canvas;
}

class ToverlayPainter : public TeditPainter {
public:
    ToverlayPainter();
    ~ToverlayPainter() override;
    ToverlayPainter(const ToverlayPainter&) = delete;
    ToverlayPainter& operator=(const ToverlayPainter&) = delete;

    void doRepaint(TrgnUI& ui) override;
    void drawPanFrame(TrgnUI& ui, Tview& view) override;
    void drawRotation(const Tselection& selection, Tview& view) override;
    void drawMoving(const Tselection& selection, Tview& view) override;
    void makeCursor(TrgnUI& ui, int choice, int size) override;
    void showCursor(TrgnUI& ui) override;
    void repairCursor(TrgnUI& ui) override;
    void flashSnap(TrgnUI& ui, int x, int y) override;
    void restoreSnap(TrgnUI& ui) override;
    // Shows the menu at the view pixel, mapped to the screen through the view's window.
    void popupMenu(TrgnUI& ui, const TeditMenu& menu, int x, int y) override;

    // Brush shape choice fitted into box (the tool options' picture): stroked when the
    // canvas brush is clear or the shape is the point, else filled; angle turns the line.
    static void drawCursor(plat::Canvas& canvas, const plat::Rect& box, int choice, double angle);

    // The canvas of the visible view, which the snap flash draws on; none: the view's.
    plat::Canvas* topmostCanvas = nullptr;
    // The brush region about the pointer: the outline's polygon, or the pixel at the pointer
    // for the point brush (pointCursor).
    plat::Region cursorrgn;
    bool pointCursor = false;
    // The last canvas painted on.
    plat::Canvas* fcanvas = nullptr;

private:
    struct Paint;  // one doRepaint: the controller, the canvas and the view
    // By tool.
    void paintDrawingTool(Paint& p);
    void paintEditTool(Paint& p);
    void paintBrushTool(Paint& p);
    void strokeTint(Paint& p);
    // Parts (e_overlayPainter_parts.cpp).
    void cursorBuffer(Paint& p);
    void newCentreMark(Paint& p);
    // The cutter as a 2-pixel red polyline with a vertex mark at every point.
    void cutterLine(Paint& p);
    void hoverMarks(Paint& p);
    void snapCandidates(Paint& p, bool onlyOthers);
    void nearVertices(Paint& p);
    void guides(Paint& p, const plat::Point& from, const plat::Point& to, bool record);
    void lengthLabel(Paint& p, int index, const plat::Point& from, bool bearing, const plat::Point& to);
    void starLabel(Paint& p, int n);
    void tapeTotal(Paint& p);
    void dragLine(Paint& p, int object, int ring, int vertex);
    void draggedObject(Paint& p, int object);
    void textFrame(Paint& p, int object);
    void hitChoice(Paint& p);
    // The selection's objects, each ring turned or shifted, as dotted polylines.
    static void drawSelectionRings(const Tselection& selection, Tview& view, bool turned);
    static void drawClickToFinish(plat::Canvas& canvas, int x, int y);

    plat::Bitmap cursorbm, snapbm;
    plat::Point cursorAt;  // where the patch in cursorbm was taken (its top left)
    plat::Point snapAt;
    plat::Canvas* snapCanvas = nullptr;
    std::unique_ptr<TPopUpMenu> menu;  // made on first use
};
