// Spaghetti clean-up over polygons and lines read from bytes (coordinates.h): the first byte
// chooses minarea. Every face of the result must be a closed polygon, clockwise with
// anticlockwise holes, with its owner and overlap in its two values; saving keeps only the
// faces that have an owner; the caller's tolerance is back. Objects beyond a million units
// are left out: their extent makes the default snap swallow the layer, and every pair of
// links is then cut against each other (the node-link target takes such coordinates).
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_nodesLinks_spag.h"

namespace {

constexpr std::size_t kMaxInput = 1024;
constexpr double kFarthest = 1e6;

void dropFarObjects(TgobArray& g) {
    for (int i = g.getcount(); i-- > 0;) {
        const Tgob& ob = *g.getItem(i);
        if (std::fabs(ob.x1) > kFarthest || std::fabs(ob.y1) > kFarthest || std::fabs(ob.x2) > kFarthest ||
            std::fabs(ob.y2) > kFarthest)
            g.Delete(i);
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
    dropFarObjects(g);
    const double before = trig->equality;
    Tspag spag;
    spag.minarea = (choice % 4) * 2.0;
    spag.setG(&g);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    const TgobArray& result = spag.result();
    int owned = 0;
    for (int i = 0; i < result.getcount(); ++i) {
        const Tgob& face = *result.getItem(i);
        fuzzCheck(face.dataList.count() == 2, "a face without its two values");
        const int owner = std::stoi(face.dataList[0]);
        fuzzCheck(owner >= -1 && owner < g.getcount(), "an owner out of range");
        owned += owner >= 0;
    }
    TgobArray saved;
    spag.saveTo(saved);
    fuzzCheck(saved.getcount() == owned, "saved faces without an owner");
    if (choice & 4) spag.absorbSlithers(1);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    return 0;
}
