// Property changes of any keys and values over style sets of any lines ("based on" loops
// among them), through the item editor's routing and the Basics tab: an empty value leaves
// the record without the key, any other leaves its line, and every choice and revert ends.
//
// Input: the lines of a [styles] section, a line "--", then one change a line (key=value).
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleBasicsState.h"
#include "style_ui/p_styleItemState.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

bool plainKey(const std::string& key) {
    return !key.empty() && key.find_first_of("=|\r\n") == std::string::npos && Tos::Trim(key) == key;
}

void change(TstyleItemState& item, const std::string& key, const std::string& value) {
    item.ed.setProperty(key, value);
    if (!plainKey(key)) return;
    const bool held = Tos::IndexOfKey(&item.fsr->a, key) >= 0;
    fuzzCheck(held == !value.empty(), "the record's line does not follow the change");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t cut = bytes.find("\n--\n");
    TStringList lines;
    lines.setText("[styles]\n" + bytes.substr(0, cut));
    TQVini ini(lines);
    Tstylesetrec set(ini, true);
    TstyleItemState item;
    item.setSSR(&set);
    TstyleBasicsState basics(item.ed);
    const std::vector<std::string> changes = fuzzLines(cut == std::string::npos ? "" : bytes.substr(cut + 4));
    for (int i = 0; i < set.getcount() && i < 8; ++i) {
        item.setSR(set.getrec(i));
        for (const std::string& line : changes) {
            const std::size_t eq = line.find('=');
            change(item, line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
        }
        basics.load(item.sd, item.fsr);
        for (int k = 0; k < static_cast<int>(basics.basedOn().size()) && k < 4; ++k) {
            basics.chooseBasedOn(k);
            item.reopen();
            basics.load(item.sd, item.fsr);
        }
        basics.revert();
    }
    set.changed = false;
    return 0;
}
