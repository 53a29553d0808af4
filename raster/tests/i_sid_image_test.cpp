#include "raster/i_sid_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "standin_support.h"

namespace fs = std::filesystem;

namespace {

// x, y, width, height and magnification of the last decode the stand-in was asked for.
std::vector<double> sidImageLastDecode() {
    // The hook writes through a bare pointer, so the vector needs its five elements before the
    // call.
    std::vector<double> decode(5);
    standinHook<void(double*)>("MrSid/libltidsdk.so", "qvStandinLastDecode")(decode.data());
    return decode;
}

class SidImageTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // startOs has to come before the next line, which uses os. sidFolder() depends on the
        // add-on folder set there, so the tests call it only after this.
        startOs();
        os->addonDir = plat::testing::standinAddonDir();
    }
    // The path is the same for each call, so a test that makes a second image overwrites its
    // first.
    std::string image(const TstandinKeys& keys) {
        const fs::path path = root / "image.sid";
        writeStandinImage(path, "SID", keys);
        return path.string();
    }
    // 1000 x 1000 pixels of 1 m, the box (0, 0)-(1000, 1000).
    std::string metreImage() {
        // The origin is 999 and not 1000 because the box adds a pixel in y: 999 + 1 gives the top
        // at 1000, and 1000 rows of 1 m bring the bottom to 0.
        return image({{"width", "1000"}, {"height", "1000"}, {"originx", "0"}, {"originy", "999"}});
    }
};

}  // namespace

TEST_F(SidImageTest, TheBoxTakesTheOriginAsOuterCornerAndAddsAPixelInY) {
    // In x the origin is the left edge: 1000 + 100 x 0.5 = 1050. In y the top is the origin plus
    // one pixel, 2000 + 0.5 = 2000.5, and 200 rows of 0.5 below it give 1900.5.
    TsidImage sid(sidFolder());
    ASSERT_TRUE(sid.bound());
    sid.setname(image({{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"},
                       {"resolution", "0.5"}}));
    ASSERT_TRUE(sid.fvalid);
    EXPECT_EQ(sid.fwidth, 100u);
    EXPECT_EQ(sid.fheight, 200u);
    EXPECT_EQ(sid.fmpp, 0.5);
    EXPECT_EQ(sid.fminx, 1000);
    EXPECT_EQ(sid.fminy, 1900.5);
    EXPECT_EQ(sid.fmaxx, 1050);
    EXPECT_EQ(sid.fmaxy, 2000.5);
    EXPECT_EQ(sid.bands, 3);
    EXPECT_EQ(sid.dataType, sid::uint8Samples);
    EXPECT_EQ(sid.minMag, 1.0 / 64);
    EXPECT_EQ(sid.maxMag, 4);
}

TEST_F(SidImageTest, AViewDecodesAtThePowerOfTwoBelowWhatItNeeds) {
    struct Case {
        double mp, magnification;
    };
    // 4 and 3 m a canvas pixel: a quarter; 0.3: twice (q = 3.33); 1.5: a half; 1: as it is.
    const Case cases[] = {{4, 0.25}, {3, 0.25}, {0.3, 2}, {1.5, 0.5}, {1, 1}, {0.5, 2}, {0.25, 4}};
    TsidImage sid(sidFolder());
    sid.setname(metreImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mp);
        EXPECT_EQ(TsidImage::magnification(1 / c.mp), c.magnification);
        plat::Rect box{0, 0, 100, 100};
        int cols = 0, rows = 0;
        ASSERT_TRUE(sid.getScene(box, 500, 500, c.mp, cols, rows));
        const std::vector<double> decode = sidImageLastDecode();
        EXPECT_EQ(decode[4], c.magnification);
        // The scene's 100 x mp metres at the magnification.
        EXPECT_EQ(cols, int(c.magnification * 100 * c.mp));
        EXPECT_EQ(decode[2], cols);
        EXPECT_EQ(decode[3], rows);
        // The left edge is counted in pixels of the magnified image. At 3 m the view starts 150 m
        // left of the centre, at 350, which a quarter turns into 87.5. The values of mp are not
        // all exact in binary, hence the tolerant comparison.
        EXPECT_DOUBLE_EQ(decode[0], (500 - 50 * c.mp) * c.magnification);
    }
}

