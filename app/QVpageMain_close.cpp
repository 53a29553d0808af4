// The main window's timer (the first tick finishes start-up; later ticks redraw after a
// resize), the crash copies of dead runs, the work that waits for a draw to return, and closing.
#include "app/QVpageMain.h"

#include "app/m_closeRules.h"
#include "app/m_fileActions.h"
#include "app/m_mapView.h"
#include "app/m_statusPanel.h"
#include "app/m_toolColumn.h"
#include "app/p_fileLock.h"
#include "app/m_startFile.h"
#include "app/p_instanceChannel.h"
#include "app/p_session.h"
#include "app/p_splash.h"
#include "controls/i_wait.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_File.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "manager/p_manager.h"
#include "manager/p_object.h"
#include "platform/application.h"
#include "platform/main_window.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_preferencesForm.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/p_symbolImport.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecLive.h"

void TQuorvaleForm::Timer1Timer(TObject*) {
    if (Timer1Tag != 1) {
        if (plat::mouseButtonHeld()) return;
        Timer1.setEnabled(false);
        if (!fshowLayout && mapPanel) mapPanel->doRedraw(this);
        return;
    }
    log("timer 1");
    setOpacity(0);
    Timer1.setEnabled(false);
    Timer1Tag = 0;
    plat::showMaximised(*this);
    os->delay(20);
    mapPanel->st.supressRedraw = false;
    log("timer 2");
    if (!fshowLayout) mapPanel->setVisible(true);
    log("timer 3");
    dosetShowlayout(fshowLayout, false);
    const plat::Point at = plat::Application::cursorPos();
    log(mapPanel->showing() ? "timer 4a" : "timer 4b");
    const plat::Point origin = mapPanel->clientToScreen({0, 0});
    mapPanel->doMouseMove(this, {}, at.x - origin.x, at.y - origin.y);
    delete splash;
    splash = nullptr;
    log("timer 5");
    for (int n = 1; n <= 16; ++n) {
        setOpacity((n * 16 - 1) / 255.0);
        os->delay(1);
    }
    log("timer 6");
    if (map_->liveLayer->backUp) map_->liveLayer->backUp->supressClear = false;
    sharedFileLinks().onWinPick = [this](TObject* s) { doWinPick(s); };
    if (session) session->writeLearnt();  // start-up has ended: before any question is asked
    recoverCrashCopies();
    log("timer end");
}

void TQuorvaleForm::recoverCrashCopies() {
    crashCopies_ = std::make_unique<TcrashCopies>(settings()->filename(), channel_);
    crashCopies_->dropDeadMarks();
    for (const std::string& copy : crashCopies_->leftBehind()) {
        offerCrashCopy(copy);
        crashCopies_->remove(copy);
    }
    liveLayerFileName = crashCopies_->takeNext();
    // the settings store in memory keeps the number, so its own saves never take it back
    if (crashCopies_->number() > 0) settings()->writeInteger("configuration", "session", crashCopies_->number());
}

void TQuorvaleForm::offerCrashCopy(const std::string& copy) {
    if (!winYesNo(os->wd("project", "An unsaved live layer has been found. Do you want to save it to a DRA file?")))
        return;
    TFilePickerPlus& picker = sharedFileLinks();
    picker.setDef(1);
    bSet types;
    types.set(1);
    picker.setF(types);
    if (!picker.save("vector")) return;
    TgobArray g;
    TreadDra reader;
    if (!readDraWhole(reader, g, copy) || g.getcount() == 0) {
        errmsg(os->wd("project", "The old live layer is empty"));
        return;
    }
    g.updateBounds();
    TwriteDra writer;
    if (!writer.write(g, picker.filename())) log("** crash copy not written to " + picker.filename());
}

void TQuorvaleForm::doWinPick(TObject*) {
    if (preferences) preferences->write("Use Windows file picker", "yes");
}

bool TQuorvaleForm::saveTo(const std::string& file) {
    const bool saved = project->saveToFile(file);
    if (!saved) log("** project not saved to " + file);
    return saved;
}

void TQuorvaleForm::closeUnattended() {
    if (closed_ || closing) return;
    unattended_ = true;
    plat::closeWindow(*this);
    unattended_ = false;
}

void TQuorvaleForm::afterDraw(std::function<void()> work) {
    afterDrawWork_.push_back(std::move(work));
    afterDraw_.setEnabled(true);
}

void TQuorvaleForm::doAfterDraw() {
    // A box the piece running shows runs the event loop: the next piece waits for it.
    if (afterDrawRunning_ || (map_ && map_->drawing())) return;
    if (closed_) afterDrawWork_.clear();
    if (afterDrawWork_.empty()) {
        afterDraw_.setEnabled(false);
        return;
    }
    const std::function<void()> next = std::move(afterDrawWork_.front());
    afterDrawWork_.erase(afterDrawWork_.begin());
    // Ended however the piece ends: one that throws (to the event loop's handler) must not
    // hold back the work after it.
    struct Running {
        bool& running;
        ~Running() { running = false; }
    } running{afterDrawRunning_};
    afterDrawRunning_ = true;
    next();
}

