// Project loading and the File actions on a real project and map, the file pickers answered
// through the desktop dialog hook: captions, "last project", the recent groups, the zoom of
// a first and a further layer, the live layer's loads and saves, the File rows.
#include "app/m_fileActions.h"
#include "app/m_fileMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/m_mapView.h"
#include "controls/i_Edit.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_control.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "furniture/i_imagedata.h"
#include "layout/p_furniture.h"
#include "platform/testing/dialog_answers.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "vector/i_Dra_read.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/i_BitMan.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

namespace fs = std::filesystem;

// Where a project's own progress lands in the whole load: 0 to 100 is mapped onto 5 to 55. Halves
// round away from zero, so 9 gives 9.5 and then 10, while 4 gives 7.
int loadPercentOf(int projectPercent) { return static_cast<int>(std::lround(projectPercent * 0.5 + 5)); }

// Runs the File actions on a real project and map with settings, temporary folder and recent lists
// of the test's own. The window is replaced by host callbacks that note the caption and count
// closings. Several program-wide values are swapped in SetUp and put back in TearDown, so one test
// does not affect the next.
class FileActionsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        fs::create_directories(root / "tmpq");
        // The temporary folder is moved under the test's root, so temp.geo and exported images do
        // not meet those of a running program.
        os->setTempDir((root / "tmpq").string() + "/");
        oldPicker = UseWindowsFilePicker;
        // Sends the pickers to the desktop's dialog, which is the one that DialogAnswer can
        // answer.
        UseWindowsFilePicker = true;
        store = std::make_unique<TQVini>(file("settings.ini"));
        preferences = new Tpreferences(*store);
        recent = new Trecent();
        oldMaxScale = maxScale;
        // A fixed limit, so that the zoom tests can expect an exact scale for a large first layer.
        maxScale = 50000;
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        // No window is open in most tests, so the view is given its size in pixels here; zooming
        // to an extent needs it to work out a scale.
        map->view->box = plat::Rect{0, 0, 500, 400};
        actions = std::make_unique<TfileActions>(*project);
        // The callbacks are set before the first blank project is made, since making one already
        // reports a caption.
        actions->host.setCaption = [this](const std::string& text) { caption = text; };
        actions->host.closeWindow = [this] { ++closes; };
        actions->newBlankProject();
    }
    // Users go before what they use: the actions hold a reference to the project, the view is a
    // child of the form and shows the map, the map was built on the project, and the preferences
    // write to the store. The view is deleted by hand ahead of the form, which would otherwise
    // have to deal with it.
    void TearDown() override {
        actions.reset();
        delete view;
        form.reset();
        freeRenderMan();
        map.reset();
        project.reset();
        maxScale = oldMaxScale;
        delete recent;
        recent = nullptr;
        delete preferences;
        preferences = nullptr;
        store.reset();
        UseWindowsFilePicker = oldPicker;
        FoundationTest::TearDown();
    }
    std::string file(const std::string& name) const { return (root / name).string(); }
    std::string tempGeo() const { return os->tempdir() + "temp.geo"; }
    // A drawing of one square from (x, y), side wide; padded to bytes when given.
    std::string square(const std::string& name, double x, double y, double side, std::uint64_t bytes = 0) const {
        TgobArray g;
        g.add(6, {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}});
        const std::string f = file(name);
        EXPECT_TRUE(TwriteDra().write(g, f));
        if (bytes > 0) pad(f, bytes);
        return f;
    }
    // A record without content for the layer fills the file up to its size.
    static void pad(const std::string& f, std::uint64_t bytes) {
        const std::uint64_t size = fs::file_size(f);
        dra::Theader header;
        header.kind = dra::kind::noContent;
        header.size = static_cast<std::int32_t>(bytes - size);
        writeFileBytes(f, readFileBytes(f) + header.bytes());
        fs::resize_file(f, bytes);
    }
    // A named project of one layer, saved.
    std::string savedProject(const std::string& name) {
        map->addLayer("", square("p.dra", 0, 0, 100));
        const std::string f = file(name);
        EXPECT_TRUE(project->saveToFile(f));
        return f;
    }
    bool inRecent(const std::string& group, const std::string& f) const { return recent->getGroup(group).indexOf(f) >= 0; }
    // Reads the store directly. The default "(none)" keeps a value that was never written apart
    // from one written as empty, which is what an unnamed project leaves.
    std::string lastProject() const { return store->readString("preferences", "last project", "(none)"); }

    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TfileActions> actions;
    std::unique_ptr<TqvForm> form;
    TMapPanel2* view = nullptr;
    std::string caption;
    int closes = 0;
    bool oldPicker = false;
    double oldMaxScale = 0;
};

