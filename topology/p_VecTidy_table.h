#pragma once
// The hash tables of the vertex tidier: entries (table indices) found by a 64-bit hash of
// their key, the caller telling whether an entry holds the key. Open addressing over one
// array of eight-byte slots (the entry and the hash's low 32 bits, which also place it), so
// that a table of many entries makes no allocation per entry and stays small in the cache.
#include <cstddef>
#include <cstdint>
#include <vector>

class TindexTable {
public:
    static constexpr std::uint32_t none = 0xFFFFFFFF;

    // Empties the table, with room for about expected entries.
    void clear(std::size_t expected);
    // The entry of the key, none when there is none; same(entry) tells whether it holds the key.
    template <class Same>
    std::uint32_t find(std::uint64_t hash, Same&& same) const {
        if (slots.empty()) return none;
        const auto tag = static_cast<std::uint32_t>(hash);
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            const Tslot& s = slots[at];
            if (s.entry == empty) return none;
            if (s.entry != gone && s.hash == tag && same(s.entry)) return s.entry;
        }
    }
    // The entry of the key; when there is none, entry is added as the key's and returned.
    template <class Same>
    std::uint32_t findOrAdd(std::uint64_t hash, Same&& same, std::uint32_t entry) {
        if (slots.empty() || full()) grow();
        const auto tag = static_cast<std::uint32_t>(hash);
        std::size_t free = slots.size();  // the first slot free for it, none yet
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            const Tslot& s = slots[at];
            if (s.entry == empty) {
                if (free == slots.size()) {
                    free = at;
                    ++taken;
                }
                slots[free] = {tag, entry};
                return entry;
            }
            if (s.entry == gone) {
                if (free == slots.size()) free = at;
            } else if (s.hash == tag && same(s.entry)) {
                return s.entry;
            }
        }
    }
    // Starts reading the slot where a search for the hash begins.
    void prefetch(std::uint64_t hash) const {
        if (!slots.empty()) __builtin_prefetch(&slots[static_cast<std::uint32_t>(hash) & mask]);
    }
    // Adds an entry whose key the table does not hold.
    void insert(std::uint64_t hash, std::uint32_t entry);
    // Removes the entry of the key, if any.
    template <class Same>
    void erase(std::uint64_t hash, Same&& same) {
        if (slots.empty()) return;
        const auto tag = static_cast<std::uint32_t>(hash);
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            Tslot& s = slots[at];
            if (s.entry == empty) return;
            if (s.entry != gone && s.hash == tag && same(s.entry)) {
                s.entry = gone;
                return;
            }
        }
    }
    // Replaces the entry of the key.
    template <class Same>
    void replace(std::uint64_t hash, Same&& same, std::uint32_t entry) {
        const auto tag = static_cast<std::uint32_t>(hash);
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            Tslot& s = slots[at];
            if (s.entry != gone && s.hash == tag && same(s.entry)) {
                s.entry = entry;
                return;
            }
        }
    }

private:
    static constexpr std::uint32_t empty = 0xFFFFFFFF, gone = 0xFFFFFFFE;
    struct Tslot {
        std::uint32_t hash = 0;  // the low 32 bits
        std::uint32_t entry = empty;
    };
    // Three quarters of the slots hold an entry or what one left.
    bool full() const { return 4 * (taken + 1) > 3 * slots.size(); }
    void grow();

    std::vector<Tslot> slots;
    std::size_t mask = 0;
    std::size_t taken = 0;  // slots holding an entry or what one left
};

// A 64-bit mix of the bits of a value (the finaliser of MurmurHash3).
inline std::uint64_t mixBits(std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    v *= 0xC4CEB9FE1A85EC53ull;
    return v ^ (v >> 33);
}
