// Regions of polygons: rings filled by the odd-even rule, holes left out.
#include "platform/region_polygon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/colours.h"

namespace {

TEST(RegionPolygon, RingsFillOddEvenSoThatHolesStayOut) {
    const std::vector<plat::Point> points = {{0, 0}, {100, 0}, {100, 100}, {0, 100},  // outer ring
                                             {25, 25}, {75, 25}, {75, 75}, {25, 75}};  // hole
    // The single count takes only the first four points, so the inner square is ignored and the
    // middle is filled.
    const plat::Region square = plat::polygonRegion(points, {4});
    EXPECT_TRUE(square.contains(50, 50));
    EXPECT_FALSE(square.contains(150, 50));
    // Both rings run in the same direction. A rule that adds up windings would keep the middle
    // filled; odd-even counting leaves it out, because it lies inside two rings.
    const plat::Region framed = plat::polygonRegion(points, {4, 4});
    EXPECT_TRUE(framed.contains(10, 50));
    EXPECT_FALSE(framed.contains(50, 50)) << "inside the hole";
    EXPECT_EQ(framed.boundingBox().left, 0);
}

TEST(RegionPolygon, ShortRingsAndCountsPastThePointsAddNothing) {
    const std::vector<plat::Point> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Two rings of two points each enclose no area, so the region stays empty.
    EXPECT_TRUE(plat::polygonRegion(points, {2, 2}).isEmpty());
    // The count asks for five points where four exist. This function drops such a ring whole,
    // whereas insideAlone further down cuts the count to the points that remain.
    EXPECT_TRUE(plat::polygonRegion(points, {5}).isEmpty());
    EXPECT_TRUE(plat::polygonRegion({}, {}).isEmpty());
}

}  // namespace

namespace {

using Points = std::vector<plat::Point>;

// Bitmaps and pixel lists share this size: pixel (x, y) is found at y * kWidth + x, so (3, 2) is
// entry 131.
constexpr int kWidth = 64, kHeight = 48;
constexpr int kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();

// The pixels of the bitmap that a clip to the path of a polyPolygon of the rings keeps.
std::vector<bool> clippedPixels(const Points& points, const std::vector<int>& counts) {
    plat::Bitmap bitmap(kWidth, kHeight);
    bitmap.setPixelFormat(plat::PixelFormat::pf32bit);
    bitmap.fill(kWhite);
    {
        // The canvas lives in its own block and is gone before the pixels are read, so its drawing
        // is finished by then.
        plat::Canvas canvas(bitmap);
        canvas.beginPath();
        canvas.polyPolygon(points, counts);
        canvas.endPath();
        // If no clip can be made nothing is painted. The bitmap stays white and the result is a
        // list of false, the same as for an empty region.
        if (canvas.clipToPath()) {
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setBrushColour(kBlack);
            canvas.fillRect({0, 0, kWidth, kHeight});
        }
    }
    std::vector<bool> in(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) in[std::size_t(y) * kWidth + std::size_t(x)] = bitmap.pixel(x, y) == kBlack;
    return in;
}

// The spans within the box compared with the clip's pixels there; a message for the first
// pixel that differs, or for spans out of order, empty when they agree.
std::string spansAgainstClip(plat::PathRegionSpans& spans, const Points& points, const std::vector<int>& counts,
                             const plat::Rect& box) {
    if (!spans.make(points, counts, box)) return "refused";
    std::vector<bool> ours(std::size_t(kWidth) * kHeight);
    // Starting on the row above the box lets the first span pass the order check without a special
    // case.
    plat::RowSpan last{box.top - 1, 0, 0};
    for (const plat::RowSpan& s : spans.spans()) {
        // Both ends of a span are inclusive. On one row 2 to 5 may be followed by 6 to 9, but not
        // by 5 to 9, which would cover a pixel twice.
        if (s.y < last.y || (s.y == last.y && s.first <= last.last)) return "spans out of order";
        // This also guards the writes below: a span outside the box could index past the list. The
        // box itself must therefore lie within the bitmap.
        if (s.y < box.top || s.y >= box.bottom || s.first < box.left || s.last >= box.right || s.first > s.last)
            return "a span outside the box";
        for (int x = s.first; x <= s.last; ++x) ours[std::size_t(s.y) * kWidth + std::size_t(x)] = true;
        last = s;
    }
    const std::vector<bool> theirs = clippedPixels(points, counts);
    // The clip was made without the box, so only pixels inside the box can be compared.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
            if (ours[i] != theirs[i])
                return "pixel " + std::to_string(x) + ", " + std::to_string(y) + (theirs[i] ? " left out" : " added");
        }
    // Empty text means agreement, and the callers compare against it so that a failure prints the
    // message itself.
    return {};
}

