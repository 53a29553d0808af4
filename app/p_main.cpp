/*
 * Takes the program from its first log line to its last. runMainBlock sets up the start-up log and
 * runs runMain inside it. runMain creates the splash, os and the session in turn, hands control to
 * the main window if the session may continue, and then closes the session and frees it.
 */
#include "app/p_main.h"

#include "app/p_instanceChannel.h"
#include "app/p_log.h"
#include "app/p_session.h"
#include "app/p_splash.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_instances.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"
#include "platform/application.h"
#include "platform/system.h"

namespace {

void startLogLine(const std::string& s) {
    if (startLog) startLog->log(s);
}

}  // namespace

int runMainBlock(const std::vector<std::string>& args, const std::string& programFile, const TrunMainWindow& runMainWindow) {
    if (!startLog) startLog = new Tlog("");  // never freed: with saveEachTime its file is always current
    startLog->fname = "QV4_log.txt";
    startLog->saveEachTime = true;
    startLogLine("start " + programFile);
    plat::Application::ensure();
    startLogLine("start b");
    runMain(args, programFile, runMainWindow);
    startLogLine("end app");
    return 0;
}

void runMain(const std::vector<std::string>& args, const std::string& programFile, const TrunMainWindow& runMainWindow) {
    startLogLine("main");
    splash = new Tsplash("Quorvale Vantor, version 4");
    if (!os) new Tos(programFile);
    const TDateTime now = dateman->LocalTime();
    startLogLine("os created " + dateman->shortDateStrDT(now) + " " + dateman->TimeStrDT(now));

    logdir = mainLogFolder();
    keepPreviousLog(logdir);
    Tlog::makeFolders(logdir);
    startLogLine("main a");
    auto locations = std::make_unique<TQVini>(logdir + "settings.ini");
    // The entries are gathered for the one save below, after the session has settled its
    // directories.
    locations->autoUpdate = false;
    locations->writestring("locations", "program", programFile);
    splash->refresh();
    // The session's constructor reads this when it picks the temporary folder, so it must be set
    // before the session is made.
    tempInConfig = true;
    startLogLine("main session");

    TinstanceChannel channel;
    session = new Tsession(mainSessionName, args, channel, programFile);
    session->makeRollBack();
    session->startexe();
    locations->writestring("locations", "config directory", os->configdir());
    locations->writestring("locations", "temp directory", os->tempdir());
    locations->save();
    locations.reset();
    startLogLine("session starting");

    // False when the given file does not exist or a live instance already has it; closeexe still
    // runs then.
    if (session->continues) {
        // The start-up's terms are written in one save once it has ended (the main window's
        // first tick).
        session->holdLearning();
        plat::Application::processEvents(0);
        if (runMainWindow) runMainWindow(channel);
    }
    startLogLine("end of loop");
    session->closeexe();
    // The session refers to channel, a local of this routine, so it must be gone before the
    // routine returns.
    delete session;
    session = nullptr;
    delete splash;  // when the main window has not freed it
    splash = nullptr;
    log("the end");
}
