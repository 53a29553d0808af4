/*
 * Warps a bitmap into another coordinate system by working forwards: the corners of small source
 * cells are converted to target pixels and each cell is drawn there as two triangles. A setsource
 * call computes the target extent and makes the blank bitmap, convert paints it through drawCell
 * and drawTriangle, and saveToFile writes it with its georeference. World y runs upwards and pixel
 * rows downwards, so rows are measured from the top edges sy2 and ty2.
 */
#include "raster/p_LatLong_bits.h"

#include <algorithm>
#include <cmath>

#include "geometry/i_LL.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "raster/i_BitMan.h"
#include "raster/p_LatLong.h"

TLLbits::TLLbits() = default;

TLLbits::~TLLbits() = default;

bool TLLbits::targetPixel(double x, double y, plat::Point& p) const {
    double tx = 0, ty = 0;
    if (!convertBetween(*sLL, *tLL, x, y, tx, ty)) return false;
    const double col = (tx - tx1) / tmp, row = (ty2 - ty) / tmp;
    // Bounds the values before the casts to int, which are undefined for numbers that do not fit;
    // NaN fails the comparison too.
    if (!(std::fabs(col) < 1e9 && std::fabs(row) < 1e9)) return false;
    p = {int(std::nearbyint(col)), int(std::nearbyint(row))};
    return true;
}

bool TLLbits::setsource(plat::Bitmap& bm, double x1, double y1, double mp) {
    tbm.reset();
    // Keeps the converter's own bitmap when the file overload passes it in, and frees it when the
    // caller supplies another.
    if (ownedSource.get() != &bm) ownedSource.reset();
    sbm = &bm;
    sx1 = x1, sy1 = y1, smp = mp;
    sx2 = sx1 + bm.width() * mp, sy2 = sy1 + bm.height() * mp;
    if (!sLL || !tLL || bm.width() < 1 || bm.height() < 1 || !(mp > 0) || !std::isfinite(sx2) || !std::isfinite(sy2)) {
        setErr("the source bitmap, its world units a pixel or a coordinate system is missing");
        return false;
    }
    if (!edgeBox(*sLL, *tLL, sx1, sy1, sx2, sy2, int(c), tx1, ty1, tx2, ty2)) {
        setErr("no point of the source's edges converts into the target system");
        return false;
    }
    // The width in pixels is kept, so the extent's width sets the scale: 400 pixels over an extent
    // of 800 by 500 give 2 units a pixel and a height of 250.
    tmp = (tx2 - tx1) / bm.width();
    const double height = tmp > 0 ? std::nearbyint((ty2 - ty1) / tmp) : 0;
    // The size is worked out in doubles, so it cannot overflow, and at 4 bytes a pixel whatever
    // the pixel format.
    if (!(tmp > 0) || !(height >= 1) || double(bm.width()) * height * 4 > double(plat::kImageByteLimit)) {
        setErr("the target bitmap would have no pixels or too many");
        return false;
    }
    auto target = std::make_unique<plat::Bitmap>(bm.width(), int(height));
    target->setPixelFormat(bm.pixelFormat());
    if (!bm.colourTable().empty()) target->setColourTable(bm.colourTable());
    target->fill(0xFFFFFF);
    tbm = std::move(target);
    return true;
}

bool TLLbits::setsource(const std::string& value) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    TbitMan& manager = sharedBitman();
    // x2 and y2 are not passed on; the other overload derives the far corner from the pixel
    // counts.
    if (!manager.calibrated(value, x1, y1, x2, y2, mp)) {
        tbm.reset();
        setErr("the image has no georeference: " + value);
        return false;
    }
    auto bm = std::make_unique<plat::Bitmap>();
    if (!manager.GetAsBmp(*bm, value, x1, y1, mp)) {
        tbm.reset();
        setErr(manager.err());
        return false;
    }
    // Replaced only after a successful load. The old bitmap is freed here, and the call below
    // points sbm at the new one.
    ownedSource = std::move(bm);
    return setsource(*ownedSource, x1, y1, mp);
}