bool TQuorvaleForm::FormClose() {
    if (closed_) return true;
    // Served from the event loop of a draw (a box it shows, a macro or a signal meanwhile):
    // the draw still holds the map that closing frees.
    if (map_ && map_->drawing()) {
        if (!closeAfterDraw_) {  // asked again meanwhile: still one close
            closeAfterDraw_ = true;
            afterDraw([this, unattended = unattended_] {
                closeAfterDraw_ = false;
                unattended ? closeUnattended() : plat::closeWindow(*this);
            });
        }
        return false;
    }
    shownAtClose_ = visible();
    log("formClose 1");
    Tlivelayer& live = *map_->liveLayer;
    liveChanged_ = live.onChanged;
    live.onChanged = nullptr;
    TcloseState state;
    state.named = !project->fname.empty();
    state.lastingChanges = map_->lastingChanged;
    state.empty = project->isEmpty();
    state.startProject = preferences->read("start project", "");
    state.saveOnClose = preferences->read("On close save the project", "no") == "yes";
    TcloseDecision d = closeDecision(state, unattended_);
    const std::string temp = tempProjectFile(os->tempdir());
    if (d.action == TcloseAction::ask) {
        bringToFront();
        plat::Application::processEvents(0);
        TquitForm panel(this);
        const int answer = panel.execute();
        if (answer == 6) {
            TFilePickerPlus& picker = sharedFileLinks();
            picker.setDef(17);
            bSet types;
            types.set(17);
            picker.setF(types);
            if (!picker.save("projects")) {
                live.onChanged = liveChanged_;
                return false;
            }
            d.action = TcloseAction::saveToFile;
            project->fname = picker.filename();
        } else if (answer == 7) {
            d.action = TcloseAction::discard;
        } else {
            live.onChanged = liveChanged_;
            return false;
        }
        d.hideFirst = true;
    }
    if (d.hideFirst) {
        closing = true;
        setVisible(false);
    }
    if (d.deleteTemp && os->FileExists(temp)) os->deletefile(temp);
    switch (d.action) {
        case TcloseAction::saveToFile: saveTo(project->fname); break;
        case TcloseAction::discard: project->cancelChanges(); break;
        case TcloseAction::saveToTemp: saveTo(temp); break;
        case TcloseAction::drop:
        case TcloseAction::ask: break;
    }
    databaseWindow_.reset();  // the table editor's window closes with the program
    finishClose(d.keepCrashCopy);
    return true;
}

// The options list to options.txt, under the file's lock and written whole.
void TQuorvaleForm::saveOptions() {
    if (!os->options()) return;
    const std::string file = os->configdir() + "options.txt";
    TfileLock lock(file);
    if (!lock.held() || !saveFileAtomically(file, os->options()->text())) log("** options not saved: " + file);
}

void TQuorvaleForm::finishClose(bool keepCrashCopy) {
    closed_ = true;
    closing = true;
    Timer1.setEnabled(false);
    log("formClose 2");
    log("formClose 2a");
    if (crashCopies_) crashCopies_->release(keepCrashCopy);
    liveLayerFileName.clear();
    log("formClose 2b");
    channel_.onMacro = nullptr;
    log("formClose 2c");
    if (prefsForm && !prefsForm->shutDown()) log("** default styles not saved");
    prefsForm.reset();
    styleForm_.reset();  // the style editor's window closes with the program
    if (symbolImport_) symbolImport_->close();  // and the symbol import dialog
    plat::closeOtherWindows(*this);  // and every utility dialogue left open, before the map goes
    closeSibling();
    manager_.reset();
    objectMan_.reset();
    if (preferences) preferences->onChange = nullptr;
    delete preferences;
    preferences = nullptr;
    log("formClose 2d");
    // A page still open (one that a macro's exit overtook) may report progress as it ends:
    // the status bar keeps nothing of the map and its view.
    if (status) {
        status->setView(nullptr);
        status->mapLL = nullptr;
        status->mapView = nullptr;
    }
    if (mapPanel) mapPanel->setMap(nullptr);
    // The tool column calls the map view: it goes first (the options panel with the view).
    toolOptions = nullptr;
    toolColumn.reset();
    actions.reset();
    disconnectVecAct();
    mapPanel.reset();
    macro.reset();
    map_.reset();
    delete project;
    project = nullptr;
    log("formClose 3");
    saveOptions();
    // The recent files (the column's save-image button makes the list) are saved while os lives.
    delete recent;
    recent = nullptr;
    log("formClose 4");
    if (!shownAtClose_) plat::quitEventLoop();  // the window system ends the loop only for a shown window
}
