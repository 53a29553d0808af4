/*
 * Draws a scale bar from the working values that the bar's getsteps leaves. Draw turns away
 * unusable sizes, chooses new steps or repeats the last ones, and works out the rows, the width of
 * a step and the start. It then counts the steps and draws them, the end and the numeric scale.
 * The members hold this geometry for the helper methods, which therefore depend on Draw having set
 * it. topLevel carries the change of level or colour from one step to the next.
 */
#include "furniture/i_scalebar_draw.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/pen.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF;
constexpr int kMostSteps = 1000000;  // a bound on counts from extreme settings

// Pixels of a length, at least one for a positive length.
int pixels(double length) {
    const int px = static_cast<int>(std::lround(length));
    return length > 0 ? std::max(1, px) : px;
}

// Positions stay fractional until this rounding, so errors do not add up along the bar: three
// steps of 33.4 pixels end at 100, where three rounded steps would end at 99.
int roundX(double x) { return static_cast<int>(std::lround(x)); }

// Steps of width stepPx in a span, truncated, 0 for none.
int stepsIn(double span, double stepPx) {
    // A negative span, as when the bar's start lies right of the box, gives 0 as well.
    const double steps = span / stepPx;
    return steps >= 1 ? static_cast<int>(std::min<double>(steps, kMostSteps)) : 0;
}

// The linear decimal places set for the scale while the bar is drawn, restored afterwards.
class DecPlacesGuard {
public:
    // units is shared with other code, so the destructor puts the value back on every way out of
    // Draw, early returns included. A copy would restore it a second time, hence none is allowed.
    explicit DecPlacesGuard(double scale) : saved(units->LinearDecPlaces) {
        units->LinearDecPlaces = units->appropriateDecPlaces(scale);
    }
    ~DecPlacesGuard() { units->LinearDecPlaces = saved; }
    DecPlacesGuard(const DecPlacesGuard&) = delete;
    DecPlacesGuard& operator=(const DecPlacesGuard&) = delete;

private:
    int saved;
};

// The older design choices: 100 ticks, 101 white boxes, 102 red boxes, others boxes.
void convertOlderDesign(Tscalebar& bar) {
    // The converted scaleType is below 100, so later draws pass the bar over and a colour or size
    // set afterwards stays.
    if (bar.scaleType < 100) return;
    const int older = bar.scaleType;
    bar.scaleType = older == 100 ? 0 : 2;
    if (older == 101) bar.colour.setcol(kWhite);
    if (older == 102) bar.colour.setcol(kRed);
    bar.fontsizeMM = 2.0;
}

}  // namespace

std::string TscalebarDraw::endText(const Tscalebar& bar, int lastStep) {
    const std::string label = bar.label(lastStep, true);
    return label + " " + bar.unitName(label);
}

void TscalebarDraw::Draw(Tscalebar& bar, plat::Canvas& canvas, const plat::Rect& box, double ppmm, double magnify) {
    // The comparisons are negated so that NaN is turned away too.
    if (!(ppmm >= 0.5) || !(magnify > 0) || !(bar.scale > 0) || !std::isfinite(ppmm * magnify * bar.scale)) return;
    convertOlderDesign(bar);
    // With a screen of 4 pixels per millimetre, a print at 12 repeats the known steps, while a
    // drawing at 4 chooses them anew.
    const bool repeat = os->getppmm() < ppmm && bar.major > 0;
    if (!repeat) bar.getsteps();
    if (bar.scaleType == 3) bar.withMinorscale = false;
    const DecPlacesGuard decPlaces(bar.scale);

    th = pixels(bar.fontsizeMM * ppmm);
    labelTop = box.top;
    top = box.top + pixels(1.4 * bar.fontsizeMM * ppmm);
    bottom = top + th;
    middle = (top + bottom) / 2;
    plat::Font font;
    font.name = bar.fontname;
    font.height = fontman->fontHeight(canvas, bar.fontname, ppmm, bar.fontsizeMM);
    font.weight = bar.bold ? 700 : 400;
    font.italic = bar.italic;
    canvas.setFont(font);
    canvas.setFontColour(kBlack);
    canvas.setPen(Tos::solidpen(kBlack));
    canvas.setPenWidth(pixels(bar.fontsizeMM * ppmm / (bar.scaleType == 4 ? 5.0 : 10.0)));
    canvas.setBrushStyle(plat::BrushStyle::Solid);

    // At 1:10000, 4 pixels per millimetre and a magnify of 1, a metre takes 0.4 pixels, so a step
    // of 100 metres takes 40.
    pxPerMetre = 1000 / bar.scale / magnify * ppmm;
    stepPx = bar.major * pxPerMetre;
    if (!(stepPx > 0) || !std::isfinite(stepPx)) return;
    // Labels are centred on their steps, so the bar starts about half a text width inside the box.
    // The font must be set and the unit chosen by now, as the width depends on both.
    x0 = box.left + canvas.textWidth(endText(bar, 1)) / 2.0 + 1;
    // stepCount may switch a bar that does not fit to automatic sizing; the stored mode is put
    // back after drawing.
    const std::string savedMode = bar.sizingmode;
    const int count = stepCount(bar, canvas, box, repeat);
    // Set before anything is drawn, because drawLabel recognises the end step by it.
    bar.laststeps = count;
    if (count > 0) {
        drawSteps(bar, canvas, count);
        drawEnd(bar, canvas, count);
        if (bar.showNumericScale) {
            canvas.setTextAlign(plat::taLeft);
            fontman->TopTextOut(canvas, roundX(x0), bottom + pixels(th / 2.0), units->scalestr(bar.scale),
                                bar.textHightlightColour);
        }
    }
    bar.sizingmode = savedMode;
}

