// The own file picker's decisions: type entries, the saved name, the OK caption, the count
// line, new folder names and the path bar.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_filepickstate.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"

namespace fs = std::filesystem;

namespace {

// These tests call the picker's decision object directly, with no form or dialog. Each starts with
// types 1 and 6 allowed, type 1 as the default, and an empty folder whose path ends in a slash, as
// the name-building calls expect.
class FilePickStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The os object must be running because type descriptions are read from it.
        startOs();
        dir = (root / "maps").string() + "/";
        fs::create_directories(dir);
        state.filter.set(1).set(6);
        state.fdef = 1;
    }

    std::string dir;
    TfilePickState state;
};

}  // namespace

TEST_F(FilePickStateTest, TwoTypesGetTheCombinedEntryAndADefaultOutsideTheSetIsAdded) {
    const std::vector<TtypeEntry> entries = state.typeEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[1].id, 6);
    EXPECT_EQ(entries[2].id, allTypesEntry);
    EXPECT_EQ(entries[2].description, "*.dra,*.shp");

    TfilePickState single;
    single.fdef = 17;
    // The filter starts empty, and it is this call that adds the default type 17 to it, so the
    // test of the filter has to come second. One type alone gets no combined entry.
    ASSERT_EQ(single.typeEntries().size(), 1u);
    EXPECT_TRUE(single.filter.test(17));
}

// Blanks around the name are trimmed, and only the last extension counts, so plan.v2.dra stays
// whole. An empty name, or an extension with nothing before it, yields an empty result instead of
// a path.
TEST_F(FilePickStateTest, TheSavedNameKeepsAnAllowedTypeElseTakesTheDefaultOne) {
    const struct {
        const char* typed;
        std::string saved;
    } cases[] = {
        {"plan", dir + "plan.dra"},     {"plan.old", dir + "plan.dra"}, {" plan.shp ", dir + "plan.shp"},
        {"plan.v2.dra", dir + "plan.v2.dra"}, {"", ""}, {".dra", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(state.saveName(dir, c.typed), c.saved) << c.typed;

    state.fdef = allTypesEntry;  // the combined entry: the first allowed type's extension
    EXPECT_EQ(state.saveName(dir, "plan"), dir + "plan.dra");
    // An allowed extension is kept even though the first allowed type is .dra.
    EXPECT_EQ(state.saveName(dir, "plan.shp"), dir + "plan.shp");
}

// The caption depends on the name after the extension rule, not on the typed text: plan.old itself
// doesn't exist, but plan.dra does.
TEST_F(FilePickStateTest, TheOkCaptionTestsTheFileThatWillBeWritten) {
    writeFileBytes(fs::path(dir) / "plan.dra", "x");
    state.pickmode = TfilePickState::saveMode;
    TokState ok = state.okState(dir, "plan.old");  // saved as plan.dra, which exists
    EXPECT_EQ(ok.caption, "Overwrite existing file");
    EXPECT_TRUE(ok.red);
    EXPECT_TRUE(ok.enabled);

    ok = state.okState(dir, "plan.shp");  // a new shapefile
    EXPECT_EQ(ok.caption, "Create new file");
    EXPECT_FALSE(ok.red);

    // Blanks alone count as no name.
    EXPECT_FALSE(state.okState(dir, "  ").enabled);

    state.pickmode = TfilePickState::openOrNewMode;
    // This resolves to the existing plan.dra again, yet in this mode an existing file is opened,
    // so there is no warning.
    ok = state.okState(dir, "plan");
    EXPECT_EQ(ok.caption, "Open");
    EXPECT_FALSE(ok.red);
}

TEST_F(FilePickStateTest, TheCountLineNamesTheTypeOrItsPattern) {
    EXPECT_EQ(state.countLine(0), "no files found (*.dra)");
    EXPECT_EQ(state.countLine(1), "1 file found (*.dra)");
    state.fdef = allTypesEntry;
    // The combined entry shows *.* here, not the pattern list used as its description.
    EXPECT_EQ(state.countLine(3), "3 files found (*.*)");

    TfilePickState single;
    single.filter.set(17);
    single.fdef = 17;
    EXPECT_EQ(single.countLine(2), os->fileDescription(17) + " - 2 files found");
    EXPECT_EQ(single.openTitle(false), "Choose file - " + os->fileDescription(17));
}

TEST_F(FilePickStateTest, ANewFolderTakesTheFirstFreeNumber) {
    EXPECT_EQ(newFolderName(dir), "New folder");
    fs::create_directory(fs::path(dir) / "New folder");
    // A plain file blocks a name just as a folder does, so number 1 is taken and 2 is the first
    // free one.
    writeFileBytes(fs::path(dir) / "New folder 1", "");
    EXPECT_EQ(newFolderName(dir), "New folder 2");
}

TEST_F(FilePickStateTest, ThePathBarStartsWithTheRootAndEachSegmentIsAFolder) {
    const std::vector<TpathSegment> segments = pathSegments("/home/ann/maps/");
    ASSERT_EQ(segments.size(), 4u);
    const char* const folders[] = {"/", "/home/", "/home/ann/", "/home/ann/maps/"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(segments[i].folder, folders[i]);
    // In "/home/ann/maps/" the name ann starts at offset 6, after "/home/", and is 3 characters
    // long; the slashes aren't part of the caption range.
    EXPECT_EQ(segments[2].first, 6u);
    EXPECT_EQ(segments[2].length, 3u);
    EXPECT_TRUE(pathSegments("").empty());
}

TEST_F(FilePickStateTest, ANewFileInAMissingFolderCannotBeWritten) {
    // The file needn't exist yet; it is enough that its folder does.
    EXPECT_TRUE(canWrite(dir + "plan.dra"));
    EXPECT_FALSE(canWrite(dir + "absent/plan.dra"));
}
