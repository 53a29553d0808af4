/*
 * Copies, blends, tints and masks pixels between canvases and bitmaps. Larger transfers are cut
 * into vertical strips, and the overloads funnel down to a few core routines that compose on a
 * work surface and then merge it with the target through a black and white mask. The work bitmaps
 * are members reused from call to call, so the contents of one last only until the next method
 * that uses it. Polygon tints build a mask and an edge band, then publish the band through
 * customSource for the duration of one tint. A negative colour stands for no colour and selects
 * special handling.
 */
#include "foundation/i_base_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/application.h"
#include "platform/channel_mix.h"

namespace {

using plat::Canvas;

// Red is the lowest byte of a TColor, then green, then blue. A negative value still yields three
// bytes here, so callers test for it before they split a colour.
int red(TColor c) { return c & 0xFF; }
int green(TColor c) { return (c >> 8) & 0xFF; }
int blue(TColor c) { return (c >> 16) & 0xFF; }
// Nothing is masked, so a component outside 0 to 255 would spill into its neighbours; callers keep
// to that range.
TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Grows the bitmap to at least width x height.
void grow(plat::Bitmap& bitmap, int width, int height) {
    // The bitmap never shrinks, so it may be larger than asked and hold old pixels outside the
    // wanted area. Users must paint and read only their own width x height.
    if (bitmap.width() < width || bitmap.height() < height)
        bitmap.setSize(std::max(width, bitmap.width()), std::max(height, bitmap.height()));
}

// The grey nearest to each pixel of (0, 0, width, height).
void toGreys(plat::Bitmap& bitmap, int width, int height) {
    // A bitmap smaller than the requested area is handled by stopping at its own edge.
    for (int y = 0; y < std::min(height, bitmap.height()); ++y)
        for (int x = 0; x < std::min(width, bitmap.width()); ++x) {
            const TColor c = bitmap.pixel(x, y);
            // Dividing by 3.0 rounds to the nearest grey: 10, 10, 12 sums to 32 and gives 11,
            // where greyFade's whole-number division would give 10.
            const int g = roundEven((red(c) + green(c) + blue(c)) / 3.0);
            bitmap.setPixel(x, y, rgb(g, g, g));
        }
}

plat::Rect normalised(plat::Rect box) {
    // Edges given in reverse order are swapped so that width and height come out as zero or more,
    // which the loops and strips of the callers rely on.
    if (box.right < box.left) std::swap(box.left, box.right);
    if (box.bottom < box.top) std::swap(box.top, box.bottom);
    return box;
}

// Draws the rings as lines: one polyline per ring, or one of all points for a single ring.
void drawRings(Canvas& canvas, const std::vector<plat::Point>& a, const std::vector<int>& polys) {
    // An empty ring list also takes the single polyline.
    if (polys.size() > 1) canvas.polyPolyline(a, polys);
    else canvas.polyline(a);
}

plat::Pen widePen(TColor colour, int width) { return plat::Pen{false, width, colour, plat::PenStyle::Solid, {}}; }

// The edge after a pixel, held to the range of numbers.
int pixelEnd(int v) { return v < std::numeric_limits<int>::max() ? v + 1 : v; }

// The pixels covered by the points that the rings use.
plat::Rect boundsOf(const std::vector<plat::Point>& a, const std::vector<int>& polys) {
    // Negative ring counts add nothing, and the total is capped at the number of points, so counts
    // that promise too much cannot read past the end.
    std::size_t used = 0;
    for (int n : polys) used += static_cast<std::size_t>(std::max(n, 0));
    used = std::min(used, a.size());
    // The first point seeds the box, so the list must not be empty; the callers have already
    // turned away lists of three points or fewer. Right and bottom lie one past the pixel: a lone
    // point (5, 7) gives 5, 7, 6, 8, which is one pixel wide and high.
    plat::Rect r{a[0].x, a[0].y, pixelEnd(a[0].x), pixelEnd(a[0].y)};
    for (std::size_t i = 1; i < used; ++i) {
        r.left = std::min(r.left, a[i].x);
        r.top = std::min(r.top, a[i].y);
        r.right = std::max(r.right, pixelEnd(a[i].x));
        r.bottom = std::max(r.bottom, pixelEnd(a[i].y));
    }
    return r;
}

// The points moved by (dx, dy); false when one would leave the range of int.
bool movedBy(const std::vector<plat::Point>& a, std::int64_t dx, std::int64_t dy, std::vector<plat::Point>& out) {
    // The sums are made in 64 bits so that a result beyond int can be seen and refused instead of
    // wrapping round.
    constexpr std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // Clearing keeps the storage, so a vector passed in again is refilled without a new
    // allocation. After a false return it holds only the points before the failing one and must
    // not be drawn.
    out.clear();
    out.reserve(a.size());
    for (const plat::Point& p : a) {
        const std::int64_t x = p.x + dx, y = p.y + dy;
        if (x < low || x > high || y < low || y > high) return false;
        out.push_back({int(x), int(y)});
    }
    return true;
}

// Fills the polygon black into a mask canvas, whose top-left is (left, top) of the polygon's
// pixels; moved holds the moved points, kept from call to call.
void drawPolygonMask(Canvas& canvas, std::vector<plat::Point>& moved, const std::vector<plat::Point>& a,
                     const std::vector<int>& polys, int left, int top) {
    // Pen and brush are both black, so pixels on the outline belong to the mask as well as the
    // interior.
    canvas.setBrushColour(0);
    canvas.setPen(plat::solidPen(0));
    // Points moved here leave the canvas untransformed, which fills them straight into its pixels.
    if (movedBy(a, -std::int64_t(left), -std::int64_t(top), moved)) {
        Tos::polygon(canvas, moved, polys);
        return;
    }
    // Taken when a moved point would not fit an int: the points stay as they are and the canvas
    // does the shift in floating point.
    canvas.setWorldTransform({1, 0, 0, 1, -double(left), -double(top)});
    Tos::polygon(canvas, a, polys);
}

// The polygon in black on a white mask of the given size from its top-left.
void polygonMask(plat::Bitmap& mask, std::vector<plat::Point>& moved, int width, int height,
                 const std::vector<plat::Point>& a, const std::vector<int>& polys) {
    // The size is set exactly and the whole bitmap made white first, so nothing of an earlier
    // polygon remains. In the masked transfers that follow, white keeps the canvas and black takes
    // the new pixels.
    mask.setSize(width, height);
    mask.fill(0xFFFFFF);
    Canvas canvas(mask);
    drawPolygonMask(canvas, moved, a, polys, 0, 0);
}

// The start of the first of the tiles `size` long laid from `from` that ends past `visible`.
int firstTileReaching(int from, int visible, int size) {
    // With tiles of 32 laid from 0 and visible at 70, 70 / 32 * 32 is 64, and the tile from 64 to
    // 96 is the first that reaches it. The difference is taken in 64 bits because two distant ints
    // can overflow it.
    if (visible <= from) return from;
    return static_cast<int>(from + (std::int64_t{visible} - from) / size * size);
}

}  // namespace

