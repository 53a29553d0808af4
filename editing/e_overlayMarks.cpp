// The editing overlays' marks and labels.
#include "editing/e_overlayMarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"

namespace editColour {
int paleRed() { return Tos::FadeColour(white, red, 40); }
int orange() { return Tos::FadeColour(red, yellow, 40); }
int paleLime() { return Tos::FadeColour(lime, yellow, 20); }
int yellowGreen() { return Tos::FadeColour(lime, yellow, 50); }
int amber() { return Tos::FadeColour(red, yellow, 70); }
}  // namespace editColour

namespace {

// With kNoFill the brush is cleared, so a shape drawn next shows its outline only and the map
// stays visible inside it.
void setFill(plat::Canvas& canvas, int fill) {
    if (fill == kNoFill) {
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        return;
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(fill);
}

// Measures with the font the canvas holds at the call, so font and size must be set before it.
int textHeight(const plat::Canvas& canvas) {
    const plat::TextMetrics m = canvas.textMetrics();
    return m.ascent + m.descent;
}

}  // namespace

int clampPixel(double v) {
    // Far beyond any surface, with room for the width of a box between two such pixels.
    constexpr double limit = 1e9;
    // NaN passes through std::clamp unchanged, and converting it to int is undefined behaviour, so
    // it becomes 0 here.
    if (std::isnan(v)) return 0;
    // The cast drops the fraction toward zero, 2.9 to 2 and -2.9 to -2, so callers that want the
    // nearest pixel round first.
    return static_cast<int>(std::clamp(v, -limit, limit));
}

plat::Rect boxAround(double x, double y, double half) {
    return {clampPixel(x - half), clampPixel(y - half), clampPixel(x + half), clampPixel(y + half)};
}

void drawCircle(plat::Canvas& canvas, int x, int y, int r, const plat::Pen& pen, int fill) {
    canvas.setPen(pen);
    setFill(canvas, fill);
    canvas.ellipse(boxAround(x, y, r));
}

void drawSquare(plat::Canvas& canvas, int x, int y, int half, const plat::Pen& pen, int fill) {
    canvas.setPen(pen);
    setFill(canvas, fill);
    canvas.rectangle(boxAround(x, y, half));
}

void drawVertexMark(plat::Canvas& canvas, int x, int y) {
    // The order matters: the wider red ring goes down first and still shows around the thinner
    // black circle, whose aqua fill covers the inside.
    drawCircle(canvas, x, y, 3, plat::roundPen(editColour::red, 2), kNoFill);
    drawCircle(canvas, x, y, 3, plat::solidPen(editColour::black), editColour::aqua);
}

void drawLine(plat::Canvas& canvas, int x1, int y1, int x2, int y2, const plat::Pen& pen) {
    drawPolyline(canvas, {{x1, y1}, {x2, y2}}, pen);
}

void drawPolyline(plat::Canvas& canvas, const std::vector<plat::Point>& points, const plat::Pen& pen) {
    // Returns before the pen is set, so the canvas keeps its old pen when there is no segment to
    // draw.
    if (points.size() < 2) return;
    canvas.setPen(pen);
    canvas.polyline(points);
}

double readableAngle(double dx, double dy) {
    // dy is negated because screen y grows downwards: (10, -10) runs up to the right and gives 45.
    double angle = std::atan2(-dy, dx) * 180 / std::numbers::pi;
    // The result stays within -90..90: (-10, -10) gives 135 and becomes -45. Exactly 90 and -90
    // are kept, so vertical text follows the segment's direction.
    if (angle > 90) angle -= 180;
    else if (angle < -90) angle += 180;
    return angle;
}

void drawTextAt(plat::Canvas& canvas, int x, int y, int align, const std::string& text, int highlight) {
    canvas.setOpaqueText(highlight != kNoFill);
    if (highlight != kNoFill) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(highlight);
    }
    canvas.setTextAlign(align | plat::taTop);
    // Alignment handles x only; the top is raised by half the height, halved as an integer: a
    // height of 13 at y = 100 starts at 94.
    canvas.textOut(x, y - textHeight(canvas) / 2, text);
    canvas.setOpaqueText(false);
}

void drawCentredText(plat::Canvas& canvas, int x, int y, const std::string& text, int highlight) {
    drawTextAt(canvas, x, y, plat::taCenter, text, highlight);
}

plat::PointF labelAbove(double x1, double y1, double x2, double y2, double gap) {
    // Using the readable angle puts the label on the same side whichever way the segment is drawn:
    // (0, 0) to (100, 0) with gap 10 gives (50, -10), and so does the reverse.
    const double a = readableAngle(x2 - x1, y2 - y1) * std::numbers::pi / 180;
    // The text's upward direction on the screen, y growing downwards.
    return {(x1 + x2) / 2 - gap * std::sin(a), (y1 + y2) / 2 - gap * std::cos(a)};
}

void drawTurnedLabel(plat::Canvas& canvas, double cx, double cy, double angle, const std::string& text) {
    plat::Font font = canvas.font();
    // Escapement is in tenths of a degree, so 45 degrees is stored as 450.
    font.escapement = static_cast<int>(std::lround(angle * 10));
    canvas.setFont(font);
    canvas.setFontSize(8);
    canvas.setFontColour(editColour::black);
    const double w = canvas.textWidth(text) / 2 + 4, h = textHeight(canvas) / 2 + 2;
    const double a = angle * std::numbers::pi / 180;
    // Both are unit vectors in screen pixels: at 90 degrees, along is (0, -1) and up is (-1, 0).
    const double ax = std::cos(a), ay = -std::sin(a);  // along the text
    const double ux = -std::sin(a), uy = -std::cos(a);  // up the text
    auto corner = [&](double along, double up) {
        return plat::Point{clampPixel(std::round(cx + along * ax + up * ux)), clampPixel(std::round(cy + along * ay + up * uy))};
    };
    const std::vector<plat::Point> tint{corner(-w, h), corner(w, h), corner(w, -h), corner(-w, -h)};
    const plat::Rect all{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    // The tint goes down before the text, which would otherwise be paled with the map.
    os->blend->Tint(canvas, all, tint, {4}, editColour::white, 60);
    // Text hangs from its top: its middle lies half a height below the top edge.
    const double half = textHeight(canvas) / 2.0;
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taCenter | plat::taTop);
    canvas.textOut(clampPixel(std::round(cx + half * ux)), clampPixel(std::round(cy + half * uy)), text);
    // The copy was taken before the size was set, so restoring it needs the size 8 again; zero
    // escapement keeps later texts level.
    font.escapement = 0;
    canvas.setFont(font);
    canvas.setFontSize(8);
}
