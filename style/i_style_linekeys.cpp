// The key set of a list of key=value lines.
#include "style/i_style_linekeys.h"

#include <algorithm>

#include "foundation/i_base_text.h"

namespace {

// FNV-1a of the lower-cased text.
std::uint64_t hashOf(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    return hash;
}

// The first text must already be lower-cased, as the stored keys are; only the second is folded
// here.
bool sameKey(std::string_view lowered, std::string_view key) {
    if (lowered.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (lowered[i] != lowerAscii(key[i])) return false;
    return true;
}

}  // namespace

void TlineKeys::addLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    // A line without an equals sign counts as the empty key.
    const std::string_view key =
        equals == std::string::npos ? std::string_view() : trimmedView(std::string_view(line).substr(0, equals));
    const std::uint64_t hash = hashOf(key);
    if (!contains(key, hash)) insert(key, hash);
}

bool TlineKeys::addIfNew(const std::string& line) {
    const std::size_t equals = line.find('=');
    // Without an equals sign substr takes the whole line, so its full text is looked up, yet the
    // empty key is what gets recorded below.
    const std::string_view key = trimmedView(std::string_view(line).substr(0, equals));
    const std::uint64_t hash = hashOf(key);
    if (contains(key, hash)) return false;
    if (equals == std::string::npos) {
        if (!contains({}, hashOf({}))) insert({}, hashOf({}));
    } else {
        insert(key, hash);
    }
    return true;
}

void TlineKeys::clear() {
    text_.clear();
    count_ = 0;
    // Moving to a new round frees every slot at once without touching the table.
    if (++round_ == 0) {  // after 2^32 rounds the old marks could read as used again
        for (Slot& slot : slots_) slot.round = 0;
        round_ = 1;
    }
}

bool TlineKeys::contains(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) return false;
    // The table size is a power of two, from 64 up by doubling, so the mask replaces a modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // A slot not used this round ends the probe; insert keeps at least half of them free, so
        // the loop ends.
        if (slot.round != round_) return false;
        if (slot.hash == hash && sameKey(std::string_view(text_).substr(slot.at, slot.size), key)) return true;
    }
}

void TlineKeys::insert(std::string_view key, std::uint64_t hash) {
    // With 64 slots the 33rd key makes 66 > 64 and doubles the table. The caller has checked that
    // the key is absent.
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].round == round_) i = (i + 1) & mask;
    // The offset is taken before the key is appended to text_.
    slots_[i] = {hash, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(key.size()), round_};
    const std::size_t at = text_.size();
    text_.append(key);
    for (std::size_t i = at; i < text_.size(); ++i) text_[i] = lowerAscii(text_[i]);
    ++count_;
}

// Doubles the table and places the keys of this round again.
void TlineKeys::grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        // Slots of earlier rounds are dropped; live ones move by their stored hash, and text_
        // stays as it is.
        if (slot.round != round_) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].round == round_) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}
