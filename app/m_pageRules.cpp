#include "app/m_pageRules.h"

#include <cmath>
#include <cstdlib>

#include "foundation/i_base_round.h"

namespace {

constexpr int kVkUp = 38, kVkDown = 40, kVkDelete = 46;
constexpr int kPageType = 9, kMapType = 3;
constexpr int kBandPixels = 40;
constexpr double kLeastLegendMM = 10;

// The hit code holds all the bits of the edge.
bool has(int hit, int bits) { return (hit & bits) == bits; }

double snapped(double v) { return roundEven(v / TboxDrag::snapMM) * TboxDrag::snapMM; }

}  // namespace

plat::Point sheetPixel(double x, double y, double offsetXmm, double offsetYmm, double ppmm) {
    return {roundEven(x - offsetXmm * ppmm), roundEven(y - offsetYmm * ppmm)};
}

double pageSizeMM(double value, double fallback) {
    constexpr double kLongestMM = 1e6;
    return std::isfinite(value) && value > 0 && value <= kLongestMM ? value : fallback;
}

double legendHeightMM(double naturalMM, double topM, double bottomM, double maxMM) {
    double h = naturalMM + topM + bottomM;
    if (maxMM > 0 && maxMM < h) h = maxMM;
    return h < kLeastLegendMM ? kLeastLegendMM : h;
}

TzoomRelease zoomRelease(int dx, int dy, bool rightButton) {
    if (std::abs(dx) >= kBandPixels || std::abs(dy) >= kBandPixels) return TzoomRelease::band;
    return rightButton ? TzoomRelease::fit : TzoomRelease::twice;
}

void TboxDrag::adjustbox(double& leftmm, double& topmm, double& widthmm, double& heightmm, int& downx, int& downy,
                         int cursorx, int cursory, int hit, double mmPerPixel) {
    if (!xmoved_) xmoved_ = std::abs(cursorx - downx) > threshold;
    if (!ymoved_) ymoved_ = std::abs(cursory - downy) > threshold;
    double dx = 0, dy = 0;
    if (xmoved_) {
        dx = (cursorx - downx) * mmPerPixel;
        downx = cursorx;
    }
    if (ymoved_) {
        dy = (cursory - downy) * mmPerPixel;
        downy = cursory;
    }
    if (has(hit, boxHit::left)) {
        leftmm += dx;
        widthmm -= dx;
    }
    if (has(hit, boxHit::right)) widthmm += dx;
    if (has(hit, boxHit::top)) {
        topmm += dy;
        heightmm -= dy;
    }
    if (has(hit, boxHit::bottom)) heightmm += dy;
    if (hit == boxHit::inside) {
        leftmm += dx;
        topmm += dy;
    }
}

void TboxDrag::snapbox(double& leftmm, double& topmm, double& widthmm, double& heightmm) {
    leftmm = snapped(leftmm);
    topmm = snapped(topmm);
    widthmm = snapped(widthmm);
    heightmm = snapped(heightmm);
}

TboxMM draggedBox(double wx1, double wy1, double wx2, double wy2, double pageHeightMM, double parentX,
                  double parentY) {
    const double left = std::fmin(wx1, wx2), right = std::fmax(wx1, wx2);
    const double top = std::fmax(wy1, wy2), bottom = std::fmin(wy1, wy2);
    TboxMM b{left - parentX, pageHeightMM - top - parentY, right - left, top - bottom};
    TboxDrag::snapbox(b.leftmm, b.topmm, b.widthmm, b.heightmm);
    return b;
}

TpageWheel::Notch TpageWheel::notch(int delta, std::uint32_t now, double zoom) {
    if (!running_) {
        running_ = true;
        stopped_ = false;
        wheelscale = zoom;
        tag_ = now;
        return Notch::started;
    }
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
