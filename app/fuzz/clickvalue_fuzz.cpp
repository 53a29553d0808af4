// A click value of any bytes read as a launch (program and arguments), a web address and a
// linked file: the program is taken up to its closing quote, nothing opens but http, https
// and mailto, and a linked file's path keeps no quote.
#include <cstdint>
#include <string>

#include "app/m_clickValue.h"
#include "foundation/i_base_text.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string value;
    if (!fuzzInput(data, size, 16 * 1024, value)) return 0;
    startFuzzServices();
    const std::string project = "/nonexistent/project/";
    const TlaunchCommand command = parseLaunchValue(value, project);
    if (!value.empty() && value.front() == '"')
        fuzzCheck(command.program.find('"') == std::string::npos, "a quoted program that holds a quote");
    else
        fuzzCheck(command.arguments.empty(), "arguments of an unquoted program");
    if (isOpenableAddress(value)) {
        const std::string lower = lowerAscii(value);
        fuzzCheck(lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:"),
                  "an address of another scheme opened");
    }
    const TlinkedFile linked = linkedFileOf(value, project);
    fuzzCheck(linked.path.find_first_of("\"'") == std::string::npos, "a linked path that keeps a quote");
    fuzzCheck((linked.kind == TlinkedKind::none) == linked.path.empty(), "a kind without a path");
    return 0;
}
