// The table front's binding: how a source name finds its back end, the table choice, the
// counts and the change flag, over real files of every local kind.
#include <gtest/gtest.h>

#include "database/i_sqlite_read.h"
#include "sql_core_fixture.h"
#include "vector/i_Dra_layer.h"

// Goes through the kinds of file with the same small table of five columns and three rows, so that
// only the format number, the table count and a drawing's extra columns differ.
TEST_F(SqlCoreTest, EachLocalKindBindsAndCountsItsTable) {
    struct Case {
        const char* extension;
        int format;
        const char* table;  // chosen after binding; empty for the kinds of one table
        // Stays 0 for the kinds of one table, so a count above 0 tells that settable is needed
        // before any column can be read.
        int tableCount;
    };
    for (const Case& c : {Case{"dra", 1, "", 0}, Case{"csv", 27, "", 0}, Case{"dbf", 15, "", 0},
                          Case{"db", 143, "people", 1}, Case{"xlsx", 162, "people", 1}}) {
        SCOPED_TRACE(c.extension);
        TsqlCore front;
        front.setname(smallFile(c.extension));
        EXPECT_TRUE(front.valid());
        EXPECT_EQ(front.format(), c.format);
        EXPECT_EQ(front.getTableCount(), c.tableCount);
        if (*c.table) {
            EXPECT_EQ(front.cols(), 0) << "no table chosen yet";
            front.settable(c.table);
        }
        // A drawing, format 1, puts three object columns before the five of the table, which makes
        // eight.
        const int objectColumns = c.format == 1 ? 3 : 0;
        EXPECT_EQ(front.cols(), 5 + objectColumns);
        EXPECT_EQ(front.rows(), 3);
        EXPECT_EQ(front.fields().count(), 5 + objectColumns);
    }
}

