// The probes on images that GDAL made (gdal_translate from a BMP of ours), in every form the
// probes know, checked against what gdalinfo reads from the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "raster/i_BitBase.h"
#include "raster_checkers.h"
#include "raster_fixture.h"

namespace {

// Tests that need GDAL's command line programs. A machine without them reports the tests as
// skipped, not failed, since the probes are not at fault there.
class GdalProbeTest : public RasterTest {
protected:
    // GTEST_SKIP inside SetUp makes gtest leave out the test body as well, so the tests need no
    // check of their own.
    void SetUp() override {
        RasterTest::SetUp();
        if (!haveRasterTools({"gdal_translate", "gdalinfo"})) GTEST_SKIP() << "GDAL's tools are missing";
    }
};

// An image GDAL made and the gdal_translate options it was made with.
struct GdalImage {
    std::string name, options;
    // The default lets the table below give just name and options for images made from the 400 x
    // 300 BMP.
    std::string source = "base.bmp";
};

// "Band 1 Block=400x6 Type=Byte, ColorInterp=Red": the bands and their bits.
int bandCount(const std::string& info) {
    // Searches with the line feed in front, so "Band" inside a line is not counted. Three lines
    // that begin "Band 1", "Band 2" and "Band 3" give 3. The ++at moves past the match, or find
    // would return the same place for ever.
    int bands = 0;
    for (std::size_t at = 0; (at = info.find("\nBand ", at)) != std::string::npos; ++at) ++bands;
    return bands;
}
// Looks at a single "Type=", which is enough as the images here have bands of one type. rfind with
// position 0 is a test for a prefix. A type other than UInt16 or Byte gives 0, and so an expected
// depth of 0.
int sampleBits(const std::string& info) {
    const std::string type = afterKey(info, "Type=");
    return type.rfind("UInt16", 0) == 0 ? 16 : type.rfind("Byte", 0) == 0 ? 8 : 0;
}

// Each entry adds a form the probes must tell apart: both byte orders, strips and tiles, one,
// three and four bands, 8 and 16 bits, plain and progressive JPEG. The width 70000 does not fit in
// 16 bits, so a probe that read half of the field would give 4464. The extension matters too, as
// the expected depth is chosen by the file type of the name.
const std::vector<GdalImage> kImages = {
    {"geo.tif", "-of GTiff -a_ullr 500000 200000 501000 199250"},
    {"geo-big.tif", "-of GTiff -co ENDIANNESS=BIG -a_ullr 500000 200000 501000 199250"},
    {"wide.tif", "-of GTiff -outsize 70000 3 -co COMPRESS=DEFLATE"},
    {"wide-big.tif", "-of GTiff -outsize 70000 3 -co COMPRESS=DEFLATE -co ENDIANNESS=BIG"},
    {"grey.tif", "-of GTiff -b 1"},
    {"u16.tif", "-of GTiff -b 1 -ot UInt16"},
    {"four.tif", "-of GTiff -b 1 -b 2 -b 3 -b 1"},
    {"tiled.tif", "-of GTiff -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=32"},
    {"a.jpg", "-of JPEG"},
    {"progressive.jpeg", "-of JPEG -co PROGRESSIVE=ON"},
    {"grey.jpg", "-of JPEG -b 1"},
    {"a.png", "-of PNG"},
    {"wide.png", "-of PNG -outsize 70000 2"},
    {"a.bmp", "-of BMP"},
    {"grey.bmp", "-of BMP -b 1"},
};

TEST_F(GdalProbeTest, SizesAndDepthsAsGdalReadsThem) {
    save("base.bmp", bmpFile(400, 300));
    // The negative height stores the rows from the top down. The size must still come out as a
    // positive 30, which is what gdalinfo prints.
    save("topdown.bmp", bmpFile(40, -30));
    std::vector<TgdalImage> runs;
    for (const GdalImage& image : kImages) runs.push_back({image.name, image.options, image.source});
    runs.push_back({"base.bmp", "", ""});
    runs.push_back({"topdown.bmp", "", ""});
    // The tools run for the whole list in one call, and the answers are then looked up by file
    // name, so the names must differ.
    const auto infos = gdalInfos(root, runs);
    ASSERT_FALSE(infos.empty()) << "the tools did not run";
    for (const TgdalImage& run : runs) {
        const std::string& info = infos.at(run.name);
        const std::vector<double> size = numbersIn(afterKey(info, "Size is "));
        // An assertion that ends the test, because size[0] and size[1] are read below.
        ASSERT_EQ(size.size(), 2u) << run.name << ":\n" << info;
        // No image has a size or depth of -9, so a probe that left its outputs alone cannot pass
        // by chance.
        std::int32_t w = -9, h = -9, depth = -9;
        EXPECT_TRUE(getWidthHeight(path(run.name), w, h)) << run.name;
        EXPECT_EQ(w, size[0]) << run.name;
        EXPECT_EQ(h, size[1]) << run.name;
        EXPECT_TRUE(getBitDepth(path(run.name), depth));
        const int type = os->getFileType(run.name);
        // For BMP and TIFF the depth is bands times bits: four.tif gives 4 * 8 = 32 and u16.tif 1
        // * 16 = 16. For JPEG and PNG the manager answers 24 whatever the file holds, so grey.jpg
        // with its one band is expected as 24 too.
        EXPECT_EQ(depth, type == 3 || type == 4 ? bandCount(info) * sampleBits(info) : 24) << run.name;
    }
}

TEST_F(GdalProbeTest, GeoTiffAsGdalReadsIt) {
    save("base.bmp", bmpFile(400, 300));
    // -a_ullr takes left, top, right, bottom. For geo.tif that is 1000 by 750 units over 400 by
    // 300 pixels, so 2.5 units a pixel; geo-big.tif has 1 and a box that crosses zero in y,
    // desc.tif has 10. plain.tif has no georeference.
    const std::vector<TtoolRun> runs = {
        {"geo.tif", "gdal_translate -q -of GTiff -a_ullr 500000 200000 501000 199250 base.bmp geo.tif && gdalinfo geo.tif"},
        {"geo-big.tif", "gdal_translate -q -of GTiff -co ENDIANNESS=BIG -a_ullr 300.5 -20 700.5 -320 base.bmp geo-big.tif"
                        " && gdalinfo geo-big.tif"},
        {"desc.tif", "gdal_translate -q -of GTiff -a_ullr 0 3000 4000 0 -mo TIFFTAG_IMAGEDESCRIPTION='TQ3580 sheet'"
                     " base.bmp desc.tif && gdalinfo desc.tif"},
        {"plain.tif", "gdal_translate -q -of GTiff base.bmp plain.tif && gdalinfo plain.tif"},
    };
    const auto infos = runTools(root, runs);
    ASSERT_FALSE(infos.empty()) << "the tools did not run";
    for (const TtoolRun& run : runs) {
        const std::string& info = infos.at(run.name);
        const std::vector<double> origin = numbersIn(afterKey(info, "Origin = "));
        const std::vector<double> pixel = numbersIn(afterKey(info, "Pixel Size = "));
        const std::vector<double> lowerRight = numbersIn(afterKey(info, "Lower Right "));
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        std::string description, error;
        const bool calibrated = GetGeoTiff(path(run.name), x1, y1, x2, y2, mp, description, &error);
        EXPECT_EQ(error, "") << run.name;
        // gdalinfo prints an "Origin" line when the image is georeferenced, so its absence is the
        // sign that GetGeoTiff must return false, though without an error.
        EXPECT_EQ(calibrated, !origin.empty()) << run.name;
        if (origin.empty()) {
            // Without a georeference the box is the image in pixels, one unit to a pixel.
            EXPECT_EQ(x2, 400) << run.name;
            EXPECT_EQ(y2, 300) << run.name;
            EXPECT_EQ(mp, 1) << run.name;
            continue;
        }
        ASSERT_EQ(origin.size(), 2u) << info;
        ASSERT_EQ(pixel.size(), 2u) << info;
        ASSERT_GE(lowerRight.size(), 2u) << info;
        // The origin is the top left corner, which is x1 and y2 here, as y grows upwards on the
        // map. The pixel size gives mp from its first number; the second is negative for an image
        // with the north at the top.
        EXPECT_DOUBLE_EQ(x1, origin[0]) << run.name;
        EXPECT_DOUBLE_EQ(y2, origin[1]) << run.name;
        EXPECT_DOUBLE_EQ(mp, pixel[0]) << run.name;
        // gdalinfo prints its corners with three decimals, hence the tolerance where the origin is
        // compared as a double.
        EXPECT_NEAR(x2, lowerRight[0], 1e-3) << run.name;
        EXPECT_NEAR(y1, lowerRight[1], 1e-3) << run.name;
    }
    double x1, y1, x2, y2, mp;
    std::string description;
    GetGeoTiff(path("desc.tif"), x1, y1, x2, y2, mp, description);
    EXPECT_EQ(description, "TQ3580 sheet");
}

// A VRT of the BMP's first band with a colour table of entries entry n (n, 255 - n, 37 n mod 256).
std::string paletteVrt() {
    // The three colours run differently, so swapped channels would show: entry 10 is (10, 245, 370
    // mod 256 = 114).
    std::string entries;
    for (int n = 0; n < 256; ++n)
        entries += "<Entry c1=\"" + std::to_string(n) + "\" c2=\"" + std::to_string(255 - n) + "\" c3=\"" +
                   std::to_string(n * 37 % 256) + "\" c4=\"255\"/>";
    // relativeToVRT makes GDAL look for base.bmp beside the VRT, so a test must save both in the
    // same folder. The raster size repeats that of the 400 x 300 BMP.
    return "<VRTDataset rasterXSize=\"400\" rasterYSize=\"300\"><VRTRasterBand dataType=\"Byte\" band=\"1\">"
           "<ColorInterp>Palette</ColorInterp><ColorTable>" + entries + "</ColorTable>"
           "<SimpleSource><SourceFilename relativeToVRT=\"1\">base.bmp</SourceFilename><SourceBand>1</SourceBand>"
           "</SimpleSource></VRTRasterBand></VRTDataset>";
}

// "    17: 17,238,121,255": the colour table as gdalinfo lists it.
TbList gdalPalette(const std::string& info) {
    TbList palette;
    // substr throws when it starts past the end. Clamping npos to the size gives an empty stream
    // instead, and so an empty palette for an image with no colour table.
    std::istringstream in(info.substr(std::min(info.find("Color Table"), info.size())));
    for (std::string line; std::getline(in, line);) {
        // Without a colon npos + 1 wraps to 0 and the whole line is parsed; the check below then
        // drops it. That check also drops lines that do not hold four numbers.
        const std::vector<double> n = numbersIn(line.substr(std::min(line.find(':') + 1, line.size())));
        if (line.find(':') == std::string::npos || n.size() != 4) continue;
        // The fourth number, alpha, is left out, as the probe's palette has three bytes an entry.
        for (int c = 0; c < 3; ++c) palette.push_back(std::uint8_t(n[std::size_t(c)]));
    }
    return palette;
}

TEST_F(GdalProbeTest, ColourMapAsGdalReadsIt) {
    save("base.bmp", bmpFile(400, 300));
    save("palette.vrt", paletteVrt());
    const std::vector<TtoolRun> runs = {
        {"p8.tif", "gdal_translate -q -of GTiff palette.vrt p8.tif && gdalinfo p8.tif"},
        {"p8-big.tif", "gdal_translate -q -of GTiff -co ENDIANNESS=BIG palette.vrt p8-big.tif && gdalinfo p8-big.tif"},
        // GDAL warns of the values it clips to four bits and ends with a failure status.
        {"p4.tif", "gdal_translate -q -of GTiff -co NBITS=4 palette.vrt p4.tif; gdalinfo p4.tif"},
    };
    const auto infos = runTools(root, runs);
    ASSERT_FALSE(infos.empty()) << "the tools did not run";
    for (const TtoolRun& run : runs) {
        const TbList expected = gdalPalette(infos.at(run.name));
        // 16 entries of three bytes make 48 and 256 entries make 768. This also guards against an
        // empty table, which would make the comparison below prove nothing.
        ASSERT_EQ(expected.size(), run.name == "p4.tif" ? 48u : 768u) << infos.at(run.name);
        TbList palette;
        std::string error;
        // A result other than 0 shows that the palette came from the file's own map, tag 320, and
        // not from the grey ramp given when there is none.
        EXPECT_NE(doGetTiffTag(path(run.name), 320, palette, &error), 0u) << run.name;
        EXPECT_EQ(error, "");
        EXPECT_EQ(palette, expected) << run.name;
    }
}

}  // namespace
