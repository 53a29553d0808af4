// The folder tree's nodes over a folder tree the test makes: drives, lazy expansion, hidden
// and unusable folders, paths followed as far as they go, clicks and renames.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_dirlisting.h"
#include "controls/i_dirtree.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// Makes two drives out of temporary folders, with hidden, empty and nested folders in them. The
// tree has no nodes until a test calls Restart.
class DirTreeTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // The drive's name ends in a slash and is also the text of its node, so the tests join
        // further folders straight onto it.
        disk = (root / "disk").string() + "/";
        for (const char* folder : {"disk/maps/roads", "disk/maps/.old", "disk/only/.secret", "disk/empty",
                                   "disk/.config", "stick/photos", "home/Documents/projects"})
            fs::create_directories(root / folder);
        // The second value marks a drive as read-only, here the stick.
        net.drives = {{disk, false}, {(root / "stick").string() + "/", true}};
    }

    std::vector<std::string> texts(const TdirNode& node) const {
        std::vector<std::string> names;
        for (const auto& child : node.children) names.push_back(child->text);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Valid only after Restart and with a drive present: it takes the first drive under the first
    // root.
    TdirNode& driveNode() { return *tree.roots.front()->children.front(); }

    std::string disk;
    // Declared before the tree, which is built from it and reads its drives at each Restart. A
    // change to net.drives therefore shows only after the next Restart.
    TnetMan net;
    TdirTree tree{net};
};

}  // namespace

TEST_F(DirTreeTest, ThisPcHoldsTheUsableDrivesAndSavingLeavesOutAReadOnlyOne) {
    tree.Restart();
    ASSERT_EQ(tree.roots.size(), 1u);
    const TdirNode& pc = *tree.roots.front();
    EXPECT_EQ(pc.text, "This PC");
    EXPECT_EQ(pc.image(), 1);
    EXPECT_EQ(pc.children.size(), 2u);
    EXPECT_TRUE(pc.children.front()->collapsed());
    EXPECT_EQ(pc.children.front()->image(), 0);

    // Takes effect when the roots are built again, which is why Restart follows.
    tree.asSave = true;
    tree.Restart();
    ASSERT_EQ(tree.roots.front()->children.size(), 1u);
    EXPECT_EQ(tree.roots.front()->children.front()->text, disk);
}

TEST_F(DirTreeTest, WithoutDrivesOnlyDocumentsRemainsAndItIsExpanded) {
    // Both variables lead into the test's own folders, so the Documents folder found is the one
    // SetUp made and not that of the user running the test.
    const ScopedEnv home("HOME", (root / "home").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (root / "home" / "config").string());
    net.drives.clear();
    tree.withDocs = true;
    tree.Restart();
    ASSERT_EQ(tree.roots.size(), 1u);
    const TdirNode& docs = *tree.roots.front();
    EXPECT_EQ(docs.text, "Documents");
    // As the only root it is opened at once. The text check below sees its subfolder without a
    // RefreshNode.
    EXPECT_TRUE(docs.expanded);
    EXPECT_EQ(texts(docs), (std::vector<std::string>{"projects"}));
    EXPECT_EQ(tree.getPath(*docs.children.front()), (root / "home" / "Documents" / "projects").string());
}

TEST_F(DirTreeTest, ExpandingListsVisibleFoldersAndAFolderOfOnlyHiddenOnesExpandsToNothing) {
    tree.Restart();
    EXPECT_TRUE(tree.RefreshNode(driveNode()));
    EXPECT_EQ(texts(driveNode()), (std::vector<std::string>{"empty", "maps", "only"}));

    TdirNode& only = *tree.find(&driveNode(), "only");
    TdirNode& empty = *tree.find(&driveNode(), "empty");
    // The node is offered as expandable because it has a subfolder. That the subfolder is hidden
    // comes out only on expanding, which leaves no children.
    EXPECT_TRUE(only.collapsed());
    EXPECT_TRUE(empty.children.empty());
    EXPECT_TRUE(tree.RefreshNode(only));
    EXPECT_TRUE(only.children.empty());
    // The result is false where there was nothing to expand, while the folder with only a hidden
    // subfolder gave true.
    EXPECT_FALSE(tree.RefreshNode(empty));
}

