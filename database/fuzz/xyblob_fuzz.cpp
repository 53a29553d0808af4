// Coordinate blobs as the layer reads them from a column: the bytes from memory, and the
// same bytes stored in a table and read through an incremental blob. A blob refused is
// refused by both, leaves the parts alone and reports nothing; a blob taken is read by
// both alike, and written again it gives back the bytes that were read; nothing is read
// outside the value.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "database/fuzz/sqlite_support.h"
#include "database/i_sqlite_blob.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
const TpolyXyValues kUntouched = {{{9, 9}}};

// The same parts bit for bit (a NaN read is not equal to itself).
bool sameParts(TpolyXyView a, TpolyXyView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        if (!a[i].empty() && std::memcmp(a[i].data(), b[i].data(), sizeof(xyrec) * a[i].size()) != 0) return false;
    }
    return true;
}

// The parts, or none for a blob refused, read by a reader that checks each read.
std::optional<TpolyXyValues> readChecked(const TmemStream& mem) {
    try {
        return readXYblob(mem.size(), [&mem](void* buffer, std::size_t count, std::size_t offset) {
            fuzzCheck(offset <= mem.size() && count <= mem.size() - offset, "a read outside the value");
            std::memcpy(buffer, mem.data() + offset, count);
            return true;
        });
    } catch (const ESQLiteException&) {
        return std::nullopt;
    }
}

void checkWrittenAgain(TpolyXyView xy, const TmemStream& mem) {
    TmemStream written;
    writeXYblob(xy, written);
    fuzzCheck(written.size() <= mem.size() && std::equal(written.begin(), written.end(), mem.begin()),
              "the parts read do not write back as the bytes they were read from");
}

// The stream reader: a blob of 8 bytes or fewer gives false and leaves the parts alone.
void checkStream(const TmemStream& mem, const std::optional<TpolyXyValues>& read) {
    TpolyXyValues xy = kUntouched;
    const bool taken = q->MemToXY(&mem, xy);
    if (mem.size() <= 8 || !read) {
        fuzzCheck(!taken && sameParts(xy, kUntouched), "the stream reader changed the parts of a blob it refused");
        return;
    }
    fuzzCheck(sameParts(xy, *read), "the stream reader read other parts");
    fuzzCheck(taken == (!xy.empty() && !xy.back().empty()), "the stream reader's answer is wrong");
}

// The incremental reader, on the value stored at row 1 of the table.
void checkIncremental(TliteDB& db, const TmemStream& mem, const std::optional<TpolyXyValues>& read) {
    fuzzCheck(db.ExecSQL("INSERT OR REPLACE INTO xy (rowid, geometry) VALUES (1, ?)", {&mem}), "the blob is not stored");
    sqlite3_blob* blob = nullptr;
    fuzzCheck(q->SQLite3_blob_open(db.db(), "main", "xy", "geometry", 1, 0, &blob) == sqlite::ok,
              "the stored blob does not open");
    TpolyXyValues xy = kUntouched;
    const bool taken = q->MemToXY(blob, xy);
    q->SQLite3_blob_close(blob);
    if (!read) {
        fuzzCheck(!taken && sameParts(xy, kUntouched), "the incremental reader changed the parts of a blob it refused");
        return;
    }
    fuzzCheck(sameParts(xy, *read), "the incremental reader read other parts");
    fuzzCheck(taken == !xy.empty(), "the incremental reader's answer is wrong");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    startSqliteServices();
    TliteDB& db = memoryDatabase();
    static const bool made = db.ExecSQL("CREATE TABLE xy (geometry POLYXYBLOB)");
    fuzzCheck(made, "the table of blobs cannot be made");
    const TmemStream mem(data, data + size);
    const std::size_t reportsBefore = reportCount();
    const std::optional<TpolyXyValues> read = readChecked(mem);
    if (read) checkWrittenAgain(*read, mem);
    checkStream(mem, read);
    if (!mem.empty()) checkIncremental(db, mem, read);  // an empty value is stored as NULL
    fuzzCheck(reportCount() == reportsBefore, "reading a blob reported something");
    return 0;
}
