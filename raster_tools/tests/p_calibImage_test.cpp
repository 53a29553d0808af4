// What the calibration page writes: world files and the own record in place, turned and
// stretched copies, refusals and aborts; read back by GDAL and by our own reader.
#include "raster_tools/p_calibImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/i_waitstate.h"
#include "foundation/testing/kill_sweep.h"
#include "gdal_check.h"
#include "image_readings.h"
#include "platform/process.h"
#include "raster_tools/p_triangleWarp.h"
#include "raster_tools_fixture.h"

namespace {

// Runs a TcalibImage on small synthetic images and on large files, then reads the results back and
// compares them. Most stretch tests make one reference image and check that the same stretch in
// forced band heights gives equal pixels. `work` keeps its forced band height from one save to the
// next within a test, and the wait manager's abort flag is shared by the whole process. The
// fixture's shell hook records what would be shown in a viewer. GDAL's checks stand at the end of
// their tests, because a skip for a missing python3-gdal leaves the rest of the body unrun.
class CalibImageTest : public RasterToolsTest {
protected:
    void SetUp() override {
        RasterToolsTest::SetUp();
        // The hook captures this fixture, so it must be gone before the fixture is; the former
        // hook is kept for TearDown. Returning true tells the caller that the request was handled.
        shellHook = plat::setShellHook([this](const plat::ShellRequest& r) {
            viewed.push_back(r.target);
            return true;
        });
    }
    void TearDown() override {
        // Restored before the base class tears down, so nothing from there on can reach `viewed`.
        plat::setShellHook(shellHook);
        RasterToolsTest::TearDown();
    }
    // A failed read is reported but the bitmap is returned all the same, so callers check its
    // format or size before comparing rows.
    plat::Bitmap loaded(const std::string& name) {
        plat::Bitmap bm;
        EXPECT_TRUE(sharedBitman().GetAsBmp(bm, path(name))) << name;
        return bm;
    }
    plat::ShellHook shellHook;
    std::vector<std::string> viewed;
    TcalibImage work;
};

// Covers the two ways of calibrating without touching the pixels: a world file beside the image,
// and a record appended to the image file itself.
TEST_F(CalibImageTest, CalibrationsInPlaceAreReadByGdalAndByUs) {
    const std::string world = saved(colourImage(1000, 40), "extent.tif");
    TcalibValues values;
    // Method 4 takes the known extent: 500 units over 1,000 columns is 0.5 a pixel, so the 40 rows
    // rise 20 units and the top is 2020.
    values.leftX = 1000;
    values.bottomY = 2000;
    values.distance = 500;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(4, {}, 1000, 40, values, r, why));
    ASSERT_TRUE(work.saveCalibration(world, 1000, 40, r, false)) << work.err();

    const std::string own = saved(colourImage(200, 100), "own.bmp");
    // Read before the save, as the record goes into this same file. The old bytes must remain as a
    // prefix, with exactly 50 bytes following them.
    const std::string before = readFileBytes(own);
    ASSERT_TRUE(work.saveCalibration(own, 200, 100, {2.5, 300000, 100000}, true)) << work.err();
    const std::string after = readFileBytes(own);
    EXPECT_EQ(after.substr(0, before.size()), before);  // the image whole, the record after it
    EXPECT_EQ(after.size(), before.size() + 50);
    // The temporary must not outlast a successful save.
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
    // Fills in the map positions from the pixels, with y turned over in the image's 200 rows: (40,
    // 30) becomes (40, 170).
    defaultMapPositions(two, 200);
    ASSERT_TRUE(work.saveManyPoints(image, two, path("many.tif"), false)) << work.err();
    // Only the many-point stretch goes to the viewer; the four-corner save just before it left no
    // entry.
    EXPECT_EQ(viewed, std::vector<std::string>{path("many.tif")});
    // B one pixel lower than A: turned about A.
    TcalibPts turned = placedPoints(3, 300, 200);
    // B now lies a row below A, so the line between them slopes by 1 pixel over their distance and
    // the saved copy is turned by that small angle.
    turned[1].py += 1;
    TcalibValues values;
    TcalibResult r;
    std::string why;
    ASSERT_TRUE(calibrationOf(3, turned, 300, 200, values, r, why));
    ASSERT_TRUE(work.saveTurned(image, turned, r, calibRotation(turned[0], turned[1]), path("turned.tif"), false))
        << work.err();
    // A save has to leave the shared wait manager at rest, or the next operation would start with
    // old progress.
    EXPECT_EQ(waitMan()->percent(), 0);

