/*
 * Writes one three-row table in several formats, so that tests can expect the same cells whichever
 * source they read. Column names, type codes and cell texts come from columns() and rows(), and
 * each writer turns them into its own format. The dBase file is made by way of a SQLite copy,
 * while the workbook takes its dates from a separate list of day numbers. SqlCoreTest::smallFile
 * picks the writer by extension, and makeWorkbook builds workbooks from a caller's own columns and
 * rows.
 */
#include "database/tests/sql_core_fixture.h"

#include "database/i_sql_dbf.h"
#include "database/i_sqlite_read.h"
#include "database/i_xls.h"
#include "database/i_xlsx_book.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace smallTable {

namespace {

// Positions in columns() and in each row of rows(); a column added or moved there must change here
// too.
enum { idCol, nameCol, priceCol, dayCol, okCol };

// Days from 30 December 1899 of the rows' dates.
const std::vector<int>& dayNumbers() {
    // Matched to rows() by index, so both lists change together: 2023-12-01 is 45261, and
    // 2024-01-31, 61 days later, is 45322.
    static const std::vector<int> days = {45322, 45261, 45351};
    return days;
}

// Quotes a field only if it holds a comma or a double quote, and doubles the quotes inside: Bo "B"
// becomes "Bo ""B""", while Anna's stays as it is.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

const std::vector<std::pair<std::string, int>>& columns() {
    static const std::vector<std::pair<std::string, int>> list = {
        {"ID", 3}, {"name", 1}, {"price", 6}, {"day", 9}, {"ok", 5}};
    return list;
}

const std::vector<std::vector<std::string>>& rows() {
    static const std::vector<std::vector<std::string>> list = {{"1", "Anna's", "2.5", "2024-01-31", "yes"},
                                                               {"2", "Bo \"B\"", "4", "2023-12-01", "no"},
                                                               {"3", "Zoë", "-0.125", "2024-02-29", "yes"}};
    return list;
}

void fillLayer(TgobArray& layer) {
    for (const auto& [column, code] : columns()) layer.getColumns().Add(code)->name = column;
    double x = 0;
    for (const auto& row : rows()) {
        // Points lie 10 apart at height 5, so the three rows give x = 10, 20 and 30.
        Tgob& g = *layer.getItem(layer.addPoint(x += 10, 5));
        g.setCaption("p" + row[idCol]);
        g.styleNumber = std::stoi(row[idCol]);
        // Emptied first so that the values added next start at the first column and line up with
        // columns().
        g.dataList.clear();
        for (const std::string& value : row) g.dataList.add(value);
    }
}

bool writeDrawing(const std::string& path) {
    TgobArray layer;
    fillLayer(layer);
    TwriteDra writer;
    writer.anystate = true;
    return writer.write(layer, path);
}

bool writeCsv(const std::string& path) {
    std::string text;
    // The empty text marks the first column, which gets no comma before it.
    for (const auto& [column, code] : columns()) text += (text.empty() ? "" : ",") + column;
    text += "\n";
    for (const auto& row : rows()) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + csvField(row[i]);
        text += "\n";
    }
    return plat::writeFileBytes(path, text);
}

bool writeSqlite(const std::string& path) {
    TliteDB db;
    db.setfile(path);
    if (!db.valid()) return false;
    db.startTable(name);
    for (const auto& [column, code] : columns()) db.addField(column, code);
    bool ok = db.finishTable() >= 0;
    for (const auto& row : rows()) {
        // Once a step has failed, the && skips the remaining inserts and the failure is kept for
        // the return value. ID and price go in as bare numbers, the other cells through q().
        ok = ok && db.ExecSQL("INSERT INTO people VALUES (" + row[idCol] + ", " + TsqlBase::q(row[nameCol]) + ", " +
                              row[priceCol] + ", " + TsqlBase::q(row[dayCol]) + ", " + TsqlBase::q(row[okCol]) + ")");
    }
    db.setfile("");
    return ok;
}

