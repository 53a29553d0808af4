/*
 * Draws a box of one raster file onto a canvas at the size asked for. setfile must come first: it
 * reads the size and world box and opens the decoder of the ECW and MrSID types. Draw then chooses
 * the way to the pixels by type, and where these are decoded into a bitmap of the tile, doStretch
 * copies, enlarges or reduces them onto the canvas. Decoders and bitmaps are kept between draws
 * until clear, while the zoom bitmap and the palette come from sharedBitman().
 */
#include "raster/i_BitTile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/decoded_image.h"
#include "platform/image_limits.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_ecw.h"
#include "raster/i_sid.h"
#include "raster/i_wms.h"

namespace {

enum : int { kBmp = 3, kTiff = 4, kJpeg = 5, kEcw = 14, kJp2 = 100, kSid = 131, kPng = 140, kWmsLayer = 179 };

bool readByImageReader(int type) { return type == kBmp || type == kTiff || type == kJpeg || type == kPng; }

int pixelSum(int colour) { return (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF); }

// The source box reduced into a tw x th bitmap, each target pixel the darkest of the source
// pixels it covers (black-on-white).
void darkestReduction(const plat::Bitmap& from, const plat::Rect& source, int tw, int th, plat::Bitmap& out) {
    out = plat::Bitmap(tw, th);
    out.setPixelFormat(plat::PixelFormat::pf24bit);
    const int sw = source.width(), sh = source.height();
    for (int ty = 0; ty < th; ++ty) {
        // The products are formed in 64 bits, as row times height can pass an int. Ten source rows
        // into four target rows give the spans 0-2, 2-5, 5-7 and 7-10, end excluded, so each
        // source row is used once.
        const int ya = source.top + int(std::int64_t(ty) * sh / th);
        const int yb = std::max(ya + 1, source.top + int(std::int64_t(ty + 1) * sh / th));
        for (int tx = 0; tx < tw; ++tx) {
            const int xa = source.left + int(std::int64_t(tx) * sw / tw);
            const int xb = std::max(xa + 1, source.left + int(std::int64_t(tx + 1) * sw / tw));
            int darkest = 0xFFFFFF;
            for (int y = ya; y < yb; ++y)
                for (int x = xa; x < xb; ++x) {
                    const int c = from.pixel(x, y);
                    if (c >= 0 && pixelSum(c) < pixelSum(darkest)) darkest = c;
                }
            out.setPixel(tx, ty, darkest);
        }
    }
}

}  // namespace

Ttile::Ttile() = default;

Ttile::~Ttile() { clear(); }

void Ttile::clear() {
    bm.reset();
    reducedBm.reset();
    monochromeBm.reset();
    ecw.reset();
    sid.reset();
    // Type 0 matches no branch of Draw, so a cleared tile draws nothing. fname is left in place,
    // which RefreshFromFile relies on.
    fType = 0;
    stretchMode = -1;
}

void Ttile::setfile(const std::string& filename) { setfile(filename, os->getFileType(filename)); }

void Ttile::setfile(const std::string& filename, int filetype) {
    clear();
    fType = filetype;
    fname = filename;
    reportedFailure = false;
    width = height = 0;
    bitdepth = 24;
    switch (filetype) {
        case kBmp: GetBmpSize(filename, width, height, bitdepth); break;
        // Size and depth are read into locals and taken over together: if either call fails, the
        // tile keeps 0 x 0.
        case kTiff: {
            std::int32_t w = 0, h = 0, depth = 24;
            if (getWidthHeight(filename, w, h) && ::getBitDepth(filename, depth))
                width = w, height = h, bitdepth = depth;
            break;
        }
        case kJpeg: GetJPGSize(filename, width, height); break;
        case kPng: GetPNGSize(filename, width, height); break;
        case kEcw:
        case kJp2: openEcw(); break;
        case kSid: openSid(); break;
        default: break;
    }
    if (readByImageReader(filetype) && !sharedBitman().calibrated(fname, x1, y1, x2, y2, mp)) {
        x1 = y1 = 0;
        x2 = width;
        y2 = height;
        mp = 1.0;
    }
}

void Ttile::openEcw() {
    ecw = std::make_unique<Tecw>();
    // ecw stays set even when this returns early, so users must test fpresent and fname as Draw
    // does, not the pointer alone.
    if (!ecw->fpresent) return;
    ecw->setname(fname);
    if (ecw->fname.empty()) return;
    width = ecw->fwidth;
    height = ecw->fheight;
    if (ecw->kmp > 0) {
        x1 = ecw->kx1, y1 = ecw->ky1, x2 = ecw->kx2, y2 = ecw->ky2, mp = ecw->kmp;
    } else {
        x1 = ecw->fx1, y1 = ecw->fy1, x2 = ecw->fx2, y2 = ecw->fy2, mp = ecw->fmperp;
    }
}

