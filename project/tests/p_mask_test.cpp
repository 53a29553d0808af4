#include "project/p_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "project/p_layerFile.h"
#include "project_fixture.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& c, std::ostream* out) { *out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

int colourOf(Rgb c) { return c.r | c.g << 8 | c.b << 16; }
Rgb rgbOf(int colour) { return {colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF}; }

plat::Bitmap filled(int width, int height, Rgb c) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(colourOf(c));
    return bm;
}

// A 40 x 20 mask whose raster holds the left half (columns 0 to 19) inside.
class MaskTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        mask.width = 40;
        mask.height = 20;
        mask.maskRaster.startMask(mask.width, mask.height);
        mask.maskRaster.add({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {});
    }
    void TearDown() override {
        freeRenderMan();
        ProjectTest::TearDown();
    }
    // The pixels at columns 5 (inside) and 30 (outside) of row 10 after one apply.
    std::pair<Rgb, Rgb> blended(Rgb source, Rgb target, int opacity) {
        const plat::Bitmap s = filled(40, 20, source);
        plat::Bitmap t = filled(40, 20, target);
        mask.apply(&s, &t, 0, 0, opacity);
        return {rgbOf(t.pixel(5, 10)), rgbOf(t.pixel(30, 10))};
    }
    Tmask mask;
};

struct BlendCase {
    const char* name;
    int insideTint, outsideTint, opacity;
    bool insideGrey, outsideGrey;
    Rgb source, target, inside, outside;
};

TEST_F(MaskTest, BlendsInsideAndOutsideByTintOpacityAndGrey) {
    const BlendCase cases[] = {
        // 127.5 rounds to the even 128; outside at tint 100 the source is copied.
        {"half tint inside", 50, 100, 100, false, false, {0, 0, 0}, {9, 9, 9}, {128, 128, 128}, {0, 0, 0}},
        {"tint 0 outside keeps the target", 100, 0, 100, false, false, {10, 20, 30}, {200, 150, 100},
         {10, 20, 30}, {200, 150, 100}},
        {"tint 0 inside paints white", 0, 100, 100, false, false, {10, 20, 30}, {200, 150, 100},
         {255, 255, 255}, {10, 20, 30}},
        // 60 % target, 40 % source on both sides.
        {"opacity 40", 100, 100, 40, false, false, {100, 50, 200}, {200, 150, 0}, {160, 110, 80}, {160, 110, 80}},
        {"grey both sides", 100, 100, 100, true, true, {30, 60, 90}, {0, 0, 0}, {60, 60, 60}, {60, 60, 60}},
        // Outside fades toward the target: 0 + 0.5 x (101 - 0) = 50.5 gives 50, 100.5 gives 100.
        {"half tint outside", 100, 50, 100, false, false, {0, 0, 200}, {101, 201, 0}, {0, 0, 200}, {50, 100, 100}},
        // White inside, then blended at 40 % over the target (102, 120, 138), then greyed.
        {"white blended and greyed", 0, 0, 40, true, false, {1, 2, 3}, {0, 30, 60}, {120, 120, 120},
         {0, 30, 60}},
        // Grey after the fade: (0 + 0.5 x 255) x 3 / 3 = 127.5 gives 128.
        {"grey after the fade", 50, 100, 100, true, false, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}, {0, 0, 0}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        mask.insideTint = c.insideTint;
        mask.outsideTint = c.outsideTint;
        mask.insideGrayscale = c.insideGrey;
        mask.outsideGrayscale = c.outsideGrey;
        const auto [inside, outside] = blended(c.source, c.target, c.opacity);
        EXPECT_EQ(inside, c.inside);
        EXPECT_EQ(outside, c.outside);
    }
}

// n / d rounded, halves to even, in whole numbers.
int roundedExactly(long n, long d) {
    long q = n / d, twice = 2 * (n - q * d);
    if (twice > d || (twice == d && q % 2 == 1)) ++q;
    return int(std::min(q, 255L));
}

