/*
 * Caches loaded raster tiles under drawn ids and paints them into map views. findOrAdd yields an
 * id, find turns it into the tile, and RenderBitmap asks placement which source pixels are needed,
 * has the tile draw them into the shared bitmap bm and passes that through refresh to the view's
 * canvas. placement leaves the georeference in minx, miny and mp, and RenderBitmap leaves the box
 * in viewBox, so a later tile overwrites what an earlier one left. The other RenderBitmap paints a
 * caller's bitmap straight from its own pixels, without a tile or bm.
 */
#include "raster/i_BitMan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "raster/i_ecw_decoders.h"

TbitMan* bitman = nullptr;

TbitMan& sharedBitman() {
    if (!bitman) bitman = new TbitMan();
    return *bitman;
}

void freeBitman() {
    delete bitman;
    bitman = nullptr;
}

namespace {

// The end of the run frees the manager when it is still there.
struct TbitManUnitEnd {
    // After an earlier freeBitman the pointer is null, and deleting null does nothing.
    ~TbitManUnitEnd() { freeBitman(); }
} bitManUnitEnd;

constexpr int kWmsLayer = 179, kMrSid = 131;
constexpr std::uint32_t kMostId = 999999998;

// The quotient raised to the next whole number when it has a fraction.
int ceilQuotient(double q) { return int(std::trunc(q)) + (q != std::trunc(q) ? 1 : 0); }

// The time of the file's last change; none when it cannot be read.
std::filesystem::file_time_type lastChange(const std::string& filename) {
    // With an error code the query reports a missing file instead of throwing.
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(filename, ec);
    return ec ? std::filesystem::file_time_type{} : t;
}

}  // namespace

TbitMan::TbitMan() : random(std::random_device{}()) {
    log("addOnDir: " + (os ? os->addonDir : std::string()));
    bindRasterDecoders(*this);
    log("DLLs loaded");
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    zoomBm.setPixelFormat(plat::PixelFormat::pf24bit);
    log("create Tbitman finish");
}

TbitMan::~TbitMan() = default;

Ttile* TbitMan::find(std::uint32_t uid) const {
    for (const Tentry& e : tiles)
        if (e.id == uid) return e.tile.get();
    return nullptr;
}

Ttile* TbitMan::add(std::uint32_t uid) {
    if (Ttile* found = find(uid)) return found;
    // The entry owns its tile through a pointer, so a Ttile* given out earlier stays valid when
    // the vector grows; it ends when the entry is erased.
    tiles.push_back({uid, std::make_unique<Ttile>()});
    return tiles.back().tile.get();
}

void TbitMan::Delete(const std::string& filename) {
    const auto it =
        std::find_if(tiles.begin(), tiles.end(), [&](const Tentry& e) { return e.tile->fname == filename; });
    if (it != tiles.end()) tiles.erase(it);
}

std::uint32_t TbitMan::newId() {
    std::uniform_int_distribution<std::uint32_t> draw(0, kMostId);
    std::uint32_t id = draw(random);
    while (find(id)) id = draw(random);
    return id;
}

// A tile loaded at 10:05 from a file changed at 10:00 is reused; once the file is saved again at
// 10:10 the tile is dropped and loaded anew under a new id, so ids kept from before no longer find
// it. Equal times count as stale.
std::uint32_t TbitMan::findOrAdd(const std::string& filename) {
    const auto changed = lastChange(filename);
    for (auto it = tiles.begin(); it != tiles.end();) {
        if (it->tile->fname != filename) {
            ++it;
        } else if (it->tile->filedate > changed) {
            return it->id;
        } else {
            // erase returns the entry after the removed one, so the loop must not step on as well.
            it = tiles.erase(it);
        }
    }
    const std::uint32_t id = newId();
    Ttile* tile = add(id);
    tile->setfile(filename);
    tile->filedate = std::filesystem::file_time_type::clock::now();
    return id;
}

