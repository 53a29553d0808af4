// The default style set written at shut-down, killed part-way: the next start finds the old
// set or the new one whole, and nothing left beside the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "prefs_fixture.h"
#include "settings_ui/p_prefDialog.h"
#include "style/i_styleset.h"

namespace fs = std::filesystem;

namespace {

using PrefKillsTest = PrefsTest;

// A set's styles as the next start reads them: their names in order.
std::vector<std::string> styleReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    TreportRecorder recorder;  // a damaged file may report
    for (const fs::path& file : files) {
        Tstylesetrec set(file.string());
        std::string reading = std::to_string(set.getcount()) + ":";
        for (int i = 0; i < set.getcount(); ++i) reading += set.getname(i) + ";";
        readings.push_back(reading);
    }
    return readings;
}

TEST_F(PrefKillsTest, AKilledShutDownLeavesTheOldDefaultStylesOrTheNew) {
    const std::string app = path("app/");
    fs::create_directories(app);
    TkillSweep sweep;
    sweep.writer = "default styles at shut-down (TprefDialog)";
    sweep.target = TprefDialog::stylesFile(app);
    sweep.putOld = [&] {
        writeFileBytes(sweep.target, "[styles]\r\npolygon style=1\r\n1.type=polygon\r\n1.name=Old\r\n");
    };
    sweep.save = [&] {
        TprefDialog d(*prefs, *store, app);
        for (int i = 0; i < 200; ++i) Tos::WriteS(&d.ssr().add(6)->a, "name", "New " + std::to_string(i));
        return d.shutDown();
    };
    const TkillFigures figures = runKillSweep(sweep, styleReadings);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
