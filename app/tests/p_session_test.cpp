// The session: its folders and their overrides, roll-back copies, the command line, the
// single-instance rule over session.ini, closing, and the language file.
#include "app/p_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

namespace {

namespace fs = std::filesystem;

// Sessions stay in a vector until it is cleared, so a test can run two instances side by side over
// one session.ini, or drop one and start afresh. They share one FakeLink: its liveHandles say
// which recorded instances count as alive, and its own is the handle a new instance records.
class SessionTest : public SessionFolderTest {
protected:
    // Members outlive TearDown, so the sessions are cleared by hand here. Otherwise they would be
    // destroyed only after the base had finished its own teardown.
    void TearDown() override {
        sessions.clear();
        SessionFolderTest::TearDown();
    }
    // Constructs the session only; a test calls startexe itself when it needs more than the
    // folders. The reference stays valid when later calls grow the vector, because the vector
    // moves the pointers and not the sessions.
    Tsession& start(const std::vector<std::string>& args) {
        sessions.push_back(std::make_unique<Tsession>("Quorvale Vantor 4", args, link, program));
        return *sessions.back();
    }
    std::string sessionIni() const { return config() + "session.ini"; }
    // Creates the file as well as naming it, because a lone argument that names no existing file
    // stops the session.
    std::string existing(const std::string& name) const {
        writeFileBytes(root / name, "x");
        return (root / name).string();
    }
    // Keeps the order ReadSections gives, and the comparisons rely on it: a section erased and
    // added again moves behind the others, so {"2", "1"} is not the same result as {"1", "2"}.
    std::vector<std::string> sectionsOf(const std::string& file) {
        TQVini ini(file, true);
        TStringList names;
        ini.ReadSections(names);
        std::vector<std::string> out;
        for (int i = 0; i < names.count(); ++i) out.push_back(names[i]);
        return out;
    }

