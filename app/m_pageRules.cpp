/*
 * Makes the page view's small decisions from plain numbers: pixel rounding, size limits, what a
 * zoom release or key means, and which wheel notches count. Only the wheel keeps state: a series'
 * first notch records the zoom and time, and later ones change the scale.
 */
#include "app/m_pageRules.h"

#include <cmath>
#include <cstdlib>

#include "foundation/i_base_round.h"

namespace {

constexpr int kVkUp = 38, kVkDown = 40, kVkDelete = 46;
constexpr int kPageType = 9, kMapType = 3;
constexpr int kBandPixels = 40;
constexpr double kLeastLegendMM = 10;

}  // namespace

plat::Point sheetPixel(double x, double y, double offsetXmm, double offsetYmm, double ppmm) {
    return {roundEven(x - offsetXmm * ppmm), roundEven(y - offsetYmm * ppmm)};
}

double pageSizeMM(double value, double fallback) {
    constexpr double kLongestMM = 1e6;
    return std::isfinite(value) && value > 0 && value <= kLongestMM ? value : fallback;
}

// The floor comes last and beats the maximum: 50 + 5 + 5 with a maximum of 40 gives 40, but a
// maximum of 8 gives 10. A maximum of 0 sets no limit.
double legendHeightMM(double naturalMM, double topM, double bottomM, double maxMM) {
    double h = naturalMM + topM + bottomM;
    if (maxMM > 0 && maxMM < h) h = maxMM;
    return h < kLeastLegendMM ? kLeastLegendMM : h;
}

TzoomRelease zoomRelease(int dx, int dy, bool rightButton) {
    if (std::abs(dx) >= kBandPixels || std::abs(dy) >= kBandPixels) return TzoomRelease::band;
    return rightButton ? TzoomRelease::fit : TzoomRelease::twice;
}

TpageWheel::Notch TpageWheel::notch(int delta, std::uint32_t now, double zoom) {
    if (!running_) {
        running_ = true;
        stopped_ = false;
        wheelscale = zoom;
        tag_ = now;
        return Notch::started;
    }
    // The unsigned difference stays right when the tick count wraps. Ignored notches leave tag_
    // alone, so the gap runs from the last accepted one.
    if (stopped_ || now - tag_ < static_cast<std::uint32_t>(leastGap)) return Notch::ignored;
    wheelscale = delta > 0 ? wheelscale / factor : wheelscale * factor;
    tag_ = now;
    return Notch::counted;
}

TpageKey pageKeyAction(int key, int itemType) {
    switch (key) {
        case kVkUp: return TpageKey::moveUp;
        case kVkDown: return TpageKey::moveDown;
        case kVkDelete:
            if (itemType == kMapType) return TpageKey::refuseMap;
            if (itemType == kPageType) return TpageKey::refusePage;
            return TpageKey::remove;
        default: return TpageKey::none;
    }
}
