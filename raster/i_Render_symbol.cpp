/*
 * Draws a style set's symbol on a canvas, choosing the way by its uid. Control runs from
 * PlotSymbol or plotSender through plot to plotVector, which tries a sprite first and otherwise
 * draws element by element through drawVector, doDraw and drawCopy. A nested symbol goes to a
 * child renderer that shares its parent's root and name chain, so failures gather in one place and
 * a loop of names is found at the level where it closes. Public entries open a Tdraw, and the
 * outermost one to close reports the failures.
 */
#include "raster/i_Render_symbol.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "controls/i_wordwrap.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Draw_stamp.h"
#include "raster/i_Render_symbol_sprite.h"
#include "raster/i_Render_symbol_util.h"
#include "style/i_draw_failures.h"
#include "style/i_style.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"
#include "style/i_symboldraw.h"

using namespace symbolRendering;

// Counts the draws open on the root renderer; the outermost one reports their failures.
class TsymbolRender::Tdraw {
public:
    // The count is kept on the root, so draws opened by a child renderer count as inner ones. The
    // sink of an inner draw goes unused, because closing it leaves the count above 0.
    Tdraw(TsymbolRender& r, TdrawFailures* sink = nullptr) : root_(*r.root_), sink_(sink) { ++root_.drawing_; }
    ~Tdraw() {
        if (--root_.drawing_ == 0) root_.reportFailures(sink_);
    }
    Tdraw(const Tdraw&) = delete;
    Tdraw& operator=(const Tdraw&) = delete;

private:
    TsymbolRender& root_;
    TdrawFailures* sink_;
};

TsymbolRender::TsymbolRender() : TsymbolRender(std::make_unique<Ttrans>()) {}

TsymbolRender::TsymbolRender(Ttrans& transform)
    : trans(transform), ww_(std::make_unique<TwordWrapLite>()), tempbm_(std::make_unique<plat::Bitmap>(100, 100)) {
    chain_ = &ownChain_;
}

// The reference trans is bound to *own before the pointer moves into ownTrans_; the move leaves
// the object where it is, so trans stays valid.
TsymbolRender::TsymbolRender(std::unique_ptr<Ttrans> own) : TsymbolRender(*own) { ownTrans_ = std::move(own); }

TsymbolRender::~TsymbolRender() = default;

// --- symbols ---

void TsymbolRender::PlotSymbol(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                               TColor colour) {
    Tdraw draw(*this);
    plot(canvas, symbol, xi, yi, size, rotation, colour, styleman->ghost);
}

void TsymbolRender::PlotSymbol(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int xi, int yi,
                               double size, double rotation, TColor colour) {
    Tsymbol* found = nullptr;
    if (!styleman->getSymbol(ssr, name, found) || !found) return;
    PlotSymbol(canvas, held(*found), xi, yi, size, rotation, colour);
}

// The one copy in held_ is refilled at each call, so the returned reference is good only until the
// next one.
Tsymbol& TsymbolRender::held(const Tsymbol& found) {
    if (!held_) held_ = std::make_unique<Tsymbol>();
    copySymbol(found, *held_);
    return *held_;
}

// Unlike PlotSymbol it takes ghost from the sender and sends the failures to the sender's sink.
// The null test comes first, so an empty sender opens no draw.
void TsymbolRender::plotSender(TsymbolDraw& sender) {
    if (!sender.canvas || !sender.symb) return;
    Tdraw draw(*this, sender.failures);
    plot(*sender.canvas, *sender.symb, sender.xi, sender.yi, sender.size, sender.rotation, sender.colour,
         sender.ghost);
}

void TsymbolRender::plot(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                         TColor colour, bool ghost) {
    if (!drawableSize(size) || !std::isfinite(rotation)) return;
    // A negative colour means the symbol has none of its own. Ghosting comes last and so wins over
    // both colours.
    TColor c = symbol.colour >= 0 ? symbol.colour : colour;
    if (ghost) c = kSilver;
    switch (symbol.uid) {
    case Tsymbol::kFontSymbol:
        return FontDraw(canvas, symbol.fontname, symbol.ch, symbol.bold, symbol.italic, xi, yi, size, rotation, c);
    case Tsymbol::kBitmapSymbol:
        return BitmapDraw(canvas, symbol.bm, xi, yi, size, rotation, c, symbol.transparent);
    case Tsymbol::kSplitCircle:
        // A split circle holds its two texts in fontname and ch; colour and rotation are not
        // passed on.
        return SplitCircleDraw(canvas, symbol.fontname, symbol.ch, xi, yi, size);
    default:
        return plotVector(canvas, symbol, xi, yi, size, rotation, c);
    }
}

