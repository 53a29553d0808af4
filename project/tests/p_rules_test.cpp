// Attribute rules: names and definitions, the stored section, which rules are kept, and
// what cuts, joins and new objects do to values, captions and styles.
#include "project/p_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

// Definition lines from a comma text of items.
TStringList def(const std::string& text) {
    TStringList lines;
    // getnext takes the first item off the string it is given, so the loop works on a copy and
    // ends once that is used up.
    std::string rest = text;
    while (!rest.empty()) lines.add(Tos::getnext(rest));
    return lines;
}

// A square polygon of that side with its corner at x.
TpolyXyValues square(double x, double side) {
    return {{{x, 0}, {x, side}, {x + side, side}, {x + side, 0}, {x, 0}}};
}

class RulesTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        setSeparators(u'.', u',');
    }
    // Polygons of the areas, in a layer with the columns (name, type).
    void polygons(const std::vector<double>& areas, const std::vector<std::pair<std::string, int>>& columns) {
        for (const auto& [name, type] : columns) layer.addColumn(name, "", type);
        double x = 0;
        for (double area : areas) {
            layer.add(6, square(x, std::sqrt(area)));
            x += 100;
        }
    }
    TgobArray layer;
    TliveRules rules;
};

// Code 11 is left out of the round trip because its name is the no change that an unknown code
// such as 99 gets too. Case matters in a name: sum is read as 3 in LoadOperations, while Sum gives
// 0.
TEST_F(RulesTest, NamesAndCodes) {
    for (int code = 0; code <= 17; ++code) {
        if (code == 11) continue;
        EXPECT_EQ(ruleCode(ruleName(code)), code) << code;
    }
    EXPECT_EQ(ruleName(11), "no change");
    EXPECT_EQ(ruleName(99), "no change");
    EXPECT_EQ(ruleCode("Sum"), 0);
    EXPECT_EQ(ruleCode("fixed rate"), 8);
}

TEST_F(RulesTest, DefinitionLines) {
    TliveRule r;
    r.setdef(def("type=integer,rule=fixed rate,separator=/,fixed=2.5,Round Down=yes,not largest=yes,other=1"));
    EXPECT_EQ(r.ftType, 3);
    EXPECT_EQ(r.rule, 8);
    EXPECT_TRUE(r.roundDown);
    EXPECT_TRUE(r.notLargest);
    EXPECT_EQ(r.getdef().commaText(), "type=integer,\"rule=fixed rate\",separator=/,fixed=2.5,\"round down=yes\",\"not largest=yes\"");
    r.setdef(def("type=text,rule=sum,fixed=9,not largest=no"));  // reset first; fixed only for 7 and 8
    EXPECT_EQ(r.ftType, 1);
    EXPECT_FALSE(r.roundDown);
    EXPECT_FALSE(r.notLargest);
    // Text is the type left out when writing, and the fixed value 9 was not taken because sum has
    // no use for it.
    EXPECT_EQ(r.getdef().commaText(), "rule=sum");
    r.setdef(def("type=datetime,rule=latest"));
    EXPECT_EQ(r.ftType, 11);
}