void Ttile::openSid() {
    sid = std::make_unique<Tsid>(sidFolder());
    sid->setname(fname);
    if (!sid->fvalid) return;
    width = int(sid->fwidth);
    height = int(sid->fheight);
    x1 = sid->fminx, y1 = sid->fminy, x2 = sid->fmaxx, y2 = sid->fmaxy, mp = sid->fmpp;
}

void Ttile::setfile(const std::string& filename, int filetype, double X1, double Y1, double X2, double Y2) {
    setfile(filename, filetype);
    x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (readByImageReader(filetype) && width > 0) mp = (X2 - X1) / width;
    if (filetype == kEcw && ecw && ecw->fpresent) mp = ecw->fmperp;
}

void Ttile::RefreshFromFile() {
    // Works although setfile clears the tile first: the type goes by value and clear leaves fname
    // alone.
    if (!fname.empty()) setfile(fname, fType);
}

int Ttile::getBitDepth() const { return fType == kBmp || fType == kTiff ? bitdepth : 24; }

bool Ttile::Draw(plat::Canvas& canvas, int viewX, int viewY, int viewwidth, int viewheight,
                 const plat::Rect& sourcebox) {
    const int tw = roundEven(viewwidth * pixelMultiply), th = roundEven(viewheight * pixelMultiply);
    if (sourcebox.left >= sourcebox.right || sourcebox.top >= sourcebox.bottom) return true;
    log("Ttile.Draw 1");
    if (os->Escape()) return false;
    if (readByImageReader(fType))
        return bitdepth == 1 ? drawMonochrome(canvas, viewX, viewY, tw, th, sourcebox)
                             : drawImage(canvas, viewX, viewY, tw, th, sourcebox);
    if ((fType == kEcw || fType == kJp2) && ecw && ecw->fpresent && !ecw->fname.empty())
        return drawEcw(canvas, viewX, viewY, tw, th, sourcebox);
    // Placed by centrex, centrey and a scale, not by sourcebox or the view position; sceneMp goes
    // before the file's own mp when it is positive.
    if (fType == kSid && sid && sid->fvalid)
        sid->draw(canvas, {0, 0, tw, th}, centrex, centrey, sceneMp > 0 ? sceneMp : mp);
    if (fType == kWmsLayer) makeWmsMan();
    return true;
}

bool Ttile::drawImage(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox) {
    // Whole source pixels for one target pixel, the smaller of the two axes so that neither is
    // reduced below the target's size: 1000 x 600 into 200 x 200 gives min(5, 3) = 3. An empty
    // target gives 0 and avoids the division.
    const int factor = tw > 0 && th > 0 ? std::min(sourcebox.width() / tw, sourcebox.height() / th) : 0;
    bool drawn = false;
    if (factor >= 2) {
        const bool ok = drawReduced(canvas, viewX, viewY, tw, th, sourcebox, factor, drawn);
        // drawn separates a reduced draw that was carried out, whatever its result, from one that
        // was not possible and falls through to the full read.
        if (drawn) return ok;
    }
    TBitmapRead reader;
    if (!reader.loadFromFile(fname)) return failed("load", reader.err());
    reader.Draw(canvas, {viewX, viewY, viewX + tw, viewY + th}, sourcebox);
    return true;
}

bool Ttile::drawReduced(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox,
                        int factor, bool& drawn) {
    plat::DecodedImage image;
    plat::ImageLock lock;
    if (!image.loadFromFile(fname) || !image.isWindowed() || sourcebox.left < 0 || sourcebox.top < 0 ||
        sourcebox.right > image.width() || sourcebox.bottom > image.height() ||
        !image.lockReduced(sourcebox, factor, lock))
        return false;
    drawn = true;
    const bool grey = image.pixelFormat() == plat::ImagePixelFormat::grey8;
    // Rounds up so that a partial last block keeps a pixel: 1000 wide at factor 3 gives 1002 / 3 =
    // 334.
    const int w = (sourcebox.width() + factor - 1) / factor, h = (sourcebox.height() + factor - 1) / factor;
    if (!reducedBm) reducedBm = std::make_unique<plat::Bitmap>();
    reducedBm->setPixelFormat(grey ? plat::PixelFormat::pf8bit : plat::PixelFormat::pf24bit);
    // The bitmap grows but is not shrunk, which saves reallocation between draws. It can therefore
    // be larger than w x h, and the source box below must name the used part.
    if (reducedBm->width() < w || reducedBm->height() < h)
        reducedBm->setSize(std::max(reducedBm->width(), w), std::max(reducedBm->height(), h));
    const std::size_t rowBytes = std::size_t(w) * (grey ? 1 : 3);
    for (int y = 0; y < h; ++y) std::memcpy(reducedBm->scanLine(y), lock.data + std::size_t(lock.stride) * y, rowBytes);
    return doStretch(canvas, *reducedBm, {0, 0, w, h}, viewX, viewY, tw, th);
}

