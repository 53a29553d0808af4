/*
 * Paints the box behind a caption in layers: drop shadow, fill, then border line. Sizes are held
 * in pixels, so clear or load must run with the context of the output before Draw. Draw takes the
 * cheapest route that the canvas accepts: one call that tints and frames, a tint of the rectangle
 * alone, or a solid polygon over which the saved background is laid back. The outline, border
 * points and bitmaps are members reused from draw to draw, so one panel serves one draw at a time.
 */
#include "style/i_rectpanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;

// Four arcs of 10 points round the corners' centres, clockwise from the top edge.
void roundCorners(const plat::Rect& box, int s, std::vector<plat::Point>& points) {
    // The right and bottom edges lie one past the last pixel, hence the - 1: with right 100 and s
    // 10 the centre is at 89 and the arc reaches 99.
    const plat::Point centres[] = {{box.right - s - 1, box.top + s},
                                   {box.right - s - 1, box.bottom - s - 1},
                                   {box.left + s, box.bottom - s - 1},
                                   {box.left + s, box.top + s}};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < 10; ++k) {
            // The angle runs clockwise from straight up. Steps 0 to 9 cover 0 to 90 degrees
            // inclusive, so each arc ends level with the start of the next, and the polygon joins
            // them by straight edges.
            const double t = (corner * 90 + k * 10) * std::numbers::pi / 180;
            points.push_back({centres[corner].x + roundEven(s * std::sin(t)),
                              centres[corner].y - roundEven(s * std::cos(t))});
        }
}

// Needs at least one point. Right and bottom are the largest coordinates themselves, not one past
// them; the margin that Draw adds makes up for it.
plat::Rect boundsOf(const std::vector<plat::Point>& points) {
    plat::Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const plat::Point& p : points)
        r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
    return r;
}

}  // namespace

TrectPanel::TrectPanel(const TdrawContext& dc) : line(dc) {
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    clear(dc);
}

void TrectPanel::clear(const TdrawContext& dc) {
    line.clear(dc);
    hmargin = dc.scale.pixels(2);
    vmargin = dc.scale.pixels(1);
    tipsize = dc.scale.pixels(3);
    backType = kRectangular;
    colour = kWhite;
    arrowType = 0;
    arrowPath = 5;
    opacity = 60;
    shadow = 0;
}

// Leaves tipsize, arrowType and arrowPath as they were; only the route through clear resets them.
void TrectPanel::load(const TdrawContext& dc, const TpanelData* panel) {
    if (!panel) return clear(dc);
    colour = Tos::FadeColour(kWhite, panel->colour, panel->tint);
    opacity = panel->opacity;
    backType = panel->backType;
    vmargin = dc.scale.pixels(panel->vmargin);
    hmargin = dc.scale.pixels(panel->hmargin);
    shadow = dc.scale.pixels(panel->shadow);
    line.load(dc, panel->linedata.get());
}

std::vector<plat::Point> TrectPanel::outline(const plat::Rect& box, double rotation) const {
    std::vector<plat::Point> points;
    outline(box, rotation, points);
    return points;
}

void TrectPanel::outline(const plat::Rect& box, double rotation, std::vector<plat::Point>& points) const {
    points.clear();
    // kNone shares the rectangle here, and Draw later skips its fill and border. An unknown type
    // leaves the list empty, which ends Draw early.
    if (backType == kNone || backType == kRectangular) {
        points = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom},
                  {box.left, box.top}};
    } else if (backType == kRoundCornered) {
        // Half the height caps the radius so that upper and lower arcs do not cross: hmargin 8
        // asks for 16, but a box 20 high gives 10.
        const int s = std::min(2 * hmargin, (box.bottom - box.top) / 2);
        points.push_back({box.left + s, box.top});
        roundCorners(box, s, points);
    }
    if (rotation != 0) {
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double S = std::sin(rotation), C = std::cos(rotation);
        for (plat::Point& p : points) {
            const double x = p.x - cx, y = p.y - cy;
            // With y growing downward this turns clockwise: at a quarter turn a point 10 right of
            // the centre lands 10 below it.
            p = {roundEven(cx + x * C - y * S), roundEven(cy + x * S + y * C)};
        }
    }
}

