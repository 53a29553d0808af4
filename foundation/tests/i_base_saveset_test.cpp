// Sets of files saved together: a save cut at each step leaves the old set or, once
// completeSavedSet has run, the new one; a running save's temporaries are left alone; a
// write that fails fails the set.
#include "foundation/i_base_saveset.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_savefile.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSuffixes = {".one", ".two", ".three"};

class SaveSetTest : public FoundationTest {
protected:
    std::string file(const std::string& suffix) const { return (root / ("set" + suffix)).string(); }
    std::vector<std::string> files() const {
        std::vector<std::string> all;
        for (const std::string& suffix : kSuffixes) all.push_back(file(suffix));
        return all;
    }
    bool save(const std::string& word) {
        TsaveSet set(files());
        for (std::size_t k = 0; k < kSuffixes.size(); ++k)
            if (!set.write(k, word + kSuffixes[k])) return false;
        return set.commit();
    }
    // What the folder holds: each file's content, then the names of any others.
    std::vector<std::string> contents() const {
        std::vector<std::string> seen;
        for (const std::string& suffix : kSuffixes) seen.push_back(readFileBytes(file(suffix)));
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().extension() == ".saving" || entry.path().extension() == ".committing")
                seen.push_back(entry.path().filename().string());
        return seen;
    }
    std::vector<std::string> whole(const std::string& word) const {
        return {word + ".one", word + ".two", word + ".three"};
    }
    // The state a save of "new" killed at that step leaves: its temporaries written, the
    // journal saved or not, the first `renamed` of them renamed.
    void cutSave(bool journal, std::size_t renamed) {
        for (std::size_t k = 0; k < kSuffixes.size(); ++k) writeFileBytes(file(kSuffixes[k]) + ".saving", "new" + kSuffixes[k]);
        if (journal) writeFileBytes(file(".one") + ".committing", ".one\n.two\n.three\n");
        for (std::size_t k = 0; k < renamed; ++k) fs::rename(file(kSuffixes[k]) + ".saving", file(kSuffixes[k]));
    }
};

TEST_F(SaveSetTest, ACutSaveGivesTheOldSetOrIsCompletedToTheNew) {
    const struct Case {
        const char* what;
        bool journal;
        std::size_t renamed;
        const char* read;  // the set found once completed
    } cases[] = {
        {"temporaries written, no journal", false, 0, "old"},
        {"journal saved", true, 0, "new"},
        {"one renamed", true, 1, "new"},
        {"two renamed", true, 2, "new"},
        {"all renamed, journal left", true, 3, "new"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(save("old")) << c.what;
        cutSave(c.journal, c.renamed);
        EXPECT_TRUE(completeSavedSet(file(".one"))) << c.what;
        std::vector<std::string> expected = whole(c.read);
        if (!c.journal)  // left for the next save to remove
            for (const char* suffix : {".one", ".three", ".two"}) expected.push_back(std::string("set") + suffix + ".saving");
        std::vector<std::string> seen = contents();
        std::sort(seen.begin() + 3, seen.end());
        EXPECT_EQ(seen, expected) << c.what;
        ASSERT_TRUE(save("next")) << c.what;
        EXPECT_EQ(contents(), whole("next")) << c.what << ": the next save leaves nothing behind";
    }
}

TEST_F(SaveSetTest, ARunningSavesTemporariesAreLeftAlone) {
    ASSERT_TRUE(save("old"));
    cutSave(true, 1);
    // The temporary of .two held, as a running save holds its own.
    fs::remove(file(".two") + ".saving");
    const int running = claimTemporary(file(".two") + ".saving");
    ASSERT_GE(running, 0);
    ASSERT_EQ(::write(running, "new.two", 7), 7);
    EXPECT_FALSE(completeSavedSet(file(".one")));
    EXPECT_EQ(readFileBytes(file(".three")), "old.three") << "nothing renamed while a save runs";
    EXPECT_TRUE(fs::exists(file(".one") + ".committing"));
    ::close(running);
    EXPECT_TRUE(completeSavedSet(file(".one")));
    EXPECT_EQ(readFileBytes(file(".two")), "new.two");
    EXPECT_EQ(readFileBytes(file(".three")), "new.three");
    EXPECT_FALSE(fs::exists(file(".one") + ".committing"));
}

// A set that cannot be saved whole leaves the old files, no temporary and no journal, and
// names the file that failed.
TEST_F(SaveSetTest, ASetThatCannotBeSavedLeavesTheOldFiles) {
    ASSERT_TRUE(save("old"));
    {
        const std::string other = (root / "other.two").string();
        TsaveSet strayed({file(".one"), other});
        EXPECT_FALSE(strayed.claimed());
        EXPECT_FALSE(strayed.commit());
        EXPECT_EQ(strayed.failed(), other);
    }

    fs::remove(file(".three"));
    fs::create_directory(file(".three"));
    EXPECT_FALSE(save("new")) << "a folder cannot be replaced";
    fs::remove(file(".three"));
    const std::vector<std::string> expected = {"old.one", "old.two", ""};
    EXPECT_EQ(contents(), expected);
    TsaveSet blocked(files());
    fs::create_directory(file(".three"));
    EXPECT_FALSE(blocked.commit());
    EXPECT_EQ(blocked.failed(), file(".three"));
}

// A member the disk takes only in part fails its write and is named; the set then commits
// nothing and the old files stay, with nothing beside them.
TEST_F(SaveSetTest, AWriteTheDiskCutsFailsTheSet) {
    ASSERT_TRUE(save("old"));
    {
        TsaveSet set(files());
        ASSERT_TRUE(set.write(0, "new.one"));
        {
            TfileSizeLimit disk(plat::WriteBack::kInterval);
            EXPECT_FALSE(set.write(1, std::string(plat::WriteBack::kInterval + 1, 'x')));
        }
        EXPECT_EQ(set.failed(), file(".two"));
        EXPECT_TRUE(set.write(2, "new.three"));
        EXPECT_FALSE(set.commit());
    }
    EXPECT_EQ(contents(), whole("old"));
}

}  // namespace
