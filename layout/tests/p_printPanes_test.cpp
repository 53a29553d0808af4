// The panes of a tiled print: the grid by the 5 mm rule, the overlap held below half the
// paper, the pixel outlines on the page image, picking panes and the order they print in.
#include "layout/p_printPanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/testing/foundation_fixture.h"

namespace {

TprintOut panesOf(double sheetW, double sheetH, double paperW, double paperH, double overlap) {
    TprintOut po;
    po.sheetwidth = sheetW;
    po.sheetheight = sheetH;
    po.paperwidth = paperW;
    po.paperheight = paperH;
    po.overlap = overlap;
    po.RefreshPanes();
    return po;
}

std::vector<double> columnsX(const TprintOut& po) {
    std::vector<double> x;
    for (int c = 0; c < po.cols; ++c) x.push_back(po.pane[c][0].x);
    return x;
}

TEST(PrintPanesTest, TheGridFollowsTheFiveMillimetreRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double sheetW, sheetH, paperW, paperH, overlap;
        int cols, rows;
        std::vector<double> x;
    } cases[] = {
        {420, 297, 210, 297, 10, 3, 1, {0, 200, 400}},  // A3 landscape on A4 portrait
        {214, 297, 210, 297, 10, 1, 1, {0}},            // 4 mm wider stays one column
        {216, 297, 210, 297, 10, 2, 1, {0, 200}},
        {210, 297, 210, 297, 10, 1, 1, {0}},            // the sheet is the paper
        {841, 1189, 210, 297, 0, 4, 4, {0, 210, 420, 630}},  // A0 on A4, 1 mm left by the rule
        {8, 8, 210, 297, 10, 1, 1, {0}},                // a sheet below the overlap still prints
        {420, 297, 210, 297, 300, 3, 1, {0, 105.01, 210.02}},  // the overlap held at 104.99
        {420, 297, 0, 297, 10, 0, 0, {}},
        {420, 297, -210, 297, 10, 0, 0, {}},
        {nan, 297, 210, 297, 10, 0, 0, {}},
        {420, 297, 210, 297, nan, 2, 1, {0, 210}},      // no overlap
        {1e12, 297, 210, 297, 10, 0, 0, {}},            // beyond the panes a side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheetW << " x " << c.sheetH << " on " << c.paperW << " overlap " << c.overlap);
        const TprintOut po = panesOf(c.sheetW, c.sheetH, c.paperW, c.paperH, c.overlap);
        EXPECT_EQ(po.cols, c.cols);
        EXPECT_EQ(po.rows, c.rows);
        EXPECT_EQ(po.panes, c.cols * c.rows);
        const std::vector<double> x = columnsX(po);
        ASSERT_EQ(x.size(), c.x.size());
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.x[i], 1e-9);
    }
}

TEST(PrintPanesTest, RowsStepDownAndPanesAreGivenUpFromTheBottom) {
    TprintOut po = panesOf(297, 420, 210, 297, 10);
    ASSERT_EQ(po.cols, 2);
    ASSERT_EQ(po.rows, 2);
    EXPECT_DOUBLE_EQ(po.pane[1][1].x, 200);
    EXPECT_DOUBLE_EQ(po.pane[1][1].y, 287);
    double x1, y1, x2, y2;
    po.getPane(1, 1, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 200);
    EXPECT_DOUBLE_EQ(x2, 410);
    EXPECT_DOUBLE_EQ(y2, 133);  // 420 - 287
    EXPECT_DOUBLE_EQ(y1, -164);
}

TEST(PrintPanesTest, OutlinesArePixelsOfThePreviewClippedToIt) {
    TprintOut po;
    po.sheetwidth = 420;
    po.sheetheight = 297;
    po.paperwidth = 210;
    po.paperheight = 297;
    po.previewBox = {10, 20, 430, 317};  // a pixel a millimetre
    po.RefreshPanes();
    ASSERT_EQ(po.panes, 3);
    EXPECT_EQ(po.pane[0][0].box, (plat::Rect{10, 20, 220, 317}));
    EXPECT_EQ(po.pane[1][0].box, (plat::Rect{210, 20, 420, 317}));
    EXPECT_EQ(po.pane[2][0].box, (plat::Rect{410, 20, 430, 317}));  // clipped on the right
    po.previewBox = {0, 0, 84, 59};  // 0.2 pixels a millimetre: 200 mm is 40 px, 210 is 42
    po.RefreshPanes();
    EXPECT_EQ(po.pane[1][0].box.left, 40);
    int x1, y1, x2, y2;
    po.getPanei(1, 0, x1, y1, x2, y2);
    EXPECT_EQ(x2, 82);
    EXPECT_EQ(y2, 59);  // 297 × 0.2 = 59.4
    po.previewBox = {0, 0, 5, 3};  // 5 / 420 a millimetre: 210 mm is 2.5 px, rounded to the even 2
    po.RefreshPanes();
    po.getPanei(0, 0, x1, y1, x2, y2);
    EXPECT_EQ(x2, 2);
}

