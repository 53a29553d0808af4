/*
 * Checks the lookups between column type codes and SQL type names, and the texts for SQLite result
 * codes. TypeName and TypeCode go there and back, genericType reduces a code to a broader kind,
 * and declaredTypeCode judges the type a result column was declared with. They are static, so no
 * database is opened.
 */
#include <gtest/gtest.h>

#include "database/i_sqlite_base.h"

namespace {

// readBack is the code that the name of code leads to. It differs from code where several codes
// share a name: 2 and 4 are both INTEGER and both read back as 3.
struct TypeCase {
    int code;
    const char* name;
    int readBack;
    int kind;
};

}  // namespace

TEST(SqliteTypes, NamesCodesAndKinds) {
    // The kind follows the code, not the name: 7 and 8 are both TEXT, yet their kinds are 3 and 1.
    const TypeCase cases[] = {
        {1, "TEXT", 1, 1},          {2, "INTEGER", 3, 3},       {4, "INTEGER", 3, 3},
        {5, "BOOLTEXT", 5, 1},      {6, "DOUBLE", 6, 6},        {7, "TEXT", 1, 3},
        {8, "TEXT", 1, 1},          {14, "INTEGER PRIMARY KEY AUTOINCREMENT", 25, 1},
        {15, "BLOB", 15, 15},       {17, "IMAGEBLOB", 17, 15},  {25, "INTEGER PRIMARY KEY", 25, 1},
        {27, "AREADOUBLE", 27, 6},  {29, "NOTEBLOB", 29, 15},   {51, "COLOURTEXT", 51, 1},
        {52, "PERCENTINT", 52, 3},  {61, "XYBLOB", 61, 15},     {62, "IMAGEBLOB", 17, 1},
        {67, "POLYXYBLOB", 67, 15}, {68, "GMTTEXT", 68, 1},     {69, "FILETEXT", 69, 1},
        {100, "TEXT", 1, 1},
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(TsqlBase::TypeName(c.code), c.name) << c.code;
        EXPECT_EQ(TsqlBase::TypeCode(TsqlBase::TypeName(c.code)), c.readBack) << c.code;
        EXPECT_EQ(TsqlBase::genericType(c.code), c.kind) << c.code;
    }
    // Case is ignored but the whole name must match: a name not found, even for a leading space,
    // gives 1.
    EXPECT_EQ(TsqlBase::TypeCode("xyblob"), 61);
    EXPECT_EQ(TsqlBase::TypeCode("VARCHAR"), 1);
    EXPECT_EQ(TsqlBase::TypeCode(" TEXT"), 1);
    EXPECT_EQ(TsqlBase::TypeCode("Double"), 6);
}

TEST(SqliteTypes, DeclaredTypesOfResultColumns) {
    // Names that are not known types are judged by what they contain. POINT holds INT and gives 3;
    // BLOBINT gives 3 and DOUBLEBLOB 6, so BLOB is the weaker part in both. GEOMETRY and the empty
    // name end at 6.
    const std::pair<const char*, int> cases[] = {
        {"VARCHAR(20)", 1}, {"BIGINT", 3},       {"FLOAT", 6},      {"PERCENTINT", 52},  {"percentint", 52},
        {"GEOMETRY", 6},    {"", 6},             {"MY BLOB", 15},   {"NUMERIC", 6},      {"NUMERIC(10,2)", 6},
        {"LINEARDOUBLE", 26}, {"AREADOUBLE", 27}, {"PAPERDOUBLE", 28}, {"REAL", 6},      {"XYBLOB", 61},
        {"POLYXYBLOB", 67}, {"IMAGEBLOB", 17},   {"FILEBLOB", 54},  {"NOTEBLOB", 29},    {"BOOLTEXT", 5},
        {"DATETEXT", 9},    {"DATETIMETEXT", 11}, {"TIMETEXT", 10}, {"GMTTEXT", 68},     {"WIDETEXT", 1},
        {"MEMOTEXT", 16},   {"COLOURTEXT", 51},  {"FILETEXT", 69},  {"CLOB", 1},         {"TEXT", 1},
        {"INTEGER PRIMARY KEY", 3}, {"POINT", 3}, {"BLOBINT", 3},   {"DOUBLEBLOB", 6},   {"BOOLTEXT2", 1},
    };
    for (const auto& [declared, code] : cases) EXPECT_EQ(TsqlBase::declaredTypeCode(declared), code) << declared;
}

TEST(SqliteTypes, ResultCodeTexts) {
    EXPECT_EQ(TsqlBase::errorMessage(0), "Successful result");
    EXPECT_EQ(TsqlBase::errorMessage(19), "Abort due to contraint violation");
    EXPECT_EQ(TsqlBase::errorMessage(26), "File opened that is not a database file");
    EXPECT_EQ(TsqlBase::errorMessage(100), "sqlite3_step() has another row ready");
    EXPECT_EQ(TsqlBase::errorMessage(101), "sqlite3_step() has finished executing");
    // A code without a text of its own is quoted in the message.
    EXPECT_EQ(TsqlBase::errorMessage(27), "Unknown SQLite Error Code \"27\"");
    EXPECT_EQ(TsqlBase::errorMessage(-1), "Unknown SQLite Error Code \"-1\"");
}