TEST_F(FileActionsTest, TempGeoOpensAsANewProjectAndSaveProjectAsksForAName) {
    ASSERT_TRUE(project->saveToFile(tempGeo()));
    // A name from an earlier session is put in first, so that the empty value expected below shows
    // that the load cleared it.
    preferences->write("last project", "/somewhere/else.geo");
    ASSERT_TRUE(actions->loadProject(tempGeo()));
    EXPECT_EQ(caption, "Quorvale -  New project");
    EXPECT_EQ(lastProject(), "");
    EXPECT_FALSE(inRecent("projects", tempGeo()));
    EXPECT_EQ(project->fname, "");

    const std::string named = file("named.geo");
    // The picker is asked because the project has no name after temp.geo; the answer then becomes
    // its name, its caption, the last project and a recent entry.
    DialogAnswer answer({named});
    EXPECT_TRUE(fileMenuClick(*actions, "Save project"));
    EXPECT_EQ(answer.asked, 1);
    EXPECT_TRUE(answer.request.save);
    EXPECT_TRUE(fs::exists(named));
    EXPECT_EQ(caption, "Quorvale -  " + named);
    EXPECT_EQ(lastProject(), named);
    EXPECT_TRUE(inRecent("projects", named));
}

// A blank project, at a load without a name or by "Clear", is the page view's new project.
TEST_F(FileActionsTest, BlankProjectsAreThePageViewsNewProject) {
    int made = 0;
    // The callback takes over the making of a blank project, so it has to load the empty project
    // into the page itself. The counter shows which routes go through it: a load with an empty
    // name and a clear, but not a load from a file.
    actions->host.newProject = [&] {
        ++made;
        project->loadFromFile(&actions->pageRoot(), "");
    };
    EXPECT_TRUE(actions->loadProject(""));
    EXPECT_EQ(made, 1);
    actions->newBlankProject();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(caption, "Quorvale -  New project");
    ASSERT_TRUE(actions->loadProject(savedProject("a.geo")));
    EXPECT_EQ(made, 2) << "a named project loads from its file";
}

TEST_F(FileActionsTest, ANamedProjectLoadsWithItsNameEverywhere) {
    actions->pageRoot().widthmm = 210;
    actions->pageRoot().heightmm = 297;
    const std::string f = savedProject("a.geo");
    map->clear();
    // The page is set to another size after saving, so the 210 by 297 found later can come from
    // the file alone.
    actions->pageRoot().widthmm = actions->pageRoot().heightmm = 100;
    ASSERT_TRUE(actions->loadProject(f));
    EXPECT_EQ(actions->pageRoot().widthmm, 210) << "the page view's page";
    EXPECT_EQ(actions->pageRoot().heightmm, 297);
    EXPECT_EQ(caption, "Quorvale -  " + f);
    EXPECT_EQ(lastProject(), f);
    EXPECT_TRUE(inRecent("projects", f));
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_EQ(map->view->tool, 1) << "a project without a tool gets the pan tool";
}

TEST_F(FileActionsTest, AProjectTemplateLoadsUnnamed) {
    const std::string f = savedProject("a.geo");
    const std::string ptp = file("plan.ptp");
    // The template is a plain copy of a project file. It is the ending of its name that makes it
    // load without a name, so a later save asks for one instead of writing over the template.
    fs::copy_file(f, ptp);
    ASSERT_TRUE(actions->loadProject(ptp));
    EXPECT_EQ(caption, "Quorvale -  New project from template: plan.ptp");
    EXPECT_EQ(project->fname, "");
}

