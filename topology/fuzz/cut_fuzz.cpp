// The polygon cutter over a coverage of nine squares and chains of coordinates read from
// bytes (coordinates.h): the first chain is the cutter, the others are added as lines or as
// polygons. The first byte chooses the mode (all six), the local limit, the cut options and
// the snap. After every cut the caller's tolerance is back, no object keeps the cutter's mark,
// every polygon ring is closed and the results name objects of the array.
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_cut2.h"

namespace {

constexpr std::size_t kMaxInput = 1024;

void checkLayer(const TgobArray& g, const TpolyCut& cutter) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        fuzzCheck(ob.state != 2, "an object kept the cutter's mark");
        if (ob.obType() != 6) continue;
        for (const Txyvalues& ring : ob.xy)
            fuzzCheck(!ring.empty() && ring.front() == ring.back(), "a polygon ring left open");
    }
    for (const std::int32_t i : cutter.newPolys) fuzzCheck(i >= 0 && i < g.getcount(), "a new object out of range");
    for (const TPoint& s : cutter.subdivisions)
        fuzzCheck(s.x >= 0 && s.y >= 0 && s.x < g.getcount() && s.y < g.getcount(), "a subdivision out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    const double snap = (in.byte() % 16) * 0.25;
    TgobArray g;
    addNineSquares(g);
    const Txyvalues cutterXy = in.chain();
    addChains(in, g);
    const double before = trig->equality;
    TpolyCut cutter;
    cutter.cutterAsLine = choice & 16;
    cutter.islandsAsPolygons = choice & 32;
    cutter.onOperation = [&](TObject*) {
        for (const std::int32_t i : cutter.cutIndices)
            fuzzCheck(i >= 0 && i < g.getcount(), "a reported object out of range");
    };
    cutter.makeCut(g, cutterXy, 1 + (choice & 7) % 6, choice & 8, snap);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLayer(g, cutter);
    // A second cut over what the first left, in the next mode.
    cutter.makeCut(g, cutterXy, 1 + ((choice & 7) + 1) % 6, choice & 64, snap);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLayer(g, cutter);
    return 0;
}
