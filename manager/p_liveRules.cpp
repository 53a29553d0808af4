/*
 * Turns "key=value" preference lines into editing settings, puts a count into a button caption,
 * and flattens a menu tree into a list of captions with their codes. Nothing here keeps state
 * between calls.
 */
#include "manager/p_liveRules.h"

// The first line that begins with "key=" decides, so a later duplicate is ignored. Any value but
// exactly "yes", even an empty one, gives false rather than the default.
bool TlivePageRules::prefSet(const TStringList& prefer, const std::string& key, bool byDefault) {
    const std::string head = key + "=";
    for (int i = 0; i < prefer.count(); ++i)
        if (prefer[i].compare(0, head.size(), head) == 0) return prefer[i].substr(head.size()) == "yes";
    return byDefault;
}

TliveEditPrefs TlivePageRules::editPrefs(const TStringList& prefer) {
    TliveEditPrefs p;
    if (prefSet(prefer, "Discard the contents of a new hole", false))
        p.islandChoice = 1;
    else if (prefSet(prefer, "Treat an island as a new polygon", false))
        p.islandChoice = 2;
    p.withSounds = prefSet(prefer, "Make sounds on cut, snap, and delete", true);
    p.withBlueDots = prefSet(prefer, "Highlight objects with blue dots", true);
    p.showVertices = prefSet(prefer, "Highlight vertices", false);
    return p;
}

std::string TlivePageRules::restoreCaption(const std::string& restoreWord, int count) {
    return count > 0 ? restoreWord + " (" + std::to_string(count) + ")" : restoreWord;
}

namespace {

// Just the direct parent's caption is handed down, so a leaf three levels deep is listed without
// its grandparent.
void addLeaves(const std::vector<TutilityItem>& items, const std::string& parent, TStringList& list) {
    for (const TutilityItem& n : items) {
        if (!n.items.empty())
            addLeaves(n.items, n.caption, list);
        else if (!n.isSeparator() && !n.caption.empty())
            list.add(parent.empty() ? n.caption : parent + ": " + n.caption, n.code);
    }
}

}  // namespace

void TlivePageRules::leaves(const std::vector<TutilityItem>& tree, TStringList& list) { addLeaves(tree, "", list); }