// After a failed load the project must not keep the name of the file that was open before.
// Otherwise the next save would write a half-loaded or blank project over that file.
TEST_F(FileActionsTest, AFailedLoadIsShownAndNeverSavedOverTheFileThatWasOpen) {
    const std::string f = savedProject("a.geo");
    ASSERT_TRUE(actions->loadProject(f));
    const std::string before = readFileBytes(f);
    fs::remove(file("gone.geo"));
    {
        TreportRecorder recorder;
        EXPECT_FALSE(actions->loadProject(file("gone.geo")));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, "Load project error: \"" + file("gone.geo") + "\" (a2 yes)");
    }
    EXPECT_EQ(caption, "Quorvale -  New project");
    // The picker is cancelled. Being asked once shows that the name is gone, and the unchanged
    // bytes show that nothing was written to the old file.
    DialogAnswer cancel({});
    actions->saveProject();
    EXPECT_EQ(cancel.asked, 1) << "an unnamed project asks for a name";
    EXPECT_EQ(readFileBytes(f), before);
}

TEST_F(FileActionsTest, AFirstLayerOfTwentyMebibytesZoomsToItsExtentOneByteMoreToMaxScale) {
    struct Case {
        std::uint64_t bytes;
        bool limited;
    };
    // The limit is 20 x 1024 x 1024 = 20971520 bytes, and a file of exactly that size still counts
    // as small. One byte more and the scale is held at the greatest one set in SetUp.
    const Case cases[] = {{20971520, false}, {20971521, true}};
    for (const Case& c : cases) {
        // Each turn has to add a first layer, as the zoom depends on the map being empty. The
        // scale is reset to a value that neither result could be mistaken for.
        map->clear();
        map->view->setscale(1000);
        const std::string f = square("big" + std::to_string(c.bytes) + ".dra", 0, 0, 100000, c.bytes);
        ASSERT_EQ(fs::file_size(f), c.bytes);
        DialogAnswer answer({f});
        ASSERT_TRUE(fileMenuClick(*actions, "Add layer"));
        ASSERT_EQ(map->getcount(), 1);
        EXPECT_TRUE(answer.request.multiSelect);
        if (c.limited) EXPECT_DOUBLE_EQ(map->view->scale(), 50000) << c.bytes;
        else EXPECT_GT(map->view->scale(), 100000) << c.bytes;
        EXPECT_NEAR(map->view->centrex, 50000, 1) << c.bytes;
        EXPECT_NEAR(map->view->centrey, 50000, 1) << c.bytes;
        EXPECT_TRUE(inRecent("layers", f));
        EXPECT_TRUE(map->fchanged);
    }
}

TEST_F(FileActionsTest, AnUncalibratedImageIsRefusedFromThePickerButNotFromTheRecentList) {
    plat::Bitmap bm;
    bm.setSize(8, 8);
    const std::string image = file("plain.bmp");
    ASSERT_TRUE(sharedBitman().savetofile(bm, image));
    // Guards the set-up: a world file beside the image would calibrate it, and the refusal below
    // would not happen.
    ASSERT_FALSE(fs::exists(file("plain.bpw")));
    {
        TreportRecorder recorder;
        DialogAnswer answer({image});
        EXPECT_TRUE(fileMenuClick(*actions, "Add layer"));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::error, "Image not calibrated"}));
    }
    EXPECT_EQ(map->getcount(), 0);
    // The recent list takes another route that does not make this check, so the same file is
    // added.
    EXPECT_TRUE(fileRecentClick(*actions, "Add layer", image));
    EXPECT_EQ(map->getcount(), 1);
}

TEST_F(FileActionsTest, AFirstCalibratedImageGivesTheViewItsPixelSizeAndCentre) {
    plat::Bitmap bm;
    bm.setSize(40, 20);
    const std::string image = file("geo.bmp");
    // Saved with its centre at (1000, 2000) and 5 units a pixel, the three values that the view
    // should take over.
    ASSERT_TRUE(sharedBitman().savetofile(bm, image, 1000.0, 2000.0, 5.0, 0.0));
    map->view->neatScale = false;  // else the view rounds the image's pixel size to a neat scale
    DialogAnswer answer({image});
    EXPECT_TRUE(fileMenuClick(*actions, "Add layer"));
    ASSERT_EQ(map->getcount(), 1);
    EXPECT_NEAR(map->view->mp(), 5, 1e-9);
    EXPECT_NEAR(map->view->centrex, 1000, 1e-6);
    EXPECT_NEAR(map->view->centrey, 2000, 1e-6);
}

