// The folder listing on screen: its report rows, the user's choices, renames in place and
// hints, through real clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_dirlist.h"
#include "controls/tests/controls_fixture.h"
#include "platform/application.h"
#include "platform/testing/native_probe.h"

namespace fs = std::filesystem;

namespace {

class DirListTest : public SizedFormTest<600, 300> {
protected:
    void SetUp() override {
        SizedFormTest::SetUp();
        dir = (root / "maps").string() + "/";
        fs::create_directories(dir + "roads");
        writeFileBytes(fs::path(dir) / "a.dra", std::string(1023, 'x'));
        writeFileBytes(fs::path(dir) / "b.dra", "x");
        list = new TDirList(form.get());
        list->setBounds(0, 0, 600, 300);
        list->listing.filter.set(255);
        list->onSelect = [this](TObject*) { chosen.push_back("file " + list->caption(list->currentItem())); };
        list->onDirectory = [this](TObject*) { chosen.push_back("folder " + list->caption(list->currentItem())); };
        list->setpath(dir);
    }

    int row(const std::string& caption) const {
        for (int i = 0; i < list->count(); ++i)
            if (list->caption(i) == caption) return i;
        return -1;
    }
    plat::Point middle(int index) const {
        const plat::Rect r = list->itemRect(index);
        return {r.left + 20, (r.top + r.bottom) / 2};
    }

    std::string dir;
    TDirList* list = nullptr;
    std::vector<std::string> chosen;
};

}  // namespace

TEST_F(DirListTest, RowsShowFoldersFirstAndFilesWithTheirSize) {
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->caption(0), "roads");
    EXPECT_EQ(list->text(0, 1), "");
    EXPECT_EQ(list->text(row("a.dra"), 1), "1023 bytes");
    EXPECT_FALSE(list->text(row("a.dra"), 2).empty());
    EXPECT_EQ(list->filecnt(), 2);
}

TEST_F(DirListTest, AClickOnAFileOrAFolderTellsWhichWasChosen) {
    for (const char* caption : {"a.dra", "roads"}) {
        const plat::Point p = middle(row(caption));
        plat::userClick(*list, p.x, p.y);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"file a.dra", "folder roads"}));
}

TEST_F(DirListTest, ARenameInPlaceMovesTheFileButNeverOverAnother) {
    list->rename(row("a.dra"));
    ASSERT_TRUE(list->editing());
    plat::userTypes(*list, "c.dra\r");
    plat::Application::processEvents(20);  // the edit ends from the event loop
    EXPECT_FALSE(list->editing());
    EXPECT_TRUE(fs::exists(dir + "c.dra"));
    EXPECT_FALSE(fs::exists(dir + "a.dra"));
    EXPECT_EQ(list->caption(row("c.dra")), "c.dra");

    list->rename(row("c.dra"));
    plat::userTypes(*list, "b.dra\r");
    plat::Application::processEvents(20);
    EXPECT_TRUE(fs::exists(dir + "c.dra"));
    EXPECT_EQ(fs::file_size(dir + "b.dra"), 1u);
    EXPECT_GE(row("c.dra"), 0);  // the caption went back
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DirListTest, TheItemUnderTheMouseGivesItsFullNameAsTheHint) {
    const plat::Point at = list->clientToScreen(middle(row("b.dra")));
    plat::userMovesMouseTo(at.x, at.y);
    plat::Application::processEvents(20);
    EXPECT_EQ(list->hint(), dir + "b.dra");
}
