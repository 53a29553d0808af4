// The preview's scale list and the scale each kind of style is drawn at.
#include "style_ui/p_previewScales.h"

#include <gtest/gtest.h>

#include "style/i_styledef.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

using PreviewScalesTest = StyleUiTest;

TEST_F(PreviewScalesTest, TheListRunsFromOneToAMillion) {
    const std::vector<double>& scales = previewScales();
    ASSERT_EQ(scales.size(), 25u);
    const std::vector<double> head(scales.begin(), scales.begin() + 9);
    EXPECT_EQ(head, (std::vector<double>{1, 1.25, 2.5, 5, 10, 12.5, 25, 50, 100}));
    EXPECT_EQ(scales[23], 500000);
    EXPECT_EQ(scales[24], 1000000);
    EXPECT_EQ(previewScaleRow(10000), 16);
    EXPECT_EQ(previewScaleRow(3000), -1);  // drawn at, but no row chosen
    EXPECT_EQ(previewScaleId(1.25), 125);
}

TEST_F(PreviewScalesTest, EachKindIsDrawnAtItsScale) {
    struct {
        int kind;
        bool ground;
        double textHeight;  // 0: no text data
        double expected;
        bool listShown;
    } cases[] = {
        {6, true, 0, 3000, true},     // its own preview scale
        {6, false, 0, 10000, false},  // the scale shown before
        {20, true, 3, 200, false},    // 15 mm high: 3 m at 1:200
        {20, false, 0, 2000.0 / 15, false},
    };
    for (const auto& c : cases) {
        Tstyledef sd;
        sd.obType = c.kind;
        sd.sizeOnTheGround = c.ground;
        sd.previewscale = 3000;
        if (c.textHeight > 0) {
            sd.Text = std::make_unique<TFontData>();
            sd.Text->height = c.textHeight;
        }
        EXPECT_DOUBLE_EQ(previewScaleFor(sd, 10000), c.expected) << c.kind;
        EXPECT_EQ(previewScaleListShown(&sd), c.listShown) << c.kind;
    }
    EXPECT_FALSE(previewScaleListShown(nullptr));  // cleared
}

}  // namespace
