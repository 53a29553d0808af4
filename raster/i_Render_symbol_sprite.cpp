/*
 * Keeps finished pixels of symbols made of simple shapes and copies them to a canvas instead of
 * drawing the shapes again. A plot first reduces the symbol to a look, finds what is kept for that
 * look, and within it the sprite for the size, rotation and pixel parity. The sprite's pixels come
 * from running the caller's drawer over a white and a black sheet: where both agree the pixel is
 * solid, where they differ it blends with what lies under it. The result false means that nothing
 * was laid and the drawing is left to the caller. The current look, the two sheets and the count
 * of kept pixels are shared by all plots of one object, so plots must not overlap.
 */
#include "raster/i_Render_symbol_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bitmap.h"
#include "raster/i_Render_symbol_util.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"

using namespace symbolRendering;

namespace {

// The top byte is the alpha, full in both, so a spot the drawer leaves alone still equals its
// sheet's value exactly.
constexpr std::uint32_t kWhiteSheet = 0xFFFFFFFFu, kBlackSheet = 0xFF000000u;
constexpr int kLargestSide = 512;                 // pixels of a sprite's square
constexpr std::size_t kMostLooks = 64;            // symbols kept
constexpr std::size_t kMostPixels = 1u << 22;     // pixels kept over all sprites
// A place counts even if its sprite is never drawn: 65,536 such places add up to kMostPixels.
constexpr std::size_t kPlaceWeight = 64;          // in pixels: places plotted once do not pile up

// One element of another kind makes describe refuse the whole symbol.
bool plain(int kind) {
    return kind == Telement::kLine || kind == Telement::kPolygon || kind == Telement::kCircle ||
           kind == Telement::kRectangle || kind == Telement::kEllipse;
}

// Symbol units from the point that the element may cover: its farthest point (rounded to the
// unit as drawn) and a whole pen width.
double shapeReach(int kind, double cx, double cy, double width, double height, double pen, TpolyXyView xy) {
    double reach = 0;
    if (kind == Telement::kLine || kind == Telement::kPolygon) {
        bool points = false;
        for (const auto& part : xy)
            for (const auto& p : part) {
                reach = std::max(reach, std::hypot(p.x, p.y) + 1);
                points = true;
            }
        if (!points) reach = std::hypot(40, 40);  // the small ellipse drawn instead
    } else {
        // A circle is measured by its width alone, the others by half their diagonal, which holds
        // at every rotation. A rectangle of 30 by 40 centred at 60,80 with pen 2 reaches 100 + 25
        // + 1 + 2 = 128.
        const double half = kind == Telement::kCircle ? std::fabs(width) / 2 : std::hypot(width, height) / 2;
        reach = std::hypot(cx, cy) + half + 1;
    }
    return reach + std::fabs(pen);
}

}  // namespace

TsymbolSprites::TsymbolSprites() = default;
TsymbolSprites::~TsymbolSprites() = default;

std::size_t TsymbolSprites::TplaceHash::operator()(const Tplace& p) const {
    const std::hash<double> h;
    // The factor 4 makes room for the parity, which runs from 0 to 3.
    return (h(p.size) * 31 + h(p.rotation)) * 4 + std::size_t(p.parity);
}

