/*
 * Holds one loaded point symbol in pixel terms and puts it on a canvas, either through the
 * context's plotter or as a silver disc. load fills the fields, then Draw prepares the canvas,
 * sets the extent and picks one of the two ways. Many discs can go straight into the target's
 * pixels instead, in the order beginDiscs, layDisc for each, endDiscs. Both ways share one cached
 * disc sprite, rebuilt when the size changes.
 */
#include "style/i_symboldraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kSilver = 0xC0C0C0;

}  // namespace

TsymbolDraw::TsymbolDraw(const TdrawContext& dc) { clear(dc); }

void TsymbolDraw::clear(const TdrawContext& dc) {
    symb = nullptr;
    symbolType = "solid circle";
    colour = 0;
    size = 4 * dc.scale.ppmm;
    setname.clear();
    rotation = 0;
}

void TsymbolDraw::load(const TdrawContext& dc, TSymbolData* syd) {
    TSymbolData& part = syd ? *syd : dc.styles->defSymbol();
    fsd = part.fsd;
    // A loaded part without a drawable type becomes a solid circle, so the "none" test in Draw
    // does not catch it.
    symbolType = part.symbolType.empty() || part.symbolType == "none" ? "solid circle" : part.symbolType;
    setname = part.symbolset;
    colour = Tos::FadeColour(0xFFFFFF, part.colour, part.tint);
    size = dc.scale.pixelsD(part.size, 1.5);
    spacing = dc.scale.pixelsD(part.spacing, 1);
    rotation = part.rotation;
    // The symbol is borrowed, not copied: the lines below write into the part's own symbol, and
    // the part must outlive its use here.
    symb = &part.symb;
    symb->fontname = part.fontname;
    symb->bold = part.bold;
    symb->italic = part.italic;
    symb->ch = part.ch;
    symb->bm = part.bm;
    symb->transparent = part.transparent;
}

void TsymbolDraw::Draw(const TdrawContext& dc, plat::Canvas& target, int x, int y) {
    if (symbolType.empty() || symbolType == "none") return;
    setUp(dc, target);
    xi = x;
    yi = y;
    // Held in 64 bits so that adding it to a pixel near the int limits cannot overflow before
    // heldToInt brings the result back in range. Size 10 at x = 100 gives an extent from 95 to
    // 105.
    const std::int64_t a = roundEven(size / 2);
    extent = {heldToInt(xi - a), heldToInt(yi - a), heldToInt(xi + a), heldToInt(yi + a)};
    if (dc.plotter)
        dc.plotter(*this);
    else
        silverDisc(target);
}

void TsymbolDraw::setUp(const TdrawContext& dc, plat::Canvas& target) {
    target.setPen(plat::solidPen(dc.ghost ? dc.ghostColour : 0));
    target.setBrushColour(0);
    target.setBrushStyle(plat::BrushStyle::Solid);
    // The plotter receives only this object, so the canvas, ghost state and failure sink must be
    // stored before it is called.
    canvas = &target;
    ghost = dc.ghost;
    failures = dc.failures;
}

bool TsymbolDraw::beginDiscs(const TdrawContext& dc, plat::Canvas& target) {
    if (symbolType.empty() || symbolType == "none" || dc.plotter) return false;
    setUp(dc, target);
    half = roundEven(size / 2);
    // Untransformed, the disc's sprite of 2 half + 2 pixels a side lies from the extent's top-left.
    if (half < 0 || !target.directPixels(lent) || !lent.opaque) return false;
    // Built once for the whole run, as layDisc uses the stamp without checking its size. The side
    // 2 * half equals the width of the extent.
    discSprite(2 * half, 2 * half);
    return true;
}

void TsymbolDraw::layDisc(int x, int y) {
    xi = x;
    yi = y;
    extent = {xi - half, yi - half, xi + half, yi + half};
    // Fetching starts now and the disc is laid only after others have queued behind it, which
    // gives the memory time to arrive.
    disc.stamp.prefetch(lent, extent.left, extent.top);
    // A full ring gives up its oldest disc first, so discs are laid in call order and overlaps
    // come out as with single draws. The ninth call lays the first disc.
    if (queueCount == kQueued) {
        const plat::Point& oldest = queued[std::size_t(queueStart)];
        disc.stamp.lay(lent, oldest.x, oldest.y);
        queueStart = (queueStart + 1) % kQueued;
        --queueCount;
    }
    // The slot wraps round: with start 3 and seven discs waiting it is (3 + 7) % 8 = 2.
    queued[std::size_t((queueStart + queueCount++) % kQueued)] = {extent.left, extent.top};
}

