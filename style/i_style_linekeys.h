#pragma once
// The keys of a list of key=value lines, compared as the key lists compare them (trimmed, in
// any letter case), for lists that grow line by line. The keys live lower-cased in one
// buffer, found through a table of their hashes, so that adding a key allocates nothing
// once the buffer and table have grown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TlineKeys {
public:
    void addLine(const std::string& line);
    // True, and the line's key kept, when no line of its key was added yet (the key of a
    // line without "=" is its whole text, as a key list looks it up; it is kept as the
    // empty key).
    bool addIfNew(const std::string& line);
    void clear();

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t at = 0, size = 0;  // of the key in text_
        std::uint32_t round = 0;         // the slot is used in that round of clear
    };
    bool contains(std::string_view key, std::uint64_t hash) const;
    void insert(std::string_view key, std::uint64_t hash);
    void grow();

    std::string text_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::uint32_t round_ = 1;
};
