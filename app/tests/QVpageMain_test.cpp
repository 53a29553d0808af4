// The main window driven headless: start project rules and temp.geo, the crash copies offered
// on the first tick, the close rules through real closes and a real SIGTERM, the layout on a
// resize, the menus and their owner drawing, the Page tab's controls.
#include "app/QVpageMain.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/m_layerColumn.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_palette.h"
#include "app/m_selOptions.h"
#include "app/m_undoBackUp.h"
#include "app/m_startFile.h"
#include "app/m_statusPanel.h"
#include "app/m_toolColumn.h"
#include "app/m_toolOptions.h"
#include "app/p_instanceChannel.h"
#include "app_fixture.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_forms.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "controls/i_menubar.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "editing/e_rgnUI.h"
#include "vector/i_Dra_write.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/p_PopUpList.h"
#include "furniture/i_Print.h"
#include "furniture/testing/cups_queue.h"
#include "layout/p_printDlg.h"
#include "manager/p_aboutPages.h"
#include "manager/p_manager.h"
#include "style_ui/p_styleList.h"
#include "style_ui/p_stylebox.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/event_hooks.h"
#include "platform/control.h"
#include "platform/main_window.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/string_grid.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/gui_test_hooks.h"
#include "platform/testing/native_probe.h"
#include "project/p_gaz.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "raster/p_styleCtrl.h"
#include "settings_ui/p_gazDlgs.h"
#include "settings_ui/p_gotoCoordDlg.h"
#include "settings_ui/p_gotoDlg.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"

namespace {

namespace fs = std::filesystem;

// Answers every message box with No and keeps the texts asked.
class NoAnswers {
public:
    NoAnswers()
        : previous_(plat::setMessageBoxHook([this](const plat::MessageBoxRequest& r) {
              texts.push_back(r.text);
              return plat::MsgResult::No;
          })) {}
    ~NoAnswers() { plat::setMessageBoxHook(previous_); }
    std::vector<std::string> texts;

private:
    plat::MessageBoxHook previous_;
};

class MainFormTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        config = (root / "config").string() + "/";
        temp = config + "temp/";
        fs::create_directories(temp);
        os->setconfig(config);
        os->setTempDir(temp);
        settingsFile = config + Tos::ExtractFilePrefix(plat::programFile()) + ".ini";
    }
    void TearDown() override {
        form.reset();
        freePrint();  // the printer manager, which the Page tab makes
        freeSettings();
        delete recent;
        recent = nullptr;
        liveLayerFileName.clear();
        AppTest::TearDown();
    }
    // Into the settings file, which the next form reads afresh.
    void preference(const std::string& key, const std::string& value) {
        freeSettings();
        TQVini ini(settingsFile);
        ini.writestring("preferences", key, value);
        ini.save();
    }
    int storedCounter() const { return TQVini(settingsFile, true).readInteger("configuration", "session", 0); }
    // Creates the form and runs the loop until its first tick has finished start-up.
    void start(std::vector<std::string> args = {}) {
        form = std::make_unique<TQuorvaleForm>(channel, std::move(args));
        for (int i = 0; i < 200 && form->Timer1Tag == 1; ++i) plat::Application::processEvents(10);
        ASSERT_EQ(form->Timer1Tag, 0);
    }
    // Closes through the window system's close; true when the form let itself be closed.
    bool closeForm() {
        plat::closeWindow(*form);
        plat::Application::processEvents(0);
        return project == nullptr;
    }
    std::string programLog() const { return readFileBytes((logdir.empty() ? config : logdir) + "log.txt"); }
    void addLiveLine() {
        Tmap& map = *project->fmap;
        map.liveLayer->newObject(2, {{0, 0}, {10, 10}});
        map.liveLayer->setChanged(true);
        map.setChanged(true);
    }
    // Draws the map through its view, whose canvas is set as the program sets it, running
    // meanwhile once from inside the draw.
    void drawRunning(const std::function<void()>& meanwhile) {
        const auto furniture = project->onNeedFurniture;
        bool ran = false;
        project->onNeedFurniture = [&](TObject* sender) {
            if (!ran) {
                ran = true;
                meanwhile();
            }
            if (furniture) furniture(sender);
        };
        form->mapPanel->doRedraw(form.get());
        project->onNeedFurniture = furniture;  // nothing asked for meanwhile has run yet
        EXPECT_TRUE(ran) << "the draw asked for no furniture";
    }

    std::string config, temp, settingsFile;
    TinstanceChannel channel;
    std::unique_ptr<TQuorvaleForm> form;
};

// Start-up and closing, each a suite of its own.
class MainFormStartTest : public MainFormTest {};
class MainFormCloseTest : public MainFormTest {};

TEST_F(MainFormStartTest, AFirstStartWithLastMakesTempGeoOpensItAndAsksNothing) {
    preference("start project", "last");
    NoAnswers boxes;
    start();
    const std::string tempGeo = temp + "temp.geo";
    ASSERT_TRUE(fs::exists(tempGeo));
    EXPECT_EQ(readFileBytes(tempGeo).rfind("[version 4 project]", 0), 0u);
    EXPECT_EQ(form->caption(), "Quorvale -  New project");
    EXPECT_TRUE(project->fname.empty());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(storedCounter(), 1);
    EXPECT_EQ(liveLayerFileName, config + "live layer 1.dra");
    const std::string log = programLog();
    std::size_t at = 0;
    for (const char* step : {"saving " , "saved ", "timer 1", "timer 2", "timer 3", "timer 5", "timer 6", "timer end"}) {
        at = log.find(step, at);
        EXPECT_NE(at, std::string::npos) << step;
    }
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->mapPanel->visible());
}

TEST_F(MainFormStartTest, TheMapIsDrawnOnceAtStartUpWhenTheWindowShows) {
    start();
    const std::string log = programLog();
    const std::size_t shown = log.find("timer 2"), end = log.find("timer end");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    int before = 0, between = 0;
    for (std::size_t at = log.find("Tmap.draw c"); at != std::string::npos && at < end; at = log.find("Tmap.draw c", at + 1))
        ++(at < shown ? before : between);
    EXPECT_EQ(before, 0) << "no draw while the window is hidden";
    EXPECT_EQ(between, 1);
}

