/*
 * Cuts raster tiles to the extract rectangle and pastes them into one image, and draws the bitmap
 * preview of an extract. makeImage has a Tplan filled in with the pixels each tile gives and where
 * they go, then merge draws it through fillBand, once into bm or band after band into a TIFF.
 * Planning must come first, because the output's format and colours are those of the first tile
 * that opens. For the preview, previewStart leaves its view in vw, and previewResult draws with it
 * and releases it.
 */
#include "raster_tools/p_extractImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/i_Edit.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_Draw.h"
#include "raster/i_wic.h"
#include "raster/p_3d.h"
#include "raster/p_3d_render.h"
#include "raster_tools/p_calibMath.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kDarkRed = 0x000080;

int roundi(double v) { return static_cast<int>(std::nearbyint(v)); }

int depthOf(const plat::Bitmap& bm) { return TrasterSaving::depthFromFormat(bm.pixelFormat()); }

// Pixels are packed with the leftmost in the high bits. At depth 4, x = 3 lies in byte 1 with
// shift 8 - 4 - 1 * 4 = 0, the low half; at depth 1, x = 10 lies in byte 1 with shift 5.
int indexAt(const std::uint8_t* row, int x, int depth) {
    const int perByte = 8 / depth, shift = 8 - depth - (x % perByte) * depth;
    return (row[x / perByte] >> shift) & ((1 << depth) - 1);
}

// Clears the pixel's own bits before setting them, so its neighbours in the byte stay as they are.
void setIndex(std::uint8_t* row, int x, int depth, int value) {
    const int perByte = 8 / depth, shift = 8 - depth - (x % perByte) * depth, mask = ((1 << depth) - 1) << shift;
    row[x / perByte] = static_cast<std::uint8_t>((row[x / perByte] & ~mask) | ((value << shift) & mask));
}

// The top-left width x height pixels of part one for one into out from (ox, oy), cut to out,
// in out's format.
void paste(plat::Bitmap& out, const plat::Bitmap& part, int ox, int oy, int width, int height) {
    plat::Bitmap converted;
    const plat::Bitmap* from = &part;
    if (part.pixelFormat() != out.pixelFormat()) {
        converted = part;
        converted.setPixelFormat(out.pixelFormat());
        from = &converted;
    }
    const int depth = depthOf(out);
    // The columns of part that fall inside out: ox = 90, width = 50 and an output 100 wide give x1
    // = 10. With x0 >= x1 nothing overlaps and the row loop does not start.
    const int x0 = std::max(0, -ox), x1 = std::min(width, out.width() - ox);
    for (int y = std::max(0, -oy); y < height && y + oy < out.height() && x0 < x1; ++y) {
        const std::uint8_t* row = from->scanLine(y);
        std::uint8_t* to = out.scanLine(y + oy);
        if (depth >= 8) {
            const int bytes = depth / 8;
            std::memcpy(to + (x0 + ox) * bytes, row + x0 * bytes, static_cast<std::size_t>((x1 - x0) * bytes));
        } else if (depth > 0) {
            // Packed pixels go one by one, because ox can put them at another bit position than
            // they have in the source byte.
            for (int x = x0; x < x1; ++x) setIndex(to, x + ox, depth, indexAt(row, x, depth));
        } else {
            for (int x = x0; x < x1; ++x) out.setPixel(x + ox, y + oy, from->pixel(x, y));
        }
    }
}

}  // namespace

TColor fadedColour(TColor c) {
    // Averages each channel with 255 in place: 0x0000FF becomes 0x7F7FFF, as (255 + 0) / 2 = 127.
    auto half = [c](int shift) { return ((255 + ((c >> shift) & 255)) / 2) << shift; };
    return half(0) | half(8) | half(16);
}

TmergeImage::TmergeImage() = default;
TmergeImage::~TmergeImage() = default;

double TmergeImage::imageLimit() const { return bitman ? bitman->maxSize : 104857600.0; }

