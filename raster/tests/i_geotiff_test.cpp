// The appended GeoTIFF directory on TIFFs made byte by byte: its layout in both byte orders,
// the link from the last directory, chaining on a second call, refusals that leave the file
// as it was, and reading back through getcalibration.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "raster/i_geotiff.h"
#include "raster_fixture.h"

namespace {

class GeoTiffWriterTest : public RasterTest, public testing::WithParamInterface<bool> {
protected:
    bool big() const { return GetParam(); }
    TiffMaker image() const { return TiffMaker(big()).shorts(256, {400}).shorts(257, {300}).shorts(258, {8}).filler(33); }
    Tbytes read(const std::string& file) const { return readFileBytes(file); }

    // The block at r, as the writer lays it out, linked on to next.
    void expectBlock(const Tbytes& b, std::size_t r, double mp, double x1, double y2, std::uint64_t next = 0) const {
        ASSERT_GE(b.size(), r + TgeoTiff::blockSize);
        EXPECT_EQ(numberAt(b, r, 2, big()), 2u);
        const std::uint64_t first[4] = {33550, 12, 3, r + 30}, second[4] = {33922, 12, 6, r + 54};
        for (int i = 0; i < 2; ++i) {
            const std::uint64_t* want = i == 0 ? first : second;
            const std::size_t e = r + 2 + 12 * i;
            EXPECT_EQ(numberAt(b, e, 2, big()), want[0]);
            EXPECT_EQ(numberAt(b, e + 2, 2, big()), want[1]);
            EXPECT_EQ(numberAt(b, e + 4, 4, big()), want[2]);
            EXPECT_EQ(numberAt(b, e + 8, 4, big()), want[3]);
        }
        EXPECT_EQ(numberAt(b, r + 26, 4, big()), next);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(doubleAt(b, r + 30 + 8 * i, big()), mp);
        const double tie[6] = {0, 0, 0, x1, y2, 0};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(doubleAt(b, r + 54 + 8 * i, big()), tie[i]);
    }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, GeoTiffWriterTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST_P(GeoTiffWriterTest, AppendsTheBlockAndLinksIt) {
    const Tbytes before = image().bytes();
    const std::string file = save("one.tif", before);
    const std::size_t s = before.size();
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 2.5, 500000, 200000)) << geo.err();
    EXPECT_EQ(geo.err(), "");
    const Tbytes after = read(file);
    ASSERT_EQ(after.size(), s + 102);
    // The one directory (3 entries at 8) now points to s; nothing else before s changed.
    const std::size_t link = 8 + 2 + 3 * 12;
    EXPECT_EQ(numberAt(after, link, 4, big()), s);
    EXPECT_EQ(after.substr(0, link), before.substr(0, link));
    EXPECT_EQ(after.substr(link + 4, s - link - 4), before.substr(link + 4));
    expectBlock(after, s, 2.5, 500000, 200000);
    EXPECT_EQ(geo.tags.size(), 3u);
    EXPECT_EQ(geo.tags[0].code, 256);
    EXPECT_EQ(geo.tags[2].DataField, big() ? 8u << 16 : 8u);
}

TEST_P(GeoTiffWriterTest, LinksBehindTheLastOfSeveralDirectories) {
    const Tbytes before = image().directory().shorts(256, {200}).shorts(257, {150}).directory().shorts(256, {100}).bytes();
    const std::string file = save("pages.tif", before);
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 1, 10, 20)) << geo.err();
    const Tbytes after = read(file);
    const std::size_t third = 8 + (2 + 3 * 12 + 4) + (2 + 2 * 12 + 4);
    EXPECT_EQ(numberAt(after, 8 + 2 + 36, 4, big()), 8 + 42u);  // first to second, as before
    EXPECT_EQ(numberAt(after, 50 + 2 + 24, 4, big()), third);   // second to third
    EXPECT_EQ(numberAt(after, third + 2 + 12, 4, big()), before.size());
    expectBlock(after, before.size(), 1, 10, 20);
    EXPECT_EQ(geo.tags.size(), 6u);
}

TEST_P(GeoTiffWriterTest, SecondCallChainsBehindTheFirst) {
    const std::string file = save("twice.tif", image().bytes());
    const std::size_t s = read(file).size();
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 2, 100, 900));
    ASSERT_TRUE(geo.setcalibration(file, 4, 300, 700));
    const Tbytes after = read(file);
    ASSERT_EQ(after.size(), s + 204);
    expectBlock(after, s, 2, 100, 900, s + 102);
    expectBlock(after, s + 102, 4, 300, 700);
    EXPECT_EQ(geo.tags.size(), 5u);  // the image's three and the first block's two
}

TEST_P(GeoTiffWriterTest, HeaderWithoutDirectoryTakesTheBlockAsFirst) {
    Tbytes bytes = image().bytes().substr(0, 8);
    bytes.replace(4, 4, Tbytes(4, '\0'));
    const std::string file = save("bare.tif", bytes);
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 3, 1, 2)) << geo.err();
    const Tbytes after = read(file);
    EXPECT_EQ(numberAt(after, 4, 4, big()), 8u);
    expectBlock(after, 8, 3, 1, 2);
}

