// Fixtures kept between runs: made once, reused only while whole, made afresh for another
// recipe or after a run that was cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kept_fixture.h"

namespace fs = std::filesystem;

namespace {

class KeptFixtureTest : public FoundationTest {
protected:
    void TearDown() override {
        for (const fs::path& folder : folders) fs::remove_all(folder);
        FoundationTest::TearDown();
    }
    // The fixture of the recipe, counting the makes, with the recipe as its content.
    fs::path kept(const std::string& recipe, bool succeed = true) {
        std::string log;
        const fs::path file = keptFixture(kName, recipe, [&](const std::string& into, std::string& out) {
            ++makes;
            out = "made " + recipe;
            writeFileBytes(into, recipe);
            return succeed;
        }, log);
        folders.push_back(file.parent_path());
        return file;
    }
    static constexpr const char* kName = "kept-fixture-test.bin";
    int makes = 0;
    std::vector<fs::path> folders;
};

TEST_F(KeptFixtureTest, AWholeFileIsReusedAndAnyOtherMadeAfresh) {
    const fs::path file = kept("first");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(readFileBytes(file), "first");
    EXPECT_EQ(kept("first"), file);
    EXPECT_EQ(makes, 1);
    // What a run cut short leaves: the file without its stamp, or cut after it was stamped.
    const fs::path stamp = file.string() + ".whole";
    ASSERT_TRUE(fs::exists(stamp));
    const struct {
        const char* what;
        bool dropStamp;
        std::string content;
    } cuts[] = {{"no stamp", true, "first"}, {"shorter than stamped", false, "fir"}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        if (cut.dropStamp) fs::remove(stamp);
        writeFileBytes(file, cut.content);
        makes = 0;
        EXPECT_EQ(kept("first"), file);
        EXPECT_EQ(makes, 1);
        EXPECT_EQ(readFileBytes(file), "first");
    }
    // Another recipe: a folder of its own, the stale one removed.
    const fs::path other = kept("second");
    EXPECT_NE(other.parent_path(), file.parent_path());
    EXPECT_EQ(readFileBytes(other), "second");
    EXPECT_FALSE(fs::exists(file.parent_path()));
    // Only the file and its stamp stay: no temporary of the making.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(other.parent_path())) entries += entry.exists();
    EXPECT_EQ(entries, 2);
}

TEST_F(KeptFixtureTest, AFailedMakingLeavesNoFile) {
    const fs::path file = kept("fails", false);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(file.parent_path()));
    // The next run tries again.
    EXPECT_TRUE(fs::exists(kept("fails")));
    EXPECT_EQ(makes, 2);
}

}  // namespace
