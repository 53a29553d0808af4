// Which items the table view's column, row and corner menus offer.
#include <gtest/gtest.h>

#include <string>

#include "data_ui/p_tableCommands.h"

namespace {

// Writes a menu as its codes separated by spaces, with "-" for an entry of code 0, which is a
// separator. Order and separators are therefore compared too, as in "18 - 3".
std::string codes(const TtableMenu& m) {
    std::string s;
    for (const TtableMenuEntry& e : m) s += (s.empty() ? "" : " ") + (e.code ? std::to_string(e.code) : std::string("-"));
    return s;
}

TEST(TableCommands, ColumnMenusFollowTheSourceTheColumnAndTheOptions) {
    // Seven columns of which the first four are built in, so 0 to 3 are protected and 4 to 6 hold
    // data.
    TcolumnMenuFacts layer;
    layer.drawingLayer = true;
    layer.count = 7;
    layer.protectedColumns = 4;
    layer.withEditing = layer.withFilter = true;
    TcolumnMenuFacts table;
    table.count = 3;
    table.withEditing = table.withFilter = true;
    struct Case {
        const char* what;
        TcolumnMenuFacts facts;
        const char* items;
    };
    // The facts are taken by value, so each case starts from an unchanged base and differs just in
    // what its lambda sets.
    auto with = [](TcolumnMenuFacts f, auto change) {
        change(f);
        return f;
    };
    // Code 4 is missing on the first movable column and 5 on the last, and 3 comes with the last
    // column alone. In the layer the first movable one is 4, right after the protected columns; in
    // the table it is 0. Without filters 15 and 16 go, without editing they are what remains, and
    // the yes/no column lacks 7.
    const Case cases[] = {
        {"layer column 0", with(layer, [](auto& f) { f.n = 0; }), ""},
        {"built-in column", with(layer, [](auto& f) { f.n = 1; }), "15 16 24 25 18"},
        {"read-only built-in", with(layer, [](auto& f) { f.n = 2, f.readonlyByDefinition = f.readonly = true; }),
         "15 16 24 25"},
        {"last built-in", with(layer, [](auto& f) { f.n = 3; }), "15 16 24 25 18 - 3"},
        {"first text data column", with(layer, [](auto& f) { f.n = 4; }), "15 16 24 25 18 7 8 22 - 5 1 2 9"},
        {"yes/no data column", with(layer, [](auto& f) { f.n = 5, f.ftType = 5; }), "15 16 24 25 18 8 22 - 4 5 1 2 9"},
        {"last data column", with(layer, [](auto& f) { f.n = 6, f.ftType = 6; }), "15 16 24 25 18 7 8 22 - 4 1 2 3 9"},
        {"external data column", with(layer, [](auto& f) { f.n = 5, f.external = true; }), "15 16 24 25 22"},
        {"link field", with(layer, [](auto& f) { f.n = 5, f.readonly = true; }), "15 16 24 25 22 - 4 5 1 2 9"},
        {"no column editing", with(layer, [](auto& f) { f.n = 5, f.withColumnEdit = false; }), "15 16 24 25 18 7 8 22"},
        {"table first column", with(table, [](auto& f) { f.n = 0; }), "15 16 5 1 2 9"},
        {"table middle column", with(table, [](auto& f) { f.n = 1; }), "15 16 4 5 1 2 9"},
        {"table last column", with(table, [](auto& f) { f.n = 2; }), "15 16 4 1 2 3 9"},
        {"table without filters", with(table, [](auto& f) { f.n = 1, f.withFilter = false; }), "4 5 1 2 9"},
        {"qv_rowid", with(table, [](auto& f) { f.n = 0, f.clickable = false; }), "15 16"},
        {"read-only view", with(table, [](auto& f) { f.n = 1, f.withEditing = false; }), "15 16"},
        {"read-only by definition",
         with(table, [](auto& f) { f.n = 1, f.readonlyByDefinition = f.readonly = true, f.clickable = false; }),
         "15 16"},
        {"built-in of a source", with(table, [](auto& f) { f.n = 0, f.protectedColumns = 1; }), "15 16 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(columnMenu(c.facts)), c.items) << c.what;
    // For column 4 the codes begin 15 16 24 25 18, so index 4 is the entry with code 18. This
    // checks the captions, which codes() leaves out.
    const TtableMenu first = columnMenu(with(layer, [](auto& f) { f.n = 4; }));
    EXPECT_EQ(first.front(), (TtableMenuEntry{"Filter", 15}));
    EXPECT_EQ(first[4], (TtableMenuEntry{"Set all values to..", 18}));
}

TEST(TableCommands, TheRowMenuLacksMovesPastTheEnds) {
    struct Case {
        int row, rows;
        bool newRow, deleteRow, navigate;
        const char* items;
    };
    // Code 11 is missing in row 0 and 12 in row 4 of 5, so a single row has neither. Of the flags,
    // newRow adds 13 and 14, deleteRow adds 10 and navigate adds 23.
    for (const Case& c : {Case{0, 5, true, true, true, "12 10 13 14 23"}, Case{4, 5, true, true, false, "11 10 13 14"},
                          Case{2, 5, false, true, false, "11 12 10"}, Case{0, 1, false, false, false, ""},
                          Case{1, 5, false, false, true, "11 12 23"}})
        EXPECT_EQ(codes(rowMenu({c.row, c.rows, c.newRow, c.deleteRow, c.navigate})), c.items) << c.row;
    EXPECT_EQ(rowMenu({3, 5, false, false, false}).front(), (TtableMenuEntry{"Move row up", 11}));
}

TEST(TableCommands, TheCornerMenuIsOfferedForEditingFilteringOrALayer) {
    struct Case {
        TcornerMenuFacts f;
        const char* items;
    };
    // The flags are given by position. Either the second or the third brings 17, and with the
    // second set code 3 is no longer offered. The third case has the fifth flag set and loses 19,
    // which the second and last cases keep.
    for (const Case& c : {Case{{false, false, false, true, false, true}, ""},
                          Case{{true, false, false, true, false, true}, "3 19"},
                          Case{{true, true, false, true, true, true}, "17"},
                          Case{{false, false, true, true, false, false}, "17"},
                          Case{{true, true, false, false, false, true}, "17 19"}})
        EXPECT_EQ(codes(cornerMenu(c.f)), c.items);
    EXPECT_EQ(deleteAllCaption(true), "Delete selected records");
    EXPECT_EQ(deleteAllCaption(false), "Delete all records");
    // The two clearing commands presuppose a filter, while setting one does not.
    EXPECT_TRUE(needsFilter(cmdClearFilters));
    EXPECT_TRUE(needsFilter(cmdClearFilter));
    EXPECT_FALSE(needsFilter(cmdFilter));
}

}  // namespace
