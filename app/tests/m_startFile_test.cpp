// The start file rules and the copy of the program folder's files when newer.
#include "app/m_startFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project/p_preferences.h"
#include "style/i_styleset.h"

namespace {

namespace fs = std::filesystem;

class StartFileTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        fs::create_directories(root / "temp");
        temp = (root / "temp").string() + "/";
        existing = path("a.geo");
        writeFileBytes(existing, "[version 4 project]\n");
    }
    std::string temp, existing;
};

TEST_F(StartFileTest, ByArgumentsAndPreferences) {
    struct Case {
        std::vector<std::string> args;
        std::string start, last;  // preferences; "-" leaves the key out
        std::string file;         // "@" the existing file, "T" temp.geo
        bool saveTempFirst;
    };
    const Case cases[] = {
        {{"@"}, "", "", "@", false},
        {{"@", "more"}, "last", "@", "@", false},
        {{"blank", "@"}, "last", "@", "", false},
        {{"missing.geo", "x"}, "last", "@", "", false},
        {{"/x"}, "last", "@", "", false},  // a switch names no file
        {{}, "-", "-", "", false},
        {{}, "", "@", "", false},
        {{}, "last", "@", "@", false},
        {{}, "last", "", "T", true},
        {{}, "last", "missing.geo", "", false},
        {{}, "@", "", "@", false},
        {{}, "missing.geo", "", "", false},
    };
    const auto resolve = [&](const std::string& s) { return s == "@" ? existing : s == "T" ? temp + "temp.geo" : s; };
    for (const auto& c : cases) {
        TQVini store;
        if (c.start != "-") store.writestring("preferences", "start project", resolve(c.start));
        if (c.last != "-") store.writestring("preferences", "last project", resolve(c.last));
        Tpreferences prefs(store);
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(resolve(a));
        const TstartFile r = chooseStartFile(args, prefs, temp);
        SCOPED_TRACE(testing::Message() << "args " << c.args.size() << " start '" << c.start << "' last '" << c.last << "'");
        EXPECT_EQ(r.file, resolve(c.file));
        EXPECT_EQ(r.saveTempFirst, c.saveTempFirst);
    }
}

TEST_F(StartFileTest, AnExistingTempGeoIsOpenedNotSavedAgain) {
    writeFileBytes(temp + "temp.geo", "[version 4 project]\n");
    TQVini store;
    store.writestring("preferences", "start project", "last");
    Tpreferences prefs(store);
    const TstartFile r = chooseStartFile({}, prefs, temp);
    EXPECT_EQ(r.file, temp + "temp.geo");
    EXPECT_FALSE(r.saveTempFirst);
    EXPECT_EQ(store.readString("preferences", "last project", "?"), "");  // the default written back
}

TEST_F(StartFileTest, CopiesOnlyWhenMissingOrNewer) {
    const std::string source = path("program.QVstyles"), target = path("app.QVstyles");
    EXPECT_FALSE(copyWhenNewer(source, target));  // no source: nothing, no error
    EXPECT_FALSE(fs::exists(target));
    writeFileBytes(source, "new styles");
    EXPECT_TRUE(copyWhenNewer(source, target));
    EXPECT_EQ(readFileBytes(target), "new styles");
    writeFileBytes(target, "edited copy");
    const auto now = fs::last_write_time(target);
    fs::last_write_time(source, now - std::chrono::hours(1));
    EXPECT_FALSE(copyWhenNewer(source, target));  // older program copy
    EXPECT_EQ(readFileBytes(target), "edited copy");
    fs::last_write_time(source, now + std::chrono::hours(1));
    EXPECT_TRUE(copyWhenNewer(source, target));
    EXPECT_EQ(readFileBytes(target), "new styles");
}

// New projects take a copy of the application folder's default set: the set never takes the
// file's name, so it never writes into it; without the file it is emptied.
TEST_F(StartFileTest, NewProjectsTakeACopyOfTheApplicationFoldersDefaultStyles) {
    os->setAppDir((root / "app").string());
    const std::string defaults = newProjectStylesFile();
    EXPECT_EQ(defaults, os->appDataDir() + "default styles.QVstyles");
    const std::string text =
        "[styles]\npolygon style=2\n1.type=polygon\n1.name=default polygon\n2.type=polygon\n2.name=Woodland\n";
    writeFileBytes(defaults, text);
    {
        Tstylesetrec set;
        set.add(2);  // the project's before
        takeNewProjectStyles(set);
        EXPECT_FALSE(set.changed);
        EXPECT_TRUE(set.fileName().empty());
        ASSERT_EQ(set.getcount(), 2);
        EXPECT_EQ(set.getname(1), "Woodland");
        EXPECT_EQ(set.polystyleID, "2");
        set.add(6);
        set.changed = true;  // an edit of the new project's set
    }
    EXPECT_EQ(readFileBytes(defaults), text);
    fs::remove(defaults);
    Tstylesetrec set;
    set.add(2);
    takeNewProjectStyles(set);
    EXPECT_EQ(set.getcount(), 0);
    EXPECT_EQ(set.polystyleID, "0");
    EXPECT_FALSE(set.changed);
}

}  // namespace
