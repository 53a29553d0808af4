#include "style/i_symboldraw.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kSilver = 0xC0C0C0;

}  // namespace

TsymbolDraw::TsymbolDraw() { clear(); }

void TsymbolDraw::clear() {
    symb = nullptr;
    symbolType = "solid circle";
    colour = 0;
    size = 4 * styleman->ppmm;
    setname.clear();
    rotation = 0;
}

void TsymbolDraw::load(TSymbolData* syd) {
    TstyleMan& sm = *styleman;
    TSymbolData& part = syd ? *syd : sm.defSymbol();
    fsd = part.fsd;
    symbolType = part.symbolType.empty() || part.symbolType == "none" ? "solid circle" : part.symbolType;
    setname = part.symbolset;
    colour = Tos::FadeColour(0xFFFFFF, part.colour, part.tint);
    size = sm.PixelWidthD(part.size, 1.5);
    spacing = sm.PixelWidthD(part.spacing, 1);
    rotation = part.rotation;
    symb = &part.symb;
    symb->fontname = part.fontname;
    symb->bold = part.bold;
    symb->italic = part.italic;
    symb->ch = part.ch;
    symb->bm = part.bm;
    symb->transparent = part.transparent;
}

void TsymbolDraw::Draw(plat::Canvas& target, int x, int y) {
    if (symbolType.empty() || symbolType == "none") return;
    TstyleMan& sm = *styleman;
    target.setPen(plat::solidPen(sm.ghost ? sm.ghostcolour : 0));
    target.setBrushColour(0);
    target.setBrushStyle(plat::BrushStyle::Solid);
    canvas = &target;
    xi = x;
    yi = y;
    const int a = roundEven(size / 2);
    extent = {xi - a, yi - a, xi + a, yi + a};
    if (sm.onSymbolDraw)
        sm.onSymbolDraw(*this);
    else
        silverDisc(target);
}

void TsymbolDraw::Draw(plat::Canvas& target, int x, int y, double sing, double cosg) {
    trans.move(target, x, y, sing, cosg, 1);
    Draw(target, 0, 0);
    trans.clear();
}

// A disc looks the same turned, so it is drawn upright at the device place of the extent:
// the smoothed ellipse reads the pixels under it in device coordinates.
void TsymbolDraw::silverDisc(plat::Canvas& target) const {
    const plat::Transform t = target.worldTransform();
    const double cx = (extent.left + extent.right) / 2.0, cy = (extent.top + extent.bottom) / 2.0;
    const double scale = std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
    const double dx = cx * t.m11 + cy * t.m21 + t.dx, dy = cx * t.m12 + cy * t.m22 + t.dy;
    const double half = (extent.right - extent.left) / 2.0 * scale;
    target.setWorldTransform({});
    target.setBrushColour(kSilver);
    os->Ellipse(target, roundEven(dx - half), roundEven(dy - half), roundEven(dx + half), roundEven(dy + half));
    target.setWorldTransform(t);
}