Tblend::Tblend() = default;

// Hands out the canvas kept with a scratch bitmap, making it only when there is none or the bitmap
// must grow. The pixels are those of the last use, so the caller has to paint its area before
// reading it. The reference becomes invalid when a later call for the same scratch needs a larger
// bitmap.
Canvas& Tblend::scratchCanvas(Scratch& scratch, int width, int height) {
    if (scratch.bitmap.width() < width || scratch.bitmap.height() < height) {
        // The canvas draws on this bitmap, so it is let go before the bitmap changes size.
        scratch.canvas.reset();
        grow(scratch.bitmap, width, height);
    }
    if (!scratch.canvas) return *(scratch.canvas = std::make_unique<Canvas>(scratch.bitmap));
    // Back to a fresh canvas's state; the clip is never narrowed on these.
    Canvas& canvas = *scratch.canvas;
    // Pen, brush, transform and modes may have been altered by the last user. The white brush
    // matters most: polygonMaskOver wipes its mask with it without setting a colour.
    canvas.setPen(plat::Pen{});
    canvas.setBrushColour(0xFFFFFF);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setWorldTransform({});
    canvas.setGraphicsMode(Canvas::gmCompatible);
    canvas.setStretchMode(Canvas::smBlackOnWhite);
    canvas.setInvertMode(false);
    return canvas;
}

// --- transfers ---

std::vector<Tstrip> Tblend::strips(int width, int height, int swidth) const {
    // An empty or negative area gives no strips. The transfer loops then never run, and the
    // methods built on them return false.
    std::vector<Tstrip> result;
    if (width <= 0 || height <= 0) return result;
    // A strip holds as many columns as keep columns x height within maxsize, but at least one: for
    // a height above maxsize the quotient is zero, and the loop below would never advance.
    const int columns = std::max<int>(1, static_cast<int>(maxsize / static_cast<std::uint32_t>(height)));
    for (int a = 0; a < width; a += columns) {
        const int n = std::min(columns, width - a);
        // Strip edges are mapped to the source by one formula, so each strip starts where the
        // previous one ended, without gap or overlap. For width 100, swidth 50 and 40 columns the
        // source parts are 0 to 20, 20 to 40 and 40 to 50. The product is made in 64 bits since it
        // can exceed an int.
        const auto source = [&](int column) { return static_cast<int>(std::int64_t(column) * swidth / width); };
        result.push_back({a, n, source(a), source(a + n) - source(a)});
    }
    return result;
}

// Unscaled copy, strip by strip. It stops at the first strip that fails, so strips already copied
// stay on the target, and it leaves the target's stretch mode changed.
bool Tblend::BitBlt(Canvas& target, int left, int top, int width, int height, const Canvas& source, int sourcex,
                    int sourcey, std::uint32_t copymode) {
    target.setStretchMode(Canvas::smHalftone);
    bool ok = false;
    // Passing the width as source width too makes the source columns equal the target columns, so
    // s.first serves for both sides.
    for (const Tstrip& s : strips(width, height, width)) {
        ok = target.copyRect({left + s.first, top, left + s.first + s.count, top + height}, source,
                             {sourcex + s.first, sourcey, sourcex + s.first + s.count, sourcey + height}, copymode);
        if (!ok) break;
    }
    return ok;
}

void Tblend::CopyRect(Canvas& target, const Canvas& source, const plat::Rect& targetBox, int sourcex, int sourcey) {
    BitBlt(target, targetBox.left, targetBox.top, targetBox.width(), targetBox.height(), source, sourcex, sourcey,
           Canvas::srcCopy);
}

bool Tblend::StretchBlt(Canvas& target, int left, int top, int width, int height, const Canvas& source, int sleft,
                        int stop, int swidth, int sheight, std::uint32_t copymode) {
    // Only the widths decide the mode: 100 columns into 50 use halftone, while the same width or
    // an enlargement uses colour on colour, even if the height shrinks.
    return StretchBlt(target, left, top, width, height, source, sleft, stop, swidth, sheight, copymode,
                      width < swidth ? Canvas::smHalftone : Canvas::smColorOnColor);
}

bool Tblend::StretchBlt(Canvas& target, int left, int top, int width, int height, const Canvas& source, int sleft,
                        int stop, int swidth, int sheight, std::uint32_t copymode, int stretchMode) {
    target.setStretchMode(stretchMode);
    bool ok = false;
    for (const Tstrip& s : strips(width, height, swidth)) {
        ok = target.copyRect({left + s.first, top, left + s.first + s.count, top + height}, source,
                             {sleft + s.sourceFirst, stop, sleft + s.sourceFirst + s.sourceCount, stop + sheight},
                             copymode);
        if (!ok) break;
    }
    return ok;
}

// The foreground operation applies where the mask is white and the background one where it is
// black. The mask's column moves along with the target's and the source's, or later strips would
// be cut by the wrong part of it.
bool Tblend::MaskBlt(Canvas& target, int left, int top, int width, int height, const Canvas& source, int sourcex,
                     int sourcey, const plat::Bitmap& MonoMask, int maskx, int masky, std::uint32_t foreground,
                     std::uint32_t background) {
    bool ok = false;
    for (const Tstrip& s : strips(width, height, width)) {
        ok = target.maskBlt(left + s.first, top, s.count, height, source, sourcex + s.first, sourcey, MonoMask,
                            maskx + s.first, masky, foreground, background);
        if (!ok) break;
    }
    return ok;
}