// Swaps the view's box and rotation for an upright square while it computes, and puts both back at
// the end; a return added in between would leave the view altered.
TtilePlacement TbitMan::placement(Tview& view, const Ttile& tile, bool calibrated) {
    TtilePlacement place;
    double bx1 = 0, by1 = 0, bx2 = tile.width, by2 = tile.height;
    if (calibrated) {
        minx = tile.x1, miny = tile.y1, mp = tile.mp;
        bx1 = tile.x1, by1 = tile.y1, bx2 = tile.x2, by2 = tile.y2;
    } else {
        // Without calibration the image's own pixels serve as world units, with y counted upwards
        // from its bottom row.
        minx = 0, miny = 0, mp = 1.0;
    }
    // The square on the view's diagonal, upright, covers the turned view.
    const plat::Rect realBox = view.box;
    const double rotation = view.rotation;
    // A view of 300 x 400 pixels gives a square of side 500.
    place.D = roundEven(std::hypot(double(realBox.width()), double(realBox.height())));
    view.box = {0, 0, place.D, place.D};
    view.rotation = 0;
    bx1 = std::max(bx1, view.leftx());
    by1 = std::max(by1, view.bottomy());
    bx2 = std::min(bx2, view.rightx());
    by2 = std::min(by2, view.topy());
    if (bx1 < bx2 && by1 < by2 && mp > 0) {
        // The edges round outwards, so partly visible pixels are included, and rows count from the
        // top while world y counts from the bottom. With height 100, mp 2 and miny 0, a visible
        // range from y 31 to 75 gives 15.5 and 37.5 pixels, hence bottom 100 - 15 = 85 and top 100
        // - 38 = 62.
        int left = int(std::trunc((bx1 - minx) / mp));
        const int bottom = tile.height - int(std::trunc((by1 - miny) / mp));
        const int right = ceilQuotient((bx2 - minx) / mp);
        const int top = tile.height - ceilQuotient((by2 - miny) / mp);
        // The left edge moves back to a multiple of 8, where a byte starts in a 1-bit row: 21
        // becomes 16.
        left -= ((left % 8) + 8) % 8;
        place.source = {left, top, right, bottom};
        // The world edges are taken again from the whole source pixels; the clipped ones would
        // squeeze the widened source into too small a view box and shift the picture.
        bx1 = left * mp + minx;
        by1 = (tile.height - bottom) * mp + miny;
        bx2 = right * mp + minx;
        by2 = (tile.height - top) * mp + miny;
        const double fmp = view.fmp;
        place.viewBox = {roundEven((bx1 - view.leftx()) / fmp), roundEven((view.topy() - by2) / fmp),
                         roundEven((bx2 - view.leftx()) / fmp), roundEven((view.topy() - by1) / fmp)};
        // Without an overlap w and h stay 0, which is how empty() recognises that there is nothing
        // to draw.
        place.w = place.viewBox.width() + 1;
        place.h = place.viewBox.height() + 1;
    }
    view.box = realBox;
    view.rotation = rotation;
    return place;
}

void TbitMan::RenderBitmap(Tview& view, Ttile& tile, bool calibrated) {
    if (!view.canvas || view.fmp <= 0) return;
    log("renderBitmap step 1");
    const TtilePlacement place = placement(view, tile, calibrated);
    if (place.empty()) return;
    log("renderBitmap step 2 " + std::to_string(place.w) + " " + std::to_string(place.h));
    // The size is checked before bm grows; a refusal goes both into the tile's error and to the
    // report.
    const std::string refusal = plat::sizeRefusal(place.w, place.h);
    if (!refusal.empty()) {
        tile.setErr(refusal);
        reportError(tile, refusal);
        return;
    }
    if (bm.width() < place.w || bm.height() < place.h)
        bm.setSize(std::max(bm.width(), place.w), std::max(bm.height(), place.h));
    // bm still holds the previous tile, and pixels this one leaves undrawn must come out white.
    bm.fill(0xFFFFFF);
    if (tile.fType == kMrSid) {
        // The scene's centre is the middle of the source box in world units, using the
        // georeference placement has just set. Source rows 62 to 85 of 100 at mp 2 and miny 0 give
        // y (100 - 73.5) * 2 = 53.
        tile.centrex = minx + (place.source.left + place.source.right) / 2.0 * mp;
        tile.centrey = miny + (tile.height - (place.source.top + place.source.bottom) / 2.0) * mp;
        tile.sceneMp = view.fmp;
    }
    tile.blackTakesPrecedence = blackTakesPrecedence;
    saveR = view.rotation;
    tile.wakeup();
    tile.DrawToBitmap(bm, place.w, place.h, place.source);
    viewBox = place.viewBox;
    // The box becomes relative to the square's centre, the point the view turns about: with D 500,
    // a left edge of 120 becomes -130. The copy in refresh therefore has to run between
    // trans.move, which puts the origin at the view's centre, and trans.clear.
    viewBox.left -= place.D / 2, viewBox.right -= place.D / 2;
    viewBox.top -= place.D / 2, viewBox.bottom -= place.D / 2;
    trans.move(*view.canvas, (view.box.left + view.box.right) / 2.0, (view.box.top + view.box.bottom) / 2.0,
               view.rotation * std::numbers::pi / 180);
    refresh(view);
    trans.clear();
    tile.rest();
}

