// Saving bitmaps with their georeference (world file, trailer, GeoTIFF tags, one corner
// for all), loading files and bytes into bitmaps with magnification, and conversion.
#include "raster/i_BitSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/decoded_image.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "raster/i_BitCalibrate_worldfile.h"
#include "raster_fixture.h"

namespace fs = std::filesystem;

namespace {

// The lower-left outer corner and the pixel size of the calibrated saves. A 40 x 20 image then
// covers 500000 to 500100 by 200000 to 200050. These numbers are exact in binary, so the tags can
// be compared without a tolerance.
constexpr double kSaveX1 = 500000, kSaveY1 = 200000, kSaveMp = 2.5;

// Red sits in the lowest byte, so saveRgb(10, 5, 7) is 0x07050A. The parts are not masked here; a
// value above 255 would spill into the next colour.
int saveRgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// A 24-bit bitmap whose pixel (x, y) has red x, green y and blue 7.
plat::Bitmap saveGradient(int width, int height) {
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(width, height);
    // The coordinates wrap at 256, so a pixel's colour names its position uniquely only in images
    // up to 256 wide and high.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, saveRgb(x & 255, y & 255, 7));
    return bm;
}

// The GeoTIFF tags of a file's first directory (mp, and the outer corner x1, y2); false when
// it has none.
bool geoTiffOf(const std::string& file, double& mp, double& x1, double& y2) {
    // GetGeoTiff also fills the other two sides of the box, which are dropped here. Its pixel size
    // comes last, while this helper takes it first, so mind the order when calling either.
    double y1 = 0, x2 = 0;
    return GetGeoTiff(file, x1, y1, x2, y2, mp);
}

// Files are named relative to the test's folder: path() gives the full name for the library calls
// and root serves the direct file checks.
class BitSaveTest : public RasterTest {
protected:
    bool exists(const std::string& name) const { return fs::exists(root / name); }
    // The world file's corner and pixel size; false when it is missing.
    bool worldOf(const std::string& name, TworldFile& world) const { return readWorldFile(path(name), world); }
    // The trailer and the GeoTIFF tags in the image, when wanted, at the corner (kSaveX1, top).
    void expectInImage(const std::string& image, bool trailer, bool tags, double top) const {
        double x1 = 0, y2 = 0, mp = 0;
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run. The comparison works both ways: an unexpected trailer fails just
        // as a missing one does.
        ASSERT_EQ(getQVcalibration(path(image), x1, y2, mp), trailer);
        if (trailer) {
            EXPECT_NEAR(x1, kSaveX1, 1e-6);
            EXPECT_NEAR(y2, top, 1e-6);
            EXPECT_NEAR(mp, kSaveMp, 1e-6);
        }
        // The same variables are filled again, which is why the trailer's values are checked
        // before this call. The tags must match exactly, whereas the trailer is allowed 1e-6.
        ASSERT_EQ(geoTiffOf(path(image), mp, x1, y2), tags);
        if (tags) {
            EXPECT_EQ(mp, kSaveMp);
            EXPECT_EQ(x1, kSaveX1);
            EXPECT_EQ(y2, top);
        }
    }

