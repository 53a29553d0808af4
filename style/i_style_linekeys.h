#pragma once
// The keys of a list of key=value lines, compared as the key lists compare them (trimmed, in
// any letter case), for lists that grow line by line.
#include <string>
#include <utility>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

class TlineKeys {
public:
    void addLine(const std::string& line) { keys_.insert(keyOf(nameOfLine(line))); }
    // True, and the line's key kept, when no line of its key was added yet (the key of a
    // line without "=" is its whole text, as a key list looks it up).
    bool addIfNew(const std::string& line) {
        const std::size_t equals = line.find('=');
        std::string key = keyOf(line.substr(0, equals));
        if (keys_.contains(key)) return false;
        keys_.insert(equals == std::string::npos ? std::string() : std::move(key));
        return true;
    }
    void clear() { keys_.clear(); }

private:
    static std::string keyOf(const std::string& key) { return lowerAscii(Tos::Trim(key)); }
    std::unordered_set<std::string> keys_;
};
