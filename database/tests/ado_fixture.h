#pragma once
// Tado tests on SQLite files through the SQLite3 ODBC driver: each test makes its file with
// the `sqlite3` shell and checks what was written with it, one shell run per batch.
#include <string>

#include "database/i_ado.h"
#include "database/tests/sqlite_fixture.h"
#include "platform/testing/checker_run.h"

class AdoSqliteTest : public SqliteTest {
protected:
    // The rows the shell prints for the statements run on the test's file ("|" between columns).
    std::string shell(const std::string& statements) const {
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", "-bail", path(), statements}, output)) << output;
        return output;
    }
    std::string path() const { return file("source.db"); }
    std::string connection() const { return "Driver=SQLite3;Database=" + path() + ";"; }
};
