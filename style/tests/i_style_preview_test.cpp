// Previews of style records: their sizes and form by type, their life on the record, and
// the current style around them.
#include <gtest/gtest.h>

#include <string>

#include "style/i_style.h"
#include "style/i_style_preview.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

// The records are reached by index in the order of the lines below: 0 polygon, 1 line, 2 point, 3
// text, 4 symbol and 5 range.
class StylePreview : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        load(set,
             "[styles]\r\n1.type=polygon\r\n10001.type=line\r\n20001.type=point\r\n30001.type=text\r\n"
             "40001.type=symbol\r\n50001.type=range\r\n");
    }
    Tstylesetrec set;
};

// The symbol and range records give a null pointer, which callers must expect. The corners are
// checked because drawing must leave the background white up to the last pixel.
TEST_F(StylePreview, SizesByTypeWhiteAnd24Bit) {
    const struct {
        int index;
        int height;  // 0: no preview
    } cases[] = {{0, 66}, {1, 50}, {2, 50}, {3, 50}, {4, 0}, {5, 0}};
    for (const auto& c : cases) {
        plat::Bitmap* preview = getPreview(*set.getrec(c.index));
        if (c.height == 0) {
            EXPECT_EQ(preview, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(preview, nullptr) << c.index;
        EXPECT_EQ(preview->width(), 140);
        EXPECT_EQ(preview->height(), c.height) << c.index;
        EXPECT_EQ(preview->pixelFormat(), plat::PixelFormat::pf24bit);
        EXPECT_EQ(preview->pixel(0, 0), 0xFFFFFF);
        EXPECT_EQ(preview->pixel(139, c.height - 1), 0xFFFFFF);
    }
}

TEST_F(StylePreview, ShowsTheStylesPatchPolygonsInsetByTheMargin) {
    Tstylerec& polygon = *set.getrec(0);
    // The lines go in before the first getPreview(), which builds the bitmap from them.
    polygon.a.add("fill.colour=255,0,0");
    polygon.a.add("fill.opacity=100");
    plat::Bitmap& bm = *getPreview(polygon);
    // The centre of the 140 by 66 bitmap. A TColor holds red in its low byte, so 255,0,0 reads
    // back as 0x0000FF.
    EXPECT_EQ(bm.pixel(70, 33), 0x0000FF);
    EXPECT_EQ(bm.pixel(4, 33), 0xFFFFFF) << "the margin";
    EXPECT_EQ(bm.pixel(8, 33), 0) << "the outline";
    plat::Bitmap& line = *getPreview(*set.getrec(1));
    EXPECT_NE(line.pixel(0, 25), 0xFFFFFF) << "the line starts at the centre of the left edge";
}

// The bitmap hangs on the record in fpreview: asking twice gives the same pointer, and adding a
// line drops it. Pointers obtained earlier must not be used after such a change.
TEST_F(StylePreview, KeptUntilTheLinesChangeAndCopiedWithTheRecord) {
    Tstylerec& rec = *set.getrec(0);
    plat::Bitmap* first = getPreview(rec);
    EXPECT_EQ(getPreview(rec), first);
    Tstylerec copy(&set);
    copy.assign(rec);
    ASSERT_NE(copy.fpreview, nullptr);
    rec.a.add("fill.colour=red");
    EXPECT_EQ(rec.fpreview, nullptr);
    // Checked for presence alone, since a rebuilt bitmap may land at the old address.
    EXPECT_NE(getPreview(rec), nullptr);
}

// Drawing a preview needs the manager's current style, so it must be put back both when it is the
// default and when a caller has set one.
TEST_F(StylePreview, TheCurrentStyleStaysAsItWas) {
    UpdatePreview(*set.getrec(1));
    EXPECT_TRUE(styleman->isDefaultStyleDef());
    Tstyledef mine;
    styleman->setStyleDef(&mine);
    UpdatePreview(*set.getrec(0));
    EXPECT_EQ(&styleman->styleDef(), &mine);
    // The local style ends with this test, so the manager must not keep its address.
    styleman->setStyleDef(nullptr);
}

}  // namespace