bool Tblend::PlgBlt(Canvas& target, const std::array<plat::Point, 3>& targetPg, const Canvas& source, int sleft,
                    int stop, int swidth, int sheight, const plat::Bitmap* MonoMask, int maskx, int masky) {
    // Besides refusing an empty source, this keeps the divisions below from dividing by zero.
    if (swidth <= 0 || sheight <= 0) return false;
    // The source rectangle drawn in place through the transform that takes its corners
    // onto the parallelogram's.
    plat::Transform t;
    // The three points are the images of the source's top-left, top-right and bottom-left corners.
    // A 10 x 20 source at (0, 0) with points (100, 50), (120, 50), (100, 90) gives m11 = 2, m22 =
    // 2 and a shift of (100, 50), which takes (10, 20) to (120, 90).
    t.m11 = double(targetPg[1].x - targetPg[0].x) / swidth;
    t.m12 = double(targetPg[1].y - targetPg[0].y) / swidth;
    t.m21 = double(targetPg[2].x - targetPg[0].x) / sheight;
    t.m22 = double(targetPg[2].y - targetPg[0].y) / sheight;
    // The shift makes up for a source that does not start at zero: with sleft 5 in the same
    // example dx is 100 - 10 = 90, so column 5 still lands on 100.
    t.dx = targetPg[0].x - sleft * t.m11 - stop * t.m21;
    t.dy = targetPg[0].y - sleft * t.m12 - stop * t.m22;
    const plat::Rect part{sleft, stop, sleft + swidth, sheight + stop};
    // The result is only recorded in ok, with no early return after this point, so the state is
    // restored after a failed transfer too.
    const int saved = target.saveState();
    target.setStretchMode(Canvas::smColorOnColor);
    target.modifyWorldTransform(t);
    bool ok;
    if (!MonoMask) {
        ok = target.copyRect(part, source, part, Canvas::srcCopy);
    } else {
        // The source kept where the mask is 1 and black elsewhere, ORed into a target
        // cleared where the mask is 1.
        const plat::Rect maskPart{maskx, masky, maskx + swidth, masky + sheight};
        grow(temp, swidth, sheight);
        Canvas work(temp);
        const plat::Rect own{0, 0, swidth, sheight};
        // The order matters: the source is masked in temp first, then the hole is cleared in the
        // target, and last the two are ORed. The chain stops at the first step that fails.
        ok = work.copyRect(own, source, part, Canvas::srcCopy) &&
             work.copyRect(own, *MonoMask, maskPart, Canvas::srcAnd) && target.copyRect(part, *MonoMask, maskPart, Canvas::dstAndNotSrc) &&
             target.copyRect(part, work, own, Canvas::srcPaint);
    }
    target.restoreState(saved);
    return ok;
}

bool Tblend::AlphaBlend(Canvas& tDC, int tleft, int ttop, int twidth, int theight, const Canvas& sdc, int sleft,
                        int stop, int swidth, int sheight, int alpha, bool sourceAlpha) {
    bool ok = false;
    // The target strip and its share of the source are stretched together; the strips carry both
    // ranges.
    for (const Tstrip& s : strips(twidth, theight, swidth)) {
        ok = tDC.alphaBlend({tleft + s.first, ttop, tleft + s.first + s.count, ttop + theight}, sdc,
                            {sleft + s.sourceFirst, stop, sleft + s.sourceFirst + s.sourceCount, stop + sheight},
                            alpha, sourceAlpha);
        if (!ok) break;
    }
    return ok;
}

bool Tblend::Blend32(Canvas& tdc, int tLeft, int tTop, int twidth, int theight, const Canvas& sdc, int sleft,
                     int sTop, int swidth, int sheight) {
    // The constant level is at its full 255, so the source's own alpha alone decides how much of
    // each pixel shows.
    return AlphaBlend(tdc, tLeft, tTop, twidth, theight, sdc, sleft, sTop, swidth, sheight, 255, true);
}

// --- percentage blends ---

bool Tblend::PercentBlend(Canvas& tdc, int tLeft, int tTop, int twidth, int theight, const Canvas& sdc, int sleft,
                          int sTop, int swidth, int sheight, int percent) {
    // One level applies to the whole area and the source's alpha is left out of account.
    return AlphaBlend(tdc, tLeft, tTop, twidth, theight, sdc, sleft, sTop, swidth, sheight, percentLevel(percent),
                      false);
}

bool Tblend::PercentBlend(Canvas& target, const Canvas& source, int width, int height, int percent) {
    return PercentBlend(target, 0, 0, width, height, source, 0, 0, width, height, percent);
}

bool Tblend::PercentBlend(Canvas& target, const Canvas& source, const plat::Rect& box, int percent) {
    // The same coordinates are read from the source and written on the target, so both must use
    // one coordinate system.
    return PercentBlend(target, box.left, box.top, box.width(), box.height(), source, box.left, box.top,
                        box.width(), box.height(), percent);
}

bool Tblend::PercentBlend(Canvas& target, plat::Bitmap& source, int x, int y, int percent) {
    return PercentBlend(target, source, x, y, source.width(), source.height(), percent);
}

bool Tblend::PercentBlend(Canvas& target, plat::Bitmap& source, int x, int y, int width, int height,
                          int percent) {
    const Canvas from(source);
    return PercentBlend(target, x, y, width, height, from, 0, 0, width, height, percent);
}

bool Tblend::PercentBlend(Canvas& target, const Canvas& source, int width, int height, int percent,
                          const plat::Bitmap* mask, bool invertMask) {
    return PercentBlend(target, source, plat::Rect{0, 0, width, height}, percent, mask, invertMask, false);
}

