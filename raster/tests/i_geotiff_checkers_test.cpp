// The GeoTIFF georeference written into TIFFs that GDAL and libtiff made, checked by
// libtiff's tiffinfo (the file reads) and tiffdump (the directories kept), by gdalinfo (the
// geotransform, the pixels unchanged) and by listgeo (the tags and keys, a coordinate
// system kept).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "raster/i_geotiff.h"
#include "raster_checkers.h"
#include "raster_fixture.h"

namespace {

// A missing tool skips the test rather than failing it. The check sits in SetUp, and gtest does
// not run a test's body once its SetUp has skipped.
class GeoTiffCheckersTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        if (!haveRasterTools({"gdal_translate", "gdalinfo", "tiffcp", "tiffdump", "listgeo"}))
            GTEST_SKIP() << "GDAL's, libtiff's or libgeotiff's tools are missing";
    }
};

// A directory as tiffdump lists it: "Directory 1: offset 3758 (0xeae) next 0 (0)" and its
// tag lines.
struct DumpedDirectory {
    std::uint64_t offset = 0, next = 0;
    std::vector<std::string> tags;
};

// Each header line opens a new entry, and the lines after it are added to that entry's tags. Lines
// before the first header are dropped, so a dump without directories gives an empty list.
std::vector<DumpedDirectory> dumpedDirectories(const std::string& dump) {
    std::vector<DumpedDirectory> dirs;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Directory ", 0) == 0) {
            DumpedDirectory d;
            // stoull stops at the first character that is not a digit, so "3758 (0xeae)" reads as
            // 3758. It throws where no number follows.
            d.offset = std::stoull(afterKey(line, "offset "));
            d.next = std::stoull(afterKey(line, " next "));
            dirs.push_back(d);
        } else if (!dirs.empty() && !line.empty()) {
            dirs.back().tags.push_back(line);
        }
    }
    return dirs;
}

// Keeps just the checksum lines of a gdalinfo listing. The rest, such as the origin and pixel
// size, changes with the georeference and would spoil a before and after comparison.
std::string checksums(const std::string& info) {
    std::string sums;
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.find("Checksum=") != std::string::npos) sums += line + '\n';
    return sums;
}

// The numbers of the line that starts with `key` and of the line after it, as listgeo
// prints a tag: "ModelTiepointTag (2,3):" then its values.
std::vector<double> listedValues(const std::string& listing, const std::string& key) {
    const std::size_t at = listing.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = listing.find('\n', at) + 1;
    std::size_t to = listing.find('\n', from);
    // A tiepoint has six values printed as two lines of three, so the end moves on to the next
    // newline. The three values of a pixel scale take one line.
    if (key.find("Tiepoint") != std::string::npos) to = listing.find('\n', to + 1);
    return numbersIn(listing.substr(from, to - from));
}

// A file to be georeferenced and what the tools must then find in it: how many directories, the
// pixel size, and the left (x1) and top (y2) of the box.
struct Written {
    std::string name;
    int directories;
    double mp, x1, y2;  // of the last write
};

