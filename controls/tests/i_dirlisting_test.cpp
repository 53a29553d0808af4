// The folder listing: size texts, type filters, hidden entries, renames and the trash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "controls/i_dirlisting.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// Builds a folder with files of chosen sizes, a plain and a hidden subfolder and a hidden file.
// The listing starts without a filter or path, so each test sets the filter and then calls
// setpath.
class DirListingTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        dir = root / "maps";
        fs::create_directories(dir / "roads");
        fs::create_directories(dir / ".cache");
        // The first pair spells out its type so that the list's type can be deduced, and the
        // others convert to it. 1572864 is 1.5 * 1024 * 1024.
        for (const auto& [name, size] : {std::pair<const char*, std::uintmax_t>{"a.dra", 1023},
                                         {"b.dr$", 1024}, {"c.shp", 1572864}, {".hidden.dra", 3}}) {
            writeFileBytes(dir / name, "");
            // Gives the file its size without the test having to write the content.
            fs::resize_file(dir / name, size);
        }
    }

    // Sorted, so the comparisons do not depend on the order in which the listing holds its items.
    std::vector<std::string> captions() const {
        std::vector<std::string> names;
        for (const TdirItem& item : listing.items) names.push_back(item.caption);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Points into listing.items, so the result must not be kept across a call that changes the
    // listing. Null when there is no such caption.
    const TdirItem* item(const std::string& caption) const {
        for (const TdirItem& i : listing.items)
            if (i.caption == caption) return &i;
        return nullptr;
    }

    fs::path dir;
    TdirListing listing;
};

}  // namespace

TEST_F(DirListingTest, SizesShowBytesThenOneDecimalOfTheNextUnitWithTheProgramsSeparator) {
    setSeparators(u',', u'.');
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 bytes"}, Case{1023, "1023 bytes"}, Case{1024, "1,0 Kb"},
                          Case{1572864, "1,5 Mb"}, Case{1024ull * 1024 * 1024 * 3 / 2, "1,5 Gb"},
                          Case{1024ull * 1024 * 1024 * 2048, "2048,0 Gb"}})
        EXPECT_EQ(fileSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(DirListingTest, EveryFileIsListedWithAnyTypeAndOnlyDrawingsWithTheDrawingType) {
    listing.filter.set(255);
    listing.setpath(dir.string());
    EXPECT_EQ(listing.path(), dir.string() + "/");
    // A hidden file is listed, but the hidden folder .cache is not.
    EXPECT_EQ(captions(), (std::vector<std::string>{".hidden.dra", "a.dra", "b.dr$", "c.shp", "roads"}));
    EXPECT_EQ(listing.filecnt, 4);

    // The filter is a set, so without the reset 255 would remain in it and still let every file
    // through.
    listing.filter.reset();
    listing.filter.set(1);
    listing.setpath(dir.string());
    // Type 1 covers both .dra and .dr$. Folders are not filtered by type.
    EXPECT_EQ(captions(), (std::vector<std::string>{".hidden.dra", "a.dra", "b.dr$", "roads"}));
    EXPECT_EQ(listing.filecnt, 3);
}

TEST_F(DirListingTest, FilesCarrySizeAndTimesAndFoldersNothing) {
    listing.filter.set(255);
    listing.setpath(dir.string());
    ASSERT_TRUE(item("c.shp") && item("roads"));
    // No separators are set in this test, and the decimal sign is a point.
    EXPECT_EQ(item("c.shp")->size, "1.5 Mb");
    EXPECT_FALSE(item("c.shp")->folder);
    EXPECT_FALSE(item("c.shp")->modified.empty());
    EXPECT_FALSE(item("c.shp")->created.empty());
    EXPECT_TRUE(item("roads")->folder);
    EXPECT_TRUE(item("roads")->size.empty());
}

TEST_F(DirListingTest, AVanishedFolderListsNothing) {
    listing.filter.set(255);
    listing.setpath((root / "gone").string());
    EXPECT_TRUE(listing.items.empty());
    EXPECT_EQ(listing.filecnt, 0);
}

TEST_F(DirListingTest, ARenameNeverReplacesAnExistingFileAndBeepsInstead) {
    listing.filter.set(255);
    listing.setpath(dir.string());
    TreportRecorder recorder;
    EXPECT_FALSE(listing.rename("a.dra", "b.dr$"));
    EXPECT_EQ(fs::file_size(dir / "b.dr$"), 1024u);
    // No a.dra exists one level up, so this is refused for leading out of the folder and not for
    // hitting an existing file.
    EXPECT_FALSE(listing.rename("a.dra", "../a.dra"));
    EXPECT_TRUE(fs::exists(dir / "a.dra"));
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, ""}, {TreportKind::sound, ""}}));

    EXPECT_TRUE(listing.rename("a.dra", "plan.dra"));
    EXPECT_EQ(fs::file_size(dir / "plan.dra"), 1023u);
    // The listing follows a successful rename by itself, without another setpath.
    EXPECT_TRUE(item("plan.dra"));
    EXPECT_FALSE(item("a.dra"));
}

TEST_F(DirListingTest, DeletingAsksFirstAndMovesTheFilesToTheTrash) {
    const ScopedEnv home("HOME", root.string());
    listing.filter.set(255);
    listing.setpath(dir.string());
    TreportRecorder recorder;
    // The recorder's answer is not yet true, so the question counts as declined and the files
    // stay.
    EXPECT_FALSE(listing.trashItems({"a.dra", "c.shp"}));
    EXPECT_TRUE(fs::exists(dir / "a.dra"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::question);
    EXPECT_NE(recorder.reports[0].text.find("2 files"), std::string::npos);

    recorder.answer = true;
    EXPECT_TRUE(listing.trashItems({"a.dra", "c.shp"}));
    EXPECT_FALSE(fs::exists(dir / "a.dra"));
    EXPECT_TRUE(fs::exists(root / "data" / "Trash" / "files" / "a.dra"));
    // The two files have left the listing as well, and the items not named are untouched.
    EXPECT_EQ(captions(), (std::vector<std::string>{".hidden.dra", "b.dr$", "roads"}));
}
