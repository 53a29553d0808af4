// What the calibration page writes: world files and the own record in place, turned and
// stretched copies, refusals and aborts; read back by GDAL and by our own reader.
#include "raster_tools/p_calibImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "controls/i_waitstate.h"
#include "foundation/testing/kill_sweep.h"
#include "gdal_check.h"
#include "platform/process.h"
#include "raster_tools_fixture.h"

namespace {

class CalibImageTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        shellHook = plat::setShellHook([this](const plat::ShellRequest& r) {
            viewed.push_back(r.target);
            return true;
        });
    }
    void TearDown() override {
        plat::setShellHook(shellHook);
        RasterToolsTest::TearDown();
    }
    plat::Bitmap loaded(const std::string& name) {
        plat::Bitmap bm;
        EXPECT_TRUE(sharedBitman().GetAsBmp(bm, path(name))) << name;
        return bm;
    }
    plat::ShellHook shellHook;
    std::vector<std::string> viewed;
    TcalibImage work;
};

TEST_F(CalibImageTest, CalibrationsInPlaceAreReadByGdalAndByUs) {
    const std::string world = saved(colourImage(1000, 40), "extent.tif");
    TcalibValues values;
    values.leftX = 1000;
    values.bottomY = 2000;
    values.distance = 500;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(4, {}, 1000, 40, values, r, why));
    ASSERT_TRUE(work.saveCalibration(world, 1000, 40, r, false)) << work.err();

    const std::string own = saved(colourImage(200, 100), "own.bmp");
    const std::string before = readFileBytes(own);
    ASSERT_TRUE(work.saveCalibration(own, 200, 100, {2.5, 300000, 100000}, true)) << work.err();
    const std::string after = readFileBytes(own);
    EXPECT_EQ(after.substr(0, before.size()), before);  // the image whole, the record after it
    EXPECT_EQ(after.size(), before.size() + 50);
    EXPECT_FALSE(std::filesystem::exists(own + ".saving"));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(own, x1, y1, x2, y2, mp));
    EXPECT_NEAR(mp, 2.5, 1e-6);
    EXPECT_NEAR(x1, 300000, 1e-3);
    EXPECT_NEAR(y1, 100000, 1e-3);

    const auto reads = gdalSweep(root, {"info extent.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& g = reads.at("extent.tif");
    EXPECT_DOUBLE_EQ(g.pixelWidth, 0.5);
    EXPECT_DOUBLE_EQ(g.left, 1000);
    EXPECT_DOUBLE_EQ(g.top, 2000 + 40 * 0.5);
}

TEST_F(CalibImageTest, StretchedAndTurnedCopiesAreReadByGdal) {
    const std::string image = saved(colourImage(300, 200), "scan.tif");
    // Four corners as placed: the image itself, a margin of 5 pixels round it.
    ASSERT_TRUE(work.saveFourCorners(image, placedPoints(5, 300, 200), path("corners.tif"), false)) << work.err();
    // Two points clicked and not edited.
    TcalibPts two = {{40, 30}, {250, 170}};
    defaultMapPositions(two, 200);
    ASSERT_TRUE(work.saveManyPoints(image, two, path("many.tif"), false)) << work.err();
    EXPECT_EQ(viewed, std::vector<std::string>{path("many.tif")});
    // B one pixel lower than A: turned about A.
    TcalibPts turned = placedPoints(3, 300, 200);
    turned[1].py += 1;
    TcalibValues values;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(3, turned, 300, 200, values, r, why));
    ASSERT_TRUE(work.saveTurned(image, turned, r, calibRotation(turned[0], turned[1]), path("turned.tif"), false))
        << work.err();
    EXPECT_EQ(waitMan()->percent(), 0);

    const auto reads = gdalSweep(root, {"info corners.tif", "info many.tif", "info turned.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& c = reads.at("corners.tif");
    EXPECT_EQ(c.width, 310);
    EXPECT_EQ(c.height, 210);
    EXPECT_DOUBLE_EQ(c.pixelWidth, 1);
    EXPECT_NEAR(c.left, -5, 1e-9);
    EXPECT_NEAR(c.top, 205, 1e-9);
    const TgdalRead& m = reads.at("many.tif");
    EXPECT_NEAR(m.pixelWidth, 1, 1e-12);
    EXPECT_LE(m.left, 0);
    EXPECT_GE(m.top, 200);
    EXPECT_GE(m.left + m.width * m.pixelWidth, 300 - 1);
    EXPECT_LE(m.top + m.height * m.pixelHeight, 1);
    const TgdalRead& t = reads.at("turned.tif");
    EXPECT_FALSE(t.failed);
    EXPECT_GT(t.height, 200);  // the turned image is taller than the source
}

TEST_F(CalibImageTest, RefusalsAndAbortsWriteNothing) {
    const std::string image = saved(colourImage(300, 200), "scan.tif");
    TcalibPts corners = placedPoints(5, 300, 200);
    corners[0].px = corners[2].px;
    corners[0].py = corners[2].py;
    EXPECT_FALSE(work.saveFourCorners(image, corners, path("a.tif"), false));
    EXPECT_EQ(work.reason, kInvalidValues);
    TcalibPts same = {{40, 30}, {40, 30}};
    defaultMapPositions(same, 200);
    EXPECT_FALSE(work.saveManyPoints(image, same, path("b.tif"), false));
    EXPECT_EQ(work.reason, kInvalidValues);
    TcalibPts two = {{40, 30}, {250, 170}};
    defaultMapPositions(two, 200);
    waitMan()->faborted = true;  // the user's abort during the warp
    EXPECT_FALSE(work.saveManyPoints(image, two, path("c.tif"), false));
    EXPECT_TRUE(work.aborted);
    EXPECT_FALSE(waitMan()->aborted());  // cleared when the warp ends
    for (const char* name : {"a.tif", "b.tif", "c.tif", "c.tfw"}) EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    EXPECT_TRUE(viewed.empty());
}

}  // namespace

namespace {

// Two triangles covering a w x h image, its corners times `scale` in the target.
std::vector<TwarpTriangle> coveringTriangles(int w, int h, double scale) {
    const xyrec a{0, 0}, b{double(w), 0}, c{double(w), double(h)}, d{0, double(h)};
    const auto scaled = [scale](xyrec p) { return xyrec{p.x * scale, p.y * scale}; };
    return {{{a, b, c}, {scaled(a), scaled(b), scaled(c)}}, {{a, c, d}, {scaled(a), scaled(c), scaled(d)}}};
}

TEST_F(CalibImageTest, EightBitTrianglesAreCopiedPixelByPixelUnderTheirAffineMap) {
    const plat::Bitmap source = paletteImage(40, 30);
    struct Case {
        double scale;
        int w, h;
    } cases[] = {{1, 40, 30}, {2, 80, 60}, {0.5, 20, 15}};
    for (const Case& c : cases) {
        plat::Bitmap out = paletteImage(c.w, c.h);
        for (int y = 0; y < c.h; ++y) std::memset(out.scanLine(y), 255, static_cast<std::size_t>(c.w));
        for (const TwarpTriangle& t : coveringTriangles(40, 30, c.scale)) warpIndexed(source, out, t);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int sx = static_cast<int>(std::floor((x + 0.5) / c.scale));
                const int sy = static_cast<int>(std::floor((y + 0.5) / c.scale));
                wrong += out.scanLine(y)[x] != source.scanLine(sy)[sx];
            }
        EXPECT_EQ(wrong, 0) << "scale " << c.scale << ": no gap along the shared diagonal";
    }
}

TEST_F(CalibImageTest, FourCornersOnAnEightBitImageKeepItsPaletteAndPixels) {
    const plat::Bitmap source = paletteImage(300, 200);
    const std::string image = saved(source, "grey.tif");
    ASSERT_TRUE(work.saveFourCorners(image, placedPoints(5, 300, 200), path("corners8.tif"), false)) << work.err();
    plat::Bitmap out;
    ASSERT_TRUE(sharedBitman().GetAsBmp(out, path("corners8.tif")));
    ASSERT_EQ(out.pixelFormat(), plat::PixelFormat::pf8bit);
    EXPECT_EQ(out.colourTable(), source.colourTable());
    ASSERT_EQ(out.width(), 310);
    ASSERT_EQ(out.height(), 210);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) wrong += out.scanLine(y + 5)[x + 5] != source.scanLine(y)[x];
    EXPECT_EQ(wrong, 0) << "as placed, the image moved by its margin alone";
    EXPECT_EQ(out.scanLine(2)[2], 255) << "the margin white";
}

}  // namespace

