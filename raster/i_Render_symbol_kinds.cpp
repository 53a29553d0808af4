// The symbol renderer's kinds besides vector elements: text and image elements, font
// characters, bitmaps, split circles, style symbols and callout markers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "raster/i_Render_symbol.h"
#include "raster/i_Render_symbol_util.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_symbol.h"
#include "style/i_symbol_element.h"
#include "style/i_symboldraw.h"

using namespace symbolRendering;

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kSquare = 200;            // side of the work bitmap of bitmaps and split circles
constexpr double kMaxFontUnits = 2000;  // text taller than ten symbol squares is not drawn
constexpr int kMaxImageUnits = 4000;    // image boxes wider or taller are not drawn

void setFontStyle(plat::Canvas& canvas, const std::string& name, bool bold, bool italic, bool underline) {
    plat::Font font = canvas.font();
    font.name = name;
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    font.underline = underline;
    canvas.setFont(font);
}

// The interface font, size 8, regular, aligned left.
void resetFont(plat::Canvas& canvas) {
    setFontStyle(canvas, os->fontname(), false, false, false);
    canvas.setFontSize(8);
    canvas.setTextAlign(plat::taLeft);
}

char32_t firstCodePoint(const std::string& s) {
    const std::u32string points = utf8ToCodePoints(s);
    return points.empty() ? U' ' : points.front();
}

// Each pixel ORed with the colour (DPo): black takes the colour, white stays white.
void orColour(plat::Bitmap& bm, TColor colour) {
    // The rows are read as 32-bit pixels, so the bitmap must be pf32bit, as workBitmap makes it.
    // Black, 0, becomes the ink, and white, 0xFFFFFF, keeps all its bits.
    const std::uint32_t ink = plat::Canvas::pixelOf(colour) & 0xFFFFFF;
    for (int y = 0; y < bm.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bm.scanLine(y));
        for (int x = 0; x < bm.width(); ++x) row[x] |= ink;
    }
}

// Each pixel moved 80 percent toward white: the image at 20 percent over white.
void paled(plat::Bitmap& bm) {
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) bm.setPixel(x, y, Tos::FadeColour(bm.pixel(x, y), kWhite, 80));
}

// The distance from the centre to (text width / 2, text height + 15).
double textReach(plat::Canvas& canvas, const std::string& text) {
    // This is the farthest corner of a centred text whose near edge lies 15 from the dividing
    // line: 80 wide and 60 high gives hypot(40, 75) = 85, within the 88 that shrinkToFit allows.
    const TSize extent = fontman->TextExtent(canvas, text);
    return std::hypot(extent.cx / 2.0, extent.cy + 15.0);
}

// The font size from points down in steps of 2 (not below 1) while the text reaches beyond 88.
void shrinkToFit(plat::Canvas& canvas, const std::string& text, int points) {
    // From 40 the sizes run 40, 38 and so on to 2 and then 1, not 0, so the loop ends even for a
    // text that never fits.
    canvas.setFontSize(points);
    while (points > 1 && textReach(canvas, text) > 88) canvas.setFontSize(points = std::max(1, points - 2));
}

}  // namespace

// --- text and image elements ---

