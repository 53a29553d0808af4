// The symbol-font codes of the controls and the symbols that stand for them.
#include <gtest/gtest.h>

#include "controls/i_glyphs.h"

// Checks a table that turns a symbol font and a character code into the UTF-8 text of a symbol.
// The font is part of the key, and a code with no entry falls through to its own character.
TEST(Glyphs, CodesOfBothFontsMapToTheirSymbols) {
    struct Case {
        TsymbolFont font;
        int code;
        const char* symbol;
    };
    for (const Case& c : {Case{TsymbolFont::Wingdings, 0xFE, "\u2611"}, Case{TsymbolFont::Wingdings, 0xA8, "\u2610"},
                          Case{TsymbolFont::Wingdings, 0xFC, "\u2713"}, Case{TsymbolFont::Wingdings, 0xFB, "\u2715"},
                          Case{TsymbolFont::Webdings, 0x33, "\u25C0"},
                          Case{TsymbolFont::Webdings, 0x34, "\u25B6"}, Case{TsymbolFont::Webdings, 0x35, "\u25B2"},
                          Case{TsymbolFont::Webdings, 0x36, "\u25BC"}, Case{TsymbolFont::Wingdings, 0xE1, "\u2191"}})
        EXPECT_EQ(glyphOf(c.font, c.code), c.symbol) << c.code;
}

TEST(Glyphs, TheSameCodeDiffersBetweenTheFonts) {
    // Webdings 0x33 is U+25C0 in the table above, so Wingdings must give something else for it.
    EXPECT_NE(glyphCodePoint(TsymbolFont::Wingdings, 0x33), glyphCodePoint(TsymbolFont::Webdings, 0x33));
}

TEST(Glyphs, ACodeOutsideTheTableStandsForItself) {
    // 0x41 has no Webdings entry and comes back as the one-byte string "A".
    EXPECT_EQ(glyphOf(TsymbolFont::Webdings, 0x41), "A");
}
