// Raster tiles merged into one image and one image cut, read back by GDAL against
// gdal_translate -projwin of the whole picture the tiles were cut from; tiles GDAL made merged
// whole and in bands against gdalbuildvrt of them; previews drawn.
#include "raster_tools/p_extractImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "controls/i_Edit.h"
#include "foundation/i_base_os.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster_tools/tests/raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

class MergeImageTest : public RasterToolsTest {
protected:
    // A 24-bit picture of 100 x 80 pixels at 2 m a pixel from (1000, 2000), 150 dots an
    // inch, and its four quarters as tiles of their own, the first (the north-west one) of
    // 200 dots an inch, the others of 300.
    plat::Bitmap wholePicture() {
        plat::Bitmap whole = colourImage(100, 80);
        saved(whole, "whole.tif", 1000, 2000, 2, 150);
        return whole;
    }
    void quarters(TmergeImage& mg) {
        const plat::Bitmap whole = wholePicture();
        mg.fileclass = mergeClass::raster;
        mg.format = os->getFileType("x.tif");
        for (int i = 0; i < 4; ++i) {
            const int qx = (i % 2) * 50, qy = (i / 2) * 40;  // qy from the top
            plat::Bitmap part(50, 40);
            part.setPixelFormat(plat::PixelFormat::pf24bit);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 50; ++x) part.setPixel(x, y, whole.pixel(qx + x, qy + y));
            mg.filelist.add(
                saved(part, "q" + std::to_string(i) + ".tif", 1000 + qx * 2, 2000 + (40 - qy) * 2, 2, i ? 300 : 200));
        }
        mg.RefreshTiles();
    }

    static void rectangle(Tmerge& mg, double x1, double y1, double x2, double y2) {
        mg.centrex = (x1 + x2) / 2, mg.centrey = (y1 + y2) / 2;
        mg.extentx = x2 - x1, mg.extenty = y2 - y1;
    }

    // For each "file ulx uly lrx lry" job: "file same" when GDAL reads the file's pixels as
    // gdal_translate -projwin cuts them from whole.tif, with the file's own corner; then its
    // size, corner and resolution as GDAL reads them.
    std::map<std::string, std::string> projwinSweep(const std::vector<std::string>& jobs) {
        const std::string python = plat::testing::pythonWith("osgeo.gdal");
        EXPECT_FALSE(python.empty());
        std::string lines;
        for (const std::string& job : jobs) lines += job + "\n";
        writeFileBytes(root / "jobs.txt", lines);
        writeFileBytes(root / "projwin.py",
                       "import os, sys\n"
                       "from osgeo import gdal\n"
                       "gdal.UseExceptions()\n"
                       "os.chdir(sys.argv[1])\n"
                       "def pixels(d):\n"
                       "    return [d.GetRasterBand(b + 1).ReadRaster() for b in range(3)]\n"
                       "for line in open('jobs.txt'):\n"
                       "    job = line.split()\n"
                       "    d = gdal.Open(job[0])\n"
                       "    cut = gdal.Translate('', 'whole.tif', format='MEM', projWin=[float(v) for v in job[1:5]])\n"
                       "    g = d.GetGeoTransform()\n"
                       "    same = pixels(cut) == pixels(d) and g == cut.GetGeoTransform()\n"
                       "    dpi = d.GetMetadataItem('TIFFTAG_XRESOLUTION')\n"
                       "    print(job[0], 'same' if same else 'differs', d.RasterXSize, d.RasterYSize, g[0], g[3], dpi)\n");
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, {path("projwin.py"), root.string()}, output)) << output;
        std::map<std::string, std::string> answers;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos) answers[line.substr(0, blank)] = line.substr(blank + 1);
        }
        return answers;
    }
};

TEST_F(MergeImageTest, MergedAndCutImagesAreWhatGdalTranslateProjwinCuts) {
    struct Case {
        std::string name;
        bool oneSource;
        double x1, y1, x2, y2;
    } cases[] = {
        {"across.tif", false, 1040, 2030, 1160, 2130},  // all four tiles
        {"within.tif", false, 1010, 2010, 1060, 2060},  // one tile's pixels only
        {"cut.tif", true, 1020, 2020, 1090, 2110},
    };
    std::vector<std::string> jobs;
    for (const Case& c : cases) {
        TmergeImage mg;
        if (c.oneSource) {
            mg.fileclass = mergeClass::raster;
            mg.format = os->getFileType("x.tif");
            mg.filelist.add(path("whole.tif"));
            wholePicture();
            mg.RefreshTiles();
        } else {
            quarters(mg);
        }
        rectangle(mg, c.x1, c.y1, c.x2, c.y2);
        mg.target = path(c.name);
        ASSERT_TRUE(mg.makeExtract()) << c.name << " " << mg.err();
        EXPECT_DOUBLE_EQ(mg.mp, 2);
        jobs.push_back(c.name + " " + std::to_string(c.x1) + " " + std::to_string(c.y2) + " " + std::to_string(c.x2) +
                       " " + std::to_string(c.y1));
    }
    const auto answers = projwinSweep(jobs);
    // a merge takes the resolution of the first meeting tile that has one, a cut its image's
    EXPECT_EQ(answers.at("across.tif"), "same 60 50 1040.0 2130.0 200");
    EXPECT_EQ(answers.at("within.tif"), "same 25 25 1010.0 2060.0 300");
    EXPECT_EQ(answers.at("cut.tif"), "same 35 45 1020.0 2110.0 150");
}

