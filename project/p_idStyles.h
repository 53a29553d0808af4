#pragma once
// The id-to-style list of a style link read from an external table (TidStyles): lines
// "link value=style value" in an open-addressing hash table of their own.
//
// - Both sides are taken without the blanks and control characters at their ends; link
//   values match without regard to the letter case of A-Z. Lines without "=" are left out;
//   an empty link value is a value like any other.
// - The first line of a link value answers; later lines of the same value are not kept.
// - Entries are numbered 0, 1, 2 ... in the order of their first lines; a look-up allocates
//   nothing. The table is made only as a whole (assign) and fills at most half its slots.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_types.h"

class TidStyles {
public:
    // The table made again from the lines.
    void assign(const TStringList& lines);
    void clear();
    // The number of distinct link values.
    int count() const { return static_cast<int>(entries.size()); }
    // The entry of the link value; -1 when none.
    int find(std::string_view linkValue) const;
    // The style value of an entry; empty for -1.
    std::string_view value(int entry) const;

private:
    struct Entry {
        std::uint32_t key, keyLength;      // the link value in text
        std::uint32_t value, valueLength;  // the style value in text
    };
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // entry + 1; 0 for an empty slot
    };
    // The slot holding the trimmed link value, or the empty slot where it would go.
    std::size_t slotOf(std::string_view key, std::uint32_t hash) const;
    std::string_view textAt(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(text).substr(offset, length);
    }

    std::string text;  // the link values and the style values, end to end
    std::vector<Entry> entries;
    std::vector<Slot> slots;  // a power of two long
};