    const auto reads = gdalSweep(root, {"info corners.tif", "info many.tif", "info turned.tif"});
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const TgdalRead& c = reads.at("corners.tif");
    // The margin of 5 is added on both sides: 300 + 10 by 200 + 10. The left edge moves to -5 and
    // the top to 205.
    EXPECT_EQ(c.width, 310);
    EXPECT_EQ(c.height, 210);
    EXPECT_DOUBLE_EQ(c.pixelWidth, 1);
    EXPECT_NEAR(c.left, -5, 1e-9);
    EXPECT_NEAR(c.top, 205, 1e-9);
    const TgdalRead& m = reads.at("many.tif");
    EXPECT_NEAR(m.pixelWidth, 1, 1e-12);
    // The size of this stretch is not fixed here, only that it covers the source. The pixel height
    // is negative in a north-up image, so the top plus height times pixel height is the bottom
    // edge, allowed to miss by one pixel.
    EXPECT_LE(m.left, 0);
    EXPECT_GE(m.top, 200);
    EXPECT_GE(m.left + m.width * m.pixelWidth, 300 - 1);
    EXPECT_LE(m.top + m.height * m.pixelHeight, 1);
    const TgdalRead& t = reads.at("turned.tif");
    EXPECT_FALSE(t.failed);
    EXPECT_GT(t.height, 200);  // the turned image is taller than the source
}

// Each refusal leaves its cause in `reason`. Two corners on one spot leave no quadrilateral, and
// two equal points have no distance between them to take a scale or direction from.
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
    // The flag is raised before the call, so the abort is found at the warp's first look at it and
    // does not depend on timing.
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
    // The two triangles share the diagonal from a to c. A pixel on that edge must be drawn by one
    // of them, which makes it the place where a gap would appear.
    return {{{a, b, c}, {scaled(a), scaled(b), scaled(c)}}, {{a, c, d}, {scaled(a), scaled(c), scaled(d)}}};
}

// Doubling and halving join the unscaled case, as they send several output pixels to one source
// pixel and skip source pixels.
TEST_F(CalibImageTest, EightBitTrianglesAreCopiedPixelByPixelUnderTheirAffineMap) {
    const plat::Bitmap source = paletteImage(40, 30);
    struct Case {
        double scale;
        int w, h;
    } cases[] = {{1, 40, 30}, {2, 80, 60}, {0.5, 20, 15}};
    for (const Case& c : cases) {
        plat::Bitmap out = paletteImage(c.w, c.h);
        // A marker for pixels that no triangle reaches: those keep 255 and are counted wrong
        // wherever the source has another value.
        for (int y = 0; y < c.h; ++y) std::memset(out.scanLine(y), 255, static_cast<std::size_t>(c.w));
        for (const TwarpTriangle& t : coveringTriangles(40, 30, c.scale)) warpIndexed(source, out, t);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Takes the output pixel's centre back into the source. For column 5 at scale 2
                // that is 5.5 / 2 = 2.75, so column 2; at scale 0.5 it is 11, so column 11.
                const int sx = static_cast<int>(std::floor((x + 0.5) / c.scale));
                const int sy = static_cast<int>(std::floor((y + 0.5) / c.scale));
                wrong += out.scanLine(y)[x] != source.scanLine(sy)[sx];
            }
        EXPECT_EQ(wrong, 0) << "scale " << c.scale << ": no gap along the shared diagonal";
    }
}

// A triangle reaching past 2^31 columns either way is cut to the band before its ends become
// whole numbers (as are the rows of a triangle's span that no edge crosses): the pixels under
// it are copied.
TEST_F(CalibImageTest, ATriangleReachingPastTwoToTheThirtyOneColumnsCopiesThePixelsUnderIt) {
    const plat::Bitmap source = paletteImage(6, 4);
    plat::Bitmap out = paletteImage(6, 4);
    for (int y = 0; y < 4; ++y) std::memset(out.scanLine(y), 255, 6);
    // The base corners lie beyond 2^31 = 2,147,483,648 on both sides, and the tip is so far down
    // that the edges are still nearly 3e9 columns out at rows 0 to 3. The whole 6 x 4 image is
    // inside, and source and target triangles are equal, so the result must equal the source.
    const xyrec a{-3e9, -10}, b{3e9, -10}, c{0, 1e9};
    warpIndexed(source, out, {{a, b, c}, {a, b, c}});
    int wrong = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) wrong += out.scanLine(y)[x] != source.scanLine(y)[x];
    EXPECT_EQ(wrong, 0);
}

