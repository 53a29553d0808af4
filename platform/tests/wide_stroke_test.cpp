// The wide stroke's quick ways (round joins' turns from the segments' normals, the other
// sweeps kept from join to join, small outlines counted into the scan's grid) against its
// plain one (every turn from the lines' angles afresh, every outline scanned by active edges): the same pixels for rings and lines of every kind,
// widths 1 to 13, within the whole picture and within a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wide_stroke.h"

namespace wide_stroke_test {

using Ring = std::vector<plat::Point>;

constexpr int kSide = 64;
constexpr std::uint32_t kPaper = 0xFFFFFFFF, kInk = 0xFF00FF00;

// Tiny rings, a map's rounded fields, rings past the picture's edges, rings touching
// themselves, sharp zigzags, turns of every angle round a point, repeated and collinear
// points, from a fixed seed.
std::vector<Ring> strokeTable() {
    std::vector<Ring> rings;
    for (int n = 0; n < 160; ++n) {  // rounded regular rings of 3 to 24 corners, 1 to 27 pixels across
        const int corners = 3 + n % 22;
        const double radius = 0.5 + (n % 27) / 2.0, turn = n * 0.41, cx = 32 + (n % 7) / 7.0, cy = 32 + (n % 5) / 5.0;
        Ring ring;
        for (int k = 0; k <= corners; ++k) {
            const double a = turn + 2 * std::numbers::pi * (k % corners) / corners * (n % 2 ? 1 : -1);
            ring.push_back({int(std::lround(cx + radius * std::cos(a))), int(std::lround(cy + radius * std::sin(a)))});
        }
        rings.push_back(ring);
    }
    for (const plat::Point centre : {plat::Point{0, 0}, plat::Point{63, 5}, plat::Point{30, 64}, plat::Point{-6, 40}}) {
        Ring ring;  // fields cut by the picture's edges and corners
        for (int k = 0; k <= 20; ++k) {
            const double a = 2 * std::numbers::pi * (k % 20) / 20;
            ring.push_back({centre.x + int(std::lround(9 * std::cos(a))), centre.y + int(std::lround(9 * std::sin(a)))});
        }
        rings.push_back(ring);
    }
    std::mt19937 random(20261220);
    const auto coordinate = [&](int spread) { return 32 + std::uniform_int_distribution<int>(-spread, spread)(random); };
    for (int n = 0; n < 120; ++n) {  // random rings and lines, tiny and larger
        const int spread = n % 3 == 0 ? 2 : (n % 3 == 1 ? 6 : 20), points = 2 + n % 9;
        Ring ring;
        for (int k = 0; k < points; ++k) ring.push_back({coordinate(spread), coordinate(spread)});
        if (n % 4 == 0) ring.insert(ring.begin() + 1, ring[1]);  // a repeated point
        if (n % 2 == 0) ring.push_back(ring.front());            // closed
        rings.push_back(ring);
    }
    for (int step = 1; step < 24; ++step) {  // turns of every angle about one point, both ways round
        const double a = std::numbers::pi * step / 24;
        const plat::Point end{32 + int(std::lround(20 * std::cos(a))), 32 - int(std::lround(20 * std::sin(a)))};
        rings.push_back({{12, 32}, {32, 32}, end});
        rings.push_back({end, {32, 32}, {12, 32}});
        rings.push_back({{32, 12}, {32, 32}, {32 + end.y - 32, 32 + end.x - 32}});
    }
    rings.push_back({{10, 10}, {30, 10}, {30, 30}, {50, 30}, {50, 50}, {30, 50}, {30, 30}, {10, 30}, {10, 10}});  // a corner touched
    rings.push_back({{10, 20}, {40, 20}, {40, 40}, {25, 40}, {25, 20}, {25, 5}, {10, 5}, {10, 20}});  // a side touched
    rings.push_back({{8, 30}, {56, 31}, {9, 33}, {55, 36}, {10, 38}, {54, 42}});                      // a sharp zigzag
    rings.push_back({{10, 30}, {20, 30}, {40, 30}, {50, 30}});                                         // collinear
    rings.push_back({{10, 30}, {50, 30}, {20, 30}});                                                   // a turn back
    rings.push_back({{30, 30}, {30, 30}, {30, 30}});                                                   // a point
    rings.push_back({{-20, 5}, {80, 55}, {30, -15}, {-20, 5}});                                        // past every edge
    return rings;
}

std::string describe(const Ring& ring) {
    std::ostringstream out;
    for (const plat::Point& p : ring) out << "{" << p.x << "," << p.y << "}";
    return out.str();
}

struct Stroked {
    bool drawn = false;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSide * kSide, kPaper);
};

Stroked strokeOf(plat::WideStroke& stroke, const Ring& ring, int width, const QRect& clip, bool roundJoins) {
    Stroked out;
    plat::SolidPixels to;
    to.bits = reinterpret_cast<std::uint8_t*>(out.pixels.data());
    to.stride = kSide * 4;
    to.pixel = kInk;
    out.drawn = stroke.stroke(to, clip, ring.data(), ring.size(), width, 0, 0, roundJoins);
    return out;
}

