// A property modifier's definition over any bytes, for a size slot and a colour slot: what it
// writes reads back to the same text, and every value it gives for an object is a number.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "project/p_modRec.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 8 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TstyleLink link;
    TgobArray g;
    g.addColumn("value", "", 1);
    Tgob& ob = *g.getItem(g.addPoint(1, 1));
    ob.setcol(0, "15");
    ob.setCaption(bytes.substr(0, 16));
    for (int slot : {0, 5}) {
        TmodRec mod(&link, slot);
        mod.setdef(bytes);
        const std::string first = mod.getdef();
        TmodRec again(&link, slot);
        again.setdef(first);
        fuzzCheck(again.getdef() == first, "the definition changed on the way back");
        mod.prepareToDraw(g);
        fuzzCheck(!std::isnan(mod.getSize(ob)) || mod.option != TmodRec::simple, "a size that is no number");
        mod.getColour(ob);
    }
    return 0;
}
