#pragma once
// The preference keys the Preferences dialog and the live-layer option pages read and write:
// one row a key, with its default and the page that edits it. Keys are the English captions
// of their controls; yes/no values are "yes" and "no". Rows marked perType stand for four
// keys, the object type ("polygon", "line", "point", "text") and a blank before the row's key.
#include <string>
#include <vector>

enum class TkeyPage { general, editing, join, cut, newCaptions, islands, units, layout, language };

struct TprefKey {
    const char* key;
    const char* Default;  // nullptr: the key is only ever written ("screen correction", "layout")
    TkeyPage page;
    bool perType = false;
};

const std::vector<TprefKey>& prefKeys();

// The default of a key of the table (a per-type key by its ending); empty for other keys.
std::string prefDefault(const std::string& key);

// "yes" or "no".
inline const char* yesNo(bool value) { return value ? "yes" : "no"; }
