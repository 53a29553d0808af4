// Style-set saves killed part-way: the set reads the old styles or the new, with the file's
// other sections, and the next save leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace fs = std::filesystem;

namespace {

// A [styles] section of many line styles named after the word, each with its global id.
std::string stylesText(const std::string& word) {
    std::string text = "[styles]\r\n";
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(10000 + i);
        text += n + ".type=line\r\n" + n + ".id=" + std::to_string(200000 + i) + "\r\n" + n + ".name=" + word + " " +
                std::to_string(i) + "\r\n" + n + ".line.width=0.5\r\n";
    }
    return text;
}

// The set as its file loads, in its project form, and the file's other section.
std::vector<std::string> styleSetReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        Tstylesetrec set;
        set.loadFromFile(file.string());
        TStringList lines;
        set.savetolist(lines);
        readings.push_back(lines.text() + "|" + TQVini(file.string(), true).readString("layers", "roads", "none"));
    }
    return readings;
}

}  // namespace

TEST_F(StyleTest, KilledStyleSetSavesLeaveTheOldStylesOrTheNew) {
    const fs::path path = root / "sets" / "roads.QVstyles";
    fs::create_directories(path.parent_path());
    TkillSweep sweep;
    sweep.writer = "style sets (Tstylesetrec)";
    sweep.target = path;
    sweep.putOld = [&] { writeFileBytes(path, "[layers]\r\nroads=1\r\n\r\n" + stylesText("old")); };
    sweep.save = [&] {
        Tstylesetrec set;
        load(set, stylesText("renamed"));
        return set.savetofile(path.string());
    };
    const TkillFigures figures = runKillSweep(sweep, styleSetReadings);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}
