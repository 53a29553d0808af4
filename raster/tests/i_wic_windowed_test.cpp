// TIFF and BMP files read a rectangle at a time: the same pixels as the whole decoding over
// the layouts GDAL and libtiff write, a 20,000 x 20,000 TIFF drawn into views, and a
// conversion beyond the image limit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/python_with.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "raster/i_wic.h"
#include "raster_checkers.h"
#include "kept_fixture.h"
#include "raster_fixture.h"

namespace {

// The layouts of the bases windowed_fixtures.py writes, each made by one line of the sweep.
struct Layout {
    const char* file;
    const char* line;  // empty for a base as GDAL writes it (strips)
    // The file whose whole decoding it must match, when that decoding cannot read the layout
    // itself: its base, or the same pixels uncompressed by gdal_translate.
    const char* reference = nullptr;
};

const Layout kLayouts[] = {
    {"rgb.tif", ""},
    {"rgb_tiles.tif", "gdal_translate -q -co TILED=YES -co BLOCKXSIZE=64 -co BLOCKYSIZE=32 rgb.tif rgb_tiles.tif"},
    {"rgb_deflate.tif", "gdal_translate -q -co COMPRESS=DEFLATE -co PREDICTOR=2 -co BLOCKYSIZE=7 rgb.tif rgb_deflate.tif"},
    {"rgb_lzw_tiles.tif",
     "gdal_translate -q -co COMPRESS=LZW -co TILED=YES -co BLOCKXSIZE=48 -co BLOCKYSIZE=80 rgb.tif rgb_lzw_tiles.tif"},
    {"rgb_jpeg.tif",
     "gdal_translate -q -co COMPRESS=JPEG -co PHOTOMETRIC=RGB -co TILED=YES rgb.tif rgb_jpeg.tif && "
     "gdal_translate -q rgb_jpeg.tif rgb_jpeg_plain.tif",
     "rgb_jpeg_plain.tif"},
    {"rgb_zip_tiles.tif", "tiffcp -c zip -t -w 32 -l 16 rgb.tif rgb_zip_tiles.tif"},
    {"rgb_bigendian.tif", "tiffcp -B -r 3 rgb.tif rgb_bigendian.tif"},
    {"rgb_bigtiff.tif", "tiffcp -8 -c packbits rgb.tif rgb_bigtiff.tif"},
    {"grey8_tiles.tif", "gdal_translate -q -b 1 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 rgb.tif grey8_tiles.tif"},
    {"grey16.tif", ""},
    {"grey16_bigendian_tiles.tif", "tiffcp -B -t -w 64 -l 64 -c lzw grey16.tif grey16_bigendian_tiles.tif"},
    {"rgb48.tif", ""},
    {"rgb48_tiles.tif",
     "gdal_translate -q -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=32 -co COMPRESS=DEFLATE rgb48.tif rgb48_tiles.tif"},
    {"pal8.tif", ""},
    {"pal8_tiles.tif",
     "gdal_translate -q -co TILED=YES -co BLOCKXSIZE=48 -co BLOCKYSIZE=48 -co COMPRESS=LZW pal8.tif pal8_tiles.tif"},
    {"pal4.tif", ""},
    {"pal4_tiles.tif", "tiffcp -t -w 16 -l 16 pal4.tif pal4_tiles.tif", "pal4.tif"},
    {"pal1.tif", ""},
    {"pal1_tiles.tif", "tiffcp -t -w 32 -l 32 -c packbits pal1.tif pal1_tiles.tif"},
    {"bw.tif", ""},
    {"bw_miniswhite.tif", "gdal_translate -q -co NBITS=1 -co PHOTOMETRIC=MINISWHITE bw.tif bw_miniswhite.tif"},
    {"bw_g4.tif", "tiffcp -c g4 bw.tif bw_g4.tif"},
    // 200 pixels wide: rows of whole words, read straight from uncompressed strips unless
    // libtiff must turn their bits or bytes.
    {"grey8_200.tif", "gdal_translate -q -b 1 -srcwin 0 0 200 157 rgb.tif grey8_200.tif"},
    {"grey8_200_r5.tif", "tiffcp -r 5 grey8_200.tif grey8_200_r5.tif"},
    {"grey8_200_lsb.tif", "tiffcp -f lsb2msb grey8_200.tif grey8_200_lsb.tif"},
    {"pal4_200.tif", "gdal_translate -q -srcwin 0 0 200 157 pal4.tif pal4_200.tif"},
    {"grey16_200_bigendian.tif",
     "gdal_translate -q -srcwin 0 0 200 157 grey16.tif grey16_200.tif && tiffcp -B grey16_200.tif "
     "grey16_200_bigendian.tif"},
    {"rgb_200.tif", "gdal_translate -q -srcwin 0 0 200 157 rgb.tif rgb_200.tif"},
    {"rgb_200_r5.tif", "tiffcp -r 5 rgb_200.tif rgb_200_r5.tif"},
    {"rgb.bmp", "gdal_translate -q -of BMP rgb.tif rgb.bmp"},
    {"pal8.bmp", "gdal_translate -q -of BMP pal8.tif pal8.bmp"},
};

constexpr int kLargeSide = 20000, kMarkAt = 10000, kMarkSide = 256;
constexpr int kFlat = 200 | 100 << 8 | 50 << 16, kMark = 0xFF0000, kPaper = 0xFFFFFF;

// The large TIFF: 20,000 pixels square in deflated 512-pixel tiles of one colour, with a
// blue square of 256 pixels whose top-left is pixel (10000, 10000). Written a row of tiles at
// a time, all bands at once, through a block cache of a row: each tile is compressed once.
const char* const kLargeTiff = R"(
import sys
import numpy
from osgeo import gdal
gdal.UseExceptions()
gdal.SetCacheMax(64 << 20)
side, at, mark = (int(a) for a in sys.argv[1:4])
tile = 512
d = gdal.GetDriverByName('GTiff').Create(sys.argv[4], side, side, 3, gdal.GDT_Byte,
    ['TILED=YES', 'BLOCKXSIZE=512', 'BLOCKYSIZE=512', 'COMPRESS=DEFLATE', 'ZLEVEL=1'])
flat = numpy.empty((tile, side, 3), dtype=numpy.uint8)
flat[:] = (200, 100, 50)
for top in range(0, side, tile):
    rows = min(tile, side - top)
    band = flat
    if top < at + mark and at < top + rows:
        band = flat.copy()
        band[max(at, top) - top:min(at + mark, top + rows) - top, at:at + mark] = (0, 0, 255)
    d.WriteRaster(0, top, side, rows, memoryview(numpy.ascontiguousarray(band[:rows])).cast('B'),
                  buf_pixel_space=3, buf_line_space=3 * side, buf_band_space=1)
d = None
)";

