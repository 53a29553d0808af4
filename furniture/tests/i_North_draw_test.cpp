// North arrows drawn into bitmaps: every design puts ink inside its box only, the symbol
// sits over the word for north, the sun path stays finite beyond the polar circles and the
// roses differ as their choices say.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/testing/foundation_fixture.h"
#include "foundation/i_base_bitmapread.h"
#include "furniture/i_North_draw.h"
#include "furniture/tests/key_lines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/metafile_writer.h"
#include "platform/testing/colours.h"

namespace {

class NorthDrawTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // The box (20, 20)-(220, 220) of a 240-pixel bitmap.
    void draw(Tnorth& north) {
        bm.setSize(240, 240);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kUntouched);
        plat::Canvas canvas(bm);
        TnorthDraw().Draw(north, canvas, {20, 20, 220, 220}, 4);
    }
    int count(TColor colour, int y0 = 0, int y1 = 240) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 240; ++x) n += bm.pixel(x, y) == colour;
        return n;
    }
    bool inkOutsideBox() const {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x)
                if ((x < 19 || x > 220 || y < 19 || y > 220) && bm.pixel(x, y) != kUntouched) return true;
        return false;
    }
    plat::Bitmap bm;
};

TEST_F(NorthDrawTest, EveryDesignDrawsInsideItsBox) {
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 100, 101, 102, 103, 104}) {
        Tnorth north;
        north.northType = type;
        north.colour1 = kRed;
        north.colour2 = kBlue;
        draw(north);
        EXPECT_GT(240 * 240 - count(kUntouched), 50) << type;
        EXPECT_FALSE(inkOutsideBox()) << type;
    }
}

TEST_F(NorthDrawTest, SymbolStandsOverTheWordForNorth) {
    Tnorth north;
    draw(north);
    // The symbol above the label's top (the shrunk box top plus 0.6 of its side), the word below.
    const int labelTop = 45 + 90;
    EXPECT_GT(count(kBlack, 20, labelTop - 5), 500);
    EXPECT_GT(count(kBlack, labelTop, 220), 100);
    Tnorth wide;
    wide.northstring = "NorthNorthNorthNorth";  // shrunk to fit
    draw(wide);
    EXPECT_FALSE(inkOutsideBox());
}

TEST_F(NorthDrawTest, SunPathBeyondThePolarCirclesDrawsNoSector) {
    double A = 0;
    ASSERT_TRUE(TnorthDraw::sunPathAngle(0, A));
    EXPECT_NEAR(A, std::numbers::pi / 2 - TnorthDraw::obliquity, 1e-12);
    EXPECT_TRUE(TnorthDraw::sunPathAngle(66, A));
    EXPECT_FALSE(TnorthDraw::sunPathAngle(67, A));
    EXPECT_FALSE(TnorthDraw::sunPathAngle(90, A));
    EXPECT_FALSE(TnorthDraw::sunPathAngle(-80, A));

    Tnorth north;
    north.northType = 13;
    north.colour1 = kRed;
    north.colour2 = kBlue;
    north.latitude = 80;
    draw(north);
    EXPECT_EQ(count(kBlue), 0);
    EXPECT_EQ(count(kRed), 0);
    // The sector of colour 1, of half-angle A, opens downward in the north and upward in the south.
    const TColor paleRed = Tos::FadeColour(kRed, kWhite, 50);
    north.latitude = 50;
    draw(north);
    EXPECT_GT(count(paleRed, 121, 240), 1000);
    EXPECT_EQ(count(paleRed, 0, 119), 0);
    north.latitude = -50;
    draw(north);
    EXPECT_GT(count(paleRed, 0, 119), 1000);
    EXPECT_EQ(count(paleRed, 121, 240), 0);
}

TEST_F(NorthDrawTest, RoseChoiceSevenHasTheNarrowerWaist) {
    Tnorth north;
    north.colour = kBlue;
    north.northType = 11;  // choice 6
    draw(north);
    const int broad = count(kBlue);
    north.northType = 12;  // choice 7
    draw(north);
    EXPECT_LT(count(kBlue), broad);
}

TEST_F(NorthDrawTest, PictureDesignsFitTheirFilesAndShowAnOutlinedBoxWithout) {
    // A bitmap half red, half white (see-through), 40 x 20: fitted, 200 x 100 in the middle.
    plat::Bitmap arrow(40, 20);
    arrow.setPixelFormat(plat::PixelFormat::pf24bit);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) arrow.setPixel(x, y, x < 20 ? kRed : kWhite);
    const std::string bmp = (root / "arrow.bmp").string();
    ASSERT_TRUE(TBitmapRead().saveAs(arrow, bmp));
    plat::MetafileWriter writer(2000, 2000, 96);
    writer.selectObject(writer.createBrush(plat::emf::bsSolid, kBlue));
    writer.ellipse({0, 0, 76, 76});
    plat::Metafile emf;
    ASSERT_TRUE(emf.load(writer.finish()));
    const std::string meta = (root / "arrow.emf").string();
    ASSERT_TRUE(emf.saveToFile(meta));

    Tnorth bitmap;
    bitmap.loadfromList(lines({"north type=15", ("filename=" + bmp).c_str()}));
    draw(bitmap);
    EXPECT_NEAR(count(kRed), 100 * 100, 400);
    EXPECT_EQ(bm.pixel(170, 120), kUntouched);  // white is see-through
    EXPECT_EQ(bm.pixel(30, 30), kUntouched);
    Tnorth metafile;
    metafile.loadfromList(lines({"north type=16", ("filename=" + meta).c_str()}));
    draw(metafile);
    EXPECT_EQ(bm.pixel(120, 120), kBlue);
    EXPECT_EQ(bm.pixel(22, 22), kUntouched);
    // The wrong kind of file, or none: the box outlined in silver and filled white.
    for (const std::string& file : {meta, std::string()}) {
        Tnorth none;
        none.northType = 15;
        none.loadPicture(file);
        draw(none);
        EXPECT_EQ(bm.pixel(20, 120), kSilver) << file;
        EXPECT_EQ(bm.pixel(120, 120), kWhite) << file;
    }
}

TEST_F(NorthDrawTest, SymbolCodesMapToTheirUnicodeForms) {
    EXPECT_EQ(TnorthDraw::symbolOf(217), U'\u2B99');
    EXPECT_EQ(TnorthDraw::symbolOf(241), U'\u21E7');
    EXPECT_EQ(TnorthDraw::symbolOf(71), U'\u261D');
    EXPECT_EQ(TnorthDraw::symbolOf(65), U'A');
}

}  // namespace