bool TsymbolSprites::plot(plat::Canvas& canvas, const Tsymbol& symbol, TColor colour, bool preview, int x, int y,
                          double size, double rotation, const Tdrawer& draw) {
    plat::Canvas::DirectPixels pixels;
    // Written as a negated comparison so that a size that is not a number is refused too. describe
    // has to run before kept, which searches for the look it fills in.
    if (!(size <= kLargestSize) || !canvas.directPixels(pixels) || !describe(symbol, colour, preview)) return false;
    Tkept* found = kept();
    if (!found) return false;
    // Bit 0 is the parity of x and bit 1 that of y: the point 5,8 gives 1 and 4,7 gives 2.
    const Tplace place{size, rotation, (x & 1) | (y & 1) << 1};
    auto at = found->sprites.find(place);
    if (at == found->sprites.end()) {
        if (keptPixels_ > kMostPixels) {
            // Clearing destroys the entry that found points to, so it has to be fetched again
            // before use.
            kept_.clear();
            keptPixels_ = 0;
            found = kept();
        }
        at = found->sprites.try_emplace(place).first;
        frame(at->second, place, found->reach);
        keptPixels_ += kPlaceWeight;
    }
    Tsprite& sprite = at->second;
    // Computed in long long, as x or y near the limits of int would overflow in the subtraction.
    const long long left = (long long)x - sprite.x, top = (long long)y - sprite.y;
    if (sprite.side == 0 || !fits(pixels, left, top, sprite.side)) return false;
    // The first plot that fits only leaves a mark, and the second one draws the sheets. A sprite
    // plotted once thus never costs the two extra drawings.
    if (!sprite.seen) {
        sprite.seen = true;
        return false;
    }
    if (!sprite.drawn) {
        // Set before the attempt, so a drawing that fails is not tried again for this sprite.
        sprite.drawn = true;
        if (drawSheets(sprite, draw)) takePixels(sprite);
        keptPixels_ += sprite.pixels.size() + sprite.runs.size() + sprite.levels.size();
    }
    if (!sprite.usable || (!sprite.blends.empty() && !levelsUnder(sprite, pixels, int(left), int(top), draw)))
        return false;
    lay(sprite, pixels, int(left), int(top));
    // Leaves the canvas with the pen, brush and stretch mode that the drawer would have left,
    // since later drawing may build on them.
    canvas.setPen(sprite.after.pen);
    canvas.setBrushStyle(sprite.after.brush);
    canvas.setBrushColour(sprite.after.brushColour);
    canvas.setStretchMode(sprite.after.stretchMode);
    return true;
}

// Gathers the values by which kept sprites are told apart. A new property that changes the drawing
// has to be added here and to the comparison, or the pixels of a different symbol would be laid.
// After false the look may be half filled and must not be used.
bool TsymbolSprites::describe(const Tsymbol& symbol, TColor colour, bool preview) {
    Tlook& look = look_;
    look.disc = symbol.elements.empty() && symbol.fname.empty();
    if (symbol.elements.empty() && !look.disc) return false;
    // Left at 0 when there is no disc, so that a colour none of the shapes uses does not split
    // equal looks.
    look.discColour = look.disc ? colour : 0;
    look.anchorx = symbol.anchorx;
    look.anchory = symbol.anchory;
    look.shapes.resize(symbol.elements.size());
    for (std::size_t i = 0; i < symbol.elements.size(); ++i) {
        const Telement& e = *symbol.elements[i];
        if (!plain(e.obType)) return false;
        const TelementColours c = elementColours(e, colour, preview);
        Tshape& s = look.shapes[i];
        s.kind = e.obType;
        s.repeats = e.repeats;
        s.pen = c.pen;
        s.brush = c.brush;
        s.size = e.size;
        s.cx = e.cx;
        s.cy = e.cy;
        s.width = e.width;
        s.height = e.height;
        s.frotation = e.frotation;
        s.transparent = e.transparent;
        s.xy = e.xy;
    }
    return true;
}

double TsymbolSprites::reachOf(const Tlook& look) {
    double reach = look.disc ? 100 : 0;
    for (const Tshape& s : look.shapes)
        reach = std::max(reach, shapeReach(s.kind, s.cx, s.cy, s.width, s.height, s.size, s.xy));
    // The anchor's distance is added in full, which allows for a shift in any direction.
    return reach + std::hypot(look.anchorx, look.anchory);
}

TsymbolSprites::Tkept* TsymbolSprites::kept() {
    const auto at = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k->look == look_; });
    if (at != kept_.end()) {
        std::rotate(kept_.begin(), at, at + 1);  // the latest first
        return kept_.front().get();
    }
    // A look with a value that equals nothing (not a number) would never be found again.
    if (!(look_ == look_)) return nullptr;
    // At the limit everything goes at once, not just the oldest look, and the pixel count has to
    // return to 0 with it.
    if (kept_.size() >= kMostLooks) {
        kept_.clear();
        keptPixels_ = 0;
    }
    kept_.insert(kept_.begin(), std::make_unique<Tkept>());
    kept_.front()->look = look_;
    kept_.front()->reach = reachOf(look_);
    return kept_.front().get();
}

