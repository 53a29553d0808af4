// Objects drawn by a style through a view in a draw context: polygons (fill, selection,
// ghost form and ring outlines), lines (with the selection band, the vertex display of
// editing and direction ticks), points and text objects; the style manager's calls forward here.
#include "style/i_style_objects.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_draw_context.h"
#include "style/i_draw_failures.h"
#include "style/i_style.h"
#include "style/i_style_frame.h"
#include "style/i_style_parts.h"
#include "style/i_style_stroke.h"
#include "style/i_styledef.h"
#include "style/i_symbol.h"

namespace {

constexpr TColor kYellow = 0x00FFFF, kBlue = 0xFF0000, kRed = 0x0000FF, kGhostBrush = 0xE6E6E6;

// The solid 8-pixel pen of selection bands.
plat::Pen selectionPen() { return plat::Pen{false, 8, kYellow, plat::PenStyle::Solid, {}}; }

// Calls draw with each ring of at least minPoints points; a ring's count advances the
// start of the next one also when it is skipped.
void forEachRing(const Tpoints& a, const TiList& polys, std::size_t minPoints,
                 const std::function<void(const Tpoints&)>& draw) {
    std::size_t start = 0;
    for (const int count : polys) {
        const std::size_t n = std::size_t(std::max(count, 0));
        if (n >= minPoints && start + n <= a.size()) draw(Tpoints(a.begin() + start, a.begin() + start + n));
        start += n;
    }
}

// One multi-polyline through all rings (one ring without counts).
void traceRings(plat::Canvas& canvas, const Tpoints& a, const TiList& polys) {
    TlineStroker stroker;
    if (polys.size() > 1)
        stroker.polyPolyline(canvas, platPoints(a), polys);
    else
        stroker.polyline(canvas, platPoints(a));
}

class PolygonDraw {
public:
    PolygonDraw(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, const Tpoints& a,
                const TiList& polys)
        : dc_(dc), drawers_(drawers), style_(style), view_(view), canvas_(*view.canvas), a_(a), polys_(polys) {}

    void ghost() {
        canvas_.setBrushColour(kGhostBrush);
        canvas_.setPen(Tos::dottedpen(dc_.ghostColour));
        plain(true);
    }

    // False when the polygon was left unoutlined.
    bool styled() {
        const TFillData& part = style_.Fill ? *style_.Fill : dc_.styles->defFill();
        if (needsFillDrawer(part)) {
            if (!fillDrawn(part)) return false;
        } else if (part.opacity > 0) {
            if (outlinedInOne(part)) return true;
            solidFill(part);
        }
        outline();
        return true;
    }

private:
    static bool needsFillDrawer(const TFillData& part) {
        return (part.opacity > 0 && part.opacity < 100) || part.filltype != 1 || part.edgewidth > 0;
    }

    const plat::Region* region() {
        const plat::Rect& b = view_.xyBox;
        return drawers_.rm.PolyRgn(b.left, b.top, b.right, b.bottom, a_, polys_);
    }

    void andClipR() {
        if (dc_.clip) canvas_.selectClipRegion(*dc_.clip, plat::rgnAnd);
    }
    bool clipInside() {
        const plat::Region* r = region();
        if (!r) return false;
        canvas_.selectClipRegion(*r, plat::rgnCopy);
        andClipR();
        return true;
    }
    bool clipOutside() {
        const plat::Region* r = region();
        if (!r) return false;
        canvas_.removeClip();
        canvas_.selectClipRegion(*r, plat::rgnDiff);
        andClipR();
        return true;
    }
    void restoreClip() {
        if (dc_.clip)
            canvas_.selectClipRegion(*dc_.clip, plat::rgnCopy);
        else
            canvas_.removeClip();
    }

    // A band of about 4 pixels just inside the outline (the clip cuts the outer half), and
    // the fill drawer's selection hatch.
    void selection() {
        if (dc_.editingVertices) return;
        canvas_.setPen(selectionPen());
        traceRings(canvas_, a_, polys_);
        drawers_.fill.DrawSelected(canvas_, view_.xyBox);
    }