// The order matters: the tools make the files and take checksums, then the georeference is
// written, then the tools read everything again. Checksums taken after the write would have
// nothing unchanged to be compared with.
TEST_F(GeoTiffCheckersTest, WhatOtherToolsRead) {
    save("base.bmp", bmpFile(400, 300));
    const std::vector<Written> files = {
        {"le.tif", 1, 2.5, 500000, 200000},     {"be.tif", 1, 2.5, 500000, 200000},
        {"deflate.tif", 1, 2.5, 500000, 200000}, {"pages.tif", 3, 2.5, 500000, 200000},
        {"geo.tif", 1, 2.5, 500000, 200000},    {"twice.tif", 1, 4, 300.25, -700.5},
    };
    // Later commands use the files of earlier ones: pages.tif joins the first three and twice.tif
    // is a copy of le.tif. geo.tif starts with a coordinate system and its own box, 400 units over
    // 400 pixels, which the write must replace with 2.5 a pixel.
    const std::vector<TtoolRun> make = {
        {"le.tif", "gdal_translate -q -of GTiff base.bmp le.tif"},
        {"be.tif", "gdal_translate -q -of GTiff -co ENDIANNESS=BIG base.bmp be.tif"},
        {"deflate.tif", "gdal_translate -q -of GTiff -co COMPRESS=DEFLATE -co TILED=YES base.bmp deflate.tif"},
        {"pages.tif", "tiffcp le.tif be.tif deflate.tif pages.tif"},
        {"geo.tif", "gdal_translate -q -of GTiff -a_srs EPSG:27700 -a_ullr 10 20 410 -280 base.bmp geo.tif"},
        {"twice.tif", "cp le.tif twice.tif"},
        {"sums", "for f in le be deflate pages geo twice; do gdalinfo -checksum $f.tif; done"},
    };
    const auto made = runTools(root, make);
    ASSERT_FALSE(made.empty()) << "the tools did not run";
    for (const Written& w : files) {
        TgeoTiff geo;
        // This file is written twice with different numbers, so a tag left over from the first
        // write would show up as 2.5 or 500000 in the checks below.
        if (w.name == "twice.tif") {
            EXPECT_TRUE(geo.setcalibration(path(w.name), 2.5, 500000, 200000)) << geo.err();
        }
        EXPECT_TRUE(geo.setcalibration(path(w.name), w.mp, w.x1, w.y2)) << w.name << ": " << geo.err();
    }
    std::vector<TtoolRun> check;
    for (const Written& w : files) {
        // The order of the redirections matters: stderr goes to the captured output first, and
        // only then is stdout thrown away. What is left is tiffinfo's warnings and errors,
        // followed by its exit status.
        check.push_back({"info " + w.name, "tiffinfo " + w.name + " 2>&1 >/dev/null; echo status $?"});
        check.push_back({"dump " + w.name, "tiffdump " + w.name});
        // With PAM off gdalinfo leaves .aux.xml side files alone, so the geotransform must come
        // from the TIFF. The echo ends the JSON with a newline.
        check.push_back({"gdal " + w.name, "GDAL_PAM_ENABLED=NO gdalinfo -json " + w.name + " && echo"});
        check.push_back({"listgeo " + w.name, "listgeo " + w.name});
    }
    // Index 6 is the "sums" command, run again word for word. A command added before it in the
    // list above would shift this index.
    check.push_back(make[6]);
    const auto seen = runTools(root, check);
    ASSERT_FALSE(seen.empty()) << "the tools did not run";
    for (const Written& w : files) {
        SCOPED_TRACE(w.name);
        // libtiff reads the file; it names the GeoTIFF tags it does not know, as for GDAL's.
        const std::string& info = seen.at("info " + w.name);
        EXPECT_NE(info.find("status 0\n"), std::string::npos) << info;
        EXPECT_EQ(info.find("Error"), std::string::npos) << info;
        // Rewriting the first directory must keep the link to the next one, or pages.tif would
        // show fewer than its three.
        EXPECT_EQ(int(dumpedDirectories(seen.at("dump " + w.name)).size()), w.directories);
        const std::string& gdal = seen.at("gdal " + w.name);
        EXPECT_EQ(gdal.find("ERROR"), std::string::npos) << gdal;
        const std::size_t at = gdal.find("\"geoTransform\":");
        ASSERT_NE(at, std::string::npos) << gdal;
        const std::vector<double> transform = numbersIn(gdal.substr(at, gdal.find(']', at) - at));
        // GDAL's order is left, pixel width, 0, top, 0, pixel height. The height is negative
        // because rows run downwards: le.tif gives 500000, 2.5, 0, 200000, 0, -2.5.
        EXPECT_EQ(transform, (std::vector<double>{w.x1, w.mp, 0, w.y2, 0, -w.mp}));
        const std::string& listing = seen.at("listgeo " + w.name);
        EXPECT_EQ(listedValues(listing, "ModelPixelScaleTag"), (std::vector<double>{w.mp, w.mp, w.mp}));
        // The tiepoint sets the raster's corner (0, 0, 0) at the left and top of the box, (x1, y2,
        // 0).
        EXPECT_EQ(listedValues(listing, "ModelTiepointTag"), (std::vector<double>{0, 0, 0, w.x1, w.y2, 0}));
        EXPECT_NE(listing.find("Keyed_Information:"), std::string::npos) << listing;
        // For pixels that are points, the tiepoint would mean the centre of the first pixel,
        // moving the image by half a pixel.
        EXPECT_EQ(listing.find("RasterPixelIsPoint"), std::string::npos) << listing;
    }
    // The coordinate system of a GeoTIFF stays, its pixels areas.
    const std::string& projected = seen.at("listgeo geo.tif");
    EXPECT_NE(projected.find("ProjectedCSTypeGeoKey (Short,1): PCS_British_National_Grid"), std::string::npos) << projected;
    EXPECT_NE(projected.find("GTRasterTypeGeoKey (Short,1): RasterPixelIsArea"), std::string::npos) << projected;
    // Without this check, two empty listings would compare equal below.
    EXPECT_NE(checksums(made.at("sums")), "");
    EXPECT_EQ(checksums(seen.at("sums")), checksums(made.at("sums")));
}

}  // namespace