TEST_F(FileActionsTest, AFurtherLayerMovesTheViewOnlyWhenItLiesOutsideIt) {
    map->addLayer("", square("a.dra", 0, 0, 1000));
    // The view is first brought to this layer by the same step that follows an added layer; the
    // values noted next are the state that must hold.
    actions->doNewLayer(false, 1, file("a.dra"));
    const double cx = map->view->centrex, cy = map->view->centrey, mp = map->view->mp();

    // This square lies within what is shown, so the view must stay exactly as it was. The
    // comparison is exact because values that are not touched cannot pick up rounding.
    actions->addRecentLayer(square("inside.dra", 100, 100, 10));
    EXPECT_EQ(map->view->centrex, cx);
    EXPECT_EQ(map->view->centrey, cy);
    EXPECT_EQ(map->view->mp(), mp);

    actions->addRecentLayer(square("far.dra", 90000, 90000, 100));
    // The centre of the far square is 90000 + 100 / 2 = 90050 on both axes.
    EXPECT_NEAR(map->view->centrex, 90050, 1);
    EXPECT_NEAR(map->view->centrey, 90050, 1);
    EXPECT_EQ(map->getcount(), 3);
    EXPECT_TRUE(inRecent("layers", file("far.dra")));
}

TEST_F(FileActionsTest, CancelledPickersChangeNothing) {
    const std::string f = savedProject("a.geo");
    ASSERT_TRUE(actions->loadProject(f));
    // The caption is emptied so that the check at the end sees whether any cancelled action set it
    // again.
    caption.clear();
    DialogAnswer cancel({});
    for (const char* item : {"Open project", "Add layer", "Import map layers", "Save project as", "Load file into live layer",
                             "Save live layer"})
        EXPECT_TRUE(fileMenuClick(*actions, item)) << item;
    // Six rows, each asking once: a row that gave up before its picker would pass the other checks
    // but not this one.
    EXPECT_EQ(cancel.asked, 6);
    EXPECT_EQ(project->fname, f);
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_EQ(caption, "");
}

