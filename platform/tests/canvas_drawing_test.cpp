#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"

namespace {

constexpr int white = 0xFFFFFF, black = 0, red = 0x0000FF;

int inkAlongRow(const plat::Bitmap& bm, int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x < x2; ++x) n += bm.pixel(x, y) == colour;
    return n;
}

}  // namespace

TEST(CanvasDrawing, AlternatePenSetsEveryOtherPixel) {
    plat::Bitmap bm(40, 10);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setPen(plat::alternatePen(black));
        canvas.polyline({{0, 5}, {30, 5}});
    }
    for (int x = 2; x < 26; x += 2) EXPECT_NE(bm.pixel(x, 5), bm.pixel(x + 1, 5)) << x;
    EXPECT_EQ(inkAlongRow(bm, 5, 2, 26, black), 12);
}

TEST(CanvasDrawing, GeometricDashPenHasFlatEndsAndItsPattern) {
    plat::Bitmap bm(60, 20);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setPen(plat::dashedPen(black, 2, {2, 6}));
        canvas.polyline({{0, 10}, {48, 10}});
    }
    // Dashes of 2 then gaps of 6: a quarter of the line is inked, nothing before its start.
    EXPECT_EQ(inkAlongRow(bm, 10, 0, 48, black), 12);
    EXPECT_EQ(bm.pixel(0, 10), black);
    EXPECT_EQ(bm.pixel(4, 10), white);
}

TEST(CanvasDrawing, PolyPolygonFillsOddEvenAndKeepsHoles) {
    plat::Bitmap bm(40, 40);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(red);
        canvas.setPen(plat::solidPen(black));
        canvas.polyPolygon({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}}, {4, 4});
    }
    EXPECT_EQ(bm.pixel(5, 5), red);
    EXPECT_EQ(bm.pixel(15, 15), white);  // the hole
    EXPECT_EQ(bm.pixel(35, 35), white);
    EXPECT_EQ(bm.pixel(0, 15), black);  // the outline
}

TEST(CanvasDrawing, CrossHatchDrawsLinesOnItsBackground) {
    plat::Bitmap bm(32, 32);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushStyle(plat::BrushStyle::Cross);
        canvas.setBrushColour(red);
        canvas.setHatchBackground(white);
        canvas.setPen(plat::Pen{true, 1, 0, plat::PenStyle::Solid, {}});
        canvas.fillRect({0, 0, 32, 32});
        canvas.polygon({{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    }
    int reds = 0, whites = 0;
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            reds += bm.pixel(x, y) == red;
            whites += bm.pixel(x, y) == white;
        }
    EXPECT_GT(reds, 0);
    EXPECT_GT(whites, reds);
    EXPECT_EQ(reds + whites, 28 * 28);
}

TEST(CanvasDrawing, InvertModeDrawnTwiceRestores) {
    plat::Bitmap bm(20, 20);
    bm.fill(0x336699);
    plat::Canvas canvas(bm);
    canvas.setInvertMode(true);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.ellipse({2, 2, 18, 18});
    EXPECT_EQ(canvas.pixel(2, 10), 0xCC9966);
    canvas.ellipse({2, 2, 18, 18});
    EXPECT_EQ(canvas.pixel(2, 10), 0x336699);
}

TEST(CanvasDrawing, StretchAndTransparentDraws) {
    plat::Bitmap source(2, 1);
    source.setPixel(0, 0, red);
    source.setPixel(1, 0, white);
    plat::Bitmap bm(10, 4);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        canvas.stretchDraw({0, 0, 4, 2}, source, {0, 0, 2, 1}, plat::stretchColorOnColor);
        canvas.drawTransparent(6, 3, source, white);
    }
    EXPECT_EQ(bm.pixel(1, 1), red);
    EXPECT_EQ(bm.pixel(3, 0), white);
    EXPECT_EQ(bm.pixel(6, 3), red);
    EXPECT_EQ(bm.pixel(7, 3), black);  // white was see-through
}

TEST(CanvasDrawing, CopyToStretchesTheSurfaceIntoTheBitmap) {
    plat::Bitmap bm(4, 4);
    bm.fill(white);
    bm.setPixel(1, 1, red);
    plat::Bitmap doubled(4, 4);
    plat::Canvas canvas(bm);
    canvas.copyTo({1, 1, 3, 3}, doubled);
    EXPECT_EQ(doubled.pixel(0, 0), red);
    EXPECT_EQ(doubled.pixel(1, 1), red);
    EXPECT_EQ(doubled.pixel(2, 2), white);
    EXPECT_EQ(canvas.pixel(9, 9), -1);
}