bool writeDbase(const std::string& path) {
    // The suffix is added to the full path, so people.dbf gets the copy people.dbf.db, which can't
    // collide with the people.db that smallFile makes.
    const std::string copy = path + ".db";
    if (!writeSqlite(copy)) return false;
    TliteDB db;
    db.setfile(copy);
    bool ok = false;
    {
        // The cursor points at db, so this inner block ends its life before db is given another
        // file.
        TliteRead cursor(&db, name);
        TsqlDBF dbf;
        ok = dbf.savetofile(cursor, path);
    }
    db.setfile("");
    return ok;
}

bool writeWorkbook(const std::string& path) {
    TxlsxBook book;
    book.makeNew(name);
    TxlsxSheet& sheet = book.sheets.front();
    const int wholeStyle = book.styleFor("0");
    const int priceStyle = book.styleFor("0.000");
    const int dateStyle = book.styleFor("yyyy-mm-dd");
    // Fills a cell through its row and column key; isText separates texts from numbers, and the
    // style decides how a number is shown.
    auto put = [&](int row, int col, const std::string& value, bool isText, int style) {
        TxlsxCell& cell = sheet.cells[TxlsxSheet::key(row, col)];
        cell.value = value;
        cell.isText = isText;
        cell.style = style;
    };
    for (std::size_t c = 0; c < columns().size(); ++c) put(0, int(c), columns()[c].first, true, 0);
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const auto& row = rows()[r];
        // Row 0 holds the captions, so data row r goes to sheet row r + 1.
        const int at = int(r) + 1;
        put(at, idCol, row[idCol], false, wholeStyle);
        put(at, nameCol, row[nameCol], true, 0);
        put(at, priceCol, row[priceCol], false, priceStyle);
        // The date goes in as a number, 45322 for the first row, and only dateStyle makes it read
        // as 2024-01-31.
        put(at, dayCol, std::to_string(dayNumbers()[r]), false, dateStyle);
        put(at, okCol, row[okCol], true, 0);
    }
    sheet.changed = true;
    book.changed = true;
    return book.save(path);
}

std::string odbcText(const std::string& sqlitePath) { return "Driver=SQLite3;Database=" + sqlitePath + ";"; }

std::string mysqlStatements() {
    std::string sql =
        "CREATE TABLE people (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40), price DOUBLE, day DATE, ok BOOLEAN);";
    for (const auto& row : rows()) {
        // The leading space separates the statements, which form one string. The IDs are given
        // explicitly despite the auto-numbering, so they match rows(), and "yes" becomes TRUE,
        // anything else FALSE.
        sql += " INSERT INTO people VALUES (" + row[idCol] + ", " + TsqlBase::q(row[nameCol]) + ", " + row[priceCol] +
               ", " + TsqlBase::q(row[dayCol]) + ", " + (row[okCol] == "yes" ? "TRUE" : "FALSE") + ");";
    }
    return sql;
}

}  // namespace smallTable

void makeWorkbook(const std::string& path, const std::vector<std::string>& columnNames,
                  const std::vector<std::vector<std::string>>& rows) {
    Txls xls;
    xls.setfile(path);
    xls.setcolumns(static_cast<int>(columnNames.size()));
    for (std::size_t col = 0; col < columnNames.size(); ++col) xls.setcolName(static_cast<int>(col), columnNames[col]);
    xls.setRows(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Runs to the row's own length, so a row shorter than columnNames just sets fewer cells.
        // Note that setItem takes the column before the row.
        for (std::size_t col = 0; col < rows[row].size(); ++col)
            xls.setItem(static_cast<int>(col), static_cast<int>(row), rows[row][col]);
    }
}

std::string SqlCoreTest::smallFile(const std::string& extension) {
    const std::string path = file(std::string(smallTable::name) + "." + extension);
    // Stays false for an extension that matches no writer, so a mistyped one fails the test just
    // as a failed write does. The check is not fatal: the path is returned either way.
    bool written = false;
    if (extension == "dra") written = smallTable::writeDrawing(path);
    if (extension == "csv") written = smallTable::writeCsv(path);
    if (extension == "dbf") written = smallTable::writeDbase(path);
    if (extension == "db") written = smallTable::writeSqlite(path);
    if (extension == "xlsx") written = smallTable::writeWorkbook(path);
    EXPECT_TRUE(written) << path;
    return path;
}