    TrasterSaving saver;
};

// One save and what it should leave behind. useTrailer is the request and trailer the expected
// result; they differ for PNG, which gets a world file even when a trailer is asked for. worldFile
// is the bare extension, without a dot.
struct TsaveCase {
    const char* image;
    bool useTrailer;
    const char* worldFile;  // "" for none
    bool trailer, geoTiff;
};

class BitSaveKinds : public BitSaveTest, public testing::WithParamInterface<TsaveCase> {};

// The image is decoded again after saving, because a trailer or tags added to the file must not
// stop it from being read.
TEST_P(BitSaveKinds, WritesTheImageAndItsGeoreferenceAtOneCorner) {
    const TsaveCase c = GetParam();
    const plat::Bitmap bm = saveGradient(40, 20);
    ASSERT_TRUE(saver.savetofile(bm, path(c.image), kSaveX1, kSaveY1, kSaveMp, c.useTrailer)) << saver.err();
    plat::DecodedImage back;
    ASSERT_TRUE(back.loadFromFile(path(c.image)));
    EXPECT_EQ(back.width(), 40);
    EXPECT_EQ(back.height(), 20);
    // The save takes the bottom edge but the georeference is written from the top one: 200000 + 20
    // x 2.5 = 200050.
    const double top = kSaveY1 + 20 * kSaveMp;

    const std::string stem = fs::path(c.image).stem().string();
    // All four extensions are tried, so a world file of the wrong type fails as well. With
    // worldFile empty none of them matches, and each must be absent.
    for (const char* ext : {"tfw", "pgw", "jgw", "bpw"}) {
        TworldFile world;
        const bool wanted = std::string(ext) == c.worldFile;
        ASSERT_EQ(worldOf(stem + "." + ext, world), wanted) << ext;
        if (!wanted) continue;
        EXPECT_DOUBLE_EQ(world.x1, kSaveX1);
        EXPECT_DOUBLE_EQ(world.y2, top);
        EXPECT_DOUBLE_EQ(world.mp, kSaveMp);
    }
    expectInImage(c.image, c.trailer, c.geoTiff, top);
}

// Of the two TIFF cases, the one with a world file also carries tags, while the one with a trailer
// has neither world file nor tags. JPEG switches between world file and trailer, and BMP is tried
// with its world file only.
INSTANTIATE_TEST_SUITE_P(Types, BitSaveKinds,
                         testing::Values(TsaveCase{"world.tif", false, "tfw", false, true},
                                         TsaveCase{"trailer.tif", true, "", true, false},
                                         TsaveCase{"trailer.png", true, "pgw", false, false},
                                         TsaveCase{"world.jpg", false, "jgw", false, false},
                                         TsaveCase{"trailer.jpg", true, "", true, false},
                                         TsaveCase{"world.bmp", false, "bpw", false, false}));

// The corner and pixel size are left to their defaults here, and then no form of georeference may
// appear, neither beside the image nor inside it.
TEST_F(BitSaveTest, WithoutPixelSizeOnlyTheImageIsWritten) {
    ASSERT_TRUE(saver.savetofile(saveGradient(8, 4), path("plain.tif"))) << saver.err();
    TworldFile world;
    double x1 = 0, y2 = 0, mp = 0;
    EXPECT_FALSE(worldOf("plain.tfw", world));
    EXPECT_FALSE(getQVcalibration(path("plain.tif"), x1, y2, mp));
    EXPECT_FALSE(geoTiffOf(path("plain.tif"), mp, x1, y2));
}

TEST_F(BitSaveTest, ARotatedSaveKeepsAnUnrotatedGeoTiffDirectory) {
    // With a rotation the point given is the image's centre, not its corner. Half the image is 20
    // x 2 = 40 wide and 10 x 2 = 20 high, so the unrotated box in the tags starts at 960 and has
    // its top at 2020. The turn itself is found in the world file.
    ASSERT_TRUE(saver.savetofile(saveGradient(40, 20), path("turned.tif"), 1000.0, 2000.0, 2.0, 30.0));
    const std::string worldText = readFileBytes(path("turned.tfw"));
    EXPECT_NE(worldText.find("1.73205081"), std::string::npos) << worldText;  // mp x cos 30
    double mp = 0, x1 = 0, y2 = 0;
    ASSERT_TRUE(geoTiffOf(path("turned.tif"), mp, x1, y2));
    EXPECT_EQ(x1, 1000.0 - 40);
    EXPECT_EQ(y2, 2000.0 + 20);
}

// Saved with every calibration: the world file always; unrotated, the trailer and a TIFF's
// tags too, all at the one outer corner.
TEST_F(BitSaveTest, SavedWithEveryCalibration) {
    const struct {
        const char* image;
        const char* worldFile;
        double rotation;
        bool trailer, tags;
    } cases[] = {{"all.tif", "all.tfw", 0, true, true},
                 {"all.png", "all.pgw", 0, true, false},
                 {"turned.jpg", "turned.jgw", 10, false, false}};
    // saveCalibratedAllWays takes the centre, (500050, 200025), which is half of 40 x 20 pixels
    // away from the corner. The outer corner expected afterwards is therefore the same as in the
    // corner-based saves.
    const double cx = kSaveX1 + 20 * kSaveMp, cy = kSaveY1 + 10 * kSaveMp, top = kSaveY1 + 20 * kSaveMp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(saver.saveCalibratedAllWays(saveGradient(40, 20), path(c.image), cx, cy, kSaveMp, c.rotation))
            << saver.err();
        EXPECT_TRUE(exists(c.worldFile));
        // For the turned image both flags are false, so this checks that neither trailer nor tags
        // exist and the value of top plays no part.
        expectInImage(c.image, c.trailer, c.tags, top);
        plat::DecodedImage back;
        EXPECT_TRUE(back.loadFromFile(path(c.image)));
    }
}

