// The overlays of the current tool (doRepaint), tool by tool.
#include <algorithm>
#include <cmath>

#include "editing/e_overlayMarks.h"
#include "editing/e_overlayPainter_paint.h"
#include "style/i_style_spans.h"

namespace {

bool isAnyOf(int tool, std::initializer_list<int> tools) {
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

}  // namespace

// Clears the text hit, paints the shared marks, then hands over to the routine of the current
// tool. Without a view or canvas it returns before changing any state.
void ToverlayPainter::doRepaint(TrgnUI& ui) {
    if (!ui.fview || !ui.fview->canvas) return;
    Paint p{ui, *ui.fview->canvas, *ui.fview};
    fcanvas = &p.c;
    // Cleared before any tool paints, so a text framed in an earlier repaint does not still count
    // as hit.
    ui.textHit = -1;
    const int tool = ui.ftool;
    using T = TrgnUI;
    if (isAnyOf(tool, {T::toolPolygon, T::toolLine, T::toolPoint, T::toolTape, T::toolCutter})) cursorBuffer(p);
    newCentreMark(p);
    // The listed tools use the cutter points for their own line and draw it themselves, so it is
    // left out here.
    if (!isAnyOf(tool, {T::toolPolygon, T::toolLine, T::toolTape, T::toolCutter, T::toolSnap, T::toolJoin}) &&
        !ui.cutterPts.empty())
        cutterLine(p);  // a lasso or line selection
    switch (tool) {
    case T::toolData:
    case T::toolSelect:
        if ((ui.dragging || !ui.cutter.empty()) && ui.hitChoice > 0) hitChoice(p);
        break;
    case T::toolPolygon:
    case T::toolLine:
    case T::toolTape:
    case T::toolCutter:
    case T::toolSnap:
    case T::toolJoin: paintDrawingTool(p); break;
    case T::toolPoint:
        nearVertices(p);
        hoverMarks(p);
        break;
    case T::toolEdit: paintEditTool(p); break;
    default:
        // Brush tools are recognised by a test rather than one constant, so they are handled in
        // the default branch.
        if (TrgnUI::isBrushTool(tool)) paintBrushTool(p);
        break;
    }
    // The cursor comes last for these tools because showing it saves the pixels beneath: the saved
    // patch then holds the finished overlays, and putting it back does not erase them.
    if (isAnyOf(tool, {T::toolPolygon, T::toolLine, T::toolPoint, T::toolTape, T::toolCutter})) showCursor(ui);
}

// The painted stroke (mono2) tinted red at 25 % within the repaint box.
void ToverlayPainter::strokeTint(Paint& p) {
    const TmonoMask& mask = p.ui.mono2;
    plat::Canvas::DirectPixels px;
    if (mask.bits.empty() || !p.c.directPixels(px)) return;
    const TtintSpans tint{TpixelRows{px.bits, px.stride, px.width, px.height}, plat::Canvas::pixelOf(editColour::red), 25};
    const plat::Rect& box = p.ui.repaintbox;
    // The right and bottom limits are exclusive and cut to the box, the mask and the canvas, as
    // the three may differ in size.
    const int right = std::min({box.right, mask.width, px.width});
    for (int y = std::max(box.top, 0); y < std::min({box.bottom, mask.height, px.height}); ++y) {
        int x = std::max(box.left, 0);
        // Each pass skips clear pixels, then measures one run of set ones, so a pixel is tinted
        // once: a row 0110111 gives the spans 1..2 and 4..6.
        while (x < right) {
            while (x < right && !mask.at(x, y)) ++x;
            const int first = x;
            while (x < right && mask.at(x, y)) ++x;
            // Span ends are inclusive, hence x - 1. The test drops the empty run left when the
            // clear pixels reach the right limit.
            if (x > first) tint.span(y, first, x - 1);
        }
    }
}

void ToverlayPainter::paintDrawingTool(Paint& p) {
    TrgnUI& ui = p.ui;
    const int tool = ui.ftool;
    const bool snapOrJoin = tool == TrgnUI::toolSnap || tool == TrgnUI::toolJoin;
    if (!snapOrJoin) {
        nearVertices(p);
        hoverMarks(p);
    }
    // Both lists must hold a point, since n below is the smaller of their sizes and n - 1 is used
    // as an index.
    if (ui.cutterPts.empty() || ui.cutter.empty()) {
        if (snapOrJoin) showCursor(ui);  // the drawing tools show theirs last
        return;
    }
    bool withGuides = (tool == TrgnUI::toolPolygon && ui.withRtAngleGuidesPoly) ||
                      (tool == TrgnUI::toolLine && ui.withRtAngleGuidesLine) ||
                      (tool == TrgnUI::toolTape && ui.withRtAngleGuidesTape);
    const bool star = tool == TrgnUI::toolTape && ui.withStarTape;
    const int n = static_cast<int>(std::min(ui.cutter.size(), ui.cutterPts.size()));
    const plat::Point last = pixel(ui.cutterPts[static_cast<std::size_t>(n - 1)]);
    if (star) {
        for (int i = 0; i < n; ++i) {
            const plat::Point q = pixel(ui.cutterPts[static_cast<std::size_t>(i)]);
            if (q == p.cursor()) continue;
            drawLine(p.c, q.x, q.y, p.view.cursorx, p.view.cursory, plat::solidPen(editColour::red));
            starLabel(p, i);
        }
        // A second loop, so that the marks lie over all the lines and none is crossed by a later
        // one.
        for (int i = 0; i < n; ++i) drawVertexMark(p.c, ui.cutterPts[i].x, ui.cutterPts[i].y);
    } else if (n == 1) {
        drawVertexMark(p.c, last.x, last.y);
    } else {
        cutterLine(p);
        // This also switches off the guides toward the cursor further down.
        if (ui.hitChoice > 0) withGuides = false;  // a selection gesture is active
        // Only the last finished segment is passed with record set; the guides toward the cursor
        // are drawn without recording, so with a single point nothing is recorded.
        if (withGuides) guides(p, pixel(ui.cutterPts[static_cast<std::size_t>(n - 2)]), last, true);
        if (tool == TrgnUI::toolTape && ui.withAngleLabel)
            for (int i = 0; i + 1 < n; ++i) lengthLabel(p, i, pixel(ui.cutterPts[i]), true, pixel(ui.cutterPts[i + 1]));
    }
    if (withGuides) guides(p, last, p.cursor(), false);
    if (tool == TrgnUI::toolCutter) snapCandidates(p, false);
    if (!star) {
        drawLine(p.c, last.x, last.y, p.view.cursorx, p.view.cursory, plat::alternatePen(editColour::red));
        // The open segment takes the index after the finished ones: with three points these are 0
        // and 1, and the one to the cursor is 2.
        if (((tool == TrgnUI::toolPolygon || tool == TrgnUI::toolLine) && ui.withLengthLabel) ||
            tool == TrgnUI::toolSnap)
            lengthLabel(p, n - 1, last, false, p.cursor());
    }
    p.c.setPen(plat::solidPen(editColour::black));
    if (tool == TrgnUI::toolTape && !star) tapeTotal(p);
    p.repaintAround(p.cursor(), 8);
}

// The cases exclude one another in this order: a rotation, a move, then a selection gesture each
// paint alone; otherwise vertices, drags and hover marks follow.
void ToverlayPainter::paintEditTool(Paint& p) {
    TrgnUI& ui = p.ui;
    if (ui.selection.rotating()) return drawRotation(ui.selection, p.view);
    if (ui.selection.moving()) return drawMoving(ui.selection, p.view);
    if (ui.hitChoice > 0 && (ui.dragging || !ui.cutter.empty())) return hitChoice(p);
    // Null when the controller has no object array, so each use below tests it before the count.
    const ThitList* hits = ui.g ? &ui.g->hits() : nullptr;
    if (ui.dragging) {
        // With Shift the first hit object is drawn as a whole; without it, the edges at each
        // dragged vertex.
        if (ui.shiftDown) {
            if (hits && hits->count() > 0) draggedObject(p, hits->getitem(0)->index);
        } else {
            for (const vertexRec& v : ui.dragVertex) dragLine(p, v.object, v.ring, v.vertex);
        }
    }
    nearVertices(p);
    if (ui.dragging) {
        snapCandidates(p, true);
        if (hits && hits->count() > 0) {
            const Thitrec& first = *hits->getitem(0);
            if (first.obType == 1 || first.obType == 20) textFrame(p, first.index);
        }
    } else {
        hoverMarks(p);
    }
}

void ToverlayPainter::paintBrushTool(Paint& p) {
    // Any clip still set on the canvas would cut off the overlays that follow.
    p.c.removeClip();
    if (p.ui.dragging) {
        // Drag type 0 tints the painted stroke; any other type draws the dragged vertices with
        // their edges.
        if (p.ui.dragType == 0) {
            strokeTint(p);
        } else {
            for (const vertexRec& v : p.ui.dragVertex) {
                dragLine(p, v.object, v.ring, v.vertex);
                drawVertexMark(p.c, v.xi, v.yi);
            }
        }
        // Shown after the tint or drag lines, so the patch saved under the cursor includes them.
        showCursor(p.ui);
        snapCandidates(p, true);
    } else {
        showCursor(p.ui);
        hoverMarks(p);
    }
}
