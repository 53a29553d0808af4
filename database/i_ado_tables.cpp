// Tado: tables made from the program's column definitions, renamed, dropped and filled
// from a SQLite table cursor.
#include <algorithm>
#include <filesystem>

#include "database/i_ado.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

bool isWorkbook(int type) { return type == 24 || type == 162; }

// The name is taken by value, so the caller's text stays as it was. Each listed character becomes
// one underscore: with " ()" the name "Sales (2020)" turns into "Sales__2020_".
std::string replaced(std::string name, const std::string& characters) {
    for (char& c : name)
        if (characters.find(c) != std::string::npos) c = '_';
    return name;
}

}  // namespace

// The kind is a result of TsqlBase::genericType, not a raw program type code. The driver may name
// no fitting type; the text is then empty, and createTable leaves that column out with a warning.
std::string Tado::columnType(int kind) {
    switch (kind) {
        case 3: return connect.typeName(odbc::integerType);
        case 6: return connect.typeName(odbc::doubleType);
        default: {
            // Long texts: SQL Server's own, else the driver's long (wide) text type.
            if (ftype == 137 || fileType == 137) return "nvarchar(max)";
            // The wide type comes first so that Unicode text fits; the plain long text type is the
            // fallback for drivers that name no wide one.
            const std::string wide = connect.typeName(odbc::wideLongTextType);
            return wide.empty() ? connect.typeName(odbc::longTextType) : wide;
        }
    }
}

// Switches this object to another source first and then makes the table there. tablename is read
// and written: on success it holds the name really used, which can differ from the one asked for.
bool Tado::createTable(const std::string& filename, std::string& tablename, const TStringList& coldef) {
    if (!fpresent) return false;
    // Set before the test below, because readOnly() decides by ftype.
    ftype = os->getFileType(filename);
    if (readOnly()) return unavailable("Creating a table");
    // Server databases and named connections are no files; a new workbook is made.
    const bool named = ftype == 137 || ftype == 144 || isWorkbook(ftype);
    if (!named && !std::filesystem::exists(filename)) return false;
    setfile(filename);
    return fconnected && createTable(tablename, coldef);
}

bool Tado::createTable(std::string& tablename, const TStringList& coldef) {
    if (!fpresent || !fconnected) return false;
    if (readOnly()) return unavailable("Creating a table");
    settable("");
    if (workbook()) return createSheet(tablename, coldef);
    // A table of that name is never replaced: the new one takes a free name.
    const bool mssql = ftype == 137 || fileType == 137;
    // On SQL Server the characters are replaced before the search for a free name, so it is the
    // final spelling that is compared with the existing tables.
    tablename = Tos::UniqueName(&tables, mssql ? replaced(tablename, " ()") : tablename, 1);
    std::string columns;
    for (int i = 0; i < coldef.count(); ++i) {
        const int kind = TsqlBase::genericType(static_cast<int>(coldef.object(i)));
        // Kind 15 gets no column in the new table; strRep likewise shows nothing for type 15 and
        // setAsString refuses it.
        if (kind == 15) continue;
        const std::string type = columnType(kind);
        if (type.empty()) {
            reportWarning("TADO createTable fail: " + coldef[i]);
            continue;
        }
        columns += (columns.empty() ? "" : ", ") + quoteName(coldef[i]) + " " + type;
    }
    // For columns ID and Name the text reads CREATE TABLE "T" ("ID" <type>, "Name" <type>), with
    // the driver's own quotes and type names. With no usable column no statement is sent and the
    // call fails.
    if (columns.empty() || !connect.execute("CREATE TABLE " + quoteName(tablename) + " (" + columns + ")")) {
        reportWarning("add table failed: " + tablename + "\r" + connect.error());
        return false;
    }
    // The list is updated here without asking the server again. It has to stay current, since the
    // next createTable looks for a free name in it.
    tables.add(tablename);
    tables.sort();
    return true;
}

