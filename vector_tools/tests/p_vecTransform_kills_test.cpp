// The object utilities' writes killed part-way: a shifted drawing stored over an older one,
// and a style set made from a drawing written as a style-set file or into the drawing
// itself, leave the old file or the new, read by our own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styleset.h"
#include "style_ui/p_styleSource.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_draStyles.h"
#include "vector_tools/p_vecTransform.h"

namespace fs = std::filesystem;

namespace transform_kills {  // named: the unity batches join this file with the other kills

constexpr int kObjects = 400;

// A drawing's objects with their captions, style numbers and first x, and its style count;
// "unreadable" when it is not whole.
std::string drawingReading(const fs::path& file) {
    TreadDra reader;
    if (!reader.read(reader, file.string()) || !reader.complete()) return "unreadable";
    std::ostringstream text;
    text << reader.getcount();
    for (int i = 0; i < reader.getcount(); ++i) {
        const Tgob& gob = *reader.getItem(i);
        text << "|" << gob.caption() << " " << gob.styleNumber << " " << gob.xy[0][0].x;
    }
    if (DRAhasStyles(file.string())) text << " styles " << readStyleSource(file.string())->getcount();
    return text.str();
}

// A style set's [styles] lines but the global ids, which every made style draws afresh.
std::string stylesReading(const fs::path& file) {
    TQVini ini(file.string(), true);
    TStringList lines;
    ini.ReadSectionValues("styles", lines);
    std::string text;
    for (int i = 0; i < lines.count(); ++i)
        if (lines[i].find(".id=") == std::string::npos) text += lines[i] + "\n";
    return std::to_string(lines.count()) + "|" + text;
}

std::vector<std::string> readings(const std::vector<fs::path>& files) {
    std::vector<std::string> read;
    for (const fs::path& f : files) read.push_back(f.extension() == ".dra" ? drawingReading(f) : stylesReading(f));
    return read;
}

class TransformKillsTest : public VecActTest {
protected:
    // Points captioned by the word and a number, ten captions over and over.
    static void points(const std::string& file, const std::string& word) {
        TgobArray g;
        for (int i = 0; i < kObjects; ++i) add(g, 1, {{i * 1.0, 5.0}}, 0, word + " " + std::to_string(i % 10));
        EXPECT_TRUE(TwriteDra().write(g, file));
    }
    static TkillSweep sweepOf(const fs::path& folder, const std::string& writer, const std::string& name,
                              std::function<void(const std::string&)> putOld,
                              std::function<bool(const std::string&)> save) {
        const fs::path file = folder / writer / name;
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        sweep.putOld = [file, putOld] { putOld(file.string()); };
        sweep.save = [file, save] { return save(file.string()); };
        return sweep;
    }
};

TEST_F(TransformKillsTest, KilledWritesLeaveTheOldFileOrTheNew) {
    TreportRecorder reports;
    const std::string source = path("source.dra");
    points(source, "new");
    std::vector<TkillSweep> sweeps;
    sweeps.push_back(sweepOf(root, "shift", "shifted.dra", [](const std::string& f) { points(f, "old"); },
                             [source](const std::string& f) {
                                 TvecCalibState state(105);
                                 state.load(source, TStringList());
                                 state.shiftRight("5");
                                 return state.save(f);
                             }));
    sweeps.push_back(sweepOf(root, "style file", "made.QVstyles",
                             [](const std::string& f) {
                                 writeFileBytes(f, "[styles]\r\n1.type=polygon\r\n1.name=old\r\n");
                             },
                             [source](const std::string& f) {
                                 TDraStyles styles(source);
                                 styles.chooseSource(1);
                                 return styles.saveToFile(f);
                             }));
    sweeps.push_back(sweepOf(root, "styles into drawing", "styled.dra", [](const std::string& f) { points(f, "old"); },
                             [](const std::string& f) {
                                 TDraStyles styles(f);
                                 styles.chooseSource(1);
                                 return styles.saveToDrawing();
                             }));
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, readings);
    ASSERT_EQ(figures.size(), sweeps.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}

}  // namespace transform_kills
