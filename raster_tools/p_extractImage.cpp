#include "raster_tools/p_extractImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/i_Edit.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_Draw.h"
#include "raster/i_wic.h"
#include "raster/p_3d.h"
#include "raster/p_3d_render.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kDarkRed = 0x000080;

int roundi(double v) { return static_cast<int>(std::nearbyint(v)); }

int depthOf(const plat::Bitmap& bm) { return TrasterSaving::depthFromFormat(bm.pixelFormat()); }

int indexAt(const std::uint8_t* row, int x, int depth) {
    const int perByte = 8 / depth, shift = 8 - depth - (x % perByte) * depth;
    return (row[x / perByte] >> shift) & ((1 << depth) - 1);
}

void setIndex(std::uint8_t* row, int x, int depth, int value) {
    const int perByte = 8 / depth, shift = 8 - depth - (x % perByte) * depth, mask = ((1 << depth) - 1) << shift;
    row[x / perByte] = static_cast<std::uint8_t>((row[x / perByte] & ~mask) | ((value << shift) & mask));
}

// The part's pixels one for one into out from (ox, oy), cut to out; the part in out's format.
void paste(plat::Bitmap& out, plat::Bitmap part, int ox, int oy) {
    if (part.pixelFormat() != out.pixelFormat()) part.setPixelFormat(out.pixelFormat());
    const int depth = depthOf(out);
    const int x0 = std::max(0, -ox), x1 = std::min(part.width(), out.width() - ox);
    for (int y = std::max(0, -oy); y < part.height() && y + oy < out.height() && x0 < x1; ++y) {
        const std::uint8_t* from = part.scanLine(y);
        std::uint8_t* to = out.scanLine(y + oy);
        if (depth >= 8) {
            const int bytes = depth / 8;
            std::memcpy(to + (x0 + ox) * bytes, from + x0 * bytes, static_cast<std::size_t>((x1 - x0) * bytes));
        } else if (depth > 0) {
            for (int x = x0; x < x1; ++x) setIndex(to, x + ox, depth, indexAt(from, x, depth));
        } else {
            for (int x = x0; x < x1; ++x) out.setPixel(x + ox, y + oy, part.pixel(x, y));
        }
    }
}

// The box of the file's image, and the image's horizontal resolution (0 when it keeps none).
bool readPart(const std::string& file, const plat::Rect& box, plat::Bitmap& part, double& dpi) {
    Twic wic;
    if (!wic.loadFromFile(file) || !wic.extract(box) || !wic.fbm) return false;
    part = *wic.fbm;
    dpi = wic.wic ? wic.wic->dpiX() : 0;
    return true;
}

}  // namespace

TColor fadedColour(TColor c) {
    auto half = [c](int shift) { return ((255 + ((c >> shift) & 255)) / 2) << shift; };
    return half(0) | half(8) | half(16);
}

TmergeImage::TmergeImage() = default;
TmergeImage::~TmergeImage() = default;

double TmergeImage::imageLimit() const { return bitman ? bitman->maxSize : 104857600.0; }

bool TmergeImage::imageTooLarge(double width, double height) {
    if (!(width * height * 3 >= imageLimit())) return false;
    setErr("too large");
    reportError(os ? os->wd("raster", "too large") : "too large");
    return true;
}

bool TmergeImage::saveImage(const plat::Bitmap& image, double x1, double y1, int bitdepth) {
    TbitMan& man = sharedBitman();
    if (!man.saveWithResolution(image, target, x1, y1, mp, dpi)) {
        setErr(man.err());
        return false;
    }
    if (fileMan) {
        fileMan->recordCalibration(target, x1, y1, x1 + image.width() * mp, y1 + image.height() * mp, mp,
                                   image.width(), image.height(), bitdepth);
        fileMan->forceSave();
    }
    return true;
}

bool TmergeImage::singleImage() {
    TTileRec& t = tile(0);
    std::int32_t width = 0, height = 0;
    if (!getWidthHeight(filelist[0], width, height) || width <= 0) return false;
    mp = (t.x2 - t.x1) / width;
    if (!(mp > 0)) return false;
    const plat::Rect wanted{roundi((left() - t.x1) / mp), roundi((t.y2 - top()) / mp), roundi((right() - t.x1) / mp),
                            roundi((t.y2 - bottom()) / mp)};
    const plat::Rect box = plat::intersect(wanted, plat::Rect{0, 0, width, height});
    if (plat::isEmpty(box) || imageTooLarge(box.width(), box.height())) return false;
    if (!readPart(filelist[0], box, bm, dpi)) return false;
    if (target.empty()) return true;
    return saveImage(bm, t.x1 + box.left * mp, t.y2 - box.bottom * mp, depthOf(bm));
}

