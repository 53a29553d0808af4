// MapInfo interchange files through TreadMapInfo and TwriteMapInfo: what the reader makes of
// each kind of object, field and character set, the files it refuses, and the pair the
// writer lays down, replaced together.
#include "exchange/p_mitab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange/i_mif.h"
#include "exchange/i_ogr_tab.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "vector/i_Dra_layer.h"

namespace {

// Six columns of different types, with the first character field in second place, since that is
// where the caption comes from. The text ends after Data and a blank line, so a test appends its
// objects directly.
const std::string kHeader =
    "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\n"
    "Columns 6\n  num Integer\n  name Char(20)\n  d Date\n  b Logical\n  f Float\n  extra Time\nData\n\n";

// Keeps the reader of the last readPair alive as a member, because the layer the tests look at is
// reached through it.
class MapInfoTest : public ExchangeTest {
protected:
    // Writes the pair and reads it; the reader's result in read.
    TreadMapInfo& readPair(const std::string& mif, const std::string& mid) {
        // The .mid must be on disk before the .mif is opened, since open reads the pair. Both
        // share the base name t, so each call overwrites the pair of the call before.
        file("t.mid", mid);
        reader = std::make_unique<TreadMapInfo>();
        read = reader->open(file("t.mif", mif));
        return *reader;
    }
    // A new reader for each call, so nothing carries over from an earlier file. Replacing it
    // destroys the old one, and a reference into its layer must not be used after the next
    // readPair.
    std::unique_ptr<TreadMapInfo> reader;
    // What open returned. It is false for a refused file and also for a file that gave no objects,
    // and err() tells the two apart.
    bool read = false;
};

// Ten objects in the .mif face ten rows in the .mid, and an object that is skipped must still use
// up its row. The Line is the seventh object and gets "seg" from row 7 although the ellipse and
// the none before it left nothing in the layer. The collection counts as one object with one row,
// its inner multipoint and line included.
TEST_F(MapInfoTest, ReadsEachKindOfObjectWithItsValues) {
    const std::string mif = kHeader +
                            "Point 1 2\n    Symbol (35,0,12)\n"
                            "Text\n    \"not read\"\n    3 4 5 6\n    Font (\"Arial\",0,0,0)\n    Justify Right\n"
                            "Ellipse 1 1 3 3\n    Pen (1,2,0)\n"
                            "Region 2\n  5\n0 0\n0 10\n10 10\n10 0\n0 0\n  4\n2 2\n3 2\n3 3\n2 2\n    Center 5 5\n"
                            "Pline Multiple 2\n  2\n0 0\n1 1\n  3\n5 5\n6 6\n7 5\n"
                            "none\n"
                            "Line 7 8 9 10\n"
                            "Arc 0 0 1 1\n 0 90\n"
                            "Collection 2\nMultipoint 1\n 4 4\n  Symbol (35,0,12)\nPline 2\n0 0\n1 1\n"
                            "Rect 0 0 1 1\n";
    // The name in row 2 holds Latin-1 bytes, as the header's charset says, and is expected back as
    // UTF-8. Each row ends with a delimiter, which leaves the sixth field empty.
    const std::string mid =
        "1,\"a \"\"q\"\" b\",20240131,T,1.5,\n2,\"\xE9t\xE9\",,F,2,\n3,\"e\",,F,0,\n4,\"hole\",,T,0,\n5,\"two\",,F,0,\n"
        "6,\"none\",,F,0,\n7,\"seg\",,F,0,\n8,\"arc\",,F,0,\n9,\"coll\",,F,0,\n10,\"rect\",,F,0,\n";
    const TgobArray& g = *readPair(mif, mid).g;
    ASSERT_TRUE(read) << reader->err();
    // point, text, region, two-part line, segment; the rest skipped
    ASSERT_EQ(g.getcount(), 5);
    struct Expected {
        int type;
        TpolyXyValues xy;
        std::string caption;
    };
    const Expected expected[] = {
        {1, {{{1, 2}}}, "a \"q\" b"},
        {20, {{{3, 4}}}, "\xC3\xA9t\xC3\xA9"},
        {6, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {3, 2}, {3, 3}, {2, 2}}}, "hole"},
        {2, {{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}, {7, 5}}}, "two"},
        {2, {{{7, 8}, {9, 10}}}, "seg"},
    };
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& object = *g.getItem(i);
        EXPECT_EQ(object.obType(), expected[i].type) << i;
        // Exact equality holds here, unlike for a binary table, because the numbers are small
        // integers parsed from text.
        EXPECT_EQ(object.xy, expected[i].xy) << i;
        EXPECT_EQ(object.caption(), expected[i].caption) << i;
    }
    EXPECT_EQ(g.getItem(1)->hjustify(), 2);  // MapInfo's right
    const Tgob& first = *g.getItem(0);
    EXPECT_EQ(first.getcol(0), "1");
    // The .mid has 20240131; the reader turns the eight digits into a date with slashes.
    EXPECT_EQ(first.getcol(2), "2024/01/31");
    EXPECT_EQ(first.getcol(3), "T");
    EXPECT_EQ(first.getcol(4), "1.5");
    // Integer, Char, Date, Logical, Float, Time as integer, text, date and time, Boolean, double, text
    const int types[] = {3, 1, 11, 5, 6, 1};
    ASSERT_EQ(g.columns()->count(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g.columns()->getitem(c)->datatype(), types[c]) << c;
    // The width comes from Char(20) in the header.
    EXPECT_EQ(g.columns()->getitem(1)->width, 20);
    TlatLong ll;
    ll.setMIF("Earth Projection 1, 104");
    EXPECT_EQ(g.projectionDef, ll.getdef());
    // The reader also keeps the clause itself, without the word CoordSys, beside the definition
    // made from it.
    EXPECT_EQ(reader->rt.coordStr, "Earth Projection 1, 104");
}