bool Ttile::drawMonochrome(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox) {
    if (!monochromeBm) {
        // Loaded into a local first, so that after a failure monochromeBm is still empty and the
        // next draw tries again.
        auto whole = std::make_unique<plat::Bitmap>();
        if (!sharedBitman().GetAsBmp(*whole, fname)) return failed("load", sharedBitman().err());
        monochromeBm = std::move(whole);
    }
    stretchMode = blackTakesPrecedence ? plat::Canvas::smBlackOnWhite : -1;
    return doStretch(canvas, *monochromeBm, sourcebox, viewX, viewY, tw, th);
}

bool Ttile::drawEcw(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox) {
    const int sw = sourcebox.width(), sh = sourcebox.height();
    const std::string refusal = plat::sizeRefusal(sw, sh);
    if (!refusal.empty()) return failed("a", refusal);
    if (!bm) bm = std::make_unique<plat::Bitmap>();
    bm->setSize(sw, sh);
    if (!ecw->DrawToBMP(*bm, sw, sh, sourcebox)) return failed("a", ecw->err());
    return doStretch(canvas, *bm, {0, 0, sw, sh}, viewX, viewY, tw, th);
}

bool Ttile::doStretch(plat::Canvas& canvas, plat::Bitmap& bitmap, const plat::Rect& source, int tx, int ty, int tw,
                      int th) {
    // stretchSteps advances this through a reference, so the message after an exception names the
    // step that was under way.
    const char* step = "a";
    try {
        return stretchSteps(canvas, bitmap, source, tx, ty, tw, th, step);
    } catch (const std::exception& e) {
        return failed(step, e.what());
    }
}

bool Ttile::stretchSteps(plat::Canvas& canvas, plat::Bitmap& bitmap, const plat::Rect& source, int tx, int ty,
                         int tw, int th, const char*& step) {
    const int sw = source.width(), sh = source.height();
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return true;
    if (blackcolour != 0 && bitmap.pixelFormat() == plat::PixelFormat::pf1bit)
        bitmap.setColourTable(sharedBitman().monoPalette(blackcolour));
    const int mode = stretchMode < 0 ? plat::Canvas::smHalftone : stretchMode;
    blend = os->blend ? os->blend : &sharedBitman().blend;
    plat::Canvas from(bitmap);
    if (sw < tw) {
        step = "b";
        const std::string refusal = plat::sizeRefusal(2 * std::uint64_t(sw), 2 * std::uint64_t(sh));
        if (!refusal.empty()) return failed(step, refusal);
        plat::Bitmap& zoom = sharedBitman().zoomBm;
        // The shared zoom bitmap grows to the larger need on each axis: 800 x 600 asked for 500 x
        // 900 becomes 800 x 900. Outside 2 sw x 2 sh it can hold old pixels, so the second stretch
        // reads that part alone.
        const int zw = std::max(zoom.width(), 2 * sw);
        step = "b0";
        const int zh = std::max(zoom.height(), 2 * sh);
        step = "b1";
        if (zw != zoom.width() || zh != zoom.height()) zoom.setSize(zw, zh);
        plat::Canvas doubled(zoom);
        if (!blend->StretchBlt(doubled, 0, 0, 2 * sw, 2 * sh, from, source.left, source.top, sw, sh,
                               plat::Canvas::srcCopy))
            return failed(step, "the doubled copy failed");
        step = "b2";
        if (!blend->StretchBlt(canvas, tx, ty, tw, th, doubled, 0, 0, 2 * sw, 2 * sh, plat::Canvas::srcCopy, mode))
            return failed(step, "the stretch failed");
        return true;
    }
    step = "c";
    if (sw == tw) {
        if (!blend->BitBlt(canvas, tx, ty, tw, th, from, source.left, source.top, plat::Canvas::srcCopy))
            return failed(step, "the copy failed");
        return true;
    }
    // Taking the darkest pixel keeps thin black lines that averaging would fade to grey. reduced
    // starts at (0, 0) and already has the target's size, so a plain copy finishes it.
    if (mode == plat::Canvas::smBlackOnWhite) {
        plat::Bitmap reduced;
        darkestReduction(bitmap, source, tw, th, reduced);
        plat::Canvas part(reduced);
        if (!blend->BitBlt(canvas, tx, ty, tw, th, part, 0, 0, plat::Canvas::srcCopy))
            return failed(step, "the copy failed");
        return true;
    }
    if (!blend->StretchBlt(canvas, tx, ty, tw, th, from, source.left, source.top, sw, sh, plat::Canvas::srcCopy, mode))
        return failed(step, "the stretch failed");
    return true;
}

