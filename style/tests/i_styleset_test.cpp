// The style set: reading and writing the [styles] section, style-number allocation, the
// defaults check, and setting properties by number and by range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/file_size_limit.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_stylesetman.h"
#include "style/tests/style_fixture.h"

namespace {

using StyleSet = StyleTest;

// Shared by several tests. The default polygon names a style that is not there, style 3 repeats
// its name key, and only style 3 has an id.
const char* kSet =
    "[styles]\r\n"
    "polygon style=99\r\n"
    "line style=10001\r\n"
    "3.type=polygon\r\n"
    "3.id=100123\r\n"
    "3.name=fields\r\n"
    "3.fill.colour=red\r\n"
    "3.name=meadows\r\n"
    "1.type=polygon\r\n"
    "1.name=woods\r\n"
    "10001.type=line\r\n"
    "10001.line.width=0.500000\r\n";

TEST_F(StyleSet, LoadsRecordsInFileOrderAndTheFirstLineOfAKeyWins) {
    Tstylesetrec set;
    load(set, kSet);
    ASSERT_EQ(set.getcount(), 3);
    EXPECT_EQ(set.getrec(0)->uid, "3");
    EXPECT_EQ(set.getrec(0)->globalUid, 100123u);
    // The type and id lines go into fields of the record and are not kept among its lines. The
    // second name, meadows, is dropped.
    EXPECT_EQ(set.getrec(0)->a.text(), "name=fields\r\nfill.colour=red\r\n");
    EXPECT_EQ(set.getrec(2)->obType, 2);
    EXPECT_GE(set.getrec(1)->globalUid, 100000u);  // given one on load
    // A default that names no style of its type falls back to the first polygon in file order,
    // which is 3 and not 1.
    EXPECT_EQ(set.polystyleID, "3");               // 99 names no polygon style
    EXPECT_EQ(set.linestyleID, "10001");
    EXPECT_EQ(set.pointstyleID, "20000");  // no point style: the default stays
    EXPECT_FALSE(set.changed);             // loading is not a change
    EXPECT_EQ(set.IndexOf(6, "woods"), 1);
    EXPECT_EQ(set.IndexOf(2, "woods"), -1);
    EXPECT_EQ(set.IndexOf(10001), 2);
    // A number is looked up among the global ids as well as the style numbers.
    EXPECT_EQ(set.IndexOf(100123), 0);
}

TEST_F(StyleSet, SplitLinesOfOneNumberMakeTwoRecords) {
    Tstylesetrec set;
    // Only neighbouring lines of one number are gathered into a record. The second run of 5 starts
    // a new one, and a lookup by number finds the first.
    load(set, "[styles]\r\n5.name=a\r\n6.name=b\r\n5.caption=c\r\n");
    ASSERT_EQ(set.getcount(), 3);
    EXPECT_EQ(set.IndexOf(5), 0);
}

// A number part that is no style number is skipped: written back, one beginning with "["
// would read as a section header (the fuzz finding shows that).
TEST_F(StyleSet, LinesWhoseNumberIsNoStyleNumberAreSkipped) {
    Tstylesetrec set;
    // Quotes around a number are taken off, so "8" counts. Text, a minus sign, a missing number
    // and an exponent do not.
    load(set, "[styles]\r\n x[.type=line\r\n\"8\".name=a\r\n-3.name=b\r\n.name=c\r\n1e3.name=d\r\n");
    ASSERT_EQ(set.getcount(), 1);
    EXPECT_EQ(set.getrec(0)->uid, "8");
    // setProperty keeps to the same rule, and such a number makes no new record either.
    set.setProperty("-5.name", "e");
    set.setProperty("1e3.name", "f");
    EXPECT_EQ(set.getcount(), 1);
}

TEST_F(StyleSet, NextFreeNameSharesOneCounter) {
    Tstylesetrec fresh;
    EXPECT_EQ(fresh.NextFreeName(6), "1");
    EXPECT_EQ(fresh.add(6)->uid, "2");
    // The counter has reached 3 through the two polygon numbers, so the first line number is 10000
    // + 3 although the set holds no line.
    EXPECT_EQ(fresh.NextFreeName(2), "10003");

    Tstylesetrec held;
    load(held, "[styles]\r\n1.type=polygon\r\n2.type=polygon\r\n");
    EXPECT_EQ(held.NextFreeName(6), "3");
    // Asking for a number uses it up, even when no style is added with it.
    EXPECT_EQ(held.NextFreeName(6), "4");
}

TEST_F(StyleSet, SetPropertyByNumberAndByRange) {
    Tstylesetrec set;
    load(set, "[styles]\r\n10004.type=line\r\n10005.type=line\r\n10020.type=point\r\n10021.type=line\r\n12.type=polygon\r\n");
    // Covers 10005 to 10020, both ends included. 10020 is a point but its number lies in the line
    // band, so it is changed as well, while 10021 is just outside.
    set.setProperty("line,5,20.line.width", "0.7");
    // A range changes the styles it finds and makes none for the numbers that are free.
    EXPECT_EQ(set.getcount(), 5);
    for (const auto& [number, stored] : {std::pair{10004, ""}, {10005, "line.width=0.7\r\n"},
                                         {10020, "line.width=0.7\r\n"}, {10021, ""}})
        EXPECT_EQ(set.getrec(set.IndexOf(number))->a.text(), stored) << number;

    // No style has this number, so one is appended. Its type, symbol, comes from the band of the
    // number.
    set.setProperty("40012.name", "pin");
    ASSERT_EQ(set.IndexOf(40012), 5);
    EXPECT_EQ(set.getrec(5)->obType, 17);
    EXPECT_EQ(set.getrec(5)->globalUid, 0u);

    // Setting the type changes the field of the record and adds no line to it.
    set.setProperty("12.type", "line");
    EXPECT_EQ(set.getrec(4)->obType, 2);
    EXPECT_EQ(set.getrec(4)->a.count(), 0);
    set.setProperty("40012.name", "");
    EXPECT_EQ(set.getrec(5)->a.count(), 0);
    // A number and a dot without a property name delete the style.
    set.setProperty("12.", "x");
    EXPECT_EQ(set.IndexOf(12), -1);
    EXPECT_TRUE(set.changed);
}

TEST_F(StyleSet, ProjectFormWritesIdsOfSymbolsOnly) {
    Tstylesetrec set;
    // The ids of both styles are in the input, but the project form may write back only that of
    // the symbol.
    load(set, "[styles]\r\n40001.type=symbol\r\n40001.id=0\r\n3.type=polygon\r\n3.id=100500\r\n3.name=x\r\n");
    TStringList lines;
    set.savetolist(lines);
    EXPECT_EQ(lines.text(),
              "[styles]\r\npolygon style=3\r\nline style=10000\r\npoint style=20000\r\ntext style=30000\r\n"
              "40001.type=symbol\r\n40001.id=" + std::to_string(set.getrec(0)->globalUid) +
                  "\r\n3.type=polygon\r\n3.name=x\r\n\r\n");
}

TEST_F(StyleSet, SavingKeepsTheFileOtherSectionsAndReadsBack) {
    const std::string path = file("project.qvp");
    writeFileBytes(path, "[layers]\r\nroads=1\r\n\r\n[styles]\r\n7.type=line\r\n\r\n");
    {
        Tstylesetrec set(path);
        // Number 12 is new, so the file gains a style beside the 7 it had.
        set.setProperty("12.name", "fields");
        EXPECT_TRUE(set.savetofile(path));
        EXPECT_FALSE(set.changed);
    }
    TQVini ini(path, true);
    EXPECT_EQ(ini.readString("layers", "roads", ""), "1");
    Tstylesetrec again(ini);
    ASSERT_EQ(again.getcount(), 2);
    EXPECT_EQ(again.getrec(1)->a.text(), "name=fields\r\n");
}

TEST_F(StyleSet, ReadingASetLeavesItsFileAlone) {
    const std::string path = file("roads.QVstyles");
    // The text has no ids and no default style lines. A set that saved itself on being freed would
    // add them and fail the comparison of bytes.
    const std::string text = "[styles]\r\n7.type=line\r\n7.name=a\r\n\r\n";
    writeFileBytes(path, text);
    {
        Tstylesetrec set(path);
        EXPECT_EQ(set.getcount(), 1);
    }
    EXPECT_EQ(readFileBytes(path), text);
}

TEST_F(StyleSet, AChangedNamedSetSavesItselfWhenFreed) {
    const std::string path = file("roads.QVstyles");
    writeFileBytes(path, "[styles]\r\n7.type=line\r\n\r\n");
    {
        Tstylesetrec set(path);
        // There is no call to save: the destructor writes the set because it is changed and knows
        // its file. The file is therefore read only after the block has ended.
        set.setProperty("7.name", "roads");
    }
    TQVini ini(path, true);
    Tstylesetrec again(ini);
    EXPECT_EQ(again.IndexOf(2, "roads"), 0);
}

TEST_F(StyleSet, ASaveThatDoesNotFitLeavesTheOldFileWithItsStyles) {
    const std::string path = file("roads.QVstyles");
    // Bare line feeds and missing ids make any rewriting of this file show up in the comparison of
    // bytes.
    const std::string text = "[layers]\nroads=1\n[styles]\n7.type=line\n7.name=old\n";
    writeFileBytes(path, text);
    Tstylesetrec set;
    load(set, kSet);
    TreportRecorder recorder;
    {
        // The new text has to be larger than the old by more than 8 bytes for the save to fail, so
        // kSet must not shrink below that.
        const TfileSizeLimit full(text.size() + 8);  // room for the old file, not for the new
        EXPECT_FALSE(set.savetofile(path));
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Styles not saved: " + path);
    EXPECT_EQ(readFileBytes(path), text);
}

TEST_F(StyleSet, AFailedWriteIsReported) {
    TreportRecorder recorder;
    Tstylesetrec set;
    set.add(6);
    EXPECT_FALSE(set.savetofile(file("missing/folder/s.QVstyles")));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].text.find("missing/folder/s.QVstyles"), std::string::npos);
    // The set still counts as changed, since nothing of it has reached a file.
    EXPECT_TRUE(set.changed);
}

}  // namespace

