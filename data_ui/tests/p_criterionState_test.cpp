// The criterion page's state: field ids by category and column type, operations by type,
// what shows for each field and operator, OK for spatial criteria, style names ticked and
// read back, a criterion edited, and the criteria list's texts.
#include "data_ui/p_criterionState.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "project/p_criteria.h"

namespace {

// Drives TcriterionState without a window: tests fill it from a small source of columns, external
// columns and styles, make the choices a user would make and read back what the page would show.
// fill builds the field items and chooses one, and chooseField then resets the operations, the
// operator and the value, so later checks depend on the last field chosen. writeInto hands the
// state to a Tcriterion, and a second fill given that criterion restores it. The list texts are
// checked apart, straight from a Tcriterion. Fixture members are made afresh for each test, so no
// choice carries over.
class CriterionStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // ValueIsReadAsANumber expects "12.5" to read as 12.5, so the separators are set here and
        // not left to the machine's settings.
        setSeparators(u'.', u',');
        source.present = true;
        source.columns = {{"name", 1}, {"pop", 3}, {"open", 5}, {"height", 6}};
        source.external = {{"owner", 1}};
        // The third name holds a bar itself, the character that joins ticked names in the stored
        // value.
        source.styles = {{"roads", 3}, {"rivers", 7}, {"a|b", 9}};
    }
    // Gives the first item with this text, or -1 when there is none, so a misspelt field name
    // reaches chooseField as -1.
    int indexOf(const std::string& text) const {
        for (std::size_t i = 0; i < st.fieldItems().size(); ++i)
            if (st.fieldItems()[i].text == text) return static_cast<int>(i);
        return -1;
    }
    int opIndex(int code) const {
        for (std::size_t i = 0; i < st.operations().size(); ++i)
            if (st.operations()[i].id == code) return static_cast<int>(i);
        return -1;
    }
    std::vector<int> opCodes() const {
        std::vector<int> out;
        for (const TcriterionItem& i : st.operations()) out.push_back(i.id);
        return out;
    }
    TcriterionSource source;
    TcriterionState st;
};

TEST_F(CriterionStateTest, FieldItemsCarryCategoryAndType) {
    st.fill(source);
    // An id is the category times 10000 plus the column type: "Style name" is 18 * 10000 + 1,
    // "owner" is external category 1 with type 1, and the internal columns have category 0, so
    // their ids are the bare types.
    const std::vector<TcriterionItem> want = {
        {"Object type", 80001}, {"Coordinates", 20067}, {"Area", 30006},   {"Length", 40006},
        {"Seed", 90061},        {"Style number", 60003}, {"Style name", 180001}, {"Default caption", 70001},
        {"name", 1},            {"pop", 3},              {"open", 5},      {"height", 6},
        {"owner", 10001}};
    EXPECT_EQ(st.fieldItems(), want);
    // The first item is chosen at once.
    EXPECT_EQ(st.fieldIndex(), 0);
    // Item 0 has id 80001, which splits into category 8 and column type 1.
    EXPECT_EQ(st.category, catObjectType);
    EXPECT_EQ(st.dataType, 1);
}

TEST_F(CriterionStateTest, OperationsByField) {
    st.fill(source);
    // A value can be set while its edit is hidden: "Coordinates" starts at "0" and "Object type"
    // at "point", both with valueShown false.
    const struct {
        const char* field;
        std::vector<int> ops;
        bool valueShown;
        std::string value;
    } cases[] = {
        {"pop", {10, 5, 11, 12, 13, 14}, true, "0"},
        {"height", {10, 5, 11, 12, 13, 14}, true, "0"},
        {"name", {4, 5, 0, 15, 1}, true, ""},
        {"owner", {4, 5, 0, 15, 1}, true, ""},
        {"open", {4, 5}, false, ""},
        {"Style name", {4, 5}, false, ""},
        {"Coordinates", {20, 21, 22, 23, 24}, false, "0"},
        {"Seed", {20, 22, 23}, false, "0"},
        {"Area", {10, 5, 11, 12, 13, 14}, true, "0"},
        {"Object type", {4, 5, 0, 15, 1}, false, "point"},
    };
    // One state runs through all the cases, so index 0 and the first code also show that a new
    // field drops the operator of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        st.chooseField(indexOf(c.field));
        EXPECT_EQ(opCodes(), c.ops);
        EXPECT_EQ(st.operationIndex(), 0);
        EXPECT_EQ(st.opCode, c.ops.front());
        EXPECT_EQ(st.valueVisible(), c.valueShown);
        EXPECT_EQ(st.valueStr, c.value);
        EXPECT_EQ(st.fieldname, c.field);
    }
}