bool TmergeImage::mosaic() {
    if (mp > 0 && imageTooLarge(std::nearbyint(extentx / mp), std::nearbyint(extenty / mp))) return false;
    const double n = tileCount();
    bool started = false;
    int lastDepth = 24;
    for (int i = 0; i < tileCount(); ++i) {
        TTileRec& t = tile(i);
        if (!meets(t)) continue;
        std::int32_t width = 0, height = 0;
        if (!getWidthHeight(filelist[i], width, height) || width <= 0) continue;
        startPc = roundi(i * 100 / n), finishPC = roundi((i + 1) * 100 / n);
        mp = (t.x2 - t.x1) / width;
        if (!(mp > 0)) continue;
        const plat::Rect wanted{roundi((left() - t.x1) / mp), roundi((t.y2 - top()) / mp),
                                roundi((right() - t.x1) / mp), roundi((t.y2 - bottom()) / mp)};
        const plat::Rect box = plat::intersect(wanted, plat::Rect{0, 0, width, height});
        plat::Bitmap part;
        double resolution = 0;
        if (plat::isEmpty(box) || !readPart(filelist[i], box, part, resolution)) continue;
        if (dpi == 0) dpi = resolution;
        if (!started) {
            const int w = roundi(extentx / mp), h = roundi(extenty / mp);
            if (imageTooLarge(w, h)) return false;
            TrasterFilters::copyPalette(part, bm);
            if (bm.pixelFormat() != part.pixelFormat()) bm.setPixelFormat(part.pixelFormat());
            bm.setSize(w, h);
            bm.fill(0xFFFFFF);
            started = true;
        }
        lastDepth = depthOf(part);
        paste(bm, part, std::max(0, roundi((t.x1 - left()) / mp)), std::max(0, roundi((top() - t.y2) / mp)));
        setpercent(100);
    }
    startPc = 0, finishPC = 0;
    if (!started) return false;
    if (target.empty()) return true;
    return saveImage(bm, left(), bottom(), lastDepth);
}

bool TmergeImage::makeImage() {
    dpi = 0;
    bm = plat::Bitmap();
    if (static_cast<int>(tileCount()) != filelist.count()) RefreshTiles();
    bool done = false;
    if (filelist.count() == 1)
        done = singleImage();
    else if (filelist.count() > 1)
        done = mosaic();
    pCent(0);
    return done;
}

// ---------------------------------------------------------------- preview

void TmergeImage::makePreviewView() {
    vw = std::make_unique<Tview>();
    const int w = previewBox->width(), h = previewBox->height();
    vw->box = plat::Rect{0, 0, w, h};
    vw->centrex = centrex, vw->centrey = centrey;
    vw->setmp(std::max(extenty / std::max(h, 1), extentx / std::max(w, 1)) * 1.1);
}

void TmergeImage::drawRectangle(bool filled) {
    plat::Canvas canvas(bm);
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    vw->screenXY(left(), top(), x1, y1);
    vw->screenXY(right(), bottom(), x2, y2);
    canvas.setPen(plat::alternatePen(kRed));
    canvas.setBrushColour(0xFFFFFF);
    canvas.setBrushStyle(filled ? plat::BrushStyle::Solid : plat::BrushStyle::Clear);
    canvas.rectangle(plat::Rect{x1, y1, x2 + 1, y2 + 1});
}

void TmergeImage::previewStart() {
    if (!previewBox || plat::isEmpty(*previewBox)) return;
    bm = plat::Bitmap(previewBox->width(), previewBox->height());
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.fill(fadedColour(dlgColour));
    makePreviewView();
    if (filelist.count() > 0) drawRectangle(true);
}

void TmergeImage::previewResult() {
    if (!vw || filelist.count() == 0) return;
    {
        plat::Canvas canvas(bm);
        vw->canvas = &canvas;
        if (fileclass == mergeClass::vector || asContours) {
            if (result()) {
                TdrawFile draw;
                canvas.setPenColour(asContours ? kDarkRed : 0);
                draw.QuickDraw(canvas, bm.width(), bm.height(), *result(), centrex, centrey, vw->mp());
            }
        } else if (mergedGrid()) {
            TgridRender().Preview(*vw, *mergedGrid());
        }
        vw->canvas = nullptr;
    }
    drawRectangle(false);
    vw.reset();
}

void TmergeImage::clearImage() {
    if (bm.width() == 0 || !previewBox || plat::isEmpty(*previewBox)) return;
    bm.fill(fadedColour(dlgColour));
    makePreviewView();
    if (filelist.count() > 0) drawRectangle(true);
    vw.reset();
}