bool Tblend::PercentBlend(Canvas& target, const Canvas& source, const plat::Rect& box, int percent,
                          const plat::Bitmap* mask, bool invertMask, bool grayscale) {
    return PercentBlend(target, source, box, percent, box.left, box.top, mask, invertMask, grayscale);
}

bool Tblend::PercentBlend(Canvas& target, const Canvas& source, const plat::Rect& box, int percent,
                          int maskOffsetX, int maskOffsetY, const plat::Bitmap* mask, bool invertMask,
                          bool grayscale) {
    // A mask sends the whole job to maskedCore, grayscale included; the rest of this method deals
    // with blends that have none.
    if (mask) return maskedCore(target, source, box, percent, maskOffsetX, maskOffsetY, *mask, invertMask, grayscale);
    const int w = box.width(), h = box.height();
    if (!grayscale) return PercentBlend(target, source, box, percent);
    // The greys are made in a separate bitmap, which leaves the source untouched. The inner block
    // ends the drawing canvas before toGreys changes the pixels directly.
    tempGray.setSize(w, h);
    {
        Canvas grey(tempGray);
        BitBlt(grey, 0, 0, w, h, source, 0, 0, Canvas::srcCopy);
    }
    toGreys(tempGray, w, h);
    const Canvas grey(tempGray);
    return PercentBlend(target, box.left, box.top, w, h, grey, 0, 0, w, h, percent);
}

bool Tblend::PercentBlend(Canvas& target, plat::Bitmap& source, int x, int y, int percent,
                          const plat::Bitmap* mask, bool invertMask) {
    return PercentBlend(target, source, x, y, source.width(), source.height(), percent, mask, invertMask);
}

bool Tblend::PercentBlend(Canvas& target, plat::Bitmap& source, int x, int y, int width, int height, int percent,
                          const plat::Bitmap* mask, bool invertMask) {
    const Canvas from(source);
    return PercentBlend(target, from, plat::Rect{x, y, x + width, y + height}, percent, mask, invertMask, false);
}

// The drawing starts as a copy of the target, so pixels that onDraw leaves alone blend with
// themselves and do not change. The drawing lives in temp while events and the callback run, so
// neither may call a method here that resizes or overwrites temp.
bool Tblend::PercentBlend(Canvas& target, int width, int height, int percent, const TcanvasEvent& onDraw) {
    temp.setSize(width, height);
    Canvas drawing(temp);
    BitBlt(drawing, 0, 0, width, height, target, 0, 0, Canvas::srcCopy);
    plat::Application::processEvents(0);
    if (onDraw) onDraw(drawing);
    const bool ok = PercentBlend(target, 0, 0, width, height, drawing, 0, 0, width, height, percent);
    plat::Application::processEvents(0);
    return ok;
}

// Composes the result in temp, then exchanges it with the target where the mask says so. By
// default white mask pixels take the result and black ones keep the target; invertMask swaps them.
// The offset (mx, my) applies to the source as well as to the mask.
bool Tblend::maskedCore(Canvas& target, const Canvas& source, const plat::Rect& box, int percent, int mx, int my,
                        const plat::Bitmap& mask, bool invertMask, bool grayscale) {
    const int w = box.width(), h = box.height();
    grow(temp, w, h);
    {
        Canvas work(temp);
        // From 100 percent up the target contributes nothing, so the source is copied outright.
        // Below that, temp first receives the target's pixels as the ground to blend onto.
        if (percent >= 100) {
            BitBlt(work, 0, 0, w, h, source, mx, my, Canvas::srcCopy);
        } else {
            BitBlt(work, 0, 0, w, h, target, box.left, box.top, Canvas::srcCopy);
            PercentBlend(work, 0, 0, w, h, source, mx, my, w, h, percent);
        }
    }
    // This greys the blended result, the target's share in it included. As the mask is applied
    // afterwards, only pixels let through by it turn grey on the target.
    if (grayscale) toGreys(temp, w, h);
    Canvas work(temp);
    const plat::Rect maskPart{mx, my, mx + w, my + h};
    // Each side keeps its own part of the mask, then the two are ORed together.
    work.copyRect({0, 0, w, h}, mask, maskPart, invertMask ? Canvas::dstAndNotSrc : Canvas::srcAnd);
    // Under a white mask pixel the work keeps its value and the target becomes 0, under a black
    // one the reverse, so the final OR joins two parts that never overlap. Both lines must test
    // invertMask in opposite ways for that to hold.
    target.copyRect(box, mask, maskPart, invertMask ? Canvas::srcAnd : Canvas::dstAndNotSrc);
    return BitBlt(target, box.left, box.top, w, h, work, 0, 0, Canvas::srcPaint);
}

// --- tints ---

void Tblend::greyFade(Canvas& canvas, const plat::Rect& box, int percent) const {
    // Limiting the loops to the surface also keeps a huge box from costing time for pixels that do
    // not exist.
    const plat::Rect surface = canvas.surfaceRect();  // pixels off it read as none
    // Both limits are inclusive, so column box.right and row box.bottom are faded too when they
    // lie on the surface.
    const int right = std::min(box.right, surface.right - 1), bottom = std::min(box.bottom, surface.bottom - 1);
    for (int y = std::max(box.top, surface.top); y <= bottom; ++y)
        for (int x = std::max(box.left, surface.left); x <= right; ++x) {
            const TColor colour = canvas.pixel(x, y);
            if (colour < 0) continue;
            int c = (red(colour) + green(colour) + blue(colour)) / 3;
            // Moves the grey towards white by the given share of the distance: grey 100 at 50
            // percent adds 77.5, rounded to the even 78, and gives 178. At 100 percent the result
            // is 255.
            if (c < 255) c += roundEven(percent * (255 - c) / 100.0);
            canvas.setPixel(x, y, rgb(c, c, c));
        }
}

