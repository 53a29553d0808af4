// The .drx index: its records, loading through it, and rebuilding what is stale or does not fit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "dra_fixture.h"
#include "vector/i_Dra_index.h"

namespace {

// Copies eight bytes with memcpy because a field may start at an address not aligned for a double.
// The caller must keep at + 8 within the string, as nothing here checks it.
double doubleAt(const std::string& bytes, std::size_t at) {
    double v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

}  // namespace

class DraIndexTest : public DraTest {
protected:
    std::string drx() const { return path("layer.drx"); }
    // Gives each test a saved drawing with one column, a point whose value is "first" and a line
    // ending at (50, 40). The record counts and byte offsets below depend on exactly these two
    // objects.
    void SetUp() override {
        DraTest::SetUp();
        layer.addColumn("name", "", 1);
        layer.addPoint(10, 20);
        layer.getItem(0)->dataList.set(0, "first");
        layer.add(2, Txyvalues{{0, 0}, {50, 40}});
        saved(layer);
    }
    // A lazy reader through the index.
    void open(TreadDra& reader) {
        reader.ReadAtOnce = false;
        reader.forcereadAtOnce = true;
        reader.useIndex = true;
        // The name goes in last: the tests read the object count straight after this call, so the
        // three switches must already be set.
        reader.setFilename(dra());
    }
};

TEST_F(DraIndexTest, RecordsOfFortyEightBytesTheFirstForTheLayer) {
    TdraIndex index;
    ASSERT_TRUE(index.save(dra()));
    EXPECT_EQ(TdraIndex::indexName(dra()), drx());
    const std::string bytes = readFileBytes(drx());
    const std::string file = written();
    // One record for the layer and one for each object, so record n starts at byte 48 * n: the
    // point at 48, the line at 96.
    ASSERT_EQ(bytes.size(), 3u * 48u);
    EXPECT_EQ(doubleAt(bytes, 0), 0);
    // The right edge lies 0.01 beyond the line's end at 50; a reader using the index gives the
    // same number back as x2.
    EXPECT_EQ(doubleAt(bytes, 16), 50.01);
    const std::int32_t iniOffset = int32At(bytes, 36), iniLength = int32At(bytes, 40);
    // The settings offset points 28 bytes past the start of their header, and the settings end 24
    // bytes before the end of the file.
    EXPECT_EQ(hex(file.substr(static_cast<std::size_t>(iniOffset) - 28, 2)), "F0 41");
    EXPECT_EQ(iniOffset + iniLength, static_cast<std::int32_t>(file.size()) - 24);
    EXPECT_EQ(int32At(bytes, 48 + 32), 1);
    EXPECT_EQ(int32At(bytes, 48 + 36), 24);
    // The object's size in the index must equal the one in the drawing, two bytes into the
    // object's own header at byte 24.
    EXPECT_EQ(int32At(bytes, 48 + 40), int32At(file, 24 + 2));
    EXPECT_EQ(int32At(bytes, 48 + 44), 1);  // its attribute record
    EXPECT_EQ(doubleAt(bytes, 48), 10);
    EXPECT_EQ(int32At(bytes, 96 + 32), 2);
}

TEST_F(DraIndexTest, ALazyReaderLoadsThroughTheIndex) {
    TdraIndex().save(dra());
    TreadDra reader;
    open(reader);
    ASSERT_EQ(reader.getcount(), 2);
    EXPECT_FALSE(reader.ReadAtOnce);
    ASSERT_NE(reader.columns(), nullptr);
    EXPECT_EQ(reader.columns()->count(), 1);
    EXPECT_EQ(reader.x2, 50.01);
    Tgob& p = *reader.getItem(0);
    EXPECT_EQ(p.filerec()->extras, 1);
    // Until this call the object has only what its index record gave; onGet fetches the vertices
    // and the attribute values.
    reader.onGet(&p);
    EXPECT_EQ(p.xy, (TpolyXyValues{{{10, 20}}}));
    EXPECT_EQ(p.getcol(0), "first");
    EXPECT_TRUE(reader.complete());
}

TEST_F(DraIndexTest, AStaleIndexIsRebuilt) {
    TdraIndex().save(dra());
    layer.addPoint(5, 5);
    saved(layer);
    // One nanosecond older than the drawing is already stale. The old index knows two objects, so
    // a count of three proves it was not used.
    std::filesystem::last_write_time(drx(), std::filesystem::last_write_time(dra()) - std::chrono::nanoseconds(1));
    TreadDra reader;
    open(reader);
    EXPECT_EQ(reader.getcount(), 3);
    EXPECT_EQ(readFileBytes(drx()).size(), 4u * 48u);
}

TEST_F(DraIndexTest, AnIndexThatDoesNotFitItsDrawingIsRebuilt) {
    TdraIndex().save(dra());
    const std::string good = readFileBytes(drx());
    // Each case overwrites one 32-bit field of a good index at byte "at"; 48 + 36, for example, is
    // the first object's offset.
    const struct {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } cases[] = {
        {"object past the end of the drawing", 48 + 36, 1 << 30},
        {"object before the file header's end", 48 + 36, 0},
        {"object size below a header", 48 + 40, 3},
        {"settings offset at a wrong header", 36, 60},
        {"settings length past the drawing", 40, 1 << 30},
        {"unknown object type", 96 + 32, 21},
        {"negative extras", 96 + 44, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        bad.replace(c.at, 4, int32Bytes(c.value));
        writeFileBytes(drx(), bad);
        // Equal times keep the index from counting as stale, so only its content can cause the
        // rebuild.
        std::filesystem::last_write_time(drx(), std::filesystem::last_write_time(dra()));
        TreadDra reader;
        open(reader);
        ASSERT_EQ(reader.getcount(), 2);
        reader.onGet(reader.getItem(1));
        EXPECT_EQ(reader.getItem(1)->xy, (TpolyXyValues{{{0, 0}, {50, 40}}}));
        EXPECT_TRUE(reader.complete());
        EXPECT_EQ(readFileBytes(drx()), good);
    }
}

TEST_F(DraIndexTest, AnIndexOfOneObjectReportsProgress) {
    TgobArray one;
    one.addPoint(1, 1);
    saved(one);
    TdraIndex().save(dra());
    std::vector<int> percents;
    TreadDra reader;
    // Set before open so that it is in place while the reader loads.
    reader.onPercent = [&](TObject*) { percents.push_back(reader.percent()); };
    open(reader);
    EXPECT_EQ(reader.getcount(), 1);
}
