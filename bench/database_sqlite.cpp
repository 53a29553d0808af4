// A million INSERTs through ExecSQL in one beginUpdate / endUpdate beside the sqlite3 shell
// running the same statements from a file, and the million rows read back with start,
// getnext, getdouble and getstr beside Python's sqlite3 module on the same SELECT (its own
// clock, from the query to the last row). One iteration is the whole million; on a shared
// machine compare the fastest of the repetitions, run interleaved:
//   build/release/bench/database_bench --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "database_support.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 1'000'000;
const char* const kShell = "/usr/bin/sqlite3";
// Both sides write the same file format: the program's files are UTF-16.
const char* const kCreate = "CREATE TABLE t (id INTEGER, x DOUBLE, name TEXT)";
const char* const kSelect = "SELECT id, x, name FROM t";

std::vector<std::string> insertStatements() {
    std::vector<std::string> statements;
    statements.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        statements.push_back("INSERT INTO t (id, x, name) VALUES (" + std::to_string(i) + ", " +
                             std::to_string(i * 0.25) + ", 'road " + std::to_string(i) + "')");
    return statements;
}

// A fresh file with the table and the million rows, written by the layer.
void writeRows(TliteDB& db, const std::string& file, const std::vector<std::string>& statements, double* seconds) {
    db.setfile("");
    fs::remove(file);
    db.setfile(file);
    db.ExecSQL(kCreate);
    const auto start = std::chrono::steady_clock::now();
    db.beginUpdate();
    for (const std::string& sql : statements) db.ExecSQL(sql);
    db.endUpdate();
    if (seconds) *seconds = secondsSince(start);
}

void BM_InsertExecSQL(benchmark::State& state) {
    const BenchScope scope;
    const std::vector<std::string> statements = insertStatements();
    TliteDB db;
    for (auto _ : state) {
        double seconds = 0;
        writeRows(db, scope.path("layer.db"), statements, &seconds);
        state.SetIterationTime(seconds);
    }
    db.setfile("");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertSqliteShell(benchmark::State& state) {
    const BenchScope scope;
    {
        std::ofstream script(scope.path("inserts.sql"));
        script << "PRAGMA encoding = 'UTF-16le';\nPRAGMA synchronous = NORMAL;\n" << kCreate << ";\nBEGIN;\n";
        for (const std::string& sql : insertStatements()) script << sql << ";\n";
        script << "COMMIT;\n";
    }
    for (auto _ : state) {
        fs::remove(scope.path("shell.db"));
        std::string output;
        const auto start = std::chrono::steady_clock::now();
        if (!plat::runProgramForOutput(kShell, {scope.path("shell.db"), ".read " + scope.path("inserts.sql")}, output))
            state.SkipWithError("the sqlite3 shell did not run");
        state.SetIterationTime(secondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadGetnext(benchmark::State& state) {
    const BenchScope scope;
    TliteDB db;
    writeRows(db, scope.path("read.db"), insertStatements(), nullptr);
    double total = 0;
    std::size_t characters = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = db.start(kSelect);
        while (db.getnext(stmt)) {
            total += db.getdouble(stmt, 1);
            characters += db.getstr(stmt, 2).size();
        }
        db.finish(stmt);
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(characters);
    db.setfile("");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadPythonSqlite3(benchmark::State& state) {
    const BenchScope scope;
    {
        TliteDB db;
        writeRows(db, scope.path("read.db"), insertStatements(), nullptr);
    }
    const std::string program = "import sqlite3, sys, time\n"
                                "db = sqlite3.connect(sys.argv[1])\n"
                                "start = time.perf_counter()\n"
                                "total, characters = 0.0, 0\n"
                                "for row in db.execute('" + std::string(kSelect) + "'):\n"
                                "    total += row[1]\n"
                                "    characters += len(row[2])\n"
                                "print(time.perf_counter() - start)\n";
    pythonIterations(state, "python3", program, {scope.path("read.db")}, kRows);
}

}  // namespace

BENCHMARK(BM_InsertExecSQL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertSqliteShell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadGetnext)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPythonSqlite3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