void TsymbolDraw::endDiscs() {
    for (; queueCount > 0; --queueCount, queueStart = (queueStart + 1) % kQueued) {
        const plat::Point& p = queued[std::size_t(queueStart)];
        disc.stamp.lay(lent, p.x, p.y);
    }
    queueStart = 0;
}

void TsymbolDraw::Draw(const TdrawContext& dc, plat::Canvas& target, int x, int y, double sing, double cosg) {
    trans.move(target, x, y, sing, cosg, 1);
    // Drawn at 0, 0 because the move has already brought the origin to the pixel; xi, yi and
    // extent are therefore relative to it afterwards.
    Draw(dc, target, 0, 0);
    trans.clear();
}

// A disc looks the same turned, so it is drawn upright at the device place of the extent.
void TsymbolDraw::silverDisc(plat::Canvas& target) {
    const plat::Transform t = target.worldTransform();
    const double cx = (extent.left + extent.right) / 2.0, cy = (extent.top + extent.bottom) / 2.0;
    // The root of the determinant is the length scale whatever the turn: a quarter turn with
    // doubling has determinant 4 and scale 2.
    const double scale = std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
    const double dx = cx * t.m11 + cy * t.m21 + t.dx, dy = cx * t.m12 + cy * t.m22 + t.dy;
    const double half = (extent.right - extent.left) / 2.0 * scale;
    // Both edges are rounded and the size is taken as their difference, so the disc fills exactly
    // the pixels between them.
    const int x1 = roundEven(dx - half), y1 = roundEven(dy - half);
    const int width = roundEven(dx + half) - x1, height = roundEven(dy + half) - y1;
    // The smoothed ellipse covers its box and one pixel more on each far side.
    const Tdisc& sprite = discSprite(width, height);
    const plat::Rect box{0, 0, width + 2, height + 2};
    const bool turned = t != plat::Transform{};
    // The place is already in device pixels, so a transform left on would apply twice; it is put
    // back after the blend.
    if (turned) target.setWorldTransform({});
    target.alphaBlend({x1, y1, x1 + box.right, y1 + box.bottom}, *sprite.canvas, box, 255, true);
    if (turned) target.setWorldTransform(t);
}

const TsymbolDraw::Tdisc& TsymbolDraw::discSprite(int width, int height) {
    // The returned reference is to the single cached disc, which a call with another size
    // overwrites.
    if (disc.sprite && disc.width == width && disc.height == height) return disc;
    const auto drawn = [&](TColor background) {
        plat::Bitmap bm(width + 2, height + 2);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(background);
        plat::Canvas canvas(bm);
        canvas.setPen(plat::solidPen(0));
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kSilver);
        os->Ellipse(canvas, 0, 0, width, height);
        return bm;
    };
    const plat::Bitmap onWhite = drawn(0xFFFFFF), onBlack = drawn(0);
    auto sprite = std::make_unique<plat::Bitmap>(width + 2, height + 2);
    sprite->setPixelFormat(plat::PixelFormat::pf32bit);
    for (int y = 0; y < sprite->height(); ++y) {
        const std::uint8_t* w = onWhite.scanLine(y);
        const std::uint8_t* b = onBlack.scanLine(y);
        std::uint8_t* out = sprite->scanLine(y);
        for (int x = 0; x < sprite->width(); ++x, w += 4, b += 4, out += 4) {
            // What the background still shows through is how far white and black differ.
            const int through = std::max({w[0] - b[0], w[1] - b[1], w[2] - b[2], 0});
            // The pixel over black is already colour times coverage, which is the premultiplied
            // form.
            out[0] = b[0], out[1] = b[1], out[2] = b[2];
            // At two thirds coverage silver gives 128 over black and 213 over white; the
            // difference of 85 leaves an alpha of 170.
            out[3] = std::uint8_t(255 - through);
        }
    }
    // The old canvas draws on the old sprite, so it has to go before that bitmap is replaced.
    disc.canvas.reset();
    disc.width = width;
    disc.height = height;
    disc.sprite = std::move(sprite);
    disc.canvas = std::make_unique<plat::Canvas>(*disc.sprite);
    disc.stamp.take(*disc.sprite);
    return disc;
}