// A band of a stretch may be over 715 million pixels wide (a side of the banded limit runs to
// 2^31 - 1), where its 24-bit rows pass 2^31 bytes: pixels that far out land in their place.
// Only the columns written are held, the row reached from before its start.
TEST_F(CalibImageTest, TwentyFourBitPixelsPastTwoGigabytesOfABandsRowLandInTheirPlace) {
    // At 3 bytes a pixel, column 800,000,000 begins at byte 2,400,000,000, past 2^31 =
    // 2,147,483,648, so a 32-bit signed offset would overflow.
    constexpr int kLeft = 800'000'000, kColumns = 5;
    const plat::Bitmap colour = colourImage(kColumns, 1), palette = paletteImage(kColumns, 1);
    const xyrec a{0, 0}, b{kColumns, 0}, c{kColumns, 1}, d{0, 1};
    const auto out = [](xyrec p) { return xyrec{p.x + kLeft, p.y}; };
    // The target is the source moved right by kLeft, so output column kLeft + x must show source
    // column x.
    const TwarpTriangle triangles[] = {{{a, b, c}, {out(a), out(b), out(c)}}, {{a, c, d}, {out(a), out(c), out(d)}}};
    struct Case {
        const plat::Bitmap* source;
        const char* name;
    };
    for (const Case& k : {Case{&colour, "24-bit"}, Case{&palette, "8-bit through its palette"}}) {
        SCOPED_TRACE(k.name);
        TpixelCopy copy;
        ASSERT_TRUE(TpixelCopy::of(k.source->pixelFormat(), plat::PixelFormat::pf24bit, k.source->colourTable(),
                                   false, copy));
        // One byte more than the five pixels need. It stays zero unless something is written past
        // the last column.
        std::vector<std::uint8_t> held(3 * kColumns + 1, 0);
        // The start of a row whose first 800,000,000 columns do not exist in memory: adding 3 *
        // kLeft lands on held[0]. It is worked out in integers because the address lies far
        // outside the array, and it must not be dereferenced below column kLeft.
        const auto rowStart = reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(held.data()) -
                                                              std::uintptr_t{3} * kLeft);
        TbandRows band = TbandRows::of(rowStart, held.size(), kLeft + kColumns, 0, 1);
        // Tells the band that its memory begins at this column, though its width is counted from
        // column 0.
        band.left = kLeft;
        const TsourceRows rows(*k.source, {0, 0, kColumns, 1});
        for (const TwarpTriangle& t : triangles) warpTriangle(rows, band, t, copy);
        for (int x = 0; x < kColumns; ++x) {
            // The two byte orders are mirrored, so red and blue change places: a pixel of 0x030201
            // must be held as the bytes 03 02 01, which read together low byte first give
            // 0x010203.
            const int want = k.source->pixel(x, 0);  // red in the low byte; the band blue first
            EXPECT_EQ(held[3 * x] | held[3 * x + 1] << 8 | held[3 * x + 2] << 16,
                      (want >> 16 & 0xFF) | (want & 0xFF00) | (want & 0xFF) << 16)
                << "column " << x;
        }
        EXPECT_EQ(held.back(), 0) << "nothing past the band's end";
    }
}

// The stretch of an indexed image has to stay indexed with the same table, so the stored indices
// can be compared directly without going through colours.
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
    // Source pixel (x, y) is looked for at (x + 5, y + 5), the margin being on the left and at the
    // top as well.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) wrong += out.scanLine(y + 5)[x + 5] != source.scanLine(y)[x];
    EXPECT_EQ(wrong, 0) << "as placed, the image moved by its margin alone";
    EXPECT_EQ(out.scanLine(2)[2], 255) << "the margin white";
}

}  // namespace

// Four corners moved off their places: every triangle of the stretch turns and skews.
TcalibPts skewedCorners(int w, int h) {
    TcalibPts pts = placedPoints(5, w, h);
    // The first corner stays and the other three move by unlike amounts, so no single affine map
    // fits all four. The triangles of the stretch then differ, and errors at their shared edges
    // can show.
    pts[1].wx += 20, pts[1].wy += 15;
    pts[2].wy -= 10;
    pts[3].wx -= 12, pts[3].wy += 4;
    return pts;
}

