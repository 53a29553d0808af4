#pragma once
// The lines of a settings section by key (TiniKeys), so that a lookup need not scan the
// section: the first line of each name, trimmed and with A-Z folded, as Tos::IndexOfKey
// matches keys.
//
// Rules:
// - The index is made on the first lookup and again after it was dropped; its owner drops it
//   at every change of the lines it did not make itself and tells it of the lines it added.
// - A line set in place under a key the index found keeps the index: its name is the same.
// - Lookups during an update bracket of the lines, and of keys that are empty, hold "=" or
//   begin or end in a blank, scan the lines.
#include <string>
#include <unordered_map>

#include "foundation/i_base_types.h"

class TiniKeys {
public:
    // The index of the key's line, -1 when the lines hold none.
    int find(const TStringList& lines, const std::string& key);
    // The line at the end of the lines was added.
    void added(const TStringList& lines);
    void drop() { valid_ = false; }

private:
    void make(const TStringList& lines);
    std::unordered_map<std::string, int> first_;  // folded name, its first line
    int count_ = 0;                               // the lines the index was made over
    bool valid_ = false;
};