TEST_F(MergeImageTest, OneSourceKeepsOnlyTheCoveredPixelsWhereTheyCameFrom) {
    TmergeImage mg;
    wholePicture();
    mg.fileclass = mergeClass::raster;
    mg.format = os->getFileType("x.tif");
    mg.filelist.add(path("whole.tif"));
    mg.RefreshTiles();
    rectangle(mg, 900, 2100, 1050, 2300);  // past the west and north edges
    mg.target = path("edge.tif");
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    EXPECT_EQ(mg.bm.width(), 25);
    EXPECT_EQ(mg.bm.height(), 30);
    const auto answers = projwinSweep({"edge.tif 1000 2160 1050 2100"});
    EXPECT_EQ(answers.at("edge.tif"), "same 25 30 1000.0 2160.0 150");
}

TEST_F(MergeImageTest, AnImageBeyondTheLimitIsRefusedUnlessItCanBeWrittenInBands) {
    TmergeImage mg;
    quarters(mg);
    sharedBitman().maxSize = 100 * 80 * 3;  // exactly the whole picture: beyond the limit
    rectangle(mg, 1000, 2000, 1200, 2160);
    struct Case {
        std::string target;  // none: a preview
        bool written;
    } cases[] = {{"", false}, {"big.png", false}, {"big.bmp", false}, {"big.tif", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        mg.target = c.target.empty() ? "" : path(c.target);
        TreportRecorder recorder;
        EXPECT_EQ(mg.makeExtract(), c.written) << mg.err();
        EXPECT_EQ(recorder.reports.size(), c.written ? 0u : 1u);
        EXPECT_EQ(mg.bm.width(), 0) << "never made whole";
        if (!c.target.empty()) {
            EXPECT_EQ(os->FileExists(mg.target), c.written);
        }
    }
    sharedBitman().maxSize = 100 * 80 * 3 + 1;
    mg.target = path("big.png");
    EXPECT_TRUE(mg.makeExtract()) << mg.err();
    EXPECT_EQ(mg.bm.width(), 100);
}

// Tiles that GDAL cut from one picture of 90 x 56 pixels of 2 m from (1000, 2000): 2 x 2 of
// unequal sizes, with world files, the first of 200 dots an inch, the others of 300; in four
// forms: 24-bit colour in compressed blocks of 16 x 16, 8-bit with a palette in strips of 3
// rows, 4-bit with a palette, 1 bit a pixel. The peers: gdalbuildvrt of each form's tiles cut by gdal_translate
// -projwin to the rectangle.
constexpr const char* kGdalTiles = R"(import os, sys
from osgeo import gdal
gdal.UseExceptions()
os.chdir(sys.argv[1])
W, H = 90, 56
cols, rows = [0, 37, 90], [0, 25, 56]
options = {'rgb': ['TILED=YES', 'BLOCKXSIZE=16', 'BLOCKYSIZE=16', 'COMPRESS=DEFLATE'],
           'palette': ['BLOCKYSIZE=3'], 'nibbles': ['NBITS=4'], 'mono': ['NBITS=1']}
def value(kind, b, x, y):
    if kind == 'mono': return 1 if (3 * x + 5 * y) % 7 < 4 else 0
    if kind == 'palette': return (x + 3 * y) % 251
    if kind == 'nibbles': return (x + 3 * y) % 16
    return [2 * x, 4 * y, 7 * x + y][b] % 256
for kind in options:
    bands = 3 if kind == 'rgb' else 1
    d = gdal.GetDriverByName('MEM').Create('', W, H, bands, gdal.GDT_Byte)
    d.SetGeoTransform([1000, 2, 0, 2000 + 2 * H, 0, -2])
    for b in range(bands):
        d.GetRasterBand(b + 1).WriteRaster(0, 0, W, H, bytes(value(kind, b, x, y) for y in range(H) for x in range(W)))
    if kind in ('palette', 'nibbles'):
        t = gdal.ColorTable()
        for i in range(256 if kind == 'palette' else 16): t.SetColorEntry(i, (i, 255 - i, i * 7 % 256, 255))
        d.GetRasterBand(1).SetRasterColorTable(t)
    tiles = []
    for j in range(2):
        for i in range(2):
            dpi = '200' if not tiles else '300'
            tiles.append('%s%d.tif' % (kind, len(tiles)))
            gdal.Translate(tiles[-1], d, srcWin=[cols[i], rows[j], cols[i + 1] - cols[i], rows[j + 1] - rows[j]],
                           creationOptions=options[kind] + ['TFW=YES'],
                           metadataOptions=['TIFFTAG_XRESOLUTION=' + dpi, 'TIFFTAG_YRESOLUTION=' + dpi,
                                            'TIFFTAG_RESOLUTIONUNIT=2'])
    gdal.BuildVRT(kind + '.vrt', tiles)
    gdal.Translate('peer_' + kind + '.tif', kind + '.vrt', projWin=[1010, 2106, 1170, 2006])
    if kind == 'rgb':
        # the north-east tile again in compressed strips of 4 rows, its last strip spoilt
        gdal.Translate('broken1.tif', d, srcWin=[37, 0, 53, 25], creationOptions=['COMPRESS=DEFLATE', 'BLOCKYSIZE=4', 'TFW=YES'])
        t = gdal.Open('broken1.tif')
        b = t.GetRasterBand(1)
        last = b.YSize // 4
        at, size = int(b.GetMetadataItem('BLOCK_OFFSET_0_%d' % last, 'TIFF')), int(b.GetMetadataItem('BLOCK_SIZE_0_%d' % last, 'TIFF'))
        b = t = None
        with open('broken1.tif', 'r+b') as f:
            f.seek(at)
            f.write(bytes([0x5A] * size))
print('made')
)";

