// Which source calibrates an image, in which order, and with what box; the decoders' seam;
// the second reader's order; and CalibrateAllWays.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_base_filerecords.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "calibration_fixture.h"

namespace {

struct Tcalibration {
    bool ok = false;
    int type = 0, width = 0, height = 0, bitdepth = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
};

Tcalibration calibrate(TrasterCalibration& calibration, const std::string& file) {
    Tcalibration c;
    c.ok = calibration.calibrated(file, c.width, c.height, c.bitdepth, c.x1, c.y1, c.x2, c.y2, c.mp);
    c.type = calibration.calibType;
    return c;
}

Tcalibration calibrate(const std::string& file) {
    TrasterCalibration calibration;
    return calibrate(calibration, file);
}

void expectBox(const Tcalibration& c, double x1, double y1, double x2, double y2, double mp) {
    EXPECT_NEAR(c.x1, x1, 1e-6);
    EXPECT_NEAR(c.y1, y1, 1e-6);
    EXPECT_NEAR(c.x2, x2, 1e-6);
    EXPECT_NEAR(c.y2, y2, 1e-6);
    EXPECT_NEAR(c.mp, mp, 1e-9);
}

// A 400 x 300 TIFF, with the GeoTIFF tags of pixel size 2.5 at (500000, 200000) when asked.
Tbytes tiff400x300(bool tagged) {
    TiffMaker tiff;
    tiff.shorts(256, {400}).shorts(257, {300}).shorts(258, {8}).shorts(277, {1});
    if (tagged) tiff.doubles(33550, {2.5, 2.5, 0}).doubles(33922, {0, 0, 0, 500000, 200000, 0});
    return tiff.filler(64).bytes();
}

// Pixels of 2.5, the upper-left one's centre at (500001.25, 199998.75): the image's outer
// corner at (500000, 200000).
const char* const kWorld = "2.5\n0\n0\n-2.5\n500001.25\n199998.75\n";

class SourcesTest : public RasterTest {
protected:
    // A trailer of pixel size 5 at (100, 9000).
    void addTrailer(const std::string& file, int height) {
        TrasterCalibration calibration;
        ASSERT_TRUE(calibration.QVcalibrate(file, 0, height, 100, 9000, 5));
    }
};

}  // namespace

// TIFF: world file, then trailer, then GeoTIFF tags; without any the pixel box.
TEST_F(SourcesTest, TiffOrder) {
    const struct {
        const char* what;
        bool world, trailer, tags;
        int type;
    } cases[] = {
        {"all three", true, true, true, 1},
        {"trailer and tags", false, true, true, 4},
        {"tags", false, false, true, 3},
        {"world file and tags", true, false, true, 1},
        {"none", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(root / "s.tfw");
        const std::string file = save("s.tif", tiff400x300(c.tags));
        if (c.world) save("s.tfw", kWorld);
        if (c.trailer) addTrailer(file, 300);
        const Tcalibration got = calibrate(file);
        EXPECT_EQ(got.ok, c.type != 0);
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.width, 400);
        EXPECT_EQ(got.height, 300);
        EXPECT_EQ(got.bitdepth, 8);
        if (c.type == 4)
            expectBox(got, 100, 9000 - 300 * 5, 100 + 400 * 5, 9000, 5);
        else if (c.type == 0)
            expectBox(got, 0, 0, 400, 300, 1);
        else
            expectBox(got, 500000, 200000 - 300 * 2.5, 500000 + 400 * 2.5, 200000, 2.5);
    }
}

// One open of the image serves the size, the trailer at its end and then the GeoTIFF tags,
// here behind a description longer than the probe's first buffer.
TEST_F(SourcesTest, TiffTagsReadAfterTheTrailer) {
    TiffMaker tiff;
    tiff.shorts(256, {400}).shorts(257, {300}).ascii(270, std::string(TprobeFile::kBufferSize + 10, 'd'));
    tiff.doubles(33550, {2.5, 2.5, 0}).doubles(33922, {0, 0, 0, 500000, 200000, 0});
    const Tcalibration got = calibrate(save("far.tif", tiff.filler(3 * TprobeFile::kBufferSize).bytes()));
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.type, 3);
    expectBox(got, 500000, 200000 - 300 * 2.5, 500000 + 400 * 2.5, 200000, 2.5);
}