namespace {

TEST_F(StyleSet, AStoreWithoutStylesTakesTheDefaultsButNeverWritesThem) {
    const std::string defaults = (std::filesystem::path(os->basedir()) / "default styles.QVstyles").string();
    const std::string text = "[styles]\r\n5.type=polygon\r\n5.name=grass\r\n\r\n";
    writeFileBytes(defaults, text);
    const std::string project = file("p.qvp");
    writeFileBytes(project, "[layers]\r\nroads=1\r\n\r\n");
    {
        // The project file has no [styles], so the set is filled from the defaults file but keeps
        // the name of the project. Its save on being freed goes to the project.
        Tstylesetrec set(project);
        ASSERT_EQ(set.getcount(), 1);
        EXPECT_EQ(set.fileName(), project);
        set.setProperty("5.name", "meadow");
    }
    EXPECT_EQ(readFileBytes(defaults), text);
    Tstylesetrec saved(project);
    EXPECT_EQ(saved.getname(0), "meadow");

    TStringList lines;
    lines.setText("[layers]\r\nroads=1\r\n");
    TQVini bare(lines);
    // With the second argument true the set stays empty when the ini has no styles, instead of
    // taking the defaults.
    Tstylesetrec empty(bare, true);
    EXPECT_EQ(empty.getcount(), 0);
    Tstylesetrec fallback("");
    EXPECT_EQ(fallback.getcount(), 1);
    EXPECT_EQ(fallback.fileName(), "");
}

// The shipped defaults file, copied into the program folder as an installation does.
TEST_F(StyleSet, TheShippedDefaultsHoldTheFourBasicStyles) {
    const std::string defaults = (std::filesystem::path(os->basedir()) / "default styles.QVstyles").string();
    // Copied as bytes, so the set reads just what is shipped.
    writeFileBytes(defaults, readFileBytes(std::string(plat::testing::dataDir()) + "default styles.QVstyles"));
    Tstylesetrec set("");
    ASSERT_EQ(set.getcount(), 4);
    const struct {
        int type;
        std::string name, number;
    } basics[] = {{6, "default polygon", "1"}, {2, "default line", "10001"},
                  {1, "default point", "20001"}, {20, "default text", "30001"}};
    // The position in the file counts too: polygon, line, point, text.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set.getrec(i)->obType, basics[i].type);
        EXPECT_EQ(set.getrec(i)->uid, basics[i].number);
        EXPECT_EQ(set.getname(i), basics[i].name);
    }
    EXPECT_EQ(set.getPoly(), "default polygon");
    EXPECT_EQ(set.getLine(), "default line");
    EXPECT_EQ(set.getPoint(), "default point");
    EXPECT_EQ(set.getText(), "default text");
}