// An indexed BMP of the bit count (1, 4 or 8), rows top-down when asked, with `colours`
// entries of a table of its own and indexes running over them.
Tbytes indexedBmp(int width, int height, int bits, int colours, bool topDown) {
    const std::size_t rowBytes = (std::size_t(width) * bits + 31) / 32 * 4, table = 4 * std::size_t(colours);
    Tbytes out = bmpHeader(width, topDown ? -height : height, std::uint16_t(bits));
    Tbytes field;
    putNumber(field, 54 + table, 4, false);
    out.replace(10, 4, field);
    field.clear();
    putNumber(field, std::uint32_t(colours), 4, false);
    out.replace(46, 4, field);
    for (int i = 0; i < colours; ++i) out += {char(i * 3), char(255 - i), char(i * 29), '\0'};
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        Tbytes row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const int index = (x * 3 + y * 5) % colours, bit = x * bits;
            row[std::size_t(bit / 8)] = char(row[std::size_t(bit / 8)] | index << (8 - bits - bit % 8));
        }
        out += row;
    }
    return out;
}

// The sweep's files, made once for a suite: the layouts, or the large TIFF alone.
class WindowedImages : public RasterTest {
protected:
    static void SetUpTestSuite() {
        const std::string python = plat::testing::pythonWith("osgeo.gdal, numpy");
        if (python.empty() || !haveRasterTools({"gdal_translate", "tiffcp", "gdalinfo", "gdallocationinfo"})) return;
        folder = std::filesystem::temp_directory_path() / ("windowed_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<TtoolRun> runs;
        runs.push_back({"bases", "export GDAL_PAM_ENABLED=NO; " + python + " '" + plat::testing::testDir() +
                                     "windowed_fixtures.py' ."});
        runs.push_back({"rgb_ycbcr.tif", "GDAL_PAM_ENABLED=NO gdal_translate -q -co COMPRESS=JPEG "
                                         "-co PHOTOMETRIC=YCBCR rgb.tif rgb_ycbcr.tif"});
        for (const Layout& layout : kLayouts)
            if (*layout.line) runs.push_back({layout.file, std::string("GDAL_PAM_ENABLED=NO ") + layout.line});
        sweep = runTools(folder, runs);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    void SetUp() override {
        RasterTest::SetUp();
        if (folder.empty()) GTEST_SKIP() << "python3 with GDAL and numpy, gdal-bin or libtiff-tools is not installed";
    }
    void TearDown() override {
        freeBitman();
        RasterTest::TearDown();
    }
    static std::string fixture(const std::string& name) { return (folder / name).string(); }

    static inline std::filesystem::path folder;
    static inline std::map<std::string, std::string> sweep;
};

// Every pixel of a few boxes (the whole image, inner ones across strips and tiles, the
// corners, one column, one row), read windowed and from the whole decoded image.
void expectWindowedAsWhole(const std::string& file, const std::string& reference) {
    SCOPED_TRACE(file);
    Twic windowed, whole;
    ASSERT_TRUE(windowed.loadFromFile(file)) << windowed.err();
    EXPECT_TRUE(windowed.wic->isWindowed());
    const Tbytes bytes = readFileBytes(reference);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    ASSERT_TRUE(whole.loadFromStream(&data)) << whole.err();
    ASSERT_FALSE(whole.wic->isWindowed());
    ASSERT_EQ(windowed.fwid, whole.fwid);
    ASSERT_EQ(windowed.fhei, whole.fhei);
    EXPECT_EQ(windowed.maxword, whole.maxword);
    EXPECT_EQ(windowed.isGray, whole.isGray);
    const int w = int(whole.fwid), h = int(whole.fhei);
    const plat::Rect boxes[] = {{0, 0, w, h},  {13, 7, 63, 40},         {w - 9, h - 5, w, h}, {60, 20, 70, h - 3},
                                {31, 0, 32, h}, {0, h / 2, w, h / 2 + 1}, {-5, -5, 5, 5}};
    for (const plat::Rect& box : boxes) {
        ASSERT_TRUE(windowed.extract(box)) << box.left << " " << box.top << ": " << windowed.err();
        ASSERT_TRUE(whole.extract(box));
        int differ = 0;
        std::string first;
        const int bw = std::min(box.right, w) - std::max(box.left, 0), bh = std::min(box.bottom, h) - std::max(box.top, 0);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (windowed.fbm->pixel(x, y) != whole.fbm->pixel(x, y) && differ++ == 0)
                    first = std::to_string(x) + ", " + std::to_string(y);
        EXPECT_EQ(differ, 0) << "box at " << box.left << ", " << box.top << "; first at " << first;
    }
}

TEST_F(WindowedImages, StripsAndTilesDecodeAsTheWholeImage) {
    for (const Layout& layout : kLayouts) {
        ASSERT_TRUE(std::filesystem::exists(fixture(layout.file))) << layout.file << ": " << sweep[layout.file];
        expectWindowedAsWhole(fixture(layout.file), fixture(layout.reference ? layout.reference : layout.file));
    }
    // BMPs of 1, 4 and 8 bits, bottom-up and top-down, with tables shorter than their bits allow.
    struct Bmp {
        int bits, colours;
        bool topDown;
    };
    for (const Bmp& b : {Bmp{1, 2, false}, Bmp{4, 11, false}, Bmp{4, 16, true}, Bmp{8, 200, true}}) {
        const std::string name = "indexed" + std::to_string(b.bits) + "_" + std::to_string(b.colours) + ".bmp";
        const std::string file = save(name, indexedBmp(77, 90, b.bits, b.colours, b.topDown));
        expectWindowedAsWhole(file, file);
    }
}

// Bands of rows as stored, from strips of one row and of five, straight or not: the bytes
// of the whole decoding, red first where the lock says so.
TEST_F(WindowedImages, BandsOfStoredRowsAreTheRowsOfTheWholeDecoding) {
    for (const char* file : {"rgb_200.tif", "rgb_200_r5.tif", "rgb_deflate.tif", "grey8_200_r5.tif", "grey8_200_lsb.tif"}) {
        SCOPED_TRACE(file);
        Twic stored, whole;
        ASSERT_TRUE(stored.loadFromFile(fixture(file))) << stored.err();
        const Tbytes bytes = readFileBytes(fixture(file));
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        ASSERT_TRUE(whole.loadFromStream(&data)) << whole.err();
        const int w = int(whole.fwid), h = int(whole.fhei);
        const std::size_t rowBytes = stored.format() == plat::PixelFormat::pf24bit ? 3 * std::size_t(w) : std::size_t(w);
        for (const auto& [top, count] : {std::pair{0, h}, {3, 5}, {7, 1}, {h - 7, 7}}) {
            plat::ImageLock band;
            ASSERT_TRUE(stored.lockRows(top, count, band)) << top << ": " << stored.err();
            std::vector<std::uint8_t> got;
            for (int y = 0; y < count; ++y) got.insert(got.end(), band.data + std::size_t(band.stride) * y,
                                                       band.data + std::size_t(band.stride) * y + rowBytes);
            if (band.redFirst)
                for (std::size_t at = 0; at + 2 < got.size(); at += 3) std::swap(got[at], got[at + 2]);
            ASSERT_TRUE(whole.extract(0, top, w, count));
            std::vector<std::uint8_t> expected;
            for (int y = 0; y < count; ++y)
                expected.insert(expected.end(), whole.fbm->scanLine(y), whole.fbm->scanLine(y) + rowBytes);
            EXPECT_EQ(got, expected) << "rows from " << top;
        }
    }
}

// Strips of one row stored in the file in order and bottom row first: each band holds the
// rows of the image in their order.
TEST_F(WindowedImages, StripsStoredOutOfOrderAreReadInTheImagesOrder) {
    constexpr std::uint32_t kW = 8, kH = 4;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        std::vector<std::uint32_t> places;
        for (std::uint32_t r = 0; r < kH; ++r) places.push_back(reversed ? kH - 1 - r : r);
        Tbytes file = TiffMaker::oneRowStrips(kW, 8, kW, places).bytes();
        ASSERT_EQ(file.size(), TiffMaker::rowsAt(kH));
        for (std::uint32_t stored = 0; stored < kH; ++stored)
            for (std::uint32_t x = 0; x < kW; ++x) file += char(10 * (reversed ? kH - 1 - stored : stored) + x);
        Twic wic;
        ASSERT_TRUE(wic.loadFromFile(save(reversed ? "reversed.tif" : "ordered.tif", file))) << wic.err();
        ASSERT_TRUE(wic.wic->isWindowed());
        for (const auto& [top, count] : {std::pair{0, 4}, {1, 2}}) {
            plat::ImageLock band;
            ASSERT_TRUE(wic.lockRows(top, count, band)) << wic.err();
            for (int y = 0; y < count; ++y)
                for (std::uint32_t x = 0; x < kW; ++x)
                    EXPECT_EQ(band.data[std::size_t(band.stride) * y + x], 10 * (top + y) + x) << top + y << ", " << x;
        }
    }
}

TEST_F(WindowedImages, FormsNotReadWindowedAreDecodedWholeAndCutFilesRefused) {
    Twic wic;
    // JPEG-compressed TIFFs in YCbCr are left to the whole decoding.
    ASSERT_TRUE(std::filesystem::exists(fixture("rgb_ycbcr.tif"))) << sweep["rgb_ycbcr.tif"];
    ASSERT_TRUE(wic.loadFromFile(fixture("rgb_ycbcr.tif"))) << wic.err();
    EXPECT_FALSE(wic.wic->isWindowed());
    EXPECT_EQ(wic.fwid, 203u);
    // A tiled TIFF cut short: its last tiles lie beyond the end of the file.
    const Tbytes tiles = readFileBytes(fixture("rgb_tiles.tif"));
    EXPECT_FALSE(wic.loadFromFile(save("cut.tif", tiles.substr(0, tiles.size() * 3 / 4))));
    EXPECT_NE(wic.err().find("image data shorter than its header states"), std::string::npos) << wic.err();
    const Tbytes bmp = readFileBytes(fixture("rgb.bmp"));
    EXPECT_FALSE(wic.loadFromFile(save("cut.bmp", bmp.substr(0, bmp.size() - 10))));
    EXPECT_NE(wic.err().find("image data shorter than its header states"), std::string::npos) << wic.err();
}

// 640 x 480 pixels of 24-bit colour, saved as BMP (read windowed).
std::string colourBmp(const std::string& file, int (*colour)(int x, int y)) {
    plat::Bitmap b(640, 480);
    b.setPixelFormat(plat::PixelFormat::pf24bit);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) b.setPixel(x, y, colour(x, y));
    TBitmapRead writer;
    EXPECT_TRUE(writer.saveAs(b, file));
    return file;
}

