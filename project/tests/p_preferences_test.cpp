// The preference store: defaults written back, yes/no keys, writes and their change event.
#include "project/p_preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "project_fixture.h"

namespace {

// Runs Tpreferences on a settings file in the test's folder and checks both what it returns and
// what reaches the disk. Reads and writes go through prefs to store, while onDisk opens the file
// separately, so a value counts as saved only once it has been written out. Calling open again
// stands for a restart of the program. The handler set there counts change events in changes,
// which runs on across reopening.
class PreferencesTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        settingsFile = path("Quorvale4.ini");
        open();
    }
    // The store on the settings file, read anew.
    void open() {
        // The old preferences hold a reference to the old store, so they must go before the store
        // is replaced.
        prefs.reset();
        store = std::make_unique<TQVini>(settingsFile);
        prefs = std::make_unique<Tpreferences>(*store);
        prefs->onChange = [this](TObject* sender) {
            EXPECT_EQ(sender, prefs.get());
            ++changes;
        };
    }
    // The file's text as another reader sees it.
    std::string onDisk(const std::string& key) {
        TQVini other(settingsFile, true);
        // Asking for the key first tells a missing one from one stored with an empty value.
        return other.valueExists("preferences", key) ? other.readString("preferences", key, "") : "<missing>";
    }

    std::string settingsFile;
    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    int changes = 0;
};

TEST_F(PreferencesTest, AMissingKeyIsWrittenWithItsDefaultAndTheFirstDefaultHolds) {
    EXPECT_EQ(onDisk("start project"), "<missing>");
    EXPECT_EQ(prefs->read("start project", "last"), "last");
    EXPECT_EQ(onDisk("start project"), "last");
    EXPECT_EQ(prefs->read("start project", ""), "last");  // a later reader's default is not taken
    EXPECT_EQ(prefs->read("empty default", ""), "");
    EXPECT_EQ(onDisk("empty default"), "");
    open();
    EXPECT_EQ(prefs->read("start project", "other"), "last");
    // Storing a default is not a change, so no event was sent.
    EXPECT_EQ(changes, 0);
}

TEST_F(PreferencesTest, KeysLiveInTheirOwnSectionOnly) {
    // Written through the store itself, past the preferences, to place the same key in another
    // section.
    store->writestring("locations", "language", "Welsh");
    EXPECT_EQ(prefs->read("language", "English"), "English");
    EXPECT_EQ(store->readString("locations", "language", ""), "Welsh");
    prefs->write("language", "French");
    EXPECT_EQ(store->readString("locations", "language", ""), "Welsh");
    EXPECT_EQ(onDisk("language"), "French");
}

TEST_F(PreferencesTest, ExistsTellsAKeyOfTheSectionAndWritesNothing) {
    store->writestring("locations", "language", "Welsh");
    EXPECT_FALSE(prefs->exists("language")) << "another section's key";
    EXPECT_FALSE(prefs->exists("show length"));
    EXPECT_EQ(onDisk("show length"), "<missing>");
    prefs->write("show length", "");
    EXPECT_TRUE(prefs->exists("show length")) << "an empty value is a key";
    // The one event comes from the write: going from no key to an empty one is a change, and
    // asking whether a key exists sends none.
    EXPECT_EQ(changes, 1);
}

TEST_F(PreferencesTest, YesNoKeysAreTrueExactlyForYes) {
    const std::pair<const char*, bool> stored[] = {
        {"yes", true}, {"Yes", false}, {"YES", false}, {"no", false}, {"", false},
        {"true", false}, {"1", false}, {"yes please", false}, {"y", false},
    };
    for (const auto& [value, expected] : stored) {
        // The store is changed behind the preferences' back, so readB must fetch the value each
        // time. Trying both defaults shows that the stored text decides, even when it is empty.
        store->writestring("preferences", "key", value);
        EXPECT_EQ(prefs->readB("key", true), expected) << '"' << value << '"';
        EXPECT_EQ(prefs->readB("key", false), expected) << '"' << value << '"';
    }
}

TEST_F(PreferencesTest, AMissingYesNoKeyIsStoredAsYesOrNo) {
    EXPECT_TRUE(prefs->readB("show edit palette", true));
    EXPECT_FALSE(prefs->readB("show line palette", false));
    EXPECT_EQ(onDisk("show edit palette"), "yes");
    EXPECT_EQ(onDisk("show line palette"), "no");
    // The stored "yes" now outweighs the opposite default.
    EXPECT_TRUE(prefs->readB("show edit palette", false));
}

TEST_F(PreferencesTest, WritesAreStoredAndAChangeIsAnnounced) {
    prefs->write("trim to existing", "yes");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(onDisk("trim to existing"), "yes");
    prefs->write("trim to existing", "yes");
    EXPECT_EQ(changes, 1);  // the same value again
    prefs->write("trim to existing", "no");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(prefs->readB("trim to existing", true));
    prefs->write("new key", "");
    EXPECT_EQ(changes, 3);  // a new key, even empty
    EXPECT_EQ(onDisk("new key"), "");
    // Reading with the opposite default after reopening shows that "no" came from the file.
    open();
    EXPECT_EQ(prefs->read("trim to existing", "yes"), "no");
}

}  // namespace
