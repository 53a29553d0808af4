// ECW, JPEG 2000 and MrSID files calibrated through the readers over the stand-in libraries.
#include "raster/i_ecw_decoders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/foundation_fixture.h"
#include "raster/i_ecw_library.h"
#include "standin_support.h"

namespace fs = std::filesystem;

namespace {

// Gathers what calibrated() returns through its reference arguments, together with the calibration
// type it leaves in the object.
struct TdecodersResult {
    bool ok = false;
    int type = 0, width = 0, height = 0, bitdepth = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
};

class DecodersTest : public FoundationTest {
protected:
    // The order matters: the add-on folder has to be set before the readers are bound, because
    // binding looks for the libraries there. Stopping when the ECW library is absent keeps later
    // tests from failing for a less obvious reason.
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        os->addonDir = plat::testing::standinAddonDir();
        ASSERT_TRUE(ecwDecoderLibrary().present());
        bindRasterDecoders(calibration);
    }
    std::string image(const std::string& name, const std::string& kind, const TstandinKeys& keys) {
        writeStandinImage(root / name, kind, keys);
        return (root / name).string();
    }
    TdecodersResult decodersCalibrate(const std::string& file) {
        TdecodersResult c;
        c.ok = calibration.calibrated(file, c.width, c.height, c.bitdepth, c.x1, c.y1, c.x2, c.y2, c.mp);
        // The type is read after the call, since it describes the file just calibrated.
        c.type = calibration.calibType;
        return c;
    }
    TrasterCalibration calibration;
};

void decodersExpectBox(const TdecodersResult& c, double x1, double y1, double x2, double y2, double mp) {
    EXPECT_DOUBLE_EQ(c.x1, x1);
    EXPECT_DOUBLE_EQ(c.y1, y1);
    EXPECT_DOUBLE_EQ(c.x2, x2);
    EXPECT_DOUBLE_EQ(c.y2, y2);
    EXPECT_DOUBLE_EQ(c.mp, mp);
}

}  // namespace

TEST_F(DecodersTest, TheLibrariesOfTheRunAreFound) {
    EXPECT_TRUE(calibration.fIsECW);
    EXPECT_TRUE(calibration.fIsSid);
    os->addonDir = (root / "add-ons").string();
    // A second object is bound after the folder has changed, so the result does not depend on the
    // binding made in SetUp.
    TrasterCalibration elsewhere;
    bindRasterDecoders(elsewhere);
    EXPECT_FALSE(elsewhere.fIsSid);
}

TEST_F(DecodersTest, AnEcwFileIsPlacedByItsGeoreferenceInMetres) {
    const TdecodersResult c = decodersCalibrate(
        image("feet.ecw", "ECW",
              {{"width", "100"}, {"height", "50"}, {"units", "3"}, {"cellx", "2"}, {"celly", "-2"},
               {"originx", "1000"}, {"originy", "5000"}, {"projection", "EPSG:2227"}}));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.type, 2);
    EXPECT_EQ(c.width, 100);
    EXPECT_EQ(c.height, 50);
    EXPECT_EQ(c.bitdepth, 24);
    // Lengths are multiplied by 0.3048: the cell of 2 becomes 0.6096, the origin 1000, 5000
    // becomes 304.8, 1524. The origin is the top-left corner, so the box runs 100 cells right and
    // 50 cells down from it.
    decodersExpectBox(c, 304.8, 1524 - 50 * 0.6096, 304.8 + 100 * 0.6096, 1524, 0.6096);
}

TEST_F(DecodersTest, AFileWithoutProjectionTakesItsTileNameOrIsUncalibrated) {
    const TstandinKeys raw = {{"width", "500"}, {"height", "400"}, {"projection", "RAW"}};
    TdecodersResult c = decodersCalibrate(image("TQ38.jp2", "ECW", raw));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.type, 2);
    // The name gives a 10 km square, and 10000 / 500 columns makes 20 metres a pixel. The box
    // stays square although the image has only 400 rows.
    decodersExpectBox(c, 530000, 180000, 540000, 190000, 20);
    c = decodersCalibrate(image("photo.ecw", "ECW", raw));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.width, 500);
    // An uncalibrated file still reports its size, with a box in pixels from 0, 0 and a scale of
    // 1.
    decodersExpectBox(c, 0, 0, 500, 400, 1);
}

TEST_F(DecodersTest, AMrSidFileIsPlacedByItsOriginAndResolution) {
    const TdecodersResult c = decodersCalibrate(
        image("image.sid", "SID",
              {{"width", "100"}, {"height", "200"}, {"originx", "1000"}, {"originy", "2000"}, {"resolution", "0.5"}}));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.type, 2);
    EXPECT_EQ(c.width, 100);
    EXPECT_EQ(c.height, 200);
    // The top edge lies 0.5 above the given origin, while the left edge is the origin itself. From
    // there 200 rows of 0.5 reach down to 1900.5 and 100 columns reach across to 1050.
    decodersExpectBox(c, 1000, 1900.5, 1050, 2000.5, 0.5);
}

TEST_F(DecodersTest, AFileTheLibraryCannotOpenIsNotCalibrated) {
    for (const char* name : {"broken.ecw", "broken.sid"}) {
        SCOPED_TRACE(name);
        writeFileBytes(root / name, "not an image");
        // The sevens are markers: finding them again in the width and the scale shows that a
        // failed open leaves those arguments as they were.
        int width = 7, height = 7, bitdepth = 7;
        double x1 = 7, y1 = 7, x2 = 7, y2 = 7, mp = 7;
        EXPECT_FALSE(calibration.calibrated((root / name).string(), width, height, bitdepth, x1, y1, x2, y2, mp));
        EXPECT_EQ(width, 7);
        EXPECT_EQ(mp, 7);
    }
}
