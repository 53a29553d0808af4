#pragma once
// Reading the text that a checking program prints: the value after a key, and its numbers.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The text after a key up to the end of its line; empty when the key is not in the output.
inline std::string afterKey(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return output.substr(from, output.find('\n', from) - from);
}

// The numbers of a text such as "(500000.0,200000.0)" or "400, 300", in order.
inline std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    std::string cleaned = text;
    for (char& c : cleaned)
        if (c == '(' || c == ')' || c == ',' || c == '<' || c == '>') c = ' ';
    std::istringstream in(cleaned);
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double d = std::strtod(word.c_str(), &end);
        if (end == word.c_str() + word.size()) numbers.push_back(d);
    }
    return numbers;
}
