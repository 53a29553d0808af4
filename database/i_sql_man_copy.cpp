// TsqlMan: new empty databases, and SQLite tables copied into sources of every kind.
#include <memory>

#include "database/i_ado.h"
#include "database/i_mssql.h"
#include "database/i_mysql.h"
#include "database/i_sql_core.h"
#include "database/i_sql_csv.h"
#include "database/i_sql_dbf.h"
#include "database/i_sql_man.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"

namespace {

constexpr int integerType = 3;
constexpr int rowsPerCommit = 100;

// A dBase file with the one integer column "ID", made through a table "dummy" of the
// temporary folder's "temp.db".
bool newDbaseFile(const std::string& name) {
    TliteDB temp;
    temp.setfile(os->tempdir() + "temp.db");
    // The temporary database can still hold "dummy" from an earlier call, so the table is dropped
    // before it is made again.
    if (!temp.valid() || !temp.deleteTable("dummy")) return false;
    temp.startTable("dummy");
    temp.addField("ID", integerType);
    if (temp.finishTable() < 0) return false;
    // Declared after temp, which it points to, so it is destroyed first. The table has no rows,
    // and savetofile writes just its column.
    TliteRead cursor(&temp, "dummy");
    return TsqlDBF().savetofile(cursor, name);
}

// The cursor's table copied into the SQLite file, replacing a table of that name there.
bool intoSqlite(const std::string& filename, const std::string& tablename, TliteRead& lr,
                const std::string& wherestr, const TStringList& columns) {
    TliteDB target;
    target.setfile(filename);
    if (!target.valid()) return false;
    // The rows are read from the cursor's database file and table name, not through the cursor
    // itself, so the cursor's position plays no part.
    return target.ImportTable(tablename, lr.db->database(), lr.name(), wherestr, columns);
}

}  // namespace

bool TsqlMan::NewDatabase(const std::string& name) {
    switch (os->getFileType(name)) {
    case 2:
    case 27:
        // A CSV source needs a header line to have a column; this one has the column "ID" and no
        // rows.
        return os->WriteTextFile(name, "ID\r\n");
    case 15:
        return newDbaseFile(name);
    case 16:
        setErr("making an Access database is not available on Linux");
        return false;
    case 24:
        setErr("making an .xls workbook is not available on Linux");
        return false;
    case 137:
        return mssqlMan().newDatabase(name);
    case 138:
        // The result of the call is not used; whether the database exists afterwards decides the
        // answer.
        mysqlMan().newDatabase(name);
        return mysqlMan().DatabaseExists(name);
    case 143: {
        TliteDB db;
        db.setfile(name);
        return db.valid();
    }
    default:
        return false;
    }
}

bool TsqlMan::importTable(const std::string& filename, std::string& tablename, TliteRead& lr,
                          const std::string& wherestr, const TStringList* colList) {
    const TStringList noColumns;
    // The file and SQLite writers take a list by reference, where an empty one stands for no
    // choice of columns; the Tado and MySQL imports below get the pointer as it came, null
    // included.
    const TStringList& columns = colList ? *colList : noColumns;
    bool done = false;
    switch (os->getFileType(filename)) {
    case 1:
        return false;
    case 2:
    case 27:
        return TsqlCSV().savetofile(lr, filename, columns, wherestr);
    case 15:
        return TsqlDBF().savetofile(lr, filename, columns, wherestr);
    case 16:
    case 24:
    case 137:
    case 162:
    case 163:
        done = Tado().importTable(filename, tablename, lr, wherestr, colList);
        break;
    case 138:
        done = mysqlMan().importTable(TmysqlMan::withoutMyd(filename), tablename, lr, wherestr, colList);
        break;
    case 143:
        return intoSqlite(filename, tablename, lr, wherestr, columns);
    default:
        // A file type without a case of its own is accepted only when the file is recognised as
        // SQLite.
        return TsqlBase::isSQLite(filename) && intoSqlite(filename, tablename, lr, wherestr, columns);
    }
    // Reached only from the Tado and MySQL cases, as the others return directly. A target that is
    // not registered gives -1 from find, which item turns into null, so nothing is added to the
    // list here.
    if (TsqlFile* registered = done ? item(find(filename)) : nullptr) registered->core();
    return done;
}

bool TsqlMan::SaveAs(TliteRead& lr, const std::string& database, std::string& tablename) {
    switch (os->getFileType(database)) {
    case 15:
        return TsqlDBF().savetofile(lr, database);
    case 16:
    case 24:
    case 137:
    case 162:
    case 163:
        return Tado().importTable(database, tablename, lr, "", nullptr);
    case 27:
        return lr.SaveAsCSV(database, "");
    case 138:
        // The test must come first: it makes the manager when there is none, and MySQLman is used
        // directly after it.
        return MySQLpresent() &&
               MySQLman->importTable(TmysqlMan::withoutMyd(database), tablename, lr, "", nullptr);
    case 143:
        // intoSqlite replaces a table of the same name, so a copy into the cursor's own file could
        // replace the table being read.
        return !TsqlBase::sameFile(database, lr.db->database()) && intoSqlite(database, tablename, lr, "", {});
    default:
        return false;
    }
}

bool TsqlMan::ExportTable(TsqlCore& source, TliteDB& target, const std::string& targettablename) {
    target.startTable(targettablename);
    const TStringList& names = source.fields();
    for (int col = 0; col < source.cols(); ++col) target.addField(names[col], source.getFieldType(col));
    if (target.finishTable() < 0) return false;
    TliteRead cursor(&target, targettablename);
    bool ok = target.beginUpdate();
    for (int row = 0; ok && row < source.rows(); ++row) {
        // The cursor is reused for every row, so the values of the row before are cleared first.
        cursor.clearvalues();
        source.GoToRow(row);
        for (int col = 0; col < source.cols(); ++col) cursor.getItem(col).sets(source.getcol(col));
        ok = cursor.insertNew();
        // Rows count from 0 and row 0 is passed over: 250 rows are committed after rows 100 and
        // 200, in batches of 101 and 100, and the last 49 are left to the final endUpdate.
        if (ok && row > 0 && row % rowsPerCommit == 0) ok = target.endUpdate() && target.beginUpdate();
    }
    // endUpdate stands first so that it runs even after a failed insert. Batches committed earlier
    // are not undone, so a false result can leave a partly filled table.
    return target.endUpdate() && ok;
}
