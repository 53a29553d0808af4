// Enhanced metafiles: written record by record and played onto bitmaps (mapping modes,
// transforms, objects, saved states, text, bitmaps), other records stepped over by their
// size, bytes kept as read, and pictures recorded from a canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/metafile_canvas.h"
#include "platform/metafile_writer.h"

namespace metafileTests {

using namespace plat;

constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// A 100 x 100 picture at 2540 pixels an inch: one pixel of its device a hundredth of a millimetre.
struct Picture {
    Picture() : writer(10000, 10000, 2540) {}
    Metafile done() {
        Metafile meta;
        EXPECT_TRUE(meta.load(writer.finish()));
        return meta;
    }
    MetafileWriter writer;
};

// Played into a box of the size (or of box pixels) from the bitmap's top-left corner.
Bitmap played(const Metafile& meta, int size = 100, int box = 0) {
    Bitmap bm(size, size);
    bm.setPixelFormat(PixelFormat::pf32bit);
    bm.fill(kWhite);
    Canvas canvas(bm);
    meta.play(canvas, {0, 0, box > 0 ? box : size, box > 0 ? box : size});
    return bm;
}

// Green DejaVu Sans text, its top at the reference point, of the logical font height.
void greenText(MetafileWriter& w, int height, int x, int y, const std::u16string& text) {
    MetafileFont font;
    font.height = height;
    font.faceName = u"DejaVu Sans";
    w.selectObject(w.createFont(font));
    w.setBkMode(emf::bkTransparent);
    w.setTextColor(kGreen);
    w.setTextAlign(taTop);
    w.extTextOut(x, y, text, {});
}

int count(const Bitmap& bm, int colour) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == colour;
    return n;
}

// A red square without outline over the given logical box.
void redSquare(MetafileWriter& w, const Rect& box) {
    w.selectObject(w.createBrush(emf::bsSolid, kRed));
    w.selectObject(emf::kStockObject | emf::nullPen);
    w.rectangle(box);
}

TEST(Metafile, MappingModesPlaceTheirUnitsOnTheFrame) {
    // The square (20, 20)-(60, 60) of the 100-pixel picture in each mode's units.
    struct Case {
        const char* name;
        std::function<void(MetafileWriter&)> map;
        Rect box;
    };
    const Case cases[] = {
        {"text", [](MetafileWriter&) {}, {2000, 2000, 6000, 6000}},
        {"high metric, y up", [](MetafileWriter& w) { w.setMapMode(emf::mmHiMetric); }, {2000, -2000, 6000, -6000}},
        {"low metric", [](MetafileWriter& w) { w.setMapMode(emf::mmLoMetric); }, {200, -200, 600, -600}},
        {"twips", [](MetafileWriter& w) { w.setMapMode(emf::mmTwips); }, {1134, -1134, 3402, -3402}},
        {"anisotropic", [](MetafileWriter& w) {
             w.setMapMode(emf::mmAnisotropic);
             w.setWindowExt(100, 200);
             w.setViewportExt(10000, 10000);
         }, {20, 40, 60, 120}},
        {"isotropic keeps the smaller scale", [](MetafileWriter& w) {
             w.setMapMode(emf::mmIsotropic);
             w.setWindowExt(100, 50);
             w.setViewportExt(10000, 10000);
         }, {20, 20, 60, 60}},
        {"origins", [](MetafileWriter& w) {
             w.setWindowOrg(1000, 1000);
             w.setViewportOrg(500, 500);
         }, {2500, 2500, 6500, 6500}},
    };
    for (const Case& c : cases) {
        Picture p;
        c.map(p.writer);
        redSquare(p.writer, c.box);
        const Bitmap bm = played(p.done());
        EXPECT_NEAR(count(bm, kRed), 1600, 100) << c.name;
        EXPECT_EQ(bm.pixel(40, 40), kRed) << c.name;
        EXPECT_EQ(bm.pixel(10, 10), kWhite) << c.name;
        EXPECT_EQ(bm.pixel(70, 70), kWhite) << c.name;
    }
}

TEST(Metafile, WorldTransformsAndSavedStatesApplyInOrder) {
    Picture p;
    MetafileWriter& w = p.writer;
    w.saveDC();
    // Turned a quarter about the origin, then moved right: (0..2000, -6000..-2000) lands on
    // (20..60, 0..20).
    w.setWorldTransform({0, 1, -1, 0, 0, 0});
    w.modifyWorldTransform({1, 0, 0, 1, 0, 0}, emf::mwtRightMultiply);
    redSquare(w, {0, -6000, 2000, -2000});
    w.restoreDC(-1);
    w.selectObject(w.createBrush(emf::bsSolid, kBlue));
    w.rectangle({2000, 8000, 6000, 9000});  // after the restore: no transform, the null pen gone
    const Bitmap bm = played(p.done());
    EXPECT_EQ(bm.pixel(40, 10), kRed);
    EXPECT_EQ(bm.pixel(10, 40), kWhite);
    EXPECT_EQ(bm.pixel(40, 85), kBlue);
    EXPECT_EQ(bm.pixel(20, 85), 0);  // the black stock pen of the restored state outlines it
}