int largestChannelDifference(int a, int b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs((a >> shift & 255) - (b >> shift & 255)));
    return most;
}

TEST_F(WindowedImages, ReducingDrawsTakeTheMeanOfThePixelsEachCovers) {
    // One-pixel checkers reduced eight times are an even grey, which sampling would miss.
    Ttile checkers;
    checkers.setfile(colourBmp(path("checkers.bmp"), [](int x, int y) { return (x + y) % 2 ? 0xFFFFFF : 0; }));
    plat::Bitmap target(80, 60);
    target.fill(0xFF);
    {
        plat::Canvas canvas(target);
        ASSERT_TRUE(checkers.Draw(canvas, 0, 0, 80, 60, plat::Rect{0, 0, 640, 480}));
    }
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_LE(largestChannelDifference(target.pixel(x, y), 0x808080), 1) << x << " " << y;
    // A smooth gradient comes out as the whole decoding's stretch of it has it.
    const std::string gradient =
        colourBmp(path("gradient.bmp"), [](int x, int y) { return x * 255 / 639 | (y * 255 / 479) << 8 | 90 << 16; });
    Ttile tile;
    tile.setfile(gradient);
    TBitmapRead whole;
    ASSERT_TRUE(whole.loadFromFile(gradient));
    plat::Bitmap reduced(80, 60), stretched(80, 60);
    {
        plat::Canvas canvas(reduced), other(stretched);
        ASSERT_TRUE(tile.Draw(canvas, 0, 0, 80, 60, plat::Rect{0, 0, 640, 480}));
        whole.Draw(other, {0, 0, 80, 60}, {0, 0, 640, 480});
    }
    int most = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) most = std::max(most, largestChannelDifference(reduced.pixel(x, y), stretched.pixel(x, y)));
    EXPECT_LE(most, 4);
}