    // False when an outside edge has no region to clip by: the object stays undrawn.
    bool fillDrawn(const TFillData& part) {
        TfillDraw& fill = drawers_.fill;
        fill.load(dc_, &style_);
        // A solid colour alone is tinted over the rings' own spans, the pixels their region
        // would clip it to: the clip stays the context's.
        if (!dc_.selected && !dc_.editingVertices && fill.tintsAlone(dc_)) {
            restoreClip();
            if (fill.tintRings(canvas_, view_.xyBox, a_, polys_)) return true;
        }
        if (fill.edgewidth > 0 && fill.edgeOut) {
            if (!clipOutside()) return false;
            fill.DrawPerimeter(dc_, canvas_, a_, polys_, view_.xyBox);
            restoreClip();
        }
        const char* stage = "poly a";
        try {
            if (clipInside() && !dc_.editingVertices) {
                if (fill.edgewidth > 0 && !fill.edgeOut) {
                    stage = "poly c";
                    fill.Draw(dc_, canvas_, view_.xyBox, &a_, &polys_);
                } else if (part.opacity > 0 || part.filltype != 1) {
                    stage = "poly d";
                    fill.Draw(dc_, canvas_, view_.xyBox);
                }
                if (dc_.selected) {
                    stage = "poly e";
                    selection();
                }
            }
            stage = "poly f";
            restoreClip();
        } catch (const std::exception& e) {
            restoreClip();
            dc_.failures->failed(std::string("TstyleMan ") + stage, e.what());
        }
        return true;
    }

    static TColor fillColour(const TFillData& part) {
        return part.tint == 100 ? part.colour : Tos::FadeColour(0xFFFFFF, part.colour, part.tint);
    }

    // An unselected ring, filled opaque and solid and outlined by one plain pen, as the canvas
    // fills and outlines it in one pass where it can; false, nothing drawn, where it cannot.
    bool outlinedInOne(const TFillData& part) {
        if (dc_.selected || dc_.editingVertices || dc_.showVertices == 3 || polys_.size() > 1 ||
            !canvas_.fillsRingsOutlined())
            return false;
        plat::Pen pen;
        if (!TlineDraw::plainPenOf(dc_, &style_, pen)) return false;
        canvas_.setBrushStyle(plat::BrushStyle::Solid);
        canvas_.setBrushColour(fillColour(part));
        canvas_.setPen(pen);
        platPoints(a_, drawers_.ring);
        return canvas_.filledRingOutlined(drawers_.ring);
    }

    // Opaque and solid: one polygon call with a clear pen, in the tint-faded colour.
    void solidFill(const TFillData& part) {
        plat::Pen pen = canvas_.pen();
        canvas_.setPen(plat::clearPen());
        canvas_.setBrushStyle(plat::BrushStyle::Solid);
        canvas_.setBrushColour(fillColour(part));
        plain(false);
        pen.style = plat::PenStyle::Solid;
        canvas_.setPen(pen);
    }

    // With the canvas's pen and brush: the ghost form tints the inside half toward the brush
    // colour and traces the rings; the normal form fills them.
    void plain(bool ghostForm) {
        try {
            if (ghostForm) {
                if (clipInside()) {
                    if (dc_.selected) selection();
                    dc_.blend->Tint(canvas_, view_.xyBox, canvas_.brushColour(), 50);
                }
                restoreClip();
                traceRings(canvas_, a_, polys_);
            } else {
                Tos::polygon(canvas_, platPoints(a_), polys_);
                if (dc_.selected && clipInside()) selection();
                if (dc_.selected) restoreClip();
            }
        } catch (const std::exception& e) {
            restoreClip();
            const std::string what = numbersText("Tstyleman.polygon", {double(a_.size()), double(polys_.size())});
            dc_.failures->failed(what, e.what());
        }
    }

    // The outline draws without the selection, which the fill has shown.
    void outline() {
        TdrawContext unselected = dc_;
        unselected.selected = false;
        const auto ring = [&](const Tpoints& points) {
            try {
                styledObjects::polyline(unselected, drawers_, style_, view_, points, true);
            } catch (const std::exception& e) {
                log(std::string("Tstyleman.polygon outline: ") + e.what());
            }
        };
        if (polys_.size() > 1)
            forEachRing(a_, polys_, 2, ring);
        else
            ring(a_);
    }

