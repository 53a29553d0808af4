#pragma once
// The context of one draw (TdrawContext): what the drawers read besides the style part
// they load. It travels with the call: drawers are made from it, take it as an argument and
// keep none of it, so that each view (or worker thread) draws through its own context and its
// own drawers, without the style manager's per-draw members.
// The style manager's calls build one from its members (TstyleMan::drawContext).
//
// Shared through it, not owned: the style manager for its default parts and lookups (read
// only while drawing), the compositor, whose work bitmaps make it one per thread, and the
// failure sink of the draw.
#include <functional>

#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_draw_scale.h"

class Tblend;
class TdrawFailures;
class TstyleMan;
class TsymbolDraw;
class Tview;
namespace plat {
class Region;
}

struct TdrawContext {
    TstyleMan* styles = nullptr;  // defaults and lookups
    const Tview* view = nullptr;  // objects draw onto its canvas; none: no anchoring to the ground
    TdrawScale scale;
    plat::Rect viewBox;                   // translucent lines stay inside it
    const plat::Region* clip = nullptr;  // a mask over every polygon clip
    bool selected = false;               // highlight the object
    bool editingVertices = false;        // selected while editing vertices: draw them instead
    int showVertices = 0;                // 3: direction ticks on lines and outlines
    bool ghost = false;                  // greyed out
    TColor ghostColour = 14474460;
    // Two-pass road drawing: 1 draws back lines (and end outlines) only, 2 everything else.
    int roadPass = 0;
    // Draws the sender's symbol on its canvas; unset, a symbol draws as a silver disc.
    std::function<void(TsymbolDraw& sender)> plotter;
    Tblend* blend = nullptr;
    TdrawFailures* failures = nullptr;
    double pendingArea = 0;  // square metres shown by a split-circle caption
    // The lines of a centred block of text are centred each on its own, not left-aligned.
    bool multiLineCentred = false;
};
