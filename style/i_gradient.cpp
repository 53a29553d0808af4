/*
 * Paints colour ramps as many small solid fills through the canvas: one-pixel rows or columns for
 * a box, single pixels for a triangle. The Tgradient calls turn corner colours into vertices and a
 * mesh of indexes and pass both to the routine held in pt, which the constructor sets to
 * gradientFill. A zero result makes a box fall back to one flat mixed colour, while a triangle
 * gets no fallback. The triangle call builds its data in the members corners and tri, so one
 * object cannot serve two such calls at once.
 */
#include "style/i_gradient.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

// The 8-bit channel of a 16-bit one part of the way from a to b.
int channelBetween(std::uint16_t a, std::uint16_t b, std::int64_t step, std::int64_t steps) {
    // The difference is taken in 64 bits, so a falling channel goes negative instead of wrapping
    // and the product cannot overflow. From 0 to 0xFF00 at step 1 of 4 the sum is 65280 / 4 =
    // 16320, and >> 8 gives 63. The caller must not pass zero steps.
    return static_cast<int>((a + (std::int64_t(b) - a) * step / steps) >> 8);
}

TColor colourBetween(const TRIVERTEX& a, const TRIVERTEX& b, std::int64_t step, std::int64_t steps) {
    // Red goes into the low byte, green into the next and blue above it, the same order in which
    // Tgradient::vertex takes a colour apart.
    return channelBetween(a.red, b.red, step, steps) | channelBetween(a.green, b.green, step, steps) << 8 |
           channelBetween(a.blue, b.blue, step, steps) << 16;
}

void fillBand(plat::Canvas& canvas, const plat::Rect& band, TColor colour) {
    canvas.setBrushColour(colour);
    canvas.fillRect(band);
}

// One rectangle between two corner vertices: rows (vertical) or columns (horizontal).
void fillRectangle(plat::Canvas& canvas, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical) {
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // A rectangle without extent along the ramp gives zero steps; the loop then does not run,
    // which also keeps colourBetween from dividing by zero.
    const int steps = vertical ? bottom - top : right - left;
    for (int i = 0; i < steps; ++i) {
        const plat::Rect band = vertical ? plat::Rect{left, top + i, right, top + i + 1}
                                         : plat::Rect{left + i, top, left + i + 1, bottom};
        // The first band has the full colour of a, and the last stops one step short of b: with 4
        // rows the share of b runs 0, 1/4, 2/4, 3/4.
        fillBand(canvas, band, colourBetween(a, b, i, steps));
    }
}

// Barycentric fill of the pixels whose centres lie in the triangle.
void fillTriangle(plat::Canvas& canvas, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c) {
    // Twice the signed area, its sign depending on the winding. Dividing the weights by it makes
    // them positive inside for either winding; zero means the corners lie on one line and there is
    // nothing to fill.
    const double area = double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y);
    if (area == 0) return;
    const int left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    const int top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    auto mix = [](double wa, double wb, double wc, std::uint16_t ca, std::uint16_t cb, std::uint16_t cc) {
        // The weights sum to 1, so the mix stays within 16 bits but for rounding, which the clamp
        // catches before it can spill into a neighbouring channel.
        return std::clamp(static_cast<int>(wa * ca + wb * cb + wc * cc) >> 8, 0, 255);
    };
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Each weight is the share of the area opposite its corner. For corners (0,0), (4,0),
            // (0,4) the pixel at 0,0 has its centre at 0.5,0.5 and gets wa = 12/16 = 0.75, wb =
            // 2/16 = 0.125 and wc = 0.125.
            const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
            const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            const double wc = 1 - wa - wb;
            // A centre exactly on an edge has a zero weight and is painted, so where two triangles
            // share that edge the later one wins.
            if (wa < 0 || wb < 0 || wc < 0) continue;
            fillBand(canvas, {x, y, x + 1, y + 1},
                     mix(wa, wb, wc, a.red, b.red, c.red) | mix(wa, wb, wc, a.green, b.green, c.green) << 8 |
                         mix(wa, wb, wc, a.blue, b.blue, c.blue) << 16);
        }
}

}  // namespace

