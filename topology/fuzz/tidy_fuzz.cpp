// Line tidying over lines and polygons read from bytes (coordinates.h): load, the faces, a
// gap closed at every dangling end the first byte picks, and slivers absorbed. The faces must
// be closed polygons, clockwise with anticlockwise holes; links end on their nodes; the
// caller's tolerance is back.
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_nodesLinks_tidy.h"

namespace {

constexpr std::size_t kMaxInput = 2048;

void checkLinks(TlinksLite& nl) {
    for (const auto& link : nl.links) {
        if (!link->start || !link->finish) continue;
        fuzzCheck(link->xy.front().x == link->start->x && link->xy.front().y == link->start->y &&
                      link->xy.back().x == link->finish->x && link->xy.back().y == link->finish->y,
                  "a link end off its node");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    TgobArray g;
    addChains(in, g);
    const double before = trig->equality;
    TTidyLines tidy;
    tidy.withDangles = choice & 1;
    tidy.load(&g, (choice & 2) ? &g : nullptr);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLinks(tidy.LinksLite());
    checkFaces(tidy.polygons());
    const double range = 1 + (choice >> 2) % 16;
    for (std::size_t n = 0; n < tidy.LinksLite().nodes.size() && n < 16; ++n) {
        double x = 0, y = 0;
        tidy.closeGap(static_cast<int>(n), range, x, y);
    }
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLinks(tidy.LinksLite());
    checkFaces(tidy.polygons());
    tidy.absorbSlivers(range);
    checkFaces(tidy.polygons());
    return 0;
}
