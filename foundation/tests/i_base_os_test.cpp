/*
 * Follows the services object os through its life: the folders, screen measures and settings it
 * sets up, the log, status and progress it carries for other objects, and the order in which it
 * and its helpers are freed. Tests that need os start it with startOs, which can be given a
 * program folder and name, and then read the files left under the fixture's root. Those that look
 * at what the end of a run writes call finalizeBase() first, which saves the settings list, logs
 * the shut-down and leaves os null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/i_Font.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_util.h"
#include "foundation/i_date.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"

namespace fs = std::filesystem;

namespace {

// A progress source that is not a control, since doPercent treats the two differently.
class Tworker : public TqvObject {};

}  // namespace

TEST(TosNames, ApplicationNameOfTheProgramFile) {
    // The folder is dropped, spaces become underscores and an .exe ending is cut in either case,
    // while .bin stays part of the name.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/q/My Prog", "My_Prog"},
        {"/opt/q/Quorvale4.exe", "Quorvale4"},
        {"/opt/q/a b c.EXE", "a_b_c"},
        {"/opt/q/tool.bin", "tool.bin"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(appNameOfProgramFile(file), name) << file;
}

TEST(TosNames, WindowsVersionCodes) {
    // For 4.0 the nt flag decides between 96 and 95. 6.3 and 10.0 have no code of their own here
    // and share 90.
    struct Case {
        int major, minor;
        bool nt;
        int code;
    } const cases[] = {{4, 0, true, 96}, {4, 0, false, 95}, {4, 10, false, 98}, {4, 90, false, 99},
                       {5, 0, true, 100}, {5, 1, true, 101}, {6, 0, true, 102}, {6, 1, true, 103},
                       {6, 2, true, 104}, {6, 3, true, 90},  {10, 0, true, 90}};
    for (const auto& c : cases) EXPECT_EQ(windowsVersionCode(c.major, c.minor, c.nt), c.code);
}

TEST(TosNames, FontDpiTakesTheLargerOfDesktopAndScreen) {
    EXPECT_EQ(reconcileFontDpi(96, 120), 120);
    EXPECT_EQ(reconcileFontDpi(144, 96), 144);
    EXPECT_EQ(reconcileFontDpi(96, 96), 96);
}

TEST_F(FoundationTest, ProgramNameGivesTheSettingsListFile) {
    startOs("bin", "My Prog");
    EXPECT_EQ(os->appname(), "My_Prog");
    os->fsettings->add("window=maximised");
    // The file is named after the converted name, with the underscore, not after the program file
    // itself.
    const fs::path settings = root / "bin" / "My_Prog.settings";
    finalizeBase();
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_EQ(readFileBytes(settings), "window=maximised\r\n");

    startOs("bin", "My Prog");  // the list is read back from the configuration folder
    // The line break that ends the file must not come back as a second, empty entry.
    ASSERT_EQ(os->fsettings->count(), 1);
    EXPECT_EQ((*os->fsettings)[0], "window=maximised");
}

TEST_F(FoundationTest, DiscardChangesKeepsTheSettingsListUnsaved) {
    startOs();
    os->fsettings->add("a=1");
    // The flag is consulted during the final clean-up, so it has to be set before finalizeBase().
    os->discardchanges = true;
    finalizeBase();
    EXPECT_FALSE(fs::exists(root / "bin" / "Quorvale4.settings"));
}

TEST_F(FoundationTest, FoldersAtCreation) {
    // The resources folder must exist before startOs, or resourcedir would fall back to the
    // program folder, as in the next test.
    fs::create_directories(root / "app" / "bin" / "resources");
    startOs("app/bin");
    // Folders are held with a trailing slash, so a file name can be appended directly.
    const std::string bin = (root / "app" / "bin").string() + "/";
    EXPECT_EQ(os->basedir(), bin);
    EXPECT_EQ(os->parentdir, (root / "app").string() + "/");
    EXPECT_EQ(os->addonDir, (root / "app").string() + "/add-ons/");
    EXPECT_EQ(os->resourcedir, bin + "resources/");
    EXPECT_EQ(os->configdir(), bin);
    EXPECT_EQ(os->tempdir(), bin);
    EXPECT_EQ(os->appDataDir(), (root / "data").string() + "/Quorvale/");
    EXPECT_TRUE(fs::is_directory(os->appDataDir()));
}

TEST_F(FoundationTest, ResourceFolderFallsBackToTheProgramFolder) {
    startOs();
    EXPECT_EQ(os->resourcedir, os->basedir());
}

TEST_F(FoundationTest, TheRootFolderIsItsOwnParent) {
    startOs();
    os->setBaseDir("/");
    EXPECT_EQ(os->basedir(), "/");
    EXPECT_EQ(os->parentdir, "/");
    // The join adds no second slash after the root.
    EXPECT_EQ(os->addonDir, "/add-ons/");
}

TEST_F(FoundationTest, StateAtCreation) {
    startOs();
    EXPECT_LE(os->sessionID, 9'999'998u);
    EXPECT_EQ(os->minPercent, 0);
    EXPECT_EQ(os->maxPercent, 100);
    EXPECT_EQ(os->basecolour, 0xC40000);
    EXPECT_EQ(os->selColour, 0xA46E50);
    EXPECT_TRUE(os->useOEM);
    EXPECT_EQ(appTitle, "Quorvale");
    // Windows gives registered message names numbers from 0xC000 up, clear of the fixed messages.
    EXPECT_GE(wm_quorvale, 0xC000u);
    EXPECT_DOUBLE_EQ(os->fRawPpmm, os->fdpi / 25.4);
    EXPECT_DOUBLE_EQ(os->fppmm, os->fRawPpmm);
    EXPECT_GE(os->fontDPI(), 96);
    ASSERT_NE(os->refbm, nullptr);
    EXPECT_EQ(os->refbm->width(), 1);
    EXPECT_FALSE(os->WindowsUserName.empty());
    EXPECT_FALSE(os->fontname().empty());
    EXPECT_EQ(os->defFontName(), "Open Sans");  // installed with the program's packages
}

TEST_F(FoundationTest, ConfigurationFolderChangeStartsAFreshLog) {
    startOs();
    const fs::path oldLog = root / "bin" / "log.txt";
    log("first line");
    ASSERT_TRUE(fs::exists(oldLog));
    os->setconfig(os->configdir());  // the same folder: the log survives
    EXPECT_TRUE(fs::exists(oldLog));

    const fs::path config = root / "config";
    fs::create_directories(config);
    // Both logs have to go, the one in the folder being left and the one already lying in the new
    // folder, so that the next line starts an empty file.
    std::ofstream(config / "log.txt") << "stale";
    // The folder is passed without its trailing slash; setconfig adds it, as the next check shows.
    os->setconfig(config.string());
    EXPECT_EQ(os->configdir(), config.string() + "/");
    EXPECT_FALSE(fs::exists(oldLog));
    EXPECT_FALSE(fs::exists(config / "log.txt"));
}

TEST_F(FoundationTest, TemporaryFolderIsMarkedWithTheProgramPath) {
    startOs();
    const std::string temp = (root / "temp" / "session").string() + "/";
    // The test makes neither level of this folder itself, yet both must exist by the time the
    // marker file is written.
    os->setTempDir(temp);
    EXPECT_EQ(os->tempdir(), temp);
    EXPECT_EQ(readFileBytes(temp + "log.txt"), plat::programFile());
    // Moving on takes the marker away from the folder left behind.
    os->setTempDir((root / "other").string() + "/");
    EXPECT_FALSE(fs::exists(temp + "log.txt"));
}

TEST_F(FoundationTest, LogLinesCountMillisecondsFromTheFirstLine) {
    startOs();
    // The counter is global and would carry over from tests run earlier in the same process.
    logcnt = 0;  // this test's first line is the run's first
    log("hello");
    plat::Application::processEvents(30);
    log("later");
    const std::string text = readFileBytes(root / "bin" / "log.txt");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with that line.
    ASSERT_EQ(text.rfind("0 hello\r\n", 0), 0u) << text;
    const std::size_t second = text.find("\r\n") + 2;
    // stoi stops at the first character that is not a digit, so a line such as "31 later" gives
    // 31.
    const int ms = std::stoi(text.substr(second));
    EXPECT_GE(ms, 30);
    EXPECT_NE(text.find(" later\r\n", second), std::string::npos);
}

TEST_F(FoundationTest, ShutDownIsLogged) {
    startOs();
    const fs::path logFile = root / "bin" / "log.txt";
    finalizeBase();
    const std::string text = readFileBytes(logFile);
    for (const char* line : {" finalization\r\n", " finalization2\r\n", " destroying Tos\r\n", " destroyed Tos\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(os, nullptr);
}

namespace {

// Destructors take no arguments, so the watched objects find the test's list through this pointer.
// It must be set before any of them is freed.
std::vector<std::string>* freed = nullptr;

// Notes its name when freed, just before the destructor of T runs. The override compiles only if T
// has a virtual destructor, which is what lets a delete through a T pointer arrive here.
template <class T>
struct Watched : T {
    explicit Watched(const char* n) : name(n) {}
    ~Watched() override { freed->push_back(name); }
    const char* name;
};

}  // namespace

TEST_F(FoundationTest, SingletonsAreCreatedOnlyWhenEmptyAndFreedInOrder) {
    std::vector<std::string> order;
    freed = &order;
    startOs();
    for (const void* global : {(void*)tranman, (void*)fileMan, (void*)fontman, (void*)dateman, (void*)os->blend})
        EXPECT_NE(global, nullptr);
    // replace them by watched ones to see the order of freeing
    delete tranman;
    tranman = new Watched<Ttrans>("tranman");
    delete fontman;
    fontman = new Watched<TfontMan>("fontman");
    delete fileMan;
    fileMan = new Watched<TFileMan>("fileMan");
    // This pointer and the next are kept to show that deleting os leaves both objects alone.
    TdateMan* keptDates = dateman;
    const Ttrig* madeOnUse = &trig.get();

    delete os;  // os frees what it made, and only that
    EXPECT_EQ(order, (std::vector<std::string>{"tranman", "fontman", "fileMan"}));
    for (const void* global : {(void*)tranman, (void*)fileMan, (void*)fontman}) EXPECT_EQ(global, nullptr);
    EXPECT_EQ(&trig.get(), madeOnUse);
    // os has already been deleted, so the clean-up must also work without it.
    finalizeBase();  // the end of the run frees those made on first use
    EXPECT_FALSE(trig);
    EXPECT_FALSE(util);
    EXPECT_FALSE(units);
    EXPECT_EQ(dateman, keptDates);  // left to the end of the run
    // The list is a local of this test; a pointer left to it would dangle once the test returns.
    freed = nullptr;
}

TEST_F(FoundationTest, StatusFiresItsEvent) {
    startOs();
    std::string seen;
    os->onStatus = [&](TObject* sender) { seen = static_cast<Tos*>(sender)->status(); };
    os->setstatus("loading");
    EXPECT_EQ(seen, "loading");
}

TEST_F(FoundationTest, DoPercentMapsTheSenderIntoTheSubRange) {
    startOs();
    Tworker worker;
    worker.setpercent(50);
    std::vector<int> shown;
    os->onPercent = [&](TObject* sender) { shown.push_back(static_cast<TqvObject*>(sender)->percent()); };
    os->minPercent = 20;
    os->maxPercent = 60;
    // 50 within 20..60 gives 20 + 50 * 40 / 100 = 40, and the result is stored in the worker
    // itself.
    os->doPercent(&worker);
    EXPECT_EQ(worker.percent(), 40);
    // The handler may run more than once along the way, so only the last value is checked.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 40);
}

TEST_F(FoundationTest, DoPercentOfAControlGoesThroughOs) {
    startOs();
    plat::Form form;
    TqvControl control(&form);
    control.setPercent(50);
    os->minPercent = 0;
    os->maxPercent = 50;
    std::vector<TObject*> senders;
    os->onPercent = [&](TObject* sender) { senders.push_back(sender); };
    TObject* controlSender = nullptr;
    control.onPercent = [&](TObject* sender) { controlSender = sender; };
    os->doPercent(&control);
    // For a control the mapped figure, 50 * 50 / 100 = 25, is stored in os.
    EXPECT_EQ(os->percent(), 25);
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), os);
    // The control's own handler is given os as its sender too, so it must read the progress from
    // there and must not cast the sender to a control.
    EXPECT_EQ(controlSender, os);
}

TEST_F(FoundationTest, DoPercentDoesNothingWhenSuppressedOrUnassigned) {
    startOs();
    Tworker worker;
    worker.setpercent(50);
    os->minPercent = 20;
    os->maxPercent = 60;
    os->doPercent(&worker);  // no display assigned
    EXPECT_EQ(worker.percent(), 50);
    int calls = 0;
    os->onPercent = [&](TObject*) { ++calls; };
    os->supressPercent = true;
    os->doPercent(&worker);
    EXPECT_EQ(calls, 0);
    // Had the call gone through, 20..60 would have turned the 50 into 40.
    EXPECT_EQ(worker.percent(), 50);
}

TEST_F(FoundationTest, UnassignFreesClearsAndDescribes) {
    startOs();
    TStringList* empty = nullptr;
    // A null pointer counts as success: there is nothing to free.
    EXPECT_TRUE(os->unassign(empty));

    auto* list = new TStringList();
    list->add("alpha");
    EXPECT_TRUE(os->unassign(list));
    EXPECT_EQ(list, nullptr);
    // The description is the class name, a carriage return, and then the list's text or, for a
    // control, its name.
    EXPECT_EQ(os->unassignError, "StringList\ralpha\r\n");
    EXPECT_FALSE(unassignBug);

    plat::Form form;
    auto* control = new TqvControl(&form);
    control->name = "okButton";
    EXPECT_TRUE(os->unassign(control));
    EXPECT_EQ(os->unassignError, "TqvControl\rokButton");
    // The freed control has also left its form; otherwise the form would still hold a pointer to
    // it when it is destroyed.
    EXPECT_TRUE(form.controls().empty());
}

TEST_F(FoundationTest, DelayedUnassignClearsNowAndFreesLater) {
    startOs();
    std::vector<std::string> order;
    freed = &order;
    Tutil* later = new Watched<Tutil>("later");
    // Only the object waits for the 20 ms. The caller's pointer is null at once, so nobody can use
    // it in the meantime.
    os->unassign(later, 20);
    EXPECT_EQ(later, nullptr);
    EXPECT_TRUE(order.empty());
    // The delayed freeing needs events to be processed; 300 ms leaves ample room for the 20.
    plat::Application::processEvents(300);
    EXPECT_EQ(order, std::vector<std::string>{"later"});
    freed = nullptr;
}

// The services object is freed by a static destructor when the program ends without the
// final clean-up; the program must still end quietly, whether main returns or it exits.
TEST_F(FoundationTest, EndingWithoutTheFinalCleanUpIsSafe) {
    // startOs is not called here, so the test makes the program folder itself.
    std::filesystem::create_directories(root / "bin");
    for (const char* way : {"return", "exit"}) {
        std::string output;  // with the sanitizers' reports
        // The shell takes the words after the script as $0, $1 and $2: the program to run, the
        // program path handed to it and the way to end. Quoted like this, a path with spaces stays
        // one word.
        EXPECT_TRUE(plat::testing::runChecker("/bin/sh",
                                              {"-c", "\"$0\" \"$1\" \"$2\" 2>&1", plat::testing::returnsWithoutCleanUpFile(),
                                               (root / "bin" / "Quorvale4").string(), way},
                                              output))
            << way << ":\n" << output;
    }
}
