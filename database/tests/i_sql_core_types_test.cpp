// Column types of every local kind of source, the drawing columns and their filter indices.
#include <gtest/gtest.h>

#include "sql_core_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

// Lists the set bits in ascending order, so a set with bits 1 and 3 gives "1,3" and an empty set
// gives "".
std::string codes(const bSet& set) {
    std::string text;
    for (std::size_t code = 0; code < set.size(); ++code)
        if (set.test(code)) text += (text.empty() ? "" : ",") + std::to_string(code);
    return text;
}

// Joined with "|" because names such as "object type" contain spaces.
std::string names(const TStringList& list) {
    std::string text;
    for (int i = 0; i < list.count(); ++i) text += (i ? "|" : "") + list[i];
    return text;
}

std::string fieldTypes(TsqlCore& front) {
    std::string text;
    for (int col = 0; col < front.cols(); ++col) text += (col ? "," : "") + std::to_string(front.getFieldType(col));
    return text;
}

}  // namespace

TEST_F(SqlCoreTest, DrawingTablesLeadWithTheObjectColumnsThePreferencesAskFor) {
    struct Case {
        bool z, qv3id;
        const char* fields;
        int protectedCols;
    };
    // The count of protected columns is the three fixed ones plus one for each preference that is
    // on: 3, 4 or 5.
    for (const Case& c :
         {Case{true, true, "object type|style number|caption|z|qv_id|ID|name|price|day|ok", 5},
          Case{false, false, "object type|style number|caption|ID|name|price|day|ok", 3},
          Case{true, false, "object type|style number|caption|z|ID|name|price|day|ok", 4},
          Case{false, true, "object type|style number|caption|qv_id|ID|name|price|day|ok", 4}}) {
        SCOPED_TRACE(c.fields);
        TdrawingColumnsGuard guard(c.z, c.qv3id);
        TgobArray layer;
        smallTable::fillLayer(layer);
        TsqlCore front(&layer);
        EXPECT_EQ(names(front.fields()), c.fields);
        EXPECT_EQ(front.protectedColumns(), c.protectedCols);
        EXPECT_EQ(front.cols(), c.protectedCols + 5);
        EXPECT_EQ(front.getFieldType(0), 1);
        EXPECT_EQ(front.getFieldType(1), 3);
        // Price is the third of the five attributes, so it stands two after the protected columns:
        // at 7 with both optional columns, at 5 with none.
        EXPECT_EQ(front.getFieldType(c.protectedCols + 2), 6) << "price";
        // Position 3 holds z only when it is shown; otherwise it is qv_id or the first attribute.
        if (c.z) {
            EXPECT_EQ(front.getFieldType(3), 6);
        }
    }
}

TEST_F(SqlCoreTest, DrawingColumnsMapToTheFiltersIndices) {
    TgobArray layer;
    smallTable::fillLayer(layer);
    {
        TdrawingColumnsGuard guard(true, true);
        TsqlCore front(&layer);
        // Object columns have fixed negative indices, attributes count from 0, and -99 means no
        // such column.
        EXPECT_EQ(front.GobCol("z"), -7);
        EXPECT_EQ(front.GobCol("qv_id"), -4);
        EXPECT_EQ(front.GobCol("object type"), -3);
        EXPECT_EQ(front.GobCol("style number"), -2);
        EXPECT_EQ(front.GobCol("caption"), -1);
        EXPECT_EQ(front.GobCol("ID"), 0);
        EXPECT_EQ(front.GobCol("price"), 2);
        // A position is shifted by the leading columns: 9 - 5 = 4, the attribute ok.
        EXPECT_EQ(front.GobCol(9), 4);
        EXPECT_EQ(front.GobCol("weight"), -99);
    }
    {
        TdrawingColumnsGuard guard(false, true);
        TsqlCore front(&layer);
        // With z hidden, qv_id moves up to position 3 but keeps its index -4, so an index does not
        // depend on which columns are shown.
        EXPECT_EQ(front.GobCol(3), -4);
        EXPECT_EQ(front.GobCol(4), 0);
        EXPECT_EQ(front.GobCol("z"), -99);
    }
    {
        TdrawingColumnsGuard guard(false, false);
        TsqlCore front(&layer);
        // With neither optional column, position 3 is already the first attribute.
        EXPECT_EQ(front.GobCol(3), 0);
        EXPECT_EQ(front.GobCol(-1), -99);
    }
}

TEST_F(SqlCoreTest, ColumnTypesComeFromEachBackEnd) {
    struct Case {
        const char* extension;
        const char* table;
        const char* types;
    };
    // The table name is empty where none has to be chosen. The same five columns differ by source:
    // CSV gives day and ok as 1, the workbook gives day as 9 but ok as 1.
    for (const Case& c : {Case{"db", "people", "3,1,6,9,5"}, Case{"csv", "", "3,1,6,1,1"},
                          Case{"dbf", "", "3,1,6,9,5"}, Case{"xlsx", "people", "3,1,6,9,1"}}) {
        SCOPED_TRACE(c.extension);
        TsqlCore front;
        front.setname(smallFile(c.extension));
        if (*c.table) front.settable(c.table);
        EXPECT_EQ(fieldTypes(front), c.types);
        // One past the last column gives -1, except in a workbook, which gives 0.
        EXPECT_EQ(front.getFieldType(front.cols()), c.extension == std::string("xlsx") ? 0 : -1);
    }
}

TEST_F(SqlCoreTest, StorageKindsFollowTheTypeCodes) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    std::string kinds;
    // Digits are joined without a separator. Compared with the codes 3,1,6,9,5 of this table, the
    // date and the boolean both become 1.
    for (int col = 0; col < front.cols(); ++col) kinds += std::to_string(front.getGenericFieldType(col));
    EXPECT_EQ(kinds, "31611");
}

TEST_F(SqlCoreTest, FieldTypeNumbersOfTheClassLibraryBecomeTypeCodes) {
    // Pairs of input and expected code: the handled numbers stay as they are, and 0, 8, 25 and 36
    // fall back to 1.
    for (const auto& [ft, code] : std::vector<std::pair<int, int>>{
             {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {10, 10}, {11, 11}, {15, 15}, {0, 1}, {8, 1}, {25, 1}, {36, 1}})
        EXPECT_EQ(TsqlCore::ConvertFieldType(ft), code) << ft;
}

TEST_F(SqlCoreTest, ValidTypesDependOnTheKindOfSource) {
    const std::string cbx = "1,3,5,6,11";
    // CSV, dBase and workbook share one set, SQLite has a longer one, and a drawing offers none.
    for (const auto& [extension, set] : std::vector<std::pair<std::string, std::string>>{
             {"csv", cbx}, {"dbf", cbx}, {"xlsx", cbx}, {"db", "1,3,5,6,9,10,11,15,16,17,26,27,28,29,51,52,54,61,67"},
             {"dra", ""}}) {
        TsqlCore front;
        front.setname(smallFile(extension));
        EXPECT_EQ(codes(front.getTypes()), set) << extension;
    }
    TsqlCore odbc;
    // The same database file through ODBC gives a shorter set than when opened directly, so the
    // set follows the connection and not the file.
    odbc.setAdoStr(smallTable::odbcText(smallFile("db")));
    EXPECT_EQ(codes(odbc.getTypes()), "1,3,5,6,9,11,16");
    EXPECT_EQ(codes(TsqlCore().getTypes()), "");
}
