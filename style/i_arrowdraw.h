#pragma once
// A leader arrow (TarrowDraw): a line from a tip back along points, straight or as a smooth
// curve, stopping short of the tip for the heads that need room, and a head at the tip.
//
// Tip types: 0 none, 1 simple (the line runs to the tip), 2 bubble (a gap, no head), 3 arrow,
// 4 sharp arrow, 5 blob, 6 ring. Sizes and the default part come from the draw context; the
// calls without a context draw with the style manager's.
#include "foundation/i_base_records.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom_sinuous.h"
#include "style/i_style_stroke.h"

class TarrowData;
struct TdrawContext;
struct TdrawScale;
namespace plat {
class Canvas;
}

class TarrowDraw : public TObject {
public:
    static constexpr int kNone = 0, kSimple = 1, kBubble = 2, kArrow = 3, kSharpArrow = 4, kBlob = 5, kRing = 6;

    // Straight, black, 0.3 mm wide, a sharp head of 2 mm.
    TarrowDraw();
    // The part, or the manager's default arrow part for none; colours as the part holds them.
    void load(const TdrawContext& dc, const TarrowData* ad);
    void load(const TarrowData* ad);
    void clear(const TdrawContext& dc) { load(dc, nullptr); }
    void clear() { load(nullptr); }
    // a[0] is the tip; the following points run back along the arrow.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& a);
    void Draw(plat::Canvas& canvas, const Tpoints& a);
    // The radius in pixels round the tip that the line leaves out: 0 for tip types 0 and 1,
    // a quarter of the head for the sharp arrow, half of it for the others.
    int tipGap(const TdrawScale& scale) const;
    int tipGap() const;

    bool curved = false;
    TColor colour = 0;
    double linewidth = 0.3;  // millimetres
    double size = 2;         // millimetres, the head
    int tipType = kSharpArrow;

private:
    Tpoints path(const Tpoints& a);
    void drawHead(const TdrawScale& scale, plat::Canvas& canvas, const TPoint& p0, const TPoint& p1);

    Ttrans trans;
    Tsinuous curve;
    TlineStroker stroker_;
};
