// The style manager's draw context, and the drawers' constructors and calls without a
// context: each clears or draws in the context of the manager's members, as the callers that
// set them expect.
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "style/i_arrowdraw.h"
#include "style/i_captiondraw.h"
#include "style/i_draw_context.h"
#include "style/i_filldraw.h"
#include "style/i_rectpanel.h"
#include "style/i_style.h"
#include "style/i_style_linedraw.h"
#include "style/i_style_objects.h"
#include "style/i_style_simpleline.h"
#include "style/i_styledef.h"
#include "style/i_symboldraw.h"
#include "style/i_textdraw.h"

// The context is built anew from the manager's members on each call, so a member set just before a
// draw call counts for that call. It points back at the manager, so it must not outlive it.
TdrawContext TstyleMan::drawContext(const Tview* view) {
    // The 1.0 is stored in the member, not just in the context, so later readers of currentMp see
    // it as well. This has to come before the scale is filled in below.
    if (currentMp == 0) currentMp = 1.0;
    TdrawContext dc;
    dc.styles = this;
    dc.view = view;
    dc.scale = {ppmm, currentMp, styleDef().sizeOnTheGround};
    dc.viewBox = viewBox;
    dc.clip = clipR;
    dc.selected = selected;
    dc.editingVertices = selectedShowVertices;
    dc.showVertices = showvertices;
    dc.ghost = ghost;
    dc.ghostColour = ghostcolour;
    dc.roadPass = roadstatus;
    dc.plotter = onSymbolDraw;
    // Without os the context carries a null blend.
    dc.blend = os ? os->blend : nullptr;
    // This is the address of the manager's own member, so what is recorded through it remains
    // after the context is gone.
    dc.failures = &failures_;
    dc.pendingArea = pendingArea;
    dc.multiLineCentred = multiLineCentred;
    defStyleDef();  // the defaults exist before any drawer reads them
    return dc;
}

// The context is a temporary that ends when the delegated constructor returns, so a drawer must
// not keep a reference to it. styleman must be set before a drawer is made this way.
TsymbolDraw::TsymbolDraw() : TsymbolDraw(styleman->drawContext()) {}
// Clearing, loading and drawing each take a context of their own. A manager member changed between
// load and Draw therefore reaches the drawing but not the loading already done.
void TsymbolDraw::clear() { clear(styleman->drawContext()); }
void TsymbolDraw::load(TSymbolData* syd) { load(styleman->drawContext(), syd); }
void TsymbolDraw::Draw(plat::Canvas& canvas, int x, int y) { Draw(styleman->drawContext(), canvas, x, y); }
void TsymbolDraw::Draw(plat::Canvas& canvas, int x, int y, double sing, double cosg) {
    Draw(styleman->drawContext(), canvas, x, y, sing, cosg);
}

TSimplelineDraw::TSimplelineDraw() : TSimplelineDraw(styleman->drawContext()) {}
void TSimplelineDraw::clear() { clear(styleman->drawContext()); }
void TSimplelineDraw::load(const TLineData* ld) { load(styleman->drawContext(), ld); }
void TSimplelineDraw::Draw(plat::Canvas& canvas, const Tpoints& xy) { Draw(styleman->drawContext(), canvas, xy); }
void TSimplelineDraw::DrawPath(plat::Canvas& canvas, const std::vector<Tpoints>& chains) {
    DrawPath(styleman->drawContext(), canvas, chains);
}

TlineDraw::TlineDraw() : TlineDraw(styleman->drawContext()) {}
void TlineDraw::clear() { clear(styleman->drawContext()); }
void TlineDraw::load(const Tstyledef* sd) { load(styleman->drawContext(), sd); }
void TlineDraw::Draw(plat::Canvas& canvas, const Tpoints& xy, bool closed) {
    Draw(styleman->drawContext(), canvas, xy, closed);
}

TfillDraw::TfillDraw() : TfillDraw(styleman->drawContext()) {}
void TfillDraw::clear() { clear(styleman->drawContext()); }
void TfillDraw::load(Tstyledef* sd) { load(styleman->drawContext(), sd); }

