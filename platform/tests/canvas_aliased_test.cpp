// The canvas's solid fills, bare or outlined by a one-pixel pen, its one-pixel solid lines
// and its wide solid lines with flat ends and mitred joins, along the axes or not, which it
// writes into 32- and 24-bit pixels itself,
// and the geometric pens' lines it strokes for 24-bit pixels on a 32-bit scratch, against the
// toolkit's painter drawing the same shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/painter_peer.h"

namespace canvas_aliased_test {

using Ring = std::vector<plat::Point>;
using plat::testing::PeerShape;

constexpr int kMargin = 8;  // each shape drawn alone on a picture just larger than it
constexpr int kWhite = 0xFFFFFF, kGreen = 0x00FF00, kBlack = 0;

// Shapes of the kinds drawing meets, from a fixed seed: map polygons (rounded regular ones),
// random rings that cross themselves, steep, flat and 45-degree slivers, boxes, rings with
// repeated points and with holes.
std::vector<std::vector<Ring>> shapeTable() {
    std::mt19937 random(20261217);
    const auto coordinate = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::vector<std::vector<Ring>> shapes;
    for (int n = 0; n < 300; ++n) {  // rounded regular polygons of 3 to 24 corners, 1 to 15 pixels across
        const int corners = 3 + n % 22;
        const double radius = 0.5 + (n % 29) / 2.0, turn = n * 0.37;
        const double cx = 24 + (n % 7) / 7.0, cy = 24 + (n % 5) / 5.0;
        Ring ring;
        for (int k = 0; k < corners; ++k) {
            const double a = turn + 2 * std::numbers::pi * k / corners;
            ring.push_back({int(std::lround(cx + radius * std::cos(a))), int(std::lround(cy + radius * std::sin(a)))});
        }
        shapes.push_back({ring});
    }
    for (int n = 0; n < 400; ++n) {  // random rings of 3 to 12 points, small and larger
        const int spread = n % 2 ? 6 : 15, points = 3 + n % 10;
        Ring ring;
        for (int k = 0; k < points; ++k) ring.push_back({24 + coordinate(-spread, spread), 24 + coordinate(-spread, spread)});
        if (n % 5 == 0) ring.insert(ring.begin() + 1, ring[1]);  // a repeated point
        if (n % 7 == 0) ring.push_back(ring.front());            // closed by a repeated first point
        shapes.push_back({ring});
    }
    for (int n = 0; n < 24; ++n) {  // long edges, hundreds of pixels across
        Ring ring;
        for (int k = 0; k < 3 + n % 6; ++k) ring.push_back({300 + coordinate(-290, 290), 300 + coordinate(-290, 290)});
        shapes.push_back({ring});
    }
    shapes.push_back({{{0, 0}, {700, 530}, {40, 690}, {690, 20}}});  // edges over 512 pixels along both axes
    for (int dx = -16; dx <= 16; ++dx)  // slivers and lines of every slope through a corner
        for (int dy : {-16, -9, -3, -1, 0, 1, 2, 5, 16}) {
            shapes.push_back({{{24, 24}, {24 + dx, 24 + dy}, {24 + dx + 1, 24 + dy + 2}}});
            shapes.push_back({{{24, 24}, {24 + dx, 24 + dy}}});
        }
    for (int turn = 0; turn < 8; ++turn) {  // chains of steps of one and two pixels, every way round
        Ring ring{{24, 24}};
        for (int k = 0; k < 16; ++k) {
            static constexpr int kx[] = {1, 1, 0, -1, -1, -1, 0, 1}, ky[] = {0, 1, 1, 1, 0, -1, -1, -1};
            const int d = (turn + k) % 8, step = 1 + (k + turn) % 2;
            ring.push_back({ring.back().x + step * kx[d] + (k % 3 == 0 ? ky[d] : 0), ring.back().y + step * ky[d]});
        }
        shapes.push_back({ring});
    }
    shapes.push_back({{{10, 10}, {30, 10}, {30, 25}, {10, 25}}});                                       // a box
    shapes.push_back({{{24, 10}, {38, 24}, {24, 38}, {10, 24}}});                                       // a diamond
    shapes.push_back({{{5, 5}, {40, 5}, {40, 40}, {5, 40}}, {{15, 15}, {30, 15}, {30, 30}, {15, 30}}});  // a hole
    shapes.push_back({{{5, 5}, {40, 20}, {5, 40}}, {{10, 30}, {38, 8}, {38, 38}}});                     // crossing rings
    for (std::vector<Ring>& shape : shapes)
        for (Ring& ring : shape)
            for (plat::Point& p : ring) p = {p.x + kMargin, p.y + kMargin};
    return shapes;
}

std::string describe(const std::vector<Ring>& shape) {
    std::ostringstream out;
    for (const Ring& ring : shape) {
        out << "{";
        for (const plat::Point& p : ring) out << "{" << p.x << "," << p.y << "}";
        out << "} ";
    }
    return out.str();
}

// Pixels of the bitmap (24- or 32-bit) that differ from the painter's picture in blue, green
// or red. A 32-bit row whose bytes are all the picture's (fourth bytes 255) is passed whole.
int differingPixels(const plat::Bitmap& bm, const plat::testing::PeerPicture& picture, bool bits24) {
    int wrong = 0;
    const int bytes = bits24 ? 3 : 4;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = bm.scanLine(y);
        const std::uint32_t* want = picture.pixels.data() + std::size_t(y) * picture.width;
        if (!bits24 && std::memcmp(row, want, std::size_t(picture.width) * 4) == 0) continue;
        for (const std::uint8_t* p = row; p != row + bytes * picture.width; p += bytes) {  // blue, green, red
            const std::uint32_t c = *want++;
            wrong += p[0] != (c & 0xFF) || p[1] != (c >> 8 & 0xFF) || p[2] != (c >> 16 & 0xFF);
        }
    }
    return wrong;
}