// Every pair of source and target channels, inside and outside, against the rule in exact
// whole numbers: channels 10,000 times their value, tints and opacity in percent.
TEST_F(MaskTest, EveryChannelPairBlendsExactly) {
    struct Case {
        int tint, opacity;
        bool grey;
    };
    const Case cases[] = {{50, 100, false}, {30, 100, false}, {73, 41, false}, {0, 40, false},
                          {100, 1, false},  {70, 30, true},   {0, 100, true},  {99, 99, true},
                          {100, 100, true}, {40, 100, true}};
    // Pixel x, y of 256 x 256: source (x, y, x ^ y), target (y, 255 - x, x).
    plat::Bitmap source = filled(256, 256, {0, 0, 0});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) source.setPixel(x, y, colourOf({x, y, x ^ y}));
    plat::Bitmap start = filled(256, 256, {0, 0, 0});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) start.setPixel(x, y, colourOf({y, 255 - x, x}));
    mask.width = mask.height = 256;
    for (const bool inside : {true, false}) {
        mask.maskRaster.startMask(256, 256);
        if (inside) mask.maskRaster.add({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, {});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inside ? "inside" : "outside") + " tint " + std::to_string(c.tint) + " opacity " +
                         std::to_string(c.opacity) + (c.grey ? " grey" : ""));
            mask.insideTint = mask.outsideTint = c.tint;
            mask.insideGrayscale = mask.outsideGrayscale = c.grey;
            plat::Bitmap target = start;
            mask.apply(&source, &target, 0, 0, c.opacity);
            const long T = c.tint, O = c.opacity;
            auto exact = [&](int s, int t) {
                const long faded = inside ? T * s + (100 - T) * 255 : T * s + (100 - T) * t;
                return O * faded + (100 - O) * 100 * t;
            };
            int wrong = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const Rgb s = rgbOf(source.pixel(x, y)), t = rgbOf(start.pixel(x, y));
                    const long r = exact(s.r, t.r), g = exact(s.g, t.g), b = exact(s.b, t.b);
                    const Rgb expected = c.grey ? Rgb{roundedExactly(r + g + b, 30000), roundedExactly(r + g + b, 30000),
                                                      roundedExactly(r + g + b, 30000)}
                                                : Rgb{roundedExactly(r, 10000), roundedExactly(g, 10000),
                                                      roundedExactly(b, 10000)};
                    wrong += rgbOf(target.pixel(x, y)) != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(MaskTest, VectorLayerChangesOnlyThePixelsItPainted) {
    // The layer painted one column inside (5) and one outside (30) on white.
    plat::Bitmap base = filled(40, 20, {255, 255, 255});
    for (int y = 0; y < 20; ++y) {
        base.setPixel(5, y, 0x000080);
        base.setPixel(30, y, 0x000080);
    }
    mask.makeVecMask(base);
    mask.isVector = true;
    mask.insideTint = 0;
    mask.outsideGrayscale = true;
    const plat::Bitmap source = filled(40, 20, {30, 60, 90});
    plat::Bitmap target = filled(40, 20, {1, 2, 3});
    mask.apply(&source, &target, 0, 0, 100);
    for (int x = 0; x < 40; ++x) {
        SCOPED_TRACE(x);
        const Rgb expected = x == 5 ? Rgb{255, 255, 255} : x == 30 ? Rgb{60, 60, 60} : Rgb{1, 2, 3};
        EXPECT_EQ(rgbOf(target.pixel(x, 10)), expected);
    }
}

