#pragma once
// What the widget-free editing controller asks of the desktop: the overlays painted over the
// map's top bitmap, the brush cursor with its saved patch, the snap flash, the selection's
// rotation and move pictures and the context menu shown at the pointer. The drawing tier
// implements it on a canvas; the host gives the controller one (TrgnUI::painter), and without
// one nothing is painted or shown. The pixels, regions and bitmaps these need (the brush
// region and masks, the patches under the cursor and the snap mark) belong to the painter.
//
// Each call reads the controller's public state and may write back what painting records
// for later: cursorbox and cursorPts (makeCursor), panBox (drawPanFrame), the guide vector
// guideX, guideY, guideX0, guideY0 and the snap target snapX, snapY (doRepaint), textHit.
#include <string>
#include <vector>

class Tselection;
class TrgnUI;
class Tview;

// One item of the context menu: its shown caption, the command tag that doClick takes (-1 a
// separator, -2 a submenu), and its submenu.
struct TeditMenuItem {
    std::string caption;
    int tag = 0;
    bool enabled = true;
    std::vector<TeditMenuItem> items;
};
using TeditMenu = std::vector<TeditMenuItem>;

class TeditPainter {
public:
    virtual ~TeditPainter() = default;

    // --- overlays ---
    // The overlays of the controller's current tool (doRepaint).
    virtual void doRepaint(TrgnUI& ui) = 0;
    // The pan frame on the view's canvas when the frame is on; sets ui.panBox.
    virtual void drawPanFrame(TrgnUI& ui, Tview& view) = 0;
    // The selection's rotation or move in progress, on the view's canvas.
    virtual void drawRotation(const Tselection& selection, Tview& view) = 0;
    virtual void drawMoving(const Tselection& selection, Tview& view) = 0;

    // --- the brush cursor ---
    // Builds the outline and region of brush shape choice at half-size size pixels; sets
    // ui.cursorbox and ui.cursorPts.
    virtual void makeCursor(TrgnUI& ui, int choice, int size) = 0;
    // Saves the pixels under ui.cursorbox at the cursor and draws the outline there.
    virtual void showCursor(TrgnUI& ui) = 0;
    // Puts the saved patch back when ui.cursorused.
    virtual void repairCursor(TrgnUI& ui) = 0;

    // --- the snap flash: the 20 x 20 patch centred on the pixel saved and the mark drawn;
    //     restoreSnap puts the patch back ---
    virtual void flashSnap(TrgnUI& ui, int x, int y) = 0;
    virtual void restoreSnap(TrgnUI& ui) = 0;

    // --- the context menu at the view pixel; a chosen item calls ui.doClick(tag) ---
    virtual void popupMenu(TrgnUI& ui, const TeditMenu& menu, int x, int y) = 0;
};