// One tile's share of the output: its pixels `box` go to (ox, oy); its reader is open from
// the first band that needs it to the last.
struct TmergeImagePiece {
    int tile = 0;
    plat::Rect box;
    int ox = 0, oy = 0;
    double mp = 0;
    std::unique_ptr<Twic> reader;
    double dpi = 0;
    int depth = 24;
    bool dropped = false, drawn = false;

    int bottom() const { return oy + box.height(); }
    // Opens the reader; false (dropped) when the file cannot be read.
    bool open(const std::string& file) {
        reader = std::make_unique<Twic>();
        if (reader->loadFromFile(file) && reader->fbm) {
            dpi = reader->wic ? reader->wic->dpiX() : 0;
            depth = depthOf(*reader->fbm);
            return true;
        }
        // A set reader thus means an open file, and dropped keeps later bands from trying this one
        // again.
        reader.reset();
        dropped = true;
        return false;
    }
};

struct TmergeImage::Tplan {
    int width = 0, height = 0;
    double x1 = 0, y1 = 0;  // the output's lower-left corner
    plat::PixelFormat format = plat::PixelFormat::pf24bit;
    std::vector<int> colours;
    std::vector<TmergeImagePiece> pieces;
    int percent = -1;

    // The first piece that opens gives the format and colours; those before it that do not
    // open are dropped.
    bool formed(const TStringList& files) {
        // The reader opened here stays with its piece, so fillBand goes on with it instead of
        // loading the file twice; the pieces after it stay closed until a band needs them.
        for (TmergeImagePiece& p : pieces) {
            if (!p.open(files[p.tile])) continue;
            format = p.reader->fbm->pixelFormat();
            colours = p.reader->fbm->colourTable();
            return true;
        }
        return false;
    }
    // A blank band of the output's width, format and colours.
    plat::Bitmap band(int rows) const {
        plat::Bitmap bm;
        bm.setPixelFormat(format);
        const int depth = TrasterSaving::depthFromFormat(format);
        if (depth == 1 || depth == 4 || depth == 8) bm.setColourTable(colours);
        bm.setSize(width, rows);
        return bm;
    }
    // The resolution of the first drawn piece that has one; the depth of the last drawn.
    double resolution() const {
        for (const TmergeImagePiece& p : pieces)
            if (p.drawn && p.dpi > 0) return p.dpi;
        return 0;
    }
    bool anyDrawn() const {
        return std::any_of(pieces.begin(), pieces.end(), [](const TmergeImagePiece& p) { return p.drawn; });
    }
    int lastDepth() const {
        int depth = 24;
        for (const TmergeImagePiece& p : pieces)
            if (p.drawn) depth = p.depth;
        return depth;
    }
};

// Counts three bytes a pixel whatever the format, and in double, so that large sides cannot
// overflow an int product.
bool TmergeImage::wholeImage(double width, double height) const { return width * height * 3 < imageLimit(); }

bool TmergeImage::imageRefused(double width, double height, bool bandable) {
    // The plans ask before the format is known and leave bandable true; merge asks again with the
    // real format.
    const bool banded = bandable && !target.empty() && os->getFileType(target) == rasterType::tiff &&
                        width <= kLargestBandedSide && height <= kLargestBandedSide;
    if (wholeImage(width, height) || banded) return false;
    setErr("too large");
    reportError(os ? os->wd("raster", "too large") : "too large");
    return true;
}

bool TmergeImage::recordSaved(const Tplan& plan) {
    if (fileMan) {
        fileMan->recordCalibration(target, plan.x1, plan.y1, plan.x1 + plan.width * mp, plan.y1 + plan.height * mp, mp,
                                   plan.width, plan.height, plan.lastDepth());
        fileMan->forceSave();
    }
    return true;
}