TEST_F(MainFormStartTest, ArgumentsChooseTheStartFile) {
    const std::string file = path("named.geo");
    writeFileBytes(file, "[version 4 project]\n");
    preference("start project", "last");
    preference("last project", file);
    // "blank" gives a blank project whatever the preferences say
    start({"blank", "more"});
    EXPECT_TRUE(project->fname.empty());
    EXPECT_EQ(form->caption(), "Quorvale -  New project");
    EXPECT_TRUE(closeForm());
    form.reset();
    preference("start project", "");
    // a named project opened by argument shows its name in the caption
    writeFileBytes(file, "[version 4 project]\n");
    start({file});
    EXPECT_EQ(project->fname, file);
    EXPECT_EQ(form->caption().rfind("Quorvale - ", 0), 0u);
    EXPECT_NE(form->caption().find("named.geo"), std::string::npos);
}

TEST_F(MainFormStartTest, TheCrashCopyOfADeadRunIsOfferedAndDeletedALiveOnesIsNot) {
    {
        TQVini ini(settingsFile);
        ini.writeInteger("configuration", "session", 3);
        ini.save();
    }
    const std::string dead = config + "live layer 3.dra", live = config + "live layer 2.dra";
    writeFileBytes(dead, "left by a killed run");
    writeFileBytes(TcrashCopies::markOf(dead), "999999 gone");
    TinstanceChannel other;  // another instance, running
    writeFileBytes(live, "still in use");
    writeFileBytes(TcrashCopies::markOf(live), other.ownHandle());
    NoAnswers boxes;
    start();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "An unsaved live layer has been found. Do you want to save it to a DRA file?");
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_EQ(storedCounter(), 4);
    EXPECT_EQ(liveLayerFileName, config + "live layer 4.dra");
    EXPECT_EQ(readFileBytes(TcrashCopies::markOf(liveLayerFileName)), channel.ownHandle());
}

TEST_F(MainFormCloseTest, CloseRules) {
    // an unnamed changed project with "last" goes to temp.geo unasked, and the crash copy goes
    preference("start project", "last");
    NoAnswers boxes;
    start();
    addLiveLine();
    const std::string own = liveLayerFileName;
    ASSERT_TRUE(fs::exists(own));
    fs::remove(temp + "temp.geo");
    form->status->setView(form->mapPanel->getView());  // as the map view, shown, gives it
    // A modeless dialogue left open closes with the main window, while the project lives.
    auto* dialogue = new TqvDialogue(nullptr);
    bool closedWithProject = false;
    dialogue->onFree = [&](TObject*) {
        closedWithProject = project != nullptr;
        Tos::freeLater(dialogue, 0);
    };
    dialogue->show();
    EXPECT_TRUE(closeForm());
    EXPECT_TRUE(closedWithProject);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_NE(readFileBytes(temp + "temp.geo").find("[live]"), std::string::npos);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(config + "options.txt"));
    // A page left open reports progress after the close: the status bar holds no freed view.
    EXPECT_EQ(form->status->view(), nullptr);
    TgobArray left;
    left.add(2, Txyvalues{{0, 0}, {1, 1}});
    EXPECT_TRUE(TwriteDra().write(left, path("left open.dra")));
    form.reset();

    // a named one with "On close save the project" no is discarded unasked; temp.geo goes
    const std::string file = path("named.geo");
    writeFileBytes(file, "[version 4 project]\n");
    const std::string before = readFileBytes(file);
    preference("start project", "");
    preference("On close save the project", "no");
    start({file});
    addLiveLine();
    EXPECT_TRUE(closeForm());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(readFileBytes(file), before);
    EXPECT_FALSE(fs::exists(temp + "temp.geo"));
    form.reset();

    // with "yes" it is saved to its file
    preference("On close save the project", "yes");
    start({file});
    addLiveLine();
    EXPECT_TRUE(closeForm());
    EXPECT_NE(readFileBytes(file).find("[live]"), std::string::npos);
}

// A close served while the map draws (from a box the draw shows, or a macro's "exit" read
// meanwhile) waits until the draw has returned, then takes the close path.
TEST_F(MainFormCloseTest, ACloseAskedForDuringADrawWaitsForTheDrawToReturn) {
    NoAnswers boxes;
    start();
    drawRunning([&] { plat::closeWindow(*form); });
    EXPECT_NE(project, nullptr) << "the map stays while its draw runs";
    for (int i = 0; i < 100 && project; ++i) plat::Application::processEvents(10);
    EXPECT_EQ(project, nullptr) << "closed once the draw returned";
}

// Macros served while the map draws (a box the draw shows runs the event loop, where the
// channel's messages arrive) wait until the draw has returned, then run in their order: a
// project loaded meanwhile would free the map under the draw.
TEST_F(MainFormTest, MacrosServedDuringADrawRunInOrderOnceTheDrawHasReturned) {
    NoAnswers boxes;
    start();
    const std::string first = path("first.geo"), second = path("second.geo");
    writeFileBytes(first, "[version 4 project]\n");
    writeFileBytes(second, "[version 4 project]\n");
    drawRunning([&] {
        channel.onMacro("command=load project,filename=" + first);
        channel.onMacro("command=load project,filename=" + second);
    });
    EXPECT_TRUE(project->fname.empty()) << "the project stays while its map draws";
    bool firstLoaded = false;
    for (int i = 0; i < 200 && project->fname != second; ++i) {
        plat::Application::processEvents(10);
        firstLoaded = firstLoaded || project->fname == first;
    }
    EXPECT_TRUE(firstLoaded) << "the first macro ran before the second";
    EXPECT_EQ(project->fname, second);
}

// A piece of that work that fails (its exception goes to the event loop's handler, and the
// program carries on) leaves the work after it to run: the macro after it loads its project.
TEST_F(MainFormTest, WorkWaitingForADrawGoesOnAfterAPieceThatThrew) {
    NoAnswers boxes;
    start();
    std::vector<std::string> caught;
    plat::setExceptionHook([&](plat::Object*, const std::string& error) { caught.push_back(error); });
    const auto mapViewMacro = form->macro->onMapViewMacro;
    form->macro->onMapViewMacro = [](int, const TStringList&) { throw std::runtime_error("the macro failed"); };
    const std::string second = path("second.geo");
    writeFileBytes(second, "[version 4 project]\n");
    drawRunning([&] {
        channel.onMacro("command=zoom,factor=2");
        channel.onMacro("command=load project,filename=" + second);
    });
    for (int i = 0; i < 200 && project->fname != second; ++i) plat::Application::processEvents(10);
    form->macro->onMapViewMacro = mapViewMacro;
    plat::setExceptionHook(nullptr);
    EXPECT_EQ(caught.size(), 1u) << "the failing macro ran";
    EXPECT_EQ(project->fname, second) << "the macro after a failed one never ran";
}

