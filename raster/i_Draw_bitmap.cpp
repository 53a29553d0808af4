// Images placed by TdrawFile into the pass's view by their top-left map corner.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Draw.h"

namespace {

// A pixel edge rounded, held to the 32-bit range.
int edge(double v) { return std::isnan(v) ? 0 : roundEven(std::clamp(v, -2147483647.0, 2147483647.0)); }

}  // namespace

bool placeImage(const Tview& view, int w, int h, double x1, double y2, double mp, plat::Rect& source,
                plat::Rect& target) {
    const double f = view.mp();
    if (!(mp > 0) || !(f > 0) || w <= 0 || h <= 0) return false;
    const double left = view.leftx(), right = view.rightx(), top = view.topy(), bottom = view.bottomy();
    // Map y grows upwards while image rows run down, so the lower edge lies h * mp below y2.
    const double x2 = x1 + w * mp, y1 = y2 - h * mp;
    // Written as a negated whole so that a corner that is not a number also fails. An image that
    // merely touches the view's edge passes, with an empty source box.
    if (!(x1 <= right && x2 >= left && y1 <= top && y2 >= bottom)) return false;
    // An image 100 pixels wide at x1 = 0 with mp 2, in a view from 50 to 150, shows source columns
    // 25 to 75. With f = 1 they fill 100 view pixels, starting at 0.
    source = {std::max(0, edge((left - x1) / mp)), std::max(0, edge((y2 - top) / mp)),
              std::min(w, edge((right - x1) / mp)), std::min(h, edge((y2 - bottom) / mp))};
    target = {std::max(0, edge((x1 - left) / f)), std::max(0, edge((top - y2) / f)),
              std::min(view.getwid(), edge((x2 - left) / f)), std::min(view.gethei(), edge((top - y1) / f))};
    // The target was worked out from the view's own corner; the canvas needs it shifted by where
    // the view's box starts.
    target = {target.left + view.box.left, target.top + view.box.top, target.right + view.box.left,
              target.bottom + view.box.top};
    return true;
}

void TdrawFile::Draw(TBitmapRead& br, double x1, double y2, double mp) {
    if (!view || !view->canvas) return;
    if (!placeImage(*view, int(br.width()), int(br.height()), x1, y2, mp, sbox, tbox)) return;
    view->canvas->setStretchMode(plat::Canvas::smHalftone);
    br.Draw(*view->canvas, tbox, sbox);
}

void TdrawFile::Draw(plat::Bitmap& bm, double x1, double y2, double mp) {
    if (!view || !view->canvas) return;
    if (!placeImage(*view, bm.width(), bm.height(), x1, y2, mp, sbox, tbox)) return;
    // The stretch mode stays set on the canvas afterwards.
    view->canvas->setStretchMode(plat::Canvas::smHalftone);
    view->canvas->copyRect(tbox, bm, sbox, plat::Canvas::srcCopy);
}