void TsymbolRender::plotVector(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                               TColor colour) {
    // An empty name is not looked up: unnamed symbols also put their empty name on the chain and
    // would otherwise seem to nest themselves.
    if (!symbol.fname.empty() && std::find(chain_->begin(), chain_->end(), symbol.fname) != chain_->end())
        return failed("the symbol \"" + symbol.fname + "\" nests itself");
    if (sprites && stamped(canvas, symbol, xi, yi, size, rotation, colour)) return;
    drawVector(canvas, symbol, xi, yi, size, rotation, colour);
}

bool TsymbolRender::stamped(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                            TColor colour) {
    for (auto& element : symbol.elements) element->repeats = std::clamp(element->repeats, 1, kMaxRepeats);
    if (!sprites_) sprites_ = std::make_unique<TsymbolSprites>();
    // The sprite is drawn by the path it stands for; its failures are not this draw's. The
    // drawer holds two references, kept in the function without allocating.
    const struct {
        Tsymbol& symbol;
        double size, rotation;
        TColor colour;
    } placed{symbol, size, rotation, colour};
    const auto draw = [this, &placed](plat::Canvas& on, int x, int y) {
        // The root's failures are saved and put back, so making the sprite leaves them as they
        // were. The result tells the sprite maker whether the drawing added one.
        const Tfailures before = root_->failures_;
        drawVector(on, placed.symbol, x, y, placed.size, placed.rotation, placed.colour);
        const bool clean = root_->failures_.count == before.count;
        root_->failures_ = before;
        return clean;
    };
    if (!sprites_->plot(canvas, symbol, colour, preview, xi, yi, size, rotation, draw)) return false;
    trans.lastx = trans.lasty = 0;
    return true;
}

// Placing and anchor are two transforms, the anchor inside the placing one and so in symbol units.
// At size 21 the scale is 0.1, and an anchor of 50 moves the symbol 5 pixels.
void TsymbolRender::drawVector(plat::Canvas& canvas, Tsymbol& symbol, int xi, int yi, double size, double rotation,
                               TColor colour) {
    Tpushed placed(trans);
    place(canvas, xi, yi, rotation, size / 210);
    placed.pushed();
    Tpushed anchored(trans);
    if (symbol.anchorx != 0 || symbol.anchory != 0) {
        trans.move(canvas, symbol.anchorx, symbol.anchory, 0, 1, 1);
        anchored.pushed();
    }
    if (symbol.elements.empty() && symbol.fname.empty()) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(colour);
        canvas.setPen(plat::solidPen(colour));
        circle(canvas, 0, 0, 100);
        return;
    }
    // The name stands on the chain just while the elements are drawn. doDraw catches what drawing
    // an element throws, so the pop is still reached.
    chain_->push_back(symbol.fname);
    // Indexed: an element drawn may not add or drop elements, but a nested draw may grow the
    // chain, never this list.
    for (std::size_t i = 0; i < symbol.elements.size(); ++i) doDraw(canvas, colour, *symbol.elements[i], true);
    chain_->pop_back();
}

void TsymbolRender::place(plat::Canvas& canvas, double x, double y, double degrees, double scale) {
    double sing = 0, cosg = 1;
    if (degrees != 0) {
        const double radians = degrees * std::numbers::pi / 180;
        sing = std::sin(radians);
        cosg = std::cos(radians);
    }
    trans.move(canvas, x, y, sing, cosg, scale);
}

