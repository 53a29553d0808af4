// Polygons tinted straight in the pixels against the fill through the polygon's region:
// the region maker's region as the clip, the blend's tint over the box.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_blend.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_style_polytint.h"
#include "style/i_style_rgnmake.h"

namespace {

constexpr int kWidth = 48, kHeight = 36;
// Opacities in percent and the alphas they lay colours at.
constexpr std::pair<int, int> kOpacities[] = {{1, 3}, {40, 102}, {60, 153}, {99, 252}, {100, 255}};

// A bitmap of the format whose every pixel differs from its neighbours in each channel.
plat::Bitmap patterned(plat::PixelFormat format) {
    plat::Bitmap bm(kWidth, kHeight);
    bm.setPixelFormat(format);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int r = (x * 53 + y * 17) % 256, g = (x * 11 + y * 71 + 128) % 256, b = (x * y * 7 + 255) % 256;
            bm.setPixel(x, y, r | g << 8 | b << 16);
        }
    return bm;
}

// The first pixel in which the bitmaps differ, as text; empty when they match.
std::string firstDifference(const plat::Bitmap& got, const plat::Bitmap& want) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got.pixel(x, y)) +
                       " for " + std::to_string(want.pixel(x, y));
    return {};
}

struct Shape {
    const char* name;
    Tpoints a;
    TiList polys;
    plat::Rect box;  // right and bottom inside, as the view's box of the points
};

std::vector<Shape> shapes() {
    return {
        {"concave", {{4, 4}, {40, 4}, {40, 30}, {30, 30}, {30, 12}, {14, 12}, {14, 30}, {4, 30}, {4, 4}}, {}, {4, 4, 40, 30}},
        {"self-crossing", {{3, 3}, {44, 32}, {44, 3}, {3, 32}, {3, 3}}, {}, {3, 3, 44, 32}},
        {"star", {{24, 1}, {33, 34}, {5, 12}, {43, 12}, {15, 34}, {24, 1}}, {}, {5, 1, 43, 34}},
        {"hole", {{2, 2}, {45, 2}, {45, 33}, {2, 33}, {2, 2}, {12, 10}, {34, 10}, {34, 26}, {12, 26}, {12, 10}},
         {5, 5}, {2, 2, 45, 33}},
        {"over the top left", {{-20, -15}, {20, -15}, {30, 20}, {-20, 18}, {-20, -15}}, {}, {-20, -15, 30, 20}},
        {"over the bottom right", {{20, 15}, {70, 10}, {60, 50}, {25, 45}, {20, 15}}, {}, {20, 10, 70, 50}},
        {"a box within the points", {{0, 0}, {47, 0}, {47, 35}, {0, 35}, {0, 0}}, {}, {10, 8, 30, 25}},
        {"one pixel", {{10, 10}, {11, 10}, {11, 11}, {10, 11}, {10, 10}}, {}, {10, 10, 11, 11}},
        {"two pixels", {{20, 20}, {22, 20}, {22, 21}, {20, 21}, {20, 20}}, {}, {20, 20, 22, 21}},
        {"a thin sliver", {{5, 5}, {40, 6}, {5, 7}, {5, 5}}, {}, {5, 5, 40, 7}},
        {"an upturned box", {{5, 5}, {30, 5}, {30, 20}, {5, 20}, {5, 5}}, {}, {30, 20, 5, 5}},
    };
}

// The clips the canvas may bring: none, and bands of rectangles.
std::vector<std::optional<plat::Region>> clips() {
    const plat::Region left(plat::Rect{0, 0, 20, 36}), band(plat::Rect{10, 14, 48, 22});
    return {std::nullopt, plat::Region::combined(left, band, plat::rgnOr), plat::Region(plat::Rect{-5, -5, 100, 100})};
}

// The present fill: the region as the clip, the clip of the canvas and'ed in, the tint over the box.
void throughRegion(plat::Bitmap& bm, const Shape& s, TColor colour, int percent, const plat::Region* clip) {
    TrgnMake rm;
    Tblend blend;
    plat::Canvas canvas(bm);
    const plat::Region* region = rm.PolyRgn(s.box.left, s.box.top, s.box.right, s.box.bottom, s.a, s.polys);
    if (!region) return;
    canvas.selectClipRegion(*region, plat::rgnCopy);
    if (clip) canvas.selectClipRegion(*clip, plat::rgnAnd);
    blend.Tint(canvas, s.box, colour, percent);
}

}  // namespace

