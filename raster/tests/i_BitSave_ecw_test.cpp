// ECW files saved and loaded, and MrSID files loaded, through the raster manager on the
// stand-in libraries: the origin is the outer corner of the saved image, and whole loads
// and boxes come back.
// (The compressor names no projection, so the reader takes the file as uncalibrated.)
#include <gtest/gtest.h>

#include <string>

#include "raster/i_BitSave.h"
#include "raster/i_ecw_decoders.h"
#include "standin_support.h"

namespace {

// A bitmap whose pixel (x, y) has red x, green y and blue x + y.
plat::Bitmap saveEcwSource(int width, int height) {
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, (x & 255) | (y & 255) << 8 | ((x + y) & 255) << 16);
    return bm;
}

class BitSaveEcwTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        saver.fIsECW = true;
        saver.ecwDecoder = ecwCalibration;
    }
    std::string target(const std::string& name) const { return (root / name).string(); }
    TrasterSaving saver;
};

TEST_F(BitSaveEcwTest, SavedAtItsCornerAndLoadedBack) {
    const plat::Bitmap source = saveEcwSource(200, 150);
    ASSERT_TRUE(saver.savetofile(source, target("saved.ecw"), 500000.0, 200000.0, 2.0)) << saver.err();
    TstandinFile file;
    ASSERT_TRUE(readStandinFile(target("saved.ecw"), "ECW", file));
    EXPECT_EQ(file.number("originx", -1), 500000);
    EXPECT_EQ(file.number("originy", -1), 200000 + 150 * 2);
    EXPECT_EQ(file.number("cellx", -1), 2);

    plat::Bitmap bm;
    double x1 = 0, y1 = 0, mp = 0;
    ASSERT_TRUE(saver.GetAsBmp(bm, target("saved.ecw"), x1, y1, mp)) << saver.err();
    EXPECT_EQ(bm.width(), 200);
    EXPECT_EQ(bm.height(), 150);
    EXPECT_EQ(bm.pixel(17, 93), source.pixel(17, 93));

    ASSERT_TRUE(saver.GetAsBmp(bm, target("saved.ecw"), plat::Rect{10, 20, 60, 70})) << saver.err();
    EXPECT_EQ(bm.width(), 50);
    EXPECT_EQ(bm.height(), 50);
    EXPECT_EQ(bm.pixel(0, 0), source.pixel(10, 20));
}

// The colour a stand-in MrSID image of three bands has at image pixel (x, y).
int sidColourAt(int x, int y) { return standinSample(x, y, 2) | standinSample(x, y, 1) << 8 | standinSample(x, y, 0) << 16; }

TEST_F(BitSaveEcwTest, MrSidFilesLoadWholeAndByBox) {
    const std::string file = target("image.sid");
    writeStandinImage(file, "SID",
                      {{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"},
                       {"resolution", "0.5"}, {"bands", "3"}});
    plat::Bitmap bm;
    ASSERT_TRUE(saver.GetAsBmp(bm, file)) << saver.err();
    EXPECT_EQ(bm.width(), 100);
    EXPECT_EQ(bm.height(), 200);
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {37, 121}, {99, 199}})
        EXPECT_EQ(bm.pixel(x, y), sidColourAt(x, y)) << x << ", " << y;
    ASSERT_TRUE(saver.GetAsBmp(bm, file, plat::Rect{10, 20, 60, 70})) << saver.err();
    EXPECT_EQ(bm.width(), 50);
    EXPECT_EQ(bm.height(), 50);
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 49}}) EXPECT_EQ(bm.pixel(x, y), sidColourAt(10 + x, 20 + y));
}

TEST_F(BitSaveEcwTest, WithoutTheLibraryNothingIsWritten) {
    saver.fIsECW = false;
    EXPECT_FALSE(saver.savetofile(saveEcwSource(200, 150), target("never.ecw"), 0.0, 0.0, 1.0));
    EXPECT_FALSE(std::filesystem::exists(root / "never.ecw"));
}

}  // namespace
