// The brush cursor (its outline, region and the patch saved under it) and the snap flash.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editing/e_brushShape.h"
#include "editing/e_overlayMarks.h"
#include "editing/e_overlayPainter_paint.h"
#include "platform/region_polygon.h"

namespace {

constexpr int kSnapHalf = 10;  // the snap flash's square, 20 x 20

// The right and bottom edges count as outside: with a box of 0 to 800, a cursor at x 799 is in
// view and one at 800 is not.
bool inView(const Tview& view) {
    const plat::Rect& b = view.box;
    return view.cursorx >= b.left && view.cursorx < b.right && view.cursory >= b.top && view.cursory < b.bottom;
}

}  // namespace

void ToverlayPainter::makeCursor(TrgnUI& ui, int choice, int size) {
    // The old region, point flag and outline go first, so a tool that is not a brush ends with an
    // empty region and no cursorPts.
    cursorrgn = plat::Region();
    pointCursor = false;
    ui.cursorPts.clear();
    if (TrgnUI::isBrushTool(ui.ftool)) {
        const TbrushOutline outline = brushOutline(choice, size, ui.withCursorShapes, ui.cursorAngle);
        ui.cursorbox = outline.box;
        ui.cursorPts = outline.pts;
        pointCursor = outline.point;
        if (pointCursor) {
            cursorrgn = plat::Region(plat::Rect{0, 0, 1, 1});
        } else {
            const std::vector<plat::Point> ring = pixels(outline.pts);
            cursorrgn = plat::polygonRegion(ring, {static_cast<int>(ring.size())});
        }
    } else {
        ui.cursorbox = {-10, -10, 10, 10};
    }
    plat::Rect& box = ui.cursorbox;
    // The margin of 6 gives the saved patch room beyond the outline. The plain box of -10 to 10
    // becomes -16 to 16, so the patch is 32 x 32.
    box = {box.left - 6, box.top - 6, box.right + 6, box.bottom + 6};
    cursorbm.setSize(box.width(), box.height());
}

void ToverlayPainter::drawCursor(plat::Canvas& canvas, const plat::Rect& box, int choice, double angle) {
    const std::vector<plat::Point> figure = pixels(brushFigure(choice, box, angle));
    if (canvas.brushStyle() == plat::BrushStyle::Clear || choice == 6) {
        canvas.polyline(figure);
        return;
    }
    // Filled with the brush, without an outline.
    const plat::Pen pen = canvas.pen();
    // The clear pen keeps polygon from drawing an edge; the caller's pen is put back afterwards.
    canvas.setPen(plat::clearPen());
    canvas.polygon(figure);
    canvas.setPen(pen);
}

void ToverlayPainter::showCursor(TrgnUI& ui) {
    if (!ui.fview || !ui.fview->canvas) return;
    Tview& view = *ui.fview;
    plat::Canvas& c = *view.canvas;
    fcanvas = &c;
    const bool brush = TrgnUI::isBrushTool(ui.ftool);
    // The old patch must go back before the new one is taken, or the copy would contain the
    // previous cursor.
    if (brush && !ui.dragging) repairCursor(ui);
    if (ui.mouseLeft || !inView(view)) return;
    const plat::Rect& box = ui.cursorbox;
    cursorAt = {view.cursorx + box.left, view.cursory + box.top};
    if (cursorbm.width() != box.width() || cursorbm.height() != box.height()) cursorbm.setSize(box.width(), box.height());
    c.copyTo({cursorAt.x, cursorAt.y, cursorAt.x + box.width(), cursorAt.y + box.height()}, cursorbm);
    if (brush) {
        if (ui.cursorPts.empty()) {
            const double mp = view.mp();
            // A size in metres is divided by the view's metres per pixel: 5 at mp 0.5 gives 10
            // pixels. With no positive mp the number is used as pixels.
            const double pixels = ui.sizeAsMetres && mp > 0 ? std::round(ui.size / mp) : ui.size;
            makeCursor(ui, ui.shape, static_cast<int>(std::clamp(pixels, 0.0, 10000.0)));
        }
        drawPolyline(c, pixels(ui.cursorPts, view.cursorx, view.cursory), plat::alternatePen(editColour::blue));
    } else {
        c.setPen(plat::solidPen(editColour::black));
    }
    view.downx = view.cursorx;
    view.downy = view.cursory;
    c.removeClip();
    if (ui.dragging) {
        // During a drag nothing is marked for restoring, so the next repairCursor leaves the
        // canvas alone.
        ui.cursorused = false;
        return;
    }
    ui.repaintbox = {view.cursorx + box.left, view.cursory + box.top, view.cursorx + box.right,
                     view.cursory + box.bottom};
    ui.cursorused = true;
}

void ToverlayPainter::repairCursor(TrgnUI& ui) {
    // cursorused makes the restore happen once per saved patch; a second call would paste old
    // pixels over newer drawing.
    if (!ui.cursorused || !fcanvas) return;
    // Put back where it was taken.
    fcanvas->copyRect({cursorAt.x, cursorAt.y, cursorAt.x + cursorbm.width(), cursorAt.y + cursorbm.height()},
                      cursorbm, {0, 0, cursorbm.width(), cursorbm.height()}, plat::Canvas::srcCopy);
    ui.cursorused = false;
}

void ToverlayPainter::flashSnap(TrgnUI& ui, int x, int y) {
    // The previous flash is undone first, so its marks cannot be copied into the new patch.
    restoreSnap(ui);
    plat::Canvas* c = topmostCanvas ? topmostCanvas : (ui.fview ? ui.fview->canvas : nullptr);
    if (!c) return;
    // Nothing to flash off the surface (and no sum beyond the integer range).
    if (x < -kSnapHalf || y < -kSnapHalf || x > (1 << 24) || y > (1 << 24)) return;
    snapCanvas = c;
    snapAt = {x - kSnapHalf, y - kSnapHalf};
    snapbm.setSize(2 * kSnapHalf, 2 * kSnapHalf);
    // The pixels are saved before the circle and lines are drawn; restoreSnap depends on that
    // order.
    c->copyTo({snapAt.x, snapAt.y, snapAt.x + 2 * kSnapHalf, snapAt.y + 2 * kSnapHalf}, snapbm);
    drawCircle(*c, x, y, 6, plat::solidPen(editColour::green), editColour::lime);
    const plat::Pen green = plat::solidPen(editColour::green);
    // The square's last row and column are the patch's.
    const int l = x - kSnapHalf, t = y - kSnapHalf, r = x + kSnapHalf - 1, b = y + kSnapHalf - 1;
    drawLine(*c, l, t, r, b, green);
    drawLine(*c, r, t, l, b, green);
    drawLine(*c, l, y, r, y, green);
    drawLine(*c, x, t, x, b, green);
}

void ToverlayPainter::restoreSnap(TrgnUI&) {
    if (!snapCanvas) return;
    snapCanvas->copyRect({snapAt.x, snapAt.y, snapAt.x + snapbm.width(), snapAt.y + snapbm.height()}, snapbm,
                         {0, 0, snapbm.width(), snapbm.height()}, plat::Canvas::srcCopy);
    // Clearing the canvas pointer marks the flash as gone, so a repeated call does nothing.
    snapCanvas = nullptr;
}
