/*
 * Checks the SQL table dra, which shows the objects of a drawing layer as rows, with ROWID one
 * above the object's index. SetUp builds four objects and gives the layer to the search; table()
 * returns rows as text, with bars between values and semicolons between rows, and found() the
 * indices of the last search. Captions and attributes are read from the live objects, but the
 * selection is taken when the layer is given. setValues moves the search to a copy that stays in
 * use until setG is called again, so the order of these calls decides what a test sees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/i_base_os.h"
#include "sql_gob_fixture.h"

namespace {

// A layer of every kind of column, among them names SQL reads as keywords or quotes, searched
// through the table over its objects.
class TgobTableTest : public SqlGobFixture {
protected:
    void SetUp() override {
        SqlGobFixture::SetUp();
        const struct {
            const char* name;
            int type;
        } columns[] = {{"code", 1}, {"floors", 3},  {"height", 6}, {"open", 5},
                       {"built", 9}, {"photo", 15}, {"order", 3},  {"owner's name", 1}};
        for (const auto& c : columns) layer.addColumn(c.name, "", c.type);
        // The values stand in column order, and some are not in the plain form of their column:
        // 2.6 in the whole-number column floors reads back as 3, and 1,234.5 with its thousands
        // comma as 1234.5.
        Tgob& polygon = add(6, {square(10)}, "Straße", {"007", "2.6", "1,234.5", "True", "2026-12-20", "xxxx", "4", "O'Neil"});
        polygon.styleNumber = 12;
        polygon.setZ(2.5);
        polygon.setId("p1");
        add(2, {Txyvalues({{0, 0}, {3, 4}})}, "say \"hi\"", {"", "", "abc"}).styleNumber = -3;
        // State 3 makes the object read as selected. It has to be set before startSearch, because
        // the selection is taken there.
        add(1, {Txyvalues({{7, 8}})}, "well", {}).state = 3;
        add(20, {Txyvalues({{1, 1}})}, "label", {});
        startSearch();
    }
};

}  // namespace

// An empty text stays text while an empty number becomes null, abc in the real column height gives
// 0.0, and an object without attributes gives null throughout. The photo column is null even where
// the attribute holds xxxx.
TEST_F(TgobTableTest, EachAttributeIsGivenInItsColumnsKindAndAMissingOrEmptyNumberIsNull) {
    EXPECT_EQ(table("typeof(code), typeof(floors), typeof(height), typeof(open), typeof(built), typeof(photo), "
                    "typeof(`order`), typeof(`owner's name`)"),
              "text|integer|real|text|text|null|integer|text;"
              "text|null|real|null|null|null|null|null;"
              "null|null|null|null|null|null|null|null;"
              "null|null|null|null|null|null|null|null");
    EXPECT_EQ(table("code, floors, height, `owner's name`"), "007|3|1234.5|O'Neil;||0.0|;|||;|||");
    // A measure that does not apply is null and prints as nothing: the line has no area but a
    // length of 5.0 from its step of 3 by 4, and the point and the text have neither. An unset z
    // is 0.0, not null.
    EXPECT_EQ(table("ROWID, selected, `object type`, `style number`, caption, area, length, z, qv_id"),
              "1|no|polygon|12|Straße|100.0|40.0|2.5|p1;"
              "2|no|line|-3|say \"hi\"||5.0|0.0|;"
              "3|yes|point|0|well|||0.0|;"
              "4|no|text|0|label|||0.0|");
}

// Both whole values of floors lie outside 32 bits. In the order column 2.5e9 is whole and becomes
// the integer 2500000000, while -1e300 fits no 64-bit integer and stays real.
TEST_F(TgobTableTest, WholeNumbersKeepTheirSixtyFourBits) {
    add(1, {Txyvalues({{0, 0}})}, "far", {"", "3000000000", "", "", "", "", "-1e300"});
    add(1, {Txyvalues({{0, 0}})}, "near", {"", "-9007199254740992", "", "", "", "", "2.5e9"});
    startSearch();
    // The text brings its own FROM and WHERE to leave out the first four objects; the closing --
    // turns whatever follows it in the statement into an SQL comment.
    EXPECT_EQ(table("typeof(floors), floors, typeof(`order`), `order` FROM dra WHERE ROWID > 4 --"),
              "integer|3000000000|real|-1.0e+300;integer|-9007199254740992|integer|2500000000");
}

TEST_F(TgobTableTest, ConditionsMeetTheValuesAsAStoredTableWould) {
    // The indices count from 0 and ROWID from 1, so ROWID = 2 finds index 1. Column types steer
    // the comparison: code = 7 compares the text 7 with 007 and fails, while floors = '3' turns
    // the text into a number and matches. The caption order is by bytes, so the capital S of
    // Straße sorts before 'm' and only indices 1 and 2 pass the last case.
    const struct {
        const char* where;
        const char* indices;
    } cases[] = {
        {"code = '007'", "0"},
        {"code = 7", ""},  // a text column compares as text
        {"floors = 3 AND floors = '3'", "0"},
        {"height > 1000", "0"},
        {"photo IS NULL", "0,1,2,3"},
        {"code = ''", "1"},
        {"floors IS NULL", "1,2,3"},
        {"`order` = 4 AND [owner's name] = 'O''Neil'", "0"},
        {"`style number` < 0", "1"},
        {"`style number` = 12 AND z = 2.5 AND qv_id = 'p1'", "0"},
        {"`object type` = 'point' OR selected = 'yes'", "2"},
        {"caption = 'Straße' AND length(caption) = 6", "0"},
        {"caption LIKE '%hi%'", "1"},
        {"area = 100 AND hectares = 0.01 AND length = 40", "0"},
        {"`seed x` IS NOT NULL AND `seed y` IS NOT NULL", "0,1,2,3"},
        {"ROWID = 2", "1"},
        {"ROWID = '2' OR ROWID = 4.0", "1,3"},
        {"ROWID IN (3, 1, 9)", "0,2"},
        {"ROWID = 9", ""},
        {"EXISTS (SELECT 1 FROM dra AS d WHERE d.ROWID = dra.ROWID + 1)", "0,1,2"},
        {"ROWID IN (SELECT ROWID FROM dra WHERE caption > 'm') AND ROWID > 1", "1,2"},
    };
    for (const auto& c : cases) {
        // The result of search says whether any object was found, so it must be false exactly
        // where the index list is empty.
        EXPECT_EQ(search->search(c.where), *c.indices != 0) << c.where;
        EXPECT_EQ(found(), c.indices) << c.where;
    }
}

TEST_F(TgobTableTest, ASearchReadsTheObjectsAsTheyAreButTheSelectionAsItWasTaken) {
    layer.getItem(0)->setCaption("renamed");
    layer.getItem(0)->setcol(1, "9");
    // Swaps the selection after the layer was given: index 2 loses it and index 1 gains it, yet
    // the search below still finds 2.
    layer.getItem(2)->state = 0;
    layer.getItem(1)->state = 3;
    EXPECT_TRUE(search->search("caption = 'renamed' AND floors = 9"));
    EXPECT_EQ(found(), "0");
    EXPECT_TRUE(search->search("selected = 'yes'"));
    EXPECT_EQ(found(), "2");
}

TEST_F(TgobTableTest, AnObjectIsLoadedBeforeItIsRead) {
    TgobArray lazy;
    lazy.addColumn("owner", "", 1);
    for (int i = 0; i < 3; ++i) lazy.addPoint(i, i);
    // The handler fills an object when it is fetched; the test for an empty caption keeps it from
    // loading the same object twice. All three points match below, so each was filled before its
    // caption and owner were compared.
    lazy.onGet = [](TObject* sender) {
        if (auto* g = dynamic_cast<Tgob*>(sender); g && g->caption().empty()) {
            g->setCaption("loaded");
            g->setcol(0, "Ann");
        }
    };
    TsqlGobSearch over;
    over.setG(&lazy);
    EXPECT_TRUE(over.search("caption = 'loaded' AND owner = 'Ann'"));
    EXPECT_EQ(over.getcount(), 3);
}

TEST_F(TgobTableTest, AnEmptyLayerOrNoneHasTheColumnsAndNoRows) {
    TgobArray empty;
    empty.addColumn("owner", "", 1);
    TsqlGobSearch over;
    // Without a layer the built-in columns remain, so caption is still a valid name, but owner
    // exists only through the layer's own column list.
    for (TgobArray* g : {&empty, static_cast<TgobArray*>(nullptr)}) {
        over.setG(g);
        EXPECT_TRUE(over.ValidWhere("caption = 'x'"));
        EXPECT_EQ(over.ValidWhere("owner = 'x'"), g != nullptr);
        EXPECT_FALSE(over.search(""));
        EXPECT_EQ(over.getcount(), 0);
        EXPECT_EQ(over.getIndex(0), -1);
        EXPECT_EQ(rows(*over.database(), "SELECT COUNT(*) FROM dra"), "0");
    }
    EXPECT_FALSE(over.setValues("caption", "'x'", ""));
}

TEST_F(TgobTableTest, SetValuesWorksOnACopyThatTheSearchesAfterItReadUntilTheLayerIsGivenAgain) {
    // The field name is passed bare, but inside the expression order is an SQL keyword and needs
    // its backquotes.
    ASSERT_TRUE(search->setValues("order", "`order` + 1", "ROWID = 1"));
    EXPECT_EQ(layer.getItem(0)->getcol(6), "5");
    ASSERT_TRUE(search->setValues("owner's name", "[owner's name] || ' & Co'", "`owner's name` IS NOT NULL"));
    EXPECT_EQ(layer.getItem(0)->getcol(7), "O'Neil & Co");
    ASSERT_TRUE(search->setValues("selected", "'yes'", "ROWID = 1"));  // the copy's own, as the objects keep theirs
    EXPECT_EQ(layer.getItem(0)->state, 0);
    // Changes the object behind the copy's back: the copy keeps the old caption, so the search for
    // moved fails until setG.
    layer.getItem(3)->setCaption("moved");
    EXPECT_TRUE(search->search("selected = 'yes' AND `order` = 5"));
    EXPECT_EQ(found(), "0");
    EXPECT_FALSE(search->search("caption = 'moved'"));
    search->setG(&layer);
    EXPECT_TRUE(search->search("caption = 'moved' OR `order` = 5"));
    EXPECT_EQ(found(), "0,3");
    // Reading the objects again drops the copy's own selection of index 0 and brings back index 2,
    // whose state was 3 from the start.
    EXPECT_TRUE(search->search("selected = 'yes'"));
    EXPECT_EQ(found(), "2");
}
