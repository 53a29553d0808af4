// Drawing-file writes killed part-way: the reader reads the old layer or the new, and the
// next write leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/testing/kill_sweep.h"
#include "layer_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

// A layer of points with captions, as many as fill a file of some 50 KB.
void fillLayer(TgobArray& g, const std::string& caption) {
    for (int i = 0; i < 1000; ++i) {
        Tgob& p = *g.getItem(g.addPoint(1000 + i, 2000 - i));
        p.setCaption(caption + " " + std::to_string(i));
        p.setId(std::to_string(i));
    }
}

// What the reader gives: each object's id, caption and box.
std::vector<std::string> layerReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        TgobArray g;
        std::string reading = readDra(g, file.string()) ? "" : "unreadable";
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& gob = *g.getItem(i);
            reading += gob.id() + "|" + gob.caption() + "|" + std::to_string(gob.x1) + "," +
                       std::to_string(gob.y1) + ";";
        }
        readings.push_back(reading);
    }
    return readings;
}

}  // namespace

TEST_F(LayerTest, KilledDrawingWritesLeaveTheOldLayerOrTheNew) {
    const fs::path file = root / "drawings" / "layer.dra";
    fs::create_directories(file.parent_path());
    TgobArray old, changed;
    fillLayer(old, "old");
    fillLayer(changed, "a new caption");
    TwriteDra writer;
    writer.withPercent = false;
    ASSERT_TRUE(writer.write(old, file.string()));
    const std::string oldBytes = readFileBytes(file);
    for (const bool durable : {true, false}) {
        TkillSweep sweep;
        sweep.writer = durable ? "drawing files (TwriteDra)" : "unflushed drawing files (TwriteDra)";
        SCOPED_TRACE(sweep.writer);
        sweep.target = file;
        sweep.putOld = [&] { writeFileBytes(file, oldBytes); };
        sweep.save = [&] {
            TwriteDra own;
            own.withPercent = false;
            own.durable = durable;
            return own.write(changed, file.string());
        };
        const TkillFigures figures = runKillSweep(sweep, layerReadings);
        EXPECT_GT(figures.tried, 0);
        EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
        EXPECT_EQ(figures.left, 0);
    }
}