TEST(PathRegionSpans, KeepThePixelsOfTheClipToThePath) {
    // Both sizes lie within what make accepts: kFar is the last allowed coordinate, and a ring
    // from -kTall to kTall is a little less than half of kRows high. The refusal test further down
    // steps just over both.
    constexpr int kFar = plat::PathRegionSpans::kRange, kTall = plat::PathRegionSpans::kRows / 4 - 20;
    struct Case {
        const char* name;
        Points points;
        std::vector<int> counts;
    };
    // Each count takes the next points in turn, and a ring closes itself whether or not its first
    // point is repeated. The last two cases have odd counts: 7 where two points remain, and 1, 0
    // and -2 around a real ring of four.
    const Case cases[] = {
        {"kite", {{21, 3}, {37, 17}, {24, 36}, {4, 22}, {21, 3}}, {5}},
        {"unclosed triangle, slants both ways", {{2, 1}, {60, 9}, {13, 45}}, {3}},
        {"rectangle", {{5, 5}, {20, 5}, {20, 30}, {5, 30}}, {4}},
        {"hole", {{1, 1}, {50, 1}, {50, 40}, {1, 40}, {10, 10}, {30, 12}, {25, 33}}, {4, 3}},
        {"crossing rings", {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {20, 10}, {60, 10}, {60, 45}, {20, 45}}, {4, 4}},
        {"self-crossing star", {{32, 2}, {44, 44}, {6, 16}, {58, 16}, {20, 44}}, {5}},
        {"bow tie", {{3, 3}, {40, 30}, {40, 3}, {3, 30}}, {4}},
        {"across every edge", {{-30, -20}, {90, 5}, {70, 70}, {-10, 60}}, {4}},
        {"far beyond", {{-kFar, 20}, {kFar, 2}, {30, 40}, {-5, 44}}, {4}},
        {"far above and below", {{-9, -kTall}, {70, 30}, {9, kTall}, {-5, 40}}, {4}},
        {"tiny", {{10, 10}, {12, 10}, {11, 12}}, {3}},
        {"a pixel wide", {{30, 2}, {31, 2}, {31, 40}, {30, 40}}, {4}},
        {"sliver", {{0, 0}, {63, 1}, {0, 2}}, {3}},
        {"two points", {{5, 5}, {30, 30}}, {2}},
        {"on a line", {{5, 5}, {15, 15}, {25, 25}, {10, 10}}, {4}},
        {"counts past the points", {{4, 4}, {40, 8}, {20, 40}, {50, 30}, {60, 2}}, {3, 7}},
        {"short and empty rings", {{8, 8}, {9, 9}, {40, 4}, {44, 40}, {2, 30}}, {1, 0, 4, -2}},
    };
    plat::PathRegionSpans spans;  // one for all: its lists are reused
    // The second box cuts through many of the shapes, so edges must also be right where they enter
    // it from above or from the side.
    const plat::Rect boxes[] = {{0, 0, kWidth, kHeight}, {7, 5, 41, 31}};
    for (const Case& c : cases)
        for (const plat::Rect& box : boxes)
            EXPECT_EQ(spansAgainstClip(spans, c.points, c.counts, box), "") << c.name << ", box " << box.left;
}

