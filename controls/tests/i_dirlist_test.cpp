// The folder listing on screen: its report rows, the user's choices, renames in place and
// hints, through real clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/i_Edit.h"
#include "controls/i_dirlist.h"
#include "controls/i_dirview.h"
#include "controls/tests/controls_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace fs = std::filesystem;

namespace {

// Puts a listing over a folder with one subfolder and two files of different sizes, and records in
// chosen which handler ran and for which row.
class DirListTest : public SizedFormTest<600, 300> {
protected:
    void SetUp() override {
        SizedFormTest::SetUp();
        // The closing slash lets the tests form a full name by plain joining, as in dir + "b.dra".
        dir = (root / "maps").string() + "/";
        fs::create_directories(dir + "roads");
        writeFileBytes(fs::path(dir) / "a.dra", std::string(1023, 'x'));
        writeFileBytes(fs::path(dir) / "b.dra", "x");
        list = new TDirList(form.get());
        list->setBounds(0, 0, 600, 300);
        // Type 255 lets every file through. The filter and handlers are in place before setpath
        // reads the folder.
        list->listing.filter.set(255);
        list->onSelect = [this](TObject*) { chosen.push_back("file " + list->caption(list->currentItem())); };
        list->onDirectory = [this](TObject*) { chosen.push_back("folder " + list->caption(list->currentItem())); };
        list->setpath(dir);
    }

    int row(const std::string& caption) const {
        for (int i = 0; i < list->count(); ++i)
            if (list->caption(i) == caption) return i;
        // Callers that pass the result on as a row need the caption to exist. The rename test
        // instead uses -1 to tell that a caption is missing.
        return -1;
    }
    plat::Point middle(int index) const {
        const plat::Rect r = list->itemRect(index);
        return {r.left + 20, (r.top + r.bottom) / 2};
    }