TEST_P(GeoTiffWriterTest, RefusalsWriteNothing) {
    const Tbytes good = image().bytes();
    const std::size_t link = 8 + 2 + 3 * 12;
    auto withLink = [&](std::uint32_t to) {
        Tbytes b = good;
        Tbytes n;
        putNumber(n, to, 4, big());
        return b.replace(link, 4, n);
    };
    Tbytes notTiff = good;
    notTiff[0] = 'X';
    // Empty directories at 259 and 256, the second's link from byte 258 over the first's
    // count: a chain that reads to its end.
    Tbytes sharing = good.substr(0, 4);
    putNumber(sharing, 259, 4, big());
    sharing.resize(261, '\0');
    putNumber(sharing, 256, 4, big());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        Tbytes bytes;
        double mp, x1, y2;
    } cases[] = {
        {"no byte-order mark", notTiff, 1, 0, 0},
        {"header cut", good.substr(0, 6), 1, 0, 0},
        {"directory loops on itself", withLink(8), 1, 0, 0},
        // The link written at the end would land in the other directory.
        {"directories sharing bytes", sharing, 1, 0, 0},
        {"next directory past the end", withLink(std::uint32_t(good.size() + 10)), 1, 0, 0},
        {"directory runs past the end", withLink(std::uint32_t(good.size() - 3)), 1, 0, 0},
        {"entries cut", good.substr(0, 30), 1, 0, 0},
        {"zero pixel size", good, 0, 0, 0},
        {"NaN corner", good, 1, nan, 0},
        {"infinite corner", good, 1, 0, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        const std::string file = save("bad.tif", c.bytes);
        TgeoTiff geo;
        EXPECT_FALSE(geo.setcalibration(file, c.mp, c.x1, c.y2)) << c.what;
        EXPECT_NE(geo.err(), "") << c.what;
        EXPECT_EQ(read(file), c.bytes) << c.what;
    }
}

TEST_P(GeoTiffWriterTest, MissingOrReadOnlyFilesAreLeftAlone) {
    TgeoTiff geo;
    EXPECT_FALSE(geo.setcalibration(path("missing.tif"), 1, 0, 0));
    EXPECT_NE(geo.err(), "");
    EXPECT_FALSE(std::filesystem::exists(path("missing.tif")));
    const Tbytes bytes = image().bytes();
    const std::string file = save("locked.tif", bytes);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_FALSE(geo.setcalibration(file, 1, 0, 0));
    EXPECT_EQ(read(file), bytes);
}

TEST_P(GeoTiffWriterTest, GetCalibrationIsFalseWithTheBoxFilled) {
    const std::string file = save("read.tif", TiffMaker(big())
                                                  .shorts(256, {400})
                                                  .shorts(257, {300})
                                                  .ascii(270, "TQ3580")
                                                  .doubles(33550, {2.5, 2.5, 0})
                                                  .doubles(33922, {0, 0, 0, 500000, 200000, 0})
                                                  .bytes());
    TgeoTiff geo;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    EXPECT_FALSE(geo.getcalibration(file, x1, y1, x2, y2, mp));
    EXPECT_EQ(geo.err(), "");
    EXPECT_EQ(x1, 500000);
    EXPECT_EQ(y1, 199250);
    EXPECT_EQ(x2, 501000);
    EXPECT_EQ(y2, 200000);
    EXPECT_EQ(mp, 2.5);
    EXPECT_EQ(geo.imageDescription, "TQ3580");
    EXPECT_FALSE(geo.getcalibration(path("none.tif"), x1, y1, x2, y2, mp));
    EXPECT_NE(geo.err(), "");
    EXPECT_EQ(mp, 1);
}

TEST_P(GeoTiffWriterTest, ReadersOfTheFileOrder) {
    const std::string file = save("order.tif", TiffMaker(big()).doubles(33550, {-2.75, 1, 0}).bytes());
    TgeoTiff geo;
    geo.ft = big() ? TgeoTiff::bigEndianMark : TgeoTiff::littleEndianMark;
    ASSERT_TRUE(os->fileOpen(geo.f, file));
    EXPECT_EQ(geo.getByte(), big() ? 'M' : 'I');
    geo.getByte();
    EXPECT_EQ(geo.getWord(), 42);
    EXPECT_EQ(geo.getLongInt(), 8u);
    EXPECT_EQ(geo.getWord(), 1);       // entries
    EXPECT_EQ(geo.getWord(), 33550);   // tag
    EXPECT_EQ(geo.getWord(), 12);      // type
    EXPECT_EQ(geo.getLongInt(), 3u);   // count
    EXPECT_EQ(geo.getLongInt(), 26u);  // offset
    geo.getLongInt();
    EXPECT_EQ(geo.getDouble(), -2.75);
    geo.ft = 0;
    EXPECT_EQ(geo.getWord(), 0);
    EXPECT_EQ(geo.getLongInt(), 0u);
    EXPECT_EQ(geo.getDouble(), 0);
    geo.ft = big() ? TgeoTiff::bigEndianMark : TgeoTiff::littleEndianMark;
    EXPECT_EQ(geo.getDouble(), 1);  // the reads above read nothing
}

}  // namespace
