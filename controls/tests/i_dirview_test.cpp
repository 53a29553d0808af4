// The folder tree on screen, driven by real clicks over a folder tree the test makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_dirlisting.h"
#include "controls/i_dirview.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/testing/native_probe.h"

namespace fs = std::filesystem;

namespace {

// Every test works on the same tree: a folder "disk" that serves as the one drive, holding
// maps/roads, only/.secret and .config. Folders whose names start with a dot count as hidden,
// which fixes the numbers expected below: the drive shows two folders, and "only" shows none.
class DirViewTest : public SizedFormTest<300, 400> {
protected:
    void SetUp() override {
        SizedFormTest::SetUp();
        for (const char* folder : {"disk/maps/roads", "disk/only/.secret", "disk/.config"})
            fs::create_directories(root / folder);
        // The trailing slash is part of the drive's name. The drive node's text is compared with
        // this string, and the tests get their expected paths by appending bare folder names to
        // it.
        disk = (root / "disk").string() + "/";
        net.drives = {{disk, false}};
        view = new TdirView(form.get(), net);
        view->setBounds(0, 0, 300, 400);
        // Linking the listing makes a click on a folder in the tree fill it, which the first test
        // checks through listing.items.
        view->setDirList(&listing);
        listing.filter.set(255);
    }

    // Node 0 is the unseen top of the tree, its first child is "This PC", and the drive is the
    // first child of that. The id is looked up anew on each call, so it stays right when nodes are
    // remade.
    plat::TreeView::NodeId driveId() const { return view->child(view->child(0, 0), 0); }
    // Looks at direct children, so the parent must already have been filled. A miss gives 0, which
    // is also the id of the top of the tree.
    plat::TreeView::NodeId childNamed(plat::TreeView::NodeId parent, const std::string& text) const {
        for (int i = 0; i < view->childCount(parent); ++i)
            if (view->text(view->child(parent, i)) == text) return view->child(parent, i);
        return 0;
    }

    std::string disk;
    TnetMan net;
    TdirListing listing;
    TdirView* view = nullptr;
};

}  // namespace

TEST_F(DirViewTest, OpeningADriveShowsItsVisibleFoldersAndAClickListsOne) {
    EXPECT_EQ(view->text(view->child(0, 0)), "This PC");
    EXPECT_TRUE(view->expanded(view->child(0, 0)));
    ASSERT_EQ(view->text(driveId()), disk);
    EXPECT_TRUE(view->hasImage(view->child(0, 0)));
    EXPECT_TRUE(view->hasImage(driveId()));
    EXPECT_EQ(view->childCount(driveId()), 1);  // the placeholder

    const plat::Point button = view->expandButtonAt(driveId());
    plat::userClick(*view, button.x, button.y);
    ASSERT_TRUE(view->expanded(driveId()));
    // The placeholder has given way to the real folders, maps and only; .config is hidden and not
    // counted.
    EXPECT_EQ(view->childCount(driveId()), 2);
    const plat::TreeView::NodeId maps = childNamed(driveId(), "maps");
    ASSERT_NE(maps, 0);

    const plat::Rect row = view->nodeRect(maps);
    plat::userClick(*view, row.left + 5, (row.top + row.bottom) / 2);
    EXPECT_EQ(view->path(), disk + "maps");
    // The two paths differ in form: the tree gives the folder without a closing slash, the listing
    // with one.
    EXPECT_EQ(listing.path(), disk + "maps/");
    ASSERT_EQ(listing.items.size(), 1u);
    EXPECT_EQ(listing.items[0].caption, "roads");
}

TEST_F(DirViewTest, AFolderOfOnlyHiddenOnesOpensToNothing) {
    // Setting a path selects its last folder without opening it, so the placeholder is still there
    // for the click to replace.
    view->setPath(disk + "only");
    const plat::TreeView::NodeId only = view->selected();
    ASSERT_EQ(view->text(only), "only");
    EXPECT_EQ(view->childCount(only), 1);  // the placeholder
    const plat::Point button = view->expandButtonAt(only);
    plat::userClick(*view, button.x, button.y);
    EXPECT_EQ(view->childCount(only), 0);
}

TEST_F(DirViewTest, SettingAPathOpensAndSelectsTheDeepestFolderReached) {
    view->setPath(disk + "maps/roads/absent");
    EXPECT_EQ(view->text(view->selected()), "roads");
    EXPECT_TRUE(view->expanded(childNamed(driveId(), "maps")));
    // The selection stops at roads, the last folder that exists, but path() still gives the whole
    // text that was set.
    EXPECT_EQ(view->path(), disk + "maps/roads/absent");
}

TEST_F(DirViewTest, ReopeningADriveForgetsTheNodesThatWereBelowIt) {
    view->setPath(disk + "maps/roads");
    // Kept across the closing and reopening on purpose: this old id is what the last check looks
    // up.
    const plat::TreeView::NodeId roads = view->selected();
    ASSERT_EQ(view->text(roads), "roads");
    ASSERT_NE(view->nodeOf(roads), nullptr);

    const plat::Point button = view->expandButtonAt(driveId());
    plat::userClick(*view, button.x, button.y);  // closes the drive
    plat::userClick(*view, button.x, button.y);  // opens it again, its folders made anew
    ASSERT_TRUE(view->expanded(driveId()));
    // An id from before the reopening must give null, not a pointer to a node that has been freed.
    EXPECT_EQ(view->nodeOf(roads), nullptr);
}

TEST_F(DirViewTest, TheFoldersOnThePathAreDrawnOnTheSelectionColour) {
    view->setPath(disk + "maps/roads");
    const plat::TreeView::NodeId maps = childNamed(driveId(), "maps");
    // maps is not selected itself but lies above the selected roads, so it takes the selection
    // colour too; only lies off the path and stays white.
    EXPECT_EQ(view->nodeBackground(maps), os->selColour);
    EXPECT_EQ(view->nodeBackground(view->selected()), os->selColour);
    EXPECT_EQ(view->nodeBackground(childNamed(driveId(), "only")), 0xFFFFFF);
}

TEST_F(DirViewTest, AFolderRenamedInPlaceMovesButNeverOverAnother) {
    // A second folder beside roads, so that the first new name typed is already taken.
    fs::create_directories(root / "disk/maps/rails");
    view->setPath(disk + "maps/roads");
    view->editSelected();
    ASSERT_TRUE(view->editing());
    // The carriage return is the Enter key that ends the edit.
    plat::userTypes(*view, "rails\r");
    plat::Application::processEvents(20);  // the edit ends from the event loop
    EXPECT_TRUE(fs::exists(root / "disk/maps/roads"));  // rails exists: nothing moved

    view->setPath(disk + "maps/roads");
    view->editSelected();
    plat::userTypes(*view, "streets\r");
    plat::Application::processEvents(50);
    EXPECT_TRUE(fs::exists(root / "disk/maps/streets"));
    EXPECT_EQ(view->path(), disk + "maps/streets");
    EXPECT_EQ(view->text(view->selected()), "streets");
}

TEST_F(DirViewTest, TheNodeUnderTheMouseGivesItsPathAsTheHint) {
    view->setPath(disk + "maps");
    const plat::Rect r = view->nodeRect(view->selected());
    // The mouse is moved in screen coordinates, while nodeRect gives the row in the view's own.
    const plat::Point at = view->clientToScreen({r.left + 10, (r.top + r.bottom) / 2});
    plat::userMovesMouseTo(at.x, at.y);
    plat::Application::processEvents(20);
    EXPECT_EQ(view->hint(), disk + "maps");
}