    // The mouse comes from outside the listing onto the row.
    void hover(int index) {
        // Starting beyond the right edge makes each hover a fresh entry, even when the mouse
        // already rested on the row.
        const plat::Point outside = list->clientToScreen({list->width() + 50, 10});
        plat::userMovesMouseTo(outside.x, outside.y);
        const plat::Point at = list->clientToScreen(middle(index));
        plat::userMovesMouseTo(at.x, at.y);
        plat::Application::processEvents(20);
    }
    // Renders the listing anew on each call. A bitmap taken earlier does not follow later hovering
    // or clicks.
    plat::Bitmap shown() const {
        plat::Bitmap bm(list->width(), list->height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        list->renderTo(bm, true);
        return bm;
    }
    // The background of the row, at its right end where no text reaches.
    int background(const plat::Bitmap& bm, int index) const {
        const plat::Rect r = list->itemRect(index);
        return bm.pixel(r.right - 4, (r.top + r.bottom) / 2);
    }
    // How far in from the column's left the first ink of the row's text lies; -1 for none.
    int inkStart(const plat::Bitmap& bm, int index, int columnLeft, int from) const {
        const plat::Rect r = list->itemRect(index);
        const int back = background(bm, index);
        for (int x = from; x < 60; ++x)
            for (int y = r.top + 1; y < r.bottom - 1; ++y)
                if (bm.pixel(r.left + columnLeft + x, y) != back) return x;
        return -1;
    }

    std::string dir;
    TDirList* list = nullptr;
    std::vector<std::string> chosen;
};

}  // namespace

TEST_F(DirListTest, RowsShowFoldersFirstAndFilesWithTheirSize) {
    // Three rows but a filecnt of 2, because the folder is a row and not a file.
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
    // The order matters too: each click calls exactly one handler, the file's for a.dra and the
    // folder's for roads.
    EXPECT_EQ(chosen, (std::vector<std::string>{"file a.dra", "folder roads"}));
}

TEST_F(DirListTest, ARenameInPlaceMovesTheFileButNeverOverAnother) {
    list->rename(row("a.dra"));
    ASSERT_TRUE(list->editing());
    // The typed text replaces the old name, and the carriage return ends the edit.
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
    // b.dra held 1 byte and the renamed file 1023, so a size of 1 shows that b.dra was not
    // overwritten.
    EXPECT_EQ(fs::file_size(dir + "b.dra"), 1u);
    EXPECT_GE(row("c.dra"), 0);  // the caption went back
    // Neither rename may count as a choice, although each one worked on a row.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DirListTest, TheItemUnderTheMouseGivesItsFullNameAsTheHint) {
    const plat::Point at = list->clientToScreen(middle(row("b.dra")));
    plat::userMovesMouseTo(at.x, at.y);
    plat::Application::processEvents(20);
    EXPECT_EQ(list->hint(), dir + "b.dra");
}

TEST_F(DirListTest, RowsAreWhitePaleBlueUnderTheMouseAndInTheDialogColourWhenSelected) {
    const int a = row("a.dra"), b = row("b.dra");
    EXPECT_EQ(background(shown(), b), 0xFFFFFF);

    hover(b);
    // Each check renders again, since the colours depend on where the mouse is now.
    EXPECT_EQ(background(shown(), b), TDirList::hoverColour);
    EXPECT_EQ(background(shown(), a), 0xFFFFFF);

    const plat::Point p = middle(a);
    plat::userClick(*list, p.x, p.y);
    // The mouse is brought back onto the selected row, so that selection and hovering compete for
    // the same background.
    hover(a);
    const plat::Bitmap bm = shown();
    EXPECT_EQ(background(bm, a), dlgColour);  // the selection wins over the mouse
    EXPECT_EQ(background(bm, b), 0xFFFFFF);

    // Leaving the listing altogether has to clear both the hover colour and the hint, not just
    // move them to another row.
    hover(b);
    const plat::Point outside = list->clientToScreen({list->width() + 50, 10});
    plat::userMovesMouseTo(outside.x, outside.y);
    plat::Application::processEvents(20);
    EXPECT_EQ(background(shown(), b), 0xFFFFFF);
    EXPECT_EQ(list->hint(), "");
}

TEST_F(DirListTest, FileTextsStartFourPixelsInAndFolderTextsAfterTheFolderPicture) {
    const plat::Bitmap plain = shown();
    const int file = inkStart(plain, row("a.dra"), 0, 0), folder = inkStart(plain, row("roads"), 0, 0);
    // The range allows for the small gap that a letter may have between its starting point and its
    // first ink.
    EXPECT_TRUE(file >= 4 && file <= 6) << file;
    EXPECT_TRUE(folder >= 16 && folder <= 18) << folder;
    // The size column starts 150 pixels in, and its text keeps at least the same 4 pixels of
    // margin.
    EXPECT_GE(inkStart(plain, row("a.dra"), 150, 0), 4);  // the size column

    TnetMan net;
    TdirView tree(form.get(), net);
    // With a folder tree attached, folder rows get a picture and their text moves to the right.
    list->dirView = &tree;
    const plat::Bitmap pictured = shown();
    // Starts at 17 to pass over the picture, which would otherwise be found as the first ink.
    const int folderBehindPicture = inkStart(pictured, row("roads"), 0, 17);
    EXPECT_TRUE(folderBehindPicture >= 22 && folderBehindPicture <= 24) << folderBehindPicture;
    EXPECT_GE(inkStart(pictured, row("roads"), 0, 0), 0);  // the picture
    EXPECT_LT(inkStart(pictured, row("roads"), 0, 0), 16);
    // The tree is a local and is destroyed before the form and its listing, so the pointer has to
    // be cleared while the tree still exists.
    list->dirView = nullptr;
}

TEST_F(DirListTest, ALongNameIsClippedToItsColumn) {
    writeFileBytes(fs::path(dir) / (std::string(60, 'W') + ".dra"), "x");
    // The file was made after SetUp had read the folder, so the path is set again to list it.
    list->setpath(dir);
    const int index = row(std::string(60, 'W') + ".dra");
    const plat::Bitmap bm = shown();
    for (const int columnLeft : {0, 150}) {  // the size text starts in its column, not the name running on
        // If the name ran on past its column, ink would be found at the left edge of the size
        // column, before the 4 pixel margin.
        const int start = inkStart(bm, index, columnLeft, 0);
        EXPECT_TRUE(start >= 4 && start <= 6) << columnLeft << ": " << start;
    }
}
