// Text files as the program reads them, and the conversions behind the reading: whatever
// its bytes, a file reads as UTF-8, and writing that text and reading it again changes
// nothing; Windows-1252 keeps every byte; a code page gives UTF-8 or refuses.
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
// Code pages that stored files and archive names declare, single- and multi-byte.
constexpr const char* kCodePages[] = {"CP437", "ISO-8859-15", "WINDOWS-1250", "UTF-16", "UCS-4", "SHIFT_JIS"};
// A text starting with U+FEFF is written with what reads back as a byte-order mark.
constexpr const char* kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("text.txt", bytes);
    const std::string text = os->ReadTextFile(file);
    fuzzCheck(plat::isValidUtf8(text), "a text file reads as no UTF-8");
    if (!text.starts_with(kUtf8Mark)) {
        fuzzCheck(os->WriteTextFile(file, text), "a text cannot be written");
        fuzzCheck(os->ReadTextFile(file) == text, "a text written reads back otherwise");
    }
    fuzzCheck(plat::utf8ToWin1252(plat::win1252ToUtf8(bytes)) == bytes, "Windows-1252 loses a byte");
    for (const char* codePage : kCodePages) {
        std::string converted;
        if (plat::codePageToUtf8(bytes, codePage, converted))
            fuzzCheck(plat::isValidUtf8(converted), "a code page converts to no UTF-8");
    }
    return 0;
}
