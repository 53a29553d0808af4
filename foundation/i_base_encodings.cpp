// Small encodings of stored texts: numeric character references, bar-separated lines
// and hexadecimal bytes.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The UTF-16 unit a reference's digits stand for: the decimal number cut to 16 bits, 0
// when they are not one.
char16_t referencedUnit(const std::u16string& digits) {
    const std::string text = utf16ToUtf8(digits);
    long long code = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), code);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) code = 0;
    return static_cast<char16_t>(code & 0xFFFF);
}

}  // namespace

// Characters are UTF-16 code units, so a character beyond the basic plane is written as
// two references, as stored files hold them.
std::string Tos::encodeToHTML(const std::string& s) {
    std::string out;
    for (char16_t unit : utf8ToUtf16(s))
        out += unit < 256 ? utf8OfChar(unit) : "&#" + std::to_string(unit) + ";";
    return out;
}

// One pass, left to right: what a reference gives is never read again.
std::string Tos::decodeFromHTML(const std::string& s) {
    const std::u16string text = utf8ToUtf16(s);
    std::u16string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = text.find(u"&#", from);
        const std::size_t end = start == std::u16string::npos ? start : text.find(u';', start + 2);
        if (end == std::u16string::npos) break;
        out.append(text, from, start - from);
        out += referencedUnit(text.substr(start + 2, end - start - 2));
        from = end + 1;
    }
    out.append(text, from);
    return utf16ToUtf8(out);
}

std::string Tos::Bartext(const std::string& s) {
    if (s.find("\r\n") != std::string::npos) return replaceAll(s, "\r\n", "|");
    std::string out = s;
    if (out.find('\n') != std::string::npos) {
        std::erase(out, '\r');
        std::replace(out.begin(), out.end(), '\n', '|');
    } else {
        std::replace(out.begin(), out.end(), '\r', '|');
    }
    return out;
}

std::string Tos::deBarText(const std::string& s) { return replaceAll(s, "|", "\r\n"); }

std::string Tos::hexFromMem(const std::vector<std::uint8_t>& mem) {
    // The two digits of every byte value, so that a byte is one copy of two characters.
    static const std::array<std::array<char, 2>, 256> kPairs = [] {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::array<std::array<char, 2>, 256> pairs{};
        for (std::size_t b = 0; b < pairs.size(); ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 0x0F]};
        return pairs;
    }();
    std::string out(2 * mem.size(), '\0');
    char* at = out.data();
    for (const std::uint8_t byte : mem) {
        std::memcpy(at, kPairs[byte].data(), 2);
        at += 2;
    }
    return out;
}

// A negative offset counts as 0: nothing before the text is read.
void Tos::memFromHex(std::vector<std::uint8_t>& mem, const std::string& s, int offset) {
    const std::size_t start = static_cast<std::size_t>(std::max(offset, 0));
    mem.assign(start < s.size() ? (s.size() - start) / 2 : 0, 0);
    for (std::size_t i = 0; i < mem.size(); ++i) {
        const std::size_t at = start + 2 * i;
        mem[i] = static_cast<std::uint8_t>(16 * hexValue(s[at]) + hexValue(s[at + 1]));
    }
}
