// The calibration trailer: its bytes, where a new one goes, what counts as one, and the
// files its writer refuses.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "foundation/i_base_filerecords.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "calibration_fixture.h"

namespace {

// Writes trailers with QVcalibrate and checks them on two levels: the raw bytes of the file, and
// the values read back by getQVcalibration or readTrailerTail. Both readers judge a trailer by the
// end of the data, so the tests build files from an image header plus hand-made blocks and vary
// what comes last. The fixture gives each test its folder and the fileMan whose change marks the
// refusal test inspects.
class TrailerTest : public RasterTest {};

}  // namespace

TEST_F(TrailerTest, LastFiftyBytesAsTabled) {
    // The height is chosen to exceed 16 bits, so that the trailer's two-byte height field has to
    // wrap.
    const Tbytes image = bmpHeader(400, 70000, 24);
    const std::string file = save("t.bmp", image);
    TrasterCalibration calibration;
    ASSERT_TRUE(calibration.QVcalibrate(file, 400, 70000, 500000, 200000, 0.5));
    const Tbytes bytes = readFileBytes(file);
    ASSERT_EQ(bytes.size(), image.size() + 50);
    EXPECT_EQ(bytes.substr(0, image.size()), image);
    // The layout adds up to 50 bytes: an extension block of 26, three six-byte reals for left
    // edge, top edge and scale, then two bytes each for dpi, height and mark.
    Tbytes expected = trailerExtensionBlock() + real48Bytes(500000) + real48Bytes(200000) + real48Bytes(trailerScaleOf(0.5));
    putNumber(expected, 300, 2, false);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    putNumber(expected, 70000 & 0xFFFF, 2, false);
    expected += "\x04\xED";
    EXPECT_EQ(bytes.substr(image.size()), expected);

    double x1 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(getQVcalibration(file, x1, y2, mp));
    EXPECT_DOUBLE_EQ(x1, 500000);
    EXPECT_DOUBLE_EQ(y2, 200000);
    // The pixel size is stored as a scale in a six-byte real, so it returns only nearly equal,
    // while the whole-number corners fit exactly.
    EXPECT_NEAR(mp, 0.5, 1e-10);
}

