// The data link's delayed write on the interface thread's loop: edits of one column within
// the pause are written once, the last value, 2000 ms after the last edit.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/application.h"
#include "project/p_dataLink.h"
#include "project/tests/data_link_fixture.h"

// A suite name of its own beside the widget-free data-link suite.
class DataLinkCommitTest : public DataLinkTest {};

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void runLoopUntil(Clock::time_point start, long long ms) {
    while (msSince(start) < ms) plat::Application::processEvents(5);
}

// Every name the trigger logged, one write a line.
std::string loggedWrites(const std::string& file) {
    TliteDB db;
    db.setfile(file);
    std::string names;
    sqlite3_stmt* stmt = db.start("SELECT name FROM log ORDER BY ROWID");
    while (db.getnext(stmt)) names += db.getstr(stmt, 0) + ";";
    db.finish(stmt);
    db.setfile("");
    return names;
}

}  // namespace

TEST_F(DataLinkCommitTest, ThreeEditsWithinThePauseAreWrittenOnceTwoSecondsAfterTheLast) {
    const std::string file = path("places.db");
    ASSERT_TRUE(places::writeSqlite(file, {"CREATE TABLE log (name TEXT)",
                                           "CREATE TRIGGER logged AFTER UPDATE OF name ON places "
                                           "BEGIN INSERT INTO log VALUES (new.name); END"}));
    TgobArray layer;
    addPoints(layer, {"B2"});
    TdataLink link(&layer);
    link.setdef("file=" + file + ",table=places,ext field=code,int field=caption");
    ASSERT_TRUE(link.getRow(layer.getItem(0)));
    long long writtenAt = -1;
    const Clock::time_point start = Clock::now();
    const std::function<void()> commit = link.timer.onTimer;
    link.timer.onTimer = [&] {
        writtenAt = msSince(start);
        commit();
    };
    for (const auto& [at, value] : {std::pair{0, "B"}, std::pair{300, "Bu"}, std::pair{600, "Budleigh"}}) {
        runLoopUntil(start, at);
        ASSERT_TRUE(link.setValue(places::nameCol, value));
    }
    runLoopUntil(start, 2400);
    EXPECT_EQ(loggedWrites(file), "");
    EXPECT_EQ(link.pendingValue, "Budleigh");
    runLoopUntil(start, 3100);
    EXPECT_EQ(loggedWrites(file), "Budleigh;");
    EXPECT_GE(writtenAt, 2600);
    EXPECT_EQ(link.pendingCol, -1);
    EXPECT_FALSE(link.timer.active());
}