// The world file of each type; the second extension is found when the first is missing
// or holds fewer than six lines.
TEST_F(SourcesTest, WorldFileByType) {
    const struct {
        const char* image;
        Tbytes bytes;
        const char* world;
        const char* shortFirst;  // a five-line file of the first extension, or none
        int bitdepth;
    } cases[] = {
        {"w.bmp", bmpHeader(400, 300, 0), "w.bpw", nullptr, 24},
        {"w.bmp", bmpHeader(400, -300, 8), "w.bmw", "w.bpw", 8},
        {"w.jpg", jpegStart() + jpegFrame(0xC0, 400, 300), "w.jgw", nullptr, 24},
        {"w.jpg", jpegStart() + jpegFrame(0xC2, 400, 300), "w.jpw", nullptr, 24},
        {"w.JPEG", jpegStart() + jpegFrame(0xC1, 400, 300), "w.jpw", "w.jgw", 24},
        {"w.png", pngHeader(400, 300), "w.pgw", nullptr, 24},
        {"w.tif", tiff400x300(false), "w.tfw", nullptr, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        const std::string folder = "case" + std::to_string(&c - cases) + "/";
        std::filesystem::create_directories(root / folder);
        const std::string file = save(folder + c.image, c.bytes);
        save(folder + c.world, kWorld);
        if (c.shortFirst) save(folder + c.shortFirst, "1\n0\n0\n-1\n5\n");
        const Tcalibration got = calibrate(file);
        EXPECT_TRUE(got.ok);
        EXPECT_EQ(got.type, 1);
        EXPECT_EQ(got.width, 400);
        EXPECT_EQ(got.height, 300);
        EXPECT_EQ(got.bitdepth, c.bitdepth);
        expectBox(got, 500000, 199250, 501000, 200000, 2.5);
    }
}

TEST_F(SourcesTest, WorldFileInFeet) {
    const std::string file = save("f.png", pngHeader(400, 300));
    save("f.pgw", kWorld);
    os->worldfilesinfeet = true;
    const Tcalibration got = calibrate(file);
    os->worldfilesinfeet = false;
    const double ft = 0.3048;
    expectBox(got, 500000 * ft, 200000 * ft - 300 * 2.5 * ft, 500000 * ft + 400 * 2.5 * ft, 200000 * ft, 2.5 * ft);
    // The projection file is the second reader's alone.
    save("f.prj", R"(UNIT["Feet_US",0.3048006096012192])");
    expectBox(calibrate(file), 500000, 199250, 501000, 200000, 2.5);
}

// Without world file or trailer, a tile name; a trailer comes first; a GIF is sized by
// its caller and calibrated by trailer or tile name alone.
TEST_F(SourcesTest, TrailerAndTileName) {
    const std::string tile = save("TQ3580.jpg", jpegStart() + jpegFrame(0xC0, 1000, 500));
    Tcalibration got = calibrate(tile);
    EXPECT_EQ(got.type, 5);
    expectBox(got, 535000, 180000, 536000, 181000, 1);
    addTrailer(tile, 500);
    got = calibrate(tile);
    EXPECT_EQ(got.type, 4);
    expectBox(got, 100, 9000 - 500 * 5, 100 + 1000 * 5, 9000, 5);

    const std::string gif = save("TQ38.gif", "GIF89a");
    TrasterCalibration calibration;
    int width = 200, height = 100, bitdepth = -1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(calibration.calibrated(gif, width, height, bitdepth, x1, y1, x2, y2, mp));
    EXPECT_EQ(calibration.calibType, 5);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(bitdepth, 0);
    EXPECT_EQ(mp, 50);
    addTrailer(gif, 100);
    ASSERT_TRUE(calibration.calibrated(gif, width, height, bitdepth, x1, y1, x2, y2, mp));
    EXPECT_EQ(calibration.calibType, 4);
    EXPECT_NEAR(x2, 100 + 200 * 5, 1e-6);
    EXPECT_FALSE(calibration.calibrated(path("missing.gif")));
}

// A version-3 trailer keeps the bottom edge: the top comes from the image's height.
TEST_F(SourcesTest, VersionThreeTrailer) {
    const std::string file = save("v3.bmp", bmpHeader(40, 30, 24) + trailerBlock(100, 50, trailerScaleOf(2), 300, 3));
    const Tcalibration got = calibrate(file);
    EXPECT_EQ(got.type, 4);
    expectBox(got, 100, 50, 180, 110, 2);
}

// ECW and JPEG 2000 files through the ECW decoder, MrSID through its own; without their
// library, false with only the bit depth set.
TEST_F(SourcesTest, DecodedFiles) {
    const std::string ecw = save("TQ38.ecw", "x"), jp2 = save("a.jp2", "x"), sid = save("a.sid", "x");
    const auto sentinel = [] {
        Tcalibration c;
        c.width = c.height = 7;
        c.x1 = c.y1 = c.x2 = c.y2 = c.mp = 7;
        c.bitdepth = 7;
        return c;
    };
    for (const std::string& file : {ecw, jp2, sid}) {
        SCOPED_TRACE(file);
        TrasterCalibration calibration;
        calibration.ecwDecoder = calibration.sidDecoder = [](const std::string&, TdecodedCalibration&) {
            ADD_FAILURE() << "a decoder without its library";
            return true;
        };
        Tcalibration got = sentinel();
        EXPECT_FALSE(calibration.calibrated(file, got.width, got.height, got.bitdepth, got.x1, got.y1, got.x2,
                                            got.y2, got.mp));
        EXPECT_EQ(got.bitdepth, 0);
        EXPECT_EQ(got.width, 7);
        EXPECT_EQ(got.mp, 7);
    }

    const struct {
        const char* what;
        std::string file;
        bool read;
        TdecodedCalibration found;
        bool ok;
        Tcalibration expected;
    } cases[] = {
        {"georeferenced ECW", ecw, true, {100, 50, 1000, 4000, 1200, 5000, 2}, true, {true, 2, 100, 50, 24, 1000, 4000, 1200, 5000, 2}},
        {"JPEG 2000 on a tile", jp2, true, {100, 50, 0, 0, 1000, 1000, 10}, true, {true, 2, 100, 50, 24, 0, 0, 1000, 1000, 10}},
        {"MrSID", sid, true, {10, 20, 1, 2, 11, 22, 1}, true, {true, 2, 10, 20, 24, 1, 2, 11, 22, 1}},
        {"neither georeference nor tile", jp2, true, {100, 50, 0, 0, 0, 0, 0}, false, {false, 0, 100, 50, 24, 0, 0, 100, 50, 1}},
        {"unreadable", ecw, false, {}, false, sentinel()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrasterCalibration calibration;
        calibration.fIsECW = calibration.fIsSid = true;
        std::string asked;
        const TcalibrationDecoder decoder = [&](const std::string& filename, TdecodedCalibration& found) {
            asked = filename;
            found = c.found;
            return c.read;
        };
        (c.file == sid ? calibration.sidDecoder : calibration.ecwDecoder) = decoder;
        Tcalibration got = sentinel();
        got.ok = calibration.calibrated(c.file, got.width, got.height, got.bitdepth, got.x1, got.y1, got.x2, got.y2,
                                        got.mp);
        EXPECT_EQ(asked, c.file);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(calibration.calibType, c.expected.type);
        EXPECT_EQ(got.width, c.read ? c.expected.width : 7);
        EXPECT_EQ(got.height, c.read ? c.expected.height : 7);
        EXPECT_EQ(got.bitdepth, c.read ? 24 : 0);
        if (c.read) expectBox(got, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2, c.expected.mp);
    }
}

// The second reader: world file (first extension only, projection units), tile name,
// GeoTIFF tags, trailer.
TEST_F(SourcesTest, SecondReaderOrder) {
    const std::string named = save("TQ3580.tif", tiff400x300(true));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(getCalibration(named, x1, y1, x2, y2, mp));
    EXPECT_EQ(x1, 535000);  // the tile before the tags
    EXPECT_EQ(mp, 2.5);
    save("TQ3580.tfw", "2\n0\n0\n-2\n1000\n3000\n");
    save("TQ3580.prj", R"(UNIT["Feet",0.3048])");
    ASSERT_TRUE(getCalibration(named, x1, y1, x2, y2, mp));
    EXPECT_DOUBLE_EQ(x1, 999 * 0.3048);  // half a pixel left of the first pixel's centre
    EXPECT_DOUBLE_EQ(mp, 2 * 0.3048);
    EXPECT_DOUBLE_EQ(y1, 3001 * 0.3048 - 300 * 2 * 0.3048);

    const std::string tagged = save("t.tif", tiff400x300(true));
    addTrailer(tagged, 300);
    ASSERT_TRUE(getCalibration(tagged, x1, y1, x2, y2, mp));
    EXPECT_EQ(x1, 500000);  // the tags before the trailer
    const std::string trailed = save("b.bmp", bmpHeader(40, 30, 24));
    save("b.bmw", kWorld);  // not read here
    addTrailer(trailed, 30);
    ASSERT_TRUE(getCalibration(trailed, x1, y1, x2, y2, mp));
    EXPECT_NEAR(x2, 100 + 40 * 5, 1e-6);
    EXPECT_NEAR(y1, 9000 - 30 * 5, 1e-6);
    const std::string plain = save("p.jpg", jpegStart() + jpegFrame(0xC0, 40, 30));
    EXPECT_FALSE(getCalibration(plain, x1, y1, x2, y2, mp));
    EXPECT_EQ(x2, 40);
    EXPECT_EQ(y2, 30);
    EXPECT_EQ(mp, 1);
}

// Turned, an image carries its world file alone; unrotated, a TIFF gets the world file,
// the GeoTIFF tags and the trailer, all with the one outer corner.
TEST_F(SourcesTest, CalibrateAllWays) {
    const Tbytes image = TiffMaker::greyStrip(false, 400, 300).bytes();
    const std::string file = save("all.tif", image);
    TrasterCalibration calibration;
    fileMan->clear();
    EXPECT_TRUE(calibration.CalibrateAllWays(file, 400, 300, 500500, 199625, 2.5, 10));
    EXPECT_TRUE(fileMan->isChanged(file));
    EXPECT_EQ(readFileBytes(file), image);
    ASSERT_TRUE(std::filesystem::exists(root / "all.tfw"));
    std::filesystem::remove(root / "all.tfw");

    EXPECT_TRUE(calibration.CalibrateAllWays(file, 400, 300, 500500, 199625, 2.5, 0));
    double tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0, tmp = 0;
    ASSERT_TRUE(GetGeoTiff(file, tx1, ty1, tx2, ty2, tmp));
    EXPECT_EQ(tx1, 500000);
    EXPECT_EQ(ty2, 200000);
    EXPECT_EQ(tmp, 2.5);
    Tcalibration got = calibrate(file);
    EXPECT_EQ(got.type, 1);
    expectBox(got, 500000, 199250, 501000, 200000, 2.5);
    std::filesystem::remove(root / "all.tfw");
    got = calibrate(file);
    EXPECT_EQ(got.type, 4);
    expectBox(got, 500000, 199250, 501000, 200000, 2.5);

    // A JPEG gets world file and trailer; a GIF the trailer alone.
    const std::string jpeg = save("all.jpg", jpegStart() + jpegFrame(0xC0, 400, 300));
    EXPECT_TRUE(calibration.CalibrateAllWays(jpeg, 400, 300, 500500, 199625, 2.5, 0));
    EXPECT_TRUE(std::filesystem::exists(root / "all.jgw"));
    EXPECT_EQ(readFileBytes(jpeg).size(), jpegStart().size() + jpegFrame(0xC0, 400, 300).size() + 50);
    const std::string gif = save("all.gif", "GIF89a");
    EXPECT_TRUE(calibration.CalibrateAllWays(gif, 400, 300, 500500, 199625, 2.5, 0));
    EXPECT_EQ(readFileBytes(gif).size(), 6u + 50);

    // A failed part fails the whole, with its reason.
    const std::string notTiff = save("bad.tif", "not a tiff at all");
    EXPECT_FALSE(calibration.CalibrateAllWays(notTiff, 400, 300, 500500, 199625, 2.5, 0));
    EXPECT_FALSE(calibration.err().empty());
}