TEST_F(StyleSet, NamesOfStylesAndDefaults) {
    Tstylesetrec set;
    // An empty set has the default numbers but no records, and the names of the unclassified
    // styles still come out.
    EXPECT_EQ(set.getPoly(), "unclassified polygon");
    EXPECT_EQ(set.polystyleID, "0");
    load(set, "[styles]\r\npolygon style=7\r\nline style=10001\r\n0.type=polygon\r\n7.type=polygon\r\n7.name=fields\r\n"
              "8.type=polygon\r\n10001.type=line\r\n");
    EXPECT_EQ(set.getname(0), "unclassified polygon");
    EXPECT_EQ(set.getname(1), "fields");
    // Style 8 has no name and is not a default number, so its position 2 serves as its name.
    EXPECT_EQ(set.getname(2), "2");
    EXPECT_EQ(set.getPoly(), "fields");
    EXPECT_EQ(set.getLine(), "");
    // No point style was loaded, so the default stays at 20000, which is the unclassified point.
    EXPECT_EQ(set.getPoint(), "unclassified point");
    EXPECT_EQ(set.pointstyleID, "20000");
}

TEST_F(StyleSet, AddingRecordsWithTheSameName) {
    Tstylesetrec set;
    load(set, "[styles]\r\n4.type=polygon\r\n4.name=fields\r\n9.type=polygon\r\n9.name=fields (1)\r\n");
    // Makes a record on the heap and does not number it. The set keeps this very pointer and gives
    // it a uid, so the caller must not delete it.
    const auto named = [&set](int type, const char* name) {
        auto* rec = new Tstylerec(nullptr);
        rec->obType = type;
        rec->a.add(std::string("name=") + name);
        return rec;
    };
    Tstylerec* renamed = set.add(named(6, "fields"), false);
    // "fields" and "fields (1)" are both taken by polygons, so the next free suffix is 2.
    EXPECT_EQ(Tos::ReadS(&renamed->a, "name", ""), "fields (2)");
    EXPECT_EQ(renamed->uid, "1");
    Tstylerec* line = set.add(named(2, "fields"), false);
    // Names need to differ only within a type, so the line keeps its name.
    EXPECT_EQ(Tos::ReadS(&line->a, "name", ""), "fields");
    // With true the new record takes the position and the number of its namesake, so the count
    // does not grow.
    Tstylerec* replacing = set.add(named(6, "fields"), true);
    EXPECT_EQ(set.getrec(0), replacing);
    EXPECT_EQ(replacing->uid, "4");
    EXPECT_EQ(set.getcount(), 4);
    // The number moves with its record and does not stay with the position.
    set.swap(0, 3);
    EXPECT_EQ(set.getrec(3)->uid, "4");
    EXPECT_EQ(set.getrec(3), replacing);
    EXPECT_TRUE(set.changed);
}

