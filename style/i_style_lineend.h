#pragma once
// The shaped end of a styled line (TlineEnd): a blob, a ring, one of four arrows, a
// hammerhead or a tail at the first or last point of a chain, turned to the line there.
//
// PreDraw, before the line, keeps the pixels under the end and lays the end's outline in the
// base line's back colour; Draw, after the line, lays the shape in the base line's colour and
// lets the owner's side lines run round it. Both draw into a small bitmap of the end's own,
// in local coordinates whose origin is the end point, +y pointing into the line and +x to the
// left of travel at the start end, to its right at the finish end.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "style/i_style_frame.h"

struct TdrawContext;
struct TdrawScale;
class TlineDraw;
class TlineEndData;
class TSimplelineDraw;
namespace plat {
class Canvas;
}

class TlineEnd : public TObject {
public:
    TlineEnd(TlineDraw& line, bool isStart);

    // An absent part draws nothing and keeps the size.
    void load(const TdrawScale& scale, const TlineEndData* led);
    void clear() { endType = 0; }
    // (x1, y1) is the end point, (x2, y2) its neighbour on the chain. Both draw by the
    // context's road pass.
    void PreDraw(const TdrawContext& dc, plat::Canvas& canvas, int x1, int y1, int x2, int y2);
    // Follows PreDraw for the same end and points.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, int x1, int y1, int x2, int y2);

    int endType = 0;  // line-end type code
    double size = 3;  // pixels
    plat::Rect bmbox, box;
    const bool isStart;

private:
    void setFrame(int x1, int y1, int x2, int y2);
    // Half the base line's width.
    int halfWidth() const;
    void strokeOutline(plat::Canvas& canvas);
    // The shape in the base colour, with the owner's side lines traced round it.
    void drawShape(const TdrawContext& dc, plat::Canvas& canvas);
    void fill(plat::Canvas& canvas, const Txyvalues& local, const Txyvalues& hole = {});
    void trace(const TdrawContext& dc, plat::Canvas& canvas, TSimplelineDraw* side, const Txyvalues& local);
    // The arrow's half-width and length from the half-size w.
    xyrec arrowSize(int w) const;
    Txyvalues hammerhead(int w) const;

    TlineDraw& line;
    plat::Bitmap bm, under;  // the end drawn over white and over black
    TlocalFrame frame;
};
