#include "raster/i_ecw.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/foundation_fixture.h"
#include "platform/canvas.h"
#include "raster/i_ecw_compress.h"
#include "raster/i_ecw_library.h"
#include "standin_support.h"

namespace fs = std::filesystem;

namespace {

// The colour value (red in the low byte) of the computed stand-in pixel.
int ecwDrawColour(int x, int y) {
    // Samples come in the order blue, green, red, so band 2 fills the low byte and band 0 the high
    // one.
    return standinSample(x, y, 2) | standinSample(x, y, 1) << 8 | standinSample(x, y, 0) << 16;
}

// A bitmap whose pixel (x, y) has red x, green y and blue x + y.
plat::Bitmap ecwDrawSource(int width, int height, plat::PixelFormat format) {
    plat::Bitmap bm;
    bm.setPixelFormat(format);
    bm.setSize(width, height);
    // Each channel wraps at 256: pixel (200, 100) has blue 300 & 255 = 44. Neighbouring pixels
    // differ, so a shifted row or column shows up in a comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, (x & 255) | (y & 255) << 8 | ((x + y) & 255) << 16);
    return bm;
}

class EcwDrawTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        // A minimum of 1 lets the small sources of most tests compress at their own size; the
        // enlarging test raises it again.
        setMinimumSize(1);
        failAtLine(-1);
        // Reading the counter also sets it back to zero, so this call discards opens made before
        // the test.
        opens();
    }
    void TearDown() override {
        // The library outlives the fixture, so the size limit goes back to 128 and the line
        // failure is switched off for whatever runs next.
        setMinimumSize(128);
        failAtLine(-1);
        FoundationTest::TearDown();
    }
    // A metre file of size x size cells of 1, its top-left corner at (0, size).
    std::string square(int size) {
        // The same file name is used on each call, so a second square in one test replaces the
        // first. With the top at y = size, the bottom edge lies at 0.
        const fs::path path = root / "square.ecw";
        writeStandinImage(path, "ECW",
                          {{"width", std::to_string(size)}, {"height", std::to_string(size)}, {"originy", std::to_string(size)}});
        return path.string();
    }
    // The keys of a file the compressor stand-in wrote.
    TstandinFile written(const fs::path& path) {
        TstandinFile file;
        EXPECT_TRUE(readStandinFile(path.string(), "ECW", file)) << path;
        return file;
    }
    std::string target(const std::string& name) { return (root / name).string(); }

    // These members are initialised when the fixture is constructed, so the hooks are ready before
    // SetUp calls them.
    TlibraryFunction<void(std::uint32_t)> setMinimumSize =
        standinHook<void(std::uint32_t)>("ecw/libNCSEcwC.so", "qvStandinSetMinimumSize");
    TlibraryFunction<void(int)> failAtLine = standinHook<void(int)>("ecw/libNCSEcwC.so", "qvStandinFailAtLine");
    TlibraryFunction<int()> opens = standinHook<int()>("ecw/libNCSEcwC.so", "qvStandinOpens");
};

}  // namespace

TEST_F(EcwDrawTest, OneToOneLinesGoStraightIntoTheTargetsRows) {
    Tecw ecw;
    ecw.setname(square(1000));
    plat::Bitmap bm(60, 60);
    bm.fill(0x123456);
    // The rectangle's right and bottom are exclusive while the decoder's view names its last
    // cells: 10 to 60 becomes cells 10 to 59, and 20 to 70 becomes 20 to 69.
    ASSERT_TRUE(ecw.DrawToBMP(bm, 50, 50, {10, 20, 60, 70}));
    // The draw itself turns the target into 24 bits a pixel, and the fill outside the drawn area
    // has to survive that.
    EXPECT_EQ(bm.pixelFormat(), plat::PixelFormat::pf24bit);
    EXPECT_EQ(lastStandinView(), (TstandinView{10, 20, 59, 69, 50, 50, 3}));
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 0}, {3, 7}, {49, 49}})
        EXPECT_EQ(bm.pixel(x, y), ecwDrawColour(10 + x, 20 + y)) << x << ", " << y;
    EXPECT_EQ(bm.pixel(55, 55), 0x123456);  // outside the target rectangle
}

TEST_F(EcwDrawTest, AWholeFileAtOneToOneKeepsItsLastColumnAndRow) {
    Tecw ecw;
    ecw.setname(square(100));
    plat::Bitmap bm(100, 100);
    bm.fill(0x123456);
    ASSERT_TRUE(ecw.DrawToBMP(bm, 100, 100, {0, 0, 100, 100}));
    // All four corners are compared, because a view that ends one cell early would lose just
    // column 99 and row 99.
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}})
        EXPECT_EQ(bm.pixel(x, y), ecwDrawColour(x, y)) << x << ", " << y;
}

TEST_F(EcwDrawTest, ReducingReadsTheViewAtTheTargetsSize) {
    Tecw ecw;
    ecw.setname(square(10000));
    plat::Bitmap bm(500, 500);
    ASSERT_TRUE(ecw.DrawToBMP(bm, 500, 500, {0, 0, 10000, 10000}));
    // The decoder is asked for the whole file already reduced to 500 x 500, 20 cells to a pixel,
    // rather than for 10000 cells a row.
    EXPECT_EQ(lastStandinView(), (TstandinView{0, 0, 9999, 9999, 500, 500, 3}));
    EXPECT_EQ(bm.pixel(0, 0), ecwDrawColour(0, 0));
}

