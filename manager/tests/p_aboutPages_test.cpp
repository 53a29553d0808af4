// The About pages through clicks and typing: the fixed rows by projection, entries added,
// typed and deleted into the project's metadata, metadata imported, and the files used.
#include "manager/p_aboutPages.h"

#include <gtest/gtest.h>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "geometry/i_LL.h"
#include "manager/tests/manager_fixture.h"
#include "platform/application.h"
#include "platform/string_grid.h"

namespace {

class AboutPagesTest : public ManagerTest {
protected:
    TmetaPage& meta() const { return *form->ProjComponents->aboutP->metaP; }
    TFilesPage& files() const { return *form->ProjComponents->aboutP->filesP; }
    void showAbout() { clickTab(*form->getTabs(), form->ProjComponents->aboutT); }
    std::vector<std::string> keys() const {
        // Row 0 is the header, so the keys begin at row 1. A blank last row is returned too, as an
        // empty string.
        std::vector<std::string> k;
        for (int r = 1; r < meta().vle->rowCount(); ++r) k.push_back(meta().vle->cell(0, r));
        return k;
    }
    // The double click opens the cell for typing and the closing "\r" commits the text. Events are
    // then processed so that the caller reads the metadata after the commit.
    void typeInto(int col, int row, const std::string& text) {
        const plat::Rect cell = plat::shownCellRect(*meta().vle, col, row);
        plat::userDoubleClick(*meta().vle, cell.left + 4, cell.top + 4);
        plat::userTypes(*meta().vle, text + "\r");
        plat::Application::processEvents(10);
    }
};

TEST_F(AboutPagesTest, TheUkNationalGridShowsTenFixedRowsOthersSeven) {
    // Everything below rests on a new map starting on the UK grid, so the test stops here if that
    // changes.
    ASSERT_TRUE(map->LL->getIsUK());
    showAbout();
    EXPECT_EQ(meta().rows.fixed, 10);
    EXPECT_EQ(keys(), (std::vector<std::string>{"project name", "project location", "scale", "long date", "short date",
                                                "projection", "centre xy", "os4", "os6", "os8", ""}));
    map->LL->setdef("lat/long (wgs84)");
    // The projection was changed on the map directly, behind the form's back. Calling setView
    // brings the page up to date before its rows are counted.
    form->setView();
    EXPECT_EQ(meta().rows.fixed, 7);
    // The header, the seven fixed rows and one blank row make 9, as there are no entries yet.
    EXPECT_EQ(meta().vle->rowCount(), 1 + 7 + 1);
}

TEST_F(AboutPagesTest, AddMakesANewEntryTypingKeepsItAndAnEmptyOneIsNotStored) {
    map->LL->setdef("lat/long (wgs84)");
    showAbout();
    press(*meta().addBut);
    ASSERT_EQ(ownProject->metadata.count(), 1) << "an entry at once";
    EXPECT_EQ(ownProject->metadata[0], "new=");
    // The header is row 0 and the fixed rows are 1 to 7, so the single entry sits in row 8. It is
    // also the last row: the blank one is not shown after it.
    const int row = meta().vle->rowCount() - 1;
    typeInto(1, row, "Ann");
    ASSERT_EQ(ownProject->metadata.count(), 1);
    EXPECT_EQ(ownProject->metadata[0], "new=Ann");
    EXPECT_TRUE(meta().delBut->enabled());
    // Row 3 lies among the fixed rows, so the same typing that changes an entry must leave this
    // cell as it was.
    typeInto(0, 3, "x");
    EXPECT_EQ(meta().vle->cell(0, 3), "scale") << "a fixed row is not edited";
    typeInto(0, row, "author");
    EXPECT_EQ(ownProject->metadata[0], "author=Ann");
    // The delete button works on the grid's current row, so the entry's row is made current first.
    meta().vle->setRow(row);
    press(*meta().delBut);
    EXPECT_EQ(ownProject->metadata.count(), 0);
}

TEST_F(AboutPagesTest, ImportedMetadataReplacesTheEntriesAndExportWritesThem) {
    ownProject->metadata.add("old=1");
    // The file holds é as the single byte E9, while the metadata is expected in UTF-8, so the
    // import has to convert it. The blank line between the two entries must not become an entry:
    // the count is 2, and "old=1" is gone.
    writeFileBytes(root / "in.txt", "author=Ren\xE9\r\n\r\nyear=1998\r\n");
    showAbout();
    ASSERT_TRUE(meta().importMetadata((root / "in.txt").string()));
    ASSERT_EQ(ownProject->metadata.count(), 2);
    EXPECT_EQ(ownProject->metadata[0], "author=René");
    // Entries follow the fixed rows directly, so with the header at row 0 the first one is at
    // fixed + 1.
    EXPECT_EQ(meta().vle->cell(1, meta().rows.fixed + 1), "René");
    ASSERT_TRUE(meta().exportMetadata((root / "out.txt").string()));
    TStringList back;
    // The exported file is read back through the import's own reader, so the comparison covers the
    // encoding in both directions.
    ASSERT_TRUE(TmetaRows::importFile((root / "out.txt").string(), back));
    EXPECT_EQ(back.text(), ownProject->metadata.text());
}

TEST_F(AboutPagesTest, WithRelativePathsAFileInTheProjectFolderShowsItsRootToken) {
    const std::string a = drawing("a.dra");
    list().addLayer(a);
    ownProject->fname = (root / "p.geo").string();
    ownProject->fdir = root.string() + "/";
    // The project's name and folder were set directly on the object, so the page is given the
    // project again to work from them.
    files().setProj(ownProject.get());
    std::string token, rest;
    // The path comes back in two parts: for a file in the project's folder, the token stands for
    // that folder and the rest is what follows it.
    files().shownParts(a, token, rest);
    EXPECT_EQ(token, "<root>");
    EXPECT_EQ(rest, "a.dra");
    // One click turns the option off, which also shows that it is on in a new project. The token
    // is then empty and the rest is the whole path.
    press(*files().relativeBox);
    EXPECT_FALSE(ownProject->UseRelativePaths);
    files().shownParts(a, token, rest);
    EXPECT_EQ(token, "");
    EXPECT_EQ(rest, a);
    EXPECT_EQ(files().listBox->items(), std::vector<std::string>{a});

    ownProject->fname.clear();
    files().setProj(ownProject.get());
    files().shownParts(a, token, rest);
    EXPECT_EQ(token, "") << "an unsaved project draws whole paths";
}

}  // namespace
