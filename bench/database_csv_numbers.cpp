// 1,000,000 numeric cells of a CSV source (100,000 rows of 10 double columns) read through
// the table front's getitem, each a number shown with the front's decimals. Each repetition
// times the reading only, not the opening; compare the fastest:
//   build/release/bench/database_bench --benchmark_filter=FrontCsvNumbers
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "database/i_sql_core.h"
#include "database_support.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kCols = 10;
constexpr long long kCells = static_cast<long long>(kRows) * kCols;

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

void FrontCsvNumbers(benchmark::State& state) {
    const BenchScope scope;
    writeNumbers(scope.path("numbers.csv"));
    TsqlCore front;
    front.setname(scope.path("numbers.csv"));
    if (front.rows() != kRows || front.cols() != kCols || front.getFieldType(0) != 6)
        return state.SkipWithError("the CSV was not opened with double columns");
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

}  // namespace

BENCHMARK(FrontCsvNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