// A piece of the bitmap's own size: copied pixel for pixel, white where it reaches past the surface.
TEST(CanvasDrawing, CopyToCopiesAPieceOfTheSameSize) {
    plat::Bitmap surface(6, 6);
    surface.setPixelFormat(plat::PixelFormat::pf32bit);
    surface.fill(black);
    surface.setPixel(3, 2, red);
    plat::Canvas canvas(surface);
    for (const plat::PixelFormat format : {plat::PixelFormat::pf32bit, plat::PixelFormat::pf24bit}) {
        plat::Bitmap piece(3, 3);
        piece.setPixelFormat(format);
        canvas.copyTo({2, 1, 5, 4}, piece);
        EXPECT_EQ(piece.pixel(1, 1), red);
        EXPECT_EQ(piece.pixel(0, 0), black);
        canvas.copyTo({4, 4, 7, 7}, piece);
        EXPECT_EQ(piece.pixel(0, 0), black);
        EXPECT_EQ(piece.pixel(2, 2), white);
    }
}

TEST(CanvasDrawing, PenShapesGiveRoundOrFlatEndsAndClearPensNoOutline) {
    struct Case {
        plat::Pen pen;
        bool beyondEnd;  // ink past the end of the line
        bool dot;        // a stroke of no length shows
    } cases[] = {{plat::roundPen(black, 6), true, true}, {plat::flatRoundPen(black, 6), false, false}};
    for (const Case& c : cases) {
        plat::Bitmap bm(40, 20);
        bm.fill(white);
        {
            plat::Canvas canvas(bm);
            canvas.setPen(c.pen);
            canvas.polyline({{5, 10}, {25, 10}});
            canvas.polyline({{33, 10}, {33, 10}});
        }
        EXPECT_EQ(bm.pixel(15, 10), black);
        EXPECT_EQ(bm.pixel(27, 10) == black, c.beyondEnd);
        EXPECT_EQ(bm.pixel(33, 10) == black, c.dot);
    }
    plat::Bitmap bm(20, 20);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.setPen(plat::clearPen());
        canvas.setBrushColour(red);
        canvas.polygon({{2, 2}, {18, 2}, {18, 18}, {2, 18}});
    }
    EXPECT_EQ(bm.pixel(10, 10), red);
    EXPECT_EQ(bm.pixel(2, 10), red);
    EXPECT_EQ(inkAlongRow(bm, 10, 0, 20, black), 0);
}

TEST(CanvasDrawing, ScanLinesReachTheBitmapsPixels) {
    struct Case {
        plat::PixelFormat format;
        int pixelBytes;
    } cases[] = {{plat::PixelFormat::pf24bit, 3}, {plat::PixelFormat::pf32bit, 4}};
    for (const Case& c : cases) {
        plat::Bitmap bm(10, 4);
        bm.setPixelFormat(c.format);
        bm.fill(white);
        {
            plat::Canvas canvas(bm);
            const plat::Canvas::ScanRow row = canvas.scanLine(2);
            ASSERT_NE(row.bytes, nullptr);
            EXPECT_EQ(row.pixelBytes, c.pixelBytes);
            EXPECT_EQ(row.width, 10);
            row.bytes[3 * c.pixelBytes] = 0;  // blue of pixel 3
            EXPECT_EQ(canvas.pixel(3, 2), 0x00FFFF);
            EXPECT_EQ(canvas.scanLine(4).bytes, nullptr);
        }
        EXPECT_EQ(bm.pixel(3, 2), 0x00FFFF);
    }
}

namespace {

// Random walks of short steps, as the lines of a map view.
std::vector<plat::Point> walk(unsigned seed, int start) {
    std::vector<plat::Point> line;
    plat::Point p{start, start};
    for (int k = 0; k < 12; ++k) {
        line.push_back(p);
        seed = seed * 134775813u + 1;
        p = {p.x + int(seed >> 16) % 25 - 12, p.y + int(seed >> 8) % 25 - 12};
    }
    return line;
}

}  // namespace

