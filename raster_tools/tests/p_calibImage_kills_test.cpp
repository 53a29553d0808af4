// The calibration page's saves killed part-way: the own record written into the open image,
// its world file, and four-corner and many-point stretches written in bands; each killed state reads (pixels
// and georeference, by our reader and by GDAL's) as the old save or the new, and the next save
// leaves no temporary.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "foundation/testing/kill_sweep.h"
#include "image_readings.h"
#include "platform/process.h"
#include "platform/testing/python_with.h"
#include "raster_tools/p_calibImage.h"
#include "raster_tools_fixture.h"

namespace fs = std::filesystem;

namespace {

class CalibImageKillsTest : public RasterToolsTest {};

}  // namespace

TEST_F(CalibImageKillsTest, KilledCalibrationsLeaveTheImageAndItsGeoreferenceWhole) {
    if (plat::testing::pythonWith("osgeo.gdal").empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const plat::Bitmap picture = colourImage(300, 200);
    std::vector<TkillSweep> sweeps;
    for (const bool own : {true, false}) {
        const std::string name = own ? "own.bmp" : "world.tif";
        const fs::path file = root / (name + ".d") / name;
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = own ? "the own record in the open image" : "the world file of the open image";
        sweep.target = file;
        sweep.companions = own ? std::vector<std::string>{".bmp.saving"} : std::vector<std::string>{".tfw", ".tfw.saving"};
        sweep.putOld = [file, picture, own] {
            EXPECT_TRUE(sharedBitman().savetofile(picture, file.string()));
            EXPECT_TRUE(TcalibImage().saveCalibration(file.string(), 300, 200, {2, 1000, 2000}, own));
        };
        sweep.save = [file, own] { return TcalibImage().saveCalibration(file.string(), 300, 200, {4, 5000, 6000}, own); };
        sweeps.push_back(sweep);
    }
    // A four-corner stretch of an 8-bit image written in bands over an earlier one.
    const fs::path source = root / "grey.tif", stretched = root / "corners.tif.d" / "corners.tif";
    ASSERT_TRUE(sharedBitman().savetofile(paletteImage(300, 200), source.string()));
    fs::create_directories(stretched.parent_path());
    const auto stretch = [source, stretched](double shift) {
        TcalibPts pts = placedPoints(5, 300, 200);
        pts[1].wx += shift, pts[2].wy -= shift;
        TcalibImage work;
        work.forcedBandRows = 8;
        return work.saveFourCorners(source.string(), pts, stretched.string(), false);
    };
    TkillSweep banded;
    banded.writer = "the four-corner stretch written in bands";
    banded.target = stretched;
    banded.companions = {".tfw", ".tfw.saving", ".tif.saving", ".tif.committing"};  // with the save set's journal
    banded.putOld = [stretch] { EXPECT_TRUE(stretch(0)); };
    banded.save = [stretch] { return stretch(20); };
    sweeps.push_back(banded);
    // A many-point stretch (24 bits a pixel) written in bands over an earlier one.
    const fs::path many = root / "many.tif.d" / "many.tif";
    fs::create_directories(many.parent_path());
    const auto pull = [source, many](double shift) {
        TcalibPts pts = {{30, 20}, {270, 180}, {150, 100}};
        defaultMapPositions(pts, 200);
        pts[2].wx += shift;
        TcalibImage work;
        work.forcedBandRows = 8;
        return work.saveManyPoints(source.string(), pts, many.string(), false);
    };
    // the stretch is shown in the image viewer once saved: not here
    const plat::ShellHook former = plat::setShellHook([](const plat::ShellRequest&) { return true; });
    TkillSweep points;
    points.writer = "the many-point stretch written in bands";
    points.target = many;
    points.companions = banded.companions;
    points.putOld = [pull] { EXPECT_TRUE(pull(0)); };
    points.save = [pull] { return pull(9); };
    sweeps.push_back(points);
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, imageReadings);
    plat::setShellHook(former);
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}
