/*
 * Copying string helpers, and one trimming view that is valid only as long as the caller's text.
 */
#include "foundation/i_base_text.h"

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // An empty pattern matches everywhere and the loop would not end.
    if (from.empty()) return s;
    // Resuming behind the inserted text keeps "a" to "aa" from matching its own result.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string lowerAscii(std::string s) {
    for (char& c : s) c = lowerAscii(c);
    return s;
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string nameOfLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

std::string_view trimmedView(std::string_view s) {
    // The unsigned cast keeps bytes from 128 up, as in UTF-8, from counting as negative and being
    // cut.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}
