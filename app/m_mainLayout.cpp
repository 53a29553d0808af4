/*
 * Builds the window's rectangles in a chain, later ones starting at edges already computed, with
 * boxOf clamping sizes so that a small window gives empty boxes, not inverted ones.
 */
#include "app/m_mainLayout.h"

#include <algorithm>
#include <cmath>

plat::Rect boxOf(int left, int top, int width, int height) {
    return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

TmainLayout mainLayout(const TmainLayoutSizes& s) {
    TmainLayout l;
    l.tool = boxOf(0, 0, s.toolWidth, s.clientHeight);
    l.bar = boxOf(s.toolWidth, 0, s.barWidth, s.barHeight);
    l.status = boxOf(l.bar.right, 0, s.clientWidth - l.bar.right, s.barHeight);
    l.layer = boxOf(s.toolWidth, s.barHeight, s.layerWidth, s.clientHeight - s.barHeight);
    l.view = boxOf(l.layer.right, s.barHeight, s.clientWidth - l.layer.right, s.clientHeight - s.barHeight);
    return l;
}

plat::Rect pagePixels(double widthMm, double heightMm, double ppmm) {
    // At 4 pixels per millimetre, 210.2 mm is 840.8 and becomes 841; a negative product becomes 0.
    const auto px = [ppmm](double mm) { return static_cast<int>(std::lround(std::max(mm * ppmm, 0.0))); };
    return boxOf(0, 0, px(widthMm), px(heightMm));
}
