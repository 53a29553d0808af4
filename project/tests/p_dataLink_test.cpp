// The data link over real tables of every local kind: its definition, positioning through
// the row index, rows added for missing values, edits written back as typed, and the
// attribute export.
#include "project/p_dataLink.h"

#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "project/p_project.h"
#include "project/tests/data_link_fixture.h"
#include "platform/testing/checker_run.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

// The argument given to source, which makes the table of that kind. Tests loop over these so that
// one set of expectations holds for them all; linked drawings have a test of their own.
const char* const kinds[] = {"csv", "dbf", "db", "xlsx", "ado"};

}  // namespace

// The objects are not in table order and "a1" differs in case from the table's "A1", so neither
// row order nor exact spelling can be what finds the row.
TEST_F(DataLinkTest, EveryKindPositionsEachObjectOnItsRow) {
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        TgobArray layer;
        addPoints(layer, {"C3", "a1", "B2"});
        TdataLink link(&layer);
        link.setdef(linkDef(source(kind)));
        ASSERT_TRUE(link.valid);
        // Object 0 comes again at the end, to show that the link can go back to a row it has left.
        for (const auto& [object, name] : {std::pair{0, "Cove"}, std::pair{1, "Ayr"}, std::pair{2, "Bude"}, std::pair{0, "Cove"}}) {
            ASSERT_TRUE(link.getRow(layer.getItem(object)));
            EXPECT_EQ(link.getValue(places::nameCol), name);
            EXPECT_FALSE(link.validRecord);
        }
        // Still three rows: a lookup that missed would have added one.
        EXPECT_EQ(link.sc->rows(), 3);
    }
}

// The three values hold characters special to SQL text, format strings and escapes. They must come
// back unchanged whichever way a kind writes its updates.
TEST_F(DataLinkTest, WritesStoreQuotesPercentsAndBackslashesAsTypedInEveryKind) {
    const std::vector<std::string> typed = {"O'Brien", "100%", "a\\b"};
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        const std::string def = linkDef(source(kind));
        {
            // Declared before the link so that it outlives it and also catches reports made while
            // the link is destroyed.
            const TreportRecorder recorder;
            TgobArray layer;
            addPoints(layer, {"A1", "B2", "C3"});
            TdataLink link(&layer);
            link.setdef(def);
            for (int i = 0; i < 3; ++i) {
                // From the second pass on, this move also writes the value set in the pass before.
                ASSERT_TRUE(link.getRow(layer.getItem(i)));
                ASSERT_TRUE(link.setValue(places::nameCol, typed[static_cast<std::size_t>(i)]));
            }
            // No further getRow follows the last edit, so ClearLast has to write it; pendingCol at
            // -1 means nothing is waiting.
            link.ClearLast();
            EXPECT_EQ(link.pendingCol, -1);
            // The message is evaluated only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(recorder.reports.empty()) << texts(recorder).front();
        }
        // Read after the block closes, when the link has gone and let go of the file.
        EXPECT_EQ(column(def, places::nameCol), typed);
    }
}

// Follows one added row through its life: created by getRow with its link value filled in, edited,
// left, and found again as an ordinary row.
TEST_F(DataLinkTest, AValueMissingFromTheTableGetsARowOfItsOwn) {
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        const std::string def = linkDef(source(kind));
        {
            TgobArray layer;
            addPoints(layer, {"D4", "A1"});
            TdataLink link(&layer);
            link.setdef(def);
            ASSERT_TRUE(link.getRow(layer.getItem(0)));
            // validRecord marks a row that getRow has just added, not one that it found.
            EXPECT_TRUE(link.validRecord);
            EXPECT_EQ(link.getValue(places::codeCol), "D4");
            ASSERT_TRUE(link.setValue(places::nameCol, "Dent"));
            // Leaving D4 writes "Dent". Without that the later return to D4 could not find the
            // name in the table.
            ASSERT_TRUE(link.getRow(layer.getItem(1)));
            EXPECT_FALSE(link.validRecord);
            EXPECT_EQ(link.getValue(places::nameCol), "Ayr");
            ASSERT_TRUE(link.getRow(layer.getItem(0)));
            EXPECT_FALSE(link.validRecord) << "found the second time";
            EXPECT_EQ(link.getValue(places::nameCol), "Dent");
        }
        // D4 stands once and last: the second visit did not add another row.
        EXPECT_EQ(column(def, places::codeCol), (std::vector<std::string>{"A1", "B2", "C3", "D4"}));
    }
}