// Untransformed wide lines are filled straight into the image; through a translation the
// toolkit strokes them. Both must set the same pixels but for a few on the rims of joins.
TEST(CanvasDrawing, WideLinesLookTheSameFilledStraightAndStroked) {
    for (const plat::Pen& pen : {plat::roundPen(black, 2), plat::roundPen(black, 3), plat::roundPen(black, 6),
                                 plat::flatRoundPen(black, 2), plat::flatRoundPen(black, 5)}) {
        plat::Bitmap straight(120, 120), stroked(120, 120);
        straight.fill(white);
        stroked.fill(white);
        for (unsigned seed = 1; seed <= 6; ++seed) {
            const std::vector<plat::Point> line = walk(seed, 60);
            std::vector<plat::Point> moved;
            for (const plat::Point& p : line) moved.push_back({p.x + 7, p.y + 5});
            plat::Canvas direct(straight);
            direct.setPen(pen);
            direct.polyline(moved);
            plat::Canvas shifted(stroked);
            shifted.setWorldTransform({1, 0, 0, 1, 7, 5});
            shifted.setPen(pen);
            shifted.polyline(line);
        }
        int inked = 0, differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                inked += stroked.pixel(x, y) == black;
                differing += straight.pixel(x, y) != stroked.pixel(x, y);
            }
        EXPECT_GT(inked, 500) << pen.width;
        EXPECT_LT(differing, inked / 100 + 4) << pen.width << " " << int(pen.shape);
    }
}

// Hairlines along the axes are filled straight into the image; through a translation the
// toolkit strokes them. Both set the same pixels, inside a clip of several bands.
TEST(CanvasDrawing, HairlinesAlongTheAxesLookTheSameFilledStraightAndStroked) {
    const plat::Region steps = plat::Region::combined(plat::Region({5, 5, 30, 20}), plat::Region({15, 20, 55, 45}), plat::rgnOr);
    const plat::Region clip = plat::Region::combined(steps, plat::Region({20, 25, 30, 35}), plat::rgnDiff);
    const std::vector<std::vector<plat::Point>> lines = {
        {{0, 10}, {59, 10}},     {{50, 30}, {10, 30}},  {{25, 0}, {25, 49}},   {{40, 48}, {40, 2}},
        {{-500, 22}, {900, 22}}, {{17, -900}, {17, 900}}, {{3, 3}, {45, 45}}, {{2, 40}, {50, 40}, {50, 6}},
        {{28, 12}, {29, 12}},    {{33, 33}, {33, 33}}};
    for (const plat::Pen& pen : {plat::solidPen(black), plat::roundPen(red, 1)}) {
        plat::Bitmap straight(60, 50), stroked(60, 50);
        straight.fill(white);
        stroked.fill(white);
        {
            plat::Canvas direct(straight), shifted(stroked);
            for (plat::Canvas* canvas : {&direct, &shifted}) {
                canvas->selectClipRegion(clip, plat::rgnCopy);
                canvas->setPen(pen);
            }
            shifted.setWorldTransform({1, 0, 0, 1, 7, 5});
            for (const std::vector<plat::Point>& line : lines) {
                direct.polyline(line);
                std::vector<plat::Point> moved;
                for (const plat::Point& p : line) moved.push_back({p.x - 7, p.y - 5});
                shifted.polyline(moved);
            }
        }
        int inked = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                inked += stroked.pixel(x, y) != white;
                EXPECT_EQ(straight.pixel(x, y), stroked.pixel(x, y)) << x << "," << y;
            }
        EXPECT_GT(inked, 150);
    }
}

TEST(CanvasDrawing, WideLinesFilledStraightKeepToTheClip) {
    plat::Bitmap bm(40, 20);
    bm.fill(white);
    {
        plat::Canvas canvas(bm);
        canvas.intersectClipRect({10, 0, 30, 20});
        canvas.setPen(plat::roundPen(red, 4));
        canvas.polyline({{-100000, 10}, {100000, 10}});
    }
    EXPECT_EQ(inkAlongRow(bm, 10, 0, 40, red), 20);
    EXPECT_EQ(bm.pixel(9, 10), white);
    EXPECT_EQ(bm.pixel(10, 8), red);
    EXPECT_EQ(bm.pixel(29, 11), red);
    EXPECT_EQ(bm.pixel(29, 12), white);
}