// A file without usable objects makes open return false with an empty error, so a caller must look
// at err() before calling it a failure. The same ellipses are read again after a successful file
// to show that the outcome does not depend on what was read before.
TEST_F(MapInfoTest, EllipsesOnlyGiveAnEmptyLayer) {
    readPair("Columns 1\n  name Char(5)\nData\nEllipse 0 0 1 1\nEllipse 2 2 3 3\n", "\"a\"\n\"b\"\n");
    EXPECT_FALSE(read);
    EXPECT_EQ(reader->g->getcount(), 0);
    EXPECT_TRUE(reader->err().empty()) << reader->err();
    // objects without a vertex count as objects without geometry; empty parts are dropped
    readPair("Columns 1\n  name Char(5)\nData\nRegion 0\nPline Multiple 2\n  0\n  0\nPline Multiple 2\n  0\n  2\n1 1\n2 2\n",
             "\"a\"\n\"b\"\n\"c\"\n");
    // Only the third object survives: Region 0 and the line with two empty parts have no vertex.
    // Its own empty first part is dropped as well, which leaves one chain, and its caption is "c"
    // because the two skipped objects used up rows "a" and "b".
    ASSERT_TRUE(read) << reader->err();
    ASSERT_EQ(reader->g->getcount(), 1);
    EXPECT_EQ(reader->g->getItem(0)->xy, (TpolyXyValues{{{1, 1}, {2, 2}}}));
    EXPECT_EQ(reader->g->getItem(0)->caption(), "c");
    readPair("Columns 1\n  name Char(5)\nData\nEllipse 0 0 1 1\nEllipse 2 2 3 3\n", "\"a\"\n\"b\"\n");
    EXPECT_FALSE(read);
    EXPECT_EQ(reader->g->getcount(), 0);
    EXPECT_TRUE(reader->err().empty()) << reader->err();
}

