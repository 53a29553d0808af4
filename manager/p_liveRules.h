#pragma once
// The rules of the live-layer pages that need no widget (TlivePageRules): the project
// preferences read into the editing controller and the live layer, the caption of "Restore
// back-up", and the list of the Actions page made from the live layer's menu tree (separators left out).
//
// Rules:
// - A preference counts as set when its value is "yes"; a missing one takes its default.
// - The island choice is 1 when "Discard the contents of a new hole" is set, else 2 when
//   "Treat an island as a new polygon" is set, else 0.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "vector_tools/p_utilityMenu.h"

// The editing preferences of a project.
struct TliveEditPrefs {
    int islandChoice = 0;
    bool withSounds = true, withBlueDots = true, showVertices = false;
};


class TlivePageRules {
public:
    // The value of a "key=value" preference line of the list counted as a flag.
    static bool prefSet(const TStringList& prefer, const std::string& key, bool byDefault);
    static TliveEditPrefs editPrefs(const TStringList& prefer);
    // "Restore back-up", with " (" + count + ")" while there are back-ups; restoreWord is
    // the word in the interface's language.
    static std::string restoreCaption(const std::string& restoreWord, int count);
    // Every leaf of the tree: a top-level leaf by its caption, a deeper one as its parent's
    // caption + ": " + its own; the object of each line its code.
    static void leaves(const std::vector<TutilityItem>& tree, TStringList& list);
};
