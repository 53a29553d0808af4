/*
 * Holds a clip rectangle in map metres over an image and turns it into whole pixels. open comes
 * first, since the extent and scale it stores are what the other steps measure by. The box is then
 * changed by typed edges, by dragging or by a box built from polygons, and plan orders it, cuts it
 * back and rounds it. plan alters the box itself, so edges read afterwards are the corrected ones.
 */
#include "raster_tools/p_clipBox.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/image_limits.h"
#include "raster_tools/p_calibMath.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

void TclipBox::open(const TmapBox& imageExtent, double metresPerPixel) {
    extent = imageExtent;
    box = imageExtent;
    mp = metresPerPixel;
}

double TclipBox::edge(TclipEdge e) const {
    switch (e) {
        case TclipEdge::west: return box.x1;
        case TclipEdge::south: return box.y1;
        case TclipEdge::east: return box.x2;
        default: return box.y2;
    }
}

bool TclipBox::setEdge(TclipEdge e, double metres) {
    if (!std::isfinite(metres)) return false;
    // Each edge is tested against its opposite one, strictly, so a typed edge cannot make a box of
    // no width or height.
    const bool keeps = e == TclipEdge::west    ? metres < box.x2
                       : e == TclipEdge::south ? metres < box.y2
                       : e == TclipEdge::east  ? metres > box.x1
                                               : metres > box.y1;
    if (!keeps) return false;
    (e == TclipEdge::west ? box.x1 : e == TclipEdge::south ? box.y1 : e == TclipEdge::east ? box.x2 : box.y2) = metres;
    return true;
}

int TclipBox::drag(int over, int x, int y, int& downx, int& downy, double ppp) {
    int moved = 0;
    auto across = [&](int part, double& edgeValue) {
        if (!(over & part)) return;
        // With ppp 4 and mp 2, a mouse step of 5 preview pixels moves the edge 40 metres. downx
        // then takes x, so the next call adds the new step alone.
        edgeValue += (x - downx) * ppp * mp;
        downx = x;
        moved |= part;
    };
    auto up = [&](int part, double& edgeValue) {
        if (!(over & part)) return;
        edgeValue += (downy - y) * ppp * mp;
        downy = y;
        moved |= part;
    };
    across(clipHit::west, box.x1);
    across(clipHit::east, box.x2);
    up(clipHit::north, box.y2);
    up(clipHit::south, box.y1);
    return moved;
}

void TclipBox::cutBack() {
    box.x1 = std::max(box.x1, extent.x1);
    box.y1 = std::max(box.y1, extent.y1);
    box.x2 = std::min(box.x2, extent.x2);
    box.y2 = std::min(box.y2, extent.y2);
}

bool TclipBox::plan(TclipPlan& result, std::string& why) {
    // The swap must precede cutBack. A box wholly outside the image comes out of cutBack reversed,
    // which empty() refuses below; swapping afterwards would make it look valid.
    if (box.x1 > box.x2) std::swap(box.x1, box.x2);
    if (box.y1 > box.y2) std::swap(box.y1, box.y2);
    cutBack();
    const double w = std::round((box.x2 - box.x1) / mp), h = std::round((box.y2 - box.y1) / mp);
    if (!(mp > 0) || box.empty() || !std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        why = kInvalidValues;
        return false;
    }
    if (!plat::fitsImageLimit(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h))) {
        why = kTooLarge;
        return false;
    }
    result.width = static_cast<int>(w);
    result.height = static_cast<int>(h);
    // Shift and size are rounded separately: at 10 metres a pixel, a box from 25 to 100 in an
    // extent from 0 to 100 gives shift 3 and width 8, one column past a 10 pixel image.
    result.shiftx = static_cast<int>(std::round((box.x1 - extent.x1) / mp));
    result.shifty = static_cast<int>(std::round((extent.y2 - box.y2) / mp));
    result.x1 = box.x1;
    result.y1 = box.y1;
    result.mp = mp;
    return true;
}

bool typedEdge(TclipBox& clip, TclipEdge e, const std::string& text) {
    return os->IsNumeric(text) && clip.setEdge(e, units->LinearValue(text));
}

TmapBox polygonClipBox(const TgobArray* polygons, const TmapBox& extent, bool inverted) {
    if (inverted) return extent;
    TmapBox b;
    bool any = false;
    for (int i = 0; polygons && i < polygons->getcount(); ++i) {
        const Tgob* g = polygons->getItem(i);
        if (!g || g->obType() != 6) continue;
        for (const Txyvalues& ring : g->xy)
            for (const xyrec& p : ring) {
                // Vertices outside are held to the extent's edge, so polygons lying wholly off one
                // side give a box of no width or height, which counts as empty.
                const double x = std::clamp(p.x, extent.x1, extent.x2), y = std::clamp(p.y, extent.y1, extent.y2);
                b.x1 = any ? std::min(b.x1, x) : x;
                b.x2 = any ? std::max(b.x2, x) : x;
                b.y1 = any ? std::min(b.y1, y) : y;
                b.y2 = any ? std::max(b.y2, y) : y;
                any = true;
            }
    }
    return b;
}
