// The Utilities menu over any interface options (options.txt) and any recent-file store
// (recent.ini): the options before the line "=====", the store after it. The presence flags
// come out "yes" or "no", the Excel formats follow theirs, and the style editor's recent
// entries name only drawings, projects and style sets.
#include <cstdint>
#include <string>

#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "vector_tools/p_utilityMenu.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t cut = bytes.find("\n=====\n");
    TStringList options;
    options.setText(cut == std::string::npos ? bytes : bytes.substr(0, cut));
    freshFuzzFolder();
    writeFuzzFile(os->appDataDir() + "recent.ini", cut == std::string::npos ? std::string() : bytes.substr(cut + 7));
    Trecent store;
    TutilityMenuSetup setup;
    setup.presence = dataPresence(options, [] { return TdataPresence{true, false, false, true}; });
    fuzzCheck(setup.presence.excel == (Tos::ReadS(&options, "Excel present", "") == "yes"),
              "the Excel flag read against the options");
    setup.recentFiles = &store;
    setup.liveHasObjects = !bytes.empty() && (bytes[0] & 1);
    std::vector<TutilityItem> menu = utilityMenu(setup);
    checkUtilityMenu(menu, &store, setup.presence.mysql, setup.presence.mssql);
    const TutilityItem* edit = findUtilityItem(menu, 2001);
    fuzzCheck(edit && edit->items.size() == 9, "not nine data formats");
    fuzzCheck(edit->items[3].enabled == setup.presence.excel, "the .xls format against its flag");
    const TutilityItem* styles = findUtilityItem(menu, 3001);
    fuzzCheck(styles != nullptr, "no style editor item");
    for (const TutilityItem& entry : styles->items) {
        if (entry.code != 0) continue;
        const int type = os->getFileType(entry.caption);
        fuzzCheck(type == 1 || type == 17 || type == 181, "a style editor entry of another type");
    }
    return 0;
}
