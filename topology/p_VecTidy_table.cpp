/*
 * Slots are probed one by one from the place the hash's low bits give, wrapping at the end.
 * Insertion rebuilds a full table first, and the rebuild puts the live entries back through
 * insertion.
 */
#include "topology/p_VecTidy_table.h"

void TindexTable::clear(std::size_t expected) {
    // The mask needs a power of two; 100 expected entries give 256 slots.
    std::size_t size = 16;
    while (3 * size < 4 * expected) size *= 2;
    slots.assign(size, Tslot{});
    mask = size - 1;
    taken = 0;
}

void TindexTable::insert(std::uint64_t hash, std::uint32_t entry) {
    if (slots.empty() || full()) grow();
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
        Tslot& s = slots[at];
        if (s.entry == empty) ++taken;
        if (s.entry == empty || s.entry == gone) {
            s = {tag, entry};
            return;
        }
    }
}

void TindexTable::grow() {
    const std::vector<Tslot> old = std::move(slots);
    std::size_t live = 0;
    for (const Tslot& s : old) live += s.entry != empty && s.entry != gone;
    // With 64 old slots, 16 or more live entries double the table; fewer keep its size and only
    // shed the removed ones.
    clear(live + 1 > old.size() / 4 ? old.size() : old.size() / 2);
    for (const Tslot& s : old)
        if (s.entry != empty && s.entry != gone) insert(s.hash, s.entry);
}
