// The metafile player's plain drawing into pixels against plain references: a fill that
// tests every edge at every pixel centre, and Bresenham's walk with its branches, under
// one clip rectangle and under several; and drawn band by band of rows against drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile_pixels.h"

namespace metafile_pixels_test {

using namespace plat;

constexpr int kSize = 48;
constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF;
constexpr Rect kHole{20, 14, 27, 31};  // taken out of the clip in the second pass

struct Shape {
    std::string name;
    std::vector<PointF> points;
    std::vector<int> counts;  // points of each ring; one ring of all when empty
};

std::vector<int> ringsOf(const Shape& s) {
    return s.counts.empty() ? std::vector<int>{static_cast<int>(s.points.size())} : s.counts;
}

std::vector<Shape> awkwardShapes() {
    std::vector<Shape> shapes = {
        {"box on row centres", {{4.5, 6.5}, {30.5, 6.5}, {30.5, 20.5}, {4.5, 20.5}}, {}},
        {"box begun on an upright side, partly off the page", {{40.25, -5}, {40.25, 20.75}, {60, 20.75}, {60, -5}}, {}},
        {"box of no height", {{3, 9.5}, {30, 9.5}, {30, 9.5}, {3, 9.5}}, {}},
        {"stairs of horizontal edges",
         {{2, 2}, {10.25, 2}, {10.25, 9.5}, {18, 9.5}, {18, 17.75}, {40.5, 17.75}, {40.5, 30}, {2, 30}},
         {}},
        {"horizontal edges repeated", {{5, 5}, {20, 5}, {20, 5}, {35, 5}, {35, 25}, {35, 25}, {5, 25}}, {}},
        {"spike thinner than a pixel", {{10, 3}, {10.2, 44}, {10.1, 3.3}}, {}},
        {"spikes up and down", {{2, 24}, {12, 0.5}, {14, 24}, {24, 47.5}, {26, 24}, {36, 1.5}, {46, 24}, {24, 30}},
         {}},
        {"vertex on a pixel centre", {{24.5, 4.5}, {40.5, 24.5}, {24.5, 40.5}, {8.5, 24.5}}, {}},
        {"bow tie", {{3, 3}, {44, 44}, {44, 3}, {3, 44}}, {}},
        {"pentagram", {{24, 1}, {38.1, 44.4}, {1.2, 17.6}, {46.8, 17.6}, {9.9, 44.4}}, {}},
        {"ring with a hole turned the same way",
         {{4, 4}, {44, 4}, {44, 44}, {4, 44}, {14, 14}, {34, 14}, {34, 34}, {14, 34}},
         {4, 4}},
        {"ring with a hole turned the other way",
         {{4, 4}, {44, 4}, {44, 44}, {4, 44}, {14, 14}, {14, 34}, {34, 34}, {34, 14}},
         {4, 4}},
        {"over every side of the page", {{-30, 24}, {24, -20.5}, {80, 24.25}, {24, 70}}, {}},
        {"wholly outside the page", {{-30, -30}, {-2, -30}, {-2, 60}}, {}},
        {"far beyond the page", {{-1e9, -3}, {1e9, 20}, {24, 2e9}}, {}},
        {"sliver along a row", {{0, 10.5}, {47, 10.5}, {47, 10.50001}}, {}},
    };
    Shape comb{"comb of many crossings", {}, {}};  // more than 16 crossings a row
    for (int tooth = 0; tooth < 11; ++tooth) {
        comb.points.push_back({4.0 * tooth + 1, 46});
        comb.points.push_back({4.0 * tooth + 2.7, 1.3 + tooth % 3});
        comb.points.push_back({4.0 * tooth + 3.1, 46});
    }
    comb.points.push_back({45, 47});
    comb.points.push_back({1, 47});
    shapes.push_back(comb);
    return shapes;
}

// Whether the clip leaves the pixel out: it lies in the hole, when there is one.
bool cutAway(int x, int y, bool holed) {
    return holed && x >= kHole.left && x < kHole.right && y >= kHole.top && y < kHole.bottom;
}

// The pixels whose centres lie inside the rings: at each centre, the edges crossing its row
// at or left of it, counted by the rule.
std::vector<bool> referenceFill(const Shape& s, bool winding, bool holed) {
    std::vector<bool> in(kSize * kSize, false);
    const std::vector<int> counts = ringsOf(s);
    for (int y = 0; y < kSize; ++y) {
        const double sy = y + 0.5;
        for (int x = 0; x < kSize; ++x) {
            int sum = 0;
            for (std::size_t r = 0, first = 0; r < counts.size(); first += counts[r++]) {
                for (int i = 0; i < counts[r]; ++i) {
                    const PointF a = s.points[first + i], b = s.points[first + (i + 1) % counts[r]];
                    const PointF upper = a.y < b.y ? a : b, lower = a.y < b.y ? b : a;
                    if (a.y == b.y || sy < upper.y || sy >= lower.y) continue;
                    const double cx =
                        upper.x + (sy - upper.y) * ((lower.x - upper.x) / (lower.y - upper.y));
                    if (cx <= x + 0.5) sum += winding ? (b.y > a.y ? 1 : -1) : 1;
                }
            }
            in[y * kSize + x] = (winding ? sum != 0 : sum % 2 != 0) && !cutAway(x, y, holed);
        }
    }
    return in;
}

// Bresenham's walk from pixel to pixel, the last left out, as GDI draws a line.
void referenceLine(std::vector<bool>& in, int x, int y, int x1, int y1, bool holed) {
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y), sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    while (x != x1 || y != y1) {
        if (!cutAway(x, y, holed)) in[y * kSize + x] = true;
        const int e2 = 2 * error;
        if (e2 >= dy) error += dy, x += sx;
        if (e2 <= dx) error += dx, y += sy;
    }
}