TEST_F(RulesTest, SectionWrittenAndReadBack) {
    rules.addCut(def("column=area,type=double,rule=proportional"), 0);
    // Saving numbers the rules through in the order cut, join, new, whatever order they were added
    // in. The join added further down therefore takes number 2 from this one.
    rules.addNew(6, def("column=owner,rule=fixed,fixed=Smith"), 0);
    TStringList list;
    rules.Save(list);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list[0], "[rules]");
    EXPECT_EQ(list[1], "rule 1=operation=cut,column=area,type=double,rule=proportional");
    EXPECT_EQ(list[2], "rule 2=operation=new polygon,column=owner,rule=fixed,fixed=Smith");
    EXPECT_EQ(list[3], "");

    // A fixed text with a comma is quoted whole and reads back whole.
    rules.addJoin(def("column=name,rule=fixed"), 0);
    // def splits its text at commas, so a value holding one is set on a rule directly and turned
    // into lines by getdef. The column is no part of what getdef returns and is added afterwards.
    TliveRule withComma;
    withComma.rule = 7;
    withComma.fixed = "Smith, Jones";
    TStringList d = withComma.getdef();
    d.add("column=name");
    rules.addJoin(d, 0);
    rules.addNew(2, def("column=kind,rule=fixed,fixed=track"), 0);
    rules.addNew(1, def("column=kind,rule=fixed,fixed=well"), 0);
    list.clear();
    rules.Save(list);
    EXPECT_EQ(list[2], "rule 2=operation=join,column=name,rule=fixed,\"fixed=Smith, Jones\"");

    TliveRules back;
    back.Load(TQVini(list));
    TStringList again;
    back.Save(again);
    EXPECT_EQ(again.text(), list.text());
    EXPECT_EQ(back.JoinRule("NAME", 1).fixed, "Smith, Jones");
    EXPECT_EQ(back.NewRule(2, "kind", 1).fixed, "track");
    EXPECT_EQ(back.NewRule(1, "kind", 1).fixed, "well");
    EXPECT_EQ(back.NewRule(20, "kind", 1).fixed, "well");  // any other type: points

    TliveRules empty;
    TStringList none;
    empty.Save(none);
    EXPECT_EQ(none.count(), 0);
    // Loading replaces the whole set: settings without the section leave back empty.
    back.Load(TQVini());
    back.Save(none);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(RulesTest, AnItemEndingInABlankIsQuotedAndReadsBackWhole) {
    TliveRule joined;
    joined.rule = 9;
    joined.separator = " & ";
    TStringList d = joined.getdef();
    d.add("column=name");
    rules.addJoin(d, 0);
    TStringList list;
    rules.Save(list);
    EXPECT_EQ(list[1], "rule 1=operation=join,column=name,rule=append,\"separator= & \"");
    TliveRules back;
    back.Load(TQVini(list));
    EXPECT_EQ(back.JoinRule("name", 1).separator, " & ");
}

TEST_F(RulesTest, LoadOperations) {
    TStringList lines;
    lines.setText(
        "[rules]\n"
        "rule 1=column=a,rule=fixed,fixed=1\n"
        "rule 2=operation=cut or edit,column=b,rule=empty\n"
        "rule 3=operation=join,column=c,type=integer,rule=sum\n"
        "rule 4=operation=new line,column=d,rule=fixed,fixed=x\n"
        "rule 5=operation=merge,column=e,rule=sum\n"
        "other=operation=join,column=f,rule=sum\n");
    rules.Load(TQVini(lines));
    // Rule 1 has no operation and counts as a cut, as does cut or edit. The merge line and the key
    // other are passed over, which leaves a single join.
    ASSERT_EQ(rules.cutcolumns().size(), 2u);
    EXPECT_EQ(rules.cutcolumns()[1].column, "b");
    ASSERT_EQ(rules.joinColumns().size(), 1u);
    EXPECT_EQ(rules.JoinRule("c", 3).rule, 3);
    EXPECT_EQ(rules.newColumns(2).size(), 1u);
    EXPECT_EQ(rules.JoinRule("e", 3).rule, 2);  // no rule: the default
}

// An add call returns the index of the rule, or -1 when the definition is dropped. For a join that
// depends on the type, which comes from the definition or the argument: average is dropped for the
// integer class and for type 6 unless round down is set, and no change is dropped without a type
// but kept for type 3.
TEST_F(RulesTest, KeptOrDropped) {
    struct Case {
        const char* operation;
        std::string definition;
        int ftType;
        bool kept;
    } cases[] = {
        {"cut", "column=a,rule=no change", 0, false},
        {"cut", "column=a,rule=empty", 0, true},
        {"join", "column=a,rule=no change", 0, false},
        {"join", "column=a,rule=no change", 3, true},
        {"join", "column=a,type=integer,rule=average", 0, false},
        {"join", "column=a,type=integer,rule=average,round down=yes", 0, true},
        {"join", "column=a,rule=average", 6, false},
        {"join", "column=a,rule=average", 2, false},  // smallint: integer class
        {"join", "column=a,rule=largest", 1, true},
        {"new", "column=a,rule=empty", 0, false},
        {"new", "column=a,rule=fixed", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition + " " + c.operation);
        TliveRules r;
        const std::string op = c.operation;
        const int index = op == "cut" ? r.addCut(def(c.definition), c.ftType)
                          : op == "join" ? r.addJoin(def(c.definition), c.ftType)
                                         : r.addNew(6, def(c.definition), c.ftType);
        EXPECT_EQ(index, c.kept ? 0 : -1);
    }
    // A redefinition that becomes droppable deletes the rule; one without "not largest" clears it.
    EXPECT_EQ(rules.addCut(def("column=a,rule=fixed,not largest=yes"), 0), 0);
    EXPECT_EQ(rules.addCut(def("column=b,rule=fixed"), 0), 1);
    EXPECT_EQ(rules.addCut(def("column=A,rule=fixed"), 0), 0);
    EXPECT_FALSE(rules.CutRule("a", 1).notLargest);
    EXPECT_EQ(rules.addCut(def("column=a,rule=no change"), 0), -1);
    ASSERT_EQ(rules.cutcolumns().size(), 1u);
    EXPECT_EQ(rules.cutcolumns()[0].column, "b");
    rules.deleteCut("B");
    EXPECT_TRUE(rules.cutcolumns().empty());
    // Lookups for a column without a rule still answer, with a default: 0 for cuts, 1 for new
    // objects, and for joins one that depends on the type, 13 for type 1, 2 for 6 and 0 for 15.
    EXPECT_EQ(rules.CutRule("b", 1).rule, 0);
    EXPECT_EQ(rules.JoinRule("b", 1).rule, 13);
    EXPECT_EQ(rules.JoinRule("b", 6).rule, 2);
    EXPECT_EQ(rules.JoinRule("b", 15).rule, 0);
    EXPECT_EQ(rules.NewRule(6, "b", 1).rule, 1);
}

