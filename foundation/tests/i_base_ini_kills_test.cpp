// Settings saves killed part-way: the store reads the old settings or the new, and the next
// save leaves no temporary behind.
#include <gtest/gtest.h>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"

namespace fs = std::filesystem;

namespace {

// A store of many keys, large enough that its save takes a while to write.
std::string settingsText(const std::string& value) {
    std::string text;
    for (int section = 0; section < 8; ++section) {
        text += "[section " + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 25; ++key) text += "key" + std::to_string(key) + "=" + value + "\r\n";
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> iniReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files)
        readings.push_back(fs::exists(file) ? TQVini(file.string(), true).asText() : "no file");
    return readings;
}

}  // namespace

TEST_F(FoundationTest, KilledSettingsSavesLeaveTheOldSettingsOrTheNew) {
    startOs();
    const fs::path file = root / "saves" / "settings.ini";
    fs::create_directories(file.parent_path());
    TkillSweep sweep;
    sweep.writer = "settings (TQVini)";
    sweep.target = file;
    sweep.putOld = [&] { writeFileBytes(file, settingsText(std::string(60, 'o'))); };
    sweep.save = [&] {
        TQVini ini(file.string());
        ini.autoUpdate = false;
        for (int section = 0; section < 8; ++section)
            for (int key = 0; key < 25; ++key)
                ini.writestring("section " + std::to_string(section), "key" + std::to_string(key), std::string(60, 'n'));
        return ini.save();
    };
    const TkillFigures figures = runKillSweep(sweep, iniReadings);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}