TEST_F(EcwDrawTest, EnlargingReadsTheSourcePixelsOnceAndStretchesThem) {
    Tecw ecw;
    ecw.setname(square(1000));
    plat::Bitmap bm(500, 500);
    ASSERT_TRUE(ecw.DrawToBMP(bm, 500, 500, {0, 0, 50, 50}));
    // The view asks for 50 x 50 samples, no more than there are cells; the tenfold enlargement
    // happens afterwards, from temp.
    EXPECT_EQ(lastStandinView(), (TstandinView{0, 0, 49, 49, 50, 50, 3}));
    EXPECT_EQ(ecw.temp.width(), 50);
    EXPECT_EQ(ecw.temp.height(), 50);
    // Each source pixel covers 10 x 10 target pixels.
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 4}, {49, 49}})
        EXPECT_EQ(bm.pixel(10 * x + 5, 10 * y + 5), ecwDrawColour(x, y)) << x << ", " << y;
}

TEST_F(EcwDrawTest, AWindowOutsideTheFileLeavesTheTargetAsItWas) {
    Tecw ecw;
    ecw.setname(square(100));
    plat::Bitmap bm(20, 20);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(0x00FF00);
    // The first window begins beyond the 100 columns of the file, and the second has no width.
    // Both are refused before a pixel of the target changes.
    EXPECT_FALSE(ecw.DrawToBMP(bm, 20, 20, {200, 0, 220, 20}));
    EXPECT_FALSE(ecw.DrawToBMP(bm, 20, 20, {0, 0, 0, 20}));
    EXPECT_EQ(bm.pixel(0, 0), 0x00FF00);
    EXPECT_EQ(bm.pixel(19, 19), 0x00FF00);
}

TEST_F(EcwDrawTest, ANewFileHasItsUpperLeftCornerAtZeroAndItsHeightWithCellSizeOne) {
    Tecw ecw;
    const plat::Bitmap source = ecwDrawSource(200, 150, plat::PixelFormat::pf24bit);
    ASSERT_TRUE(ecw.NewFile(target("new.ecw"), source)) << ecw.err();
    const TstandinFile file = written(target("new.ecw"));
    EXPECT_EQ(file.number("originx", -1), 0);
    // The origin is the top edge and the cell height is negative, so 150 rows of 1 bring the
    // bottom edge to 0.
    EXPECT_EQ(file.number("originy", -1), 150);
    EXPECT_EQ(file.number("cellx", -1), 1);
    EXPECT_EQ(file.number("celly", -1), -1);
    EXPECT_EQ(file.number("compression", -1), 10);
    // It reads back as written.
    Tecw back;
    back.setname(target("new.ecw"));
    EXPECT_EQ(back.fwidth, 200);
    EXPECT_EQ(back.fheight, 150);
    plat::Bitmap bm(200, 150);
    ASSERT_TRUE(back.DrawToBMP(bm, 200, 150, {0, 0, 200, 150}));
    // The view of a whole file ends at its last cell, so the last column and row are not read.
    for (const auto& [x, y] : {std::pair{0, 0}, {198, 0}, {17, 93}, {198, 148}})
        EXPECT_EQ(bm.pixel(x, y), source.pixel(x, y)) << x << ", " << y;
}