// Four corners moved off their places: every triangle of the stretch turns and skews.
TcalibPts skewedCorners(int w, int h) {
    TcalibPts pts = placedPoints(5, w, h);
    pts[1].wx += 20, pts[1].wy += 15;
    pts[2].wy -= 10;
    pts[3].wx -= 12, pts[3].wy += 4;
    return pts;
}

TEST_F(CalibImageTest, FourCornersInBandsGiveTheWholeImageStretchPixelForPixel) {
    const plat::Bitmap source = paletteImage(300, 200);
    const std::string image = saved(source, "grey.tif");
    ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path("whole.tif"), false)) << work.err();
    const plat::Bitmap whole = loaded("whole.tif");
    std::vector<std::filesystem::path> files{path("whole.tif")};
    for (const int rows : {1, 7, 64, 1000}) {
        const std::string name = "bands" + std::to_string(rows) + ".tif";
        work.bandRows = rows;
        ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path(name), false)) << rows << work.err();
        EXPECT_EQ(waitMan()->percent(), 0) << "the wait manager cleared";
        const plat::Bitmap banded = loaded(name);
        ASSERT_EQ(banded.pixelFormat(), plat::PixelFormat::pf8bit);
        EXPECT_EQ(banded.colourTable(), source.colourTable());
        ASSERT_EQ(banded.width(), whole.width());
        ASSERT_EQ(banded.height(), whole.height());
        int wrong = 0;
        for (int y = 0; y < whole.height(); ++y)
            wrong += std::memcmp(banded.scanLine(y), whole.scanLine(y), static_cast<std::size_t>(whole.width())) != 0;
        EXPECT_EQ(wrong, 0) << "rows differing in bands of " << rows;
        files.push_back(path(name));
    }
    // with the own record, written after into the banded image
    work.bandRows = 16;
    ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path("own.tif"), true)) << work.err();
    double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0, wmp = 0, ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0, omp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(path("whole.tif"), wx1, wy1, wx2, wy2, wmp));
    ASSERT_TRUE(sharedBitman().calibrated(path("own.tif"), ox1, oy1, ox2, oy2, omp));
    EXPECT_NEAR(omp, wmp, 1e-9);
    EXPECT_NEAR(ox1, wx1, 1e-6);
    EXPECT_NEAR(oy2, wy2, 1e-6);
    EXPECT_FALSE(std::filesystem::exists(path("own.tif.saving")));
    const plat::Bitmap own = loaded("own.tif");
    ASSERT_EQ(own.height(), whole.height());
    int ownWrong = 0;
    for (int y = 0; y < whole.height(); ++y)
        ownWrong += std::memcmp(own.scanLine(y), whole.scanLine(y), static_cast<std::size_t>(whole.width())) != 0;
    EXPECT_EQ(ownWrong, 0);
    int white = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) white += whole.scanLine(y)[x] == 255;
    EXPECT_LT(white, whole.width() * whole.height() / 4) << "the stretch drew the image";

    const std::vector<std::string> gdal = pythonReadings(
        "import sys, hashlib\n"
        "from osgeo import gdal\n"
        "gdal.SetConfigOption('GDAL_PAM_ENABLED', 'NO')\n"
        "for name in sys.argv[1:]:\n"
        "    ds = gdal.Open(name)\n"
        "    b = ds.GetRasterBand(1)\n"
        "    t = b.GetColorTable()\n"
        "    colours = [t.GetColorEntry(i) for i in range(t.GetCount())] if t else None\n"
        "    print(b.Checksum(), ds.GetGeoTransform(), hashlib.md5(b.ReadRaster()).hexdigest(),\n"
        "          hashlib.md5(repr(colours).encode()).hexdigest() if colours else 'no palette')\n",
        files);
    if (gdal.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    ASSERT_EQ(gdal.size(), files.size());
    EXPECT_EQ(gdal[0].find("no palette"), std::string::npos) << gdal[0];
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_EQ(gdal[i], gdal[0]) << files[i];
}

