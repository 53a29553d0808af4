// Flood-fill capture of masks and clicks: two bytes of size (1 to 48 pixels a side), two of the
// click, a byte of options (crossings, self-crossings), the rows' bytes of the monochrome
// drawing, then chains of pixel coordinates as lines (coordinates.h). The four steps run in
// order: the mask holds only white pixels of the drawing, the region's box holds the mask,
// every loop lies in the box, and every ring is closed, ring 0 clockwise and the others not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "platform/bitmap.h"
#include "topology/fuzz/coordinates.h"
#include "topology/i_Flood.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 5 + 48 * 6 + 256;

bool white(const plat::Bitmap& bm, int x, int y) { return bm.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 5) return 0;
    startDesktopServices();
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const int width = 1 + byteAt(0) % 48, height = 1 + byteAt(1) % 48;
    const int seedx = byteAt(2) % (width + 2) - 1, seedy = byteAt(3) % (height + 2) - 1;
    plat::Bitmap drawing(width, height);
    drawing.setPixelFormat(plat::PixelFormat::pf1bit);
    std::size_t at = 5;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = drawing.scanLine(y);
        for (int i = 0; i < (width + 7) / 8; ++i) row[i] = at < bytes.size() ? byteAt(at++) : 0xFF;
    }
    TgobArray lines;
    const std::string rest = bytes.substr(std::min(at, bytes.size()));
    TfuzzBytes in(rest);
    addChains(in, lines);
    TgobArrays layers;
    layers.add(&lines);
    Tview view;
    view.box = {0, 0, width, height};
    view.centrex = width / 2.0;
    view.centrey = height / 2.0;
    view.setmp(1);

    Tflood flood;
    flood.checkForCuts = byteAt(4) & 1;
    flood.checkSelfCuts = byteAt(4) & 2;
    const plat::Bitmap& mask = flood.getMask(drawing, seedx, seedy);
    fuzzCheck(mask.width() == width && mask.height() == height, "a mask of another size");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) fuzzCheck(!white(mask, x, y) || white(drawing, x, y), "a line in the mask");
    const std::unique_ptr<plat::MonoRegion> region = flood.MaskToRgn(mask);
    plat::Bitmap work = mask;
    TpolyPoints loops;
    const bool traced = flood.RgnToXY(work, region.get(), loops);
    fuzzCheck(traced == (region != nullptr), "loops without a region or none with one");
    if (!traced) return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fuzzCheck(!white(mask, x, y) || (x >= flood.box.left && x < flood.box.right && y >= flood.box.top &&
                                             y < flood.box.bottom),
                      "a mask pixel outside the box");
    for (const Tpoints& loop : loops) {
        fuzzCheck(loop.size() >= 4 && loop.front() == loop.back(), "a loop not closed");
        for (const TPoint& q : loop)
            fuzzCheck(q.x >= flood.box.left && q.x < flood.box.right && q.y >= flood.box.top && q.y < flood.box.bottom,
                      "a loop point outside the box");
    }
    TpolyXyValues rings;
    flood.PointsToXY(view, layers, flood.box, loops, rings);
    fuzzCheck(rings.size() == loops.size(), "not one ring a loop");
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (rings[r].empty()) continue;
        fuzzCheck(rings[r].front() == rings[r].back(), "a ring not closed");
        const double area = sharedToolbox().area(rings[r]);
        // A ring of no area turns neither way: its area is 0 within the rounding of its extent.
        double extent = 0;
        for (const xyrec& p : rings[r]) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
        const double rounding = 1e-12 * double(rings[r].size()) * extent * extent;
        fuzzCheck(r == 0 ? area >= -rounding : area <= rounding, "a ring turning the wrong way");
    }
    return 0;
}