// Chooses among three tints: a negative colour fades to grey, a custom picture is blended in place
// of the colour, and otherwise the plain colour is blended from a small tile. The custom picture
// wins over a colour that is not negative, which polygonTint relies on.
void Tblend::Tint(Canvas& canvas, plat::Rect box, TColor colour, int percent) {
    box = normalised(box);
    if (box.width() == 0 || box.height() == 0) return;
    if (colour < 0) {
        greyFade(canvas, box, percent);
    } else if (customBM || customSource) {
        // Declared outside the expression so that a canvas made for customBM lives until the blend
        // is done. customSource comes first and is used as it is, without a new canvas.
        std::optional<Canvas> own;
        const Canvas& custom = customSource ? *customSource : own.emplace(*customBM);
        PercentBlend(canvas, box.left, box.top, box.width(), box.height(), custom, 0, 0, box.width(), box.height(),
                     percent);
    } else {
        // Filled and painted on again only for another colour.
        if (tinyColour != colour || !tinyCanvas) {
            // The old canvas goes before its bitmap is filled directly, and a new one is made on
            // the fresh pixels. Recording the colour lets the next tint of the same colour skip
            // all this.
            tinyCanvas.reset();
            tiny.fill(colour);
            tinyColour = colour;
            tinyCanvas = std::make_unique<Canvas>(tiny);
        }
        const Canvas& flat = *tinyCanvas;
        const plat::Transform t = canvas.worldTransform();
        // Under a turn or scale, tile edges could fall between pixels, so the one tile is
        // stretched over the whole box in a single blend.
        if (t.m11 != 1 || t.m12 != 0 || t.m21 != 0 || t.m22 != 1) {
            PercentBlend(canvas, box.left, box.top, box.width(), box.height(), flat, 0, 0, tiny.width(),
                         tiny.height(), percent);
            return;
        }
        // Unturned and unscaled, laid a tile at a time at the tile's own size: a single colour
        // needs no stretching, and no copy of the box's size is made. Tiles wholly off the
        // surface draw nothing and are left out, so a box far larger than it takes no longer.
        const plat::Rect surface = canvas.surfaceRect();
        // The clamp is done on doubles because converting one beyond the range of int is
        // undefined. It also keeps the visible part inside the box.
        const auto within = [](double v, int low, int high) {
            return static_cast<int>(std::clamp(v, double(low), double(high)));
        };
        // Taking the shift off turns surface edges into box coordinates. The extra pixel on each
        // side covers fractional shifts: a left edge of 0 with dx = -100.5 gives floor(100.5) - 1
        // = 99.
        const int visibleLeft = within(std::floor(surface.left - t.dx) - 1, box.left, box.right);
        const int visibleTop = within(std::floor(surface.top - t.dy) - 1, box.top, box.bottom);
        const int right = within(std::ceil(surface.right - t.dx) + 1, box.left, box.right);
        const int bottom = within(std::ceil(surface.bottom - t.dy) + 1, box.top, box.bottom);
        for (int y = firstTileReaching(box.top, visibleTop, tiny.height()); y < bottom; y += tiny.height())
            for (int x = firstTileReaching(box.left, visibleLeft, tiny.width()); x < right; x += tiny.width()) {
                // The last tile of a row or column is cut at the box: for a tile 32 wide and a box
                // from 0 to 70 the widths are 32, 32 and 6. Tiles must not overlap, since a pixel
                // blended twice would be tinted too strongly.
                const int w = std::min(tiny.width(), box.right - x), h = std::min(tiny.height(), box.bottom - y);
                PercentBlend(canvas, x, y, w, h, flat, 0, 0, w, h, percent);
            }
    }
}

void Tblend::Tint(Canvas& canvas, const plat::Rect& box, TColor colour, int percent, const plat::Bitmap* mask,
                  bool invertmask, const plat::Rect* maskBox) {
    if (!mask) return Tint(canvas, box, colour, percent);
    const int w = box.width(), h = box.height();
    // Unlike the tint without a mask, this one does not swap reversed edges; such a box draws
    // nothing.
    if (w < 1 || h < 1) return;
    grow(temp, w, h);
    Canvas work(temp);
    // Only the left and top of maskBox are used, as the place in the mask that matches the box's
    // corner. Without it the mask is read at the box's own coordinates.
    maskedTint(canvas, work, box, colour, percent, *mask, invertmask, maskBox ? maskBox->left : box.left,
               maskBox ? maskBox->top : box.top);
}

void Tblend::maskedTint(Canvas& canvas, Canvas& work, const plat::Rect& box, TColor colour, int percent,
                        const plat::Bitmap& mask, bool invertmask, int mx, int my) {
    const int w = box.width(), h = box.height();
    // Exactly 100 percent is a plain fill that bypasses Tint, and with it any custom picture.
    if (percent == 100) {
        work.setBrushColour(colour);
        work.fillRect({0, 0, w, h});
    } else {
        BitBlt(work, 0, 0, w, h, canvas, box.left, box.top, Canvas::srcCopy);
        Tint(work, plat::Rect{0, 0, w, h}, colour, percent);
    }
    // White in the mask keeps the canvas and black takes the tint, unless invertmask swaps them.
    // Only this step touches the canvas, so the tint above can run over the full rectangle.
    MaskBlt(canvas, box.left, box.top, w, h, work, 0, 0, mask, mx, my,
            invertmask ? Canvas::srcCopy : Canvas::dstCopy, invertmask ? Canvas::dstCopy : Canvas::srcCopy);
}

void Tblend::Tint(Canvas& canvas, int width, int height, TColor colour, int percent, const plat::Bitmap* mask,
                  bool invertmask) {
    grow(temp, width, height);
    Canvas work(temp);
    if (percent == 100) {
        work.setBrushColour(colour);
        work.fillRect({0, 0, width, height});
    } else {
        BitBlt(work, 0, 0, width, height, canvas, 0, 0, Canvas::srcCopy);
        // Percentages above 100 are held to 100 here, in contrast to maskedTint, which passes them
        // on.
        Tint(work, plat::Rect{0, 0, width, height}, colour, std::min(percent, 100));
    }
    if (!mask) return;
    // The mask's sense is the reverse of maskedTint's: by default white takes the tint and black
    // keeps the canvas.
    MaskBlt(canvas, 0, 0, width, height, work, 0, 0, *mask, 0, 0, invertmask ? Canvas::dstCopy : Canvas::srcCopy,
            invertmask ? Canvas::srcCopy : Canvas::dstCopy);
}