    const TdrawContext& dc_;
    TobjectDrawers& drawers_;
    Tstyledef& style_;
    Tview& view_;
    plat::Canvas& canvas_;
    const Tpoints& a_;
    const TiList& polys_;
};

// The vertex display of editing: a blue dotted line and a red 3 x 3 square on every vertex.
void editedVertices(plat::Canvas& canvas, const Tpoints& a) {
    canvas.setPen(Tos::dottedpen(kBlue));
    canvas.polyline(platPoints(a));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kRed);
    for (const TPoint& p : a) canvas.fillRect({p.x - 1, p.y - 1, p.x + 2, p.y + 2});
}

// The point one pixel from p toward q; none when they coincide.
std::optional<xyrec> stepToward(const TPoint& p, const TPoint& q) {
    const double d = std::hypot(double(q.x - p.x), double(q.y - p.y));
    if (d == 0) return std::nullopt;
    return xyrec{p.x + (q.x - p.x) / d, p.y + (q.y - p.y) / d};
}

// The unit direction of travel at vertex n: along the first or last segment at the ends of
// an open line, else the bisector of the corner's tangents; none where it cannot be found
// and at the first vertex of a closed line (its last vertex carries the tick).
std::optional<xyrec> directionAt(const Tpoints& a, std::size_t n, bool closed) {
    const std::size_t last = a.size() - 1;
    const auto at = [&a](std::size_t k) { return xyrec{double(a[k].x), double(a[k].y)}; };
    std::optional<xyrec> ahead, behind;
    if (n == 0) {
        if (closed) return std::nullopt;
        ahead = at(1), behind = at(0);
    } else if (n == last && !closed) {
        ahead = at(n), behind = at(n - 1);
    } else {
        ahead = stepToward(a[n], n == last ? a[1] : a[n + 1]);
        behind = stepToward(a[n], a[n - 1]);
    }
    if (!ahead || !behind) return std::nullopt;
    const double dx = ahead->x - behind->x, dy = ahead->y - behind->y, d = std::hypot(dx, dy);
    if (d == 0) return std::nullopt;
    return xyrec{dx / d, dy / d};
}

// A blue tick 6 pixels long at every vertex with a direction, right of the travel.
void directionTicks(plat::Canvas& canvas, const Tpoints& a, bool closed) {
    canvas.setPen(plat::solidPen(kBlue));
    for (std::size_t n = 0; n < a.size(); ++n) {
        const std::optional<xyrec> d = directionAt(a, n, closed);
        if (!d) continue;
        const TPoint& p = a[n];
        canvas.polyline({{p.x, p.y}, {roundEven(p.x - 6 * d->y), roundEven(p.y + 6 * d->x)}});
    }
}

// A symbol that the plotter can measure: elements, or a font, bitmap or split-circle symbol.
bool measurable(const TSymbolData* part) {
    if (!part) return false;
    const Tsymbol& s = part->symb;
    return s.getcount() > 0 || s.uid == Tsymbol::kFontSymbol || s.uid == Tsymbol::kBitmapSymbol ||
           s.uid == Tsymbol::kSplitCircle;
}

}  // namespace

TobjectDrawers::TobjectDrawers(const TdrawContext& dc) : fill(dc), line(dc), symbol(dc), caption(dc) {
    text.isTextObject = true;
}

bool styledObjects::polygon(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view,
                            const Tpoints& a, const TiList& polys) {
    if (!view.canvas) return false;
    if (a.size() <= 3) {
        if (!a.empty()) view.canvas->setPixel(a[0].x, a[0].y, 0);
        return false;
    }
    PolygonDraw draw(dc, drawers, style, view, a, polys);
    if (!dc.ghost) return draw.styled();
    draw.ghost();
    return false;
}

void styledObjects::polyline(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view,
                             const Tpoints& a, bool closed) {
    if (a.size() < 2 || !view.canvas) return;
    plat::Canvas& canvas = *view.canvas;
    if (dc.ghost) {
        canvas.setPen(Tos::dottedpen(dc.ghostColour));
        canvas.polyline(platPoints(a));
        return;
    }
    if (dc.editingVertices) {
        editedVertices(canvas, a);
        return;
    }
    if (dc.selected) {
        canvas.setPen(selectionPen());
        canvas.polyline(platPoints(a));
    }
    try {
        drawers.line.load(dc, &style);
        drawers.line.Draw(dc, canvas, a, closed);
    } catch (const std::exception& e) {
        // The line is left as far as it got; the outline and ticks still follow.
        log(std::string("Tstyleman.polyline: ") + e.what());
    }
    if (dc.showVertices == 3) directionTicks(canvas, a, closed);
}