TEST(Metafile, ShapesPensAndFillModesDraw) {
    Picture p;
    MetafileWriter& w = p.writer;
    w.selectObject(w.createPen(emf::psSolid, 0, kBlue));
    w.selectObject(w.createBrush(emf::bsSolid, kGreen));
    w.ellipse({1000, 1000, 4000, 4000});
    w.polygon({{5000, 1000}, {9000, 1000}, {7000, 4000}});
    w.polyline({{1000, 5000}, {9000, 5000}});
    w.moveTo(1000, 6000);
    w.lineTo(9000, 6000);
    // Two rings one inside the other: alternate fill leaves a hole, winding fills it.
    const std::vector<Point> rings = {{1000, 7000}, {4000, 7000}, {4000, 9500}, {1000, 9500},
                                       {2000, 7500}, {3000, 7500}, {3000, 9000}, {2000, 9000}};
    w.polyPolygon(rings, {4, 4});
    w.setPolyFillMode(emf::fillWinding);
    std::vector<Point> moved = rings;
    for (Point& q : moved) q.x += 5000;
    w.polyPolygon(moved, {4, 4});
    const Bitmap bm = played(p.done());
    EXPECT_EQ(bm.pixel(25, 25), kGreen);
    EXPECT_EQ(bm.pixel(70, 15), kGreen);
    EXPECT_EQ(bm.pixel(50, 50), kBlue);
    EXPECT_EQ(bm.pixel(50, 60), kBlue);
    EXPECT_EQ(bm.pixel(25, 83), kWhite);
    EXPECT_EQ(bm.pixel(75, 83), kGreen);
    EXPECT_EQ(bm.pixel(15, 72), kGreen);
}

TEST(Metafile, PlainShapesWrittenIntoThePixelsDrawAsTheToolkitDrawsThem) {
    // Drawn straight into the bitmap, and through the toolkit on a canvas moved by a world
    // transform (which lends no pixels): the same shapes but for pixels along their edges.
    Picture p;
    MetafileWriter& w = p.writer;
    w.selectObject(w.createPen(emf::psSolid, 0, kBlue));
    w.selectObject(w.createBrush(emf::bsSolid, kRed));
    w.polygon({{1000, 1000}, {9000, 2000}, {5000, 9000}});
    w.polyPolygon({{500, 6000}, {3000, 6000}, {3000, 8500}, {500, 8500}, {1000, 6500}, {2000, 6500}, {2000, 7500},
                   {1000, 7500}},
                  {4, 4});
    w.polyline({{100, 9500}, {9900, 9000}, {9900, 100}});
    w.rectangle({6000, 6000, 9000, 8000});
    w.moveTo(0, 0);
    w.lineTo(9999, 9999);
    const Metafile meta = p.done();
    const Bitmap direct = played(meta, 120);
    Bitmap moved(140, 120);
    moved.setPixelFormat(PixelFormat::pf32bit);
    moved.fill(kWhite);
    {
        Canvas canvas(moved);
        canvas.setWorldTransform({1, 0, 0, 1, 20, 0});
        meta.play(canvas, {0, 0, 120, 120});
    }
    int differ = 0, drawn = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            differ += direct.pixel(x, y) != moved.pixel(x + 20, y);
            drawn += direct.pixel(x, y) != kWhite;
        }
    EXPECT_GT(drawn, 3000);
    EXPECT_LT(differ, drawn / 10);
    EXPECT_EQ(direct.pixel(18, 84), kWhite);  // the hole of the odd-even rings
    EXPECT_EQ(direct.pixel(9, 75), kRed);
}

