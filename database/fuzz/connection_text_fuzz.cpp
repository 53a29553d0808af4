// A connection text parsed into its parts and built again: the built text parses to the same
// parts, and with its passwords hidden no password value is left.
#include <cstdint>
#include <string>

#include "database/i_odbc.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    const std::vector<TodbcPart> parts = odbc::parseConnection(text);
    const std::string built = odbc::buildConnection(parts);
    fuzzCheck(odbc::parseConnection(built) == parts, "the built text parses to other parts");
    const std::vector<TodbcPart> hidden = odbc::parseConnection(odbc::hidePasswords(text));
    fuzzCheck(hidden.size() == parts.size(), "hiding the passwords changed the parts");
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        fuzzCheck(hidden[i].first == parts[i].first, "hiding the passwords changed a key");
        const bool password = odbc::isPasswordKey(parts[i].first);
        fuzzCheck(hidden[i].second == (password ? "***" : parts[i].second), "a password is left or a value changed");
    }
    return 0;
}