TEST_F(BitSaveTest, AnExistingImageIsReplacedWholeAndNoTemporaryStays) {
    // The old content is no image, so a successful decode afterwards can only come from the new
    // file.
    save("old.png", "not an image at all");
    ASSERT_TRUE(saver.savetofile(saveGradient(16, 16), path("old.png"), 0.0, 0.0, 1.0));
    plat::DecodedImage back;
    EXPECT_TRUE(back.loadFromFile(path("old.png")));
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
}

TEST_F(BitSaveTest, TypesWithoutWriterLeaveTheFileAlone) {
    // The three names stand for types that cannot be written here. The save must refuse with a
    // message and keep the old bytes, so it may not empty or delete the target before it knows
    // that it can write.
    for (const char* name : {"keep.sid", "keep.xyz", "keep.ecw"}) {  // no ECW library in this run
        save(name, "untouched");
        EXPECT_FALSE(saver.savetofile(saveGradient(4, 4), path(name), kSaveX1, kSaveY1, kSaveMp)) << name;
        EXPECT_FALSE(saver.err().empty());
        EXPECT_EQ(readFileBytes(path(name)), "untouched");
    }
}

TEST_F(BitSaveTest, DepthsAndFormats) {
    using plat::PixelFormat;
    // The two functions are inverse to each other except for pf15bit, whose depth is given as 0
    // and which therefore has no way back.
    const std::pair<PixelFormat, int> table[] = {{PixelFormat::pf1bit, 1},   {PixelFormat::pf4bit, 4},
                                                 {PixelFormat::pf8bit, 8},   {PixelFormat::pf15bit, 0},
                                                 {PixelFormat::pf16bit, 16}, {PixelFormat::pf24bit, 24},
                                                 {PixelFormat::pf32bit, 32}};
    for (const auto& [format, bits] : table) {
        EXPECT_EQ(TrasterSaving::depthFromFormat(format), bits);
        if (bits != 0) {
            EXPECT_EQ(TrasterSaving::PixelFormat(bits), format);
        }
    }
    // A depth that belongs to no format falls back to 32 bits.
    EXPECT_EQ(TrasterSaving::PixelFormat(12), PixelFormat::pf32bit);
}

// ---------------------------------------------------------------- loading

class BitLoadTest : public BitSaveTest {
protected:
    void SetUp() override {
        BitSaveTest::SetUp();
        // PNG keeps its place in a world file, so the loads below that ask for a corner depend on
        // image.pgw lying next to the image. Its pixel size of 4 is the base for the magnified
        // values.
        ASSERT_TRUE(saver.savetofile(saveGradient(100, 50), path("image.png"), 1000.0, 3000.0, 4.0));
    }
};

// The expected results for the 100 x 50 image: the size is multiplied by the factor and the pixel
// size divided by it, so 2 gives 200 x 100 at 4 / 2 = 2, and 0.5 gives 50 x 25 at 8.
struct TmagnifyCase {
    double magnify;
    bool smoothen;
    int width, height;
    double mp;
};

