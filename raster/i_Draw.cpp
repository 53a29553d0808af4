// The full draw of TdrawFile: the pass, the visibility tests, the style resolved once per run
// of objects of one style, objects drawn by type with their marks, and the captions queued
// and drawn last.
#include "raster/i_Draw.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/i_style_captions.h"
#include "style/i_style_frame.h"
#include "style/i_style_objects.h"
#include "style/i_style_parts.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_styleband.h"

namespace {

// Colours hold red in the lowest byte and blue in the third.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr int kPoint = 1, kLine = 2, kPolygon = 6, kText = 20;

bool linework(int obType) { return obType == kLine || obType == kPolygon; }

// Inserts the number in the ascending list unless it holds it.
void addDistinct(TiList& list, int value) {
    const auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value) list.insert(at, value);
}

void filledSquare(plat::Canvas& canvas, TColor colour, const plat::Rect& box) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    canvas.fillRect(box);
}

// Resolving a style builds its symbols through the style manager's shared symbol: drawers
// on several threads resolve one at a time.
std::mutex resolving;

// An angle that is not finite counts as 0, so it takes the unrotated path in EndDraw instead of
// passing a NaN on to the drawing.
double radians(double degrees) { return std::isfinite(degrees) ? degrees * std::numbers::pi / 180 : 0; }

// The objects of a large layer lie far apart: those a few places on are asked for ahead,
// where the draw first reads them.
constexpr int kFetchedAhead = 8;
// These are hints to the processor only: they change no result, and an empty slot in the array is
// passed over.
void prefetch(const Tgob* ob) {
    if (!ob) return;
    __builtin_prefetch(&ob->state);
    __builtin_prefetch(&ob->styleNumber);
    __builtin_prefetch(&ob->x1);
    __builtin_prefetch(&ob->y2);
    __builtin_prefetch(&ob->xy);  // beside the type and the caption
}

}  // namespace

// The sum is in millimetres; ppmm turns it into pixels and mp into world units. One line of a 3 mm
// font under a 4 mm symbol, at ppmm 4 and mp 2, gives (1.7 x 3 + 2) x 4 x 2 = 56.8.
double pointCaptionDrop(int lines, double fontHeightMm, double symbolSizeMm, double ppmm, double mp) {
    return ((0.7 * lines + 1) * fontHeightMm + symbolSizeMm / 2) * ppmm * mp;
}

// A carriage return with a line feed after it is one break, and either alone is one too.
// "a\r\nb\n" therefore counts 3 lines, and an empty caption counts 1.
int captionLines(const std::string& caption) {
    int lines = 1;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r') {
            ++lines;
            if (i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
        } else if (caption[i] == '\n') {
            ++lines;
        }
    }
    return lines;
}

int bandedStyleNumber(int obType, int styleNumber) {
    switch (obType) {
        case kPoint:
        case kLine:
        case kPolygon:
        case kText: return styleBand::inBand(obType, styleNumber);
        default: return styleNumber;
    }
}

// --- the drawer and its pass ---

TdrawFile::TdrawFile() = default;

TdrawFile::~TdrawFile() { clear(); }

void TdrawFile::setStylefile(const std::string& filename) { ssr = std::make_unique<Tstylesetrec>(filename); }

// The count rises with each call, but the index and reason of the first failure are kept, since
// the report names just that one.
void TdrawFile::Tswallowed::note(int index, const std::string& reason) {
    if (count++ > 0) return;
    first = index;
    what = reason;
}

// Call this only from inside a catch block: the bare throw raises the exception being handled
// again to read its text, and with none in flight it would end the program. Exceptions not derived
// from std::exception leave the given word as the reason.
void TdrawFile::swallowed(int index, const char* what) {
    std::string reason = what;
    try {
        throw;
    } catch (const std::exception& e) {
        reason += std::string(": ") + e.what();
    } catch (...) {
    }
    swallowed_.note(index, reason);
}

void TdrawFile::reportSwallowed() {
    if (swallowed_.count == 0) return;
    // The tally is copied and emptied before the report goes out, so the same failures are not
    // reported again by a later call.
    const Tswallowed found = swallowed_;
    swallowed_ = {};
    reportError(std::to_string(found.count) + (found.count == 1 ? " object" : " objects") +
                " could not be drawn; the first is object " + std::to_string(found.first) + " (" + found.what + ")");
}