// An empty link value is not treated as a missing one: no row is added for it, although D4 in the
// test above gets one.
TEST_F(DataLinkTest, AnEmptyLinkValueReachesNoRowAndForgetsTheCurrentObject) {
    TgobArray layer;
    addPoints(layer, {"A1", ""});
    TdataLink link(&layer);
    link.setdef(linkDef(source("db")));
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    EXPECT_FALSE(link.getRow(layer.getItem(1)));
    // Forgetting A1 matters because an edit made now would otherwise land in the row of the
    // previous object.
    EXPECT_EQ(link.lastG, nullptr);
    EXPECT_FALSE(link.setValue(places::nameCol, "lost"));
    EXPECT_EQ(link.sc->rows(), 3);
}

// One value can be pending at a time. A second edit of the same column replaces it, so "Bu" is
// never stored, while an edit of another column first writes what is held.
TEST_F(DataLinkTest, EditingAnotherColumnWritesThePendingValueAtOnce) {
    const std::string def = linkDef(source("db"));
    TgobArray layer;
    addPoints(layer, {"B2"});
    TdataLink link(&layer);
    link.setdef(def);
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    ASSERT_TRUE(link.setValue(places::nameCol, "Bu"));
    ASSERT_TRUE(link.setValue(places::nameCol, "Budleigh"));
    // column reads the table through the definition rather than through the link, so it shows what
    // is stored and not what is pending.
    EXPECT_EQ(column(def, places::nameCol)[1], "Bude") << "held while the pause runs";
    ASSERT_TRUE(link.setValue(places::peopleCol, "21"));
    EXPECT_EQ(column(def, places::nameCol)[1], "Budleigh");
    EXPECT_EQ(link.pendingCol, places::peopleCol);
    EXPECT_EQ(link.pendingValue, "21");
    // The table's columns run from 0 to 2, so 3 is the first index past the end. Both bad indexes
    // are refused by the return value.
    EXPECT_FALSE(link.setValue(3, "x")) << "no such column";
    EXPECT_FALSE(link.setValue(-1, "x"));
}

// Nothing here calls commitChange or ClearLast or runs the timer, so the link's destructor must do
// the writing. The link is declared after the layer and so is destroyed while the layer still
// exists.
TEST_F(DataLinkTest, ThePendingValueIsWrittenWhenTheLinkGoes) {
    const std::string def = linkDef(source("csv"));
    {
        TgobArray layer;
        addPoints(layer, {"C3"});
        TdataLink link(&layer);
        link.setdef(def);
        ASSERT_TRUE(link.getRow(layer.getItem(0)));
        ASSERT_TRUE(link.setValue(places::peopleCol, "33"));
    }
    // Compared as a whole file, to show that 30 became 33 and that the header, the other rows and
    // the line ends kept their form.
    EXPECT_EQ(os->ReadTextFile(path("places.csv")), "code,name,people\r\nA1,Ayr,10\r\nB2,Bude,20\r\nC3,Cove,33\r\n");
}

// A drawing serves as the table here: its objects are the rows. The edit goes into the linked
// drawing's cells and reaches the file when the link goes, which is why the file is read back
// after the block.
TEST_F(DataLinkTest, ALinkedDrawingIsEditedInItsCellsAndWrittenBackWhenTheLinkGoes) {
    {
        TgobArray table;
        table.addColumn("code", "", 1);
        table.addColumn("name", "", 1);
        for (const places::TlinkRow& row : places::rows()) {
            // The people figure becomes the x coordinate, so the points lie apart.
            Tgob& g = *table.getItem(table.addPoint(row.people, 0));
            g.setcol(0, row.code);
            g.setcol(1, row.name);
        }
        ASSERT_TRUE(saveDra(table, path("places.dra")));
    }
    constexpr int nameCol = 4;  // after the object's type, style number and caption
    {
        TgobArray layer;
        addPoints(layer, {"C3", "A1"});
        TdataLink link(&layer);
        link.setdef(linkDef("file=" + path("places.dra")));
        ASSERT_TRUE(link.getRow(layer.getItem(0)));
        EXPECT_EQ(link.getValue(nameCol), "Cove");
        ASSERT_TRUE(link.setValue(nameCol, "Cove's"));
        ASSERT_TRUE(link.getRow(layer.getItem(1)));
        EXPECT_EQ(link.getValue(nameCol), "Ayr");
    }
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("places.dra")));
    ASSERT_EQ(back.getcount(), 3);
    // The link's column 4 is the drawing's own column 1, as the three leading columns exist only
    // in the link's view. C3 was saved third, so it is object 2.
    EXPECT_EQ(back.getItem(2)->getcol(1), "Cove's");
}

