// The utilities manager: routing by code, the live layer's actions over a site of the test,
// and the groups' commands that need no dialog (data templates, style sets, surfaces).
#include <gtest/gtest.h>

#include <deque>

#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "raster/p_3d_files.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_3dShading.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

// Drives the utilities manager through its commands by code and checks what each leaves behind,
// with no dialog shown. The site class holds a live layer, counters and an action log; the fixture
// hands it, a settings file and a set of desk callbacks to the manager. A command takes its file
// names from the front of the answers queue, and its effects are read from the recorded pages,
// choices, edited files and done signals, or from the site. The recent store, the live and
// selection flags, the 3D action object and the dialog registry lie outside the manager, so tests
// set or release them explicitly.
class TtestUtilitySite : public TutilitySite {
public:
    int liveCount() override { return live.getcount(); }
    int liveSelected() override { return selected; }
    void backUpLive() override { ++backUps; }
    void deleteSelected() override { actions.push_back("delete selected"); }
    void clearLive() override { live.clearObjects(); actions.push_back("clear"); }
    // Really reads the drawing into the layer, so the extent asked for afterwards comes from the
    // file's own objects.
    void loadLive(const std::string& file) override { readDra(live, file); }
    // Writes no file; the prefix in the log is what tells a save of the selection from a save of
    // the whole layer.
    void saveLive(const std::string& file, bool selectedOnly) override {
        actions.push_back((selectedOnly ? "save selection " : "save ") + file);
    }
    // Returns false for an empty layer and leaves the four outputs as they were, so a caller may
    // use them only after true. The bounds are recomputed first, because they are stored in the
    // layer and may be older than its objects.
    bool liveExtent(double& x1, double& y1, double& x2, double& y2) override {
        if (live.getcount() == 0) return false;
        live.updateBounds();
        x1 = live.x1, y1 = live.y1, x2 = live.x2, y2 = live.y2;
        return true;
    }
    void zoomToBox(double x1, double y1, double x2, double y2) override { zoom = {x1, y1, x2, y2}; }
    bool blueDots() override { return dots; }
    void setBlueDots(bool on) override { dots = on; }
    // The list stays the site's own; the manager gets a pointer into it, and tests read the same
    // list to see what was written.
    TStringList* projectPreferences() override { return &prefs; }
    void writeProgramPreference(const std::string& key, const std::string& value) override {
        Tos::WriteS(&program, key, value);
    }
    void redrawLive() override { ++liveRedraws; }
    void redraw() override { ++redraws; }
    Tstylesetrec* mapStyles() override { return nullptr; }

    // Inside the fixture the site itself is also called live, so this layer is live.live there.
    TgobArray live;
    int selected = 0, backUps = 0, liveRedraws = 0, redraws = 0;
    // Starts switched on, so the first toggle must give false and the text "no".
    bool dots = true;
    std::vector<double> zoom;
    std::vector<std::string> actions;
    TStringList prefs, program;
};

class UtilityManTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        recent = new Trecent();
        ini = std::make_unique<TQVini>(path("settings.ini"));
        // A plain pointer: the fixture keeps ownership, and the settings object must exist before
        // the manager is given it.
        man.ini = ini.get();
        man.site = &live;
        // Each request is recorded before the queue is looked at, so a cancelled choice counts in
        // choices too. An empty queue acts as the user's cancel; otherwise names go out first in,
        // first out, and a command that asks twice takes the first answer for its first question.
        man.desk.chooseFile = [this](const TfileChoice& c, std::string& fname) {
            choices.push_back(c);
            if (answers.empty()) return false;
            fname = answers.front();
            answers.pop_front();
            return true;
        };
        // Codes outside this list have no page, so a test of another page code has to replace this
        // callback first.
        man.desk.hasPage = [](int code) { return code == 1012 || code == 2001 || code == 4002 || code == 4003; };
        man.desk.openPage = [this](int code, const std::string& fname) { pages.push_back({code, fname}); };
        man.desk.editStyleSet = [this](const std::string& file) { edited.push_back(file); };
        man.desk.showDone = [this] { ++dones; };
    }
    void TearDown() override {
        delete recent;
        recent = nullptr;
        VecActTest::TearDown();
    }
    // A drawing of one polygon with columns.
    std::string drawingWithColumns(const std::string& name, const std::vector<std::string>& columns) {
        TgobArray g;
        add(g, 6, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
        for (const std::string& c : columns) g.addColumn(c, "v-" + c, 1);
        return drawing(name, g);
    }

    TutilityMan man;
    TtestUtilitySite live;
    std::unique_ptr<TQVini> ini;
    std::deque<std::string> answers;
    std::vector<TfileChoice> choices;
    std::vector<std::pair<int, std::string>> pages;
    std::vector<std::string> edited;
    int dones = 0;
};

