#pragma once
// A polygon tinted straight in a canvas's pixels (TpolygonTint): the pixels its region (as
// TrgnMake makes it) shares with a box and the canvas's clip take one colour at an alpha,
// mixed as the blend's tint through that clip mixes them, without a region, a clip change or
// a copy. Its lists are kept between polygons, so that they only grow.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_style_scanfill.h"
#include "style/i_style_spans.h"

namespace plat {
class Canvas;
}

class TpolygonTint {
public:
    // The rings a (polys their counts, as TrgnMake takes them) within box, both ends of which
    // are inside (negative ends raised to 0), tinted in colour at alpha / 255 (0..255). False,
    // with nothing drawn, for a canvas whose pixels are not plain 32-bit ones lent as they stand.
    bool draw(plat::Canvas& canvas, const plat::Rect& box, const Tpoints& a, const TiList& polys, TColor colour,
              int alpha);

private:
    TscanFill scan_;
    TspanClip cut_;
};
