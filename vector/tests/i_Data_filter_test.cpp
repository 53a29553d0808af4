// The attribute filter: filter lines, conditions by type, the selection layer, deletes,
// settings, sorts, value lists and row lookups.
#include "vector/i_Data_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "layer_fixture.h"
#include "vector/i_criteria_codes.h"

namespace {

// A layer with five typed columns and helpers that turn rows, filter lines and results into plain
// lists of strings. Results are compared by the name column, so rows need distinct names where the
// order matters.
class FilterTest : public LayerTest {
protected:
    // Columns name (text), count (integer), flag (Boolean), value (number), when (date).
    void SetUp() override {
        LayerTest::SetUp();
        layer.addColumn("name", "", 1);
        layer.addColumn("count", "", 3);
        layer.addColumn("flag", "", 5);
        layer.addColumn("value", "", 6);
        layer.addColumn("when", "", 9);
    }
    // Positions of the columns, which must follow the order of the addColumn calls in SetUp.
    static constexpr int name = 0, count = 1, flag = 2, value = 3, when = 4;

    // One point a row: its values in column order.
    void addRows(const std::vector<std::vector<std::string>>& rows) {
        for (const auto& row : rows) {
            // The x coordinate is the row number, so the points do not coincide. A short row
            // leaves its later columns unset.
            Tgob& g = item(layer.addPoint(layer.getcount(), 0));
            for (std::size_t c = 0; c < row.size(); ++c) g.setcol(static_cast<int>(c), row[c]);
        }
    }
    // The names of the objects of a layer, in order.
    static std::vector<std::string> names(const TgobArray& g) {
        std::vector<std::string> result;
        for (int i = 0; i < g.getcount(); ++i) result.push_back(g.getItem(i)->getcol(name));
        return result;
    }
    static TStringList list(const std::vector<std::string>& lines) {
        TStringList result;
        for (const std::string& line : lines) result.add(line);
        return result;
    }
    static std::vector<std::string> lines(const TStringList& list) {
        std::vector<std::string> result;
        for (int i = 0; i < list.count(); ++i) result.push_back(list[i]);
        return result;
    }
    // The names the filter finds for the filter lines.
    std::vector<std::string> found(const std::vector<std::string>& filterLines) {
        // Each call uses a new filter, so no condition carries over from the case before. The
        // names are copied out before the filter ends.
        TgobFilter filter(&layer);
        filter.setFilter(list(filterLines));
        filter.search();
        return names(filter.selG);
    }
};

using Names = std::vector<std::string>;

TEST_F(FilterTest, OperatorWordsOfFilterLines) {
    // Only the capital LIKE means contains. A word that is not known, the small like included,
    // falls back to equal.
    const std::pair<const char*, int> words[] = {
        {"<>", criterionOp::notEqual}, {">", criterionOp::greater}, {">=", criterionOp::greaterOrEqual},
        {"<", criterionOp::less},      {"<=", criterionOp::lessOrEqual}, {"LIKE", criterionOp::contains},
        {"=", criterionOp::equal},     {"like", criterionOp::equal},     {"~", criterionOp::equal},
    };
    for (const auto& [word, op] : words) {
        TgobFilter filter(&layer);
        // A filter line is the column, an equals sign, the operator and the value. The operator =
        // therefore gives two signs: "count== 5".
        filter.setFilter(list({std::string("count=") + word + " 5"}));
        ASSERT_EQ(filter.a.size(), 1u);
        EXPECT_EQ(filter.a[0]->op, op) << word;
        EXPECT_EQ(filter.a[0]->iValue, 5) << word;
    }
}

TEST_F(FilterTest, ConditionsByType) {
    addRows({{"xabcx", "5", "yes", "2.5", "2024-03-05"},
             {"ABC", "10", "no", "10", "2024-03-06"},
             {"abc", "9", "yes", "-1", ""}});
    // Texts compare with their case: LIKE abc finds xabcx and abc but not ABC. An operator that a
    // type does not have lets each row pass, as > does for flag. Several lines must all hold:
    // count >= 9 leaves ABC and abc, and LIKE a then keeps abc.
    const std::pair<std::vector<std::string>, Names> cases[] = {
        {{"name=LIKE abc"}, {"xabcx", "abc"}},
        {{"name=LIKE 'abc'"}, {"xabcx", "abc"}},
        {{"name== abc"}, {"abc"}},
        {{"name=<> abc"}, {"xabcx", "ABC"}},
        {{"name=> zzz"}, {"xabcx", "ABC", "abc"}},  // a text has no order: passes
        {{"count=LIKE 1"}, {"xabcx", "ABC", "abc"}},  // an integer has no "contains": passes
        {{"count=>= 9"}, {"ABC", "abc"}},
        {{"count=< 9"}, {"xabcx"}},
        {{"flag== yes"}, {"xabcx", "abc"}},
        {{"flag=<> yes"}, {"ABC"}},
        {{"flag=> no"}, {"xabcx", "ABC", "abc"}},
        {{"value=> 2.5"}, {"ABC"}},
        {{"value=<= 2.5"}, {"xabcx", "abc"}},
        {{"when== 2024-03-06"}, {"ABC"}},  // a date compares as its text
        {{"when=LIKE 03-0"}, {"xabcx", "ABC"}},
        {{"count=>= 9", "name=LIKE a"}, {"abc"}},
        {{"nothing== abc"}, {}},  // no such column
    };
    for (const auto& [filterLines, expected] : cases) EXPECT_EQ(found(filterLines), expected) << filterLines[0];
}

TEST_F(FilterTest, PseudoColumns) {
    addRows({{"a"}, {"b"}, {"c"}});
    item(0).setCaption("first");
    item(1).styleNumber = 20001;
    item(2).setId("Q-7");
    item(1).setZ(10);
    item(2).setZ(12.5);
    layer.add(6, TpolyXyValues{square(0, 0, 2)});  // area 4, length 8
    item(3).setcol(name, "square");
    // The sides 3 and 4 give the length 5, between the 4.5 asked for below and the 8 of the
    // square.
    layer.add(2, Txyvalues{{0, 0}, {3, 4}});  // length 5
    item(4).setcol(name, "line");

    TgobFilter filter(&layer);
    // Pseudo-columns are matched with their case, so Caption is none, while the layer's own
    // columns are found in any case. Area and length have no text form and are reached through add
    // with their code.
    const std::pair<const char*, int> codes[] = {
        {"caption", pseudoColumn::caption}, {"style number", pseudoColumn::styleNumber},
        {"object type", pseudoColumn::objectType}, {"qv_id", pseudoColumn::id}, {"z", pseudoColumn::z},
        {"VALUE", value}, {"Caption", pseudoColumn::noColumn}, {"area", pseudoColumn::noColumn},
    };
    for (const auto& [text, code] : codes) EXPECT_EQ(filter.colIndex(text), code) << text;

    const std::pair<std::vector<std::string>, Names> cases[] = {
        {{"caption== first"}, {"a"}},
        {{"style number== 20001"}, {"b"}},
        {{"object type== 6"}, {"square"}},
        {{"qv_id=LIKE -7"}, {"c"}},
        {{"z=>= 10"}, {"b", "c"}},
    };
    for (const auto& [filterLines, expected] : cases) EXPECT_EQ(found(filterLines), expected) << filterLines[0];

    // The operator is left as add sets it, and the value 4 finds just the square.
    filter.add(pseudoColumn::area).dValue = 4;
    filter.search();
    EXPECT_EQ(names(filter.selG), Names({"square"}));
    // Without this the area condition would stay in force and keep the line out of the next
    // result.
    filter.clear();
    TfilterItem& length = filter.add(pseudoColumn::length);
    length.op = criterionOp::greater;
    length.dValue = 4.5;
    filter.search();
    EXPECT_EQ(names(filter.selG), Names({"square", "line"}));
}

TEST_F(FilterTest, NoConditionsSelectEveryObjectOrEverySelectedOne) {
    addRows({{"a"}, {"b"}, {"c"}});
    // State 3 marks an object as selected in the layer, which selectionOnly goes by.
    item(1).state = 3;
    TgobFilter filter(&layer);
    EXPECT_TRUE(filter.search());
    EXPECT_EQ(filter.selected, TiList({0, 1, 2}));
    filter.selectionOnly = true;
    EXPECT_TRUE(filter.search());
    EXPECT_EQ(filter.selected, TiList({1}));
    EXPECT_EQ(names(filter.selG), Names({"b"}));
    item(1).state = 0;
    // search returns false when nothing is found, and the result of the search before does not
    // linger in selG.
    EXPECT_FALSE(filter.search());
    EXPECT_EQ(filter.selG.getcount(), 0);
}

TEST_F(FilterTest, TheSelectionLayerLeavesTheObjectsToTheirLayer) {
    addRows({{"a"}, {"b"}, {"c"}});
    // Taken before the filter exists, to show that neither its work nor its end changes the
    // objects.
    const std::vector<std::uint32_t> uidsBefore = uids(), indexesBefore = indexes();
    {
        TgobFilter filter(&layer);
        // A new filter on a layer starts with all its objects, before any search.
        EXPECT_EQ(filter.selG.getcount(), 3);
        EXPECT_EQ(filter.selG.columns(), layer.columns());  // one list, shared
        filter.setFilter(list({"name=<> a"}));
        filter.search();
        // The selection points at the layer's own objects rather than at copies.
        EXPECT_EQ(filter.selG.getItem(0), layer.getItem(1));
        // Sorting by a list of values fills the selection only, and the order of the layer is
        // checked below.
        filter.Sort(layer, name, list({"c"}));
        filter.clear();
    }
    // The filter has ended here. Had its selection owned the objects or taken them over, they
    // would be gone or would name another layer as theirs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i).g, &layer);
    EXPECT_EQ(uids(), uidsBefore);
    EXPECT_EQ(indexes(), indexesBefore);
    ASSERT_NE(layer.columns(), nullptr);
    EXPECT_EQ(layer.columns()->count(), 5);
    EXPECT_EQ(names(layer), Names({"a", "b", "c"}));
}

TEST_F(FilterTest, DeletesKeepTheStoredPositionsCurrent) {
    addRows({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    TgobFilter filter(&layer);
    filter.setFilter(list({"name=<> c"}));
    filter.search();
    EXPECT_EQ(filter.selected, TiList({0, 1, 3, 4}));
    // The argument is a place in the selection, not in the layer. Place 1 holds position 1, and
    // once b is gone the positions behind it move down by one: 3 and 4 become 2 and 3.
    filter.Delete(1);  // b
    EXPECT_EQ(filter.selected, TiList({0, 2, 3}));
    // Place 1 now holds position 2, which is d. A position still at 3 would delete e instead.
    filter.Delete(1);  // d, not e
    EXPECT_EQ(names(layer), Names({"a", "c", "e"}));
    EXPECT_EQ(names(filter.selG), Names({"a", "e"}));
    EXPECT_EQ(filter.selected, TiList({0, 2}));
    EXPECT_EQ(indexes(), std::vector<std::uint32_t>({0, 1, 2}));
    filter.Delete(2);  // beyond the selection: nothing
    EXPECT_EQ(layer.getcount(), 3);
}

TEST_F(FilterTest, SetAllChangesTheSelectionAndMarksTheLayerChanged) {
    addRows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    TgobFilter filter(&layer);
    filter.setFilter(list({"count=>= 2"}));
    filter.search();
    // Adding the rows may have set the flag, so it is cleared to tie the next check to setAll.
    layer.setChanged(false);
    // The selection is not searched again after the change: b and c stay selected through all the
    // calls below, and row a keeps its values.
    filter.setAll(name, "x");
    EXPECT_TRUE(layer.changed());
    EXPECT_EQ(names(layer), Names({"a", "x", "x"}));
    filter.setAll(name, "");  // an empty value leaves the values
    EXPECT_EQ(names(layer), Names({"a", "x", "x"}));
    filter.setAll(pseudoColumn::z, "4.5");
    filter.setAll(pseudoColumn::styleNumber, "7");
    filter.setAll(pseudoColumn::caption, "cap");
    filter.setAll(pseudoColumn::id, "id9");
    EXPECT_EQ(item(2).z(), 4.5);
    EXPECT_EQ(item(2).styleNumber, 7);
    EXPECT_EQ(item(2).caption(), "cap");
    EXPECT_EQ(item(2).id(), "id9");
    EXPECT_EQ(item(0).z(), 0);
    // Cleared once more, because a column that cannot be set must leave the flag alone too.
    layer.setChanged(false);
    filter.setAll(pseudoColumn::objectType, "2");  // not settable
    EXPECT_FALSE(layer.changed());
    EXPECT_EQ(item(1).obType(), 1);
}

TEST_F(FilterTest, SelectionToStatesAndToACopy) {
    addRows({{"a"}, {"b"}, {"c"}});
    // This object is selected beforehand but not found by the filter, so SelectSelection has to
    // clear its state.
    item(0).state = 3;
    TgobFilter filter(&layer);
    filter.setFilter(list({"name=<> a"}));
    filter.search();
    filter.SelectSelection();
    EXPECT_EQ(item(0).state, 0);
    EXPECT_EQ(item(1).state, 3);
    EXPECT_EQ(item(2).state, 3);
    // The filter still stores position 2, which the layer no longer has. The next call must pass
    // over it and still mark b.
    layer.Delete(2);  // behind the filter's back
    filter.SelectSelection();
    EXPECT_EQ(item(1).state, 3);
    TgobArray copy;
    // This point must be gone afterwards, since saveSelection replaces the content of the copy.
    copy.addPoint(0, 0);
    filter.saveSelection(copy);
    EXPECT_EQ(names(copy), Names({"b"}));
    // A different object, unlike in selG, so the copy can outlive the layer.
    EXPECT_NE(copy.getItem(0), layer.getItem(1));
}

TEST_F(FilterTest, GridSortOrdersNumbersByValueAndTextsIgnoringCase) {
    addRows({{"b", "10", "yes", "2.5"}, {"A", "9", "no", "-1"}, {"c", "100", "yes", "10"}, {"a", "9", "no", "2.25"}});
    TgobFilter filter(&layer);
    // The cases run on one layer, so each starts from the order the last one left. Equal rows keep
    // that order when ascending and are turned round when descending: A and a, both 9, come back
    // as a and A.
    const struct {
        int column;
        bool ascending;
        Names order;
    } cases[] = {
        {count, true, {"A", "a", "b", "c"}},  // 9, 9, 10, 100: not as texts
        {count, false, {"c", "b", "a", "A"}},
        {value, true, {"A", "a", "b", "c"}},
        {name, true, {"A", "a", "b", "c"}},
        {flag, true, {"A", "a", "b", "c"}},  // "no" before "yes"
        {pseudoColumn::noColumn, true, {"A", "a", "b", "c"}},  // unchanged
    };
    for (const auto& c : cases) {
        filter.Sort(layer, c.column, c.ascending);
        EXPECT_EQ(names(layer), c.order) << c.column << (c.ascending ? " ascending" : " descending");
        // The index of each object must follow its new position after a sort.
        EXPECT_EQ(indexes(), std::vector<std::uint32_t>({0, 1, 2, 3}));
    }
}

TEST_F(FilterTest, GridSortKeepsTheOrderOfTextsEqualButForCase) {
    addRows({{"a", "", "no"}, {"B", "", "yes"}, {"A", "", "no"}, {"b", "", "yes"}, {"Ã©", "", "no"}});
    // This filter has no layer of its own and sorts the one it is given.
    TgobFilter filter;
    filter.Sort(layer, name, true);
    EXPECT_EQ(names(layer), Names({"a", "A", "B", "b", "Ã©"}));
    // The exact reverse of the ascending order, including the rows that are equal but for case.
    filter.Sort(layer, name, false);
    EXPECT_EQ(names(layer), Names({"Ã©", "b", "B", "A", "a"}));
    // Starts from the reversed order, and each group keeps it: the three rows with no come first,
    // then b and B with yes.
    filter.Sort(layer, flag, true);
    EXPECT_EQ(names(layer), Names({"Ã©", "A", "a", "b", "B"}));
}

TEST_F(FilterTest, UniqueValues) {
    // The values decide the form together. One fraction gives each number three decimals, so 1
    // becomes 1.000; whole numbers stay plain and sort by value, so 9 precedes 10; one text makes
    // them all texts. Of b and B, only the first met is kept.
    const struct {
        Names values;
        Names unique;
    } cases[] = {
        {{"1", "2.5", "2.5"}, {"1.000", "2.500"}},
        {{"1", "2", "2"}, {"1", "2"}},
        {{"1", "b", "2"}, {"1", "2", "b"}},
        {{"10", "9", "-3"}, {"-3", "9", "10"}},
        {{"b", "B", "a", "c"}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        TgobArray g;
        g.addColumn("name", "", 1);
        for (const std::string& v : c.values) g.getItem(g.addPoint(0, 0))->setcol(0, v);
        TgobFilter filter;
        TStringList unique;
        // Must not appear in the result, because the list is emptied first.
        unique.add("left over");
        filter.getUniqueValues(g, 0, unique);
        EXPECT_EQ(lines(unique), c.unique) << c.values[0];
    }
}

TEST_F(FilterTest, UniqueValuesOfPseudoColumns) {
    addRows({{"a"}, {"b"}, {"c"}});
    layer.add(6, TpolyXyValues{square(0, 0, 2)});
    item(0).setZ(1.5);
    // A type without a word of its own is listed as unknown. The four objects give three values,
    // as a and b are both points.
    item(2).setType(21);
    TgobFilter filter;
    TStringList unique;
    filter.getUniqueValues(layer, pseudoColumn::objectType, unique);
    EXPECT_EQ(lines(unique), Names({"point", "polygon", "unknown"}));
    // The 1.5 of the first object brings the three decimals, also for the zeros.
    filter.getUniqueValues(layer, pseudoColumn::z, unique);
    EXPECT_EQ(lines(unique), Names({"0.000", "1.500"}));
}

TEST_F(FilterTest, SortByValuesGroupsFromTheLastValue) {
    addRows({{"x", "", "", "", "a"}, {"y", "", "", "", "b"}, {"z", "", "", "", "c"}, {"w", "", "", "", "B"}});
    TgobFilter filter;
    // The last value comes first: b finds y and w in layer order, ignoring case, then a finds x.
    // Row z matches no value and is left out.
    filter.Sort(layer, when, list({"a", "b"}));
    EXPECT_EQ(names(filter.selG), Names({"y", "w", "x"}));
    EXPECT_EQ(filter.selected, TiList({1, 3, 0}));
    ASSERT_NE(filter.selG.columns(), nullptr);
    EXPECT_NE(filter.selG.columns(), layer.columns());  // a copy
    EXPECT_EQ(filter.selG.columns()->count(), 5);
    // The object comes first in the selection but keeps the index of its place in the layer.
    EXPECT_EQ(item(1).index, 1u);
    filter.clear();  // no layer of its own: the selection stays
    EXPECT_EQ(filter.selected, TiList({1, 3, 0}));
}

TEST_F(FilterTest, SelectRowsByKeyValues) {
    addRows({{"a", "7"}, {"b", "007"}, {"c", "12"}, {"d", "70"}, {"e", "7.4"}});
    TgobFilter filter(&layer);
    // selectRows drops this condition, as the empty list below shows.
    filter.add(name);
    // Keys of an integer column compare as integers: 007 equals 7, while 70 does not match
    // although it begins with 7.
    EXPECT_TRUE(filter.selectRows(count, list({"7", "12"})));
    EXPECT_TRUE(filter.a.empty());
    EXPECT_EQ(names(filter.selG), Names({"a", "b", "c", "e"}));  // 7.4 reads as the integer 7
    // Keys of a text column ignore case, unlike the = of a filter line.
    EXPECT_TRUE(filter.selectRows(name, list({"B", "d"})));
    EXPECT_EQ(names(filter.selG), Names({"b", "d"}));
    EXPECT_FALSE(filter.selectRows(name, list({"q"})));
}

TEST_F(FilterTest, SelectRowsByNumbers) {
    addRows({{"a", "", "", "2.5"}, {"b", "", "", "2.50"}, {"c", "", "", "3"}});
    TgobFilter filter(&layer);
    // Keys of a number column compare by value, so 2.50 matches 2.5.
    EXPECT_TRUE(filter.selectRows(value, list({"2.5"})));
    EXPECT_EQ(names(filter.selG), Names({"a", "b"}));
}

TEST_F(FilterTest, MinimumAndMaximumOfTheSelection) {
    addRows({{"a", "5", "", "2.5"}, {"b", "-3", "", "10.25"}, {"c", "12", "", "-1"}});
    item(1).setId("40");
    TgobFilter filter(&layer);
    // Neither starts at 0, so the zeros expected further down must have been written by getMinMax.
    double min = 1, max = 1;
    filter.getMinMax(count, min, max);
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(-3.0, 12.0));
    filter.getMinMax(value, min, max);
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(-1.0, 10.25));
    // Only b was given a number as its id, and the lower end is then 0.
    filter.getMinMax(pseudoColumn::id, min, max);
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(0.0, 40.0));
    // A text column has no range and gives 0 for both.
    filter.getMinMax(name, min, max);
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(0.0, 0.0));
    filter.setFilter(list({"name== b"}));
    filter.search();
    // Only selected rows count, so with b alone both ends are -3.
    filter.getMinMax(count, min, max);
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(-3.0, -3.0));
}

