/*
 * Checks the overlay of two polygon sets, A and B, which cuts them into pieces held in ga3. For
 * each piece, indices records the polygon of A and of B it lies in, and choosing a condition
 * selects pieces from that membership by setting their state to 3. Preparing the result then gives
 * the pieces columns, values and styles to suit the condition, so a choice has to come first.
 * Areas are compared with those shapely computes, and these tests are skipped when it gives no
 * answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/testing/report_recorder.h"
#include "vecact_fixture.h"
#include "shapely_cases.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecOverlay.h"

namespace {

// The ring is taken by value, so the caller's copy keeps its order. Turning the direction round
// makes a ring usable as a hole inside an outer ring.
Txyvalues reversed(Txyvalues ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

// Holds the overlay under test and small builders for its two sets. Set A is lent by the test,
// whereas set B is handed over.
class OverlayTest : public VecActTest {
protected:
    // Set A from one layer of polygons, set B given.
    void overlay(TgobArray& a, std::unique_ptr<TgobArray> b) {
        // The polygons of A are a local variable of the test, so the list of layers must not
        // delete them when it goes out of scope at the end of this method.
        TgobArrays layers;
        layers.owned = false;
        layers.add(&a);
        over.setA(layers);
        over.setB(std::move(b));
    }
    // Adds one polygon, the first ring being its outline and further rings its holes. The bounds
    // are updated here because the object was changed directly, and the reference returned lets a
    // test go on to set column values.
    static Tgob& polygon(TgobArray& g, TpolyXyView rings, int style = 0, const std::string& caption = "") {
        Tgob& gob = *g.getItem(g.add(6, rings));
        gob.styleNumber = style;
        gob.setCaption(caption);
        gob.updateBounds();
        return gob;
    }
    // Sums the pieces in state 3 only. The absolute value is taken because the sign of an area
    // depends on the direction of the ring.
    double selectedArea() {
        double sum = 0;
        for (int i = 0; i < over.ga3->getcount(); ++i)
            if (over.ga3->getItem(i)->state == 3) sum += std::fabs(over.ga3->getItem(i)->area());
        return sum;
    }
    Toverlay over;
};

}  // namespace

TEST_F(OverlayTest, TwoSquaresGiveThePiecesOfEachConditionAsShapelyComputesThem) {
    TgobArray a;
    polygon(a, {rect(0, 0, 10, 10)});
    auto b = std::make_unique<TgobArray>();
    polygon(*b, {rect(5, 4, 15, 12)});
    overlay(a, std::move(b));
    // The squares overlap in x 5 to 10 and y 4 to 10, which leaves three pieces: the overlap of
    // 30, the rest of A with 100 - 30 = 70, and the rest of B with 80 - 30 = 50.
    ASSERT_EQ(over.ga3->getcount(), 3);
    EXPECT_EQ(over.selectedCount(), 0);  // nothing until a condition is chosen
    const std::string wa = wktOf(6, {rect(0, 0, 10, 10)}), wb = wktOf(6, {rect(5, 4, 15, 12)});
    // Condition 7 is what both sets cover, 6 what exactly one covers, 3 only A and 4 only B.
    // Condition 6 therefore selects two pieces with an area of 70 + 50 = 120.
    const struct {
        std::uint32_t id;
        int pieces;
        std::string question;  // the area of the selected pieces, asked of shapely
    } cases[] = {
        {7, 1, "intersection|" + wa + "|" + wb + "|"},
        {6, 2, "symdiff|" + wa + "|" + wb + "|"},
        {3, 1, "difference|" + wa + "|" + wb + "|"},
        {4, 1, "difference|" + wb + "|" + wa + "|"},
    };
    std::vector<std::string> questions;
    for (const auto& c : cases) questions.push_back(c.question);
    // All questions go to shapely in one run, and the answers come back in the order asked.
    const std::vector<std::string> answers = askShapely(root, questions);
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(over.choose(cases[i].id));
        EXPECT_EQ(over.selectedCount(), cases[i].pieces) << cases[i].id;
        const double expected = std::stod(answers[i]);
        EXPECT_NEAR(selectedArea(), expected, expected * 1e-6) << cases[i].id;
    }
    // Choosing 0 is valid and clears the selection, whereas 8 is beyond the known conditions and
    // is refused.
    ASSERT_TRUE(over.choose(0));
    EXPECT_EQ(over.selectedCount(), 0);
    EXPECT_FALSE(over.choose(8));
}

TEST_F(OverlayTest, APieceWhoseLabelSeedLiesOnAnEdgeIsClassifiedFromInside) {
    // A square with four B squares over its corners: the cross left of A has its box's middle
    // on a corner of a B square.
    TgobArray a;
    polygon(a, {rect(100, 100, 180, 180)});
    auto b = std::make_unique<TgobArray>();
    // The B squares span 40 to 120 and 140 to 220 on each axis, so they do not touch one another.
    // They cut corners of 400, 800, 800 and 1600 from A's 6400, leaving a cross of 2800. The
    // cross's box is still 100 to 180, and its middle (140, 140) is a corner of the last B square.
    for (const double x : {40.0, 140.0})
        for (const double y : {40.0, 140.0}) polygon(*b, {rect(x, y, x + 80, y + 80)});
    overlay(a, std::move(b));
    std::string multi = "MULTIPOLYGON (";
    // Set B is written from ga2, the overlay's own copy, as one multipolygon. The first ring of
    // each object is enough because these squares have no holes.
    for (int i = 0; i < over.ga2->getcount(); ++i) multi += (i ? ", (" : "(") + wktRing(over.ga2->getItem(i)->xy[0]) + ")";
    multi += ")";
    const std::string wa = wktOf(6, {rect(100, 100, 180, 180)});
    const std::vector<std::string> answers =
        askShapely(root, {"intersection|" + wa + "|" + multi + "|", "difference|" + wa + "|" + multi + "|"});
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    ASSERT_TRUE(over.choose(7));
    // Four corner pieces lie in both sets, and the cross is the single piece only in A. A wrong
    // classification of the cross would change both counts.
    EXPECT_EQ(over.selectedCount(), 4);
    EXPECT_NEAR(selectedArea(), std::stod(answers[0]), 1e-6 * std::stod(answers[0]));
    ASSERT_TRUE(over.choose(3));
    EXPECT_EQ(over.selectedCount(), 1);
    EXPECT_NEAR(selectedArea(), std::stod(answers[1]), 1e-6 * std::stod(answers[1]));
    for (int i = 0; i < over.ga3->getcount(); ++i) {
        const xyrec p = interiorPoint(over.ga3->getItem(i)->xy);
        EXPECT_TRUE(sharedToolbox().inPolygon(p.x, p.y, over.ga3->getItem(i)->xy)) << i;
        // Being inside is not enough: a point almost on an edge could be assigned to the
        // neighbouring polygon through rounding, so at least 1.0 of clearance is required.
        EXPECT_FALSE(sharedToolbox().DistanceLessThan(p.x, p.y, over.ga3->getItem(i)->xy, 1.0)) << i;
    }
}

TEST_F(OverlayTest, APieceInAnAHoleCoveredByBIsInNoPolygonOfA) {
    TgobArray a;
    // B fills A's hole exactly, so the two sets share an edge but no area. The result is the ring
    // of A and the filling of the hole.
    polygon(a, {rect(0, 0, 10, 10), reversed(rect(3, 3, 7, 7))});
    auto b = std::make_unique<TgobArray>();
    polygon(*b, {rect(3, 3, 7, 7)});
    overlay(a, std::move(b));
    ASSERT_EQ(over.ga3->getcount(), 2);
    int holePieces = 0;
    for (std::size_t i = 0; i < over.indices.size(); ++i) {
        const Tgob& piece = *over.ga3->getItem(static_cast<int>(i));
        // Finds the filling by its horizontal extent, with a small allowance for rounding. The
        // ring spans 0 to 10 and cannot pass.
        if (piece.x1 >= 3 - 1e-9 && piece.x2 <= 7 + 1e-9) {
            ++holePieces;
            // An index of -1 means that the piece lies in no polygon of that set. Being within A's
            // outer outline must not count here, since the hole is not part of A.
            EXPECT_EQ(over.indices[i].x, -1);
            EXPECT_EQ(over.indices[i].y, 0);
            EXPECT_EQ(membership(over.indices[i]), ToverlayMembership::onlyB);
        } else {
            EXPECT_EQ(membership(over.indices[i]), ToverlayMembership::onlyA);
        }
    }
    EXPECT_EQ(holePieces, 1);
}

TEST_F(OverlayTest, SavedPiecesTakeColumnsByConditionAndAValuesWin) {
    TgobArray a;
    a.addColumn("name", "", 1);
    // "Kind" in A and "kind" in B differ only in case and are to be treated as one column when the
    // sets are combined, under A's spelling.
    a.addColumn("Kind", "", 1);
    polygon(a, {rect(0, 0, 10, 10)}, 4, "field").setcol(0, "north");
    a.getItem(0)->setcol(1, "meadow");
    auto b = std::make_unique<TgobArray>();
    b->addColumn("kind", "", 1);
    b->addColumn("owner", "", 1);
    polygon(*b, {rect(5, 0, 15, 10)}, 9, "farm").setcol(0, "arable");
    b->getItem(0)->setcol(1, "Ann");
    overlay(a, std::move(b));
    // Finds a piece by an x inside it. The pieces span 0 to 5, 5 to 10 and 10 to 15, so 2.5, 7.5
    // and 12.5 each meet exactly one.
    const auto pieceOf = [this](double x) -> Tgob& {
        for (int i = 0; i < over.ga3->getcount(); ++i)
            if (over.ga3->getItem(i)->x1 <= x && over.ga3->getItem(i)->x2 >= x) return *over.ga3->getItem(i);
        return *over.ga3->getItem(0);
    };
    const auto columnNames = [this] {
        std::string names;
        for (int c = 0; c < over.ga3->getColumns().count(); ++c) names += over.ga3->getColumns().getName(c) + ";";
        return names;
    };
    // Condition 1 takes everything in A, including the overlap, and therefore only A's columns,
    // even for a piece that also lies in B.
    ASSERT_TRUE(over.choose(1));
    over.prepareResult();
    EXPECT_EQ(columnNames(), "name;Kind;");
    Tgob& both = pieceOf(7.5);
    EXPECT_EQ(both.getcol(0), "north");
    EXPECT_EQ(both.getcol(1), "meadow");
    EXPECT_EQ(both.styleNumber, 4);
    EXPECT_EQ(both.caption(), "field");

    // Where both sets cover a piece, A's values and style win: at 7.5 the kind is "meadow" and not
    // "arable". At 12.5 only B applies, so under condition 6 the name stays empty, the shared
    // column takes "arable" and the style is B's 9.
    const struct {
        std::uint32_t id;
        const char* columns;
        double x;
        const char* values;  // the piece's values, joined
        int style;
    } cases[] = {
        {2, "kind;owner;", 12.5, "arable,Ann", 9},
        {5, "name;Kind;owner;", 7.5, "north,meadow,Ann", 4},
        {6, "name;Kind;owner;", 12.5, ",arable,Ann", 9},
        {7, "name;Kind;owner;", 7.5, "north,meadow,Ann", 4},
        {3, "name;Kind;", 2.5, "north,meadow", 4},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(over.choose(c.id));
        over.prepareResult();
        EXPECT_EQ(columnNames(), c.columns) << c.id;
        Tgob& piece = pieceOf(c.x);
        std::string values;
        for (int v = 0; v < piece.dataList.count(); ++v) values += (v ? "," : "") + piece.getcol(v);
        EXPECT_EQ(values, c.values) << c.id;
        EXPECT_EQ(piece.styleNumber, c.style) << c.id;
    }
}

TEST_F(OverlayTest, ANewSetBLeavesEveryPieceUnselectedSoAnEarlySaveWritesNothing) {
    TgobArray a;
    polygon(a, {rect(0, 0, 10, 10)});
    auto b = std::make_unique<TgobArray>();
    polygon(*b, {rect(5, 5, 15, 15)});
    overlay(a, std::move(b));
    // Condition 5 takes whatever either set covers, so all three pieces are selected.
    ASSERT_TRUE(over.choose(5));
    EXPECT_EQ(over.selectedCount(), 3);
    TgobArray other;
    polygon(other, {rect(-5, -5, 5, 5)});
    // Replacing B cuts new pieces. The chosen condition is remembered, but it is not applied to
    // them until it is chosen again.
    over.setB(drawing("b2.dra", other));
    EXPECT_EQ(over.choice, 5u);
    EXPECT_EQ(over.selectedCount(), 0);
    over.prepareResult();
    const std::string saved = path("result.dra");
    // Only objects in state 3 are written. With none selected the file is still a valid drawing,
    // and it reads back with no objects.
    ASSERT_TRUE(TwriteDra().writeState(*over.ga3, saved, 3));
    TgobArray back;
    TreadDra().read(back, saved);
    EXPECT_EQ(back.getcount(), 0);
}

TEST_F(OverlayTest, AnUnreadableSetBLeavesThePiecesOfAAlone) {
    TgobArray a;
    polygon(a, {rect(0, 0, 10, 10)});
    polygon(a, {rect(20, 0, 30, 10)});
    TgobArrays layers;
    layers.owned = false;
    layers.add(&a);
    over.setA(layers);
    const TreportRecorder recorder;  // the reader's own message
    over.setB(file("broken.dra", "not a drawing"));
    // B contributes nothing, so A's two separate squares come through uncut, each with -1 as its
    // index in B.
    ASSERT_EQ(over.ga3->getcount(), 2);
    for (const ToverlayIndex& index : over.indices) EXPECT_EQ(index.y, -1);
}
