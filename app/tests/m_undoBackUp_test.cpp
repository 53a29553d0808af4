// Undo copies and the view history: numbering and the limit, restores newest first, what a
// copy leaves out, the interval, failures, copies per instance, killed copies, and views.
#include "app/m_undoBackUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/i_date.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "vector/i_Dra_layer.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the undo tests. A TundoBackUp takes its folder from the temporary folder in force
// when it is constructed, so useSession must run before the object is made. SetUp does this for
// session 1, and a test that wants a second folder calls useSession again first.
class UndoBackUpTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        useSession(1);
    }
    // The instance's own temporary folder, as the session sets it.
    void useSession(int n) { os->ftempfiledir = (root / ("session " + std::to_string(n))).string() + "/"; }
    // Points (1, 1) to (n, n).
    static void fill(TgobArray& g, int n) {
        // Clearing first makes fill replace the content, so the object count alone tells which
        // copy came back: fill 4 and then fill 9 leaves 9 points, not 13.
        g.clear();
        for (int i = 1; i <= n; ++i) g.addPoint(i, i);
    }
    // Lets the clock pass the newest copy's millisecond, so that the next copy is due.
    static void nextInstant() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
    // Returns a set because a directory is listed in no fixed order. The iterator throws when the
    // folder is missing, so call this only after a TundoBackUp has made it.
    static std::set<std::string> filesIn(const std::string& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    // A fixture member, so it outlives the TundoBackUp objects local to the tests, which point to
    // it through g.
    TgobArray layer;
};

TEST_F(UndoBackUpTest, AHundredAndOneEditsKeepTheNewestHundredAndUndoRestoresThemNewestFirst) {
    TundoBackUp undo;
    EXPECT_EQ(undo.dir, os->getTempDir() + "backup/");
    EXPECT_TRUE(fs::is_directory(undo.dir));
    EXPECT_EQ(undo.undoLimit, 100);
    EXPECT_EQ(undo.interval, 0);
    undo.g = &layer;
    int redraws = 0;
    undo.onRedrawLiveLayer = [&](TObject* sender) {
        EXPECT_EQ(sender, &undo);
        ++redraws;
    };
    for (int edit = 1; edit <= 101; ++edit) {
        // The copy made at edit n holds n points, which ties each copy number to a count that the
        // undo loop can check.
        fill(layer, edit);
        nextInstant();
        undo.doMakeBackup(&layer);
        // The count is also the number of the newest copy and goes on rising past the limit: after
        // the last edit it is 101, not 100.
        ASSERT_EQ(undo.cnt, edit);
    }
    // With a limit of 100, copy 101 pushes out copy 1 (101 - 100), so 2.g to 101.g remain.
    std::set<std::string> expected;
    for (int n = 2; n <= 101; ++n) expected.insert(std::to_string(n) + ".g");
    EXPECT_EQ(filesIn(undo.dir), expected);

    // An edit after the last copy gives the first undo something to take back: 102 points become
    // 101.
    layer.addPoint(500, 500);
    // From 101 down to 2 makes 100 restores. Item n - 1 is the last point of copy n, at (n, n). A
    // restored copy is used up: its file goes and the count drops by one.
    for (int n = 101; n >= 2; --n) {
        ASSERT_TRUE(undo.retreive()) << n;
        ASSERT_EQ(layer.getcount(), n);
        EXPECT_EQ(layer.getItem(n - 1)->x1, n);
        EXPECT_FALSE(os->FileExists(undo.copyName(n)));
        EXPECT_EQ(undo.cnt, n - 1);
    }
    EXPECT_EQ(redraws, 100);
    EXPECT_FALSE(undo.retreive());  // copy 1 was pushed out
    // The failed undo still takes its number off the count, from 1 to 0, while the layer keeps the
    // 2 points of copy 2 and no redraw is asked for.
    EXPECT_EQ(undo.cnt, 0);
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_EQ(redraws, 100);
    EXPECT_TRUE(filesIn(undo.dir).empty());
}

