// A column-list entry: the type label in silver, right-aligned in its column left of the name.
#include <gtest/gtest.h>

#include <string>

#include "database/i_sql_man_draw.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"

namespace {

// Draws entries into a bitmap of 400 by 24 pixels and finds the texts again by their colours, so
// label, name and background each need a colour of their own.
class DrawDataItemTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        bm.setSize(400, 24);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
    }
    // The first and last column holding a pixel of the colour; -1, -1 when none.
    std::pair<int, int> extent(TColor colour) const {
        int first = -1, last = -1;
        // Columns are walked from left to right, so the first match sets the start and the latest
        // one the end. Both are inclusive: 10 and 19 stand for a width of 10.
        for (int x = 0; x < bm.width(); ++x)
            for (int y = 0; y < bm.height(); ++y)
                if (bm.pixel(x, y) == colour) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
    int count(TColor colour) const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == colour;
        return n;
    }

    plat::Bitmap bm;
};

TEST_F(DrawDataItemTest, TheTypeLabelEndsInSilverLeftOfTheNameInTheFontColour) {
    struct Case {
        int code;
        std::string label;
    };
    const plat::Font font{"DejaVu Sans", -12, 400, false, false, 0, false};
    for (const Case& c : {Case{6, "decimal number"}, Case{5, "boolean (yes/no)"}, Case{9, "date"},
                          Case{11, "date/time"}, Case{1, Tos::dataTypeStr(1)}}) {
        SCOPED_TRACE(c.label);
        // Red is used by nothing the entry draws, so a red pixel left afterwards marks a spot the
        // brush missed.
        bm.fill(kRed);
        plat::Canvas canvas(bm);
        canvas.setFont(font);
        canvas.setBrushColour(kWhite);
        canvas.setFontColour(kBlack);
        TStringList columns;
        columns.add("first", 3);
        columns.add("height", c.code);
        DrawDataItem(canvas, columns, 1, {0, 0, bm.width(), bm.height()});

        EXPECT_EQ(count(kRed), 0) << "the entry is filled with the brush";
        // The label column is as wide as the text "linear dimension", whatever label is shown, and
        // the name begins after a gap of gp(8).
        const int nameX = canvas.textWidth("linear dimension") + os->gp(8);
        const auto [labelStart, labelEnd] = extent(kSilver);
        const auto [nameStart, nameEnd] = extent(kBlack);
        // The tolerances allow for letters whose ink does not fill their measured width.
        EXPECT_NEAR(labelEnd, nameX - os->gp(4), 2);
        EXPECT_NEAR(labelEnd + 1 - labelStart, canvas.textWidth(c.label), 3);
        EXPECT_NEAR(nameStart, nameX, 2);
        EXPECT_NEAR(nameEnd + 1 - nameStart, canvas.textWidth("height"), 3);
        // The label is right-aligned, so the canvas must be back at left alignment for whoever
        // draws next.
        EXPECT_EQ(canvas.textAlign() & plat::taHorizontal, plat::taLeft);
    }
}

// Index 1 is just past a list of one. The fill must still happen, and counting every pixel as
// white shows that no text was drawn.
TEST_F(DrawDataItemTest, AnIndexOutsideTheListIsOnlyFilled) {
    bm.fill(kRed);
    plat::Canvas canvas(bm);
    canvas.setBrushColour(kWhite);
    TStringList columns;
    columns.add("only", 6);
    DrawDataItem(canvas, columns, 1, {0, 0, bm.width(), bm.height()});
    EXPECT_EQ(count(kWhite), bm.width() * bm.height());
}

}  // namespace
