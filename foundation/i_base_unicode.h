#pragma once
// Conversions between the UTF-8 texts held in memory and UTF-16 code units.
#include <string>
#include <string_view>

// Invalid UTF-8 bytes and lone surrogates become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
// The same into a buffer kept for reuse; an ASCII text is widened there without a new block.
void utf8ToUtf16(std::string_view text, std::u16string& into);
std::string utf16ToUtf8(std::u16string_view text);
std::string utf8OfChar(char16_t c);
// Code points of a UTF-8 text.
std::u32string utf8ToCodePoints(const std::string& text);
// Values that are no characters (beyond U+10FFFF, surrogates) become U+FFFD.
std::string codePointsToUtf8(const std::u32string& points);
// Appends one code point as UTF-8 (one that is no character as U+FFFD).
void appendUtf8(std::string& out, char32_t c);
// The first count code points of a UTF-8 text.
std::string firstCodePoints(const std::string& text, std::size_t count);