TEST_F(CriterionStateTest, SpatialFieldsWaitForAQueryDrawing) {
    st.fill(source);
    st.chooseField(indexOf("name"));
    EXPECT_TRUE(st.okEnabled());
    EXPECT_FALSE(st.queryButtonVisible());
    for (const char* field : {"Coordinates", "Seed"}) {
        SCOPED_TRACE(field);
        // The second pass would otherwise start with the query file of the first, and OK would be
        // enabled before a drawing was given.
        st.setQueryFile("");
        st.chooseField(indexOf(field));
        EXPECT_TRUE(st.queryButtonVisible());
        EXPECT_FALSE(st.okEnabled());
        st.setQueryFile("/tmp/query.dra");
        EXPECT_TRUE(st.okEnabled());
    }
    st.chooseField(indexOf("Coordinates"));
    // Operators 22 and 23 show the value; 22 is the "distance less than" of ListTexts, which needs
    // a number, while 20 is "inside" and needs none.
    for (auto [op, shown] : {std::pair{20, false}, {21, false}, {22, true}, {23, true}, {24, false}}) {
        st.chooseOperation(opIndex(op));
        EXPECT_EQ(st.valueVisible(), shown) << op;
    }
}

TEST_F(CriterionStateTest, PageHeightAndListsFollowTheField) {
    st.fill(source);
    // "Style name" comes twice, so the height is seen to go from 410 to 310 and back up again.
    for (auto [field, height] : {std::pair{"Style name", 410}, {"name", 310}, {"Style name", 410}, {"Area", 310}}) {
        st.chooseField(indexOf(field));
        EXPECT_EQ(st.pageHeight(), height) << field;
        EXPECT_EQ(st.styleListVisible(), height == 410);
    }
    st.chooseField(indexOf("Object type"));
    EXPECT_TRUE(st.objectTypeVisible());
    st.chooseObjectType(2);
    EXPECT_EQ(st.valueStr, "polygon");
    st.chooseField(indexOf("Length"));
    EXPECT_FALSE(st.objectTypeVisible());
}

TEST_F(CriterionStateTest, TickedStylesStoreBarsAndTickAgain) {
    st.fill(source);
    st.chooseField(indexOf("Style name"));
    st.setStyleTicked(0, true);
    st.setStyleTicked(1, true);
    EXPECT_EQ(st.valueStr, "roads|rivers");
    Tcriterion c;
    st.writeInto(c);
    // A Tcriterion keeps the category in dataType, whereas the state's own dataType is the column
    // type and its category is a separate field.
    EXPECT_EQ(c.dataType, catStyleName);
    EXPECT_EQ(c.value, "roads|rivers");
    EXPECT_EQ(c.opcode, 4);

    TcriterionState again;
    // The stored "roads|rivers" is split at the bar and matched to the style names, which ticks
    // items 0 and 1 and leaves the third alone.
    again.fill(source, &c);
    EXPECT_TRUE(again.styleTicked(0));
    EXPECT_TRUE(again.styleTicked(1));
    EXPECT_FALSE(again.styleTicked(2));
    EXPECT_EQ(again.pageHeight(), 410);
    again.setStyleTicked(0, false);
    EXPECT_EQ(again.valueStr, "rivers");
    again.setStyleTicked(1, false);
    EXPECT_EQ(again.valueStr, "");
}

