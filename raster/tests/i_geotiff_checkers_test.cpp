// The appended GeoTIFF directory on TIFFs that GDAL and libtiff made, checked by libtiff's
// tiffdump (the chain of directories and the tags of the last), by gdalinfo (the image's
// pixels unchanged) and by listgeo (the first directory's georeference unchanged).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "raster/i_geotiff.h"
#include "raster_checkers.h"
#include "raster_fixture.h"

namespace {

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

std::vector<DumpedDirectory> dumpedDirectories(const std::string& dump) {
    std::vector<DumpedDirectory> dirs;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Directory ", 0) == 0) {
            DumpedDirectory d;
            d.offset = std::stoull(afterKey(line, "offset "));
            d.next = std::stoull(afterKey(line, " next "));
            dirs.push_back(d);
        } else if (!dirs.empty() && !line.empty()) {
            dirs.back().tags.push_back(line);
        }
    }
    return dirs;
}

// The values of a tag line "33550 (0x830e) DOUBLE (12) 3<2.5 2.5 2.5>".
std::vector<double> tagValues(const DumpedDirectory& d, const std::string& tag) {
    for (const std::string& line : d.tags)
        if (line.rfind(tag + " ", 0) == 0) return numbersIn(line.substr(line.find('<')));
    return {};
}

std::string checksums(const std::string& info) {
    std::string sums;
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.find("Checksum=") != std::string::npos) sums += line + '\n';
    return sums;
}

struct Written {
    std::string name;
    int directories;  // before the write
    int calls;        // setcalibration calls
};

TEST_F(GeoTiffCheckersTest, ChainAndTagsAsLibtiffReadsThem) {
    save("base.bmp", bmpFile(400, 300));
    const std::vector<Written> files = {
        {"le.tif", 1, 1}, {"be.tif", 1, 1}, {"deflate.tif", 1, 1}, {"pages.tif", 3, 1}, {"geo.tif", 1, 1}, {"twice.tif", 1, 2},
    };
    const std::vector<TtoolRun> make = {
        {"le.tif", "gdal_translate -q -of GTiff base.bmp le.tif"},
        {"be.tif", "gdal_translate -q -of GTiff -co ENDIANNESS=BIG base.bmp be.tif"},
        {"deflate.tif", "gdal_translate -q -of GTiff -co COMPRESS=DEFLATE -co TILED=YES base.bmp deflate.tif"},
        {"pages.tif", "tiffcp le.tif be.tif deflate.tif pages.tif"},
        {"geo.tif", "gdal_translate -q -of GTiff -a_ullr 10 20 410 -280 base.bmp geo.tif"},
        {"twice.tif", "cp le.tif twice.tif"},
        {"sums", "for f in le be deflate pages geo twice; do gdalinfo -checksum $f.tif; done"},
        {"listgeo", "listgeo geo.tif"},
    };
    const auto made = runTools(root, make);
    ASSERT_FALSE(made.empty()) << "the tools did not run";
    std::vector<std::uint64_t> sizes;
    for (const Written& w : files) {
        const std::string file = path(w.name);
        sizes.push_back(std::filesystem::file_size(file));
        TgeoTiff geo;
        EXPECT_TRUE(geo.setcalibration(file, 2.5, 500000, 200000)) << w.name << ": " << geo.err();
        if (w.calls == 2) {
            EXPECT_TRUE(geo.setcalibration(file, 4, 300.25, -700.5)) << geo.err();
        }
    }
    std::vector<TtoolRun> check;
    for (const Written& w : files) check.push_back({w.name, "tiffdump " + w.name});
    check.push_back(make[6]);
    check.push_back(make[7]);
    const auto seen = runTools(root, check);
    ASSERT_FALSE(seen.empty()) << "the tools did not run";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Written& w = files[i];
        const std::vector<DumpedDirectory> dirs = dumpedDirectories(seen.at(w.name));
        ASSERT_EQ(int(dirs.size()), w.directories + w.calls) << seen.at(w.name);
        for (std::size_t d = 0; d + 1 < dirs.size(); ++d) EXPECT_EQ(dirs[d].next, dirs[d + 1].offset) << w.name;
        EXPECT_EQ(dirs.back().next, 0u);
        for (int call = 0; call < w.calls; ++call) {
            const DumpedDirectory& added = dirs[std::size_t(w.directories + call)];
            const double mp = call == 0 ? 2.5 : 4, x1 = call == 0 ? 500000 : 300.25, y2 = call == 0 ? 200000 : -700.5;
            EXPECT_EQ(added.offset, sizes[i] + 102u * unsigned(call)) << w.name;
            EXPECT_EQ(added.tags.size(), 2u) << w.name;
            EXPECT_EQ(tagValues(added, "33550"), (std::vector<double>{mp, mp, mp})) << w.name;
            EXPECT_EQ(tagValues(added, "33922"), (std::vector<double>{0, 0, 0, x1, y2, 0})) << w.name;
        }
        EXPECT_EQ(std::filesystem::file_size(path(w.name)), sizes[i] + 102u * unsigned(w.calls));
    }
    EXPECT_NE(checksums(made.at("sums")), "");
    EXPECT_EQ(checksums(seen.at("sums")), checksums(made.at("sums")));
    EXPECT_EQ(seen.at("listgeo"), made.at("listgeo"));
}

}  // namespace
