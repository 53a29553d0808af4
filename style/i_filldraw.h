#pragma once
// The inside of a polygon painted as its fill part says (TfillDraw): a tinted colour at an
// opacity, hatches of up to two line passes, rows of up to two symbols, random dots, a
// second fill over the first and an edge band along the outline, graded or flat.
//
// Draw paints onto a canvas whose clip region the caller has set to the polygon: it covers
// a generous box and lets the clip cut it. For an outside band the caller clips to the
// polygon's complement before DrawPerimeter. With a view the patterns are anchored to a
// grid on the ground, so neighbouring polygons of one style share it. Random placement
// restarts the same sequence on every Draw, so a redraw repeats the same pixels. Loading
// never changes the style's parts. The calls without a context draw with the style
// manager's (TstyleMan::drawContext), through view and with pa and pp.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "style/i_style_random.h"
#include "style/i_style_simpleline.h"
#include "style/i_symboldraw.h"

struct TdrawContext;
class Tblend;
class Tstyledef;
class Tview;
namespace plat {
class Canvas;
}

class TfillDraw : public TObject {
public:
    // Cleared in the context, or in the style manager's, with its hatches and symbols.
    explicit TfillDraw(const TdrawContext& dc);
    TfillDraw();
    ~TfillDraw() override;

    // The manager's default colour and opacity, a solid fill without second fill.
    void clear(const TdrawContext& dc);
    void clear();
    // sd's fill part, or the manager's default fill for none.
    void load(const TdrawContext& dc, Tstyledef* sd);
    void load(Tstyledef* sd);
    // Paints the fill over box, which the caller makes at least as large as the clipped
    // polygon, anchored to the ground of the context's view; with inside (the points of all
    // rings, rings their counts), the base colour fills that polygon with an inside edge band.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, plat::Rect box, const Tpoints* inside = nullptr,
              const TiList* rings = nullptr);
    // Through view, the polygon pa and pp (cleared) for inside and rings.
    void Draw(plat::Canvas& canvas, plat::Rect box);
    // The edge band along the rings of a polygon: a holds all points, polys the count of
    // each ring. Nothing without an edge width.
    void DrawPerimeter(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& a, const TiList& polys,
                       const plat::Rect& xybox);
    void DrawPerimeter(plat::Canvas& canvas, const Tpoints& a, const TiList& polys, const plat::Rect& xybox);
    void DrawPerimeter(plat::Canvas& canvas, const Tpoints& a, const plat::Rect& xybox);
    // Around the rectangle xybox.
    void DrawPerimeter(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& xybox);
    void DrawPerimeter(plat::Canvas& canvas, const plat::Rect& xybox);
    // The selection: a red dotted diagonal hatch at 8-pixel steps over the box.
    void DrawSelected(plat::Canvas& canvas, const plat::Rect& xyBox);

    const Tview* view = nullptr;  // of the calls without a context; none: no anchoring
    plat::Bitmap graybm;          // 8-bit mask of edge bands, grey palette; only grows
    double randomness = 0;        // jitter, percent of the pitch
    bool square = false;          // rows on a square grid instead of the offset one
    double dotsize = 0;           // pixels
    TColor dotcolour = 0;
    int dottint = 100;
    double dotsizerandomness = 0;  // percent
    double dotspacing = 0;         // pixels
    Tstyledef* secondSD = nullptr;  // the fill part's second fill style, not owned
    std::unique_ptr<TfillDraw> secondFd;
    TSimplelineDraw hatch1, hatch2;
    TsymbolDraw symbol1, symbol2;
    plat::Bitmap bm1a, bm2a, bm1, bm2;  // per symbol: work bitmap and rendered cell
    // The polygon for an inside edge band of the next Draw without a context; not owned.
    const Tpoints* pa = nullptr;
    const TiList* pp = nullptr;
    bool hassecondhatch = false, hassecondsymbol = false, symbolsspillout = false;
    TColor edgecolour = 0;  // tint applied
    int edgewidth = 0;      // pixels
    int edgeopacity = 0;
    bool edgegraded = false, edgeOut = false;
    int filltype = 1;
    int opacity = 0;
    TColor colour = 0;  // tint applied; -1 none

private:
    // Steps after lines of the first and of the second element, and their sum.
    struct Pitch {
        double p1 = 0, p2 = 0, p = 0;
        double step(int k) const { return k % 2 == 0 ? p1 : p2; }
    };
    Pitch pitch() const;
    void anchor(const Tview& view, plat::Rect& box, const Pitch& pt);
    void baseColour(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Tpoints* inside,
                    const TiList* rings);
    // The colour over the box laid straight into the canvas's pixels at the opacity, as the
    // blend's tint lays it; false when the canvas cannot take it so.
    bool tintedInPlace(const Tblend& blend, plat::Canvas& canvas, const plat::Rect& box) const;
    // The next hatch line, its ends rounded to pixels.
    void hatchLine(double x1, double y1, double x2, double y2);
    // The hatch lines, line k by the second pass when k is odd and there is one.
    void drawHatchLines(const TdrawContext& dc, plat::Canvas& canvas);
    void verticalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Pitch& pt);
    void horizontalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Pitch& pt,
                         bool offsetRows);
    void diagonalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& square, const Pitch& pt,
                       bool left);
    void rows(const TdrawContext& dc, plat::Canvas& canvas, plat::Rect& box, const Pitch& pt);
    // Renders the cells of the loaded symbols unless they stand for the context's ghost switch.
    void renderCells(const TdrawContext& dc);
    void renderCell(const TdrawContext& dc, TsymbolDraw& symbol, plat::Bitmap& cell, plat::Bitmap& work);
    void placeSymbol(plat::Canvas& canvas, int x, int y, int w, const plat::Bitmap& cell, plat::Bitmap& work);
    void dot(plat::Canvas& canvas, int x, int y, double r);

    Ttrans tran;
    TstyleRandom random;
    std::vector<plat::Point> hatchEnds;  // of the hatch lines of one direction, in pairs
    Tpoints hatchPoints;                 // the two ends of the hatch line being drawn
    // The ghost switch the symbol cells were rendered for; none when load made them stale.
    std::optional<bool> cellsGhost;
};
