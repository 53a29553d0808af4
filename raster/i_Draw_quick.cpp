// The quick draws of TdrawFile: one pen and one brush colour, polygons tinted at half
// strength by the scan converter straight into the canvas's pixels (through the compositor
// where the canvas lends none), outlines by the line stroker.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "raster/i_Draw.h"
#include "style/i_style.h"
#include "style/i_style_frame.h"
#include "style/i_style_objects.h"
#include "style/i_style_spans.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Colour values hold red in the low byte, so 0x0000FF is red.
constexpr TColor kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kTintPercent = 50, kEdgeWidth = 6;

}  // namespace

// The three forms below are filled by position, so a field added or moved here must be added or
// moved in each of them.
struct TdrawFile::TquickForm {
    bool everyState;     // no state test, not even selectedOnly
    bool boxTest;        // objects outside the view are passed over
    bool dotted;         // the pen follows dottedpen
    bool fill;           // quickFill fills polygons solidly
    bool tellObjects;    // onObject hears of each object
    bool alwaysPercent;  // percents also without onPercent, and no closing 0
    bool edgeBand;       // polygons clipped to their outline and tinted with an edge; 3 x 3 vertex marks
};

void TdrawFile::QuickDraw(TgobArray& g) {
    static constexpr TquickForm passForm{true, true, true, false, false, true, false};
    if (view) quickLayer(*view, g, passForm);
}

void TdrawFile::QuickDraw(Tview& on, TgobArray& g) {
    static constexpr TquickForm viewForm{false, true, false, true, true, false, false};
    quickLayer(on, g, viewForm);
}

void TdrawFile::QuickDraw(plat::Canvas& canvas, int width, int height, TgobArray& g, double centrex, double centrey,
                          double mp) {
    // Cleared ahead of the checks, so it is reset even when nothing is drawn.
    quickFill = false;
    // The negated test of mp turns away a value that is not a number as well as zero and negative
    // ones.
    if (g.getcount() == 0 || width <= 0 || height <= 0 || !(mp > 0) || !std::isfinite(centrex) ||
        !std::isfinite(centrey))
        return;
    Tview temp;
    temp.box = {0, 0, width, height};
    temp.centrex = centrex;
    temp.centrey = centrey;
    temp.setmp(mp);
    temp.canvas = &canvas;
    static constexpr TquickForm canvasForm{false, false, false, false, false, false, true};
    quickLayer(temp, g, canvasForm);
}

