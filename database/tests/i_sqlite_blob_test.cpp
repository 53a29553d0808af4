/*
 * Coordinate lists are packed into a blob and read back, from memory, through a read callback and
 * through SQLite's incremental blob handle. The blob starts with two 32-bit counts, the record
 * size 16 and the number of parts; each part is a 32-bit point count followed by its points as
 * pairs of doubles. Readers must check every count against the bytes present before using it. A
 * refused blob leaves the caller's list as it was, and a false result alone does not mean refusal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/i_sqlite_blob.h"
#include "sqlite_fixture.h"

namespace {

// The values' bytes as they lie in memory: 32-bit counts, or doubles.
template <typename T>
TmemStream bytesOf(std::initializer_list<T> values) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.begin());
    return TmemStream(bytes, bytes + values.size() * sizeof(T));
}

void appendPoints(TmemStream& mem, int points) {
    // Two doubles make a point, so this adds 16 bytes for each one.
    for (int i = 0; i < 2 * points; ++i) {
        const double v = i * 1.5;
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        mem.insert(mem.end(), p, p + 8);
    }
}

// The empty middle part puts a zero count between two filled parts, and the extreme values show
// that doubles travel bit for bit.
const TpolyXyValues kThreeParts = {{{1, 2}, {3, 4}, {5, 6}}, {}, {{-1e300, 1e-300}, {0.5, -0.25}}};

class SqliteBlobTest : public SqliteTest {};

}  // namespace

TEST(SqliteBlob, Layout) {
    TmemStream mem;
    TsqlBase::XYtoMem({}, mem);
    // No parts still gives the 8-byte header: record size 16, then a zero count.
    EXPECT_EQ(mem, TmemStream({0x10, 0, 0, 0, 0, 0, 0, 0}));
    TsqlBase::XYtoMem({{{1, 2}, {3, 4}, {5, 6}}}, mem);
    // 8 bytes of header, 4 of point count and 3 points of 16 bytes make 60.
    ASSERT_EQ(mem.size(), 60u);
    EXPECT_EQ(TmemStream(mem.begin(), mem.begin() + 12), bytesOf({16, 1, 3}));  // size, parts, points
    EXPECT_EQ(TmemStream(mem.begin() + 12, mem.end()), bytesOf({1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
    TsqlBase::XYtoMem(kThreeParts, mem);
    // Here 8 + 52 + 4 + 36 gives 100 bytes; the empty part costs just its count.
    EXPECT_EQ(mem.size(), 8u + (4 + 48) + 4 + (4 + 32));
}

TEST_F(SqliteBlobTest, StreamReader) {
    TsqlBase base("");
    TmemStream mem;
    TpolyXyValues xy = {{{9, 9}}};
    TsqlBase::XYtoMem({}, mem);
    EXPECT_FALSE(base.MemToXY(&mem, xy));  // the empty value: 8 bytes
    EXPECT_FALSE(base.MemToXY(static_cast<const TmemStream*>(nullptr), xy));
    // Neither a bare header nor a null stream touches the list in this overload.
    EXPECT_EQ(xy, TpolyXyValues({{{9, 9}}}));

    TsqlBase::XYtoMem(kThreeParts, mem);
    EXPECT_TRUE(base.MemToXY(&mem, xy));
    EXPECT_EQ(xy, kThreeParts);
    // True only when the last part holds a point.
    TsqlBase::XYtoMem({{{1, 1}}, {}}, mem);
    EXPECT_FALSE(base.MemToXY(&mem, xy));
    EXPECT_EQ(xy, TpolyXyValues({{{1, 1}}, {}}));
    // No parts but more than the header.
    mem = bytesOf({16, 0, 7});
    xy = {{{9, 9}}};
    // At 12 bytes the value is longer than a bare header, so it is read: the list is emptied,
    // though the result is still false.
    EXPECT_FALSE(base.MemToXY(&mem, xy));
    EXPECT_TRUE(xy.empty());
}

TEST_F(SqliteBlobTest, BadBlobsAreRefusedWhole) {
    TsqlBase base("");
    struct Bad {
        const char* what;
        TmemStream mem;
    };
    std::vector<Bad> cases = {
        {"record size 12", bytesOf({12, 1, 1})},
        {"negative part count", bytesOf({16, -1, 0})},
        {"part count past the end", bytesOf({16, 0x7fffffff, 1})},
        {"negative point count", bytesOf({16, 1, -3})},
        {"point count past the end", bytesOf({16, 1, 2})},
        {"second count missing", bytesOf({16, 2, 0})},
        {"huge point count", bytesOf({16, 1, 0x7fffffff})},
    };
    // The index picks "point count past the end", so the order of the cases matters. With 16 bytes
    // added, the blob has one of the two points it promises.
    appendPoints(cases[4].mem, 1);  // one point of two
    for (Bad& bad : cases) {
        TpolyXyValues xy = {{{9, 9}}};
        EXPECT_FALSE(base.MemToXY(&bad.mem, xy)) << bad.what;
        // The list must not be filled part by part before the checks are done, or a refusal would
        // leave it half changed.
        EXPECT_EQ(xy, TpolyXyValues({{{9, 9}}})) << bad.what;
        EXPECT_NE(base.err().find("coordinate blob refused"), std::string::npos) << bad.what;
    }
}

TEST(SqliteBlob, NoReadOutsideTheValue) {
    TmemStream whole;
    TsqlBase::XYtoMem(kThreeParts, whole);
    // Every cut of a good blob, and every cut with a count raised: reads stay inside.
    for (int raise = 0; raise < 2; ++raise) {
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            TmemStream mem(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            // This is the low byte of the first part's count, raised from 3 to 127 points: 2032
            // bytes, far more than the whole 100-byte blob. Below 12 bytes that count is
            // incomplete and the cut is tested as it is.
            if (raise && size >= 12) mem[8] = 0x7f;
            const TblobRead read = [&](void* buffer, std::size_t count, std::size_t offset) {
                EXPECT_LE(offset + count, mem.size());
                std::memcpy(buffer, mem.data() + offset, count);
                return true;
            };
            try {
                const TpolyXyValues xy = readXYblob(mem.size(), read);
                // Reading may succeed just for the uncut, unraised blob; the other combinations
                // must throw.
                EXPECT_EQ(size, whole.size());
                EXPECT_EQ(raise, 0);
                EXPECT_EQ(xy, kThreeParts);
            } catch (const ESQLiteException&) {
                EXPECT_TRUE(raise || size < whole.size());
            }
        }
    }
}

TEST_F(SqliteBlobTest, ThroughAnIncrementalBlob) {
    TliteDB db;
    db.setfile(file("blobs.db"));
    run(db, {"CREATE TABLE t (g XYBLOB)"});
    // The bad value promises three parts and ends after the first part's count, which asks for one
    // point.
    TmemStream good, empty, bad = bytesOf({16, 3, 1});
    TsqlBase::XYtoMem(kThreeParts, good);
    TsqlBase::XYtoMem({}, empty);
    for (const TmemStream* mem : {&good, &empty, &bad}) ASSERT_TRUE(db.ExecSQL("INSERT INTO t (g) VALUES (?)", {mem}));

    // The rows were inserted in order, so ROWID 1 is the good value, 2 the empty one and 3 the bad
    // one.
    const auto readRow = [&](int rowid, TpolyXyValues& xy) {
        sqlite3_blob* blob = nullptr;
        EXPECT_EQ(q->SQLite3_blob_open(db.db(), "main", "t", "g", rowid, 0, &blob), 0);
        const bool found = q->MemToXY(blob, xy);
        q->SQLite3_blob_close(blob);
        return found;
    };
    TpolyXyValues xy;
    EXPECT_TRUE(readRow(1, xy));
    EXPECT_EQ(xy, kThreeParts);
    xy = {{{9, 9}}};
    EXPECT_FALSE(readRow(2, xy));
    // Unlike the stream overload, reading a bare header through a handle empties the list.
    EXPECT_TRUE(xy.empty());
    xy = {{{9, 9}}};
    EXPECT_FALSE(readRow(3, xy));
    EXPECT_EQ(xy, TpolyXyValues({{{9, 9}}}));
    EXPECT_NE(q->err().find("coordinate blob refused"), std::string::npos);
}
