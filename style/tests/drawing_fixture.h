#pragma once
// Drawing into white 24-bit bitmaps for the line tests: pixel rows as text, and golden images
// compared with a tolerance. Golden images are the PNG files in style/tests/golden/; running
// the tests with QV_WRITE_GOLDEN=1 writes them anew from what is drawn now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "style/i_style.h"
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

    // The bitmap against golden/<name>.png: every channel within 16, and at most one
    // pixel in 200 beyond that.
    void expectGolden(const std::string& name) const {
        const std::string file = std::string(QV_TEST_DIR) + "golden/" + name + ".png";
        if (const char* write = std::getenv("QV_WRITE_GOLDEN"); write && std::string(write) == "1") {
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(plat::encodeBitmap(bm, "png", 0, 0, bytes));
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            return;
        }
        plat::DecodedImage image;
        ASSERT_TRUE(image.loadFromFile(file)) << file;
        ASSERT_EQ(image.width(), bm.width()) << name;
        ASSERT_EQ(image.height(), bm.height()) << name;
        plat::Bitmap golden(bm.width(), bm.height());
        golden.setPixelFormat(plat::PixelFormat::pf24bit);
        {
            plat::Canvas canvas(golden);
            image.draw(canvas, 0, 0);
        }
        int off = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) off += !close(bm.pixel(x, y), golden.pixel(x, y));
        EXPECT_LE(off, bm.width() * bm.height() / 200) << name << ": " << off << " pixels differ";
    }

    plat::Bitmap bm;

private:
    static bool close(int a, int b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 16) return false;
        return true;
    }
};