void TfillDraw::Draw(plat::Canvas& canvas, plat::Rect box) {
    // pa and pp serve one call: they are moved to locals and nulled before drawing starts. A
    // second Draw without setting them again passes null for both, and so does a Draw made from
    // within this one.
    const Tpoints* inside = pa;
    const TiList* rings = pp;
    pa = nullptr;
    pp = nullptr;
    // The drawer's view member goes into the context and, unlike pa and pp, is left set for the
    // next call. The perimeter calls below pass no view.
    Draw(styleman->drawContext(view), canvas, box, inside, rings);
}

void TfillDraw::DrawPerimeter(plat::Canvas& canvas, const Tpoints& a, const TiList& polys, const plat::Rect& xybox) {
    DrawPerimeter(styleman->drawContext(), canvas, a, polys, xybox);
}

void TfillDraw::DrawPerimeter(plat::Canvas& canvas, const Tpoints& a, const plat::Rect& xybox) {
    // An empty ring list stands for no division into polygons. The call goes through the overload
    // above, which adds the context.
    DrawPerimeter(canvas, a, TiList{}, xybox);
}

void TfillDraw::DrawPerimeter(plat::Canvas& canvas, const plat::Rect& xybox) {
    DrawPerimeter(styleman->drawContext(), canvas, xybox);
}

void TtextDraw::clear() { clear(styleman->drawContext()); }
void TtextDraw::load(const TFontData* fd) { load(styleman->drawContext(), fd); }

bool TtextDraw::Draw(plat::Canvas* canvas, const Tpoints& a, int TextHeight, int hjustify, int vjustify,
                     double rotation, const std::string& value, Tview* view, const plat::Rect* pbox, double maxgap,
                     const Txyvalues& original, bool justExtent) {
    // The view goes in twice, within the context and as an argument of its own, so both name the
    // same one.
    return Draw(styleman->drawContext(view), canvas, a, TextHeight, hjustify, vjustify, rotation, value, view, pbox,
                maxgap, original, justExtent);
}

bool TtextDraw::Draw(plat::Canvas& canvas, int x, int y, int TextHeight, const std::string& value,
                     const plat::Rect* pbox) {
    // This short form has no view to give, so the context is made without one.
    return Draw(styleman->drawContext(), canvas, x, y, TextHeight, value, pbox);
}

TrectPanel::TrectPanel() : TrectPanel(styleman->drawContext()) {}
void TrectPanel::clear() { clear(styleman->drawContext()); }
void TrectPanel::load(const TpanelData* panel) { load(styleman->drawContext(), panel); }
void TrectPanel::Draw(plat::Canvas& canvas, const plat::Rect& box, double rotation, const plat::Point* tip) {
    Draw(styleman->drawContext(), canvas, box, rotation, tip);
}

void TarrowDraw::load(const TarrowData* ad) { load(styleman->drawContext(), ad); }
void TarrowDraw::Draw(plat::Canvas& canvas, const Tpoints& a) { Draw(styleman->drawContext(), canvas, a); }
// Only the scale is used, but the whole context is built for it. The arrow is unchanged, yet the
// manager may have its currentMp set from 0 to 1.0 by this call.
int TarrowDraw::tipGap() const { return tipGap(styleman->drawContext().scale); }

TcaptionDraw::TcaptionDraw() : TcaptionDraw(styleman->drawContext()) {}
void TcaptionDraw::load(TcaptionData* cap) { load(styleman->drawContext(), cap); }

plat::Rect TcaptionDraw::draw(plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double rotation,
                              double offsety, double offsetpercent) {
    return draw(styleman->drawContext(), canvas, xi, yi, tipx, tipy, rotation, offsety, offsetpercent);
}

plat::Rect TcaptionDraw::measure(plat::Canvas& canvas, int xi, int yi, int tipx, int tipy, double rotation,
                                 double offsety, double offsetpercent) {
    // The arguments are those of draw in the same order, so a caller can measure with exactly what
    // it will draw with. Each call builds its own context, so manager members changed after
    // measuring affect only the drawing.
    return measure(styleman->drawContext(), canvas, xi, yi, tipx, tipy, rotation, offsety, offsetpercent);
}

// One context is built here and handed to the constructor of the whole set. This is the
// constructor that TstyleMan::drawers() runs on first use.
TobjectDrawers::TobjectDrawers() : TobjectDrawers(styleman->drawContext()) {}
