/*
 * Cuts the planned rectangle out of an image, whitens what the polygons exclude and saves the
 * result with its map position. Both ways of saving first settle the plan, then meet in finish,
 * which copies the pixels, builds and applies a mask if there are polygons, and writes the file.
 * They differ in the source: a bitmap already in memory, or a part read from the file whose shift
 * is corrected to match. The box passed in is changed along the way, and a failure leaves its
 * reason in err().
 */
#include "raster_tools/p_clipImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster/i_BitBase.h"
#include "platform/region_polygon.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_calibImage.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

int depthOf(const plat::Bitmap& bm) { return TrasterSaving::depthFromFormat(bm.pixelFormat()); }

// The index of a sub-byte pixel (1 or 4 bits, most significant first).
int indexAt(const std::uint8_t* row, int x, int depth) {
    // With 4 bits a pixel, x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, so the low half of
    // that byte.
    const int bit = x * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
}
void setIndex(std::uint8_t* row, int x, int depth, int index) {
    // The mask covers this pixel's bits alone, so the neighbours sharing the byte keep their
    // values.
    const int bit = x * depth, shift = 8 - depth - bit % 8, mask = ((1 << depth) - 1) << shift;
    row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((index << shift) & mask));
}

// The colour table's entry nearest to white.
int whiteIndex(const plat::Bitmap& bm) {
    const std::vector<int> table = bm.colourTable();
    // The starting distance is above the largest possible one, 3 x 255 = 765, so the first entry
    // is taken at once. Ties keep the earlier entry, and an empty table gives index 0.
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int c = table[i];
        const int d = (255 - (c & 255)) + (255 - ((c >> 8) & 255)) + (255 - ((c >> 16) & 255));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

void clipMask(plat::Bitmap& mask, int width, int height, double centrex, double centrey, double mp,
              const TgobArray& polygons, bool inverted) {
    mask = plat::Bitmap();
    mask.setPixelFormat(plat::PixelFormat::pf1bit);
    mask.setColourTable({0x000000, 0xFFFFFF});
    mask.setSize(width, height);
    // One byte holds eight mask pixels, so 0xFF starts a row all white (kept) and 0x00 all black.
    // The polygons then write the opposite index.
    const std::uint8_t background = inverted ? 0xFF : 0x00;
    for (int y = 0; y < height; ++y) std::memset(mask.scanLine(y), background, static_cast<std::size_t>(mask.bytesPerLine()));
    // The map position of the mask's top-left corner: with centrex 100, width 4 and mp 10, left is
    // 80. Rows run downwards, so y is measured from the top.
    const double left = centrex - width * mp / 2, top = centrey + height * mp / 2;
    // Corners in pixel units less half a pixel, so that a pixel is tested at its centre.
    auto toPixel = [](double v) { return static_cast<int>(std::clamp(std::floor(v), -2e9, 2e9)); };
    plat::PathRegionSpans spans;
    std::vector<plat::Point> points;
    std::vector<int> counts;
    for (int i = 0; i < polygons.getcount(); ++i) {
        const Tgob* g = polygons.getItem(i);
        if (!g || g->obType() != 6) continue;
        points.clear();
        counts.clear();
        for (const Txyvalues& ring : g->xy) {
            // A vertex far off the mask is clamped to 2e9 pixels either way before the cast, which
            // would otherwise overflow an int.
            for (const xyrec& p : ring)
                points.push_back({toPixel((p.x - left) / mp), toPixel((top - p.y) / mp)});
            counts.push_back(static_cast<int>(ring.size()));
        }
        // All rings of one polygon go in together, with their lengths in counts, so that an inner
        // ring cuts a hole. Passing them one at a time would fill the holes.
        spans.makeAnyReach(points, counts, {0, 0, width, height});
        for (const plat::RowSpan& s : spans.spans()) {
            std::uint8_t* row = mask.scanLine(s.y);
            // s.last is itself part of the span. The index is set, not toggled, so where two
            // separate polygons overlap the pixel still counts as inside.
            for (int x = s.first; x <= s.last; ++x) setIndex(row, x, 1, inverted ? 0 : 1);
        }
    }
}

void applyMask(plat::Bitmap& bm, const plat::Bitmap& mask) {
    const int depth = depthOf(bm), w = std::min(bm.width(), mask.width()), h = std::min(bm.height(), mask.height());
    // An image with a palette may have no pure white, so the masked pixels take its nearest entry.
    // Deeper formats write white directly.
    const int white = depth <= 8 ? whiteIndex(bm) : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* m = mask.scanLine(y);
        std::uint8_t* row = bm.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Index 1 in the mask means the pixel stays as it is.
            if (indexAt(m, x, 1)) continue;
            switch (depth) {
                case 1:
                case 4: setIndex(row, x, depth, white); break;
                case 8: row[x] = static_cast<std::uint8_t>(white); break;
                case 24: std::memset(row + 3 * x, 255, 3); break;
                case 32: std::memset(row + 4 * x, 255, 4); break;
                // The row pointer is fetched again after setPixel, so that no pointer obtained
                // before that call is used for the next pixel.
                default: bm.setPixel(x, y, 0xFFFFFF); row = bm.scanLine(y); break;
            }
        }
    }
}