// Short runs are set several pixels at a time: a run of any length sets its pixels and no
// neighbour, at the image's edges too.
TEST(CanvasDrawing, WideLinesSetRunsOfEveryLengthExactly) {
    for (int start : {0, 5}) {
        for (int length = 1; length <= 13; ++length) {
            plat::Bitmap bm(start + length + (start == 0 ? 0 : 4), 6);
            bm.setPixelFormat(plat::PixelFormat::pf32bit);
            bm.fill(white);
            {
                plat::Canvas canvas(bm);
                canvas.setPen(plat::flatRoundPen(red, 2));
                canvas.polyline({{start, 3}, {start + length, 3}});
            }
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < bm.width(); ++x) {
                    const bool inside = x >= start && x < start + length && (y == 2 || y == 3);
                    EXPECT_EQ(bm.pixel(x, y), inside ? red : white) << start << "+" << length << " at " << x << "," << y;
                }
        }
    }
}

// A flat-ended band along an axis covers the pixels whose centres lie within half the width
// of it, from its start to its end, whichever way it runs, and no others, also in a clip of
// several rectangles.
TEST(CanvasDrawing, WideLinesAlongTheAxesFillTheirRectangle) {
    struct Case {
        plat::Point from, to;
        plat::Rect pixels;
    };
    const Case cases[] = {{{10, 10}, {20, 10}, {10, 8, 20, 12}},
                          {{20, 10}, {10, 10}, {10, 8, 20, 12}},
                          {{30, 5}, {30, 15}, {28, 5, 32, 15}},
                          {{30, 15}, {30, 5}, {28, 5, 32, 15}}};
    const plat::Rect hole{12, 0, 14, 40};
    for (bool clipped : {false, true}) {
        for (const Case& c : cases) {
            plat::Bitmap bm(40, 30);
            bm.setPixelFormat(plat::PixelFormat::pf32bit);
            bm.fill(white);
            {
                plat::Canvas canvas(bm);
                if (clipped) canvas.excludeClipRect(hole);
                canvas.setPen(plat::flatRoundPen(red, 4));
                canvas.polyline({c.from, c.to});
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= c.pixels.left && x < c.pixels.right && y >= c.pixels.top && y < c.pixels.bottom;
                    const bool cut = clipped && x >= hole.left && x < hole.right;
                    EXPECT_EQ(bm.pixel(x, y), inside && !cut ? red : white)
                        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << " at " << x << "," << y;
                }
        }
    }
}

// A segment's pixels are worked out from its start: moved by whole pixels, a line sets the
// same pixels moved, whether its segments are short or long, narrow or wide.
TEST(CanvasDrawing, WideLinesSetTheSamePixelsWhereverTheyLie) {
    const plat::Point shifts[] = {{1, 0}, {0, 1}, {37, 91}, {255, 3}};
    for (const plat::Pen& pen : {plat::flatRoundPen(black, 2), plat::roundPen(black, 3), plat::flatRoundPen(black, 4),
                                 plat::flatRoundPen(black, 7), plat::roundPen(black, 20)}) {
        for (int reach : {12, 40}) {
            std::vector<std::vector<plat::Point>> lines;
            for (unsigned seed = 1; seed <= 8; ++seed) {
                std::vector<plat::Point> line = walk(seed, 0);
                for (plat::Point& p : line) p = {120 + (p.x * reach) / 12, 120 + (p.y * reach) / 12};
                lines.push_back(line);
            }
            const auto draw = [&](plat::Bitmap& bm, plat::Point shift) {
                bm.setPixelFormat(plat::PixelFormat::pf32bit);
                bm.fill(white);
                plat::Canvas canvas(bm);
                canvas.setPen(pen);
                for (const std::vector<plat::Point>& line : lines) {
                    std::vector<plat::Point> moved;
                    for (const plat::Point& p : line) moved.push_back({p.x + shift.x, p.y + shift.y});
                    canvas.polyline(moved);
                }
            };
            plat::Bitmap here(240, 240);
            draw(here, {0, 0});
            for (const plat::Point& shift : shifts) {
                plat::Bitmap there(240 + shift.x, 240 + shift.y);
                draw(there, shift);
                int differing = 0;
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 240; ++x) differing += here.pixel(x, y) != there.pixel(x + shift.x, y + shift.y);
                EXPECT_EQ(differing, 0) << pen.width << " reach " << reach << " moved " << shift.x << "," << shift.y;
            }
        }
    }
}