// A piece of that work that runs an event loop (the close's question, shown modally) returns
// before the next piece runs: a close asked for twice during the draw asks once, and the
// project a macro loads is not loaded under the question.
TEST_F(MainFormCloseTest, WorkWaitingForADrawRunsEachPieceOnceTheOneBeforeHasReturned) {
    NoAnswers boxes;
    start();
    addLiveLine();  // a changed live layer: closing asks about it
    const std::string second = path("second.geo");
    writeFileBytes(second, "[version 4 project]\n");
    std::vector<std::string> underQuestions;  // the project named while each question was up
    // the watch for a second question outlives the test: it ends with it
    const auto watching = std::make_shared<bool>(true);
    const std::unique_ptr<bool, std::function<void(bool*)>> endWatch(watching.get(), [](bool* w) { *w = false; });
    std::function<void()> answer = [&, watching] {
        if (!*watching || plat::modalShowsRunning() == 0) return;
        for (int i = 0; i < 20; ++i) plat::Application::processEvents(10);  // ticks of the work
        underQuestions.push_back(project ? project->fname : "(none)");
        whenShown(answer);  // a second question, if one comes
        plat::closeOtherWindows(*form);  // the question closed: the close is cancelled
    };
    drawRunning([&] {
        plat::closeWindow(*form);
        plat::closeWindow(*form);
        channel.onMacro("command=load project,filename=" + second);
        whenShown(answer);
    });
    for (int i = 0; i < 300 && project && project->fname != second; ++i) plat::Application::processEvents(10);
    ASSERT_NE(project, nullptr) << "the close was cancelled";
    EXPECT_EQ(project->fname, second);
    ASSERT_EQ(underQuestions.size(), 1u) << "one close, one question";
    EXPECT_NE(underQuestions.front(), second) << "the project was loaded under the close's question";
}

TEST_F(MainFormCloseTest, AMacroArrivingUnderAWaitingPiecesQuestionRunsOnceItHasReturned) {
    NoAnswers boxes;
    start();
    addLiveLine();
    const std::string second = path("second.geo");
    writeFileBytes(second, "[version 4 project]\n");
    std::string underQuestion;  // the project named while the close's question was up
    std::function<void()> answer = [&] {
        if (plat::modalShowsRunning() == 0) return;
        channel.onMacro("command=load project,filename=" + second);
        for (int i = 0; i < 20; ++i) plat::Application::processEvents(10);
        underQuestion = project ? project->fname : "(none)";
        plat::closeOtherWindows(*form);  // the close is cancelled
    };
    drawRunning([&] {
        plat::closeWindow(*form);
        whenShown(answer);
    });
    for (int i = 0; i < 300 && project && project->fname != second; ++i) plat::Application::processEvents(10);
    ASSERT_NE(project, nullptr) << "the close was cancelled";
    EXPECT_EQ(project->fname, second);
    EXPECT_NE(underQuestion, second) << "the macro ran under the close's question";
}

TEST_F(MainFormCloseTest, ASigtermTakesTheClosePathWithoutAsking) {
    NoAnswers boxes;
    start();  // "start project" empty: an unnamed changed project would be asked about
    addLiveLine();
    const std::string own = liveLayerFileName;
    ASSERT_TRUE(fs::exists(own));
    ::raise(SIGTERM);
    for (int i = 0; i < 50 && project; ++i) plat::Application::processEvents(10);
    EXPECT_EQ(project, nullptr);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_NE(readFileBytes(temp + "temp.geo").find("[live]"), std::string::npos);
    EXPECT_TRUE(fs::exists(own));  // the crash copy stays for the next start, without its mark
    EXPECT_FALSE(fs::exists(TcrashCopies::markOf(own)));
}

TEST_F(MainFormTest, ResizeLaysThePanelsOut) {
    start();
    plat::showNormal(*form);
    form->setBounds(0, 0, 1000, 700);
    plat::Application::processEvents(0);
    const TmainLayout l = form->layout();
    EXPECT_EQ(form->clientRect().width(), 1000);
    EXPECT_EQ(form->mapPanel->boundsRect(), l.view);
    EXPECT_EQ(form->bar->boundsRect(), l.bar);
    EXPECT_EQ(l.view.top, form->bar->height());
    EXPECT_EQ(l.view.bottom, 700);
    EXPECT_EQ(l.view.right, 1000);
    // switching to the map view when it fills its space only redraws: no preference written
    settings()->EraseValue("preferences", "show layout");
    form->setShowlayout(false);
    EXPECT_FALSE(settings()->valueExists("preferences", "show layout"));
    form->mapPanel->setBounds(l.view.left, l.view.top, l.view.width() - 10, l.view.height());
    form->setShowlayout(false);
    EXPECT_EQ(settings()->readString("preferences", "show layout", ""), "no");
    EXPECT_EQ(form->mapPanel->boundsRect(), l.view);
}

