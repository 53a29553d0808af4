/*
 * Turns zooms, sizes and drags into bar positions, origins and new zoom factors with free
 * functions that keep no state between calls. Figures bound for pixels pass through pixelRound,
 * which throws before an unfit value reaches the cast. fitZoom and boxZoom return their zoom
 * unrounded and unchecked, so an extreme one fails later, in axisLayout or percentText.
 */
#include "controls/i_previewstate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

constexpr double kSpare = 0.95, kBoxShare = 1.2;
constexpr int kLineSteps = 40, kPageSteps = 10;
constexpr int kClickSlack = 3, kDragSlackAcross = 3, kDragSlackDown = 4;

}  // namespace

int pixelRound(double value) {
    const double r = std::nearbyint(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        throw std::overflow_error("pixel figure out of range");
    return static_cast<int>(r);
}

TaxisLayout axisLayout(int image, int margin, double zoom, int canvas, int position) {
    TaxisLayout axis;
    const int zt = pixelRound((static_cast<double>(image) + 2.0 * margin) * zoom);
    if (canvas < zt) {
        axis.scrolls = true;
        axis.maximum = zt;
        axis.page = canvas;
        // A shrinking total pulls the position back to its new end: a total of 200 on a canvas of
        // 150 turns position 80 into 50 and the origin into -50.
        axis.position = std::min(position, zt - canvas);
        axis.origin = -axis.position;
    } else {
        axis.origin = pixelRound((canvas - static_cast<double>(zt)) / 2);
    }
    return axis;
}

int steppedPosition(int position, int range, bool page, bool down) {
    // The integer division gives 0 for a short range, such as 25 / 40, so the floor of 1 keeps a
    // click moving.
    const int step = std::max(range / (page ? kPageSteps : kLineSteps), 1);
    return down ? std::min(position + step, range) : std::max(position - step, 0);
}

std::optional<double> fitZoom(int canvasWidth, int canvasHeight, int totalWidth, int totalHeight, bool plus) {
    if (totalWidth <= 0 || totalHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return std::nullopt;
    const double factor = plus ? kSpare : 1;
    double z = std::min(factor * canvasWidth / totalWidth, factor * canvasHeight / totalHeight);
    if (plus && z > kSpare && z < 2 - kSpare) z = 1;
    return z;
}

std::optional<double> boxZoom(int w, int h, int canvasWidth, int canvasHeight, double zoom) {
    if (w == 0 && h == 0) return std::nullopt;
    // The side filling the larger share of the canvas decides: 100 × 50 on 400 × 300 at zoom 1
    // goes by width, 4 / 1.2 = 3.33.
    const bool byHeight = static_cast<double>(h) / canvasHeight >= static_cast<double>(w) / canvasWidth;
    const double z = byHeight ? canvasHeight * zoom / h : canvasWidth * zoom / w;
    return z / kBoxShare;
}

std::string percentText(double zoom) { return std::to_string(pixelRound(zoom * 100)) + "%"; }

bool dragHasPanned(int dx, int dy) { return std::abs(dx) > kDragSlackAcross || std::abs(dy) > kDragSlackDown; }

bool releasePans(int dx, int dy) { return std::abs(dx) > kClickSlack || std::abs(dy) > kClickSlack; }
