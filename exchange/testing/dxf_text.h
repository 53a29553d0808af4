#pragma once
// DXF files written by hand in tests: pairs given as "code|value|code|value…".
#include <algorithm>
#include <string>

// The DXF text of the pairs, every line ended by CR LF.
inline std::string dxfText(const std::string& pairs) {
    std::string text;
    std::size_t from = 0;
    while (from <= pairs.size()) {
        const std::size_t bar = std::min(pairs.find('|', from), pairs.size());
        text += pairs.substr(from, bar - from) + "\r\n";
        from = bar + 1;
    }
    return text;
}
