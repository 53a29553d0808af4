// Terrain writers killed part-way through a save: the .ter grid and the triangulated surface
// read back as the old file or the new, never a part, and the next save leaves no temporary
// behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/testing/kill_sweep.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_tin.h"
#include "raster_fixture.h"

namespace fs = std::filesystem;

namespace {

class TerrainKillsTest : public RasterTest {};

// A grid of cells whose heights rise with `lift`.
void fillGrid(Tgrid& grid, double lift) {
    for (std::uint32_t row = 0; row < grid.rows(); ++row)
        for (std::uint32_t col = 0; col < grid.cols(); ++col) grid.setItem(col, row, lift + col * 0.5 - row * 0.25);
}

// A surface of 20 x 20 height points whose heights rise with `lift`.
Txyzvalues surfacePoints(double lift) {
    Txyzvalues points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) points.push_back({i * 10.0 + (j % 3), j * 10.0 + (i % 2), lift + i - 0.5 * j});
    return points;
}

// Per .ter file: its size and position, then every cell, as the reader gives them.
std::vector<std::string> terReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        TTer ter;
        if (!ter.setFilename(file.string())) {
            readings.push_back("unreadable: " + ter.err());
            continue;
        }
        std::string reading = std::to_string(ter.cols()) + "x" + std::to_string(ter.rows()) + " at " +
                              std::to_string(ter.minx()) + "," + std::to_string(ter.miny()) + ":";
        for (std::uint32_t row = 0; row < ter.rows(); ++row)
            for (std::uint32_t col = 0; col < ter.cols(); ++col) reading += " " + std::to_string(ter.getItem(col, row));
        readings.push_back(reading);
    }
    return readings;
}

// Per surface file: its nodes with their heights and its triangles' count, as they load.
std::vector<std::string> tinReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        TTriangles3d tin;
        if (!tin.setFilename(file.string())) {
            readings.push_back("unreadable: " + tin.err());
            continue;
        }
        std::string reading = std::to_string(tin.tri.size()) + " triangles:";
        for (std::size_t i = 0; i < tin.fxy.size(); ++i)
            reading += " " + std::to_string(tin.fxy[i].x) + "," + std::to_string(tin.fxy[i].y) + "," +
                       std::to_string(tin.z[i]);
        readings.push_back(reading);
    }
    return readings;
}

}  // namespace

TEST_F(TerrainKillsTest, KilledTerrainSavesLeaveTheOldFileOrTheNew) {
    const struct {
        const char* writer;
        const char* name;
        std::function<bool(const std::string& file, double lift)> save;
        TstateReader read;
    } writers[] = {
        {"height grids (TTer)", "heights.ter",
         [](const std::string& file, double lift) {
             Tgrid grid(120, 90, 512000, 180000, 5);
             fillGrid(grid, lift);
             TTer ter;
             return ter.saveAs(grid, file);
         },
         terReadings},
        {"triangulated surfaces (TTriangles3d)", "surface.tin",
         [](const std::string& file, double lift) {
             TTriangles3d tin;
             tin.withContext = true;
             tin.setXyz(surfacePoints(lift));
             return tin.savetofile(file);
         },
         tinReadings},
    };
    for (const auto& w : writers) {
        const fs::path file = root / w.name / w.name;
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = w.writer;
        sweep.target = file;
        const auto save = w.save;
        sweep.putOld = [file, save] { EXPECT_TRUE(save(file.string(), 100)) << file; };
        sweep.save = [file, save] { return save(file.string(), 250); };
        const TkillFigures figures = runKillSweep(sweep, w.read);
        EXPECT_GT(figures.tried, 0) << w.writer;
        EXPECT_EQ(figures.cut, 0) << w.writer << ": " << testing::PrintToString(figures.cutReadings);
        EXPECT_EQ(figures.left, 0) << w.writer;
    }
}
