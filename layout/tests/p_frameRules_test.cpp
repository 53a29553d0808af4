// The collar of an older project's map box from its frame lines.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Collar.h"
#include "layout/p_frameRules.h"

namespace {

class FrameRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Applies the frame lines to a collar that already holds a text and a grid step, so a test can
    // tell whether old values are cleared.
    static TcollarData framed(int frameType, const std::map<std::string, std::string>& lines) {
        TcollarData collar;
        collar.tlText = "left over";
        collar.gridstep = 250;
        applyVersion3Frame(
            frameType,
            [&](const std::string& key, const std::string& def) {
                // Stands in for the project file's reader: a key that is not there gives the
                // caller's default, so an empty map exercises the defaults.
                const auto it = lines.find(key);
                return it == lines.end() ? def : it->second;
            },
            collar);
        return collar;
    }
};

TEST_F(FrameRulesTest, FrameTypesPickTheCollar) {
    struct Case {
        int frameType;
        std::map<std::string, std::string> lines;
        int collarType;
        std::string colour;
        int opacity;
    };
    // Collar types 1 and 3 leave colour and opacity untouched, so those rows compare with a newly
    // made collar.
    const TcollarData fresh;
    // Frame types 0, 3 and 10 give collar 1 whatever the border width or lat/long line says. For
    // 11, 14 and 20 the width decides: 7 still gives 3, while 8 gives 4, or 5 with the lat/long
    // line at 1. The colour string joins border colour and tint, so 255 and 40 become "255:40";
    // without those lines it is "65535:15".
    const Case cases[] = {
        {0, {}, 1, fresh.colourstr, fresh.opacity},
        {10, {{"frame-border width", "9"}}, 1, fresh.colourstr, fresh.opacity},
        {11, {}, 3, fresh.colourstr, fresh.opacity},
        {14, {{"frame-border width", "7"}}, 3, fresh.colourstr, fresh.opacity},
        {14, {{"frame-border width", "8"}}, 4, "65535:15", 100},
        {14, {{"frame-border width", "8"}, {"frame-LL grid", "1"}}, 5, "65535:15", 100},
        {20, {{"frame-border width", "12"}, {"frame-border colour", "255"}, {"frame-tint", "40"}}, 4, "255:40", 100},
        {3, {{"frame-LL grid", "2"}}, 1, fresh.colourstr, fresh.opacity},
    };
    for (const Case& c : cases) {
        const TcollarData collar = framed(c.frameType, c.lines);
        EXPECT_EQ(collar.collarType, c.collarType) << c.frameType;
        EXPECT_EQ(collar.colourstr, c.colour) << c.frameType;
        EXPECT_EQ(collar.opacity, c.opacity) << c.frameType;
    }
}

TEST_F(FrameRulesTest, CornerTextsAndGridsComeFromTheirLines) {
    // Four different texts, so that two swapped corners would be noticed.
    const TcollarData collar = framed(14, {{"frame-top left", "North"},
                                           {"frame-top right", "Sheet 4"},
                                           {"frame-bottom left", "1:50000"},
                                           {"frame-bottom right", "2003"},
                                           {"frame-grid", "1"}});
    EXPECT_EQ(collar.tlText, "North");
    EXPECT_EQ(collar.trText, "Sheet 4");
    EXPECT_EQ(collar.blText, "1:50000");
    EXPECT_EQ(collar.brText, "2003");
    EXPECT_TRUE(collar.withgrid);
    EXPECT_FALSE(collar.withLLgrid);
    // The helper had set 250 and no line gives a step, so zero can come from the reset alone.
    EXPECT_EQ(collar.gridstep, 0) << "the collar is reset first";
    EXPECT_TRUE(framed(14, {{"frame-grid", "0"}, {"frame-LL grid", "x"}}).withgrid == false);
}

}  // namespace