// The pixel size is the tile's map width over its pixel width. A tile from x 1000 to 2000 with 500
// pixels gives mp = 2, and a rectangle from 1101 to 1300 then takes columns 50 (50.5 rounded to
// even) to 150. Rows count down from the tile's top edge, t.y2.
bool TmergeImage::planSingle(Tplan& plan) {
    TTileRec& t = tile(0);
    std::int32_t width = 0, height = 0;
    if (!getWidthHeight(filelist[0], width, height) || width <= 0) return false;
    mp = (t.x2 - t.x1) / width;
    if (!(mp > 0)) return false;
    const plat::Rect wanted{roundi((left() - t.x1) / mp), roundi((t.y2 - top()) / mp), roundi((right() - t.x1) / mp),
                            roundi((t.y2 - bottom()) / mp)};
    const plat::Rect box = plat::intersect(wanted, plat::Rect{0, 0, width, height});
    if (plat::isEmpty(box) || imageRefused(box.width(), box.height())) return false;
    plan.width = box.width(), plan.height = box.height();
    // The corner follows from the cut pixels, not from the rectangle asked for: column 50 at mp =
    // 2 gives 1100 where 1101 was asked.
    plan.x1 = t.x1 + box.left * mp, plan.y1 = t.y2 - box.bottom * mp;
    plan.pieces.emplace_back().box = box;
    return plan.formed(filelist);
}

bool TmergeImage::planMosaic(Tplan& plan) {
    // An early test with an mp already known, before any tile's size is read; with mp still 0 it
    // waits for the first readable tile.
    if (mp > 0 && imageRefused(std::nearbyint(extentx / mp), std::nearbyint(extenty / mp))) return false;
    for (int i = 0; i < tileCount(); ++i) {
        TTileRec& t = tile(i);
        if (!meets(t)) continue;
        std::int32_t width = 0, height = 0;
        if (!getWidthHeight(filelist[i], width, height) || width <= 0) continue;
        mp = (t.x2 - t.x1) / width;
        if (!(mp > 0)) continue;
        const plat::Rect wanted{roundi((left() - t.x1) / mp), roundi((t.y2 - top()) / mp),
                                roundi((right() - t.x1) / mp), roundi((t.y2 - bottom()) / mp)};
        const plat::Rect box = plat::intersect(wanted, plat::Rect{0, 0, width, height});
        if (plat::isEmpty(box)) continue;
        TmergeImagePiece& p = plan.pieces.emplace_back();
        p.tile = i, p.box = box, p.mp = mp;
        // A tile starting inside the rectangle is offset by the gap: left 100, t.x1 150 and mp 0.5
        // give ox = 100. One starting before it is held at 0, since box.left already skips the
        // columns outside (t.x1 80 gives box.left 40).
        p.ox = std::max(0, roundi((t.x1 - left()) / mp)), p.oy = std::max(0, roundi((top() - t.y2) / mp));
    }
    if (!plan.formed(filelist)) return false;
    // The output takes the size the first readable tile gives it.
    for (const TmergeImagePiece& p : plan.pieces) {
        if (p.dropped) continue;
        const double w = std::nearbyint(extentx / p.mp), h = std::nearbyint(extenty / p.mp);
        if (imageRefused(w, h)) return false;
        plan.width = static_cast<int>(w), plan.height = static_cast<int>(h);
        break;
    }
    plan.x1 = left(), plan.y1 = bottom();
    return plan.width > 0 && plan.height > 0;
}

bool TmergeImage::fillBand(Tplan& plan, int top, int rows, plat::Bitmap& band) {
    // White remains where no tile reaches. Pieces are drawn in file order, so a later tile covers
    // an earlier one where they overlap.
    band.fill(0xFFFFFF);
    const int end = top + rows;
    for (TmergeImagePiece& p : plan.pieces) {
        // The output rows that band and piece share. A band of rows 100 to 200 and a piece with oy
        // 150 and 120 rows give 150 to 200: the piece's first 50 rows, pasted from band row 50.
        const int from = std::max(top, p.oy), to = std::min(end, p.bottom());
        if (p.dropped || from >= to) continue;
        if (!p.reader && !p.open(filelist[p.tile])) continue;
        if (!p.reader->extract(p.box.left, p.box.top + from - p.oy, p.box.width(), to - from)) {
            // Rows of this tile from an earlier band are already in the output, so it can no
            // longer be left out as a whole.
            if (p.drawn) {
                setErr("cannot read " + filelist[p.tile]);
                return false;
            }
            p.dropped = true;
            p.reader.reset();
            continue;
        }
        paste(band, *p.reader->fbm, p.ox, from - top, p.box.width(), to - from);
        p.drawn = true;
        if (to == p.bottom()) p.reader.reset();
        // rows reached, told when it grows
        if (const int percent = roundi(100.0 * to / plan.height); percent > plan.percent)
            setpercent(plan.percent = percent);
    }
    return true;
}

