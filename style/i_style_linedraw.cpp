#include "style/i_style_linedraw.h"

#include <exception>
#include <string>

#include "foundation/i_base_log.h"
#include "geometry/i_Geom.h"
#include "style/i_style.h"
#include "style/i_styledef.h"

namespace {

constexpr int kNoLine = 19;

}  // namespace

TlineDraw::TlineDraw() {
    base.onSymbol = [this](TSimplelineDraw& sender) { doLineSymbol(sender); };
    clear();
}

TlineDraw::~TlineDraw() = default;

void TlineDraw::clear() {
    base.clear();
    for (TSimplelineDraw* side : {&right, &left, &centre}) side->load(nullptr);
    for (TeffectData* effect : {&righteffect, &lefteffect, &centreeffect}) effect->assign(nullptr);
    loadEffectColours();
    symbol1.clear();
    symbol2.clear();
    start.clear();
    finish.clear();
}

void TlineDraw::load(const Tstyledef* sd) {
    const TFancyLineData* line = sd ? sd->Line.get() : nullptr;
    if (!line) {
        clear();
        return;
    }
    base.load(line->base.get());
    base.hasSecondSymbol = line->hassecondsymbol;
    // A style without a base line still draws the default solid one.
    if (!line->base) base.linetype = 20;
    right.load(line->right.get());
    centre.load(line->centre.get());
    left.load(line->left.get());
    if (line->symbol) symbol1.load(line->symbol.get());
    if (line->symbol2) symbol2.load(line->symbol2.get());
    symbolorientation = line->symbolOrientation;
    base.symbolorientation = symbolorientation;
    righteffect.assign(line->righteffect.get());
    lefteffect.assign(line->lefteffect.get());
    centreeffect.assign(line->centreeffect.get());
    loadEffectColours();
    start.load(line->startEnd.get());
    finish.load(line->finishEnd.get());
}

void TlineDraw::loadEffectColours() {
    rightEffectColour = styleman->colourFromName(righteffect.colourStr);
    leftEffectColour = styleman->colourFromName(lefteffect.colourStr);
    centreEffectColour = styleman->colourFromName(centreeffect.colourStr);
}

void TlineDraw::Draw(plat::Canvas& target, const Tpoints& xy, bool closed) {
    if (xy.size() < 2) return;
    canvas = &target;
    const std::size_t n = xy.size() - 1;
    const bool ends = !closed;
    if (ends) {
        start.PreDraw(target, xy[0].x, xy[0].y, xy[1].x, xy[1].y);
        finish.PreDraw(target, xy[n].x, xy[n].y, xy[n - 1].x, xy[n - 1].y);
    }
    if (base.linetype != kNoLine) base.Draw(target, xy);
    if (styleman->roadstatus != 1) {
        if (centre.linetype != kNoLine) centre.Draw(target, xy);
        if (centreeffect.effectType != 0)
            Lineeffect(target, xy, centreeffect, centre.width, centreEffectColour, false, true);
        const double distance = base.backcolour >= 0 ? base.backwidth / 2.0 : base.width / 2.0;
        char stage = 0;
        drawSide(target, xy, -distance, closed, right, righteffect, rightEffectColour, false, stage);
        drawLeftSide(target, xy, distance, closed);
    }
    if (ends) {
        start.Draw(target, xy[0].x, xy[0].y, xy[1].x, xy[1].y);
        finish.Draw(target, xy[n].x, xy[n].y, xy[n - 1].x, xy[n - 1].y);
    }
}

void TlineDraw::doLineSymbol(TSimplelineDraw& sender) {
    if (!canvas) return;
    TsymbolDraw& symbol = sender.isSecondSymbol ? symbol2 : symbol1;
    switch (symbolorientation) {
        case 0:
        case 3: symbol.Draw(*canvas, sender.symbolx, sender.symboly); break;
        case 1: symbol.Draw(*canvas, sender.symbolx, sender.symboly, sender.symboldx, -sender.symboldy); break;
        case 2: symbol.Draw(*canvas, sender.symbolx, sender.symboly, sender.symboldy, sender.symboldx); break;
        default: break;
    }
}

void TlineDraw::drawLeftSide(plat::Canvas& target, const Tpoints& xy, double distance, bool closed) {
    char stage = 'a';
    try {
        drawSide(target, xy, distance, closed, left, lefteffect, leftEffectColour, true, stage);
    } catch (const std::exception& e) {
        // Logged, not shown: a box per line would stop every redraw of a map.
        log(std::string("left line draw: ") + stage + " " + e.what());
    }
}

void TlineDraw::drawSide(plat::Canvas& target, const Tpoints& xy, double distance, bool closed, TSimplelineDraw& pass,
                         const TeffectData& effect, TColor effectColour, bool reversed, char& stage) {
    if (pass.linetype == kNoLine && effect.effectType == 0) return;
    buffer.execute(xy, distance, closed);
    stage = 'c';
    if (pass.linetype != kNoLine) {
        stage = 'd';
        for (const Tpoints& chain : buffer.resultsi) pass.Draw(target, chain);
    }
    if (effect.effectType == 0) return;
    stage = 'e';
    for (Tpoints& chain : buffer.resultsi) {
        sharedToolbox().resample(chain, 6.0);
        Lineeffect(target, chain, effect, pass.width, effectColour, reversed, false);
    }
}