int gradientFill(plat::Canvas& canvas, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                 std::uint32_t meshCount, std::uint32_t mode) {
    if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) return 0;
    // The brush is shared with the caller, so its colour and style are put back at the end, also
    // when a bad index stops the loop.
    const int brush = canvas.brushColour();
    const auto style = canvas.brushStyle();
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    bool valid = true;
    // The first element with an index out of range ends the loop. Elements before it stay painted
    // although the result is 0.
    for (std::uint32_t i = 0; i < meshCount && valid; ++i) {
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const auto& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
            valid = t.vertex1 < vertexCount && t.vertex2 < vertexCount && t.vertex3 < vertexCount;
            if (valid) fillTriangle(canvas, vertices[t.vertex1], vertices[t.vertex2], vertices[t.vertex3]);
        } else {
            const auto& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
            valid = r.upperLeft < vertexCount && r.lowerRight < vertexCount;
            if (valid)
                fillRectangle(canvas, vertices[r.upperLeft], vertices[r.lowerRight], mode == GRADIENT_FILL_RECT_V);
        }
    }
    canvas.setBrushColour(brush);
    canvas.setBrushStyle(style);
    return valid ? 1 : 0;
}

Tgradient::Tgradient() : pt(&gradientFill) {}

// The factor 256 keeps the largest channel within 16 bits, 255 becoming 65280, and the >> 8 of the
// fill gives back exactly 255.
TRIVERTEX Tgradient::vertex(int x, int y, TColor c) {
    return {x,
            y,
            static_cast<std::uint16_t>((c & 0xFF) * 256),
            static_cast<std::uint16_t>(((c >> 8) & 0xFF) * 256),
            static_cast<std::uint16_t>(((c >> 16) & 0xFF) * 256),
            0xFF00};
}

int Tgradient::GradientFill(plat::Canvas& canvas, const TRIVERTEX* vertices, std::uint32_t vertexCount,
                            const void* mesh, std::uint32_t meshCount, std::uint32_t mode) {
    if (!pt) return 0;
    try {
        return pt(canvas, vertices, vertexCount, mesh, meshCount, mode);
    } catch (const std::exception&) {
        return 0;  // not reported: by contract a routine that raises drew nothing, as a missing one
    }
}

void Tgradient::box(plat::Canvas& canvas, const plat::Rect& r, TColor first, TColor second, std::uint32_t mode) {
    const TRIVERTEX v[2] = {vertex(r.left, r.top, first), vertex(r.right, r.bottom, second)};
    const GRADIENT_RECT mesh{0, 1};
    // The flat fill covers the whole rectangle, so it also hides bands a failing routine had
    // already painted.
    if (GradientFill(canvas, v, 2, &mesh, 1, mode) != 0) return;
    const int brush = canvas.brushColour();
    canvas.setBrushColour(Tos::FadeColour(first, second, 50));
    canvas.fillRect(r);
    canvas.setBrushColour(brush);
}

void Tgradient::gradBox(plat::Canvas& canvas, const plat::Rect& r, TColor colourTop, TColor colourBottom) {
    // fillRectangle sorts its edges, so without this test an upside-down rectangle would still be
    // painted.
    if (r.top < r.bottom) box(canvas, r, colourTop, colourBottom, GRADIENT_FILL_RECT_V);
}

void Tgradient::gradBoxH(plat::Canvas& canvas, const plat::Rect& r, TColor colourLeft, TColor colourRight) {
    box(canvas, r, colourLeft, colourRight, GRADIENT_FILL_RECT_H);
}

void Tgradient::GradientTriangle(plat::Canvas& canvas, int x1, int y1, TColor c1, int x2, int y2, TColor c2, int x3,
                                 int y3, TColor c3) {
    // The fourth corner repeats the first and no index in tri refers to it. The order 0, 2, 1 only
    // sets the winding, which fillTriangle accepts either way.
    corners = {vertex(x1, y1, c1), vertex(x2, y2, c2), vertex(x3, y3, c3), vertex(x1, y1, c1)};
    tri = {{0, 2, 1}};
    GradientFill(canvas, corners.data(), static_cast<std::uint32_t>(corners.size()), tri.data(),
                 static_cast<std::uint32_t>(tri.size()), GRADIENT_FILL_TRIANGLE);
    corners.clear();
    tri.clear();
}