// Turns the copies evenly round the symbol's origin: with 4 repeats the second is turned by 2 pi /
// 4, a quarter turn. It opens a Tdraw of its own, so a call from outside reports failures too.
void TsymbolRender::doDraw(plat::Canvas& canvas, TColor colour, Telement& element, bool direct) {
    Tdraw draw(*this);
    element.repeats = std::clamp(element.repeats, 1, kMaxRepeats);
    const int copies = element.repeats;
    for (int k = 0; k < copies; ++k) {
        Tpushed turned(trans);
        try {
            if (k > 0) {
                const double a = k * 2 * std::numbers::pi / copies;
                trans.move(canvas, 0, 0, std::sin(a), std::cos(a), 1);
                turned.pushed();
            }
            if (element.obType == Telement::kText) {
                if (!drawText(canvas, element, colour)) return;
            } else {
                drawCopy(canvas, element, colour, direct);
            }
        } catch (const std::exception& e) {
            failed(std::string("an element of type ") + std::to_string(element.obType) + ": " + e.what());
            return;
        } catch (...) {
            failed("an element of type " + std::to_string(element.obType));
            return;
        }
    }
}

void TsymbolRender::drawCopy(plat::Canvas& canvas, Telement& element, TColor colour, bool direct) {
    const TelementColours c = elementColours(element, colour, preview);
    // Pen and brush are set before the switch because the shapes below draw with whatever the
    // canvas holds. Text does not come here: doDraw sends it to drawText.
    setElementPen(canvas, element.size, c.pen);
    canvas.setBrushStyle(element.transparent ? plat::BrushStyle::Clear : plat::BrushStyle::Solid);
    canvas.setBrushColour(c.brush);
    switch (element.obType) {
    case Telement::kLine:
    case Telement::kPolygon:
        return drawPath(canvas, element);
    case Telement::kCircle:
        return circle(canvas, element.cx, -element.cy, element.width / 2);
    case Telement::kRectangle:
        return boxed(canvas, element, [&](const plat::Rect& box) { canvas.rectangle(box); });
    case Telement::kEllipse:
        return boxed(canvas, element, [&](const plat::Rect& box) { ellipse(canvas, box); });
    case Telement::kImage:
        return boxed(canvas, element, [&](const plat::Rect& box) { drawImage(canvas, element, box); });
    case Telement::kSymbol:
        return drawNested(canvas, element, c.nested, direct);
    default:
        return;
    }
}

// Joins the parts so that one call draws them: parts of 3 and 4 points give 7 points and the
// counts 3 and 4.
void TsymbolRender::drawPath(plat::Canvas& canvas, const Telement& element) {
    std::vector<plat::Point> points;
    std::vector<int> counts;
    for (const auto& part : element.xy) {
        if (part.empty()) continue;
        for (const auto& p : part) points.push_back({nearest(p.x), -nearest(p.y)});
        counts.push_back(int(part.size()));
    }
    if (points.empty()) return ellipse(canvas, {-40, -40, 40, 40});
    if (element.obType == Telement::kLine) canvas.polyPolyline(points, counts);
    else canvas.polyPolygon(points, counts);
}

// Turns centre and size into a rectangle with y down: centre (10, 20), width 40 and height 20 give
// left -10, top -30, right 30, bottom -10.
void TsymbolRender::boxed(plat::Canvas& canvas, const Telement& element,
                          const std::function<void(const plat::Rect&)>& draw) {
    const double w = element.width / 2, h = element.height / 2;
    if (element.frotation == 0)
        return draw({nearest(element.cx - w), nearest(-element.cy - h), nearest(element.cx + w),
                     nearest(-element.cy + h)});
    Tpushed turned(trans);
    trans.move(canvas, element.cx, -element.cy, std::sin(element.frotation), std::cos(element.frotation), 1);
    turned.pushed();
    draw({nearest(-w), nearest(-h), nearest(w), nearest(h)});
}

void TsymbolRender::drawNested(plat::Canvas& canvas, const Telement& element, TColor colour, bool direct) {
    // The outermost renderer has depth 0, so children may reach depth 8, and the renderer there
    // refuses a further level.
    if (depth_ >= kMaxNesting) return failed("symbols nest deeper than " + std::to_string(kMaxNesting) + " levels");
    Tstylesetrec* ssr = element.parent ? element.parent->ssr : nullptr;
    Tsymbol* found = nullptr;
    if (!ssr || !styleman->getSymbol(*ssr, element.symbolName, found) || !found) return;
    TsymbolRender& child = childRenderer();
    // The manager's shared symbol is overwritten by the next lookup: the child draws a copy.
    if (!child.nested_) child.nested_ = std::make_unique<Tsymbol>();
    Tsymbol& symbol = *child.nested_;
    copySymbol(*found, symbol);
    symbol.colour = -1;  // takes the nested-symbol colour
    const double size = element.size * 200;
    // Without direct the child does the placing, with the centre rounded to whole units and the
    // angle in degrees. Otherwise this renderer's transform carries the exact centre and turn, and
    // the child plots at the origin.
    if (!direct) {
        child.plot(canvas, symbol, nearest(element.cx), nearest(-element.cy), size,
                   element.frotation * 180 / std::numbers::pi, colour, false);
        return;
    }
    Tpushed turned(trans);
    trans.move(canvas, element.cx, -element.cy, std::sin(element.frotation), std::cos(element.frotation), 1);
    turned.pushed();
    child.plot(canvas, symbol, 0, 0, size, 0, colour, false);
}