// What happens after a save depends on the file: a CSV is just written, a drawing that a layer
// already shows is refreshed there, and a new drawing becomes a layer if the preference says so.
// The steps build on each other, and the live layer keeps its two objects until the last one.
TEST_F(FileActionsTest, SavingTheLiveLayer) {
    map->addLayer("", square("shown.dra", 0, 0, 100));
    Tlivelayer& live = *map->liveLayer;
    live.add(6, {{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    live.add(6, {{30, 30}, {30, 40}, {40, 40}, {40, 30}, {30, 30}});
    // CSV: never a layer.
    EXPECT_TRUE(actions->doSaveLive(file("live.csv")));
    EXPECT_TRUE(fs::exists(file("live.csv")));
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_EQ(live.getcount(), 2);
    EXPECT_TRUE(inRecent("live", file("live.csv")));
    // A drawing a layer shows: that layer refreshed, the live layer kept.
    EXPECT_TRUE(actions->doSaveLive(file("shown.dra")));
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_EQ(live.getcount(), 2);
    // The file held one square before. Two objects in the layer show that it was read again after
    // the save and is not showing its old contents.
    EXPECT_EQ(map->getitem(0)->getitem(0)->dra->getcount(), 2);
    // A new drawing with the preference off: saved only.
    preferences->write("After saving the live layer add the file as a new layer", "no");
    EXPECT_TRUE(actions->doSaveLive(file("kept.dra")));
    EXPECT_TRUE(fs::exists(file("kept.dra")));
    EXPECT_EQ(map->getcount(), 1);
    // With it on: the file becomes a layer and the live layer is emptied.
    preferences->write("After saving the live layer add the file as a new layer", "yes");
    DialogAnswer answer({file("new.dra")});
    EXPECT_TRUE(fileMenuClick(*actions, "Save live layer"));
    EXPECT_TRUE(answer.request.save);
    // The objects have moved from the live layer into the new layer, so emptying the live layer
    // loses nothing and avoids showing them twice.
    EXPECT_EQ(map->getcount(), 2);
    EXPECT_EQ(live.getcount(), 0);
    EXPECT_TRUE(inRecent("layers", file("new.dra")));
    EXPECT_TRUE(inRecent("load live", file("new.dra")));
}

// The zoom goes to the middle of what was loaded: 5000 + 200 / 2 = 5100 and 6000 + 200 / 2 = 6100.
// Loading the same file again adds its square a second time and does not replace the first.
TEST_F(FileActionsTest, LoadingIntoAnEmptyMapsLiveLayerZoomsToIt) {
    const std::string f = square("live.dra", 5000, 6000, 200);
    DialogAnswer answer({f});
    EXPECT_TRUE(fileMenuClick(*actions, "Load file into live layer"));
    EXPECT_EQ(map->liveLayer->getcount(), 1);
    EXPECT_NEAR(map->view->centrex, 5100, 1);
    EXPECT_NEAR(map->view->centrey, 6100, 1);
    EXPECT_TRUE(inRecent("load live", f));
    // A second load appends.
    EXPECT_TRUE(fileRecentClick(*actions, "Load file into live layer", f));
    EXPECT_EQ(map->liveLayer->getcount(), 2);
    EXPECT_TRUE(fileMenuClick(*actions, "Clear live layer"));
    EXPECT_EQ(map->liveLayer->getcount(), 0);
}

TEST_F(FileActionsTest, SaveProjectWritesANamedProjectToItsFileUnasked) {
    const std::string f = savedProject("a.geo");
    ASSERT_TRUE(actions->loadProject(f));
    map->addLayer("", square("b.dra", 0, 0, 10));
    // An answer is held ready although it should not be used: if the save did ask, it would write
    // a file that the checks below would find.
    DialogAnswer answer({file("elsewhere.geo")});
    EXPECT_TRUE(fileMenuClick(*actions, "Save project"));
    EXPECT_EQ(answer.asked, 0);
    EXPECT_FALSE(fs::exists(file("elsewhere.geo")));
    // Loading from disk again is what proves the save; the layer count before this point would be
    // 2 in any case.
    ASSERT_TRUE(actions->loadProject(f));
    EXPECT_EQ(map->getcount(), 2);
}

TEST_F(FileActionsTest, SaveProjectAsDropsReadOnlyAndTakesTheName) {
    // The project is read-only when the save starts. Saving under a new name drops that entry, so
    // the new file can be saved to later.
    project->metadata.add("read only=yes");
    const std::string f = file("b.geo");
    DialogAnswer answer({f});
    EXPECT_TRUE(fileMenuClick(*actions, "Save project as"));
    EXPECT_TRUE(fs::exists(f));
    EXPECT_EQ(Tos::IndexOfKey(&project->metadata, "read only"), -1);
    EXPECT_EQ(caption, "Quorvale -  " + f);
    EXPECT_EQ(project->fname, f);
}

TEST_F(FileActionsTest, TheRecentEntriesAndTheRowsThatAreNotFiles) {
    const std::string f = savedProject("a.geo");
    // savedProject leaves its layer in the map, so the map is emptied to let the count of 1 stand
    // for the load.
    map->clear();
    EXPECT_TRUE(fileRecentClick(*actions, "Open project", f));
    EXPECT_EQ(caption, "Quorvale -  " + f);
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_TRUE(fileRecentClick(*actions, "Add layer", square("b.dra", 0, 0, 10)));
    EXPECT_EQ(map->getcount(), 2);

    EXPECT_TRUE(fileMenuClick(*actions, "Clear (create blank project)"));
    EXPECT_EQ(map->getcount(), 0);
    EXPECT_EQ(caption, "Quorvale -  New project");
    EXPECT_EQ(lastProject(), "");

    const std::string other = file("other.geo");
    // Importing takes the layers out of a project file without opening it as the project, so a
    // second file keeps the two apart.
    ASSERT_TRUE(fs::copy_file(f, other));
    EXPECT_TRUE(fileRecentClick(*actions, "Import map layers", other));
    EXPECT_EQ(map->getcount(), 1);
    EXPECT_TRUE(inRecent("import layers", other));

    EXPECT_TRUE(fileMenuClick(*actions, "Exit"));
    EXPECT_EQ(closes, 1);
    // False tells the caller that the row or group is not one of the File actions and still has to
    // be handled elsewhere.
    EXPECT_FALSE(fileMenuClick(*actions, "Go to coordinate"));
    EXPECT_FALSE(fileRecentClick(*actions, "Tutorials", "x.pdf"));
}

TEST_F(FileActionsTest, LoadProgressAndTheClosingStepsAlsoAfterAFailure) {
    const std::string f = savedProject("a.geo");
    std::vector<int> percents;
    int applied = 0;
    actions->host.progress = [&](int p) { percents.push_back(p); };
    actions->host.applyPreferences = [&] { ++applied; };
    ASSERT_TRUE(actions->loadProject(f));
    ASSERT_FALSE(percents.empty());
    // The bar starts at 4 and ends at 0, which clears it. The steps between are looked up without
    // regard to how often each occurs.
    EXPECT_EQ(percents.front(), 4);
    EXPECT_EQ(percents.back(), 0);
    for (const int p : {5, 55, 60, 80}) EXPECT_NE(std::find(percents.begin(), percents.end(), p), percents.end()) << p;
    // The project's own percents between 5 and 55.
    EXPECT_NE(std::find(percents.begin(), percents.end(), loadPercentOf(9)), percents.end());
    EXPECT_EQ(applied, 1);

    // A failing step shows the stage reached; the closing steps still run.
    actions->host.progress = [&](int p) {
        // The failure is placed inside the project's own part of the load, at 4 x 0.5 + 5 = 7. The
        // other steps pass, so the closing steps can report their progress without throwing again.
        if (p == loadPercentOf(4)) throw std::runtime_error("step");
    };
    for (const std::string& name : {f, std::string()}) {
        TreportRecorder recorder;
        EXPECT_FALSE(actions->loadProject(name));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, name.empty() ? "Load blank project error (a2 yes)"
                                                          : "Load project error: \"" + f + "\" (a2 yes)");
    }
    // One good load and two failed ones: the preferences are applied at the end of each of them.
    EXPECT_EQ(applied, 3);
}

// The first load by the panel must save the added layer, so file a then holds 2. In the second
// round the map has 3 layers, but the read-only entry keeps the save from happening and the file
// still gives 2.
TEST_F(FileActionsTest, TheButtonPanelsLoadSavesAChangedProjectUnlessReadOnly) {
    const std::string a = savedProject("a.geo");
    const std::string b = file("b.geo");
    fs::copy_file(a, b);
    ASSERT_TRUE(actions->loadProject(a));
    map->addLayer("", square("added.dra", 0, 0, 10));
    actions->doLoadProject(b);
    EXPECT_EQ(project->fname, b);
    ASSERT_TRUE(actions->loadProject(a));
    EXPECT_EQ(map->getcount(), 2) << "saved before the panel's load";

    project->metadata.add("read only=yes");
    map->addLayer("", square("more.dra", 0, 0, 10));
    actions->doLoadProject(b);
    ASSERT_TRUE(actions->loadProject(a));
    EXPECT_EQ(map->getcount(), 2) << "a read-only project is not saved";
}

// The tool is kept in more than one place. After a load both the view and its controller must have
// taken it from the project, or the mouse would act with a tool other than the one shown.
TEST_F(FileActionsTest, TheMapViewAndItsControllerTakeTheLoadedProjectsTool) {
    form = std::make_unique<TqvForm>();
    form->setBounds(0, 0, 500, 400);
    view = new TMapPanel2(form.get());
    view->setBounds(0, 0, 400, 300);
    view->setMap(map.get());
    actions->mapView = view;
    const std::string f = savedProject("a.geo");
    ASSERT_TRUE(actions->loadProject(f));
    EXPECT_EQ(view->gettool(), 1);
    EXPECT_EQ(view->ui->tool(), 1);
}

TEST_F(FileActionsTest, GoogleEarthGetsWhatTheViewShowsUnlessTheViewIsTurned) {
    form = std::make_unique<TqvForm>();
    form->setBounds(0, 0, 500, 400);
    view = new TMapPanel2(form.get());
    view->setBounds(0, 0, 400, 300);
    view->setMap(map.get());
    actions->mapView = view;
    map->addLayer("", square("a.dra", -1, 51, 0.01));  // inside the degree ranges: no conversion
    map->zoomtoextent();
    const std::string image = os->tempdir() + "google.jpg";
    // A file under the plain name stands for one left by another instance. Its contents are
    // compared after both attempts, which shows that the export uses a name of its own.
    writeFileBytes(image, "old");
    // An overlay is placed by its north, south, east and west edges here, so a turned view is
    // refused before anything is written.
    map->view->rotation = 30;
    {
        TreportRecorder recorder;
        EXPECT_TRUE(fileMenuClick(*actions, "View in Google Earth"));
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].text, "To view in Google Earth north must be vertically at the top");
    }
    EXPECT_EQ(readFileBytes(image), "old");
    map->view->rotation = 0;
    EXPECT_TRUE(fileMenuClick(*actions, "View in Google Earth"));
    const std::string kmz = os->getTempDir() + "Quorvale View.kmz";
    EXPECT_TRUE(fs::exists(kmz)) << "the overlay made, though no Google Earth opens it";
    EXPECT_EQ(readFileBytes(image), "old") << "another instance's image is not touched";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(os->getTempDir()))
        if (entry.path().extension() == ".jpg" || entry.path().extension() == ".jgw") left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << "the image went once the overlay held it: " << testing::PrintToString(left);
    // A kmz is a zip archive, which keeps the names of its entries as plain text; the image's name
    // can therefore be found in the raw bytes without unpacking.
    const std::string packed = readFileBytes(kmz);
    EXPECT_NE(packed.find("_Google.jpg"), std::string::npos) << "the overlay holds the image";
}

