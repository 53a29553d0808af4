/*
 * Builds regions from serialized rectangle data, from single rectangles and by combining two, then
 * checks which pixels they hold. The helpers lay out a header and the rectangles as bytes, feed
 * them to setData and hand back the region, which the tests probe through contains, boundingBox
 * and equality. Malformed data goes through the same helper with header fields overridden. The
 * last tests select regions into a canvas clip and read the painted pixels to see what the clip
 * let through.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "platform/testing/colours.h"

namespace {

// Appends the value low byte first. The cast to unsigned makes a negative value shift as its bit
// pattern: -5 is written as FB FF FF FF.
void put32(std::vector<std::uint8_t>& data, std::int32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(std::uint32_t(value) >> (8 * i)));
}

// Region data of the rectangles, with the given header fields.
std::vector<std::uint8_t> regionData(const std::vector<plat::Rect>& rects, std::int32_t headerSize = 32,
                                     std::int32_t type = 1, std::optional<std::int32_t> count = {}) {
    std::vector<std::uint8_t> data;
    put32(data, headerSize);
    put32(data, type);
    // Only the count can be made to lie; the byte size on the next line follows the real
    // rectangles. A count of 2 over one rectangle thus promises 32 bytes where 16 follow.
    put32(data, count.value_or(std::int32_t(rects.size())));
    put32(data, std::int32_t(rects.size()) * 16);
    // These four zeros bring the header to 32 bytes, the default headerSize.
    for (int i = 0; i < 4; ++i) put32(data, 0);
    for (const plat::Rect& r : rects) {
        put32(data, r.left);
        put32(data, r.top);
        put32(data, r.right);
        put32(data, r.bottom);
    }
    return data;
}

plat::Region regionOf(const std::vector<plat::Rect>& rects) {
    plat::Region region;
    const std::vector<std::uint8_t> data = regionData(rects);
    // An ASSERT macro cannot be used in a function that returns a value, so a refusal is recorded
    // here and the caller goes on with the region as it is.
    EXPECT_TRUE(region.setData(data.data(), data.size()));
    return region;
}

}  // namespace

TEST(Region, DataOfRunsGivesTheirPixels) {
    // Two runs on row 2 and one on row 3, as a scan of rows gives them.
    const plat::Region region = regionOf({{1, 2, 4, 3}, {6, 2, 7, 3}, {0, 3, 9, 4}});
    EXPECT_TRUE(region.contains(1, 2));
    EXPECT_TRUE(region.contains(3, 2));
    // Right and bottom edges are exclusive: the run from 1 to 4 holds x 1, 2 and 3, and 4 falls in
    // the gap before 6.
    EXPECT_FALSE(region.contains(4, 2));
    EXPECT_TRUE(region.contains(6, 2));
    EXPECT_TRUE(region.contains(8, 3));
    EXPECT_FALSE(region.contains(9, 3));
    EXPECT_FALSE(region.contains(1, 4));
    EXPECT_EQ(region.boundingBox(), (plat::Rect{0, 2, 9, 4}));
}

TEST(Region, RectanglesInAnyOrderAreJoined) {
    const plat::Region region = regionOf({{5, 5, 10, 10}, {0, 0, 7, 7}, {6, 6, 8, 8}});
    EXPECT_TRUE(region.contains(0, 0));
    EXPECT_TRUE(region.contains(9, 9));
    // Only the second rectangle covers (6, 3), while (9, 3) lies inside the bounding box but in no
    // rectangle.
    EXPECT_TRUE(region.contains(6, 3));
    EXPECT_FALSE(region.contains(9, 3));
    // The same area cut into bands: rows 0 to 4 span 0 to 7, rows 5 and 6 span 0 to 10, rows 7 to
    // 9 span 5 to 10. Equality must depend on the pixels, not on how the rectangles were cut or
    // ordered.
    EXPECT_EQ(region, regionOf({{0, 0, 7, 5}, {0, 5, 10, 7}, {5, 7, 10, 10}}));
}

TEST(Region, MalformedDataIsRefusedAndLeavesItEmpty) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    } const cases[] = {
        {"short header", std::vector<std::uint8_t>(31, 0)},
        {"header size", regionData({{0, 0, 2, 2}}, 40)},
        {"type", regionData({{0, 0, 2, 2}}, 32, 2)},
        {"count beyond the data", regionData({{0, 0, 2, 2}}, 32, 1, 2)},
        {"negative count", regionData({{0, 0, 2, 2}}, 32, 1, -5)},
        {"huge count", regionData({{0, 0, 2, 2}}, 32, 1, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        // Starts with pixels in it, so that being empty afterwards proves the refused data cleared
        // it.
        plat::Region region(plat::Rect{0, 0, 5, 5});
        EXPECT_FALSE(region.setData(c.data.data(), c.data.size())) << c.what;
        EXPECT_TRUE(region.isEmpty()) << c.what;
    }
    plat::Region none;
    EXPECT_FALSE(none.setData(nullptr, 0));
}

TEST(Region, EmptyRectanglesAddNothing) {
    const plat::Region region = regionOf({{3, 3, 3, 8}, {1, 1, 2, 2}});
    // Were the rectangle without width counted, the box would stretch to {1, 1, 3, 8}.
    EXPECT_EQ(region.boundingBox(), (plat::Rect{1, 1, 2, 2}));
    EXPECT_TRUE(plat::Region().isEmpty());
    EXPECT_EQ(plat::Region().boundingBox(), plat::Rect{});
}

TEST(Region, CombinedByTheFiveModes) {
    // The two overlap from x 5 to 10, so the points at x 2, 7 and 12 below fall in a only, in both
    // and in b only. Copy gives a alone, and a mode of 0 gives an empty region.
    const plat::Region a(plat::Rect{0, 0, 10, 10}), b(plat::Rect{5, 0, 15, 10});
    // Points in a only, in both and in b only.
    struct Case {
        int mode;
        bool inA, inBoth, inB;
    } const cases[] = {
        {plat::rgnAnd, false, true, false},  {plat::rgnOr, true, true, true},   {plat::rgnXor, true, false, true},
        {plat::rgnDiff, true, false, false}, {plat::rgnCopy, true, true, false}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        const plat::Region r = plat::Region::combined(a, b, c.mode);
        EXPECT_EQ(r.contains(2, 5), c.inA) << c.mode;
        EXPECT_EQ(r.contains(7, 5), c.inBoth) << c.mode;
        EXPECT_EQ(r.contains(12, 5), c.inB) << c.mode;
    }
}

TEST(Region, CopiesAndMovesKeepThePixels) {
    plat::Region a(plat::Rect{1, 1, 3, 3});
    plat::Region copy(a);
    plat::Region moved(std::move(a));
    EXPECT_EQ(copy, moved);
    plat::Region assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.contains(2, 2));
    // One row taller, so a comparison that looked only at the corner or the width would fail here.
    EXPECT_FALSE(assigned == plat::Region(plat::Rect{1, 1, 3, 4}));
}

TEST(Region, SetAsTheClipOrTakenOutOfIt) {
    plat::Bitmap bitmap(20, 10);
    {
        plat::Canvas canvas(bitmap);
        canvas.setBrushColour(kWhite);
        canvas.fillRect({0, 0, 20, 10});
        // Copy narrows the clip to x 0 to 10 and the difference then cuts out 4 to 6, so red lands
        // on 0 to 4 and 6 to 10. The white laid down before shows everywhere else.
        canvas.selectClipRegion(plat::Region(plat::Rect{0, 0, 10, 10}), plat::rgnCopy);
        canvas.selectClipRegion(plat::Region(plat::Rect{4, 0, 6, 10}), plat::rgnDiff);
        canvas.setBrushColour(kRed);
        canvas.fillRect({0, 0, 20, 10});
    }
    EXPECT_EQ(bitmap.pixel(1, 5), kRed);
    EXPECT_EQ(bitmap.pixel(4, 5), kWhite);
    EXPECT_EQ(bitmap.pixel(8, 5), kRed);
    EXPECT_EQ(bitmap.pixel(12, 5), kWhite);
}

TEST(Region, ClipOfABitmapCanvasStartsAsTheWholeSurface) {
    plat::Bitmap bitmap(20, 10);
    plat::Canvas canvas(bitmap);
    canvas.setBrushColour(kWhite);
    canvas.fillRect({0, 0, 20, 10});
    // Xor with the whole surface leaves x 5 to 20. Had the clip started empty, it would leave 0 to
    // 5 and the two colours below would change places.
    canvas.selectClipRegion(plat::Region(plat::Rect{0, 0, 5, 10}), plat::rgnXor);
    canvas.setBrushColour(kRed);
    canvas.fillRect({0, 0, 20, 10});
    EXPECT_EQ(canvas.pixel(2, 2), kWhite);
    EXPECT_EQ(canvas.pixel(15, 2), kRed);
}
