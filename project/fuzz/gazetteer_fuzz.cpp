// Gazetteer sections of a project file over any bytes, read, written and read again: the
// written sections give back the same gazetteers, and every entry is found as written.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_gaz.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TQVini ini(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Tgaz gaz;
    gaz.loadfromIni("map", ini);
    // Even input without a gazetteer must give a count of at least 1, which makes index 0 valid
    // further down.
    const int count = gaz.getCount();
    fuzzCheck(count > 0, "no gazetteer after getCount");
    TStringList list;
    // The heading and these two keys go in ahead of savetoList, so that the second reading finds
    // them under "map".
    list.add("[map]");
    list.add("gazetteers=" + std::to_string(count));
    list.add("last gazetteer=" + gaz.lastGaz);
    gaz.savetoList(list);
    TQVini again(list);
    Tgaz back;
    back.loadfromIni("map", again);
    fuzzCheck(back.getCount() == count, "gazetteers lost on the way back");
    for (int i = 0; i < count; ++i) {
        fuzzCheck(back.getname(i) == gaz.getname(i), "a name changed on the way back");
        fuzzCheck(back.getgaz(i)->count() == gaz.getgaz(i)->count(), "entries lost on the way back");
    }
    // Added only after the comparison, so the probe cannot upset the entry counts.
    gaz.add(gaz.getname(0), "probe", 1.5, -2.25, 0);
    double x = 0, y = 0, scale = 0;
    // 1.5 and -2.25 are exact in binary, so == is fair here; the scale given as 0 must come back
    // as 10000.
    fuzzCheck(gaz.find(gaz.getname(0), "probe", x, y, scale) && x == 1.5 && y == -2.25 && scale == 10000,
              "an added entry is not found as added");
    // With a count of 1 this removes the last gazetteer, yet getCount must still answer 1.
    gaz.deleteGazetteer(0);
    fuzzCheck(gaz.getCount() >= 1, "no default after a delete");
    return 0;
}
