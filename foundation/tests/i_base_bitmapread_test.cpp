#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/message_box.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

// Each pixel's colour tells where it lies: red = x, green = y.
int colourAt(int x, int y) { return x | y << 8; }

plat::Bitmap pattern(int width, int height) {
    plat::Bitmap bm(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, colourAt(x, y));
    return bm;
}

class BitmapRead : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // The bitmap saved through the reader as the file's format.
    std::string saved(const plat::Bitmap& bm, const std::string& name) {
        const std::string file = (root / name).string();
        EXPECT_TRUE(reader.saveAs(bm, file)) << name;
        return file;
    }
    TBitmapRead reader;
};

}  // namespace

TEST_F(BitmapRead, ExtractCutsTheRectangleToTheImageAndCopiesToTheTopLeft) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(100, 100), "grid.png")));
    EXPECT_EQ(reader.width(), 100u);
    EXPECT_EQ(reader.pixelFormat(), plat::PixelFormat::pf24bit);  // colour without alpha

    ASSERT_TRUE(reader.extract(-10, -10, 50, 50));
    EXPECT_EQ(reader.bm()->width(), 50);
    EXPECT_EQ(reader.bm()->pixel(49, 49), colourAt(49, 49));

    EXPECT_FALSE(reader.extract(100, 0, 10, 10));
    EXPECT_FALSE(reader.extract(0, 0, 0, 10));

    ASSERT_TRUE(reader.extract(90, 90, 50, 50));
    EXPECT_EQ(reader.bm()->width(), 50);  // grown, never shrunk
    EXPECT_EQ(reader.bm()->pixel(0, 0), colourAt(90, 90));
    EXPECT_EQ(reader.bm()->pixel(9, 9), colourAt(99, 99));
}

TEST_F(BitmapRead, EachStoredFormGetsItsCopyFormatAndPalette) {
    plat::Bitmap indexed(8, 8);
    indexed.setPixelFormat(plat::PixelFormat::pf8bit);
    indexed.setColourTable({kWhite, kRed, kBlue});
    indexed.fill(kRed);
    plat::Bitmap mono(8, 8);
    mono.setPixelFormat(plat::PixelFormat::pf1bit);
    mono.setPixel(0, 0, kBlack);
    const plat::Bitmap colour = pattern(8, 8);
    struct Case {
        const plat::Bitmap* bm;
        std::string name;
        plat::PixelFormat format;
        int depth, topLeft;
    };
    const std::vector<Case> cases = {
        {&indexed, "indexed.png", plat::PixelFormat::pf8bit, 8, kRed},
        {&mono, "mono.png", plat::PixelFormat::pf1bit, 1, kBlack},
        {&mono, "mono.bmp", plat::PixelFormat::pf1bit, 1, kBlack},
        {&colour, "colour.bmp", plat::PixelFormat::pf24bit, 24, colourAt(0, 0)},
        {&colour, "colour.tif", plat::PixelFormat::pf24bit, 24, colourAt(0, 0)},
        {&indexed, "indexed.gif", plat::PixelFormat::pf8bit, 8, kRed},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reader.loadFromFile(saved(*c.bm, c.name))) << c.name;
        EXPECT_EQ(reader.pixelFormat(), c.format) << c.name;
        EXPECT_EQ(reader.depth(), c.depth) << c.name;
        ASSERT_TRUE(reader.extract(0, 0, 8, 8)) << c.name;
        EXPECT_EQ(reader.bm()->pixel(0, 0), c.topLeft) << c.name;
    }
}

TEST_F(BitmapRead, JpegKeepsItsColoursWithinTheCompressionLoss) {
    plat::Bitmap red(16, 16);
    red.fill(kRed);
    ASSERT_TRUE(reader.loadFromFile(saved(red, "red.jpg")));
    ASSERT_TRUE(reader.extract(0, 0, 16, 16));
    const int c = reader.bm()->pixel(8, 8);
    EXPECT_GT(c & 0xFF, 240);
    EXPECT_LT((c >> 16) & 0xFF, 16);
}