int TscalebarDraw::stepCount(Tscalebar& bar, plat::Canvas& canvas, const plat::Rect& box, bool repeat) {
    // Worked out before the early return, since a repeated draw needs it too.
    minorOn = bar.withMinorscale && bar.scaleType != 4;
    if (repeat) return bar.laststeps;
    if (bar.sizingmode == "fixed size") {
        if (bar.fixedstep == 0) bar.fixedstep = 10;
        const double steps = units->ToMetric(bar.fixedstep, bar.imposedUnit) / bar.major;
        const long whole = std::isfinite(steps) ? std::lround(std::clamp<double>(steps, 1, kMostSteps)) : 1;
        // A fixed size of 1 kilometre with steps of 250 metres gives 4 steps, and one more for the
        // subdivided step. The width of the box does not limit this count.
        return static_cast<int>(whole) + (minorOn ? 1 : 0);
    }
    int count = stepsIn(box.width(), stepPx);
    if (count == 0) {
        // Narrower than one step: sized automatically for this draw.
        bar.sizingmode = "automatic";
        bar.unittype = Tscalebar::metres;
        bar.getsteps();
        // getsteps may have changed the major step and, for degrees, switched the minor scale off,
        // so the values derived from them are taken again.
        minorOn = bar.withMinorscale && bar.scaleType != 4;
        stepPx = bar.major * pxPerMetre;
        count = stepsIn(box.right - x0, stepPx);
    }
    // The room of the end label of that count, as the end is drawn.
    const std::string endLabel = bar.label(minorOn ? count - 1 : count, true);
    const double room = canvas.textWidth(endLabel) / 2.0 + canvas.textWidth(" " + bar.unitName(endLabel));
    while (count > 0 && x0 + count * stepPx + room > box.right) --count;
    // At most ten steps right of zero, besides the subdivided one.
    return std::min(count, minorOn ? 11 : 10);
}

void TscalebarDraw::line(plat::Canvas& canvas, double x1, int y1, double x2, int y2) const {
    canvas.polyline({{roundX(x1), y1}, {roundX(x2), y2}});
}

void TscalebarDraw::fill(plat::Canvas& canvas, double x1, int y1, double x2, int y2, TColor colour) const {
    canvas.setBrushColour(colour);
    canvas.fillRect({roundX(x1), y1, roundX(x2), y2});
}

void TscalebarDraw::flipFill(const Tscalebar& bar, plat::Canvas& canvas, double x1, double x2, int rowTop,
                             int rowBottom) {
    // The flag turns before the fill: starting from true, the first box takes the bar's colour and
    // the second is white. Only the left edge is drawn here; the next box or drawEnd supplies the
    // right one.
    topLevel = !topLevel;
    fill(canvas, x1, rowTop, x2, rowBottom, topLevel ? kWhite : bar.colour.getcol());
    line(canvas, x1, rowTop, x1, rowBottom);
}