// Draws into a white page, with the hole taken out of the clip when holed, once for each
// band of rows between the cuts (none: all rows at once); the red pixels.
template <class Draw>
std::vector<bool> drawn(bool holed, Draw draw, const std::vector<int>& cuts = {}) {
    Bitmap bm(kSize, kSize);
    bm.setPixelFormat(PixelFormat::pf32bit);
    bm.fill(kWhite);
    {
        Canvas canvas(bm);
        if (holed) canvas.excludeClipRect(kHole);
        PixelPainter painter;
        if (cuts.empty()) {
            EXPECT_TRUE(painter.begin(canvas, {0, 0, kSize, kSize}));
            draw(painter);
        }
        Canvas::DirectPixels lent;
        EXPECT_TRUE(canvas.directPixels(lent));
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            painter.begin(lent, {0, 0, kSize, kSize}, cuts[i], cuts[i + 1]);
            draw(painter);
        }
    }
    std::vector<bool> red(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) red[y * kSize + x] = bm.pixel(x, y) == kRed;
    return red;
}

// The pixels that differ, as "x,y" pairs, so that a failure shows where.
std::string differences(const std::vector<bool>& got, const std::vector<bool>& want) {
    std::string out;
    for (int i = 0; i < kSize * kSize; ++i)
        if (got[i] != want[i]) out += std::to_string(i % kSize) + "," + std::to_string(i / kSize) + " ";
    return out;
}

TEST(MetafilePixels, FillsSetThePixelsWhoseCentresLieInside) {
    const std::uint32_t red = Canvas::pixelOf(kRed);
    for (const Shape& s : awkwardShapes())
        for (bool winding : {false, true})
            for (bool holed : {false, true}) {
                const std::vector<int> counts = ringsOf(s);
                const std::vector<bool> got = drawn(holed, [&](PixelPainter& p) {
                    p.fillRings(s.points.data(), counts.data(), static_cast<int>(counts.size()), winding, red);
                });
                EXPECT_EQ(differences(got, referenceFill(s, winding, holed)), "")
                    << s.name << (winding ? ", winding" : ", odd-even") << (holed ? ", holed clip" : "");
            }
}

TEST(MetafilePixels, FillsOfOddAndWindingRulesDifferWhereRingsOverlap) {
    const std::uint32_t red = Canvas::pixelOf(kRed);
    const std::vector<Shape> shapes = awkwardShapes();
    const Shape& star = *std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.name == "pentagram"; });
    const auto fill = [&](bool winding) {
        return drawn(false, [&](PixelPainter& p) {
            p.fillPolygon(star.points.data(), static_cast<int>(star.points.size()), winding, red);
        });
    };
    const int centre = 24 * kSize + 24;  // the pentagon the star's points wind round twice
    EXPECT_FALSE(fill(false)[centre]);
    EXPECT_TRUE(fill(true)[centre]);
}