// The same two bytes C0 E1 give Cyrillic letters under one clause and accented Latin ones under
// the other, so the clause decides the conversion. Neutral passes the bytes through as they are,
// and without a clause E9 is read as it would be in Latin-1.
TEST_F(MapInfoTest, CaptionsComeFromTheFirstCharacterFieldAndTheCharsetIsHonoured) {
    struct Case {
        std::string charset;  // the clause, or none
        std::string bytes;    // of the name in the .mid
        std::string caption;
    };
    const Case cases[] = {
        {"Charset \"WindowsCyrillic\"\n", "\xC0\xE1", "\xD0\x90\xD0\xB1"},
        {"Charset \"WindowsLatin1\"\n", "\xC0\xE1", "\xC3\x80\xC3\xA1"},
        {"Charset \"Neutral\"\n", "\xC3\xA9", "\xC3\xA9"},
        {"", "\xE9", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // The integer column in front shows that the caption is found by type and not taken from
        // column 0, and the second Char column shows that the first one wins. The semicolon checks
        // that the delimiter comes from the header.
        readPair("Version 300\n" + c.charset + "Delimiter \";\"\nColumns 3\n  n Integer\n  name Char(5)\n  other Char(5)\nData\nPoint 1 1\n",
                 "7;\"" + c.bytes + "\";\"x\"\n");
        ASSERT_TRUE(read) << c.charset << reader->err();
        EXPECT_EQ(reader->g->getItem(0)->caption(), c.caption) << c.charset;
        // Counted from zero: n is 0, name is 1.
        EXPECT_EQ(reader->rt.capcol, 1);
    }
}

TEST_F(MapInfoTest, DamagedFilesAreRefusedWithOneClearError) {
    struct Case {
        std::string body;  // after the header of one column
        std::string mid;
        std::string error;
    };
    const Case cases[] = {
        {"Pline 1000000\n0 0\n1 1\n", "1\n", "MIF: the count 1000000 goes past the end of the file at line 5"},
        {"Region 2\n  2\n0 0\n1 1\n", "1\n", "MIF: the file ends where a count was expected at line 9"},
        {"Point 1 2\nPoint 3\n", "1\n2\n", "MIF: the file ends where a number was expected at line 7"},
        {"Point 1 2\nPoint 3 x\n", "1\n2\n", "MIF: a number was expected at line 6"},
        {"Multipoint 99999999999999999999\n", "1\n", "MIF: a count was expected at line 5"},
        {"Point 1 2\nPoint 3 4\n", "1\n\"open\n", "MID: an unterminated quote in row 2"},
    };
    for (const Case& c : cases) {
        readPair("Columns 1\n  n Char(5)\nData\n\n" + c.body, c.mid);
        EXPECT_FALSE(read) << c.body;
        // Refusal is all or nothing: several cases begin with a good Point 1 2, yet no object may
        // stay in the layer.
        EXPECT_EQ(reader->g->getcount(), 0) << c.body;
        // The message is looked for inside the text, so the reader may put more around it.
        EXPECT_NE(reader->err().find(c.error), std::string::npos) << reader->err();
    }
    // The header promises three columns and lists one before Data, which must not be taken for a
    // column.
    readPair("Columns 3\n  n Char(5)\nData\n", "");
    EXPECT_NE(reader->err().find("MIF: the file has fewer than 3 columns"), std::string::npos) << reader->err();
    readPair("Columns 1\n  n Char(5)\nPoint 1 1\n", "");
    EXPECT_NE(reader->err().find("MIF: the header has no Data line"), std::string::npos) << reader->err();
}

// A delimiter at the end of a row opens one more, empty value, and a delimiter between quotes
// belongs to the value. Blanks around a value are dropped. In the last case the two quotes after a
// stand for one literal quote, so the string is still open when the row ends and the split fails.
TEST_F(MapInfoTest, MidRowsSplitWithDoubledQuotes) {
    struct Case {
        std::string row;
        std::vector<std::string> values;
        bool ok;
    };
    const Case cases[] = {
        {"1,\"a,b\",\"say \"\"hi\"\"\",", {"1", "a,b", "say \"hi\"", ""}, true},
        {"  2 , \"\" ", {"2", ""}, true},
        {"\"never closed", {}, false},
        {"1,\"a\"\"", {}, false},
    };
    for (const Case& c : cases) {
        TStringList values;
        EXPECT_EQ(splitMidRow(c.row, ',', &values), c.ok) << c.row;
        // After a failed split the contents of values are not part of what is promised.
        if (!c.ok) continue;
        ASSERT_EQ(values.count(), static_cast<int>(c.values.size())) << c.row;
        for (int k = 0; k < values.count(); ++k) EXPECT_EQ(values[k], c.values[static_cast<std::size_t>(k)]) << c.row;
    }
}

TEST_F(MapInfoTest, GdalIsPresentOnlyWithEveryFunctionAndTheDriver) {
    struct Case {
        const char* library;
        bool present;
    };
    const Case cases[] = {
        {"libqv-no-such-library.so", false},
        {"libz.so.1", false},  // loads, lacks the functions
        {TogrLibrary::libraryName, std::filesystem::exists("/usr/lib/x86_64-linux-gnu/libgdal.so.32")},
    };
    for (const Case& c : cases) EXPECT_EQ(TogrLibrary(c.library).present(), c.present) << c.library;
    // .mif needs no GDAL; an unknown extension is refused
    readPair("Columns 0\nData\nPoint 1 1\n", "");
    EXPECT_TRUE(read) << reader->err();
    TrawTab raw;
    // The content does not matter here, because the refusal is about the extension.
    EXPECT_FALSE(raw.open(file("t.txt", "Data\n")));
    EXPECT_NE(raw.err().find("neither a MapInfo"), std::string::npos) << raw.err();
}

// Adds a layer in which each object tries one rule of the writer: quotes and accents, several
// parts, a hole, a text, a type without a MapInfo form, an object marked as gone and a letter that
// Windows-1252 lacks.
class MapInfoWriteTest : public MapInfoTest {
protected:
    void SetUp() override {
        MapInfoTest::SetUp();
        layer.addColumn("label", "", 1);
        // Without a width of its own, the column is expected as Char(40) in the header.
        layer.getColumns().getitem(0)->width = 0;
        layer.addColumn("count", "", 3);
        layer.addColumn("size", "", 6);
        layer.addColumn("when", "", 11);
        layer.addColumn("ok", "", 5);
        layer.addColumn("Caption", "", 3);  // meets the written "caption"
        // Adds one object with its column values in order; columns beyond the given values stay
        // unset. The pointer is returned so that a caller can change the new object further.
        const auto add = [&](int type, TpolyXyView xy, const std::string& caption, std::vector<std::string> values) {
            Tgob& object = *layer.getItem(layer.add(type, xy));
            object.setCaption(caption);
            // The count already includes the new object, so the styles run from 11 for the first
            // to 17 for the seventh.
            object.styleNumber = 10 + layer.getcount();
            object.dataList.clear();
            for (std::size_t c = 0; c < values.size(); ++c) object.setcol(static_cast<int>(c), values[c]);
            return &object;
        };
        add(1, {{{1.5, -2.25}}}, "say \"hi\"", {"caf\xC3\xA9, \"x\"", "42", "2.5", "2024-01-31", "True"});
        // The line break has to become a blank, because a .mid row is one line; the empty date has
        // to stay empty.
        add(2, {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}}, "two parts", {"line\nbreak", "-7", "1e-07", "", "False"});
        add(6, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{2, 2}, {3, 2}, {3, 3}, {2, 2}}}, "holed", {});
        add(20, {{{4, 5}}}, "a text", {});
        add(21, {{{6, 7}, {8, 9}}}, "an arrow", {});
        // State -1 keeps the object out of both files, but its position still counts in the
        // layer's bounds. That is why the expected CoordSys line reaches to (99, 99).
        add(1, {{{99, 99}}}, "left out", {})->state = -1;
        // The last letter takes two bytes in UTF-8 but is one character, so it becomes a single
        // question mark and is counted once.
        add(1, {{{3, 3}}}, std::string(60, 'w') + "\xD0\x96", {});
        layer.updateBounds();
    }
    TgobArray layer;
};