TEST(PathRegionSpans, KeepThePixelsOfTheClipForRandomRings) {
    // Points about the bitmap, and far round it: long edges that enter it rows below their top.
    struct Range {
        // The bounds of the coordinates, both inclusive, and how many polygons to draw from them.
        int low, high, polygons;
    };
    const Range ranges[] = {{-12, 75, 300}, {-1500, 1500, 100}};
    // The fixed seed gives a build the same polygons on every run, so a failing number can be
    // found again.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> size(3, 9), rings(1, 3);
    plat::PathRegionSpans spans;
    for (const auto& [low, high, polygons] : ranges) {
        std::uniform_int_distribution<int> coordinate(low, high);
        for (int n = 0; n < polygons; ++n) {
            Points points;
            std::vector<int> counts;
            for (int r = rings(random); r > 0; --r) {
                counts.push_back(size(random));
                // Braces evaluate from left to right, so x is drawn before y. In an ordinary call
                // the order would be open and the polygons could differ between compilers.
                for (int i = 0; i < counts.back(); ++i) points.push_back({coordinate(random), coordinate(random)});
            }
            // The assertion ends the test at the first difference, and the message names the
            // polygon and its range.
            ASSERT_EQ(spansAgainstClip(spans, points, counts, {0, 0, kWidth, kHeight}), "")
                << "polygon " << n << " in " << low << " .. " << high;
        }
    }
}

TEST(PathRegionSpans, RingsBeyondTheirReachAreRefused) {
    constexpr int kBeyond = plat::PathRegionSpans::kRange + 1, kTall = plat::PathRegionSpans::kRows / 4 + 1;
    plat::PathRegionSpans spans;
    // The three rings go too far in x, too far up in y, and, for the last, over too many rows from
    // top to bottom.
    for (const Points& points : {Points{{0, 0}, {kBeyond, 5}, {9, 9}}, Points{{0, 0}, {5, 5}, {9, -kBeyond}},
                                 Points{{0, -kTall}, {30, 5}, {9, kTall}}}) {
        EXPECT_FALSE(spans.make(points, {3}, {0, 0, kWidth, kHeight}));
        // A refusal must leave the list empty, so that a caller who reads it gets nothing instead
        // of a partial shape.
        EXPECT_TRUE(spans.spans().empty());
    }
    // Points left out by the counts do not count.
    EXPECT_TRUE(spans.make({{0, 0}, {20, 5}, {9, 9}, {kBeyond, 0}}, {3}, {0, 0, kWidth, kHeight}));
    EXPECT_FALSE(spans.spans().empty());
}

// Whether pixel (x, y) lies inside an odd number of the rings by the spans' rule, worked out
// for the pixel alone: an edge over rows top.y .. bottom.y - 1 crosses row y at
// top.x + ceil((y - top.y) * dx / dy), and a pixel at or right of a crossing is past it.
bool insideAlone(const Points& points, const std::vector<int>& counts, int x, int y) {
    bool in = false;
    std::size_t used = 0;
    for (int c : counts) {
        // A negative count becomes 0 and a large one is cut to the points left: with five points
        // and counts 3 and 7 the second ring gets two.
        const std::size_t n = std::min<std::size_t>(std::max(c, 0), points.size() - used);
        const plat::Point* ring = points.data() + used;
        used += n;
        for (std::size_t i = 0; n >= 2 && i < n; ++i) {
            // The last point is joined back to the first, which closes the ring.
            plat::Point top = ring[i], bottom = ring[i + 1 == n ? 0 : i + 1];
            // Putting the upper end first makes the height positive, so the comparison below can
            // multiply by it without turning round.
            if (top.y > bottom.y) std::swap(top, bottom);
            // The bottom row is excluded, so a corner shared by two edges isn't counted twice, and
            // level edges drop out because their top and bottom are equal.
            if (y < top.y || y >= bottom.y) continue;
            // Multiplying by the height avoids the division and its rounding. For an edge from (5,
            // 2) to (12, 5), row 3 crosses at 5 + ceil(7 / 3) = 8: at x = 8 it compares 7 <= 9 and
            // is past, at x = 7 it compares 7 <= 6 and is not. Differences of int coordinates need
            // up to 33 bits with their sign, so a product may not fit in 64.
            const __int128 along = __int128(std::int64_t(y) - top.y) * (std::int64_t(bottom.x) - top.x);
            in ^= along <= __int128(std::int64_t(x) - top.x) * (std::int64_t(bottom.y) - top.y);
        }
    }
    return in;
}

struct ReachCase {
    const char* name;
    Points points;
    std::vector<int> counts;
};