// The File rows of page templates, through the furniture manager of the program's own.
class PageTemplateActionsTest : public FileActionsTest {
protected:
    // The base has to run first, since the manager needs the project that it makes. The global
    // pointer is then set to a member of the fixture.
    void SetUp() override {
        FileActionsTest::SetUp();
        furniture = &manager;
        manager.proj = project.get();
        actions->host.pageImported = [this] { ++imported; };
    }
    // The global pointer is cleared before the project goes, so nothing can reach the manager
    // while the base takes down what it works on.
    void TearDown() override {
        furniture = nullptr;
        FileActionsTest::TearDown();
    }
    // The types and boxes of the page's items, parent before children.
    std::vector<std::string> items() {
        std::vector<std::string> out;
        const std::function<void(TpageItem&)> walk = [&](TpageItem& item) {
            for (int i = 0; i < item.getcount(); ++i) {
                TpageItem& child = *item.getItem(i);
                out.push_back(std::to_string(child.fType) + " in " + std::to_string(item.fType) + " at " +
                              Tos::DoubleToStrUK(child.leftmm, 2) + "," + Tos::DoubleToStrUK(child.topmm, 2));
                walk(child);
            }
        };
        walk(actions->pageRoot());
        return out;
    }
    // The temporary folder's files.
    static std::vector<std::string> tempFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(os->tempdir())) names.push_back(entry.path().filename().string());
        return names;
    }

    Tfurniture manager;
    int imported = 0;
};

