// Pick-list texts of any lines, for text and integer columns: no input may crash or take
// more than the range limit's values from one line, and the working list holds no empty line.
#include <cstdint>
#include <string>

#include "data_ui/p_tableDialogs.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

}  // namespace

// Input: a byte choosing an integer (odd) or a text column, then the memo's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    setReporter([](const Treport&) { return false; });
    const bool integer = (static_cast<unsigned char>(bytes[0]) & 1) != 0;
    TStringList lines;
    lines.setText(bytes.substr(1));
    TpickListState state(integer ? 3 : 1);
    state.setText(bytes.substr(1));
    fuzzCheck(state.list().count() <= lines.count() * kPickListRangeLimit, "a line gave more values than the limit");
    for (int i = 0; i < state.list().count(); ++i) fuzzCheck(!state.list()[i].empty(), "an empty pick-list value");
    return 0;
}
