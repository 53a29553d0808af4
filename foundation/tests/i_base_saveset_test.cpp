// Files saved as one set: committed together with nothing left beside them; a set a killed
// commit left marked completed from its whole temporaries; temporaries without a mark, a
// running save's mark and files that are not ours left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_saveset.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

class SaveSetTest : public FoundationTest {
protected:
    std::string at(const std::string& name) const { return (root / name).string(); }
    void put(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }
    std::string text(const std::string& name) const {
        std::ifstream in(root / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.is_regular_file() || entry.is_symlink()) found.insert(entry.path().filename().string());
        return found;
    }
    std::vector<std::string> pair() const { return {at("map.png"), at("map.pgw")}; }
    // What a commit killed after its mark leaves: the mark and the new members, whole.
    void killedAfterMark() const {
        put("map.png", "old picture");
        put("map.pgw", "old world");
        put("map.png.saving", "new picture");
        put("map.pgw.saving", "new world");
        put("map.png.set", "");
    }
};

}  // namespace

TEST_F(SaveSetTest, CommitsEveryMemberAndLeavesNothingBeside) {
    put("map.png", "old picture");
    put("map.pgw", "old world");
    TsaveSet set(pair());
    ASSERT_TRUE(set.claimed());
    ASSERT_TRUE(::write(set.member(0).handle(), "new picture", 11) == 11);
    std::ofstream(set.member(1).path()) << "new world";
    EXPECT_EQ(text("map.png"), "old picture");  // nothing replaced before the commit
    ASSERT_TRUE(set.commit());
    EXPECT_EQ(text("map.png"), "new picture");
    EXPECT_EQ(text("map.pgw"), "new world");
    EXPECT_EQ(names(), (std::set<std::string>{"map.png", "map.pgw"}));
}

TEST_F(SaveSetTest, ASetNeverCommittedLeavesTheOldFiles) {
    put("map.png", "old picture");
    {
        TsaveSet set(pair());
        ASSERT_TRUE(set.claimed());
        std::ofstream(set.member(0).path()) << "new picture";
    }
    EXPECT_EQ(text("map.png"), "old picture");
    EXPECT_EQ(names(), (std::set<std::string>{"map.png"}));
}

// Readers and the next save complete a set from its whole temporaries.
TEST_F(SaveSetTest, AMarkedSetIsCompleted) {
    killedAfterMark();
    EXPECT_TRUE(completeSavedSet(pair()));
    EXPECT_EQ(text("map.png"), "new picture");
    EXPECT_EQ(text("map.pgw"), "new world");
    EXPECT_EQ(names(), (std::set<std::string>{"map.png", "map.pgw"}));

    // Killed after the first rename: the second member waits alone.
    put("map.pgw.saving", "newer world");
    put("map.png.set", "");
    EXPECT_TRUE(completeSavedSet(pair()));
    EXPECT_EQ(text("map.pgw"), "newer world");
    EXPECT_EQ(names(), (std::set<std::string>{"map.png", "map.pgw"}));

    killedAfterMark();
    TsaveSet next(pair());
    ASSERT_TRUE(next.claimed());
    EXPECT_EQ(text("map.pgw"), "new world");
}

TEST_F(SaveSetTest, TemporariesWithoutAMarkAreNotTaken) {
    put("map.png", "old picture");
    put("map.pgw", "old world");
    put("map.png.saving", "half a pict");
    put("map.pgw.saving", "new world");
    EXPECT_TRUE(completeSavedSet(pair()));
    EXPECT_EQ(text("map.png"), "old picture");
    EXPECT_EQ(text("map.pgw"), "old world");
    // The next save claims their names afresh: none is left when it ends.
    {
        TsaveSet next(pair());
        ASSERT_TRUE(next.claimed());
        EXPECT_EQ(text("map.png.saving"), "");
    }
    EXPECT_EQ(text("map.png"), "old picture");
    EXPECT_EQ(names(), (std::set<std::string>{"map.png", "map.pgw"}));
}

TEST_F(SaveSetTest, ARunningSavesMarkAndStrangeFilesAreLeftAlone) {
    killedAfterMark();
    const int held = ::open(at("map.png.set").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(completeSavedSet(pair()));
    EXPECT_EQ(text("map.png"), "old picture");
    ::close(held);

    // A member's temporary that is a link to another file is not renamed over the member.
    put("elsewhere", "someone else's");
    fs::remove(root / "map.pgw.saving");
    fs::create_symlink(root / "elsewhere", root / "map.pgw.saving");
    EXPECT_FALSE(completeSavedSet(pair()));
    EXPECT_EQ(text("map.pgw"), "old world");
    EXPECT_TRUE(fs::is_symlink(root / "map.pgw.saving"));
    EXPECT_TRUE(fs::exists(root / "map.png.set"));
}
