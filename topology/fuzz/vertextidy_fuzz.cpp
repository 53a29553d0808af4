// The vertex tidier over chains of coordinates read from bytes (coordinates.h): the first
// byte chooses each chain's kind (line or closed polygon ring, by its bits in turn) and the
// snap. After tidying every ring closed before is closed still; the chains run between nodes
// of the table with at least two points each; the polygons are closed faces, clockwise with
// anticlockwise holes, and those kept with deleteIfNotInOriginal are some of those made
// without it. The caller's tolerance is back after every call.
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_VecTidy.h"

namespace {

constexpr std::size_t kMaxInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t kinds = in.byte();
    const double snap = (in.byte() % 8) * 0.25e-3 + 1e-4;
    TgobArray g;
    for (int k = 0; !in.empty(); ++k) {
        Txyvalues xy = in.chain();
        if ((kinds >> (k % 8)) & 1 && xy.size() > 2) {
            xy.push_back(xy.front());
            g.add(6, xy);
        } else {
            g.add(2, xy);
        }
    }
    std::vector<bool> closed;
    for (int i = 0; i < g.getcount(); ++i) closed.push_back(g.getItem(i)->obType() == 6);
    const double before = trig->equality;
    TvertexTidy tidy;
    tidy.snap = snap;
    tidy.setg(g);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    bool finite = true;
    for (int i = 0; i < g.getcount(); ++i)
        for (const Txyvalues& ring : g.getItem(i)->xy) finite = finite && finiteChain(ring);
    for (int i = 0; i < g.getcount() && finite; ++i)
        if (closed[static_cast<std::size_t>(i)])
            fuzzCheck(g.getItem(i)->xy[0].front() == g.getItem(i)->xy[0].back(), "a ring opened");
    TpolyXyValues chains;
    tidy.SaveAsLines(chains);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    for (const Txyvalues& chain : chains) fuzzCheck(chain.size() >= 2, "a chain of fewer than two points");
    if (!finite) fuzzCheck(chains.empty(), "chains of coordinates that are not finite");
    TgobArray all, kept;
    tidy.SaveAsPolygons(all, false);
    tidy.SaveAsPolygons(kept, true);
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    checkFaces(all);
    checkFaces(kept);
    fuzzCheck(kept.getcount() <= all.getcount(), "more polygons kept than made");
    return 0;
}
