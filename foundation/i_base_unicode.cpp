/*
 * Converts between UTF-8, UTF-16 and single code points. Both directions pass through code points:
 * nextCodePoint reads UTF-8 and appendUtf8 writes it, so what counts as a valid character is
 * decided in these two. Faulty input never stops a conversion; it leaves U+FFFD in the result and
 * reading goes on.
 */
#include "foundation/i_base_unicode.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[i] and moves i past it.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    // Plain char may be signed, and a negative lead byte would pass the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a lead of 0xF8 and above. Errors skip one byte
        // only, so a valid character right after the bad byte is still read.
        ++i;
        return kReplacement;
    }
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value for each length, which rejects overlong forms: C0 80 would give 0, below
    // 0x80, so each of its two bytes becomes U+FFFD.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

}  // namespace

// The value's size picks one to four bytes: U+20AC is below 0x10000 and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string utf8ToCodePoints(const std::string& text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) points += nextCodePoint(text, i);
    return points;
}

std::string codePointsToUtf8(const std::u32string& points) {
    std::string out;
    for (char32_t c : points) appendUtf8(out, c);
    return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for the whole result, as no UTF-8 sequence yields more UTF-16 units than it has
    // bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextCodePoint(text, i);
        if (c >= 0x10000) {
            // Surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

void utf8ToUtf16(std::string_view text, std::u16string& into) {
    into.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // The first non-ASCII byte drops the widened part and converts the text again from its
            // start.
            into = utf8ToUtf16(std::string(text));
            return;
        }
        into[i] = byte;
    }
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate needs a low one after it; a half without its partner falls to the next
        // branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string utf8OfChar(char16_t c) { return utf16ToUtf8(std::u16string(1, c)); }

std::string firstCodePoints(const std::string& text, std::size_t count) {
    std::u32string points = utf8ToCodePoints(text);
    // Only ever shortens; a plain resize would pad a short text with U+0000.
    if (points.size() > count) points.resize(count);
    return codePointsToUtf8(points);
}