// An object of area 10 with the value 100 is cut into pieces of 6 and 4, so proportional gives 100
// * 6 / 10 = 60 and 100 * 4 / 10 = 40. With not largest the piece of 6 keeps 100. The old object
// may itself be the first piece: were its value read again after 60 had been written, the second
// piece would get 24 instead of 40.
TEST_F(RulesTest, CutProportionalAndNotLargest) {
    for (bool notLargest : {false, true})
        for (bool oldIsFirstPiece : {false, true}) {
            SCOPED_TRACE(std::to_string(notLargest) + std::to_string(oldIsFirstPiece));
            TgobArray g;
            g.addColumn("area", "", 3);
            g.addColumn("name", "", 1);
            g.addColumn("gone", "", 1);
            const int old = g.add(6, square(0, std::sqrt(10.0)));
            g.getItem(old)->setcol(0, "100");
            g.getItem(old)->setcol(1, "Field");
            const int first = oldIsFirstPiece ? old : g.add(6, square(100, std::sqrt(6.0)));
            // The old object shrinks to the piece of 6, so its own geometry no longer tells the
            // old area and ApplyCut has to be given the 10.
            if (oldIsFirstPiece) g.getItem(old)->xy = square(0, std::sqrt(6.0)), g.getItem(old)->updateBounds();
            const int second = g.add(6, square(200, 2));
            for (int piece : {first, second}) g.getItem(piece)->setcol(0, "100");  // as the cutter leaves them
            TliveRules r;
            r.addCut(def(std::string("column=area,rule=proportional") + (notLargest ? ",not largest=yes" : "")), 0);
            r.addCut(def("column=name,rule=fixed,fixed=Part"), 0);
            r.addCut(def("column=gone,rule=empty"), 0);
            // The column goes after its rule was made; ApplyCut has to drop that rule and still
            // carry out the other two.
            g.DeleteColumn(2);
            r.ApplyCut(g, 10, old, {first, second});
            EXPECT_EQ(g.getItem(first)->getcol(0), notLargest ? "100" : "60");
            EXPECT_EQ(g.getItem(second)->getcol(0), "40");
            EXPECT_EQ(g.getItem(second)->getcol(1), "Part");
            EXPECT_EQ(r.cutcolumns().size(), 2u);  // the rule of the missing column went
        }
    TgobArray bare;
    bare.add(6, square(0, 2));
    rules.addCut(def("column=area,rule=fixed rate,fixed=2"), 0);
    rules.ApplyCut(bare, 0, 0, {0});
    EXPECT_TRUE(rules.cutcolumns().empty());
}

// Object 0 stands for the uncut one, 1 and 2 for its pieces. A fixed rate is multiplied by the
// piece's own area, 0.5 * 6 = 3 and 0.5 * 4 = 2, so neither the old value 3.5 nor the old area,
// passed as 0, has a part in it.
TEST_F(RulesTest, CutFixedRateAndNoChange) {
    polygons({10, 6, 4}, {{"value", 6}, {"code", 1}});
    layer.getItem(0)->setcol(0, "3.5");
    layer.getItem(0)->setcol(1, "K, 9");
    rules.addCut(def("column=value,rule=fixed rate,fixed=0.5"), 0);
    rules.addCut(def("column=code,rule=fixed"), 0);
    rules.addCut(def("column=code,type=text,rule=empty"), 0);  // redefined
    rules.ApplyCut(layer, 0, 0, {1, 2});
    EXPECT_EQ(layer.getItem(1)->getcol(0), "3.000000");
    EXPECT_EQ(layer.getItem(2)->getcol(0), "2.000000");
    EXPECT_EQ(layer.getItem(2)->getcol(1), "");
    TliveRules keep;
    keep.addCut(def("column=code,rule=fixed,fixed=x"), 0);
    keep.addCut(def("column=code,rule=no change"), 0);  // dropped: values stay
    EXPECT_TRUE(keep.cutcolumns().empty());
}

