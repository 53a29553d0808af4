#pragma once
// The painter of a drop shadow (TshadowBox): a grey copy of a box shifted right and down,
// its right and bottom edges fading into the background through mitred gradient bands.
#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
}

class TshadowBox : public TObject {
public:
    TshadowBox();
    // The shadow of the box, width pixels deep; the clip is as it was afterwards.
    void Draw(plat::Canvas& canvas, const plat::Rect& box, int width);

    TColor backcolour;
};