enum class Drawn { fill, outlinedFill, squareLine, flatLine };

struct FormatCase {
    plat::PixelFormat format;
    bool bits24;
};

// Pictures just larger than the shape, or cut by the edge, where the canvas leaves its
// shapes to the painter.
enum class Picture { around, cut };
constexpr int kCut = kMargin + 4;

class CanvasAliased : public ::testing::TestWithParam<std::tuple<FormatCase, Drawn, Picture>> {};

// Every shape alone on a white picture: the canvas's pixels are the painter's to the pixel.
TEST_P(CanvasAliased, DrawsEveryShapeAsThePainterDoes) {
    const auto [formatCase, drawn, pictured] = GetParam();
    int differing = 0;
    std::string first;
    // The shapes by the side of their pictures, smallest first: the pictures, the painter's
    // image and the bitmap keep their pixels from shape to shape while the side stays, so
    // that no shape takes fresh memory but the first of each side.
    const std::vector<std::vector<Ring>> shapes = shapeTable();
    std::vector<std::pair<int, std::size_t>> bySide;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        int side = 0;
        for (const Ring& ring : shapes[i])
            for (const plat::Point& p : ring) side = std::max({side, p.x + kMargin, p.y + kMargin});
        bySide.push_back({pictured == Picture::cut ? std::max(1, side - kCut) : side, i});
    }
    std::sort(bySide.begin(), bySide.end());
    plat::testing::PeerPicture picture;
    plat::testing::PeerShapePainter painter;
    plat::Bitmap bm;
    bm.setPixelFormat(formatCase.format);
    for (const auto& [side, i] : bySide) {
        const std::vector<Ring>& shape = shapes[i];
        bm.setSize(side, side);  // white
        const bool filled = drawn == Drawn::fill || drawn == Drawn::outlinedFill;
        PeerShape peer{shape, !filled, drawn == Drawn::squareLine, 0x00FF00, drawn == Drawn::outlinedFill, 0};
        {
            plat::Canvas canvas(bm);
            if (filled) {
                canvas.setPen(drawn == Drawn::fill ? plat::clearPen() : plat::solidPen(kBlack));
                canvas.setBrushColour(kGreen);
                Ring points;
                std::vector<int> counts;
                for (const Ring& ring : shape) {
                    points.insert(points.end(), ring.begin(), ring.end());
                    counts.push_back(int(ring.size()));
                }
                canvas.polyPolygon(points, counts);
            } else {
                canvas.setPen(drawn == Drawn::squareLine ? plat::roundPen(kGreen, 1) : plat::flatRoundPen(kGreen, 1));
                for (const Ring& ring : shape) canvas.polyline(ring);
            }
        }
        picture.width = picture.height = side;
        painter.paint(picture, formatCase.bits24, {peer});
        const int wrong = differingPixels(bm, picture, formatCase.bits24);
        if (wrong && first.empty()) first = describe(shape) + "(" + std::to_string(wrong) + " pixels)";
        differing += wrong > 0;
    }
    EXPECT_EQ(differing, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Formats, CanvasAliased,
                         ::testing::Combine(::testing::Values(FormatCase{plat::PixelFormat::pf32bit, false},
                                                              FormatCase{plat::PixelFormat::pf24bit, true}),
                                            ::testing::Values(Drawn::fill, Drawn::outlinedFill, Drawn::squareLine,
                                                              Drawn::flatLine),
                                            ::testing::Values(Picture::around, Picture::cut)));