// The rule's type, not the column's, decides how two values are read: the column is text
// throughout these cases. weighted gives (1 * 1 + 4 * 2) / 3 = 3 and falls back to the plain mean
// 2.5 when both areas are 0; fixed rate takes the joined area, 2 * (1.5 + 2) = 7. Round down cuts
// towards zero, so -3.5 becomes -3. A value that is no number, x4, is left out, and date results
// lose their time of day.
TEST_F(RulesTest, JoinValuesByType) {
    struct Case {
        int type;
        std::string definition, a, b;
        double areaA, areaB;
        std::string expected;
    } cases[] = {
        {3, "rule=average,round down=yes", "3", "4", 1, 1, "3"},
        {3, "rule=average,round down=yes", "-3", "-4", 1, 1, "-3"},
        {3, "rule=sum", "3", "4", 1, 1, "7"},
        {3, "rule=highest", "3", "x4", 1, 1, "3"},
        {3, "rule=highest", "3", "9", 1, 1, "9"},
        {3, "rule=lowest", "3", "9", 1, 1, "3"},
        {6, "rule=weighted", "1", "4", 1, 2, "3.000000"},
        {6, "rule=weighted", "1", "4", 0, 0, "2.500000"},
        {6, "rule=fixed rate,fixed=2", "", "", 1.5, 2, "7.000000"},
        {3, "rule=append", "1", "2", 1, 1, "12"},
        {3, "rule=first", "1", "2", 1, 9, "1"},
        {3, "rule=largest", "1", "2", 5, 9, "2"},
        {3, "rule=largest", "1", "2", 9, 5, "1"},
        {3, "rule=or", "1", "2", 9, 5, "2"},
        {5, "rule=and", "yes", "no", 1, 1, "no"},
        {5, "rule=or", "yes", "no", 1, 1, "yes"},
        {5, "rule=largest", "no", "True", 1, 2, "yes"},
        {5, "rule=fixed,fixed=YES", "no", "no", 1, 2, "yes"},
        {11, "rule=earliest", "2020-05-01 10:00:00", "2019-01-02 11:00:00", 1, 1, "2019-01-02"},
        {11, "rule=latest", "2020-05-01 10:00:00", "2019-01-02", 1, 1, "2020-05-01"},
        {11, "rule=largest", "2020-05-01", "2019-01-02", 1, 3, "2019-01-02"},
        {1, "rule=append", "ab", "cd", 1, 1, "abcd"},
        {1, "rule=largest", "ab", "cd", 1, 1, "ab"},
        {1, "rule=largest", "ab", "cd", 1, 2, "cd"},
        {1, "rule=fixed,fixed=Z", "ab", "cd", 1, 2, "Z"},
        {1, "rule=sum", "ab", "cd", 1, 2, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition + " " + c.a + " " + c.b);
        TgobArray g;
        g.addColumn("v", "", 1);
        g.addPoint(0, 0);
        g.addPoint(1, 1);
        g.getItem(0)->setcol(0, c.a);
        g.getItem(1)->setcol(0, c.b);
        TliveRules r;
        TStringList d = def("column=v," + c.definition);
        ASSERT_EQ(r.addJoin(d, c.type), 0);
        if (c.type == 5 || c.type == 11) {  // types only a definition or the rule itself holds
            // JoinRule returns the stored rule by reference, so the cast lets the test change it
            // in place; a changed copy would leave ApplyJoin with the old type.
            TliveRule& stored = const_cast<TliveRule&>(r.JoinRule("v", 1));
            stored.ftType = c.type;
        }
        r.ApplyJoin(g, 0, c.areaA, 1, c.areaB, TStringList());
        EXPECT_EQ(g.getItem(0)->getcol(0), c.expected);
    }
    // An integer mean rounds halves to even: 3.5 gives 4 without round down.
    TgobArray g;
    g.addColumn("v", "", 3);
    g.addPoint(0, 0);
    g.addPoint(1, 1);
    g.getItem(0)->setcol(0, "3");
    g.getItem(1)->setcol(0, "4");
    // Round down is set just to get the rule kept, since addJoin drops a plain integer average,
    // and is cleared again on the stored rule.
    rules.addJoin(def("column=v,type=integer,rule=average,round down=yes"), 0);
    const_cast<TliveRule&>(rules.JoinRule("v", 3)).roundDown = false;
    rules.ApplyJoin(g, 0, 1, 1, 1, TStringList());
    EXPECT_EQ(g.getItem(0)->getcol(0), "4");
}