// PlgBlt paints a whole parallelogram, so the clip path cuts it down to the wanted half. The clip
// has to be lifted again or it would restrict the next triangle; when none could be set, nothing
// is drawn.
void TLLbits::drawTriangle(plat::Canvas& target, plat::Canvas& source, const std::array<plat::Point, 3>& clip,
                           const std::array<plat::Point, 3>& parallelogram, const plat::Rect& sourceRect) {
    target.beginPath();
    target.polygon({clip[0], clip[1], clip[2]});
    target.endPath();
    if (!trans.clipToPath(target)) return;
    blend.PlgBlt(target, parallelogram, source, sourceRect.left, sourceRect.top, sourceRect.width(),
                 sourceRect.height());
    trans.unclip();
}

void TLLbits::drawCell(plat::Canvas& target, plat::Canvas& source, int n, int k, int r) {
    // The far edge uses the same formula with k + 1 as the next cell uses for its near edge, so
    // neighbours get identical corners and meet without gaps from rounding.
    const double x = sx1 + (sx2 - sx1) * k / n, xr = sx1 + (sx2 - sx1) * (k + 1) / n;
    const double y = sy1 + (sy2 - sy1) * r / n, yt = sy1 + (sy2 - sy1) * (r + 1) / n;
    plat::Point p1, p2, p3, p4;
    if (!targetPixel(x, y, p1) || !targetPixel(x, yt, p2) || !targetPixel(xr, yt, p3) || !targetPixel(xr, y, p4))
        return;
    // With 400 source pixels and 19 cells, the first cell takes columns 0 to 21 and the second 21
    // to 42.
    const int left = int(std::nearbyint((x - sx1) / smp)), right = int(std::nearbyint((xr - sx1) / smp));
    const int top = int(std::nearbyint((sy2 - yt) / smp)), bottom = int(std::nearbyint((sy2 - y) / smp));
    // A source with fewer pixels than the net has cells gives some cells no pixels after rounding.
    if (right <= left || bottom <= top) return;
    const plat::Rect cell{left, top, right, bottom};
    // The upper-left half: its corners P2, P3 and P1 are the cell's upper-left, upper-right and
    // lower-left; the lower-right half maps the cell's lower-right corner onto P4.
    drawTriangle(target, source, {p1, p2, p3}, {p2, p3, p1}, cell);
    // The missing upper-left corner completes the parallelogram. With p1 (0, 10), p3 (10, 0) and
    // p4 (12, 11) it is (-2, -1), and p3 + p1 - fourth leads back to p4.
    const plat::Point fourth{p3.x - (p4.x - p1.x), p3.y - (p4.y - p1.y)};
    drawTriangle(target, source, {p1, p3, p4}, {fourth, p3, p1}, cell);
}

bool TLLbits::convert() {
    if (!tbm || !sbm) {
        setErr("there is no target to fill");
        return false;
    }
    plat::Canvas target(*tbm);
    plat::Canvas source(*sbm);
    // At least 2, so that the coarser pass still has one cell.
    const int net = std::max(2, int(c));
    // The inner joins of nets with n - 1 and n cells do not coincide, so the second pass paints
    // across those of the first. Each pass accounts for half of the progress.
    for (const int n : {net - 1, net}) {
        for (int r = 0; r < n; ++r) {
            setpercent(int(std::lround(r * 50.0 / n)) + (n == net ? 50 : 0));
            for (int k = 0; k < n; ++k) drawCell(target, source, n, k, r);
        }
    }
    setpercent(0);
    return true;
}

bool TLLbits::saveToFile(const std::string& filename) {
    if (!tbm) {
        setErr("there is no target to save");
        return false;
    }
    TbitMan& manager = sharedBitman();
    if (manager.savetofile(*tbm, filename, tx1, ty1, tmp)) return true;
    setErr(manager.err());
    return false;
}