TEST_F(CriterionStateTest, EditingKeepsTheCriterionsFieldAndOperator) {
    Tcriterion c;
    c.dataType = catInternal;
    c.field = "name";
    c.opcode = 15;
    c.value = "x";
    // Operator 15 is not in the list for "height", so no operation is selected, yet opCode keeps
    // 15 and would be written back unchanged.
    st.fill(source, &c);
    // The last item of the category is chosen; the criterion keeps its own field name.
    EXPECT_EQ(st.fieldIndex(), indexOf("height"));
    EXPECT_EQ(st.fieldname, "name");
    EXPECT_EQ(st.opCode, 15);
    EXPECT_EQ(st.operationIndex(), -1);  // "height" offers no emptiness test
    EXPECT_EQ(st.valueText(), "x");

    Tcriterion t;
    t.dataType = catObjectType;
    t.field = "Object type";
    t.opcode = 5;
    t.value = "line";
    TcriterionState typed;
    typed.fill(source, &t);
    EXPECT_EQ(typed.objectTypeIndex(), 1);
    EXPECT_EQ(typed.operationIndex(), 1);
    Tcriterion out;
    typed.writeInto(out);
    EXPECT_EQ(out.value, "line");
    EXPECT_EQ(out.opcode, 5);
}

TEST_F(CriterionStateTest, NoSourceGivesEmptyValues) {
    st.fill(TcriterionSource{});
    EXPECT_TRUE(st.fieldItems().empty());
    EXPECT_TRUE(st.operations().empty());
    // With no field there is no spatial criterion waiting for a query drawing, so OK stays
    // enabled.
    EXPECT_TRUE(st.okEnabled());
    Tcriterion c;
    st.writeInto(c);
    EXPECT_EQ(c.field, "");
    EXPECT_EQ(c.value, "");
    EXPECT_EQ(c.dataType, 0);
}

TEST_F(CriterionStateTest, ValueIsReadAsANumber) {
    st.fill(source);
    st.chooseField(indexOf("height"));
    // Text that is no number gives v = 0, but value keeps the text as typed, so "abc" is stored
    // beside 0.0.
    for (auto [text, v] : {std::pair{"12.5", 12.5}, {"abc", 0.0}, {"", 0.0}, {"-3", -3.0}}) {
        st.setValueText(text);
        Tcriterion c;
        st.writeInto(c);
        EXPECT_DOUBLE_EQ(c.v, v) << text;
        EXPECT_EQ(c.value, text);
    }
}

TEST_F(CriterionStateTest, ListTexts) {
    // Category 99 gives a fixed text whatever the operator, and 42, which has no label, leaves
    // just the colon before the operator. Internal and external categories add the column name,
    // which "Area" does not repeat.
    const struct {
        int dataType, opcode;
        const char *field, *value, *text;
    } cases[] = {
        {99, 4, "", "", "No objects selected"},
        {0, 10, "pop", "5", "Internal data: pop = 5"},
        {1, 1, "owner", "Sm", "External data: owner contains Sm"},
        {0, 0, "name", "", "Internal data: name is empty"},
        {1, 15, "owner", "", "External data: owner is not empty"},
        {3, 12, "Area", "100", "Area: >= 100"},
        {18, 5, "Style name", "a|b", "Style name: <> a|b"},
        {2, 20, "", "", "Coordinates: inside ()"},
        {9, 22, "", "10", "Seed: distance less than 10 ()"},
        {42, 13, "", "1", ": < 1"},
    };
    for (const auto& c : cases) {
        Tcriterion k;
        k.dataType = c.dataType;
        k.opcode = c.opcode;
        k.field = c.field;
        k.value = c.value;
        EXPECT_EQ(criterionListText(k), c.text);
    }
}

}  // namespace
