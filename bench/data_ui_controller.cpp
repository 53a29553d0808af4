// The data table controller over a SQLite table of 1,000,000 rows (a, an integer; b, text;
// k, an indexed integer): the first record and the first grid page of a fresh binding, a
// plain value set on every row (one statement), "[a] * 2" worked out row by row, and a
// filter on the indexed column; beside them the `sqlite3` shell running the same statements
// on a copy of the table (its process start included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data_ui/p_dataStr.h"
#include "database/i_sql_core.h"
#include "services_support.h"

namespace {

constexpr int kRows = 1000000;

// The table t in a new SQLite file of the scope.
std::string table(const WidgetFreeScope& scope, const std::string& name) {
    const std::string file = scope.path(name);
    std::filesystem::remove(file);
    const std::string sql =
        "CREATE TABLE t (a INTEGER, b TEXT, k INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kRows) +
        ") INSERT INTO t SELECT i, 'row ' || i, i % 1000 FROM n;"
        "CREATE INDEX tk ON t (k);";
    const std::string command = "sqlite3 '" + file + "' \"" + sql + "\"";
    if (std::system(command.c_str()) != 0) return {};
    return file;
}

void bind(TdataStr& ds, const std::string& file) {
    ds.setname(file);
    ds.setTable("t");
}

void BM_firstRecordAndPage(benchmark::State& state) {
    WidgetFreeScope scope;
    const std::string file = table(scope, "t.db");
    if (file.empty()) return state.SkipWithError("sqlite3 could not make the table");
    for (auto _ : state) {
        TdataStr ds;
        bind(ds, file);
        const int rows = state.range(0) ? 40 : 1;
        for (int r = 0; r < rows; ++r) benchmark::DoNotOptimize(ds.getrow(r).count());
        if (ds.getrows() != kRows) state.SkipWithError("not every row counted");
    }
}
BENCHMARK(BM_firstRecordAndPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// 0 a plain value, 1 "[a] * 2" row by row.
void BM_setValues(benchmark::State& state) {
    WidgetFreeScope scope;
    const std::string file = table(scope, "t.db");
    if (file.empty()) return state.SkipWithError("sqlite3 could not make the table");
    TdataStr ds;
    bind(ds, file);
    for (auto _ : state) ds.setValues(1, state.range(0) ? "[a] * 2" : "plain");
    const TStringList& last = ds.getrow(kRows - 1);
    const std::string expected = state.range(0) ? std::to_string(2 * std::stol(last[0])) : "plain";
    if (last[1] != expected) state.SkipWithError(("the last row holds " + last[0] + ", " + last[1]).c_str());
}
BENCHMARK(BM_setValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_filterIndexed(benchmark::State& state) {
    WidgetFreeScope scope;
    const std::string file = table(scope, "t.db");
    if (file.empty()) return state.SkipWithError("sqlite3 could not make the table");
    TdataStr ds;
    bind(ds, file);
    TStringList lines;
    lines.add("= 7");
    for (auto _ : state) {
        ds.applyFilters({{"k", &lines}});
        benchmark::DoNotOptimize(ds.getrow(0).count());
    }
    if (ds.getrows() != kRows / 1000) state.SkipWithError("the filter passed another count");
}
BENCHMARK(BM_filterIndexed)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shell on the same statements: 0 the first page, 1 a plain value, 2 "[a] * 2", 3 the
// indexed filter's count and first row.
void BM_sqlite3Shell(benchmark::State& state) {
    WidgetFreeScope scope;
    const std::string file = table(scope, "shell.db");
    if (file.empty()) return state.SkipWithError("sqlite3 could not make the table");
    const char* const statements[] = {
        "SELECT count(*) FROM t; SELECT rowid, * FROM t LIMIT 40;",
        "UPDATE t SET b = 'plain';",
        "UPDATE t SET b = a * 2;",
        "SELECT count(*) FROM t WHERE k = 7; SELECT rowid, * FROM t WHERE k = 7 LIMIT 1;",
    };
    const std::string command = "sqlite3 '" + file + "' \"" + statements[state.range(0)] + "\" > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}
BENCHMARK(BM_sqlite3Shell)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
