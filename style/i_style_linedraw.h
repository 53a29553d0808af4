#pragma once
// A styled line (TlineDraw): the line part of a resolved style drawn along a chain of screen
// pixels. Up to four passes (the base line, a centre line over it, and lines parallel to the
// chain on its left and right), effects along the centre and the sides (ticks, zig-zags,
// beads, teeth, footsteps…), symbols along the base line and shaped ends.
//
// Drawing order: end outlines, base line, centre line, centre effect, right lines and
// effects, left lines and effects, ends. Side lines lie half the base width from the chain,
// half the back width when the base has a back line. Effects repeat the same random widths
// and spacings on every redraw.
#include <memory>
#include <optional>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom_buffer.h"
#include "style/i_style_lineend.h"
#include "style/i_style_parts.h"
#include "style/i_style_simpleline.h"
#include "style/i_style_stroke.h"
#include "style/i_symboldraw.h"

struct TdrawContext;
struct TdrawScale;
class Tstyledef;
namespace plat {
class Canvas;
}

class TlineDraw : public TObject {
public:
    // Cleared in the context, or in the style manager's, with its passes and symbols.
    explicit TlineDraw(const TdrawContext& dc);
    TlineDraw();
    ~TlineDraw() override;

    // The default solid base line, no sides, effects, symbols or ends.
    void clear(const TdrawContext& dc);
    void clear();
    // The line part of the style; a style without one clears.
    void load(const TdrawContext& dc, const Tstyledef* sd);
    void load(const Tstyledef* sd);
    // Along the chain; closed marks a ring (its last point repeats the first), which gets no
    // ends. Fewer than 2 points draw nothing. The calls without a context draw with the style
    // manager's (TstyleMan::drawContext).
    void Draw(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy, bool closed);
    void Draw(plat::Canvas& canvas, const Tpoints& xy, bool closed);
    // The pen of a line whose Draw of a closed chain, once loaded from the style, only
    // strokes it with that one pen: a plain solid base line and no centre, sides or effects.
    // False for other lines. Read from the style's line part; no drawer is loaded.
    static bool plainPenOf(const TdrawContext& dc, const Tstyledef* sd, plat::Pen& pen);

    plat::Canvas* canvas = nullptr;  // the canvas of the latest Draw
    TSimplelineDraw base, left, right, centre;
    TsymbolDraw symbol1, symbol2;  // of a symbol line, the second on every other place
    TlineEnd start{*this, true}, finish{*this, false};
    TbufferLite buffer;
    TeffectData righteffect, lefteffect, centreeffect;
    int symbolorientation = 0;

    // Draws the symbol at the base pass's current place: upright, or turned with the line by
    // symbolorientation 1 (the symbol's top along travel) or 2 (its x axis along the line).
    void doLineSymbol(const TdrawContext& dc, TSimplelineDraw& sender);

private:
    void loadEffectColours();
    // Parallel chains distance pixels to the left (negative: right) with their lines and effect.
    void drawSide(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy, double distance, bool closed,
                  TSimplelineDraw& pass, const TeffectData& effect, TColor effectColour, bool reversed, char& stage);
    void drawLeftSide(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& xy, double distance, bool closed);

    // One effect part along one chain (i_style_lineeffect.cpp).
    void Lineeffect(const TdrawScale& scale, plat::Canvas& canvas, Tpoints xy, const TeffectData& effect,
                    int lineWidth, TColor colour,
                    bool reversed, bool centred);
    struct EffectWalk;
    void effectWalk(plat::Canvas& canvas, const Tpoints& xy, EffectWalk& walk);
    void effectShape(plat::Canvas& canvas, EffectWalk& walk, xyrec p, double c, double s);
    void footstep(plat::Canvas& canvas, const EffectWalk& walk, TPoint p, double c, double s, double w);
    void embankmentTeeth(plat::Canvas& canvas, const EffectWalk& walk);

    // The colours of the effects, read from their names when loaded.
    TColor rightEffectColour = 0, leftEffectColour = 0, centreEffectColour = 0;
    std::optional<std::string> readColourName_;  // the latest name read, and its colour
    TColor readColour_ = 0;
    TlineStroker effectStroker_;  // the lines of effects
};