// The layer column beside the views, and the page view in the map view's place.
TEST_F(MainFormTest, TheLayerColumnAndThePageViewTakeTheirPlaces) {
    start();
    plat::showNormal(*form);
    form->setBounds(0, 0, 1000, 700);
    plat::Application::processEvents(0);
    const TmainLayout l = form->layout();
    EXPECT_EQ(form->layerColumn->boundsRect(), l.layer);
    EXPECT_EQ(l.layer.width(), os->gp(20));
    EXPECT_EQ(l.view.left, l.layer.right);
    EXPECT_EQ(project->page, form->pageBox->root.get());
    EXPECT_FALSE(form->pageBox->visible());
    form->setShowlayout(true);
    EXPECT_TRUE(form->pageBox->visible());
    EXPECT_FALSE(form->mapPanel->visible());
    EXPECT_EQ(form->pageBox->boundsRect(), l.view);
    EXPECT_EQ(settings()->readString("preferences", "show layout", ""), "yes");
    form->setShowlayout(false);
    EXPECT_FALSE(form->pageBox->visible());
    EXPECT_TRUE(form->mapPanel->visible());
    // A live object: the map view's refresh shows it in the column, tinted.
    TlayerColumn& column = *form->layerColumn;
    const plat::Rect emptySegment = column.liveBox;
    addLiveLine();
    form->mapPanel->panels.refreshLayerColumn();
    EXPECT_NE(column.liveBox, emptySegment);
    const int c = column.bm.pixel(1, column.liveBox.top + 1);
    EXPECT_GT(c & 0xFF, (c >> 16) & 0xFF);  // red over blue
    // Its clicks show the Project manager at its layers page, and hide it again.
    column.sendLeftClick(5, column.height() - 5);
    ASSERT_TRUE(form->manager_);
    EXPECT_TRUE(form->manager_->visible());
    EXPECT_EQ(form->manager_->getTabs()->selected(), form->manager_->ProjComponents->layersT);
    column.sendLeftClick(5, column.height() - 5);
    EXPECT_FALSE(form->manager_->visible());
}

// The Project manager's metadata rows follow the map: each full redraw rebuilds them, so the
// "centre xy" row shows where the view went.
TEST_F(MainFormTest, EachMapRedrawRebuildsTheProjectManagersMetadataRows) {
    start();
    ASSERT_TRUE(form->manager_);
    Tview& view = *project->fmap->view;
    plat::StringGrid& grid = *form->manager_->ProjComponents->aboutP->metaP->vle;
    const auto centreRow = [&grid] {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.cell(0, r) == "centre xy") return grid.cell(1, r);
        return std::string("none");
    };
    view.centrex = 412345;
    view.centrey = 98765;
    EXPECT_NE(centreRow(), "412345, 98765");
    form->mapPanel->doRedraw(form.get());
    EXPECT_EQ(centreRow(), "412345, 98765");
}

TEST_F(MainFormTest, TheSelectionPanelsEditStyleOpensTheProjectManagerAtThatStyle) {
    start();
    Tstylesetrec& set = *form->mapPanel->map()->ssr;
    const std::string text = "[styles]\r\n5.type=polygon\r\n6.type=polygon\r\n1001.type=point\r\n";
    TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
    set.loadFromFile(ini);
    const std::string id = "6";
    form->selOptions->onEditStyle(id);
    EXPECT_TRUE(form->manager_->visible());
    EXPECT_EQ(form->manager_->getTabs()->selected(), form->manager_->ProjComponents->styleT);
    const TstyleListState& list = form->manager_->ProjComponents->styleP->listP->state;
    ASSERT_GE(list.current(), 0);
    EXPECT_EQ(list.rows()[static_cast<std::size_t>(list.current())].number, id);
}

TEST_F(MainFormTest, TheToolColumnStandsLeftAndHandsItsToolToTheMapViewAndTheController) {
    start();
    plat::showNormal(*form);
    form->setBounds(0, 0, 1000, 700);
    plat::Application::processEvents(0);
    const TmainLayout l = form->layout();
    ASSERT_TRUE(form->toolColumn);
    EXPECT_EQ(form->toolColumn->boundsRect(), l.tool);
    EXPECT_GT(l.tool.width(), 0);
    EXPECT_EQ(form->layerColumn->boundsRect().left, l.tool.right) << "the layer column between the two";
    EXPECT_EQ(form->mapPanel->boundsRect().left, l.layer.right);
    EXPECT_EQ(form->toolOptions->parent(), form->mapPanel.get());
    EXPECT_EQ(form->toolColumn->ftool(), 1) << "the blank project's tool";
    form->selectTool(Tos::toolcode("line"));  // the macro command "tool"
    EXPECT_EQ(form->toolColumn->ftool(), 7);
    EXPECT_EQ(form->mapPanel->gettool(), 7);
    EXPECT_EQ(form->mapPanel->ui->tool(), 7);
    EXPECT_EQ(form->toolColumn->lineBut->state(), TQVbutton::pressed);
    plat::userClick(*form->toolColumn->editbut, 10, 10);
    EXPECT_EQ(form->mapPanel->gettool(), 12);
    EXPECT_EQ(form->mapPanel->ui->tool(), 12);
    EXPECT_EQ(form->mapPanel->getView()->tool, 12) << "the project's view keeps the tool";
}

TEST_F(MainFormTest, ThePageViewTakesThePageRowsToolAndTheFurnitureManagersMenuAndEditor) {
    start();
    plat::showNormal(*form);
    form->setBounds(0, 0, 1000, 700);
    TtoolColumn& column = *form->toolColumn;
    const TpageHooks& hooks = form->pageBox->hooks;
    column.tooltabs->setSel(column.layoutT);
    plat::Application::processEvents(0);
    ASSERT_TRUE(hooks.tool);
    EXPECT_EQ(hooks.tool(), pageTool::rectangle) << "Furniture, the Page row's first tool";
    const struct {
        int button, tool;
    } cases[] = {{1, pageTool::edit}, {2, pageTool::pan}, {3, pageTool::zoom}, {0, pageTool::rectangle}};
    for (const auto& c : cases) {
        plat::userClick(*column.a1[c.button], 10, 10);
        EXPECT_EQ(hooks.tool(), c.tool) << c.button;
        EXPECT_EQ(column.ftool(), 1) << "the map's tool stays";
    }
    EXPECT_TRUE(hooks.getNewType);
    EXPECT_TRUE(hooks.edit);
}

TEST_F(MainFormTest, AProjectLoadedOverASelectionLeavesTheControllerNoFreedObjects) {
    start();
    addLiveLine();
    TrgnUI& ui = *form->mapPanel->ui;
    ui.selection.add(project->fmap->liveLayer->getItem(0));
    const std::string file = path("other.geo");
    writeFileBytes(file, "[version 4 project]\n");
    form->loadProject(file);  // presses the loaded tool in the column, which clears the selection
    EXPECT_EQ(ui.selection.getcount(), 0);
    form->selectTool(Tos::toolcode("line"));
    EXPECT_EQ(ui.selection.getcount(), 0);
}

