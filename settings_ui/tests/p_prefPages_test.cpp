// The units, data servers, language and layout pages' state.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/report_recorder.h"
#include "platform/protected_store.h"
#include "prefs_fixture.h"
#include "settings_ui/p_languageState.h"
#include "settings_ui/p_layoutState.h"
#include "settings_ui/p_serverState.h"
#include "settings_ui/p_unitsState.h"

namespace {

using PagesTest = PrefsTest;

TEST_F(PagesTest, AUnitNotOfferedBecomesTheRowsFirstItem) {
    Tunits global;
    TunitsRec rec;
    rec.LinearUnits = 63;  // chains
    rec.AreaUnits = 102;
    TunitsState s(global);
    // Showing a record can change it: 63 has no item in the list, so setUnits() writes the first
    // item's unit, 0, into the caller's record. Area unit 102 is offered and stays.
    s.setUnits(&rec, false);
    EXPECT_EQ(rec.LinearUnits, 0);
    EXPECT_EQ(s.itemIndex(0), 0);
    EXPECT_EQ(s.itemText(0, 0), "metric (automatic)");
    EXPECT_EQ(s.itemText(2, s.itemIndex(2)), "hectare");
    // Row 1 holds the decimal places, where the item's index is the number itself.
    EXPECT_EQ(s.itemText(1, 3), "3");
}

TEST_F(PagesTest, OnlyTheProjectsUnitsChangeTheDisplayUnitsAtOnce) {
    for (bool isProject : {true, false}) {
        Tunits global;
        global.LinearUnits = 2;
        TunitsRec rec;
        TunitsState s(global);
        s.setUnits(&rec, isProject);
        // An item's index is not the unit's number: item 6 is unit 53.
        s.choose(0, 6);  // foot
        s.choose(1, 3);  // three decimals
        EXPECT_EQ(rec.LinearUnits, 53);
        EXPECT_EQ(rec.LinearDecPlaces, 3);
        // The record takes the choice in both cases. The display units follow for a project's
        // record and otherwise keep the 2 they started with.
        EXPECT_EQ(global.LinearUnits, isProject ? 53 : 2) << isProject;
    }
}

// Adds a direct look into the protected store, so that a test can tell a password kept there from
// one written to the settings file.
class ServersTest : public PrefsTest {
protected:
    std::string secret(const char* key) const {
        std::string value;
        plat::ProtectedStore(os->appDataDir()).read(key, value);
        return value;
    }
};

TEST_F(ServersTest, LoadingGivesTheDefaultsAndWritesTheAuthenticationBack) {
    TserverState s(*store);
    s.load();
    EXPECT_EQ(s.value(TserverState::myUser), "root");
    EXPECT_EQ(s.value(TserverState::myPort), "3306");
    EXPECT_TRUE(s.authentication());
    // Of the values loaded, the authentication box is written back at once, while the default user
    // name is shown without being stored.
    EXPECT_EQ(onDisk("servers", "mssql windows authentication"), "yes");
    EXPECT_EQ(onDisk("servers", "mysql user name"), "<missing>");
}

TEST_F(ServersTest, AConnectionStringDisablesWindowsAuthentication) {
    TserverState s(*store);
    s.load();
    EXPECT_TRUE(s.authEnabled());
    EXPECT_FALSE(s.userEnabled());
    // Authentication stays off from here on, so the user box would be enabled by that alone. When
    // it is disabled further down, the connection string is the cause.
    s.setAuthentication(false);
    EXPECT_TRUE(s.userEnabled());
    s.set(TserverState::msConnection, "Driver=FreeTDS;Server=db");
    EXPECT_FALSE(s.authEnabled());
    EXPECT_FALSE(s.serverEnabled());
    EXPECT_FALSE(s.userEnabled());
    EXPECT_EQ(onDisk("servers", "mssql connection"), "Driver=FreeTDS;Server=db");
    s.set(TserverState::msConnection, "");
    EXPECT_TRUE(s.authEnabled());
}

TEST_F(ServersTest, ATypedPasswordNeverReachesTheSettingsFile) {
    TserverState s(*store);
    s.load();
    EXPECT_TRUE(s.set(TserverState::myPassword, "s3cret;pw"));
    EXPECT_TRUE(s.set(TserverState::msPassword, "other"));
    // The raw bytes are searched, so the password would be found under whatever key it had been
    // written.
    EXPECT_EQ(readFileBytes(settingsFile).find("s3cret"), std::string::npos);
    EXPECT_EQ(secret("mysql password"), "s3cret;pw");
    // A second state shares no memory with the first, so the passwords it shows were read from
    // storage.
    TserverState again(*store);
    again.load();
    EXPECT_EQ(again.value(TserverState::myPassword), "s3cret;pw");
    EXPECT_EQ(again.value(TserverState::msPassword), "other");
}

TEST_F(ServersTest, APlainPasswordOfAnEarlierVersionIsUsedAndMovedIntoTheProtectedStore) {
    store->writestring("servers", "mysql password", "old plain");
    TserverState s(*store);
    // Loading does the move: the value is used, copied to the protected store and taken out of the
    // settings.
    s.load();
    EXPECT_EQ(s.value(TserverState::myPassword), "old plain");
    EXPECT_EQ(onDisk("servers", "mysql password"), "<missing>");
    EXPECT_EQ(secret("mysql password"), "old plain");
}

TEST_F(ServersTest, EveryLineOfAPlainPasswordLeavesTheFile) {
    const std::string file = path("earlier.ini");
    // The same key stands twice. The first line supplies the value, but both must go, while the
    // user name between them is kept.
    writeFileBytes(file, "[servers]\r\nmysql password=first\r\nmysql user name=ann\r\nmysql password=second\r\n");
    TQVini earlier(file);
    TserverState s(earlier);
    s.load();
    EXPECT_EQ(s.value(TserverState::myPassword), "first");
    // The settings object is the test's own and has to be saved before the bytes on disk can be
    // checked.
    ASSERT_TRUE(earlier.save());
    const std::string text = readFileBytes(file);
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_EQ(text.find("second"), std::string::npos);
    EXPECT_NE(text.find("mysql user name=ann"), std::string::npos);
}

TEST_F(ServersTest, APasswordTheStoreCannotTakeIsReportedAndWrittenNowhere) {
    TserverState s(*store);
    s.load();
    // A key file that others may read is refused by the protected store.
    const std::string key = os->appDataDir() + "protected.key";
    writeFileBytes(key, std::string(32, 'k'));
    // The add option keeps the owner's rights and merely lets others read the key file as well.
    std::filesystem::permissions(key, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    plat::ProtectedStore probe(os->appDataDir());
    // When a keyring holds the secrets, the key file decides nothing and the refusal cannot be
    // brought about.
    if (probe.usesKeyring()) GTEST_SKIP() << "the desktop's keyring holds the secrets";
    // The recorder starts after load(), so the one report expected comes from set().
    TreportRecorder recorder;
    EXPECT_FALSE(s.set(TserverState::myPassword, "lost"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_EQ(readFileBytes(settingsFile).find("lost"), std::string::npos);
    EXPECT_EQ(onDisk("servers", "mysql password"), "<missing>");
}

// Two folders stand in for the installed program's and the user's own: English and the EPSG list
// in the first, Welsh in the second.
class LanguageTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        shipped = path("shipped/");
        user = path("user/");
        std::filesystem::create_directories(shipped);
        std::filesystem::create_directories(user);
        writeFileBytes(shipped + "English.txt", "[general]\r\n");
        writeFileBytes(shipped + "epsg list.txt", "4326\r\n");
        writeFileBytes(user + "Welsh.txt", "[general]\r\n");
    }
    std::string shipped, user;
};

TEST_F(LanguageTest, BothFoldersAreListedWithoutTheEpsgListAndEnglishIsChosen) {
    TlanguageState s(*prefs, shipped, user);
    // With no language stored yet, filling the list chooses English and writes that choice. The
    // EPSG list is a .txt file too but must not appear as a language.
    s.fill();
    EXPECT_EQ(s.names(), (std::vector<std::string>{"English", "Welsh"}));
    ASSERT_EQ(s.chosen(), 0);
    EXPECT_EQ(onDisk("preferences", "language"), "English");
    TreportRecorder recorder;
    s.choose(1);
    EXPECT_EQ(onDisk("preferences", "language"), "Welsh");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Quorvale must be restarted for this change to be applied");
}

TEST_F(LanguageTest, ImportsGoToTheUsersFolderAskBeforeReplacingAndNeverReplaceTheShippedFiles) {
    TlanguageState s(*prefs, shipped, user);
    s.fill();
    const std::string outside = path("outside/");
    std::filesystem::create_directories(outside);
    writeFileBytes(outside + "French.txt", "fr");
    writeFileBytes(outside + "Welsh.txt", "new welsh");
    writeFileBytes(outside + "English.txt", "not english");
    TreportRecorder recorder;
    // No file of this name exists in either folder, so it is copied without a question.
    EXPECT_TRUE(s.import(outside + "French.txt"));
    EXPECT_EQ(readFileBytes(user + "French.txt"), "fr");
    EXPECT_EQ(s.names().back(), "French");
    EXPECT_TRUE(recorder.reports.empty());

    // The recorder replies to questions with this value. A refusal must leave the user's Welsh
    // file as it was; the second try, answered yes, replaces it.
    recorder.answer = false;
    EXPECT_FALSE(s.import(outside + "Welsh.txt"));
    EXPECT_EQ(readFileBytes(user + "Welsh.txt"), "[general]\r\n");
    recorder.answer = true;
    EXPECT_TRUE(s.import(outside + "Welsh.txt"));
    EXPECT_EQ(readFileBytes(user + "Welsh.txt"), "new welsh");
    EXPECT_EQ(s.names().size(), 3u);  // listed once

    // A shipped name is refused with an error and no question, and no copy may appear in the
    // user's folder either.
    EXPECT_FALSE(s.import(outside + "English.txt"));
    EXPECT_FALSE(std::filesystem::exists(user + "English.txt"));
    EXPECT_FALSE(s.import(outside + "Missing.txt"));  // a failed copy is reported, not listed
    EXPECT_EQ(s.names().size(), 3u);
    std::vector<TreportKind> kinds;
    for (const Treport& r : recorder.reports) kinds.push_back(r.kind);
    // French reported nothing, the two Welsh imports asked one question each, and English and the
    // missing file gave one error each.
    EXPECT_EQ(kinds, (std::vector<TreportKind>{TreportKind::question, TreportKind::question, TreportKind::error,
                                               TreportKind::error}));
}

TEST_F(LanguageTest, ANewLanguageFileIsACopyOfEnglish) {
    TlanguageState s(*prefs, shipped, user);
    // The new file may lie outside both language folders, and fill() need not have run first.
    EXPECT_TRUE(s.create(path("Breton.txt")));
    EXPECT_EQ(readFileBytes(path("Breton.txt")), "[general]\r\n");
}

TEST_F(PagesTest, TheLayoutKeyIsWrittenForAnExistingTemplateAndRemovedByTheClearEntry) {
    const std::string page = path("page.QVpage");
    writeFileBytes(page, "[page]\r\n");
    TlayoutState s;
    s.choose(page);  // no store yet: nothing
    // The state reads its file name from the settings when it is given them. A missing key shows
    // as empty and is not filled in.
    s.setIni(store.get());
    EXPECT_EQ(s.file(), "");
    EXPECT_EQ(onDisk("preferences", "layout"), "<missing>");  // read directly: nothing written
    s.choose(page);
    EXPECT_EQ(onDisk("preferences", "layout"), page);
    s.setIni(store.get());
    EXPECT_EQ(s.file(), page);
    // The text "clear" is not taken as a path: it removes the key, which is different from storing
    // an empty one.
    s.choose("clear");
    EXPECT_EQ(onDisk("preferences", "layout"), "<missing>");
    EXPECT_EQ(s.file(), "");

    // A template that no longer exists is shown as none when the settings are read, but reading
    // must not erase the user's key.
    store->writestring("preferences", "layout", path("gone.QVpage"));
    s.setIni(store.get());
    EXPECT_EQ(s.file(), "");  // shown as none, the key kept
    EXPECT_EQ(onDisk("preferences", "layout"), path("gone.QVpage"));
}

}  // namespace
