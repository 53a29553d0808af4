/*
 * Turns an object's map coordinates into canvas pixels and draws it in one colour by its type.
 */
#include "vector_tools/p_vecShapes.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "vector/i_Dra_gob.h"

bool screenParts(const Tview& view, TpolyXyView xy, TscreenParts& out) {
    out.points.clear();
    out.counts.clear();
    for (const Txyvalues& part : xy) {
        // Empty parts add no count, so the counts add up to the number of points: parts of 4 and 3
        // points give 7 points and the counts 4, 3.
        if (part.empty()) continue;
        for (const xyrec& p : part) {
            std::int32_t px = 0, py = 0;
            view.screenXY(p.x, p.y, px, py);
            out.points.push_back({px, py});
        }
        out.counts.push_back(static_cast<int>(part.size()));
    }
    // False means no points at all; points outside the visible area still count.
    return !out.points.empty();
}

void fillParts(plat::Canvas& canvas, const TscreenParts& parts, double opacity) {
    if (opacity < 100)
        Tos::polygon(canvas, parts.points, parts.counts, opacity);
    else
        Tos::polygon(canvas, parts.points, parts.counts);
}

void drawInColour(plat::Canvas& canvas, const Tview& view, const Tgob& gob, TColor colour, int radius, double opacity) {
    // Lets the cases below read the first point of the first part.
    if (gob.xy.empty() || gob.xy[0].empty()) return;
    canvas.setPenColour(colour);
    canvas.setBrushColour(colour);
    TscreenParts parts;
    switch (gob.obType()) {
    case 1: {
        std::int32_t px = 0, py = 0;
        view.screenXY(gob.xy[0][0].x, gob.xy[0][0].y, px, py);
        // The box reaches the radius to each side: radius 3 at (10, 10) spans 7 to 13.
        canvas.ellipse({px - radius, py - radius, px + radius, py + radius});
        break;
    }
    case 2:
        if (screenParts(view, {gob.xy[0]}, parts)) canvas.polyline(parts.points);
        break;
    case 6:
        if (screenParts(view, gob.xy, parts)) fillParts(canvas, parts, opacity);
        break;
    default: break;
    }
}