void Tblend::Tint(Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                  const std::vector<int>& polys, TColor colour, int percent) {
    // With equal colours and no edge width, the call below takes the path without a band.
    Tint(canvas, box, a, polys, colour, colour, 0, false, percent);
}

void Tblend::Tint(Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                  const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth, bool graded,
                  int percent) {
    // At least four points are needed, so a lone triangle must repeat its first point to be drawn.
    // This also guarantees boundsOf a first point.
    if (a.size() <= 3 || polys.empty()) return;
    try {
        polygonTint(canvas, box, a, polys, colour, edgecolour, edgewidth, graded, percent);
    } catch (const std::exception&) {
        // An exception can leave polygonTint before it resets the pointer, and every later plain
        // tint would then blend the old band. The exception ends here, so the caller is not told
        // that the tint is incomplete.
        customSource = nullptr;
    }
}

void Tblend::polygonTint(Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                         const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth,
                         bool graded, int percent) {
    // Work is confined to the part of the polygon inside the box, so the scratch surfaces need
    // only that size.
    const plat::Rect t = intersect(boundsOf(a, polys), box);
    if (t.width() <= 0 || t.height() <= 0) return;
    const plat::Bitmap& mask = polygonMaskOver(t, a, polys);
    // A pen centred on the outline paints half its width inside and half outside, and the mask
    // removes the outer half. So a band of e pixels needs a pen of 2 * e. An edgewidth of 5 gives
    // e = 2, and 1 gives 0, which means no band.
    const int e = edgewidth / 2;
    const bool transparent = colour < 0;
    if (colour == edgecolour || e < 1) {
        // The mask is read from (1, 1) because polygonMaskOver leaves a border of one pixel before
        // the area. A polygon with neither fill colour nor band draws nothing.
        if (!transparent) maskedTint(canvas, scratchCanvas(polyWork, t.width(), t.height()), t, colour, percent, mask,
                                     false, 1, 1);
        return;
    }
    // From here until the reset, Tint blends the band picture, interior included, in place of a
    // plain colour. Grading needs a fill colour to fade into, so it is turned off without one.
    customSource = &bandOver(canvas, t, a, polys, colour, edgecolour, e, graded && !transparent);
    // 100 is raised to 101 because at exactly 100 maskedTint would fill with the colour and never
    // look at customSource. A missing colour is replaced by 0 so that Tint does not take its grey
    // branch; its value does not show, as the band picture is used.
    maskedTint(canvas, scratchCanvas(polyWork, t.width(), t.height()), t, transparent ? 0 : colour,
               percent == 100 ? 101 : percent, mask, false, 1, 1);
    customSource = nullptr;
}

const plat::Bitmap& Tblend::polygonMaskOver(const plat::Rect& t, const std::vector<plat::Point>& a,
                                            const std::vector<int>& polys) {
    // The shift by t.left - 1 and t.top - 1 puts the area's first pixel at (1, 1), so every reader
    // of this mask must add one to its coordinates.
    Canvas& mask = scratchCanvas(polyMask, t.width() + 3, t.height() + 3);
    // Wiped with the white brush that scratchCanvas has just set, as the reused bitmap still holds
    // the last polygon.
    mask.fillRect({0, 0, t.width() + 3, t.height() + 3});
    drawPolygonMask(mask, maskPoints, a, polys, t.left - 1, t.top - 1);
    return polyMask.bitmap;
}

Canvas& Tblend::bandOver(Canvas& canvas, const plat::Rect& t, const std::vector<plat::Point>& a,
                         const std::vector<int>& polys, TColor colour, TColor edgecolour, int e, bool graded) {
    Canvas& edges = scratchCanvas(polyBand, t.width(), t.height());
    if (colour < 0) {
        // Without a fill colour the interior is a copy of the canvas, so blending it back changes
        // nothing there and only the edge shows.
        BitBlt(edges, 0, 0, t.width(), t.height(), canvas, t.left, t.top, Canvas::srcCopy);
    } else {
        edges.setBrushColour(colour);
        edges.fillRect({0, 0, t.width(), t.height()});
    }
    edges.setBrushStyle(plat::BrushStyle::Clear);
    // Shifts the drawing so that the area's top-left falls on (0, 0) of the scratch canvas.
    trans.move(edges, -t.left, -t.top, 0, 1);
    if (graded) {
        // Wide lines go first and narrower ones over them, so each leaves only its outer rim
        // visible. For e = 4 the pens are 8, 6, 4 and 2 wide with fade values of 75, 50, 25 and 0;
        // the opposite order would bury the narrow ones.
        for (int p = e; p >= 1; --p) {
            edges.setPen(widePen(Tos::FadeColour(edgecolour, colour, (p - 1) * 100.0 / e), 2 * p));
            drawRings(edges, a, polys);
        }
    } else {
        edges.setPen(widePen(edgecolour, 2 * e));
        drawRings(edges, a, polys);
    }
    trans.clear();
    return edges;
}

void Tblend::PathClippedTint(Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                             const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth,
                             bool graded, int percent) {
    // A false result means that nothing was drawn yet, so the slower way can start afresh: the
    // polygon becomes the clip and the ordinary tint is drawn through it.
    if (!directBandTint(canvas, box, a, polys, colour, edgecolour, edgewidth, graded, percent)) {
        canvas.beginPath();
        canvas.polyPolygon(a, polys);
        canvas.endPath();
        canvas.clipToPath();
        Tint(canvas, box, a, polys, colour, edgecolour, edgewidth, graded, percent);
    }
    // Runs after either way and removes the clip entirely, so a clip set by the caller beforehand
    // does not survive this call.
    canvas.removeClip();
}

