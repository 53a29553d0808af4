#include "raster/i_ecw_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/foundation_fixture.h"
#include "raster/i_ecw_library.h"
#include "standin_support.h"

namespace fs = std::filesystem;

namespace {

class EcwViewTest : public StandinTest {
protected:
    // A stand-in ECW file in the test's folder.
    std::string image(const std::string& name, const TstandinKeys& keys) {
        const fs::path path = root / name;
        writeStandinImage(path, "ECW", keys);
        return path.string();
    }
    // A metre file of size x size cells of 1, its top-left corner at (0, size).
    std::string square(int size, const TstandinKeys& more = {}) {
        // The lower-left corner lies at 0, 0 and cells measure 1, so world x equals the column,
        // and row r lies between size - r - 1 and size - r in y.
        TstandinKeys keys = {{"width", std::to_string(size)}, {"height", std::to_string(size)},
                             {"originx", "0"},                {"originy", std::to_string(size)},
                             {"projection", "EPSG:27700"}};
        keys.insert(keys.end(), more.begin(), more.end());
        return image("square.ecw", keys);
    }
};

}  // namespace

TEST_F(EcwViewTest, AFileInFeetHasItsBoxInMetres) {
    TecwView ecw;
    ASSERT_TRUE(ecw.fpresent);
    ecw.setname(image("feet.ecw", {{"width", "100"}, {"height", "50"}, {"units", "3"}, {"cellx", "2"},
                                   {"celly", "-2"}, {"originx", "1000"}, {"originy", "5000"},
                                   {"projection", "EPSG:2227"}}));
    ASSERT_FALSE(ecw.fname.empty());
    EXPECT_TRUE(ecw.calibrated);
    // The cell of 2 and the origin are multiplied by 0.3048, giving 0.6096 and 304.8, 1524. The
    // box extends from its top-left corner by 100 and 50 such cells.
    EXPECT_DOUBLE_EQ(ecw.fmperp, 0.6096);
    EXPECT_DOUBLE_EQ(ecw.fx1, 304.8);
    EXPECT_DOUBLE_EQ(ecw.fy2, 1524);
    EXPECT_DOUBLE_EQ(ecw.fx2, 304.8 + 100 * 0.6096);
    EXPECT_DOUBLE_EQ(ecw.fy1, 1524 - 50 * 0.6096);
    EXPECT_EQ(ecw.fwidth, 100);
    EXPECT_EQ(ecw.fheight, 50);
    EXPECT_EQ(ecw.bitdepth, 24);
    // A row takes 100 pixels of three bytes.
    EXPECT_EQ(ecw.fRowL, 300);
    EXPECT_EQ(ecw.BMProwL, 300);
    // This holds the cell size found from a tile name, so it stays 0 for a file placed by its own
    // georeference.
    EXPECT_EQ(ecw.kmp, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(ecw.worldBox(x1, y1, x2, y2, mp));
    EXPECT_DOUBLE_EQ(x1, ecw.fx1);
    EXPECT_DOUBLE_EQ(y2, ecw.fy2);
    EXPECT_DOUBLE_EQ(mp, 0.6096);
}

TEST_F(EcwViewTest, AFileWithoutProjectionIsPlacedByItsGridTileNameAlone) {
    struct Case {
        const char* name;
        bool located;
        double x1, y1, x2, y2, mp;
    };
    // The width of the tile divided by 500 pixels gives the cell: a four-figure name is 1 km, so 2
    // metres, and a two-figure name is 10 km, so 20 metres. Text after the tile reference does not
    // disturb it.
    const Case cases[] = {
        {"TQ3580.ecw", true, 535000, 180000, 536000, 181000, 2},
        {"TQ38.jp2", true, 530000, 180000, 540000, 190000, 20},
        {"TQ3580_colour.ecw", true, 535000, 180000, 536000, 181000, 2},
        {"photo.ecw", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TecwView ecw;
        ecw.setname(image(c.name, {{"width", "500"}, {"height", "500"}, {"projection", "RAW"}}));
        ASSERT_EQ(ecw.fwidth, 500);
        // Calibrated speaks of the file's own georeference alone, so it stays false even where the
        // name places the file and worldBox succeeds.
        EXPECT_FALSE(ecw.calibrated);
        EXPECT_DOUBLE_EQ(ecw.kmp, c.mp);
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1, mp = -1;
        ASSERT_EQ(ecw.worldBox(x1, y1, x2, y2, mp), c.located);
        if (!c.located) continue;
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(y2, c.y2);
        EXPECT_EQ(mp, c.mp);
    }
}

TEST_F(EcwViewTest, ReducingReadsAtTheTargetsResolution) {
    TecwView ecw;
    ecw.setname(square(10000));
    // 500 pixels of 20 units cover all 10000 cells, so each sample stands for 20 x 20 cells and
    // the row buffer holds 500 pixels, not 10000.
    ASSERT_TRUE(ecw.prepareView(500, 500, 0, 0, 20));
    EXPECT_EQ(ecw.wid, 500);
    EXPECT_EQ(ecw.hei, 500);
    EXPECT_EQ(lastStandinView(), (TstandinView{0, 0, 9999, 9999, 500, 500, 3}));
    EXPECT_EQ(ecw.rowBuf.size(), 500u * 3);
}

// A view's corner cells are both in it: a whole file at its own resolution asks for its
// last column and row, and a file one row high can be read.
TEST_F(EcwViewTest, WholeFilesAskForTheirLastCells) {
    struct Case {
        int width, height;
    };
    // With a single row or column the first and last cell are the same, so a check that demanded a
    // last cell beyond the first would refuse these files.
    for (const Case c : {Case{100, 100}, Case{50, 1}, Case{1, 40}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TecwView ecw;
        ecw.setname(image("whole.ecw", {{"width", std::to_string(c.width)}, {"height", std::to_string(c.height)},
                                        {"originx", "0"}, {"originy", std::to_string(c.height)},
                                        {"projection", "EPSG:27700"}}));
        ASSERT_TRUE(ecw.prepareView(c.width, c.height, 0, 0, 1));
        EXPECT_EQ(ecw.wid, c.width);
        EXPECT_EQ(ecw.hei, c.height);
        EXPECT_EQ(lastStandinView(), (TstandinView{0, 0, std::uint32_t(c.width - 1), std::uint32_t(c.height - 1),
                                                   std::uint32_t(c.width), std::uint32_t(c.height), 3}));
    }
}

TEST_F(EcwViewTest, EnlargingReadsTheFilesOwnCells) {
    TecwView ecw;
    ecw.setname(square(1000));
    // 50 x 50 cells at the top-left corner into 500 x 500 target pixels.
    ASSERT_TRUE(ecw.prepareView(500, 500, 0, 950, 0.1));
    // The window spans 500 * 0.1 = 50 units, from y = 950 up to the top at 1000. The read size is
    // capped at those 50 cells, and stretching to 500 is left to the caller.
    EXPECT_EQ(ecw.wid, 50);
    EXPECT_EQ(ecw.hei, 50);
    EXPECT_EQ(lastStandinView(), (TstandinView{0, 0, 49, 49, 50, 50, 3}));
}

TEST_F(EcwViewTest, AWindowOffTheFileSetsNoView) {
    TecwView ecw;
    ecw.setname(square(1000));
    struct Case {
        const char* where;
        double x1, y1;
    };
    // The right and above windows start exactly on the file's edge, and the left and below ones
    // end on it. Touching an edge without overlapping counts as outside.
    const Case cases[] = {{"right", 1000, 0}, {"left", -100, 0}, {"above", 0, 1000}, {"below", 0, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_FALSE(ecw.prepareView(100, 100, c.x1, c.y1, 1));
    }
    // An empty target and a scale of zero are refused as well.
    EXPECT_FALSE(ecw.prepareView(0, 100, 0, 0, 1));
    EXPECT_FALSE(ecw.prepareView(100, 100, 0, 0, 0));
    // A window over the last column alone reads that column.
    ASSERT_TRUE(ecw.prepareView(100, 100, 999, 0, 1));
    // The window runs from x = 999 to 1099, but only column 999 exists, so the view is one sample
    // wide. Its y from 0 to 100 covers the bottom rows, 900 to 999.
    EXPECT_EQ(lastStandinView(), (TstandinView{999, 900, 999, 999, 1, 100, 3}));
}

TEST_F(EcwViewTest, LinesComeBlueGreenRedWithAFourthByteDropped) {
    for (const char* bands : {"3", "4"}) {
        SCOPED_TRACE(bands);
        TecwView ecw;
        // The comparison goes through std::string so that it compares the text and not two
        // pointers.
        ecw.setname(square(1000, {{"bands", bands}, {"bitdepth", bands == std::string("4") ? "32" : "24"}}));
        // Cells (10, 20) to (60, 70) one to one.
        ASSERT_TRUE(ecw.prepareView(50, 50, 10, 930, 1));
        // The decoder is asked for all the bands of the file, four included, yet the row buffer
        // keeps three bytes a pixel in both cases.
        EXPECT_EQ(lastStandinView().bands, std::uint32_t(std::stoi(bands)));
        // Successive calls give successive rows downwards. The window's top is 930 + 50 = 980,
        // which is row 1000 - 980 = 20.
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(ecw.getNextLine());
            for (int i : {0, 1, 49})
                for (int band = 0; band < 3; ++band)
                    EXPECT_EQ(ecw.rowBuf[3 * i + band], standinSample(10 + i, 20 + row, band))
                        << "pixel " << i << " row " << row << " band " << band;
        }
    }
}

TEST_F(EcwViewTest, AOneBandFileReadsGrey) {
    TecwView ecw;
    ecw.setname(square(100, {{"bands", "1"}}));
    EXPECT_EQ(ecw.bitdepth, 8);
    ASSERT_TRUE(ecw.prepareView(10, 10, 5, 85, 1));
    ASSERT_TRUE(ecw.getNextLine());
    // The one band is repeated in all three bytes. The window starts at column 5 and its top, 95,
    // is row 5, so pixel 2 is cell (7, 5).
    for (int band = 0; band < 3; ++band) EXPECT_EQ(ecw.rowBuf[3 * 2 + band], standinSample(7, 5, 0));
}

TEST_F(EcwViewTest, AFileTheDecoderCannotOpenLeavesNothingOpen) {
    TecwView ecw;
    ecw.setname(square(100));
    ASSERT_EQ(ecw.fwidth, 100);
    writeFileBytes(root / "other.ecw", "not an image");
    // The failed open also drops the file opened before it: name and size are cleared, and later
    // calls fail instead of reading the old image.
    ecw.setname((root / "other.ecw").string());
    EXPECT_EQ(ecw.fname, "");
    EXPECT_EQ(ecw.fwidth, 0);
    EXPECT_EQ(ecw.fheight, 0);
    EXPECT_FALSE(ecw.prepareView(10, 10, 0, 0, 1));
    EXPECT_FALSE(ecw.getNextLine());
}

TEST_F(EcwViewTest, ADecoderMissingOrLackingAnEntryPointOpensNothing) {
    const TecwDecoder none("");
    // Three ways to have no decoder: an empty path, a path where no file exists, and a library
    // that lacks one function. The last one names the function in missing.
    const TecwDecoder elsewhere((root / "nowhere" / TecwDecoder::fileName).string());
    const TecwDecoder lacking(lackingFile("ecw/libNCSEcw.so"));
    EXPECT_EQ(lacking.missing, "NCSReadViewLineBGRA");
    for (const TecwDecoder* decoder : {&none, &elsewhere, &lacking}) {
        SCOPED_TRACE(decoder->file);
        EXPECT_FALSE(decoder->present());
        TecwView ecw(*decoder);
        EXPECT_FALSE(ecw.fpresent);
        // The file itself is readable, so the empty name and zero width come from the decoder
        // alone.
        ecw.setname(square(100));
        EXPECT_EQ(ecw.fname, "");
        EXPECT_EQ(ecw.fwidth, 0);
        EXPECT_FALSE(ecw.prepareView(10, 10, 0, 0, 1));
    }
}

TEST_F(EcwViewTest, TheDecoderIsLookedForInTheAddOnFolderThenBesideTheProgram) {
    EXPECT_EQ(ecwDecoderFile(), standinFile("ecw/libNCSEcw.so"));
    os->addonDir = (root / "add-ons").string();
    EXPECT_EQ(ecwDecoderFile(), "");
    // The base folder already ends with a separator, so the file name is joined to it directly.
    // The add-on folder still has no decoder, which makes this copy the one found.
    fs::copy_file(standinFile("ecw/libNCSEcw.so"), os->basedir() + TecwDecoder::fileName);
    EXPECT_EQ(ecwDecoderFile(), os->basedir() + TecwDecoder::fileName);
    // Unlike the decoder's path, this folder is returned without a check that it exists: the test
    // never creates it. Only an empty add-on setting leads back to the program's own folder.
    EXPECT_EQ(ecwCompressorFolder(), (root / "add-ons" / "ecw").string() + "/");
    os->addonDir.clear();
    EXPECT_EQ(ecwCompressorFolder(), os->basedir());
}