TEST(PrintPanesTest, TheOverlapStaysBelowHalfAPaperOfAnySize) {
    for (const double side : {1e300, 1e17, 0.015}) {
        const TprintOut po = panesOf(side * 3, side * 3, side, side, side);
        EXPECT_LT(po.overlap, side / 2) << side;
        EXPECT_GE(po.overlap, 0) << side;
    }
}

TEST(PrintPanesTest, APaneOfAnySizeGivesPixelsHeldInsideTheIntegerRange) {
    TprintOut po = panesOf(1e-300, 1e-300, 1e-300, 1e-300, 0);  // a sheet almost of no size
    po.previewBox = {0, 0, 2147483647, 1};
    po.RefreshPanes();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    po.getPanei(0, 0, x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, std::numeric_limits<int>::max());
}

TEST(PrintPanesTest, ClickedPanesFlipAndOnlySelectedPrintInColumnOrder) {
    TprintOut po;
    po.sheetwidth = 297;
    po.sheetheight = 420;
    po.paperwidth = 210;
    po.paperheight = 297;
    po.copies = 3;
    po.previewBox = {0, 0, 297, 420};
    po.RefreshPanes();
    std::vector<std::pair<double, double>> printed;
    po.onPrint = [&](TObject* sender) {
        EXPECT_EQ(sender, &po);
        printed.emplace_back(po.pageLeftx, po.pageTopy);
    };
    // (5, 5) lies in pane [0][0] only; (205, 5) in [0][0] and [1][0] (the overlap).
    EXPECT_EQ(po.togglePanesAt(5, 5).size(), 1u);
    EXPECT_FALSE(po.pane[0][0].selected);
    EXPECT_EQ(po.togglePanesAt(5, 5).size(), 1u);  // twice: selected again
    EXPECT_TRUE(po.pane[0][0].selected);
    EXPECT_EQ(po.togglePanesAt(205, 5).size(), 2u);
    EXPECT_TRUE(po.togglePanesAt(297, 5).empty());  // the right edge is outside
    EXPECT_EQ(po.selectedCount(), 2);
    EXPECT_EQ(po.printPanes(false), 2);
    EXPECT_EQ(printed, (std::vector<std::pair<double, double>>{{0, 287}, {200, 287}}));
    printed.clear();
    EXPECT_EQ(po.printPanes(true), 4);
    EXPECT_EQ(printed, (std::vector<std::pair<double, double>>{{0, 0}, {0, 287}, {200, 0}, {200, 287}}));
    po.RefreshPanes();
    EXPECT_EQ(po.selectedCount(), 4);  // a rebuild selects every pane again
}

TEST(PrintPanesTest, PaperTurnsOnlyForASheetOfTheTurnedPaper) {
    EXPECT_TRUE(paperTurns(297, 210, 210, 297));
    EXPECT_TRUE(paperTurns(297.5, 209.5, 210, 297));
    EXPECT_FALSE(paperTurns(210, 297, 210, 297));
    EXPECT_FALSE(paperTurns(420, 297, 210, 297));
    EXPECT_FALSE(paperTurns(298, 210, 210, 297));
}

class OverlapTextTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(OverlapTextTest, OnlyNumbersFromZeroToAHundredAreTaken) {
    setSeparators(u',', u'.');
    struct {
        const char* text;
        bool taken;
        double mm;
    } cases[] = {
        {"12,5", true, 12.5}, {"0", true, 0}, {"100", true, 100}, {"150", false, 7},
        {"-1", false, 7},     {"abc", false, 7}, {"", false, 7},
    };
    for (const auto& c : cases) {
        double mm = 7;
        EXPECT_EQ(overlapFromText(c.text, mm), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(mm, c.mm) << c.text;
    }
}

}  // namespace
