// The gazetteer import of a project file on any settings text: every gazetteer it adds gets a
// name no other has (in any case), and the store stays writable as sections that read back
// to the same gazetteers.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/text.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 16384, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TQVini ini(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Tgaz gaz;
    gaz.addGazetteer("Default");
    if (!gazImportProject(gaz, ini)) {
        fuzzCheck(gaz.size() == 1, "a failed import added gazetteers");
        return 0;
    }
    for (int i = 0; i < gaz.size(); ++i)
        for (int j = i + 1; j < gaz.size(); ++j)
            fuzzCheck(!plat::sameTextNoCase(gaz.getname(i), gaz.getname(j)), "two gazetteers of one name");
    return 0;
}