void TrectPanel::Draw(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, double rotation,
                      const plat::Point* /*tip*/) {
    const bool translucent = opacity > 0 && opacity < 100 && backType != kNone;
    // A plain upright box is tinted in place: the background laid back over the colour at
    // 100 - opacity mixes as the colour laid over the background at the rest.
    const bool tintable = translucent && shadow <= 0 && backType == kRectangular && rotation == 0;
    if (tintable && drawFramedTint(dc, canvas, box)) return;
    std::vector<plat::Point>& points = outline_;
    outline(box, rotation, points);
    if (points.empty()) return;
    plat::Rect extent = boundsOf(points);
    // Room for the shadow is included because the saved background must cover all that is painted
    // before the blend.
    extent = {extent.left - 4, extent.top - 4, extent.right + 4 + shadow, extent.bottom + 4 + shadow};
    const bool tinted = tintable && canvas.tintRects({&box, 1}, colour, tintAlpha());
    const bool blended = translucent && !tinted;
    // The background has to be copied before the shadow and fill go down. Laying it back also
    // thins the shadow: at opacity 60 its 40 percent black comes out at 24 percent.
    if (blended) {
        bm.setSize(extent.width(), extent.height());
        canvas.copyTo(extent, bm);
    }
    if (backType != kNone && opacity > 0) {
        if (shadow > 0) drawShadow(*dc.blend, canvas, extent, points);
        canvas.setPen(plat::clearPen());
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(colour);
        if (!tinted) canvas.polygon(points);
        canvas.setPen(plat::solidPen(0));
        if (blended) dc.blend->PercentBlend(canvas, bm, extent.left, extent.top, 100 - opacity);
    }
    // The border comes after the blend, so the panel's opacity does not weaken it.
    if (backType == kNone) return;
    border_.clear();
    for (const plat::Point& p : points) border_.push_back({p.x, p.y});
    line.Draw(dc, canvas, border_);
}

// Derived from the background's share, the same 100 - opacity that the blended route hands to
// PercentBlend.
int TrectPanel::tintAlpha() const { return 255 - percentLevel(100 - opacity); }

bool TrectPanel::drawFramedTint(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box) {
    plat::Pen pen;
    if (!line.plainPen(dc, pen)) return false;
    // The brush and pen left as the steps of Draw leave them.
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    canvas.setPen(pen);
    return canvas.tintFramedRect(box, colour, tintAlpha());
}

void TrectPanel::drawShadow(Tblend& blend, plat::Canvas& canvas, const plat::Rect& extent,
                            const std::vector<plat::Point>& points) {
    // The polygon is drawn relative to extent but laid at shifted, which moves it by the shadow:
    // with extent.left 10 and shadow 3, a point at 14 becomes 4 locally and lands at 17.
    const plat::Rect shifted{extent.left + shadow, extent.top + shadow, extent.right + shadow, extent.bottom + shadow};
    sbm.setPixelFormat(plat::PixelFormat::pf32bit);
    sbm.setSize(shifted.width(), shifted.height());
    canvas.copyTo(shifted, sbm);
    {
        plat::Canvas sc(sbm);
        std::vector<plat::Point> local;
        for (const plat::Point& p : points) local.push_back({p.x - extent.left, p.y - extent.top});
        sc.setPen(plat::clearPen());
        sc.setBrushStyle(plat::BrushStyle::Solid);
        sc.setBrushColour(0);
        sc.polygon(local);
    }
    // Outside the polygon the work area still equals the canvas, so blending it changes only the
    // shadow's own shape.
    blend.PercentBlend(canvas, sbm, shifted.left, shifted.top, 40);
}
