#pragma once
// The outlines of characters for the symbol maker: the text drawn at 500 pixels into the
// maker's 1200 x 1200 bitmap inside the canvas's path bracket, its figures flattened, and
// that same drawing as the ink test that drops the counters of letters.
#include <string>

class TmakeSymbol;

// Loads the maker with the outlines of the text in the font; an empty text, or a font
// without outlines, leaves it without.
void loadCharacters(TmakeSymbol& maker, const std::string& text, const std::string& fontname, bool bold, bool italic);
