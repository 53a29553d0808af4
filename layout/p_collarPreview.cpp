/*
 * Draws a sample of the collar into a bitmap at a given number of pixels per millimetre.
 * drawCollarPreview sets up a view of its own from the map's centre, rotation and scale, so the
 * map's view is not altered, and drawCollar fits the caller's collar to that view's box.
 */
#include "layout/p_collarPreview.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "layout/p_collarRules.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_map.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kGrey = 0x808080;

void drawCollar(Tview& view, plat::Canvas& canvas, TcollarRules& rules, Tcollar& collar, const Tmap* map) {
    rules.beforePreview();
    const TcollarData& data = rules.data();
    collar.Load(data);
    // A borrowed pointer that stays in the caller's collar after the call, so it is set anew for
    // each preview.
    collar.LL = map ? map->LL.get() : nullptr;
    collar.ppmm = view.ppmm();
    const double frame = collar.collarmmwidth();
    // The frame comes off both sides: 100 pixels at 4 per mm are 25 mm, and a 3 mm frame leaves
    // 19.
    collar.innerWidthmm = view.box.width() / view.ppmm() - 2 * frame;
    collar.innerHeightmm = view.box.height() / view.ppmm() - 2 * frame;
    if (data.withgrid || data.withLLgrid) {
        canvas.intersectClipRect(collar.InsideRect(view));
        collar.DrawGrid(view, data.withgrid, data.withLLgrid);
        canvas.removeClip();
    }
    collar.DrawCollar(view);
    collar.DrawBorderText(canvas, view.box);
}

}  // namespace

void drawCollarPreview(plat::Bitmap& bm, TcollarRules* rules, Tcollar& collar, const Tmap* map, double ppmm) {
    Tview view;
    if (map && map->view) {
        view.centrex = map->view->centrex;
        view.centrey = map->view->centrey;
        view.rotation = map->view->rotation;
        view.setscale(map->view->scale());
    }
    view.setppmm(ppmm);
    plat::Canvas canvas(bm);
    view.canvas = &canvas;
    view.box = TcollarRules::previewFrame(bm.width(), bm.height());
    bm.fill(kWhite);
    // The sizes in drawCollar are divided by ppmm, so zero must not get there; the white sheet and
    // dotted outline are still drawn.
    if (rules && ppmm > 0) drawCollar(view, canvas, *rules, collar, map);
    canvas.setPen(Tos::dottedpen(kGrey));
    const int r = bm.width() - 1, b = bm.height() - 1;
    canvas.polyline({{0, 0}, {r, 0}, {r, b}, {0, b}, {0, 0}});
}
