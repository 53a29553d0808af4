#pragma once
// Small text helpers shared by the conversion units.
#include <string>
#include <string_view>

// Every occurrence of from replaced by to, left to right.
std::string replaceAll(std::string s, const std::string& from, const std::string& to);
// A-Z folded to a-z; other characters stay.
std::string lowerAscii(std::string s);
inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
// a-z folded to A-Z; other characters stay.
std::string upperAscii(std::string s);
// The name of a name=value line: the text before its first "=", empty without one.
std::string nameOfLine(const std::string& line);
// Blanks and control characters off both ends, as Tos::Trim cuts them, without a copy.
std::string_view trimmedView(std::string_view s);