TEST_F(DirTreeTest, ABrokenLinkIsNotOfferedAndALoopingOneIsFollowedOnlyAsFarAsAsked) {
    // This link leads back to the drive that contains it, so reading all levels ahead would not
    // come to an end. Expanding the drive lists just one level.
    fs::create_directory_symlink(root / "disk", root / "disk" / "loop");
    fs::create_directory_symlink(root / "nowhere", root / "disk" / "broken");
    tree.Restart();
    tree.RefreshNode(driveNode());
    EXPECT_EQ(texts(driveNode()), (std::vector<std::string>{"empty", "loop", "maps", "only"}));
    // Each "loop" in the path opens one more level, so the nodes go exactly as deep as the path
    // names them.
    tree.setPath(disk + "loop/loop/maps/roads");
    EXPECT_EQ(tree.selected()->text, "roads");
    EXPECT_EQ(tree.getPath(*tree.selected()), disk + "loop/loop/maps/roads");
}

TEST_F(DirTreeTest, SettingAPathExpandsDownToItAndAnUnfollowableOneStopsAtTheDeepestNode) {
    tree.Restart();
    int changes = 0;
    tree.onChangePath = [&changes] { ++changes; };
    struct Case {
        std::string value, selected;
    };
    // A closing slash makes no difference to the node selected. A hidden or absent folder stops at
    // maps, the last node that can be shown, and the drive is found without its slash too.
    for (const Case& c : {Case{disk + "maps/roads", "roads"}, Case{disk + "maps/roads/", "roads"},
                          Case{disk + "maps/.old", "maps"}, Case{disk + "maps/absent/deeper", "maps"},
                          Case{disk.substr(0, disk.size() - 1), disk}}) {
        tree.setPath(c.value);
        ASSERT_TRUE(tree.selected()) << c.value;
        EXPECT_EQ(tree.selected()->text, c.selected) << c.value;
        // The path stays as it was given, even when the selection stopped higher up.
        EXPECT_EQ(tree.path(), c.value);
        EXPECT_TRUE(tree.onPath(*tree.selected())) << c.value;
        EXPECT_TRUE(tree.onPath(driveNode())) << c.value;
    }
    // One change for each of the five paths, including those that could not be followed to their
    // end.
    EXPECT_EQ(changes, 5);
    tree.setPath(disk + "maps/roads");
    EXPECT_EQ(tree.parentPath(), disk + "maps");
}

TEST_F(DirTreeTest, AFolderChosenInTheListingMovesTheTreeAndAClickedNodeIsListed) {
    TdirListing listing;
    listing.filter.set(255);
    tree.dirList = &listing;
    tree.Restart();
    tree.setPath(disk + "maps");
    // The name is taken relative to the tree's current path, so maps has to be set first.
    tree.chooseListed("roads");
    EXPECT_EQ(tree.selected()->text, "roads");

    TdirNode& only = *tree.find(&driveNode(), "only");
    tree.choose(only);
    EXPECT_EQ(tree.path(), disk + "only");
    // The listing adds the closing slash that the tree's own path does not have.
    EXPECT_EQ(listing.path(), disk + "only/");
    EXPECT_TRUE(tree.onPath(only));
    // Choosing another branch takes maps off the path, although its node remains in the tree.
    EXPECT_FALSE(tree.onPath(*tree.find(&driveNode(), "maps")));
}

TEST_F(DirTreeTest, RenamingMovesTheFolderButNeverOverAnotherOrOutOfItsParent) {
    tree.Restart();
    tree.setPath(disk + "maps");
    TdirNode* maps = tree.selected();
    EXPECT_FALSE(tree.rename(*maps, "only"));
    // No maps2 exists, so this fails because the name would move the folder out of its parent. The
    // two after it fail because a root and a drive cannot be renamed.
    EXPECT_FALSE(tree.rename(*maps, "../maps2"));
    EXPECT_FALSE(tree.rename(*tree.roots.front(), "PC"));
    EXPECT_FALSE(tree.rename(driveNode(), "disk2"));
    EXPECT_TRUE(fs::exists(root / "disk" / "maps" / "roads"));

    EXPECT_TRUE(tree.rename(*maps, "charts"));
    EXPECT_TRUE(fs::exists(root / "disk" / "charts" / "roads"));
    EXPECT_EQ(tree.selected()->text, "charts");
    // The current path follows the renamed node, since it would otherwise name a folder that is
    // gone.
    EXPECT_EQ(tree.path(), disk + "charts");
}
