#pragma once
// A services object and a fresh folder for each test, real SQLite files in it, and the
// binding object freed after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/i_sqlite_db.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"

class SqliteTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        os->decimalseparator = u'.';
        os->thousandseparator = u',';
    }
    void TearDown() override {
        finalizeSqlite();
        dllDir.clear();
        FoundationTest::TearDown();
    }
    // A file in the test's folder.
    std::string file(const std::string& name) const { return (root / name).string(); }

    // Runs statements on an open database, failing the test when one fails.
    static void run(TliteDB& db, const std::vector<std::string>& statements) {
        for (const std::string& sql : statements) ASSERT_TRUE(db.ExecSQL(sql)) << sql;
    }
    // Every row of a query, its columns as text joined by "|", rows joined by ";".
    static std::string rows(TliteDB& db, const std::string& sql) {
        std::string text;
        sqlite3_stmt* stmt = db.start(sql);
        while (db.getnext(stmt)) {
            if (!text.empty()) text += ";";
            for (int col = 0; col < db.ColumnCount(stmt); ++col)
                text += (col ? "|" : "") + db.getstr(stmt, col);
        }
        db.finish(stmt);
        return text;
    }
    // The texts of reports.
    static std::vector<std::string> texts(const TreportRecorder& recorder) {
        std::vector<std::string> all;
        for (const Treport& report : recorder.reports) all.push_back(report.text);
        return all;
    }
};