// A shape that reaches past the clip, or past the picture, leaves what lies outside untouched.
TEST(CanvasAliasedClip, ShapesCutByTheClipOrTheEdgeStayInside) {
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        plat::Bitmap bm(40, 40);
        bm.setPixelFormat(format);
        bm.fill(kWhite);
        {
            plat::Canvas canvas(bm);
            canvas.intersectClipRect({10, 10, 30, 30});
            canvas.setPen(plat::clearPen());
            canvas.setBrushColour(kGreen);
            canvas.polygon({{0, 0}, {39, 0}, {39, 39}, {0, 39}});
            canvas.setPen(plat::solidPen(kBlack));
            canvas.polyline({{0, 20}, {39, 20}});
            canvas.removeClip();
            canvas.polyline({{-5, 35}, {45, 35}});
            canvas.polyline({{20, 37}, {INT_MAX, 37}});  // beyond any image: left to the painter
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool in = x >= 10 && x < 30 && y >= 10 && y < 30;
                if (y == 35 || y == 37) continue;
                (in ? inside : outside) += bm.pixel(x, y) != kWhite;
            }
        EXPECT_EQ(inside, 400);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(bm.pixel(0, 35), kBlack);
        EXPECT_EQ(bm.pixel(39, 35), kBlack);
        EXPECT_EQ(bm.pixel(5, 20), kWhite);
        EXPECT_EQ(bm.pixel(20, 20), kBlack);
        EXPECT_EQ(bm.pixel(10, 37), kWhite);
        EXPECT_EQ(bm.pixel(39, 37), kBlack);
    }
}

