// Live-layer merge, cut and trim over a coverage of nine squares and chains of coordinates
// read from bytes (coordinates.h): the first chain is the cutter (or the trimmed ring), the
// others are added as lines or polygons. The first byte chooses the operations and their
// options. After each operation every polygon ring is closed, the objects it lists as new
// are objects of the array of their kind, the positions it lists as deleted were positions
// of the array, and the caller's tolerance is back.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_VecTidy_add.h"

namespace {

constexpr std::size_t kMaxInput = 1024;

void checkLayer(const TgobArray& g, const TAddPoly& edit, int countBefore) {
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& ob = *g.getItem(i);
        if (ob.obType() != 6) continue;
        for (const Txyvalues& ring : ob.xy)
            fuzzCheck(!ring.empty() && ring.front() == ring.back(), "a polygon ring left open");
    }
    const auto inLayer = [&g](const Tgob* ob, int obType) {
        return ob && ob->obType() == obType && static_cast<int>(ob->index) < g.getcount() &&
               g.getItem(static_cast<int>(ob->index)) == ob;
    };
    for (const Tgob* ob : edit.newPolys) fuzzCheck(inLayer(ob, 6), "a new polygon not in the array");
    for (const Tgob* ob : edit.newlines) fuzzCheck(inLayer(ob, 2), "a new line not in the array");
    for (const std::int32_t i : edit.deleted) fuzzCheck(i >= 0 && i < countBefore, "a deletion out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte();
    TgobArray g;
    addNineSquares(g);
    Txyvalues cutter = in.chain();
    if (choice & 1 && cutter.size() > 2) cutter.push_back(cutter.front());
    addChains(in, g);
    const double before = trig->equality;
    TAddPoly edit;
    edit.g = &g;
    int count = g.getcount();
    edit.cut(cutter, choice & 2);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLayer(g, edit, count);
    count = g.getcount();
    edit.trim(cutter, choice & 4);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLayer(g, edit, count);
    count = g.getcount();
    edit.merge((choice >> 3) % std::max(count, 1), (choice >> 5) % std::max(count, 1));
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkLayer(g, edit, count);
    return 0;
}
