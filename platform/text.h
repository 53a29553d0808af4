#pragma once
// Case rules of the user's language for UTF-8 texts, and the ASCII test.
#include <algorithm>
#include <string>
#include <string_view>

namespace plat {

// True when every byte is ASCII: a text that reads alike in UTF-8 and the ANSI and OEM pages.
inline bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool sameTextNoCase(const std::string& a, const std::string& b);
// Negative, zero or positive, like strcmp, without regard to case.
int compareTextNoCase(const std::string& a, const std::string& b);
// The text with its case folded: texts that sameTextNoCase finds equal fold to the same
// text (a key for hashed look-ups without regard to case).
std::string foldCase(const std::string& s);

}  // namespace plat