bool Tado::RenameTable(const std::string& oldname, const std::string& newname) {
    if (!fpresent || !fconnected) return false;
    if (readOnly()) return unavailable("Renaming a table");
    if (workbook()) return renameSheet(oldname, newname);
    const bool mssql = ftype == 137 || fileType == 137;
    // sp_rename takes the names as bound values, so they go unquoted: quotes around the new name
    // would become part of it. ALTER TABLE takes identifiers, which cannot be bound and must be
    // quoted.
    const bool done = mssql ? connect.execute("EXEC sp_rename ?, ?", {oldname, newname})
                            : connect.execute("ALTER TABLE " + quoteName(oldname) + " RENAME TO " + quoteName(newname));
    if (!done) {
        setErr(connect.error());
        return false;
    }
    // The old name no longer exists, so a selection that still held it would query a missing
    // table.
    if (ftable == oldname) settable("");
    const int index = tables.indexOf(oldname);
    if (index >= 0) {
        tables.set(index, newname);
        tables.sort();
    } else {
        // The old name was not in the list, so there is no entry to change and the whole list is
        // read again.
        listTables();
    }
    return true;
}

bool Tado::deleteTable(const std::string& tablename) {
    if (!fpresent || !fconnected) return false;
    // Deselected before the drop, so that no rows of a vanished table stay current. The selection
    // is also gone when the drop is then refused or fails.
    if (ftable == tablename) settable("");
    // A sheet is not dropped.
    if (workbook()) return false;
    if (readOnly()) return unavailable("Dropping a table");
    if (!connect.execute("DROP TABLE " + quoteName(tablename))) {
        setErr(connect.error());
        return false;
    }
    const int index = tables.indexOf(tablename);
    if (index >= 0) tables.remove(index);
    return true;
}

bool Tado::importTable(std::string& tablename, TliteRead& lr, const std::string& wherestr, const TStringList* colList) {
    return importTable("", tablename, lr, wherestr, colList);
}

// Makes the table from the cursor's columns, fills it, and then clears the selected table and the
// file, whether or not it worked. A caller that wants to go on with the source must set the file
// again.
bool Tado::importTable(const std::string& filename, std::string& tablename, TliteRead& lr, const std::string& wherestr,
                       const TStringList* colList) {
    TStringList kept;
    TStringList coldef;
    // kept names the columns to copy, each with its column number in the cursor as object; coldef
    // holds the definitions for the new table.
    lr.exportColumns(colList, kept, coldef);
    const bool made = filename.empty() ? createTable(tablename, coldef) : createTable(filename, tablename, coldef);
    // tablename now holds the name createTable settled on, so the rows go into the new table and
    // not into an older one of the requested name.
    bool written = made && fillTable(tablename, kept, lr, wherestr);
    settable("");
    setfile("");
    return written;
}

// Copies the rows with one parameterised INSERT inside a transaction: either all rows arrive or
// none. The table itself was made before begin(), so a rollback leaves it in place, empty.
bool Tado::fillTable(const std::string& tablename, const TStringList& kept, TliteRead& lr, const std::string& wherestr) {
    if (workbook()) return fillSheet(tablename, kept, lr, wherestr);
    std::string names;
    std::string markers;
    for (int i = 0; i < kept.count(); ++i) {
        names += (i ? ", " : "") + quoteName(kept[i]);
        // One marker for each name, in the same order: three columns give "?, ?, ?". The values
        // below must be added in that order too.
        markers += i ? ", ?" : "?";
    }
    const std::string insert = "INSERT INTO " + quoteName(tablename) + " (" + names + ") VALUES (" + markers + ")";
    if (!connect.begin()) return false;
    bool written = true;
    if (lr.StartRead(wherestr))
        while (written && lr.nextRow()) {
            std::vector<TadoValue> values;
            for (int i = 0; i < kept.count(); ++i) {
                TLiteColumn& column = lr.getItem(static_cast<int>(kept.object(i)));
                // A Null is bound as a missing value, not as an empty text. Texts go as they are,
                // other kinds as text with a decimal point whatever the local number format.
                if (column.getNull())
                    values.emplace_back();
                else
                    values.emplace_back(column.storageKind() == 1 ? column.gets() : column.text(u'.'));
            }
            written = connect.execute(insert, values);
        }
    if (!written) {
        // Taken before the rollback, so that the message is that of the failed INSERT.
        setErr(connect.error());
        connect.rollback();
        return false;
    }
    return connect.commit();
}
