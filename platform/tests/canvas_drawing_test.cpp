/*
 * Draws onto small bitmaps through a canvas and checks single pixels, or counts of a colour,
 * against values worked out by hand. The usual path is to fill a bitmap with a known colour, build
 * a canvas on it, set the pen, brush or mode, draw, and read the pixels back. Many tests end the
 * canvas's scope before reading the bitmap; others read through the live canvas. Colours keep red
 * in the low byte and blue in the third.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int white = 0xFFFFFF, black = 0, red = 0x0000FF;

// Counts from x1 up to but not including x2, so 2 to 26 looks at 24 pixels.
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
    // The line's ends are left out and either phase is accepted: the two pixels of each of the 12
    // pairs must differ. The count then shows that exactly one of each pair is black.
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
        // The counts split the eight points into an outer and an inner square. Both run the same
        // way round, so a winding fill would colour the inner one too; under odd-even, (15, 15)
        // lies inside two rings and stays empty.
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
    // A total of 784 means no black is left between the lines, so the hatch background has
    // replaced what was there.
    EXPECT_EQ(reds + whites, 28 * 28);
}

TEST(CanvasDrawing, BackwardDiagonalHatchDrawsRisingLinesOverWhatLiesUnder) {
    plat::Bitmap bm(32, 32);
    bm.fill(black);
    {
        plat::Canvas canvas(bm);
        canvas.setBrushStyle(plat::BrushStyle::BackwardDiagonal);
        canvas.setBrushColour(red);
        canvas.setHatchBackground(white);  // not used: the background shows through
        canvas.setPen(plat::Pen{false, 1, 0, plat::PenStyle::Solid, {}});
        canvas.polygon({{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    }
    int reds = 0, blacks = 0, rising = 0;
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            const bool r = bm.pixel(x, y) == red;
            reds += r;
            blacks += bm.pixel(x, y) == black;
            // At the edges of the scan this reads x = 30 and y = 1, still inside the polygon, so
            // no bounds test is needed.
            rising += r && bm.pixel(x + 1, y - 1) == red;  // "/": up to the right
        }
    EXPECT_GT(reds, 0);
    EXPECT_EQ(reds + blacks, 28 * 28) << "only the lines and the black under them";
    EXPECT_GT(rising, reds / 2);
}

TEST(CanvasDrawing, InvertModeDrawnTwiceRestores) {
    plat::Bitmap bm(20, 20);
    bm.fill(0x336699);
    plat::Canvas canvas(bm);
    canvas.setInvertMode(true);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.ellipse({2, 2, 18, 18});
    // The clear brush leaves only the outline, and (2, 10) is its leftmost point. Inverting flips
    // each channel: 0x33, 0x66, 0x99 become 0xCC, 0x99, 0x66.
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
        // Each source pixel becomes a 2 by 2 block: red covers columns 0 and 1, white columns 2
        // and 3.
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
    // The 2 by 2 piece fills a 4 by 4 bitmap, so the red pixel at its corner covers (0, 0) to (1,
    // 1).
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
        // Surface pixel (4, 4) lands at (0, 0), while (6, 6) would be past the 6 by 6 surface. The
        // first copy left black at (2, 2), so the white there has to be written, not merely left
        // over.
        canvas.copyTo({4, 4, 7, 7}, piece);
        EXPECT_EQ(piece.pixel(0, 0), black);
        EXPECT_EQ(piece.pixel(2, 2), white);
    }
}

// A piece of tens of thousands of pixels a side (a huge symbol's box) is copied into a small
// bitmap without a whole-size copy first: the surface lands scaled in its place, white round it.
TEST(CanvasDrawing, CopyToOfAHugePieceScalesTheSurfaceIntoPlace) {
    plat::Bitmap surface(400, 400);
    surface.setPixelFormat(plat::PixelFormat::pf32bit);
    surface.fill(red);
    plat::Canvas canvas(surface);
    plat::Bitmap piece(200, 200);
    // The box is 40000 wide for 200 pixels, so 200 units share one pixel. The surface starts 19800
    // units in and is 400 wide, which puts it on pixels 99 and 100 both ways; the points checked
    // below lie just outside that or in the corners.
    canvas.copyTo({200 - 20000, 200 - 20000, 200 + 20000, 200 + 20000}, piece);
    EXPECT_EQ(piece.pixel(100, 100), red);
    for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {0, 199}, {199, 199}, {97, 100}, {100, 103}})
        EXPECT_EQ(piece.pixel(x, y), white) << x << ", " << y;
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
        // A round end of a pen 6 wide reaches 3 past x = 25 and so covers 27; a flat end stops at
        // 25.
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
    // With no outline the fill itself has to reach the polygon's left edge.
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
            // The row points into the live pixels, so the change shows through the canvas at once
            // and in the bitmap afterwards. Blue is the first byte in memory but the third in a
            // colour value, hence 0x00FFFF.
            row.bytes[3 * c.pixelBytes] = 0;  // blue of pixel 3
            EXPECT_EQ(canvas.pixel(3, 2), 0x00FFFF);
            // Rows run from 0 to 3; one past the end gives a null pointer.
            EXPECT_EQ(canvas.scanLine(4).bytes, nullptr);
        }
        EXPECT_EQ(bm.pixel(3, 2), 0x00FFFF);
    }
}