// Where a second trailer goes: over a version-4 trailer of either form, after anything else.
TEST_F(TrailerTest, PlacedOverAnOldOneOrAfter) {
    const Tbytes image = bmpHeader(10, 10, 24);
    const Tbytes v3 = trailerBlock(100, 50, trailerScaleOf(2), 300, 3);
    // A version-4 ending is replaced only if it reads as a valid trailer. With S or dpi 0 its 24
    // bytes count as image data and must survive, so kept includes them.
    const struct {
        const char* what;
        Tbytes before;
        std::size_t kept;  // bytes of `before` the new trailer follows
    } cases[] = {
        {"none", image, image.size()},
        {"50-byte trailer", image + trailerExtensionBlock() + trailerBlock(1, 2, trailerScaleOf(1), 300, 4), image.size()},
        {"24-byte trailer", image + trailerBlock(1, 2, trailerScaleOf(1), 300, 4), image.size()},
        {"version 3", image + v3, image.size() + v3.size()},
        {"04 ED ending no trailer (S 0)", image + trailerBlock(1, 2, 0, 300, 4), image.size() + 24},
        {"04 ED ending no trailer (dpi 0)", image + trailerBlock(1, 2, trailerScaleOf(1), 0, 4), image.size() + 24},
        {"short file ending 04 ED", Tbytes("\x04\xED", 2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = save("p.bmp", c.before);
        TrasterCalibration calibration;
        ASSERT_TRUE(calibration.QVcalibrate(file, 10, 10, 7, 9, 0.25));
        // The second call finds the trailer just written and must replace it; appending would
        // leave kept + 100 bytes.
        ASSERT_TRUE(calibration.QVcalibrate(file, 10, 10, 7, 9, 0.25));  // written twice: one trailer
        const Tbytes bytes = readFileBytes(file);
        ASSERT_EQ(bytes.size(), c.kept + 50);
        EXPECT_EQ(bytes.substr(0, c.kept), c.before.substr(0, c.kept));
        double x1 = 0, y2 = 0, mp = 0;
        ASSERT_TRUE(getQVcalibration(file, x1, y2, mp));
        EXPECT_DOUBLE_EQ(x1, 7);
        EXPECT_NEAR(mp, 0.25, 1e-10);
    }
}

TEST_F(TrailerTest, AfterVersionThreeBothRead) {
    const Tbytes image = bmpHeader(10, 300, 24);
    const Tbytes v3 = trailerBlock(100, 50, trailerScaleOf(2), 300, 3);
    const std::string file = save("v3.bmp", image + v3);
    double x1 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(getQVcalibration(file, x1, y2, mp));
    EXPECT_DOUBLE_EQ(x1, 100);
    EXPECT_NEAR(mp, 2, 1e-10);
    // The top edge is rebuilt from the image's own height: 50 + 300 * 2 = 650.
    EXPECT_NEAR(y2, 50 + 300 * 2, 1e-8);  // version 3 keeps the bottom edge

    TrasterCalibration calibration;
    ASSERT_TRUE(calibration.QVcalibrate(file, 10, 300, 7, 9, 0.5));
    const Tbytes bytes = readFileBytes(file);
    TtrailerValues older, newer;
    // Leaving off the last 50 bytes makes the version-3 block the end of the data again, which
    // shows that the new trailer was appended without touching it.
    ASSERT_TRUE(readTrailerTail(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 50, older));
    EXPECT_EQ(older.version, 3);
    ASSERT_TRUE(readTrailerTail(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), newer));
    EXPECT_EQ(newer.version, 4);
    EXPECT_DOUBLE_EQ(newer.y, 9);
}

// Blocks that end as a trailer but hold no calibration, and tails too short for one.
TEST_F(TrailerTest, WhatIsNoTrailer) {
    // Each tail breaks one condition. The last two lose their first byte, so the mark is still in
    // place but the block is one byte short of 24 (version 4) or 22 (version 3).
    const struct {
        const char* what;
        Tbytes tail;
    } cases[] = {
        {"S 0", trailerBlock(1, 2, 0, 300, 4)},
        {"S negative", trailerBlock(1, 2, -5, 300, 4)},
        {"dpi 0", trailerBlock(1, 2, 1000, 0, 4)},
        {"version 3, dpi 0", trailerBlock(1, 2, 1000, 0, 3)},
        {"version 5", trailerBlock(1, 2, 1000, 300, 5)},
        {"no mark", trailerBlock(1, 2, 1000, 300, 4).substr(0, 23) + "\xEE"},
        {"23 bytes ending 04 ED", trailerBlock(1, 2, 1000, 300, 4).substr(1)},
        {"21 bytes ending 03 ED", trailerBlock(1, 2, 1000, 300, 3).substr(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TtrailerValues trailer;
        EXPECT_FALSE(readTrailerTail(reinterpret_cast<const std::uint8_t*>(c.tail.data()), c.tail.size(), trailer));
        // A GIF is calibrated by trailer or tile name alone, and n is no tile name, so calibrated
        // can succeed here only by accepting the bad tail.
        const std::string file = save("n.gif", c.tail);
        double x1 = 0, y2 = 0, mp = 0;
        EXPECT_FALSE(getQVcalibration(file, x1, y2, mp));
        TrasterCalibration calibration;
        EXPECT_FALSE(calibration.calibrated(file));
    }
}

// The writer neither makes a file nor changes a read-only one, and refuses pixel sizes a
// trailer cannot hold; each attempt still marks the file changed.
TEST_F(TrailerTest, RefusedWrites) {
    const Tbytes image = bmpHeader(10, 10, 24);
    const std::string readOnly = save("ro.bmp", image);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const std::string plain = save("plain.bmp", image);
    // Six-byte reals run from about 2.9e-39 to 1.7e38 in magnitude, so 1e-45 is too small for them
    // and 1e39 too large.
    const struct {
        const char* what;
        std::string file;
        double mp;
        double x1;
    } cases[] = {
        {"missing file", path("missing.bmp"), 1, 0},
        {"read-only file", readOnly, 1, 0},
        {"mp 0", plain, 0, 0},
        {"mp negative", plain, -1, 0},
        {"mp too small for S", plain, 1e-45, 0},
        {"x1 past six-byte reals", plain, 1, 1e39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the marks first ties the isChanged check below to this attempt, as several
        // cases share one file.
        fileMan->clear();
        TrasterCalibration calibration;
        EXPECT_FALSE(calibration.QVcalibrate(c.file, 10, 10, c.x1, 0, c.mp));
        EXPECT_FALSE(calibration.err().empty());
        EXPECT_TRUE(fileMan->isChanged(c.file));
    }
    EXPECT_FALSE(std::filesystem::exists(path("missing.bmp")));
    EXPECT_EQ(readFileBytes(readOnly), image);
    // Four refused calls went to this file, so a partial write by one of them would show here.
    EXPECT_EQ(readFileBytes(plain), image);
}
