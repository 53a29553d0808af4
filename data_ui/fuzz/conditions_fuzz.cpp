// Condition lines of any text, for any column type, through the filter dialog's reader and
// back: no input may crash, the lines written read back to the same lines, and every line
// written for a text or number column is one the table front takes as a condition.
#include <cstdint>
#include <string>

#include "data_ui/p_tableDialogs.h"
#include "data_ui/p_tableFilter.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;
constexpr int kTypes[] = {1, 3, 5, 6, 9, 11, 15, 2, 26, 69};

}  // namespace

// Input: a byte choosing the column type, then the condition lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    const int type = kTypes[static_cast<unsigned char>(bytes[0]) % std::size(kTypes)];
    TStringList in;
    in.setText(bytes.substr(1));
    TfilterState state(type);
    state.setLines(in);
    const TStringList written = state.lines();
    TfilterState again(type);
    again.setLines(written);
    fuzzCheck(again.lines().text() == written.text(), "condition lines read back differ");
    const TfilterKind kind = filterKind(type);
    if (kind != TfilterKind::text && kind != TfilterKind::number) return 0;
    for (int i = 0; i < written.count(); ++i) {
        std::string op, value;
        fuzzCheck(conditionOf(written[i], op, value), "a written line is no condition");
    }
    return 0;
}
