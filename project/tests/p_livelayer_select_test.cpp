// The live layer's selection by condition and by criteria, and its summary report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"
#include "platform/testing/dialog_answers.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "project/p_criteria.h"
#include "project/p_dataLink.h"
#include "project/p_livelayer.h"
#include "vector/i_criteria_codes.h"

namespace {

class LiveSelectTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        loadMapStyles({"1.type=polygon", "1.name=woods", "2.type=polygon", "10001.type=line",
                       "10001.name=lane", "20001.type=point", "20001.name=well"});
        // Set apart from the list above: a name with quotes, for the doubling of quotes in the CSV
        // summary.
        map->ssr->setProperty("2.name", "\"fen\" land");
        live = map->liveLayer.get();
        live->addColumn("owner", "", 1);
    }
    // A square polygon of the side (area side²) with style and caption.
    Tgob& square(double side, int style, const std::string& caption = "") {
        Tgob& g = *live->getItem(live->add(6, Txyvalues{{0, 0}, {0, side}, {side, side}, {side, 0}, {0, 0}}));
        g.styleNumber = style;
        g.setCaption(caption);
        return g;
    }
    Tgob& line(double length, int style) {
        Tgob& g = *live->getItem(live->add(2, Txyvalues{{0, 0}, {length, 0}}));
        g.styleNumber = style;
        return g;
    }
    Tgob& point(int style) {
        Tgob& g = *live->getItem(live->addPoint(1, 1));
        g.styleNumber = style;
        return g;
    }
    // State 3 marks a selected object; indices rise, so the expected lists are written in that
    // order.
    std::vector<int> selected() const {
        std::vector<int> indices;
        for (int i = 0; i < live->getcount(); ++i)
            if (live->getItem(i)->state == 3) indices.push_back(i);
        return indices;
    }
    // Appends without clearing, so calls in a row build a combined condition and a new one needs
    // criteria.clear() first.
    Tcriterion& criterion(int dataType, int opcode, const std::string& value, const std::string& field = "") {
        Tcriterion& c = criteria.add();
        c.dataType = dataType;
        c.opcode = opcode;
        c.value = value;
        c.field = field;
        return c;
    }
    std::vector<std::string> summary(bool asCSV, bool selectionOnly = false) {
        TStringList list;
        live->GenerateSummary(list, asCSV, selectionOnly);
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    Tlivelayer* live = nullptr;
    Tcriteria criteria;
};

