/*
 * Checks a column list and its columns: what a type sets, how a column is written as definition
 * text and read back, and how lists are stored, edited, copied and merged. Most checks go through
 * the definition text, since the settings section and the text file both hold one such text per
 * column. Reading applies the items from left to right, so a type item resets the default and
 * width read before it. The text leaves out some fields, and the tests pin down which ones are
 * lost on the way.
 */
#include "vector/i_Data_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_date.h"
#include "vector_fixture.h"

namespace {

class ColumnsTest : public VectorTest {};

// The column read back from the definition text of a column.
struct RoundTrip {
    std::string text;
    int type = 0, width = 0;
    std::string Default;
};

// Writes the last column of the list, so a caller adds a column and then calls this. The values
// are copied out because the column belongs to back, which ends with the call.
RoundTrip roundTrip(Tcolumns& columns) {
    const std::string text = columns.columnDef(columns.count() - 1);
    Tcolumns back;
    const Tcolumn& c = *back.Add(text);
    return {text, c.datatype(), c.width, c.Default};
}

}  // namespace

TEST_F(ColumnsTest, TypesSetTheirDefaultAndWidth) {
    struct Case {
        int type;
        const char* Default;
        int width;
    } const cases[] = {
        {1, "", 200}, {2, "0", 80},  {3, "0", 80}, {4, "0", 80},  {5, "", 50},
        {6, "0", 80}, {7, "", 80},   {10, "", 80}, {15, "", 80},  {69, "", 80},
    };
    for (const Case& c : cases) {
        Tcolumn column;
        // Values no type sets, so a settype that left either field alone would show, also where
        // the expected default is empty.
        column.Default = "kept?";
        column.width = 3;
        column.settype(c.type);
        EXPECT_EQ(column.Default, c.Default) << c.type;
        EXPECT_EQ(column.width, c.width) << c.type;
    }
    Tcolumn date, stamp;
    // Types 9 and 11 take their default from the clock and so stand outside the table. For 11 only
    // the ten characters of the date are compared, as the time of day moves on.
    date.settype(9);
    stamp.settype(11);
    EXPECT_EQ(date.Default, dateman->SQLdatestamp());
    EXPECT_EQ(stamp.Default.substr(0, 10), dateman->SQLdatestamp());
    EXPECT_EQ(stamp.width, 110);
}

TEST_F(ColumnsTest, DefinitionTextsWriteOnlyWhatDiffersFromTheDefaults) {
    Tcolumns columns;
    Tcolumn& c = *columns.Add(6);
    c.name = "height";
    // The width of 80 is left out, while the default is written even though the type alone would
    // set it.
    EXPECT_EQ(columns.columnDef(0), "name=height,type=double,default=0");
    c.decplaces = 3;
    c.Default = "1.5";
    c.unitname = "m";
    // A blank would end the item, so the whole item, key included, is put in double quotes.
    c.setDisplayname("Height above sea");
    c.width = 120;
    c.multiline = true;
    // The list is written as a|b| with a bar after each entry, and the closing bar must not read
    // back as a third, empty entry.
    c.pickList.add("a");
    c.pickList.add("b");
    c.dbfwidth = 16;
    c.tag = 7;
    c.readOnly = true;
    EXPECT_EQ(columns.columnDef(0),
              "name=height,type=double,decplaces=3,default=1.5,units=m,\"display=Height above sea\",width=120,"
              "multiline=yes,picklist=a|b|");

    Tcolumns back;
    const Tcolumn& r = *back.Add(columns.columnDef(0));
    EXPECT_EQ(r.name, "height");
    EXPECT_EQ(r.datatype(), 6);
    EXPECT_EQ(r.decplaces, 3);
    EXPECT_EQ(r.Default, "1.5");
    EXPECT_EQ(r.unitname, "m");
    EXPECT_EQ(r.displayname(), "Height above sea");
    EXPECT_EQ(r.width, 120);
    EXPECT_TRUE(r.multiline);
    ASSERT_EQ(r.pickList.count(), 2);
    EXPECT_EQ(r.pickList[0], "a");
    EXPECT_EQ(r.pickList[1], "b");
    EXPECT_EQ(r.dbfwidth, 0);  // neither the dBase width, the tag nor the flags are written
    EXPECT_EQ(r.tag, 0);
    EXPECT_FALSE(r.readOnly);
}

