/*
 * Turns counts, pixel sizes and two flags into the column's texts, segment and click result,
 * keeping no state, so calls may come in any order.
 */
#include "app/m_layerColumnRules.h"

#include "foundation/i_base_os.h"

namespace {

std::string text(const std::string& term) { return os->wd("layers", term); }

}  // namespace

TlayerColumnTexts layerColumnTexts(int layers, int liveObjects) {
    TlayerColumnTexts t;
    t.layers = layers == 0   ? text("No layers loaded")
               : layers == 1 ? text("One layer loaded")
                             : std::to_string(layers) + " " + text("layers loaded");
    t.liveEmpty = liveObjects == 0;
    t.live = liveObjects == 0   ? text("Live layer empty")
             : liveObjects == 1 ? text("One object in the live layer")
                                : std::to_string(liveObjects) + " " + text("objects in the live layer");
    return t;
}

TliveSegment liveSegment(int length, int thickness, int countStart, int countWidth, int gap, int liveWidth, int k) {
    TliveSegment s;
    s.x1 = countStart + countWidth + gap;
    s.x2 = s.x1 + liveWidth + 2 * k;
    s.textStart = s.x1 + k;
    // The y axis is flipped here: a length of 400 with x1 118, x2 206 and k 4 gives top 194 and
    // bottom 286, k pixels below the segment's lower end at 282.
    s.box = {0, length - s.x2, thickness, length - s.x1 + k};
    return s;
}

TcolumnClick columnClick(bool managerVisible, bool overLive) {
    if (managerVisible) return {true, 0};
    return {false, overLive ? 1 : 2};
}
