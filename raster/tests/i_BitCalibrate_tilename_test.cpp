// Grid tile names: the tile each name form gives, the names that fail, and the pixel size
// from the image's width.
#include <gtest/gtest.h>

#include "raster/i_BitCalibrate_tilename.h"
#include "raster_fixture.h"

// Checks tile names against expected boxes in metres, then checks the pixel size that comes from
// spreading a tile over an image's width. The first test calls tileNameBox on bare names. The
// second goes through OScalibration, which takes the width from a saved image, and
// tileCalibration, which is handed the width.
TEST(TileNames, Boxes) {
    // x and y are the lower-left corner. A digit after the four figures picks a quarter, and a
    // second one a quarter of that: in TQ358013 the 1 adds (0, 500) and the 3 adds (250, 250),
    // giving 535250, 180750.
    const struct {
        const char* name;
        bool ok;
        double x, y, size;
    } cases[] = {
        {"TQ", true, 500000, 100000, 100000},
        {"TQ38", true, 530000, 180000, 10000},
        {"TQNE", true, 550000, 150000, 50000},
        {"TQ3580", true, 535000, 180000, 1000},
        {"TQ38NE", true, 535000, 185000, 5000},
        {"TQ35803", true, 535500, 180500, 500},
        {"TQ3580NE", true, 535500, 180500, 500},
        {"tq3580ne", true, 535500, 180500, 500},
        {"TQ358013", true, 535250, 180750, 250},
        {"53501800", true, 535000, 180000, 1000},
        {"TQ3580_colour", true, 535000, 180000, 1000},
        {"TQ3580 2003 scan", true, 535000, 180000, 1000},
        {"HP", true, 400000, 1200000, 100000},
        {"NT27", true, 320000, 670000, 10000},
        {"SV", true, 0, 0, 100000},
        {"AB12", false, 0, 0, 0},
        {"TQ3", false, 0, 0, 0},
        {"TQ358", false, 0, 0, 0},
        {"T", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"TQ3X", false, 0, 0, 0},
        {"TQNX", false, 0, 0, 0},
        {"TQ35X0", false, 0, 0, 0},
        {"5350180", false, 0, 0, 0},
        {"535018000", false, 0, 0, 0},
        {"5350180A", false, 0, 0, 0},
        {"53501800_colour", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        ASSERT_EQ(tileNameBox(c.name, x1, y1, x2, y2), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(x1, c.x);
        EXPECT_EQ(y1, c.y);
        EXPECT_EQ(x2, c.x + c.size);
        EXPECT_EQ(y2, c.y + c.size);
    }
}

class TileNameTest : public RasterTest {};

// The pixel size is the tile's side over the width: 1000 / 1000 = 1 and 10000 / 4000 = 2.5.
TEST_F(TileNameTest, PixelSizeFromTheImagesWidth) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    ASSERT_TRUE(OScalibration(save("TQ3580.bmp", bmpHeader(1000, 1000, 24)), x1, y1, x2, y2, mp));
    EXPECT_EQ(mp, 1);
    EXPECT_EQ(x1, 535000);
    ASSERT_TRUE(OScalibration(save("TQ38.jpg", jpegStart() + jpegFrame(0xC0, 4000, 4000)), x1, y1, x2, y2, mp));
    EXPECT_EQ(mp, 2.5);
    // No such file is made here: the name and the width passed in are enough, 10000 / 400 = 25.
    ASSERT_TRUE(tileCalibration("/maps/TQ38.png", 400, x1, y1, x2, y2, mp));
    EXPECT_EQ(mp, 25);
    // No width: no calibration. OScalibration probes only BMP, TIFF and JPEG.
    EXPECT_FALSE(tileCalibration("/maps/TQ38.png", 0, x1, y1, x2, y2, mp));
    EXPECT_FALSE(OScalibration(save("TQ38.png", pngHeader(400, 400)), x1, y1, x2, y2, mp));
    // The name is a valid tile, but the content yields no width.
    EXPECT_FALSE(OScalibration(save("TQ38.tif", "II*\0"), x1, y1, x2, y2, mp));
}