TEST_F(UndoBackUpTest, UndoWithoutCopiesAnswersFalse) {
    TundoBackUp undo;
    bool redrawn = false;
    undo.onRedrawLiveLayer = [&](TObject*) { redrawn = true; };
    EXPECT_FALSE(undo.retreive());  // no layer yet
    undo.g = &layer;
    // Three points show that a refused undo leaves the layer as it is instead of clearing it.
    fill(layer, 3);
    EXPECT_FALSE(undo.retreive());
    EXPECT_EQ(undo.cnt, 0);
    EXPECT_EQ(layer.getcount(), 3);
    EXPECT_FALSE(redrawn);
    undo.doMakeBackup(nullptr);  // a sender that is no layer makes no copy
    EXPECT_EQ(undo.cnt, 0);
}

TEST_F(UndoBackUpTest, ACopyHoldsOnlyObjectsInTheNormalState) {
    // Normal, selected, normal, being moved, cut to the clipboard.
    const int states[] = {0, 3, 0, 1, -1};
    fill(layer, 5);
    // Points 1 and 3 get state 0, so those two are expected back, in their old order.
    for (int i = 0; i < 5; ++i) layer.getItem(i)->state = states[i];
    TundoBackUp undo;
    undo.g = &layer;
    undo.doMakeBackup(&layer);
    // Eight points replace the five, so a count of 2 afterwards can come only from the copy.
    fill(layer, 8);
    ASSERT_TRUE(undo.retreive());
    ASSERT_EQ(layer.getcount(), 2);
    EXPECT_EQ(layer.getItem(0)->x1, 1);
    EXPECT_EQ(layer.getItem(1)->x1, 3);
}

TEST_F(UndoBackUpTest, UndoGivesBackEverythingTheObjectsCarried) {
    const std::string note = (root / "note.txt").string();
    writeFileBytes(note, "attached");
    layer.addColumn("name", "", 1);
    Tgob& point = *layer.getItem(layer.addPoint(100.5, 200.25));
    point.setCaption("Straße Ω");
    point.setId("seven");
    // The comma here and the non-ASCII letters in the caption check that neither separators nor
    // encoding damage the text on its way through the file.
    point.setcol(0, "a, b");
    point.styleNumber = 20017;
    layer.FindOrAddFile(0, note, false);
    layer.add(6, TpolyXyValues{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}});
    TundoBackUp undo;
    undo.g = &layer;
    undo.doMakeBackup(&layer);
    // Deleting the point moves the polygon to index 0, where its coordinates are cleared. Neither
    // object can now pass the checks below without the copy.
    layer.Delete(0);
    layer.getItem(0)->xy.clear();
    ASSERT_TRUE(undo.retreive());
    ASSERT_EQ(layer.getcount(), 2);
    const Tgob& back = *layer.getItem(0);
    // Restored objects must point to the live layer that holds them now.
    EXPECT_EQ(back.g, &layer);
    EXPECT_EQ(back.x1, 100.5);
    EXPECT_EQ(back.caption(), "Straße Ω");
    EXPECT_EQ(back.id(), "seven");
    EXPECT_EQ(back.getcol(0), "a, b");
    EXPECT_EQ(back.styleNumber, 20017);
    ASSERT_NE(back.attachments(), nullptr);
    // The attachment is compared by content, not by path, so the restored file may lie elsewhere.
    EXPECT_EQ(readFileBytes((*back.attachments())[0]), "attached");
    EXPECT_EQ(layer.getColumns().getName(0), "name");
    ASSERT_EQ(layer.getItem(1)->xy.size(), 1u);
    EXPECT_EQ(layer.getItem(1)->xy[0].size(), 5u);
}

// An empty copy is still a copy: undo answers true and empties the layer, whereas having no copies
// answers false and leaves it alone.
TEST_F(UndoBackUpTest, ACopyOfAnEmptyLayerEmptiesIt) {
    TundoBackUp undo;
    undo.g = &layer;
    undo.doMakeBackup(&layer);
    fill(layer, 1);
    EXPECT_TRUE(undo.retreive());
    EXPECT_EQ(layer.getcount(), 0);
}

