#pragma once
// The tabs of the style editor: the five tabs over a style set, and the six pages of the
// "Edit style" tab with the kinds of style each serves.
//
// Rules:
// - Captions are the English terms, shown through the "styles" interface texts.
// - A page that serves no kind of the loaded style stays in the strip, disabled; a page the
//   kind uses is loaded with the style on every binding and refresh.
// - Kinds: 1 point, 2 line, 6 polygon, 20 text object. "Label" serves every kind but text.
#include <string>
#include <vector>

// The pages over a style set.
enum class TstyleSetPage { list, item, symbols, ranges, legends };

struct TstyleSetTab {
    std::string caption;
    TstyleSetPage page;
};

// "Style list", "Edit style", "Custom symbols", "Ranges", "Legends".
const std::vector<TstyleSetTab>& styleSetTabs();

// The pages of one style.
enum class TstylePage { basics, fill, symbol, line, label, text };

struct TstyleTab {
    std::string caption;
    TstylePage page;
    std::string prefix;      // the key prefix of the page's properties; empty for top-level keys
    std::vector<int> kinds;  // the kinds the page serves
    bool allKindsBut = false;  // kinds lists the kinds it does not serve
};

// "Basics", "Fill", "Symbol", "Line", "Label", "Text", in the strip's order.
const std::vector<TstyleTab>& styleItemTabs();
// Whether the page serves a style of the kind ("Basics" serves every kind).
bool styleTabEnabled(const TstyleTab& tab, int obType);
bool styleTabEnabled(TstylePage page, int obType);
// The strip's title for the kind: "Point style", "Line style", "Polygon style", "Text object
// style"; empty for other kinds, which keep the title shown.
std::string styleKindTitle(int obType);