// Rows cut into runs by both one-bit maps: every pixel as ptInMask and the vector map's bit
// say, with runs of 1 to 70 pixels that begin and end inside, at and across the edges of
// bytes and of 64-bit words, a mask raster whose box starts and ends within the row, and a
// target placed so that the row starts past the first column.
TEST_F(MaskTest, RunsFollowEveryBitOfTheMaskAndTheVectorMap) {
    constexpr int kWidth = 300, kHeight = 8;
    // Columns inside: strips of many widths, the last one to the row's end.
    const int strips[][2] = {{0, 1}, {3, 5}, {7, 8}, {8, 16}, {17, 80}, {100, 101}, {127, 129},
                             {130, 193}, {200, 201}, {255, 256}, {257, 300}};
    Tpoints rings;
    TiList counts;
    for (const auto& strip : strips) {
        rings.insert(rings.end(), {{strip[0], 0}, {strip[1], 0}, {strip[1], kHeight}, {strip[0], kHeight}});
        counts.push_back(4);
    }
    // What the vector layer painted, row by row: all, none, every other column, runs of 64
    // from column 5, the columns 63 .. 64 and 127 .. 199, and three rows at random.
    std::mt19937 random(7);
    const auto painted = [&](int x, int y) {
        switch (y) {
        case 0: return true;
        case 1: return false;
        case 2: return x % 2 == 1;
        case 3: return (x + 5) / 64 % 2 == 0;
        case 4: return x == 63 || x == 64 || (x >= 127 && x < 200);
        default: return std::uniform_int_distribution<int>(0, 9)(random) < 2 * y - 7;
        }
    };
    plat::Bitmap base = filled(kWidth, kHeight, {255, 255, 255});
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (painted(x, y)) base.setPixel(x, y, 0x000080);
    const plat::Bitmap source = filled(kWidth, kHeight, {30, 60, 90});
    struct Case {
        const char* name;
        bool vector, boxed;
        int targetx;
    };
    const Case cases[] = {{"raster layer", false, false, 0},   {"vector layer", true, false, 0},
                          {"boxed raster", false, true, 0},    {"boxed vector", true, true, 0},
                          {"vector from column 13", true, false, -13}, {"boxed from column 61", true, true, -61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mask.width = kWidth;
        mask.height = kHeight;
        TMaskMake& raster = mask.maskRaster;
        // Boxed: the strips within columns 37 .. 229 of rows 2 .. 5 alone.
        if (c.boxed) {
            raster.PolyMask(37, 2, 230, 6, rings, counts);
        } else {
            raster.startMask(kWidth, kHeight);
            raster.add(rings, counts);
        }
        mask.isVector = c.vector;
        mask.makeVecMask(base);
        // Inside turns white, outside grey (60), unpainted keeps the target.
        mask.insideTint = 0;
        mask.outsideGrayscale = true;
        plat::Bitmap target = filled(kWidth, kHeight, {1, 2, 3});
        mask.apply(&source, &target, c.targetx, 0, 100);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kHeight; ++y)
            for (int x = -c.targetx; x < kWidth; ++x) {
                const bool drawn = !c.vector || bool(mask.vecMask.scanLine(y)[x >> 3] & (0x80 >> (x & 7)));
                const Rgb expected = !drawn                         ? Rgb{1, 2, 3}
                                     : raster.ptInMask(x, y) ? Rgb{255, 255, 255}
                                                                    : Rgb{60, 60, 60};
                if (rgbOf(target.pixel(x + c.targetx, y)) == expected) continue;
                if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

TEST_F(MaskTest, VectorMaskMarksEveryPixelNotPureWhiteAndAllBeyondTheBase) {
    plat::Bitmap base = filled(10, 4, {255, 255, 255});
    base.setPixel(2, 1, 0xFEFFFF);  // red 254: painted
    base.setPixel(7, 3, 0);
    mask.width = 12;  // two columns and a row beyond the base
    mask.height = 5;
    mask.makeVecMask(base);
    ASSERT_EQ(mask.vecMask.width(), 12);
    ASSERT_EQ(mask.vecMask.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool painted = (x == 2 && y == 1) || (x == 7 && y == 3) || x >= 10 || y >= 4;
            EXPECT_EQ(bool(mask.vecMask.scanLine(y)[x >> 3] & (0x80 >> (x & 7))), painted);
        }
}

TEST_F(MaskTest, ApplyClipsToSourceTargetAndMask) {
    mask.insideTint = 0;
    mask.outsideTint = 0;
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight, targetWidth, targetHeight, x, y;
    };
    const Case cases[] = {
        {"short source", 10, 5, 40, 20, 0, 0},
        {"target placed past its right and bottom", 40, 20, 30, 12, 25, 8},
        {"target placed before its left and top", 40, 20, 40, 20, -3, -4},
        {"tiny target", 40, 20, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::Bitmap source = filled(c.sourceWidth, c.sourceHeight, {0, 0, 0});
        plat::Bitmap target = filled(c.targetWidth, c.targetHeight, {7, 7, 7});
        mask.apply(&source, &target, c.x, c.y, 100);
        // Inside pixels turn white, outside ones keep the target; only those the source,
        // the mask's 40 x 20 and the target all cover.
        for (int ty = 0; ty < c.targetHeight; ++ty)
            for (int tx = 0; tx < c.targetWidth; ++tx) {
                const int sx = tx - c.x, sy = ty - c.y;
                const bool covered = sx >= 0 && sy >= 0 && sx < c.sourceWidth && sy < c.sourceHeight &&
                                     sx < 40 && sy < 20;
                const Rgb expected = covered && sx < 20 ? Rgb{255, 255, 255} : Rgb{7, 7, 7};
                ASSERT_EQ(rgbOf(target.pixel(tx, ty)), expected) << tx << "," << ty;
            }
    }
    // A mask raster smaller than the area: the pixels beyond it are outside.
    mask.maskRaster.startMask(10, 10);
    mask.maskRaster.add({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {});
    mask.outsideTint = 100;
    const plat::Bitmap source = filled(40, 20, {0, 0, 0});
    plat::Bitmap target = filled(40, 20, {7, 7, 7});
    mask.apply(&source, &target, 0, 0, 100);
    EXPECT_EQ(rgbOf(target.pixel(5, 5)), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbOf(target.pixel(15, 5)), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbOf(target.pixel(5, 15)), (Rgb{0, 0, 0}));
}

TEST_F(MaskTest, MissingBitmapsAreReportedAndNothingIsDrawn) {
    mask.insideTint = 0;
    const plat::Bitmap source = filled(40, 20, {0, 0, 0});
    plat::Bitmap target = filled(40, 20, {7, 7, 7});
    plat::Bitmap wrongFormat(40, 20);
    wrongFormat.setPixelFormat(plat::PixelFormat::pf8bit);
    TreportRecorder recorder;
    mask.apply(nullptr, &target, 0, 0, 100);
    mask.apply(&source, nullptr, 0, 0, 100);
    mask.apply(&wrongFormat, &target, 0, 0, 100);
    const std::vector<Treport> expected = {{TreportKind::warning, "mask source missing"},
                                           {TreportKind::warning, "mask target missing"},
                                           {TreportKind::warning, "mask source missing"}};
    EXPECT_EQ(recorder.reports, expected);
    EXPECT_EQ(rgbOf(target.pixel(5, 5)), (Rgb{7, 7, 7}));
}

TEST_F(MaskTest, InForceOnlyWithAFileAndAChange) {
    struct Case {
        std::string file;
        bool insideGrey, outsideGrey;
        int insideTint, outsideTint;
        bool inForce;
    };
    const Case cases[] = {
        {"", true, true, 0, 0, false},          {"m.dra", false, false, 100, 100, false},
        {"m.dra", true, false, 100, 100, true}, {"m.dra", false, true, 100, 100, true},
        {"m.dra", false, false, 99, 100, true}, {"m.dra", false, false, 100, 99, true},
    };
    for (const Case& c : cases) {
        Tmask m;
        m.fname = c.file;
        m.insideGrayscale = c.insideGrey;
        m.outsideGrayscale = c.outsideGrey;
        m.insideTint = c.insideTint;
        m.outsideTint = c.outsideTint;
        EXPECT_EQ(m.inForce(), c.inForce) << c.file << c.insideGrey << c.outsideGrey << c.insideTint << c.outsideTint;
    }
}

TEST_F(MaskTest, PolygonsOfTheMaskFileMakeTheRaster) {
    // A polygon over the world's left half and a line across the whole view.
    TgobArray g;
    g.add(6, Txyvalues{{0, 0}, {50, 0}, {50, 100}, {0, 100}, {0, 0}});
    g.add(2, Txyvalues{{0, 50}, {100, 50}});
    const std::string file = path("mask.dra");
    ASSERT_TRUE(TwriteDra().write(g, file));

    Tmask m;
    m.setname(file);
    ASSERT_NE(m.f, nullptr);
    ASSERT_NE(m.f->dra, nullptr);
    Tview view;
    view.box = {0, 0, 100, 100};
    view.centrex = view.centrey = 50;
    view.setmp(1.0);
    m.width = m.height = 100;
    m.makeMaskRaster(view, *m.f->dra);
    EXPECT_TRUE(m.maskRaster.ptInMask(10, 10));
    EXPECT_TRUE(m.maskRaster.ptInMask(10, 90));
    EXPECT_FALSE(m.maskRaster.ptInMask(90, 50));  // under the line, outside the polygon

    m.setname("");
    EXPECT_EQ(m.f, nullptr);
    EXPECT_TRUE(m.fname.empty());
    m.update();  // nothing to reload
}

}  // namespace
