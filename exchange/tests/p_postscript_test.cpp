// PostScript path lines: where reading starts, what each operator adds and what is passed over.
#include "exchange/p_postscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

class PostScriptTest : public ExchangeTest {};

// Each m starts a new line object, even when the one before has a single vertex, and c adds all
// three of its points. L counts as l, a vertex equal to the one before is dropped, and an item
// that is no number is read as 0. Operators such as k and f add nothing and do not break the
// chain: 1 1 and 2 2 stay one line across them.
TEST_F(PostScriptTest, PathLinesBecomeLines) {
    struct Case {
        const char* name;
        std::string text;
        TpolyXyValues lines;  // one chain per line object
    };
    const Case cases[] = {
        {"no start marker", "%!PS\n10 20 m\n30 40 l\n", {}},
        {"moveto, lineto, curveto", "%!PS\n%%BeginDocument: x.eps\n10 20 m\n30 40 l\n50 60 70 80 90 100 c\n",
         {{{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}}}},
        {"a second moveto and a chain of one", "%%BeginDocument\n0 0 m\n1 1 l\n5 5 m\n9 9 m\n2 3 l\n",
         {{{0, 0}, {1, 1}}, {{5, 5}}, {{9, 9}, {2, 3}}}},
        {"decimals with a point", "%AI5_BeginLayer\r\n0 0 m\r\n1.5 2.25 l\r\n", {{{0, 0}, {1.5, 2.25}}}},
        {"other operators, short lines and repeats", "%%BeginDocument\n1 1 m\n1 1 l\nf\n0 0 0 1 k\n2  2 l\nS\n 3 4 L\n",
         {{{1, 1}, {2, 2}}}},
        {"an item that is not a number", "%%BeginDocument\nx 7 m\n", {{{0, 7}}}},
        {"the marker on the last line", "%!PS\n%%BeginDocument", {}},
    };
    for (const Case& c : cases) {
        TgobArray g;
        TreadPS reader;
        // The result tells whether any line was made, so a file without the marker gives false.
        EXPECT_EQ(reader.execute(file("paths.ps", c.text), g), !c.lines.empty()) << c.name;
        ASSERT_EQ(g.getcount(), static_cast<int>(c.lines.size())) << c.name;
        for (int i = 0; i < g.getcount(); ++i) {
            EXPECT_EQ(g.getItem(i)->obType(), 2) << c.name;
            EXPECT_EQ(g.getItem(i)->xy, TpolyXyValues{c.lines[static_cast<std::size_t>(i)]}) << c.name << " line " << i;
        }
        // Checked only with objects present, because an empty layer has no extent to speak of.
        if (g.getcount() > 0) {
            EXPECT_LE(g.x1, g.x2) << c.name;
        }
    }
}

TEST_F(PostScriptTest, AMissingFileIsReported) {
    TgobArray g;
    TreadPS reader;
    EXPECT_FALSE(reader.execute(path("none.ps"), g));
    EXPECT_NE(reader.err().find("none.ps"), std::string::npos) << reader.err();
}

}  // namespace