// For each "file peer" job: "file same" when GDAL reads the file's pixels and georeference as
// the peer's, then its size, corner and resolution.
constexpr const char* kGdalSame = R"(import os, sys
from osgeo import gdal
gdal.UseExceptions()
os.chdir(sys.argv[1])
def pixels(d):
    return [d.GetRasterBand(b + 1).ReadRaster() for b in range(d.RasterCount)]
for line in open('same.txt'):
    name, peer = line.split()
    d, p = gdal.Open(name), gdal.Open(peer)
    g = d.GetGeoTransform()
    same = pixels(d) == pixels(p) and g == p.GetGeoTransform()
    dpi = d.GetMetadataItem('TIFFTAG_XRESOLUTION')
    print(name, 'same' if same else 'differs', d.RasterXSize, d.RasterYSize, g[0], g[3], dpi)
)";

TEST_F(MergeImageTest, MergedInBandsOrWholeTheTilesGdalCutAreWhatGdalbuildvrtMerges) {
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    writeFileBytes(root / "tiles.py", kGdalTiles);
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {path("tiles.py"), root.string()}, output)) << output;
    std::string jobs;
    for (const std::string kind : {"rgb", "palette", "nibbles", "mono"}) {
        // whole, then in bands of 7 rows, which end inside tiles and across their seams
        for (const double limit : {104857600.0, 80 * 7 * 3.0}) {
            SCOPED_TRACE(kind + " " + std::to_string(limit));
            sharedBitman().maxSize = limit;
            TmergeImage mg;
            mg.fileclass = mergeClass::raster;
            mg.format = os->getFileType("x.tif");
            for (int i = 0; i < 4; ++i) mg.filelist.add(path(kind + std::to_string(i) + ".tif"));
            mg.RefreshTiles();
            rectangle(mg, 1010, 2006, 1170, 2106);
            const std::string name = kind + (limit > 1e6 ? "_whole.tif" : "_bands.tif");
            mg.target = path(name);
            ASSERT_TRUE(mg.makeExtract()) << mg.err();
            EXPECT_EQ(mg.bm.width(), limit > 1e6 ? 80 : 0) << "the banded merge is never held whole";
            EXPECT_NEAR(mg.dpi, 200, 0.01);
            jobs += name + " peer_" + kind + ".tif\n";
        }
    }
    writeFileBytes(root / "same.txt", jobs);
    writeFileBytes(root / "same.py", kGdalSame);
    ASSERT_TRUE(plat::testing::runChecker(python, {path("same.py"), root.string()}, output)) << output;
    for (const std::string kind : {"rgb", "palette", "nibbles", "mono"})
        for (const std::string way : {"_whole.tif", "_bands.tif"})
            EXPECT_NE(output.find(kind + way + " same 80 50 1010.0 2106.0 200\n"), std::string::npos)
                << kind << way << ":\n" << output;
}

