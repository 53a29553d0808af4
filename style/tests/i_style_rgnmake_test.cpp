/*
 * Checks how rings of points become pixels, and how those pixels become regions and masks. The
 * scan filler sets bits by the alternate rule; the region maker turns the painted bits within a
 * box into runs, region data and a region, while the mask maker answers point tests from its
 * bitmap. Both makers are reused from call to call, so many tests run a second call to see that
 * old pixels, boxes or runs do not leak into it. Expected values come from slow pixel by pixel
 * counts or from small rectangles worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "style/i_style_rgnmake.h"
#include "style/i_style_scanfill.h"

namespace {

// Five points, the last repeating the first to close the ring. Filled, it leaves out its right and
// bottom edges: (2, 3, 6, 5) covers x 2 to 5 and y 3 to 4.
Tpoints rectRing(int left, int top, int right, int bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

// Reads the lowest byte first. The top byte is made unsigned before the shift, since shifting it
// by 24 as an int could run into the sign bit.
std::int32_t int32At(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::int32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t(data[at + 3]) << 24);
}

// The alternate rule at a pixel centre, counted crossing by crossing.
bool centreInside(const Tpoints& ring, int x, int y) {
    // Vertices have whole coordinates, so a row centre at y + 0.5 never passes through one and no
    // crossing is counted twice.
    const double px = x + 0.5, py = y + 0.5;
    bool inside = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The index wraps round, which closes a ring whose last point does not repeat the first.
        TPoint p = ring[i], q = ring[(i + 1) % ring.size()];
        // Horizontal edges cross no row centre, and they would make the division below one by
        // zero.
        if (p.y == q.y) continue;
        if (p.y > q.y) std::swap(p, q);
        if (py < p.y || py >= q.y) continue;
        // Each crossing at or left of the centre flips the state. A centre lying exactly on an
        // edge therefore counts that edge as passed: inside at a left edge, outside at a right
        // one.
        if (p.x + (py - p.y) * ((double(q.x) - p.x) / (double(q.y) - p.y)) <= px) inside = !inside;
    }
    return inside;
}

}  // namespace

TEST(ScanFill, SetsThePixelsWhoseCentresLieInside) {
    std::mt19937 random(7);
    // The range reaches past the 80 by 80 clip on every side, so clipping is tested along with the
    // fill.
    std::uniform_int_distribution<int> coordinate(-10, 90);
    Tpoints ring;
    for (int i = 0; i < 40; ++i) ring.push_back({coordinate(random), coordinate(random)});
    // 80 pixels take 10 bytes; the other 2 are padding that the fill must leave at zero.
    const int width = 80, height = 80, rowBytes = 12;
    std::vector<std::uint8_t> pixels(rowBytes * height, 0);
    scanFill({pixels.data(), rowBytes}, {0, 0, width, height}, ring, {});
    int differing = 0;
    // The leftmost pixel is the highest bit of its byte: x 9 is byte 1, mask 0x40.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += bool(pixels[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != centreInside(ring, x, y);
    EXPECT_EQ(differing, 0);
    // Nothing beyond the clip, including the padding bytes of the rows.
    for (int y = 0; y < height; ++y) EXPECT_EQ(pixels[y * rowBytes + 10] | pixels[y * rowBytes + 11], 0) << y;
}

// Three points without the repeated first one give no region, although the scan filler itself
// closes an open ring.
TEST(RgnMake, ATriangleNeedsItsClosingPoint) {
    TrgnMake rm;
    EXPECT_EQ(rm.PolyRgn(20, 20, {{2, 2}, {18, 2}, {10, 18}}, {}), nullptr);
    const plat::Region* region = rm.PolyRgn(20, 20, {{2, 2}, {18, 2}, {10, 18}, {2, 2}}, {});
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->contains(10, 5));
    EXPECT_FALSE(region->contains(1, 1));
    EXPECT_TRUE(rm.ptInRgn(10, 5));
}

// The ring covers rows 3 and 4, one run each, so the data is a header of 8 numbers and two
// rectangles of 4. The bounds in the header include their last pixel, while the rectangles end one
// past it.
TEST(RgnMake, RegionDataHoldsAHeaderAndOneRectanglePerRun) {
    TrgnMake rm;
    ASSERT_NE(rm.PolyRgn(0, 0, 9, 9, rectRing(2, 3, 6, 5), {}), nullptr);
    ASSERT_EQ(rm.cnt(), 2);
    const std::vector<std::uint8_t>& rd = rm.rd();
    const std::int32_t expected[] = {32, 1, 2, 32, 2, 3, 5, 4,  // header with inclusive bounds
                                     2,  3, 6, 4, 2, 4, 6, 5};  // x start, y, x end + 1, y + 1
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(int32At(rd, 4 * i), expected[i]) << i;
    // A run holds its first x, its last x and its row, both ends included.
    EXPECT_EQ(rm.yxx()[0], (TyxxRun{2, 5, 3}));
    // The maximum 9 passed in is part of the box, whose own end is therefore 10.
    EXPECT_EQ(rm.fbox(), (plat::Rect{0, 0, 10, 10}));
}

TEST(RgnMake, RunsReachingTheBoxEndAtItsEdgesAndANegativeMinxScansFromZero) {
    TrgnMake rm;
    // The ring is larger than the box on every side, so the runs must stop at the edges of the
    // box: x 0 to 9 in rows 0 to 3. The start of -5 becomes 0.
    const plat::Region* region = rm.PolyRgn(-5, 0, 9, 3, rectRing(-20, -20, 50, 50), {});
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(rm.fbox(), (plat::Rect{0, 0, 10, 4}));
    ASSERT_EQ(rm.cnt(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rm.yxx()[i], (TyxxRun{0, 9, i}));
    EXPECT_EQ(region->boundingBox(), (plat::Rect{0, 0, 10, 4}));
}

// One run per row makes 2001 runs for rows 0 to 2000, which forces the storage to grow in the
// middle of the scan.
TEST(RgnMake, ScansBeyondTheFirstCapacityKeepTheWholeRegion) {
    TrgnMake rm;
    const plat::Region* region = rm.PolyRgn(0, 0, 9, 2000, rectRing(0, 0, 4, 2001), {});
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(rm.cnt(), 2001);
    EXPECT_EQ(rm.limit(), 2500);
    // Equality with a plain rectangle shows that no row was lost or doubled when the storage grew.
    EXPECT_EQ(*region, plat::Region(plat::Rect{0, 0, 4, 2001}));
    // The capacity stays grown for the next call.
    ASSERT_NE(rm.PolyRgn(10, 10, rectRing(0, 0, 4, 4), {}), nullptr);
    EXPECT_EQ(rm.limit(), 2500);
}

// The maximal runs of white pixels that the point tests see in the last call's box.
std::vector<TyxxRun> runsOfPixels(const TrgnMake& rm) {
    // Rebuilds the runs from point tests alone, as an independent check of the scan. A pixel
    // extends the last run when it is in the same row and directly follows its end.
    std::vector<TyxxRun> runs;
    const plat::Rect& box = rm.fbox();
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (!rm.ptInRgn(x, y)) continue;
            if (!runs.empty() && runs.back().y == y && runs.back().xEnd == x - 1)
                runs.back().xEnd = x;
            else
                runs.push_back({x, x, y});
        }
    return runs;
}

// Runs of every length and offset, within a box whose edges fall inside bytes, after a
// larger scan left white pixels on both sides of it: filled, stroked and limited by
// another region. Two rings that touch make spans that meet, which form one run.
TEST(RgnMake, RunsFollowTheBitmapPixelByPixel) {
    // The first rectangle lies inside the triangle and so cuts a hole, giving two runs in rows 10
    // to 29. The other two meet at x 40, where 10 to 39 and 40 to 89 must come out as one run.
    Tpoints rings = {{3, 0}, {290, 0}, {3, 95}, {3, 0}};
    for (const Tpoints& ring : {rectRing(70, 10, 140, 30), rectRing(10, 96, 40, 99), rectRing(40, 96, 90, 99)})
        rings.insert(rings.end(), ring.begin(), ring.end());
    // Points per ring, closing point included; the sum must match the points in rings.
    const TiList counts = {4, 5, 5, 5};
    const plat::Region other(plat::Rect{0, 20, 200, 60});
    struct Case {
        const char* name;
        const plat::Region* other;
        int linewidth;
    };
    for (const Case& c : {Case{"filled", nullptr, 0}, Case{"stroked", nullptr, 3}, Case{"limited", &other, 0}}) {
        SCOPED_TRACE(c.name);
        TrgnMake rm;
        // Leaves white pixels beyond both ends of the next box. That box runs from x 5 to 266, so
        // its edges fall inside bytes 0 and 33 and the scan has to mask off the rest.
        ASSERT_NE(rm.PolyRgn(0, 0, 299, 99, rectRing(0, 0, 300, 100), {}), nullptr);
        ASSERT_NE(rm.PolyRgn(5, 0, 266, 99, rings, counts, c.other, plat::rgnAnd, c.linewidth), nullptr);
        const std::vector<TyxxRun> expected = runsOfPixels(rm);
        // Guards against a comparison that would pass on next to nothing.
        ASSERT_GT(expected.size(), std::size_t(40));
        // Entries from cnt() on are not part of the last scan, so the copy stops there.
        const std::vector<TyxxRun> runs(rm.yxx().begin(), rm.yxx().begin() + rm.cnt());
        EXPECT_EQ(runs, expected);
    }
}

// Left of (10, 10) lie the edges at x 0 and 5, an even count and so outside. For (17, 10) the edge
// at 15 makes three, which is inside again.
TEST(RgnMake, ARingInsideAnotherWithItsOwnCountIsAHole) {
    TrgnMake rm;
    Tpoints rings = rectRing(0, 0, 20, 20);
    const Tpoints inner = rectRing(5, 5, 15, 15);
    rings.insert(rings.end(), inner.begin(), inner.end());
    const plat::Region* holed = rm.PolyRgn(30, 30, rings, {5, 5});
    ASSERT_NE(holed, nullptr);
    EXPECT_TRUE(holed->contains(2, 2));
    EXPECT_FALSE(holed->contains(10, 10));
    EXPECT_TRUE(holed->contains(17, 10));
}

// With a line width the rings are drawn as lines and not filled: (15, 15) stays out. Pixel (25,
// 15) is in, although a fill would leave out the right edge.
TEST(RgnMake, LineWidthStrokesTheRings) {
    TrgnMake rm;
    const Tpoints ring = rectRing(5, 5, 25, 25);
    ASSERT_NE(rm.PolyRgn(0, 0, 39, 39, ring, {5}, nullptr, 0, 3), nullptr);
    EXPECT_TRUE(rm.ptInRgn(15, 5));
    EXPECT_TRUE(rm.ptInRgn(25, 15));
    EXPECT_FALSE(rm.ptInRgn(15, 15));
    EXPECT_FALSE(rm.ptInRgn(15, 9));
}

// The ring covers the whole box and the other region its columns 0 to 4, so (2, 2) lies in both
// and (7, 2) in the ring alone. Copy takes the other region in place of the polygon, and the
// unknown mode 9 leaves the polygon whole.
TEST(RgnMake, AnotherRegionLimitsThePaintingByTheMode) {
    const plat::Region other(plat::Rect{0, 0, 5, 10});
    struct Case {
        int mode;
        bool left, right;  // pixels (2, 2) and (7, 2)
    } const cases[] = {
        {plat::rgnAnd, true, false}, {plat::rgnOr, true, true},  {plat::rgnXor, false, true},
        {plat::rgnDiff, false, true}, {plat::rgnCopy, true, false}, {9, true, true},
    };
    TrgnMake rm;
    for (const Case& c : cases) {
        rm.PolyRgn(0, 0, 9, 9, rectRing(-1, -1, 11, 11), {}, &other, c.mode, 0);
        EXPECT_EQ(rm.ptInRgn(2, 2), c.left) << c.mode;
        EXPECT_EQ(rm.ptInRgn(7, 2), c.right) << c.mode;
    }
}

TEST(RgnMake, PointTestsAndPixelWalkFollowTheLastScan) {
    TrgnMake rm;
    // The ring paints x 0 to 2 in rows 0 and 1. The box starts at (1, 1), which leaves the pixels
    // (1, 1) and (2, 1).
    ASSERT_NE(rm.PolyRgn(1, 1, 8, 8, rectRing(0, 0, 3, 2), {}), nullptr);
    EXPECT_TRUE(rm.ptInRgn(1, 1));
    EXPECT_FALSE(rm.ptInRgn(0, 0));  // painted, but outside the box
    EXPECT_FALSE(rm.ptInRgn(9, 1));
    std::vector<TPoint> visited;
    // The walk calls back once per pixel, from left to right. The maker passes itself as the
    // sender and gives the position in its pending fields.
    rm.ProcessRgn([&](TObject* sender) {
        auto* maker = static_cast<TrgnMake*>(sender);
        visited.push_back({maker->pendingX, maker->pendingY});
    });
    EXPECT_EQ(visited, (std::vector<TPoint>{{1, 1}, {2, 1}}));
    // A call that gives none leaves nothing to test or walk.
    EXPECT_EQ(rm.PolyRgn(9, 9, rectRing(20, 20, 30, 30), {}), nullptr);
    // A failed call must also clear the earlier result, or this pixel would still test true.
    EXPECT_FALSE(rm.ptInRgn(1, 1));
    visited.clear();
    rm.ProcessRgn([&](TObject*) { visited.push_back({}); });
    EXPECT_TRUE(visited.empty());
}

// The maker reuses its region, so the pointer from PolyRgn() is good until the next call; whoever
// needs it longer takes a copy.
TEST(RgnMake, CopiesAreTheCallersOwn) {
    TrgnMake rm;
    const plat::Region copy = TrgnMake::CopyRgn(*rm.PolyRgn(10, 10, rectRing(0, 0, 4, 4), {}));
    rm.PolyRgn(10, 10, rectRing(5, 5, 9, 9), {});
    EXPECT_TRUE(copy.contains(1, 1));
    EXPECT_FALSE(copy.contains(6, 6));
}

TEST(RgnMake, ABoxBeyondTheImageLimitGivesNone) {
    TrgnMake rm;
    EXPECT_EQ(rm.PolyRgn(0, 0, 200000, 200000, rectRing(0, 0, 4, 4), {}), nullptr);
    // One past this maximum no longer fits a 32-bit int, and the box must still be refused.
    EXPECT_EQ(rm.PolyRgn(0, 0, 0x7FFFFFFF, 0x7FFFFFFF, rectRing(0, 0, 4, 4), {}), nullptr);
    EXPECT_FALSE(rm.err().empty());
    // The refusal comes before the bitmap is grown, so no memory is taken for it.
    EXPECT_EQ(rm.bm().width(), 0);
}

TEST(MaskMake, PointTestsStopAtTheBoxEdges) {
    TMaskMake mask;
    // The sizes given here are exclusive ends: the box holds 0 to 9, unlike PolyRgn(), whose
    // maximum is part of the box. Successive calls of add() collect in the same mask.
    ASSERT_TRUE(mask.startMask(10, 10));
    mask.add(rectRing(0, 0, 3, 3), {});
    mask.add(rectRing(8, 8, 30, 30), {});
    EXPECT_TRUE(mask.ptInMask(0, 0));
    EXPECT_TRUE(mask.ptInMask(2, 2));
    EXPECT_FALSE(mask.ptInMask(3, 0));
    EXPECT_TRUE(mask.ptInMask(9, 9));
    EXPECT_FALSE(mask.ptInMask(10, 9));
    EXPECT_FALSE(mask.ptInMask(9, 10));
    EXPECT_FALSE(mask.ptInMask(-1, 0));
}

// The bitmap keeps its larger size of 101, so old pixels could still lie beyond the new box. Pixel
// (50, 50) is refused by the box, and (5, 5) shows that the new box itself starts empty.
TEST(MaskMake, ASmallerMaskReusesTheBitmapAndTestsOutsideItsBoxFalse) {
    TMaskMake mask;
    ASSERT_TRUE(mask.startMask(100, 100));
    mask.add(rectRing(-1, -1, 101, 101), {});
    EXPECT_TRUE(mask.ptInMask(50, 50));
    ASSERT_TRUE(mask.startMask(10, 10));
    EXPECT_EQ(mask.bm().width(), 101);
    EXPECT_EQ(mask.bm().height(), 101);
    EXPECT_FALSE(mask.ptInMask(50, 50));
    EXPECT_FALSE(mask.ptInMask(5, 5));
}

// Tests and painting may alternate freely, so a test must not go on answering from a state taken
// before the last add().
TEST(MaskMake, PaintingAfterATestIsSeenByTheNextTest) {
    TMaskMake mask;
    ASSERT_TRUE(mask.startMask(16, 16));
    EXPECT_FALSE(mask.ptInMask(1, 1));
    mask.add(rectRing(0, 0, 4, 4), {});
    EXPECT_TRUE(mask.ptInMask(1, 1));
}

// The ring reaches past the box on all sides, so the results show the edges of the box: 2 to 9 in
// both directions.
TEST(MaskMake, APolygonMaskLeavesOutItsRightAndBottomEdges) {
    TMaskMake mask;
    ASSERT_TRUE(mask.PolyMask(2, 2, 10, 10, rectRing(0, 0, 20, 20), {}));
    EXPECT_TRUE(mask.ptInMask(2, 2));
    EXPECT_TRUE(mask.ptInMask(9, 9));
    EXPECT_FALSE(mask.ptInMask(10, 9));
    EXPECT_FALSE(mask.ptInMask(1, 5));
}

// After a refusal the earlier mask is gone as well, and add() must be harmless: pixel (1, 1),
// painted twice, tests false.
TEST(MaskMake, ARefusedBoxHoldsNothing) {
    TMaskMake mask;
    ASSERT_TRUE(mask.startMask(10, 10));
    mask.add(rectRing(0, 0, 10, 10), {});
    EXPECT_FALSE(mask.startMask(300000, 300000));
    mask.add(rectRing(0, 0, 10, 10), {});
    EXPECT_FALSE(mask.ptInMask(1, 1));
}
