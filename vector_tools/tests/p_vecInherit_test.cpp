// Inheritance of attributes: polygons before points before lines, the snap distance at its
// edge, the first of overlapping source layers, columns merged into the first target file
// only, targets restarted when a source no longer fits, and the targets of two files saved.
#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecInherit.h"

namespace {

// The rules are tested without a page. The layers are built on the test's stack and handed over by
// pointer in TgobArrays, and the results are read from rules.tg through target().
class VecInheritTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // With this setting a typed snap of 1 equals 1 in coordinates, which the test at the edge
        // of the snap relies on.
        units->LinearUnits = 0;
    }
    // A source layer with a column "zone": a square polygon of 0..10 and a point at (5, 6).
    static void sources(TgobArray& g, const std::string& polygonZone = "field") {
        g.addColumn("zone", "", 1);
        Tgob& polygon = add(g, 6, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 3, "square");
        polygon.setcol(0, polygonZone);
        polygon.setId("P1");
        Tgob& point = add(g, 1, {{5, 6}}, 20004, "well");
        point.setcol(0, "spring");
    }
    // The target at (5, 5) is inside the polygon and exactly 1 below the point at (5, 6).
    static TgobArray& targets(TgobArray& g) {
        g.addColumn("zone", "", 1);
        add(g, 1, {{5, 5}});
        return g;
    }
    // Sources go in before targets, and the snap of 2 is typed last. Inheritance has already run
    // by the end of this: some tests read their results without calling run().
    void start(TgobArrays& srcs, TgobArrays& tgts) {
        rules.setSources(srcs);
        rules.setTargets(tgts);
        rules.typeSnap("2");
    }
    Tgob& target(int layer = 0, int index = 0) { return *rules.tg.getitem(layer)->getItem(index); }
    TvecInheritRules rules;
};

TEST_F(VecInheritTest, APolygonGivesBeforeAPointAndThePointWhenPolygonsAreOff) {
    TgobArray s, t;
    sources(s);
    targets(t);
    TgobArrays srcs, tgts;
    srcs.add(&s);
    tgts.add(&t);
    start(srcs, tgts);
    rules.run();
    EXPECT_TRUE(rules.found(0, 0));
    EXPECT_EQ(target().getdata("zone"), "field");
    EXPECT_EQ(target().caption(), "square");
    // The polygon's style 3 cannot be used as it is on a point; it becomes 20000 + 3. The well's
    // 20004 is a point style already and is taken unchanged further down.
    EXPECT_EQ(target().styleNumber, 20003) << "the place in the point band";
    EXPECT_EQ(target().id(), "P1");
    rules.usePolys = false;
    rules.run();
    EXPECT_EQ(target().getdata("zone"), "spring");
    EXPECT_EQ(target().styleNumber, 20004);
    // The well has no id, and the "P1" from the first run must not linger: each run starts the
    // targets afresh.
    EXPECT_EQ(target().id(), "");
}

TEST_F(VecInheritTest, ASourcePointExactlyAtTheSnapIsFoundAndOneBeyondIsNot) {
    struct Case {
        std::string snap;
        bool found;
    };
    // The distance is exactly 1, so a snap of 1 includes its own edge while 0.999999 falls short.
    // Text that is no number finds nothing. The case that succeeds comes first, so the later ones
    // also show that its "spring" is taken away again.
    const Case cases[] = {{"1", true}, {"0.999999", false}, {"none", false}};
    TgobArray s, t;
    sources(s);
    targets(t);
    TgobArrays srcs, tgts;
    srcs.add(&s);
    tgts.add(&t);
    start(srcs, tgts);
    // With polygons on, the square around the target would give at any snap and hide the result.
    rules.usePolys = false;
    rules.useLines = false;
    for (const Case& c : cases) {
        rules.typeSnap(c.snap);
        rules.run();
        EXPECT_EQ(rules.found(0, 0), c.found) << c.snap;
        EXPECT_EQ(target().getdata("zone"), c.found ? "spring" : "") << "a target that no longer finds loses it";
    }
}

TEST_F(VecInheritTest, TheFirstOfTwoOverlappingSourceLayersGives) {
    TgobArray first, second, t;
    sources(first, "first");
    sources(second, "second");
    targets(t);
    TgobArrays srcs, tgts;
    // The order of adding is the order of preference between layers.
    srcs.add(&first);
    srcs.add(&second);
    tgts.add(&t);
    start(srcs, tgts);
    EXPECT_EQ(target().getdata("zone"), "first");
}

