// An SQLite table of 100,000 rows and five columns exported to a MySQL server, beside the
// `mariadb` client running the same CREATE TABLE and INSERT statements from a file (aim:
// our export within 1.25 times its time), both over 127.0.0.1. The server is the one the
// MySQL test program starts and stops:
//   build/test/database/database_mysql_tests --start-server /tmp/qv-bench-mariadb
//   QV_MARIADB_STATE=/tmp/qv-bench-mariadb build/release/bench/database_bench --benchmark_filter='Mysql|MariadbClient'
//   build/test/database/database_mysql_tests --stop-server /tmp/qv-bench-mariadb
// Compare the fastest of the repetitions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "database/i_mysql.h"
#include "database/i_sqlite_read.h"
#include "database_server.h"
#include "database_support.h"
#include "foundation/i_base_ini.h"
#include "platform/process.h"
#include "platform/protected_store.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kExportRows = 100'000;

std::string rowValues(int i) {
    return "('road " + std::to_string(i) + "', '" + (i % 3 ? "lane" : "street") + "', " + std::to_string(i) + ", " +
           std::to_string(i) + ".25, " + std::to_string(i % 97) + ")";
}

// The table t of the benchmark's SQLite file.
void writeTable(TliteDB& db) {
    db.ExecSQL("CREATE TABLE t (name TEXT, kind TEXT, id INTEGER, x DOUBLE, n INTEGER)");
    db.beginUpdate();
    for (int i = 0; i < kExportRows; ++i) db.ExecSQL("INSERT INTO t VALUES " + rowValues(i));
    db.endUpdate();
}

void useServer(const BenchServer& server) {
    settings()->writestring("servers", "mysql server", "127.0.0.1");
    settings()->writestring("servers", "mysql user name", server.user);
    settings()->writeInteger("servers", "mysql port", server.port);
    plat::ProtectedStore(os->appDataDir()).write("mysql password", server.password);
}

void MysqlExport(benchmark::State& state) {
    const BenchServer& server = benchServer();
    if (!server.found()) return state.SkipWithError("no server: set QV_MARIADB_STATE (see the top of this file)");
    const BenchScope scope;
    useServer(server);
    TliteDB db(TliteDB::forWritingTag);
    db.setfile(scope.path("t.db"));
    writeTable(db);
    TliteRead lr(&db, "t");
    for (auto _ : state) {
        server.run("DROP DATABASE IF EXISTS qv_export;");
        const auto start = std::chrono::steady_clock::now();
        {
            TmysqlMan man;
            std::string name = "t";
            if (!man.importTable("qv_export.myd", name, lr, "", nullptr)) state.SkipWithError("the export failed");
        }
        state.SetIterationTime(secondsSince(start));
        freeMySQLman();
    }
    state.SetItemsProcessed(state.iterations() * kExportRows);
    db.setfile("");
}

// The client runs the statements our export sends, from a file, over the same connection kind.
void MariadbClient(benchmark::State& state) {
    const BenchServer& server = benchServer();
    if (!server.found()) return state.SkipWithError("no server: set QV_MARIADB_STATE (see the top of this file)");
    const BenchScope scope;
    std::string statements =
        "CREATE TABLE `t` (`name` VARCHAR(20), `kind` VARCHAR(20), `id` INT NOT NULL, `x` DOUBLE NOT NULL, "
        "`n` INT NOT NULL);\n";
    for (int i = 0; i < kExportRows; ++i) statements += "INSERT INTO `t` VALUES " + rowValues(i) + ";\n";
    plat::writeFileBytes(scope.path("inserts.sql"), statements);
    for (auto _ : state) {
        server.run("DROP DATABASE IF EXISTS qv_client; CREATE DATABASE qv_client;");
        const auto start = std::chrono::steady_clock::now();
        std::string output;
        if (!plat::runProgramForOutput("/usr/bin/mariadb",
                                       {"--no-defaults", "--host=127.0.0.1", "--port=" + std::to_string(server.port),
                                        "--user=" + server.user, "--password=" + server.password, "qv_client",
                                        "--execute=source " + scope.path("inserts.sql")},
                                       output, 10 * 60 * 1000))
            state.SkipWithError("the mariadb client failed");
        state.SetIterationTime(secondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * kExportRows);
}

}  // namespace

BENCHMARK(MysqlExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(MariadbClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
