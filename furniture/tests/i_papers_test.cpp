// The page-size table, the page bitmap's size within the printer's limits and the kept
// printer record.
#include "furniture/i_papers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/testing/foundation_fixture.h"

namespace {

// Stands in for the printer: currentWidth and currentHeight are what the table is told about the
// printer's paper, in millimetres, and a test may change them halfway.
class PapersTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // The callback reads the two fields when it is called, not now, so a later change of them
        // reaches the table without building it again.
        papers = std::make_unique<Tpapers>([this] { return std::pair{currentWidth, currentHeight}; });
    }
    void TearDown() override {
        papers.reset();
        FoundationTest::TearDown();
    }
    // The table keeps its sizes in metres; the tests compare in millimetres.
    double widthmm(int i) const { return papers->getPaper(i)->width * 1000; }
    double heightmm(int i) const { return papers->getPaper(i)->Height * 1000; }
    double currentWidth = 210, currentHeight = 297;
    std::unique_ptr<Tpapers> papers;
};

TEST_F(PapersTest, TableHoldsTheStandardSizesInOrder) {
    // A wrong count ends the test here, before the rows below index into a list that may be too
    // short.
    ASSERT_EQ(papers->names.count(), Tpapers::kCount);
    struct Row {
        int index;
        const char* name;
        double width, height;
    };
    // A sample of the table. In these rows each portrait size has an even index, with landscape
    // one above it. The two printer entries hold -1 and 0 until a lookup fills them in, and Custom
    // starts out as A4.
    const Row rows[] = {
        {0, "Current printer paper portrait", -1, 0},
        {1, "Current printer paper landscape", 0, -1},
        {2, "A5 portrait", 149, 210},
        {3, "A5 landscape", 210, 149},
        {4, "A4 portrait", 210, 297},
        {7, "A3 landscape", 420, 297},
        {8, "A2 portrait", 420, 595},
        {10, "A1 portrait", 595, 841},
        {13, "A0 landscape", 1189, 841},
        {14, "ANS1 A (US Letter) portrait", 215.9, 279.4},
        {17, "ANS1 B (US Tabloid) landscape", 431.8, 279.4},
        {18, "ANS1 C portrait", 431.8, 558.8},
        {21, "ANS1 D landscape", 863.6, 558.8},
        {22, "ANS1 E portrait", 863.6, 1117.6},
        {24, "Custom", 210, 297},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(papers->names[r.index], r.name);
        EXPECT_NEAR(widthmm(r.index), r.width, 1e-9);
        EXPECT_NEAR(heightmm(r.index), r.height, 1e-9);
        EXPECT_EQ(papers->getPaper(r.index)->windowsCode, 0);
        EXPECT_EQ(papers->getPaper(r.index)->marginLeft, 15);
    }
}

TEST_F(PapersTest, IndexFromSizeMatchesWithinTwoMillimetresElseCustom) {
    struct Case {
        double width, height;
        bool excludeCurrent;
        int index;
    };
    // Both sides must be within the tolerance: 211 x 296 is 1 mm off A4 each way and matches,
    // while 213 x 297 fails on its width alone. The printer holds A4 here, so entries 0 and 1 hide
    // the real A4 entries 4 and 5 unless they are excluded.
    const Case cases[] = {
        {148, 210, false, 2},  // A5, 149 x 210, within 2 mm
        {210, 297, false, 0},  // the printer's own paper first
        {297, 210, false, 1},
        {211, 296, true, 4},   // A4 without the printer's entries
        {297, 210, true, 5},
        {100, 100, false, 24},
        {213, 297, false, 24},  // 3 mm off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(papers->indexfromsize(c.width, c.height, c.excludeCurrent), c.index);
    }
    // The lookups have replaced the -1 and 0 of the printer's entries with its paper, and entry 1
    // has the sides swapped, so its height is 210.
    EXPECT_DOUBLE_EQ(widthmm(0), 210);
    EXPECT_DOUBLE_EQ(heightmm(1), 210);
    // A size that matches nothing is stored in the Custom entry, so a lookup changes the table as
    // well as reading it.
    papers->indexfromsize(100, 120);
    EXPECT_DOUBLE_EQ(widthmm(24), 100);
    EXPECT_DOUBLE_EQ(heightmm(24), 120);
    // The printer's paper as it is turned now: landscape A3.
    currentWidth = 420;
    currentHeight = 297;
    // Entry 0 takes the paper as it lies, even when it is wider than high, despite the word
    // portrait in its name. Without the printer's entries the same size is A3 landscape, 7.
    EXPECT_EQ(papers->indexfromsize(420, 297), 0);
    EXPECT_EQ(papers->indexfromsize(420, 297, true), 7);
}

