// The style table read back: into sets and style files, its refusals, the encodings of the
// file, the default styles of a new store and the lists of styles by type.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

// Holds a set to export and two helpers: table turns text into a file to import, and contents
// turns a set into one string, so that a whole set is compared in a single check. table writes to
// the same path on each call, so a table has to be imported before the next one is made.
class StyleImport : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // The values try the limits of a round trip: a comma and quotes in 10002, a name of blanks
        // only in 20001, which is lost, and the two blanks inside its caption, which are kept.
        load(source,
             "[styles]\r\n"
             "1.type=polygon\r\n1.name=Wood\r\n1.fill.colour=green\r\n"
             "10001.type=line\r\n10001.name=Road\r\n10001.line.width=0.5\r\n"
             "10002.type=line\r\n10002.name=Path, \"old\"\r\n10002.line.colour=10,20,30\r\n"
             "20001.type=point\r\n20001.name=  \r\n20001.caption=a  b\r\n");
    }
    std::string table(const std::string& text) {
        const std::string path = file("table.csv");
        writeFileBytes(path, text);
        return path;
    }
    // Number, type keyword and lines of each style.
    static std::string contents(Tstylesetrec& set) {
        // The type is taken from the record's obType, not from its lines, so a wrongly read type
        // shows even when the attributes are right.
        std::string text;
        for (int i = 0; i < set.getcount(); ++i) {
            Tstylerec& rec = *set.getrec(i);
            text += set.list[i] + " " + styleman->ObjectName(rec.obType) + ": " + rec.a.text();
        }
        return text;
    }
    Tstylesetrec source;
};

TEST_F(StyleImport, AnExportedTableReadsBackUnchanged) {
    const std::string path = file("styles.csv");
    ASSERT_TRUE(styleman->ExportStyles(source, path));
    Tstylesetrec target;
    ASSERT_TRUE(styleman->importStyles(path, target));
    // Attributes come back in the order of the columns, so fill.colour stands before name although
    // the source has them the other way round. Empty fields give no line, which is why style 1 has
    // no line.width.
    EXPECT_EQ(contents(target),
              "1 polygon: fill.colour=green\r\nname=Wood\r\n"
              "10001 line: line.width=0.5\r\nname=Road\r\n"
              "10002 line: line.colour=10,20,30\r\nname=Path, \"old\"\r\n"
              "20001 point: caption=a  b\r\n");
    // An import marks the set as changed, and an imported style has a globalUid other than 0.
    EXPECT_TRUE(target.changed);
    EXPECT_NE(target.getrec(3)->globalUid, 0u);
}

TEST_F(StyleImport, PythonsCsvReaderReadsOurTableFieldForField) {
    if (!std::filesystem::exists(plat::testing::kSystemPython)) GTEST_SKIP() << "python3 is not installed";
    const std::string path = file("styles.csv");
    ASSERT_TRUE(styleman->ExportStyles(source, path));
    // newline='' leaves the line ends to the csv module, which expects to handle them itself. The
    // fields are joined with a bar, which occurs in none of the values, so empty fields can be
    // counted in the output.
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    for row in csv.reader(f):\n"
        "        print('|'.join(row))\n";
    std::string output;
    // With -c the script is passed as text, and the path after it becomes sys.argv[1].
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::kSystemPython, {"-c", script, path}, output)) << output;
    EXPECT_EQ(output,
              "id|type|caption|fill.colour|line.colour|line.width|name\n"
              "1|polygon||green|||Wood\n"
              "10001|line||||0.5|Road\n"
              "10002|line|||10,20,30||Path, \"old\"\n"
              "20001|point|a  b||||\n");
}