// Compares both files line by line and then reads them back, so the exact text and the meaning are
// both held. Changing the writer's layout means changing the lists here.
TEST_F(MapInfoWriteTest, WritesTheFieldsAndObjectsAsMapInfoReadsThem) {
    TreportRecorder reports;
    TwriteMapInfo writer;
    ASSERT_TRUE(writer.write(layer, path("out.mif"))) << writer.err();
    const std::vector<std::string> mif = linesOf(readFileBytes(path("out.mif")));
    // The header is fifteen lines: four settings, the Columns line, eight columns, Data and a
    // blank line. The eight are caption and style_number followed by the six of the layer.
    const std::vector<std::string> header(mif.begin(), mif.begin() + 15);
    const std::vector<std::string> expectedHeader = {
        "Version 300", "Charset \"WindowsLatin1\"", "Delimiter \",\"",
        "CoordSys NonEarth Units \"m\" Bounds (0, -2.25) (99, 99)",  // a layer without a system
        "Columns 8",
        "  caption Char(62)", "  style_number Integer", "  label Char(40)", "  count Integer", "  size Float",
        "  when Date", "  ok Logical", "  Caption_2 Integer", "Data", ""};
    EXPECT_EQ(header, expectedHeader);
    // Six objects for seven in the layer. The arrow is written as none and not left out, since
    // each row of the .mid belongs to the object in the same place.
    const std::vector<std::string> body(mif.begin() + 15, mif.end());
    const std::vector<std::string> expectedBody = {
        "Point 1.5 -2.25", "Pline Multiple 2", "  2", "0 0", "1 1", "  2", "2 2", "3 3", "Region 2", "  5", "0 0",
        "0 10", "10 10", "10 0", "0 0", "  4", "2 2", "3 2", "3 3", "2 2", "Text \"a text\"", "    4 5 4 5", "none",
        "Point 3 3"};
    EXPECT_EQ(body, expectedBody);
    // Style 16 is missing because that object was left out of the pair. Unset values appear as an
    // empty string in quotes for text, as nothing for numbers and dates and as F for a logical
    // field.
    const std::vector<std::string> mid = linesOf(readFileBytes(path("out.mid")));
    const std::vector<std::string> expectedMid = {
        "\"say \"\"hi\"\"\",11,\"caf\xE9, \"\"x\"\"\",42,2.5,20240131,T,",
        "\"two parts\",12,\"line break\",-7,1e-07,,F,",
        "\"holed\",13,\"\",,,,F,",
        "\"a text\",14,\"\",,,,F,",
        "\"an arrow\",15,\"\",,,,F,",
        "\"" + std::string(60, 'w') + "?\",17,\"\",,,,F,",
    };
    EXPECT_EQ(mid, expectedMid);
    // The lost character is a single report for the whole write, and the write still succeeds.
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "1 characters that Windows-1252 lacks were written as \"?\"");

    // Read back: the arrow has no MapInfo form and is skipped.
    TreadMapInfo back;
    ASSERT_TRUE(back.open(path("out.mif"))) << back.err();
    const TgobArray& g = *back.g;
    TlatLong none;
    none.setdef("");
    EXPECT_EQ(g.projectionDef, none.getdef());
    ASSERT_EQ(g.getcount(), 5);
    // Places in the source layer of what comes back: 4 is the arrow, written as none, and 5 was
    // never written.
    const int kept[] = {0, 1, 2, 3, 6};
    for (int i = 0; i < g.getcount(); ++i) {
        const Tgob& source = *layer.getItem(kept[i]);
        EXPECT_EQ(g.getItem(i)->obType(), source.obType()) << i;
        EXPECT_EQ(g.getItem(i)->xy, source.xy) << i;
        EXPECT_EQ(g.getItem(i)->styleNumber, source.styleNumber) << i;
    }
    // The caption and style number fields give back the caption and style, not columns.
    EXPECT_EQ(back.g->getColumns().count(), layer.getColumns().count());
    EXPECT_EQ(g.getItem(0)->caption(), "say \"hi\"");
    // Column 0 is label again, since the two fields the writer put in front do not become columns
    // of the layer.
    EXPECT_EQ(g.getItem(0)->getcol(0), "caf\xC3\xA9, \"x\"");
    EXPECT_EQ(g.getItem(0)->getcol(3), "2024/01/31");
}