TEST_F(PageTemplateActionsTest, ASavedLayoutImportsIntoABlankProject) {
    TpageItem& page = actions->pageRoot();
    ASSERT_GT(page.getcount(), 0);
    TpageItem& mapItem = *page.getItem(0);
    // A child of the map item and a second item on the page are added, so the template has to keep
    // the nesting as well as the top level.
    mapItem.add(TpageItem::legend, 4, 6, 30, 40);
    page.add(TpageItem::text, 20, 270, 80, 12);
    page.widthmm = 420;
    const std::vector<std::string> before = items();
    const std::string f = file("layout.QVpage");
    {
        DialogAnswer answer({f});
        EXPECT_TRUE(fileMenuClick(*actions, "Save layout as page template"));
        EXPECT_EQ(answer.asked, 1);
    }
    ASSERT_TRUE(fs::exists(f));
    EXPECT_TRUE(inRecent("pages", f));

    actions->newBlankProject();
    // Makes sure that the blank project really differs; otherwise the comparison after the import
    // would pass even if it did nothing.
    ASSERT_NE(items(), before);
    {
        DialogAnswer answer({f});
        EXPECT_TRUE(fileMenuClick(*actions, "Import page template"));
    }
    EXPECT_EQ(items(), before);
    EXPECT_DOUBLE_EQ(page.widthmm, 420);
    // The import replaces the page's items, so the project's own pointer to its map box has to be
    // moved to the new one.
    EXPECT_EQ(project->mapBox, page.getItem(0));
    EXPECT_EQ(imported, 1);
}