// Wide solid lines along the axes with flat ends and mitred joins, which the canvas sets in
// 32- and 24-bit pixels itself, and the lines it leaves to the painter (off the axes, turning
// back, with a point repeated, past the picture): each as the painter strokes it.
TEST(CanvasAliasedAxisLines, WideLinesAlongTheAxesAsThePainterStrokesThem) {
    constexpr int kSide = 60;
    const std::vector<Ring> lines = {
        {{20, 10}, {20, 50}}, {{21, 50}, {21, 10}}, {{10, 20}, {50, 20}}, {{50, 21}, {10, 21}},  // both ways
        {{30, 30}, {30, 31}}, {{30, 30}, {29, 30}},                                            // a pixel long
        {{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}},                                    // closed, clockwise
        {{11, 11}, {11, 41}, {51, 41}, {51, 11}, {11, 11}},                                    // and anticlockwise
        {{30, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}, {30, 10}},                          // closed straight on
        {{10, 10}, {50, 10}, {50, 40}, {10, 40}},                                              // three sides
        {{12, 11}, {12, 45}, {47, 45}},                                                        // a corner
        {{10, 15}, {30, 15}, {45, 15}, {45, 40}},                                              // straight on, a turn
        {{10, 30}, {30, 30}, {30, 12}, {45, 12}, {45, 48}},                                    // a zigzag
        {{10, 10}, {50, 10}, {10, 10}},                                                        // a turn back
        {{10, 10}, {50, 30}},                                                                  // off the axes
        {{10, 10}, {30, 10}, {30, 10}, {30, 40}},                                              // a point repeated
        {{-5, 30}, {70, 30}},                                                                  // past the picture
    };
    for (const bool bits24 : {false, true})
        for (const int width : {2, 3, 4, 5, 6, 7, 12, 15})
            for (const Ring& line : lines) {
                plat::Bitmap bm(kSide, kSide);
                bm.setPixelFormat(bits24 ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
                bm.fill(kWhite);
                {
                    plat::Canvas canvas(bm);
                    canvas.setPen(plat::Pen{false, width, kGreen, plat::PenStyle::Solid, {}, plat::PenShape::Standard});
                    canvas.polyline(line);
                }
                plat::testing::PeerPicture picture{kSide, kSide, {}};
                plat::testing::painterShapes(picture, bits24, {PeerShape{{line}, true, false, 0x00FF00, false, 0, width}});
                EXPECT_EQ(differingPixels(bm, picture, bits24), 0)
                    << describe({line}) << "width " << width << (bits24 ? " 24" : " 32");
            }
}

// Rings and open lines of every kind under wide solid pens with flat ends and mitred joins:
// map polygons of many points a few pixels across (repeated and collinear points), sharp and
// shallow turns, turns back, rings of a point, lines past the picture's edges, drawn plainly
// and moved by whole pixels. The canvas strokes them into the pixels itself.
std::vector<Ring> wideLineTable() {
    std::mt19937 random(20261218);
    const auto coordinate = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::vector<Ring> lines;
    for (int n = 0; n < 120; ++n) {  // rounded circles of many points, closed on their first
        const int corners = 8 + n % 93;
        const double radius = 0.5 + (n % 17) / 3.0, cx = 30 + (n % 7) / 7.0, cy = 30 + (n % 5) / 5.0;
        Ring ring;
        for (int k = 0; k <= corners; ++k) {
            const double a = -2 * std::numbers::pi * (k % corners) / corners;
            ring.push_back({int(std::lround(cx + radius * std::cos(a))), int(std::lround(cy + radius * std::sin(a)))});
        }
        lines.push_back(ring);
    }
    for (int n = 0; n < 160; ++n) {  // random rings and lines, sharp turns and turns back among them
        const int spread = n % 3 == 0 ? 4 : 14, points = 2 + n % 9;
        Ring ring;
        for (int k = 0; k < points; ++k) ring.push_back({30 + coordinate(-spread, spread), 30 + coordinate(-spread, spread)});
        if (n % 4 == 0) ring.insert(ring.begin() + 1, ring[1]);  // a repeated point
        if (n % 2 == 0) ring.push_back(ring.front());            // closed
        lines.push_back(ring);
    }
    for (int n = 0; n < 40; ++n) {  // shallow turns: arcs of a large circle, and zigzags of sharp ones
        Ring ring;
        const double radius = 40 + n * 3, start = n * 0.2;
        for (int k = 0; k < 12; ++k) {
            const double a = start + k * (0.02 + n * 0.002);
            ring.push_back({int(std::lround(30 + radius * std::cos(a))) - int(radius) + 10, int(std::lround(30 + radius * std::sin(a)))});
        }
        lines.push_back(ring);
        lines.push_back({{10, 10 + n % 5}, {50, 12}, {11, 14 + n % 3}, {49, 18}, {12, 20 + n % 7}});
    }
    lines.push_back({{30, 30}, {30, 30}});                                 // a point
    lines.push_back({{30, 30}, {30, 30}, {30, 30}, {30, 30}});             // a ring of a point
    lines.push_back({{10, 30}, {20, 30}, {40, 30}, {50, 30}});             // collinear
    lines.push_back({{10, 30}, {50, 30}, {20, 30}});                       // a turn back
    lines.push_back({{-20, 5}, {80, 55}, {30, -15}, {-20, 5}});            // past every edge
    lines.push_back({{1, 1}, {58, 1}, {58, 58}, {1, 58}, {1, 1}});         // along the edges
    lines.push_back({{30, 30}, {9000, 40}, {30, 50}});                     // far off: left to the painter
    return lines;
}

// Wide green lines drawn through a frame moved by shift onto a white picture of a size, beside
// the painter's strokes of them: how many differ, and the first that does.
struct WideLineCheck {
    plat::testing::PeerPicture picture;
    plat::testing::PeerShapePainter painter;
    int differing = 0;
    std::string first;

    void draw(bool bits24, int width, int height, plat::Point shift, int penWidth, const Ring& points) {
        plat::Bitmap bm;
        bm.setPixelFormat(bits24 ? plat::PixelFormat::pf24bit : plat::PixelFormat::pf32bit);
        bm.setSize(width, height);
        bm.fill(kWhite);
        {
            plat::Canvas canvas(bm);
            canvas.setGraphicsMode(plat::Canvas::gmAdvanced);
            canvas.setWorldTransform({1, 0, 0, 1, double(shift.x), double(shift.y)});
            canvas.setPen(plat::Pen{false, penWidth, kGreen, plat::PenStyle::Solid, {}, plat::PenShape::Standard});
            canvas.polyline(points);
        }
        picture.width = width;
        picture.height = height;
        painter.paint(picture, bits24, {PeerShape{{points}, true, false, 0x00FF00, false, 0, penWidth, shift}});
        const int wrong = differingPixels(bm, picture, bits24);
        if (wrong && first.empty())
            first = describe({points}) + "width " + std::to_string(penWidth) + " (" + std::to_string(wrong) + " pixels)";
        differing += wrong > 0;
    }
};

TEST(CanvasAliasedWideLines, WideLinesAsThePainterStrokesThem) {
    constexpr int kSide = 60;
    const std::vector<Ring> lines = wideLineTable();
    for (const bool bits24 : {false, true})
        for (const plat::Point shift : {plat::Point{0, 0}, plat::Point{-23, 17}}) {
            WideLineCheck check;
            for (int width = 2; width <= 12; ++width)
                for (const Ring& line : lines) {
                    Ring moved = line;  // drawn moved by the shift, where the points lay unmoved
                    for (plat::Point& p : moved) p = {p.x - shift.x, p.y - shift.y};
                    check.draw(bits24, kSide, kSide, shift, width, moved);
                }
            EXPECT_EQ(check.differing, 0) << (bits24 ? "24" : "32") << " shift " << shift.x << " first: " << check.first;
        }
}

// The same lines seen through small pictures, as a polygon's box sees its own wide outline:
// most of each stroke lies past the picture's sides, left, right, above and below.
TEST(CanvasAliasedWideLines, WideLinesThroughSmallPicturesAsThePainterStrokesThem) {
    struct Window {
        int left, top, width, height;
    };
    const Window windows[] = {{27, 27, 5, 5}, {29, 30, 1, 1}, {24, 29, 12, 3}, {30, 22, 2, 14}, {5, 8, 6, 4}};
    const std::vector<Ring> lines = wideLineTable();
    for (const bool bits24 : {false, true})
        for (const Window& w : windows) {
            WideLineCheck check;
            for (const int width : {2, 3, 6, 9})
                for (const Ring& line : lines) check.draw(bits24, w.width, w.height, {-w.left, -w.top}, width, line);
            EXPECT_EQ(check.differing, 0) << (bits24 ? "24" : "32") << " window " << w.left << "," << w.top << " "
                                          << w.width << "x" << w.height << " first: " << check.first;
        }
}

// The lines of the table and a map's outlines of many short turns under wide solid pens with
// flat ends and round joins on a 24-bit image, which the canvas sets itself, within the whole
// picture and within a clip of one rectangle, beside the painter's strokes on a 32-bit one:
// the same pixels but for a few on the rims of joins, where the painter flattens its curves
// otherwise, and none outside the clip.
TEST(CanvasAliasedWideLines, RoundJoinedLinesOnTwentyFourBitsAsThePainterStrokesThem) {
    constexpr int kSide = 60;
    std::vector<Ring> lines = wideLineTable();
    for (int n = 0; n < 40; ++n) {  // rounded regular polygons of 20 corners, as a grid of fields
        const double radius = 4 + n % 23, turn = n * 0.31;
        Ring ring;
        for (int k = 0; k <= 20; ++k) {
            const double a = turn + 2 * std::numbers::pi * (k % 20) / 20;
            ring.push_back({int(std::lround(30 + radius * std::cos(a))), int(std::lround(30 + radius * std::sin(a)))});
        }
        lines.push_back(ring);
    }
    struct Clip {
        bool on;
        plat::Rect box;
    };
    for (const Clip clip : {Clip{false, {}}, Clip{true, {12, 20, 47, 41}}})
        for (const int width : {2, 3, 4, 6, 9, 13}) {
            int inked = 0, differing = 0, outside = 0;
            for (const Ring& line : lines) {
                std::vector<int> drawn[2];
                for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
                    plat::Bitmap bm(kSide, kSide);
                    bm.setPixelFormat(format);
                    bm.fill(kWhite);
                    {
                        plat::Canvas canvas(bm);
                        if (clip.on) canvas.intersectClipRect(clip.box);
                        canvas.setPen(plat::flatRoundPen(kGreen, width));
                        canvas.polyline(line);
                    }
                    for (int y = 0; y < kSide; ++y)
                        for (int x = 0; x < kSide; ++x) drawn[format == plat::PixelFormat::pf24bit].push_back(bm.pixel(x, y));
                }
                for (int k = 0; k < kSide * kSide; ++k) {
                    const int x = k % kSide, y = k / kSide;
                    const bool within = !clip.on || (x >= clip.box.left && x < clip.box.right && y >= clip.box.top &&
                                                     y < clip.box.bottom);
                    inked += drawn[0][k] == kGreen;
                    differing += drawn[0][k] != drawn[1][k];
                    outside += !within && drawn[1][k] != kWhite;
                }
            }
            EXPECT_GT(inked, 20000) << "width " << width;
            EXPECT_LT(differing, inked / 500 + 4) << "width " << width << (clip.on ? " clipped" : "");
            EXPECT_EQ(outside, 0) << "width " << width;
        }
}