TEST_F(CalibImageTest, FourCornersInBandsGiveTheWholeImageStretchPixelForPixel) {
    const plat::Bitmap source = paletteImage(300, 200);
    const std::string image = saved(source, "grey.tif");
    // The reference, made before any band height is forced on `work`.
    ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path("whole.tif"), false)) << work.err();
    const plat::Bitmap whole = loaded("whole.tif");
    std::vector<std::filesystem::path> files{path("whole.tif")};
    // One row a band puts a seam at every row, 7 and 64 leave a shorter last band in most heights,
    // and 1,000 is more than the stretch has, so a single band takes it whole.
    for (const int rows : {1, 7, 64, 1000}) {
        const std::string name = "bands" + std::to_string(rows) + ".tif";
        work.forcedBandRows = rows;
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
    work.forcedBandRows = 16;
    // The own record is added to a TIFF already finished in bands, so both its georeference and
    // its pixels are checked against the whole image's.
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
    // Equal images would also come from two blank ones. Fewer than a quarter of the pixels may
    // have the margin's index 255.
    int white = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) white += whole.scanLine(y)[x] == 255;
    EXPECT_LT(white, whole.width() * whole.height() / 4) << "the stretch drew the image";

    // The checksum is backed by a digest of the raw band and one of the colour table, so that both
    // a changed pixel and a changed palette make the line differ from the first file's.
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
    // Had the reference lost its palette, each file could agree on "no palette" and the comparison
    // below would pass for nothing.
    EXPECT_EQ(gdal[0].find("no palette"), std::string::npos) << gdal[0];
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_EQ(gdal[i], gdal[0]) << files[i];
}

TEST_F(CalibImageTest, FourCornersOfATwentyFourBitImageInBandsGiveTheWholeImageStretch) {
    const plat::Bitmap source = colourImage(300, 200);
    const std::string image = saved(source, "colour.tif");
    ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path("whole.tif"), false)) << work.err();
    const plat::Bitmap whole = loaded("whole.tif");
    ASSERT_EQ(whole.pixelFormat(), plat::PixelFormat::pf24bit);
    std::vector<std::filesystem::path> files{path("whole.tif")};
    for (const int rows : {1, 7, 64}) {
        const std::string name = "bands" + std::to_string(rows) + ".tif";
        work.forcedBandRows = rows;
        ASSERT_TRUE(work.saveFourCorners(image, skewedCorners(300, 200), path(name), false)) << rows << work.err();
        const plat::Bitmap banded = loaded(name);
        ASSERT_EQ(banded.pixelFormat(), plat::PixelFormat::pf24bit);
        ASSERT_EQ(banded.width(), whole.width());
        ASSERT_EQ(banded.height(), whole.height());
        int wrong = 0;
        for (int y = 0; y < whole.height(); ++y)
            wrong += std::memcmp(banded.scanLine(y), whole.scanLine(y), static_cast<std::size_t>(3 * whole.width())) != 0;
        EXPECT_EQ(wrong, 0) << "rows differing in bands of " << rows;
        files.push_back(path(name));
    }
    // as placed, each pixel is the image's own, moved by the margin
    work.forcedBandRows = 5;
    // Skewed corners prove that bands and whole agree, not that either is right. With the corners
    // as placed the expected pixels are known from the source itself.
    ASSERT_TRUE(work.saveFourCorners(image, placedPoints(5, 300, 200), path("placed.tif"), false)) << work.err();
    const plat::Bitmap placed = loaded("placed.tif");
    int moved = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) moved += placed.pixel(x + 5, y + 5) != source.pixel(x, y);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(placed.pixel(2, 2), 0xFFFFFF) << "the margin white";
    const std::vector<std::string> gdal = gdalBandReadings(files);
    if (gdal.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    ASSERT_EQ(gdal.size(), files.size());
    // The line begins with the band count, so this prefix means three bands.
    EXPECT_EQ(gdal[0].substr(0, 2), "3 ") << gdal[0];
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_EQ(gdal[i], gdal[0]) << files[i];
}

