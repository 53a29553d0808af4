/*
 * Builds a look-up table from text lines in one pass and answers from it without allocating.
 * assign packs keys and values into one string, notes in entries where each lies, and puts the
 * entry's number into a slot. assign and find share slotOf, so a key is looked for along the same
 * path on which it was placed.
 */
#include "project/p_idStyles.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "foundation/i_base_text.h"

namespace {

// FNV-1a over the case-folded bytes, its bits mixed so that the low ones pick the slot.
std::uint32_t hashOf(std::string_view key) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace

void TidStyles::clear() {
    text.clear();
    entries.clear();
    slots.clear();
}

void TidStyles::assign(const TStringList& lines) {
    clear();
    // Twice the line count, rounded up to a power of two, lets slotOf mask instead of divide and
    // leaves empty slots to end its walk: 5 lines give 10, then 16 slots.
    slots.resize(std::bit_ceil(std::max<std::size_t>(8, 2 * static_cast<std::size_t>(lines.count()))));
    for (int i = 0; i < lines.count(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimmedView(line.substr(0, eq));
        const std::uint32_t hash = hashOf(key);
        Slot& slot = slots[slotOf(key, hash)];
        if (slot.entry != 0) continue;
        const std::string_view style = trimmedView(line.substr(eq + 1));
        // Offsets are kept rather than views, because text may move in memory as it grows.
        const auto offset = static_cast<std::uint32_t>(text.size());
        text.append(key).append(style);
        entries.push_back({offset, static_cast<std::uint32_t>(key.size()), offset + static_cast<std::uint32_t>(key.size()),
                           static_cast<std::uint32_t>(style.size())});
        slot = {hash, static_cast<std::uint32_t>(entries.size())};
    }
}

// Needs a non-empty slots, which find checks first. Starts at the slot picked by the low hash bits
// and steps on, wrapping at the end, to the key or an empty slot.
std::size_t TidStyles::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.entry == 0) return at;
        const Entry& e = entries[slot.entry - 1];
        if (slot.hash == hash && sameFolded(textAt(e.key, e.keyLength), key)) return at;
    }
}

int TidStyles::find(std::string_view linkValue) const {
    if (slots.empty()) return -1;
    const std::string_view key = trimmedView(linkValue);
    // An empty slot holds 0, so taking 1 off gives -1 for a link value not in the table.
    return static_cast<int>(slots[slotOf(key, hashOf(key))].entry) - 1;
}

std::string_view TidStyles::value(int entry) const {
    if (entry < 0) return {};
    const Entry& e = entries[static_cast<std::size_t>(entry)];
    return textAt(e.value, e.valueLength);
}
