/*
 * Converts between lists of coordinate parts and their binary blob form. Writing computes the full
 * size first and then fills the buffer in one pass. Reading goes through a callback, so the same
 * checks serve bytes in memory and an open SQLite blob. Each count is checked against the bytes
 * left before anything is allocated or read for it, and a bad blob throws. The MemToXY methods
 * catch that exception, store its text with setErr and return false.
 */
#include "database/i_sqlite_blob.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "coordinate blobs are read and written in place");
// Points are copied as raw bytes, whole arrays at a time, so the struct must have exactly the
// stored record's size.
static_assert(sizeof(xyrec) == 16);

namespace {

constexpr std::int32_t kRecordSize = 16;
constexpr std::size_t kHeaderSize = 8;

[[noreturn]] void refuse(const std::string& why) { throw ESQLiteException("coordinate blob refused: " + why); }

std::int32_t readCount(std::size_t size, std::size_t offset, const TblobRead& read) {
    std::int32_t count = 0;
    // The subtraction is unsigned, so offset must not exceed size; readXYblob keeps to that by
    // checking each part before it moves on.
    if (size - offset < sizeof count) refuse("a part count runs past the end");
    if (!read(&count, sizeof count, offset)) refuse("it cannot be read");
    return count;
}

void put(TmemStream& mem, std::size_t& at, const void* bytes, std::size_t count) {
    // An empty part may have a null data pointer, which memcpy must not get even for 0 bytes.
    if (count) std::memcpy(mem.data() + at, bytes, count);
    at += count;
}

}  // namespace

// Two parts of 3 and 1 points take 8 + (4 + 48) + (4 + 16) = 80 bytes.
std::size_t xyBlobSize(TpolyXyView xy) {
    std::size_t size = kHeaderSize;
    for (const Txyvalues& part : xy) size += sizeof(std::int32_t) + kRecordSize * part.size();
    return size;
}

void writeXYblob(TpolyXyView xy, TmemStream& mem) {
    // put does not check bounds; it relies on this size matching what is written below.
    mem.assign(xyBlobSize(xy), 0);
    std::size_t at = 0;
    const std::int32_t header[2] = {kRecordSize, static_cast<std::int32_t>(xy.size())};
    put(mem, at, header, sizeof header);
    for (const Txyvalues& part : xy) {
        const auto count = static_cast<std::int32_t>(part.size());
        put(mem, at, &count, sizeof count);
        put(mem, at, part.data(), kRecordSize * part.size());
    }
}

TpolyXyValues readXYblob(std::size_t size, const TblobRead& read) {
    if (size < kHeaderSize) refuse(std::to_string(size) + " bytes are shorter than its header");
    std::int32_t header[2] = {0, 0};
    if (!read(header, sizeof header, 0)) refuse("it cannot be read");
    const auto [recordSize, parts] = header;
    if (recordSize != kRecordSize) refuse("record size " + std::to_string(recordSize) + ", not 16");
    // Each part takes at least its count.
    if (parts < 0 || static_cast<std::size_t>(parts) > (size - kHeaderSize) / sizeof(std::int32_t))
        refuse("part count " + std::to_string(parts) + " runs past the end");
    TpolyXyValues xy;
    // The part count has passed its check, so a damaged header cannot ask for more parts than the
    // bytes could hold: a blob of 20 bytes allows at most (20 - 8) / 4 = 3.
    xy.reserve(static_cast<std::size_t>(parts));
    std::size_t offset = kHeaderSize;
    for (std::int32_t i = 0; i < parts; ++i) {
        const std::int32_t points = readCount(size, offset, read);
        offset += sizeof points;
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        // Dividing the bytes left avoids an overflow in multiplying the count: 40 bytes left allow
        // 2 points.
        if (points < 0 || static_cast<std::size_t>(points) > (size - offset) / kRecordSize)
            refuse("part " + std::to_string(i + 1) + " of " + std::to_string(points) + " points runs past the end");
        Txyvalues& part = xy.emplace_back(static_cast<std::size_t>(points));
        const std::size_t bytes = kRecordSize * part.size();
        if (bytes && !read(part.data(), bytes, offset)) refuse("it cannot be read");
        offset += bytes;
    }
    return xy;
}

TpolyXyValues readXYblob(const std::uint8_t* bytes, std::size_t size) {
    return readXYblob(size, [bytes](void* buffer, std::size_t count, std::size_t offset) {
        // No bounds check is needed here, because readXYblob asks only for ranges it has checked
        // against size.
        std::memcpy(buffer, bytes + offset, count);
        return true;
    });
}

void TsqlBase::XYtoMem(TpolyXyView xy, TmemStream& mem) { writeXYblob(xy, mem); }

bool TsqlBase::MemToXY(const TmemStream* mem, TpolyXyValues& xy) {
    if (!mem || mem->size() <= kHeaderSize) return false;
    try {
        // Assigned only when the whole blob has been read, so a refusal halfway leaves the
        // caller's xy untouched.
        xy = readXYblob(mem->data(), mem->size());
    } catch (const ESQLiteException& refused) {
        setErr(refused.what());
        return false;
    }
    return !xy.empty() && !xy.back().empty();
}

bool TsqlBase::MemToXY(sqlite3_blob* blob, TpolyXyValues& xy) {
    try {
        const int size = SQLite3_blob_bytes(blob);
        // A negative size becomes 0, which readXYblob refuses as shorter than the header. The
        // casts to int below cannot overflow, as counts and offsets stay within a size that was
        // itself an int.
        xy = readXYblob(size < 0 ? 0 : static_cast<std::size_t>(size),
                        [this, blob](void* buffer, std::size_t count, std::size_t offset) {
                            return SQLite3_blob_read(blob, buffer, static_cast<int>(count),
                                                     static_cast<int>(offset)) == sqlite::ok;
                        });
    } catch (const ESQLiteException& refused) {
        setErr(refused.what());
        return false;
    }
    return !xy.empty();
}