TEST_F(SqlCoreTest, NamesAreClassifiedByExtensionThenByHeader) {
    const std::string db = smallFile("db");
    struct Case {
        const char* name;
        // Decides the outcome for the extension zzz, which says nothing by itself: the copy of a
        // SQLite file binds and the copy of a csv file does not.
        bool sqlite;  // written as a SQLite file, else as plain text
        bool bound;
    };
    for (const Case& c : {Case{"links.qvl", true, true}, Case{"Store.QVdata", true, true},
                          Case{"table.zzz", true, true}, Case{"notes.zzz", false, false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        std::filesystem::copy_file(c.sqlite ? db : smallFile("csv"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        TsqlCore front;
        front.setname(path);
        EXPECT_EQ(front.valid(), c.bound);
        EXPECT_EQ(front.getTableCount(), c.bound ? 1 : 0);
        if (c.bound) {
            EXPECT_EQ(front.format(), 143);
        }
        // Also called on the unbound front, where it must do no harm and leave the row count at 0.
        front.settable("people");
        EXPECT_EQ(front.rows(), c.bound ? 3 : 0);
        // The name is kept even when nothing could be bound to it, so only valid() tells whether
        // there is a source.
        EXPECT_EQ(front.database(), path);
    }
}

TEST_F(SqlCoreTest, AMissingFileLeavesTheFrontUnbound) {
    TsqlCore front;
    // Binds a good file first, to show that the missing one drops this binding and does not leave
    // the old table readable.
    front.setname(smallFile("db"));
    front.settable("people");
    front.setname(file("gone.db"));
    EXPECT_FALSE(front.valid());
    EXPECT_EQ(front.getTableCount(), 0);
    EXPECT_EQ(front.fields().count(), 0);
    EXPECT_EQ(front.rows(), 0);
    EXPECT_EQ(front.cols(), 0);
    // -1 is the type given for a column that does not exist.
    EXPECT_EQ(front.getFieldType(0), -1);
    EXPECT_EQ(front.getLR(), nullptr);
    EXPECT_FALSE(front.getChanged());
}

TEST_F(SqlCoreTest, AnUnknownSqliteTableLeavesNoCurrentTable) {
    TsqlCore front;
    front.setname(smallFile("db"));
    front.settable("people");
    ASSERT_EQ(front.rows(), 3);
    front.settable("nobody");
    // table() repeats the name asked for even though no such table exists. The empty field list
    // and the null cursor are what show that the choice failed.
    EXPECT_EQ(front.table(), "nobody");
    EXPECT_EQ(front.fields().count(), 0);
    EXPECT_EQ(front.rows(), 0);
    EXPECT_EQ(front.cols(), 0);
    EXPECT_EQ(front.getLR(), nullptr);
}

TEST_F(SqlCoreTest, SettingTheSameCsvNameAgainWritesPendingChangesFirst) {
    const std::string csv = smallFile("csv");
    TsqlCore front;
    front.setname(csv);
    // The arguments are column, row and value, both counted from 0: this changes the name in the
    // first record. The edit goes through the cursor into the front's working copy, and setchanged
    // marks that copy as needing to be written back.
    front.getLR()->setstr(1, 0, "Ann");
    front.setchanged(true);
    // The file itself is still untouched here, so the text found later must come from the second
    // setname.
    ASSERT_EQ(readFileBytes(csv).find("Ann,"), std::string::npos);
    // The pending edit has to reach the file before it is read anew, or Ann would be lost.
    front.setname(csv);
    EXPECT_NE(readFileBytes(csv).find("1,Ann,2.5"), std::string::npos) << readFileBytes(csv);
    EXPECT_FALSE(front.getChanged());
    EXPECT_EQ(front.getLR()->getstr(1, 0), "Ann");
}

// Choosing another source keeps the edits of the one before: its copy writes itself back.
TEST_F(SqlCoreTest, SettingAnotherNameWritesThePendingChangesOfTheOldFile) {
    for (const char* extension : {"csv", "dbf"}) {
        SCOPED_TRACE(extension);
        const std::string path = smallFile(extension), other = smallFile("db");
        {
            TsqlCore front;
            front.setname(path);
            front.getLR()->setstr(1, 0, "Ann");
            front.setchanged(true);
            front.setname(other);
        }
        // A new front reads from disk, so the edit is seen only if it was written to the file.
        TsqlCore again;
        again.setname(path);
        EXPECT_EQ(again.getLR()->getstr(1, 0), "Ann");
    }
}

TEST_F(SqlCoreTest, UpdateOriginalWritesTheCopyBackAndClearsTheFlag) {
    for (const char* extension : {"csv", "dbf"}) {
        SCOPED_TRACE(extension);
        const std::string path = smallFile(extension);
        {
            // This front ends with the block, before another one opens the file to look for the
            // edit.
            TsqlCore front;
            front.setname(path);
            front.getLR()->setstr(1, 2, "Zed");
            front.setchanged(true);
            EXPECT_TRUE(front.getChanged());
            EXPECT_TRUE(front.updateoriginal());
            EXPECT_FALSE(front.getChanged());
        }
        TsqlCore again;
        again.setname(path);
        EXPECT_EQ(again.getLR()->getstr(1, 2), "Zed");
    }
}

TEST_F(SqlCoreTest, ACopyThatCannotBeWrittenKeepsItsChangedFlag) {
    const std::string csv = smallFile("csv");
    TsqlCore front;
    front.setname(csv);
    // No cell is edited: the flag alone makes updateoriginal try to write.
    front.setchanged(true);
    std::filesystem::remove(csv);
    std::filesystem::create_directory(csv);  // a folder where the file was: the rename fails
    TreportRecorder recorder;
    EXPECT_FALSE(front.updateoriginal());
    // The flag survives the failure, so the edits still count as pending and can be written later.
    EXPECT_TRUE(front.getChanged());
    front.setchanged(false);  // nothing left to write when the front goes
}

TEST_F(SqlCoreTest, ABorrowedCursorIsBoundAndOutlivesTheFront) {
    TliteDB db;
    db.setfile(smallFile("db"));
    TliteRead cursor(&db, "people");
    {
        // The front works on the caller's cursor and adds a filter; it makes no connection of its
        // own.
        TsqlCore front(&cursor, "price > 0");
        EXPECT_TRUE(front.valid());
        EXPECT_EQ(front.format(), 143);
        EXPECT_EQ(front.table(), "people");
        EXPECT_EQ(front.database(), db.database());
        EXPECT_EQ(front.sqliteDB(), &db);
        EXPECT_EQ(front.getLR(), &cursor);
        // The filter price > 0 lets two of the three rows through.
        EXPECT_EQ(front.rows(), 2);
        EXPECT_EQ(front.cols(), 5);
        EXPECT_EQ(front.fields().commaText(), "ID,name,price,day,ok");
    }
    // The front has ended by now, and its end must leave the borrowed cursor open on its table.
    EXPECT_EQ(cursor.getstr(1, 0), "Anna's");
    db.setfile("");
}

TEST_F(SqlCoreTest, TheChangedFlagOfADrawingIsTheLayers) {
    TgobArray layer;
    smallTable::fillLayer(layer);
    // Starts from a known state, whatever filling the layer did to the flag.
    layer.setChanged(false);
    TsqlCore front(&layer);
    EXPECT_EQ(front.format(), 1);
    EXPECT_EQ(front.rows(), 3);
    EXPECT_FALSE(front.getChanged());
    // The front passes the flag on to the layer, so code that holds only the layer sees the change
    // too. updateoriginal clears it there in the same way.
    front.setchanged(true);
    EXPECT_TRUE(layer.changed());
    front.updateoriginal();
    EXPECT_FALSE(layer.changed());
}

TEST_F(SqlCoreTest, AnOdbcConnectionTextListsItsTablesAndKey) {
    const std::string db = smallFile("db");
    TsqlCore front;
    // Binds by connection text instead of a file name. The same SQLite file then has format 144,
    // not the 143 it has when opened directly.
    front.setAdoStr(smallTable::odbcText(db));
    EXPECT_TRUE(front.valid());
    EXPECT_EQ(front.format(), 144);
    EXPECT_TRUE(front.getconnected());
    EXPECT_EQ(front.ADOconnectionString(), smallTable::odbcText(db));
    EXPECT_EQ(front.tables().commaText(), "people");
    ASSERT_NE(front.getAdo(), nullptr);
    front.settable("people");
    EXPECT_EQ(front.rows(), 3);
    EXPECT_EQ(front.cols(), 5);
    // There is no SQLite cursor behind this kind, so callers must check getLR before using it.
    // getAdo gives the connection instead.
    EXPECT_EQ(front.getLR(), nullptr);
    EXPECT_FALSE(front.getChanged());
}

TEST_F(SqlCoreTest, AnUnboundFrontGivesEmptyResults) {
    TsqlCore front;
    front.settable("people");
    front.refresh();
    // Has no effect without a source: getChanged still gives false below.
    front.setchanged(true);
    EXPECT_FALSE(front.valid());
    EXPECT_EQ(front.format(), 0);
    EXPECT_EQ(front.getTableCount(), 0);
    EXPECT_EQ(front.rows(), 0);
    EXPECT_EQ(front.cols(), 0);
    EXPECT_EQ(front.getFieldType(0), -1);
    EXPECT_EQ(front.getGenericFieldType(0), TsqlBase::genericType(-1));
    EXPECT_TRUE(front.getTypes().none());
    EXPECT_FALSE(front.getChanged());
    // Having nothing to write counts as success; false is kept for a write that failed.
    EXPECT_TRUE(front.updateoriginal());
    EXPECT_EQ(front.getLR(), nullptr);
    EXPECT_EQ(front.getAdo(), nullptr);
    EXPECT_EQ(front.getaccform(), nullptr);
    EXPECT_EQ(front.sqliteDB(), nullptr);
    // True even with no source, so getconnected cannot stand in for valid().
    EXPECT_TRUE(front.getconnected());
    EXPECT_EQ(front.getPrimaryKey(), "");
    EXPECT_FALSE(front.IsIndexed(0));
    front.setLr(nullptr);
    EXPECT_FALSE(front.valid());
    // The cast selects the constructor that takes a drawing. A null layer gives an unbound front.
    EXPECT_FALSE(TsqlCore(static_cast<TgobArray*>(nullptr)).valid());
}
