/*
 * Draws a styled line along a run of points as layers: the base line, a centre line with its
 * effect, then lines and effects offset to either side, with end marks around them all. The passes
 * and effects are filled by load or clear, and Draw then uses them as they stand. During a draw
 * the base pass calls back into doLineSymbol, which relies on the canvas that Draw has stored. A
 * separate check tells whether a style is plain enough for a single pen.
 */
#include "style/i_style_linedraw.h"

#include <exception>
#include <string>

#include "foundation/i_base_log.h"
#include "geometry/i_Geom.h"
#include "style/i_draw_context.h"
#include "style/i_style_colour.h"
#include "style/i_styledef.h"

namespace {

// The code of the "none" line type in the style keywords; 0 does not mean no line.
constexpr int kNoLine = 19;

}  // namespace

TlineDraw::TlineDraw(const TdrawContext& dc)
    : base(dc), left(dc), right(dc), centre(dc), symbol1(dc), symbol2(dc) {
    clear(dc);
}

TlineDraw::~TlineDraw() = default;

void TlineDraw::clear(const TdrawContext& dc) {
    base.clear(dc);
    for (TSimplelineDraw* side : {&right, &left, &centre}) side->load(dc, nullptr);
    for (TeffectData* effect : {&righteffect, &lefteffect, &centreeffect}) effect->assign(nullptr);
    // Must follow the assignments above, as it reads the colour names they leave in the effects.
    loadEffectColours();
    symbol1.clear(dc);
    symbol2.clear(dc);
    start.clear();
    finish.clear();
}

void TlineDraw::load(const TdrawContext& dc, const Tstyledef* sd) {
    const TFancyLineData* line = sd ? sd->Line.get() : nullptr;
    if (!line) {
        clear(dc);
        return;
    }
    base.load(dc, line->base.get());
    // The flag belongs to the whole line and not to its base part, so it is set after the base has
    // loaded.
    base.hasSecondSymbol = line->hassecondsymbol;
    // A style without a base line still draws the default solid one.
    if (!line->base) base.linetype = 20;
    right.load(dc, line->right.get());
    centre.load(dc, line->centre.get());
    left.load(dc, line->left.get());
    if (line->symbol) symbol1.load(dc, line->symbol.get());
    if (line->symbol2) symbol2.load(dc, line->symbol2.get());
    symbolorientation = line->symbolOrientation;
    base.symbolorientation = symbolorientation;
    righteffect.assign(line->righteffect.get());
    lefteffect.assign(line->lefteffect.get());
    centreeffect.assign(line->centreeffect.get());
    loadEffectColours();
    start.load(dc.scale, line->startEnd.get());
    finish.load(dc.scale, line->finishEnd.get());
}

// Keeps just the last name read: red, red, blue takes two readings, but red, blue, red takes
// three. The kept name also carries over to the next load.
void TlineDraw::loadEffectColours() {
    // A name read just before, as every cleared effect's is, is not read again.
    const auto colourOf = [this](const TeffectData& effect) {
        if (!readColourName_ || *readColourName_ != effect.colourStr) {
            readColourName_ = effect.colourStr;
            readColour_ = styleColours::colourFromName(effect.colourStr);
        }
        return readColour_;
    };
    rightEffectColour = colourOf(righteffect);
    leftEffectColour = colourOf(lefteffect);
    centreEffectColour = colourOf(centreeffect);
}

void TlineDraw::Draw(const TdrawContext& dc, plat::Canvas& target, const Tpoints& xy, bool closed) {
    // The end marks need a neighbour for their direction, and size() - 1 would wrap round for an
    // empty run.
    if (xy.size() < 2) return;
    canvas = &target;
    // The base pass places the symbols of a symbol line in this draw's context.
    struct SymbolScope {
        // Drops the callback on every way out, exceptions included, because it holds a reference
        // to this draw's context.
        TSimplelineDraw& base;
        ~SymbolScope() { base.onSymbol = nullptr; }
    } scope{base};
    base.onSymbol = [this, &dc](TSimplelineDraw& sender) { doLineSymbol(dc, sender); };
    const std::size_t n = xy.size() - 1;
    const bool ends = !closed;
    if (ends) {
        start.PreDraw(dc, target, xy[0].x, xy[0].y, xy[1].x, xy[1].y);
        finish.PreDraw(dc, target, xy[n].x, xy[n].y, xy[n - 1].x, xy[n - 1].y);
    }
    if (base.linetype != kNoLine) base.Draw(dc, target, xy);
    // On road pass 1 only the base line and the end marks are drawn.
    if (dc.roadPass != 1) {
        if (centre.linetype != kNoLine) centre.Draw(dc, target, xy);
        if (centreeffect.effectType != 0)
            Lineeffect(dc.scale, target, xy, centreeffect, centre.width, centreEffectColour, false, true);
        // Half the width of the band the base covers: with width 4 and a back width of 10 the
        // sides lie 5 away, or 2 without a back colour.
        const double distance = base.backcolour >= 0 ? base.backwidth / 2.0 : base.width / 2.0;
        char stage = 0;
        drawSide(dc, target, xy, -distance, closed, right, righteffect, rightEffectColour, false, stage);
        drawLeftSide(dc, target, xy, distance, closed);
    }
    if (ends) {
        start.Draw(dc, target, xy[0].x, xy[0].y, xy[1].x, xy[1].y);
        finish.Draw(dc, target, xy[n].x, xy[n].y, xy[n - 1].x, xy[n - 1].y);
    }
}

