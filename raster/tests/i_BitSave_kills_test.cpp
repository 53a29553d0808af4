// Images saved with their world file, killed part-way: after our reader (or the next save)
// has completed what the kill left, gdalinfo finds the picture and its placement both of
// the old save or both of the new (by the world file and, in a TIFF, by its GeoTIFF tags),
// and the next save leaves no temporary behind; the same for a monochrome TIFF cleaned of
// specks a band of rows at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/i_base_saveset.h"
#include "foundation/testing/kill_sweep.h"
#include "raster/i_BitFilter.h"
#include "raster/i_BitSave.h"
#include "platform/testing/python_with.h"
#include "raster_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 64, kHeight = 48;

// A version of the picture and its placement.
struct Tversion {
    int tint;
    double x1, y1, mp;
};
constexpr Tversion kOld{40, 500000, 200000, 2.5}, kNew{200, 530000, 180000, 4};

plat::Bitmap picture(int tint) {
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) bm.setPixel(x, y, ((x * 3 + tint) & 255) | (y * 5) << 8 | tint << 16);
    return bm;
}

bool saveVersion(const fs::path& file, const Tversion& v) {
    TrasterSaving saver;
    return saver.savetofile(picture(v.tint), file.string(), v.x1, v.y1, v.mp);
}

// Per image: what GDAL reads of its pixels and of its placement, by its world file and by
// its own tags, all in one process through GDAL's bindings (the code of gdalinfo).
constexpr const char* kGdalScript =
    "import sys\n"
    "from osgeo import gdal\n"
    "gdal.UseExceptions()\n"
    "gdal.SetConfigOption('GDAL_PAM_ENABLED', 'NO')\n"
    "for name in sys.argv[1:]:\n"
    "    parts = []\n"
    "    for source in ('WORLDFILE', 'INTERNAL'):\n"
    "        gdal.SetConfigOption('GDAL_GEOREF_SOURCES', source)\n"
    "        try:\n"
    "            ds = gdal.Open(name)\n"
    "            parts.append('%d %s' % (ds.GetRasterBand(1).Checksum(), ds.GetGeoTransform()))\n"
    "        except RuntimeError:\n"
    "            parts.append('unread')\n"
    "    print(' | '.join(parts))\n";

// The kept images as GDAL reads them once our reader has seen them; `marked` counts those
// a kill left with a set to complete.
std::vector<std::string> gdalReadings(const std::vector<fs::path>& files, int& marked) {
    for (const fs::path& file : files) {
        marked += fs::exists(savedSetMark(file.string()));
        TrasterCalibration().calibrated(file.string());
    }
    return pythonReadings(kGdalScript, files);
}

// A monochrome picture: black squares of 3 x 3 and specks, their places by the tint.
plat::Bitmap monoPicture(int tint) {
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    bm.fill(0xFFFFFF);
    for (int y = 1; y + 3 < kHeight; y += 5)
        for (int x = 1 + (y + tint) % 4; x + 3 < kWidth; x += 7)
            for (int k = 0; k < 9; ++k) bm.setPixel(x + k % 3 * ((x + y) % 2 ? 1 : 0), y + k / 3, 0);
    return bm;
}

class BitSaveKillsTest : public RasterTest {};

}  // namespace

TEST_F(BitSaveKillsTest, KilledSavesLeaveThePictureWithItsOwnWorldFile) {
    if (plat::testing::pythonWith("osgeo.gdal").empty()) GTEST_SKIP() << "python3-gdal is not installed";
    std::vector<TkillSweep> sweeps;
    for (const char* name : {"picture.tif", "picture.png"}) {
        const fs::path file = root / (std::string(name) + ".d") / name;
        fs::create_directories(file.parent_path());
        const std::string ext = file.extension().string(), world = ext == ".tif" ? ".tfw" : ".pgw";
        TkillSweep sweep;
        sweep.writer = std::string("images with world files (") + name + ")";
        sweep.target = file;
        sweep.companions = {world, ext + ".saving", world + ".saving", ext + ".committing"};
        sweep.putOld = [file] { EXPECT_TRUE(saveVersion(file, kOld)); };
        sweep.save = [file] { return saveVersion(file, kNew); };
        sweeps.push_back(sweep);
    }
    // Cleaned in bands from a source of its own.
    const std::string source = (root / "specks_source.tif").string();
    ASSERT_TRUE(TrasterSaving().savetofile(monoPicture(kNew.tint), source));
    const fs::path cleaned = root / "specks.tif.d" / "specks.tif";
    fs::create_directories(cleaned.parent_path());
    TkillSweep specks;
    specks.writer = "a monochrome TIFF cleaned in bands";
    specks.target = cleaned;
    specks.companions = {".tfw", ".tif.saving", ".tfw.saving", ".tif.committing"};
    specks.putOld = [cleaned] {
        EXPECT_TRUE(TrasterSaving().savetofile(monoPicture(kOld.tint), cleaned.string(), kOld.x1, kOld.y1, kOld.mp));
    };
    specks.save = [cleaned, source] {
        bool blocks = false;
        return TrasterFilters().removeDots(source, cleaned.string(), kNew.x1, kNew.y1, kNew.mp, blocks);
    };
    sweeps.push_back(specks);
    int marked = 0;
    const std::vector<TkillFigures> figures =
        runKillSweeps(sweeps, [&](const std::vector<fs::path>& files) { return gdalReadings(files, marked); });
    std::cout << "kills that left a marked set to complete: " << marked << std::endl;
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}
