/*
 * Reads a georeferenced bitmap and re-projects it between the two systems held by the dialog's
 * state. Opening fills the state's extent first, since the source system is worked out from it,
 * then makes the first conversion; later conversions reuse the kept bitmap with whatever systems
 * the state then holds.
 */
#include "vector_tools/p_llConvertImage.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "raster/i_BitMan.h"
#include "raster/p_LatLong_bits.h"
#include "vector_tools/p_llConvert.h"

TllImageConvert::TllImageConvert(TllConvert& state) : state_(state) {}

TllImageConvert::~TllImageConvert() = default;

void TllImageConvert::clear() {
    bits.reset();
    bm = plat::Bitmap();
}

bool TllImageConvert::open(const std::string& file) {
    clear();
    TllConvert& s = state_;
    plat::Bitmap image;
    if (!sharedBitman().GetAsBmp(image, file, s.sx1, s.sy1, s.smp) || image.width() <= 0 || image.height() <= 0) {
        reportError(os->wd("actions", "The file could not be read") + ": " + file);
        return false;
    }
    bm = image;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // The far corner follows from size and scale: 400 by 300 pixels at 2 units from (1000, 5000)
    // reach (1800, 5600).
    s.sx2 = s.sx1 + bm.width() * s.smp;
    s.sy2 = s.sy1 + bm.height() * s.smp;
    s.imageSystems();
    if (!convert()) {
        s.fallBack();
        convert();
    }
    s.started();
    return true;
}

bool TllImageConvert::convert() {
    bits = std::make_unique<TLLbits>();
    bits->onPercent = state_.onPercent;
    bits->sLL = &state_.sLL;
    bits->tLL = &state_.tLL;
    if (bits->setsource(bm, state_.sx1, state_.sy1, state_.smp) && bits->convert()) return true;
    // bits stays set only after a successful conversion, which target and save rely on.
    bits.reset();
    return false;
}

plat::Bitmap* TllImageConvert::target() const { return bits ? bits->target() : nullptr; }

bool TllImageConvert::save(const std::string& file) {
    if (bits && bits->saveToFile(file)) return true;
    reportError(os->wd("general", "writing file failed") + (bits ? ": " + bits->err() : std::string()));
    return false;
}
