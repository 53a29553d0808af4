// A CSV file read into its private copy and written back: any bytes give a table, and the
// file written from it reads back with the same number of rows.
#include <cstdint>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sql_csv.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startSqliteServices();
    static TsqlCSV* csv = new TsqlCSV();
    static const std::string path = os->tempfilename("csv");
    fuzzCheck(plat::writeFileBytes(path, bytes), "the input cannot be written");
    fuzzCheck(csv->setname(path), "a readable file gave no copy");
    const int rows = csv->lt()->GetRowCount();
    csv->changed = true;
    fuzzCheck(csv->UpdateOriginal(), "the copy cannot be written back");
    fuzzCheck(csv->setname(path), "the written file gave no copy");
    fuzzCheck(csv->lt()->GetRowCount() == rows, "the written file holds another number of rows");
    return 0;
}