TEST_F(PageTemplateActionsTest, AVersion3LayoutGoesThroughATemplateOfItsOwn) {
    const std::string layout = file("old.ptp");
    // An older layout lists its boxes in numbered sections. No top is given for either box, so
    // both come out at 0.00, and the title's text becomes a picture of its own on the page.
    const std::string text = "[Project]\r\n[Map]\r\nboxes=2\r\n[Map-box 1]\r\ntype=map\r\nleft mm=10\r\n"
                             "[Map-box 2]\r\ntype=title\r\ntitle=North sheet\r\nleft mm=200\r\n";
    writeFileBytes(layout, text);
    const std::vector<std::string> tempBefore = tempFiles();
    EXPECT_TRUE(fileRecentClick(*actions, "Import page template", layout));
    EXPECT_EQ(items(), (std::vector<std::string>{"3 in 9 at 10.00,0.00", "11 in 9 at 200.00,0.00"}));
    EXPECT_NE(actions->pageRoot().getItem(1)->imageData->emf(), nullptr);
    // The older file is converted by way of a temporary template, so the user's file must still
    // hold the same bytes.
    EXPECT_EQ(readFileBytes(layout), text);
    EXPECT_EQ(tempFiles(), tempBefore) << "the template of its own goes, and no page.QVpage is made";
    EXPECT_TRUE(inRecent("pages", layout));
}

// A file that is missing and one that has furniture but no page give the same notice. In both
// cases the page must be left as it was, which means that the file is judged before the old items
// are removed.
TEST_F(PageTemplateActionsTest, AFileOfNoPageIsToldAndChangesNothing) {
    const std::vector<std::string> before = items();
    const std::string notes = file("notes.QVpage");
    writeFileBytes(notes, "[furniture 1]\r\ntype=text\r\n");
    for (const std::string& f : {file("gone.QVpage"), notes}) {
        TreportRecorder recorder;
        EXPECT_FALSE(actions->importPageTemplate(f)) << f;
        ASSERT_EQ(recorder.reports.size(), 1u) << f;
        EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::notice, "No page furniture found"})) << f;
        EXPECT_EQ(items(), before) << f;
    }
    EXPECT_EQ(imported, 0);
    DialogAnswer cancel({});
    // An empty name brings up the picker. Both calls are cancelled there, which makes two
    // questions, and both return false.
    EXPECT_FALSE(actions->importPageTemplate(""));
    EXPECT_FALSE(actions->doSavePageTemplate());
    EXPECT_EQ(cancel.asked, 2);
}

TEST_F(PageTemplateActionsTest, ATemplateThatCannotBeWrittenIsReported) {
    const std::string f = file("kept.QVpage");
    writeFileBytes(f, "old");
    // A folder under the name that the save writes to first makes the write fail. The target
    // itself must not have been touched by then, so its old contents survive.
    fs::create_directory(f + ".saving");
    TreportRecorder recorder;
    DialogAnswer answer({f});
    EXPECT_FALSE(actions->doSavePageTemplate());
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_EQ(readFileBytes(f), "old");
}

}  // namespace