    // Declared before sessions, so it is destroyed after them.
    FakeLink link;
    std::vector<std::unique_ptr<Tsession>> sessions;
};

// Everything checked here is done by the constructor, without startexe: the temporary and data
// folders exist on disk by then.
TEST_F(SessionTest, FoldersByDefault) {
    Tsession& s = start({});
    EXPECT_EQ(os->configdir(), config());
    EXPECT_EQ(os->tempdir(), config() + "temp/");
    EXPECT_TRUE(fs::is_directory(config() + "temp/"));
    EXPECT_EQ(os->defaultDataDir, (root / "home" / "Documents").string() + "/My Maps/");
    EXPECT_TRUE(fs::is_directory(os->defaultDataDir));
    // The default is also stored as an option, on the first line, which is where a later start
    // would find it.
    EXPECT_EQ(os->options()->indexOf("data directory=" + os->defaultDataDir), 0);
    EXPECT_EQ(s.rollBackDir(), config() + "rollback/");
}

// The key is found whatever its case: "Data Directory" is stored here, while the session itself
// writes "data directory". A count of 1 shows that no second line was added, and the folder gains
// its closing slash.
TEST_F(SessionTest, AStoredDataDirectoryIsKept) {
    os->options()->add("Data Directory=" + (root / "maps").string());
    start({});
    EXPECT_EQ(os->defaultDataDir, (root / "maps").string() + "/");
    EXPECT_EQ(os->options()->count(), 1);
}

TEST_F(SessionTest, DirectoriesTxtThenTheRegistryFileOverrideTheFolders) {
    const std::string cfg = (root / "cfg").string(), tmp = (root / "tmp2").string();
    const std::string registryCfg = (root / "regcfg").string();
    fs::create_directories(root / "home" / ".config" / "Quorvale");
    ASSERT_EQ(Tsession::registryFile(), (root / "home" / ".config" / "Quorvale" / "4.0.ini").string());
    writeFileBytes(Tsession::registryFile(), "[General]\r\nconfiguration directory=" + registryCfg + "\r\n");
    // These rows run while the registry file names regcfg. In "one key" directories.txt gives only
    // the temporary folder, yet the configuration folder expected is config() and not regcfg: once
    // directories.txt is there, a key it lacks or leaves blank falls back to the default and not
    // to the registry file. Blanks around keys and values are dropped.
    const struct {
        const char* what;
        std::string directories;  // none when empty
        std::string config, temp;
    } cases[] = {
        {"registry alone", "", registryCfg + "/", config() + "temp/"},
        {"both keys", " configuration = " + cfg + " \ntemporary=" + tmp + "\n", cfg + "/", tmp + "/"},
        {"one key", "temporary=" + tmp + "\n", config(), tmp + "/"},
        {"blank values keep the defaults", "temporary=\nconfiguration= \n", config(), config() + "temp/"},
    };
    // These rows run before any directories.txt is written, so the registry file alone decides. An
    // empty value counts as no value.
    const struct {
        const char* what;
        std::string registry;
        std::string config, temp;
    } registryCases[] = {
        {"both values", "[General]\r\nconfiguration directory=" + cfg + "\r\ntemporary directory=" + tmp + "\r\n",
         cfg + "/", tmp + "/"},
        {"empty values keep the defaults", "[General]\r\nconfiguration directory=\r\ntemporary directory=\r\n",
         config(), config() + "temp/"},
    };
    for (const auto& c : registryCases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(Tsession::registryFile(), c.registry);
        // The constructor reads the folders, so the file is written first and a new session is
        // made for each row.
        sessions.clear();
        start({});
        EXPECT_EQ(os->configdir(), c.config);
        EXPECT_EQ(os->tempdir(), c.temp);
    }
    // The last registry row left empty values behind; "registry alone" needs regcfg back in the
    // file.
    writeFileBytes(Tsession::registryFile(), "[General]\r\nconfiguration directory=" + registryCfg + "\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the previous row's file, so that a row with no text really runs without one.
        // Removing a missing file is no error, which covers the first pass.
        fs::remove(root / "bin" / "directories.txt");
        if (!c.directories.empty()) writeFileBytes(root / "bin" / "directories.txt", c.directories);
        sessions.clear();
        start({});
        EXPECT_EQ(os->configdir(), c.config);
        EXPECT_EQ(os->tempdir(), c.temp);
        EXPECT_TRUE(fs::is_directory(c.config));
    }
}

TEST_F(SessionTest, TheCommandLine) {
    const std::string file = existing("a.geo");
    // The switch is kept in lower case without its slash, and commandLine is the other arguments
    // joined by blanks. A single argument goes to filename and leaves param empty; with two, param
    // holds both and filename stays empty. So {"/X", file} gives "x", the file as commandLine, no
    // filename and 2 params, while {file} gives the file as filename and 0 params.
    const struct {
        std::vector<std::string> args;
        std::string sessionSwitch, commandLine, filename;
        std::size_t params;
        bool continues;
    } cases[] = {
        {{}, "", "", "", 0, true},
        {{file}, "", file, file, 0, true},
        {{"/X"}, "x", "", "/X", 0, false},  // the switch counts as the one argument
        {{"/X", file}, "x", file, "", 2, true},
        {{"/"}, "", "/", "/", 0, false},  // an existing folder is no switch (and no file either)
        {{"/X/"}, "", "/X/", "/X/", 0, false},
        {{file, "blank"}, "", file + " blank", "", 2, true},
        {{(root / "missing.geo").string()}, "", (root / "missing.geo").string(), (root / "missing.geo").string(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        sessions.clear();
        // Without this, a session.ini left by an earlier row would satisfy or spoil the check that
        // only a continuing instance creates the file.
        fs::remove(sessionIni());
        Tsession& s = start(c.args);
        s.startexe();
        EXPECT_EQ(s.sessionSwitch(), c.sessionSwitch);
        EXPECT_EQ(s.commandLine(), c.commandLine);
        EXPECT_EQ(s.filename, c.filename);
        EXPECT_EQ(s.param().size(), c.params);
        EXPECT_EQ(s.continues, c.continues);
        EXPECT_EQ(fs::exists(sessionIni()), c.continues);  // a stopped instance registers nothing
        s.closeexe();
    }
}

// The lowest free number is taken, not the next after the highest: section 2 belongs to a handle
// that is not alive, so the new instance becomes 2 and not 4.
TEST_F(SessionTest, WithOneAndThreeLiveAndTwoDeadANewInstanceTakesTwo) {
    writeFileBytes(sessionIni(),
                   "[1]\r\nhandle=11 one\r\nparam=\r\n\r\n[2]\r\nhandle=12 two\r\nparam=\r\n\r\n"
                   "[3]\r\nhandle=13 three\r\nparam=\r\n\r\n[language]\r\nhandle=0\r\n\r\n");
    // "12 two" is left out, which is what makes section 2 dead.
    link.liveHandles = {"11 one", "13 three"};
    Tsession& s = start({});
    s.startexe();
    ASSERT_TRUE(s.continues);
    EXPECT_EQ(os->sessionID, 2u);
    TQVini ini(sessionIni(), true);
    EXPECT_EQ(ini.readString("2", "handle", ""), "100 own");
    // The default "?" tells a param that is present but empty from one that is missing.
    EXPECT_EQ(ini.readString("2", "param", "?"), "");
    EXPECT_EQ(ini.readString("3", "handle", ""), "13 three");
    EXPECT_TRUE(ini.sectionExists("language"));  // never an instance
    // From startexe on, getTempDir gives a folder of the instance's own, named after its number,
    // beside the common temp/ folder.
    EXPECT_EQ(os->getTempDir(), config() + "session 2/");
    EXPECT_TRUE(fs::is_directory(config() + "session 2/"));
}

// Both sessions work through the one global os, so sessionID is 2 once the second has started. The
// second is therefore the one to close; the first stays registered, and its section must survive.
TEST_F(SessionTest, InstancesNumberThemselvesInTurnAndCloseTheirOwn) {
    Tsession& first = start({});
    first.startexe();
    ASSERT_EQ(os->sessionID, 1u);
    // The first instance's handle has to be alive before the second starts; otherwise section 1
    // would look dead and its number would be given out again.
    link.liveHandles = {"100 own"};
    link.own = "101 second";
    Tsession& second = start({});
    second.startexe();
    ASSERT_EQ(os->sessionID, 2u);
    // A file inside shows that closing removes the folder with its contents, not just an empty
    // one.
    writeFileBytes(config() + "session 2/t.tmp", "t");
    second.closeexe();
    EXPECT_EQ(sectionsOf(sessionIni()), std::vector<std::string>{"1"});
    EXPECT_FALSE(fs::exists(config() + "session 2"));
}

TEST_F(SessionTest, AFileHeldByALiveInstanceBringsItForward) {
    const std::string file = existing("held.geo");
    writeFileBytes(sessionIni(), "[1]\r\nhandle=11 one\r\nparam=" + file + "\r\n\r\n[2]\r\nhandle=12 two\r\nparam=\r\n\r\n");
    // In the first row section 1 holds the file and is alive, so the new instance stops and
    // nothing changes. In the second, paths are compared with their case, so HELD.geo is free and
    // takes number 3. In the third, the dead section 1 is erased and its number reused, but the
    // new section comes after 2, hence {"2", "1"}.
    const struct {
        const char* what;
        std::string arg;
        std::set<std::string> live;
        bool continues;
        std::vector<std::string> sections;
    } cases[] = {
        {"held by a live one", file, {"11 one", "12 two"}, false, {"1", "2"}},
        {"another case is another file", (root / "HELD.geo").string(), {"11 one", "12 two"}, true, {"1", "2", "3"}},
        {"a dead holder is erased", file, {"12 two"}, true, {"2", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.arg != file) writeFileBytes(c.arg, "x");
        // Rows that continue change session.ini, so each row starts from the same two sections.
        writeFileBytes(sessionIni(), "[1]\r\nhandle=11 one\r\nparam=" + file + "\r\n\r\n[2]\r\nhandle=12 two\r\nparam=\r\n\r\n");
        link.liveHandles = c.live;
        // The link outlives the sessions, so what an earlier row brought forward would still be
        // listed.
        link.broughtForward.clear();
        sessions.clear();
        Tsession& s = start({c.arg});
        s.startexe();
        EXPECT_EQ(s.continues, c.continues);
        EXPECT_EQ(link.broughtForward, c.continues ? std::vector<std::string>{} : std::vector<std::string>{"11 one"});
        EXPECT_EQ(sectionsOf(sessionIni()), c.sections);
        s.closeexe();  // a stopped instance touches no section
        if (!c.continues) {
            EXPECT_EQ(sectionsOf(sessionIni()), c.sections);
        }
    }
}

// Five dated copies are there already; the new one makes six, and the oldest, 2020-01-01, has to
// go.
TEST_F(SessionTest, RollBackCopiesOnePerDateTheNewestFiveKept) {
    Tsession& s = start({});
    const std::string dir = s.rollBackDir();
    fs::create_directories(dir);
    for (const char* old : {"2020-01-01 Quorvale4", "2020-02-01 Quorvale4", "2021-01-01 Quorvale4",
                            "2022-01-01 Quorvale4", "2023-01-01 Quorvale4"})
        writeFileBytes(dir + old, "old");
    s.makeRollBack();
    // The names begin with year, month and day, so the set's text order is also date order and its
    // last entry is the copy just made.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_FALSE(names.count("2020-01-01 Quorvale4"));
    const std::string today = *names.rbegin();
    // The date comes from the program file and is not fixed, so only the length of the name is
    // compared.
    EXPECT_EQ(today.size(), std::string("2026-12-17 Quorvale4").size());
    EXPECT_EQ(readFileBytes(dir + today), "program");
    writeFileBytes(dir + today, "kept");  // a second start on the same build date leaves it
    s.makeRollBack();
    EXPECT_EQ(readFileBytes(dir + today), "kept");
}

TEST_F(SessionTest, TheLanguageFileAnswersAndLearnsMissingTermsAtOnce) {
    fs::create_directories(config());
    // The preferences name the language and must be on disk before the session starts.
    writeFileBytes(config() + "Quorvale4.ini", "[preferences]\r\nlanguage=Cymraeg\r\n");
    writeFileBytes(config() + "Cymraeg.txt", "[general]\r\nLoading=Llwytho\r\n");
    Tsession& s = start({});
    s.startexe();
    EXPECT_EQ(s.languageFile(), config() + "Cymraeg.txt");
    EXPECT_EQ(os->wd("general", "Loading"), "Llwytho");
    // A double quote is stored as a tilde in both key and text, and the caller still gets the
    // quotes back: Say "when" is filed as Say ~when~.
    EXPECT_EQ(os->wd("general", "Say \"when\""), "Say \"when\"");
    // Opened afresh from disk straight after the lookup, so it sees the new term only if that was
    // written at once.
    TQVini written(config() + "Cymraeg.txt", true);
    EXPECT_EQ(written.readString("general", "Say ~when~", ""), "Say ~when~");
    EXPECT_EQ(written.readString("general", "Loading", ""), "Llwytho");
}

// Held, the terms learnt are answered from memory and the file stays as it was; released
// (by writeLearnt, or by closing), they go in together, beside what another instance wrote
// meanwhile, and each later term is written at once again.
TEST_F(SessionTest, HeldTermsAreWrittenTogetherWhenReleasedBesideAnotherInstancesTerms) {
    // No preferences name a language here, so the session falls back to English.txt.
    const std::string file = config() + "English.txt";
    const struct {
        const char* what;
        bool byClosing;
    } cases[] = {{"released by writeLearnt", false}, {"released by closing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves learnt terms in the file, so it is put back for the second.
        writeFileBytes(file, "[general]\r\nLoading=Llwytho\r\n");
        Tsession& s = start({});
        s.startexe();
        s.holdLearning();
        EXPECT_EQ(os->wd("menu", "Open"), "Open");
        EXPECT_EQ(os->wd("general", "Saving"), "Saving");
        // "Open" is in memory by now but not in the file, and asking again must neither write it
        // nor change the answer.
        EXPECT_EQ(os->wd("menu", "Open"), "Open");
        EXPECT_EQ(os->wd("general", "Loading"), "Llwytho");
        EXPECT_EQ(readFileBytes(file), "[general]\r\nLoading=Llwytho\r\n") << "nothing written while held";
        // another instance's terms, one of them learnt here too
        writeFileBytes(file, "[general]\r\nLoading=Llwytho\r\nSaving=Cadw\r\n[layers]\r\nLayer=Haen\r\n");
        if (c.byClosing) {
            s.closeexe();
        } else {
            s.writeLearnt();
        }
        // Releasing merges with the file as it stands now. "Saving" was learnt here as "Saving",
        // but the other instance's "Cadw" is already there and wins; only "Open" is new, and its
        // section goes at the end.
        EXPECT_EQ(readFileBytes(file),
                  "[general]\r\nLoading=Llwytho\r\nSaving=Cadw\r\n\r\n[layers]\r\nLayer=Haen\r\n\r\n"
                  "[menu]\r\nOpen=Open\r\n\r\n");
        if (!c.byClosing) {
            EXPECT_EQ(os->wd("menu", "Close"), "Close");
            EXPECT_EQ(TQVini(file, true).readString("menu", "Close", ""), "Close") << "written at once";
            s.closeexe();
        }
        sessions.clear();
    }
}

TEST_F(SessionTest, ALanguageThatComesWithTheProgramIsCopiedToTheUsersFolderAndUsed) {
    fs::create_directories(config());
    writeFileBytes(config() + "Quorvale4.ini", "[preferences]\r\nlanguage=Cymraeg\r\n");
    Tsession& s = start({});
    const std::string shipped = os->basedir() + "Cymraeg.txt";
    // Written after the constructor and before startexe, so the copy cannot have been made during
    // construction.
    writeFileBytes(shipped, "[general]\r\nLoading=Llwytho\r\n");
    s.startexe();
    EXPECT_EQ(s.languageFile(), config() + "Cymraeg.txt");
    EXPECT_EQ(os->wd("general", "Loading"), "Llwytho");
    // This term is in neither file, so looking it up makes the session write.
    os->wd("general", "Saving");
    EXPECT_EQ(readFileBytes(shipped), "[general]\r\nLoading=Llwytho\r\n") << "terms are learnt in the user's copy";
}

// Keys and texts of the language file have no outer blanks: a term with blanks is found by
// its trimmed form and keeps its blanks; a term that cannot be a key is never written. Either
// way a second lookup, or a second start, leaves the file as it is.
TEST_F(SessionTest, TermsWithBlanksOrUnfitForAKeyAreWrittenAtMostOnce) {
    fs::create_directories(config());
    writeFileBytes(config() + "Quorvale4.ini", "[preferences]\r\nlanguage=Cymraeg\r\n");
    writeFileBytes(config() + "Cymraeg.txt", "[projection]\r\nAustralia=Awstralia\r\n");
    // "Australia " is looked up as "Australia", and the blank is put back on the answer:
    // "Awstralia ". Nothing is stored, as the key exists. In an ini file "a=b" would be split at
    // its equals sign, "[zone]" would read as a section, and a line break would cut the key in
    // two, so these are only handed back.
    const struct {
        std::string term, shown, stored;  // stored: the key written, none when empty
    } cases[] = {
        {"Australia ", "Awstralia ", ""},
        {"  France ", "  France ", "France"},
        {"Belgium", "Belgium", "Belgium"},
        {"a=b", "a=b", ""},
        {"[zone]", "[zone]", ""},
        {"  ", "  ", ""},
        {"two\nlines", "two\nlines", ""},
    };
    // The first run may add the terms that have a stored form; the second starts a new session on
    // that file and may change nothing.
    for (int run = 0; run < 2; ++run) {
        Tsession& s = start({});
        s.startexe();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.term);
            // Taken before both lookups, so a write by either one shows up.
            const std::string before = readFileBytes(config() + "Cymraeg.txt");
            EXPECT_EQ(os->wd("projection", c.term), c.shown);
            EXPECT_EQ(os->wd("projection", c.term), c.shown);
            if (run == 1 || c.stored.empty()) {
                EXPECT_EQ(readFileBytes(config() + "Cymraeg.txt"), before);
            }
            if (!c.stored.empty()) {
                EXPECT_EQ(TQVini(config() + "Cymraeg.txt", true).readString("projection", c.stored, ""), c.stored);
            }
        }
        s.closeexe();
        sessions.clear();
    }
    // The whole file is compared: just two keys were added, in the order they were asked for, and
    // no form with blanks got in.
    EXPECT_EQ(readFileBytes(config() + "Cymraeg.txt"), "[projection]\r\nAustralia=Awstralia\r\nFrance=France\r\nBelgium=Belgium\r\n\r\n");
}

TEST_F(SessionTest, WithoutALanguageKeyEnglishIsWrittenAndUsed) {
    fs::create_directories(config());
    // The file and its section exist but lack the key, so the session has to add language=English
    // beside what is there.
    writeFileBytes(config() + "Quorvale4.ini", "[preferences]\r\nsize=2\r\n");
    Tsession& s = start({});
    s.startexe();
    EXPECT_EQ(s.languageFile(), config() + "English.txt");
    EXPECT_EQ(TQVini(config() + "Quorvale4.ini", true).readString("preferences", "language", ""), "English");
    EXPECT_EQ(os->wd("menu", "Open"), "Open");
    EXPECT_EQ(TQVini(config() + "English.txt", true).readString("menu", "Open", ""), "Open");
}

TEST_F(SessionTest, AnUnwritableLanguageFileGivesTheEnglishTerms) {
    Tsession& s = start({});
    s.startexe();
    // Done after startexe, so that the session has started normally and only the later write
    // fails.
    fs::create_directories(s.languageFile());  // a folder where the file would be
    EXPECT_EQ(os->wd("general", "Loading"), "Loading");
    // The second lookup shows that the failed write does not spoil the answer; the one after
    // closeexe shows that lookups still work on a closed session.
    EXPECT_EQ(os->wd("general", "Loading"), "Loading");
    s.closeexe();
    EXPECT_EQ(os->wd("general", "Loading"), "Loading");
}

}  // namespace
