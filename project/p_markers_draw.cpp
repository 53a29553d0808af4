/*
 * Both entry points go through drawOne, which skips a marker when the view has no canvas or
 * screenXY finds no position for it.
 */
#include "project/p_markers_draw.h"

#include <cstdint>

#include "foundation/i_base_view.h"
#include "project/p_markers.h"
#include "raster/i_Render.h"
#include "style/i_style_colour.h"
#include "vector/i_Dra_gob.h"

namespace {

constexpr double kTextMM = 2.1;

void drawOne(const Tmarkers& markers, Tview& view, int index, bool withTokens) {
    const Tgob& g = *markers.getItem(index);
    std::int32_t xi = 0, yi = 0;
    if (!view.canvas || !view.screenXY(g.xy, xi, yi)) return;
    const TColor colour = styleColours::colourFromName(g.getcol(Tmarkers::colourColumn));
    makeRenderMan().symbolRender.DrawMarker(*view.canvas, view.ppmm(), xi, yi, markers.drawText(index, withTokens), "",
                                            colour, kTextMM);
}

}  // namespace

void drawMarkers(const Tmarkers& markers, Tview& view) {
    // Drawn in index order, so a later marker covers an earlier one where they overlap.
    for (int i = 0; i < markers.getcount(); ++i) drawOne(markers, view, i, true);
}

void drawMarker(const Tmarkers& markers, Tview& view, int index) {
    // An index outside the list, such as -1, draws nothing.
    if (index >= 0 && index < markers.getcount()) drawOne(markers, view, index, false);
}
