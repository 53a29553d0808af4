// 100,000 rows of five columns read from a MariaDB server through Tado and the MariaDB ODBC
// driver, beside python3-pyodbc running the same query through the same driver (aim: at
// least as fast). The server is the one the MySQL test program starts and stops:
//   build/test/database/database_mysql_tests --start-server /tmp/qv-bench-mariadb
//   QV_MARIADB_STATE=/tmp/qv-bench-mariadb build/release/bench/database_bench --benchmark_filter='Ado|Pyodbc'
//   build/test/database/database_mysql_tests --stop-server /tmp/qv-bench-mariadb
// Each side times its query and the reading of every cell; compare the fastest repetitions.
#include <benchmark/benchmark.h>

#include <string>

#include "database/i_ado.h"
#include "database_server.h"
#include "database_support.h"

namespace {

constexpr int kReadRows = 100'000;
constexpr const char* kQuery = "SELECT name, kind, id, x, n FROM t";

std::string connectionText(const BenchServer& server) {
    return odbc::buildConnection({{"Driver", "MariaDB Unicode"},
                                  {"Server", "127.0.0.1"},
                                  {"Port", std::to_string(server.port)},
                                  {"Database", "qv_ado_read"},
                                  {"UID", server.user},
                                  {"PWD", server.password}});
}

// The table once per run, made by the server from its sequence engine.
bool makeTable(const BenchServer& server) {
    static const bool made = server.run(
        "DROP DATABASE IF EXISTS qv_ado_read; CREATE DATABASE qv_ado_read; USE qv_ado_read; "
        "CREATE TABLE t AS SELECT CONCAT('road ', seq) AS name, IF(seq % 3, 'lane', 'street') AS kind, "
        "seq AS id, seq + 0.25 AS x, seq % 97 AS n FROM seq_0_to_" + std::to_string(kReadRows - 1) + ";");
    return made;
}

void AdoRead(benchmark::State& state) {
    const BenchServer& server = benchServer();
    if (!server.found()) return state.SkipWithError("no server: set QV_MARIADB_STATE (see the top of this file)");
    if (!makeTable(server)) return state.SkipWithError("the table could not be made");
    const BenchScope scope;
    Tado ado;
    if (!ado.setConn(connectionText(server))) return state.SkipWithError("no connection");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t bytes = 0;
        const int rows = ado.SqlQuery(kQuery);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < 5; ++col) bytes += ado.getItem(col, row).value_or("").size();
        state.SetIterationTime(secondsSince(start));
        if (rows != kReadRows || bytes == 0) state.SkipWithError("not every row was read");
    }
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

// pyodbc's own time for execute and fetchall, printed by the script in seconds.
void PyodbcRead(benchmark::State& state) {
    const BenchServer& server = benchServer();
    if (!server.found()) return state.SkipWithError("no server: set QV_MARIADB_STATE (see the top of this file)");
    if (!makeTable(server)) return state.SkipWithError("the table could not be made");
    const std::string script =
        "import sys, time, pyodbc\n"
        "c = pyodbc.connect(sys.argv[1])\n"
        "s = time.perf_counter()\n"
        "rows = c.cursor().execute(sys.argv[2]).fetchall()\n"
        "t = time.perf_counter() - s\n"
        "assert len(rows) == int(sys.argv[3])\n"
        "print(t)\n";
    pythonIterations(state, "pyodbc", script, {connectionText(server), kQuery, std::to_string(kReadRows)}, kReadRows);
}

}  // namespace

BENCHMARK(AdoRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PyodbcRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