// The caption and the style follow the preference lines, as there are no rules here. sum puts the
// larger object's caption first and adds the separator only when both have text. largest on equal
// areas takes the second caption, whereas a text column in JoinValuesByType keeps the first value.
// An unknown word leaves the first object's caption or style.
TEST_F(RulesTest, JoinCaptionAndStyle) {
    struct Case {
        std::string caption, style, a, b;
        double areaA, areaB;
        std::string expected;
        int styleNumber;
    } cases[] = {
        {"sum:-", "", "North", "South", 5, 9, "South-North", 1},
        {"sum:-", "", "North", "", 5, 9, "North", 1},
        {"sum:", "", "North", "South", 9, 5, "NorthSouth", 1},
        {"", "largest", "North", "South", 5, 9, "South", 2},
        {"largest", "first", "North", "South", 5, 5, "South", 1},
        {"first", "", "North", "South", 5, 9, "North", 1},
        {"empty", "", "North", "South", 5, 9, "", 1},
        {"fixed:Joined", "other", "North", "South", 9, 5, "Joined", 1},
        {"something", "", "North", "South", 5, 9, "North", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TgobArray g;
        g.addPoint(0, 0);
        g.addPoint(1, 1);
        g.getItem(0)->setCaption(c.a);
        g.getItem(0)->styleNumber = 1;
        g.getItem(1)->setCaption(c.b);
        g.getItem(1)->styleNumber = 2;
        TStringList prefer;
        // An empty entry leaves the line out altogether. Without a caption line the larger
        // object's South is taken; without a style line style 1 stays.
        if (!c.caption.empty()) prefer.add("join caption=" + c.caption);
        if (!c.style.empty()) prefer.add("join style=" + c.style);
        rules.ApplyJoin(g, 0, c.areaA, 1, c.areaB, prefer);
        EXPECT_EQ(g.getItem(0)->caption(), c.expected);
        EXPECT_EQ(g.getItem(0)->styleNumber, c.styleNumber);
    }
}

TEST_F(RulesTest, NewObjects) {
    layer.addColumn("Owner", "", 1);
    layer.addColumn("rate", "", 3);
    rules.addNew(6, def("column=owner,rule=fixed,fixed=Smith"), 0);
    rules.addNew(6, def("column=rate,rule=fixed rate,fixed=1.5"), 0);
    // qv_style and qv_caption name no column of the layer: their values go to the object's style
    // number and caption.
    rules.addNew(6, def("column=qv_style,rule=fixed,fixed=12"), 0);
    rules.addNew(6, def("column=qv_caption,rule=fixed rate,fixed=2"), 0);
    rules.addNew(6, def("column=missing,rule=fixed,fixed=1"), 0);
    rules.addNew(2, def("column=rate,rule=fixed rate,fixed=2"), 0);
    layer.add(6, square(0, 3));
    // The rules go to the object just added. 1.5 * 9 = 13.5 is rounded for the integer column,
    // while the caption takes 2 * 9 with six decimals. The rule for the missing column is passed
    // over.
    rules.ApplyNew(layer, 9);
    const Tgob& polygon = *layer.getItem(0);
    EXPECT_EQ(polygon.getcol(0), "Smith");
    EXPECT_EQ(polygon.getcol(1), "14");  // 13.5 to even
    EXPECT_EQ(polygon.styleNumber, 12);
    EXPECT_EQ(polygon.caption(), "18.000000");
    // A line is measured by its length, here 5 from the sides 3 and 4, so the rate of 2 gives 10
    // although 0 is passed in. The polygon rules must not reach it, hence the empty owner.
    layer.add(2, Txyvalues{{0, 0}, {3, 4}});
    rules.ApplyNew(layer, 0);
    EXPECT_EQ(layer.getItem(1)->getcol(1), "10");
    EXPECT_EQ(layer.getItem(1)->getcol(0), "");
}

}  // namespace
