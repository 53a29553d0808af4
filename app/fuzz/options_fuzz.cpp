// options.txt of any bytes (UTF-8 or Windows-1252): the data folder is the value of one of
// its lines named "data directory", or none.
#include <cstdint>
#include <string>

#include "app/p_session.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 64 * 1024, bytes)) return 0;
    startFuzzServices();
    TStringList options;
    options.loadFromFile(inputFile("options.txt", bytes));
    const std::string dir = dataDirectoryOption(options);
    bool named = dir.empty();
    for (int i = 0; i < options.count() && !named; ++i)
        named = Tos::StrEqual(nameOfLine(options[i]), "data directory") && options[i].substr(options[i].find('=') + 1) == dir;
    fuzzCheck(named, "a data folder that no line names");
    return 0;
}
