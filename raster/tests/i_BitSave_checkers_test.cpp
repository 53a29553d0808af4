// Saving and conversion checked against GDAL, libtiff's and libgeotiff's tools and PIL:
// inputs made by gdal_translate from one picture, loaded and converted by us, then read by
// gdalinfo (size, bands, georeference from the world file and from the GeoTIFF tags), by
// tiffinfo and listgeo, and compared pixel by pixel with the picture by PIL. One shell a
// sweep: inputs, then every check.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/testing/python_with.h"
#include "raster/i_BitSave.h"
#include "raster_checkers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCheckWidth = 40, kCheckHeight = 30;
constexpr double kCheckLeft = 500000, kCheckTop = 200075, kCheckMp = 2.5;

// A binary PPM whose pixel (x, y) is red 6x, green 8y, blue 255 - 3(x + y).
std::string checkPicture() {
    std::string out = "P6\n" + std::to_string(kCheckWidth) + " " + std::to_string(kCheckHeight) + "\n255\n";
    for (int y = 0; y < kCheckHeight; ++y)
        for (int x = 0; x < kCheckWidth; ++x) {
            out += char(6 * x);
            out += char(8 * y);
            out += char(255 - 3 * (x + y));
        }
    return out;
}

// Prints "<largest channel difference> <pixels that differ>" of two images of one size.
constexpr const char* kCompareScript =
    "import sys\n"
    "from PIL import Image, ImageChops\n"
    "a = Image.open(sys.argv[1]).convert('RGB'); b = Image.open(sys.argv[2]).convert('RGB')\n"
    "assert a.size == b.size, (a.size, b.size)\n"
    "d = ImageChops.difference(a, b)\n"
    "print(max(hi for lo, hi in d.getextrema()), sum(1 for p in d.getdata() if any(p)))\n";

// The numbers of a JSON array that follows the key, which gdalinfo spreads over lines.
std::vector<double> checkArray(const std::string& json, const std::string& key) {
    const std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    const std::size_t close = json.find(']', at);
    std::string inner = json.substr(at + key.size(), close - at - key.size());
    for (char& c : inner)
        if (c == '\n' || c == '[') c = ' ';
    return numbersIn(inner);
}

class BitSaveCheckers : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        python = plat::testing::pythonWith("PIL");
        if (!haveRasterTools({"gdal_translate", "gdalinfo"}) || python.empty())
            GTEST_SKIP() << "gdal-bin or python3-pil is not installed";
    }
    TrasterSaving saver;
    std::string python;
};

