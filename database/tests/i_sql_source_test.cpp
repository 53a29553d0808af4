// The source classes behind the table front: each kind's capabilities agree with what the
// front's operations do on it, and a real cell reaches the front as the number its text
// stood for.
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/i_sql_source.h"
#include "database/i_sql_source_drawing.h"
#include "database/i_sqlite_read.h"
#include "database/tests/sql_core_fixture.h"
#include "foundation/i_base_os.h"

TEST_F(SqlCoreTest, EachKindsCapabilitiesAgreeWithItsOperations) {
    for (const char* extension : {"db", "csv", "dbf", "xlsx"}) {
        SCOPED_TRACE(extension);
        const std::string path = smallFile(extension);
        TsqlCore front;
        front.setname(path);
        // A kind that lists no tables is ready after setname; one that lists them needs the table
        // chosen before rows() can give its three.
        if (front.tables().count() > 0) front.settable(smallTable::name);
        ASSERT_EQ(front.rows(), 3);
        TdrawingColumns columns;
        // The source is built from the kind and format the front found for the same file, so its
        // flags describe what the front is working on.
        const std::unique_ptr<TsqlSource> source = makeSource(front.kind(), {front.format(), path, "", false, columns});
        ASSERT_NE(source, nullptr);
        const TsourceCaps& caps = source->caps();
        // From here each operation is tried and its result compared with its flag, so a kind that
        // lacks one must answer false instead of failing. The edits come last because they change
        // the table the earlier checks count on.
        EXPECT_EQ(front.getTableCount() > 0, caps.tables);
        EXPECT_EQ(front.getRowCount("ID = 2") == 1, caps.filter);
        EXPECT_EQ(front.swapRows(0, 1), caps.swapRows);
        EXPECT_EQ(front.insertNewRow(0, true), caps.insertRows);
        // An accepted insert makes three rows four; a refused one must leave three.
        EXPECT_EQ(front.rows(), caps.insertRows ? 4 : 3);
        EXPECT_EQ(front.insertColumn(1, "extra", "", 1), caps.columnEdits);
        EXPECT_EQ(front.AddTable("more"), caps.tableEdits);
    }
}

TEST_F(SqlCoreTest, ARealCellShowsAsItsTextReadBack) {
    TliteDB db;
    db.setfile(file("reals.db"));
    run(db, {"CREATE TABLE t (v DOUBLE)",
             "INSERT INTO t VALUES (0.1), (-0.0000004), (123.4565), (0.0049999999), (2.5e-7), (1e15), (-1e300), "
             "(9e999), (NULL)"});
    TliteRead cursor(&db, "t");
    TsqlCore front(&cursor);
    ASSERT_EQ(front.rows(), 9);
    for (const int decimals : {0, 2, 8}) {
        front.decplaces = decimals;
        for (int row = 0; row < front.rows(); ++row) {
            double read = 0;
            // A text that does not convert counts as zero, and the front must then show zero at
            // the same number of decimals.
            if (!os->StrToDouble(cursor.getstr(0, row), read)) read = 0;
            EXPECT_EQ(front.getitem(0, row), os->DoubleToStr(read, decimals)) << row << " to " << decimals;
        }
    }
}