TEST(Metafile, PicturesStretchIntoTheBoxAndTextDraws) {
    Picture p;
    MetafileWriter& w = p.writer;
    // Blue, green, red bytes of 2 x 2 pixels: red where x + y is even, blue elsewhere.
    const std::vector<std::uint8_t> rows = {0, 0, 255, 255, 0, 0,   // y = 0
                                            255, 0, 0, 0, 0, 255};  // y = 1
    w.stretchDIBits({0, 0, 5000, 5000}, 2, 2, rows);
    greenText(w, -2000, 1000, 6000, u"WM");
    const Bitmap bm = played(p.done());
    EXPECT_EQ(bm.pixel(10, 10), kRed);
    EXPECT_EQ(bm.pixel(40, 10), kBlue);
    EXPECT_EQ(bm.pixel(10, 40), kBlue);
    EXPECT_EQ(bm.pixel(40, 40), kRed);
    int green = 0;
    for (int y = 55; y < 85; ++y)
        for (int x = 5; x < 60; ++x) green += (bm.pixel(x, y) & 0xFF00) > 0x8000 && (bm.pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(green, 60);
}

// A font whose cell on the box is taller than the font library draws (80,000 pixels here)
// plays at the largest it draws: a full block from the top-left corner covers the corner.
TEST(Metafile, FontsTallerThanTheLargestDrawnPlayAtIt) {
    Picture p;
    greenText(p.writer, 20000, 0, 0, u"\u2588");  // a cell twice the picture's height, four times that on the box
    EXPECT_EQ(played(p.done(), 64, 40000).pixel(32, 32), kGreen);
}

TEST(Metafile, OtherRecordsAreSteppedOverAndTheBytesKept) {
    Picture p;
    p.writer.record(70, {1, 2, 3, 4, 5, 6, 7, 8});  // a record of no subset
    p.writer.record(emf::extTextOutW, {0, 0, 0, 0});  // too short to read
    redSquare(p.writer, {2000, 2000, 6000, 6000});
    const Metafile meta = p.done();
    const std::vector<std::uint8_t> bytes = meta.bytes();
    EXPECT_EQ(count(played(meta), kRed), 1600);
    EXPECT_EQ(meta.widthHundredthsMm(), 10000);
    EXPECT_EQ(meta.recordCount(), meta.header().records);

    Metafile again;
    ASSERT_TRUE(again.load(bytes));
    EXPECT_EQ(again.bytes(), bytes);
    // A record whose size runs past the end stops the player there.
    std::vector<std::uint8_t> cut = bytes;
    emf::set32(cut, emf::kHeaderSize + 4, 1u << 30);
    Metafile broken;
    ASSERT_TRUE(broken.load(cut));
    EXPECT_EQ(count(played(broken), kRed), 0);
    // A frame turned over or beyond the range of sizes has no size.
    std::vector<std::uint8_t> turned = bytes;
    emf::set32(turned, 24, 0x80000000u);
    Metafile overturned;
    ASSERT_TRUE(overturned.load(turned));
    EXPECT_EQ(overturned.widthHundredthsMm(), 0);
    EXPECT_EQ(overturned.heightHundredthsMm(), 10000);
    for (const std::vector<std::uint8_t>& refused :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40),
          std::vector<std::uint8_t>(200, 0)}) {
        Metafile none;
        EXPECT_FALSE(none.load(refused));
        EXPECT_TRUE(none.isEmpty());
    }
}

TEST(Metafile, ACanvasRecordsWhatItDrawsInHundredthsOfAMillimetre) {
    MetafileCanvas recorder(5000, 2500, 96);  // 50 x 25 mm at 96 pixels an inch
    EXPECT_EQ(recorder.width(), 189);
    Canvas& canvas = recorder.canvas();
    canvas.setBrushColour(kRed);
    canvas.setPen(clearPen());
    canvas.fillRect({0, 0, 95, 94});
    canvas.setBrushColour(kBlue);
    canvas.polygon({{100, 10}, {180, 10}, {140, 80}});
    canvas.setFontName("DejaVu Sans");
    canvas.setFontHeight(-30);
    canvas.setFontColour(kGreen);
    canvas.setOpaqueText(false);
    canvas.textOut(10, 10, "Hi");
    const Metafile meta = recorder.finish();
    ASSERT_FALSE(meta.isEmpty());
    EXPECT_EQ(meta.widthHundredthsMm(), 5000);
    EXPECT_EQ(meta.heightHundredthsMm(), 2500);
    EXPECT_TRUE(recorder.finish().isEmpty());

    Bitmap bm(378, 189);
    bm.setPixelFormat(PixelFormat::pf32bit);
    bm.fill(kWhite);
    {
        Canvas target(bm);
        meta.play(target, {0, 0, 378, 189});
    }
    EXPECT_EQ(bm.pixel(150, 150), kRed);
    EXPECT_EQ(bm.pixel(280, 60), kBlue);
    EXPECT_EQ(bm.pixel(370, 60), kWhite);
    int green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) green += bm.pixel(x, y) == kGreen;
    EXPECT_GT(green, 50);
}

}  // namespace metafileTests
