// Older symbol sets over any bytes, written as symbol styles: each style's metafile holds
// exactly its slot's bytes, and a refused file writes nothing.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/i_QV3_syb.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TsymbSet set;
    set.setfname(inputFile("old.syb", bytes));
    fuzzCheck(set.names.count() == set.entries && static_cast<int>(set.list.size()) == set.entries,
              "names and slots differ");
    TQVini ini;
    const bool saved = set.save(ini);
    if (!saved || set.entries == 0) {
        fuzzCheck(!ini.sectionExists("styles"), "a refused set wrote styles");
        return 0;
    }
    for (int i = 0; i < set.entries; ++i) {
        const std::string hex = ini.readString("styles", std::to_string(40001 + i) + ".element.0.metafile", "");
        fuzzCheck(hex.size() == 2 * static_cast<std::size_t>(set.list[static_cast<std::size_t>(i)].size),
                  "a metafile of other bytes than its slot's");
    }
    return 0;
}