TEST_F(MergeImageTest, ATileThatFailsPartWayFailsABandedMergeAndIsLeftOutOfAWholeOne) {
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    writeFileBytes(root / "tiles.py", kGdalTiles);
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {path("tiles.py"), root.string()}, output)) << output;
    TmergeImage mg;
    mg.fileclass = mergeClass::raster;
    mg.format = os->getFileType("x.tif");
    for (const char* tile : {"rgb0.tif", "broken1.tif", "rgb2.tif", "rgb3.tif"}) mg.filelist.add(path(tile));
    mg.RefreshTiles();
    rectangle(mg, 1010, 2006, 1170, 2106);
    mg.target = path("merged.tif");
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    EXPECT_EQ(mg.bm.pixel(60, 5) & 0xFFFFFF, 0xFFFFFF) << "the north-east tile is left out";
    // the picture's pixel (15, 8): red 2x, green 4y, blue 7x + y
    EXPECT_EQ(mg.bm.pixel(10, 5) & 0xFFFFFF, 30 | (32 << 8) | (113 << 16)) << "the north-west one is in";
    const std::string whole = readFileBytes(root / "merged.tif");

    sharedBitman().maxSize = 80 * 7 * 3;  // bands of 7 rows: the first reads the tile, a later one fails
    EXPECT_FALSE(mg.makeExtract());
    EXPECT_NE(mg.err().find("broken1.tif"), std::string::npos) << mg.err();
    EXPECT_EQ(readFileBytes(root / "merged.tif"), whole) << "the old file stays";
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path() << " is left";
}

TEST_F(MergeImageTest, APreviewShowsTheRectangleWhiteOnTheFadedColourAndTheResultOverIt) {
    TgobArray tile;
    tile.add(2, TpolyXyValues{{{0, 50}, {100, 50}}});
    tile.add(2, TpolyXyValues{{{50, 0}, {50, 100}}});
    tile.updateBounds();
    TwriteDra writer;
    ASSERT_TRUE(writer.write(tile, path("tile.dra")));
    TmergeImage mg;
    mg.fileclass = mergeClass::vector;
    mg.format = 1;
    mg.filelist.add(path("tile.dra"));
    mg.RefreshTiles();
    rectangle(mg, 0, 0, 100, 100);
    mg.previewBox = plat::Rect{0, 0, 220, 220};
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    ASSERT_EQ(mg.bm.width(), 220);
    EXPECT_EQ(mg.bm.pixel(2, 2), fadedColour(dlgColour));
    EXPECT_EQ(mg.bm.pixel(60, 60), 0xFFFFFF);
    EXPECT_NE(mg.bm.pixel(110, 110), 0xFFFFFF);  // the line through the middle

    mg.clearImage();
    EXPECT_EQ(mg.bm.pixel(110, 110), 0xFFFFFF);
    EXPECT_EQ(mg.bm.pixel(2, 2), fadedColour(dlgColour));
}

TEST_F(MergeImageTest, AGridPreviewIsShadedInsideTheRectangle) {
    std::string asc = "ncols 11\nnrows 11\nxllcenter 0\nyllcenter 0\ncellsize 10\n";
    for (int r = 10; r >= 0; --r) {
        for (int c = 0; c < 11; ++c) asc += (c ? " " : "") + std::to_string(10 + 5 * c + 2 * r);
        asc += "\n";
    }
    writeFileBytes(root / "hill.asc", asc);
    TmergeImage mg;
    mg.fileclass = mergeClass::terrain;
    mg.format = 154;
    mg.filelist.add(path("hill.asc"));
    mg.RefreshTiles();
    rectangle(mg, 0, 0, 100, 100);
    mg.previewBox = plat::Rect{0, 0, 220, 220};
    ASSERT_TRUE(mg.makeExtract()) << mg.err();
    EXPECT_EQ(mg.bm.pixel(2, 2), fadedColour(dlgColour));
    EXPECT_NE(mg.bm.pixel(110, 110) & 0xFFFFFF, 0xFFFFFF) << "the grid is shaded over the white rectangle";
    EXPECT_EQ(mg.mergedGrid(), nullptr) << "the merged grid is freed after the preview";
}

TEST(FadedColour, LiesHalfwayToWhite) {
    EXPECT_EQ(fadedColour(0), 0x7F7F7F);
    EXPECT_EQ(fadedColour(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(fadedColour(0x0000FF), 0x7F7FFF);
}

}  // namespace