bool TlineDraw::plainPenOf(const TdrawContext& dc, const Tstyledef* sd, plat::Pen& pen) {
    const TFancyLineData* line = sd ? sd->Line.get() : nullptr;
    if (!line) return TSimplelineDraw::plainPenOf(dc, nullptr, pen);
    // A missing side loads as no line, a missing effect as none (type 0).
    const auto noSide = [](const std::unique_ptr<TLineData>& side) { return !side || side->linetype == kNoLine; };
    const auto noEffect = [](const std::unique_ptr<TeffectData>& effect) { return !effect || effect->effectType == 0; };
    const bool bare = noSide(line->centre) && noSide(line->left) && noSide(line->right) &&
                      noEffect(line->centreeffect) && noEffect(line->lefteffect) && noEffect(line->righteffect);
    // The base is asked only when nothing else would draw, so otherwise the pen is left as it was.
    return bare && TSimplelineDraw::plainPenOf(dc, line->base.get(), pen);
}

void TlineDraw::doLineSymbol(const TdrawContext& dc, TSimplelineDraw& sender) {
    if (!canvas) return;
    TsymbolDraw& symbol = sender.isSecondSymbol ? symbol2 : symbol1;
    // Cases 1 and 2 pass directions at right angles: a step of (0.6, 0.8) becomes (0.6, -0.8) or
    // (0.8, 0.6).
    switch (symbolorientation) {
        case 0:
        case 3: symbol.Draw(dc, *canvas, sender.symbolx, sender.symboly); break;
        case 1: symbol.Draw(dc, *canvas, sender.symbolx, sender.symboly, sender.symboldx, -sender.symboldy); break;
        case 2: symbol.Draw(dc, *canvas, sender.symbolx, sender.symboly, sender.symboldy, sender.symboldx); break;
        default: break;
    }
}

void TlineDraw::drawLeftSide(const TdrawContext& dc, plat::Canvas& target, const Tpoints& xy, double distance,
                             bool closed) {
    // The letter in the log shows how far drawSide came: a for the offsetting, d for the line, e
    // for the effect.
    char stage = 'a';
    try {
        drawSide(dc, target, xy, distance, closed, left, lefteffect, leftEffectColour, true, stage);
    } catch (const std::exception& e) {
        // Logged, not shown: a box per line would stop every redraw of a map.
        log(std::string("left line draw: ") + stage + " " + e.what());
    }
}

void TlineDraw::drawSide(const TdrawContext& dc, plat::Canvas& target, const Tpoints& xy, double distance, bool closed,
                         TSimplelineDraw& pass, const TeffectData& effect, TColor effectColour, bool reversed,
                         char& stage) {
    if (pass.linetype == kNoLine && effect.effectType == 0) return;
    // Both sides share this buffer, so its chains must be used before the next side is computed.
    buffer.execute(xy, distance, closed);
    stage = 'c';
    if (pass.linetype != kNoLine) {
        stage = 'd';
        for (const Tpoints& chain : buffer.resultsi) pass.Draw(dc, target, chain);
    }
    if (effect.effectType == 0) return;
    stage = 'e';
    for (Tpoints& chain : buffer.resultsi) {
        // Changes the chain in place, which is why the line pass above runs first, on the points
        // as computed.
        sharedToolbox().resample(chain, 6.0);
        Lineeffect(dc.scale, target, chain, effect, pass.width, effectColour, reversed, false);
    }
}
