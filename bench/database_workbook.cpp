// A sheet of 100,000 rows by 5 columns (a caption row; integers, decimals with two
// decimals shown, texts and dates) written and read through Txls, beside python3-openpyxl
// in its write-only and read-only modes on the same workbook. Python times itself, from
// the first call to the last value. Aim: reading at least 5 and writing 3 times as fast:
//   build/release/bench/database_bench --benchmark_filter='Workbook'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "database/i_xls.h"
#include "database_support.h"
#include "platform/process.h"

namespace {

// Data rows only: the caption row comes on top of these, and the items counted per iteration are
// 100,000 * 5 = 500,000 cells without it.
constexpr int kRows = 100'000;
constexpr int kColumns = 5;

// Run with -c, so sys.argv[1] is the workbook's path and sys.argv[2] the row count. The clock
// starts after the imports and stops after the save; the seconds must be the first thing printed,
// since pythonIterations reads them with atof.
const char* const kPythonWrite = R"(
import sys, time, datetime, openpyxl
from openpyxl.cell import WriteOnlyCell
start = time.perf_counter()
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Data")
ws.append(["id", "x", "name", "when", "count"])
day = datetime.date(2020, 1, 1)
for i in range(int(sys.argv[2])):
    x = WriteOnlyCell(ws, value=i * 0.25)
    x.number_format = "0.00"
    when = WriteOnlyCell(ws, value=day + datetime.timedelta(days=i % 3000))
    when.number_format = "yyyy-mm-dd"
    ws.append([i, x, "road %d" % i, when, i % 7])
wb.save(sys.argv[1])
print(time.perf_counter() - start)
)";

// In read-only mode openpyxl parses rows as they are iterated, so the loop over the values has to
// lie inside the timed span. The sheet name must match the one kPythonWrite creates.
const char* const kPythonRead = R"(
import sys, time, openpyxl
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
n = 0
for row in wb["Data"].iter_rows(values_only=True):
    for value in row:
        n += value is not None
wb.close()
print(time.perf_counter() - start)
)";

// The same sheet through Txls.
void writeOurs(const std::string& file) {
    // Each iteration writes to the same path, so the previous workbook is removed first.
    std::filesystem::remove(file);
    Txls xls;
    xls.setfile(file);
    xls.setsheetname(0, "Data");
    xls.setcolumns(kColumns);
    const char* captions[kColumns] = {"id", "x", "name", "when", "count"};
    for (int col = 0; col < kColumns; ++col) xls.setcolName(col, captions[col]);
    xls.setRows(kRows);
    for (int row = 0; row < kRows; ++row) {
        xls.setItem(0, row, std::to_string(row));
        xls.setItem(1, row, std::to_string(row * 0.25));
        xls.setItem(2, row, "road " + std::to_string(row));
        // The values cycle as the script's i % 3000 does: row 2999 gives 46830 and row 3000 is
        // back at 43831.
        xls.setItem(3, row, std::to_string(43831 + row % 3000));
        xls.setItem(4, row, std::to_string(row % 7));
    }
    // Column 1 is x, counted from 0; this is the counterpart of the script's "0.00" format.
    xls.setdecplaces(1, 2);
}

void BM_WorkbookWrite(benchmark::State& state) {
    const BenchScope scope;
    for (auto _ : state) writeOurs(scope.path("ours.xlsx"));
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

// The input comes from openpyxl, written once before the timed loop, so both readers get a
// workbook made by the same script.
void BM_WorkbookRead(benchmark::State& state) {
    const BenchScope scope;
    const std::string file = scope.path("python.xlsx");
    std::string output;
    plat::runProgramForOutput(kPython, {"-c", kPythonWrite, file, std::to_string(kRows)}, output);
    std::size_t values = 0;
    for (auto _ : state) {
        // A new Txls per iteration makes every pass open the file again; its destruction is timed
        // too.
        Txls xls;
        xls.setfile(file);
        for (int row = 0; row < xls.rows(); ++row)
            for (int col = 0; col < xls.columns(); ++col) values += !xls.getitem(col, row).empty();
    }
    // Keeps the compiler from dropping the count, which nothing else uses.
    benchmark::DoNotOptimize(values);
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void BM_WorkbookPythonWrite(benchmark::State& state) {
    const BenchScope scope;
    pythonIterations(state, "python3-openpyxl", kPythonWrite, {scope.path("python.xlsx"), std::to_string(kRows)},
                     kRows * kColumns);
}

void BM_WorkbookPythonRead(benchmark::State& state) {
    const BenchScope scope;
    const std::string file = scope.path("python.xlsx");
    std::string output;
    plat::runProgramForOutput(kPython, {"-c", kPythonWrite, file, std::to_string(kRows)}, output);
    pythonIterations(state, "python3-openpyxl", kPythonRead, {file, std::to_string(kRows)}, kRows * kColumns);
}

}  // namespace

BENCHMARK(BM_WorkbookWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
// Manual time takes the seconds the script printed, leaving out the interpreter's start and the
// imports.
BENCHMARK(BM_WorkbookPythonWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WorkbookRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkbookPythonRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
