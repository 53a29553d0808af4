// Undo copies: numbering, restore and retrieve, the list with ages, clearing and adoption,
// failures that leave the layer and the count as they were, and killed copies.
#include "project/p_backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_date.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "project_fixture.h"
#include "vector/i_Dra_layer.h"

namespace {

namespace fs = std::filesystem;

class BackUpTest : public ProjectTest {
protected:
    // A layer of n points, the last at (n, n).
    static void fill(TgobArray& g, int n) {
        g.clear();
        for (int i = 1; i <= n; ++i) g.addPoint(i, i);
    }
    // The copy's file time set to milliseconds ago.
    static void age(const std::string& file, int milliseconds) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::milliseconds(milliseconds));
    }
    TgobArray layer;
};

TEST_F(BackUpTest, CopiesRestoreAndRetrieve) {
    TbackUp backup;
    int sounds = 0;
    backup.onSound = [&](TObject*) { ++sounds; };
    for (int n = 1; n <= 3; ++n) {
        fill(layer, n);
        layer.getItem(0)->state = 3;  // a selected object is part of the copy too
        ASSERT_TRUE(backup.backUp(layer, n != 2));
    }
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(backup.count(), 3);
    EXPECT_EQ(backup.tempName(2), os->getTempDir() + "backup/2.dra");

    fill(layer, 7);
    ASSERT_TRUE(backup.restore(layer, 2));
    EXPECT_EQ(layer.getcount(), 3);
    EXPECT_EQ(backup.count(), 3);
    ASSERT_TRUE(backup.retrieve(layer, 0));
    EXPECT_EQ(layer.getcount(), 1);
    EXPECT_FALSE(backup.restore(layer, 3));
    EXPECT_FALSE(backup.retrieve(layer, 3));
    EXPECT_EQ(layer.getcount(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(os->FileExists(backup.tempName(i)));
}

TEST_F(BackUpTest, MissingOrDamagedCopyLeavesTheLayer) {
    TbackUp backup;
    fill(layer, 4);
    ASSERT_TRUE(backup.backUp(layer, false));
    ASSERT_TRUE(backup.backUp(layer, false));
    os->deletefile(backup.tempName(0));
    const std::string whole = readFileBytes(backup.tempName(1));
    writeFileBytes(backup.tempName(1), whole.substr(0, whole.size() - 7));

    fill(layer, 2);
    TreportRecorder recorder;  // the reader reports what it could not read
    EXPECT_FALSE(backup.restore(layer, 0));
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_FALSE(backup.retrieve(layer, 1));
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_EQ(recorder.reports.size(), 2u);
}

TEST_F(BackUpTest, ACopyOfAnEmptyLayerRestoresItEmpty) {
    TbackUp backup;
    ASSERT_TRUE(backup.backUp(layer, false));  // no objects, no columns: the file header alone
    fill(layer, 3);
    ASSERT_TRUE(backup.restore(layer, 0));
    EXPECT_EQ(layer.getcount(), 0);
}

TEST_F(BackUpTest, FailedCopyIsReportedAndNotCounted) {
    TbackUp backup;
    layer.addPoint(1e12, 1e12);  // beyond what a drawing file holds
    TreportRecorder recorder;
    EXPECT_FALSE(backup.backUp(layer, false));
    EXPECT_EQ(backup.count(), 0);
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back().text, "The undo copy could not be written: " + backup.tempName(0));
}

TEST_F(BackUpTest, ListNewestFirstWithAges) {
    TbackUp backup;
    fill(layer, 1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(backup.backUp(layer, false));
    age(backup.tempName(4), 30 * 1000);
    age(backup.tempName(3), 5 * 60 * 1000);
    age(backup.tempName(2), 25 * 60 * 1000);
    os->deletefile(backup.tempName(1));

    TStringList list;
    EXPECT_TRUE(backup.getList(list, 2));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(Tos::ListID(&list, 0), 4);
    EXPECT_EQ(Tos::ListID(&list, 1), 3);

    EXPECT_TRUE(backup.getList(list, 0));
    ASSERT_EQ(list.count(), 4);  // copy 1 is missing
    const int ids[] = {4, 3, 2, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Tos::ListID(&list, i), ids[i]);
    const auto time = [&](int copy) { return dateman->TimeStrDT(backup.dates[static_cast<std::size_t>(copy)], true); };
    // The file time and the clock each lose their fraction of a second.
    EXPECT_TRUE(list[0] == "30 seconds  " + time(4) || list[0] == "31 seconds  " + time(4)) << list[0];
    EXPECT_EQ(list[1], "5.0 minutes  " + time(3));
    EXPECT_EQ(list[2], "25 minutes  " + time(2));
    ASSERT_EQ(backup.dates.size(), 6u);
    EXPECT_EQ(backup.dates[1], 0);
}

TEST_F(BackUpTest, AgeTexts) {
    struct Case {
        double minutes;
        const char* text;
    } cases[] = {{0.5, "30 s"}, {0.999, "60 s"}, {1, "1.0 m"}, {5, "5.0 m"}, {9.94, "9.9 m"}, {10, "10 m"}, {25.4, "25 m"}};
    for (const Case& c : cases) EXPECT_EQ(backUpAge(c.minutes, "s", "m"), c.text) << c.minutes;
}

TEST_F(BackUpTest, ClearAdoptsFirstAndDeletesOnlyAfterStartUp) {
    {
        TbackUp earlier;
        fill(layer, 1);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(earlier.backUp(layer, false));
    }
    TbackUp backup;
    EXPECT_EQ(backup.count(), 0);
    backup.clear();  // adopts
    EXPECT_EQ(backup.count(), 4);
    backup.clear();  // start-up not finished: nothing deleted
    EXPECT_EQ(backup.count(), 4);
    EXPECT_TRUE(os->FileExists(backup.tempName(3)));
    backup.supressClear = false;
    backup.clear();
    EXPECT_EQ(backup.count(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(os->FileExists(backup.tempName(i)));
    TStringList list;
    EXPECT_FALSE(backup.getList(list, 0));
    EXPECT_EQ(list.count(), 0);
}

// What killed copies left ("N.dra_new") goes at the next start and before each copy; a copy
// that another instance is writing (its temporary locked) stays until it is no longer held.
TEST_F(BackUpTest, KilledCopiesAreSweptAtStartAndOnEachCopy) {
    const std::string folder = os->getTempDir() + "backup/";
    fs::create_directories(folder);
    for (const char* name : {"2.dra_new", "5.dra_new"}) writeFileBytes(folder + name, "cut short");
    const std::string running = folder + "7.dra_new";
    int held = claimTemporary(running);
    ASSERT_GE(held, 0);
    TbackUp backup;
    EXPECT_FALSE(fs::exists(folder + "2.dra_new"));
    EXPECT_FALSE(fs::exists(folder + "5.dra_new"));
    EXPECT_TRUE(fs::exists(running));

    writeFileBytes(folder + "3.dra_new", "cut short");  // a copy killed meanwhile
    fill(layer, 2);
    ASSERT_TRUE(backup.backUp(layer, false));
    EXPECT_FALSE(fs::exists(folder + "3.dra_new"));
    EXPECT_TRUE(fs::exists(running));
    ::close(held);  // the other instance ended
    ASSERT_TRUE(backup.backUp(layer, false));
    EXPECT_FALSE(fs::exists(running));
    EXPECT_EQ(backup.count(), 2);
}

// A new session's undo copies number from 0 again: a copy killed part-way leaves the copy
// before it whole, and the next copy leaves no temporary.
TEST_F(BackUpTest, KilledCopiesLeaveTheOldCopyOrTheNew) {
    const auto copyOf = [](int n, const std::string& word) {
        TgobArray g;
        for (int i = 0; i < n; ++i) g.getItem(g.addPoint(i, i))->setCaption(word + std::to_string(i));
        return TbackUp().backUp(g, false);
    };
    TkillSweep sweep;
    sweep.writer = "undo copies (TbackUp)";
    sweep.target = os->getTempDir() + "backup/0.dra";
    fs::create_directories(sweep.target.parent_path());
    sweep.putOld = [&] { EXPECT_TRUE(copyOf(1500, "old")); };
    sweep.save = [&] { return copyOf(3000, "new"); };
    const TkillFigures figures = runKillSweep(sweep, [](const std::vector<fs::path>& files) {
        std::vector<std::string> readings;
        for (const fs::path& file : files) {
            TreportRecorder quiet;
            TreadDra reader;
            TgobArray g;
            const bool whole = readDraWhole(reader, g, file.string()) && quiet.reports.empty();
            readings.push_back(whole && g.getcount() ? std::to_string(g.getcount()) + " " +
                                                           g.getItem(g.getcount() - 1)->caption()
                                                     : "unreadable");
        }
        return readings;
    });
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
