/*
 * Renders a pixel box of an open raster file into a bitmap, and writes bitmaps out as
 * georeferenced files. Drawing turns the box into world coordinates, has prepareView set up the
 * view, then takes its lines in order from getNextLine through rowBuf. readRows therefore counts
 * on a prepared view and a 24-bit target. Writing runs a compressor of its own and passes its
 * error text on.
 */
#include "raster/i_ecw.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "raster/i_ecw_compress.h"

namespace {

constexpr int kMostEnlargement = 4;  // of a bitmap the compressor finds too small

void make24bit(plat::Bitmap& bm, int width, int height) {
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(width, height);
}

// The bitmap stretched to `factor` times its size.
void enlarge(const plat::Bitmap& source, int factor, plat::Bitmap& target) {
    make24bit(target, source.width() * factor, source.height() * factor);
    plat::Canvas canvas(target);
    canvas.stretchDraw({0, 0, target.width(), target.height()}, source, {0, 0, source.width(), source.height()},
                       canvas.stretchMode());
}

}  // namespace

bool Tecw::readRows(plat::Bitmap& target, int rows) {
    // The smallest of the three counts is read, so no row past the view or the bitmap is touched.
    const int count = std::min({rows, hei, target.height()});
    const std::size_t bytes = std::size_t(std::min(wid, target.width())) * 3;
    for (int row = 0; row < count; ++row) {
        if (!getNextLine()) return false;
        std::memcpy(target.scanLine(row), rowBuf.data(), bytes);
    }
    return true;
}

bool Tecw::DrawToBMP(plat::Bitmap& bm, int targetwidth, int targetheight, const plat::Rect& box) {
    // The negated test refuses a NaN cell size too; fmperp is a divisor below.
    if (fname.empty() || targetwidth < 1 || targetheight < 1 || !(fmperp > 0)) return false;
    const double x = box.left * fmperp + fx1;
    // Box rows count down from the top while world y grows upwards: with fheight 1000, box.bottom
    // 300, fmperp 2 and fy1 50, y is 1450, the box's lower edge.
    const double y = (fheight - box.bottom) * fmperp + fy1;
    // A box 200 wide on a target 400 wide gives half of fmperp, so it is enlarged from 200 source
    // pixels.
    const double dmp = double(box.right - box.left) / targetwidth * fmperp;  // world size of a target pixel
    if (bm.pixelFormat() != plat::PixelFormat::pf24bit) bm.setPixelFormat(plat::PixelFormat::pf24bit);
    if (dmp >= fmperp) return prepareView(targetwidth, targetheight, x, y, dmp) && readRows(bm, targetheight);
    // Enlarging: the source pixels once, stretched onto the target.
    const int sourceWidth = roundEven(targetwidth * dmp / fmperp);
    const int sourceHeight = roundEven(targetheight * dmp / fmperp);
    if (sourceWidth < 1 || sourceHeight < 1 || !prepareView(targetwidth, targetheight, x, y, dmp)) return false;
    make24bit(temp, sourceWidth, sourceHeight);
    if (!readRows(temp, sourceHeight)) return false;
    plat::Canvas canvas(bm);
    canvas.stretchDraw({0, 0, targetwidth, targetheight}, temp, {0, 0, sourceWidth, sourceHeight},
                       canvas.stretchMode());
    return true;
}

bool Tecw::NewFile(const std::string& filename, const plat::Bitmap& bm) {
    return NewCalibratedFile(filename, bm, 0, 0, 1);
}

bool Tecw::NewCalibratedFile(const std::string& filename, const plat::Bitmap& bm, double leftx, double bottomy,
                             double mp) {
    try {
        TecwCompress compressor;
        compressor.setBM(&bm);
        compressor.leftX = leftx;
        compressor.topY = bottomy + bm.height() * mp;
        compressor.mp = mp;
        bool written = compressor.saveToFile(filename);
        plat::Bitmap larger;
        // Only the too-small error leads to another try; any other failure ends the loop with its
        // own error text.
        for (int factor = 2; !written && compressor.error == ecw::inputTooSmall && factor <= kMostEnlargement;
             ++factor) {
            enlarge(bm, factor, larger);
            // setBM takes the size when called, so it is repeated after each resize of larger.
            // Dividing mp by the factor keeps topY right: 50 rows of 2 units cover the same ground
            // as 100 rows of 1.
            compressor.setBM(&larger);
            compressor.mp = mp / factor;
            written = compressor.saveToFile(filename);
        }
        if (!written) setErr(compressor.err());
        return written;
    } catch (const std::exception& e) {
        setErr(std::string("writing ") + filename + " failed: " + e.what());
        return false;
    }
}