TEST_F(BitmapRead, RowsPassThroughTheLineEventBeforeTheyLand) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(4, 3), "rows.png")));
    int rows = 0;
    reader.onProcessLine = [&](TObject*) {
        ++rows;
        for (auto& byte : reader.buf) byte = 255;  // every row turns white
    };
    ASSERT_TRUE(reader.extract(0, 0, 4, 3));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(reader.bm()->pixel(3, 2), kWhite);
}

TEST_F(BitmapRead, GetLineGivesARowInTheImagesOwnForm) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(4, 3), "line.bmp")));
    const std::uint8_t* row = reader.getLine(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[3 * 1 + 2], 1);  // pixel 1: blue, green, red = x
    EXPECT_EQ(row[3 * 1 + 1], 2);  // green = y
    EXPECT_EQ(reader.getLine(3), nullptr);
}

TEST_F(BitmapRead, GetAsBmpByFileType) {
    const std::string bmp = saved(pattern(6, 5), "whole.bmp");
    plat::Bitmap bm;
    ASSERT_TRUE(reader.getAsBMP(bm, bmp));
    EXPECT_EQ(bm.width(), 6);
    EXPECT_EQ(bm.pixel(5, 4), colourAt(5, 4));
    ASSERT_TRUE(reader.getAsBMP(bm, saved(pattern(6, 5), "whole.png")));
    EXPECT_EQ(bm.pixel(5, 4), colourAt(5, 4));
    writeFileBytes(root / "notes.txt", {'h', 'i'});
    EXPECT_EQ(reader.getAsBMP((root / "notes.txt").string()), nullptr);
}

TEST_F(BitmapRead, AMissingFileLeavesTheOpenImage) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(5, 5), "kept.png")));
    EXPECT_FALSE(reader.loadFromFile((root / "missing.png").string()));
    EXPECT_EQ(reader.width(), 5u);
    EXPECT_TRUE(reader.extract(0, 0, 5, 5));
}

TEST_F(BitmapRead, StreamsDecodeAsFilesDo) {
    std::vector<std::uint8_t> mem;
    ASSERT_TRUE(reader.saveAs(pattern(7, 2), 140, mem));
    reader.loadFromStream(&mem);
    ASSERT_TRUE(reader.extract(0, 0, 7, 2));
    EXPECT_EQ(reader.bm()->pixel(6, 1), colourAt(6, 1));
    reader.loadFromStream(nullptr);
    EXPECT_FALSE(reader.extract(0, 0, 1, 1));
}

TEST_F(BitmapRead, DrawWorksInBandsAndStretches) {
    ASSERT_TRUE(reader.loadFromFile(saved(pattern(2000, 1001), "big.bmp")));  // 2,002,000 pixels: two bands
    plat::Bitmap target(200, 100);
    {
        plat::Canvas canvas(target);
        reader.Draw(canvas, {0, 0, 200, 100}, {0, 0, 2000, 1001});
    }
    EXPECT_LT(reader.bm()->height(), 1001);  // never the whole image at once
    const int top = target.pixel(100, 2), bottom = target.pixel(100, 97);
    EXPECT_NEAR((top >> 8) & 0xFF, 20, 12);
    EXPECT_NEAR((bottom >> 8) & 0xFF, (975 & 0xFF), 12);
}

TEST_F(BitmapRead, SavingMarksTheFileChangedAndReportsAFailedWrite) {
    const std::string file = saved(pattern(3, 3), "mark.png");
    EXPECT_TRUE(fileMan->isChanged(file));
    std::vector<std::string> boxes;
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return plat::MsgResult::Ok;
    });
    const std::string nowhere = (root / "no folder" / "x.png").string();
    EXPECT_FALSE(reader.saveAs(pattern(3, 3), nowhere));
    plat::setMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "TbitmapRead: e2 " + nowhere);
    EXPECT_TRUE(fileMan->isChanged(nowhere));
}