// Long lines of geometric pens (dashed, solid, round) on a 24-bit image, which the canvas
// strokes on a 32-bit scratch and lays back, with and without a clip and past the image's
// edges: the pixels the painter sets on a 32-bit image, and no others.
TEST(CanvasAliasedScratch, LongGeometricLinesOnTwentyFourBitsAsOnThirtyTwo) {
    constexpr int kWidth = 1200, kHeight = 800;
    const std::vector<Ring> lines = {
        {{0, 100}, {1199, 700}},                                  // across, shallow
        {{300, -200}, {420, 400}, {500, 1000}},                    // steep, past the top and bottom
        {{-100, 700}, {400, 650}, {800, 40}, {1300, 60}},          // sharp turns, past the sides
        {{100, 100}, {1100, 130}, {1040, 700}, {120, 690}},         // nearly along the axes
        {{600, 50}, {610, 790}},                                   // nearly upright
        {{100, 100}, {1100, 120}, {1080, 700}, {120, 690}},        // a side beyond the clip
    };
    const plat::Pen pens[] = {
        plat::dashedPen(kGreen, 2, {2, 5}), plat::dashedPen(kGreen, 5, {9, 4}), plat::dashedPen(kGreen, 3, {3, 3}),
        plat::Pen{false, 4, kGreen, plat::PenStyle::Solid, {}, plat::PenShape::Standard},
        plat::roundPen(kGreen, 6), plat::flatRoundPen(kGreen, 3)};
    for (const bool clipped : {false, true})
        for (const plat::Pen& pen : pens) {
            std::vector<int> drawn[2];
            for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
                plat::Bitmap bm(kWidth, kHeight);
                bm.setPixelFormat(format);
                bm.fill(kWhite);
                {
                    plat::Canvas canvas(bm);
                    if (clipped) canvas.intersectClipRect({150, 80, 1050, 720});
                    canvas.setPen(pen);
                    for (const Ring& line : lines) canvas.polyline(line);
                }
                auto& pixels = drawn[format == plat::PixelFormat::pf24bit];
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) pixels.push_back(bm.pixel(x, y));
            }
            int differing = 0, green = 0;
            for (std::size_t k = 0; k < drawn[0].size(); ++k) {
                differing += drawn[0][k] != drawn[1][k];
                green += drawn[0][k] == kGreen;
            }
            EXPECT_GT(green, 1000);
            EXPECT_EQ(differing, 0) << "width " << pen.width << (clipped ? " clipped" : "");
        }
}

}  // namespace canvas_aliased_test

