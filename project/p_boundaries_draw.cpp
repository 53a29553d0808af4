// Tboundaries: drawing the fills and edge bands before the layer's objects, the edges and
// captions after them.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "project/p_boundaries.h"
#include "raster/i_Render.h"
#include "style/i_draw_context.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

namespace {

// The caption part of a "circle" caption definition: diameter in millimetres, top and
// bottom colour, opacity.
struct TcircleCaption {
    double diameter = 0;
    TColor top = 16777215, bottom = 16777215;
    int opacity = 100;
};

// Takes the text by value because each getnext call removes the item it returns. For
// circle,12,red,blue the diameter is 12 mm and the opacity, being absent, stays at 100.
TcircleCaption circleOf(std::string def) {
    TcircleCaption circle;
    Tos::getnext(def);  // "circle"
    circle.diameter = Tos::StrToDoubleUK(Tos::getnext(def));
    circle.top = styleman->colourFromName(Tos::getnext(def));
    circle.bottom = styleman->colourFromName(Tos::getnext(def));
    const std::string opacity = Tos::getnext(def);
    if (!opacity.empty()) circle.opacity = std::clamp(static_cast<int>(std::lround(Tos::StrToDoubleUK(opacity))), 0, 100);
    return circle;
}

}  // namespace

void Tboundaries::Draw(Tview& view, int step) {
    if (!lk || !view.canvas) return;
    // styleman is shared, so it gets this view's scale before either step draws.
    styleman->ppmm = view.ppmm();
    styleman->currentMp = view.mp();
    if (step == 0) {
        if (!useDefaultFills) drawFills(view);
        drawBands(view);
    } else {
        drawEdges(view);
        drawCaptions(view);
    }
}

void Tboundaries::drawFills(Tview& view) {
    TgobArray* faces = lk->levelPolys(0);
    if (!faces) return;
    // sd also serves the captions, so what they left in it is cleared before the fill items go in.
    sd.clear();
    sd.obType = 6;
    applyStyleItems(polydef, sd);
    // Set after the definition's items so that it overrides a line type they bring; the outlines
    // belong to step 1.
    sd.setProperty("line.type", "none");
    styleman->setStyleDef(&sd);
    Tpoints a;
    TiList rings;
    for (int i = 0; i < faces->getcount(); ++i)
        if (view.screenXY(faces->getItem(i)->xy, a, rings)) styleman->Polygon(view, a, rings);
    // styleman was given the address of the member sd; it is taken back so that later drawing does
    // not go on using it.
    styleman->setStyleDef(nullptr);
}

void Tboundaries::drawBands(Tview& view) {
    const TdrawContext dc = styleman->drawContext(&view);
    TfillDraw band(dc);
    Tpoints a;
    TiList rings;
    // Coarse levels come first, so the bands of finer levels are painted over them.
    for (int level = 0; level <= std::min(lk->maxLevel(), levels - 1); ++level) {
        const TBoundaryDef& def = levDef[static_cast<std::size_t>(level)];
        TgobArray* faces = lk->levelPolys(level);
        if (def.edgeopacity <= 0 || !faces || view.mp() <= 0) continue;
        // Metres on the ground divided by the view's mp give pixels: the default width of 10 at an
        // mp of 2.5 gives 4. The test above keeps an mp of zero out of the division.
        band.edgewidth = static_cast<int>(std::lround(def.edgewidth / view.mp()));
        band.edgecolour = def.edgecolour;
        band.edgeopacity = def.edgeopacity;
        band.edgegraded = def.edgeGraded;
        for (int i = 0; i < faces->getcount(); ++i)
            if (view.screenXY(faces->getItem(i)->xy, a, rings)) band.DrawPerimeter(dc, *view.canvas, a, rings, view.xyBox);
    }
}

// Each level's edges in the level's line style, the finest level first so that coarser
// edges lie on top where they meet.
void Tboundaries::drawEdges(Tview& view) {
    const int top = std::min(lk->maxLevel(), levels - 1);
    // The list is a member refilled on each draw, entry k holding the style of level k; without
    // the clear, old entries would stay in front.
    lineStyles.flist.clear();
    for (int level = 0; level <= top; ++level) lineStyles.flist.add(levDef[static_cast<std::size_t>(level)].styledef);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.RotatedExtent(x1, y1, x2, y2);
    Tpoints points;
    for (int level = top; level >= 0; --level) {
        lineStyles.levelStyle(level, lineStyles.styledef);
        styleman->setStyleDef(&lineStyles.styledef);
        for (const auto& link : lk->links) {
            // A link deeper than level 5 counts as 5, so it is still drawn; a link whose box lies
            // wholly outside the view's extent is skipped.
            if (std::min(link->level, levels - 1) != level || link->maxx < x1 || link->minx > x2 || link->maxy < y1 ||
                link->miny > y2)
                continue;
            view.screenXY(link->xy, points);
            // A link that finishes at the node it started from is drawn closed, but only with more
            // than two points, as two enclose nothing.
            styleman->Polyline(view, points, link->start == link->finish && link->xy.size() > 2);
        }
    }
    styleman->setStyleDef(nullptr);
}

// From the last caption to the first, at their points.
void Tboundaries::drawCaptions(Tview& view) {
    for (auto c = lk->captions.rbegin(); c != lk->captions.rend(); ++c) {
        // This also keeps the level within levDef, which is indexed next.
        if (c->level > lk->maxLevel() || c->level < 0 || c->level >= levels) continue;
        const TBoundaryDef& def = levDef[static_cast<std::size_t>(c->level)];
        if (def.capDef == "none") continue;
        std::int32_t xi = 0, yi = 0;
        view.screenXY(c->x, c->y, xi, yi);
        if (def.capDef.rfind("circle", 0) == 0) {
            const TcircleCaption circle = circleOf(def.capDef);
            if (circle.diameter <= 0) continue;  // a circle of no size is not drawn
            // The diameter in millimetres times the pixels per millimetre gives its size on
            // screen: 12 at 4 gives 48.
            makeRenderMan().symbolRender.SplitCircleDraw(*view.canvas, c->caption, units->areaStr(c->area, false),
                                                         circle.top, circle.bottom, circle.opacity, xi, yi,
                                                         circle.diameter * view.ppmm(), 0);
            continue;
        }
        // Each caption starts from an empty style; otherwise items set for a caption of another
        // level would remain.
        sd.clear();
        applyStyleItems(def.styledef, sd);
        styleman->setStyleDef(&sd);
        styleman->DrawCaption(view, xi, yi, -1000, -1000, c->caption);
    }
    styleman->setStyleDef(nullptr);
}
