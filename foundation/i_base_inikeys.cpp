/*
 * Answers key lookups in a settings section from a hash map of folded names, built on demand by
 * make and extended by added. Keys the map cannot serve go to the scan in Tos::IndexOfKey.
 */
#include "foundation/i_base_inikeys.h"

#include <string_view>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

bool blank(char c) { return static_cast<unsigned char>(c) < 33; }

// Keys that name a line by its trimmed name alone.
bool plainKey(const std::string& key) {
    return !key.empty() && !blank(key.front()) && !blank(key.back()) && key.find('=') == std::string::npos;
}

// The folded name of a line; empty for a line without "=" or without a name.
std::string foldedName(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return {};
    return lowerAscii(std::string(trimmedView(std::string_view(line).substr(0, equals))));
}

}  // namespace

int TiniKeys::find(const TStringList& lines, const std::string& key) {
    if (lines.updating() || !plainKey(key)) return Tos::IndexOfKey(&lines, key);
    // A differing line count also forces a rebuild, even when the index was not dropped.
    if (!valid_ || count_ != lines.count()) make(lines);
    const auto found = first_.find(lowerAscii(key));
    return found == first_.end() ? -1 : found->second;
}

// Extends the index only when exactly one line came since it was made; otherwise the next lookup
// rebuilds it.
void TiniKeys::added(const TStringList& lines) {
    if (!valid_ || lines.count() != count_ + 1) {
        valid_ = false;
        return;
    }
    const std::string name = foldedName(lines[count_]);
    // emplace leaves an existing entry alone, so of two lines with the same name the first stays
    // the one found.
    if (!name.empty()) first_.emplace(name, count_);
    ++count_;
}

void TiniKeys::make(const TStringList& lines) {
    first_.clear();
    count_ = lines.count();
    for (int i = 0; i < count_; ++i) {
        const std::string name = foldedName(lines[i]);
        if (!name.empty()) first_.emplace(name, i);
    }
    valid_ = true;
}