// A size of 210 draws one symbol unit as one pixel. With reach 105 and size 40 the radius is 20 +
// 3 = 23, so the side is 49. A radius above 254, or one that is not a number, leaves the side
// unset, which plot takes as a refusal.
void TsymbolSprites::frame(Tsprite& sprite, const Tplace& place, double reach) {
    const double radius = reach * place.size / 210 + 3;
    if (!(radius * 2 + 4 <= kLargestSide)) return;
    const int c = int(std::ceil(radius));
    // The 3 covers the centre pixel, a possible shift of the point by one, and the empty border
    // that takeRuns demands. With c 23, an even x puts the point at 24 and an odd one at 23.
    sprite.side = 2 * c + 3;
    // The point on a pixel of the parity of the one it stands for.
    sprite.x = c + ((c ^ place.parity) & 1);
    sprite.y = c + ((c ^ place.parity >> 1) & 1);
}

// The sheets grow but never shrink; a smaller sprite uses their top left corner.
bool TsymbolSprites::drawSheets(Tsprite& sprite, const Tdrawer& draw) {
    if (sheetSide_ < sprite.side) {
        sheetSide_ = std::max(sprite.side, 64);
        for (Tsheet* sheet : {&white_, &black_}) {
            // The canvas draws on the bitmap, so it has to go before the bitmap is replaced.
            sheet->canvas.reset();
            sheet->bitmap = std::make_unique<plat::Bitmap>(sheetSide_, sheetSide_);
            sheet->bitmap->setPixelFormat(plat::PixelFormat::pf32bit);
            sheet->canvas = std::make_unique<plat::Canvas>(*sheet->bitmap);
        }
    }
    if (!drawSheet(white_, kWhiteSheet, sprite, draw) || !drawSheet(black_, kBlackSheet, sprite, draw)) return false;
    const plat::Canvas& drawn = *white_.canvas;
    sprite.after = {drawn.pen(), drawn.brushStyle(), drawn.brushColour(), drawn.stretchMode()};
    return true;
}

bool TsymbolSprites::drawSheet(Tsheet& sheet, std::uint32_t background, const Tsprite& sprite, const Tdrawer& draw) {
    plat::Canvas::DirectPixels pixels;
    if (!sheet.canvas->directPixels(pixels)) return false;
    // Only the sprite's square is refilled. Remains of larger drawings outside it do no harm, as
    // nothing beyond the square is read.
    for (int y = 0; y < sprite.side; ++y) std::fill_n(pixels.bits + y * pixels.stride, sprite.side, background);
    return draw(*sheet.canvas, sprite.x, sprite.y);
}

void TsymbolSprites::takePixels(Tsprite& sprite) {
    plat::Canvas::DirectPixels white, black;
    sprite.usable = white_.canvas->directPixels(white) && black_.canvas->directPixels(black) &&
                    takeRuns(sprite, white, black);
    if (!sprite.usable) {
        // takeRuns may have stored part of the pixels before it gave up, so the lists are emptied.
        sprite.runs.clear();
        sprite.pixels.clear();
        sprite.blends.clear();
        return;
    }
    if (sprite.blends.empty()) return;
    // An entry of -1 means that this grey has not been drawn yet. The black and white sheets
    // already supply levels 0 and 255.
    sprite.levelOf.assign(256, -1);
    takeLevel(sprite, black, 0);
    takeLevel(sprite, white, 255);
}

// Appends one block with a value for each blended spot and notes the block's number. With 5 spots
// and 10 values stored, the new block is number 2 and fills places 10 to 14. The list of spots
// must not be empty, because its size is the divisor.
void TsymbolSprites::takeLevel(Tsprite& sprite, const plat::Canvas::DirectPixels& sheet, int level) {
    sprite.levelOf[std::size_t(level)] = int(sprite.levels.size() / sprite.blends.size());
    for (const Tspot& b : sprite.blends) sprite.levels.push_back(sheet.bits[b.y * sheet.stride + b.x]);
}

