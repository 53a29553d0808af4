/*
 * Turns UTF-8 text into the bytes of dBase names and cells and back, and translates a code page to
 * and from its marks. In both directions pure ASCII passes unchanged, and Windows-1252 steps in
 * when the converter refuses the page. The marks all come from one table, kMarks, searched from
 * the top; a page without a row there has driver byte 0 and goes into a .cpg under its own name.
 */
#include "vector/i_dbase_codepage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/i_base_os.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace {

const char* const kAnsi = "WINDOWS-1252";

}  // namespace

std::string dbaseCodePage() { return os->useOEM ? os->oemCodePage : kAnsi; }

int toDbaseBytes(const std::string& text, std::string& bytes) {
    if (plat::isAscii(text)) {
        bytes = text;
        return 0;
    }
    int missing = 0;
    if (!plat::utf8ToCodePage(text, dbaseCodePage(), bytes, missing)) plat::utf8ToCodePage(text, kAnsi, bytes, missing);
    return missing;
}

std::string fromDbaseBytes(std::string_view bytes, const std::string& codePage) {
    if (plat::isAscii(bytes)) return std::string(bytes);
    const std::string raw(bytes);
    std::string text;
    if (plat::codePageToUtf8(raw, codePage.empty() ? dbaseCodePage() : codePage, text)) return text;
    return plat::win1252ToUtf8(raw);
}

namespace {

// One row a page: its language driver byte, the converter's name and the number a .cpg
// gives it. The first row of a page is the one written.
struct TcodePageMark {
    int driver;
    const char* page;
    const char* number;
};

// Order matters: WINDOWS-1252 is written as 0x03, its first row, while 0x03 and 0x57 both read
// back as that page.
constexpr TcodePageMark kMarks[] = {
    {0x01, "CP437", "437"},         {0x02, "CP850", "850"},         {0x03, "WINDOWS-1252", "1252"},
    {0x57, "WINDOWS-1252", "1252"}, {0x64, "CP852", "852"},         {0x65, "CP866", "866"},
    {0x66, "CP865", "865"},         {0x67, "CP861", "861"},         {0x6B, "CP857", "857"},
    {0xC8, "WINDOWS-1250", "1250"}, {0xC9, "WINDOWS-1251", "1251"}, {0xCA, "WINDOWS-1254", "1254"},
    {0xCB, "WINDOWS-1253", "1253"}, {0, "UTF-8", "UTF-8"},
};

const TcodePageMark* markOf(const std::string& codePage) {
    for (const TcodePageMark& mark : kMarks)
        if (codePage == mark.page) return &mark;
    return nullptr;
}

std::string upperTrimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    std::string s = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int dbaseLanguageDriver(const std::string& codePage) {
    const TcodePageMark* mark = markOf(codePage);
    return mark ? mark->driver : 0;
}

std::string dbaseLanguageDriverPage(int languageDriver) {
    // The UTF-8 row carries 0, so without the first test a header byte of 0 would read as UTF-8
    // instead of as no mark.
    for (const TcodePageMark& mark : kMarks)
        if (mark.driver != 0 && mark.driver == languageDriver) return mark.page;
    return {};
}

std::string cpgText(const std::string& codePage) {
    const TcodePageMark* mark = markOf(codePage);
    return mark ? mark->number : codePage;
}

std::string cpgCodePage(const std::string& text) {
    std::string name = upperTrimmed(text);
    if (name == "UTF-8" || name == "UTF8" || name == "65001") return "UTF-8";
    // A prefix goes only when nothing but digits follows: "CP1252" becomes "1252", while any other
    // name stays whole and is returned as it is.
    for (const char* prefix : {"WINDOWS-", "ANSI ", "CP", "IBM", "OEM "})
        if (name.rfind(prefix, 0) == 0 && allDigits(name.substr(std::strlen(prefix)))) name.erase(0, std::strlen(prefix));
    if (!allDigits(name)) return name;
    // "88591" gives "ISO-8859-1" and "885915" gives "ISO-8859-15".
    if (name.rfind("8859", 0) == 0 && name.size() > 4) return "ISO-8859-" + name.substr(4);
    for (const TcodePageMark& mark : kMarks)
        if (name == mark.number) return mark.page;
    // For numbers outside the table: "1257" becomes "WINDOWS-1257" and "737" becomes "CP737".
    return (name.size() == 4 && name[0] == '1' && name[1] == '2' ? "WINDOWS-" : "CP") + name;
}
