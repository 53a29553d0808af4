#pragma once
// Letter case of UTF-8 text by the Unicode rules, for every script.
#include <string>

namespace plat {

std::string upperCase(const std::string& text);

}  // namespace plat
