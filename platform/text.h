#pragma once
// Case rules of the user's language for UTF-8 texts.
#include <string>

namespace plat {

bool sameTextNoCase(const std::string& a, const std::string& b);
// Negative, zero or positive, like strcmp, without regard to case.
int compareTextNoCase(const std::string& a, const std::string& b);
// The text with its case folded: texts that sameTextNoCase finds equal fold to the same
// text (a key for hashed look-ups without regard to case).
std::string foldCase(const std::string& s);

}  // namespace plat