bool TmergeImage::mergeInBands(Tplan& plan) {
    // a band is held to the limit as whole images are
    const double bandPixels = std::min(double(TBitmapRead::kBandPixels), imageLimit() / 3);
    // At least one row, however wide the image. With 30 million pixels a band and a width of
    // 20000, a band has 1500 rows.
    const int rows = std::max(1, static_cast<int>(bandPixels / plan.width));
    plat::Bitmap band = plan.band(std::min(rows, plan.height));
    bool failedHere = false;  // else the save's reason stands
    // An empty reason keeps the one fillBand has set. The flag tells a failure in here from one of
    // the save itself, whose text is fetched from the manager below.
    auto fail = [&](const std::string& why) {
        if (!why.empty()) setErr(why);
        failedHere = true;
        return false;
    };
    TbitMan& man = sharedBitman();
    const bool written = man.saveTiffInBands(
        target, plan.width, plan.height, plan.format, plan.colours, plan.x1, plan.y1, mp,
        [&](plat::TiffStripWriter& writer) {
            for (int top = 0; top < plan.height; top += rows) {
                const int count = std::min(rows, plan.height - top);
                if (!fillBand(plan, top, count, band)) return fail("");
                if (!writer.writeRows(band, count)) return fail("cannot write " + target);
            }
            // Which pieces were drawn is known only after the last band, so the resolution follows
            // the rows.
            dpi = plan.resolution();
            writer.setResolution(dpi);
            return plan.anyDrawn() || fail("no tile could be read");
        });
    if (!written && !failedHere) setErr(man.err());
    return written && recordSaved(plan);
}

bool TmergeImage::merge(Tplan& plan) {
    // Past this line an image too large to be made whole is known to be fit for bands.
    if (imageRefused(plan.width, plan.height, plat::TiffStripWriter::writes(plan.format))) return false;
    if (!wholeImage(plan.width, plan.height)) return mergeInBands(plan);
    bm = plan.band(plan.height);
    if (!fillBand(plan, 0, plan.height, bm) || !plan.anyDrawn()) {
        bm = plat::Bitmap();
        return false;
    }
    dpi = plan.resolution();
    if (target.empty()) return true;
    TbitMan& man = sharedBitman();
    if (!man.saveWithResolution(bm, target, plan.x1, plan.y1, mp, dpi)) {
        setErr(man.err());
        return false;
    }
    return recordSaved(plan);
}

bool TmergeImage::makeImage() {
    dpi = 0;
    bm = plat::Bitmap();
    // tile(i) and filelist[i] are used as a pair, so the tiles are rebuilt when the counts differ.
    if (static_cast<int>(tileCount()) != filelist.count()) RefreshTiles();
    Tplan plan;
    const bool planned = filelist.count() == 1 ? planSingle(plan) : filelist.count() > 1 && planMosaic(plan);
    const bool done = planned && merge(plan);
    pCent(0);
    return done;
}

// ---------------------------------------------------------------- preview

void TmergeImage::makePreviewView() {
    vw = std::make_unique<Tview>();
    const int w = previewBox->width(), h = previewBox->height();
    vw->box = plat::Rect{0, 0, w, h};
    vw->centrex = centrex, vw->centrey = centrey;
    // The larger ratio fits both sides: 1000 by 500 in a box of 500 by 500 gives max(1, 2) * 1.1 =
    // 2.2 a pixel, a rectangle about 455 pixels wide. A box side of 0 counts as 1 to avoid
    // dividing by zero.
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
        // The canvas ends with this block, so the view must not keep its address.
        vw->canvas = nullptr;
    }
    // Drawn again last, because the result may have covered the outline.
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