TEST_F(CalibImageTest, FourCornersOnAnImageBeyondTheLimitAreWrittenInBands) {
    // 6,000 x 6,000 pixels: no bitmap holds it, nor its stretch
    const std::string large = largeImage("large.tif", 0, 0, 2);
    ASSERT_TRUE(work.saveFourCorners(large, placedPoints(5, 6000, 6000), path("stretched.tif"), false)) << work.err();
    plat::Bitmap part;
    // Reads a window of the file, as the whole is too large for a bitmap. Less the margin of 5 its
    // first pixel is source pixel (2990, 4990), whose value is (2990 + 3 * 4990) % 251 = 139.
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

// An abort is told apart from a refusal: `aborted` is set and `reason` stays empty, so a caller
// has no error to report.
TEST_F(CalibImageTest, AnAbortedBandedStretchWritesNothing) {
    const std::string image = saved(paletteImage(300, 200), "grey.tif");
    work.forcedBandRows = 10;
    waitMan()->faborted = true;
    EXPECT_FALSE(work.saveFourCorners(image, skewedCorners(300, 200), path("aborted.tif"), false));
    EXPECT_TRUE(work.aborted);
    EXPECT_TRUE(work.reason.empty()) << work.reason;
    EXPECT_FALSE(waitMan()->aborted()) << "cleared when the stretch ends";
    EXPECT_FALSE(std::filesystem::exists(path("aborted.tif")));
    EXPECT_FALSE(std::filesystem::exists(path("aborted.tfw")));
}

namespace {

// A 24-bit image whose pixel (x, y) tells where it stands: red the low byte of x, blue the
// low byte of y, green their high nibbles (images up to 4,095 pixels a side).
plat::Bitmap positionImage(int w, int h) {
    plat::Bitmap bm(w, h);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // For (300, 20) red is 300 & 255 = 44, green holds 1 for the high part of x and blue is 20,
    // giving 0x14012C.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bm.setPixel(x, y, (x & 255) | (((x >> 8) | (y >> 8) << 4) << 8) | ((y & 255) << 16));
    return bm;
}
// The reverse of positionImage: 0x14012C gives x = 44 + 256 = 300 and y = 20. White gives (4095,
// 4095), far outside the images used here, so a point that falls on the white margin fails its
// check.
xyrec positionOf(int colour) {
    const int g = colour >> 8 & 255;
    return {double((colour & 255) | (g & 15) << 8), double((colour >> 16 & 255) | (g >> 4) << 8)};
}

struct TpointSet {
    const char* name;
    TcalibPts pts;
};

// Point sets on a 240 x 160 image, map positions near the pixel positions (y up).
std::vector<TpointSet> pointSets() {
    // Places a point at (px, py) and moves its map position by (dx, dy) from where the pixel lies.
    // With 160 rows and y up, py 20 becomes wy 140 before dy is added.
    const auto at = [](double px, double py, double dx, double dy) {
        TcalibPt p;
        p.px = px, p.py = py, p.wx = px + dx, p.wy = 160 - py + dy;
        return p;
    };
    // Tests pick sets by position, 2 for the three points and 3 for the fifty, so new sets belong
    // at the end.
    std::vector<TpointSet> sets;
    sets.push_back({"two, unturned", {at(30, 20, 0, 0), at(200, 140, 0, 0)}});
    sets.push_back({"two, turned", {at(30, 20, 0, 0), at(200, 140, 12, -9)}});
    sets.push_back({"three, one pulled", {at(30, 20, 0, 0), at(200, 20, 0, 0), at(120, 110, 5, -4)}});
    TcalibPts fifty;
    // A grid of 10 by 5 points, with sine and cosine giving pulls of up to 3 units that vary from
    // point to point and are the same on each run.
    for (int i = 0; i < 50; ++i)
        fifty.push_back(at(12 + (i % 10) * 24.0, 10 + (i / 10) * 33.0, 3 * std::sin(i), 3 * std::cos(i)));
    sets.push_back({"fifty", fifty});
    // Two far points and eight within a few pixels of each other, so very small triangles stand
    // next to very long ones.
    TcalibPts clustered{at(30, 20, 0, 0), at(200, 140, 2, 1)};
    for (int i = 0; i < 8; ++i) clustered.push_back(at(118 + (i % 3) * 3.0, 78 + (i / 3) * 3.0, 1.5, -1));
    sets.push_back({"clustered", clustered});
    // The points stay within one row of height over 200 columns, which makes their triangles
    // almost flat and tests divisions by small areas.
    TcalibPts line{at(20, 80, 0, 0), at(220, 81, 0, 0)};
    for (int i = 1; i < 8; ++i) line.push_back(at(20 + i * 25.0, 80 + (i % 2) * 0.5, 0, i % 3 - 1.0));
    sets.push_back({"near collinear", line});
    return sets;
}

// The number of differing pixels of two images of one size.
int differing(const plat::Bitmap& a, const plat::Bitmap& b) {
    // A size mismatch gives -1, which fails a comparison with 0 and cannot be taken for a count.
    // Colours are compared through pixel(), so the two images may differ in format.
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int wrong = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) wrong += a.pixel(x, y) != b.pixel(x, y);
    return wrong;
}

TEST_F(CalibImageTest, ManyPointsShowEachPointsPixelAtItsMapPositionInBandsAndWhole) {
    const std::string image = saved(positionImage(240, 160), "where.tif");
    for (const TpointSet& set : pointSets()) {
        SCOPED_TRACE(set.name);
        ASSERT_TRUE(work.saveManyPoints(image, set.pts, path("bands.tif"), false)) << work.err();
        ASSERT_TRUE(work.saveManyPoints(image, set.pts, path("whole.bmp"), false)) << work.err();
        const plat::Bitmap banded = loaded("bands.tif"), whole = loaded("whole.bmp");
        EXPECT_EQ(banded.pixelFormat(), plat::PixelFormat::pf24bit);
        EXPECT_EQ(differing(banded, whole), 0) << "the TIFF written in bands, the BMP whole";
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        ASSERT_TRUE(sharedBitman().calibrated(path("bands.tif"), x1, y1, x2, y2, mp));
        // Through the rubber sheet and its 99 x 99 cells, each point's map position shows the
        // image pixel it was placed on, to within a pixel.
        for (const TcalibPt& p : set.pts) {
            // Columns are counted from the left edge x1 and rows down from the top edge y2, both
            // in steps of mp map units.
            const int x = static_cast<int>(std::floor((p.wx - x1) / mp)), y = static_cast<int>(std::floor((y2 - p.wy) / mp));
            // Checked first, because the pixel is read next and an index outside the bitmap must
            // not reach pixel().
            ASSERT_TRUE(x >= 0 && y >= 0 && x < banded.width() && y < banded.height()) << p.px << " " << p.py;
            const xyrec shown = positionOf(banded.pixel(x, y));
            // The decoded value is a pixel's index, and half is added for its centre. A point at
            // px 30 lies between columns 29 and 30, whose centres 29.5 and 30.5 both pass.
            EXPECT_NEAR(shown.x + 0.5, p.px, 1.0) << "point at " << p.px << " " << p.py;
            EXPECT_NEAR(shown.y + 0.5, p.py, 1.0) << "point at " << p.px << " " << p.py;
        }
    }
}

// Pixels read once: an 8-bit image is stretched through its palette alone, and each output
// pixel is one of the image's colours or the white round it.
TEST_F(CalibImageTest, ManyPointsInBandsOfAnyHeightGiveTheWholeImagesPixels) {
    const plat::Bitmap grey = paletteImage(240, 160);
    const std::string eight = saved(grey, "grey.tif"), colour = saved(positionImage(240, 160), "where.tif");
    const TcalibPts pts = pointSets()[3].pts;  // fifty, turned by A and B
    std::vector<std::filesystem::path> files;
    for (const std::string& image : {eight, colour}) {
        const std::string stem = image == eight ? "grey" : "colour";
        // The BMP is the reference, made whole. It is saved while no band height is forced.
        ASSERT_TRUE(work.saveManyPoints(image, pts, path(stem + ".bmp"), false)) << work.err();
        const plat::Bitmap whole = loaded(stem + ".bmp");
        for (const int rows : {1, 7, 64}) {
            const std::string name = stem + std::to_string(rows) + ".tif";
            work.forcedBandRows = rows;
            ASSERT_TRUE(work.saveManyPoints(image, pts, path(name), false)) << rows << work.err();
            EXPECT_EQ(waitMan()->percent(), 0) << "the wait manager cleared";
            EXPECT_EQ(differing(loaded(name), whole), 0) << name;
            files.push_back(path(name));
        }
        // `work` would otherwise carry the 64 rows into the next image's BMP reference.
        work.forcedBandRows = 0;
        if (image != eight) continue;
        const std::vector<int> table = grey.colourTable();
        int foreign = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                foreign += std::find(table.begin(), table.end(), whole.pixel(x, y)) == table.end();
        EXPECT_EQ(foreign, 0) << "no colour blended";
    }
    const std::vector<std::string> gdal = gdalBandReadings(files);
    if (gdal.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    ASSERT_EQ(gdal.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(gdal[i].substr(0, 2), "3 ") << files[i] << ": " << gdal[i];
        // The files stand in threes, one group for each source image, and i / 3 * 3 is the first
        // of the group: file 4 is compared with file 3.
        EXPECT_EQ(gdal[i], gdal[i / 3 * 3]) << files[i];
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(files[0].string(), x1, y1, x2, y2, mp));
    const TgdalRead g = gdalSweep(root, {"info grey1.tif"}).at("grey1.tif");  // the world file's decimals
    EXPECT_NEAR(g.pixelWidth, mp, 1e-8);
    EXPECT_NEAR(g.left, x1, 1e-5);
    EXPECT_NEAR(g.top, y2, 1e-5);
}

// Aborts the wait manager once the progress passes a percent.
class TabortAt : public TwaitDisplay {
public:
    explicit TabortAt(double percent) : at(percent) {}
    void show(const std::string*) override {}
    // Called as the work reports progress. It raises the same flag a user's abort would, so the
    // stretch stops at its next look at the flag, part-way and not at the start.
    void progressed() override {
        if (waitMan()->percent() >= at) waitMan()->faborted = true;
    }
    double at;
};

TEST_F(CalibImageTest, ManyPointsAbortedBetweenBandsWriteNothing) {
    const std::string image = saved(paletteImage(240, 160), "grey.tif");
    ASSERT_TRUE(work.saveManyPoints(image, pointSets()[3].pts, path("kept.tif"), false)) << work.err();
    // Both files are read before the aborted save. That save uses another point set, so an image
    // or world file that had been replaced would show in the bytes.
    const std::string before = readFileBytes(path("kept.tif")), world = readFileBytes(path("kept.tfw"));
    // Four rows a band give many points between bands at which the abort can be noticed.
    work.forcedBandRows = 4;
    waitMan()->display = std::make_unique<TabortAt>(60);
    EXPECT_FALSE(work.saveManyPoints(image, pointSets()[2].pts, path("kept.tif"), false));
    // The wait manager is shared, so a display left in place would abort stretches in later tests.
    waitMan()->display.reset();
    EXPECT_TRUE(work.aborted);
    EXPECT_TRUE(work.reason.empty()) << work.reason;
    EXPECT_FALSE(waitMan()->aborted()) << "cleared when the stretch ends";
    EXPECT_EQ(readFileBytes(path("kept.tif")), before);
    EXPECT_EQ(readFileBytes(path("kept.tfw")), world);
    EXPECT_FALSE(std::filesystem::exists(path("kept.tif.saving")));
    // The one entry is from the first, completed save.
    EXPECT_EQ(viewed.size(), 1u) << "the aborted stretch is not shown";
}

TEST_F(CalibImageTest, ManyPointsOnAnImageBeyondTheLimitReadTheBoxesTheirBandsNeed) {
    // 6,000 x 6,000 8-bit pixels, 1 m a pixel: A and B two metres a pixel apart make a
    // stretch of about 3,000 x 3,000 pixels, each band reading a box of the file
    const std::string large = largeImage("large.tif", 0, 0, 1);
    TcalibPts pts{{1000, 1000, 0, 0}, {5000, 5000, 0, 0}};
    // A and B are 4,000 pixels apart each way in the image and 8,000 units apart on the map, so
    // the pixel size is 2 with no turn. A's row 1000 lies 5,000 rows above the bottom, hence wy
    // 10000.
    pts[0].wx = 2000, pts[0].wy = 2 * (6000 - 1000.0);
    pts[1].wx = 10000, pts[1].wy = 2 * (6000 - 5000.0);
    ASSERT_TRUE(work.saveManyPoints(large, pts, path("many.tif"), false)) << work.err();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(path("many.tif"), x1, y1, x2, y2, mp));
    EXPECT_NEAR(mp, 2, 1e-12);
    EXPECT_LE(x1, 0);
    EXPECT_GE(y2, 12000);
    // Round A the sheet moves every point by A's own shift: an output pixel shows, through the
    // palette, an image pixel within one of that under its map position.
    const std::vector<int> table = paletteImage(1, 1).colourTable();
    plat::Bitmap part;
    // A window of 40 x 30 pixels round A's place in the output, so that only this part of the
    // large file is read.
    const int left = static_cast<int>(std::floor((2000 - x1) / mp)) - 20;
    const int top = static_cast<int>(std::floor((y2 - 10000) / mp)) - 15;
    ASSERT_TRUE(sharedBitman().GetAsBmp(part, path("many.tif"), plat::Rect{left, top, left + 40, top + 30}));
    ASSERT_EQ(part.pixelFormat(), plat::PixelFormat::pf24bit);
    int wrong = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            // From the output pixel's centre to map units, then back to the source at 2 units a
            // pixel. Map x 2000 gives column 1000, and map y 10000 gives row 6000 - 5000 = 1000.
            const int sx = static_cast<int>(std::floor((x1 + (left + x + 0.5) * mp) / 2));
            const int sy = static_cast<int>(std::floor(6000 - (y2 - (top + y + 0.5) * mp) / 2));
            bool near = false;
            // A step of (dx, dy) shifts the pattern by dx + 3 * dy, which runs from -4 to 4. Nine
            // of the 251 indices are accepted, so a misplaced window could not pass at each of its
            // 1,200 pixels by chance.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || part.pixel(x, y) == table[static_cast<std::size_t>((sx + dx + 3 * (sy + dy)) % 251)];
            wrong += !near;
        }
    EXPECT_EQ(wrong, 0);
    // into a type made whole, it stays held to the limit
    EXPECT_FALSE(work.saveManyPoints(large, pts, path("many.bmp"), false));
    EXPECT_EQ(work.reason, kTooLarge);
}

