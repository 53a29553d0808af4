/*
 * Bundles the controller, canvas and view of one overlay paint, so that the drawing methods take a
 * single argument and share the conversion from world to pixel positions. It holds references only
 * and must not outlive those three.
 */
#pragma once
// The state of one overlay paint, shared by the painter's units (included by them only).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editing/e_overlayMarks.h"
#include "editing/e_overlayPainter.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"

inline plat::Point pixel(const TPoint& p) { return {p.x, p.y}; }
// The offset is added to each point, which lets an outline kept relative to the cursor be placed
// at it.
inline std::vector<plat::Point> pixels(const Tpoints& pts, int dx = 0, int dy = 0) {
    std::vector<plat::Point> out;
    out.reserve(pts.size());
    for (const TPoint& q : pts) out.push_back({q.x + dx, q.y + dy});
    return out;
}

struct ToverlayPainter::Paint {
    TrgnUI& ui;
    plat::Canvas& c;
    Tview& view;

    // A view without its own units falls back to the program's global ones.
    Tunits& units() const { return view.units ? *view.units : *::units; }
    plat::Point screen(double x, double y) const {
        std::int32_t xi = 0, yi = 0;
        view.screenXY(x, y, xi, yi);
        return {xi, yi};
    }
    plat::Point screen(const xyrec& p) const { return screen(p.x, p.y); }
    plat::Point cursor() const { return {view.cursorx, view.cursory}; }
    // Grows the controller's repaint box by the rectangle.
    void repaint(const plat::Rect& r) const { ui.repaintbox = unite(ui.repaintbox, r); }
    void repaintAround(const plat::Point& p, int half) const { repaint(boxAround(p.x, p.y, half)); }
};
