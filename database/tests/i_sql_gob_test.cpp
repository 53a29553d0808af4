/*
 * Tests the search over a layer's objects, from the rows it offers to the conditions it accepts
 * and the values it writes back. SetUp makes a polygon, a selected line and a point at indices 0,
 * 1 and 2, and most tests then drive the search with a WHERE condition and compare the indices or
 * the objects. ValidWhere judges a condition without reporting, search runs it and keeps the hits
 * for getIndex and getSel, and setValues carries computed values back into the objects. Conditions
 * are confined to reading dra, and a raised EscapeFlag ends a search that runs on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "sql_gob_fixture.h"

namespace {

class TsqlGobSearchTest : public SqlGobFixture {
protected:
    void SetUp() override {
        SqlGobFixture::SetUp();
        layer.getColumns().Add(1)->name = "Owner";
        layer.getColumns().Add(3)->name = "floors";
        // The polygon's ring is reversed before it is added, so the area of 2500.0 expected later
        // also shows that the direction does not turn it negative.
        Txyvalues clockwise = square(50);
        std::reverse(clockwise.begin(), clockwise.end());
        add(6, {clockwise}, "north", {"Ann", "3"});
        add(2, {Txyvalues({{0, 0}, {3, 4}})}, "it's a road", {"Bob"});
        add(1, {Txyvalues({{7, 8}})}, "well", {});
        // Selects the line before startSearch takes the selection; setSelectedValues later depends
        // on this being the one selected object.
        layer.getItem(1)->state = 3;
        startSearch();
    }
};

}  // namespace

// The square of side 50 gives 2500 in area, 2500 / 10000 = 0.25 hectares and a length of 200.
// Bob's missing floors and both attributes of the point come out null.
TEST_F(TsqlGobSearchTest, EachObjectIsARowOfItsMeasuresAndAttributes) {
    EXPECT_EQ(table("ROWID, selected, `object type`, caption, area, hectares, length, Owner, floors"),
              "1|no|polygon|north|2500.0|0.25|200.0|Ann|3;"
              "2|yes|line|it's a road|||5.0|Bob|;"
              "3|no|point|well|||||");
    EXPECT_EQ(table("`seed x` IS NOT NULL, `seed y` IS NOT NULL, typeof(floors), z"), "1|1|integer|0.0;1|1|null|0.0;1|1|null|0.0");
}

TEST_F(TsqlGobSearchTest, ASearchFindsObjectsByIndex) {
    const struct {
        const char* where;
        bool any;
        const char* indices;
    } cases[] = {
        {"caption = 'well'", true, "2"},      {"length > 4", true, "0,1"}, {"", true, "0,1,2"},
        {"area < 0", false, ""},              {"selected = 'yes'", true, "1"},
        {"hectares = 0.25 OR floors IS NULL", true, "0,1,2"},
        {"caption = 'it''s a road'", true, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search->search(c.where), c.any) << c.where;
        EXPECT_EQ(found(), c.indices) << c.where;
    }
    // Leaves two hits, 0 and 2. getSel takes an object's index, so 1 is false between them, while
    // getIndex takes a position among the hits and gives -1 for 5, past the end.
    search->search("caption = 'north' OR caption = 'well'");
    EXPECT_TRUE(search->getSel(0));
    EXPECT_FALSE(search->getSel(1));
    EXPECT_TRUE(search->getSel(2));
    EXPECT_EQ(search->getIndex(5), -1);
}

// Double quotes name a column in SQL, and no column is called north, so that condition is invalid
// rather than a text comparison. A closing semicolon is accepted, but a second statement after it
// is not.
TEST_F(TsqlGobSearchTest, ValidWhereChecksWithoutReporting) {
    const TreportRecorder recorder;
    const struct {
        const char* where;
        bool valid;
    } cases[] = {
        {"", true},
        {"caption = 'north'", true},
        {"caption = \"north\"", false},
        {"nosuch > 1", false},
        {"1; DELETE FROM dra", false},
        {"1 = 1;", true},
        {"0; ATTACH 'other.db' AS other", false},
    };
    for (const auto& c : cases) EXPECT_EQ(search->ValidWhere(c.where), c.valid) << c.where;
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(TsqlGobSearchTest, OnlyTheFirstStatementOfAConditionEverRuns) {
    // Text after the semicolon makes the whole call fail; the leading 1, true for every row, does
    // not count as a hit.
    EXPECT_FALSE(search->search("1; DELETE FROM dra"));
    EXPECT_FALSE(search->setValues("caption", "'x'; DELETE FROM dra", ""));
    EXPECT_EQ(table("COUNT(*)"), "3");
    EXPECT_EQ(layer.getItem(0)->caption(), "north");
}

TEST_F(TsqlGobSearchTest, ASearchOnlyReadsTheObjectsTable) {
    const TreportRecorder recorder;
    // The table has to exist, so that the condition reading it is refused for touching another
    // table and not for an unknown name.
    search->database()->ExecSQL("CREATE TABLE other (x)");
    const char* const refused[] = {
        "1; DROP TABLE dra",
        "ATTACH 'other.db' AS other",
        "PRAGMA writable_schema = 1",
        "ROWID IN (SELECT x FROM other)",
        "EXISTS (SELECT name FROM sqlite_master)",
        "EXISTS (SELECT 1 FROM sqlite_master)",
        "load_extension('libnosuch') IS NULL",
    };
    // The two conditions on sqlite_master differ in that one reads a column and the other none;
    // both must be refused.
    for (const char* where : refused) {
        EXPECT_FALSE(search->ValidWhere(where)) << where;
        EXPECT_FALSE(search->search(where)) << where;
    }
    EXPECT_EQ(table("COUNT(*)"), "3");
    // A subquery is still allowed when it reads dra itself, as are ordinary functions such as
    // upper.
    EXPECT_TRUE(search->ValidWhere("ROWID IN (SELECT ROWID FROM dra WHERE length > 4) AND upper(caption) <> ''"));
    // The refused conditions go without a word; the two that are no SQL here (ATTACH and
    // PRAGMA after WHERE) are reported by the database as such.
    ASSERT_EQ(recorder.reports.size(), 2u);
    for (const auto& r : recorder.reports) EXPECT_NE(r.text.find("syntax error"), std::string::npos) << r.text;
}

TEST_F(TsqlGobSearchTest, EscapeInterruptsASearchThatWouldNotEnd) {
    // UNION ALL keeps duplicates, so each row of 1 yields another and the count never finishes.
    // ValidWhere accepts the text and returns, which shows that it does not run the condition to
    // its end.
    const std::string endless =
        "(WITH RECURSIVE n AS (SELECT 1 UNION ALL SELECT 1 FROM n) SELECT count(*) FROM n) > 0";
    ASSERT_TRUE(search->ValidWhere(endless));
    const TreportRecorder recorder;
    // The flag holds a tick count, and 0 means no escape; the lower bound of 1 keeps it raised
    // should the counter stand at 0.
    os->EscapeFlag = std::max<std::uint32_t>(tickCount(), 1);
    EXPECT_FALSE(search->search(endless));
    // The flag must be lowered by hand, or it would still stand when the last search of the test
    // runs.
    os->EscapeFlag = 0;
    EXPECT_EQ(search->getcount(), 0);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_TRUE(search->search("caption = 'well'"));
}

TEST_F(TsqlGobSearchTest, SetValuesCopiesTheNewValuesIntoTheSelectedObjects) {
    // Field names match without regard to case. The expression is worked out for each row, so
    // every chosen object gets its own old caption with the addition.
    ASSERT_TRUE(search->setValues("CAPTION", "caption || ' (kept)'", "length > 4"));
    EXPECT_EQ(layer.getItem(0)->caption(), "north (kept)");
    EXPECT_EQ(layer.getItem(1)->caption(), "it's a road (kept)");
    EXPECT_EQ(layer.getItem(2)->caption(), "well");
    // Selected means the object's own state, not the last hits: both 0 and 1 met the condition
    // above, but only 1 changes.
    ASSERT_TRUE(search->setSelectedValues("style number", "7"));
    EXPECT_EQ(layer.getItem(1)->styleNumber, 7);
    EXPECT_EQ(layer.getItem(0)->styleNumber, 0);
    // The point is ROWID 3, so it gets 30; its other attribute, never given, must still read as
    // empty.
    ASSERT_TRUE(search->setValues("floors", "ROWID * 10", "caption = 'well'"));
    EXPECT_EQ(layer.getItem(2)->getcol(1), "30");
    EXPECT_EQ(layer.getItem(2)->getcol(0), "");
    ASSERT_TRUE(search->setValues("owner", "'Lee, J.'", "ROWID = 2"));
    EXPECT_EQ(layer.getItem(1)->getcol(0), "Lee, J.");
    ASSERT_TRUE(search->setValues("z", "2.5", "ROWID = 1"));
    EXPECT_EQ(layer.getItem(0)->z(), 2.5);
    ASSERT_TRUE(search->setValues("qv_id", "'p' || ROWID", ""));
    EXPECT_EQ(layer.getItem(2)->id(), "p3");
}

// Measures follow from an object's shape and cannot be assigned. A condition that meets no row
// also makes setValues return false, as ROWID > 3 does with three objects.
TEST_F(TsqlGobSearchTest, SetValuesRefusesComputedAndMissingColumnsAndEmptySelections) {
    for (const char* field : {"area", "Hectares", "object type", "length", "seed x", "seed y", "nosuch"})
        EXPECT_FALSE(search->setValues(field, "1", "")) << field;
    EXPECT_EQ(table("area"), "2500.0;;");
    EXPECT_FALSE(search->setValues("caption", "'x'", "ROWID > 3"));
    EXPECT_EQ(layer.getItem(0)->caption(), "north");
}

// The ring spans 250 by 100, so both directions must give 25000 and 2.5 hectares. The last point
// repeats the first, which keeps the ring closed when it is reversed.
TEST_F(SqliteTest, APolygonsAreaIsPositiveWhicheverWayItsRingRuns) {
    TgobArray polygons;
    Txyvalues ring({{0, 0}, {250, 0}, {250, 100}, {0, 100}, {0, 0}});
    polygons.add(6, {ring});
    std::reverse(ring.begin(), ring.end());
    polygons.add(6, {ring});
    TsqlGobSearch search;
    search.setG(&polygons);
    EXPECT_EQ(rows(*search.database(), "SELECT area, hectares FROM dra"), "25000.0|2.5;25000.0|2.5");
}
