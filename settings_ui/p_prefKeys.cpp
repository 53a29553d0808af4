/*
 * Keeps the preference keys in one static table and finds a default by walking it from the top,
 * taking the first row that fits. Ordinary rows must equal the key asked for; per-type rows need
 * only be its ending, so one row serves several keys.
 */
#include "settings_ui/p_prefKeys.h"

const std::vector<TprefKey>& prefKeys() {
    using P = TkeyPage;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TprefKey> rows = {
        {"start project", "", P::general},
        {"On close save the project", "no", P::general},
        {"Extra margin for panning", "120", P::general},
        {"Refresh map on data change", "no", P::general},
        {"Refresh map on layer change", "yes", P::general},
        {"Show Z attribute", "no", P::general},
        {"Show QV3 object ID as attribute", "no", P::general},
        {"Continuously back up live layer", "yes", P::general},
        {"Use relative paths when saving projects", "yes", P::general},
        {"Use Windows file picker", "no", P::general},
        {"screen correction", nullptr, P::general},
        {"Highlight objects with blue dots", "yes", P::editing},
        {"Highlight vertices", "no", P::editing},
        {"Make sounds on cut, snap, and delete", "yes", P::editing},
        {"Make background pale", "no", P::editing},
        {"Show centre of view", "no", P::editing},
        {"Preserve data field definitions when clearing live layer", "yes", P::editing},
        {"join style", "first", P::join},
        {"join caption", "largest", P::join},
        {"cut caption", "no change", P::cut},
        {"caption numbers", "no", P::newCaptions, true},
        {"caption prefix", "", P::newCaptions, true},
        {"caption number", "1", P::newCaptions, true},
        {"caption suffix", "", P::newCaptions, true},
        {"caption prefix separator", "space", P::newCaptions, true},
        {"caption suffix separator", "space", P::newCaptions, true},
        {"Discard the contents of a new hole", "no", P::islands},
        {"Treat an island as a new polygon", "no", P::islands},
        {"projection", "", P::units},
        {"layout", nullptr, P::layout},
        {"language", "English", P::language},
    };
    return rows;
}

std::string prefDefault(const std::string& key) {
    for (const TprefKey& row : prefKeys()) {
        const std::string k = row.key;
        // The size test must come first, since the unsigned subtractions after it would wrap for a
        // shorter key. "polygon caption prefix" has 22 characters and the row's key 14: the last
        // 14 agree and the character at 22 - 14 - 1 = 7 is the blank.
        const bool match = row.perType ? key.size() > k.size() && key.compare(key.size() - k.size(), k.size(), k) == 0 &&
                                             key[key.size() - k.size() - 1] == ' '
                                       : key == k;
        // A null default is turned into an empty text here, as a std::string must not be made from
        // a null pointer.
        if (match) return row.Default ? row.Default : "";
    }
    return "";
}
