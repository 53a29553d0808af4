// The table picker through real clicks: one table taken without a dialog, a click on a name
// enabling OK and choosing it, no tables leaving OK disabled; the database picker without a
// configured server reporting it.
#include "data_ui/p_pickers.h"

#include <gtest/gtest.h>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "database/i_sql_core.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

// Fixture for the picker dialogs themselves: tables come from real SQLite files, and clicks go to
// the list box on the screen. Because execute() holds the test until its dialog closes, a test
// that expects a dialog hands its steps to whenShown beforehand and checks the result afterwards.
class PickersTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    std::string sqlite(const std::string& name, const std::string& statements) const {
        const std::string path = (root / name).string();
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sqlite3", {"-batch", path, statements}, output)) << output;
        return path;
    }
    // Finds the table picker inside the dialog last added to dlgs. The result is null when no
    // dialog is open or when the last one holds some other page, so callers test it before use.
    static TpickTable* shownPicker() {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        return host ? dynamic_cast<TpickTable*>(host->fwin) : nullptr;
    }
};

// No answer is prepared with whenShown: with a single table execute() has to return by itself.
TEST_F(PickersTest, OneTableIsTakenAtOnce) {
    TsqlCore sc;
    sc.setname(sqlite("one.db", "CREATE TABLE towns (name TEXT);"));
    TpickTable picker(nullptr, sc);
    EXPECT_TRUE(picker.execute());
    EXPECT_EQ(picker.getTable(), "towns");
}

TEST_F(PickersTest, AClickChoosesATable) {
    TsqlCore sc;
    sc.setname(sqlite("two.db", "CREATE TABLE roads (x); CREATE TABLE bridges (y);"));
    ASSERT_EQ(sc.tables().count(), 2);
    TpickTable picker(nullptr, sc);
    // Set inside the callback and checked after execute(); without it the test could pass although
    // the checks in the callback had not run.
    bool shown = false;
    whenShown([&] {
        TpickTable* page = shownPicker();
        if (!page) return;
        shown = true;
        EXPECT_EQ(page->listBox->count(), 2);
        EXPECT_FALSE(page->dlg->okbut->enabled());
        // Takes the second row's place from the list as displayed; the small offsets put the click
        // just inside its top left corner.
        const plat::Rect r = plat::shownItemRect(*page->listBox, 1);
        plat::userClick(*page->listBox, r.left + 4, r.top + 2);
        EXPECT_TRUE(page->dlg->okbut->enabled());
        // Closes the dialog as accepted, which lets execute() return true.
        page->dlg->ok();
    });
    EXPECT_TRUE(picker.execute());
    EXPECT_TRUE(shown);
    EXPECT_EQ(picker.getTable(), sc.tables()[1]);
}

TEST_F(PickersTest, NoTablesKeepOkDisabled) {
    TsqlCore sc;
    sc.setname(sqlite("none.db", "PRAGMA user_version = 1;"));
    ASSERT_EQ(sc.tables().count(), 0);
    TpickTable picker(nullptr, sc);
    bool shown = false;
    whenShown([&] {
        TpickTable* page = shownPicker();
        if (!page) return;
        shown = true;
        EXPECT_EQ(page->listBox->count(), 0);
        EXPECT_FALSE(page->dlg->okbut->enabled());
        // With OK disabled the dialog is left by cancelling, so execute() returns false and the
        // table name stays empty.
        page->dlg->cancel();
    });
    EXPECT_FALSE(picker.execute());
    EXPECT_TRUE(shown);
    EXPECT_EQ(picker.getTable(), "");
}

// The fixture stores no server settings, so the picker must end with a report and an empty
// database name, without a dialog to answer.
TEST_F(PickersTest, NoServerIsReported) {
    TreportRecorder recorder;
    TpickDatabase picker(nullptr);
    picker.asMysql = true;
    EXPECT_FALSE(picker.execute());
    EXPECT_EQ(picker.fdatabase, "");
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::error, "MYSQL not found"}}));
}

}  // namespace
