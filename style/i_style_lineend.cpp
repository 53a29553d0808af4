/*
 * Draws the shaped ends of a line in two steps around the owner's own passes. PreDraw sizes two
 * square bitmaps centred on the end point, fixes the box they cover on the canvas and strokes the
 * back-coloured outline there; Draw relies on that size and box. Draw then paints the shape into
 * both bitmaps, compares them to find its pixels and copies just those. Outlines are built in
 * local coordinates and mapped through the frame, in sixteenths of a pixel for fills and in whole
 * pixels for the owner's line passes.
 */
#include "style/i_style_lineend.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_parts.h"
#include "style/i_style_simpleline.h"

namespace {

constexpr int kBlob = 1, kRing = 2, kArrow = 3, kSquatArrow = 4, kMediumArrow = 5, kFineArrow = 6, kJunction = 7,
              kRoundabout = 9, kHammerhead = 10, kTail = 11;
constexpr double kSub = 16;  // fills and strokes are placed in sixteenths of a pixel
constexpr double kPi = std::numbers::pi;

// round(v), but 1 for a positive v that rounds to 0.
int px(double v) {
    const int r = roundEven(v);
    return r == 0 && v > 0 ? 1 : r;
}

// Other unknown codes are not caught here; the switches skip them, and Draw then finds no pixel to
// copy.
bool drawsNothing(int type) { return type == 0 || type == kJunction || type == kRoundabout; }

// A circle centred on the origin, 2 r + 1 pixels across.
Txyvalues circle(double r) { return arcPoints(0, 0, r + 0.5, 0, 2 * kPi); }

// Device points of a local outline in sixteenths, pixel centres on whole pixels.
std::vector<plat::Point> subpixels(const TlocalFrame& frame, const Txyvalues& local) {
    std::vector<plat::Point> out;
    out.reserve(local.size());
    for (const xyrec& p : local) {
        const xyrec d = frame.map(p.x, p.y);
        // Device coordinate 10 becomes 168, the middle of the pixel that spans 160 to 176.
        out.push_back({roundEven((d.x + 0.5) * kSub), roundEven((d.y + 0.5) * kSub)});
    }
    return out;
}

// Draws in sixteenths of a pixel until it ends.
class SubpixelScope {
public:
    explicit SubpixelScope(plat::Canvas& canvas) : canvas_(canvas), saved_(canvas.worldTransform()) {
        // The scale applies to pen widths as well, so a pen used inside the scope must be given in
        // sixteenths too.
        canvas.setWorldTransform({1 / kSub, 0, 0, 1 / kSub, 0, 0});
    }
    ~SubpixelScope() { canvas_.setWorldTransform(saved_); }
    SubpixelScope(const SubpixelScope&) = delete;
    SubpixelScope& operator=(const SubpixelScope&) = delete;

private:
    plat::Canvas& canvas_;
    plat::Transform saved_;
};

}  // namespace

// The owner is only stored, as TlineDraw builds its ends while it is itself under construction.
// Both bitmaps need the same pixel format for Draw to compare them.
TlineEnd::TlineEnd(TlineDraw& owner, bool start) : isStart(start), line(owner) {
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    under.setPixelFormat(plat::PixelFormat::pf24bit);
}

void TlineEnd::load(const TdrawScale& scale, const TlineEndData* led) {
    if (!led) {
        endType = 0;
        return;
    }
    endType = led->endType;
    // Converted to pixels once, so another scale needs another load.
    size = scale.pixelsD(led->size);
}

int TlineEnd::halfWidth() const { return roundEven(line.base.width / 2.0); }

void TlineEnd::setFrame(int x1, int y1, int x2, int y2) {
    // The bitmap is 2c + 1 pixels wide, so this is its middle pixel; it must have its size before
    // the frame is set.
    const int c = bm.width() / 2;
    // For a neighbour 10 pixels to the right the frame gets c = 0 and s = -1: local +y then points
    // right, into the line, and +x up the screen.
    const double d = std::hypot(x2 - x1, y2 - y1);
    // +y along the line from the end point; a line of no length keeps the screen's axes.
    frame = d > 0 ? TlocalFrame{double(c), double(c), (y2 - y1) / d, -(x2 - x1) / d, 1}
                  : TlocalFrame{double(c), double(c)};
}

