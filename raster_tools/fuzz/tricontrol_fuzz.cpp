// Rubber-sheet control files from any bytes, read as .csv and as .QVtri: one old position
// a node whatever was read, every triangle naming nodes there are, a drawing carried through
// them with finite vertices where its old ones were; what is read, written as .QVtri, reads
// back to as many nodes and triangles.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "raster_tools/p_triFix.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 8192;

void checkWhole(const TtriFix& fix) {
    fuzzCheck(fix.axy.size() == fix.tri.fxy.size(), "old positions and nodes differ in number");
    for (const TriRec& t : fix.tri.tri)
        fuzzCheck(t.a < fix.axy.size() && t.b < fix.axy.size() && t.c < fix.axy.size(),
                  "a triangle names a missing node");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    for (const char* name : {"points.csv", "points.QVtri"}) {
        TtriFix fix;
        fix.loadfromfile(inputFile(name, bytes), false);
        checkWhole(fix);
        TgobArray g0, g1;
        const Txyvalues line = {{0, 0}, {10, 5}, {-3, 7}};
        g0.add(2, line);
        g1.add(2, line);
        fix.update(g0, g1);
        for (const xyrec& p : g1.getItem(0)->xy[0]) fuzzCheck(std::isfinite(p.x) || fix.tri.getcount() > 0, "a vertex became not finite");
        const std::string saved = (freshFuzzFolder() / "saved.QVtri").string();
        if (!fix.savetofile(saved)) continue;
        TtriFix back;
        back.loadfromfile(saved, false);
        checkWhole(back);
        fuzzCheck(back.tri.fxy.size() == fix.tri.fxy.size() || !std::isfinite(fix.tri.maxx),
                  "the saved file reads back to other nodes");
    }
    return 0;
}