TEST_F(UtilityManTest, CodesRouteByRangeToTheirPagesAndRecentEntriesRunTheirParents) {
    // Six clicks follow, of which two open a page: this one by its own code, and the existing
    // roads.dra by the code of its parent.
    man.doClick({"Clip to polygons", 1012}, 9998);
    man.doClick({"Edit database", 2001, "(dra)"}, 9999);  // no file chosen: nothing
    const std::string dra = file("roads.dra", "x");
    man.doClick({"R&oads", 0, ""}, 2001);                 // a caption that is no file: chosen instead
    // The item's code is 0, so the parent's 2001 decides what is run, and the caption serves as
    // the file name.
    man.doClick({dra, 0, ""}, 2001);
    man.doClick({"Vector utilities", 9998}, 0);
    man.doClick({"-", -1}, 2001);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (std::pair<int, std::string>{1012, ""}));
    EXPECT_EQ(pages[1], (std::pair<int, std::string>{2001, dra}));
    // The cancelled choices above left no entry; the one file that was opened did.
    EXPECT_EQ(recent->getGroup("data edit dra").count(), 1);
    const std::string styles = path("new.QVstyles");
    // The & of the menu caption has to be dropped before the text is used as a path, or the editor
    // would be given a name starting with it.
    man.doClick({"&" + styles, 0}, 3001);
    EXPECT_EQ(edited, std::vector<std::string>{styles});  // a style set that does not exist yet
    EXPECT_EQ(recent->getGroup("style edit").count(), 0);  // the store drops files that do not exist
}

// "Generate data table from a DRA" chooses the drawing first and opens the page on it; a
// cancelled choice opens nothing.
TEST_F(UtilityManTest, GeneratingADataTableChoosesTheDrawingFirst) {
    man.desk.hasPage = [](int code) { return code == 2003; };
    // The queue is empty here, so this first click is a cancelled choice.
    man.doClick({"Generate data table from a DRA", 2003}, 9999);
    answers.push_back(path("a.dra"));
    man.doClick({"Generate data table from a DRA", 2003}, 9999);
    // Both clicks asked for a file, the cancelled one included, so index 1 belongs to the click
    // that got an answer.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].group, "draa");
    EXPECT_EQ(choices[1].types, std::vector<int>{1});
    EXPECT_FALSE(choices[1].save);
    EXPECT_EQ(pages, (std::vector<std::pair<int, std::string>>{{2003, path("a.dra")}}));
}