bool styledObjects::point(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef* style, Tview& view, int x,
                          int y) {
    bool result = true;
    char step = 'a';
    try {
        TsymbolDraw& drawer = drawers.symbol;
        // Without a style the default style's symbol, sized for this view.
        drawer.load(dc, (style ? *style : dc.styles->defStyleDef()).Symbol.get());
        step = 'b';
        if (style) result = measurable(style->Symbol.get());
        step = 'c';
        if (!view.canvas) return result;
        if (dc.selected) {
            view.canvas->setPen(selectionPen());
            view.canvas->ellipse({x - 10, y - 10, x + 10, y + 10});
        }
        step = 'd';
        drawer.Draw(dc, *view.canvas, x, y);
        step = 'e';
    } catch (const std::exception& e) {
        dc.failures->failed(std::string("Tstyleman.Point: ") + step, e.what());
    }
    return result;
}

bool styledObjects::pointRun(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef* style, Tview& view) {
    if (!view.canvas || dc.selected) return false;
    try {
        drawers.symbol.load(dc, (style ? *style : dc.styles->defStyleDef()).Symbol.get());
        return drawers.symbol.beginDiscs(dc, *view.canvas);
    } catch (const std::exception&) {
        return false;  // point() meets the failure again and reports it
    }
}

void styledObjects::textObject(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view,
                               const Tpoints& a, int TextHeight, int hJustify, int Vjustify, double rotation,
                               const std::string& value, double maxgap, const Txyvalues& original) {
    TtextDraw& drawer = drawers.text;
    drawer.load(dc, style.Text.get());
    if (dc.ghost) drawer.colour = dc.ghostColour;
    drawer.selected = dc.selected;
    drawer.list = nullptr;
    drawer.Draw(dc, view.canvas, a, TextHeight, hJustify, Vjustify, rotation, value, &view, &view.box, maxgap,
                original, false);
    drawer.selected = false;
}

void styledObjects::textObject(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, int x,
                               int y, int TextHeight, const std::string& value) {
    TtextDraw& drawer = drawers.text;
    if (style.Text) drawer.load(dc, style.Text.get());
    if (dc.ghost) drawer.colour = dc.ghostColour;
    drawer.Draw(dc, view.canvas, {{x, y}}, TextHeight, 0, 0, 0, value, &view, &view.box, 0, {}, false);
}

// --- the style manager's calls: one context of its members per call ---

void TstyleMan::Polygon(Tview& view, const Tpoints& a, const TiList& polys) {
    ppmm = view.fppmm;
    viewBox = view.box;
    if (styledObjects::polygon(drawContext(&view), objectDrawers(), styleDef(), view, a, polys)) selected = false;
}

void TstyleMan::Polyline(Tview& view, const Tpoints& a, const TiList& polys) {
    if (polys.size() <= 1) {
        Polyline(view, a, false);
        return;
    }
    forEachRing(a, polys, 2, [&](const Tpoints& ring) { Polyline(view, ring, false); });
}

void TstyleMan::Polyline(Tview& view, const Tpoints& a, bool closed) {
    if (a.size() < 2 || !view.canvas) return;
    viewBox = view.box;
    if (!ghost && !selectedShowVertices) ppmm = view.fppmm;
    styledObjects::polyline(drawContext(&view), objectDrawers(), styleDef(), view, a, closed);
}

bool TstyleMan::Point(Tview& view, int x, int y) {
    ppmm = view.fppmm;
    return styledObjects::point(drawContext(&view), objectDrawers(), fstyleDef, view, x, y);
}

void TstyleMan::TextObject(Tview& view, const Tpoints& a, int TextHeight, int hJustify, int Vjustify,
                           double rotation, const std::string& value, double maxgap, const Txyvalues& original) {
    ppmm = view.fppmm;
    styledObjects::textObject(drawContext(&view), objectDrawers(), styleDef(), view, a, TextHeight, hJustify, Vjustify,
                              rotation, value, maxgap, original);
}

void TstyleMan::TextObject(Tview& view, int x, int y, int TextHeight, const std::string& value) {
    ppmm = view.fppmm;
    viewBox = view.box;
    styledObjects::textObject(drawContext(&view), objectDrawers(), styleDef(), view, x, y, TextHeight, value);
}