TEST_F(ColumnsTest, WidthsAndTypesReadBackAsTheTableSays) {
    Tcolumns columns;
    // A width of 80 is left out for a text column too, although its type sets 200. Reading
    // "name=new" therefore gives the 10 of a fresh column, not 80.
    columns.Add(1)->width = 80;
    RoundTrip r = roundTrip(columns);
    EXPECT_EQ(r.text, "name=new");
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.width, 10);  // a fresh column's width

    columns.Add(1);  // width 200
    r = roundTrip(columns);
    EXPECT_EQ(r.text, "name=new,width=200");
    EXPECT_EQ(r.width, 200);

    // Several types do not survive the trip: 54 is written as filename and comes back as 69, while
    // cardinal and memo come back as text. Code 8 has no word, so only "type=" is looked for.
    struct Case {
        int type;
        const char* word;
        int readsAs;
    } const cases[] = {
        {54, "filename", 69}, {7, "cardinal", 1}, {69, "filepath", 69}, {16, "memo", 1},
        {11, "datetime", 11}, {10, "time", 10},   {5, "boolean", 5},    {8, "", 1},
    };
    for (const Case& c : cases) {
        columns.Add(c.type);
        r = roundTrip(columns);
        EXPECT_NE(r.text.find(std::string("type=") + c.word), std::string::npos) << r.text;
        EXPECT_EQ(r.type, c.readsAs) << c.type;
    }
}

TEST_F(ColumnsTest, ItemsAreReadInTheirOrderAndTheTypeResetsDefaultAndWidth) {
    Tcolumns columns;
    // The type comes last and wins: 120 becomes 80 and 7 becomes 0. With the type first, as in the
    // next definition, the width of 120 stays.
    const Tcolumn& typeLast = *columns.Add("name=h,width=120,default=7,type=double");
    EXPECT_EQ(typeLast.width, 80);
    EXPECT_EQ(typeLast.Default, "0");
    const Tcolumn& typeFirst = *columns.Add("name=h,type=double,width=120");
    EXPECT_EQ(typeFirst.width, 120);

    // Blanks separate items just as commas do.
    const Tcolumn& blanks = *columns.Add("name=height type=integer");
    EXPECT_EQ(blanks.name, "height");
    EXPECT_EQ(blanks.datatype(), 3);

    // Double quotes around the item keep its blank, and the single quotes around the value are
    // dropped. The unknown key colour is passed over without stopping the items after it.
    const Tcolumn& quoted = *columns.Add("\"name='road name'\",default='',units=km,colour=red,Type=double");
    EXPECT_EQ(quoted.name, "road name");
    EXPECT_EQ(quoted.Default, "");
    EXPECT_EQ(quoted.unitname, "km");
    EXPECT_EQ(quoted.datatype(), 1);  // keys count their case: "Type" is no type item

    const Tcolumn& bad = *columns.Add("type=Double,name=x,width=wide,decplaces=1.6,multiline=T");
    EXPECT_EQ(bad.width, 0);  // not a number
    EXPECT_EQ(bad.decplaces, 2);  // rounded, halves to even
    EXPECT_TRUE(bad.multiline);
    EXPECT_EQ(bad.datatype(), 1);  // type words count their case too
    EXPECT_EQ(columns.count(), 5);
}

TEST_F(ColumnsTest, SettingsSectionKeepsOneLineAColumnInOrder) {
    TQVini ini;
    Tcolumns columns;
    Tcolumn& height = *columns.Add(6);
    height.name = "height";
    // With an empty default, the definition has no default item.
    height.Default.clear();
    columns.Add(1)->name = "road name";
    columns.saveToIni(ini);
    const TStringList* lines = ini.getSection("columns");
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ((*lines)[0], "0=name=height,type=double");
    // The number stays outside the quotes, which enclose the item holding the blank.
    EXPECT_EQ((*lines)[1], "1=\"name=road name\",width=200");

    Tcolumns back;
    // Loading replaces the list: this column must be gone, or the count would be 3.
    back.Add();
    back.loadFromIni(ini);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.getName(1), "road name");

    // The definition starts after the first equals sign of the line, and the name after the next
    // one, so a further sign belongs to the name: a=b.
    ini.getSection("columns")->set(0, "7=name=a=b,type=integer");  // the number is not read
    back.loadFromIni(ini);
    EXPECT_EQ(back.getName(0), "a=b");

    // Saving an empty list removes the section left by the earlier save, and loading without a
    // section empties the list.
    Tcolumns none;
    none.saveToIni(ini);
    EXPECT_FALSE(ini.sectionExists("columns"));
    back.loadFromIni(ini);
    EXPECT_EQ(back.count(), 0);
}

TEST_F(ColumnsTest, TextFilesHoldOneDefinitionALineAndLoadingAppends) {
    Tcolumns columns;
    columns.Add(3)->name = "count";
    columns.Add(5)->name = "flag";
    const std::string file = path("columns.txt");
    ASSERT_TRUE(columns.SaveToTxt(file));
    EXPECT_EQ(readFileBytes(file), "name=count,type=integer,default=0\r\nname=flag,type=boolean,width=50\r\n");
    Tcolumns back;
    // Unlike the settings section, a text file adds to the list, so this column stays in front. A
    // file that cannot be read leaves the list as it was.
    back.Add()->name = "first";
    ASSERT_TRUE(back.LoadFromTxt(file));
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(back.getName(0), "first");
    EXPECT_EQ(back.getitem(2)->datatype(), 5);
    EXPECT_FALSE(back.LoadFromTxt(path("missing.txt")));
    EXPECT_EQ(back.count(), 3);
}