TEST_F(SidImageTest, AViewHalfOutsideDecodesTheInsideHalfForTheMatchingHalfOfTheBox) {
    TsidImage sid(sidFolder());
    sid.setname(image({{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"},
                       {"resolution", "0.5"}}));
    // Centred on the image's left edge: its right half shows the image's first 25 m.
    plat::Rect box{0, 0, 100, 100};
    int cols = 0, rows = 0;
    ASSERT_TRUE(sid.getScene(box, 1000, 1950.5, 0.5, cols, rows));
    EXPECT_EQ(box, (plat::Rect{50, 0, 100, 100}));
    EXPECT_EQ(cols, 50);
    EXPECT_EQ(rows, 100);
    // The view's top is 1975.5, 25 m or 50 pixels below the image's top, so the decode starts at
    // (0, 50). Canvas and image pixels are both 0.5 m, hence magnification 1.
    EXPECT_EQ(sidImageLastDecode(), (std::vector<double>{0, 50, 50, 100, 1}));
    // The buffers hold rows of 50 samples without padding: index 51 is column 1 of the second row,
    // image pixel (1, 51), and 99 is column 49 of that row. b1, b2 and b3 take bands 2, 1 and 0.
    EXPECT_EQ(sid.b1[0], standinSample(0, 50, 2));
    EXPECT_EQ(sid.b2[51], standinSample(1, 51, 1));
    EXPECT_EQ(sid.b3[99], standinSample(49, 51, 0));
}

TEST_F(SidImageTest, AViewOffTheImageDecodesNothing) {
    TsidImage sid(sidFolder());
    sid.setname(metreImage());
    plat::Rect box{0, 0, 100, 100};
    // Starting at -1 shows that a refused view leaves the counts alone, where 0 could have been
    // written by the call.
    int cols = -1, rows = -1;
    EXPECT_FALSE(sid.getScene(box, 2000, 500, 1, cols, rows));
    EXPECT_FALSE(sid.getScene(box, 500, 500, 0, cols, rows));
    EXPECT_EQ(box, (plat::Rect{0, 0, 100, 100}));
    EXPECT_EQ(cols, -1);
}

TEST_F(SidImageTest, OnlyImagesOfOneOrThreeByteBandsAreDecoded) {
    struct Case {
        const char* bands;
        const char* dataType;
        bool decoded;
    };
    // The last two cases each break one condition only: four bands of the accepted type, then
    // three bands of another type.
    const Case cases[] = {{"1", "1", true}, {"3", "1", true}, {"4", "1", false}, {"3", "2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bands) + " bands of type " + c.dataType);
        TsidImage sid(sidFolder());
        sid.setname(image({{"width", "100"}, {"height", "100"}, {"originx", "0"}, {"originy", "99"},
                           {"bands", c.bands}, {"datatype", c.dataType}}));
        plat::Rect box{0, 0, 10, 10};
        int cols = 0, rows = 0;
        EXPECT_EQ(sid.getScene(box, 50, 50, 1, cols, rows), c.decoded);
    }
}

TEST_F(SidImageTest, ALibraryMissingOrLackingAnEntryPointOpensNothing) {
    // Three ways to fail: no folder given, a folder that does not exist, and a library that is
    // there but lacks an entry point. None may throw, and the image must stay invalid with zero
    // width.
    const std::string dirs[] = {"", (root / "nowhere").string() + "/",
                                std::string(plat::testing::standinLackingDir()) + "MrSid/"};
    for (const std::string& dir : dirs) {
        SCOPED_TRACE(dir);
        EXPECT_FALSE(sidLibraryPresent(dir));
        TsidImage sid(dir);
        sid.setname(metreImage());
        EXPECT_FALSE(sid.fvalid);
        EXPECT_EQ(sid.fwidth, 0u);
        plat::Rect box{0, 0, 10, 10};
        int cols = 0, rows = 0;
        EXPECT_FALSE(sid.getScene(box, 500, 500, 1, cols, rows));
    }
    // The proper folder still works, so the failures above come from the folders tried.
    EXPECT_TRUE(sidLibraryPresent(sidFolder()));
}

TEST_F(SidImageTest, TheLibrarysFileNameIsASetting) {
    EXPECT_EQ(TsidImage::libraryName(), "libltidsdk.so");
    fs::copy_file(standinFile("MrSid/libltidsdk.so"), root / "libmrsid-other.so");
    // The new name applies to the very next calls: the copy is found in root, while the usual
    // folder no longer counts as having the library.
    settings()->writestring("settings", "mrsid library", "libmrsid-other.so");
    EXPECT_TRUE(sidLibraryPresent(root.string() + "/"));
    EXPECT_FALSE(sidLibraryPresent(sidFolder()));
}

TEST_F(SidImageTest, TheFolderIsMrSidInTheAddOnFolderOrTheProgramFolder) {
    EXPECT_EQ(sidFolder(), standinFile("MrSid/"));
    os->addonDir.clear();
    EXPECT_EQ(sidFolder(), os->basedir());
}

TEST_F(SidImageTest, AFileTheLibraryCannotOpenIsNotValid) {
    writeFileBytes(root / "broken.sid", "not an image");
    TsidImage sid(sidFolder());
    sid.setname((root / "broken.sid").string());
    EXPECT_FALSE(sid.fvalid);
    // The name is kept although the open failed, so fvalid and not fname tells whether an image is
    // open.
    EXPECT_EQ(sid.fname, (root / "broken.sid").string());
}
