#include "vector/i_dbase_codepage.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "platform/text_encoding.h"

namespace {

const char* const kAnsi = "WINDOWS-1252";

// Both pages hold ASCII as it is, the common case that needs no converter.
bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string dbaseCodePage() { return os->useOEM ? os->oemCodePage : kAnsi; }

int toDbaseBytes(const std::string& text, std::string& bytes) {
    if (isAscii(text)) {
        bytes = text;
        return 0;
    }
    int missing = 0;
    if (!plat::utf8ToCodePage(text, dbaseCodePage(), bytes, missing)) plat::utf8ToCodePage(text, kAnsi, bytes, missing);
    return missing;
}

std::string fromDbaseBytes(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    const std::string raw(bytes);
    std::string text;
    if (plat::codePageToUtf8(raw, dbaseCodePage(), text)) return text;
    return plat::win1252ToUtf8(raw);
}