TEST_F(FilterTest, StoredNumbersReadWithThePointInAnyLocale) {
    addRows({{"a", "", "", "2.5"}, {"b", "", "", "1,000.5"}});
    // Comma and point change roles for the user, after the values were stored.
    os->decimalseparator = u',';
    os->thousandseparator = u'.';
    TgobFilter filter(&layer);
    double min = 0, max = 0;
    filter.getMinMax(value, min, max);
    // Stored texts keep the point for decimals and the comma for thousands: 1,000.5 reads as
    // 1000.5.
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(2.5, 1000.5));
    filter.setFilter(list({"value=> 2,5"}));  // typed by the user in the user's form
    filter.search();
    // The 2,5 of the filter line reads as 2.5, so the row holding exactly 2.5 is not greater and
    // drops out.
    EXPECT_EQ(names(filter.selG), Names({"b"}));
}

TEST_F(FilterTest, AFilterWithoutLayerHasNothingToSearch) {
    TgobFilter filter;
    EXPECT_FALSE(filter.search());
    EXPECT_TRUE(filter.fields().empty());
    EXPECT_FALSE(filter.selectRows(0, list({"a"})));
    // Delete and SelectSelection give nothing back to compare, so the test only needs them to
    // return.
    filter.Delete(0);
    filter.SelectSelection();
    EXPECT_EQ(filter.colIndex("name"), pseudoColumn::noColumn);
}

TEST_F(FilterTest, FieldsAreTheColumnNames) {
    TgobFilter filter(&layer);
    EXPECT_EQ(lines(filter.fields()), Names({"name", "count", "flag", "value", "when"}));
    // The same filter must list the new column, so the names cannot be fixed when it is made.
    layer.addColumn("more", "", 1);
    EXPECT_EQ(filter.fields().count(), 6);
}

}  // namespace