void TscalebarDraw::drawDivisions(const Tscalebar& bar, plat::Canvas& canvas, double x1, int rowTop, int rowBottom) {
    const int divisions = std::max(1, bar.minorsteps);
    const double width = stepPx / divisions;
    for (int d = 0; d < divisions; ++d) drawStep(bar, canvas, d, x1 + d * width, width, rowTop, rowBottom);
}

void TscalebarDraw::drawStep(const Tscalebar& bar, plat::Canvas& canvas, int step, double x1, double width, int rowTop,
                             int rowBottom) {
    switch (bar.scaleType) {
        case 0: {
            // With text 10 pixels high an ordinary tick is 7 pixels, and those numbered 0, 5 and
            // 10 take the full height. In miles, where a step has 8 divisions, all ticks are full.
            const bool full = step % 5 == 0 || bar.unittype == Tscalebar::miles;
            line(canvas, x1, bottom, x1, full ? top : bottom - pixels(0.7 * th));
            break;
        }
        case 1: {
            // The first step drops from top to bottom at its start and runs along the bottom; the
            // next one rises and runs along the top.
            const int from = topLevel ? top : bottom;
            topLevel = !topLevel;
            const int to = topLevel ? top : bottom;
            line(canvas, x1, from, x1, to);
            line(canvas, x1, to, x1 + width, to);
            break;
        }
        default: flipFill(bar, canvas, x1, x1 + width, rowTop, rowBottom);
    }
}

void TscalebarDraw::drawSteps(const Tscalebar& bar, plat::Canvas& canvas, int count) {
    const double endX = x0 + count * stepPx;
    if (bar.scaleType == 4) {
        drawLabel(bar, canvas, 0, x0);
        canvas.polyline({{roundX(x0), top}, {roundX(x0), bottom}, {roundX(endX), bottom}, {roundX(endX), top}});
        return;
    }
    int rowTop = top;
    if (bar.scaleType == 3) {
        topLevel = true;
        for (int i = 0; i < count; ++i) drawDivisions(bar, canvas, x0 + i * stepPx, top, middle);
        rowTop = middle;
    }
    // Set again so that the lower row of design 3 also begins with the bar's colour, however many
    // divisions the upper row went through.
    topLevel = true;
    for (int i = 0; i < count; ++i) {
        const int step = minorOn ? i - 1 : i;
        const double x1 = x0 + i * stepPx;
        if (step == -1)
            drawDivisions(bar, canvas, x1, top, bottom);
        else
            drawStep(bar, canvas, step, x1, stepPx, rowTop, bottom);
        drawLabel(bar, canvas, step, x1);
    }
}

void TscalebarDraw::drawEnd(const Tscalebar& bar, plat::Canvas& canvas, int count) {
    const double endX = x0 + count * stepPx;
    switch (bar.scaleType) {
        case 0:
            line(canvas, endX, bottom, endX, top);
            line(canvas, x0, bottom, endX, bottom);
            break;
        // topLevel still tells the level of the last step, so the closing stroke starts where its
        // line stopped.
        case 1: line(canvas, endX, topLevel ? top : bottom, endX, topLevel ? bottom : top); break;
        case 2:
        case 3:
            line(canvas, endX, top, endX, bottom);
            line(canvas, x0, bottom, endX, bottom);
            line(canvas, x0, top, endX, top);
            if (bar.scaleType == 3) line(canvas, x0, middle, endX, middle);
            break;
        default: break;
    }
    const int endStep = minorOn ? count - 1 : count;
    const std::string label = bar.label(endStep, true);
    drawLabel(bar, canvas, endStep, endX);
    canvas.setTextAlign(plat::taLeft);
    // The end label is centred th / 10 right of endX, so half its width further on the unit name
    // follows it directly.
    const int after = roundX(endX + th / 10.0 + canvas.textWidth(label) / 2.0);
    fontman->TopTextOut(canvas, after, labelTop, " " + bar.unitName(label), bar.textHightlightColour);
}

void TscalebarDraw::drawLabel(const Tscalebar& bar, plat::Canvas& canvas, int step, double x) {
    const bool atEnd = step == (minorOn ? bar.laststeps - 1 : bar.laststeps);
    const std::string text = bar.label(step, atEnd);
    if (text.empty()) return;
    canvas.setTextAlign(plat::taCenter);
    fontman->TopTextOut(canvas, roundX(x + th / 10.0), labelTop, text, bar.textHightlightColour);
}