TEST(PolygonTint, LaysThePixelsTheFillThroughTheRegionLays) {
    TpolygonTint tint;
    for (const Shape& s : shapes())
        for (const std::optional<plat::Region>& clip : clips())
            for (const auto& [percent, alpha] : kOpacities)
                for (const TColor colour : {0x000000, 0xFFFFFF, 0x00FF00, 0xFF00FF, 0x7F80FE, 0x5A123456}) {
                    const plat::Region* within = clip ? &*clip : nullptr;
                    plat::Bitmap want = patterned(plat::PixelFormat::pf32bit), got = want;
                    throughRegion(want, s, colour, percent, within);
                    {
                        plat::Canvas canvas(got);
                        if (within) canvas.selectClipRegion(*within, plat::rgnCopy);
                        ASSERT_TRUE(tint.draw(canvas, s.box, s.a, s.polys, colour, alpha));
                    }
                    EXPECT_EQ(firstDifference(got, want), "")
                        << s.name << ", clip " << (within ? "set" : "none") << ", " << percent << " %, colour " << colour;
                }
}

TEST(PolygonTint, LeavesCanvasesWithoutPlainPixelsToTheRegion) {
    TpolygonTint tint;
    const Shape s = shapes()[0];
    plat::Bitmap bm = patterned(plat::PixelFormat::pf24bit);
    const plat::Bitmap before = bm;
    {
        plat::Canvas canvas(bm);
        EXPECT_FALSE(tint.draw(canvas, s.box, s.a, s.polys, 0x00FF00, 153));
    }
    EXPECT_EQ(firstDifference(bm, before), "");
    plat::Bitmap turned = patterned(plat::PixelFormat::pf32bit);
    plat::Canvas canvas(turned);
    canvas.setWorldTransform({1, 0, 0, 1, 3, 2});
    EXPECT_FALSE(tint.draw(canvas, s.box, s.a, s.polys, 0x00FF00, 153));
}

TEST(RgnMake, HoldingABoxCountsTowardTheBitmapOfLaterCalls) {
    const Tpoints wide{{0, 0}, {8000, 0}, {8000, 100}, {0, 100}, {0, 0}};
    const Tpoints tall{{0, 0}, {100, 0}, {100, 8000}, {0, 8000}, {0, 0}};
    struct Case {
        const char* name;
        bool holdFirst;  // the wide box held instead of filled
    } cases[] = {{"filled", false}, {"held", true}};
    for (const Case& c : cases) {
        TrgnMake rm;
        if (c.holdFirst)
            EXPECT_TRUE(rm.holds(0, 0, 8000, 100)) << c.name;
        else
            EXPECT_NE(rm.PolyRgn(0, 0, 8000, 100, wide, {}), nullptr) << c.name;
        // Alone the tall box fits; after the wide one the bitmap would pass the limit.
        EXPECT_EQ(rm.PolyRgn(0, 0, 100, 8000, tall, {}), nullptr) << c.name;
        EXPECT_FALSE(rm.holds(0, 0, 100, 8000)) << c.name;
        EXPECT_NE(TrgnMake().PolyRgn(0, 0, 100, 8000, tall, {}), nullptr) << c.name;
    }
    TrgnMake rm;
    EXPECT_TRUE(rm.holds(-5, -5, 30, 20));
    EXPECT_EQ(rm.bm().width(), 0) << "held, not grown";
    ASSERT_NE(rm.PolyRgn(0, 0, 10, 10, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}, {}), nullptr);
    EXPECT_EQ(rm.bm().width(), 31);
    EXPECT_EQ(rm.bm().height(), 21);
    EXPECT_FALSE(rm.holds(20, 0, 10, 10)) << "an empty box paints nothing";
    EXPECT_FALSE(rm.holds(0, 0, 10, -1));
}