void clippedImage(const plat::Bitmap& source, const TclipPlan& plan, plat::Bitmap& out) {
    out = plat::Bitmap();
    TrasterFilters::copyPalette(source, out);
    if (out.pixelFormat() != source.pixelFormat()) out.setPixelFormat(source.pixelFormat());
    out.setSize(plan.width, plan.height);
    // The white fill comes before the copy, because the loops below touch just the pixels the
    // source covers.
    out.fill(0xFFFFFF);
    const int depth = depthOf(source);
    // The columns of out that the source reaches. With shiftx 3, plan width 8 and a source 10
    // wide, x0 is 0 and x1 is 7, so column 7 stays white. If nothing overlaps, x0 is not below x1
    // and no row is copied.
    const int x0 = std::max(0, -plan.shiftx), x1 = std::min(plan.width, source.width() - plan.shiftx);
    for (int y = 0; y < plan.height && x0 < x1; ++y) {
        const int sy = y + plan.shifty;
        if (sy < 0 || sy >= source.height()) continue;
        const std::uint8_t* from = source.scanLine(sy);
        std::uint8_t* to = out.scanLine(y);
        if (depth >= 8) {
            const int bytes = depth / 8;
            std::memcpy(to + x0 * bytes, from + (x0 + plan.shiftx) * bytes, static_cast<std::size_t>((x1 - x0) * bytes));
        } else if (depth > 0) {
            // The shift need not fall on a byte boundary, so packed pixels are moved one by one
            // instead of with memcpy.
            for (int x = x0; x < x1; ++x) setIndex(to, x, depth, indexAt(from, x + plan.shiftx, depth));
        } else {
            for (int x = x0; x < x1; ++x) out.setPixel(x, y, source.pixel(x + plan.shiftx, sy));
        }
    }
}

bool TclipImage::planClip(TclipBox& clip, const TgobArray* polygons, bool inverted, TclipPlan& plan) {
    // With polygons, the box the caller had is replaced by theirs. Without them it is used as it
    // stands.
    if (polygons) clip.box = polygonClipBox(polygons, clip.extent, inverted);
    std::string why;
    if (clip.plan(plan, why)) return true;
    setErr(why);
    return false;
}

bool TclipImage::finish(const plat::Bitmap& part, const TclipPlan& from, const TclipPlan& plan,
                        const TgobArray* polygons, bool inverted, const std::string& target) {
    plat::Bitmap out;
    // from and plan share the same size and differ in shift alone: from places the pixels of part,
    // while plan's corner and scale place the mask and the saved file.
    clippedImage(part, from, out);
    if (polygons) {
        plat::Bitmap mask;
        // clipMask wants the centre, so half the size is added to the south-west corner: x1 1000,
        // width 200 and mp 5 give 1500.
        clipMask(mask, plan.width, plan.height, plan.x1 + plan.width * plan.mp / 2,
                 plan.y1 + plan.height * plan.mp / 2, plan.mp, *polygons, inverted);
        applyMask(out, mask);
    }
    TbitMan& man = sharedBitman();
    if (!man.savetofile(out, target, plan.x1, plan.y1, plan.mp)) {
        setErr(man.err());
        return false;
    }
    // Reached after a successful save alone, so a layer showing the target is not refreshed for a
    // failed one.
    refreshShownFile(target);
    return true;
}

bool TclipImage::save(const plat::Bitmap& source, TclipBox& clip, const TgobArray* polygons, bool inverted,
                      const std::string& target) {
    TclipPlan plan;
    // The source is the whole image here, so one plan serves for both the copying and the
    // georeference.
    return planClip(clip, polygons, inverted, plan) && finish(source, plan, plan, polygons, inverted, target);
}

bool TclipImage::saveFromFile(const std::string& image, TclipBox& clip, const TgobArray* polygons, bool inverted,
                              const std::string& target) {
    TclipPlan plan;
    if (!planClip(clip, polygons, inverted, plan)) return false;
    std::int32_t width = 0, height = 0;
    if (!getWidthHeight(image, width, height)) {
        setErr("cannot open " + image);
        return false;
    }
    const plat::Rect wanted{plan.shiftx, plan.shifty, plan.shiftx + plan.width, plan.shifty + plan.height};
    // Rounding can push the wanted rectangle a pixel past the image, so the read is limited to
    // pixels that exist.
    const plat::Rect box = plat::intersect(wanted, plat::Rect{0, 0, width, height});
    TclipPlan from = plan;  // the part read holds the box alone
    // The part's first pixel is box.left, box.top of the file, so the shift is taken relative to
    // it. A wanted range of 3 to 11 in a file 10 wide reads 3 to 10 and the shift becomes 0; from
    // keeps the full width of 8, and clippedImage leaves the last column white.
    from.shiftx -= box.left;
    from.shifty -= box.top;
    plat::Bitmap part;
    TbitMan& man = sharedBitman();
    // The empty test stands first so that no read is tried for an empty box, and the message below
    // is chosen by the same test.
    if (plat::isEmpty(box) || !man.GetAsBmp(part, image, box)) {
        setErr(plat::isEmpty(box) ? std::string(kInvalidValues) : man.err());
        return false;
    }
    return finish(part, from, plan, polygons, inverted, target);
}