TEST_F(CalibImageTest, FourCornersOnAnImageBeyondTheLimitAreWrittenInBands) {
    // 6,000 x 6,000 pixels: no bitmap holds it, nor its stretch
    const std::string large = largeImage("large.tif", 0, 0, 2);
    ASSERT_TRUE(work.saveFourCorners(large, placedPoints(5, 6000, 6000), path("stretched.tif"), false)) << work.err();
    plat::Bitmap part;
    ASSERT_TRUE(sharedBitman().GetAsBmp(part, path("stretched.tif"), plat::Rect{2995, 4995, 3205, 5105}));
    ASSERT_EQ(part.pixelFormat(), plat::PixelFormat::pf8bit);
    int wrong = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) wrong += part.scanLine(y)[x] != (2990 + x + 3 * (4990 + y)) % 251;
    EXPECT_EQ(wrong, 0) << "as placed, the image moved by its margin alone";
    ASSERT_TRUE(sharedBitman().GetAsBmp(part, path("stretched.tif"), plat::Rect{0, 0, 4, 4}));
    EXPECT_EQ(part.scanLine(1)[1], 255) << "the margin white";
    // an 8-bit image into a type the banded writer does not write stays held to the limit
    EXPECT_FALSE(work.saveFourCorners(large, placedPoints(5, 6000, 6000), path("stretched.png"), false));
    EXPECT_EQ(work.reason, kTooLarge);

    const auto reads = gdalSweep(root, {"info stretched.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& g = reads.at("stretched.tif");
    EXPECT_EQ(g.width, 6010);
    EXPECT_EQ(g.height, 6010);
    EXPECT_DOUBLE_EQ(g.pixelWidth, 1);  // the points placed at their pixels
    EXPECT_NEAR(g.left, -5, 1e-9);
    EXPECT_NEAR(g.top, 6005, 1e-9);
}

TEST_F(CalibImageTest, AnAbortedBandedStretchWritesNothing) {
    const std::string image = saved(paletteImage(300, 200), "grey.tif");
    work.bandRows = 10;
    waitMan()->faborted = true;
    EXPECT_FALSE(work.saveFourCorners(image, skewedCorners(300, 200), path("aborted.tif"), false));
    EXPECT_TRUE(work.aborted);
    EXPECT_TRUE(work.reason.empty()) << work.reason;
    EXPECT_FALSE(waitMan()->aborted()) << "cleared when the stretch ends";
    EXPECT_FALSE(std::filesystem::exists(path("aborted.tif")));
    EXPECT_FALSE(std::filesystem::exists(path("aborted.tfw")));
}
