// The GeoTIFF georeference written into a TIFF's first directory, on TIFFs made byte by byte
// in both byte orders: read back by our probe with the pixels where they were, a second
// write replacing the first, a trailer kept at the end, refusals that leave the file as it
// was, and reading back through getcalibration.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "raster/i_geotiff.h"
#include "raster_fixture.h"

namespace {

// The strip holds 4 x 2 grey pixels of one byte each, hence 8.
constexpr std::size_t kPixelsAt = TiffMaker::kStripAt, kPixels = 8;

// The parameter is the byte order, true for big-endian, so each test below runs once for either
// order.
class GeoTiffWriterTest : public RasterTest, public testing::WithParamInterface<bool> {
protected:
    bool big() const { return GetParam(); }
    // 4 x 2 pixels.
    TiffMaker image() const { return TiffMaker::greyStrip(big(), 4, 2); }
    Tbytes read(const std::string& file) const { return readFileBytes(file); }
    // Looks for a file ending in .saving in the test folder. One left behind means that a save did
    // not finish or tidy up after itself.
    bool temporaryLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().extension() == ".saving") return true;
        return false;
    }

    // The first directory's georeference as our probe reads it.
    void expectPlaced(const std::string& file, double mp, double x1, double y2) const {
        // The probe gives the box as left, bottom, right and top, while the writer takes the left
        // and top. For 4 x 2 pixels of 2.5 at (500000, 200000), the right must be 500010 and the
        // bottom 199995. The numbers used are exact in binary, so they are compared with
        // EXPECT_EQ.
        double gx1 = 0, gy1 = 0, gx2 = 0, gy2 = 0, gmp = 0;
        ASSERT_TRUE(GetGeoTiff(file, gx1, gy1, gx2, gy2, gmp));
        EXPECT_EQ(gmp, mp);
        EXPECT_EQ(gx1, x1);
        EXPECT_EQ(gy2, y2);
        EXPECT_EQ(gx2, x1 + 4 * mp);
        EXPECT_EQ(gy1, y2 - 2 * mp);
    }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, GeoTiffWriterTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST_P(GeoTiffWriterTest, WritesTheTagsIntoTheFirstDirectory) {
    const Tbytes before = image().bytes();
    const std::string file = save("one.tif", before);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // The image must start without a georeference, or the read after the write would prove
    // nothing.
    ASSERT_FALSE(GetGeoTiff(file, x1, y1, x2, y2, mp));
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 2.5, 500000, 200000)) << geo.err();
    EXPECT_EQ(geo.err(), "");
    const Tbytes after = read(file);
    // Only the first four bytes, the byte-order mark and the version, must stay. The next four
    // point to the first directory, which may move.
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));  // the byte order kept
    EXPECT_EQ(after.substr(kPixelsAt, kPixels), before.substr(kPixelsAt, kPixels));
    expectPlaced(file, 2.5, 500000, 200000);
    // The image's own tags must survive beside the new ones, so the size and depth are read back
    // as well.
    std::int32_t width = 0, height = 0, depth = 0;
    ASSERT_TRUE(GetTifSize(file, width, height, depth));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(depth, 8);
    EXPECT_FALSE(temporaryLeft());
}

TEST_P(GeoTiffWriterTest, ASecondWriteReplacesTheFirst) {
    const std::string file = save("twice.tif", image().bytes());
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 2, 100, 900)) << geo.err();
    ASSERT_TRUE(geo.setcalibration(file, 4, -300.25, 700.5)) << geo.err();
    expectPlaced(file, 4, -300.25, 700.5);
}

// A trailer that ended the file still ends it, and reads as before.
TEST_P(GeoTiffWriterTest, KeepsTheTrailerLast) {
    // The trailer and the tags get different numbers on purpose, so that each reader below shows
    // which of the two it took its values from.
    const std::string file = save("trailed.tif", image().bytes());
    std::string why;
    ASSERT_TRUE(writeTrailer(file, 2, 10, 20, 0.5, why)) << why;
    // Taken before the georeference is written, to be compared byte for byte with the end of the
    // file afterwards.
    const Tbytes trailer = read(file).substr(read(file).size() - kTrailerSize);
    TgeoTiff geo;
    ASSERT_TRUE(geo.setcalibration(file, 2.5, 500000, 200000)) << geo.err();
    const Tbytes after = read(file);
    EXPECT_EQ(after.substr(after.size() - kTrailerSize), trailer);
    double x1 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(getQVcalibration(file, x1, y2, mp));
    EXPECT_NEAR(x1, 10, 1e-9);
    EXPECT_NEAR(mp, 0.5, 1e-9);
    expectPlaced(file, 2.5, 500000, 200000);
}

