// Coordinate systems from the texts that stored files hold, each line of the input taken
// as a definition text (both dialects) and as a MapInfo clause: the system made, a point
// converted both ways, and the texts it writes. A definition the object writes reads back to
// the same definition, and so does one the parameter record writes once it has settled; a
// code without a written form (a zone family without its zone) writes none.
#include <cstdint>
#include <string>

#include "geometry/fuzz/latlong_support.h"
#include "geometry/i_LL_projman.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

void objectDefinition(const std::string& line) {
    TlatLong written;
    written.setdef(line);
    convertBothWays(written);
    written.getMIF();
    const std::string definition = written.getdef();
    if (definition.empty()) return;  // a code without a written form, such as a zone family
    TlatLong read;
    read.setdef(definition);
    fuzzCheck(read.getdef() == definition, "a definition the object wrote reads back otherwise");
}

// The record writes the datum of a UTM zone after the zone item, which reading skips (the
// zone changes the code the keys are read against), so its text settles after one reading.
void recordDefinition(const std::string& line) {
    TProjParams written;
    written.setdef(line);
    TProjParams settled;
    settled.setdef(written.getdef());
    const std::string definition = settled.getdef();
    if (definition.empty()) return;
    TProjParams read;
    read.setdef(definition);
    fuzzCheck(read.getdef() == definition, "a definition the record wrote reads back otherwise");
}

void mapInfoClause(const std::string& line) {
    TlatLong ll;
    if (!ll.setMIF(line)) return;
    convertBothWays(ll);
    ll.getMIF();
    ll.getdef();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startLatLongServices();
    for (const std::string& line : fuzzLines(text)) {
        objectDefinition(line);
        recordDefinition(line);
        mapInfoClause(line);
    }
    return 0;
}
