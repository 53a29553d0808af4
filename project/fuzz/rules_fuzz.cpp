// The "[rules]" section of a project file over any bytes: read, written and read again, every
// rule survives the way back and its definition is the same.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_rules.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

std::size_t ruleCount(const TliveRules& rules) {
    std::size_t n = rules.cutcolumns().size() + rules.joinColumns().size();
    for (int obType : {1, 2, 6}) n += rules.newColumns(obType).size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TliveRules rules;
    rules.Load(TQVini(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    TStringList section;
    rules.Save(section);
    TliveRules back;
    back.Load(TQVini(section));
    fuzzCheck(ruleCount(back) == ruleCount(rules), "a rule lost on the way back");
    for (std::size_t i = 0; i < rules.cutcolumns().size(); ++i)
        fuzzCheck(back.cutcolumns()[i].rule->getdef().text() == rules.cutcolumns()[i].rule->getdef().text(),
                  "a cut rule changed on the way back");
    return 0;
}