TEST(WideStroke, QuickWaysSetThePlainWaysPixels) {
    const std::vector<Ring> rings = strokeTable();
    plat::WideStroke quick, plain;
    plain.setPlain(true);
    for (const QRect clip : {QRect(0, 0, kSide, kSide), QRect(10, 12, 30, 25)})
        for (const bool roundJoins : {true, false})
            for (int width = 1; width <= 13; ++width) {
                int differing = 0, inked = 0;
                std::string first;
                for (const Ring& ring : rings) {
                    const Stroked a = strokeOf(quick, ring, width, clip, roundJoins);
                    const Stroked b = strokeOf(plain, ring, width, clip, roundJoins);
                    ASSERT_EQ(a.drawn, b.drawn) << describe(ring) << " width " << width;
                    ASSERT_EQ(a.drawn, width >= 2) << describe(ring) << " width " << width;
                    int wrong = 0;
                    for (std::size_t k = 0; k < a.pixels.size(); ++k) {
                        wrong += a.pixels[k] != b.pixels[k];
                        inked += b.pixels[k] == kInk;
                        const int x = int(k % kSide), y = int(k / kSide);
                        EXPECT_TRUE(clip.contains(x, y) || a.pixels[k] == kPaper) << describe(ring) << " at " << x << "," << y;
                    }
                    if (wrong && first.empty()) first = describe(ring) + " (" + std::to_string(wrong) + " pixels)";
                    differing += wrong > 0;
                }
                EXPECT_EQ(differing, 0) << "width " << width << (roundJoins ? " round" : " mitred") << " clip "
                                        << clip.width() << " first: " << first;
                if (width >= 2) {
                    EXPECT_GT(inked, 10000) << "width " << width;
                }
            }
}

}  // namespace wide_stroke_test

namespace wide_stroke_test {

// One stroke taking ring after ring at widths 1 to 13 by turns, so that the turns it keeps
// from one width meet rings of the others: each ring's pixels as a plain stroke sets them.
TEST(WideStroke, WidthsByTurnsSetThePlainWaysPixels) {
    const std::vector<Ring> rings = strokeTable();
    plat::WideStroke quick, plain;
    plain.setPlain(true);
    const QRect clip(0, 0, kSide, kSide);
    int differing = 0;
    std::string first;
    for (int round = 0; round < 13; ++round)
        for (std::size_t n = 0; n < rings.size(); ++n) {
            const int width = 1 + int((n + round) % 13);
            const Stroked a = strokeOf(quick, rings[n], width, clip, true);
            const Stroked b = strokeOf(plain, rings[n], width, clip, true);
            const bool wrong = a.drawn != b.drawn || a.pixels != b.pixels;
            if (wrong && first.empty()) first = describe(rings[n]) + " width " + std::to_string(width);
            differing += wrong;
        }
    EXPECT_EQ(differing, 0) << "first: " << first;
}

}  // namespace wide_stroke_test

namespace wide_stroke_test {

// Joins whose steps come near to going on or back along each other, at the longest steps
// whose turns their cross decides and just beyond, and steps along each other as multiples:
// each polyline turning once at the picture's centre, alone and as a closed ring, at thin
// and wide widths, each join's pixels as a plain stroke sets them.
TEST(WideStroke, JoinsOfShortStepsSetThePlainWaysPixels) {
    struct Turn {
        plat::Point before, after;
    };
    const Turn turns[] = {
        {{32, 31}, {31, 30}},   {{32, 31}, {-31, -30}}, {{31, 30}, {-32, -31}}, {{32, 0}, {-32, 1}},
        {{32, 0}, {-32, -1}},   {{33, 32}, {32, 31}},   {{33, 32}, {-32, -31}}, {{1, 2}, {2, 4}},
        {{1, 2}, {-2, -4}},     {{3, 1}, {-15, -5}},    {{1, 0}, {0, 1}},       {{0, 1}, {1, 0}},
        {{-32, 32}, {32, -31}}, {{15, -14}, {-14, 13}}, {{2, 1}, {-1, 2}},
    };
    plat::WideStroke quick, plain;
    plain.setPlain(true);
    const QRect clip(0, 0, kSide, kSide);
    for (const Turn& t : turns) {
        const plat::Point centre{32, 32}, start{centre.x - t.before.x, centre.y - t.before.y};
        const plat::Point end{centre.x + t.after.x, centre.y + t.after.y};
        for (const Ring& ring : {Ring{start, centre, end}, Ring{start, centre, end, start}})
            for (const int width : {2, 3, 6, 13, 40})
                for (const bool roundJoins : {true, false}) {
                    const Stroked a = strokeOf(quick, ring, width, clip, roundJoins);
                    const Stroked b = strokeOf(plain, ring, width, clip, roundJoins);
                    EXPECT_TRUE(a.drawn && a.pixels == b.pixels)
                        << describe(ring) << " width " << width << (roundJoins ? " round" : " mitred");
                }
    }
}

}  // namespace wide_stroke_test
