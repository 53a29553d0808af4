/*
 * Collects wheel notches into a target scale and turns that into preview rectangles and, at the
 * end, a new centre and scale for the view. notch stores the anchor in the view's down point and
 * apply reads it back, so that point must stay put during the gesture. The target stays unrounded
 * between notches; only previews and the end use neat scales.
 */
#include "app/m_mapViewWheel.h"

#include <cmath>

#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"

bool TwheelZoom::notch(int delta, Tview& view) {
    switch (state_) {
        case State::idle:
            state_ = State::running;
            lastscale = 0;
            wheelscale = view.scale();
            view.downx = view.cursorx;
            view.downy = view.cursory;
            return false;
        case State::running:
            wheelscale = delta > 0 ? wheelscale / notchFactor : wheelscale * notchFactor;
            return true;
        case State::applying: return false;
    }
    return false;
}

double TwheelZoom::previewScale(double scale) {
    const double s = Tunits::NeatScale(scale);
    if (s == lastscale) return 0;
    lastscale = s;
    return s;
}

void TwheelZoom::apply(Tview& view) {
    state_ = State::idle;
    const double oldScale = view.scale();
    wheelscale = Tunits::NeatScale(wheelscale);
    if (!(oldScale > 0) || !(wheelscale > 0)) return;
    double ax = 0, ay = 0;
    view.worldXY(ax, ay, view.downx, view.downy);
    // An anchor at 100 and a centre at 160, taken from scale 1000 to 500, put the centre at 130,
    // so the anchor keeps its pixel.
    view.centrex = ax + (view.centrex - ax) * wheelscale / oldScale;
    view.centrey = ay + (view.centrey - ay) * wheelscale / oldScale;
    view.setscale(wheelscale);
}

plat::Rect TwheelZoom::previewRect(int ax, int ay, int margin, int baseWidth, int baseHeight, double viewScale,
                                   double s) {
    const double r = viewScale / s;
    const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
    return {ax - px((margin + ax) * r), ay - px((margin + ay) * r), ax + px((baseWidth - ax - margin) * r),
            ay + px((baseHeight - ay - margin) * r)};
}
