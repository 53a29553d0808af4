/*
 * Checks the selection of objects in one set by their position relative to another, partly against
 * fixed answers and partly against shapely's for the same shapes. A test fills set A and set B,
 * sets the range or type boxes if needed, and calls refreshSelection with the number of a
 * question. The answer is left in the objects themselves: state 3 means selected, in set A or set
 * B depending on the question, and resultTo collects those objects. The range and the boxes must
 * be set before the refresh. Where shapely can't be asked, a test that needs it is skipped from
 * that point on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>

#include "foundation/testing/report_recorder.h"
#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecSpatial.h"

namespace {


class SpatialTest : public VecActTest {
protected:
    // The list of layers must not own the caller's array, which is a local variable and would
    // otherwise be freed twice. The tests read sel.ga after such a local is gone, so set A has to
    // hold objects of its own.
    void setA(TgobArray& a) {
        TgobArrays layers;
        layers.owned = false;
        layers.add(&a);
        sel.setA(layers);
    }
    static void put(TgobArray& g, int type, const Txyvalues& xy) { add(g, type, xy); }
    // Joins the indexes of the selected objects without a separator, which is unambiguous only up
    // to ten objects: "013" means 0, 1 and 3.
    std::string selected(const TgobArray& g) const {
        std::string text;
        for (int i = 0; i < g.getcount(); ++i)
            if (g.getItem(i)->state == 3) text += std::to_string(i);
        return text;
    }
    // Set A: a line crossing the square's edge, one inside, one far off, a point inside and
    // one 3 units right of the edge; set B: the square (0, 0)-(10, 10).
    void crossingFixture() {
        // The order matters, as the tests name these objects by index: 0 crosses the edge, 1 is
        // inside, 2 far off, 3 the inner point and 4 the point at x = 13.
        TgobArray a;
        put(a, 2, {{5, 5}, {15, 5}});
        put(a, 2, {{2, 2}, {8, 3}});
        put(a, 2, {{20, 20}, {25, 25}});
        put(a, 1, {{5, 5}});
        put(a, 1, {{13, 5}});
        setA(a);
        auto b = std::make_unique<TgobArray>();
        put(*b, 6, rect(0, 0, 10, 10));
        // Hands the set over to the selection; from here on it is reached through sel.ga2.
        sel.setB(std::move(b));
    }
    TspatialSelect sel;
};

}  // namespace

TEST_F(SpatialTest, InWhollyInNotInAndRangeAgreeWithShapelysPredicates) {
    crossingFixture();
    const std::string square = wktOf(6, sel.ga2->getItem(0)->xy);
    std::vector<std::string> questions;
    for (int i = 0; i < sel.ga.getcount(); ++i) {
        const Tgob& o = *sel.ga.getItem(i);
        const std::string w = wktOf(o.obType(), o.xy);
        // Four questions for each object, always in this order, so the answer for object i and
        // predicate p is at i * 4 + p. The table of cases below uses these positions.
        for (const auto& [op, d] : {std::pair{"intersects", ""}, {"within", ""}, {"dwithin", "3"}, {"dwithin", "3.5"}})
            questions.push_back(std::string(op) + "|" + w + "|" + square + "|" + d);
    }
    const std::vector<std::string> answers = askShapely(root, questions);
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    const auto expected = [&](int predicate, bool negate) {
        std::string text;
        for (int i = 0; i < sel.ga.getcount(); ++i)
            if ((answers[static_cast<std::size_t>(i * 4 + predicate)] == "1") != negate) text += std::to_string(i);
        return text;
    };
    // Each row pairs a question number with the predicate that should agree with it. Question 3 is
    // the negation of question 1, hence "24" against "013". Object 4 is exactly 3 from the edge,
    // so it is left out at range 3 and taken at 3.5.
    const struct {
        int id;
        double range;
        int predicate;
        bool negate;
        const char* ours;
    } cases[] = {
        {1, 0, 0, false, "013"}, {7, 0, 1, false, "13"}, {3, 0, 0, true, "24"},
        {5, 3, 2, false, "013"}, {5, 3.5, 3, false, "0134"},
    };
    for (const auto& c : cases) {
        sel.range = c.range;
        sel.refreshSelection(c.id);
        EXPECT_EQ(selected(sel.ga), c.ours) << c.id << " at " << c.range;
        EXPECT_EQ(selected(sel.ga), expected(c.predicate, c.negate)) << c.id << " at " << c.range;
        // These questions select in set A, and nothing may stay selected in set B.
        EXPECT_EQ(selected(*sel.ga2), "") << c.id;
    }
    // Even the objects inside the square, at distance 0, are not selected, since 0 is not below 0.
    sel.range = 0;
    sel.refreshSelection(5);
    EXPECT_EQ(selected(sel.ga), "");  // distances must lie strictly below the range
}

TEST_F(SpatialTest, TypeBoxesFilterTheTestsButNotTheWholeOfBothSets) {
    crossingFixture();
    // With lines switched off, question 1 loses objects 0 and 1 and keeps only the point. Question
    // 0 takes both sets whole and ignores the boxes.
    sel.selectLines = false;
    sel.refreshSelection(1);
    EXPECT_EQ(selected(sel.ga), "3");
    sel.refreshSelection(0);
    EXPECT_EQ(selected(sel.ga), "01234");
    EXPECT_EQ(selected(*sel.ga2), "0");
    TgobArray result;
    sel.resultTo(result);
    // The five objects of set A and the one square of set B.
    EXPECT_EQ(result.getcount(), 6);
    // Question -1 clears the selection in both sets.
    sel.refreshSelection(-1);
    EXPECT_EQ(selected(sel.ga) + selected(*sel.ga2), "");
}

TEST_F(SpatialTest, ContainsTakesAPolygonHoldingAWholeLineNotOneALineCrosses) {
    TgobArray a;
    put(a, 6, rect(0, 0, 10, 10));
    put(a, 6, rect(20, 0, 30, 10));
    // This line passes through (2, 2), where a line of set B starts, so it touches set B. Question
    // 9 must still leave it out, because only polygons can contain something.
    put(a, 2, {{0, 0}, {50, 50}});
    setA(a);
    auto b = std::make_unique<TgobArray>();
    put(*b, 2, {{2, 2}, {8, 3}});
    put(*b, 2, {{25, 5}, {25, -5}});
    sel.setB(std::move(b));
    const std::vector<std::string> answers =
        askShapely(root, {"contains|" + wktOf(6, {rect(0, 0, 10, 10)}) + "|" + wktOf(2, sel.ga2->getItem(0)->xy) + "|",
                          "contains|" + wktOf(6, {rect(20, 0, 30, 10)}) + "|" + wktOf(2, sel.ga2->getItem(1)->xy) + "|"});
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    EXPECT_EQ(answers[0], "1");
    EXPECT_EQ(answers[1], "0");
    sel.refreshSelection(9);
    EXPECT_EQ(selected(sel.ga), "0");
    // The second line leaves its square through the lower edge. That is enough for question 2, but
    // not for question 8, which wants the whole line inside.
    sel.refreshSelection(2);  // B in A polygons: both lines meet a polygon of A
    EXPECT_EQ(selected(*sel.ga2), "01");
    EXPECT_EQ(selected(sel.ga), "");
    TgobArray result;
    sel.resultTo(result);
    EXPECT_EQ(result.getcount(), 2);
    sel.refreshSelection(8);
    EXPECT_EQ(selected(*sel.ga2), "0");
}

TEST_F(SpatialTest, RangeIsStrictlyBelowTheRangeAndCrossingLinesAreAtNoDistance) {
    TgobArray a;
    put(a, 1, {{0, 0}});
    put(a, 1, {{0, 2.999}});
    setA(a);
    auto b = std::make_unique<TgobArray>();
    put(*b, 1, {{0, 3}});
    put(*b, 1, {{100, 100}});
    sel.setB(std::move(b));
    sel.range = 3;
    // The point (0, 0) is exactly 3 away from (0, 3) and stays out; (0, 2.999) is 0.001 away and
    // is selected.
    sel.refreshSelection(5);
    EXPECT_EQ(selected(sel.ga), "1");
    sel.refreshSelection(6);
    EXPECT_EQ(selected(*sel.ga2), "0");

    TgobArray lines;
    put(lines, 2, {{0, 0}, {100, 100}});
    setA(lines);
    auto crossing = std::make_unique<TgobArray>();
    put(*crossing, 2, {{0, 100}, {100, 0}});  // crosses far from every vertex
    sel.setB(std::move(crossing));
    // The lines meet at (50, 50), about 70.7 from each of their ends. Distances taken from the
    // vertices alone would find nothing within 1.
    sel.range = 1;
    sel.refreshSelection(5);
    EXPECT_EQ(selected(sel.ga), "0");
}

TEST_F(SpatialTest, SetBFromSetAsOwnFileIsRefusedAndTheOldSetBStays) {
    TgobArray a;
    put(a, 6, rect(0, 0, 10, 10));
    const std::string fileA = drawing("a.dra", a);
    TgobArray b;
    put(b, 1, {{5, 5}});
    put(b, 1, {{50, 5}});
    const std::string fileB = drawing("b.dra", b);
    setA(a);
    ASSERT_TRUE(sel.setB(fileB, fileA));
    // The second argument names the file of set A. The count of 2 afterwards belongs to the old
    // set B, as the refused drawing has only one object.
    EXPECT_FALSE(sel.setB(fileA, fileA));
    ASSERT_TRUE(sel.ga2);
    EXPECT_EQ(sel.ga2->getcount(), 2);
    sel.refreshSelection(2);
    EXPECT_EQ(selected(*sel.ga2), "0");
}

TEST_F(SpatialTest, ASweepOfPointsAgreesWithShapelyOverManySquares) {
    std::mt19937_64 rng(20261219);
    // Keeps the upper 53 bits and scales them into 0 to 1, with 1 excluded. Unlike the standard
    // distributions, whose results may differ between libraries, this gives the same sweep
    // everywhere for the fixed seed.
    const auto real = [&rng](double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53; };
    auto b = std::make_unique<TgobArray>();
    std::string multi = "MULTIPOLYGON (";
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j) {
            // Each square stays between 5 and 90 of its own cell of 100, so neighbours are at
            // least 15 apart. They never touch, which a valid multipolygon requires.
            const double x = i * 100 + real(5, 30), y = j * 100 + real(5, 30), side = real(20, 60);
            put(*b, 6, rect(x, y, x + side, y + side));
            multi += std::string(i + j ? ", (" : "(") + wktRing(rect(x, y, x + side, y + side)) + ")";
        }
    multi += ")";
    TgobArray a;
    for (int k = 0; k < 300; ++k) put(a, 1, {{real(-20, 620), real(-20, 520)}});
    setA(a);
    sel.setB(std::move(b));
    std::vector<std::string> questions;
    for (int k = 0; k < sel.ga.getcount(); ++k) {
        const std::string point = wktOf(1, sel.ga.getItem(k)->xy);
        // Two questions a point, so the answers for point k are at k * 2 and k * 2 + 1.
        questions.push_back("intersects|" + point + "|" + multi + "|");
        questions.push_back("dwithin|" + point + "|" + multi + "|7.5");
    }
    const std::vector<std::string> answers = askShapely(root, questions);
    if (answers.empty()) GTEST_SKIP() << "no shapely";
    const auto expected = [&](std::size_t predicate) {
        std::string text;
        for (int k = 0; k < sel.ga.getcount(); ++k)
            if (answers[static_cast<std::size_t>(k) * 2 + predicate] == "1") text += std::to_string(k) + ",";
        return text;
    };
    const auto ours = [&] {
        std::string text;
        // With 300 points the indexes have up to three digits, and the commas keep 1 and 2 apart
        // from 12.
        for (int k = 0; k < sel.ga.getcount(); ++k)
            if (sel.ga.getItem(k)->state == 3) text += std::to_string(k) + ",";
        return text;
    };
    sel.refreshSelection(1);
    EXPECT_EQ(ours(), expected(0));
    // Two empty texts would agree as well, so at least one point must be selected.
    EXPECT_FALSE(ours().empty());
    sel.range = 7.5;
    sel.refreshSelection(5);
    EXPECT_EQ(ours(), expected(1));
}