TEST(MetafilePixels, LinesWalkAsBresenhamWithoutTheirLastPixel) {
    // A fan from a centre to a ring of ends, every slope and octant; ends in fractions of a
    // pixel round to the nearest.
    struct End {
        double x, y;
    };
    std::vector<End> ends;
    for (double k = -9; k <= 9; ++k)
        for (const End e : {End{k, -9}, End{k, 9}, End{-9, k}, End{9, k}}) ends.push_back(e);
    for (const End e : {End{0.49, 0.2}, End{0.5, -0.5}, End{-0.51, 6.49}, End{0, 0}}) ends.push_back(e);
    const std::uint32_t red = Canvas::pixelOf(kRed);
    for (bool holed : {false, true})
        for (const End& e : ends) {
            const PointF from{23.3, 22.5}, to{from.x + 2 * e.x, from.y + 2 * e.y};
            const std::vector<bool> got =
                drawn(holed, [&](PixelPainter& p) { p.polyline(std::vector{from, to}.data(), 2, false, red); });
            std::vector<bool> want(kSize * kSize, false);
            const auto pixel = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
            referenceLine(want, pixel(from.x), pixel(from.y), pixel(to.x), pixel(to.y), holed);
            EXPECT_EQ(differences(got, want), "") << "to " << to.x << "," << to.y << (holed ? ", holed clip" : "");
        }
}

TEST(MetafilePixels, BandsOfRowsDrawWhatTheWholeDraws) {
    // Bands of one row, bands cut through vertices, the hole's edges and edges along rows,
    // and bands beyond the page; lines leaving the page are cut to it as drawn whole.
    const std::vector<std::vector<int>> cutsOf = {
        {-10, 0, 1, 7, 14, 15, 24, 25, 31, 44, 47, 60}, {0, 10, 11, 17, 18, 30, 48}, {0, 24, 48}};
    const std::uint32_t red = Canvas::pixelOf(kRed);
    struct Draw {
        std::string name;
        std::function<void(PixelPainter&)> draw;
    };
    std::vector<Draw> draws;
    for (const Shape& s : awkwardShapes())
        for (bool winding : {false, true})
            draws.push_back({s.name + (winding ? ", winding" : ", odd-even"), [s, winding, red](PixelPainter& p) {
                                 const std::vector<int> counts = ringsOf(s);
                                 p.fillRings(s.points.data(), counts.data(), static_cast<int>(counts.size()), winding, red);
                             }});
    const std::vector<std::vector<PointF>> lines = {
        {{23.3, 22.5}, {5, 4.5}, {41.5, 9.9}, {44, 47.5}, {2.5, 30}},  // through many bands, every way
        {{24, -30}, {24.4, 80}},                                          // upright, over the whole page
        {{-20, 70}, {80, -15}, {60, 60}, {-5, 10.5}},                     // leaving the page and back
        {{3.5, 24.5}, {44.5, 24.5}, {44.5, 23.5}, {3.5, 14.5}},           // along rows and across the hole
        {{10, 6.6}, {12, 7.4}, {40, 7.49}},                               // flat, about a cut
    };
    for (const auto& line : lines)
        for (bool closed : {false, true})
            draws.push_back({"line from " + std::to_string(line[0].x) + (closed ? ", closed" : ""),
                             [line, closed, red](PixelPainter& p) {
                                 p.polyline(line.data(), static_cast<int>(line.size()), closed, red);
                             }});
    for (const Draw& d : draws)
        for (bool holed : {false, true}) {
            const std::vector<bool> whole = drawn(holed, d.draw);
            for (const auto& cuts : cutsOf)
                EXPECT_EQ(differences(drawn(holed, d.draw, cuts), whole), "")
                    << d.name << (holed ? ", holed clip" : "") << ", cut at " << cuts[1] << "…";
        }
}

}  // namespace metafile_pixels_test
