// Character outlines through the canvas's path bracket: letters with counters, letters of
// several figures, and texts of several letters made into one symbol.
#include "style_ui/p_symbolOutlines.h"

#include <gtest/gtest.h>

#include "style/i_styleset.h"
#include "style_ui/p_makeSymbol.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

class SymbolOutlinesTest : public StyleUiTest {};

TEST_F(SymbolOutlinesTest, LettersGiveTheirPolygonsAndRings) {
    struct Case {
        const char* text;
        int polygons;
        std::size_t firstRings;
    };
    for (const Case c : {Case{"O", 1, 2}, Case{"i", 2, 1}, Case{"B", 1, 3}, Case{"AB", 2, 2}}) {
        TmakeSymbol m;
        loadCharacters(m, c.text, "DejaVu Sans", false, false);
        ASSERT_EQ(m.g.getcount(), c.polygons) << c.text;
        EXPECT_EQ(m.g.getItem(0)->xy.size(), c.firstRings) << c.text;
        for (int i = 0; i < m.g.getcount(); ++i) EXPECT_EQ(m.g.getItem(i)->obType(), 6) << c.text;
        // The origin is the centre of the joint bounds, y turned up.
        EXPECT_DOUBLE_EQ(m.x0, (m.g.x1 + m.g.x2) / 2) << c.text;
        EXPECT_DOUBLE_EQ(m.y0, (m.g.y1 + m.g.y2) / 2) << c.text;
        EXPECT_GT(m.g.y1, 1200 - 600) << c.text;
    }
}

TEST_F(SymbolOutlinesTest, BoldIsWiderAndAnEmptyTextGivesNothing) {
    TmakeSymbol plain, bold, none;
    loadCharacters(plain, "l", "DejaVu Sans", false, false);
    loadCharacters(bold, "l", "DejaVu Sans", true, false);
    EXPECT_GT(bold.g.x2 - bold.g.x1, plain.g.x2 - plain.g.x1);
    loadCharacters(none, "", "DejaVu Sans", false, false);
    EXPECT_TRUE(none.empty());
}

TEST_F(SymbolOutlinesTest, TwoLettersMakeOneSymbolOfBoth) {
    TmakeSymbol m;
    loadCharacters(m, "AB", "DejaVu Sans", false, false);
    auto set = setOf("[styles]\n1.type=polygon\n");
    ASSERT_TRUE(m.saveTo(*set));
    ASSERT_EQ(set->getcount(), 2);
    EXPECT_EQ(Tos::ReadS(&set->getrec(1)->a, "count", ""), "2");
}

}  // namespace
