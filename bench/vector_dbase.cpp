// A dBase table of a million rows and five columns (name C 40, count N 10, flag L 4,
// value N 16.2, when D 8), written with addrow and the setters and read cell by cell,
// beside GDAL writing the same rows from a CSV file (ogr2ogr) and reading them (ogrinfo
// -al -q, its output thrown away). Items are rows; "heap growth" is what the heap held at
// the end beyond what it held at the start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/i_base_os.h"
#include "vector/i_dbase.h"
#include "vector_support.h"

namespace {

constexpr int kRows = 1'000'000;

std::string tablePath() { return (benchFolder() / "table.dbf").string(); }

// The row's five values, the same for our table and GDAL's CSV.
struct Row {
    std::string name;
    int count;
    bool flag;
    double value;
    int year, month, day;
};
Row rowOf(int i) {
    return {"road " + std::to_string(i), i * 7 - 3'000'000, i % 3 == 0, (i % 100'000) * 1.25,
            1950 + i % 70, 1 + i % 12, 1 + i % 28};
}

void makeTable(const std::string& file) {
    Tcolumns columns;
    columns.Add(1)->name = "name";
    columns.Add(3)->name = "count";
    columns.Add(5)->name = "flag";
    columns.Add(6)->name = "value";
    columns.Add(9)->name = "when";
    TdbfMake make;
    make.add(columns);
    make.save(file);
}

bool writeRows(Tdbf& table) {
    bool ok = true;
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowOf(i);
        const int row = table.addrow();
        ok = table.setStringValue(0, row, r.name) && ok;
        ok = table.setIntegerValue(1, row, r.count) && ok;
        ok = table.setBooleanValue(2, row, r.flag) && ok;
        ok = table.setDoubleValue(3, row, r.value) && ok;
        ok = table.setDateValue(4, row, r.year, r.month, r.day) && ok;
    }
    return ok;
}

void BM_dbfWrite(benchmark::State& state) {
    const std::string file = tablePath();
    std::int64_t growth = 0;
    for (auto _ : state) {
        const std::int64_t before = heapInUse();
        makeTable(file);
        Tdbf table;
        table.setFilename(file);
        if (!writeRows(table)) state.SkipWithError(table.err().c_str());
        growth = heapInUse() - before;
    }
    state.counters["heap growth"] = static_cast<double>(growth);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dbfWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_dbfRead(benchmark::State& state) {
    const std::string file = tablePath();
    std::size_t characters = 0;
    std::int64_t growth = 0;
    for (auto _ : state) {
        const std::int64_t before = heapInUse();
        Tdbf table;
        table.readonly = true;
        table.setFilename(file);
        for (int row = 0; row < table.records(); ++row)
            for (int col = 0; col < table.cols(); ++col) characters += table.getString(col, row).size();
        growth = heapInUse() - before;
    }
    benchmark::DoNotOptimize(characters);
    state.counters["heap growth"] = static_cast<double>(growth);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dbfRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows as a CSV file with its column types, for ogr2ogr.
std::string csvOfRows() {
    const auto csv = benchFolder() / "rows.csv";
    std::ofstream out(csv);
    out << "name,count,flag,value,when\n";
    char value[32];
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowOf(i);
        std::snprintf(value, sizeof value, "%.2f", r.value);
        out << r.name << ',' << r.count << ',' << (r.flag ? 'Y' : 'N') << ',' << value << ',' << r.year << '-'
            << (r.month < 10 ? "0" : "") << r.month << '-' << (r.day < 10 ? "0" : "") << r.day << '\n';
    }
    std::ofstream(benchFolder() / "rows.csvt") << "String(40),Integer(10),String(4),Real(16.2),Date\n";
    return csv.string();
}

std::string gdalOutput() { return (benchFolder() / "gdal").string(); }

void BM_gdalWrite(benchmark::State& state) {
    const std::string csv = csvOfRows();
    for (auto _ : state) {
        std::filesystem::remove_all(gdalOutput());
        if (!runQuietly("ogr2ogr", {"-f", "ESRI Shapefile", gdalOutput(), csv})) state.SkipWithError("ogr2ogr failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_gdalWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_gdalRead(benchmark::State& state) {
    const std::string file = gdalOutput() + "/rows.dbf";
    for (auto _ : state)
        if (!runQuietly("ogrinfo", {"-ro", "-al", "-q", file})) state.SkipWithError("ogrinfo failed");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_gdalRead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Our reader on GDAL's table, for the same bytes read both ways.
void BM_dbfReadGdalTable(benchmark::State& state) {
    const std::string file = gdalOutput() + "/rows.dbf";
    std::size_t characters = 0;
    for (auto _ : state) {
        Tdbf table;
        table.readonly = true;
        table.setFilename(file);
        for (int row = 0; row < table.records(); ++row)
            for (int col = 0; col < table.cols(); ++col) characters += table.getString(col, row).size();
    }
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_dbfReadGdalTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