TEST_F(UndoBackUpTest, CopiesWithinTheIntervalAreSkippedUnlessTheClockWentBack) {
    // The member g stays unset in this test: the copy is made from the layer passed as sender.
    TundoBackUp undo;
    fill(layer, 1);
    undo.interval = 1;
    undo.doMakeBackup(&layer);  // the first copy is always made
    undo.doMakeBackup(&layer);
    EXPECT_EQ(undo.cnt, 1);
    // Times are in days and the interval in minutes: 2.0 / 1440 of a day is two minutes, more than
    // the interval of 1, so a copy is due again.
    undo.dt = dateman->LocalTime() - 2.0 / 1440;  // two minutes ago
    undo.doMakeBackup(&layer);
    EXPECT_EQ(undo.cnt, 2);
    undo.interval = 0;
    // The newest copy now seems to lie an hour ahead. Were negative elapsed time taken as "not yet
    // due", no copy would be made until the clock caught up.
    undo.dt = dateman->LocalTime() + 1.0 / 24;  // the clock was set back an hour since
    undo.doMakeBackup(&layer);
    EXPECT_EQ(undo.cnt, 3);
    EXPECT_EQ(filesIn(undo.dir), (std::set<std::string>{"1.g", "2.g", "3.g"}));
}

TEST_F(UndoBackUpTest, ACopyThatCannotBeWrittenIsReportedAndNotCounted) {
    TundoBackUp undo;
    undo.g = &layer;
    fill(layer, 2);
    undo.doMakeBackup(&layer);
    nextInstant();
    layer.addPoint(1e12, 1e12);  // beyond what a drawing file holds
    {
        TreportRecorder recorder;
        undo.doMakeBackup(&layer);
        // Must be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(recorder.reports.empty());
        EXPECT_EQ(recorder.reports.back().text, "The undo copy could not be written: " + undo.copyName(2));
    }
    // The failed copy 2 leaves neither a number nor a file, so the next undo goes straight to copy
    // 1 and its two points.
    EXPECT_EQ(undo.cnt, 1);
    EXPECT_EQ(filesIn(undo.dir), std::set<std::string>{"1.g"});
    EXPECT_TRUE(undo.retreive());
    EXPECT_EQ(layer.getcount(), 2);
}

TEST_F(UndoBackUpTest, ADamagedCopyRestoresNothingAndIsReported) {
    TundoBackUp undo;
    undo.g = &layer;
    int redraws = 0;
    undo.onRedrawLiveLayer = [&](TObject*) { ++redraws; };
    fill(layer, 2);
    undo.doMakeBackup(&layer);
    nextInstant();
    fill(layer, 4);
    undo.doMakeBackup(&layer);
    const std::string whole = readFileBytes(undo.copyName(2));
    // The beginning of the file stays intact and the damage shows only at the end, so reading
    // straight into the live layer would already have changed it.
    writeFileBytes(undo.copyName(2), whole.substr(0, whole.size() - 7));  // cut short

    // Nine points match neither copy 1 (2 points) nor copy 2 (4 points), so an unwanted restore
    // would show.
    fill(layer, 9);
    {
        TreportRecorder recorder;
        EXPECT_FALSE(undo.retreive());
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find(undo.copyName(2)), std::string::npos) << recorder.reports[0].text;
    }
    EXPECT_EQ(layer.getcount(), 9);
    EXPECT_EQ(redraws, 0);
    // The damaged copy is used up as well: the count falls from 2 to 1 and the file is deleted.
    // Otherwise every further undo would fail on it and copy 1 could not be reached.
    EXPECT_EQ(undo.cnt, 1);
    EXPECT_FALSE(os->FileExists(undo.copyName(2)));
    EXPECT_TRUE(undo.retreive());
    EXPECT_EQ(layer.getcount(), 2);
    EXPECT_EQ(redraws, 1);
}

TEST_F(UndoBackUpTest, EachInstanceKeepsItsOwnCopies) {
    TundoBackUp first;
    TgobArray firstLayer;
    first.g = &firstLayer;
    fill(firstLayer, 3);
    first.doMakeBackup(&firstLayer);

    // Must come before the second object is constructed. The first keeps the folder it took under
    // session 1.
    useSession(2);
    TundoBackUp second;
    EXPECT_NE(second.dir, first.dir);
    second.g = &layer;
    fill(layer, 7);
    // The first instance already has a 1.g, yet the second finds nothing to undo.
    EXPECT_FALSE(second.retreive());
    second.doMakeBackup(&layer);  // its copy 1 beside the other's copy 1

    fill(firstLayer, 1);
    ASSERT_TRUE(first.retreive());
    EXPECT_EQ(firstLayer.getcount(), 3);
    fill(layer, 1);
    ASSERT_TRUE(second.retreive());
    EXPECT_EQ(layer.getcount(), 7);
}

