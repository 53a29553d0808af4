// dBase tables beside GDAL: the same table of five columns (name C 40, count N 10, flag L 1,
// value N 16.2, when D 8) read cell by cell through Tdbf, opened through TsqlDBF (the table
// front's copy) and read feature by feature with GDAL, every value touched on both sides in
// its own type. Processor time, the fastest of five runs, with the peak resident memory; at
// 100,000 and 1,000,000 rows, so that the growth of each reader shows. Run on one core:
//   taskset -c 4 build/rel/bench/database_peers_dbase
#include <gdal.h>
#include <ogr_api.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "database/i_sql_dbf.h"
#include "database_support.h"
#include "foundation/i_base_os.h"
#include "peers_support.h"
#include "platform/date_time.h"
#include "platform/text_encoding.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_cells.h"

namespace {

constexpr int kRuns = 5;

// The day number of a date in the count TDateTime uses (0 is 30 December 1899).
double dayNumber(int year, int month, int day) {
    plat::DateTime date = 0;
    plat::tryEncodeDateTime(year, month, day, 0, 0, 0, 0, date);
    return date;
}

// Every value of a row folded into one sum, the same on both sides.
struct Tsum {
    double total = 0;
    void add(std::size_t nameLength, int count, bool flag, double value, double date) {
        total += static_cast<double>(nameLength) + count + (flag ? 1 : 0) + std::round(value * 100) + date;
    }
};

// The table of rows, written as bytes: TdbfMake's header, then the records.
std::string writeTable(const std::string& file, int rows) {
    TdbfMake make;
    make.add("name", 'C', 40, 0);
    make.add("count", 'N', 10, 0);
    make.add("flag", 'L', 1, 0);
    make.add("value", 'N', 16, 2);
    make.add("when", 'D', 8, 0);
    std::string bytes = make.headerBytes();
    bytes.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(rows)));
    bytes.reserve(bytes.size() + static_cast<std::size_t>(rows) * make.reclength);
    for (int i = 0; i < rows; ++i) {
        bytes += ' ';
        bytes += paddedCell("road " + std::to_string(i), 40, false);
        bytes += paddedCell(std::to_string(i * 7 - 3'000'000), 10, true);
        bytes += (i % 3 == 0 ? 'Y' : 'N');
        bytes += paddedCell(Tos::DoubleToStrUK((i % 100'000) * 1.25, 2), 16, true);
        bytes += dateStamp(1950 + i % 70, 1 + i % 12, 1 + i % 28);
    }
    plat::writeFileBytes(file, bytes);
    return file;
}

double readWithTdbf(const std::string& file) {
    Tdbf table;
    table.readonly = true;
    table.setFilename(file);
    Tsum sum;
    for (int row = 0; row < table.records(); ++row)
        sum.add(table.getString(0, row).size(), table.getInteger(1, row), table.getBoolean(2, row),
                table.getDouble(3, row), table.getDate(4, row));
    return sum.total;
}

double readWithGdal(const std::string& file) {
    GDALDatasetH dataset = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!dataset) return -1;
    OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
    Tsum sum;
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, zone = 0;
        float second = 0;
        OGR_F_GetFieldAsDateTimeEx(feature, 4, &year, &month, &day, &hour, &minute, &second, &zone);
        const char* flag = OGR_F_GetFieldAsString(feature, 2);
        sum.add(std::string(OGR_F_GetFieldAsString(feature, 0)).size(), OGR_F_GetFieldAsInteger(feature, 1),
                *flag == 'Y' || *flag == 'T', OGR_F_GetFieldAsDouble(feature, 3), dayNumber(year, month, day));
        OGR_F_Destroy(feature);
    }
    GDALClose(dataset);
    return sum.total;
}

struct Tfigures {
    Tmeasure cells, open, gdal;
};

Tfigures compare(const BenchScope& scope, int rows) {
    const std::string file = writeTable(scope.path("t" + std::to_string(rows) + ".dbf"), rows);
    double ours = 0, theirs = 0;
    Tfigures f;
    f.cells = bestOf(kRuns, [&] { ours = readWithTdbf(file); });
    f.open = bestOf(kRuns, [&] {
        TsqlDBF copy;
        if (!copy.setname(file)) std::printf("TsqlDBF: %s\n", copy.err().c_str());
    });
    f.gdal = bestOf(kRuns, [&] { theirs = readWithGdal(file); });
    if (ours != theirs) std::printf("the sums differ: Tdbf %.17g, GDAL %.17g\n", ours, theirs);
    const std::string size = std::to_string(rows) + " rows";
    printSideBySide(("Tdbf cell by cell, " + size).c_str(), f.cells, "GDAL read", f.gdal);
    printSideBySide(("TsqlDBF open, " + size).c_str(), f.open, "GDAL read", f.gdal);
    return f;
}

}  // namespace

int main() {
    GDALAllRegister();
    const BenchScope scope;
    const Tfigures small = compare(scope, 100'000), large = compare(scope, 1'000'000);
    std::printf("growth x10 rows: Tdbf cells x%.2f, TsqlDBF open x%.2f, GDAL x%.2f\n",
                large.cells.seconds / small.cells.seconds, large.open.seconds / small.open.seconds,
                large.gdal.seconds / small.gdal.seconds);
    return 0;
}