// The write is made to fail by taking the table away between the edit and the commit.
TEST_F(DataLinkTest, AFailedWriteReportsItsColumnConditionAndValue) {
    const std::string def = linkDef(source("db"));
    TgobArray layer;
    addPoints(layer, {"A1"});
    TdataLink link(&layer);
    link.setdef(def);
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    ASSERT_TRUE(link.setValue(places::nameCol, "Ayr's"));
    std::string output;
    // Renamed by a separate program, so the link still holds its position and its pending value
    // for a table that no longer exists.
    ASSERT_TRUE(plat::testing::runChecker("sqlite3", {path("places.db"), "ALTER TABLE places RENAME TO gone"}, output))
        << output;
    // Started after the rename, so it counts the reports of the commit alone.
    const TreportRecorder recorder;
    link.commitChange();
    // The SQLite floor reports its own failure first.
    ASSERT_EQ(texts(recorder).size(), 2u);
    // The parts are separated by carriage returns and end with the column, the condition that
    // picked the row and the value. The apostrophe appears as typed, not doubled as SQL would
    // need.
    EXPECT_EQ(recorder.reports.back().text, "Tdatalink commitChange:\r1\r3\rname\r`code` = 'A1'\rAyr's");
    // The failed value is dropped, so it is not tried again on a later move or when the link goes.
    EXPECT_EQ(link.pendingCol, -1);
}

// Field names match in any case and take the table's spelling, so "CODE" becomes "code". An
// unknown or empty external field falls back to the first column, and an unknown internal one,
// such as "population", to the caption. Neither makes the definition invalid.
TEST_F(DataLinkTest, TheDefinitionFindsItsFieldsOrFallsBack) {
    const std::string file = source("db");
    struct Case {
        const char* ext;
        const char* internal;
        const char* extField;
        const char* intField;
    };
    for (const Case& c : {Case{"CODE", "caption", "code", "caption"}, Case{"nothing", "caption", "code", "caption"},
                          Case{"", "z", "code", "z"}, Case{"name", "population", "name", "caption"},
                          Case{"people", "style number", "people", "style number"}}) {
        SCOPED_TRACE(std::string(c.ext) + " / " + c.internal);
        TgobArray layer;
        TdataLink link(&layer);
        link.setdef(linkDef(file, c.ext, c.internal));
        EXPECT_TRUE(link.valid);
        EXPECT_EQ(link.extLinkField, c.extField);
        EXPECT_EQ(link.intLinkField, c.intField);
    }
}

// The same link takes the four bad definitions in turn and then a good one, so a failure must
// leave nothing behind that spoils the next setdef. The last bad one names no file.
TEST_F(DataLinkTest, AMissingFileOrTableLeavesTheDefinitionInvalid) {
    const std::string file = source("db");
    TgobArray layer;
    TdataLink link(&layer);
    for (const std::string& def : {"file=" + path("gone.db") + ",table=places", "file=" + path("places.db") + ",table=other",
                                   "file=" + path("places.csv"), std::string("ext field=code")}) {
        SCOPED_TRACE(def);
        link.setdef(def);
        EXPECT_FALSE(link.valid);
    }
    link.setdef(file);
    EXPECT_TRUE(link.valid);
}

// The path token stands for the folder of the current project's file, so a definition can be moved
// along with its project.
TEST_F(DataLinkTest, TheDefinitionIsWrittenWithPathTokensAndReadBack) {
    Tproject owner;
    owner.fname = path("maps/town.geo");
    // The global project pointer is put back when the test ends, before owner is destroyed.
    const TscopedValue<Tproject*> current(project, &owner);
    // The comma in the folder name would end the file entry early, so the definition has to quote
    // the path, both when read and when written.
    std::filesystem::create_directories(path("maps/data, old"));
    ASSERT_TRUE(places::writeSqlite(path("maps/data, old/places.db")));
    TgobArray layer;
    TdataLink link(&layer);
    link.setdef("file=\"<root>data, old/places.db\",table=places,ext field=name,int field=caption,access form=Town form");
    ASSERT_TRUE(link.valid);
    // With the project at maps/town.geo, <root> becomes the maps folder, its closing separator
    // included.
    EXPECT_EQ(link.sc->database(), path("maps/data, old/places.db"));
    const std::string def = link.getdef();
    EXPECT_EQ(def, "file=\"<root>data, old/places.db\",table=places,ext field=name,int field=caption,access form=Town form");
    TdataLink again(&layer);
    again.setdef(def);
    EXPECT_TRUE(again.valid);
    EXPECT_EQ(again.getdef(), def);
}