// Rings past the reach of the toolkit's region, which loses their rows, or whose arithmetic
// overflows, or which takes a row at a time of the whole range of int.
const ReachCase kBeyondReach[] = {
    {"tall", {{20, -300000}, {60, 20}, {30, 300000}, {5, 30}}, {4}},
    {"corners at int's end", {{0, 0}, {kIntMax, 5}, {5, kIntMax}}, {3}},
    {"rows of the whole range", {{-5, kIntMin}, {40, 20}, {-5, kIntMax}}, {3}},
    {"round the range, holed", {{kIntMin, kIntMin}, {kIntMax, kIntMin}, {kIntMax, kIntMax}, {kIntMin, kIntMax},
                                {10, 10}, {30, 12}, {25, 33}}, {4, 3}},
    {"far slant", {{kIntMin, -1000}, {kIntMax, 47}, {30, 40}}, {3}},
    {"beyond in x", {{-plat::PathRegionSpans::kRange - 1, 20}, {plat::PathRegionSpans::kRange + 1, 2}, {30, 40},
                     {-5, 44}}, {4}},
};

// The spans of rings of any reach are the pixels inside them; within reach, the spans made.
TEST(PathRegionSpans, RingsOfAnyReachKeepThePixelsInsideThem) {
    // These two are within reach, so that make accepts them as well and its spans can be compared
    // one by one with those of makeAnyReach.
    const ReachCase withinReach[] = {
        {"hole", {{1, 1}, {50, 1}, {50, 40}, {1, 40}, {10, 10}, {30, 12}, {25, 33}}, {4, 3}},
        {"self-crossing star", {{32, 2}, {44, 44}, {6, 16}, {58, 16}, {20, 44}}, {5}},
    };
    // The box leaves a margin on all four sides, so pixels wrongly set outside it are noticed too.
    const plat::Rect box{3, 2, kWidth - 5, kHeight - 1};
    plat::PathRegionSpans spans, made;
    std::vector<const ReachCase*> all;
    for (const ReachCase& c : kBeyondReach) all.push_back(&c);
    for (const ReachCase& c : withinReach) all.push_back(&c);
    for (const ReachCase* c : all) {
        spans.makeAnyReach(c->points, c->counts, box);
        std::vector<bool> ours(std::size_t(kWidth) * kHeight);
        for (const plat::RowSpan& s : spans.spans())
            for (int x = s.first; x <= s.last; ++x) ours[std::size_t(s.y) * kWidth + std::size_t(x)] = true;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                // A pixel outside the box must be unset even when it lies inside the rings. Each
                // mismatch adds one, so a failure shows how many pixels are wrong.
                wrong += ours[std::size_t(y) * kWidth + std::size_t(x)] != (inBox && insideAlone(c->points, c->counts, x, y));
            }
        EXPECT_EQ(wrong, 0) << c->name;
        // Each of these cases covers some of the box, so an empty list would be an error.
        EXPECT_FALSE(spans.spans().empty()) << c->name;
        // make refuses the rings beyond its reach, and for those only the check pixel by pixel
        // above applies.
        if (made.make(c->points, c->counts, box)) {
            // Equal sizes are asserted first, because the loop indexes both lists with one
            // counter.
            ASSERT_EQ(made.spans().size(), spans.spans().size()) << c->name;
            for (std::size_t i = 0; i < made.spans().size(); ++i)
                EXPECT_TRUE(made.spans()[i].y == spans.spans()[i].y && made.spans()[i].first == spans.spans()[i].first &&
                            made.spans()[i].last == spans.spans()[i].last)
                    << c->name << ", span " << i;
        }
    }
}

// The clip to the path of rings past the toolkit's reach keeps the pixels inside them.
TEST(PathRegionSpans, TheClipToThePathOfRingsBeyondReachKeepsThePixelsInsideThem) {
    for (const ReachCase& c : kBeyondReach) {
        // This goes through the canvas and its path instead of calling the spans directly, so it
        // checks the result that drawing code sees.
        const std::vector<bool> clipped = clippedPixels(c.points, c.counts);
        int wrong = 0, in = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = insideAlone(c.points, c.counts, x, y);
                in += inside;
                wrong += clipped[std::size_t(y) * kWidth + std::size_t(x)] != inside;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        // A failed clip gives a list of false. Requiring some pixels inside keeps that from
        // matching a case where nothing was expected.
        EXPECT_GT(in, 0) << c.name;
    }
}

}  // namespace