// The "layout" preference names the page template that every new project takes.
TEST_F(MainFormTest, TheLayoutPreferenceGivesANewProjectItsTemplate) {
    const std::string layout = path("a3.QVpage");
    writeFileBytes(layout,
                   "[Page]\r\npaper width=420\r\npaper height=297\r\n\r\n"
                   "[furniture 1]\r\ntype=map\r\nleft mm=20\r\ntop mm=20\r\nwidth mm=380\r\nheight mm=250\r\n\r\n"
                   "[furniture 2]\r\ntype=text\r\nparent=0\r\nleft mm=5\r\ntop mm=5\r\nwidth mm=50\r\nheight mm=10\r\n");
    preference("layout", layout);
    start();
    TpagePanel& page = *form->pageBox;
    page.newProject();
    ASSERT_EQ(page.root->getcount(), 1);
    TpageItem& mapItem = *page.root->getItem(0);
    EXPECT_EQ(project->mapBox, &mapItem);
    EXPECT_DOUBLE_EQ(mapItem.leftmm, 20);
    ASSERT_EQ(mapItem.getcount(), 1);
    EXPECT_EQ(mapItem.getItem(0)->fType, TpageItem::text);
    EXPECT_DOUBLE_EQ(page.fwid, 420) << "the page view takes the template's size";
    EXPECT_DOUBLE_EQ(page.fhei, 297);
}

TEST_F(MainFormTest, TheMenusAreBuiltTranslatedAndDrawnByTheirOwner) {
    start();
    ASSERT_EQ(form->bar->buttons().size(), 4u);
    EXPECT_EQ(form->bar->buttons()[0]->cap(), "File");
    EXPECT_EQ(form->menuItem("Exit1")->caption, "Exit");
    EXPECT_EQ(form->menuItem("Refreshproject1")->shortcut, "Ctrl+R");
    EXPECT_FALSE(form->menuItem("Savelayoutastemplate1")->enabled);
    EXPECT_FALSE(form->menuItem("Importpagetemplate1")->enabled);
    plat::Bitmap bm;
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.setSize(300, 40);
    plat::Canvas canvas(bm);
    plat::MenuItem* print = form->menuItem("Print1");
    print->hint = "/printers/Office laser";
    int w = 0, h = 0;
    form->doMeasureItem(print, canvas, w, h);
    EXPECT_EQ(h, static_cast<int>(20 * UImagnify));
    EXPECT_EQ(w, canvas.textWidth("Office laser") + 8);
    // a caption with "&" is measured without it; sub-items and shortcuts widen the item
    plat::MenuItem amp("Sa&ve"), plain("Save");
    int wa = 0, wp = 0;
    form->doMeasureItem(&amp, canvas, wa, h);
    form->doMeasureItem(&plain, canvas, wp, h);
    EXPECT_EQ(wa, wp);
    plain.shortcut = "Ctrl+S";
    int ws = 0;
    form->doMeasureItem(&plain, canvas, ws, h);
    EXPECT_EQ(ws, wp + canvas.textWidth("Ctrl+S") + 4);
    // "->" is drawn as the first word, an arrow and the second word
    plat::MenuItem arrow("map->page");
    form->doAdvancedDrawItem(&arrow, canvas, {0, 0, 300, 40}, {});
    bool inked = false;
    for (int x = 4; x < 300 && !inked; ++x)
        for (int y = 0; y < 40 && !inked; ++y) inked = bm.pixel(x, y) != 0xFFFFFF;
    EXPECT_TRUE(inked);
    // the Exit item's click closes the window through its close path
    form->menuItem("Exit1")->onClick(form->menuItem("Exit1"));
    plat::Application::processEvents(0);
    EXPECT_EQ(project, nullptr);
}

// The menus as they open, and their items' actions.
class MainFormMenuTest : public MainFormTest {
protected:
    plat::MenuItem& item(const char* field) {
        plat::MenuItem* i = form->menuItem(field);
        if (!i) throw std::runtime_error(std::string("no item ") + field);
        return *i;
    }
    std::vector<std::string> entries(const char* field) {
        std::vector<std::string> c;
        for (const auto& e : item(field).items()) c.push_back(e->caption + (e->hint.empty() ? "" : " " + e->hint));
        return c;
    }
    void populate(const char* top) { form->doPopulate(form->menuItem(top)); }
    void click(plat::MenuItem& i) { form->doMenuClick(&i); }
};

TEST_F(MainFormMenuTest, OpenProjectBecomesASubMenuOfRecentProjectsWithoutTemplates) {
    start();
    populate("File1");
    EXPECT_TRUE(item("Openproject1").items().empty()) << "a plain item while no project was opened";
    EXPECT_TRUE(item("Openproject1").onClick);
    const std::string a = path("a & b.geo"), t = path("t.QVtemplate");
    writeFileBytes(a, "[version 4 project]\n");
    writeFileBytes(t, "[version 4 project]\n");
    recent->add("projects", t);
    recent->add("projects", a);
    populate("File1");
    EXPECT_EQ(entries("Openproject1"), (std::vector<std::string>{"Browse (geo)", "-", path("a && b.geo")}));
    EXPECT_FALSE(item("Openproject1").onClick) << "a sub-menu now";
    click(*item("Openproject1").items()[2]);
    EXPECT_EQ(project->fname, a) << "the entry opens its file, its \"&\" as it stands";
    // a list that became empty leaves the earlier sub-menu in place
    std::filesystem::remove(a);
    populate("File1");
    EXPECT_EQ(item("Openproject1").items().size(), 3u);
}

TEST_F(MainFormMenuTest, SaveCurrentViewAsListsTheChoicesOfTheShownView) {
    start();
    populate("File1");
    EXPECT_EQ(entries("SaveView"), (std::vector<std::string>{"Save as bitmap 1", "Save as PDF file pdf 1"}));
    form->fshowLayout = true;
    populate("File1");
    EXPECT_EQ(entries("SaveView"), (std::vector<std::string>{"Save as bitmap bitmap", "Save as PDF file pdf"}));
    form->fshowLayout = false;
}

