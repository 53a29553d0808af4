#pragma once
// What the raster utilities' image tests share: a services object in a fresh folder, and
// images made by the tests and saved with a georeference through the raster manager.
#include <cstring>
#include <sstream>
#include <string>

#include "foundation/i_File.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "foundation/i_base_savefile.h"
#include "platform/bitmap.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitMan.h"

class RasterToolsTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    void TearDown() override {
        freeBitman();
        delete recent;  // the file buttons' recent files, made by the first page
        recent = nullptr;
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

    // An 8-bit image of its own palette whose pixel (x, y) is (x + 3y) mod 251.
    static plat::Bitmap paletteImage(int w, int h) {
        plat::Bitmap bm;
        bm.setPixelFormat(plat::PixelFormat::pf8bit);
        std::vector<int> table;
        for (int i = 0; i < 256; ++i) table.push_back(i | ((255 - i) << 8) | ((i * 7 % 256) << 16));
        table[255] = 0xFFFFFF;
        bm.setColourTable(table);
        bm.setSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bm.scanLine(y)[x] = static_cast<std::uint8_t>((x + 3 * y) % 251);
        return bm;
    }
    // A 24-bit image whose pixel (x, y) has red x, green y and blue 40.
    static plat::Bitmap colourImage(int w, int h) {
        plat::Bitmap bm(w, h);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bm.setPixel(x, y, (x & 255) | ((y & 255) << 8) | (40 << 16));
        return bm;
    }
    // An 8-bit TIFF of paletteImage's pixels, too large for the image limit (6,000 x 6,000: no
    // bitmap holds it whole), written in bands with a world file putting its lower-left
    // corner at (x1, y1), mp metres a pixel.
    std::string largeImage(const std::string& name, double x1, double y1, double mp) {
        constexpr int kSide = 6000, kBand = 500;
        const std::string file = path(name);
        const plat::Bitmap band = paletteImage(kSide, kBand + 3 * kBand);
        plat::TiffStripWriter writer;
        EXPECT_TRUE(writer.open(file, kSide, kSide, plat::PixelFormat::pf8bit, band.colourTable()));
        // (x + 3y) mod 251 repeats every 251 rows: band k starts (k * kBand) mod 251 rows in
        plat::Bitmap rows = paletteImage(kSide, kBand);
        for (int top = 0; top < kSide; top += kBand) {
            const int skip = top % 251;
            for (int y = 0; y < kBand; ++y) std::memcpy(rows.scanLine(y), band.scanLine(y + skip), kSide);
            EXPECT_TRUE(writer.writeRows(rows, kBand));
        }
        EXPECT_TRUE(writer.close());
        std::ostringstream world;
        world.precision(17);
        world << mp << "\n0\n0\n" << -mp << "\n" << x1 + mp / 2 << "\n" << y1 + kSide * mp - mp / 2 << "\n";
        EXPECT_TRUE(saveFileAtomically(path(name.substr(0, name.rfind('.')) + ".tfw"), world.str()));
        return file;
    }
    // A 1-bit TIFF of 6,000 x 6,000 pixels (beyond the image limit) written in bands: black bars
    // 4 rows high every 1,000 rows, and with specks also a speck of 2 x 2 every 100 pixels.
    static std::string largeMono(const std::string& file, bool withSpecks) {
        constexpr int kSide = 6000, kBand = 500;
        plat::Bitmap band(kSide, kBand);
        band.setPixelFormat(plat::PixelFormat::pf1bit);
        plat::TiffStripWriter writer;
        EXPECT_TRUE(writer.open(file, kSide, kSide, plat::PixelFormat::pf1bit, band.colourTable()));
        for (int top = 0; top < kSide; top += kBand) {
            band.fill(0xFFFFFF);
            for (int y = 0; y < kBand; ++y) {
                const int row = top + y;
                if (row % 1000 >= 500 && row % 1000 < 504) std::memset(band.scanLine(y), 0, kSide / 8);
                for (int x = 10; withSpecks && row % 100 >= 10 && row % 100 < 12 && x < kSide; x += 100)
                    band.setPixel(x, y, 0), band.setPixel(x + 1, y, 0);
            }
            EXPECT_TRUE(writer.writeRows(band, kBand));
        }
        EXPECT_TRUE(writer.close());
        return file;
    }
    // Saved with its lower-left corner at (x1, y1), mp metres a pixel (none for mp 0), and a
    // resolution of dpi when above 0.
    std::string saved(const plat::Bitmap& bm, const std::string& name, double x1 = 0, double y1 = 0, double mp = 0,
                      double dpi = 0) {
        const std::string file = path(name);
        TbitMan& man = sharedBitman();
        const bool written = dpi > 0   ? man.saveWithResolution(bm, file, x1, y1, mp, dpi)
                             : mp > 0 ? man.savetofile(bm, file, x1, y1, mp)
                                      : man.savetofile(bm, file);
        EXPECT_TRUE(written) << man.err();
        return file;
    }
};