// Makes sure that every channel value found under a blended spot has its grey drawn, before lay
// changes any pixel. Each grey is drawn once per sprite and kept for later plots. A pixel
// 0xFF204080 needs the greys 0x80, 0x40 and 0x20.
bool TsymbolSprites::levelsUnder(Tsprite& sprite, const plat::Canvas::DirectPixels& pixels, int left, int top,
                                 const Tdrawer& draw) {
    for (const Tspot& b : sprite.blends) {
        const std::uint32_t under = pixels.bits[std::ptrdiff_t(top + b.y) * pixels.stride + left + b.x];
        if (under >> 24 != 0xFF) return false;  // the sheets tell nothing of a see-through pixel
        for (int shift = 0; shift < 24; shift += 8) {
            const int level = int(under >> shift & 0xFF);
            if (sprite.levelOf[std::size_t(level)] >= 0) continue;
            const std::uint32_t grey = 0xFF000000u | 0x010101u * std::uint32_t(level);
            plat::Canvas::DirectPixels sheet;
            if (!drawSheet(white_, grey, sprite, draw) || !white_.canvas->directPixels(sheet)) return false;
            takeLevel(sprite, sheet, level);
            keptPixels_ += sprite.blends.size();
        }
    }
    return true;
}

// Sorts the pixels into untouched, solid and blended by comparing the two sheets. A spot painted
// solid white equals the white sheet but not the black one, so it still counts as solid.
bool TsymbolSprites::takeRuns(Tsprite& sprite, const plat::Canvas::DirectPixels& white,
                              const plat::Canvas::DirectPixels& black) {
    const int last = sprite.side - 1;
    for (int y = 0; y <= last; ++y) {
        const std::uint32_t *w = white.bits + y * white.stride, *b = black.bits + y * black.stride;
        for (int x = 0; x <= last; ++x) {
            if (w[x] == kWhiteSheet && b[x] == kBlackSheet) continue;  // left as it was
            if (x == 0 || y == 0 || x == last || y == last) return false;  // the square does not hold it
            if (w[x] != b[x]) {
                if ((w[x] & b[x]) >> 24 != 0xFF) return false;
                sprite.blends.push_back({x, y});
                continue;
            }
            // A run ends at a gap, a blended pixel or a new row. Solid pixels at 4, 5 and 7 give
            // one run of two and one of one, their colours stored in the same order for lay.
            const bool goesOn = !sprite.runs.empty() && sprite.runs.back().y == y &&
                                sprite.runs.back().x + sprite.runs.back().count == x;
            if (!goesOn) sprite.runs.push_back({y, x, 0});
            ++sprite.runs.back().count;
            sprite.pixels.push_back(w[x]);
        }
    }
    return true;
}

// With a clip, a single rectangle has to hold the whole square; one spread over two adjoining
// rectangles is refused.
bool TsymbolSprites::fits(const plat::Canvas::DirectPixels& pixels, long long left, long long top, int side) const {
    const auto holds = [&](const plat::Rect& r) {
        return left >= r.left && top >= r.top && left + side <= r.right && top + side <= r.bottom;
    };
    if (pixels.whole) return holds({0, 0, pixels.width, pixels.height});
    return std::any_of(pixels.clip->begin(), pixels.clip->end(), holds);
}

// Does no bounds checks of its own: fits must have accepted the position, and levelsUnder must
// have succeeded if there are blended spots.
void TsymbolSprites::lay(const Tsprite& sprite, const plat::Canvas::DirectPixels& pixels, int left, int top) const {
    const std::uint32_t* from = sprite.pixels.data();
    for (const Trun& run : sprite.runs) {
        std::uint32_t* to = pixels.bits + std::ptrdiff_t(top + run.y) * pixels.stride + left + run.x;
        const int n = run.count;
        // Runs are short: four pixels a move (the last four overlapping), not a call to copy each.
        if (n < 4) {
            for (int i = 0; i < n; ++i) to[i] = from[i];
        } else {
            // For a run of 10 the loop copies pixels 0 to 3 and 4 to 7, and the final move copies
            // 6 to 9. A run of exactly 4 needs the final move alone.
            for (int i = 0; i + 4 < n; i += 4) std::memcpy(to + i, from + i, 16);
            std::memcpy(to + n - 4, from + n - 4, 16);
        }
        from += n;
    }
    // Each channel of a blended pixel as the drawing left it over the grey of that channel's value.
    const std::size_t n = sprite.blends.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Tspot& b = sprite.blends[i];
        std::uint32_t& target = pixels.bits[std::ptrdiff_t(top + b.y) * pixels.stride + left + b.x];
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int level = sprite.levelOf[target >> shift & 0xFF];
            // Picks spot i from the block of this channel's grey and keeps that channel's byte
            // alone. The target is overwritten after all three channels have been read from it.
            out |= sprite.levels[std::size_t(level) * n + i] & 0xFFu << shift;
        }
        target = out;
    }
}