TEST_F(EcwDrawTest, SourcesOfEveryFormatAreCompressedByTheirColours) {
    for (const auto format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf8bit}) {
        SCOPED_TRACE(int(format));
        const plat::Bitmap source = ecwDrawSource(64, 64, format);
        TecwCompress compressor;
        compressor.setBM(&source);
        ASSERT_TRUE(compressor.saveToFile(target("formats.ecw"))) << compressor.err();
        TstandinFile file = written(target("formats.ecw"));
        ASSERT_EQ(file.pixels.size(), 64u * 64 * 3);
        for (const auto& [x, y] : {std::pair{0, 0}, {63, 5}, {20, 63}}) {
            // Rows are packed without padding, so pixel (x, y) starts at (y * 64 + x) * 3. The
            // expected colour is read from the source bitmap and not from the formula, because an
            // 8-bit bitmap may not hold the exact colour it was given.
            const std::uint8_t* bgr = &file.pixels[(std::size_t(y) * 64 + x) * 3];
            EXPECT_EQ(bgr[2] | bgr[1] << 8 | bgr[0] << 16, source.pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(EcwDrawTest, AJpeg2000TargetIsWrittenAtCompressionOne) {
    Tecw ecw;
    ASSERT_TRUE(ecw.NewCalibratedFile(target("new.jp2"), ecwDrawSource(10, 10, plat::PixelFormat::pf24bit), 500000,
                                      200000, 2.5));
    const TstandinFile file = written(target("new.jp2"));
    EXPECT_EQ(file.number("compression", -1), 1);
    EXPECT_EQ(file.number("originx", -1), 500000);
    // The y passed in is the bottom edge, and the file stores the top one: 200000 + 10 * 2.5 =
    // 200025.
    EXPECT_EQ(file.number("originy", -1), 200025);
    EXPECT_EQ(file.number("cellx", -1), 2.5);
}

TEST_F(EcwDrawTest, ASourceTooSmallIsEnlargedUpToFourTimes) {
    setMinimumSize(128);
    Tecw ecw;
    // 50 pixels: 100 are still too few, 150 do.
    const plat::Bitmap source = ecwDrawSource(50, 50, plat::PixelFormat::pf24bit);
    ASSERT_TRUE(ecw.NewCalibratedFile(target("small.ecw"), source, 100, 200, 3));
    // One open for each size tried: 50 and 100 fall short of 128, and 150 is accepted.
    EXPECT_EQ(opens(), 3);
    TstandinFile file = written(target("small.ecw"));
    EXPECT_EQ(file.number("width", -1), 150);
    EXPECT_EQ(file.number("height", -1), 150);
    // Enlarging three times divides the cell of 3 by three, so the image covers the same ground:
    // its top stays at 200 + 50 * 3 = 350.
    EXPECT_EQ(file.number("cellx", -1), 1);
    EXPECT_EQ(file.number("originx", -1), 100);
    EXPECT_EQ(file.number("originy", -1), 350);
    ASSERT_EQ(file.pixels.size(), 150u * 150 * 3);
    // Source pixel (10, 20) now fills columns 30 to 32 and rows 60 to 62; this takes the middle
    // one, (31, 61).
    const std::uint8_t* bgr = &file.pixels[(std::size_t(3 * 20 + 1) * 150 + 3 * 10 + 1) * 3];
    EXPECT_EQ(bgr[2] | bgr[1] << 8 | bgr[0] << 16, source.pixel(10, 20));
    // 20 pixels would need more than four times.
    EXPECT_FALSE(ecw.NewCalibratedFile(target("tiny.ecw"), ecwDrawSource(20, 20, plat::PixelFormat::pf24bit), 0, 0, 1));
    // Sizes 20, 40, 60 and 80 are all below 128, and no fifth is tried. The count starts again
    // from the previous reading, hence 4 and not 7.
    EXPECT_EQ(opens(), 4);
    EXPECT_FALSE(fs::exists(target("tiny.ecw")));
    EXPECT_NE(ecw.err().find("error 60"), std::string::npos) << ecw.err();
}

TEST_F(EcwDrawTest, ACompressionThatFailsLeavesNoFile) {
    // The failure comes a third of the way through the 30 rows, after writing has begun, so the
    // partial output has to be removed.
    failAtLine(10);
    TecwCompress compressor;
    const plat::Bitmap source = ecwDrawSource(30, 30, plat::PixelFormat::pf24bit);
    compressor.setBM(&source);
    EXPECT_FALSE(compressor.saveToFile(target("half.ecw")));
    EXPECT_FALSE(fs::exists(target("half.ecw")));
    EXPECT_NE(compressor.err().find("error 5"), std::string::npos) << compressor.err();
}

TEST_F(EcwDrawTest, ATargetPathLongerThanTheRecordsFieldIsRefused) {
    TecwCompress compressor;
    const plat::Bitmap source = ecwDrawSource(10, 10, plat::PixelFormat::pf24bit);
    compressor.setBM(&source);
    // The name is padded so that the folder, one separator and the name add up to 259 characters:
    // a folder of 40 gets a name of 218.
    const std::string fits = (root / std::string(259 - root.string().size() - 1, 'a')).string();
    const std::string tooLong = fits + "b";
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_FALSE(compressor.saveToFile(tooLong));
    // No open was counted, so the length is checked before the library is called.
    EXPECT_EQ(opens(), 0);
    EXPECT_TRUE(compressor.saveToFile(fits)) << compressor.err();
    EXPECT_TRUE(fs::exists(fits));
}

TEST_F(EcwDrawTest, ACompressorMissingOrLackingAnEntryPointWritesNothing) {
    const plat::Bitmap source = ecwDrawSource(10, 10, plat::PixelFormat::pf24bit);
    // The first folder does not exist, and the second holds a compressor without one of its
    // functions. Either way the object is built, reports itself absent and refuses to save.
    for (const std::string& folder : {(root / "nowhere").string(), lackingFile("ecw")}) {
        SCOPED_TRACE(folder);
        TecwCompress compressor(folder);
        EXPECT_FALSE(compressor.fpresent);
        compressor.setBM(&source);
        EXPECT_FALSE(compressor.saveToFile(target("none.ecw")));
        EXPECT_FALSE(fs::exists(target("none.ecw")));
    }
    EXPECT_EQ(TecwCompressor(lackingFile("ecw")).missing, "NCSEcwCompressClose");
    // Tecw is given no folder here, so its compressor is turned away through the add-on setting
    // instead.
    os->addonDir = (root / "add-ons").string();
    Tecw ecw;
    EXPECT_FALSE(ecw.NewFile(target("none.ecw"), source));
    EXPECT_FALSE(fs::exists(target("none.ecw")));
}