void TsymbolRender::circle(plat::Canvas& canvas, double cx, double cy, double r) {
    if (stampedCircle(canvas, cx, cy, r)) return;
    ellipse(canvas, {nearest(cx - r), nearest(cy - r), nearest(cx + r), nearest(cy + r)});
}

bool TsymbolRender::stampedCircle(plat::Canvas& canvas, double cx, double cy, double r) {
    constexpr int kLargestStamp = 32;  // device pixels of radius
    const plat::Transform t = canvas.worldTransform();
    // s is the scale of the transform. It counts as similar when both rows have length s and stand
    // at right angles, within a billionth; only then does a circle stay a circle.
    const double s = std::hypot(t.m11, t.m12);
    const bool similar = s > 0 && std::fabs(t.m11 * t.m21 + t.m12 * t.m22) <= 1e-9 * s * s &&
                         std::fabs(std::hypot(t.m21, t.m22) - s) <= 1e-9 * s;
    if (!similar || t == plat::Transform{}) return false;
    const double x = cx * t.m11 + cy * t.m21 + t.dx, y = cx * t.m12 + cy * t.m22 + t.dy;
    // A radius of 100 at scale 0.1 becomes 10 pixels and can be stamped; at scale 1 it stays 100,
    // over the limit of 32, and is refused.
    const int radius = nearest(r * s);
    if (radius < 1 || radius > kLargestStamp || !(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return false;
    const plat::Pen kept = canvas.pen();
    plat::Pen pen = kept;
    // The stamp is drawn without the transform, so the pen width is scaled here: 20 units at scale
    // 0.1 become 2 pixels. A cosmetic pen keeps its width.
    if (!pen.cosmetic) pen = plat::roundPen(pen.colour, std::max(1, nearest(pen.width * s)));
    if (!stamp_) stamp_ = std::make_unique<TpointStamp>();
    canvas.setWorldTransform({});
    canvas.setPen(pen);
    plat::Canvas::DirectPixels pixels;
    const bool laid = stamp_->take(canvas, radius) && canvas.directPixels(pixels);
    if (laid) stamp_->lay(pixels, nearest(x), nearest(y));
    // Pen and transform are put back whether or not the stamp was laid, since on false circle
    // draws the ellipse with them.
    canvas.setPen(kept);
    canvas.setWorldTransform(t);
    return laid;
}

// The child is made at first use and kept. It must take over this chain, or plotVector in the
// child would not see the names above it.
TsymbolRender& TsymbolRender::childRenderer() {
    if (!child_) {
        child_ = std::make_unique<TsymbolRender>();
        child_->depth_ = depth_ + 1;
        child_->root_ = root_;
        child_->chain_ = chain_;
    }
    // Copied at each call, since preview can change between draws while the child stays.
    child_->preview = preview;
    return *child_;
}

// --- failures ---

void TsymbolRender::failed(const std::string& what) {
    Tfailures& f = root_->failures_;
    if (f.count++ == 0) f.first = what;
}

void TsymbolRender::reportFailures(TdrawFailures* sink) {
    if (failures_.count == 0) return;
    // The failures are taken and cleared before they are reported, so that a draw started from the
    // report begins at 0.
    const Tfailures found = failures_;
    failures_ = {};
    const std::string text = std::to_string(found.count) +
                             (found.count == 1 ? " symbol element" : " symbol elements") +
                             " could not be drawn; the first: " + found.first;
    if (sink) sink->failed(text);
    else reportError(text);
}
