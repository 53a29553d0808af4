// Formula texts of calculated columns over a row of three columns: the first byte picks the
// row and the locale's separators, the rest is the formula. A formula without references
// that holds a character arithmetic does not allow is returned as it stands.
#include <cstdint>
#include <string>

#include "database/i_sql_calculated.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

std::optional<std::string> column(const std::string& name) {
    if (name == "price") return "2.5";
    if (name == "count") return "-4";
    if (name == "note") return "[price]*[#]";
    return std::nullopt;
}

bool arithmeticCharacter(char c, char separator) {
    return c == ' ' || c == '+' || c == '-' || c == '*' || c == '/' || (c >= '0' && c <= '9') || c == separator;
}

bool leftAsWritten(const std::string& formula, char separator) {
    if (formula.find_first_of("[]") != std::string::npos) return false;
    for (const char c : formula)
        if (!arithmeticCharacter(c, separator)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.empty()) return 0;
    startFuzzServices();
    const bool comma = (bytes[0] & 1) != 0;
    os->decimalseparator = comma ? u',' : u'.';
    os->thousandseparator = comma ? u'.' : u',';
    const int row = static_cast<unsigned char>(bytes[0]) >> 1;
    const std::string formula = bytes.substr(1);
    const std::string value = calculated(row, formula, column);
    if (leftAsWritten(formula, comma ? ',' : '.')) fuzzCheck(value == formula, "a formula that is no arithmetic changed");
    return 0;
}
