/*
 * Holds the image being modified and carries out speck removal for operation 15 and sharpening for
 * 17. Images within the size limit are processed in memory and kept in rawbm; for larger ones
 * rawbm is only a reduced view, w and h keep the full size, and inBands makes save compute the
 * full result from the files. The order is open, then clean or sharpen, then save, which refuses
 * until canSave is set. Each operation reads the source from fname again, so results do not build
 * on one another.
 */
#include "raster_tools/p_modifyImage.h"


#include "controls/i_waitstate.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/image_limits.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_wic.h"
#include "raster_tools/p_reducedView.h"

const char* const kNotMonochrome = "This file is not monochrome";

// rawbm starts as an empty bitmap, so the size functions can read it before a file is opened.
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

// Everything is read into locals and the members are assigned only after the load succeeds, so a
// refused or failed file leaves the previous image and its canSave intact.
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
    // Only operation 15 falls back to a reduced view of its first file; the others always load it
    // whole.
    const bool large = option == 15 && !plat::fitsImageLimit(fw, fh);
    TreducedView view;
    if (large && !view.load(filename, *loaded)) {
        setErr(view.err);
        return false;
    }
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
    // The work is done on a separate bitmap, so a failure leaves the shown image as it was.
    plat::Bitmap work;
    bool ok = load(work);
    ok = ok && sharedBitman().removeDots(work);
    waitMan()->quit();
    if (!ok) return false;
    *rawbm = std::move(work);
    canSave = true;
    return true;
}

// Leaves rawbm alone and only learns through blocks whether saving is worthwhile; the cleaned file
// is written when save runs removeDots with its target.
bool TmodifyImage::cleanInBands() {
    TbitMan& man = sharedBitman();
    bool blocks = false;
    const bool worked = man.removeDots(fname, "", 0, 0, 0, blocks);
    waitMan()->quit();
    if (!worked) {
        setErr(man.err());
        return false;
    }
    // An earlier successful pass keeps saving enabled even when this one reports no blocks.
    canSave = canSave || blocks;
    return blocks;
}

bool TmodifyImage::sharpen(const std::string& grayFile) {
    if (option != 17 || !isOpen()) return false;
    plat::Bitmap colour;
    if (!load(colour)) return false;
    int gw = 0, gh = 0;
    // The grey file's size decides the path, as the result takes that size; a positive
    // forcedBandRows forces the banded one.
    if (getWidthHeight(grayFile, gw, gh) && (forcedBandRows > 0 || !plat::fitsImageLimit(gw, gh)))
        return sharpenReduced(colour, grayFile, gw, gh);
    *rawbm = colour;
    TbitMan& man = sharedBitman();
    const bool ok = man.Sharpen(colour, grayFile, 50);
    waitMan()->quit();
    if (!ok) {
        setErr(man.err());
        return false;
    }
    sharpened(colour.width(), colour.height(), false);
    *rawbm = std::move(colour);
    return true;
}

// Sharpens against a reduced view of the grey file, for display only. gw and gh are its full size,
// and greyName is kept so that save can sharpen again at that size.
bool TmodifyImage::sharpenReduced(plat::Bitmap& colour, const std::string& grayFile, int gw, int gh) {
    TreducedView view;
    plat::Bitmap greys;
    if (!view.load(grayFile, greys)) {
        setErr(view.err);
        return false;
    }
    TbitMan& man = sharedBitman();
    const bool ok = man.Sharpen(colour, greys, "", 50);
    waitMan()->quit();
    if (!ok) {
        setErr(man.err());
        return false;
    }
    greyName = grayFile;
    sharpened(gw, gh, true);
    *rawbm = std::move(colour);
    return true;
}

void TmodifyImage::sharpened(int width, int height, bool banded) {
    // Must come before w is overwritten, since it keeps mp times w constant: mp 4 at width 2000
    // becomes 1 at width 8000.
    mp = mp * w / width;
    w = width;
    h = height;
    inBands = banded;
    canSave = true;
}

bool TmodifyImage::save(const std::string& target) {
    if (!canSave) return false;
    // Banded results go to TIFF alone; another type is refused before anything is written.
    if (inBands && os->getFileType(target) != rasterType::tiff) {
        setErr(plat::sizeRefusal(std::uint64_t(w), std::uint64_t(h)) + ": saved as a TIFF alone");
        return false;
    }
    TbitMan& man = sharedBitman();
    bool blocks = false;
    plat::Bitmap colour;
    // The banded writers take 0 for an uncalibrated image, while the in-memory path calls
    // savetofile without the position arguments.
    const double georeference = isCalibrated ? mp : 0;
    const bool ok = inBands && option == 17
                        ? load(colour) && man.sharpenInBands(colour, greyName, target, x1, y1, georeference, 50, forcedBandRows)
                    : inBands      ? man.removeDots(fname, target, x1, y1, georeference, blocks)
                    : isCalibrated ? man.savetofile(*rawbm, target, x1, y1, mp)
                                   : man.savetofile(*rawbm, target);
    if (inBands) waitMan()->quit();
    if (!ok) setErr(man.err());
    return ok;
}
