// The resampling rules over the shapes the frame's pass hands them: the length read in the
// user's unit, each method part by part, right angles without a length, other types untouched.
#include <gtest/gtest.h>

#include "foundation/i_base_units.h"
#include "foundation/testing/foundation_fixture.h"
#include "vector_tools/p_vecResample.h"

namespace {

class VecResampleTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        units->LinearUnits = 0;
    }
    // A square ring of side 10 with a square hole of side 4.
    static TpolyXyValues twoRings() {
        return {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}}};
    }
};

TEST_F(VecResampleTest, EachMethodWorksPartByPartWithTheLength) {
    struct Case {
        int method;
        std::string length;
        std::size_t outer, hole;
    };
    const Case cases[] = {
        {2, "3", 17, 9},  // sides of 10 get 3 points, of 4 one
        {2, "0", 5, 5},   // no length: unchanged
        {2, "abc", 5, 5},
        {0, "5", 5, 3},   // only the hole's sides are shorter
    };
    for (const Case& c : cases) {
        TvecResampleRules rules;
        rules.method = c.method;
        rules.typeLength(c.length);
        TpolyXyValues shape = twoRings();
        rules.apply(6, shape);
        ASSERT_EQ(shape.size(), 2u);
        EXPECT_EQ(shape[0].size(), c.outer) << c.method << " " << c.length;
        EXPECT_EQ(shape[1].size(), c.hole) << c.method << " " << c.length;
        EXPECT_EQ(shape[0].front().x, shape[0].back().x);
    }
}

TEST_F(VecResampleTest, RightAnglesNeedNoLengthAndPointsAndTextsPassUnchanged) {
    TvecResampleRules rules;
    EXPECT_TRUE(rules.lengthEnabled());
    rules.method = kMakeRightAngles;
    EXPECT_FALSE(rules.lengthEnabled());
    TpolyXyValues skewed = {{{0, 0}, {0.2, 10}, {10, 10.3}, {10, 0}, {0, 0}}};
    rules.apply(6, skewed);
    ASSERT_FALSE(skewed.empty());
    EXPECT_NE(skewed[0][1].x, 0.2) << "squared without a length";
    rules.method = 2;
    rules.value = 1;
    for (const int type : {1, 20, 21}) {
        TpolyXyValues shape = {{{0, 0}, {10, 0}}};
        rules.apply(type, shape);
        EXPECT_EQ(shape[0].size(), 2u) << type;
    }
}

}  // namespace