TEST_F(StyleImport, ATableThatDoesNotReadLeavesTheSetUntouched) {
    // A table needs lower-case id and type in its header, at least one row, a number in each id,
    // and as many fields in a row as in the header, counting the empty one after a trailing comma.
    // In "short row" the first row is good, so the case also shows that nothing is kept from rows
    // before the bad one.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"one line", "id,type,name\r\n"},
        {"empty", ""},
        {"capital ID", "ID,type,name\r\n1,polygon,Wood\r\n"},
        {"no type", "id,name\r\n1,Wood\r\n"},
        {"one field", "id\r\n1\r\n"},
        {"short row", "id,type,name\r\n1,polygon,Wood\r\n2,polygon\r\n"},
        {"long row", "id,type,name\r\n1,polygon,Wood,x\r\n"},
        {"no number", "id,type,name\r\nwood,polygon,Wood\r\n"},
        {"trailing comma needs three", "id,type,\r\n1,polygon\r\n"},
    };
    for (const auto& c : cases) {
        Tstylesetrec target;
        // The style has number 1, which several of the tables use too, so a half-done import would
        // overwrite "kept".
        load(target, "[styles]\r\n1.type=line\r\n1.name=kept\r\n");
        EXPECT_FALSE(styleman->importStyles(table(c.text), target)) << c.name;
        EXPECT_EQ(contents(target), "1 line: name=kept\r\n") << c.name;
        EXPECT_FALSE(target.changed) << c.name;
    }
}

TEST_F(StyleImport, QuotedFieldsKeepCommasAndReadDoubledQuotesAsOne) {
    Tstylesetrec target;
    // The blanks around 10001's type are dropped, the empty line is skipped, and the nameless
    // fifth column made by the trailing comma adds no attribute. Quotes inside a field that does
    // not begin with one stay as they are.
    ASSERT_TRUE(styleman->importStyles(
        table("id,type,\"line.colour\",name,\r\n"
              "10001, line ,\"10,20,30\",\"say \"\"hi\"\", twice\",\r\n"
              "\r\n"
              "10002,route,,plain \"as is\",\r\n"),
        target));
    EXPECT_EQ(contents(target),
              "10001 line: line.colour=10,20,30\r\nname=say \"hi\", twice\r\n"
              "10002 polygon: name=plain \"as is\"\r\n");  // an unknown type reads as a polygon
}

TEST_F(StyleImport, ARowReplacesTheStyleOfItsNumberAndUnsavedEditsStay) {
    const std::string path = file("set.QVstyles");
    writeFileBytes(path, "[styles]\r\n1.type=polygon\r\n1.name=Old\r\n1.fill.colour=red\r\n2.type=polygon\r\n2.name=B\r\n");
    Tstylesetrec target(path);
    // Changes style 2, at index 1, in memory only; the file still says B.
    Tos::WriteS(&target.getrec(1)->a, "name", "edited");
    // Row 1 replaces its style whole: the type turns to line and fill.colour=red goes, as the
    // table has no such column. Style 2 is not in the table and keeps its edit, and 3 is added.
    ASSERT_TRUE(styleman->importStyles(table("id,type,name\r\n1,line,New\r\n3,polygon,C\r\n"), target));
    EXPECT_EQ(contents(target), "1 line: name=New\r\n2 polygon: name=edited\r\n3 polygon: name=C\r\n");
    target.changed = false;  // not written back when the set ends
}

TEST_F(StyleImport, IntoAStyleFileSavedOnlyWhenTheTableReads) {
    const std::string path = file("set.QVstyles");
    writeFileBytes(path, "[styles]\r\n1.type=polygon\r\n1.name=Old\r\n");
    const std::string before = readFileBytes(path);
    // Row 5 is good but row 6 is a field short, so the whole import fails and the file must stay
    // the same byte for byte.
    EXPECT_FALSE(styleman->importStyles(table("id,type,name\r\n5,line,Lane\r\n6,line\r\n"), path));
    EXPECT_EQ(readFileBytes(path), before);

    ASSERT_TRUE(styleman->importStyles(table("id,type,name\r\n1,line,New\r\n5,line,Lane\r\n"), path));
    // A second set loaded from the path shows what reached the disk.
    Tstylesetrec saved(path);
    EXPECT_EQ(contents(saved), "1 line: name=New\r\n5 line: name=Lane\r\n");

    const std::string fresh = file("new.QVstyles");
    // The target file does not exist yet, and the import creates it.
    ASSERT_TRUE(styleman->importStyles(table("id,type,name\r\n7,text,Label\r\n"), fresh));
    Tstylesetrec made(fresh);
    EXPECT_EQ(contents(made), "7 text: name=Label\r\n");
}

