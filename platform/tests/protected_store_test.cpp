/*
 * Checks the secret store in the form that keeps its data in a folder: the values in protected.dat
 * and the key that seals them in protected.key. The session bus variable is removed before a store
 * is built, so the keyring isn't used. Tests write through one store object and read through the
 * same or a second one on the same folder, then look at the files themselves or alter them to see
 * what is refused. Each test has its own random folder, deleted afterwards.
 */
#include "platform/protected_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/scoped_env.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// The file form: no session bus, so no keyring; a fresh folder per test.
class ProtectedStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // Only the path is made here. The store's folder doesn't exist yet, so a first write has
        // to create it. The random part is the parent, which is why TearDown deletes the parent.
        folder = fs::temp_directory_path() / ("qv-store-" + std::to_string(seed())) / "store";
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }

    // As a member this takes effect when the fixture is built, before any test body can create a
    // store.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
    fs::path folder;
};

std::string fileText(const fs::path& path) {
    std::string bytes;
    plat::readFileBytes(path.string(), bytes);
    return bytes;
}

}  // namespace

TEST_F(ProtectedStoreTest, SecretsComeBackFromAnotherStoreOnTheFolderAndNeverStandInTheClear) {
    const plat::ProtectedStore store(folder.string());
    ASSERT_FALSE(store.usesKeyring());
    // The quotes and the equals sign would upset a plain key=value text, so they must come back
    // unchanged.
    ASSERT_TRUE(store.write("mysql password", "s3cret'\"="));
    ASSERT_TRUE(store.write("other", ""));

    std::string value;
    const plat::ProtectedStore again(folder.string());
    ASSERT_TRUE(again.read("mysql password", value));
    EXPECT_EQ(value, "s3cret'\"=");
    // An empty value is still a stored one: reading it succeeds, while the missing key below
    // fails.
    ASSERT_TRUE(again.read("other", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(again.read("missing", value));

    EXPECT_EQ(fileText(folder / "protected.dat").find("s3cret"), std::string::npos);
    struct stat facts {};
    ASSERT_EQ(stat((folder / "protected.key").c_str(), &facts), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // and nothing for others.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
}

TEST_F(ProtectedStoreTest, WritingAgainReplacesAndEraseRemovesOnlyThatKey) {
    const plat::ProtectedStore store(folder.string());
    ASSERT_TRUE(store.write("a", "1"));
    ASSERT_TRUE(store.write("b", "2"));
    ASSERT_TRUE(store.write("a", "3"));
    ASSERT_TRUE(store.erase("b"));
    // Erasing a key that isn't there counts as success, since the wanted state already holds.
    EXPECT_TRUE(store.erase("never there"));
    std::string value;
    ASSERT_TRUE(store.read("a", value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(store.read("b", value));
}

TEST_F(ProtectedStoreTest, AKeyOthersCanReadOrAChangedValueGivesNothing) {
    const plat::ProtectedStore store(folder.string());
    ASSERT_TRUE(store.write("k", "value"));
    std::string value;

    // Adding group read turns mode 0600 into 0640, and that alone makes both reading and writing
    // refuse the key.
    fs::permissions(folder / "protected.key", fs::perms::group_read, fs::perm_options::add);
    EXPECT_FALSE(store.read("k", value));
    EXPECT_FALSE(store.write("k", "other"));
    fs::permissions(folder / "protected.key", fs::perms::group_read, fs::perm_options::remove);
    // With the mode restored the value can be read again, so the refused write did no lasting harm
    // to the files.
    ASSERT_TRUE(store.read("k", value));

    std::string data = fileText(folder / "protected.dat");
    // Choosing B for an A and A for anything else makes sure that the byte really changes.
    data[data.size() - 4] = data[data.size() - 4] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(plat::writeFileBytes((folder / "protected.dat").string(), data));
    EXPECT_FALSE(store.read("k", value));
    // The earlier read had filled the variable, so a failed read must clear it and not leave the
    // old secret behind.
    EXPECT_EQ(value, "");
}

// A key file left empty (its creation cut short) sealed nothing: a fresh key takes its place.
TEST_F(ProtectedStoreTest, AnEmptyKeyFileIsMadeAgainWholeAndOwnerOnly) {
    fs::create_directories(folder);
    ASSERT_TRUE(plat::writeFileBytes((folder / "protected.key").string(), ""));
    // The empty file gets the proper mode, so that its emptiness and not its permissions is what
    // the store reacts to.
    fs::permissions(folder / "protected.key", fs::perms::owner_read | fs::perms::owner_write);
    const plat::ProtectedStore store(folder.string());
    ASSERT_TRUE(store.write("k", "value"));
    std::string value;
    ASSERT_TRUE(plat::ProtectedStore(folder.string()).read("k", value));
    EXPECT_EQ(value, "value");
    struct stat facts {};
    ASSERT_EQ(stat((folder / "protected.key").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    // The replacement key is 32 bytes long.
    EXPECT_EQ(facts.st_size, 32);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, hence the sort. Exactly two names means that no
    // temporary file was left over.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"protected.dat", "protected.key"}));
}
