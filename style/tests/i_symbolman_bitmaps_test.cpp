// The symbol manager's images: pictures decoded from a set's BMP bytes on first use, image
// files read into the set, and images stored or removed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "platform/testing/colours.h"
#include "style/i_styleset.h"
#include "style/i_style.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"
#include "style/i_symbolman_bitmaps.h"
#include "style/tests/style_fixture.h"

namespace {

// Stores BMP bytes under image names in a style set and follows them through the symbol manager.
// getBitmap looks for a stored name, decodes its bytes once and keeps the picture in the set; a
// name not found there is tried as a file. UpdateBitmap replaces or removes an entry. The last
// case reaches the same pictures by looking up a symbol, whose image elements then point to them.
constexpr int kBmp = 0;

std::unique_ptr<plat::Bitmap> redBitmap(int width, int height) {
    auto bm = std::make_unique<plat::Bitmap>(width, height);
    bm->setPixelFormat(plat::PixelFormat::pf24bit);
    bm->fill(kRed);
    return bm;
}

std::vector<std::uint8_t> bmpBytes(const plat::Bitmap& bm) {
    std::vector<std::uint8_t> bytes;
    TBitmapRead().saveAs(bm, kBmp, bytes);
    return bytes;
}

class SymbolBitmaps : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        load(set, "[styles]\r\n40001.type=symbol\r\n40001.name=mill\r\n");
        // The picture starts out null, so only the bytes are there until the first request. The
        // capital in the name makes the lookups below depend on ignoring case.
        set.fBitmaps = {{"Mill", bmpBytes(*redBitmap(3, 2)), nullptr}};
    }
    TsymbolMan man{nullptr};
    Tstylesetrec set;
};

TEST_F(SymbolBitmaps, AnImageIsDecodedOnceAndStaysTheSets) {
    plat::Bitmap* bm = man.getBitmap(set, "mill");
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->width(), 3);
    EXPECT_EQ(bm->height(), 2);
    EXPECT_EQ(bm->pixel(2, 1), kRed);
    // The same pointer comes back, so callers borrow a picture the set owns and must not delete
    // it.
    EXPECT_EQ(man.getBitmap(set, "MILL"), bm);
    EXPECT_EQ(set.fBitmaps.size(), 1u);
    EXPECT_EQ(set.getrec(0)->a.text(), "name=mill\r\n");  // no record gains a line
    // Decoding only fills in the picture; it is no change to be saved.
    EXPECT_FALSE(set.bitmapschanged);
}

TEST_F(SymbolBitmaps, BytesThatDoNotDecodeAreReportedAndGiveNone) {
    // The bytes open like a BMP but stop long before a header is complete.
    set.fBitmaps = {{"broken", {'B', 'M', 1, 2, 3}, nullptr}};
    // Has to exist before the call in order to catch the report.
    TreportRecorder recorder;
    EXPECT_EQ(man.getBitmap(set, "broken"), nullptr);
    EXPECT_EQ(recorder.reports.size(), 1u);
    // The undecodable entry stays in the set, its bytes not thrown away.
    EXPECT_EQ(set.fBitmaps.size(), 1u);
}

TEST_F(SymbolBitmaps, AnImageFileIsReadIntoTheSet) {
    // A missing file gives null and must not leave an empty entry behind.
    EXPECT_EQ(man.getBitmap(set, file("absent.bmp")), nullptr);
    EXPECT_EQ(set.fBitmaps.size(), 1u);

    const std::string path = file("tower.bmp");
    ASSERT_TRUE(TBitmapRead().saveAs(*redBitmap(4, 5), path));
    plat::Bitmap* bm = man.getBitmap(set, path);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->width(), 4);
    ASSERT_EQ(set.fBitmaps.size(), 2u);
    // The whole path becomes the image's name.
    EXPECT_EQ(set.fBitmaps[1].name, path);
    EXPECT_EQ(set.fBitmaps[1].picture.get(), bm);
    // Unlike decoding, reading a file adds data to the set, which has to be saved.
    EXPECT_TRUE(set.bitmapschanged);

    TBitmapRead reader;  // the stored bytes are the picture's BMP file
    reader.loadFromStream(&set.fBitmaps[1].bytes);
    plat::Bitmap stored;
    ASSERT_TRUE(reader.getAsBMP(stored));
    EXPECT_EQ(stored.height(), 5);
}

TEST_F(SymbolBitmaps, UpdatingReplacesTakesOverOrRemoves) {
    std::unique_ptr<plat::Bitmap> bm = redBitmap(7, 7);
    const plat::Bitmap* given = bm.get();
    // Finds "Mill" despite the case and takes the picture over, leaving the caller's pointer null.
    man.UpdateBitmap(set, "MILL", bm);
    EXPECT_EQ(bm, nullptr);
    ASSERT_EQ(set.fBitmaps.size(), 1u);
    EXPECT_EQ(man.getBitmap(set, "mill"), given);
    // The bytes are encoded anew along with the picture. At 24 bits and with rows padded to 4
    // bytes, 7 by 7 needs 7 * 24 = 168 bytes of pixels against 2 * 12 = 24 for 3 by 2.
    EXPECT_GT(set.fBitmaps[0].bytes.size(), bmpBytes(*redBitmap(3, 2)).size());
    EXPECT_TRUE(set.bitmapschanged);

    // The pointer is null since the call above, and a null picture means removal.
    man.UpdateBitmap(set, "mill", bm);
    EXPECT_TRUE(set.fBitmaps.empty());
}

TEST_F(SymbolBitmaps, LookedUpSymbolsShowTheSetsPicturesThroughTheInstalledDecoder) {
    load(set,
         "[styles]\r\n40001.type=symbol\r\n40001.name=mill\r\n40001.count=3\r\n"
         "40001.element.0.type=image\r\n40001.element.0.bitmap file=MILL\r\n"
         "40001.element.1.type=image\r\n40001.element.1.bitmap file=absent\r\n"
         "40001.element.2.type=circle\r\n");
    set.fBitmaps = {{"Mill", bmpBytes(*redBitmap(3, 2)), nullptr}};
    TsymbolMan& symbols = styleman->symbolMan();
    // Starts without a decoder, so the first lookup shows what happens before one is installed.
    TscopedValue<TsymbolMan::TimageDecoder> noDecoder(symbols.decodeImage, nullptr);
    Tsymbol* sym = nullptr;
    ASSERT_TRUE(styleman->getSymbol(set, "40001", sym));
    EXPECT_EQ(sym->element(0).bm, nullptr);  // nothing decodes pictures without the drawing tier
    EXPECT_EQ(set.fBitmaps[0].picture, nullptr);

    installImageDecoder(symbols);
    // Looked up again, because the elements get their pictures during the lookup.
    ASSERT_TRUE(styleman->getSymbol(set, "40001", sym));
    ASSERT_NE(sym->element(0).bm, nullptr);
    EXPECT_EQ(sym->element(0).bm, set.fBitmaps[0].picture.get());  // the set's own, not a copy
    EXPECT_EQ(sym->element(0).bm->pixel(2, 1), kRed);
    // An image name the set does not hold leaves the element without a picture; the lookup itself
    // still succeeds.
    EXPECT_EQ(sym->element(1).bm, nullptr);
    EXPECT_EQ(sym->element(2).bm, nullptr);
}

}  // namespace
