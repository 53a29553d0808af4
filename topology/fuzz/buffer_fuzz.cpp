// Buffer zones of layers read from bytes (coordinates.h): the first byte chooses the kind (0
// to 6), merging and polygons or lines, the second the number of zones (0 to 3) and the width
// (a power of two from 1/16 to 64); every chain after them a point (one point), a line or a
// polygon (addChains). execute answers whether it delivered anything, delivers only lines or
// polygons, keeps the source layer and the tolerance as they were.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/fuzz/coordinates.h"
#include "topology/p_buffer.h"

namespace {

constexpr std::size_t kMaxInput = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!startInput(data, size, kMaxInput, bytes)) return 0;
    TfuzzBytes in(bytes);
    const std::uint8_t choice = in.byte(), sizes = in.byte();
    TgobArray source, zones;
    if (choice & 0x40) {
        Txyvalues xy = in.chain();
        if (finiteChain(xy) && !xy.empty()) source.addPoint(xy[0].x, xy[0].y);
    }
    addChains(in, source);
    const int count = source.getcount();
    const double before = trig->equality;
    Tbuffer2 buffer;
    buffer.g1 = &zones;
    buffer.bufferType = choice % 7;
    buffer.mergeBuffers = choice & 0x08;
    buffer.asPolygons = choice & 0x10;
    buffer.bufwidth = std::ldexp(1.0, (sizes >> 2) % 11 - 4);
    const bool delivered = buffer.execute(&source, sizes & 3);
    fuzzCheck(delivered == (zones.getcount() > 0), "the answer is not whether zones were delivered");
    const int kind = buffer.bufferType;
    fuzzCheck(!(kind == 2 || kind == 5 || kind == 6) || zones.getcount() == 0, "a kind without zones delivered some");
    for (int i = 0; i < zones.getcount(); ++i) {
        const int type = zones.getItem(i)->obType();
        fuzzCheck(type == 2 || type == 6, "a zone that is neither line nor polygon");
    }
    fuzzCheck(source.getcount() == count, "the source layer changed");
    fuzzCheck(trig->equality == before, "the tolerance was left changed");
    return 0;
}
