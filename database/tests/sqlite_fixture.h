#pragma once
// A services object and a fresh folder for each test, real SQLite files in it, and the
// binding object freed after each test.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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
        setSeparators(u'.', u',');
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
    // The table's columns as name:type code, joined by ",".
    static std::string columnCodes(TliteDB& db, const std::string& table) {
        std::string text;
        const TStringList& names = db.columnNames(table);
        for (int i = 0; i < names.count(); ++i) text += (i ? "," : "") + names[i] + ":" + std::to_string(names.object(i));
        return text;
    }
    // The texts of reports.
    static std::vector<std::string> texts(const TreportRecorder& recorder) {
        std::vector<std::string> all;
        for (const Treport& report : recorder.reports) all.push_back(report.text);
        return all;
    }
    static TStringList list(std::initializer_list<const char*> names) {
        TStringList result;
        for (const char* name : names) result.add(name);
        return result;
    }
};

// The wall and processor time of a call, in seconds.
template <class F>
inline std::pair<double, double> timed(F&& call) {
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    call();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
            static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

// A database object open on a new file of the test's folder, test.db.
class SqliteFileTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        path = file("test.db");
        db.setfile(path);
        ASSERT_TRUE(db.valid());
    }
    void TearDown() override {
        db.setfile("");
        SqliteTest::TearDown();
    }
    std::string path;
    TliteDB db;
};