bool TsymbolRender::drawText(plat::Canvas& canvas, Telement& element, TColor colour) {
    if (!(std::fabs(element.fontsize) <= kMaxFontUnits) || nearest(element.fontsize) < 1) return false;
    const TelementColours c = elementColours(element, colour, preview);
    setFontStyle(canvas, element.fontname, element.bold, element.italic, element.underline);
    Tos::setTextHeight(canvas, nearest(element.fontsize));
    canvas.setTextAlign(plat::taCenter | plat::taBaseline);
    canvas.setOpaqueText(false);
    int width = canvas.textWidth(element.text);
    if (width == 0) {
        resetFont(canvas);
        return false;
    }
    // Fits the font once to a changed box, by the tighter side. A font of 20 with a text width of
    // 100 has the ratio 5: in a box of 300 x 40 the height decides and the font becomes 40, in one
    // of 50 x 40 the width decides and it becomes 10.
    if (element.changed) {
        const double a = width / element.fontsize;
        const bool byHeight = element.height > 0 && element.width / element.height > a;
        const double factor = byHeight ? element.height / element.fontsize : element.width / width;
        const double fitted = element.fontsize * factor;
        if (factor > 0 && std::fabs(fitted) <= kMaxFontUnits && nearest(fitted) >= 1) {
            element.fontsize *= factor;
            Tos::setTextHeight(canvas, nearest(element.fontsize));
            width = canvas.textWidth(element.text);
        }
        element.changed = false;
    }
    element.height = element.fontsize;
    Tpushed turned(trans);
    int x = nearest(element.cx), y = nearest(-element.cy);
    if (element.frotation != 0) {
        trans.move(canvas, element.cx, -element.cy, std::sin(element.frotation), std::cos(element.frotation), 1);
        turned.pushed();
        x = y = 0;
    }
    if (element.outline) {
        // The outline width is a percentage of the font size: a size of 40 and a width of 5 give a
        // pen 2 wide. Storing 5 for 0 or less also keeps the division below from dividing by 0.
        if (element.outlinewidth <= 0) element.outlinewidth = 5;
        const double points = std::abs(canvas.fontSize());
        canvas.setPen(plat::roundPen(c.text, std::max(1, nearest(points / (100.0 / element.outlinewidth)))));
        canvas.beginPath();
        canvas.textOut(x, y, element.text);
        canvas.endPath();
        canvas.strokePath();
    } else {
        canvas.setFontColour(c.text);
        canvas.textOut(x, y, element.text);
    }
    resetFont(canvas);
    return true;
}

void TsymbolRender::drawImage(plat::Canvas& canvas, Telement& element, const plat::Rect& box) {
    if (!element.meta.empty()) {
        styleman->emfToBox(canvas, box, element.meta);
        return;
    }
    if (!element.bm) return canvas.rectangle(box);
    const plat::Bitmap& bm = *element.bm;
    const int bw = bm.width(), bh = bm.height(), boxW = box.width(), boxH = box.height();
    // Zero sides would divide by zero below, and the upper limit bounds the work bitmap made from
    // the box.
    if (bw <= 0 || bh <= 0 || boxW <= 0 || boxH <= 0 || boxW > kMaxImageUnits || boxH > kMaxImageUnits) return;
    int dw = boxW, dh = boxH, ox = 0, oy = 0;
    // Keeps the picture's proportions and centres it: 200 x 100 in a box of 100 x 100 is limited
    // by the width, so dh is 50 and oy 25.
    if (double(boxW) / boxH >= double(bw) / bh) {
        dw = nearest(double(bw) * boxH / bh);
        ox = (boxW - dw) / 2;
    } else {
        dh = nearest(double(bh) * boxW / bw);
        oy = (boxH - dh) / 2;
    }
    if (dw <= 0 || dh <= 0) return;
    const plat::Rect target{box.left + ox, box.top + oy, box.left + ox + dw, box.top + oy + dh};
    if (!element.transparent && !preview) {
        canvas.stretchDraw(target, bm, {0, 0, bw, bh}, plat::stretchHalftone);
        return;
    }
    // Paling and transparency work on single pixels, so the picture is first scaled into a 32-bit
    // copy of the target's size and drawn from there.
    plat::Bitmap work(dw, dh);
    work.setPixelFormat(plat::PixelFormat::pf32bit);
    {
        plat::Canvas on(work);
        on.stretchDraw({0, 0, dw, dh}, bm, {0, 0, bw, bh},
                       element.HalfTones ? plat::stretchHalftone : plat::stretchColorOnColor);
    }
    if (preview) paled(work);
    if (!element.transparent) return canvas.stretchDraw(target, work, {0, 0, dw, dh}, plat::stretchColorOnColor);
    if (element.transparentColour < 0) element.transparentColour = kWhite;
    const TColor clear = element.transparentColour;
    // The pixels of work were paled, so the see-through colour must be paled the same way or it
    // would no longer match them.
    const TColor seeThrough = preview ? Tos::FadeColour(clear, kWhite, 80) : clear;
    canvas.drawTransparent(target.left, target.top, work, seeThrough);
}

// --- font characters and bitmaps ---

