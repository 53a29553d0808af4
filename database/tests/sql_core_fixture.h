#pragma once
// The small table that every kind of source holds for the table front's tests, written as a
// drawing layer, CSV, dBase, SQLite, workbook and MySQL statements, and a test base that
// makes the files in the test's folder and sets the drawing preferences back afterwards.
//
// The table "people": ID (integer), name (text), price (double), day (date), ok (Boolean),
// three rows whose texts hold an apostrophe, double quotes and a letter beyond ASCII.
#include <string>
#include <utility>
#include <vector>

#include "database/i_sql_core.h"
#include "database/tests/sqlite_fixture.h"

class TgobArray;

namespace smallTable {

inline const char* const name = "people";
// Column names with their type codes.
const std::vector<std::pair<std::string, int>>& columns();
// The cells of each row as text: numbers with the point, dates as yyyy-mm-dd, "yes"/"no".
const std::vector<std::vector<std::string>>& rows();

// One point an object: caption "p" + ID, style number the ID, the row as attribute values.
void fillLayer(TgobArray& layer);
bool writeDrawing(const std::string& path);
// CSV with a caption line, "," between fields, texts quoted where they must be.
bool writeCsv(const std::string& path);
// A SQLite database holding the table "people".
bool writeSqlite(const std::string& path);
// A dBase table, written from a SQLite copy of the table.
bool writeDbase(const std::string& path);
// A workbook of one sheet "people": captions in the first row, dates as day numbers in a
// date format, Booleans as the texts "yes" and "no".
bool writeWorkbook(const std::string& path);
// A connection text of the SQLite3 ODBC driver on a SQLite file.
std::string odbcText(const std::string& sqlitePath);
// Statements that make and fill the table in the current MySQL database, ID its
// auto-numbered primary key.
std::string mysqlStatements();

}  // namespace smallTable

// A new workbook file whose one sheet "new" holds the named columns and the rows' cells.
void makeWorkbook(const std::string& path, const std::vector<std::string>& columnNames,
                  const std::vector<std::vector<std::string>>& rows);

// Sets the drawing preferences for one test and restores them.
class TdrawingColumnsGuard {
public:
    TdrawingColumnsGuard(bool z, bool qv3id) : savedZ(showZ), savedId(showQV3id) {
        showZ = z;
        showQV3id = qv3id;
    }
    ~TdrawingColumnsGuard() {
        showZ = savedZ;
        showQV3id = savedId;
    }
    TdrawingColumnsGuard(const TdrawingColumnsGuard&) = delete;
    TdrawingColumnsGuard& operator=(const TdrawingColumnsGuard&) = delete;

private:
    bool savedZ;
    bool savedId;
};

class SqlCoreTest : public SqliteTest {
protected:
    // The small table as a file of the test's folder, by extension ("dra", "csv", "dbf",
    // "db", "xlsx").
    std::string smallFile(const std::string& extension);
    // Every cell of the front's current table as text: "|" between columns, ";" between rows.
    static std::string cells(TsqlCore& front) {
        std::string text;
        for (int row = 0; row < front.rows(); ++row) {
            if (row) text += ";";
            for (int col = 0; col < front.cols(); ++col) text += (col ? "|" : "") + front.getitem(col, row);
        }
        return text;
    }

    TdrawingColumnsGuard drawingColumns{false, false};
};