// Each call's lines lie over those of the calls before it, pen after pen, and a call of many
// lines has set all of them when it returns.
TEST(CanvasDrawing, WideLinesOfEachCallLieOverThoseBefore) {
    for (int width : {2, 4, 20}) {
        plat::Bitmap bm(100, 60);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(white);
        {
            plat::Canvas canvas(bm);
            canvas.setPen(plat::roundPen(red, width));
            canvas.polyline({{10, 30}, {22, 30}, {34, 31}, {46, 30}, {58, 30}, {70, 31}, {90, 30}});
            canvas.setPen(plat::flatRoundPen(black, width));
            canvas.polyPolyline({{30, 10}, {30, 22}, {31, 34}, {30, 50}, {60, 10}, {61, 22}, {60, 50}}, {4, 3});
            canvas.setPen(plat::roundPen(red, width));
            canvas.polyline({{55, 48}, {66, 48}, {77, 48}});
        }
        EXPECT_EQ(bm.pixel(30, 30), black) << width;
        EXPECT_EQ(bm.pixel(60, 30), black) << width;
        EXPECT_EQ(bm.pixel(60, 48), red) << width;
        EXPECT_EQ(bm.pixel(16, 30), red) << width;
        EXPECT_EQ(bm.pixel(30, 16), black) << width;
    }
}

// A line of many segments, far more than are held at once, sets the same pixels as its
// segments drawn one by one: with round ends they meet in the same discs.
TEST(CanvasDrawing, ALineOfManySegmentsSetsThePixelsOfItsSegments) {
    std::vector<plat::Point> line;
    unsigned seed = 5;
    for (int k = 0; k < 4000; ++k) {
        seed = seed * 134775813u + 1;
        line.push_back({20 + int(seed >> 16) % 160, 20 + int(seed >> 8) % 120});
        line.push_back({line.back().x + int(seed >> 4) % 25 - 12, line.back().y + int(seed >> 12) % 25 - 12});
    }
    plat::Bitmap whole(200, 160), bySegment(200, 160);
    for (plat::Bitmap* bm : {&whole, &bySegment}) {
        bm->setPixelFormat(plat::PixelFormat::pf32bit);
        bm->fill(white);
        plat::Canvas canvas(*bm);
        canvas.setPen(plat::roundPen(black, 5));
        if (bm == &whole) {
            canvas.polyline(line);
            continue;
        }
        for (std::size_t k = 0; k + 1 < line.size(); ++k) canvas.polyline({line[k], line[k + 1]});
    }
    int differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) differing += whole.pixel(x, y) != bySegment.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// A clip only takes pixels away: a line set inside a clip of one rectangle or of several
// sets the pixels it sets unclipped that lie in the clip, for segments short and long.
TEST(CanvasDrawing, WideLinesInAClipSetTheirUnclippedPixelsInsideIt) {
    const plat::Region frame({13, 9, 101, 77});
    const plat::Region holed = plat::Region::combined(frame, plat::Region({40, 30, 52, 95}), plat::rgnDiff);
    for (const plat::Pen& pen : {plat::flatRoundPen(black, 2), plat::roundPen(black, 5), plat::flatRoundPen(black, 19)}) {
        for (const plat::Region* clip : {&frame, &holed}) {
            plat::Bitmap whole(120, 90), clipped(120, 90);
            for (plat::Bitmap* bm : {&whole, &clipped}) {
                bm->setPixelFormat(plat::PixelFormat::pf32bit);
                bm->fill(white);
                plat::Canvas canvas(*bm);
                if (bm == &clipped) canvas.selectClipRegion(*clip, plat::rgnCopy);
                canvas.setPen(pen);
                for (unsigned seed = 1; seed <= 10; ++seed) {
                    std::vector<plat::Point> line = walk(seed, 0);
                    const int k = static_cast<int>(seed % 3) + 1;
                    for (plat::Point& p : line) p = {60 + p.x * k, 45 + p.y * k};
                    canvas.polyline(line);
                }
            }
            int inked = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 120; ++x) {
                    const int expected = clip->contains(x, y) ? whole.pixel(x, y) : white;
                    inked += expected == black;
                    EXPECT_EQ(clipped.pixel(x, y), expected) << pen.width << " at " << x << "," << y;
                }
            EXPECT_GT(inked, 300) << pen.width;
        }
    }
}