void TsymbolRender::FontDraw(plat::Canvas& canvas, const std::string& fontname, const std::string& ch, bool bold,
                             bool italic, int xi, int yi, double size, double rotation, TColor colour) {
    std::string c = ch;
    // Only longer texts are trimmed: a lone space stays and is caught by the next test. That test
    // comes before the font name is looked at, so an empty character draws nothing even without a
    // font.
    if (utf8ToCodePoints(c).size() > 1) c = Tos::Trim(c);
    if (c.empty() || c == " " || !drawableSize(size) || !std::isfinite(rotation)) return;
    std::string name = fontname;
    if (name.empty()) {
        name = "Arial";
        c = "@";
        colour = kSilver;
    }
    Tpushed placed(trans);
    place(canvas, xi, yi, rotation, size / 210);
    placed.pushed();
    setFontStyle(canvas, name, bold, italic, false);
    canvas.setFontColour(colour);
    fontman->drawCharInBox(canvas, firstCodePoint(c), name, {-100, -100, 100, 100});
}

void TsymbolRender::BitmapDraw(plat::Canvas& canvas, const plat::Bitmap* bm, int xi, int yi, double size,
                               double rotation, TColor colour, bool transparent) {
    if (!drawableSize(size) || !std::isfinite(rotation)) return;
    if (!bm || bm->width() <= 0 || bm->height() <= 0) {
        const int s = nearest(size / 2);
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kSilver);
        canvas.fillRect({xi - s, yi - s, xi + s, yi + s});
        return;
    }
    // The work bitmap is shared with split circles and still holds the last picture, so it is
    // whitened first.
    plat::Bitmap& square = workBitmap();
    square.fill(kWhite);
    {
        plat::Canvas on(square);
        on.setBrushStyle(plat::BrushStyle::Solid);
        on.setBrushColour(kWhite);
        Tos::BitmapToBox(on, *bm, {0, 0, kSquare, kSquare});
    }
    if (bm->pixelFormat() == plat::PixelFormat::pf1bit) orColour(square, colour);
    Tpushed placed(trans);
    place(canvas, xi, yi, rotation, size / 210);
    placed.pushed();
    // One work pixel is one symbol unit here, so the 200 x 200 square laid at (-100, -100) covers
    // the same box as the stretched one. White parts of the bitmap drop out with the background.
    if (transparent) canvas.drawTransparent(-100, -100, square, kWhite);
    else canvas.stretchDraw({-100, -100, 100, 100}, square, {0, 0, kSquare, kSquare}, plat::stretchColorOnColor);
}

plat::Bitmap& TsymbolRender::workBitmap() {
    if (!symbolBm_) {
        symbolBm_ = std::make_unique<plat::Bitmap>(kSquare, kSquare);
        symbolBm_->setPixelFormat(plat::PixelFormat::pf32bit);
    }
    return *symbolBm_;
}

// --- split circles ---

void TsymbolRender::SplitCircleDraw(plat::Canvas& canvas, const std::string& name, const std::string& areaStr,
                                    int xi, int yi, double size) {
    SplitCircleDraw(canvas, name, areaStr, kWhite, kWhite, 100, xi, yi, size, 0);
}

void TsymbolRender::SplitCircleDraw(plat::Canvas& canvas, std::string name, std::string areaStr, TColor topColour,
                                    TColor bottomColour, int opacity, int xi, int yi, double size, double rotation) {
    if (name.empty() || name == "just_symbol") {
        name = "Abc9";
        if (areaStr.empty()) areaStr = "0.45";
    }
    name = Tos::Trim(name);
    // A name such as "12|0.45" is split into 12 above and 0.45 below, and the part after the bar
    // replaces the areaStr passed in.
    if (name.find('|') != std::string::npos) {
        std::string rest = name;
        name = Tos::GetnextEx(rest, '|');
        areaStr = rest;
    }
    if (!drawableSize(size) || !std::isfinite(rotation)) return;
    const int s = nearest(size / 2);
    const plat::Rect target{xi - s, yi - s, xi + s, yi + s};
    plat::Bitmap& square = workBitmap();
    // The pixels under the symbol are taken first and drawn over, so that what lies outside the
    // circle, or shows through a tint, is still there when the square is put back.
    canvas.copyTo(target, square);
    {
        plat::Canvas on(square);
        Tpushed turned(trans);
        int w = 0;
        // A turn moves the origin to the middle of the square, and w = 100 is then taken off the
        // coordinates below, so the centre is 100 - w = 0. Unturned, w is 0 and the centre stays
        // at 100.
        if (rotation != 0) {
            trans.move(on, 100, 100, std::sin(rotation), std::cos(rotation), 1);
            turned.pushed();
            w = 100;
        }
        on.setPen(plat::solidPen(kBlack));
        on.setBrushStyle(plat::BrushStyle::Solid);
        on.setBrushColour(topColour);
        fontman->align(on, plat::taCenter);
        on.setOpaqueText(false);
        setFontStyle(on, "Arial", false, false, false);
        if (!areaStr.empty()) splitHalves(on, name, areaStr, topColour, bottomColour, opacity, w);
        else namedOval(on, name, topColour, opacity, w);
    }
    Tos::BitmapToBox(canvas, square, target);
}

