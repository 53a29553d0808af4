/*
 * Checks the text functions behind table definitions, without opening a database. They build a
 * column's type and default from a number and a given text, cut a CREATE TABLE text into its
 * definitions, and part a definition into name and rest. The cases are tables of input and
 * expected output, chosen around quotes, brackets and comments, where a plain search for commas or
 * parentheses would go wrong.
 */
#include <gtest/gtest.h>

#include "database/i_sqlite_definitions.h"

TEST(SqliteDefinitions, TypeTextsWithTheirDefaults) {
    struct Case {
        int code;
        const char* given;
        const char* type;
    };
    // An empty given text takes the type's own default, if it has one: 3 gives DEFAULT 0, while 27
    // gives none. For the number types a number stays bare, null removes the default and anything
    // else becomes a quoted literal, so "0); DROP TABLE t" stays inside the quotes. An unlisted
    // number such as 100 falls back to TEXT.
    const Case cases[] = {
        {1, "", "TEXT"},
        {1, "empty", "TEXT DEFAULT ''"},
        {1, "abc", "TEXT DEFAULT 'abc'"},
        {1, "'abc'", "TEXT DEFAULT 'abc'"},
        {1, "it's", "TEXT DEFAULT 'it''s'"},
        {1, "'a', 'b') --", "TEXT DEFAULT '''a'', ''b'') --'"},  // not a whole literal
        {1, "null", "TEXT DEFAULT 'null'"},
        {3, "", "INTEGER DEFAULT 0"},
        {3, "-12", "INTEGER DEFAULT -12"},
        {3, "null", "INTEGER"},
        {3, "0); DROP TABLE t", "INTEGER DEFAULT '0); DROP TABLE t'"},
        {6, "", "DOUBLE DEFAULT 0"},
        {6, "2.5e-3", "DOUBLE DEFAULT 2.5e-3"},
        {26, "", "LINEARDOUBLE DEFAULT 0"},
        {27, "", "AREADOUBLE"},
        {27, "1.5", "AREADOUBLE DEFAULT 1.5"},
        {28, "", "PAPERDOUBLE DEFAULT 0"},
        {52, "", "PERCENTINT DEFAULT 0"},
        {5, "", "BOOLTEXT DEFAULT 'no'"},
        {5, "yes", "BOOLTEXT DEFAULT 'yes'"},
        {5, "'yes'", "BOOLTEXT DEFAULT 'yes'"},
        {16, "", "MEMOTEXT"},
        {16, "'x'", "MEMOTEXT DEFAULT '''x'''"},
        {51, "", "COLOURTEXT DEFAULT 'black:40'"},
        {51, "red", "COLOURTEXT DEFAULT 'red'"},
        {25, "", "INTEGER PRIMARY KEY"},
        {14, "", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {9, "empty", "DATETEXT DEFAULT ''"},
        {15, "", "BLOB"},
        {15, "null", "BLOB"},
        {61, "", "XYBLOB"},
        {100, "x", "TEXT DEFAULT 'x'"},
    };
    for (const Case& c : cases) EXPECT_EQ(columnTypeText(c.code, c.given), c.type) << c.code << " " << c.given;
    EXPECT_EQ(columnDefinition("area", "DOUBLE DEFAULT 0"), "'area' DOUBLE DEFAULT 0");
    // Names are put in single quotes, with a quote inside them doubled.
    EXPECT_EQ(columnDefinition("it's", "TEXT"), "'it''s' TEXT");
}

TEST(SqliteDefinitions, CreationTextsAreCutOutsideQuotesBracketsAndComments) {
    struct Case {
        const char* creation;
        std::vector<std::string> definitions;
    };
    // A comma separates only at the outer level: those inside DECIMAL(10,2), quotes, square
    // brackets, backticks, comments or a key are passed over. Comments and the space around a
    // definition are dropped, and what follows the closing parenthesis, such as WITHOUT ROWID, is
    // no definition.
    const Case cases[] = {
        {"CREATE TABLE `t` ('key' TEXT, 'value' TEXT, 'blob' BLOB)", {"'key' TEXT", "'value' TEXT", "'blob' BLOB"}},
        {"CREATE TABLE t(a DECIMAL(10,2), b TEXT DEFAULT 'x,y', \"c,d\" INT, [e,f] INT, `g,h` INT)",
         {"a DECIMAL(10,2)", "b TEXT DEFAULT 'x,y'", "\"c,d\" INT", "[e,f] INT", "`g,h` INT"}},
        {"CREATE TABLE \"we(ird\" (\n  a TEXT, -- note, here\n  b INT /* c, d */\n) WITHOUT ROWID",
         {"a TEXT", "b INT"}},
        {"CREATE TABLE t (a TEXT DEFAULT 'it''s, ok', b)", {"a TEXT DEFAULT 'it''s, ok'", "b"}},
        {"CREATE TABLE t (a, b, PRIMARY KEY (a, b))", {"a", "b", "PRIMARY KEY (a, b)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> definitions;
        EXPECT_TRUE(splitCreation(c.creation, definitions)) << c.creation;
        EXPECT_EQ(definitions, c.definitions) << c.creation;
    }
    // The tail starts at the first parenthesis outside the quoted name, so the one in "a(b" does
    // not count. Without a parenthesis the tail is empty.
    EXPECT_EQ(creationTail("CREATE TABLE \"a(b\" (x TEXT) WITHOUT ROWID"), "(x TEXT) WITHOUT ROWID");
    EXPECT_EQ(creationTail("CREATE TABLE t"), "");
}

TEST(SqliteDefinitions, TextsLeftOpenAreRefused) {
    // Besides the texts with no list at all, each of these leaves a quote, bracket, comment or
    // parenthesis open.
    const char* refused[] = {
        "",
        "CREATE TABLE t",
        "CREATE TABLE t (a TEXT",
        "CREATE TABLE t (a TEXT DEFAULT 'x)",
        "CREATE TABLE t (a DECIMAL(10, b)",
        "CREATE TABLE t (\"a TEXT)",
        "CREATE TABLE t ([a TEXT)",
        "CREATE TABLE t (a /* TEXT)",
        "CREATE TABLE \"t (a TEXT)",
    };
    for (const char* creation : refused) {
        // Filled beforehand to show that a refused text leaves the caller's list unchanged, with
        // no partial result.
        std::vector<std::string> definitions = {"kept"};
        EXPECT_FALSE(splitCreation(creation, definitions)) << creation;
        EXPECT_EQ(definitions, std::vector<std::string>({"kept"})) << creation;
    }
}

TEST(SqliteDefinitions, NamesOfDefinitions) {
    struct Case {
        const char* definition;
        const char* name;
        const char* rest;
        const char* normal;
    };
    // Whatever the quoting, the name is parsed to its bare form, with doubled quotes made single:
    // `a``b` gives a`b. The normal form puts it in single quotes again and keeps the rest as it
    // was; with no type there is no trailing space.
    const Case cases[] = {
        {"'area' DOUBLE DEFAULT 0", "area", "DOUBLE DEFAULT 0", "'area' DOUBLE DEFAULT 0"},
        {"\"my col\" TEXT", "my col", "TEXT", "'my col' TEXT"},
        {"[my col] TEXT", "my col", "TEXT", "'my col' TEXT"},
        {"`a``b` TEXT", "a`b", "TEXT", "'a`b' TEXT"},
        {"'it''s' TEXT", "it's", "TEXT", "'it''s' TEXT"},
        {"plain INTEGER NOT NULL", "plain", "INTEGER NOT NULL", "'plain' INTEGER NOT NULL"},
        {"untyped", "untyped", "", "'untyped'"},
    };
    for (const Case& c : cases) {
        TcolumnDefinition parsed;
        ASSERT_TRUE(parseDefinition(c.definition, parsed)) << c.definition;
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.rest, c.rest);
        EXPECT_EQ(normalDefinition(parsed), c.normal);
    }
    TcolumnDefinition parsed;
    // A blank text, a quote left open and an empty name have no usable column name.
    EXPECT_FALSE(parseDefinition("  ", parsed));
    EXPECT_FALSE(parseDefinition("'open TEXT", parsed));
    EXPECT_FALSE(parseDefinition("'' TEXT", parsed));
    EXPECT_TRUE(isTableConstraint("PRIMARY KEY (a, b)"));
    // Case does not matter, and the parenthesis may follow the keyword directly.
    EXPECT_TRUE(isTableConstraint("unique(a)"));
    EXPECT_TRUE(isTableConstraint("CONSTRAINT c CHECK (a > 0)"));
    // A quoted keyword is a column name, and a word that merely begins like one, such as primacy,
    // is too.
    EXPECT_FALSE(isTableConstraint("'primary' TEXT"));
    EXPECT_FALSE(isTableConstraint("primacy TEXT"));
}
