// Printer records kept in the settings as other versions of the program, other hands or a
// damaged file left them: the hexadecimal text read back as bytes, the record read from them,
// and a record read written again gives the same settings.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "furniture/i_papers.h"

namespace {

constexpr std::size_t kMaxInput = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    startFuzzServices();
    const std::string ini = "[printers]\nQvTest=" + text + "\n";
    TQVini store(std::vector<std::uint8_t>(ini.begin(), ini.end()));
    std::vector<std::uint8_t> bytes;
    store.readBinaryStream("printers", "QvTest", bytes);
    for (const std::vector<std::uint8_t>& record : {bytes, std::vector<std::uint8_t>(text.begin(), text.end())}) {
        const std::optional<plat::PrinterSettings> read = TprinterRecord::read(record);
        if (!read) continue;
        fuzzCheck(TprinterRecord::read(TprinterRecord::write(*read)) == read, "a record does not read back as it was");
    }
    return 0;
}
