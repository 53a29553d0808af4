// The pickers' choices: one name taken without a dialog, none reported or left with OK
// disabled, a click choosing, and an unreachable server reported.
#include "data_ui/p_pickState.h"

#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "database/i_sql_man.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"

namespace {

// Fixture for the pickers' decisions without a window: the tests pass in name lists, or read them
// from small SQLite files, and check the step that comes back. The step says whether a name was
// chosen outright, a dialog is needed or the pick failed, and a recorder catches the reports made
// on the way.
class PickStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Runs the sqlite3 program to make a real database file and returns its path. EXPECT_TRUE is
    // used because ASSERT_TRUE cannot stand in a function that returns a value.
    std::string sqlite(const std::string& name, const std::string& statements) const {
        const std::string path = (root / name).string();
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", path, statements}, output)) << output;
        return path;
    }
    static TStringList listOf(std::initializer_list<const char*> names) {
        TStringList l;
        for (const char* n : names) l.add(n);
        return l;
    }
};

// One name is taken at once and two call for a dialog, both without a report; an empty list fails
// and reports.
TEST_F(PickStateTest, DatabaseChoices) {
    TreportRecorder recorder;
    const TpickOutcome one = pickDatabaseFrom(listOf({"sales"}));
    EXPECT_EQ(one.step, TpickStep::chosen);
    EXPECT_EQ(one.chosen, "sales");
    EXPECT_EQ(pickDatabaseFrom(listOf({"sales", "stock"})).step, TpickStep::dialog);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(pickDatabaseFrom(TStringList()).step, TpickStep::failed);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "No databases found"}}));
}

TEST_F(PickStateTest, AServerNotConfiguredIsReported) {
    for (auto [mysql, message] : {std::pair{true, "MYSQL not found"}, {false, "MSSQL not found"}}) {
        // A new recorder for each pass, so the comparison below sees just that pass's message.
        TreportRecorder recorder;
        TStringList names;
        // A name left over from before must be gone after the failure, or a caller could offer it
        // as if the server had answered.
        names.add("stale");
        EXPECT_EQ(pickDatabase(mysql, names).step, TpickStep::failed);
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, message}}));
    }
}

TEST_F(PickStateTest, TableChoices) {
    TsqlCore one;
    one.setname(sqlite("one.db", "CREATE TABLE towns (name TEXT);"));
    ASSERT_EQ(one.tables().count(), 1);
    const TpickOutcome at = pickTableFrom(one.tables());
    EXPECT_EQ(at.step, TpickStep::chosen);
    EXPECT_EQ(at.chosen, "towns");

    TsqlCore two;
    two.setname(sqlite("two.db", "CREATE TABLE roads (x); CREATE TABLE bridges (y);"));
    EXPECT_EQ(pickTableFrom(two.tables()).step, TpickStep::dialog);
    EXPECT_EQ(two.tables().count(), 2);

    // Unlike an empty database list, an empty table list still opens the dialog; the user finds OK
    // disabled there.
    EXPECT_EQ(pickTableFrom(TStringList()).step, TpickStep::dialog);
    TpickChoice none{TStringList()};
    // Row 0 does not exist in an empty list, so the click must choose nothing.
    none.click(0);
    EXPECT_FALSE(none.okEnabled());

    TpickChoice choice{two.tables()};
    EXPECT_FALSE(choice.okEnabled());
    // Rows count from 0, so this picks the second table, and the choice is compared with the same
    // position in the source list.
    choice.click(1);
    EXPECT_TRUE(choice.okEnabled());
    EXPECT_EQ(choice.chosen(), two.tables()[1]);
}

}  // namespace
