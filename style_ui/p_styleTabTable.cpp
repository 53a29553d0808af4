// The style editor's tabs over a set and the pages of one style by kind.
#include "style_ui/p_styleTabTable.h"

#include <algorithm>

// Holds the fixed tables behind the editor's two tab strips and answers which page serves which
// kind of style. Each table is built on the first call and returned by reference, so it stays
// valid and its order is the order of the tabs. The lookup by page finds the row and leaves the
// decision to the lookup by tab.
const std::vector<TstyleSetTab>& styleSetTabs() {
    static const std::vector<TstyleSetTab> tabs = {
        {"Style list", TstyleSetPage::list},       {"Edit style", TstyleSetPage::item},
        {"Custom symbols", TstyleSetPage::symbols}, {"Ranges", TstyleSetPage::ranges},
        {"Legends", TstyleSetPage::legends},
    };
    return tabs;
}

const std::vector<TstyleTab>& styleItemTabs() {
    static const std::vector<TstyleTab> tabs = {
        {"Basics", TstylePage::basics, "", {}, true},
        {"Fill", TstylePage::fill, "fill", {6}},
        {"Symbol", TstylePage::symbol, "symbol", {1}},
        {"Line", TstylePage::line, "line", {2, 6}},
        {"Label", TstylePage::label, "caption", {20}, true},
        {"Text", TstylePage::text, "text", {20}},
    };
    return tabs;
}

bool styleTabEnabled(const TstyleTab& tab, int obType) {
    const bool listed = std::find(tab.kinds.begin(), tab.kinds.end(), obType) != tab.kinds.end();
    // allKindsBut turns the list round. "Label" lists 20 with the flag on: kind 20 gives true !=
    // true, disabled, and kind 1 gives false != true, enabled. "Basics" has an empty list with the
    // flag on, so every kind passes.
    return listed != tab.allKindsBut;
}

bool styleTabEnabled(TstylePage page, int obType) {
    for (const TstyleTab& tab : styleItemTabs())
        if (tab.page == page) return styleTabEnabled(tab, obType);
    return false;
}

std::string styleKindTitle(int obType) {
    switch (obType) {
        case 1: return "Point style";
        case 2: return "Line style";
        case 6: return "Polygon style";
        case 20: return "Text object style";
        default: return "";
    }
}
