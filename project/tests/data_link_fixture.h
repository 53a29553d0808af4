#pragma once
// Data-link tests: the small table "places" (code, name, people) written as each local kind
// of source, and a layer of points captioned with codes.
#include <string>
#include <vector>

#include "database/i_ado.h"
#include "database/i_sql_core.h"
#include "database/i_sql_dbf.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "database/i_xlsx_book.h"
#include "foundation/testing/report_recorder.h"
#include "project/p_dataLink.h"
#include "project/tests/project_fixture.h"
#include "vector/i_Dra_layer.h"

namespace places {

struct TlinkRow {
    const char* code;
    const char* name;
    int people;
};
inline const std::vector<TlinkRow>& rows() {
    static const std::vector<TlinkRow> list = {{"A1", "Ayr", 10}, {"B2", "Bude", 20}, {"C3", "Cove", 30}};
    return list;
}
enum { codeCol, nameCol, peopleCol };

inline std::string csvText() {
    std::string text = "code,name,people\n";
    for (const TlinkRow& row : rows()) text += std::string(row.code) + "," + row.name + "," + std::to_string(row.people) + "\n";
    return text;
}

inline bool writeSqlite(const std::string& path, const std::vector<std::string>& extraStatements = {}) {
    TliteDB db;
    db.setfile(path);
    bool ok = db.valid() && db.ExecSQL("CREATE TABLE places (code TEXT, name TEXT, people INTEGER)");
    for (const TlinkRow& row : rows()) {
        ok = ok && db.ExecSQL("INSERT INTO places VALUES (" + TsqlBase::q(row.code) + ", " + TsqlBase::q(row.name) +
                              ", " + std::to_string(row.people) + ")");
    }
    for (const std::string& sql : extraStatements) ok = ok && db.ExecSQL(sql);
    db.setfile("");
    return ok;
}

inline bool writeDbase(const std::string& path) {
    const std::string copy = path + ".db";
    if (!writeSqlite(copy)) return false;
    TliteDB db;
    db.setfile(copy);
    bool ok = false;
    {
        TliteRead cursor(&db, "places");
        TsqlDBF dbf;
        ok = dbf.savetofile(cursor, path);
    }
    db.setfile("");
    return ok;
}

// The sheet "places"; a fourth column "day" holds day numbers in a date format when asked.
inline bool writeWorkbook(const std::string& path, const std::vector<int>& days = {}) {
    TxlsxBook book;
    book.makeNew("places");
    TxlsxSheet& sheet = book.sheets.front();
    const int dateStyle = book.styleFor("yyyy-mm-dd");
    const auto put = [&](int row, int col, const std::string& value, bool isText, int style = 0) {
        TxlsxCell& cell = sheet.cells[TxlsxSheet::key(row, col)];
        cell.value = value;
        cell.isText = isText;
        cell.style = style;
    };
    put(0, codeCol, "code", true);
    put(0, nameCol, "name", true);
    put(0, peopleCol, "people", true);
    if (!days.empty()) put(0, 3, "day", true);
    for (std::size_t r = 0; r < rows().size(); ++r) {
        const int at = static_cast<int>(r) + 1;
        put(at, codeCol, rows()[r].code, true);
        put(at, nameCol, rows()[r].name, true);
        put(at, peopleCol, std::to_string(rows()[r].people), false);
        if (r < days.size()) put(at, 3, std::to_string(days[r]), false, dateStyle);
    }
    sheet.changed = true;
    book.changed = true;
    return book.save(path);
}

}  // namespace places

class DataLinkTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        setSeparators(u'.', u',');
    }
    void TearDown() override {
        finalizeSqlite();
        ProjectTest::TearDown();
    }
    // The table as a file of the kind (extension "csv", "dbf", "db", "xlsx" or "ado", the
    // last a named ODBC connection to a SQLite file); its definition's "file" and "table".
    std::string source(const std::string& kind) {
        const std::string name = path("places." + kind);
        bool written = false;
        if (kind == "csv") written = os->WriteTextFile(name, places::csvText());
        if (kind == "dbf") written = places::writeDbase(name);
        if (kind == "db") written = places::writeSqlite(name);
        if (kind == "xlsx") written = places::writeWorkbook(name);
        if (kind == "ado") {
            written = places::writeSqlite(path("odbc.db")) && os->WriteTextFile(name, "");
            adoMan().setCon("places", "Driver=SQLite3;Database=" + path("odbc.db") + ";");
        }
        EXPECT_TRUE(written) << name;
        const bool tables = kind == "db" || kind == "xlsx" || kind == "ado";
        return "file=" + name + (tables ? ",table=places" : "");
    }
    // A definition of the table's file through its link column and the objects' link values.
    static std::string linkDef(const std::string& file, const std::string& ext = "code",
                               const std::string& internal = "caption") {
        return file + ",ext field=" + ext + ",int field=" + internal;
    }
    // A point a code, captioned with it; no attribute columns.
    static void addPoints(TgobArray& layer, const std::vector<std::string>& captions) {
        double x = 0;
        for (const std::string& caption : captions) layer.getItem(layer.addPoint(x += 10, 5))->setCaption(caption);
    }
    // The cells of a column of the table the definition names, read by a front of its own.
    static std::vector<std::string> column(const std::string& def, int col) {
        TgobArray none;
        TdataLink reader(&none);
        reader.setdef(def);
        std::vector<std::string> cells;
        for (int row = 0; row < reader.sc->rows(); ++row) cells.push_back(reader.sc->getitem(col, row));
        return cells;
    }
    static std::vector<std::string> texts(const TreportRecorder& recorder) {
        std::vector<std::string> all;
        for (const Treport& report : recorder.reports) all.push_back(report.text);
        return all;
    }
};
