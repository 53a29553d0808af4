/*
 * Binds the MrSID decoder, opens one image at a time and decodes the part of it that a canvas
 * rectangle shows. The constructor settles whether the library is usable, setname opens a file and
 * caches its properties, and getScene works from those, leaving pixels in b1 to b3 for the caller.
 * fvalid gates decoding.
 */
#include "raster/i_sid_image.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

TsidImage::TsidImage(const std::string& dir) {
    if (dir.empty()) return;  // never the system's search
    void* h = loadLibrary(dir + libraryName());
    if (!h) return;
    TlibraryEntry* const entries[] = {&fopenFunc, &fclose,   &fwid,     &fhei, &fcolour, &fData, &fBands,
                                      &fxorigin,  &fyorigin, &fmp,      &fmin, &fmax,    &fimage};
    // bindEntries returns an empty result when every entry is found; a partly bound library is
    // released and stays unused.
    fbound = bindEntries(h, entries).empty();
    if (!fbound) unloadLibrary(h);
}

TsidImage::~TsidImage() { closeImage(); }

std::string TsidImage::libraryName() { return settings()->readString("settings", "mrsid library", defaultLibrary); }

// For example, q = 5 gives 4, q = 0.3 gives 1/4 (1 / q is 3.33, so n stops at 4), and q = 1 gives
// 1.
double TsidImage::magnification(double q) {
    double m = 1;
    if (q > 1) {
        while (m * 2 <= q) m *= 2;
    } else if (q < 1) {
        double n = 2;
        while (n < 1 / q) n *= 2;
        m = 1 / n;
    }
    return m;
}

void TsidImage::closeImage() {
    if (pt) fclose(pt);  // a failed close leaves nothing to undo
    pt = nullptr;
    fvalid = false;
}

void TsidImage::setname(const std::string& value) {
    closeImage();
    // The name is kept even if opening fails, and the size and box then keep their former values,
    // so fvalid must be checked first.
    fname = value;
    if (!fbound) return;
    void* image = nullptr;
    if (fopenFunc(&image, value.c_str()) != 0 || !image) return;
    pt = image;
    fvalid = true;
    fwidth = fwid(pt);
    fheight = fhei(pt);
    fmpp = fmp(pt);
    fminx = fxorigin(pt);
    fmaxy = fyorigin(pt) + fmpp;
    fmaxx = fminx + fwidth * fmpp;
    fminy = fmaxy - fheight * fmpp;
    minMag = fmin(pt);
    maxMag = fmax(pt);
    bands = fBands(pt);
    Colour = fcolour(pt);
    dataType = fData(pt);
}

bool TsidImage::getScene(plat::Rect& box, double centrex, double centrey, double mp, int& cols, int& rows) {
    const bool layout = (bands == 1 || bands == 3) && dataType == sid::uint8Samples;
    // The negated comparisons also reject NaN, and an infinite ratio would keep magnification
    // doubling forever.
    if (!fvalid || !layout || !(mp > 0) || !(fmpp > 0) || !std::isfinite(fmpp / mp)) return false;
    const double hw = (box.right - box.left) * mp / 2, hh = (box.bottom - box.top) * mp / 2;
    const double x1 = std::max(centrex - hw, fminx), y1 = std::max(centrey - hh, fminy);
    const double x2 = std::min(centrex + hw, fmaxx), y2 = std::min(centrey + hh, fmaxy);
    if (x2 <= x1 || y2 <= y1) return false;
    const double col0 = (x1 - fminx) / fmpp, row0 = (fmaxy - y2) / fmpp;
    const double m = magnification(fmpp / mp);
    // With fmpp 2, mp 4 and 400 world units visible, m is 0.5 and the scene has 0.5 * 400 / 2 =
    // 100 columns.
    const double sceneCols = std::trunc(m * (x2 - x1) / fmpp), sceneRows = std::trunc(m * (y2 - y1) / fmpp);
    if (sceneCols < 1 || sceneRows < 1) return false;
    cols = int(sceneCols);
    rows = int(sceneRows);
    const std::size_t size = std::size_t(cols) * std::size_t(rows);
    b1.assign(size, 0);
    if (bands == 3) {
        b2.assign(size, 0);
        b3.assign(size, 0);
    }
    // Taken after the assigns, which may move the buffers.
    p = {b1.data(), bands == 3 ? b2.data() : nullptr, bands == 3 ? b3.data() : nullptr};
    void** buffers = reinterpret_cast<void**>(p.data());
    if (fimage(pt, col0 * m, row0 * m, sceneCols, sceneRows, m, buffers) != 0) return false;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // Set only after a successful decode. Canvas y grows downwards, so the top comes from y2.
    box.left = int(std::trunc(cx - (centrex - x1) / mp));
    box.top = int(std::trunc(cy - (y2 - centrey) / mp));
    box.right = int(std::trunc(cx + (x2 - centrex) / mp));
    box.bottom = int(std::trunc(cy + (centrey - y1) / mp));
    return true;
}

std::string sidFolder() {
    // The empty result makes TsidImage bind nothing.
    if (!os) return {};
    if (os->addonDir.empty()) return os->basedir();
    std::string folder = os->addonDir;
    Tos::appendBackslash(folder);
    return folder + "MrSid/";
}

bool sidLibraryPresent(const std::string& dir) { return TsidImage(dir).bound(); }
