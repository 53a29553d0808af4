/*
 * Borrows the canvas's own pixels, narrows the box to them, and has the scan fill pass each run of
 * a row to a blending sink, directly or through the clip.
 */
#include "style/i_style_polytint.h"

#include <algorithm>

#include "platform/canvas.h"

bool TpolygonTint::draw(plat::Canvas& canvas, const plat::Rect& box, const Tpoints& a, const TiList& polys,
                        TColor colour, int alpha) {
    plat::Canvas::DirectPixels pixels;
    if (!canvas.directPixels(pixels) || pixels.ownAlpha) return false;
    // The region reaches the box's right and bottom ends; the tint laid over the box stops before them.
    const plat::Rect within{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, pixels.width),
                            std::min(box.bottom, pixels.height)};
    // An empty overlap counts as done, not refused: a box from -20 to -5 across gives left 0 and
    // right -5, so true is returned with nothing drawn.
    if (within.right <= within.left || within.bottom <= within.top) return true;
    const TblendSpans sink({pixels.bits, pixels.stride, pixels.width, pixels.height}, plat::Canvas::pixelOf(colour),
                           alpha);
    if (pixels.whole) {
        scan_.spans(within, a, polys, [&](int y, int first, int last) { sink.span(y, first, last); });
        return true;
    }
    cut_.set(*pixels.clip);
    scan_.spans(within, a, polys, [&](int y, int first, int last) {
        if (y >= cut_.top() && y <= cut_.bottom()) cut_.span(y, first, last, sink);
    });
    return true;
}
