// The "[markers]" section of a project file over any bytes, read and written back: the
// written section reads back as the same markers.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_markers.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TQVini ini(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Tmarkers markers;
    markers.loadFrom(ini);
    TStringList section;
    markers.saveTo(section);
    fuzzCheck(section.count() == (markers.getcount() ? markers.getcount() + 2 : 0), "a section of other lines");
    TQVini again(section);
    Tmarkers back;
    back.loadFrom(again);
    fuzzCheck(back.getcount() == markers.getcount(), "markers lost on the way back");
    for (int i = 0; i < back.getcount(); ++i)
        fuzzCheck(back.getItem(i)->caption() == markers.getItem(i)->caption(), "a caption changed on the way back");
    return 0;
}
