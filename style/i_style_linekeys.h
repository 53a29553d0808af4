#pragma once
// The keys of a list of key=value lines, compared as the key lists compare them (trimmed, in
// any letter case), for lists that grow line by line.
#include <string>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

class TlineKeys {
public:
    void addLine(const std::string& line) { keys_.insert(keyOf(nameOfLine(line))); }
    bool has(const std::string& key) const { return keys_.contains(keyOf(key)); }
    void clear() { keys_.clear(); }

private:
    static std::string keyOf(const std::string& key) { return lowerAscii(Tos::Trim(key)); }
    std::unordered_set<std::string> keys_;
};
