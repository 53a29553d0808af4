// Importing a table into a drawing file: keys by caption, style number and column, letter
// case ignored, the first of equal rows taking the objects; "Caption" setting captions; a
// field imported twice adding its column once; in sequence; CSV and dBase sources copied
// privately and left as they were.
#include "data_ui/p_draImportState.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/i_sql_core.h"
#include "foundation/testing/foundation_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector/i_dbase.h"

namespace fs = std::filesystem;

namespace {

// Each test writes a small drawing and a source table into the fixture's folder, has a
// TdraImportState merge the table into the drawing on disk, then reads the drawing back and
// compares it as short text lines. The drawing is set first and the data file after it, links and
// ticks are chosen before the import, and run() comes last. Fields can be ticked only once a data
// file has supplied them. Rows are mostly listed in another order than the objects, so that
// matching by key cannot be confused with matching by position.
class DraImportTest : public FoundationTest {
protected:
    // The first separator is the decimal one; fixing both keeps the results independent of the
    // machine's regional settings.
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // A drawing of squares with these captions and style numbers, and a column "ref".
    std::string drawing(const std::vector<std::pair<std::string, int>>& objects) {
        // Objects are numbered from 1 in the order given, so the second one holds "r2" in "ref",
        // which gives a test a key that is neither caption nor style number.
        TgobArray g;
        g.addColumn("ref", "", 1);
        int n = 0;
        for (const auto& [caption, style] : objects) {
            // The first corner is repeated at the end to close the square.
            Tgob& o = *g.getItem(g.add(6, Txyvalues{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
            o.setCaption(caption);
            o.styleNumber = style;
            o.setcol(0, "r" + std::to_string(++n));
        }
        // The name is fixed, so a second call within one test replaces the first drawing.
        const std::string file = path("a.dra");
        TwriteDra w;
        EXPECT_TRUE(w.write(g, file));
        return file;
    }
    std::string csv(const std::string& text) {
        const std::string file = path("data.csv");
        writeFileBytes(file, text);
        return file;
    }
    // The drawing as written: each object's caption, style and the named columns.
    static std::vector<std::string> objects(const std::string& file, const std::vector<std::string>& cols) {
        // Reads the file afresh, so a test sees what run() stored and not what the import holds in
        // memory. "-" means the column does not exist, while nothing after the slash means it
        // exists but is empty: "North/1/-" against "Elm/3/".
        TgobArray g;
        EXPECT_TRUE(readDra(g, file));
        std::vector<std::string> out;
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& o = *g.getItem(i);
            std::string line = o.caption() + "/" + std::to_string(o.styleNumber);
            for (const std::string& c : cols) {
                // A drawing without any columns may have no column list at all, hence the null
                // check.
                const int at = g.columns() ? g.columns()->indexOf(c) : -1;
                line += "/" + (at < 0 ? std::string("-") : o.getcol(at));
            }
            out.push_back(line);
        }
        return out;
    }
    static int columnCount(const std::string& file) {
        TgobArray g;
        EXPECT_TRUE(readDra(g, file));
        return g.columns() ? g.columns()->count() : 0;
    }
    // Names are compared exactly, letter case included. A name that matches no field is passed
    // over silently and leaves nothing ticked, so spell it as in the data's header.
    static void tickOnly(TdraImportState& import, const std::vector<std::string>& names) {
        import.tickAll(false);
        for (std::size_t i = 0; i < import.fields().size(); ++i)
            for (const std::string& n : names)
                if (import.fields()[i].name == n) import.tick(static_cast<int>(i), true);
    }
    // Exact comparison; gives -1 when the name is absent, which callers must check before using
    // the result as a link index.
    static int indexOf(const std::vector<std::string>& list, const std::string& name) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(DraImportTest, KeyedByCaptionTheFirstOfEqualRowsWinsWhateverTheCase) {
    // "OAK" and "oak" are one key, so Oak takes "first" from the earlier row. Elm has no row and
    // stays empty. The object with an empty caption does not take "blank" from the row with an
    // empty key, which leaves two matches.
    const std::string dra = drawing({{"Oak", 1}, {"ash", 2}, {"Elm", 3}, {"", 4}});
    const std::string data = csv("name,owner\r\nOAK,first\r\noak,second\r\nASH,third\r\n,blank\r\n");
    const std::string before = readFileBytes(data);
    // Declared outside the block so that the name outlives the import: the private copy must exist
    // while the import does and be gone once it is destroyed.
    std::string copy;
    {
        TdraImportState import(27);
        ASSERT_TRUE(import.setDrawing(dra));
        EXPECT_EQ(import.drawingKey(), "$CAPTION");
        ASSERT_TRUE(import.setDataFile(data));
        copy = import.dataCopy();
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_NE(copy, data);
        EXPECT_EQ(fs::path(copy).extension(), ".csv");
        // No data link was chosen, so the first column of the table is the key.
        EXPECT_EQ(import.dataKey(), "name");
        tickOnly(import, {"owner"});
        ASSERT_TRUE(import.run());
        EXPECT_EQ(import.matched(), 2);
    }
    EXPECT_EQ(objects(dra, {"owner"}),
              (std::vector<std::string>{"Oak/1/first", "ash/2/third", "Elm/3/", "/4/"}));
    EXPECT_EQ(readFileBytes(data), before);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(DraImportTest, ACaptionFieldSetsCaptionsAndAddsNoColumn) {
    const std::string dra = drawing({{"one", 1}, {"two", 2}});
    TdraImportState import(27);
    ASSERT_TRUE(import.setDrawing(dra));
    // Row "R2" goes to the second object, giving South and style 7. In row "r1" the style "x" is
    // not a number, so the first object keeps style 1 and only its caption changes. No ticks are
    // set here because a new data file starts with its fields ticked.
    ASSERT_TRUE(import.setDataFile(csv("ref,Caption,Style number\r\nR2,South,7\r\nr1,North,x\r\n")));
    import.chooseDrawingLink(2);  // the column "ref"
    EXPECT_EQ(import.drawingKey(), "ref");
    ASSERT_TRUE(import.run());
    EXPECT_EQ(objects(dra, {"Caption"}), (std::vector<std::string>{"North/1/-", "South/7/-"}));
    // "ref" is the drawing's own column, filled again from the data.
    EXPECT_EQ(columnCount(dra), 1);
}

TEST_F(DraImportTest, AFieldImportedTwiceAddsItsColumnOnce) {
    const std::string dra = drawing({{"a", 1}, {"b", 2}});
    // Each pass uses a new import on the same drawing file, so the second one meets the "Owner"
    // column left by the first and must write "y" over "x" there instead of adding another.
    for (const char* value : {"x", "y"}) {
        TdraImportState import(27);
        ASSERT_TRUE(import.setDrawing(dra));
        ASSERT_TRUE(import.setDataFile(csv(std::string("name,Owner\r\nA,") + value + "\r\n")));
        tickOnly(import, {"Owner"});
        ASSERT_TRUE(import.run());
    }
    // "ref" and one "Owner".
    EXPECT_EQ(columnCount(dra), 2);
    EXPECT_EQ(objects(dra, {"owner"}), (std::vector<std::string>{"a/1/y", "b/2/"}));
}

TEST_F(DraImportTest, InSequenceObjectNTakesRowNAndLaterObjectsKeepTheirValues) {
    // Three objects meet two rows: the third gets the new column but no value. The table has no
    // key column, and in sequence none is needed.
    const std::string dra = drawing({{"a", 1}, {"b", 2}, {"c", 3}});
    TdraImportState import(27);
    ASSERT_TRUE(import.setDrawing(dra));
    ASSERT_TRUE(import.setDataFile(csv("owner\r\nfirst\r\nsecond\r\n")));
    import.inSequence = true;
    ASSERT_TRUE(import.run());
    EXPECT_EQ(objects(dra, {"owner"}), (std::vector<std::string>{"a/1/first", "b/2/second", "c/3/"}));
}

// A dBase source is worked on through a private copy of its own kind, keyed by style number.
TEST_F(DraImportTest, ADbaseTableKeyedByStyleNumber) {
    const std::string dra = drawing({{"a", 5}, {"b", 9}});
    const std::string table = path("owners.dbf");
    TdbfMake make;
    make.add("STYLE", 'N', 4, 0);
    make.add("OWNER", 'C', 12, 0);
    ASSERT_TRUE(make.save(table));
    {
        // The table object is gone before the bytes are read for comparison and before the import
        // opens the file.
        Tdbf dbf;
        ASSERT_TRUE(dbf.setFilename(table));
        // Style 9 comes first although its object is second; pairing by position would give
        // "a/5/nine".
        for (const auto& [style, owner] : std::vector<std::pair<int, std::string>>{{9, "nine"}, {5, "five"}}) {
            const int row = dbf.addrow();
            dbf.setIntegerValue(0, row, style);
            dbf.setStringValue(1, row, owner);
        }
    }
    const std::string before = readFileBytes(table);
    TdraImportState import(15);
    ASSERT_TRUE(import.setDrawing(dra));
    import.chooseDrawingLink(1);
    // Drawing links start with the caption at 0 and the style number at 1; the drawing's own
    // columns follow from 2.
    EXPECT_EQ(import.drawingKey(), "$STYLE");
    ASSERT_TRUE(import.setDataFile(table));
    EXPECT_EQ(fs::path(import.dataCopy()).extension(), ".dbf");
    // STYLE must come first, since no data link is chosen below and the first one serves as the
    // key.
    ASSERT_EQ(import.dataLinks(), (std::vector<std::string>{"STYLE", "OWNER"}));
    tickOnly(import, {"OWNER"});
    ASSERT_TRUE(import.run());
    EXPECT_EQ(objects(dra, {"owner"}), (std::vector<std::string>{"a/5/five", "b/9/nine"}));
    EXPECT_EQ(readFileBytes(table), before);
}

// Another drawing's table as the source, through a copy of its own kind.
TEST_F(DraImportTest, ADrawingsTableKeyedByCaption) {
    const std::string dra = drawing({{"a", 1}, {"b", 2}});
    TgobArray source;
    source.addColumn("owner", "", 1);
    // Captions differ from the target's in both order and letter case, so only a match by key that
    // ignores case gives "ay" to "a".
    for (const auto& [caption, owner] : std::vector<std::pair<std::string, std::string>>{{"B", "bee"}, {"A", "ay"}}) {
        Tgob& o = *source.getItem(source.add(1, Txyvalues{{0, 0}}));
        o.setCaption(caption);
        o.setcol(0, owner);
    }
    const std::string data = path("source.dra");
    TwriteDra w;
    ASSERT_TRUE(w.write(source, data));
    TdraImportState import(1);
    ASSERT_TRUE(import.setDrawing(dra));
    ASSERT_TRUE(import.setDataFile(data));
    EXPECT_EQ(fs::path(import.dataCopy()).extension(), ".dra");
    // The key is looked up by name, not assumed to be the first link; the assertion keeps -1 from
    // being passed to chooseDataLink.
    const int caption = indexOf(import.dataLinks(), "caption");
    ASSERT_GE(caption, 0);
    import.chooseDataLink(caption);
    tickOnly(import, {"owner"});
    ASSERT_TRUE(import.run());
    EXPECT_EQ(objects(dra, {"owner"}), (std::vector<std::string>{"a/1/ay", "b/2/bee"}));
}

TEST_F(DraImportTest, TheFieldTicksDriveTheButtonsAndOk) {
    TdraImportState import(27);
    ASSERT_TRUE(import.setDrawing(drawing({{"a", 1}})));
    // Both fields start ticked, so selecting all has nothing to do. Unticking "name", the key,
    // leaves the import possible, because a key need not be imported itself; with no field ticked
    // there is nothing to import.
    ASSERT_TRUE(import.setDataFile(csv("name,owner\r\nA,x\r\n")));
    EXPECT_FALSE(import.canSelectAll());
    EXPECT_TRUE(import.canDeselectAll());
    EXPECT_TRUE(import.canImport());
    import.tick(0, false);
    EXPECT_TRUE(import.canSelectAll());
    EXPECT_TRUE(import.canImport());
    import.tickAll(false);
    EXPECT_FALSE(import.canDeselectAll());
    EXPECT_FALSE(import.canImport());
}

}  // namespace
