// The style manager's captions: drawn, measured and placed along lines with its caption
// drawer and the current style's caption part.
#include <cmath>
#include <numbers>

#include "foundation/i_base_round.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "style/i_captiondraw.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"

namespace {

constexpr int kSymbolLine = 25;
constexpr int kHorizontal = 1, kCentredOnLine = 2, kBelow = 4;

std::string withoutMarks(const std::string& value) { return replaceAll(value, "\u00A7", ""); }

bool hasSymbolPart(const TcaptionData* cap) {
    return cap && cap->symbol && !cap->symbol->symbolType.empty() && cap->symbol->symbolType != "none";
}

// Half the drawn width of the style's line in millimetres, the caption keeps clear of it.
double lineWidth(const Tstyledef& sd) {
    if (!sd.Line || !sd.Line->base) return 0.2;
    const TLineData& base = *sd.Line->base;
    if (base.linetype == kSymbolLine) return 0;
    return base.width + (base.withBackLine ? base.backextrawidth : 0);
}

}  // namespace

void TstyleMan::DrawCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation, const std::string& value) {
    const std::string text = withoutMarks(value);
    TcaptionData* cap = styleDef().cap.get();
    if (!vw.canvas || (text.empty() && !hasSymbolPart(cap))) return;
    defSymbol().symbolType = "none";
    TcaptionDraw& c = caption();
    c.load(cap);
    c.setcaption(text);
    LastCaptionBox = c.draw(*vw.canvas, x, y, tipx, tipy, rotation, 0, 0);
    LastCaptionAngle = rotation;
    defSymbol().symbolType = "solid circle";
}

plat::Rect TstyleMan::MeasureCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation,
                                     const std::string& value) {
    if (value.empty() || !vw.canvas) return {};
    TcaptionDraw& c = caption();
    c.load(styleDef().cap.get());
    c.setcaption(value);
    return c.measure(*vw.canvas, x, y, tipx, tipy, rotation, 0, 0);
}

void TstyleMan::DrawLineCaption(Tview& vw, int x, int y, double dx, double dy, const std::string& value) {
    const std::string text = withoutMarks(value);
    Tstyledef& sd = styleDef();
    TcaptionData* cap = sd.cap.get();
    if (!vw.canvas || (text.empty() && !hasSymbolPart(cap))) return;
    const bool horizontal = !cap || cap->location == 0 || text.empty();
    int location = horizontal ? kHorizontal : cap->location;
    double A = trig->inPi(trig->arcTan(dy, dx));
    const double length = std::hypot(dx, dy);
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    const double c = cap ? PixelWidthD(lineWidth(sd) / 2 + cap->labelOffsetY) : 0;
    TcaptionDraw& drawer = caption();
    if (location == kCentredOnLine) {
        drawer.panel().arrowPath = 0;
        DrawCaption(vw, x, y, x, y, A, text);
        LastCaptionAngle = A;
        return;
    }
    drawer.load(cap);
    drawer.setcaption(text);
    drawer.panel().arrowPath = 0;
    if (location == kHorizontal) {
        drawer.location = kHorizontal;
        LastCaptionBox = drawer.draw(*vw.canvas, x, y, x, y, 0, 0, 0);
        LastCaptionAngle = 0;
        return;
    }
    if (location == kBelow) {
        dx = -dx;
        dy = -dy;
    }
    if (std::abs(A) > std::numbers::pi / 2) {
        A += A > 0 ? -std::numbers::pi : std::numbers::pi;
        dx = -dx;
        dy = -dy;
    }
    LastCaptionBox = drawer.draw(*vw.canvas, x + roundEven(c * dy), y - roundEven(c * dx), x, y, A, 0, 50);
    LastCaptionAngle = A;
}