TEST_F(VecInheritTest, HolesEdgesAndOverlapsGiveTheFirstPolygonHoldingTheLabelPoint) {
    TgobArray first, second, t;
    first.addColumn("zone", "", 1);
    second.addColumn("zone", "", 1);
    // The second ring is a hole from 3 to 7, so points in there are not held by this polygon.
    Tgob& holed = *first.getItem(first.add(6, TpolyXyValues{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
                                                          {{3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}}}));
    holed.setcol(0, "holed");
    add(first, 6, {{5, 5}, {5, 15}, {15, 15}, {15, 5}, {5, 5}}).setcol(0, "overlap");
    add(second, 6, {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}).setcol(0, "in the hole");
    add(second, 6, {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}, {-50, -50}}).setcol(0, "large");
    // (6, 5.5) is in the hole but also in the overlap square, which starts at 5. (3.5, 3.5) is in
    // the hole and short of that square, so the second layer's small square gives. (60, 60) lies
    // beyond the large square, which ends at 50.
    const struct {
        double x, y;
        const char* zone;
    } cases[] = {{1, 1, "holed"}, {6, 5.5, "overlap"}, {3.5, 3.5, "in the hole"}, {12, 12, "overlap"},
                 {20, 30, "large"}, {60, 60, ""},
                 // On an edge of the layer's first polygon met, outside it: the layer gives
                 // nothing, even where a later polygon of it holds the point (10, 10).
                 {0, 5, "large"}, {3, 5, "large"}, {10, 10, "large"}};
    t.addColumn("zone", "", 1);
    for (const auto& c : cases) add(t, 1, {{c.x, c.y}});
    TgobArrays srcs, tgts;
    srcs.add(&first);
    srcs.add(&second);
    tgts.add(&t);
    start(srcs, tgts);
    rules.usePoints = rules.useLines = false;
    rules.run();
    for (int i = 0; i < t.getcount(); ++i) {
        EXPECT_EQ(target(0, i).getdata("zone"), cases[i].zone) << cases[i].x << " " << cases[i].y;
        // An empty zone starts with the terminating 0, so found() must be true exactly where a
        // zone is expected.
        EXPECT_EQ(rules.found(0, i), *cases[i].zone != 0);
    }
}

TEST_F(VecInheritTest, TextsTakeOnlyFromPolygonsAndLinesFromTheFirstLineTheyCross) {
    TgobArray s, t;
    s.addColumn("road", "", 1);
    // Both source lines pass through (0, 25), and the target along y = 25 crosses them at that
    // same point. Distance cannot decide between them, so the earlier one, A1, gives.
    add(s, 2, {{-5, 20}, {5, 30}}).setcol(0, "A1");
    add(s, 2, {{-5, 30}, {5, 20}}).setcol(0, "B2");
    add(s, 1, {{50, 50}}, 20001, "p");
    t.addColumn("road", "", 1);
    add(t, 2, {{-5, 25}, {5, 25}});
    // The text sits right on the source point, at distance 0, so only its type can keep it from
    // finding the point.
    add(t, 20, {{50, 50}}, 30000, "label");
    TgobArrays srcs, tgts;
    srcs.add(&s);
    tgts.add(&t);
    start(srcs, tgts);
    EXPECT_EQ(target(0, 0).getdata("road"), "A1");
    EXPECT_FALSE(rules.found(0, 1)) << "a text finds no point";
}

TEST_F(VecInheritTest, ColumnsMergeIntoTheFirstTargetFileOnlyAndBothFilesAreSaved) {
    TgobArray s, t1, t2;
    sources(s);
    add(t1, 1, {{5, 5}});
    t2.addColumn("other", "", 1);
    add(t2, 1, {{5, 4}});
    // chooseTargets reads files, so the targets are written to drawings first.
    const std::string a = drawing("t1.dra", t1), b = drawing("t2.dra", t2);
    TgobArrays srcs;
    srcs.add(&s);
    rules.setSources(srcs);
    TStringList files;
    files.add(a);
    files.add(b);
    ASSERT_TRUE(rules.chooseTargets(files));
    EXPECT_GT(rules.snap, 0) << "a snap proposed from the extent";
    EXPECT_GE(rules.tg.getitem(0)->columns()->indexOf("zone"), 0);
    // The first file's layer gains the source's "zone" and also the second file's "other", so it
    // has the columns of both.
    EXPECT_GE(rules.tg.getitem(0)->columns()->indexOf("other"), 0);
    EXPECT_EQ(target(0).getdata("zone"), "field");
    EXPECT_EQ(target(1).getdata("zone"), "") << "the second file lacks the column";
    // Lacking the column costs the second file only the zone; the caption is still inherited.
    EXPECT_EQ(target(1).caption(), "square");
    TgobArray merged;
    // result() puts the targets of both files into the one layer, the first file's before the
    // second's, as the two items read back confirm.
    ASSERT_TRUE(TwriteDra().write(rules.result(merged), path("out.dra")));
    TgobArray back;
    ASSERT_TRUE(readDra(back, path("out.dra")));
    ASSERT_EQ(back.getcount(), 2);
    EXPECT_EQ(back.getItem(0)->getdata("zone"), "field");
    EXPECT_EQ(back.getItem(1)->caption(), "square");
}

}  // namespace