class BitLoadMagnified : public BitLoadTest, public testing::WithParamInterface<TmagnifyCase> {};

TEST_P(BitLoadMagnified, SizeAndPixelSizeFollowTheFactor) {
    const TmagnifyCase c = GetParam();
    plat::Bitmap bm;
    double x1 = 0, y1 = 0, mp = 0;
    int previews = 0, ends = 0;
    // A null bitmap marks the end of the previews, so the two kinds of call are counted apart: at
    // least one preview, and exactly one end.
    saver.onPreview = [&](plat::Bitmap* shown) {
        (shown ? previews : ends) += 1;
        return true;
    };
    ASSERT_TRUE(saver.GetAsBmp(bm, path("image.png"), x1, y1, mp, c.magnify, c.smoothen)) << saver.err();
    EXPECT_EQ(bm.width(), c.width);
    EXPECT_EQ(bm.height(), c.height);
    EXPECT_DOUBLE_EQ(mp, c.mp);
    EXPECT_DOUBLE_EQ(x1, 1000.0);
    EXPECT_DOUBLE_EQ(y1, 3000.0);
    EXPECT_GE(previews, 1);
    EXPECT_EQ(ends, 1);
    // The pixel at the image's (10, 20) in every form.
    EXPECT_EQ(bm.pixel(int(10 * c.magnify), int(20 * c.magnify)) & 0xFF00, 20 << 8);
}

INSTANTIATE_TEST_SUITE_P(Factors, BitLoadMagnified,
                         testing::Values(TmagnifyCase{2, false, 200, 100, 2}, TmagnifyCase{2, true, 200, 100, 2},
                                         TmagnifyCase{0.5, false, 50, 25, 8}, TmagnifyCase{0.5, true, 50, 25, 8}));

TEST_F(BitLoadTest, AsItIsWithoutMagnification) {
    plat::Bitmap bm;
    ASSERT_TRUE(saver.GetAsBmp(bm, path("image.png")));
    EXPECT_EQ(bm.width(), 100);
    EXPECT_EQ(bm.pixel(33, 44), saveRgb(33, 44, 7));
}

TEST_F(BitLoadTest, RefusedLoadsLeaveTheBitmapAsItWas) {
    // The bytes are a good PNG under a .gif name, so damaged data is not the reason for the
    // refusal.
    save("image.gif", readFileBytes(path("image.png")));
    struct {
        const char* file;
        double magnify;
    } cases[] = {{"image.gif", 1}, {"image.png", 1e6}, {"image.png", 0}, {"missing.png", 1}, {"image.xyz", 1}};
    // The factor 1e6 would ask for 100 million by 50 million pixels, and 0 for none at all. The
    // other cases fail on the file's type or because it does not exist.
    for (const auto& c : cases) {
        // Each case starts with a small known bitmap and marker values. A load that cleared or
        // resized its output before failing would show up in the checks after the call.
        plat::Bitmap bm = saveGradient(3, 2);
        double x1 = 7, y1 = 8, mp = 9;
        EXPECT_FALSE(saver.GetAsBmp(bm, path(c.file), x1, y1, mp, c.magnify)) << c.file << " " << c.magnify;
        EXPECT_FALSE(saver.err().empty());
        EXPECT_EQ(bm.width(), 3);
        EXPECT_EQ(bm.pixel(2, 1), saveRgb(2, 1, 7));
        EXPECT_EQ(mp, 9);
    }
}

