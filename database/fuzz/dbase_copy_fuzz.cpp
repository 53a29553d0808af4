// A dBase file read into its private copy: any header, descriptors and records either give
// a copy of the whole records or are refused, and a refused file is never written back.
#include <cstdint>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sql_dbf.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startSqliteServices();
    static TsqlDBF* dbf = new TsqlDBF();
    static const std::string path = os->tempfilename("dbf");
    fuzzCheck(plat::writeFileBytes(path, bytes), "the input cannot be written");
    const bool read = dbf->setname(path);
    if (read) {
        for (TliteRead* cursor = dbf->lt(); cursor->StartRead() && cursor->nextRow();) break;
        dbf->lt()->finishRead();
    } else {
        dbf->changed = true;
        dbf->UpdateOriginal();
        std::string after;
        fuzzCheck(plat::readFileBytes(path, after) && after == bytes, "a refused file was written back");
    }
    dbf->changed = false;
    return 0;
}
