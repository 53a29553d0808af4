/*
 * Checks the rules behind the layer column without drawing anything: the words for the layer and
 * object counts, the place of the live-layer segment, and what a click leads to. Only the text
 * cases run on the fixture that calls startOs; the others are plain calculations.
 */
#include "app/m_layerColumnRules.h"

#include <gtest/gtest.h>

#include "foundation/testing/foundation_fixture.h"

namespace {

class LayerColumnRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(LayerColumnRulesTest, Texts) {
    struct {
        int layers, objects;
        const char* layerText;
        const char* liveText;
        bool empty;
    } cases[] = {
        {0, 0, "No layers loaded", "Live layer empty", true},
        {1, 1, "One layer loaded", "One object in the live layer", false},
        {3, 250, "3 layers loaded", "250 objects in the live layer", false},
        {2, 0, "2 layers loaded", "Live layer empty", true},
    };
    for (const auto& c : cases) {
        const TlayerColumnTexts t = layerColumnTexts(c.layers, c.objects);
        EXPECT_EQ(t.layers, c.layerText);
        EXPECT_EQ(t.live, c.liveText);
        EXPECT_EQ(t.liveEmpty, c.empty);
    }
}

TEST(LayerColumnSegmentTest, TheLiveSegment) {
    // 600 long, 20 thick; count text from 38, 100 wide; 20 apart; live text 150 wide; k 4.
    const TliveSegment s = liveSegment(600, 20, 38, 100, 20, 150, 4);
    // Positions run along the upward text: 38 + 100 + 20 = 158, then 150 plus 4 on either side
    // ends at 316.
    EXPECT_EQ(s.x1, 158);
    EXPECT_EQ(s.x2, 316);
    EXPECT_EQ(s.textStart, 162);
    // In column pixels y runs down, so the top is 600 - 316 = 284 and the bottom 600 - 158 + 4 =
    // 446.
    EXPECT_EQ(s.box, (plat::Rect{0, 284, 20, 446}));
}

TEST(LayerColumnSegmentTest, Clicks) {
    EXPECT_EQ(columnClick(false, true).page, 1);
    EXPECT_EQ(columnClick(false, false).page, 2);
    EXPECT_FALSE(columnClick(false, false).hide);
    EXPECT_TRUE(columnClick(true, true).hide);
    EXPECT_EQ(columnClick(true, false).page, 0);
}

}  // namespace