bool Ttile::failed(const std::string& step, const std::string& reason) {
    setErr("doStretch: " + step + " " + fname + (reason.empty() ? "" : ": " + reason));
    // err() is renewed at each failure but reported once per setfile, so a tile redrawn many times
    // does not repeat its message.
    if (!reportedFailure) reportError(*this, err());
    reportedFailure = true;
    return false;
}

bool Ttile::Draw(plat::Canvas& canvas, int viewX, int viewY, int viewwidth, int viewheight, double sX1, double sY1,
                 double sX2, double sY2) {
    if (viewwidth <= 0 || viewheight <= 0 || sX2 <= sX1 || sY2 <= sY1) return true;
    double tx1 = viewX, ty1 = viewY, tx2 = double(viewX) + viewwidth, ty2 = double(viewY) + viewheight;
    // Source pixels per view pixel. A view 100 wide showing -50 to 150 has ppp 2; cutting the 50
    // missing pixels moves the target's left edge 50 / 2 = 25 to the right, so the scale stays the
    // same.
    const double ppp = (sX2 - sX1) / viewwidth;
    const double pppY = (sY2 - sY1) / viewheight;
    // Cut to the image.
    if (sX1 < 0) tx1 += -sX1 / ppp, sX1 = 0;
    if (sY1 < 0) ty1 += -sY1 / pppY, sY1 = 0;
    // A box wholly beyond the image ends with its far side before its near one, which the Draw
    // called below treats as nothing to draw.
    if (sX2 > width) tx2 -= (sX2 - width) / ppp, sX2 = width;
    if (sY2 > height) ty2 -= (sY2 - height) / pppY, sY2 = height;
    // Out to whole pixels.
    const auto snapLow = [](double& s, double& t, double perPixel) {
        // Source and target edges move together to keep the scale: with 2 source pixels per view
        // pixel, 10.5 goes back to 10 and the target edge by 0.5 / 2 = 0.25.
        const double fraction = s - std::trunc(s);
        if (fraction > 0) t -= fraction / perPixel, s = std::trunc(s);
    };
    const auto snapHigh = [](double& s, double& t, double perPixel) {
        // The high side goes outwards instead: 20.25 becomes 21 and the target edge moves by 0.75
        // / 2 = 0.375.
        const double fraction = s - std::trunc(s);
        if (fraction > 0) t += (1 - fraction) / perPixel, s = std::trunc(s) + 1;
    };
    snapLow(sX1, tx1, ppp);
    snapLow(sY1, ty1, pppY);
    snapHigh(sX2, tx2, ppp);
    snapHigh(sY2, ty2, pppY);
    const plat::Rect source{roundEven(sX1), roundEven(sY1), roundEven(sX2), roundEven(sY2)};
    return Draw(canvas, roundEven(tx1), roundEven(ty1), roundEven(tx2 - tx1), roundEven(ty2 - ty1), source);
}

bool Ttile::DrawToBitmap(plat::Bitmap& target, int viewwidth, int viewheight, const plat::Rect& sourcebox) {
    if (sourcebox.left >= sourcebox.right || sourcebox.top >= sourcebox.bottom) return true;
    const bool byEcw = fType == kEcw || fType == kJp2;
    if (byEcw && !ecw) openEcw();
    if (byEcw && (!ecw->fpresent || ecw->fname.empty())) return false;
    // The decoder scales straight into target, except for an enlarged JPEG 2000 box, which takes
    // the road through Draw and stretchSteps.
    if (byEcw && !(fType == kJp2 && sourcebox.width() < viewwidth))
        return ecw->DrawToBMP(target, viewwidth, viewheight, sourcebox);
    plat::Canvas canvas(target);
    return Draw(canvas, 0, 0, viewwidth, viewheight, sourcebox);
}
