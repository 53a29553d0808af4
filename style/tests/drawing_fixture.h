#pragma once
// Drawing into white 24-bit bitmaps for the line tests: pixel rows as text, and golden images
// compared with a tolerance (golden_image.h).
#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/tests/golden_image.h"
#include "style/tests/style_fixture.h"

class DrawingTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        styleman->ppmm = 1.0;  // millimetres of the parts are pixels
        styleman->roadstatus = 0;
        bm.setSize(kWidth, kHeight);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        bm.fill(kWhite);
        styleman->viewBox = {0, 0, kWidth, kHeight};
    }
    void TearDown() override {
        styleman->ppmm = 4.0;
        styleman->roadstatus = 0;
        StyleTest::TearDown();
    }

    static constexpr int kWidth = 120, kHeight = 60;
    static constexpr TColor kWhite = 0xFFFFFF;

    // Row y from x0 to x1 inclusive: '#' for a pixel of colour, '.' for any other.
    std::string row(int y, int x0, int x1, TColor colour = 0) const {
        std::string text;
        for (int x = x0; x <= x1; ++x) text += bm.pixel(x, y) == colour ? '#' : '.';
        return text;
    }
    std::string column(int x, int y0, int y1, TColor colour = 0) const {
        std::string text;
        for (int y = y0; y <= y1; ++y) text += bm.pixel(x, y) == colour ? '#' : '.';
        return text;
    }
    // Pixels that are not white.
    int inked() const {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) != kWhite;
        return n;
    }

    // The bitmap against golden/<name>.png (golden_image.h).
    void expectGolden(const std::string& name) const { EXPECT_TRUE(golden::matches(bm, name)); }

    plat::Bitmap bm;
};