// Writes the banded tint straight into the canvas's pixels. False asks the caller to use the
// general way and is returned only before any pixel changes; true means finished, also when there
// was nothing to draw.
bool Tblend::directBandTint(Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                            const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth,
                            bool graded, int percent) {
    const int e = edgewidth / 2;
    if (colour < 0 || colour == edgecolour || e < 1) return false;
    // The same test as in Tint: too few points draw nothing, so the job counts as done.
    if (a.size() <= 3 || polys.empty()) return true;
    Canvas::DirectPixels pixels;
    if (!canvas.directPixels(pixels) || !pixels.opaque) return false;
    const plat::Rect t = intersect(boundsOf(a, polys), box);
    if (t.width() <= 0 || t.height() <= 0) return true;
    // The spans are limited to the surface as well as to the polygon's area, which keeps the raw
    // row access below within the pixels.
    if (!regionSpans.make(a, polys, intersect(t, {0, 0, pixels.width, pixels.height}))) return false;
    if (regionSpans.spans().empty()) return true;
    const plat::Bitmap& mask = polygonMaskOver(t, a, polys);
    // The returned canvas is not needed, as the picture is read from polyBand's bitmap below.
    bandOver(canvas, t, a, polys, colour, edgecolour, e, graded);
    const plat::Bitmap& band = polyBand.bitmap;
    // The band laid at the percent's level where the mask is black, as the work surface's
    // blend and the masked transfer lay it.
    const auto alpha = static_cast<std::uint16_t>(percentLevel(percent));
    // Mixes one channel and puts it back in its place. The shift binds tighter than the mask, so
    // the byte is moved down before it is cut out.
    const auto mixedAt = [&](std::uint32_t s, std::uint32_t d, int shift) {
        return std::uint32_t(plat::mixed(s >> shift & 0xFF, d >> shift & 0xFF, alpha)) << shift;
    };
    for (const plat::RowSpan& span : regionSpans.spans()) {
        // The mask row carries the one-pixel border and the band row does not, hence the extra 1
        // here and again for the column.
        const auto* m = reinterpret_cast<const std::uint32_t*>(mask.scanLine(span.y - t.top + 1));
        const auto* b = reinterpret_cast<const std::uint32_t*>(band.scanLine(span.y - t.top));
        // The row number is widened before multiplying so that the offset is not computed in int.
        // The stride counts pixels, since bits points to whole 32-bit values.
        std::uint32_t* row = pixels.bits + std::ptrdiff_t(span.y) * pixels.stride;
        // Both ends are inclusive, and a range whose first exceeds its last does nothing, so clip
        // rectangles that miss the span need no separate test.
        const auto lay = [&](int first, int last) {
            for (int x = first; x <= last; ++x) {
                // White marks pixels outside the polygon; the top byte is ignored in the
                // comparison. A pixel must lie in both the span and the mask to be painted.
                if ((m[x - t.left + 1] & 0xFFFFFF) == 0xFFFFFF) continue;
                const std::uint32_t s = b[x - t.left], d = row[x];
                // The top byte is set to 255 outright, which keeps the surface opaque.
                row[x] = 0xFF000000u | mixedAt(s, d, 16) | mixedAt(s, d, 8) | mixedAt(s, d, 0);
            }
        };
        // With the whole surface open the span is laid in one go. Otherwise it is cut to each clip
        // rectangle of the row, whose right edge is one past its last pixel.
        if (pixels.whole) {
            lay(span.first, span.last);
            continue;
        }
        // The canvas's own clip: the rectangles of the row's band.
        for (const plat::Rect& r : *pixels.clip)
            if (r.top <= span.y && span.y < r.bottom) lay(std::max(span.first, r.left), std::min(span.last, r.right - 1));
    }
    return true;
}

void Tblend::preparePolygonMask(Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                                const std::vector<int>& polys) {
    // Leaves two results for the caller: temp holds a copy of the canvas to draw on and tempmask
    // the polygon. Both must stay unused by anything else until the caller's final masked
    // transfer.
    temp.setSize(width, height);
    {
        Canvas work(temp);
        BitBlt(work, 0, 0, width, height, canvas, 0, 0, Canvas::srcCopy);
    }
    polygonMask(tempmask, maskPoints, width, height, a, polys);
}

void Tblend::FeatherEdge(Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                         std::vector<int> polys, TColor colour, int bandwidth, int percent, int steps) {
    // At least one step, since the count is a divisor below.
    steps = std::max(steps, 1);
    preparePolygonMask(canvas, width, height, a, polys);
    if (polys.empty()) polys = {static_cast<int>(a.size())};
    {
        Canvas work(temp);
        // Each step draws a narrower line and then blends the original canvas back over
        // everything, so outer parts fade more often. With 4 steps, bandwidth 8 and percent 60 the
        // pens are 16, 12, 8 and 4 wide and the canvas returns at 10, 20, 30 and 40 percent. The
        // centre keeps 60 percent of the colour, the outermost rim about 30.
        for (int n = 0; n < steps; ++n) {
            work.setPen(widePen(colour, roundEven((steps - n) * bandwidth * 2.0 / steps)));
            drawRings(work, a, polys);
            PercentBlend(work, 0, 0, width, height, canvas, 0, 0, width, height,
                         roundEven((n + 1) * (100 - percent) / double(steps)));
        }
    }
    const Canvas work(temp);
    // The canvas has stayed unchanged up to here, as the steps above read it as the original. The
    // mask now discards the half of the lines outside the polygon.
    MaskBlt(canvas, 0, 0, width, height, work, 0, 0, tempmask, 0, 0, Canvas::dstCopy, Canvas::srcCopy);
}

void Tblend::MaskPolygon(Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                         const std::vector<int>& polys, int percent, const TcanvasEvent& onWantDraw) {
    preparePolygonMask(canvas, width, height, a, polys);
    {
        Canvas work(temp);
        // The callback draws over a copy of the canvas in temp, so it must not call methods here
        // that use temp or tempmask.
        if (onWantDraw) onWantDraw(work);
        // Blending the canvas back at 100 - percent leaves the drawing with its percent share: at
        // 30, the canvas returns with 70.
        PercentBlend(work, 0, 0, width, height, canvas, 0, 0, width, height, 100 - percent);
    }
    const Canvas work(temp);
    MaskBlt(canvas, 0, 0, width, height, work, 0, 0, tempmask, 0, 0, Canvas::dstCopy, Canvas::srcCopy);
}

// --- masks and textures ---

