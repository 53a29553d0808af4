// The modify page's sharpen saved in bands killed part-way over an earlier one: each killed
// state reads (pixels and georeference, by our reader and by GDAL's) as the old save or the
// new, and the next save leaves no temporary.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/kill_sweep.h"
#include "image_readings.h"
#include "platform/testing/python_with.h"
#include "raster_tools/p_modifyImage.h"
#include "raster_tools_fixture.h"

namespace fs = std::filesystem;

namespace {

class ModifyImageKillsTest : public RasterToolsTest {};

TEST_F(ModifyImageKillsTest, AKilledSharpenInBandsLeavesTheOldImageOrTheNew) {
    if (plat::testing::pythonWith("osgeo.gdal").empty()) GTEST_SKIP() << "python3-gdal is not installed";
    const std::string colour = saved(colourImage(60, 40), "colour.tif", 3000, 4000, 2);
    std::vector<std::string> greys;
    for (const int shift : {0, 90}) {
        plat::Bitmap grey(120, 80);
        grey.setPixelFormat(plat::PixelFormat::pf8bit);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(x + y + shift);
        greys.push_back(saved(grey, "grey" + std::to_string(shift) + ".tif"));
    }
    const fs::path target = root / "sharp.tif.d" / "sharp.tif";
    fs::create_directories(target.parent_path());
    const auto sharpen = [colour, target](const std::string& grey) {
        TmodifyImage work(17);
        work.forcedBandRows = 8;
        return work.open(colour) && work.sharpen(grey) && work.save(target.string());
    };
    TkillSweep sweep;
    sweep.writer = "the sharpen written in bands";
    sweep.target = target;
    sweep.companions = {".tfw", ".tfw.saving", ".tif.saving", ".tif.committing"};  // with the save set's journal
    sweep.putOld = [sharpen, greys] { EXPECT_TRUE(sharpen(greys[0])); };
    sweep.save = [sharpen, greys] { return sharpen(greys[1]); };
    const std::vector<TkillFigures> figures = runKillSweeps({sweep}, imageReadings);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_GT(figures[0].tried, 0);
    EXPECT_EQ(figures[0].cut, 0) << testing::PrintToString(figures[0].cutReadings);
    EXPECT_EQ(figures[0].left, 0);
}

}  // namespace