namespace canvas_aliased_test {

// A ring drawn on a white picture of a format, optionally clipped to a box: in one call
// (whether it drew) or by a polygon with no pen and then the polyline with the pen.
struct RingDrawing {
    plat::Bitmap bm;
    bool drawn = false;
};

RingDrawing drawRing(const Ring& ring, int side, const plat::Rect* clip, const plat::Pen& pen, bool inOne) {
    RingDrawing out;
    out.bm.setPixelFormat(plat::PixelFormat::pf24bit);
    out.bm.setSize(side, side);
    out.bm.fill(kWhite);
    plat::Canvas canvas(out.bm);
    if (clip) canvas.intersectClipRect(*clip);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kGreen);
    if (inOne) {
        canvas.setPen(pen);
        out.drawn = canvas.filledRingOutlined(ring);
        return out;
    }
    canvas.setPen(plat::clearPen());
    canvas.polygon(ring);
    canvas.setPen(pen);
    canvas.polyline(ring);
    return out;
}

// The pixels that differ, or (without b) that are not white.
int differing(const plat::Bitmap& a, const plat::Bitmap* b) {
    int wrong = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) wrong += a.pixel(x, y) != (b ? b->pixel(x, y) : kWhite);
    return wrong;
}

// A ring filled and outlined in one call sets the pixels of the fill and then the wide
// outline with round joins drawn apart, on 24-bit pixels, within the picture and within a
// clip: the table's shapes of one ring and a map's closed fields, large ones past the grid's
// box among them; where it does not take the ring, nothing.
TEST(CanvasAliasedFilledRings, FillAndOutlineInOneAsDrawnApart) {
    std::vector<Ring> rings;
    for (const std::vector<Ring>& shape : shapeTable())
        if (shape.size() == 1) rings.push_back(shape[0]);
    for (int n = 0; n < 24; ++n) {  // closed fields of 20 corners, some wider than the grid takes
        const double radius = 3 + n * 3.7, turn = n * 0.29, centre = radius + kMargin;
        Ring ring;
        for (int k = 0; k <= 19; ++k) {
            const double a = turn + 2 * std::numbers::pi * (k % 19) / 19;
            ring.push_back({int(std::lround(centre + radius * std::cos(a))), int(std::lround(centre + radius * std::sin(a)))});
        }
        rings.push_back(ring);
    }
    for (const bool clipped : {false, true})
        for (const int width : {2, 3, 6, 9}) {
            int drawnInOne = 0, wrong = 0;
            std::string first;
            for (const Ring& ring : rings) {
                int side = 0;
                for (const plat::Point& p : ring) side = std::max({side, p.x, p.y});
                side += kMargin + width;
                const plat::Rect clip{3, 4, side - 2, side - 5};
                const plat::Pen pen = plat::flatRoundPen(kBlack, width);
                const RingDrawing one = drawRing(ring, side, clipped ? &clip : nullptr, pen, true);
                const RingDrawing apart = drawRing(ring, side, clipped ? &clip : nullptr, pen, false);
                drawnInOne += one.drawn;
                const int d = differing(one.bm, one.drawn ? &apart.bm : nullptr);
                if (d && first.empty()) first = describe({ring}) + "(" + std::to_string(d) + " pixels)";
                wrong += d > 0;
            }
            EXPECT_EQ(wrong, 0) << "width " << width << (clipped ? " clipped" : "") << " first: " << first;
            EXPECT_GT(drawnInOne, int(rings.size()) * 9 / 10) << "width " << width << (clipped ? " clipped" : "");
        }
}

