// Calibrations checked against GDAL: images GDAL made with a georeference (GeoTIFF tags,
// world files) read by `calibrated`, and the world files and TIFFs we wrote read by
// gdalinfo: both place each image at the same corner. Each sweep runs one shell, which runs
// the GDAL programs for all its cases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "raster/i_BitCalibrate.h"
#include "raster_fixture.h"

namespace {

bool haveGdal() {
    return !plat::findExecutable("gdal_translate").empty() && !plat::findExecutable("gdalinfo").empty() &&
           !plat::findExecutable("gdal_create").empty();
}

// Runs the commands in the folder, with GDAL's side files (.aux.xml) off.
std::string runGdal(const std::filesystem::path& folder, const std::string& commands) {
    std::string output;
    EXPECT_TRUE(plat::testing::runChecker(
        "/bin/sh", {"-c", "cd '" + folder.string() + "' && export GDAL_PAM_ENABLED=NO && set -e\n" + commands}, output))
        << output;
    return output;
}

// The six numbers of "geoTransform":[...] in gdalinfo -json output from `from` on.
std::vector<double> geoTransformAfter(const std::string& output, std::size_t from) {
    const std::size_t at = output.find("\"geoTransform\":[", from);
    if (at == std::string::npos) return {};
    const std::size_t open = output.find('[', at), close = output.find(']', open);
    std::vector<double> values;
    std::istringstream in(output.substr(open + 1, close - open - 1));
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stod(item));
    return values;
}

constexpr int kWidth = 40, kHeight = 30;
constexpr double kLeft = 500000, kTop = 200000, kMp = 2.5;

class GdalCalibrationTest : public RasterTest {};

}  // namespace

TEST_F(GdalCalibrationTest, GdalMadeImagesRead) {
    if (!haveGdal()) GTEST_SKIP() << "gdal-bin is not installed";
    const struct {
        const char* file;
        const char* options;   // of gdal_translate
        const char* renamed;   // GDAL's .wld renamed to our extension, or none
        int type;              // calibType
    } cases[] = {
        {"tags.tif", "-of GTiff", nullptr, 3},
        {"world.tif", "-of GTiff -co TFW=YES -co PROFILE=BASELINE", nullptr, 1},
        {"world.jpg", "-of JPEG -co WORLDFILE=YES", "world.jgw", 1},
        {"world.png", "-of PNG -co WORLDFILE=YES", "world.pgw", 1},
        {"world.bmp", "-of BMP -co WORLDFILE=YES", "world.bpw", 1},
    };
    std::ostringstream script;
    script.precision(17);
    script << "gdal_create -q -outsize " << kWidth << " " << kHeight << " -bands 3 -ot Byte src.tif\n";
    for (const auto& c : cases) {
        script << "gdal_translate -q " << c.options << " -a_ullr " << kLeft << " " << kTop << " "
               << kLeft + kWidth * kMp << " " << kTop - kHeight * kMp << " src.tif " << c.file << "\n";
        if (c.renamed)
            script << "mv " << std::filesystem::path(c.file).replace_extension("wld").string() << " " << c.renamed
                   << "\n";
    }
    runGdal(root, script.str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TrasterCalibration calibration;
        int width = 0, height = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        ASSERT_TRUE(calibration.calibrated(path(c.file), width, height, x1, y1, x2, y2, mp));
        EXPECT_EQ(calibration.calibType, c.type);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_NEAR(mp, kMp, 1e-9);
        EXPECT_NEAR(x1, kLeft, 1e-6);
        EXPECT_NEAR(y2, kTop, 1e-6);
        EXPECT_NEAR(x2, kLeft + kWidth * kMp, 1e-6);
        EXPECT_NEAR(y1, kTop - kHeight * kMp, 1e-6);
    }
}

// Our world files as gdalinfo reads them: unrotated, the image's corner where we put it;
// turned, GDAL finds the image's centre where we put it. A TIFF calibrated all ways still
// opens in GDAL with its size.
TEST_F(GdalCalibrationTest, OurWorldFilesReadByGdal) {
    if (!haveGdal()) GTEST_SKIP() << "gdal-bin is not installed";
    std::ostringstream make;
    for (const char* name : {"corner.tif", "turned.tif", "all.tif"})
        make << "gdal_create -q -outsize " << kWidth << " " << kHeight << " -bands 1 -ot Byte " << name << "\n";
    runGdal(root, make.str());

    const double cx = kLeft + kWidth * kMp / 2, cy = kTop - kHeight * kMp / 2;
    TrasterCalibration calibration;
    ASSERT_TRUE(calibration.MakeWorldFile(path("corner.tif"), kWidth, kHeight, kLeft, kTop - kHeight * kMp, kMp));
    ASSERT_TRUE(calibration.MakeWorldFile(path("turned.tif"), kWidth, kHeight, cx, cy, kMp, 10.0));
    ASSERT_TRUE(calibration.CalibrateAllWays(path("all.tif"), kWidth, kHeight, cx, cy, kMp, 0));

    const std::string output =
        runGdal(root, "for f in corner.tif turned.tif all.tif; do echo \"== $f\"; gdalinfo -json $f; done");
    const auto transformOf = [&](const std::string& name) { return geoTransformAfter(output, output.find("== " + name)); };

    for (const char* name : {"corner.tif", "all.tif"}) {
        SCOPED_TRACE(name);
        const std::vector<double> gt = transformOf(name);
        ASSERT_EQ(gt.size(), 6u);
        EXPECT_NEAR(gt[0], kLeft, 1e-6);
        EXPECT_NEAR(gt[3], kTop, 1e-6);
        EXPECT_NEAR(gt[1], kMp, 1e-9);
        EXPECT_NEAR(gt[5], -kMp, 1e-9);
    }
    EXPECT_NE(output.find("\"size\":[\n    40,\n    30\n  ]", output.find("== all.tif")), std::string::npos);

    const std::vector<double> gt = transformOf("turned.tif");
    ASSERT_EQ(gt.size(), 6u);
    EXPECT_NEAR(gt[0] + gt[1] * kWidth / 2 + gt[2] * kHeight / 2, cx, 1e-6);
    EXPECT_NEAR(gt[3] + gt[4] * kWidth / 2 + gt[5] * kHeight / 2, cy, 1e-6);
    EXPECT_NEAR(std::atan2(gt[4], gt[1]), -10 * M_PI / 180, 1e-7);  // of 8 decimals
}
