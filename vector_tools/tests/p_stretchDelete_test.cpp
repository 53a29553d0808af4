// The deletion of a stretch of line work between its neighbouring crossings, and its undo.
#include <gtest/gtest.h>

#include "foundation/i_base_hitlist.h"
#include "foundation/testing/report_recorder.h"
#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_stretchDelete.h"

namespace {

// Checks which part of an object is removed when a point on it is hit, what is left behind, and
// what undo brings back. Each test puts objects in the layers a and b, calls deleteAt with a
// position on one of them, and compares the remaining chains of points. Crossings count across
// layers, so lines in b can bound a stretch in a. The arrays stand before layers in the class and
// therefore outlive it.
class StretchDeleteTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        layers.add(&a);
        layers.add(&b);
    }
    static Tgob& put(TgobArray& g, int type, TpolyXyView xy) {
        Tgob& gob = *g.getItem(g.add(type, xy));
        gob.updateBounds();
        return gob;
    }
    // Deletes at the position along the ring of the object.
    void deleteAt(Tgob& g, int vertex, double u, int loop = 0) {
        // The position is a segment, by its first vertex, and a fraction u along it. The deletion
        // may remove the object itself, so callers look at the layer afterwards and no longer at
        // g.
        Thitrec hit;
        hit.vertex = vertex;
        hit.u = u;
        hit.loop = loop;
        TreportRecorder recorder;
        stretch.deleteStretch(layers, g, hit);
        EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, "delete"}}));
    }
    // Takes the first ring of each object and sorts by the x of its first point, so that results
    // do not depend on the order in the layer. Chains compared together need different starting x
    // values, as equal ones have no fixed order.
    static std::vector<Txyvalues> chains(const TgobArray& g) {
        std::vector<Txyvalues> all;
        for (int i = 0; i < g.getcount(); ++i) all.push_back(g.getItem(i)->xy[0]);
        std::sort(all.begin(), all.end(), [](const Txyvalues& p, const Txyvalues& q) { return p[0].x < q[0].x; });
        return all;
    }

    TgobArray a, b;
    TgobArrays layers;
    TstretchDelete stretch;
};

TEST_F(StretchDeleteTest, OnlyTheStretchBetweenTwoCrossingsGoesAndTheCrossingLinesGainAVertexEach) {
    Tgob& line = put(a, 2, {{{0, 50}, {100, 50}}});
    put(b, 2, {{{30, 0}, {30, 100}}});
    put(b, 2, {{{70, 0}, {70, 100}}});
    // Half of the way along is x = 50, between the crossings at 30 and 70.
    deleteAt(line, 0, 0.5);
    EXPECT_EQ(chains(a), (std::vector<Txyvalues>{{{0, 50}, {30, 50}}, {{70, 50}, {100, 50}}}));
    EXPECT_EQ(b.getItem(0)->xy[0], (Txyvalues{{30, 0}, {30, 50}, {30, 100}}));
    EXPECT_EQ(b.getItem(1)->xy[0], (Txyvalues{{70, 0}, {70, 50}, {70, 100}}));
    ASSERT_TRUE(stretch.canUndo());
    EXPECT_TRUE(stretch.undo());
    EXPECT_EQ(chains(a), (std::vector<Txyvalues>{{{0, 50}, {100, 50}}}));
    EXPECT_EQ(b.getItem(0)->xy[0].size(), 3u);  // the vertices added elsewhere stay
    // One deletion was made, so a second undo has nothing left to take back.
    EXPECT_FALSE(stretch.undo());
}

TEST_F(StretchDeleteTest, ClickedBeforeTheFirstCrossingTheLineLosesItsStartOnly) {
    Tgob& line = put(a, 2, {{{0, 50}, {50, 50}, {100, 50}}});
    put(b, 2, {{{30, 0}, {30, 100}}});
    put(b, 2, {{{70, 0}, {70, 100}}});
    deleteAt(line, 0, 0.2);  // x = 10
    // The start moves from x = 0 to the crossing at 30. The crossing at 70 does not bound the
    // clicked stretch, so no vertex appears there.
    EXPECT_EQ(chains(a), (std::vector<Txyvalues>{{{30, 50}, {50, 50}, {100, 50}}}));
}

TEST_F(StretchDeleteTest, ALineCrossingNothingGoesWhole) {
    Tgob& line = put(a, 2, {{{0, 50}, {100, 50}}});
    // Parallel to the first line and in the same layer, so it must survive untouched.
    put(a, 2, {{{0, 0}, {100, 0}}});
    deleteAt(line, 0, 0.5);
    EXPECT_EQ(chains(a), (std::vector<Txyvalues>{{{0, 0}, {100, 0}}}));
}

TEST_F(StretchDeleteTest, OfAPolygonWithAHoleOnlyTheClickedRingGoesTheOtherStaysAsALine) {
    Tgob& polygon = put(a, 6, {rect(0, 0, 100, 100), {{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}}});
    // Loop 1 is the hole. Nothing crosses it, so the stretch is the full ring.
    deleteAt(polygon, 0, 0.5, 1);
    ASSERT_EQ(a.getcount(), 1);
    EXPECT_EQ(a.getItem(0)->obType(), 2);
    EXPECT_EQ(a.getItem(0)->xy[0], rect(0, 0, 100, 100));
}

TEST_F(StretchDeleteTest, ARingCrossedTwiceKeepsBothPiecesAroundTheStretch) {
    Tgob& polygon = put(a, 6, {rect(0, 0, 100, 100)});
    put(b, 2, {{{-10, 50}, {110, 50}}});
    deleteAt(polygon, 0, 0.25);  // on the left side, between (0, 0) and the crossing at (0, 50)
    std::vector<Txyvalues> pieces = chains(a);
    ASSERT_EQ(pieces.size(), 1u);
    // The stretch runs through the ring's start: from (0, 50) down to (0, 0), along to (100, 0)
    // and up to (100, 50). What is left is the upper half, as one chain.
    EXPECT_EQ(pieces[0], (Txyvalues{{0, 50}, {0, 100}, {100, 100}, {100, 50}}));
}

}  // namespace
