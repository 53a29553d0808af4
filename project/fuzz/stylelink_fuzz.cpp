// A layer section of a project file over any bytes: the style link's keys read through
// loadFromIni and through setProperties, written, and read again: what it writes is a fixed
// point after one round, and both ways of reading give the same lines. Criteria naming query
// drawings look in the input's own, empty folder; inputs naming other folders are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/fuzz/input_folder.h"
#include "project/p_styleLink.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

std::string written(const TstyleLink& link) {
    TStringList list;
    link.saveToIni(list);
    return list.text();
}

TQVini store(const std::string& text) { return TQVini(std::vector<std::uint8_t>(text.begin(), text.end())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const TinputFolder folder(bytes);
    if (!folder.entered()) return 0;

    TstyleLink link;
    link.loadFromIni("layer", store("[layer]\r\n" + bytes));
    const std::string first = written(link);
    TstyleLink again;
    again.loadFromIni("layer", store("[layer]\r\n" + first));
    fuzzCheck(written(again) == first, "the written keys are no fixed point");

    TStringList lines;
    lines.setText(first);
    TstyleLink set;
    set.setProperty("label option", "default");
    set.setProperties(&lines);
    fuzzCheck(written(set) == first, "setProperties reads the lines otherwise than loadFromIni");
    return 0;
}
