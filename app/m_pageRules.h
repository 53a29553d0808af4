#pragma once
// The page layout view's arithmetic and decisions, which draw nothing: page pixels onto a
// printed sheet, the automatic height of a legend, what a zoom-tool release does, the
// wheel zoom's notches and what a key does to the item under the cursor. TpagePanel
// (m_pagePanel) applies them with the drag geometry of layout/p_boxDrag.
//
// Rules:
// - Page pixels are millimetres × pixels per millimetre from the page's top-left corner;
//   a sheet being printed starts at (offsetXmm, offsetYmm) on the page.
// - Every rounding is halves to the even number.
#include <cstdint>

#include "platform/rect.h"

// The page tab's tool codes.
namespace pageTool {
constexpr int pan = 1, zoom = 2, rectangle = 5, edit = 12;
}

// The output pixel of page pixel (x, y) on a sheet whose top-left corner lies at
// (offsetXmm, offsetYmm) of the page, at ppmm pixels per millimetre.
plat::Point sheetPixel(double x, double y, double offsetXmm, double offsetYmm, double ppmm);

// A page size read from the options: one that is not a finite number above 0, or is more
// than a kilometre, takes the fallback (its pixels would not be numbers).
double pageSizeMM(double value, double fallback);

// The height of a legend of automatic height: its natural height plus the top and bottom
// margins, held to the maximum when that is above 0, and at least 10 mm.
double legendHeightMM(double naturalMM, double topM, double bottomM, double maxMM);

// What a zoom-tool release does: a band of 40 pixels or more across or down zooms onto it;
// less is a click, which fits the page with the right button and doubles the zoom with the
// left.
enum class TzoomRelease { band, fit, twice };
TzoomRelease zoomRelease(int dx, int dy, bool rightButton);

// The wheel zoom of the page: a series from its first notch until 800 ms after the last
// accepted one. The first notch only starts it; a later notch counts when at least 100 ms
// have passed since the last one that counted, each dividing (forward) or multiplying the
// target zoom by 1.15. The panel owns the timer: it starts it when a series starts,
// restarts it after each counted notch, and ends the series when it fires.
class TpageWheel {
public:
    static constexpr int timerMilliseconds = 800, leastGap = 100;
    static constexpr double factor = 1.15;

    enum class Notch { started, ignored, counted };
    // One notch at now (milliseconds) with the view's zoom; positive delta is forward.
    Notch notch(int delta, std::uint32_t now, double zoom);
    // The timer fired: notches are ignored until the series ends.
    void stop() { stopped_ = true; }
    void end() { running_ = stopped_ = false; }
    bool running() const { return running_; }

    double wheelscale = 1;  // the zoom being approached

private:
    bool running_ = false, stopped_ = false;
    std::uint32_t tag_ = 0;
};

// What a key released over the item under the edit tool does.
enum class TpageKey { none, moveUp, moveDown, remove, refusePage, refuseMap };
TpageKey pageKeyAction(int key, int itemType);
