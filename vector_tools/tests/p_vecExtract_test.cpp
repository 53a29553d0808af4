/*
 * Checks which objects of a layer the simple criteria and the SQL criteria let through, on small
 * layers built in memory. The simple criteria are first fed the counts and styles a draw would
 * collect, which enable the kinds and fill their style lists, and are then asked about each object
 * in turn. The SQL criteria are given a layer, run a condition over it and remember the objects
 * found, which can then be stored through a dialog frame. Results are compared by object index, so
 * the order in which a test adds its objects matters. Object states must be 0 again after a search
 * or a store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/testing/report_recorder.h"
#include "foundation/i_base_units.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecExtract.h"
#include "vector_tools/p_vecFrame.h"

namespace {

// Indices into the criteria's kinds, in the order extractKindOf numbers them.
constexpr int kPolygons = 0, kLines = 1;
constexpr int kHectares = 102, kSquareMetres = 103;

class SimpleCriteriaTest : public VecActTest {
protected:
    // The draw's counts and styles of a layer, as the preview collects them.
    void drawn(TgobArray& g, bool loading) {
        // One slot a kind. Objects without a kind, such as arrows, give a negative index and are
        // not counted, so they must be skipped before the index is used.
        std::array<int, 4> counts{};
        std::array<TiList, 4> styles;
        for (int i = 0; i < g.getcount(); ++i) {
            const int k = extractKindOf(g.getItem(i)->obType());
            if (k < 0) continue;
            ++counts[static_cast<std::size_t>(k)];
            // The numbers go in as the objects have them, with repeats and out of order; sorting,
            // merging and reducing them to the band is left to the criteria.
            styles[static_cast<std::size_t>(k)].push_back(g.getItem(i)->styleNumber);
        }
        // The lists are locals passed by address, so the pointers are good only for the length of
        // this call.
        crit.afterDraw(counts, {&styles[0], &styles[1], &styles[2], &styles[3]}, loading, true);
    }
    // The indices of the retained objects as a run of digits: "134" means objects 1, 3 and 4. This
    // reads clearly only for layers of at most ten objects.
    std::string kept(TgobArray& g, bool loading = false) {
        std::string text;
        for (int i = 0; i < g.getcount(); ++i)
            if (crit.retains(*g.getItem(i), loading)) text += std::to_string(i);
        return text;
    }
    // Flags and styles run in parallel, so the style's position in one is its position in the
    // other. The style must be given as listed, already reduced to its band. A failed assertion
    // here leaves only this helper, not the test.
    void untick(int kind, int style) {
        TkindChoice& choice = crit.kinds[static_cast<std::size_t>(kind)];
        const auto at = std::find(choice.styles.begin(), choice.styles.end(), style);
        ASSERT_NE(at, choice.styles.end());
        choice.selected[static_cast<std::size_t>(at - choice.styles.begin())] = false;
    }
    TsimpleCriteria crit;
};

}  // namespace

TEST_F(SimpleCriteriaTest, ALinesOnlySourceEnablesOnlyLinesAndItsList) {
    TgobArray g;
    add(g, 2, {{0, 0}, {10, 0}}, 10012);
    add(g, 2, {{0, 5}, {10, 5}}, 10003);
    add(g, 2, {{0, 9}, {10, 9}}, 10012);
    drawn(g, true);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(crit.kinds[static_cast<std::size_t>(k)].enabled, k == kLines) << k;
        EXPECT_EQ(crit.kinds[static_cast<std::size_t>(k)].listEnabled, k == kLines) << k;
    }
    // Three lines with two different styles give two entries, sorted and all selected at first.
    EXPECT_EQ(crit.kinds[kLines].styles, (std::vector<int>{10003, 10012}));
    EXPECT_EQ(crit.kinds[kLines].selected, (std::vector<bool>{true, true}));
    EXPECT_TRUE(crit.lengthEditEnabled());
    EXPECT_FALSE(crit.areaEditEnabled());
    EXPECT_TRUE(crit.inverseEnabled);
}

TEST_F(SimpleCriteriaTest, LimitsAreStrictAndAreasAbsolute) {
    TgobArray g;
    add(g, 2, {{0, 0}, {100, 0}});
    add(g, 2, {{0, 0}, {100.5, 0}});
    // This ring runs the other way round from the next one, so a signed area would make one of the
    // two negative and drop it below any limit.
    Txyvalues ring = {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}};  // anticlockwise, 200 m²
    add(g, 6, {ring});
    add(g, 6, {{{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}}});  // 25 m²
    add(g, 1, {{3, 3}});
    drawn(g, true);
    units->AreaUnits = kSquareMetres;
    // Each row gives a length limit, an area limit and the objects left. With "100" the line of
    // exactly 100 goes and the one of 100.5 stays. With "199.9" the polygon of 25 goes and that of
    // 200 stays; with "200" both go. Text that is no number sets no limit. The point, object 4,
    // has neither measure and stays throughout.
    const struct {
        const char* length;
        const char* area;
        const char* kept;
    } cases[] = {
        {"100", "0", "1234"}, {"0", "199.9", "0124"}, {"not a number", "x", "01234"}, {"99.99", "200", "014"},
    };
    for (const auto& c : cases) {
        crit.setLengthText(c.length);
        crit.setAreaText(c.area);
        EXPECT_EQ(kept(g), c.kept) << c.length << " " << c.area;
    }
    units->AreaUnits = kHectares;
    crit.setAreaText("0.02");
    // 0.02 hectares are 200 square metres: the limit is held in square metres whatever unit it was
    // typed in.
    EXPECT_EQ(crit.areaLimit, 200);  // typed in the current area unit
}

TEST_F(SimpleCriteriaTest, AnUntickedStyleDropsItsObjectsAndTheInverseKeepsExactlyThem) {
    TgobArray g;
    add(g, 2, {{0, 0}, {10, 0}}, 10012);
    add(g, 2, {{0, 5}, {10, 5}}, 10003);
    add(g, 2, {{0, 9}, {10, 9}}, 50012);  // a number outside the line band, reduced into it
    add(g, 6, {{{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}}}, 7);
    add(g, 21, {{1, 1}, {2, 2}});  // an arrow: no kind of its own
    drawn(g, true);
    // 50012 is listed as 10012, so unticking that one entry drops objects 0 and 2 together.
    EXPECT_EQ(crit.kinds[kLines].styles, (std::vector<int>{10003, 10012}));
    untick(kLines, 10012);
    EXPECT_EQ(kept(g, true), "01234");  // the first draw after a load shows every object
    EXPECT_EQ(kept(g), "134");
    crit.inverse = true;
    // The complement of "134". The arrow, object 4, belongs to no list, so it is kept normally and
    // left out of the inverse.
    EXPECT_EQ(kept(g), "02");
    crit.inverse = false;
    crit.kinds[kPolygons].ticked = false;
    // The page's call after a box has changed; it brings the enabled states into line with the
    // ticks. The unticked line style stays unticked, so polygon 3 goes and "14" is left.
    crit.boxesChanged(true);
    EXPECT_FALSE(crit.kinds[kPolygons].listEnabled);
    EXPECT_FALSE(crit.areaEditEnabled());
    EXPECT_EQ(kept(g), "14");
}

namespace {

class SqlCriteriaTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        layer.addColumn("owner", "", 1);
        // The squares measure 40000, 2500 and 22500, so "area > 10000" finds objects 0 and 2. Only
        // the first has an owner.
        add(layer, 6, {{{0, 0}, {0, 200}, {200, 200}, {200, 0}, {0, 0}}}, 0, "big").setcol(0, "Ann");
        add(layer, 6, {{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {0, 0}}}, 0, "small");
        add(layer, 6, {{{0, 0}, {0, 150}, {150, 150}, {150, 0}, {0, 0}}}, 0, "mid");
        add(layer, 2, {{0, 0}, {500, 0}}, 10001, "road");
        search = std::make_unique<TsqlCriteria>();
        search->setLayer(&layer);
    }
    void TearDown() override {
        search.reset();  // its database goes while the services object lives
        VecActTest::TearDown();
    }
    TgobArray layer;
    std::unique_ptr<TsqlCriteria> search;
};

}  // namespace

TEST_F(SqlCriteriaTest, SelectedIsOfferedForTheLiveLayerOnlyAndTellsItsSelection) {
    const TStringList file = TsqlCriteria::attributeNames(&layer, false);
    const TStringList live = TsqlCriteria::attributeNames(&layer, true);
    EXPECT_LT(file.indexOf("selected"), 0);
    EXPECT_GE(live.indexOf("selected"), 0);
    // The built-in names come first and the layer's own columns last. The live layer adds just one
    // name, "selected".
    EXPECT_EQ(file[0], "caption");
    EXPECT_EQ(file[file.count() - 1], "owner");
    EXPECT_EQ(live.count(), file.count() + 1);
    EXPECT_EQ(TsqlCriteria::attributeNames(nullptr, true).count(), 0);

    TgobArray liveLayer;
    liveLayer.copy(layer);
    liveLayer.getItem(2)->state = 3;
    TgobArray copied;
    copied.copy(liveLayer);  // as the frame loads the live layer: no states
    // The condition runs on the copy, while "selected" is answered from the second layer, object
    // by object at the same index. Object 2 has state 3 only there, and is the one found.
    search->setLayer(&copied, &liveLayer);
    EXPECT_EQ(search->apply("selected = 'yes'"), 1);
    EXPECT_TRUE(search->found(2));
    for (int i = 0; i < copied.getcount(); ++i) EXPECT_EQ(copied.getItem(i)->state, 0);
}

TEST_F(SqlCriteriaTest, OnlyAValidReadingConditionRuns) {
    const TreportRecorder recorder;
    // A condition has to be a single expression over the known names. In SQL double quotes enclose
    // a name and not a text, so "big" fails as an unknown column, and anything with a second
    // statement is refused even when its first part is valid.
    const struct {
        const char* condition;
        bool valid;
    } cases[] = {
        {"area > 10000", true},
        {"caption = 'big' OR owner = 'Ann'", true},
        {"caption = \"big\"", false},
        {"1; DROP TABLE dra", false},
        {"ATTACH 'x.db' AS x", false},
        {"0; ATTACH 'x.db' AS x", false},
        {"PRAGMA table_info(dra)", false},
        {"1 = 1; PRAGMA writable_schema = 1", false},
        {"nosuch > 2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search->valid(c.condition), c.valid) << c.condition;
        if (!c.valid) {
            // apply makes the same check itself: a refused condition finds nothing and, as the
            // recorder shows at the end, reports nothing.
            EXPECT_EQ(search->apply(c.condition), 0) << c.condition;
        }
    }
    // An empty condition is no restriction, so all four objects are found.
    EXPECT_EQ(search->apply(""), 4);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SqlCriteriaTest, TheCountFoundIsShownAndOnlyTheFoundObjectsAreStored) {
    EXPECT_EQ(search->apply("area > 10000"), 2);
    EXPECT_EQ(search->foundText(), "2 objects found");
    EXPECT_EQ(search->apply("caption = 'mid'"), 1);
    EXPECT_EQ(search->foundText(), "1 object found");
    EXPECT_TRUE(search->found(2));

    TvecFrame frame;
    const std::string saved = path("found.dra");
    // AND binds tighter than OR: big meets the first half and the road the second, while mid has
    // no owner. Backquotes enclose the attribute name because it holds a space.
    EXPECT_EQ(search->apply("area > 10000 AND owner = 'Ann' OR `object type` = 'line'"), 2);
    ASSERT_TRUE(search->storeFound(frame, saved));
    TgobArray back;
    ASSERT_TRUE(TreadDra().read(back, saved));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->caption(), "big");
    EXPECT_EQ(back.getItem(1)->caption(), "road");
    for (int i = 0; i < layer.getcount(); ++i) EXPECT_EQ(layer.getItem(i)->state, 0);

    EXPECT_EQ(search->apply("area < 0"), 0);
    EXPECT_EQ(search->foundText(), "0 objects found");
    // With nothing found the store is refused before the target is touched: no empty file is made,
    // and the live layer below keeps its one point.
    EXPECT_FALSE(search->storeFound(frame, path("nothing.dra")));
    EXPECT_FALSE(std::filesystem::exists(path("nothing.dra")));
    site.live.clear();
    add(site.live, 1, {{1, 1}});
    EXPECT_FALSE(search->storeFound(frame, "live"));
    EXPECT_EQ(site.live.getcount(), 1);
}
