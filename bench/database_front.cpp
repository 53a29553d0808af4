// Every cell of a 100,000 × 10 table read through the table front's getitem, from a SQLite
// file and from the same data as CSV (aim: 200,000 cells a second or more), beside Python's
// sqlite3 issuing the same per-cell SELECT of each cell by its ROWID (aim: at least as
// fast), and 1,000,000 numeric cells of a CSV of 10 double columns, each a number shown with
// the front's decimals. Each side times its reading of the cells, not the opening. Compare the
// fastest of the repetitions:
//   build/release/bench/database_bench --benchmark_filter='Front|PythonCells'
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "database/i_sql_core.h"
#include "database/i_sql_csv.h"
#include "database/i_sqlite_read.h"
#include "database_support.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kCols = 10;
constexpr long long kCells = static_cast<long long>(kRows) * kCols;

// Table t: an integer key, texts, whole numbers and reals.
void writeTable(const std::string& file) {
    TliteDB db;
    db.setfile(file);
    db.ExecSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, kind TEXT, x DOUBLE, y DOUBLE, n INTEGER, "
               "code TEXT, width DOUBLE, lanes INTEGER, note TEXT)");
    db.ExecSQL("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(kRows) +
               ") INSERT INTO t SELECT i, 'road ' || i, CASE i % 3 WHEN 0 THEN 'street' ELSE 'lane' END, i * 0.25, "
               "i * -1.5, i % 97, 'R' || (i % 1000), 3.5 + i % 7, 1 + i % 4, 'note of ' || i FROM c");
}

void writeCsv(const std::string& database, const std::string& csvFile) {
    TliteDB db;
    db.setfile(database);
    TliteRead cursor(&db, "t");
    TsqlCSV csv;
    csv.savetofile(cursor, csvFile);
}

// A header line of names, then rows of reals with up to three decimals.
void writeNumbers(const std::string& file) {
    std::ofstream out(file);
    for (int col = 0; col < kCols; ++col) out << (col ? "," : "") << "v" << col;
    out << "\n";
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col)
            out << (col ? "," : "") << (row * 7 + col * 13) % 100'000 << "." << (row + col) % 1000 + 1;
        out << "\n";
    }
}

// Reads every cell of the front's table, timing the reading only.
void readCells(benchmark::State& state, TsqlCore& front) {
    if (front.rows() != kRows || front.cols() != kCols) return state.SkipWithError("the table was not opened");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t characters = 0;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) characters += front.getitem(col, row).size();
        state.SetIterationTime(secondsSince(start));
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}

void FrontSqliteCells(benchmark::State& state) {
    const BenchScope scope;
    writeTable(scope.path("front.db"));
    TsqlCore front;
    front.setname(scope.path("front.db"));
    front.settable("t");
    readCells(state, front);
}

void FrontCsvCells(benchmark::State& state) {
    const BenchScope scope;
    writeTable(scope.path("front.db"));
    writeCsv(scope.path("front.db"), scope.path("front.csv"));
    TsqlCore front;
    front.setname(scope.path("front.csv"));
    readCells(state, front);
}

void FrontCsvNumbers(benchmark::State& state) {
    const BenchScope scope;
    writeNumbers(scope.path("numbers.csv"));
    TsqlCore front;
    front.setname(scope.path("numbers.csv"));
    if (front.getFieldType(0) != 6) return state.SkipWithError("the CSV was not opened with double columns");
    readCells(state, front);
}

// Python's side: the row ids first, then one SELECT a cell, as the cursor issues them.
void PythonCells(benchmark::State& state) {
    const BenchScope scope;
    const std::string file = scope.path("python.db");
    writeTable(file);
    const std::string program =
        "import sqlite3, sys, time\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "ids = [r[0] for r in c.execute('SELECT ROWID FROM `t`')]\n"
        "cols = [r[1] for r in c.execute('PRAGMA table_info(t)')]\n"
        "s = time.perf_counter()\n"
        "n = 0\n"
        "for i in ids:\n"
        "    for col in cols:\n"
        "        n += len(str(c.execute('SELECT `' + col + '` FROM `t` WHERE ROWID = ' + str(i)).fetchone()[0]))\n"
        "print(time.perf_counter() - s)\n";
    pythonIterations(state, "python3", program, {file}, kCells);
}

}  // namespace

BENCHMARK(FrontSqliteCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(FrontCsvCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(FrontCsvNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PythonCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