void TsymbolRender::splitHalves(plat::Canvas& canvas, const std::string& name, const std::string& areaStr,
                                TColor topColour, TColor bottomColour, int opacity, int w) {
    // 200 / 35 is about 5.7, so r is 6: both the pen width and the inset of the circle, which runs
    // from 6 to 194, or from -94 to 94 when turned.
    const int r = std::max(1, nearest(200.0 / 35));
    const plat::Rect circle{r - w, r - w, 200 - r - w, 200 - r - w};
    const plat::Region disc = plat::Region::ellipse({r, r, 200 - r, 200 - r});  // device pixels, turned or not
    canvas.setPen(plat::roundPen(kBlack, r));
    // Opaque, the whole circle is filled with the top colour and its lower half painted over
    // later. Tinted, just the upper half is laid now, since a second tint over the lower one would
    // mix both colours.
    if (opacity >= 100) {
        ellipse(canvas, circle);
    } else {
        trans.saveclip(canvas);
        canvas.selectClipRegion(disc, plat::rgnAnd);
        os->blend->Tint(canvas, {circle.left, circle.top, circle.right, 100 - w}, topColour, opacity);
        // The clip ends before the outline is drawn, or it would cut off the outer half of the
        // pen's width.
        trans.unclip();
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        ellipse(canvas, circle);
    }
    setFontStyle(canvas, "Arial", true, false, false);
    shrinkToFit(canvas, name, 45);
    trans.saveclip(canvas);
    canvas.selectClipRegion(disc, plat::rgnAnd);
    // The lower half is a plain rectangle; the clip to disc keeps its corners inside the circle.
    const plat::Rect lower{circle.left, 100 - w, circle.right, circle.bottom};
    if (opacity >= 100) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(bottomColour);
        canvas.fillRect(lower);
    } else {
        os->blend->Tint(canvas, lower, bottomColour, opacity);
    }
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // Drawn again because the lower half has covered the inner edge of the outline; the clear
    // brush leaves the two halves as they are.
    ellipse(canvas, circle);
    canvas.polyline({{r - w, 100 - w}, {200 - r - w, 100 - w}});
    // The baseline at 85 and the other text's top at 115 keep both 15 from the line at 100, the
    // distance textReach reckons with.
    fontman->BaseTextOut(canvas, 100 - w, 85 - w, name);
    setFontStyle(canvas, "Arial", false, false, false);
    shrinkToFit(canvas, areaStr, 40);
    fontman->TopTextOut(canvas, 100 - w, 115 - w, areaStr);
    trans.unclip();
}

