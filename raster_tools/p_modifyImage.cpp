#include "raster_tools/p_modifyImage.h"

#include <algorithm>
#include <array>
#include <bit>

#include "controls/i_waitstate.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/image_limits.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_wic.h"

const char* const kNotMonochrome = "This file is not monochrome";

TmodifyImage::TmodifyImage(int operation) : option(operation), rawbm(std::make_unique<plat::Bitmap>()) {}
TmodifyImage::~TmodifyImage() = default;

int TmodifyImage::shownWidth() const { return inBands ? w : rawbm->width(); }
int TmodifyImage::shownHeight() const { return inBands ? h : rawbm->height(); }

bool TmodifyImage::load(plat::Bitmap& into) {
    TbitMan& man = sharedBitman();
    if (man.GetAsBmp(into, fname)) return true;
    setErr(man.err());
    return false;
}

bool TmodifyImage::loadReduced(const std::string& filename, plat::Bitmap& into) {
    Twic wic;
    if (!wic.loadFromFile(filename) || !wic.isMonochrome()) {
        setErr(wic.err().empty() ? "cannot read " + filename : wic.err());
        return false;
    }
    const int fw = int(wic.fwid), fh = int(wic.fhei);
    // Blocks of whole bytes: 8 pixels or a multiple of 8 a side.
    const int factor = 8 * ((std::max(fw, fh) + 8 * kShownSide - 1) / (8 * kShownSide));
    const int ow = (fw + factor - 1) / factor, oh = (fh + factor - 1) / factor;
    std::array<int, 2> level{255, 255};  // the grey of each index
    const std::vector<int> colours = wic.fbm->colourTable();
    for (std::size_t i = 0; i < 2 && i < colours.size(); ++i)
        level[i] = ((colours[i] & 0xFF) + (colours[i] >> 8 & 0xFF) + (colours[i] >> 16 & 0xFF)) / 3;
    into = plat::Bitmap();
    into.setPixelFormat(plat::PixelFormat::pf8bit);
    into.setSize(ow, oh);
    std::vector<int> ones(static_cast<std::size_t>(ow));  // pixels of index 1 in each block
    const int band = TbitMan::bandRows(fw);
    plat::ImageLock lock;
    for (int top = 0; top < fh; top += band) {
        const int count = std::min(band, fh - top);
        if (!wic.lockRows(top, count, lock)) {
            setErr(wic.err());
            return false;
        }
        for (int y = top; y < top + count; ++y) {
            const std::uint8_t* row = lock.data + std::size_t(y - top) * lock.stride;
            for (int x = 0; x < fw; x += 8) {
                const unsigned byte = x + 8 <= fw ? row[x >> 3] : row[x >> 3] & (0xFF00u >> (fw - x) & 0xFF);
                ones[x / factor] += std::popcount(byte);
            }
            if ((y + 1) % factor != 0 && y + 1 != fh) continue;
            const int rowsIn = y % factor + 1;
            std::uint8_t* out = into.scanLine(y / factor);
            for (int x = 0; x < ow; ++x) {
                const int covered = std::min(factor, fw - x * factor) * rowsIn;
                out[x] = static_cast<std::uint8_t>((ones[x] * level[1] + (covered - ones[x]) * level[0]) / covered);
            }
            std::fill(ones.begin(), ones.end(), 0);
        }
    }
    return true;
}

bool TmodifyImage::open(const std::string& filename) {
    int fw = 0, fh = 0, fdepth = 0;
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0, fmp = 1;
    const bool calibrated = sharedBitman().calibrated(filename, fw, fh, fdepth, fx1, fy1, fx2, fy2, fmp);
    if (option == 15 && fdepth != 1) {
        reportWarning(os->wd("modify", kNotMonochrome));
        return false;
    }
    auto loaded = std::make_unique<plat::Bitmap>();
    TbitMan& man = sharedBitman();
    const bool large = option == 15 && !plat::fitsImageLimit(fw, fh);
    if (large && !loadReduced(filename, *loaded)) return false;
    if (!large && !man.GetAsBmp(*loaded, filename)) {
        setErr(man.err());
        return false;
    }
    rawbm = std::move(loaded);
    fname = filename;
    w = fw;
    h = fh;
    depth = fdepth;
    x1 = fx1;
    y1 = fy1;
    x2 = fx2;
    y2 = fy2;
    mp = fmp;
    isCalibrated = calibrated;
    inBands = large;
    canSave = false;
    return true;
}

bool TmodifyImage::clean() {
    if (option != 15 || !isOpen()) return false;
    if (inBands) return cleanInBands();
    plat::Bitmap work;
    bool ok = load(work);
    ok = ok && sharedBitman().removeDots(work);
    waitMan()->quit();
    if (!ok) return false;
    *rawbm = std::move(work);
    canSave = true;
    return true;
}

bool TmodifyImage::cleanInBands() {
    TbitMan& man = sharedBitman();
    bool blocks = false;
    const bool worked = man.removeDots(fname, "", 0, 0, 0, blocks);
    waitMan()->quit();
    if (!worked) {
        setErr(man.err());
        return false;
    }
    canSave = canSave || blocks;
    return blocks;
}

bool TmodifyImage::sharpen(const std::string& grayFile) {
    if (option != 17 || !isOpen()) return false;
    plat::Bitmap colour;
    if (!load(colour)) return false;
    *rawbm = colour;
    TbitMan& man = sharedBitman();
    const bool ok = man.Sharpen(colour, grayFile, 50);
    waitMan()->quit();
    if (!ok) {
        setErr(man.err());
        return false;
    }
    mp = mp * w / colour.width();
    w = colour.width();
    h = colour.height();
    *rawbm = std::move(colour);
    canSave = true;
    return true;
}

bool TmodifyImage::save(const std::string& target) {
    if (!canSave) return false;
    if (inBands && os->getFileType(target) != rasterType::tiff) {
        setErr(plat::sizeRefusal(std::uint64_t(w), std::uint64_t(h)) + ": saved as a TIFF alone");
        return false;
    }
    TbitMan& man = sharedBitman();
    bool blocks = false;
    const bool ok = inBands        ? man.removeDots(fname, target, x1, y1, isCalibrated ? mp : 0, blocks)
                    : isCalibrated ? man.savetofile(*rawbm, target, x1, y1, mp)
                                   : man.savetofile(*rawbm, target);
    if (inBands) waitMan()->quit();
    if (!ok) setErr(man.err());
    return ok;
}