TEST_F(BitSaveCheckers, WhatWeSaveGdalAndPilRead) {
    save("picture.ppm", checkPicture());
    save("compare.py", kCompareScript);
    const std::string ullr = " -a_ullr " + std::to_string(kCheckLeft) + " " + std::to_string(kCheckTop) + " " +
                             std::to_string(kCheckLeft + kCheckWidth * kCheckMp) + " " +
                             std::to_string(kCheckTop - kCheckHeight * kCheckMp);
    runTools(root, {{"tif", "gdal_translate -q -of GTiff" + ullr + " picture.ppm in.tif"},
                                      {"png", "gdal_translate -q -of PNG -co WORLDFILE=YES" + ullr +
                                                  " picture.ppm in.png && mv in.wld in.pgw"},
                                      {"bmp", "gdal_translate -q -of BMP picture.ppm in.bmp"}});
    for (const char* name : {"in.tif", "in.png", "in.bmp"}) ASSERT_TRUE(std::filesystem::exists(root / name)) << name;

    ASSERT_TRUE(saver.convertFile(path("in.tif"), path("out.tif"))) << saver.err();
    ASSERT_TRUE(saver.convertFile(path("in.png"), path("out.png"))) << saver.err();
    ASSERT_TRUE(saver.convertFile(path("in.bmp"), path("out.jpg"))) << saver.err();
    plat::Bitmap bm;
    double x1 = 0, y1 = 0, mp = 0;
    ASSERT_TRUE(saver.GetAsBmp(bm, path("in.tif"), x1, y1, mp, 2));
    ASSERT_TRUE(saver.savetofile(bm, path("twice.png"), x1, y1, mp));
    ASSERT_TRUE(saver.savetofile(bm, path("twice.tif"), x1, y1, mp));

    const std::string compare = "'" + python + "' compare.py picture.ppm ";
    const auto seen = runTools(root, {{"out.tif", "gdalinfo -json out.tif && echo"},
                                      {"out.png", "gdalinfo -json out.png && echo"},
                                      {"out.jpg", "gdalinfo -json out.jpg && echo"},
                                      {"twice.png", "gdalinfo -json twice.png && echo"},
                                      {"twice.tif", "GDAL_GEOREF_SOURCES=INTERNAL gdalinfo -json twice.tif && echo"},
                                      {"twice.tfw", "GDAL_GEOREF_SOURCES=WORLDFILE gdalinfo -json twice.tif && echo"},
                                      {"tiffinfo", "tiffinfo twice.tif >/dev/null && echo read"},
                                      {"listgeo", "listgeo twice.tif"},
                                      {"pixels tif", compare + "out.tif"},
                                      {"pixels png", compare + "out.png"},
                                      {"pixels jpg", compare + "out.jpg"}});
    ASSERT_FALSE(seen.empty());
    for (const char* name : {"out.tif", "out.png", "out.jpg", "twice.png", "twice.tif", "twice.tfw", "tiffinfo",
                              "listgeo", "pixels tif", "pixels png", "pixels jpg"})
        ASSERT_TRUE(seen.count(name)) << name << " gave no output";
    // GDAL's origin of each output is ours. The TIFF input is placed by its GeoTIFF tags,
    // the PNG by GDAL's world file, the BMP by its pixel box; the TIFF we saved by its tags
    // and by its world file alike.
    const double half = kCheckMp / 2;
    struct {
        const char* name;
        int width, height;
        double mp, originX, originY;
    } outputs[] = {{"out.tif", kCheckWidth, kCheckHeight, kCheckMp, kCheckLeft, kCheckTop},
                   {"out.png", kCheckWidth, kCheckHeight, kCheckMp, kCheckLeft, kCheckTop},
                   {"out.jpg", kCheckWidth, kCheckHeight, 1, 0, kCheckHeight},
                   {"twice.png", 2 * kCheckWidth, 2 * kCheckHeight, half, kCheckLeft, kCheckTop},
                   {"twice.tif", 2 * kCheckWidth, 2 * kCheckHeight, half, kCheckLeft, kCheckTop},
                   {"twice.tfw", 2 * kCheckWidth, 2 * kCheckHeight, half, kCheckLeft, kCheckTop}};
    for (const auto& o : outputs) {
        const std::string& info = seen.at(o.name);
        const std::vector<double> size = checkArray(info, "\"size\":");
        ASSERT_EQ(size.size(), 2u) << info;
        EXPECT_EQ(size[0], o.width) << o.name;
        EXPECT_EQ(size[1], o.height) << o.name;
        EXPECT_NE(info.find("\"band\":3"), std::string::npos) << o.name;
        const std::vector<double> transform = checkArray(info, "\"geoTransform\":");
        ASSERT_EQ(transform.size(), 6u) << o.name << info;
        EXPECT_DOUBLE_EQ(transform[0], o.originX) << o.name;
        EXPECT_DOUBLE_EQ(transform[3], o.originY) << o.name;
        EXPECT_DOUBLE_EQ(transform[1], o.mp) << o.name;
        EXPECT_DOUBLE_EQ(transform[5], -o.mp) << o.name;
    }
    EXPECT_EQ(seen.at("tiffinfo"), "read\n");
    const std::string& listing = seen.at("listgeo");
    EXPECT_NE(listing.find("ModelPixelScaleTag"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Keyed_Information:"), std::string::npos) << listing;
    // Our probe finds the tags without the world file.
    fs::remove(root / "twice.tfw");
    double x2 = 0, y2 = 0;
    ASSERT_TRUE(saver.calibrated(path("twice.tif"), x1, y1, x2, y2, mp));
    EXPECT_EQ(saver.calibType, 3);
    EXPECT_DOUBLE_EQ(x1, kCheckLeft);
    EXPECT_DOUBLE_EQ(y2, kCheckTop);
    EXPECT_DOUBLE_EQ(mp, half);
    EXPECT_EQ(seen.at("pixels tif"), "0 0\n");
    EXPECT_EQ(seen.at("pixels png"), "0 0\n");
    const std::vector<double> jpeg = numbersIn(seen.at("pixels jpg"));
    ASSERT_EQ(jpeg.size(), 2u) << seen.at("pixels jpg");
    EXPECT_LE(jpeg[0], 24) << "a JPEG differs by its compression only";
}

}  // namespace
