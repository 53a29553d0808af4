/*
 * Ties an image file to its place in the world and paints the visible part of it. The constructor
 * takes the pixel size by file type and then the box and mp; draw works from these values, cutting
 * the box to the view before the base class extracts those pixels and the canvas stretches them.
 */
#include "raster/i_BitTile_lite.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"

namespace {
enum : int { kLiteBmp = 3, kLiteTiff = 4, kLiteJpeg = 5, kLitePng = 140, kLiteGif = 161 };
}

TbitTile::TbitTile(const std::string& filename) {
    fname = filename;
    ftype = os->getFileType(filename);
    switch (ftype) {
        case kLiteBmp: GetBmpSize(filename, width, height, depth); break;
        case kLiteTiff: getWidthHeight(filename, width, height), getBitDepth(filename, depth); break;
        case kLiteJpeg: GetJPGSize(filename, width, height); break;
        case kLitePng: GetPNGSize(filename, width, height); break;
        case kLiteGif:
            if (loadFromFile(filename)) width = int(TBitmapRead::width()), height = int(TBitmapRead::height());
            break;
        default: break;
    }
    fcalib = sharedBitman().calibrated(filename, x1, y1, x2, y2, mp);
    if (!fcalib) x1 = y1 = 0, x2 = width, y2 = height, mp = 1.0;
}

void TbitTile::clear() {
    const std::string name = fname;
    TBitmapRead::clear();
    fname = name;
}

bool TbitTile::draw(Tview& view) {
    const double left = view.leftx(), right = view.rightx(), bottom = view.bottomy(), top = view.topy();
    if (!view.canvas || mp <= 0 || x1 > right || x2 < left || y1 > top || y2 < bottom) {
        clear();
        return false;
    }
    const double cx1 = std::max(left, x1), cy1 = std::max(bottom, y1);
    const double cx2 = std::min(right, x2), cy2 = std::min(top, y2);
    // Rows count from the top while y grows upwards, so rows are taken off the height. With height
    // 100, mp 2 and y1 0, a view top at 150 gives row 100 - 75 = 25.
    const plat::Rect source{roundEven((cx1 - x1) / mp), height - roundEven((cy2 - y1) / mp),
                            roundEven((cx2 - x1) / mp), height - roundEven((cy1 - y1) / mp)};
    if (!extract(source) || !bm()) return false;
    std::int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    // The lower left world corner gives the left and bottom pixels, the upper right one the right
    // and top, because screen y runs downwards.
    view.screenXY(cx1, cy1, tx1, ty2);
    view.screenXY(cx2, cy2, tx2, ty1);
    view.canvas->stretchDraw({tx1, ty1, tx2, ty2}, *bm(), {0, 0, source.width(), source.height()},
                             plat::Canvas::smHalftone);
    return true;
}
