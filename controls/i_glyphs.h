#pragma once
// The symbol-font glyphs of the controls: a character code of the classic Wingdings or
// Webdings fonts mapped to the Unicode symbol that stands for it, drawn in glyphFontName.
// Every control of the library draws its boxes, arrows and marks through this table.
#include <string>

enum class TsymbolFont { Wingdings, Webdings };

// The face the symbols are drawn in.
extern const char* const glyphFontName;

// The symbol of a code as UTF-8; the code itself as a character when the table lacks it.
std::string glyphOf(TsymbolFont font, int code);
// The same as one code point.
char32_t glyphCodePoint(TsymbolFont font, int code);
