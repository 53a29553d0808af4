#pragma once
// Objects drawn by a style through a view (styledObjects): polygons, lines, points and text
// objects, each drawn in a draw context (i_draw_context.h) with drawers of its own
// (TobjectDrawers). They read only the context, the style and the view: the style manager's
// calls of the same names build one context per call from its members and forward here with
// its drawers, and a worker thread draws with a context and drawers of its own, made from it.
//
// Points are the view's screen points, drawn on its canvas; a holds the points of all rings
// one after the other, polys the number of points of each ring.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_captiondraw.h"
#include "style/i_filldraw.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_rgnmake.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"

struct TdrawContext;
class Tstyledef;
class Tview;

// The drawers of one thread's objects and captions; the text drawer draws text objects, so
// its opacity holds.
struct TobjectDrawers {
    // The fill, line, symbol and caption drawers cleared in the context, or in the style manager's.
    explicit TobjectDrawers(const TdrawContext& dc);
    TobjectDrawers();
    TfillDraw fill;
    TlineDraw line;
    TsymbolDraw symbol;
    TtextDraw text;
    TrgnMake rm;
    TcaptionDraw caption;
    std::vector<plat::Point> ring;  // a polygon's points as the canvas takes them
};

namespace styledObjects {

// Filled by the style's fill part, each ring outlined by its line part (without the
// selection); up to 3 points draw one black pixel. True when the polygon was outlined.
bool polygon(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, const Tpoints& a,
             const TiList& polys);
// closed: the last point repeats the first. Fewer than 2 points draw nothing.
void polyline(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, const Tpoints& a,
              bool closed);
// The style's point symbol centred on the pixel; style none draws the default style's. False
// when the style's symbol part holds no measurable symbol, true for none.
bool point(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef* style, Tview& view, int x, int y);
// Readies a run of points of the style, each then drawn as point() draws it by
// drawers.symbol.layDisc (TsymbolDraw::beginDiscs); false when point() is to draw them.
bool pointRun(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef* style, Tview& view);
// A text object in the style's text part (TstyleMan::TextObject).
void textObject(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, const Tpoints& a,
                int TextHeight, int hJustify, int Vjustify, double rotation, const std::string& value, double maxgap,
                const Txyvalues& original);
// One line centred on the pixel, upright; a style without text part draws in the part last loaded.
void textObject(const TdrawContext& dc, TobjectDrawers& drawers, Tstyledef& style, Tview& view, int x, int y,
                int TextHeight, const std::string& value);

}  // namespace styledObjects
