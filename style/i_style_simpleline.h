#pragma once
// One pass of a styled line (TSimplelineDraw): a chain of screen pixels stroked solid, as a
// dash pattern (dashes, dots, dash-dot, dash-dot-dot), as a zig-zag or as a row of symbols,
// over an optional back line, opaque or blended into the pixels beneath.
//
// The pattern holds drawn steps at even positions and gaps at odd ones; a drawn step of
// length 0 is a dot. The walk carries the pattern across the vertices of a chain, so a dash
// bends round a corner. Sizes come from the line part's millimetres through the draw context's
// scale when the pass is loaded; loading never changes the part. The calls without a context
// draw with the style manager's (TstyleMan::drawContext).
#include <functional>
#include <memory>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/pen.h"
#include "platform/rect.h"
#include "style/i_style_stroke.h"

struct TdrawContext;
struct TdrawScale;
class TLineData;
namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TSimplelineDraw : public TObject {
public:
    // Cleared in the context, or in the style manager's.
    explicit TSimplelineDraw(const TdrawContext& dc);
    TSimplelineDraw();
    ~TSimplelineDraw() override;

    // The solid default: 0.2 mm black, no back line, no pattern.
    void clear(const TdrawContext& dc);
    void clear();
    // The pass of the line part; none (or a type without pattern) draws nothing.
    void load(const TdrawContext& dc, const TLineData* ld);
    void load(const TLineData* ld);
    // Draws the pass along the chain, by the context's road pass; fewer than 2 points draw
    // nothing.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy);
    // The pen that Draw strokes a chain with, as one polyline and with nothing else, where it
    // does: a solid line with no back line, outside the back pass. False otherwise.
    bool plainPen(const TdrawContext& dc, plat::Pen& pen) const;
    // The same for a pass loaded from ld, or for the cleared pass where ld is none, read from
    // the part without loading one.
    static bool plainPenOf(const TdrawContext& dc, const TLineData* ld, plat::Pen& pen);
    void Draw(plat::Canvas& canvas, const Tpoints& xy);
    // Separate lines of two points each (ends in pairs), as Draw draws each in turn, but
    // with one lending of the canvas's pixels; false, nothing drawn, for a pattern or a back
    // line, or a canvas that lends none.
    bool DrawLines(const TdrawContext& dc, plat::Canvas& canvas, const std::vector<plat::Point>& ends);
    // Draws each chain of a traced outline (device pixels) with Draw.
    void DrawPath(const TdrawContext& dc, plat::Canvas& canvas, const std::vector<Tpoints>& chains);
    void DrawPath(plat::Canvas& canvas, const std::vector<Tpoints>& chains);
    // A polyline of the width whose pixels move tint percent of the way to colour, only
    // inside viewBox, read and written row by row.
    void DrawTranslucentLine(plat::Canvas& canvas, const plat::Rect& viewBox, const Tpoints& xy, int linewidth,
                             TColor colour, int tint);

    // Called for every symbol of a symbol line, in place of the default circle.
    std::function<void(TSimplelineDraw& sender)> onSymbol;
    bool hasSecondSymbol = false;
    bool isSecondSymbol = false;  // set before each onSymbol call
    int symbolorientation = 0;   // 0 upright, 1 and 2 turned with the line, 3 at vertices only
    int symbolx = 0, symboly = 0;
    double symboldx = 0, symboldy = 0;  // unit direction of the symbol's segment

    plat::Canvas* fcanvas = nullptr;  // the canvas of the latest Draw
    double offset = 0;                // zig-zag amplitude, signed
    double patternRepeat = 0;
    Tdlist step;  // the pattern, pixels
    int steps = 0;
    int width = 1;
    double dot = 1, gap = 2, dash = 4, spacing = 0;
    int linetype = 20;
    TColor colour = 0;
    TColor dotcolour = -1;
    TColor backcolour = -1;  // -1: no back line
    int backwidth = 0;
    int backopacity = 100;
    int autocolour = 0;  // for owners: a hatch darkens its fill colour by this percent

private:
    // The state of one walk along one chain.
    struct Walk {
        int i = -1;         // the pattern step that ends at the next boundary
        double r = 0;       // from a segment's start to the next boundary
        int n = 0;          // symbols placed
        int pass = 0;       // 0 dashes, 1 dots of a second colour
        bool hasdots = false;
        bool pathOpen = false;
        // Each step goes to the stroker as it ends rather than all at the walk's end.
        bool streaming = false;
        // Each point of a step goes to the stroker as it is found, without a list
        // (directDashes).
        bool direct = false;
        // The finished steps to stroke, one after the other, then the step being drawn
        // (the path) from pathStart on; pathPoints counts the path's points in either case.
        std::vector<plat::Point> strokes;
        std::size_t pathStart = 0;
        std::size_t pathPoints = 0;
        std::vector<int> counts;
        // Back to the start of a walk of the pass, its lists keeping their room.
        void restart(int passIndex, bool dots);
        void addPoint(const TPoint& p) { strokes.push_back({p.x, p.y}); }
    };

    void setLoaded(const TdrawScale& scale, const TLineData& ld);
    void buildPattern();
    void drawBackLine(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy);
    void walkChain(plat::Canvas& canvas, const Tpoints& xy, Walk& w);
    // The segments of a walk: straight to the stroker point by point (Walk::direct), or one
    // by one by the line type.
    void directDashes(const Tpoints& xy, Walk& w);
    template <bool dotted>
    void directDashes(const Tpoints& xy, Walk& w);
    void otherSteps(plat::Canvas& canvas, const Tpoints& xy, Walk& w);
    void dashSegment(plat::Canvas& canvas, const TPoint& a, const TPoint& b, Walk& w);
    void zigzagSegment(plat::Canvas& canvas, const TPoint& a, const TPoint& b, Walk& w);
    void symbolSegment(const TPoint& a, const TPoint& b, Walk& w);
    void placeSymbol(int x, int y, Walk& w);
    // Ends the path of the walk and strokes it, or keeps it for stroking, when the stroke rule
    // takes it.
    void finishPath(plat::Canvas& canvas, Walk& w);
    // Finishes the path before and opens that of the drawn step starting at p.
    void openPath(plat::Canvas& canvas, Walk& w, const TPoint& p);
    void addPathPoint(Walk& w, const TPoint& p);
    // The stroke rule: whether the path of the drawn step before the gap step is stroked.
    static bool stroked(const Walk& w, int gap) { return !w.hasdots || (gap == 1 && w.pass == 0) || (gap > 1 && w.pass == 1); }
    // The pixel at the end of a drawn step.
    void stepPixel(plat::Canvas& canvas, const TPoint& p, const Walk& w);
    void advance(Walk& w, double& pos) const;

    // The pen of the line's dashes, dots or solid stroke.
    plat::Pen strokePen() const;
    // The chain in device points, for the canvas.
    const std::vector<plat::Point>& devicePoints(const Tpoints& xy);

    std::unique_ptr<plat::Bitmap> mono;  // mask of translucent lines, only ever grown
    // Reused by every Draw, so that drawing many chains allocates nothing new.
    Walk walk_;
    std::vector<plat::Point> points_;
    TlineStroker stroker_;
};
