// Click fields and prefixes from fuzz bytes through the click page's state over columns and
// linked fields: the live layer's option is always one offered, a stored field names the
// item selected, and the prefix shown has no "~".
#include <cstdint>
#include <string>

#include "data_ui/p_layClickState.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Data_columns.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::vector<std::string> lines = fuzzLines(bytes);
    Tcolumns columns;
    TStringList external;
    std::string field, prefix;
    int option = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) field = lines[i];
        else if (i == 1) prefix = lines[i];
        else if (i == 2) option = lines[i].empty() ? 0 : static_cast<unsigned char>(lines[i][0]) % 9;
        else if (i % 2) columns.Add()->name = lines[i];
        else external.add(lines[i]);
    }
    for (const bool live : {false, true}) {
        int stored = option;
        std::string clickField = field, urlPrefix = prefix;
        TclickState state;
        state.reenter({&stored, &clickField, &urlPrefix, live}, &columns, &external);
        fuzzCheck(!state.options().empty() && state.options().front().option == 1, "option 1 is not offered first");
        bool offered = false;
        for (const TclickOptionItem& o : state.options()) offered = offered || o.option == state.shownOption();
        fuzzCheck(offered, "the option shown is not offered");
        fuzzCheck(!live || stored == state.shownOption(), "the live layer keeps an option not offered");
        fuzzCheck(state.prefixShown().find('~') == std::string::npos, "a ~ shows in the prefix");
        if (!state.fields().empty()) {
            fuzzCheck(state.fieldIndex() >= 0, "no field is selected");
            const TclickFieldItem& item = state.fields()[static_cast<std::size_t>(state.fieldIndex())];
            // A column named "external:..." is stored as its name, which the stored form cannot
            // tell from a linked field (the finding crash-7eba1872): its name is what must hold.
            const TclickField read = readClickField(clickField);
            const bool ambiguous = !item.external() && item.name.rfind("external:", 0) == 0;
            fuzzCheck(ambiguous ? clickField == item.name : read.name == item.name && read.external == item.external(),
                      "the stored field is not the one selected");
        }
    }
    return 0;
}