// A white 1920 x 1080 screen and its view onto the large image, centred on the middle of
// its blue square.
struct Screen {
    Screen(double mp, double rotation) : bitmap(1920, 1080) {
        bitmap.setPixelFormat(plat::PixelFormat::pf24bit);
        bitmap.fill(kPaper);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        view.canvas = canvas.get();
        view.box = {0, 0, 1920, 1080};
        view.centrex = kMarkAt + kMarkSide / 2.0;
        view.centrey = kLargeSide - kMarkAt - kMarkSide / 2.0;
        view.rotation = rotation;
        view.setmp(mp);
    }
    int whites() const {
        int n = 0;
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) n += bitmap.pixel(x, y) == kPaper;
        return n;
    }
    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

// The large TIFF is made once for the build and kept in its tree for the runs after.
class WindowedLarge : public WindowedImages {
protected:
    static void SetUpTestSuite() {
        folder.clear();
        const std::string python = plat::testing::pythonWith("osgeo.gdal, numpy");
        if (python.empty()) return;
        const std::vector<std::string> arguments = {"-c", kLargeTiff, std::to_string(kLargeSide),
                                                    std::to_string(kMarkAt), std::to_string(kMarkSide)};
        std::string recipe;
        for (const std::string& argument : arguments) recipe += argument + '\n';
        const auto make = [&](const std::string& into, std::string& log) {
            std::vector<std::string> withFile = arguments;
            withFile.push_back(into);
            return plat::testing::runChecker(python, withFile, log);
        };
        folder = keptFixture("large.tif", recipe, make, sweep["large"]).parent_path();
    }
    static void TearDownTestSuite() {}  // the kept folder stays
};

