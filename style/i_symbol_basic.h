#pragma once
// The table of built-in (basic) symbols: name, id and the element texts of each, in list
// order. An element text is items key=value separated by ","; an item beginning "xy" runs to
// the end of the text.
#include <string>
#include <vector>

struct TbasicSymbol {
    std::string name;
    int id = 0;
    std::vector<std::string> elements;
};

// "split circle" is listed only with withSplitCircle (the United Kingdom locale).
std::vector<TbasicSymbol> basicSymbolTable(bool withSplitCircle);