void TlineEnd::PreDraw(const TdrawContext& dc, plat::Canvas& canvas, int x1, int y1, int x2, int y2) {
    if (drawsNothing(endType)) return;
    // Room for the shape when the line is wider than the end, and for its outline.
    const int q = halfWidth();
    // A tail reaches three times as far along the line as its half-width, hence the factor. The
    // other terms add the part of the back line that shows on one side and a pixel to spare.
    const int reach = (endType == kTail ? 3 : 1) * std::max(px(size / 2), q) +
                      std::max(0, line.base.backwidth - line.base.width) / 2 + 1;
    // With size 10, base width 4 and back width 8, reach is 5 + 2 + 1 = 8 and c = 8, a bitmap of
    // 17 by 17. A tail of the same sizes has reach 15 + 2 + 1 = 18 and needs 37 by 37.
    const int c = std::max(roundEven(1.5 * size / 2), reach);
    bm.setSize(2 * c + 1, 2 * c + 1);
    under.setSize(2 * c + 1, 2 * c + 1);
    box = {x1 - c, y1 - c, x1 + c + 1, y1 + c + 1};
    bmbox = {0, 0, 2 * c + 1, 2 * c + 1};
    setFrame(x1, y1, x2, y2);
    const TSimplelineDraw& base = line.base;
    // Sizes, box and frame are set before this return, because Draw needs them even when no
    // outline is stroked.
    if (base.backwidth < 1 || base.backcolour == -1 || dc.roadPass >= 2) return;
    {
        plat::Canvas bc(bm);
        // The outline is stroked over a copy of what the canvas already shows, so the whole box
        // can go back without losing its surroundings.
        bc.copyRect(bmbox, canvas, box, plat::Canvas::srcCopy);
        strokeOutline(bc);
    }
    canvas.copyRect(box, bm, bmbox, plat::Canvas::srcCopy);
}