TEST_F(WindowedLarge, ALargeTiledTiffIsDrawnAtOneToOneReducedAndTurned) {
    ASSERT_TRUE(std::filesystem::exists(fixture("large.tif"))) << sweep["large"];
    TbitMan& man = sharedBitman();
    Ttile* tile = man.find(man.findOrAdd(fixture("large.tif")));
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->width, kLargeSide);
    struct Case {
        double mp, rotation;
        int markHalf;  // half the blue square's side in view pixels
    };
    for (const Case& c : {Case{1, 0, 128}, Case{8, 0, 16}, Case{1, 30, 128}}) {
        SCOPED_TRACE(c.mp);
        Screen screen(c.mp, c.rotation);
        man.RenderBitmap(screen.view, *tile, true);
        EXPECT_EQ(screen.whites(), 0);
        EXPECT_EQ(screen.bitmap.pixel(960, 540), kMark);
        // Inside the square near its edge, and outside it, along the view's turned axis.
        const double along = c.rotation * 3.141592653589793 / 180;
        const auto at = [&](double d) {
            return screen.bitmap.pixel(960 + int(std::lround(d * std::cos(along))),
                                       540 + int(std::lround(d * std::sin(along))));
        };
        EXPECT_EQ(at(c.markHalf - 3), kMark);
        EXPECT_EQ(at(c.markHalf + 3), kFlat);
        EXPECT_EQ(screen.bitmap.pixel(5, 5), kFlat);
    }
}

