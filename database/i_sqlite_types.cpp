// The program's column types in SQLite tables, and the texts of SQLite's result codes.
#include <string_view>

#include "database/i_sqlite_base.h"
#include "foundation/i_base_text.h"

namespace {

// One row of the type table, which is read in two directions: by code through rowOf, and by
// declared name through TypeCode. The way back can lose detail: code 2 is written as INTEGER and
// comes back as 3, and 7 is written as TEXT and comes back as 1.
struct TypeRow {
    int code;
    const char* name;  // the declared type written for the code
    int readBack;      // the code TypeCode gives that name
    int kind;          // storage kind: 1 text, 3 integer, 6 real, 15 blob
};

// Several rows may share a name, and TypeCode stops at the first match, so rows with the same name
// must carry the same readBack. Both IMAGEBLOB rows, 17 and 62, give 17.
constexpr TypeRow kTypes[] = {
    {1, "TEXT", 1, 1},
    {2, "INTEGER", 3, 3},
    {3, "INTEGER", 3, 3},
    {4, "INTEGER", 3, 3},
    {5, "BOOLTEXT", 5, 1},
    {6, "DOUBLE", 6, 6},
    {7, "TEXT", 1, 3},
    {9, "DATETEXT", 9, 1},
    {10, "TIMETEXT", 10, 1},
    {11, "DATETIMETEXT", 11, 1},
    {14, "INTEGER PRIMARY KEY AUTOINCREMENT", 25, 1},
    {15, "BLOB", 15, 15},
    {16, "MEMOTEXT", 16, 1},
    {17, "IMAGEBLOB", 17, 15},
    {25, "INTEGER PRIMARY KEY", 25, 1},
    {26, "LINEARDOUBLE", 26, 6},
    {27, "AREADOUBLE", 27, 6},
    {28, "PAPERDOUBLE", 28, 6},
    {29, "NOTEBLOB", 29, 15},
    {51, "COLOURTEXT", 51, 1},
    {52, "PERCENTINT", 52, 3},
    {54, "FILEBLOB", 54, 15},
    {61, "XYBLOB", 61, 15},
    {62, "IMAGEBLOB", 17, 1},
    {67, "POLYXYBLOB", 67, 15},
    {68, "GMTTEXT", 68, 1},
    {69, "FILETEXT", 69, 1},
};

// Searches by value because the codes have gaps, 8 and 12 for example. Returns null for a code
// without a row, and each caller supplies its own default. The pointer refers to the constant
// table and stays valid.
const TypeRow* rowOf(int code) {
    for (const TypeRow& row : kTypes)
        if (row.code == code) return &row;
    return nullptr;
}

struct NamedCode {
    std::string_view name;
    int code;
};

// The declared types that name one code exactly, by the family of the rule that reads them.
constexpr NamedCode kExactInts[] = {{"PERCENTINT", 52}};
constexpr NamedCode kExactReals[] = {{"LINEARDOUBLE", 26}, {"AREADOUBLE", 27}, {"PAPERDOUBLE", 28}};
constexpr NamedCode kExactBlobs[] = {
    {"XYBLOB", 61}, {"POLYXYBLOB", 67}, {"IMAGEBLOB", 17}, {"FILEBLOB", 54}, {"NOTEBLOB", 29}};
constexpr NamedCode kExactTexts[] = {{"BOOLTEXT", 5},  {"DATETEXT", 9},  {"DATETIMETEXT", 11},
                                     {"TIMETEXT", 10}, {"GMTTEXT", 68},  {"WIDETEXT", 1},
                                     {"MEMOTEXT", 16}, {"COLOURTEXT", 51}, {"FILETEXT", 69}};

// Compares the whole declared name, so the caller must pass it in capitals like the tables.
// Without a match the family's general code, given as otherwise, is the result.
template <std::size_t N>
int exactCode(const NamedCode (&names)[N], std::string_view declared, int otherwise) {
    for (const NamedCode& named : names)
        if (named.name == declared) return named.code;
    return otherwise;
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

struct CodeText {
    int code;
    const char* text;
};

// The codes jump from 26 to 100, so a row's position is not its code and errorMessage has to
// search.
constexpr CodeText kResultTexts[] = {
    {0, "Successful result"},
    {1, "SQL error or missing database"},
    {2, "An internal logic error in SQLite"},
    {3, "Access permission denied"},
    {4, "Callback routine requested an abort"},
    {5, "The database file is locked"},
    {6, "A table in the database is locked"},
    {7, "A malloc() failed"},
    {8, "Attempt to write a readonly database"},
    {9, "Operation terminated by sqlite3_interrupt()"},
    {10, "Some kind of disk I/O error occurred"},
    {11, "The database disk image is malformed"},
    {12, "(Internal Only) Table or record not found"},
    {13, "Insertion failed because database is full"},
    {14, "Unable to open the database file"},
    {15, "Database lock protocol error"},
    {16, "Database is empty"},
    {17, "The database schema changed"},
    {18, "Too much data for one row of a table"},
    {19, "Abort due to contraint violation"},
    {20, "Data type mismatch"},
    {21, "Library used incorrectly"},
    {22, "Uses OS features not supported on host"},
    {23, "Authorization denied"},
    {24, "Auxiliary database format error"},
    {25, "2nd parameter to sqlite3_bind out of range"},
    {26, "File opened that is not a database file"},
    {100, "sqlite3_step() has another row ready"},
    {101, "sqlite3_step() has finished executing"},
};

}  // namespace

// A code without a row counts as text, in step with the TEXT that TypeName gives for it.
int TsqlBase::genericType(int ftType) {
    const TypeRow* row = rowOf(ftType);
    return row ? row->kind : 1;
}

std::string TsqlBase::TypeName(int ftType) {
    const TypeRow* row = rowOf(ftType);
    return row ? row->name : "TEXT";
}

// Accepts only the full names of kTypes, in either letter case, and falls back to 1. Free
// declarations such as VARCHAR(20) are the business of declaredTypeCode.
int TsqlBase::TypeCode(const std::string& name) {
    const std::string upper = upperAscii(name);
    for (const TypeRow& row : kTypes)
        if (upper == row.name) return row.readBack;
    return 1;
}

// Tests parts of the name in a fixed order, close to SQLite's own affinity rules, and the first
// family that fits wins. INT comes first, so INTEGER PRIMARY KEY gives 3 here, while TypeCode
// gives 25. BIGINT gives 3, AREADOUBLE 27, VARCHAR(20) 1, and an empty or unknown declaration 6.
int TsqlBase::declaredTypeCode(const std::string& declared) {
    const std::string type = upperAscii(declared);
    if (holds(type, "INT")) return exactCode(kExactInts, type, 3);
    if (type == "NUMERIC" || holds(type, "FLOA") || holds(type, "REAL") || holds(type, "DOUB"))
        return exactCode(kExactReals, type, 6);
    if (holds(type, "BLOB")) return exactCode(kExactBlobs, type, 15);
    // Zero can stand for no match because no type has the code 0. The exact names must be tried
    // before the general TEXT test below, which would turn DATETEXT into 1 instead of 9.
    const int text = exactCode(kExactTexts, type, 0);
    if (text) return text;
    if (holds(type, "CLOB") || holds(type, "CHAR") || holds(type, "TEXT")) return 1;
    return 6;
}

// Knows only the primary codes. An extended code such as 266 has no row and yields the unknown
// text with its number.
std::string TsqlBase::errorMessage(int code) {
    for (const CodeText& row : kResultTexts)
        if (row.code == code) return row.text;
    return "Unknown SQLite Error Code \"" + std::to_string(code) + "\"";
}
