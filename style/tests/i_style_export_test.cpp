// The style table: a set's styles written as comma-separated rows.
#include <gtest/gtest.h>

#include <string>

#include "foundation/testing/report_recorder.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

// Gives the tests a set of three styles with uneven keys, so that a table of it needs empty
// fields, quoting and the joining of keys that differ only in case. It is loaded afresh for each
// test, after the base fixture is ready.
class StyleTable : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        load(set,
             "[styles]\r\n"
             "1.type=polygon\r\n1.name=Wood\r\n1.fill.colour=green\r\n"
             "10001.type=line\r\n10001.name=Road\r\n10001.line.width=0.5\r\n"
             "10002.type=line\r\n10002.Name=Path, \"old\"\r\n10002.LINE.colour=10,20,30\r\n");
        // Index 2 is style 10002. The line goes straight into its attributes, and the row must
        // still say line.
        set.getrec(2)->a.add("type=point");  // never a column: the type has its own
    }
    Tstylesetrec set;
};

TEST_F(StyleTable, HeaderOfSortedKeysThenOneRowPerStyleQuotedWhereNeeded) {
    const std::string path = file("styles.csv");
    ASSERT_TRUE(styleman->ExportStyles(set, path));
    // Keys are sorted without regard to case, so LINE.colour stands before line.width, and Name
    // shares the column of name. A field with a comma or quote is quoted and its inner quotes are
    // doubled.
    EXPECT_EQ(readFileBytes(path),
              "id,type,fill.colour,LINE.colour,line.width,name\r\n"
              "1,polygon,green,,,Wood\r\n"
              "10001,line,,,0.5,Road\r\n"
              "10002,line,,\"10,20,30\",,\"Path, \"\"old\"\"\"\r\n");
}

TEST_F(StyleTable, AStyleWithoutAKeyLeavesItsFieldEmptyAndBare) {
    Tstylesetrec two;
    load(two, "[styles]\r\n1.type=polygon\r\n1.name=Wood\r\n1.fill.colour=green\r\n"
              "10001.type=line\r\n10001.name=Road\r\n10001.line.width=0.5\r\n");
    const std::string path = file("two.csv");
    ASSERT_TRUE(styleman->ExportStyles(two, path));
    EXPECT_EQ(readFileBytes(path), "id,type,fill.colour,line.width,name\r\n1,polygon,green,,Wood\r\n10001,line,,0.5,Road\r\n");
}

TEST_F(StyleTable, ATypeFilterWritesOnlyThoseStylesAndTheirKeys) {
    const std::string path = file("lines.csv");
    // Type 2 is line. Only the polygon has fill.colour, so that column goes with its row.
    ASSERT_TRUE(styleman->ExportStyles(set, path, {2}));
    EXPECT_EQ(readFileBytes(path),
              "id,type,LINE.colour,line.width,name\r\n"
              "10001,line,,0.5,Road\r\n"
              "10002,line,\"10,20,30\",,\"Path, \"\"old\"\"\"\r\n");
}

TEST_F(StyleTable, SavingUnderATableNameWritesTheTable) {
    // The extension chooses the format: both of these names give the table.
    for (const char* name : {"styles.csv", "styles.txt"}) {
        const std::string path = file(name);
        ASSERT_TRUE(set.savetofile(path)) << name;
        EXPECT_TRUE(readFileBytes(path).starts_with("id,type,fill.colour,")) << name;
    }
    // Created before the failing save so that it catches the report.
    TreportRecorder recorder;
    EXPECT_FALSE(set.savetofile(file("missing/folder/styles.csv")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Styles not saved: " + file("missing/folder/styles.csv"));
}

}  // namespace
