// The text-list utilities: objects kept by whole texts in any case, style numbers compared
// as full numbers, name=number lines into each type's band, and style names from a set
// written into the caption or a new column.
#include <gtest/gtest.h>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "vecact_fixture.h"
#include "vector_tools/p_vecTextList.h"

namespace {

class VecTextListTest : public VecActTest {};

// The four lists run over the same three points, so markAll also has to clear the marks of the
// list before: the first case marks two, the second expects none.
TEST_F(VecTextListTest, ACapitalisedLineKeepsTheCaptionInAnyCaseAndATrailingBlankNone) {
    TgobArray g;
    add(g, 1, {{0, 0}}, 20001, "river");
    add(g, 1, {{1, 0}}, 20001, "RIVER");
    add(g, 1, {{2, 0}}, 20001, "rivers");
    struct Case {
        std::string list;
        int kept;
    };
    // "River" takes river and RIVER but not rivers, because whole texts are compared. The trailing
    // blank is not trimmed and so spoils the match, CR LF parts two entries, and an empty list
    // keeps nothing.
    const Case cases[] = {{"River", 2}, {"River ", 0}, {"lake\r\nrivers", 1}, {"", 0}};
    for (const Case& c : cases) {
        TvecTextRules rules;
        rules.setList(c.list);
        rules.markAll(g);
        int kept = 0;
        // State 3 is the mark of a kept object; the comparison adds one for each object that has
        // it.
        for (int i = 0; i < g.getcount(); ++i) kept += g.getItem(i)->state == 3;
        EXPECT_EQ(kept, c.kept) << "'" << c.list << "'";
    }
}

TEST_F(VecTextListTest, StyleNumbersCompareAsTheFullNumberAndColumnsByTheirValue) {
    TgobArray g;
    g.addColumn("kind", "", 1);
    add(g, 1, {{0, 0}}, 20010).setcol(0, "oak");
    add(g, 1, {{1, 0}}, 20011).setcol(0, "ash");
    TvecTextRules rules;
    // Field 0, the default used in the test above, is the caption; 1 is the style number, and the
    // drawing's columns follow from 2.
    rules.field = 1;
    // 20010 is number 10 within its band, yet the list entry "10" must not match it; the entry has
    // to give the full number.
    for (const auto& [list, first] : {std::pair{"20010", 3}, std::pair{"10", 0}}) {
        rules.setList(list);
        rules.markAll(g);
        EXPECT_EQ(g.getItem(0)->state, first) << list;
        EXPECT_EQ(g.getItem(1)->state, 0) << list;
    }
    rules.field = 2;
    rules.setList("ASH");
    rules.markAll(g);
    EXPECT_EQ(g.getItem(1)->state, 3);
    // Caption, style number and the one column "kind" make three.
    EXPECT_EQ(TvecTextRules::fields(g).count(), 3);
}

TEST_F(VecTextListTest, NameNumberLinesPutTheNumberIntoEachTypesBand) {
    TgobArray g;
    add(g, 2, {{0, 0}, {1, 1}}, 10001, "road");
    add(g, 1, {{0, 0}}, 20001, "road");
    add(g, 6, {{0, 0}, {0, 1}, {1, 1}, {0, 0}}, 4, "road");
    add(g, 20, {{0, 0}}, 30002, "path");
    add(g, 1, {{0, 0}}, 20002, "track");
    TvecStyleNumRules rules;
    // The lines try the odd cases too: "lane 5" has no equals sign, road is given twice in
    // different cases with the first, 5, winning over 9, and path has a value that is no number.
    rules.setList("lane 5\nROAD=5\nroad=9\npath=x\n");
    rules.apply(g);
    // The number is added to the start of the type's band: 10000 + 5 for the line, 20000 + 5 for
    // the point and 0 + 5 for the area.
    EXPECT_EQ(g.getItem(0)->styleNumber, 10005);
    EXPECT_EQ(g.getItem(1)->styleNumber, 20005);
    EXPECT_EQ(g.getItem(2)->styleNumber, 5);
    EXPECT_EQ(g.getItem(3)->styleNumber, 30000) << "no number: the bare band";
    EXPECT_EQ(g.getItem(4)->styleNumber, 20000) << "no line: the bare band";
    EXPECT_EQ(rules.lookup("lane 5"), 0) << "a line without = never matches";
}

TEST_F(VecTextListTest, StyleNamesGoIntoANewColumnOrTheCaption) {
    Tstylesetrec set;
    Tstylerec* point = set.add(1);
    point->a.add("name=Well");
    const std::string setFile = path("names.QVstyles");
    ASSERT_TRUE(set.savetofile(setFile));
    TgobArray g;
    g.addColumn("style", "", 1);
    // The style number is taken from the uid the set gave its style, so this object is sure to
    // find the name "Well"; 20099 is a number the set lacks.
    add(g, 1, {{0, 0}}, std::stoi(point->uid), "a");
    add(g, 1, {{1, 0}}, 20099, "b");
    TvecStyleNamesRules rules;
    ASSERT_TRUE(rules.chooseSet(setFile));
    // Here row 0 is a new column, row 1 the caption and row 2 the first existing column, unlike
    // the list of TvecTextRules, which starts with the caption. The list is taken before apply
    // adds "kind".
    const TStringList fields = TvecStyleNamesRules::fields(g);
    rules.typeName("STYLE", fields);
    EXPECT_EQ(rules.field, 2) << "an existing column's name selects it";
    rules.typeName("kind", fields);
    EXPECT_EQ(rules.field, 0);
    rules.apply(g);
    // Asserted before the cells are read: apply itself has added "kind" beside "style".
    ASSERT_EQ(g.columns()->count(), 2);
    EXPECT_EQ(g.getItem(0)->getdata("kind"), "Well");
    EXPECT_EQ(g.getItem(1)->getdata("kind"), "");
    rules.chooseField(1, fields);
    rules.apply(g);
    EXPECT_EQ(g.getItem(0)->caption(), "Well");
    EXPECT_EQ(g.getItem(1)->caption(), "") << "a style the set lacks clears the caption";
}

TEST_F(VecTextListTest, ADrawingWithoutAStyleSetIsRefusedAndTheSetHeldStays) {
    TgobArray g;
    add(g, 1, {{0, 0}});
    const std::string plain = drawing("plain.dra", g);
    TvecStyleNamesRules rules;
    // Stands before chooseSet so that the refusal's message is caught and can be counted.
    TreportRecorder recorder;
    EXPECT_FALSE(rules.chooseSet(plain));
    EXPECT_FALSE(rules.hasSet());
    EXPECT_EQ(recorder.reports.size(), 1u);
}

}  // namespace