// First an existing pair is overwritten, then a pair whose second file cannot be, where the first
// has to keep its old content.
TEST_F(MapInfoWriteTest, ThePairIsReplacedTogetherOrNotAtAll) {
    TreportRecorder reports;
    file("old.mif", "old mif");
    file("old.mid", "old mid");
    TwriteMapInfo writer;
    ASSERT_TRUE(writer.write(layer, path("old.mif"))) << writer.err();
    EXPECT_EQ(linesOf(readFileBytes(path("old.mif")))[0], "Version 300");
    EXPECT_EQ(linesOf(readFileBytes(path("old.mid"))).size(), 6u);

    // A .mid that cannot be replaced leaves the .mif as it was.
    file("kept.mif", "kept mif");
    // A folder with a file in it takes the name of the .mid, so neither renaming over it nor a
    // plain remove makes room for the new file.
    std::filesystem::create_directory(path("kept.mid"));
    file("kept.mid/inside", "x");
    EXPECT_FALSE(writer.write(layer, path("kept.mif")));
    EXPECT_NE(writer.err().find("kept.mid"), std::string::npos) << writer.err();
    EXPECT_EQ(readFileBytes(path("kept.mif")), "kept mif");
    // Any helper file with another extension left by either write would show up here. The folder
    // kept.mid is passed over, as it is not a regular file.
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(entry.path().extension() == ".mif" || entry.path().extension() == ".mid") << entry.path();
        }
    }
}

}  // namespace