// With no column to link on, this constructor makes one and fills it with 1, 2, 3, counting from
// one, so object 2 has the link value "3".
TEST_F(DataLinkTest, ALayerWithoutColumnsIsNumberedInANewLinkIdColumn) {
    TgobArray layer;
    addPoints(layer, {"A1", "B2", "C3"});
    TdataLink link(path("places.csv"), &layer);
    ASSERT_NE(layer.columns(), nullptr);
    ASSERT_EQ(layer.columns()->count(), 1);
    EXPECT_EQ(layer.columns()->getName(0), "link id");
    EXPECT_EQ(link.intLinkField, "link id");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layer.getItem(i)->getcol(0), std::to_string(i + 1));
    EXPECT_EQ(link.getID(*layer.getItem(2)), "3");
}

TEST_F(DataLinkTest, LinkValuesComeFromTheObjectOrItsColumns) {
    TgobArray layer;
    layer.getColumns().Add(1)->name = "district";
    layer.getColumns().Add(1)->name = "ward";
    Tgob& g = *layer.getItem(layer.addPoint(1, 2));
    g.setCaption("Ayr");
    g.styleNumber = 20005;
    g.setId("id-7");
    g.setZ(12.5);
    g.setcol(0, "North");
    g.setcol(1, "W3");
    TdataLink link(&layer);
    for (const auto& [field, value] : {std::pair{"caption", "Ayr"}, std::pair{"style number", "20005"}, std::pair{"qv_id", "id-7"},
                                       std::pair{"z", "12.5"}, std::pair{"object type", "point"}, std::pair{"WARD", "W3"}}) {
        // Set directly, without setdef, so getID has to resolve the name by itself. "WARD" reaches
        // the column ward, so case does not matter here either.
        link.intLinkField = field;
        EXPECT_EQ(link.getID(g), value) << field;
    }
    // A name that matches nothing falls back to the layer's first column, and getID stores that
    // choice in the link although it looks like a plain read.
    link.intLinkField = "gone";
    EXPECT_EQ(link.getID(g), "North");
    EXPECT_EQ(link.intLinkField, "district") << "switched for good";
}

TEST_F(DataLinkTest, AWorkbookDateIsReadAsAYearMonthDay) {
    // Workbooks hold dates as day numbers. Day 1 is 1899-12-31 and day 45000 is 2023-03-15, so the
    // link must turn the number into text.
    ASSERT_TRUE(places::writeWorkbook(path("places.xlsx"), {45000, 45001, 1}));
    TgobArray layer;
    addPoints(layer, {"A1", "C3"});
    TdataLink link(&layer);
    link.setdef(linkDef("file=" + path("places.xlsx") + ",table=places"));
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    // Column 3 is the date column, after code, name and people.
    EXPECT_EQ(link.getValue(3), "2023-03-15");
    ASSERT_TRUE(link.getRow(layer.getItem(1)));
    EXPECT_EQ(link.getValue(3), "1899-12-31");
}

// The search goes through the objects, not the table's rows, and returns an object index. "Bude"
// belongs to objects 2 and 4, and the lower one wins; the empty and the unmatched object before it
// are passed over.
TEST_F(DataLinkTest, FindFromDataValueGivesTheFirstObjectWhoseRowHoldsTheValue) {
    TgobArray layer;
    addPoints(layer, {"", "Z9", "B2", "C3", "B2"});
    TdataLink link(&layer);
    link.setdef(linkDef(source("db")));
    // Without this, looking up Z9 would add a row to the table during a mere search.
    link.allownew = false;
    EXPECT_EQ(link.FindFromDataValue("name", "Bude"), 2);
    EXPECT_EQ(link.FindFromDataValue("NAME", "Cove"), 3);
    // The column name may differ in case, as "NAME" shows, but the value may not.
    EXPECT_EQ(link.FindFromDataValue("name", "cove"), -1) << "values compare exactly";
    EXPECT_EQ(link.FindFromDataValue("county", "Bude"), -1);
    // The searches moved the link about; it must still position normally afterwards.
    ASSERT_TRUE(link.getRow(layer.getItem(3)));
    EXPECT_EQ(link.getValue(places::nameCol), "Cove");
}