double TdrawFile::QuickDraw(plat::Canvas& canvas, int width, int height, TgobArray& g) {
    double w = g.x2 - g.x1, h = g.y2 - g.y1;
    if (width <= 0 || height <= 0 || !std::isfinite(w) || !std::isfinite(h)) return 0;
    // Without the unit square a single point would give mp = 0, which the draw below refuses. An
    // extent flat in one direction keeps its size, as the other ratio then decides.
    if (w <= 0 && h <= 0) w = h = 1;
    // The larger ratio makes both directions fit: an extent of 200 x 100 on 100 x 100 pixels gives
    // ratios 2 and 1, so mp is 2.1 and the width takes about 95 pixels.
    const double mp = 1.05 * std::max(w / width, h / height);
    QuickDraw(canvas, width, height, g, (g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2, mp);
    return mp;
}

// Sets the state that the circles, outlines and solid polygons of a quick draw rely on. Unless
// quickFill applies, the brush is clear, so points stay hollow.
void TdrawFile::quickPen(plat::Canvas& canvas, const TquickForm& form) const {
    canvas.setPen(form.dotted && dottedpen ? Tos::dottedpen(pencolour) : plat::solidPen(pencolour));
    const bool solid = form.fill && quickFill;
    canvas.setBrushStyle(solid ? plat::BrushStyle::Solid : plat::BrushStyle::Clear);
    canvas.setBrushColour(solid ? Tos::FadeColour(brushcolour, kWhite, 40) : brushcolour);
}

void TdrawFile::quickLayer(Tview& on, TgobArray& g, const TquickForm& form) {
    const int n = g.getcount();
    if (n == 0 || !on.canvas) return;
    plat::Canvas& canvas = *on.canvas;
    // Texts draw through the pass's context on its view, else through one made for this view.
    const bool passView = drawers_ && &on == view;
    // As long as drawers_ is unset, the style manager's context serves as the base; afterwards the
    // pass's own context is turned to this view.
    const TdrawContext dc = passView ? dc_ : contextOn(on, drawers_ ? dc_ : styleman->drawContext(&on));
    quickPen(canvas, form);
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    on.bounds(vx1, vy1, vx2, vy2);
    // Starting at -1 makes the first percent, 0, count as a change. Reporting only changes keeps
    // 1000 drawn objects to at most 101 reports.
    int reported = -1;
    for (int k = 0; k < n; ++k) {
        Tgob* ob = g.getItem(k);
        if (!ob) continue;
        if (!form.everyState && selectedOnly && ob->state != 3) continue;
        // Objects that just touch the view are kept. A box with a coordinate that is not a number
        // fails the comparison and is passed over.
        if (form.boxTest && !(ob->x1 <= vx2 && ob->x2 >= vx1 && ob->y1 <= vy2 && ob->y2 >= vy1)) continue;
        if (form.tellObjects && onObject) {
            pendingVisible = true;
            pendingOb = ob;
            // The pending fields and the index are set before the call, so the hook can read which
            // object it is being told of.
            ob->index = std::uint32_t(k);
            onObject(ob);
        }
        if (form.alwaysPercent || onPercent) {
            const int percent = roundEven(k * 100.0 / n);
            if (percent != reported) setpercent(reported = percent);
        }
        switch (ob->obType()) {
            case 1: {
                int x = 0, y = 0;
                // A centre slightly outside the box is still drawn, because part of its circle may
                // reach into it.
                if (on.screenXY(ob->xy, x, y) && nearBox(on.box, {x, y})) circle(canvas, x, y);
                break;
            }
            case 2:
                // Fills a_ with the pixels of all parts in one run and polys_ with the number of
                // points in each; the stroker and the marks work from these.
                if (!on.screenXY(ob->xy, a_, polys_)) break;
                platPoints(a_, points_);
                counts_.assign(polys_.begin(), polys_.end());
                stroker_.polyPolyline(canvas, points_, counts_);
                if (form.edgeBand && highlightVertices) quickMarks(canvas, on.box);
                break;
            case 6: quickPolygon(on, *ob, form); break;
            case 20: {
                if (!passView && !quickDrawers_) quickDrawers_ = std::make_unique<TobjectDrawers>(dc);
                drawText(*ob, on, dc, passView ? *drawers_ : *quickDrawers_);
                // Drawing the text may change the canvas's pen and brush, so they are set again
                // for the objects that follow.
                quickPen(canvas, form);
                break;
            }
            default: break;
        }
    }
    if (!form.alwaysPercent && onPercent) setpercent(0);
    // The polygons that quickPolygon caught and left undrawn are reported here together, once for
    // the layer.
    reportSwallowed();
}

void TdrawFile::quickPolygon(Tview& on, const Tgob& ob, const TquickForm& form) {
    plat::Canvas& canvas = *on.canvas;
    try {
        if (!on.screenXY(ob.xy, a_, polys_)) return;
        platPoints(a_, points_);
        counts_.assign(polys_.begin(), polys_.end());
        const plat::Rect box = intersect(on.xyBox, on.box);
        // The solid fill uses the paled brush from quickPen and skips the tint, the stroked
        // outline and the marks.
        if (form.fill && quickFill) {
            Tos::polygon(canvas, points_, counts_);
            return;
        }
        if (form.edgeBand) {
            blend_.PathClippedTint(canvas, box, points_, counts_, brushcolour, Tos::FadeColour(brushcolour, kBlack, 18),
                                   kEdgeWidth, false, kTintPercent);
        } else {
            tint(canvas, box);
        }
        // Stroked after the tint, which would otherwise blend over the line; the vertex marks come
        // last, on top of both.
        stroker_.polyPolyline(canvas, points_, counts_);
        if (form.edgeBand && highlightVertices) quickMarks(canvas, on.box);
    } catch (...) {
        // An error inside the clipped tint can leave its clip on the canvas, which would cut off
        // the objects drawn next.
        if (form.edgeBand) canvas.removeClip();
        swallowed(int(ob.index), "tint");
    }
}

// Takes one of three ways: the compositor when the canvas lends no pixels, spans written directly
// when the whole surface is free, or spans cut by the canvas's clip.
void TdrawFile::tint(plat::Canvas& canvas, const plat::Rect& box) {
    plat::Canvas::DirectPixels pixels;
    if (!canvas.directPixels(pixels)) {
        blend_.Tint(canvas, box, points_, counts_, brushcolour, kTintPercent);
        return;
    }
    const TtintSpans sink{{pixels.bits, pixels.stride, pixels.width, pixels.height},
                          plat::Canvas::pixelOf(brushcolour), kTintPercent};
    // Spans are written straight to memory, so they are held to the lent surface as well as to the
    // polygon's box.
    const plat::Rect clip = intersect(box, {0, 0, pixels.width, pixels.height});
    if (isEmpty(clip)) return;
    if (pixels.whole) {
        scan_.spans(clip, a_, polys_, [&](int y, int first, int last) { sink.span(y, first, last); });
        return;
    }
    TspanClip cut;
    cut.set(*pixels.clip);
    scan_.spans(clip, a_, polys_, [&](int y, int first, int last) {
        // Rows outside the clip's top and bottom, both inclusive, are dropped before the span is
        // cut.
        if (y >= cut.top() && y <= cut.bottom()) cut.span(y, first, last, sink);
    });
}

// Marks the vertices still in a_ from the object just drawn, so it must run before the next
// conversion to pixels. The clear brush put back at the end is the one quickPen sets for the form
// with edge bands.
void TdrawFile::quickMarks(plat::Canvas& canvas, const plat::Rect& box) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kRed);
    for (const TPoint& p : a_)
        if (nearBox(box, p)) canvas.fillRect({p.x - 1, p.y - 1, p.x + 2, p.y + 2});
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setBrushColour(brushcolour);
}
