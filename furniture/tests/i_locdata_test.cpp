// Location maps: their key lines, the scale options' fitting of the footprint, outlines
// of thin lines, and the land outside the footprint greyed or paled over an image.
#include <gtest/gtest.h>

#include "foundation/i_base_bitmapread.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_locdata.h"
#include "furniture/tests/key_lines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF;

class LocationMapTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    void TearDown() override {
        freeBitman();
        FoundationTest::TearDown();
    }
    // A square footprint of side metres round (cx, cy) drawn into a w x h bitmap.
    void draw(TlocData& loc, int w, int h, double ppmm, double side, double cx = 0, double cy = 0) {
        bm.setSize(w, h);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0x00FF00);
        plat::Canvas canvas(bm);
        const double s = side / 2;
        loc.Draw(canvas, {0, 0, w, h}, ppmm, cx - s, cy + s, cx + s, cy + s, cx + s, cy - s, cx - s, cy - s);
    }
    // The pixels of the colour in the row or the column.
    int inRow(int y, int colour) const {
        int n = 0;
        for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    int inColumn(int x, int colour) const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y) n += bm.pixel(x, y) == colour;
        return n;
    }
    // A 100 x 100 red image without calibration: its pixels are its world units.
    std::string redImage() {
        plat::Bitmap image(100, 100);
        image.setPixelFormat(plat::PixelFormat::pf24bit);
        image.fill(kRed);
        const std::string file = (root / "red.bmp").string();
        TBitmapRead writer;
        EXPECT_TRUE(writer.saveAs(image, file));
        return file;
    }
    plat::Bitmap bm;
};

TEST_F(LocationMapTest, KeyLinesFollowTheScaleOptionAndNumberTheImages) {
    TlocData fresh;
    TStringList list;
    fresh.SaveToList(list);
    EXPECT_EQ(texts(list), std::vector<std::string>{"scale=50000"});

    TlocData loc;
    loc.rootDir = root.string() + "/";
    loc.scaleStr = "double";
    loc.style = "grey";
    loc.colourstr = "blue";
    loc.linewidth = 0.25;
    loc.addFile((root / "a.png").string());
    loc.addFile((root / "b.png").string());
    TStringList saved;
    loc.SaveToList(saved);
    EXPECT_EQ(texts(saved), (std::vector<std::string>{"scale option=double", "style=grey", "box colour=blue",
                                                      "line width=0.25", "file 1=<root>a.png", "file 2=<root>b.png"}));

    TlocData back;
    back.rootDir = loc.rootDir;
    back.scale = 1;
    back.loadfromList(saved);
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[1].path, (root / "b.png").string());
    EXPECT_EQ(back.scale, 50000);  // reset before reading
    TStringList again;
    back.SaveToList(again);
    EXPECT_EQ(texts(again), texts(saved));

    back.loadfromList(lines({"scale=25000.5", "line width=0.4"}));
    EXPECT_TRUE(back.files.empty());
    TStringList fixed;
    back.SaveToList(fixed);
    EXPECT_EQ(texts(fixed), std::vector<std::string>{"scale=25000.5"});
}

TEST_F(LocationMapTest, DoubleDrawsTheFootprintCentredItsMidLinesSpanningTheShorterSide) {
    TlocData loc;
    loc.scaleStr = "double";
    draw(loc, 200, 100, 4, 1000, 5000, 7000);
    // The box white, the footprint 50 pixels square round (100, 50) in red.
    EXPECT_EQ(bm.pixel(5, 5), kWhite);
    EXPECT_EQ(bm.pixel(100, 50), kWhite);
    int left = -1, right = -1;
    for (int x = 0; x < 200; ++x)
        if (inColumn(x, kRed) > 20) (left < 0 ? left : right) = x;
    int top = -1, bottom = -1;
    for (int y = 0; y < 100; ++y)
        if (inRow(y, kRed) > 20) (top < 0 ? top : bottom) = y;
    EXPECT_NEAR(right - left, 50, 2);
    EXPECT_NEAR(bottom - top, 50, 2);
    EXPECT_NEAR((left + right) / 2.0, 100, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 50, 2);

    loc.scaleStr = "treble";
    draw(loc, 200, 100, 4, 1000);
    int columns = 0;
    for (int x = 0; x < 200; ++x) columns += inColumn(x, kRed) > 0;
    EXPECT_NEAR(columns, 100 / 3.0 + 1, 3);
}

TEST_F(LocationMapTest, FixedScaleSetsThePixelsAndAThinLineStillDrawsOnePixel) {
    TlocData loc;
    loc.scale = 10000;  // at 4 pixels a millimetre 2.5 metres a pixel
    loc.linewidth = 0.01;
    draw(loc, 200, 200, 4, 250);
    int rows = 0;
    for (int y = 0; y < 200; ++y) rows += inRow(y, kRed) > 0;
    EXPECT_NEAR(rows, 101, 2);
    // One pixel wide: the middle row holds the two sides alone.
    EXPECT_EQ(inRow(100, kRed), 2);

    loc.linewidth = 1;
    draw(loc, 200, 200, 4, 250);
    EXPECT_EQ(inRow(100, kRed), 8);
    // An option of no known name draws at the fixed scale.
    loc.scaleStr = "quadruple";
    draw(loc, 200, 200, 4, 250);
    EXPECT_EQ(inRow(100, kRed), 8);
    rows = 0;
    for (int y = 0; y < 200; ++y) rows += inRow(y, kRed) > 0;
    EXPECT_NEAR(rows, 104, 2);
}

TEST_F(LocationMapTest, GreyAndPaleChangeOnlyTheLandOutsideTheFootprint) {
    const std::string image = redImage();
    for (const std::string style : {"none", "grey", "pale"}) {
        TlocData loc;
        loc.scale = 1000;  // one world unit a pixel at 1 pixel a millimetre
        loc.style = style;
        loc.colourstr = "blue";
        loc.addFile(image);
        draw(loc, 100, 100, 1, 50, 50, 50);
        EXPECT_EQ(bm.pixel(50, 50), kRed) << style;
        const int outside = bm.pixel(5, 5);
        const int r = outside & 0xFF, g = outside >> 8 & 0xFF, b = outside >> 16 & 0xFF;
        const bool asStyled = style == "none"   ? outside == kRed
                              : style == "grey" ? r == g && g == b && r < 255
                                                : r == 255 && g > 100 && g < 150 && g == b;
        EXPECT_TRUE(asStyled) << style << " " << std::hex << outside;
    }
}

TEST_F(LocationMapTest, DegenerateFootprintsAndScalesDrawOnlyTheWhiteBox) {
    struct Case {
        const char* option;
        double scale, ppmm, side;
    };
    for (const Case& c : {Case{"double", 50000, 4, 0}, Case{"fixed", 0, 4, 1000}, Case{"fixed", 50000, 0, 1000},
                          Case{"treble", 50000, 4, 0}}) {
        TlocData loc;
        loc.scaleStr = c.option;
        loc.scale = c.scale;
        draw(loc, 60, 40, c.ppmm, c.side);
        EXPECT_EQ(inRow(20, kWhite), 60) << c.option << " " << c.scale << " " << c.ppmm;
    }
}

}  // namespace