void Tblend::MonoAsColour(Canvas& canvas, const plat::Rect& box, TColor colour, const plat::Bitmap& mono) {
    canvas.setBrushColour(colour);
    // The canvas serves as its own source only to fill the parameter: one operation keeps the
    // target and the other paints the brush, so no source pixel is used. Black mask pixels receive
    // the colour.
    MaskBlt(canvas, box.left, box.top, box.width(), box.height(), canvas, box.left, box.top, mono, box.left,
            box.top, Canvas::dstCopy, Canvas::patCopy);
}

bool Tblend::MaskDraw(Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, const plat::Bitmap& mask) {
    const Canvas from(bm);
    return MaskBlt(canvas, box.left, box.top, box.width(), box.height(), from, 0, 0, mask, 0, 0, Canvas::dstCopy,
                   Canvas::srcCopy);
}

bool Tblend::ColourMaskDraw(Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, TColor colour) {
    // Pixels of exactly this colour become white in the mask and so leave the canvas showing; a
    // near shade is drawn. The mask replaces what tempmask held.
    ColourToMono(bm, tempmask, colour);
    return MaskDraw(canvas, box, bm, tempmask);
}

bool Tblend::WhiteMaskDraw(Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm) {
    return ColourMaskDraw(canvas, box, bm, 0xFFFFFF);
}

bool Tblend::WhiteMaskDraw(Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, bool asMerge) {
    ColourToMono(bm, tempmask, 0xFFFFFF);
    const Canvas from(bm);
    // With asMerge the picture is combined with the canvas's current brush, so the caller has to
    // set that brush beforehand.
    return MaskBlt(canvas, box.left, box.top, box.width(), box.height(), from, 0, 0, tempmask, 0, 0,
                   Canvas::dstCopy, asMerge ? Canvas::mergeCopy : Canvas::srcCopy);
}

void Tblend::Texture(plat::Bitmap& target24, const plat::Bitmap& graybm, TColor colour, int opacity, int x, int y,
                     int width, int height) {
    // Kept in the order blue, green, red, the same as v below, so that one index serves for both.
    const int k[3] = {blue(colour), green(colour), red(colour)};
    for (int r = 0; r < std::min(height, graybm.height()); ++r)
        for (int c = 0; c < std::min(width, graybm.width()); ++c) {
            // One channel is enough because the texture is grey. It gives the strength of the
            // colour at that pixel, and 0 leaves the target as it is.
            const int g = blue(graybm.pixel(c, r));
            if (g == 0) continue;
            const TColor pixel = target24.pixel(x + c, y + r);
            int v[3] = {blue(pixel), green(pixel), red(pixel)};
            // Moves each channel towards the colour by g / 256 of the distance, scaled by opacity:
            // from 100 towards 200 with g = 128 and opacity 50 gives 125. As the divisor is 256,
            // even g = 255 at full opacity takes 0 only to 254 of 255.
            for (int i = 0; i < 3; ++i) v[i] = roundEven((k[i] - v[i]) * g / 256.0 * opacity / 100 + v[i]);
            target24.setPixel(x + c, y + r, rgb(v[2], v[1], v[0]));
        }
}

void Tblend::Texture(Canvas& target, const plat::Bitmap& graybm, TColor colour, int opacity, int x, int y,
                     int width, int height) {
    // The pixel version needs a bitmap, so the area is copied to temp, textured there and copied
    // back.
    grow(temp, width, height);
    {
        Canvas work(temp);
        BitBlt(work, 0, 0, width, height, target, x, y, Canvas::srcCopy);
    }
    // The offset is 0, 0 because temp's corner already stands for (x, y) of the target.
    Texture(temp, graybm, colour, opacity, 0, 0, width, height);
    const Canvas work(temp);
    BitBlt(target, x, y, width, height, work, 0, 0, Canvas::srcCopy);
}

// --- palettes and masks ---

Tpalette Tblend::graypalette() const { return tintPalette(0, 0, 0); }

Tpalette Tblend::tintPalette(int BlackRed, int BlackGreen, int BlackBlue) const {
    Tpalette palette{};
    // Maps 0 to 255 linearly onto the range from the given dark value to 255, so white stays
    // white. For black = 100, entry 51 is 0.2 * 155 + 100 = 131; with black = 0 each entry is its
    // own index.
    const auto component = [](int n, int black) { return roundEven(n / 255.0 * (255 - black) + black); };
    for (int n = 0; n < 256; ++n)
        palette[n] = rgb(component(n, BlackRed), component(n, BlackGreen), component(n, BlackBlue));
    return palette;
}

void Tblend::ColourToMono(const plat::Bitmap& colourBm, plat::Bitmap& monoBm, TColor colour) const {
    // The mask takes the picture's exact size, and every pixel is written as pure white or black,
    // so earlier contents do not matter.
    monoBm.setSize(colourBm.width(), colourBm.height());
    for (int y = 0; y < colourBm.height(); ++y)
        for (int x = 0; x < colourBm.width(); ++x)
            monoBm.setPixel(x, y, colourBm.pixel(x, y) == colour ? 0xFFFFFF : 0);
}

std::vector<plat::Rect> Tblend::MaskToRgn(const plat::Bitmap& mono, bool overlapping) const {
    std::vector<plat::Rect> runs;
    // Overlapping rectangles reach one pixel further right and down, so that runs in neighbouring
    // rows share pixels instead of merely touching.
    const int grow = overlapping ? 1 : 0;
    for (int row = 0; row < mono.height(); ++row) {
        int x = 0;
        while (x < mono.width()) {
            if (mono.pixel(x, row) != 0xFFFFFF) {
                ++x;
                continue;
            }
            const int s = x;
            while (x < mono.width() && mono.pixel(x, row) == 0xFFFFFF) ++x;
            // One rectangle per unbroken white run of a row, with no joining across rows. White in
            // columns 3 to 5 of row 2 gives 3, 2, 6, 3, or 3, 2, 7, 4 when overlapping. The scan
            // goes on from x, so no pixel is counted twice.
            runs.push_back({s, row, x + grow, row + 1 + grow});
        }
    }
    return runs;
}