TEST_F(StyleSet, AssignCopiesRecordsUnderTheirNumbers) {
    Tstylesetrec source;
    load(source, "[styles]\r\npolygon style=3\r\n3.type=polygon\r\n3.id=100777\r\n3.name=a\r\n"
                 "40001.type=symbol\r\n40001.id=100888\r\n");
    Tstylesetrec copy;
    copy.assign(source);
    ASSERT_EQ(copy.getcount(), 2);
    EXPECT_EQ(copy.polystyleID, "3");
    EXPECT_EQ(copy.getrec(0)->a.text(), "name=a\r\n");
    // Only symbols keep their global id in a copy. The polygon starts without one, under the same
    // style number.
    EXPECT_EQ(copy.getrec(0)->globalUid, 0u);
    EXPECT_EQ(copy.getrec(1)->globalUid, 100888u);
    EXPECT_EQ(copy.getrec(1)->uid, "40001");
    EXPECT_TRUE(copy.changed);
}

TEST_F(StyleSet, RegistryReloadsTheSetsOfAFile) {
    const std::string path = file("roads.QVstyles");
    writeFileBytes(path, "[styles]\r\n7.type=line\r\n\r\n");
    // Sets register themselves with the set manager when they are built on a file, two of them on
    // the same file here.
    Tstylesetrec first(path), second(path);
    EXPECT_EQ(styleman->styleSetMan->list.count(), 2);
    first.setProperty("7.name", "roads");
    EXPECT_TRUE(first.savetofile(path));
    // Reloads the sets of this file, so second now shows the name that first has saved. A reload
    // does not mark it as changed.
    styleman->styleSetMan->Update(path);
    EXPECT_EQ(second.getname(0), "roads");
    EXPECT_FALSE(second.changed);
    {
        Tstylesetrec third(path);
        EXPECT_EQ(styleman->styleSetMan->list.count(), 3);
    }
    // The destructor takes the set off the list again. Otherwise Update could later reach a set
    // that is gone.
    EXPECT_EQ(styleman->styleSetMan->list.count(), 2);
}

}  // namespace
