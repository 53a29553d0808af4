// The boundary utilities' writes killed part-way: a level's polygons saved over an older
// drawing, and the write-back of an edit over the source drawing, leave the old file or the
// new, read by our own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_polyBoundaries.h"

namespace fs = std::filesystem;

namespace boundary_kills {  // named: the unity batches join this file with the other kills

constexpr int kSide = 20;

// A drawing's objects with their captions and style numbers; "unreadable" when it is not whole.
std::string drawingReading(const fs::path& file) {
    TreadDra reader;
    if (!reader.read(reader, file.string()) || !reader.complete()) return "unreadable";
    std::ostringstream text;
    text << reader.getcount();
    for (int i = 0; i < reader.getcount(); ++i)
        text << "|" << reader.getItem(i)->caption() << " " << reader.getItem(i)->styleNumber;
    return text.str();
}

std::vector<std::string> readings(const std::vector<fs::path>& files) {
    std::vector<std::string> read;
    for (const fs::path& f : files) read.push_back(drawingReading(f));
    return read;
}

class BoundaryKillsTest : public VecActTest {
protected:
    // A grid of squares captioned "<row>.<column>" with the word as their first value.
    static void grid(TgobArray& g) {
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) {
                Tgob& gob = *g.getItem(g.add(6, rect(col * 10, row * 10, col * 10 + 10, row * 10 + 10)));
                gob.setCaption(std::to_string(row) + "." + std::to_string(col));
                gob.updateBounds();
            }
        g.updateBounds();
    }
    static void writeGrid(const std::string& file, int style) {
        TgobArray g;
        grid(g);
        for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->styleNumber = style;
        EXPECT_TRUE(TwriteDra().write(g, file));
    }
    static void load(TpolyBoundaries& b, TgobArray& g, const std::string& source) {
        TgobArrays layers;
        layers.owned = false;
        layers.add(&g);
        b.load(layers, source, false);
    }
    static TkillSweep sweepOf(const fs::path& folder, const std::string& writer, std::function<bool(const std::string&)> save) {
        const fs::path file = folder / writer / "target.dra";
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        sweep.putOld = [file] { writeGrid(file.string(), 1); };
        sweep.save = [file, save] { return save(file.string()); };
        return sweep;
    }
};

TEST_F(BoundaryKillsTest, KilledWritesLeaveTheOldFileOrTheNew) {
    TreportRecorder reports;
    std::vector<TkillSweep> sweeps;
    sweeps.push_back(sweepOf(root, "level polygons", [](const std::string& f) {
        TgobArray g;
        grid(g);
        TpolyBoundaries b(142);
        load(b, g, "");
        b.ticked[0] = true;
        b.refresh();
        return b.saveLevel(102, f);
    }));
    sweeps.push_back(sweepOf(root, "write-back", [](const std::string& f) {
        TgobArray g;
        grid(g);
        TpolyBoundaries b(232);
        load(b, g, f);
        b.objectEdited(*b.ga.getItem(0), "edited", "2", {});
        return b.writeBack();
    }));
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, readings);
    ASSERT_EQ(figures.size(), sweeps.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}

}  // namespace boundary_kills