TEST_F(BitLoadTest, ABoxOfTheFile) {
    save("image.bmp", "");
    ASSERT_TRUE(saver.savetofile(saveGradient(100, 50), path("image.bmp")));
    for (const char* file : {"image.png", "image.bmp"}) {
        plat::Bitmap bm;
        // The box's right and bottom edges are exclusive: 10 to 30 gives 20 columns and 5 to 45
        // gives 40 rows. The result's last pixel (19, 39) is therefore (29, 44) of the file.
        ASSERT_TRUE(saver.GetAsBmp(bm, path(file), plat::Rect{10, 5, 30, 45})) << file << saver.err();
        EXPECT_EQ(bm.width(), 20);
        EXPECT_EQ(bm.height(), 40);
        EXPECT_EQ(bm.pixel(0, 0), saveRgb(10, 5, 7)) << file;
        EXPECT_EQ(bm.pixel(19, 39), saveRgb(29, 44, 7)) << file;
    }
    plat::Bitmap bm;
    // This would be 40 thousand million pixels. The message is checked too, so that a refusal for
    // another reason does not pass.
    EXPECT_FALSE(saver.GetAsBmp(bm, path("image.png"), plat::Rect{0, 0, 200000, 200000}));
    EXPECT_NE(saver.err().find("too large"), std::string::npos) << saver.err();
}

TEST_F(BitLoadTest, FromBytesInMemory) {
    const Tbytes file = readFileBytes(path("image.png"));
    const std::vector<std::uint8_t> mem(file.begin(), file.end());
    plat::Bitmap bm;
    ASSERT_TRUE(saver.GetAsBmp(bm, rasterType::png, mem));
    EXPECT_EQ(bm.width(), 100);
    EXPECT_EQ(bm.pixel(99, 49), saveRgb(99, 49, 7));
    // The bitmap still holds the full image from the load before and must shrink to the box. Its
    // pixel (9, 9) is (99, 49) of the image, the last one.
    ASSERT_TRUE(saver.GetAsBmp(bm, rasterType::png, mem, plat::Rect{90, 40, 100, 50}));
    EXPECT_EQ(bm.width(), 10);
    EXPECT_EQ(bm.pixel(9, 9), saveRgb(99, 49, 7));

    const std::vector<std::uint8_t> junk(300, 0x42);
    bm = saveGradient(3, 2);
    EXPECT_FALSE(saver.GetAsBmp(bm, rasterType::png, junk));
    // The bytes are a readable PNG but the stated type is GIF: the type given by the caller
    // counts. After both refusals the bitmap must still be the 3 x 2 one.
    EXPECT_FALSE(saver.GetAsBmp(bm, rasterType::gif, mem));
    EXPECT_EQ(bm.width(), 3);
    // Loading from memory may not leave a file behind in the temporary folder.
    EXPECT_FALSE(fs::exists(fs::path(os->tempdir()) / "tempbitmap.png"));
}