TEST_F(UtilityManTest, SourceWordsSetTheLiveAndSelectionFlags) {
    std::vector<int> opened;
    registerVecDialog("TvecImportDlg", [&opened](int code, const std::string&) { opened.push_back(code); });
    // The three calls are ordered so that each has to change what the one before left: "select"
    // sets both flags, the empty word clears both, and "live" sets the first without the second.
    man.doVector(2, "select");
    EXPECT_TRUE(useLive);
    EXPECT_TRUE(useSelect);
    man.doVector(2, "");
    EXPECT_FALSE(useLive);
    EXPECT_FALSE(useSelect);
    man.doVector(2, "live");
    EXPECT_TRUE(useLive);
    EXPECT_FALSE(useSelect);
    EXPECT_EQ(opened, (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(man.opens(2));
    // The opener refers to the local list opened, so it must be withdrawn before the test ends.
    // Withdrawing it also makes opens(2) false, which shows that the answer follows the registry.
    registerVecDialog("TvecImportDlg", nullptr);
    EXPECT_FALSE(man.opens(2));
    EXPECT_TRUE(man.opens(201));   // file actions of the dispatcher
    EXPECT_FALSE(man.opens(81));   // its dialog has not come
    EXPECT_FALSE(man.opens(5001));
}

TEST_F(UtilityManTest, LiveActionsBackUpFirstAndRunOnTheLiveLayer) {
    man.LiveAction(1000, false);
    EXPECT_EQ(live.backUps, 0);  // nothing to back up
    EXPECT_EQ(live.actions, std::vector<std::string>{"clear"});
    TgobArray box;
    add(box, 6, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    answers = {drawing("box.dra", box)};
    man.LiveAction(1001, false);
    // The loaded box is 100 by 50, and each side moves out by 50: x from 0..100 to -50..150, y
    // from 0..50 to -50..100. The margin is the same on both axes; half of each side's own length
    // would have given -25..75 in y.
    EXPECT_EQ(live.zoom, (std::vector<double>{-50, -50, 150, 100}));
    EXPECT_EQ(choices.back().group, "vector");
    man.LiveAction(1000, true);
    // The layer was empty at the clear and at the load, so the delete is the first action with
    // something to back up. The site just logs the delete, and the box stays in the layer.
    EXPECT_EQ(live.backUps, 1);
    EXPECT_EQ(live.actions.back(), "delete selected");
    EXPECT_EQ(live.liveRedraws, 2);
    man.LiveAction(1002, false);
    EXPECT_FALSE(live.dots);
    // The switch is written twice, to the program's preferences and to the project's, and the two
    // must agree.
    EXPECT_EQ(Tos::ReadS(&live.program, "Highlight objects with blue dots", ""), "no");
    EXPECT_EQ(Tos::ReadS(&live.prefs, "Highlight objects with blue dots", ""), "no");
    // Three calls on an unset preference end on "yes", as switching to yes, no and yes does; an
    // even number would not tell a switch from no change.
    man.LiveAction(1003, false);
    man.LiveAction(1003, false);
    man.LiveAction(1003, false);
    EXPECT_EQ(Tos::ReadS(&live.prefs, "Make background pale", ""), "yes");
    EXPECT_EQ(live.redraws, 3);
    answers = {path("out.dra")};
    man.LiveAction(1005, true);
    EXPECT_EQ(live.actions.back(), "save selection " + path("out.dra"));
    std::vector<int> opened;
    registerVecDialog("TvecImportDlg", [&opened](int code, const std::string&) { opened.push_back(code); });
    man.doLiveClick(3);
    EXPECT_TRUE(useLive);
    EXPECT_EQ(opened, std::vector<int>{3});
    registerVecDialog("TvecImportDlg", nullptr);
}

TEST_F(UtilityManTest, ContourMergesWriteTheirChoiceBeforeThePage) {
    man.do3d(4002, "");
    EXPECT_EQ(ini->readString("3d extract", "as contours", ""), "no");
    // Both codes write the same key, so the first value has to be checked before this call
    // replaces it.
    man.do3d(4003, "");
    EXPECT_EQ(ini->readString("3d extract", "as contours", ""), "yes");
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(UtilityManTest, TheFirstThreeDUtilityMakesTheActionObjectOnce) {
    // The object outlives a single test, so one left by an earlier test is released before the
    // count starts.
    freeThreeDact();
    man.doLL(5999, "");
    EXPECT_FALSE(threeDactMade()) << "another group makes none";
    man.do3d(4002, "");
    ASSERT_TRUE(threeDactMade());
    T3dAct* first = &threeDact();
    man.do3d(4003, "");
    EXPECT_EQ(&threeDact(), first) << "made when missing only";
    freeThreeDact();
    EXPECT_FALSE(threeDactMade());
}

TEST_F(UtilityManTest, AGriddedSurfaceBecomesATerrainFileAndAFailureIsReported) {
    const std::string asc = file("hill.asc",
                                 "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n"
                                 "1 2 3\n4 5 6\n");
    // Two questions are answered in order: the grid to read, then the terrain file to write.
    answers = {asc, path("hill.ter")};
    man.do3d(4001, "");
    EXPECT_EQ(dones, 1);
    TTer ter;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cell = 0;
    ASSERT_TRUE(ter.getBounds(path("hill.ter"), x1, y1, x2, y2, cell));
    EXPECT_DOUBLE_EQ(cell, 10);
    // The tolerance is half a cell, 10 / 2 = 5, so both 1000 and 1005 pass.
    EXPECT_NEAR(x1, 1000, 5);  // the corner or the first cell's centre
    // Declared after the good conversion, so it collects the reports of the failing one.
    TreportRecorder reports;
    answers = {file("bad.asc", "not a grid"), path("bad.ter")};
    man.do3d(4001, "");
    EXPECT_EQ(dones, 1);  // no flash for a file not written
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].kind, TreportKind::error);
    EXPECT_FALSE(os->FileExists(path("bad.ter")));
}

TEST_F(UtilityManTest, ATemplateOfADrawingWithoutColumnsIsRefused) {
    TreportRecorder reports;
    answers = {drawingWithColumns("bare.dra", {})};
    man.doData(2004, "");
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0], (Treport{TreportKind::warning, "This DRA file does not contain data fields"}));
    // The refusal comes before a target is asked for: the drawing was the single choice.
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(UtilityManTest, ATemplateAppliedReplacesEveryColumnAndValue) {
    answers = {drawingWithColumns("source.dra", {"owner", "height"}), path("columns.txt")};
    man.doData(2004, "");
    ASSERT_TRUE(os->FileExists(path("columns.txt")));
    const std::string target = drawingWithColumns("target.dra", {"a", "b", "c"});
    // The answers go the other way round from the first command's roles: here the drawing to
    // change comes first and the template second.
    answers = {target, path("columns.txt")};
    man.doData(2005, "");
    TgobArray g;
    ASSERT_TRUE(readDra(g, target));
    ASSERT_NE(g.columns(), nullptr);
    ASSERT_EQ(g.columns()->count(), 2);
    EXPECT_EQ(g.columns()->getName(0), "owner");
    EXPECT_EQ(g.columns()->getName(1), "height");
    // The new columns start empty; the target's old values are not carried over by position.
    EXPECT_EQ(g.getItem(0)->getdata("owner"), "");
    // Each of the two commands asked twice, so index 3 is the second question of 2005, the one
    // answered with columns.txt.
    EXPECT_EQ(choices[3].caption, "Choose target file");
    EXPECT_FALSE(choices[3].save);
}

TEST_F(UtilityManTest, StyleCommandsReportAMissingFileAndACsvOfAnotherForm) {
    TreportRecorder reports;
    // The same code accepts a missing .QVstyles file as a new set to edit, but a missing drawing
    // has nothing to take styles from and is reported.
    man.doStyles(3001, path("missing.dra"));
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0], (Treport{TreportKind::error, "The file does not exist"}));
    EXPECT_TRUE(edited.empty());
    answers = {file("bad.csv", "\x01\x02 not, a style\ntable"), path("out.QVstyles")};
    man.doStyles(3002, "");
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[1], (Treport{TreportKind::error, "invalid format"}));
    EXPECT_TRUE(edited.empty());
}

TEST_F(UtilityManTest, AStyleSetExportedToCsvImportsBackAndOpensInTheEditor) {
    const std::string set = file("roads.QVstyles",
                                 "[styles]\r\n1.type=polygon\r\n1.name=Woods\r\n10001.type=line\r\n10001.name=Track\r\n");
    answers = {set, path("roads.csv")};
    man.doStyles(3003, "");
    ASSERT_TRUE(os->FileExists(path("roads.csv")));
    answers = {path("roads.csv"), path("back.QVstyles")};
    man.doStyles(3002, "");
    // The export opened nothing in the editor; the single entry comes from the import, and it is
    // the new set, not the CSV.
    EXPECT_EQ(edited, std::vector<std::string>{path("back.QVstyles")});
    TQVini back(path("back.QVstyles"), true);
    // The line style is checked because its number, 10001, must survive the trip through CSV for
    // its name to be found under this key.
    EXPECT_EQ(back.readString("styles", "10001.name", ""), "Track");
}

}  // namespace