TEST_F(ColumnsTest, ListOperationsAndTheirEvents) {
    Tcolumns columns;
    std::vector<std::string> events;
    // The handlers note the positions while the event runs, since the next operation overwrites
    // changedcolumn.
    columns.onInsert = [&](TObject*) { events.push_back("insert " + std::to_string(columns.changedcolumn)); };
    columns.onDelete = [&](TObject*) { events.push_back("delete " + std::to_string(columns.changedcolumn)); };
    columns.onSwap = [&](TObject*) {
        events.push_back("swap " + std::to_string(columns.changedcolumn) + " " + std::to_string(columns.swapcolumn));
    };
    columns.Add(3)->name = "Height";
    columns.Insert(0, 1)->name = "name";
    // Found whatever the case, so no column is added, no event fires and the type 6 is not
    // applied.
    EXPECT_EQ(columns.findOrAdd("height", 6), columns.getitem(1));
    columns.findOrAdd("depth", 6);
    columns.Add("name=silent");
    columns.setcount(5);
    EXPECT_EQ(columns.getitem(4)->width, 10);  // setcount makes fresh columns, not typed ones
    EXPECT_EQ(columns.getitem(4)->owner(), &columns);
    columns.Swap(0, 2);
    columns.Delete(4);
    // The two adds and findOrAdd for depth give the inserts. Adding from a text and setcount fire
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"insert 0", "insert 0", "insert 2", "swap 0 2", "delete 4"}));
    // After the swap and the delete the order is depth, Height, name, silent.
    EXPECT_EQ(columns.indexOf("HEIGHT"), 1);
    EXPECT_EQ(columns.indexOf("none"), -1);
    EXPECT_EQ(columns.indexOf(columns.getitem(3)), 3);
    EXPECT_EQ(columns.getName(0), "depth");
    EXPECT_EQ(columns.getName(2), "name");
}

TEST_F(ColumnsTest, AssignCopiesColumnByColumnAndMergeAddsMissingNames) {
    Tcolumns source;
    Tcolumn& s = *source.Add(6);
    s.name = "Height";
    s.Default = "2.5";
    s.dbfwidth = 16;
    s.isIndexed = true;
    s.pickList.add("x");
    source.Add(3)->name = "count";

    Tcolumns copy;
    int inserts = 0;
    copy.onInsert = [&](TObject*) { ++inserts; };
    copy.Add(1);
    // Forgets the event of the Add above, so that only those of assign are counted.
    inserts = 0;
    copy.assign(source);
    // The list grows from one column to two, and only that growth fires the event.
    EXPECT_EQ(inserts, 1);
    ASSERT_EQ(copy.count(), 2);
    const Tcolumn& c = *copy.getitem(0);
    EXPECT_EQ(c.name, "Height");
    EXPECT_EQ(c.Default, "2.5");
    // Like the definition text, assign leaves the dBase width and the flags behind.
    EXPECT_EQ(c.dbfwidth, 0);
    EXPECT_FALSE(c.isIndexed);
    EXPECT_EQ(c.pickList.count(), 1);
    EXPECT_TRUE(copy.sameNames(source));

    Tcolumns lower;
    lower.Add(6)->name = "height";
    lower.Add(3)->name = "count";
    // sameNames heeds case where Merge does not: height and Height differ here but count as one
    // column there.
    EXPECT_FALSE(lower.sameNames(source));
    inserts = 0;
    lower.onInsert = [&](TObject*) { ++inserts; };
    lower.Merge(source);  // names differ in case only: nothing to add
    EXPECT_EQ(lower.count(), 2);
    source.Add(5)->name = "flag";
    lower.Merge(source);
    ASSERT_EQ(lower.count(), 3);
    EXPECT_EQ(lower.getitem(2)->datatype(), 5);
    EXPECT_EQ(inserts, 1);
}

TEST_F(ColumnsTest, ClearKeepsTagAndFlags) {
    Tcolumn c;
    c.settype(6);
    c.name = "x";
    c.setDisplayname("X");
    c.tag = 4;
    c.isLink = true;
    c.pickList.add("a");
    // Fields return to those of a fresh column, so the width is 10 and not the 200 that settype(1)
    // would give.
    c.clear();
    EXPECT_EQ(c.name, "new");
    EXPECT_EQ(c.displayname(), "new");
    EXPECT_EQ(c.datatype(), 1);
    EXPECT_EQ(c.width, 10);
    EXPECT_EQ(c.Default, "");
    EXPECT_TRUE(c.pickList.empty());
    EXPECT_EQ(c.tag, 4);
    EXPECT_TRUE(c.isLink);
}
