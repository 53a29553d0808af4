// Captions of a style: drawn, measured and placed along lines in a draw context; the style
// manager's calls forward here with its caption drawer and the current style.
#include "style/i_style_captions.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_round.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "style/i_captiondraw.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"

namespace {

constexpr int kSymbolLine = 25;
// Location codes of a caption on a line. Code 0 is treated as horizontal, and a value other than
// these three takes the path of a caption beside the line, on the side opposite to kBelow.
constexpr int kHorizontal = 1, kCentredOnLine = 2, kBelow = 4;

std::string withoutMarks(const std::string& value) { return replaceAll(value, "\u00A7", ""); }

// A caption without text is still drawn when it has a symbol; a missing caption, a missing symbol,
// an empty type and "none" all count as having none.
bool hasSymbolPart(const TcaptionData* cap) {
    return cap && cap->symbol && !cap->symbol->symbolType.empty() && cap->symbol->symbolType != "none";
}

// Half the drawn width of the style's line in millimetres, the caption keeps clear of it.
double lineWidth(const Tstyledef& sd) {
    if (!sd.Line || !sd.Line->base) return 0.2;
    const TLineData& base = *sd.Line->base;
    // A symbol line adds no width, so only the caption's labelOffsetY moves it off the line. For
    // other lines the back line's extra counts too: width 0.5 with extra 0.3 gives 0.8.
    if (base.linetype == kSymbolLine) return 0;
    return base.width + (base.withBackLine ? base.backextrawidth : 0);
}

// The manager keeps the box and angle of the caption drawn for its callers.
void keepPlaced(TstyleMan& sm, const std::optional<styledCaptions::Tplaced>& placed) {
    // When nothing was drawn, the box and angle of the previous caption stay in place.
    if (!placed) return;
    sm.LastCaptionBox = placed->box;
    sm.LastCaptionAngle = placed->angle;
}

}  // namespace

std::optional<styledCaptions::Tplaced> styledCaptions::draw(const TdrawContext& dc, TcaptionDraw& drawer,
                                                            Tstyledef& style, Tview& view, int x, int y, int tipx,
                                                            int tipy, double rotation, const std::string& value) {
    const std::string text = withoutMarks(value);
    TcaptionData* cap = style.cap.get();
    // Tested after the marks are removed, so a value made only of marks counts as empty and needs
    // a symbol to be drawn.
    if (!view.canvas || (text.empty() && !hasSymbolPart(cap))) return std::nullopt;
    drawer.load(dc, cap);
    drawer.setcaption(text);
    return Tplaced{drawer.draw(dc, *view.canvas, x, y, tipx, tipy, rotation, 0, 0), rotation};
}

plat::Rect styledCaptions::measure(const TdrawContext& dc, TcaptionDraw& drawer, Tstyledef& style, Tview& view, int x,
                                   int y, int tipx, int tipy, double rotation, const std::string& value) {
    if (value.empty() || !view.canvas) return {};
    drawer.load(dc, style.cap.get());
    drawer.setcaption(value);
    return drawer.measure(dc, *view.canvas, x, y, tipx, tipy, rotation, 0, 0);
}

std::optional<styledCaptions::Tplaced> styledCaptions::drawOnLine(const TdrawContext& dc, TcaptionDraw& drawer,
                                                                  Tstyledef& style, Tview& view, int x, int y,
                                                                  double dx, double dy, const std::string& value) {
    const std::string text = withoutMarks(value);
    TcaptionData* cap = style.cap.get();
    if (!view.canvas || (text.empty() && !hasSymbolPart(cap))) return std::nullopt;
    // A missing caption must end up horizontal, because the next line reads cap->location in the
    // other case.
    const bool horizontal = !cap || cap->location == 0 || text.empty();
    int location = horizontal ? kHorizontal : cap->location;
    double A = trig->inPi(trig->arcTan(dy, dx));
    const double length = std::hypot(dx, dy);
    // A zero direction skips the division and stays (0, 0), so the offset computed from it below
    // is zero as well.
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    const double c = cap ? dc.scale.pixelsD(lineWidth(style) / 2 + cap->labelOffsetY) : 0;
    if (location == kCentredOnLine) {
        drawer.panel().arrowPath = 0;
        return draw(dc, drawer, style, view, x, y, x, y, A, text);
    }
    drawer.load(dc, cap);
    drawer.setcaption(text);
    drawer.panel().arrowPath = 0;
    if (location == kHorizontal) {
        // Set after load, so that the horizontal fallback also holds for a caption whose own
        // location is 0 or whose text is empty.
        drawer.location = kHorizontal;
        return Tplaced{drawer.draw(dc, *view.canvas, x, y, x, y, 0, 0, 0), 0};
    }
    // Reversing the direction mirrors the offset to the other side of the line; the angle A is
    // left alone.
    if (location == kBelow) {
        dx = -dx;
        dy = -dy;
    }
    // Text that would read upside down is turned by half a circle: A = 3 becomes about -0.14. The
    // direction turns with it, so the caption keeps its side, above or below, whichever way the
    // line runs.
    if (std::abs(A) > std::numbers::pi / 2) {
        A += A > 0 ? -std::numbers::pi : std::numbers::pi;
        dx = -dx;
        dy = -dy;
    }
    // The offset is perpendicular to the line. With c = 6 and a line running right, (1, 0), the
    // caption moves by (0, -6), which is up on the screen; for kBelow it moves by (0, 6). The
    // unshifted label point is passed as the tip.
    return Tplaced{drawer.draw(dc, *view.canvas, x + roundEven(c * dy), y - roundEven(c * dx), x, y, A, 0, 50), A};
}

// --- the style manager's calls: one context of its members per call ---

void TstyleMan::DrawCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation, const std::string& value) {
    const TdrawContext dc = drawContext(&vw);
    keepPlaced(*this, styledCaptions::draw(dc, caption(), styleDef(), vw, x, y, tipx, tipy, rotation, value));
}

plat::Rect TstyleMan::MeasureCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation,
                                     const std::string& value) {
    return styledCaptions::measure(drawContext(&vw), caption(), styleDef(), vw, x, y, tipx, tipy, rotation, value);
}

void TstyleMan::DrawLineCaption(Tview& vw, int x, int y, double dx, double dy, const std::string& value) {
    keepPlaced(*this, styledCaptions::drawOnLine(drawContext(&vw), caption(), styleDef(), vw, x, y, dx, dy, value));
}