TEST_F(CalibImageTest, ManyPointsTurningAnImageBeyondTheLimitReadItInPartsOfBands) {
    // 6,000 x 6,000 8-bit pixels turned by 45 degrees, 4 m a pixel: a band of one row crosses
    // the whole image, so its columns are read in parts
    const std::string large = largeImage("large.tif", 0, 0, 1);
    // The map distance from A to B at 4 units a pixel, about 22,627. In the image B lies
    // diagonally down and right of A, on the map straight below it, which makes the 45-degree
    // turn.
    const double run = 4 * std::hypot(4000, 4000);
    TcalibPts pts{{1000, 1000, 0, 100000}, {5000, 5000, 0, 100000 - run}};
    ASSERT_TRUE(work.saveManyPoints(large, pts, path("turned.tif"), false)) << work.err();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(sharedBitman().calibrated(path("turned.tif"), x1, y1, x2, y2, mp));
    EXPECT_NEAR(mp, 4, 1e-9);
    const std::vector<int> table = paletteImage(1, 1).colourTable();
    // Both the cosine and the sine of 45 degrees.
    const double c = std::sqrt(0.5);
    // Round each point its own shift holds: an output pixel shows, through the palette, an
    // image pixel within one of that under its map position, turned back about the point.
    for (const TcalibPt& p : pts) {
        SCOPED_TRACE(p.px);
        plat::Bitmap part;
        const int left = static_cast<int>(std::floor((p.wx - x1) / mp)) - 10;
        const int top = static_cast<int>(std::floor((y2 - p.wy) / mp)) - 10;
        ASSERT_TRUE(sharedBitman().GetAsBmp(part, path("turned.tif"), plat::Rect{left, top, left + 20, top + 20}));
        int wrong = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const double mx = x1 + (left + x + 0.5) * mp - p.wx, my = y2 - (top + y + 0.5) * mp - p.wy;
                // Turns the map offset back by 45 degrees and divides by 4 units a pixel. As a
                // check from A to B: mx is 0 and my about -22,627, which gives column 1000 + 4000
                // and row 1000 + 4000, B's own pixel.
                const int sx = static_cast<int>(std::floor(p.px + (c * mx - c * my) / 4));
                const int sy = static_cast<int>(std::floor(p.py - (c * mx + c * my) / 4));
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || part.pixel(x, y) == table[static_cast<std::size_t>((sx + dx + 3 * (sy + dy)) % 251)];
                wrong += !near;
            }
        EXPECT_EQ(wrong, 0);
    }
    plat::Bitmap corner;
    // A square turned by 45 degrees touches the sides of its bounding box and leaves the box's
    // corners empty.
    ASSERT_TRUE(sharedBitman().GetAsBmp(corner, path("turned.tif"), plat::Rect{0, 0, 2, 2}));
    EXPECT_EQ(corner.pixel(0, 0), 0xFFFFFF) << "outside the turned image, white";
}

}  // namespace
