// The collar tab's preview: the collar's corner drawn 40 pixels in at printed size, as the
// collar itself draws it into the same view, with the bitmap's dotted outline.
#include "layout/p_collarPreview.h"

#include <gtest/gtest.h>

#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "layout/p_collarRules.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_map.h"

namespace {

// 240 by 160 pixels at 4 pixels per millimetre stands for a sheet area of 60 by 40 mm.
constexpr int kWhite = 0xFFFFFF, kW = 240, kH = 160;
constexpr double kPPMM = 4;

class CollarPreviewTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        map = std::make_unique<Tmap>();
        for (plat::Bitmap* b : {&bm, &expected}) {
            b->setSize(kW, kH);
            b->setPixelFormat(plat::PixelFormat::pf32bit);
        }
    }
    // The collar drawn by itself into the preview's view.
    void drawExpected() {
        // The bitmap is reused for several collar types in one test, so the ink of the previous
        // type has to go first.
        expected.fill(kWhite);
        plat::Canvas canvas(expected);
        Tview view;
        view.setppmm(kPPMM);
        // Scale and centre are copied from the map's own view. With any other values, lines that
        // depend on the map position would fall elsewhere and the pixel comparison would fail.
        view.setscale(map->view->scale());
        view.centrex = map->view->centrex;
        view.centrey = map->view->centrey;
        view.canvas = &canvas;
        view.box = TcollarRules::previewFrame(kW, kH);
        Tcollar collar;
        collar.Load(data);
        collar.ppmm = kPPMM;
        const double frame = collar.collarmmwidth();
        // The box is the outer size of the collar, so the frame's width comes off on both sides:
        // inner width plus two frames equals the box width in millimetres. The frame width is read
        // after Load, since it depends on the loaded data.
        collar.innerWidthmm = view.box.width() / kPPMM - 2 * frame;
        collar.innerHeightmm = view.box.height() / kPPMM - 2 * frame;
        collar.DrawCollar(view);
    }
    // Scans one row from the left, leaving out the first and last columns because the dotted
    // outline lies there. Returns -1 when the row is white throughout.
    int firstInkedColumn(int y) const {
        for (int x = 1; x < kW - 1; ++x)
            if (bm.pixel(x, y) != kWhite) return x;
        return -1;
    }

    std::unique_ptr<Tmap> map;
    TcollarData data;
    // Handed to the preview as its working collar; drawExpected builds one of its own, so the two
    // drawings share no collar state.
    Tcollar collar;
    plat::Bitmap bm, expected;
};

TEST_F(CollarPreviewTest, TheFrameStartsFortyPixelsInAsTheCollarDrawsIt) {
    for (int type : {1, 2, 4}) {
        data.collarType = type;
        data.withLLgrid = false;
        TcollarRules rules(data, 4);
        drawCollarPreview(bm, &rules, collar, map.get(), kPPMM);
        drawExpected();
        EXPECT_NEAR(firstInkedColumn(kH / 2), 40, 1) << type;  // a wide line is centred on its edge
        // The outermost ring of pixels is left out, since the preview adds the dotted outline
        // there and the collar alone does not.
        int differing = 0;
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) differing += bm.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << type;
    }
}

TEST_F(CollarPreviewTest, AZeroWidthIsDrawnAsNone) {
    data.collarType = 1;
    data.OuterBordermm = 0;
    TcollarRules rules(data, 4);
    drawCollarPreview(bm, &rules, collar, map.get(), kPPMM);
    EXPECT_EQ(firstInkedColumn(kH / 2), -1);
}

TEST_F(CollarPreviewTest, WithoutDataOnlyTheDottedOutlineShows) {
    drawCollarPreview(bm, nullptr, collar, map.get(), kPPMM);
    int grey = 0, other = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            const int p = bm.pixel(x, y);
            if (edge && p == 0x808080) ++grey;
            if (!edge && p != kWhite) ++other;
        }
    EXPECT_GT(grey, kW / 2);
    EXPECT_LT(grey, 2 * (kW + kH));  // dotted, not solid
    EXPECT_EQ(other, 0);
}

TEST_F(CollarPreviewTest, TheLatLongGridIsSwitchedOffForTypesButFive) {
    data.collarType = 4;
    data.withLLgrid = true;
    TcollarRules rules(data, 4);
    drawCollarPreview(bm, &rules, collar, map.get(), kPPMM);
    // The rules object works on the test's own data, so the preview's change to the flag can be
    // read back here.
    EXPECT_FALSE(data.withLLgrid);
}

}  // namespace