// The counts and style lists run over all the Draw calls of one pass, because this is called when
// a pass starts and not by Draw. The queued captions dropped here hold pointers to objects.
void TdrawFile::clear() {
    captions.clear();
    polycnt = linecnt = pointcnt = textcnt = 0;
    polyStyles.clear();
    lineStyles.clear();
    PointStyles.clear();
    TextStyles.clear();
}

// This form publishes: useStyle passes the style in force to the style manager as well. The form
// taking a context leaves the manager's current style alone.
void TdrawFile::startDraw(Tview& on) { startPass(on, styleman->drawContext(&on), true); }

void TdrawFile::startDraw(Tview& on, const TdrawContext& dc) { startPass(on, dc, false); }

void TdrawFile::startPass(Tview& on, TdrawContext dc, bool publish) {
    reportSwallowed();  // of a pass that was not ended
    view = &on;
    clear();
    // The context has to be complete before this point, since the drawers are built from it.
    dc_ = contextOn(on, dc);
    drawers_ = std::make_unique<TobjectDrawers>(dc_);
    failures_.begin();
    publish_ = publish;
    current_ = nullptr;
}

// Works on its own copy of the context. A view whose ppmm or mp is zero or negative leaves the
// scale that was passed in. The blend and failure pointers lead to members of this drawer, so the
// context must not outlive it.
TdrawContext TdrawFile::contextOn(Tview& on, TdrawContext dc) {
    dc.view = &on;
    if (on.ppmm() > 0) dc.scale.ppmm = on.ppmm();
    if (on.mp() > 0) dc.scale.mp = on.mp();
    dc.viewBox = on.box;
    dc.clip = nullptr;
    dc.selected = dc.editingVertices = false;
    dc.showVertices = dc.roadPass = 0;
    dc.blend = &blend_;
    dc.failures = &failures_;
    return dc;
}

// --- the full draw ---

void TdrawFile::Draw(TgobArray& g) { Draw(g, ssr.get()); }

// Does nothing until startDraw has set a view. The remembered style is forgotten first, because
// the style set may differ from that of the previous call and the same number could then mean
// another style.
void TdrawFile::Draw(TgobArray& g, Tstylesetrec* set) {
    if (!view) return;
    pendingCanvas = view->canvas;
    resolved_ = false;
    lastStyle_ = -1;
    useStyle(nullptr);
    // A view without a canvas or a scale shows nothing; the objects count all the same.
    const bool drawable = view->canvas && view->mp() > 0;
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    view->bounds(vx1, vy1, vx2, vy2);
    for (int k = 0; k < g.getcount(); ++k) {
        if (k + kFetchedAhead < g.getcount()) prefetch(g.getItem(k + kFetchedAhead));
        Tgob* ob = g.getItem(k);
        if (!ob || !passesState(*ob)) continue;
        count(*ob);
        // The box test is written as a negated "overlaps", so a box holding a NaN fails it and is
        // skipped. Boxes that only touch the view's edge still pass.
        if (!drawable || !(ob->x1 <= vx2 && ob->x2 >= vx1 && ob->y1 <= vy2 && ob->y2 >= vy1)) continue;
        if (!handedOver(*ob, k)) continue;
        drawObject(*ob, set);
    }
    endPointRun();
}

// Objects in state 2 or -1 are neither counted nor drawn; with selectedOnly set, just those in
// state 3 remain.
bool TdrawFile::passesState(const Tgob& ob) const {
    if (ob.state == 2 || ob.state == -1) return false;
    return !selectedOnly || ob.state == 3;
}

void TdrawFile::count(const Tgob& ob) {
    switch (ob.obType()) {
        case kPoint: ++pointcnt, addDistinct(PointStyles, ob.styleNumber); break;
        case kLine: ++linecnt, addDistinct(lineStyles, ob.styleNumber); break;
        case kPolygon: ++polycnt, addDistinct(polyStyles, ob.styleNumber); break;
        case kText: ++textcnt, addDistinct(TextStyles, ob.styleNumber); break;
        default: break;
    }
}

