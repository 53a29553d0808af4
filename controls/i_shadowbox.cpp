/*
 * Paints the shadow as one flat grey rectangle and then lays four gradients over its rim, each
 * clipped to a polygon so that neighbours meet on the corner diagonals. The grey overlaps the box
 * itself, so the box has to be painted after the shadow.
 */
#include "controls/i_shadowbox.h"

#include <vector>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_gradient.h"

namespace {

constexpr TColor kShadow = 0xDCDCDC;  // RGB 220, 220, 220

// Fills the band's gradient inside the polygon only.
template <class Fill>
void clippedBand(plat::Canvas& canvas, const std::vector<plat::Point>& band, Fill fill) {
    const int state = canvas.saveState();
    canvas.beginPath();
    canvas.polygon(band);
    canvas.endPath();
    if (canvas.clipToPath()) fill();
    canvas.restoreState(state);
}

}  // namespace

TshadowBox::TshadowBox() : backcolour(os->levelcolour(1)) {}

void TshadowBox::Draw(plat::Canvas& canvas, const plat::Rect& box, int width) {
    // The fade takes two thirds of the depth: width 6 gives d = 4, which leaves 2 plain grey
    // pixels beside the box.
    const int w = width, d = 2 * w / 3;
    const int L = box.left + w, T = box.top + w, R = box.right + w, B = box.bottom + w;
    const int brush = canvas.brushColour();
    canvas.setBrushColour(kShadow);
    canvas.fillRect({L, T, R, B});
    canvas.setBrushColour(brush);
    Tgradient g;
    const TColor S = kShadow, Bk = backcolour;
    // Starts at R - w, the box's right edge, because the shadow's top edge further left lies under
    // the box.
    clippedBand(canvas, {{R - w, T}, {R, T}, {R - d, T + d}, {R - w, T + d}},
                [&] { g.gradBox(canvas, {R - w, T, R, T + d}, Bk, S); });
    clippedBand(canvas, {{R, T}, {R, B}, {R - d, B - d}, {R - d, T + d}},
                [&] { g.gradBoxH(canvas, {R - d, T, R, B}, S, Bk); });
    clippedBand(canvas, {{L + d, B - d}, {R - d, B - d}, {R, B}, {L, B}},
                [&] { g.gradBox(canvas, {L, B - d, R, B}, S, Bk); });
    clippedBand(canvas, {{L, B - w}, {L + d, B - w}, {L + d, B - d}, {L, B}},
                [&] { g.gradBoxH(canvas, {L, B - w, L + d, B}, Bk, S); });
}