void TlineEnd::strokeOutline(plat::Canvas& canvas) {
    const TSimplelineDraw& base = line.base;
    const int q = halfWidth();
    const int r = roundEven(size / 2);
    SubpixelScope sub(canvas);
    // The pen is centred on the outline, so half of it shows outside, as much as the back line
    // shows beside the base. Widths 4 and 8 give a pen of 4 pixels, 64 sixteenths, with 2 pixels
    // outside.
    canvas.setPen(plat::roundPen(base.backcolour, std::max(1, base.backwidth - base.width) * static_cast<int>(kSub)));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    switch (endType) {
        case kBlob:
        case kRing: canvas.polygon(subpixels(frame, circle(r))); break;
        case kArrow:
        case kSquatArrow:
        case kMediumArrow:
        case kFineArrow: {
            const xyrec a = arrowSize(r);
            // Filled too, so that the shape laid on later covers a clean inside.
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setBrushColour(0xFFFFFF);
            canvas.polygon(subpixels(frame, {{0, 0}, {-a.x, a.y}, {a.x, a.y}}));
            break;
        }
        case kHammerhead: canvas.polygon(subpixels(frame, hammerhead(r))); break;
        case kTail: {
            const double x = std::max(r, q);
            canvas.polyline(subpixels(frame, {{-x, double(r)}, {0, 0}, {x, double(r)}}));
            break;
        }
        default: break;
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

xyrec TlineEnd::arrowSize(int w) const {
    xyrec a{double(w), double(w)};
    switch (endType) {
        // Integer division: a half-size of 5 gives a length of 2.
        case kSquatArrow: a.y = w / 2; break;
        case kMediumArrow: a.x = w / 2; break;
        case kFineArrow: a.x = w / 4; break;
        default: break;
    }
    // Never narrower than the line it ends, so the line's corners do not stick out beside the
    // arrow's back.
    a.x = std::max(a.x, double(halfWidth()));
    return a;
}

Txyvalues TlineEnd::hammerhead(int w) const {
    const double h = halfWidth();
    // Fillets of radius 2h join the bar to the line, unless they would come within 3 pixels of the
    // bar's end. With h = 4, w = 20 keeps r2 = 8, while w = 10 cuts it to 3, so that the fillet
    // starts at r2 + h = 7.
    const double r2 = 3 * h > w - 3 ? w - h - 3 : 2 * h;
    Txyvalues path{{0, -h}, {double(w), -h}, {double(w), h}};
    for (const xyrec& p : arcPoints(r2 + h, r2 + h, r2, 0, -kPi / 2)) path.push_back(p);
    for (const xyrec& p : arcPoints(-r2 - h, r2 + h, r2, kPi / 2, 0)) path.push_back(p);
    path.insert(path.end(), {{double(-w), h}, {double(-w), -h}, {0, -h}});
    return path;
}

void TlineEnd::Draw(const TdrawContext& dc, plat::Canvas& canvas, int x1, int y1, int x2, int y2) {
    // A bitmap of no width means PreDraw has not sized it yet.
    if (drawsNothing(endType) || bm.width() == 0) return;
    setFrame(x1, y1, x2, y2);
    // The end is drawn over white and over black: a pixel that comes out the same on both
    // belongs to it, so an end of any colour, white too, shows.
    plat::Bitmap* surfaces[] = {&bm, &under};
    const TColor backgrounds[] = {0xFFFFFF, 0};
    for (int k = 0; k < 2; ++k) {
        surfaces[k]->fill(backgrounds[k]);
        plat::Canvas bc(*surfaces[k]);
        // In road pass 1 both surfaces keep their plain fills, no pixel matches and the canvas
        // stays as it is.
        if (dc.roadPass != 1) drawShape(dc, bc);
    }
    plat::Bitmap mask(bm.width(), bm.height());
    mask.setPixelFormat(plat::PixelFormat::pf1bit);
    bool any = false;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            // The test needs drawShape to paint the same on both surfaces. Untouched pixels stay
            // white on one and black on the other, so they never match.
            const bool own = bm.pixel(x, y) == under.pixel(x, y);
            mask.setPixel(x, y, own ? 0xFFFFFF : 0);
            any = any || own;
        }
    if (!any) return;
    plat::Canvas source(bm);
    // Where the mask is white the shape is copied; elsewhere the canvas keeps its pixels.
    canvas.maskBlt(box.left, box.top, bm.width(), bm.height(), source, 0, 0, mask, 0, 0, plat::Canvas::srcCopy,
                   plat::Canvas::dstCopy);
}

void TlineEnd::drawShape(const TdrawContext& dc, plat::Canvas& canvas) {
    const TSimplelineDraw& base = line.base;
    // Each side line goes on along its own side of the shape.
    TSimplelineDraw* sideA = isStart ? &line.right : &line.left;
    TSimplelineDraw* sideB = isStart ? &line.left : &line.right;
    const int q = halfWidth();
    const int w = px(size / 2);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(base.colour);
    switch (endType) {
        case kBlob:
        case kRing: {
            if (endType == kBlob) {
                fill(canvas, circle(w));
            } else {
                // The wall is an eighth of the size, at least a pixel: size 16 gives an outer
                // radius of 8 and a hole of 6.
                fill(canvas, circle(w), circle(w - px(size / 8)));
            }
            // The directions in which the line's two edges, q to either side, meet the circle;
            // each side line runs between its edge and the far tip.
            const double tipToA = std::atan2(-q, -w), fromB = std::atan2(q, -w);
            trace(dc, canvas, sideA, arcPoints(0, 0, w, 0, tipToA));
            trace(dc, canvas, sideB, arcPoints(0, 0, w, fromB, 0));
            break;
        }
        case kArrow:
        case kSquatArrow:
        case kMediumArrow:
        case kFineArrow: {
            const xyrec a = arrowSize(w);
            fill(canvas, {{0, 0}, {-a.x, a.y}, {a.x, a.y}});
            // From the tip round the barb and back along the base to the line's edge at q, where
            // the side line beside the chain takes over.
            trace(dc, canvas, sideA, {{0, 0}, {-a.x, a.y}, {double(-q), a.y}});
            trace(dc, canvas, sideB, {{0, 0}, {a.x, a.y}, {double(q), a.y}});
            break;
        }
        case kHammerhead: {
            const Txyvalues outline = hammerhead(w);
            fill(canvas, outline);
            // The outline runs from (0, -h) right and round to (0, -h) again: side B takes the
            // right half up to the right fillet's end, side A the left half from the left fillet.
            const std::size_t half = outline.size() / 2;
            // The halves are equal because each holds three bar points and one fillet, so both
            // arcs must yield the same number of points.
            trace(dc, canvas, sideB, Txyvalues(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(half)));
            trace(dc, canvas, sideA, Txyvalues(outline.begin() + static_cast<std::ptrdiff_t>(half), outline.end()));
            break;
        }
        case kTail: {
            // Two open chevrons stroked by the base pass itself, not filled. With size 16 and a
            // line up to 8 wide, x is 4 and their points lie 8 and 12 pixels into the line.
            const double x = std::max(w / 2, q);
            line.base.DrawPath(dc, canvas, {frame.pixels({{-x, x}, {0, 2 * x}, {x, x}}),
                                            frame.pixels({{-x, 2 * x}, {0, 3 * x}, {x, 2 * x}})});
            break;
        }
        default: break;
    }
}

void TlineEnd::fill(plat::Canvas& canvas, const Txyvalues& local, const Txyvalues& hole) {
    SubpixelScope sub(canvas);
    canvas.setPen(plat::clearPen());
    std::vector<plat::Point> points = subpixels(frame, local);
    if (hole.empty()) {
        canvas.polygon(points);
        return;
    }
    const std::vector<plat::Point> inner = subpixels(frame, hole);
    // The counts split the joined list again, so the outer outline must come before the hole.
    const std::vector<int> counts{static_cast<int>(points.size()), static_cast<int>(inner.size())};
    points.insert(points.end(), inner.begin(), inner.end());
    canvas.polyPolygon(points, counts);
}

void TlineEnd::trace(const TdrawContext& dc, plat::Canvas& canvas, TSimplelineDraw* side, const Txyvalues& local) {
    if (!side || side->linetype == 19) return;
    // Takes whole bitmap pixels, so it must run outside a SubpixelScope; fill has closed its own
    // by the time it returns.
    side->DrawPath(dc, canvas, {frame.pixels(local)});
}