// The vertices are copied to pendingXY before the callback runs, so the callback can change what
// is drawn without touching the object. The point run is closed first because the callback may
// draw on the canvas itself. Setting pendingVisible to false there drops the object.
bool TdrawFile::handedOver(Tgob& ob, int index) {
    if (highlightVertices && linework(ob.obType())) pendingXY = TpolyXyValues(ob.xy);
    if (!onObject) return true;
    endPointRun();
    pendingVisible = true;
    pendingOb = &ob;
    ob.index = std::uint32_t(index);
    onObject(&ob);
    return pendingVisible;
}

void TdrawFile::drawObject(Tgob& ob, Tstylesetrec* set) {
    const int type = ob.obType();
    // Lines and polygons are projected here into a_, all parts end to end, with the vertex count
    // of each part in polys_. Points and text project their own coordinates later.
    const bool pixels = linework(type) && view->screenXY(highlightVertices ? pendingXY : ob.xy, a_, polys_);
    pendingstyle = ob.styleNumber;
    pendingcaption = ob.caption();
    if (type != kPoint || onStyle || styleOf) endPointRun();
    if (onStyle) onStyle(&ob);
    // A style from styleOf goes before the style set, and without either the default applies. In
    // that last case useStyle is called only if a style is still in force, as calling it for each
    // point would break up the run.
    if (Tstyledef* own = styleOf ? styleOf(ob) : nullptr) {
        useStyle(own);
        resolved_ = false;  // the next object resolves its own again
    } else if (set) {
        resolve(*set, type);
    } else if (current_) {
        useStyle(nullptr);
    }
    // The caption is queued after the style is settled, because labelPoint reads font and symbol
    // sizes from the style in force.
    if (withCaptions && !pendingcaption.empty()) queueCaption(ob);
    switch (type) {
        case kPoint: drawPoint(ob); break;
        case kLine:
            if (pixels) drawLine();
            break;
        case kPolygon:
            if (pixels) drawPolygon(ob);
            break;
        case kText: drawText(ob, *view, dc_, *drawers_); break;
        default: break;
    }
}

void TdrawFile::resolve(Tstylesetrec& set, int obType) {
    // Numbers of any band that come to the same style number are one style.
    const int number = bandedStyleNumber(obType, pendingstyle);
    // Returning early also leaves an open point run alone, so neighbouring points of one style
    // stay in one run. The type is compared as well as the number.
    if (resolved_ && number == lastStyle_ && obType == lastType_) return;
    resolved_ = true;
    lastStyle_ = number;
    lastType_ = obType;
    {
        const std::lock_guard<std::mutex> one(resolving);
        dc_.styles->quickGetStyle(set, number, fsd);
    }
    useStyle(&fsd);
}

void TdrawFile::useStyle(Tstyledef* style) {
    current_ = style;
    endPointRun();
    // Whether sizes are measured on the ground belongs to the style, so the scale has to follow at
    // each change, including the change back to the default.
    dc_.scale.onGround = drawnStyle().sizeOnTheGround;
    if (publish_) styleman->setStyleDef(style);
}

// The default comes from the context's own styles where it has them, and from the style manager
// otherwise.
Tstyledef& TdrawFile::drawnStyle() {
    if (current_) return *current_;
    return dc_.styles ? dc_.styles->defStyleDef() : styleman->defStyleDef();
}

void TdrawFile::drawPoint(Tgob& ob) {
    int x = 0, y = 0;
    // Pixels this far out are held to the range of numbers and show nothing.
    constexpr int kFar = 1 << 24;
    // A point that cannot be projected is left out too.
    if (!view->screenXY(ob.xy, x, y) || std::abs(x) > kFar || std::abs(y) > kFar) return;
    plat::Canvas& canvas = *view->canvas;
    if (directColour) {
        if (nearBox(view->box, {x, y})) directCircle(canvas, x, y);
    } else if (onPoint) {
        pendingX = x;
        pendingY = y;
        onPoint(canvas);
    } else if (laidInRun()) {
        drawers_->symbol.layDisc(x, y);
    } else {
        styledObjects::point(dc_, *drawers_, current_, *view, x, y);
    }
}

// Closes the run, if discs were being laid, and makes the next point ask again. It has to come
// before a change of style and before objects of another type are drawn.
void TdrawFile::endPointRun() {
    if (pointRun_ == TpointRun::laid) drawers_->symbol.endDiscs();
    pointRun_ = TpointRun::unasked;
}