void TbitMan::refresh(Tview& view) { refresh(view, viewBox, bm); }

void TbitMan::refresh(Tview& view, const plat::Rect& viewbox, plat::Bitmap& bitmap) {
    if (!view.canvas || viewbox.width() <= 0 || viewbox.height() <= 0) return;
    // The grey conversion works in place, so a bitmap passed in by a caller stays grey afterwards.
    if (grayscale) MakeGray(bitmap, viewbox.width(), viewbox.height());
    if (whiteIsTransparent) {
        blend.WhiteMaskDraw(*view.canvas, viewbox, bitmap, TransparentMerge);
        return;
    }
    plat::Canvas from(bitmap);
    blend.CopyRect(*view.canvas, from, viewbox, 0, 0);
}

void TbitMan::RenderBitmap(Tview& view, plat::Bitmap& bitmap, double x1, double y1, double bmp, int percent) {
    if (!view.canvas || bmp <= 0 || view.fmp <= 0) return;
    const double x2 = x1 + bitmap.width() * bmp, y2 = y1 + bitmap.height() * bmp;
    if (x2 < view.leftx() || x1 > view.rightx() || y2 < view.bottomy() || y1 > view.topy()) return;
    const double cx1 = std::max(x1, view.leftx()), cy1 = std::max(y1, view.bottomy());
    const double cx2 = std::min(x2, view.rightx()), cy2 = std::min(y2, view.topy());
    // Both boxes come from the same clipped world edges, and source rows are measured down from
    // the bitmap's top edge y2.
    const plat::Rect source{roundEven((cx1 - x1) / bmp), roundEven((y2 - cy2) / bmp), roundEven((cx2 - x1) / bmp),
                            roundEven((y2 - cy1) / bmp)};
    const double fmp = view.fmp;
    const plat::Rect target{roundEven((cx1 - view.leftx()) / fmp), roundEven((view.topy() - cy2) / fmp),
                            roundEven((cx2 - view.leftx()) / fmp), roundEven((view.topy() - cy1) / fmp)};
    plat::Canvas from(bitmap);
    if (percent == 100) {
        // When several bitmap pixels fall on one view pixel, halftone stretching averages them;
        // when enlarging, pixels are simply repeated.
        view.canvas->setStretchMode(bmp < fmp ? plat::Canvas::smHalftone : plat::Canvas::smColorOnColor);
        blend.StretchBlt(*view.canvas, target.left, target.top, target.width(), target.height(), from, source.left,
                         source.top, source.width(), source.height(), plat::Canvas::srcCopy);
    } else {
        blend.PercentBlend(*view.canvas, target.left, target.top, target.width(), target.height(), from, source.left,
                           source.top, source.width(), source.height(), percent);
    }
}

void TbitMan::MakeGray(plat::Bitmap& bitmap, int width, int height) { MakeTint(bitmap, width, height, 0, 0, 0); }

void TbitMan::MakeTint(plat::Bitmap& bitmap, int width, int height, int BlackRed, int BlackGreen, int BlackBlue) {
    const Tpalette palette = blend.tintPalette(BlackRed, BlackGreen, BlackBlue);
    // The shades lie on the line from the black colour to white: the nearest entry is the
    // colour's projection onto it.
    const double br = BlackRed, bg = BlackGreen, bb = BlackBlue;
    const double dr = 255 - br, dg = 255 - bg, db = 255 - bb;
    // This is 0 only when the colour given for black is itself white; the lambda then answers with
    // the last entry instead of dividing by zero.
    const double length2 = dr * dr + dg * dg + db * db;
    const auto nearest = [&](int colour) {
        if (length2 == 0) return palette[255];
        const double r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
        // With black as 0, 0, 0 this is the plain mean of the channels: 200, 100, 0 gives 300 /
        // 765 = 0.392, hence entry 100. Against a coloured black, a darker pixel projects below 0,
        // and the clamp gives it entry 0.
        const double t = ((r - br) * dr + (g - bg) * dg + (b - bb) * db) / length2;
        return palette[std::clamp(roundEven(t * 255), 0, 255)];
    };
    // The render bitmap is often larger than the part in use, so the caller names the size, which
    // is cut to the bitmap's own.
    width = std::min(width, bitmap.width());
    height = std::min(height, bitmap.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, nearest(bitmap.pixel(x, y)));
}

std::vector<int> TbitMan::monoPalette(TColor blackcolour) const { return {int(blackcolour), 0xFFFFFF}; }