// A BMP of 5-6-5 pixels (bit fields), one row of pure red, green, blue and white.
Tbytes saveBmp565() {
    const std::uint16_t pixels[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // The pixels start after the file header (14 bytes), the info header (40) and the three colour
    // masks (12), at byte 66. Four pixels of two bytes make a row of 8 bytes, already a multiple
    // of four, so no padding is needed.
    const std::size_t offset = 14 + 40 + 12;
    Tbytes out = "BM";
    putNumber(out, offset + 8, 4, false);
    putNumber(out, 0, 4, false);
    putNumber(out, offset, 4, false);
    for (std::uint64_t v : {40, 4, 1}) putNumber(out, v, 4, false);
    putNumber(out, 1, 2, false);
    putNumber(out, 16, 2, false);
    // Compression 3 means bit fields: the colour masks written next tell how the 16 bits are
    // divided. The zeros fill the rest of the 40-byte header.
    for (std::uint64_t v : {3, 0, 0, 0, 0, 0}) putNumber(out, v, 4, false);
    for (std::uint64_t mask : {0xF800, 0x07E0, 0x001F}) putNumber(out, mask, 4, false);
    for (std::uint16_t p : pixels) putNumber(out, p, 2, false);
    return out;
}

TEST_F(BitSaveTest, FiveSixFiveRowsFromMemoryAreConverted) {
    const Tbytes file = saveBmp565();
    plat::Bitmap bm;
    ASSERT_TRUE(saver.GetAsBmp(bm, rasterType::bmp, std::vector<std::uint8_t>(file.begin(), file.end())))
        << saver.err();
    // Full 5-bit and 6-bit values must widen to 255. A plain shift would give 248 for red and blue
    // and 252 for green.
    const int want[] = {saveRgb(255, 0, 0), saveRgb(0, 255, 0), saveRgb(0, 0, 255), saveRgb(255, 255, 255)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bm.pixel(x, 0), want[x]) << x;
}

TEST_F(BitSaveTest, SmoothenColourBlendsNeighboursAndHoldsEdges) {
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(4, 1);
    for (int x = 0; x < 4; ++x) bm.setPixel(x, 0, x < 3 ? 0 : 0xFFFFFF);
    // Whole coordinates hit a column exactly, so 2.5 lies halfway between the black column 2 and
    // the white column 3: 127.5, rounded up to 128.
    EXPECT_EQ(SmoothenColour(bm, 2.5, 0), saveRgb(128, 128, 128));
    EXPECT_EQ(SmoothenColour(bm, 3.5, 0), 0xFFFFFF);  // the last column held
    EXPECT_EQ(SmoothenColour(bm, 1, 0), 0);
    // Column 0 is black, so white here shows that a point left of the image gets white instead of
    // the nearest column.
    EXPECT_EQ(SmoothenColour(bm, -0.1, 0), 0xFFFFFF);
    EXPECT_EQ(SmoothenColour(bm, 4, 0), 0xFFFFFF);
}

// ---------------------------------------------------------------- conversion

TEST_F(BitSaveTest, ConvertingACalibratedBmp) {
    ASSERT_TRUE(saver.savetofile(saveGradient(40, 20), path("source.bmp"), kSaveX1, kSaveY1, kSaveMp));
    const double top = kSaveY1 + 20 * kSaveMp;
    struct {
        const char* target;
        const char* worldFile;
        bool trailer;
    } cases[] = {{"target.jpg", "target.jgw", true}, {"target.png", "target.pgw", false},
                 {"target.tif", "target.tfw", true}};
    // The world file is expected for each target, with the trailer in addition for JPEG and TIFF.
    // PNG has none, so its round ends before the trailer's corner is compared.
    for (const auto& c : cases) {
        ASSERT_TRUE(saver.convertFile(path("source.bmp"), path(c.target))) << c.target << saver.err();
        TworldFile world;
        ASSERT_TRUE(worldOf(c.worldFile, world)) << c.worldFile;
        EXPECT_DOUBLE_EQ(world.x1, kSaveX1) << c.target;
        EXPECT_DOUBLE_EQ(world.y2, top) << c.target;
        double x1 = 0, y2 = 0, mp = 0;
        ASSERT_EQ(getQVcalibration(path(c.target), x1, y2, mp), c.trailer) << c.target;
        if (!c.trailer) continue;
        EXPECT_NEAR(x1, kSaveX1, 1e-6);
        EXPECT_NEAR(y2, top, 1e-6);
    }
    // The converted image is placed where the source was.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(saver.calibrated(path("target.jpg"), x1, y1, x2, y2, mp));
    EXPECT_DOUBLE_EQ(x1, kSaveX1);
    EXPECT_DOUBLE_EQ(y1, kSaveY1);
}

TEST_F(BitSaveTest, AnUncalibratedSourceTravelsAsItsPixelBox) {
    // No pixel size is given, so nothing places this source. The conversion then uses its pixels
    // as map units: 0 to 40 by 0 to 20 at pixel size 1, which puts the top at 20.
    ASSERT_TRUE(saver.savetofile(saveGradient(40, 20), path("bare.bmp")));
    ASSERT_TRUE(saver.convertFile(path("bare.bmp"), path("bare.jpg")));
    TworldFile world;
    ASSERT_TRUE(worldOf("bare.jgw", world));
    EXPECT_DOUBLE_EQ(world.x1, 0);
    EXPECT_DOUBLE_EQ(world.y2, 20);
    EXPECT_DOUBLE_EQ(world.mp, 1);
    // A source that cannot be read must not leave an empty or partial target.
    EXPECT_FALSE(saver.convertFile(path("missing.bmp"), path("never.jpg")));
    EXPECT_FALSE(exists("never.jpg"));
}

}  // namespace