// The question is put once per run and the answer holds until endPointRun: either the points are
// laid as discs, or they are drawn singly by styledObjects::point.
bool TdrawFile::laidInRun() {
    if (pointRun_ == TpointRun::unasked)
        pointRun_ = styledObjects::pointRun(dc_, *drawers_, current_, *view) ? TpointRun::laid : TpointRun::drawn;
    return pointRun_ == TpointRun::laid;
}

void TdrawFile::directCircle(plat::Canvas& canvas, int x, int y) {
    canvas.setPen(plat::solidPen(pencolour));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(brushcolour);
    circle(canvas, x, y);
}

void TdrawFile::circle(plat::Canvas& canvas, int x, int y) {
    constexpr int kRadius = 4;
    plat::Canvas::DirectPixels pixels;
    // The kept circle is laid straight into the pixels when it can be taken and the canvas gives
    // access to them; otherwise an ellipse over the same radius is drawn.
    if (circle_.take(canvas, kRadius) && canvas.directPixels(pixels))
        circle_.lay(pixels, x, y);
    else
        canvas.ellipse({x - kRadius, y - kRadius, x + kRadius, y + kRadius});
}

void TdrawFile::drawLine() {
    plat::Canvas& canvas = *view->canvas;
    if (directColour) {
        canvas.setPen(plat::solidPen(pencolour));
        platPoints(a_, points_);
        stroker_.polyPolyline(canvas, points_, polys_);
    } else if (polys_.size() <= 1) {
        styledObjects::polyline(dc_, *drawers_, drawnStyle(), *view, a_, false);
    } else {
        std::size_t start = 0;
        // Parts are cut out of a_ by their counts: with polys_ {3, 2} the first line takes
        // vertices 0 to 2 and the second 3 and 4. Each is drawn by itself, so no stroke joins
        // them.
        for (const int n : polys_) {
            const auto from = a_.begin() + std::ptrdiff_t(start);
            styledObjects::polyline(dc_, *drawers_, drawnStyle(), *view, Tpoints(from, from + n), false);
            start += std::size_t(n);
        }
    }
    highlights();
}

void TdrawFile::drawPolygon(const Tgob& ob) {
    plat::Canvas& canvas = *view->canvas;
    try {
        if (directColour) {
            platPoints(a_, points_);
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setBrushColour(selectColour >= 0 && ob.state == 3 ? selectColour : brushcolour);
            canvas.setPen(plat::solidPen(pencolour));
            Tos::polygon(canvas, points_, polys_);
        } else {
            styledObjects::polygon(dc_, *drawers_, drawnStyle(), *view, a_, polys_);
        }
    } catch (...) {
        // A polygon that throws is noted and the pass goes on with the next object; its vertex
        // marks are still drawn below.
        swallowed(int(ob.index), "polygon");
    }
    highlights();
}

void TdrawFile::drawText(const Tgob& ob, Tview& on, const TdrawContext& dc, TobjectDrawers& drawers) {
    if (ob.xy.empty() || ob.xy[0].empty() || !(on.mp() > 0)) return;
    // The height goes from world units to pixels: 10 at mp 0.5 becomes 20. The negated test below
    // turns away NaN as well as huge values, which would not be fit to round to an integer.
    const double height = ob.textheight() / on.mp();
    if (!(std::fabs(height) < 1e6)) return;
    Tpoints at;
    for (const xyrec& p : ob.xy[0]) {
        TPoint pixel;
        on.screenXY(p.x, p.y, pixel.x, pixel.y);
        at.push_back(pixel);
    }
    styledObjects::textObject(dc, drawers, drawnStyle(), on, at, roundEven(height), ob.hjustify(), ob.vjustify(),
                              radians(ob.textrotation()), ob.caption(), 0, ob.xy[0]);
}

// The margin of 8 pixels exceeds the reach of the circle and the squares, so a mark centred just
// outside the view but overlapping its edge is still drawn.
bool TdrawFile::nearBox(const plat::Rect& box, const TPoint& p) {
    constexpr int kMargin = 8;
    return p.x > box.left - kMargin && p.x < box.right + kMargin && p.y > box.top - kMargin &&
           p.y < box.bottom + kMargin;
}

