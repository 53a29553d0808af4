/*
 * Opens a metafile canvas on demand, and turns the recording into a finished picture when the
 * canvas is released or its bytes are asked for. The page size, ppmm and invert are read at the
 * moment of opening, so they must be set before the first call of canvas(). getxy reads ppmm at
 * each call, so changing it while a canvas is open parts the points from the mapping.
 */
#include "furniture/i_Meta.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_round.h"
#include "platform/desktop.h"
#include "platform/metafile_canvas.h"

Tmeta::Tmeta() = default;

Tmeta::~Tmeta() { releasecanvas(); }

// Millimetres are pixels * 25.4 / dpi, kept in whole numbers: 1920 pixels at 96 dpi give 1920 *
// 254 / 960 = 508.
TmetaDevice Tmeta::screenDevice() {
    const int dpi = std::max(1, roundEven(plat::screenLogicalDpiY()));
    const plat::Rect screen = plat::screenRect();
    const int w = std::max(1, screen.width()), h = std::max(1, screen.height());
    return {w, h, gdiMulDiv(w, 254, dpi * 10), gdiMulDiv(h, 254, dpi * 10), dpi};
}

plat::Canvas& Tmeta::canvas() {
    if (!open) {
        meta.clear();
        const TmetaDevice device = screenDevice();
        const TmetaMapping m = metaMapping(ppmm, height, invert, device);
        const auto point = [](TmetaPoint p) { return plat::Point{p.x, p.y}; };
        // The page's pixels are MulDiv(hundredths, dpi, 2540), as the canvas sizes them.
        open = std::make_unique<plat::MetafileCanvas>(
            roundEven(width * 100), roundEven(height * 100), device.dpiY,
            plat::MetafileMapping{m.mapMode, point(m.windowExt), point(m.windowOrg), point(m.viewportExt),
                                  point(m.viewportOrg)});
    }
    return open->canvas();
}

void Tmeta::getxy(int& xi, int& yi, double x, double y) const {
    xi = roundEven(x * ppmm);
    yi = roundEven(y * ppmm);
}

void Tmeta::releasecanvas() {
    if (!open) return;
    meta = open->finish();
    open.reset();
}

// meta keeps its bytes, so a second call with no drawing in between appends the same picture
// again.
void Tmeta::savetomem(std::vector<std::uint8_t>& mem) {
    releasecanvas();
    mem.insert(mem.end(), meta.bytes().begin(), meta.bytes().end());
}