// Where the one call cannot set the pixels itself it draws nothing and says so: a 32-bit
// picture, a hatched brush, pens of one pixel, of round ends, dashed or cosmetic, a ring past
// the clip or the picture, a clip of two rectangles.
TEST(CanvasAliasedFilledRings, RefusedWhereItCannotSetThePixelsItself) {
    constexpr int kSide = 60;
    const Ring field{{10, 10}, {40, 12}, {45, 40}, {12, 44}, {10, 10}};
    const plat::Rect inside{2, 2, 58, 58}, across{20, 2, 58, 58};
    struct Case {
        const char* name;
        plat::PixelFormat format = plat::PixelFormat::pf24bit;
        plat::BrushStyle brush = plat::BrushStyle::Solid;
        plat::Pen pen = plat::flatRoundPen(kBlack, 4);
        Ring ring;
        const plat::Rect* clip = nullptr;
        bool twoRectangles = false;
        bool drawn = false;
    };
    const Ring pastThePicture{{-5, 10}, {40, 12}, {45, 40}, {12, 44}, {-5, 10}};
    constexpr plat::PixelFormat b24 = plat::PixelFormat::pf24bit;
    constexpr plat::BrushStyle solid = plat::BrushStyle::Solid;
    const plat::Pen wide = plat::flatRoundPen(kBlack, 4);
    const Case cases[] = {
        {"plain", b24, solid, wide, field, &inside, false, true},
        {"32 bits", plat::PixelFormat::pf32bit, solid, wide, field},
        {"hatched", b24, plat::BrushStyle::Cross, wide, field},
        {"one pixel", b24, solid, plat::flatRoundPen(kBlack, 1), field},
        {"round ends", b24, solid, plat::roundPen(kBlack, 4), field},
        {"dashed", b24, solid, plat::dashedPen(kBlack, 4, {6, 3}), field},
        {"cosmetic", b24, solid, plat::solidPen(kBlack), field},
        {"past the clip", b24, solid, wide, field, &across},
        {"past the picture", b24, solid, wide, pastThePicture},
        {"two rectangles", b24, solid, wide, field, nullptr, true},
        {"one point", b24, solid, wide, {{20, 20}}},
    };
    for (const Case& c : cases) {
        plat::Bitmap bm;
        bm.setPixelFormat(c.format);
        bm.setSize(kSide, kSide);
        bm.fill(kWhite);
        bool drawn = false;
        {
            plat::Canvas canvas(bm);
            if (c.clip) canvas.intersectClipRect(*c.clip);
            if (c.twoRectangles) canvas.excludeClipRect({28, 0, 30, 2});
            canvas.setBrushStyle(c.brush);
            canvas.setBrushColour(kGreen);
            canvas.setPen(c.pen);
            drawn = canvas.filledRingOutlined(c.ring);
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
        int inked = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) inked += bm.pixel(x, y) != kWhite;
        EXPECT_EQ(inked > 0, c.drawn) << c.name;
    }
}

}  // namespace canvas_aliased_test
