// Run-list regions over 1-bit images and the pixel loops: rectangles unioned, box, frame, the
// border flood fill and the exclusive-or combine, each against the pixels it must touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/mono_pixels.h"
#include "platform/mono_region.h"

namespace {

// A 1-bit bitmap from rows of '#' (index 1) and '.' (index 0).
plat::Bitmap picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so the list must hold at least one row and no row may be
    // shorter than the first.
    plat::Bitmap bm(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    bm.setPixelFormat(plat::PixelFormat::pf1bit);
    for (int y = 0; y < bm.height(); ++y) {
        std::uint8_t* row = bm.scanLine(y);
        for (int x = 0; x < bm.width(); ++x) {
            // Pixels run from the high bit down: x = 10 lies in byte 10 >> 3 = 1 under the mask
            // 0x80 >> 2 = 0x20.
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            // The bit is cleared as well as set, so the picture doesn't depend on what the new
            // bitmap held before.
            row[x >> 3] = rows[y][x] == '#' ? row[x >> 3] | bit : row[x >> 3] & static_cast<std::uint8_t>(~bit);
        }
    }
    return bm;
}

std::vector<std::string> rowsOf(const plat::Bitmap& bm) {
    std::vector<std::string> rows;
    for (int y = 0; y < bm.height(); ++y) {
        std::string s;
        // The shift binds before the mask and the mask before the choice: for x = 10 byte 1 moves
        // right by 5, which brings its bit 0x20 down to 1.
        for (int x = 0; x < bm.width(); ++x) s += bm.scanLine(y)[x >> 3] >> (7 - (x & 7)) & 1 ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

TEST(MonoRegion, RectanglesUnionIntoRunsWithTheirBox) {
    plat::MonoRegion region;
    EXPECT_TRUE(region.isEmpty());
    EXPECT_EQ(region.boundingBox(), plat::Rect{});
    region.addRect({2, 1, 5, 3});
    // Right and bottom edges are exclusive: the first rectangle ends at x = 4 and this one starts
    // at 5, so row 2 becomes one unbroken stretch from 2 to 7.
    region.addRect({5, 2, 8, 4});  // touches the first on row 2
    region.addRect({1, 6, 1, 9});  // empty
    region.addRect({0, 0, 3, 1});
    // The empty rectangle reaches down to 9, so a bottom of 4 shows that it didn't stretch the
    // box.
    EXPECT_EQ(region.boundingBox(), (plat::Rect{0, 0, 8, 4}));
    const std::vector<std::string> expected{"###.....", "..###...", "..######", ".....###"};
    // The loops go one row below the box and one column past either side. The range tests in the
    // expectation come first, so that the picture is not indexed outside its rows.
    for (int y = 0; y < 5; ++y)
        for (int x = -1; x < 9; ++x)
            EXPECT_EQ(region.contains(x, y), y < 4 && x >= 0 && x < 8 && expected[y][x] == '#') << x << ' ' << y;
}

TEST(MonoRegion, TheFrameIsThePixelsWithOneOfTheirEightNeighboursOutside) {
    plat::MonoRegion region;
    region.addRect({1, 1, 7, 5});
    region.addRect({3, 5, 5, 7});
    plat::Bitmap bm = picture(std::vector<std::string>(8, std::string(9, '.')));
    // Row 4 is framed along its whole length, even above the stem: (3, 4) has all four direct
    // neighbours inside, but (2, 5) at its lower left is outside.
    region.frame(bm, 1);
    EXPECT_EQ(rowsOf(bm), (std::vector<std::string>{".........", ".######..", ".#....#..", ".#....#..",
                                                     ".######..", "...##....", "...##....", "........."}));
    plat::MonoRegion holed;  // a hole's frame closes round its corners
    // These pieces make a 6 by 6 square, two pixels thick, round a hole at x and y 2 to 3. Pixel
    // (1, 1) meets the hole only diagonally at (2, 2), so four neighbours alone would leave it out
    // of the frame.
    holed.addRect({0, 0, 6, 1});
    holed.addRect({0, 5, 6, 6});
    holed.addRect({0, 1, 1, 5});
    holed.addRect({5, 1, 6, 5});
    holed.addRect({1, 1, 5, 2});
    holed.addRect({1, 4, 5, 5});
    holed.addRect({1, 2, 2, 4});
    holed.addRect({4, 2, 5, 4});
    plat::Bitmap ring = picture(std::vector<std::string>(6, std::string(6, '.')));
    holed.frame(ring, 1);
    EXPECT_EQ(rowsOf(ring), (std::vector<std::string>{"######", "######", "##..##", "##..##", "######", "######"}));
    plat::Bitmap edge = picture(std::vector<std::string>(3, std::string(3, '#')));
    plat::MonoRegion beyond;
    beyond.addRect({-2, -2, 2, 2});  // clipped to the bitmap
    // Neighbours are judged by the region, not by the clipped part. (0, 0) has its eight
    // neighbours inside the region, some of them off the bitmap, so it keeps its 1 while (1, 0),
    // (0, 1) and (1, 1) are cleared.
    beyond.frame(edge, 0);
    EXPECT_EQ(rowsOf(edge), (std::vector<std::string>{"#.#", "..#", "###"}));
}

TEST(MonoPixels, BorderFillStopsAtTheBorderIndexFourConnected) {
    plat::Bitmap bm = picture({"#####...", "#...#...", "#.#.#...", "#...##..", "#####.#.", "........"});
    EXPECT_FALSE(plat::borderFill(bm, 0, 0, 1, 1));  // on the border
    EXPECT_FALSE(plat::borderFill(bm, 8, 0, 1, 1));  // outside
    // The fourth argument is the border index and the fifth the fill. The fill flows round the
    // single border pixel at (2, 2) and leaves the outside alone.
    ASSERT_TRUE(plat::borderFill(bm, 1, 1, 1, 1));
    EXPECT_EQ(rowsOf(bm), (std::vector<std::string>{"#####...", "#####...", "#####...", "######..", "#####.#.",
                                                     "........"}));
    plat::Bitmap other = picture({"..#", ".#.", "#.."});
    ASSERT_TRUE(plat::borderFill(other, 0, 0, 1, 0));  // fills with another index than the border
    EXPECT_EQ(rowsOf(other), (std::vector<std::string>{"..#", ".#.", "#.."}));
    // The start pixel has index 0, which is the border index here, so the fill is refused.
    EXPECT_FALSE(plat::borderFill(other, 2, 2, 0, 0));
    ASSERT_TRUE(plat::borderFill(other, 2, 2, 1, 1));  // the corner is cut off diagonally only
    EXPECT_EQ(rowsOf(other), (std::vector<std::string>{"..#", ".##", "###"}));
}

TEST(MonoPixels, ExclusiveOrCombinesOverTheCommonSize) {
    plat::Bitmap target = picture({"##..##..##", "..........", "##########"});
    const plat::Bitmap source = picture({"#.#.#.#.#.#.", "############"});
    // Ten columns and two rows are common. Row 0 starts ## against #. and gives .#, row 2 has no
    // source row and stays as it was, and the source's last two columns are ignored.
    plat::xorCombine(target, source);
    EXPECT_EQ(rowsOf(target), (std::vector<std::string>{".##..##..#", "##########", "##########"}));
}

}  // namespace