void TsymbolRender::namedOval(plat::Canvas& canvas, const std::string& name, TColor colour, int opacity, int w) {
    canvas.setPen(plat::roundPen(kBlack, std::max(1, nearest(200.0 / 50))));
    const int h = nearest(200 * 0.4);
    setFontStyle(canvas, "Arial", true, false, false);
    int points = 35;
    canvas.setFontSize(points);
    while (points > 1 && canvas.textWidth(name) > 2 * h) canvas.setFontSize(points = std::max(1, points - 2));
    // g is half the oval's width, at least 40. A text 100 wide gives 59, so the oval runs from 41
    // to 159; at the limit of 160 it is 89, which still fits in the 200 square.
    const int g = std::max(canvas.textWidth(name) + 18, 80) / 2;
    const plat::Rect oval{100 - g - w, 60 - w, 100 + g - w, 140 - w};
    if (opacity >= 100) {
        ellipse(canvas, oval);
    } else {
        trans.saveclip(canvas);
        canvas.selectClipRegion(plat::Region::ellipse({100 - g, 60, 100 + g, 140}), plat::rgnAnd);
        os->blend->Tint(canvas, oval, colour, opacity);
        trans.unclip();
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        ellipse(canvas, oval);
    }
    fontman->VCentredText(canvas, 100 - w, 100 - w, name);
}

// --- style symbols ---

void TsymbolRender::StyleDraw(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int xi, int yi,
                              double size, double rotation) {
    if (name.empty() || !drawableSize(size) || !std::isfinite(rotation)) return;
    // Declared before drawer, which is loaded from sd.Symbol, so that the style outlives it.
    Tstyledef sd;
    if (!styleman->getStyle(ssr, name, 0, sd) || !sd.Symbol) return;
    Tpushed placed(trans);
    place(canvas, xi, yi, rotation, size / 210);
    placed.pushed();
    TsymbolDraw drawer;
    drawer.load(sd.Symbol.get());
    // place has already set position, turn and scale, so the drawer works at the origin in symbol
    // units: at size 105 the scale is 0.5, and 200 units come out as 100 pixels.
    drawer.size = 200;
    drawer.Draw(canvas, 0, 0);
}

// --- markers ---

void TsymbolRender::DrawMarker(plat::Canvas& canvas, double ppmm, int xi, int yi, const std::string& caption,
                               const std::string& justify, TColor colour, double fontSizeMM) {
    if (caption.empty() || !(ppmm > 0 && ppmm < 1000) || !(fontSizeMM > 0 && fontSizeMM < 1000)) return;
    setFontStyle(canvas, os->fontname(), false, false, false);
    canvas.setFontHeight(fontman->fontHeight(canvas, os->fontname(), ppmm, fontSizeMM));
    canvas.setPen(plat::roundPen(kBlack, std::max(1, nearest(0.2 * ppmm))));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour);
    // d is the margin round the caption, H the flag's height and f a fifth of it, for the stem.
    // With ppmm 10 and a font of 5 mm, d is 8, H is 66 and f is 13.
    const int d = nearest(0.8 * ppmm), H = nearest(fontSizeMM * ppmm) + 2 * d, f = H / 5;
    const int W = canvas.textWidth(caption) + 2 * d;
    std::vector<plat::Point> flag;
    int x = xi;
    // The first point is the stem's tip, and the flag lies between yi - H and yi - 2 * H: right of
    // the anchor for "left", left of it for "right". x is the flag's middle, where the caption is
    // centred.
    if (justify == "left") {
        flag = {{xi, yi}, {xi + 2 * f, yi - H}, {xi + W, yi - H}, {xi + W, yi - 2 * H}, {xi, yi - 2 * H}};
        x = xi + W / 2;
    } else if (justify == "right") {
        flag = {{xi, yi}, {xi, yi - 2 * H}, {xi - W, yi - 2 * H}, {xi - W, yi - H}, {xi - 2 * f, yi - H}};
        x = xi - W / 2;
    } else {
        const int half = W / 2;
        flag = {{xi, yi},          {xi + f, yi - H},        {xi + half, yi - H}, {xi + half, yi - 2 * H},
                {xi - half, yi - 2 * H}, {xi - half, yi - H}, {xi - f, yi - H}};
    }
    canvas.polygon(flag);
    canvas.setTextAlign(plat::taCenter | plat::taBaseline);
    canvas.setOpaqueText(false);
    canvas.textOut(x, yi - H - d, caption);
    canvas.setPen(plat::solidPen(kBlack));
    canvas.setBrushColour(kYellow);
    // Drawn last so that the dot lies over the stem's tip; it is 8 across whatever ppmm is.
    ellipse(canvas, {xi - 4, yi - 4, xi + 4, yi + 4});
}