TEST_F(StyleImport, TheTableIsReadAsUtf8AfterAMarkOrWhenValidElseAsWindows1252) {
    // The same accented letter is C3 A9 in UTF-8 and E9 in Windows-1252. E9 followed by a line end
    // is not valid UTF-8, so the third table is read the other way. A mark left in front of id
    // would spoil the first header name, and the table would be refused.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"marked", "\xEF\xBB\xBFid,type,name\r\n1,polygon,Caf\xC3\xA9\r\n"},
        {"valid UTF-8", "id,type,name\r\n1,polygon,Caf\xC3\xA9\r\n"},
        {"Windows-1252", "id,type,name\r\n1,polygon,Caf\xE9\r\n"},
    };
    for (const auto& c : cases) {
        Tstylesetrec target;
        ASSERT_TRUE(styleman->importStyles(table(c.bytes), target)) << c.name;
        EXPECT_EQ(contents(target), "1 polygon: name=Caf\xC3\xA9\r\n") << c.name;
    }
}

TEST_F(StyleImport, DefaultStylesComeFromTheDefaultFileElseFourBasicStyles) {
    TQVini ini(TStringList{});
    // A style that should vanish and a section that should stay: saving replaces the styles
    // section whole and leaves "other" alone.
    ini.writestring("styles", "99.type", "line");
    ini.writestring("other", "kept", "yes");
    // With no file at this path the built-in styles are used, one each for polygon, line, point
    // and text.
    styleman->defaultStylefile = file("missing.QVstyles");
    styleman->SaveDefaultStyles(ini);
    TStringList lines;
    ini.ReadSectionValues("styles", lines);
    EXPECT_EQ(lines.text(),
              "1.type=polygon\r\n1.name=default polygon\r\n10001.type=line\r\n10001.name=default line\r\n"
              "20001.type=point\r\n20001.name=default point\r\n30001.type=text\r\n30001.name=default text\r\n");
    EXPECT_EQ(ini.readString("other", "kept", ""), "yes");

    // Blanks around the key and the value are trimmed, so " 5.type = polygon " becomes
    // "5.type=polygon". Only the styles section is taken over from the file; bitmaps is not.
    writeFileBytes(file("mine.QVstyles"), "[styles]\r\n 5.type = polygon \r\n5.name=Mine\r\n[bitmaps]\r\nx=1\r\n");
    styleman->defaultStylefile = file("mine.QVstyles");
    styleman->SaveDefaultStyles(ini);
    ini.ReadSectionValues("styles", lines);
    EXPECT_EQ(lines.text(), "5.type=polygon\r\n5.name=Mine\r\n");
    EXPECT_FALSE(ini.sectionExists("bitmaps"));
    // styleman is shared with other tests, so the path is cleared to keep it from carrying over.
    styleman->defaultStylefile.clear();
}

TEST_F(StyleImport, TypeListsHoldTheStylesOfTheTypesInSetOrder) {
    Tstylesetrec set;
    // Style 2 comes after 10001 in the text and has index 2, as the set keeps the order of loading
    // and does not sort by number.
    load(set, "[styles]\r\n1.type=polygon\r\n10001.type=line\r\n2.type=polygon\r\n");
    TStringList list;
    // Shows that getTypeList empties the list before filling it.
    list.add("stale");
    styleman->getTypeList(6, &set, list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0], "1");
    EXPECT_EQ(list[1], "2");
    // Each entry carries the address of its record as an integer. The record belongs to the set,
    // so the entry is of use only while the set keeps it.
    EXPECT_EQ(list.object(1), reinterpret_cast<std::intptr_t>(set.getrec(2)));
    // Several types can be asked for at once: two polygons and one line make 3.
    styleman->getTypeList({2, 6}, &set, list);
    EXPECT_EQ(list.count(), 3);
    // Without a set the list is still emptied of the three entries above.
    styleman->getTypeList(6, nullptr, list);
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