TEST_F(LiveSelectTest, StyleNumberListsTakeNumbersAndRanges) {
    // Object n gets style n, so the expected indices can be read as style numbers.
    for (int n = 0; n <= 32; ++n) square(1, n);
    struct Case {
        int opcode;
        std::string value;
        std::vector<int> expected;
    };
    std::vector<int> rest;
    for (int n = 0; n <= 32; ++n)
        if (!(n >= 1 && n <= 5) && n != 10) rest.push_back(n);
    // Of 33 objects, "1-5,10" takes six and its opposite the other 27. "30.7" counts as 31, so
    // greater leaves 32 alone; cut to 30 it would also take 31.
    for (const Case& c : {Case{criterionOp::equal, "1-5,10", {1, 2, 3, 4, 5, 10}}, Case{criterionOp::notEqual, "1-5,10", rest},
                          Case{10, "20..30", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
                          Case{criterionOp::greater, "30.7", {32}}}) {  // the value's integer, 31
        criteria.clear();
        criterion(6, c.opcode, c.value);
        live->selectByCriteria(criteria);
        EXPECT_EQ(selected(), c.expected) << c.opcode << " " << c.value;
    }
}

TEST_F(LiveSelectTest, ContainsLooksForTheObjectsTextInTheValue) {
    square(1, 1, "Road");
    square(1, 1, "North Road East");
    square(1, 1, "North Road");
    // The roles are turned round from the usual: "Road" and "North Road" both occur in the value,
    // while "North Road East" is longer than it and fails.
    criterion(7, criterionOp::contains, "North Road");
    EXPECT_TRUE(live->selectByCriteria(criteria));
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
}

TEST_F(LiveSelectTest, TextComparisonsByOperator) {
    for (const char* owner : {"Ann", "Anna", "", "Joanna"}) square(1, 1).setcol(0, owner);
    struct Case {
        int opcode;
        std::string value;
        std::vector<int> expected;
    };
    // The owners are Ann, Anna, an empty text and Joanna, in index order. With 2, all that sort up
    // to Anna match. With 3, the empty text occurs in any value and Joanna in itself, but Ann and
    // Anna fail because case counts. 99 excludes nothing.
    for (const Case& c : {Case{2, "Anna", {0, 1, 2}}, Case{3, "Joanna", {2, 3}}, Case{4, "Anna", {1}},
                          Case{5, "Anna", {0, 2, 3}}, Case{15, "", {0, 1, 3}}, Case{99, "x", {0, 1, 2, 3}}}) {
        criteria.clear();
        // The column is named owner; a field name finds it whatever its case.
        criterion(0, c.opcode, c.value, "OWNER");
        live->selectByCriteria(criteria);
        EXPECT_EQ(selected(), c.expected) << c.opcode << " " << c.value;
    }
}

TEST_F(LiveSelectTest, CriteriaCombineAndOnesThatCannotBeEvaluatedLeaveTheAnswer) {
    square(10, 1);
    square(20, 2);
    line(50, 10001);
    // Areas are 100 and 400, so the first criterion keeps both squares, the second changes nothing
    // and the third leaves the square of style 2.
    criterion(3, criterionOp::greater, "50");
    criterion(0, criterionOp::equal, "x", "no such column");
    criterion(6, criterionOp::equal, "2");
    live->selectByCriteria(criteria);
    EXPECT_EQ(selected(), (std::vector<int>{1})) << "areas over 50 and style 2; a line has no area";

    criteria.clear();
    // The range after it covers every style in the layer, yet no object is selected: later
    // criteria narrow an answer and do not start one.
    criterion(0, criterionOp::equal, "x", "no such column");
    criterion(6, criterionOp::equal, "1-99999");
    EXPECT_FALSE(live->selectByCriteria(criteria));
    EXPECT_TRUE(selected().empty()) << "a first criterion that cannot be evaluated selects nothing";

    criteria.clear();
    criterion(4, criterionOp::greaterOrEqual, "50");
    criterion(8, criterionOp::equal, "line");
    live->selectByCriteria(criteria);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    criterion(1, criterionOp::equal, "x", "external field");
    live->selectByCriteria(criteria);
    EXPECT_EQ(selected(), (std::vector<int>{2})) << "no external data: not evaluated";
}

// Values that would change an SQL condition are compared as the texts they are, in columns
// of the layer and of a linked table; the table is left as it was.
TEST_F(LiveSelectTest, CriterionValuesAreTextsNeverSql) {
    // Doubled quotes in a quoted CSV field stand for one, so the name of C3 is a"; DROP TABLE t;
    // --, as the case below spells it.
    const std::string csv = "code,name\nA1,x' OR '1'='1\nB2,Bude\nC3,\"a\"\"; DROP TABLE t; --\"\n";
    ASSERT_TRUE(os->WriteTextFile(path("names.csv"), csv));
    auto link = std::make_unique<TdataLink>(live);
    // Rows join objects where the table's code equals the object's caption, which is why the
    // squares are captioned A1, B2 and C3.
    link->setdef("file=" + path("names.csv") + ",ext field=code,int field=caption");
    live->externalData = link.get();
    for (const char* code : {"A1", "B2", "C3"}) square(1, 1, code).setcol(0, code == std::string("B2") ? "' OR '1'='1" : "Ann");
    struct Case {
        // 0 looks in a column of the layer, 1 in a field of the linked table.
        int kind;
        const char* field;
        int opcode;
        const char* value;
        std::vector<int> expected;
    };
    // Read as SQL, a value ending in OR '1'='1 could match all three objects; as text it matches
    // the one that holds it, or none. In the last case contains again seeks the object's text in
    // the value, and Bude is in it.
    const Case cases[] = {
        {0, "owner", criterionOp::equal, "' OR '1'='1", {1}},
        {0, "owner", criterionOp::equal, "Ann' OR '1'='1", {}},
        {0, "owner", criterionOp::notEqual, "x' OR 1=1 --", {0, 1, 2}},
        {1, "name", criterionOp::equal, "x' OR '1'='1", {0}},
        {1, "name", criterionOp::equal, "' OR '1'='1", {}},
        {1, "name", criterionOp::equal, "a\"; DROP TABLE t; --", {2}},
        {1, "name", criterionOp::contains, "Bude'); DELETE FROM t; --", {1}},
    };
    for (const Case& c : cases) {
        criteria.clear();
        criterion(c.kind, c.opcode, c.value, c.field);
        live->selectByCriteria(criteria);
        EXPECT_EQ(selected(), c.expected) << c.kind << " " << c.value;
    }
    EXPECT_EQ(link->sc->rows(), 3);
    // The layer must let go before the link is freed. The link is closed before the file is read,
    // so anything written on closing would show in the comparison.
    live->externalData = nullptr;
    link.reset();
    EXPECT_EQ(readFileBytes(path("names.csv")), csv);
}

TEST_F(LiveSelectTest, StyleNamesMatchAListOfNames) {
    square(1, 1);
    square(1, 2);
    line(1, 10001);
    // The bar separates the names. Style 2 has the quoted fen name, so its square is what the
    // opposite finds.
    criterion(18, criterionOp::equal, "lane|woods");
    live->selectByCriteria(criteria);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    criteria.clear();
    criterion(18, criterionOp::notEqual, "lane|woods");
    live->selectByCriteria(criteria);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
}

TEST_F(LiveSelectTest, AnEmptyListOrAPlaceholderDeselectsEverything) {
    square(1, 1).state = 3;
    EXPECT_FALSE(live->selectByCriteria(criteria));
    EXPECT_TRUE(selected().empty());
    square(1, 1).state = 3;
    criterion(6, criterionOp::equal, "1");
    // Even next to a criterion both squares meet, this one empties the selection.
    criterion(99, 0, "");
    EXPECT_FALSE(live->selectByCriteria(criteria));
    EXPECT_TRUE(selected().empty());
}

TEST_F(LiveSelectTest, AnSqlConditionSelectsWhatItFindsAndAnswersFalse) {
    square(1, 1, "north");
    // Selected beforehand, to show that select replaces the selection and does not add to it.
    square(1, 1, "south").state = 3;
    square(1, 1, "well");
    EXPECT_FALSE(live->select("caption = 'north' OR caption = 'well'"));
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    BoxAnswers boxes;
    EXPECT_FALSE(live->select("no such column = 1"));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(boxes.texts.size(), 1u) << "the database says why";
}

TEST_F(LiveSelectTest, TheCsvSummaryHasFourTotalsAndOneLinePerStyleInNameOrder) {
    square(100, 2);
    square(10, 1);
    square(20, 1);
    line(12.346, 10001);
    point(20001);
    point(20001).state = 3;
    // Areas are in hectares of 10,000 square metres: 100 x 100 is 1.0000, 100 + 400 = 500 is
    // 0.0500, together 1.0500. The length 12.346 is rounded to 12.35. Names are sorted within
    // their kind, polygons first, then lines and points.
    EXPECT_EQ(summary(true), (std::vector<std::string>{
                                 "style name,polygons,area (Ha),lines,length (m),points,text",
                                 "\"all polygon styles\",3,1.0500,,,,",
                                 "\"all line styles\",,,1,12.35,,",
                                 "\"all point styles\",,,,,2,",
                                 "\"all text styles\",,,,,,0",
                                 "\"\"\"fen\"\" land\",1,1.0000,,,,",
                                 "\"woods\",2,0.0500,,,,",
                                 "\"lane\",,,1,12.35,,",
                                 "\"well\",,,,,2,",
                             }));
    // Only the second point is selected. The four totals stay, with zeros, while styles without a
    // selected object drop out.
    EXPECT_EQ(summary(true, true), (std::vector<std::string>{
                                       "style name,polygons,area (Ha),lines,length (m),points,text",
                                       "\"all polygon styles\",0,0.0000,,,,",
                                       "\"all line styles\",,,0,0.00,,",
                                       "\"all point styles\",,,,,1,",
                                       "\"all text styles\",,,,,,0",
                                       "\"well\",,,,,1,",
                                   }));
}

TEST_F(LiveSelectTest, TheTextSummaryCountsByKindWithSingularAndPluralWords) {
    square(100, 1);
    point(20001);
    point(20001);
    const std::vector<std::string> lines = summary(false);
    // Two kinds with objects give three lines each: total, style and a blank; lines and texts,
    // having none, give nothing.
    ASSERT_EQ(lines.size(), 6u);
    // rfind from position 0 tests the start only, so the wording of the area stays open.
    EXPECT_EQ(lines[0].rfind("1 polygon: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("woods:  ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("  (1 polygon)"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "2 points");
    EXPECT_EQ(lines[4], "well  (2 points)");
    EXPECT_EQ(lines[5], "");
}

TEST_F(LiveSelectTest, AnEmptyLayerSaysSo) {
    EXPECT_EQ(summary(false), (std::vector<std::string>{"The live layer is empty"}));
    EXPECT_EQ(summary(true), (std::vector<std::string>{"The live layer is empty"}));
}

}  // namespace
