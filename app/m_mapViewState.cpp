/*
 * Turns sizes, drag offsets and mouse points into the rectangles, scales and view centres that the
 * map's drawing and gestures work from. Methods that need the client size, margin or pan offset
 * read them from the object; the static ones work only on what they are given, which may be a view
 * they change. resize must accept a size before a full redraw is allowed, and zoomBox leaves its
 * scale in zoomscale for endZoom to use at the release.
 */
#include "app/m_mapViewState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"

namespace {

bool preferenceYes(const TStringList& prefer, const std::string& key) {
    // Only the exact text "yes" turns a preference on; "Yes" or "1" leaves it off.
    return Tos::ReadS(&prefer, key, "no") == "yes";
}

}  // namespace

bool TmapViewState::resize(int width, int height) {
    fits_ = width >= minClient && height >= minClient;
    // A refused size such as 99 by 500 keeps the last accepted width and height, but fits_ makes
    // drawable() false until a size is accepted again.
    if (!fits_) return false;
    clientWidth = width;
    clientHeight = height;
    return true;
}

bool TmapViewState::allows(TredrawLevel level, bool viewExists) const {
    switch (level) {
        case TredrawLevel::full: return drawable() && viewExists && !supressRedraw;
        case TredrawLevel::liveLayer: return viewExists && !supressRedraw;
        case TredrawLevel::partial:
        case TredrawLevel::repaint:
        case TredrawLevel::cursorPaint: return viewExists;
    }
    return false;
}

void TmapViewState::readPreferences(const TStringList& prefer) {
    paleBackground = preferenceYes(prefer, "Make background pale");
    withCentreCross = preferenceYes(prefer, "Show centre of view");
}

plat::Rect TmapViewState::visibleInBase() const {
    return {margin, margin, margin + clientWidth, margin + clientHeight};
}

plat::Rect TmapViewState::onScreen(const plat::Rect& baseRect) const {
    return {baseRect.left - margin + dragx, baseRect.top - margin + dragy, baseRect.right - margin + dragx,
            baseRect.bottom - margin + dragy};
}

void TmapViewState::growPartialBox(double mp, double& x1, double& y1, double& x2, double& y2) {
    const double grow = partialGrowPixels * mp;
    x1 -= grow;
    y1 -= grow;
    x2 += grow;
    y2 += grow;
}

std::vector<plat::Rect> TmapViewState::bareStrips() const {
    std::vector<plat::Rect> strips;
    const int w = clientWidth, h = clientHeight;
    // With a margin of 50 and dragx at 80 the live bitmap starts at x 30, so the strip runs from 0
    // to 30. Up to 50 the margin covers the shift. Strips of the two axes overlap in a corner.
    if (dragx > margin) strips.push_back({0, 0, dragx - margin, h});
    if (dragy > margin) strips.push_back({0, 0, w, dragy - margin});
    if (dragx < -margin) strips.push_back({w + dragx + margin, 0, w, h});
    if (dragy < -margin) strips.push_back({0, h + dragy + margin, w, h});
    return strips;
}

void TmapViewState::endPan(Tview& view, int x, int y, bool shift) {
    double wx = 0, wy = 0, downWx = 0, downWy = 0;
    view.worldXY(wx, wy, x, y);
    view.worldXY(downWx, downWy, view.downx, view.downy);
    if (!isPanClick(x - view.downx, y - view.downy)) {
        // Pressing at world x 100 and releasing at 130 lowers the centre by 30, which brings the
        // grabbed point under the release.
        view.centrex -= wx - downWx;
        view.centrey -= wy - downWy;
        return;
    }
    if (shift) view.setscale(view.scale() * 2);
    view.centrex = wx;
    view.centrey = wy;
}

TzoomBox TmapViewState::zoomBox(int downx, int downy, int x, int y, int topWidth, int topHeight, double viewScale) {
    // Cleared first, so that each early return leaves endZoom to halve or double.
    zoomscale = 0;
    if (topWidth <= 0 || topHeight <= 0) return {};
    // A drag over 200 of 800 pixels at scale 10000 asks for 2500; the axis asking for the larger
    // scale wins.
    const double dx = downx == x ? 0 : std::abs(downx - x) / double(topWidth) * viewScale;
    const double dy = downy == y ? 0 : std::abs(downy - y) / double(topHeight) * viewScale;
    const double wanted = std::max(dx, dy);
    if (!(wanted > 0)) return {};
    const double scale = Tunits::NeatScale(wanted);
    const double ratio = viewScale / scale;
    const double halfWidth = topWidth / (2 * ratio), halfHeight = topHeight / (2 * ratio);
    if (!(halfWidth >= minZoomHalfWidth)) return {};
    zoomscale = scale;
    const double midx = (downx + x) / 2.0, midy = (downy + y) / 2.0;
    const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
    return {scale, {px(midx - halfWidth), px(midy - halfHeight), px(midx + halfWidth), px(midy + halfHeight)}};
}

void TmapViewState::endZoom(Tview& view, int x, int y, bool zoomOut) const {
    double cx = 0, cy = 0;
    // The middle is converted while the view still has its old scale.
    view.worldXY(cx, cy, (view.downx + x) / 2, (view.downy + y) / 2);
    view.centrex = cx;
    view.centrey = cy;
    if (zoomscale > 0)
        view.setscale(zoomscale);
    else
        view.setscale(zoomOut ? view.scale() * 2 : view.scale() / 2);
}

Txyvalues TmapViewState::rectangleRing(double downx, double downy, double x, double y) {
    return {{downx, downy}, {x, downy}, {x, y}, {downx, y}, {downx, downy}};
}

Txyvalues TmapViewState::circleRing(double cx, double cy, double radius) {
    constexpr int steps = 100;
    Txyvalues ring;
    ring.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double angle = i * 2 * std::numbers::pi / steps;
        ring.push_back({cx + std::sin(angle) * radius, cy + std::cos(angle) * radius});
    }
    // The sine of two pi is not exactly 0 in floating point, so the first point is copied to close
    // the ring exactly.
    ring.back() = ring.front();
    return ring;
}

void TmapViewState::arrowMove(Tview& view, int dxThirds, int dyThirds) {
    view.centrex += dxThirds * view.getwid() * view.mp() / 3;
    view.centrey += dyThirds * view.gethei() * view.mp() / 3;
}
