// The Metadata grid's lines: the fixed facts, the project's own lines kept, added and
// deleted, and metadata files read and written.
#include "manager/p_metaRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/testing/foundation_fixture.h"

namespace {

// Builds the metadata grid from made-up project facts and short lists of lines, then checks the
// rows, what keep hands back and the bytes of exported files. The rows come in a strict order:
// fixed facts first, then the project's own lines, then one empty line for a new entry. The count
// in fixed marks the border, and rows before it can be neither selected nor removed.
class MetaRowsTest : public FoundationTest {
protected:
    // The grid references are filled in for both kinds of project, so when their rows are missing
    // it is the projection facts that decide, not empty texts.
    static TaboutFacts facts(bool uk) {
        TaboutFacts f;
        f.projectFile = "/home/u/maps/valley.geo";
        f.longDate = "Saturday, 19 December 2026";
        f.shortDate = "19/12/2026";
        f.projection = uk ? "UK National Grid" : "lat/long (wgs84)";
        f.centreX = 412345.6;
        f.centreY = 287654.4;
        f.isUK = uk;
        f.os4 = "SP1287";
        f.os6 = "SP123876";
        f.os8 = "SP12348765";
        return f;
    }
    static TStringList lines(std::initializer_list<const char*> l) {
        TStringList s;
        for (const char* x : l) s.add(x);
        return s;
    }
};

TEST_F(MetaRowsTest, TheUkNationalGridAddsThreeGridReferenceRows) {
    TmetaRows rows;
    rows.build(facts(true), lines({"author=Ann"}));
    EXPECT_EQ(rows.fixed, 10);
    // Ten fixed rows, one line of the project's own and the empty line make 12. The centre is
    // rounded to whole units, so 412345.6 becomes 412346 and 287654.4 becomes 287654.
    const char* const want[] = {"project name=valley",
                                "project location=/home/u/maps/",
                                "scale=",
                                "long date=Saturday, 19 December 2026",
                                "short date=19/12/2026",
                                "projection=UK National Grid",
                                "centre xy=412346, 287654",
                                "os4=SP1287",
                                "os6=SP123876",
                                "os8=SP12348765",
                                "author=Ann",
                                ""};
    ASSERT_EQ(rows.lines.count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rows.lines[i], want[i]) << i;

    TmetaRows other;
    other.build(facts(false), lines({}));
    // Without the three grid references 7 fixed rows remain, and with no lines of its own the
    // project adds only the empty one, which makes 8.
    EXPECT_EQ(other.fixed, 7);
    EXPECT_EQ(other.lines.count(), 8);
}

TEST_F(MetaRowsTest, AnUnsavedProjectHasNoNameNorLocation) {
    TaboutFacts f = facts(false);
    f.projectFile.clear();
    TmetaRows rows;
    rows.build(f, lines({}));
    EXPECT_EQ(rows.lines[0], "project name=");
    EXPECT_EQ(rows.lines[1], "project location=");
}

TEST_F(MetaRowsTest, AddMakesNewAndEmptyLinesAreNotKept) {
    TmetaRows rows;
    rows.build(facts(false), lines({"author=Ann"}));
    const int added = rows.add();
    EXPECT_EQ(rows.lines[added], "new=");
    TStringList kept;
    rows.keep(kept);
    EXPECT_EQ(kept.text(), lines({"author=Ann", "new="}).text()) << "the empty line for a new entry is not kept";
    // An empty key with an empty value turns the added line into an empty one, so keep drops it.
    // The same list is passed to keep each time and its count falls from 2 to 1 to 0, so keep
    // replaces the contents and does not append.
    rows.setLine(added, "", "");
    rows.keep(kept);
    EXPECT_EQ(kept.count(), 1);
    EXPECT_FALSE(rows.selectable(0));
    // With 7 fixed rows, 6 is the last fixed row and 7 is the first line that belongs to the
    // project.
    EXPECT_FALSE(rows.selectable(6));
    EXPECT_FALSE(rows.remove(3)) << "a fixed line stays";
    EXPECT_TRUE(rows.selectable(7));
    EXPECT_TRUE(rows.remove(7));
    rows.keep(kept);
    EXPECT_EQ(kept.count(), 0);
}

TEST_F(MetaRowsTest, MetadataFilesRoundTripAndOldFilesReadAsWindows1252) {
    const std::string file = (root / "meta.txt").string();
    ASSERT_TRUE(TmetaRows::exportFile(file, lines({"author=Zoë", "source=survey"})));
    // Read in binary so that the line ends are compared as written: a single line feed, with the
    // accented letter as two UTF-8 bytes.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "author=Zo\xC3\xAB\nsource=survey\n");
    TStringList read;
    ASSERT_TRUE(TmetaRows::importFile(file, read));
    EXPECT_EQ(read.text(), lines({"author=Zoë", "source=survey"}).text());

    // A lone E9 byte followed by a carriage return is not valid UTF-8, so the file is read as
    // Windows-1252, where it is é. The empty line and the line of blanks are dropped, leaving two.
    writeFileBytes(root / "old.txt", "owner=Ren\xE9\r\n\r\n  \r\nyear=1998\r\n");
    ASSERT_TRUE(TmetaRows::importFile((root / "old.txt").string(), read));
    EXPECT_EQ(read.text(), lines({"owner=René", "year=1998"}).text());
    EXPECT_FALSE(TmetaRows::importFile((root / "missing.txt").string(), read));
    EXPECT_EQ(read.count(), 2) << "a file that cannot be read changes nothing";
}

}  // namespace
