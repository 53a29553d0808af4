// Tado on workbooks (.xls, .xlsx) through the workbook code (Txls): sheets as tables, their
// rows held like those of a query, cells written back into the sheet, new sheets and
// exports. Filters and SQL are not available on a workbook.
#include <filesystem>

#include "database/i_ado.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_read.h"
#include "database/i_xls.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_date.h"
#include "platform/date_time.h"

namespace {

// The longest text a workbook cell holds.
constexpr std::size_t kCellText = 32767;

}  // namespace

// From here on workbook() is true, as it tests whether xl is set; that is what sends the other
// methods to their sheet versions.
bool Tado::openWorkbook(const std::string& file) {
    xl = std::make_unique<Txls>();
    xl->setfile(file);
    // An empty file name after setfile marks a failed opening. The message is copied before
    // reset() destroys the object, and with xl empty again this no longer counts as a workbook.
    if (xl->filename().empty()) {
        setErr(xl->err());
        xl.reset();
        return false;
    }
    tables.clear();
    for (int i = 0; i < xl->getsheets(); ++i) tables.add(xl->getSheetName(i));
    fconnected = true;
    return true;
}

// Appends to fieldNames and flags, so both must be empty on entry. The whole sheet is copied into
// rows, from which it is then served like a query result.
void Tado::readSheet() {
    // The sheet number is looked up in xl->tableNames, which follows the sheets. The list tables
    // gets sorted, so positions in it are no sheet numbers.
    xl->setsheet(xl->tableNames.indexOf(ftable));
    rows = {};
    for (int col = 0; col < xl->columns(); ++col) {
        const int type = xl->getColumnType(col);
        fieldNames.add(xl->getcolName(col), type);
        flags.push_back(0);
        rows.columns.push_back({xl->getcolName(col), 0, true, false});
    }
    for (int row = 0; row < xl->rows(); ++row)
        for (int col = 0; col < xl->columns(); ++col) {
            const std::string text = xl->getitem(col, row);
            // An empty cell counts as Null, so a sheet cannot keep an empty text apart from a
            // missing value.
            rows.cells.emplace_back(text.empty() ? TadoValue() : TadoValue(text));
        }
    current = rows.rowCount() > 0 ? 0 : -1;
}

bool Tado::setSheetItem(int col, int row, const TadoValue& value) {
    if (xl->readonly()) return unavailable("Writing");
    // A Null is written as an empty text, which readSheet turns back into Null. The held copy is
    // changed as well, so both agree without reading the sheet again.
    xl->setItem(col, row, value.value_or(""));
    rows.cell(col, row) = value;
    return true;
}

bool Tado::renameSheet(const std::string& oldname, const std::string& newname) {
    const int sheet = xl->tableNames.indexOf(oldname);
    if (sheet < 0 || xl->readonly() || tables.indexOf(newname) >= 0) return false;
    if (ftable == oldname) settable("");
    xl->setsheetname(sheet, newname);
    // Changed in place, because the position in this list is the sheet's number; only tables is
    // sorted.
    xl->tableNames.set(sheet, newname);
    tables.set(tables.indexOf(oldname), newname);
    tables.sort();
    return true;
}

// Makes a sheet with the column names as its header. tablename returns the name really used.
bool Tado::createSheet(std::string& tablename, const TStringList& coldef) {
    tablename = Tos::UniqueName(&tables, tablename, 1);
    for (char& c : tablename)
        if (c == ' ') c = '_';
    // A sheet of that name is not replaced.
    const int sheet = tables.indexOf(tablename) >= 0 || xl->readonly() ? -1 : xl->AddTable(tablename);
    if (sheet < 0) {
        reportWarning(Txls::FileOpenInExcel(ffile)
                          ? "\"" + ffile + "\" " + dataTerm("is open in Excel. Cannot create or modify tables")
                          : dataTerm("Cannot modify the structure of existing Excel tables. Delete table in Excel first"));
        return false;
    }
    xl->setsheet(sheet);
    int columns = 0;
    // Counted first, since the sheet needs its width before the names are set. Kind 15 is skipped
    // in both loops, so the columns stay adjacent: kinds 3, 15, 6 give two columns, the last
    // definition landing in column 1.
    for (int i = 0; i < coldef.count(); ++i)
        if (TsqlBase::genericType(static_cast<int>(coldef.object(i))) != 15) ++columns;
    xl->setcolumns(columns);
    for (int i = 0, col = 0; i < coldef.count(); ++i)
        if (TsqlBase::genericType(static_cast<int>(coldef.object(i))) != 15) xl->setcolName(col++, coldef[i]);
    tables.add(tablename);
    tables.sort();
    // fillSheet and readSheet find the sheet through this list.
    xl->tableNames.add(tablename);
    return true;
}

bool Tado::fillSheet(const std::string& tablename, const TStringList& kept, TliteRead& lr, const std::string& wherestr) {
    xl->setsheet(xl->tableNames.indexOf(tablename));
    int row = 0;
    if (lr.StartRead(wherestr))
        for (; lr.nextRow(); ++row) {
            // The sheet grows by one row before that row's cells are written.
            xl->setRows(row + 1);
            for (int col = 0; col < kept.count(); ++col) {
                TLiteColumn& column = lr.getItem(static_cast<int>(kept.object(col)));
                // The cell is left untouched, which reads back as Null.
                if (column.getNull()) continue;
                if (column.ftType == 5) {
                    xl->setItem(col, row, column.gets() == "yes" ? "TRUE" : "FALSE");
                } else if (column.ftType == 9 || column.ftType == 11) {
                    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
                    TdateMan::SQLdate(column.gets(), year, month, day, hour, minute, second);
                    plat::DateTime dt = 0;
                    // Written as a real date cell. A text that gives no valid date leaves the cell
                    // empty.
                    if (plat::tryEncodeDateTime(year, month, day, hour, minute, second, 0, dt)) xl->setdate(col, row, dt);
                } else if (column.storageKind() == 1) {
                    xl->setText(col, row, column.gets().substr(0, kCellText));
                } else {
                    // A number cell, with every decimal the value has.
                    double number = 0;
                    if (Tos::StrToDoubleUK(column.text(u'.'), number)) xl->setItem(col, row, Tos::DoubleToStringUK(number, 15));
                }
            }
        }
    return true;
}
