#pragma once
// The multi-item label editor's rules (TmultiLabelsState): from the caller's list of
// sources the user builds an ordered list of selected items, for a style link (the project
// manager's label page) or for the captions dialog's own list.
//
// Rules:
// - The available items are the caller's list less its first and its last item (none when
//   it has two or fewer).
// - With a style link, its label fields start the selection: a column (21) as "internal
//   data: " + name (id 10000), an external field (22) as "external data: " + name (id
//   20000), any other as it stands; without one the selection starts empty.
// - An item may be selected more than once; up, down and delete act on the chosen selected
//   item and are enabled only where they can act; OK only while an item is selected.
// - OK with a style link sets its "label option" to "multiple:" and the items joined with
//   "|": a source's keyword, "data:" + column or "external data:" + field; an item whose
//   name holds "|" is written in double quotes, and line breaks become blanks.
#include <string>
#include <vector>

#include "vector_tools/p_vecCaptions.h"

class TstyleLink;

class TmultiLabelsState {
public:
    void init(const std::vector<TcaptionSource>& callerList, TstyleLink* link);

    void add(int availableIndex);
    void choose(int selectedIndex) { chosen = selectedIndex; }
    void up();
    void down();
    void remove();
    void setCentred(bool centred);

    bool deleteEnabled() const { return chosen >= 0 && chosen < static_cast<int>(selected.size()); }
    bool upEnabled() const { return deleteEnabled() && chosen > 0; }
    bool downEnabled() const { return deleteEnabled() && chosen < static_cast<int>(selected.size()) - 1; }
    bool okEnabled() const { return !selected.empty(); }
    bool centred() const;

    // The "label option" value of the selection.
    std::string labelOption() const;
    // OK: the style link's label option, or the caller's item list.
    void apply(std::vector<TcaptionSource>* namefields);

    std::vector<TcaptionSource> available, selected;
    int chosen = -1;
    TstyleLink* styleLink = nullptr;
};