TEST(PageBitmapSize, KeepsToTheResolutionAndTheByteBudget) {
    constexpr std::uint64_t kBudget = 200u * 1048576u;
    const TpageBitmapSize a4 = pageBitmapSize(210, 297, 600 / 25.4, 600, kBudget);
    // 210 mm at 600 / 25.4 dots a millimetre is 4960.6, rounded to 4961, and 297 mm is 7015.7,
    // rounded to 7016. At three bytes a pixel that is about half the budget, so the resolution
    // stays.
    EXPECT_EQ(a4.width, 4961);
    EXPECT_EQ(a4.height, 7016);
    EXPECT_EQ(a4.width * a4.height * 3, 104419128);
    EXPECT_DOUBLE_EQ(a4.dotsPermm, 600 / 25.4);
    // The printer's 1200 dpi lowered to MaxDPI.
    EXPECT_DOUBLE_EQ(pageBitmapSize(210, 297, 1200 / 25.4, 600, kBudget).dotsPermm, 600 / 25.4);
    // A0 at 600 dpi passes the budget: about 212 dpi.
    const TpageBitmapSize a0 = pageBitmapSize(841, 1189, 600 / 25.4, 600, kBudget);
    // The density that just fills the budget is the square root of 209715200 / (3 x 841 x 1189),
    // about 8.361 dots a millimetre. Both sides use it, which keeps the page's proportions.
    EXPECT_NEAR(a0.dotsPermm, 8.3611, 5e-5);
    EXPECT_EQ(a0.width, 7032);
    EXPECT_EQ(a0.height, 9941);
    const TpageBitmapSize low = pageBitmapSize(841, 1189, 150 / 25.4, 600, kBudget);
    // The resolution is only ever lowered in these cases: 150 dpi fits the budget and is not
    // raised towards 600.
    EXPECT_DOUBLE_EQ(low.dotsPermm, 150 / 25.4);
    // A budget near 4 GiB sums in 64 bits.
    const TpageBitmapSize huge = pageBitmapSize(10000, 10000, 600 / 25.4, 600, 4095u * 1048576u);
    // The sides are rounded after the density is found, so the bytes can pass the budget by a
    // hair: the A0 page above takes 209715336 against 209715200. The factor 1.001 allows for that,
    // and the conversion to double keeps the product from overflowing.
    EXPECT_LE(double(huge.width) * double(huge.height) * 3, 4095.0 * 1048576 * 1.001);
    EXPECT_GT(huge.width, 30000);
}

TEST(PrinterBitmapBudget, ClampsToOneTo4095Mebibytes) {
    struct Case {
        std::int64_t mebibytes;
        std::uint32_t bytes;
        bool clamped;
    };
    // 4095 MiB is the largest whole count whose bytes fit in 32 bits; 4096 MiB is 2 to the power
    // 32 and would wrap to 0. Zero and negative counts are raised to 1 MiB.
    const Case cases[] = {
        {200, 209715200u, false}, {4095, 4293918720u, false}, {4096, 4293918720u, true},
        {100000, 4293918720u, true}, {0, 1048576u, true},     {-3, 1048576u, true},
    };
    for (const Case& c : cases) {
        bool clamped = false;
        EXPECT_EQ(printerBitmapBudget(c.mebibytes, clamped), c.bytes) << c.mebibytes;
        EXPECT_EQ(clamped, c.clamped) << c.mebibytes;
    }
}

TEST(PrinterRecord, RoundTripsAndRefusesOtherLengthsAndVersions) {
    plat::PrinterSettings s;
    s.paperCode = 11;
    s.paperWidthMm = 148;
    s.paperHeightMm = 210;
    s.landscape = true;
    s.resolution = 1200;
    s.copies = 3;
    s.duplex = plat::PrinterSettings::shortSide;
    const std::vector<std::uint8_t> bytes = TprinterRecord::write(s);
    // Must hold before single bytes are indexed below.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 1);   // version
    EXPECT_EQ(bytes[2], 20);  // length
    EXPECT_EQ(bytes[4], 11);  // paper code
    EXPECT_EQ(TprinterRecord::read(bytes), s);

    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<std::uint8_t> version2 = bytes;
    version2[0] = 2;
    std::vector<std::uint8_t> otherLength = bytes;
    otherLength[2] = 21;
    // Each record fails in one way only. The first two still state 20 in the header but hold 19
    // and 21 bytes, and otherLength holds 20 but states 21, so stated and real length must both be
    // right. The empty one has no version byte to look at.
    for (const auto& refused : {shorter, longer, version2, otherLength, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(TprinterRecord::read(refused).has_value());
}

}  // namespace
