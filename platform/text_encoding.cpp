/*
 * Converts text between UTF-8 and Windows-1252, UTF-16 or a code page named to iconv, and moves
 * whole files to and from strings. Reading a text file takes two steps: readFileBytes fetches the
 * bytes, then decodeText picks the encoding by byte-order mark, next by isValidUtf8, and last
 * falls back to Windows-1252, which accepts every byte. The two iconv conversions build their
 * result in a local string and hand it over only on success.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace plat {

namespace {

// Unicode of bytes 0x80..0x9F in Windows-1252.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t unicodeOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

// UTF-8 with each invalid sequence as U+FFFD.
std::string withReplacements(const std::string& bytes) {
    if (isValidUtf8(bytes)) return bytes;
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint64_t word = 0;
        // Copying the bytes with memcpy avoids an unaligned read. The mask tests the top bit of
        // each byte, so the machine's byte order does not matter.
        if (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
            i += 8;  // eight ASCII bytes
            continue;
        }
        // The lead byte fixes the length. 0xC0 and 0xC1 could only begin overlong forms of ASCII,
        // and leads above 0xF4 would pass U+10FFFF, so they are refused with the stray
        // continuation bytes.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return false;
        }
        // The last byte of the character sits at i + extra, so a character cut off by the end is
        // invalid.
        if (i + extra >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule out overlong forms, surrogates or values past the end:
        // F4 90 80 80 would give 0x110000.
        if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string win1252ToUtf8(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (char byte : bytes) units += unicodeOf(static_cast<unsigned char>(byte));
    return QString::fromStdU16String(units).toStdString();
}

std::string utf8ToWin1252(const std::string& text) {
    std::string out;
    // The loop takes UTF-16 units, so a character above U+FFFF is two surrogates and becomes two
    // question marks.
    for (char16_t c : QString::fromStdString(text).toStdU16String()) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char byte = '?';
        for (std::size_t k = 0; k < kHigh.size(); ++k)
            if (kHigh[k] == c) byte = static_cast<char>(0x80 + k);
        out += byte;
    }
    return out;
}

std::string decodeText(std::string bytes) {
    const auto startsWith = [&](const char* mark, std::size_t n) { return bytes.compare(0, n, mark, n) == 0; };
    if (startsWith("\xEF\xBB\xBF", 3)) return withReplacements(bytes.substr(3));
    if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
        const bool little = bytes[0] == '\xFF';
        std::u16string units;
        // Units start after the two-byte mark, and an odd last byte is dropped. Little-endian 41
        // 00 and big-endian 00 41 both give 0x0041.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b);
        }
        return QString::fromStdU16String(units).toStdString();
    }
    return isValidUtf8(bytes) ? std::move(bytes) : win1252ToUtf8(bytes);
}

bool codePageToUtf8(const std::string& bytes, const std::string& codePage, std::string& text) {
    const iconv_t converter = iconv_open("UTF-8", codePage.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // Closes the converter on every way out below.
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);
    std::string in = bytes;
    std::string out(bytes.size() * 4, '\0');  // a character takes at most four bytes in UTF-8
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size(), room = out.size();
    // iconv moves the pointers and lowers both counts as it goes, so afterwards room is the unused
    // tail of out.
    if (iconv(converter, &from, &left, &to, &room) == static_cast<std::size_t>(-1) || left > 0) return false;
    out.resize(out.size() - room);
    // The C library writes values beyond U+10FFFF (from UCS-4) as longer sequences.
    if (!isValidUtf8(out)) return false;
    text = std::move(out);
    return true;
}

namespace {

// The length of the UTF-8 character that starts with lead; 1 for a byte that starts none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

bool utf8ToCodePage(const std::string& text, const std::string& codePage, std::string& bytes, int& missing) {
    const iconv_t converter = iconv_open(codePage.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);
    std::string in = text;
    std::string out(text.size() * 4 + 16, '\0');  // room for pages of several bytes a character
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size(), room = out.size();
    missing = 0;
    // Resizing may move the buffer, so the write position is rebuilt from the bytes already used.
    // The 16 extra bytes at the start keep the size above zero, without which doubling would gain
    // nothing.
    const auto grow = [&] {
        const std::size_t used = out.size() - room;
        out.resize(out.size() * 2);
        to = out.data() + used;
        room = out.size() - used;
    };
    while (left > 0) {
        if (iconv(converter, &from, &left, &to, &room) != static_cast<std::size_t>(-1)) break;
        // iconv stops with its pointers after the last character converted, so the next round goes
        // on from there. Testing room as well guarantees a free byte for the question mark below.
        if (errno == E2BIG || room == 0) {
            grow();
            continue;
        }
        // A character the page lacks, or bytes that are no UTF-8: one "?" and on past it.
        const std::size_t skip = std::min(left, utf8Length(static_cast<unsigned char>(*from)));
        from += skip;
        left -= skip;
        *to++ = '?';
        --room;
        ++missing;
    }
    out.resize(out.size() - room);
    bytes = std::move(out);
    return true;
}

bool readFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in;
    // This has to come before open, as the C++ library may ignore it on a file already open.
    in.rdbuf()->pubsetbuf(nullptr, 0);  // the string is the only buffer
    // Opening at the end makes tellg give the file's size.
    in.open(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    // A file that has shrunk since it was measured gives a short read, which counts as a failure.
    if (in.seekg(0).read(bytes.data(), size)) return true;
    bytes.clear();
    return false;
}

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out;
    out.rdbuf()->pubsetbuf(nullptr, 0);  // the bytes are the only buffer
    out.open(path, std::ios::binary | std::ios::trunc);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

}  // namespace plat