// Relies on a_ and polys_ still holding the object drawn just before.
void TdrawFile::highlights() {
    plat::Canvas& canvas = *view->canvas;
    const plat::Rect& box = view->box;
    if (highlightVertices)
        for (const TPoint& p : a_)
            if (nearBox(box, p)) filledSquare(canvas, kRed, {p.x - 1, p.y - 1, p.x + 1, p.y + 1});
    if (!highlightEnds) return;
    std::size_t start = 0;
    for (const int n : polys_) {
        // An empty part has no ends, and without this test the last index would fall before its
        // start. For polys_ {3, 2} the marks go to vertices 0, 2, 3 and 4.
        if (n > 0) {
            for (const TPoint& p : {a_[start], a_[start + std::size_t(n) - 1]})
                if (nearBox(box, p)) filledSquare(canvas, kBlue, {p.x - 2, p.y - 2, p.x + 2, p.y + 2});
        }
        start += std::size_t(n);
    }
}

// --- captions ---

void TdrawFile::queueCaption(Tgob& ob) {
    double x = 0, y = 0;
    if (!labelPoint(ob, x, y)) return;
    // The queue keeps the object's address, so the object must stay alive until EndDraw has read
    // its label rotation.
    captions.push_back({pendingcaption, {x, y, pendingstyle, &ob}});
}

bool TdrawFile::labelPoint(Tgob& ob, double& x, double& y) {
    const bool parts = !ob.xy.empty() && !ob.xy[0].empty();
    // The seed is worked out once and stored on the object: the first vertex, the middle of a
    // line's first part, or a point found for the polygon. The label offset and the drop are added
    // afterwards and not stored, since the drop changes with the scale. A polygon without a seed
    // point gets no caption.
    if (!ob.hasSeed() && parts) {
        double dx = 0, dy = 0;
        switch (ob.obType()) {
            case kPoint:
            case kText: x = ob.xy[0][0].x, y = ob.xy[0][0].y; break;
            case kLine: lines_.LinePercentPoint(x, y, dx, dy, ob.xy[0], 50); break;
            case kPolygon:
                if (!lines_.seedPoint(x, y, ob.xy)) return false;
                break;
            default: return false;
        }
        ob.setSeed(x, y);
    }
    if (!ob.hasSeed()) return false;
    x = ob.seedx() + ob.labelx();
    y = ob.seedy() + ob.labely();
    const Tstyledef& style = drawnStyle();
    const TcaptionData* cap = style.cap.get();
    const double font = cap && cap->font ? cap->font->height : dc_.styles->defFont().height;
    const int lines = captionLines(pendingcaption);
    // A point's caption moves down past half its symbol. Other objects move only when their
    // caption has a symbol of its own, and then by the text height alone.
    if (ob.obType() == kPoint) {
        const double symbol = style.Symbol ? style.Symbol->size : dc_.styles->defSymbol().size;
        y -= pointCaptionDrop(lines, font, symbol, dc_.scale.ppmm, view->mp());
    } else if (cap && cap->symbol && !cap->symbol->symbolType.empty() && cap->symbol->symbolType != "none") {
        y -= pointCaptionDrop(lines, font, 0, dc_.scale.ppmm, view->mp());
    }
    return std::isfinite(x) && std::isfinite(y);
}

void TdrawFile::EndDraw() {
    if (view && view->canvas && view->mp() > 0) {
        Tstyledef& style = publish_ ? styleman->styleDef() : drawnStyle();
        for (const Tqueued& q : captions) {
            int x = 0, y = 0;
            // Captions were queued in world units, so they are turned into pixels only here.
            view->screenXY(q.cap.x, q.cap.y, x, y);
            const double rotation = q.cap.g ? radians(q.cap.g->labelRotation()) : 0;
            if (rotation != 0) {
                styledCaptions::draw(dc_, drawers_->caption, style, *view, x, y, -1000, 0, rotation, q.text);
                continue;
            }
            try {
                styledCaptions::draw(dc_, drawers_->caption, style, *view, x, y, -1000, 0, 0, q.text);
            } catch (...) {
                // The index -1 stands for a caption that has no object.
                swallowed(q.cap.g ? int(q.cap.g->index) : -1, "caption");
            }
        }
    }
    // Reached without a canvas too, so failures noted during the pass are still reported.
    reportSwallowed();
}
