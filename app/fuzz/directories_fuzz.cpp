// directories.txt of any bytes (UTF-8 or Windows-1252): each folder is the default or a value
// with no blanks or control characters at either end.
#include <cstdint>
#include <string>

#include "app/p_session.h"
#include "foundation/testing/fuzz_support.h"

namespace {

bool trimmedText(const std::string& s) {
    return !s.empty() && static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 64 * 1024, bytes)) return 0;
    startFuzzServices();
    TStringList lines;
    lines.loadFromFile(inputFile("directories.txt", bytes));
    std::string config = "/default/config/", temp = "/default/temp/";
    readDirectories(lines, config, temp);
    fuzzCheck(config == "/default/config/" || trimmedText(config), "a configuration folder with blanks at an end");
    fuzzCheck(temp == "/default/temp/" || trimmedText(temp), "a temporary folder with blanks at an end");
    return 0;
}
