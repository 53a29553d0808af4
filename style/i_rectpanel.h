#pragma once
// The panel behind a caption (TrectPanel): a plain or round-cornered box in a colour, laid
// over what lies beneath at its opacity, with a 40 % black drop shadow and a border line.
// The box turns with the caption about its centre. Sizes and the compositor come from the
// draw context; the calls without a context draw with the style manager's.
//
// Panel types: 0 none, 1 rectangular, 2 round-cornered.
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "style/i_style_simpleline.h"

struct TdrawContext;
class Tblend;
class TpanelData;
namespace plat {
class Canvas;
}

class TrectPanel : public TObject {
public:
    static constexpr int kNone = 0, kRectangular = 1, kRoundCornered = 2;

    // Cleared in the context, or in the style manager's, with its border line.
    explicit TrectPanel(const TdrawContext& dc);
    TrectPanel();
    // Rectangular, white at 60 %, no shadow, margins of 2 and 1 mm, a black border.
    void clear(const TdrawContext& dc);
    void clear();
    // The part's colour faded by its tint, opacity, type, margins, shadow and border line;
    // none clears.
    void load(const TdrawContext& dc, const TpanelData* panel);
    void load(const TpanelData* panel);
    // The panel round box turned by rotation (radians, clockwise). A tip is taken and not
    // drawn: leaders are the caller's.
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, double rotation,
              const plat::Point* tip = nullptr);
    void Draw(plat::Canvas& canvas, const plat::Rect& box, double rotation, const plat::Point* tip = nullptr);
    // The outline of the panel round box, closed; none for a type without outline.
    std::vector<plat::Point> outline(const plat::Rect& box, double rotation) const;

    TColor colour = 0xFFFFFF;
    int opacity = 60;
    int arrowType = 0, arrowPath = 5;  // leader settings kept for the caller
    int backType = kRectangular;
    int vmargin = 0, hmargin = 0, tipsize = 0, shadow = 0;  // pixels

private:
    void outline(const plat::Rect& box, double rotation, std::vector<plat::Point>& points) const;
    // The alpha (0..255) of the colour tinted over what lies beneath.
    int tintAlpha() const;
    // A plain upright box tinted and outlined by a solid border a pixel wide in one call to
    // the canvas, where it takes it; false, nothing drawn, otherwise.
    bool drawFramedTint(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box);
    void drawShadow(Tblend& blend, plat::Canvas& canvas, const plat::Rect& extent,
                    const std::vector<plat::Point>& points);

    TSimplelineDraw line;  // the border
    plat::Bitmap bm;       // the background saved under a translucent panel
    plat::Bitmap sbm;      // the shadow's work area
    std::vector<plat::Point> outline_;  // of the latest Draw, kept for the next
    Tpoints border_;
};
