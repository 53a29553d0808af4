// CSV and dBase files through the private copy: a CSV file of a million rows and five
// columns read into its copy, and the copy written back; the same as a dBase file. Beside
// them the sqlite3 shell's ".import --csv" of the same CSV file into a fresh database
// (aim: our read within twice its time). Compare the fastest of the repetitions:
//   build/release/bench/database_bench --benchmark_filter='Csv|Dbase|ShellImport'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "database/i_sql_csv.h"
#include "database/i_sql_dbf.h"
#include "database_support.h"
#include "platform/process.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kRows = 1'000'000;

// id, x, name, kind, n: integers, reals with fractions, texts with blanks.
std::string csvText() {
    std::string text = "id,x,name,kind,n\n";
    text.reserve(static_cast<std::size_t>(kRows) * 40);
    for (int i = 0; i < kRows; ++i)
        text += std::to_string(i) + "," + std::to_string(i) + ".25,\"road " + std::to_string(i) + "\"," +
                (i % 3 ? "lane" : "street") + "," + std::to_string(i % 97) + "\n";
    return text;
}

// The scope's CSV file, t.csv, and when asked its dBase form, t.dbf.
void writeFiles(const BenchScope& scope, bool dbase) {
    plat::writeFileBytes(scope.path("t.csv"), csvText());
    if (!dbase) return;
    TsqlCSV csv;
    csv.setname(scope.path("t.csv"));
    TsqlDBF dbf;
    dbf.savetofile(*csv.lt(), scope.path("t.dbf"));
}

// Each iteration's time is that of step.
template <class Step>
void timed(benchmark::State& state, Step&& step) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(secondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void CsvRead(benchmark::State& state) {
    const BenchScope scope;
    writeFiles(scope, false);
    timed(state, [&] { TsqlCSV().setname(scope.path("t.csv")); });
}

void CsvWriteBack(benchmark::State& state) {
    const BenchScope scope;
    writeFiles(scope, false);
    TsqlCSV csv;
    csv.setname(scope.path("t.csv"));
    timed(state, [&] { csv.savetofile(scope.path("out.csv")); });
}

void DbaseRead(benchmark::State& state) {
    const BenchScope scope;
    writeFiles(scope, true);
    timed(state, [&] { TsqlDBF().setname(scope.path("t.dbf")); });
}

void DbaseWriteBack(benchmark::State& state) {
    const BenchScope scope;
    writeFiles(scope, true);
    TsqlDBF dbf;
    dbf.setname(scope.path("t.dbf"));
    timed(state, [&] { dbf.savetofile(*dbf.lt(), scope.path("out.dbf")); });
}

// The shell imports the same file into a fresh database, the process's run timed whole.
void ShellImport(benchmark::State& state) {
    const BenchScope scope;
    writeFiles(scope, false);
    const std::string db = scope.path("shell.db");
    timed(state, [&] {
        std::filesystem::remove(db);
        std::string output;
        if (!plat::runProgramForOutput("/usr/bin/sqlite3", {db, ".import --csv " + scope.path("t.csv") + " t"}, output))
            state.SkipWithError("sqlite3 did not run");
    });
}

}  // namespace

BENCHMARK(CsvRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ShellImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CsvWriteBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(DbaseRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(DbaseWriteBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
