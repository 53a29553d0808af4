// The record form's rules: editors by column, decimals shown with the column's places in the
// user's notation, the index limited to the records, and the parts shown for one, none and
// many records.
#include "data_ui/p_entryRules.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Data_columns.h"

namespace {

class EntryRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
    Tcolumn& column(int type) {
        Tcolumn& c = *cols.Add(type);
        return c;
    }
    Tcolumns cols;
};

TEST_F(EntryRulesTest, EditorsByColumn) {
    EXPECT_EQ(editorFor(nullptr), TentryEditor::none);
    EXPECT_EQ(editorFor(&column(1)), TentryEditor::edit);
    Tcolumn& memo = column(1);
    memo.multiline = true;
    EXPECT_EQ(editorFor(&memo), TentryEditor::memo);
    EXPECT_EQ(editorFor(&column(5)), TentryEditor::check);
    EXPECT_EQ(editorFor(&column(11)), TentryEditor::date);
    EXPECT_EQ(editorFor(&column(69)), TentryEditor::file);
    EXPECT_EQ(editorFor(&column(10)), TentryEditor::edit);  // a time: no editor of its own
    EXPECT_EQ(editorFor(&column(2)), TentryEditor::edit);   // a small integer
    for (const int type : {1, 3, 6}) {
        Tcolumn& listed = column(type);
        listed.pickList.add("a");
        EXPECT_EQ(editorFor(&listed), TentryEditor::pickList) << type;
    }
    Tcolumn& yesNo = column(5);
    yesNo.pickList.add("a");
    EXPECT_EQ(editorFor(&yesNo), TentryEditor::check);
}

TEST_F(EntryRulesTest, DecimalsShowTheColumnsPlacesInTheUsersNotation) {
    Tcolumn& d = column(6);
    d.decplaces = 2;
    EXPECT_EQ(entryText(d, "1.23457"), "1.23");
    EXPECT_EQ(entryText(d, ""), "");
    EXPECT_EQ(entryText(d, "n/a"), "n/a");
    setSeparators(u',', u'.');
    EXPECT_EQ(entryText(d, "1.23457"), "1,23");
    EXPECT_EQ(entryText(column(1), "1.23457"), "1.23457");
}

TEST_F(EntryRulesTest, IndexAndPartsForNoneOneAndManyRecords) {
    EXPECT_EQ(entryIndex(0, 0), -1);
    EXPECT_EQ(entryIndex(5, 5), 4);  // index := records shows the last
    EXPECT_EQ(entryIndex(2, 5), 2);

    const TentryParts one = entryParts({.records = 1, .index = 0});
    EXPECT_FALSE(one.tableTabEnabled);
    EXPECT_FALSE(one.navigationVisible);
    EXPECT_FALSE(one.counterShown);
    EXPECT_FALSE(one.stripVisible);
    EXPECT_TRUE(one.fieldsVisible);
    EXPECT_EQ(one.fieldsTop, 0);

    const TentryParts none = entryParts({.records = 0, .index = -1});
    EXPECT_FALSE(none.fieldsVisible);
    EXPECT_TRUE(none.notFoundShown);

    const TentryParts many = entryParts({.records = 5, .index = 4});
    EXPECT_TRUE(many.tableTabEnabled && many.stripVisible && many.navigationVisible && many.counterShown);
    EXPECT_TRUE(many.firstEnabled && many.previousEnabled);
    EXPECT_FALSE(many.nextEnabled || many.lastEnabled);
    EXPECT_EQ(many.fieldsTop, 48);

    // A derived form's page tabs show the strip for a single record too.
    const TentryParts paged = entryParts({.records = 1, .index = 0, .tabCount = 4});
    EXPECT_TRUE(paged.stripVisible);
    EXPECT_EQ(paged.fieldsTop, 24);
    EXPECT_EQ(entryParts({.records = 1, .index = 0, .withCustomButton = true}).fieldsTop, 24);
    EXPECT_EQ(recordCounter(1, 3), "  record 2 of 3");
}

}  // namespace
