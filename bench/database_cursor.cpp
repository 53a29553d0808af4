// The table cursor beside Python's sqlite3 module on the same file: a scan of a million rows
// with nextRow and getvalues(false) against Python fetching the same rows; random getRow(row)
// over the row-id list against Python selecting the same ROWIDs with a bound parameter; and
// a row inserted at the top of 10,000 rows, whose contents all move one place on (aim:
// under a second). Python times itself, from the query to the last row. Compare the fastest
// of the repetitions:
//   build/release/bench/database_bench --benchmark_filter='Cursor|Python(Scan|GetRow)'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/i_sqlite_read.h"
#include "database_support.h"

namespace {

constexpr int kScanRows = 1'000'000;
constexpr int kLookups = 10'000;
constexpr int kShiftRows = 10'000;

// A fresh file holding table t of count rows: id, x, name.
void writeTable(TliteDB& db, const std::string& file, int count) {
    db.setfile("");
    std::filesystem::remove(file);
    db.setfile(file);
    db.ExecSQL("CREATE TABLE t (id INTEGER, x DOUBLE, name TEXT)");
    db.ExecSQL("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(count - 1) +
               ") INSERT INTO t SELECT i, i * 0.25, 'road ' || i FROM c");
}

// The row numbers of the lookups, the same on both sides.
std::vector<int> lookupRows() {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kScanRows - 1);
    std::vector<int> rows(kLookups);
    for (int& row : rows) row = pick(random);
    return rows;
}

// Python's side: the program run on a fresh file of count rows.
void pythonOnTable(benchmark::State& state, const std::string& program, int count, int items) {
    const BenchScope scope;
    const std::string file = scope.path("python.db");
    {
        TliteDB db;
        writeTable(db, file, count);
    }
    pythonIterations(state, "python3", program, {file}, items);
}

void BM_CursorScan(benchmark::State& state) {
    const BenchScope scope;
    TliteDB db;
    writeTable(db, scope.path("scan.db"), kScanRows);
    double total = 0;
    std::size_t characters = 0;
    for (auto _ : state) {
        TliteRead cursor(&db, "t");
        cursor.StartRead();
        while (cursor.nextRow()) {
            cursor.getvalues(false);
            total += cursor.getItem(1).getd();
            characters += cursor.getItem(2).gets().size();
        }
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(characters);
    db.setfile("");
    state.SetItemsProcessed(state.iterations() * kScanRows);
}

void BM_PythonScan(benchmark::State& state) {
    pythonOnTable(state,
                  "import sqlite3, sys, time\n"
                  "db = sqlite3.connect(sys.argv[1])\n"
                  "start = time.perf_counter()\n"
                  "total, characters = 0.0, 0\n"
                  "for row in db.execute('SELECT * FROM t'):\n"
                  "    total += row[1]\n"
                  "    characters += len(row[2])\n"
                  "print(time.perf_counter() - start)\n",
                  kScanRows, kScanRows);
}

void BM_CursorGetRow(benchmark::State& state) {
    const BenchScope scope;
    TliteDB db;
    writeTable(db, scope.path("rows.db"), kScanRows);
    const std::vector<int> rows = lookupRows();
    TliteRead cursor(&db, "t");
    cursor.refreshIDs();
    double total = 0;
    for (auto _ : state) {
        for (int row : rows) {
            cursor.getRow(row, false);
            total += cursor.getItem(1).getd();
        }
    }
    benchmark::DoNotOptimize(total);
    db.setfile("");
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_PythonGetRow(benchmark::State& state) {
    std::string rows;
    for (int row : lookupRows()) rows += std::to_string(row) + ",";
    pythonOnTable(state,
                  "import sqlite3, sys, time\n"
                  "db = sqlite3.connect(sys.argv[1])\n"
                  "ids = [r for (r,) in db.execute('SELECT ROWID FROM t')]\n"
                  "rows = [" + rows + "]\n"
                  "start = time.perf_counter()\n"
                  "total = 0.0\n"
                  "for row in rows:\n"
                  "    total += db.execute('SELECT * FROM t WHERE ROWID = ?', (ids[row],)).fetchone()[1]\n"
                  "print(time.perf_counter() - start)\n",
                  kScanRows, kLookups);
}

void BM_CursorInsertAtTop(benchmark::State& state) {
    const BenchScope scope;
    TliteDB db;
    for (auto _ : state) {
        writeTable(db, scope.path("shift.db"), kShiftRows);
        TliteRead cursor(&db, "t");
        const auto start = std::chrono::steady_clock::now();
        if (!cursor.insertNewRow(1, false)) state.SkipWithError("the insertion failed");
        state.SetIterationTime(secondsSince(start));
    }
    db.setfile("");
}

}  // namespace

BENCHMARK(BM_CursorScan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_PythonScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_CursorGetRow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_PythonGetRow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_CursorInsertAtTop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