TEST_P(GeoTiffWriterTest, RefusalsWriteNothing) {
    const Tbytes good = image().bytes();
    // Where the link to the next directory lies: 8 bytes of header, 2 of entry count and nine
    // entries of 12, which makes 118. The "entries cut" case keeps 98 bytes and so ends four bytes
    // into the eighth entry.
    const std::size_t link = 8 + 2 + 9 * 12;
    Tbytes notTiff = good;
    notTiff[0] = 'X';
    Tbytes pastEnd = good;
    Tbytes offset;
    // The offset is written in the file's own byte order. In the other order it would be a
    // different number and the case would test something else.
    putNumber(offset, std::uint32_t(good.size() + 10), 4, big());
    pastEnd.replace(4, 4, offset);  // the first directory past the end
    // libtiff updates this directory but reads the first width back.
    TiffMaker twoWidths = TiffMaker(big()).longs(256, {0xff0d1170});
    twoWidths.shorts(256, {4}).shorts(257, {2}).shorts(258, {8}).shorts(259, {1}).shorts(262, {1});
    twoWidths.longs(273, {TiffMaker::kStripAt}).shorts(277, {1}).shorts(278, {2}).longs(279, {8}).filler(8);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        Tbytes bytes;
        double mp, x1, y2;
    } cases[] = {
        {"no byte-order mark", notTiff, 1, 0, 0},
        {"header cut", good.substr(0, 6), 1, 0, 0},
        {"directory past the end", pastEnd, 1, 0, 0},
        {"entries cut", good.substr(0, link - 20), 1, 0, 0},
        {"two widths, the first beyond any image", twoWidths.bytes(), 1, 0, 0},
        {"zero pixel size", good, 0, 0, 0},
        {"NaN corner", good, 1, nan, 0},
        {"infinite corner", good, 1, 0, std::numeric_limits<double>::infinity()},
    };
    // A refusal has to do four things: return false, give a reason, leave the file byte for byte
    // as it was, and leave no temporary file behind.
    for (const auto& c : cases) {
        const std::string file = save("bad.tif", c.bytes);
        TgeoTiff geo;
        EXPECT_FALSE(geo.setcalibration(file, c.mp, c.x1, c.y2)) << c.what;
        EXPECT_NE(geo.err(), "") << c.what;
        EXPECT_EQ(read(file), c.bytes) << c.what;
        EXPECT_FALSE(temporaryLeft()) << c.what;
    }
}

TEST_P(GeoTiffWriterTest, MissingOrReadOnlyFilesAreLeftAlone) {
    TgeoTiff geo;
    EXPECT_FALSE(geo.setcalibration(path("missing.tif"), 1, 0, 0));
    EXPECT_NE(geo.err(), "");
    // A failed write must not create the file it was asked to change.
    EXPECT_FALSE(std::filesystem::exists(path("missing.tif")));
    const Tbytes bytes = image().bytes();
    const std::string file = save("locked.tif", bytes);
    // By default permissions() replaces the whole mode, so this takes away write access but lets
    // the test read the file back.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_FALSE(geo.setcalibration(file, 1, 0, 0));
    EXPECT_EQ(read(file), bytes);
}

// The result is false even when a georeference is found, so callers have to look at the box and at
// err(). Here 400 x 300 pixels of 2.5 from the corner (500000, 200000) reach 1000 to the right and
// 750 down, to x 501000 and y 199250.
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
    // A file that cannot be read also gives false, but with a reason in err(). The pixel size is
    // then set to 1 rather than keeping the 2.5 of the call before.
    EXPECT_FALSE(geo.getcalibration(path("none.tif"), x1, y1, x2, y2, mp));
    EXPECT_NE(geo.err(), "");
    EXPECT_EQ(mp, 1);
}

}  // namespace
