// Project saves killed part-way through: the project file and its back-ups read as the old
// project or the new one, whole, and the next save leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/testing/project_readings.h"
#include "project_fixture.h"
#include "vector/i_Dra_gob.h"

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 300;

// A project of its own with its map and page.
struct TprojectScope {
    TprojectScope() : map(&own), root(&own) {
        root.widthmm = 297;
        root.heightmm = 210;
        own.loadFromFile(&root, "");
    }
    Tproject own;
    Tmap map;
    TpageItem root;
};

// Saves a project whose metadata, markers and live objects carry the word.
bool saveWith(const std::string& file, const std::string& word) {
    TreportRecorder quiet;
    TprojectScope scope;
    scope.own.metadata.add("word=" + word);
    Tlivelayer& live = *scope.map.liveLayer;
    for (int i = 0; i < kObjects; ++i) {
        const double x = 1000 + i * 3 + word.size(), y = 2000 + (i % 50) * 7;
        live.getItem(live.add(2, Txyvalues{{x, y}, {x + 2, y + 1}, {x + 4, y}}))->setCaption(word + std::to_string(i));
    }
    for (int i = 0; i < 20; ++i) live.markers->add(i * 10.0, word.size() * 1.0, 5000);
    return scope.own.saveToFile(file);
}

// What each file reads as: its word, live objects and markers, or "unreadable".
std::vector<std::string> projectReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        TreportRecorder quiet;
        TprojectScope scope;
        if (!scope.own.loadFromFile(&scope.root, file.string()) || !quiet.reports.empty()) {
            readings.push_back("unreadable");
            continue;
        }
        const Tlivelayer& live = *scope.map.liveLayer;
        std::string last = live.getcount() ? live.getItem(live.getcount() - 1)->caption() : "";
        readings.push_back(Tos::ReadS(&scope.own.metadata, "word", "") + " " + std::to_string(live.getcount()) + " " +
                           last + " " + std::to_string(live.markers->getcount()));
    }
    return readings;
}

class ProjectFileKillsTest : public ProjectLogTest {};

}  // namespace

// Each save backs the old file up first: the back-ups the kills left are whole copies of
// the old project or the new one, and no temporary stays among them.
TEST_F(ProjectFileKillsTest, KilledProjectSavesLeaveTheOldFileOrTheNew) {
    const fs::path folder = root / "project", target = folder / "harbour.geo";
    fs::create_directories(folder);
    TkillSweep sweep;
    sweep.writer = "project (Tproject::saveToFile)";
    sweep.target = target;
    sweep.putOld = [target] { EXPECT_TRUE(saveWith(target.string(), "old")); };
    sweep.save = [target] { return saveWith(target.string(), "a new word"); };
    sweep.delayKills = 6;
    sweep.sizeKills = 5;
    const TkillFigures figures = runKillSweep(sweep, projectReadings);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);

    std::vector<fs::path> copies = {folder.string() + ".states/old.geo", folder.string() + ".states/new.geo"};
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(Tproject::backUpFolder())) {
        if (entry.path().extension() == ".geo") copies.push_back(entry.path());
        else ++temporaries;
    }
    const std::vector<std::string> readings = configParserReadings(copies);
    ASSERT_EQ(readings.size(), copies.size());
    int cut = 0;
    for (std::size_t i = 2; i < copies.size(); ++i)
        if (readings[i] != readings[0] && readings[i] != readings[1]) {
            ++cut;
            ADD_FAILURE() << copies[i].filename() << " reads as " << readings[i];
        }
    std::cout << "project back-ups (Tproject::makeBackUp): copies " << copies.size() - 2 << ", cut " << cut
              << ", temporaries left " << temporaries << std::endl;
    EXPECT_GT(copies.size(), 2u);
    EXPECT_EQ(temporaries, 0);
}