// What a copy reads as: its points, or that it restores nothing.
std::vector<std::string> copyReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    TreportRecorder recorder;  // a damaged copy is reported
    for (const fs::path& file : files) {
        TgobArray g;
        TreadDra reader;
        // A good file gives only its points, for example "1.000000,1.000000;" for (1, 1). A failed
        // one gives "restores nothing", followed by any points it wrongly left in the array.
        std::string reading = readDraWhole(reader, g, file.string()) ? "" : "restores nothing";
        for (int i = 0; i < g.getcount(); ++i)
            reading += std::to_string(g.getItem(i)->x1) + "," + std::to_string(g.getItem(i)->y1) + ";";
        readings.push_back(reading);
    }
    return readings;
}

TEST_F(UndoBackUpTest, AKilledCopyLeavesTheOldCopyOrTheNew) {
    const std::string dir = TundoBackUp().dir;
    TgobArray old, changed;
    fill(old, 200);
    // These x values run from 0 downwards while the old copy's start at 1, so the two readings
    // cannot be confused.
    for (int i = 0; i < 1000; ++i) changed.addPoint(-i, i);
    TkillSweep sweep;
    sweep.writer = "undo copies (TundoBackUp)";
    // A new TundoBackUp starts numbering at 1, so the old and the new copy are written to the same
    // file.
    sweep.target = dir + "1.g";
    // A copy 1 left by an earlier run, which a new run's first copy overwrites.
    sweep.putOld = [&] {
        TundoBackUp earlier;
        earlier.doMakeBackup(&old);
    };
    sweep.save = [&] {
        TundoBackUp undo;
        undo.doMakeBackup(&changed);
        // The count rises only when the copy was written, so it tells whether the save succeeded.
        return undo.cnt == 1;
    };
    const TkillFigures figures = runKillSweep(sweep, copyReadings);
    // Without a single try, the zeros expected below would prove nothing.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

TEST_F(UndoBackUpTest, TwoPreviousViewsAfterThreePansReturnToBeforeTheSecondPan) {
    TundoBackUp undo;
    Tview view;
    view.centrex = 1000, view.centrey = 2000, view.rotation = 15;
    view.setscale(25000);
    struct Seen {
        double x, y, rotation, scale, mp;
    };
    std::vector<Seen> before;
    for (int pan = 0; pan < 3; ++pan) {
        // Noted and added before the move, so before[i] is the view as it stood ahead of pan i.
        before.push_back({view.centrex, view.centrey, view.rotation, view.scale(), view.mp()});
        undo.addView(view);
        view.centrex += 300, view.centrey -= 100, view.rotation += 10;
        view.setscale(view.scale() * 2);
    }
    EXPECT_EQ(undo.viewCnt(), 3);
    ASSERT_TRUE(undo.restoreView(view));
    ASSERT_TRUE(undo.restoreView(view));
    // Two of the three views are used up and the view stands at before[1]: centre (1300, 1900),
    // rotation 25.
    EXPECT_EQ(undo.viewCnt(), 1);
    EXPECT_EQ(view.centrex, before[1].x);
    EXPECT_EQ(view.centrey, before[1].y);
    EXPECT_EQ(view.rotation, before[1].rotation);
    EXPECT_EQ(view.scale(), before[1].scale);
    EXPECT_DOUBLE_EQ(view.mp(), before[1].mp);  // through the scale setter

    undo.clearViews();
    EXPECT_EQ(undo.viewCnt(), 0);
    int scaleChanges = 0;
    // Connected only now, so the scale changes made by the two good restores are not counted.
    view.onScale = [&](TObject*) { ++scaleChanges; };
    EXPECT_FALSE(undo.restoreView(view));
    EXPECT_EQ(view.centrex, before[1].x);
    EXPECT_EQ(scaleChanges, 0);
}

}  // namespace