TEST_F(MainFormMenuTest, TutorialsAreListedFromTheProgramsFolderAndOpenTheirFile) {
    start();
    populate("Help1");
    EXPECT_FALSE(item("tutorials1").enabled) << "no tutorial files";
    const std::string tutorial = os->basedir() + "tutorials/First steps.pdf";
    std::filesystem::create_directories(os->basedir() + "tutorials");
    writeFileBytes(tutorial, "%PDF-1.4\n");
    std::vector<std::string> opened;
    const plat::ShellHook previous = plat::setShellHook([&opened](const plat::ShellRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    populate("Help1");
    EXPECT_TRUE(item("tutorials1").enabled);
    ASSERT_EQ(entries("tutorials1"), (std::vector<std::string>{"First steps " + tutorial}));
    click(*item("tutorials1").items()[0]);
    plat::setShellHook(previous);
    std::filesystem::remove_all(os->basedir() + "tutorials");
    EXPECT_EQ(opened, (std::vector<std::string>{tutorial}));
}

TEST_F(MainFormMenuTest, NavigateItemsFollowTheLiveLayerTheMarkersAndTheViewHistory) {
    start();
    populate("Navigate1");
    for (const char* field : {"Gototemporarymarker1", "Zoomtoextent2", "Previousview1", "Gotosavedview1"})
        EXPECT_FALSE(item(field).enabled) << field;
    EXPECT_TRUE(item("Showpanframe1").enabled);
    Tmap& map = *project->fmap;
    map.liveLayer->newObject(1, {{100, 200}});
    map.liveLayer->markers->add(5, 6, 1000);
    form->mapPanel->backUp->addView(*map.view);
    map.gaz.add(Tgaz::defaultName(), "home", 1, 2, 1000);
    populate("Navigate1");
    for (const char* field : {"Gototemporarymarker1", "Zoomtoextent2", "Previousview1", "Gotosavedview1"})
        EXPECT_TRUE(item(field).enabled) << field;
    // the pan frame's item toggles the frame and names what it does next
    click(item("Showpanframe1"));
    EXPECT_TRUE(form->mapPanel->ui->withPanFrame);
    populate("Navigate1");
    EXPECT_EQ(item("Showpanframe1").caption, "Hide pan frame");
}

// The page of the modal dialog shown now.
template <class Page>
Page& shownPage() {
    auto* host = dynamic_cast<TQVdlg*>(plat::Application::activeForm());
    if (!host || !dynamic_cast<Page*>(host->fwin)) throw std::runtime_error("no such dialog shown");
    return *dynamic_cast<Page*>(host->fwin);
}

TEST_F(MainFormMenuTest, NavigateGoesToACoordinateAndBackThroughAGazetteer) {
    start();
    Tmap& map = *project->fmap;
    Tview& view = *map.view;
    view.centrex = 400000;
    view.centrey = 300000;
    whenShown([] {
        TgotoCoord& page = shownPage<TgotoCoord>();
        page.ngedit->settext("");
        plat::userFocus(*page.ngedit);
        plat::userTypes(*page.ngedit, "TQ 300 800");
        plat::userClick(*page.markBox, 3, 3);
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    click(item("Gotocoordinate1"));
    EXPECT_EQ(view.centrex, 530000);
    EXPECT_EQ(view.centrey, 180000);
    Tmarkers& markers = *map.liveLayer->markers;
    ASSERT_EQ(markers.getcount(), 1);
    EXPECT_EQ(markers.getItem(0)->caption(), "1");
    EXPECT_EQ(markers.getItem(0)->xy[0][0], (xyrec{530000, 180000}));

    whenShown([] {
        TgazSave& page = shownPage<TgazSave>();
        plat::userFocus(*page.nameEdit);
        plat::userTypes(*page.nameEdit, "home");
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    click(item("Saveview1"));
    view.centrex = 1;
    whenShown([] {
        TgazGoto& page = shownPage<TgazGoto>();
        const plat::Rect r = plat::shownItemRect(*page.list, 0);
        plat::userClick(*page.list, r.left + 4, (r.top + r.bottom) / 2);
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    populate("Navigate1");
    EXPECT_TRUE(item("Gotosavedview1").enabled);
    click(item("Gotosavedview1"));
    EXPECT_EQ(view.centrex, 530000);
    EXPECT_EQ(view.centrey, 180000);
    EXPECT_EQ(form->mapPanel->backUp->viewCnt(), 2);  // both goes kept the view before them
}

TEST_F(MainFormMenuTest, NavigateGoesToAnObjectIdAndToChosenLiveObjects) {
    start();
    Tmap& map = *project->fmap;
    Tview& view = *map.view;
    map.liveLayer->newObject(1, {{100, 200}});
    map.liveLayer->getItem(0)->setCaption("X7");
    map.liveLayer->newObject(1, {{900, 800}});
    whenShown([] {
        TgotoID& page = shownPage<TgotoID>();
        plat::userFocus(*page.edit);
        plat::userTypes(*page.edit, "X7\r");
    });
    click(item("GotoobjectID1"));
    EXPECT_EQ(view.centrex, 100);
    EXPECT_EQ(view.centrey, 200);

    const double mp = view.mp();
    whenShown([] {
        Tgoto& page = shownPage<Tgoto>();
        plat::userPick(*page.optBox, 0);  // serial number: rows "0", "1"
        const plat::Rect r = plat::shownItemRect(*page.list, 1);
        plat::userClick(*page.list, r.left + 4, (r.top + r.bottom) / 2);
        plat::userClick(*page.selectBox, 3, 3);
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    click(item("gotolive"));
    EXPECT_EQ(view.centrex, 900);
    EXPECT_EQ(view.centrey, 800);
    EXPECT_EQ(view.mp(), mp);  // one point: the scale kept
    EXPECT_EQ(map.liveLayer->getItem(1)->state, 3);
    EXPECT_EQ(map.liveLayer->getItem(0)->state, 0);
    EXPECT_EQ(form->mapPanel->gettool(), mapTool::data);
}

TEST_F(MainFormMenuTest, ZoomToLiveLayerExtentAndPreviousView) {
    start();
    Tmap& map = *project->fmap;
    Tview& view = *map.view;
    const double centrex = view.centrex, centrey = view.centrey;
    map.liveLayer->newObject(2, {{5000, 7000}, {5100, 7100}});
    form->mapPanel->backUp->addView(view);
    click(item("Zoomtoextent2"));
    EXPECT_NEAR(view.centrex, 5050, 1);
    EXPECT_NEAR(view.centrey, 7050, 1);
    click(item("Previousview1"));
    EXPECT_DOUBLE_EQ(view.centrex, centrex);
    EXPECT_DOUBLE_EQ(view.centrey, centrey);
}

// Where keys, wheel turns, menu ends and activations go.
class MainFormRoutingTest : public MainFormTest {
protected:
    void runFor(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) plat::Application::processEvents(10);
    }
    bool rightArrowPans(bool overMap);
    int linesOf(const std::string& line) const {
        const std::string log = programLog(), needle = " " + line + "\r\n";
        int n = 0;
        for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
        return n;
    }
};

TEST_F(MainFormRoutingTest, KeysTypedOverTheMapViewReachItWhicheverControlHasTheFocus) {
    start();
    TMapPanel2& view = *form->mapPanel;
    Tview& v = *view.getView();
    const auto pressRight = [this] {
        plat::sendKey(*form->bar, 39, true);
        plat::sendKey(*form->bar, 39, false);
    };
    const double before = v.centrex;
    const plat::Point over = view.clientToScreen({view.width() / 2, view.height() / 2});
    plat::testing::placePointer(over.x, over.y);
    pressRight();
    EXPECT_NE(v.centrex, before) << "the right arrow over the map pans it";
    const double moved = v.centrex;
    const plat::Point away = form->bar->clientToScreen({2, 2});
    plat::testing::placePointer(away.x, away.y);
    pressRight();
    EXPECT_EQ(v.centrex, moved) << "with the pointer elsewhere the key stays with the focused control";
}

// The right arrow pressed and released, over the map view through the hook (sent to the
// menu bar, as the focused control), or away from it to the window itself; whether the map
// moved.
bool MainFormRoutingTest::rightArrowPans(bool overMap) {
    TMapPanel2& view = *form->mapPanel;
    const plat::Point at = overMap ? view.clientToScreen({view.width() / 2, view.height() / 2})
                                   : form->bar->clientToScreen({2, 2});
    plat::testing::placePointer(at.x, at.y);
    const double before = view.getView()->centrex;
    plat::Control& target = overMap ? static_cast<plat::Control&>(*form->bar) : *form;
    plat::sendKey(target, 39, true);
    plat::sendKey(target, 39, false);
    return view.getView()->centrex != before;
}

TEST_F(MainFormRoutingTest, WhileAComboBoxsListIsOpenNoKeyReachesTheMapViewHoweverTheListCloses) {
    start();
    TstylePalette& palette = *form->mapPanel->palette;
    palette.setVisible(true);
    TcomboBox& box = *palette.layBox;
    box.setItems({"Live layer", "Roads"});
    box.setVisible(true);
    struct Close {
        const char* how;
        std::function<void()> close;
    };
    const std::vector<Close> closes = {
        {"a pick", [&box] { plat::userPick(box, 1); }},
        {"a click outside the list",
         [this] {
             plat::userHoldsLeftButton(*form, true);
             plat::userHoldsLeftButton(*form, false);
         }},
    };
    for (const Close& c : closes) {
        plat::userClick(box, box.width() / 2, box.height() / 2);
        plat::Application::processEvents(20);
        ASSERT_TRUE(box.droppedDown()) << c.how;
        EXPECT_TRUE(form->comboOpen) << c.how;
        EXPECT_FALSE(rightArrowPans(true)) << "the open list keeps its keys: " << c.how;
        EXPECT_FALSE(rightArrowPans(false)) << "the window's own handlers pass nothing on: " << c.how;
        runFor(600);  // the list takes no release within a double click of the opening click
        c.close();
        plat::Application::processEvents(20);
        EXPECT_FALSE(box.droppedDown()) << c.how;
        EXPECT_FALSE(form->comboOpen) << c.how;
        EXPECT_TRUE(rightArrowPans(true)) << c.how;
        EXPECT_TRUE(rightArrowPans(false)) << c.how;
    }
}

TEST_F(MainFormRoutingTest, TheWindowsOwnKeysGoToTheMapViewUnlessThePageToolsAreChosen) {
    start();
    EXPECT_TRUE(rightArrowPans(false));
    form->toolColumn->tooltabs->setSel(form->toolColumn->layoutT);
    runFor(100);
    EXPECT_FALSE(rightArrowPans(false)) << "with the page tools the keys are the page view's";
    form->toolColumn->tooltabs->setSel(form->toolColumn->mapT);
    runFor(100);
    EXPECT_TRUE(rightArrowPans(false));
}

// The palette floats over the map view: a wheel turn over its list scrolls the list and the
// map view starts no zoom; beside the palette the map view takes the turn.
TEST_F(MainFormRoutingTest, AWheelTurnOverThePalettesListScrollsItAndBesideItZoomsTheMap) {
    start();
    TMapPanel2& view = *form->mapPanel;
    Tstylesetrec& set = *project->fmap->ssr;
    for (int i = 1; i <= 40; ++i) set.add(6)->a.add("name=style " + std::to_string(i));
    view.palette->setSsr(&set);
    plat::Application::processEvents(0);  // the window at its size: the palette goes to the view's right edge
    view.setTool(mapTool::polygon);
    plat::Application::processEvents(0);
    ASSERT_TRUE(view.palette->visible());
    TlistBox& list = *view.palette->list->list;
    ASSERT_GT(list.count() * list.itemHeight(), list.itemAreaHeight()) << "the list scrolls";
    const plat::Point overList = list.clientToScreen({list.width() / 2, list.height() / 2});
    const plat::Point besideIt = view.clientToScreen({view.width() / 4, view.height() / 2});
    ASSERT_EQ(plat::controlAt(overList.x, overList.y), &list);
    ASSERT_EQ(plat::controlAt(besideIt.x, besideIt.y), &view);
    const struct {
        plat::Point at;
        bool listScrolls;
    } turns[] = {{overList, true}, {besideIt, false}};
    for (const auto& turn : turns) {
        const int top = list.topIndex();
        plat::testing::placePointer(turn.at.x, turn.at.y);
        plat::userWheelAt(turn.at.x, turn.at.y, -120);
        plat::Application::processEvents(0);
        EXPECT_EQ(list.topIndex() > top, turn.listScrolls) << turn.at.x << " " << turn.at.y;
        EXPECT_EQ(view.wheeltimer != nullptr, !turn.listScrolls) << "the map view's zoom started";
    }
}

TEST_F(MainFormRoutingTest, AMapReleaseWithinASecondOfAMenuClosingIsIgnoredOneGuardRestarted) {
    start();
    TMapPanel2& view = *form->mapPanel;
    form->Perform(p_PopUpList::cm_MenuLoopEnded, 0, 0);
    EXPECT_TRUE(form->closingmenu);
    view.setTool(7);
    const int x = view.width() / 2, y = view.height() / 2;
    plat::sendMouseMove(view, x, y);
    plat::sendMouseButton(view, plat::MouseButton::Left, true, x, y);
    plat::sendMouseButton(view, plat::MouseButton::Left, false, x, y);
    EXPECT_TRUE(view.ui->dragging) << "the release that closed the menu does not act on the map";
    runFor(600);
    form->Perform(p_PopUpList::cm_MenuLoopEnded, 0, 0);
    runFor(600);
    EXPECT_TRUE(form->closingmenu) << "the second menu's guard runs its own second";
    runFor(700);
    EXPECT_FALSE(form->closingmenu);
}

TEST_F(MainFormRoutingTest, ActivationsWithinHalfASecondRunOnce) {
    start();
    std::uint32_t now = 100000;
    form->clock = [&now] { return now; };
    const int before = linesOf("activate");
    form->doActivate(nullptr);
    now += 300;
    form->doActivate(nullptr);
    EXPECT_EQ(linesOf("activate"), before + 1);
    now += 300;
    form->doActivate(nullptr);
    EXPECT_EQ(linesOf("activate"), before + 2);
}

TEST_F(MainFormRoutingTest, MinimisingForgetsTheManagerAndTheWindowKeepsItsSmallestSize) {
    start();
    form->managerWasOpen = true;
    plat::showMinimised(*form);
    plat::Application::processEvents(0);
    EXPECT_FALSE(form->managerWasOpen);
    plat::showNormal(*form);
    plat::Application::processEvents(0);
    EXPECT_FALSE(form->managerWasOpen) << "restoring does not bring it back";
    form->setBounds(0, 0, 300, 200);
    EXPECT_GE(form->width(), 400);
    EXPECT_GE(form->height(), 400);
}

// The Page tab's controls reach the page: "Print" names the printer, Page setup sizes the page
// and the page view, "Save image" writes the page, "Print" prints it to the tests' own CUPS
// queue, the two boxes set the view's flags.
class MainFormPageTabTest : public MainFormTest {
protected:
    static void SetUpTestSuite() { CupsQueue::shared(); }
    // A click on a row of the column's paper list while it is shown.
    void clickPaperRow(int row) {
        TQVmenu& m = *form->toolColumn->listMenu;
        const int y = m.itemheight * row + m.itemheight / 2 + 1;
        plat::userMouse(m, plat::UserMouse::Move, 20, y);
        plat::userMouse(m, plat::UserMouse::Press, 20, y);
        plat::userMouse(m, plat::UserMouse::Release, 20, y);
    }
};

TEST_F(MainFormPageTabTest, PageSetupSaveImagePrintAndTheBoxesReachThePage) {
    CupsQueue& queue = CupsQueue::shared();
    ASSERT_TRUE(queue.started()) << queue.failure;
    preference("image dpi", "100");
    start();
    plat::showNormal(*form);
    form->setBounds(0, 0, 1000, 700);
    TtoolColumn& column = *form->toolColumn;
    TpagePanel& page = *form->pageBox;
    column.tooltabs->setSel(column.layoutT);
    plat::Application::processEvents(100);
    ASSERT_TRUE(page.visible());
    EXPECT_EQ(column.printBut->hint(), std::string("Printer: ") + CupsQueue::kQueue);
    // A4 portrait, the fifth row, after the printer's paper both ways and A5 both ways
    std::string row;
    whenShown([&] {
        row = column.listMenu->items[4];
        clickPaperRow(4);
    });
    plat::userClick(*column.pageBut, 5, 5);
    EXPECT_EQ(row.rfind("A4 portrait", 0), 0u) << row;
    EXPECT_DOUBLE_EQ(page.root->widthmm, 210);
    EXPECT_DOUBLE_EQ(page.root->heightmm, 297);
    EXPECT_DOUBLE_EQ(page.fwid, 210) << "the page view takes the size too";
    EXPECT_DOUBLE_EQ(page.fhei, 297);
    EXPECT_GT(page.imageheight(), page.imagewidth());

    const std::string image = path("page.bmp");
    {
        DialogAnswer answer({image});
        plat::userClick(*column.saveBut, 5, 5);
        EXPECT_EQ(answer.asked, 1);
    }
    plat::Bitmap saved;
    ASSERT_TRUE(saved.loadFromBmpFile(image));
    EXPECT_NEAR(saved.width(), 210 / 25.4 * 100, 1) << "the page at the image resolution";
    EXPECT_NEAR(saved.height(), 297 / 25.4 * 100, 1);

    fs::remove(queue.output());
    int panes = 0;
    whenShown([&] {  // the print dialog: one pane, printed
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        auto* dialog = host ? dynamic_cast<TprintDlg*>(host->fwin) : nullptr;
        if (!dialog) return;
        panes = dialog->po->panes;
        plat::userClick(*host->okbut, 3, 3);
    });
    plat::userClick(*column.printBut, 5, 5);
    EXPECT_EQ(panes, 1);
    ASSERT_TRUE(queue.waitForJobs());
    std::string info;
    const std::string pagesAndSize =
        "pdfinfo \"$1\" | sed -n 's/^Pages: *//p;s/^Page size: *\\([0-9.]* x [0-9.]*\\).*/\\1/p'";
    plat::testing::runChecker("sh", {"-c", pagesAndSize, "sh", queue.output()}, info);
    EXPECT_EQ(info, "1\n595 x 842\n") << "one sheet: the page fits the paper";

    ASSERT_TRUE(page.showmap && page.showallboxes);
    plat::userClick(*column.mapBox, 5, 5);
    plat::userClick(*column.outlineBox, 5, 5);
    EXPECT_FALSE(page.showmap);
    EXPECT_FALSE(page.showallboxes);
}

}  // namespace
