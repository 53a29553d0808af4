// The style manager's canvas helpers: the plain drawing state, the fitting of metafiles into
// boxes, and the captions of size edits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/testing/colours.h"
#include "style/i_style.h"
#include "style/tests/style_fixture.h"

namespace {

// The header record of an enhanced metafile with these bounds.
std::vector<std::uint8_t> metafileHeader(int left, int top, int right, int bottom) {
    // 88 bytes is the length of the basic header record, and the same number goes into its size
    // field at offset 4. Bytes not put below stay zero.
    std::vector<std::uint8_t> bytes(88, 0);
    // Stores the value low byte first, as the format requires, whatever the byte order of the
    // machine: 88 becomes 58 00 00 00 in hex.
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, 1);  // the header record
    put(4, 88);
    // The bounds fill bytes 8 to 23. They are the only measurements in the record, so the boxes
    // expected from emfToBox follow from them alone.
    put(8, left);
    put(12, top);
    put(16, right);
    put(20, bottom);
    put(40, 0x464D4520);  // " EMF"
    return bytes;
}

// Pixels that are not white in columns from x1 up to x2.
int inkBetween(const plat::Bitmap& bitmap, int x1, int x2) {
    // x2 itself is left out, so the ranges 0 to 120, 120 to 180 and 180 to 300 meet without
    // counting a column twice.
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = x1; x < x2; ++x) n += bitmap.pixel(x, y) != kWhite;
    return n;
}

class StyleCanvas : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // inkBetween counts whatever is not white, so the tests need a white ground before they
        // draw.
        bitmap.fill(kWhite);
    }
    // Declared before the canvas, which is built on it and has to be destroyed first.
    plat::Bitmap bitmap{300, 200};
    plat::Canvas canvas{bitmap};
};

TEST_F(StyleCanvas, TheDefaultCanvasDrawsPlainly) {
    // Pen, brush and font are moved away from the values expected below, so a setting that
    // DefaultCanvas leaves alone fails its check.
    canvas.setPen(plat::dashedPen(0x0000FF, 5, {3, 1}));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setBrushColour(0x00FF00);
    canvas.setFont(plat::Font{"Open Sans", -30, 700, true});
    styleman->DefaultCanvas(canvas);
    EXPECT_EQ(canvas.pen(), plat::solidPen(0));
    EXPECT_EQ(canvas.brushStyle(), plat::BrushStyle::Solid);
    EXPECT_EQ(canvas.brushColour(), kWhite);
    EXPECT_EQ(canvas.fontName(), "Arial");
    EXPECT_EQ(canvas.fontSize(), 9);
    EXPECT_LT(canvas.font().weight, 700);
    EXPECT_FALSE(canvas.font().italic);
}

TEST_F(StyleCanvas, AMetafileFillsItsBoxScaledEquallyAndCentred) {
    // The smaller of the two scales wins. Wide: 100 by 50 doubles to 200 by 100, leaving 50 above
    // and below. Tall: 20 by 80 in a box of 100 by 40 halves to 10 by 40, and its left edge is 10
    // + (100 - 10) / 2 = 55.
    const struct {
        const char* name;
        std::vector<std::uint8_t> meta;
        plat::Rect box, fitted;
    } cases[] = {
        {"wide", metafileHeader(0, 0, 100, 50), {0, 0, 200, 200}, {0, 50, 200, 150}},
        {"tall", metafileHeader(0, 0, 20, 80), {10, 10, 110, 50}, {55, 10, 65, 50}},
        {"empty bounds", metafileHeader(5, 5, 5, 20), {0, 0, 100, 100}, {}},
        {"no height", metafileHeader(0, 7, 30, 7), {0, 0, 100, 100}, {}},
        {"no metafile", {'B', 'M', 0, 0}, {0, 0, 100, 100}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(styleman->emfToBox(canvas, c.box, c.meta), c.fitted) << c.name;
        EXPECT_EQ(inkBetween(bitmap, 0, bitmap.width()), 0) << c.name;  // not drawn yet
    }
}

TEST_F(StyleCanvas, ASizeCaptionNamesTheSizeLeftAndItsUnitRight) {
    plat::Form form;
    // The panel is as large as the bitmap and starts at 0, so the edit's columns 120 to 180 are
    // the same on the canvas.
    plat::Control panel(&form);
    panel.setBounds(0, 0, 300, 200);
    plat::Control edit(&panel);
    edit.setBounds(120, 80, 60, 30);
    canvas.setFontSize(20);
    TunitsGuard guard(*units);
    units->PaperUnits = 4;   // millimetres
    units->LinearUnits = 2;  // metres
    styleman->SizeCaption(canvas, edit, "width", false);
    // The limit of 20 pixels only asks that some text is there, as the exact count depends on the
    // font.
    EXPECT_GT(inkBetween(bitmap, 0, 120), 20);
    EXPECT_EQ(inkBetween(bitmap, 120, 180), 0);
    const int paperUnit = inkBetween(bitmap, 180, 300);
    EXPECT_GT(paperUnit, 20);

    // Without a fresh ground the second unit would be drawn over the first, and the count could
    // not fall.
    bitmap.fill(kWhite);
    styleman->SizeCaption(canvas, edit, "width", true);
    EXPECT_LT(inkBetween(bitmap, 180, 300), paperUnit);  // "m" beside the ground size, not "mm"
}

}  // namespace