TEST_F(WindowedImages, ABmpBeyondTheImageLimitIsConvertedToTiffInBands) {
    // 6,000 x 6,000 8-bit pixels: 36 million, more than a bitmap may hold.
    constexpr int side = 6000;
    const std::string source = save("big.bmp", indexedBmp(side, side, 8, 256, false));
    TbitMan& man = sharedBitman();
    plat::Bitmap whole;
    EXPECT_FALSE(man.GetAsBmp(whole, source));
    EXPECT_NE(man.err().find("too large"), std::string::npos) << man.err();
    ASSERT_TRUE(man.convertFile(source, path("big.tif"))) << man.err();
    EXPECT_FALSE(std::filesystem::exists(path("big.tif.saving")));
    const auto out = runTools(root, {{"info", "gdalinfo big.tif"},
                                     {"pixels", "for p in '0 0' '5999 0' '1234 4321' '5999 5999'; do "
                                                "gdallocationinfo -valonly big.tif $p; done"}});
    EXPECT_NE(out.at("info").find("Size is 6000, 6000"), std::string::npos) << out.at("info");
    // Index (3x + 5y) mod 256 has the colour (3i, 255 - i, 29i mod 256) of its table entry.
    std::ostringstream expected;
    for (const auto& [x, y] : {std::pair{0, 0}, {5999, 0}, {1234, 4321}, {5999, 5999}})
        expected << (x * 3 + y * 5) % 256 << '\n';
    EXPECT_EQ(out.at("pixels"), expected.str());
    // The world file and trailer of an uncalibrated source: its pixel box.
    EXPECT_TRUE(std::filesystem::exists(path("big.tfw")));
    // Rows keep their colours in each form written in bands: 24-bit both ways, a TIFF of
    // strips and one of tiles alike; converted from 16-bit grey and 48-bit colour; indexed.
    for (const char* file : {"rgb.bmp", "rgb_tiles.tif", "rgb_deflate.tif", "grey16.tif", "rgb48_tiles.tif",
                             "grey8_tiles.tif", "pal4_tiles.tif", "bw_g4.tif"}) {
        ASSERT_TRUE(man.convertFile(fixture(file), path("converted.tif"))) << file << man.err();
        Twic from, to;
        ASSERT_TRUE(from.loadFromFile(fixture(file)) && from.extract(0, 0, 203, 157)) << file;
        ASSERT_TRUE(to.loadFromFile(path("converted.tif")) && to.extract(0, 0, 203, 157)) << file;
        int differ = 0;
        for (int y = 0; y < 157; ++y)
            for (int x = 0; x < 203; ++x) differ += from.fbm->pixel(x, y) != to.fbm->pixel(x, y);
        EXPECT_EQ(differ, 0) << file;
    }
}

}  // namespace

// A monochrome row ending within a byte, its file's unused bits set: the band holds them
// cleared, as the decoding of any strip does.
TEST_F(WindowedImages, ARowEndingWithinAByteHasItsUnusedBitsCleared) {
    constexpr std::uint32_t kW = 30, kH = 4, kRowBytes = 4;
    Tbytes file = TiffMaker::oneRowStrips(kW, 1, kRowBytes, {0, 1, 2, 3}).bytes();
    ASSERT_EQ(file.size(), TiffMaker::rowsAt(kH));
    file += Tbytes(kRowBytes * kH, char(0xFF));
    Twic wic;
    ASSERT_TRUE(wic.loadFromFile(save("mono30.tif", file))) << wic.err();
    ASSERT_TRUE(wic.wic->isWindowed());
    plat::ImageLock band;
    ASSERT_TRUE(wic.lockRows(0, kH, band)) << wic.err();
    for (std::uint32_t y = 0; y < kH; ++y) {
        const std::uint8_t* row = band.data + std::size_t(band.stride) * y;
        EXPECT_EQ(row[0] & row[1] & row[2], 0xFF) << y;
        EXPECT_EQ(row[3], 0xFC) << y;
    }
}
