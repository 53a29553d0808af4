/*
 * Draws a thematic range as single band patches and as a full legend. DrawLegend moves the origin
 * to the legend's corner, paints background and title and fixes the colour column in xi1 and xi2.
 * The space left goes to drawBar, or to one DrawBand row per band when a style range has no string
 * values. drawBar takes strips and captions from legendBar and calls DrawBand back for the strips,
 * while DrawBand hands style types on to stylePatch. drawBar and the caption methods read xi1 and
 * xi2, so they depend on DrawLegend having run first; DrawBand and stylePatch work from their box
 * alone.
 */
#include "style/i_colour_range_draw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_style.h"
#include "style/i_style_patch.h"
#include "style/i_styledef.h"

namespace {

constexpr TColor black = 0;

// Millimetres in pixels; a positive length is at least 1 pixel.
int px(double mm, double ppmm) {
    const int pixels = roundEven(mm * ppmm);
    // At 4 pixels per millimetre, 0.1 mm gives 0.4, which rounds to 0 and is raised to 1. Zero and
    // negative lengths stay as rounded.
    return mm > 0 && pixels < 1 ? 1 : pixels;
}

// The font, text colour and transparent text background stay on the canvas, so later measuring and
// drawing use them until the next call.
void setFont(plat::Canvas& canvas, const std::string& name, const std::string& colour, bool bold, bool italic,
             bool underline, double mms, double ppmm) {
    plat::Font font;
    font.name = fontman->getFontName(name);
    font.height = fontman->fontHeight(canvas, name, ppmm, mms);
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    font.underline = underline;
    canvas.setFont(font);
    canvas.setFontColour(styleman->colourFromName(colour));
    canvas.setOpaqueText(false);
}

void setCaptionFont(const TcolourRange& range, plat::Canvas& canvas, double ppmm) {
    setFont(canvas, range.legFont, range.legFontColour, range.legBold, range.legItalic, range.legUnderline,
            range.legFontSize, ppmm);
}

// Measures the font now set on the canvas, so the font has to be set before any text is centred
// with it.
int textHeight(const plat::Canvas& canvas) {
    const plat::TextMetrics m = canvas.textMetrics();
    return m.ascent + m.descent;
}

// Text with its top-left at (x, y centred).
void textCentredAt(plat::Canvas& canvas, int x, int y, const std::string& text) {
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.textOut(x, y - textHeight(canvas) / 2, text);
}

// Black, 0.2 millimetres wide.
plat::Pen framePen(double ppmm) { return plat::Pen{false, px(0.2, ppmm), black, plat::PenStyle::Solid, {}}; }

void line(plat::Canvas& canvas, int x1, int y1, int x2, int y2) { canvas.polyline({{x1, y1}, {x2, y2}}); }

// The closed terrain profile over the column: flat at sea level, the hill from the
// lower-left corner to its top at 180/220 of the width.
std::vector<plat::Point> terrainProfile(int xi1, int xi2, int y1, int y2, int sea) {
    // The ring starts at the right end of the sea line, runs to the left edge and drops to the
    // bottom corner, where the curve begins.
    std::vector<plat::Point> points = {{xi2, sea}, {xi1, sea}, {xi1, y2}};
    for (int i = 0; i <= 220; ++i) {
        const double x = xi1 + (xi2 - xi1) * i / 220.0;
        // The cosine falls from 1 to -1 over 180 steps and then rises again. With y1 = 0 and y2 =
        // 100 the curve is at 100 for i = 0, at 50 for 90, at 0 for 180 and back down at about 12
        // for 220.
        const double y = (y2 - y1) * std::cos(i * M_PI / 180) / 2 + (y1 + y2) / 2.0;
        points.push_back({roundEven(x), roundEven(y)});
    }
    points.push_back({xi2, sea});
    return points;
}

}  // namespace

void TrangeDraw::DrawBand(const TcolourRange& range, plat::Canvas& canvas, int index, const plat::Rect& box,
                          double ppmm, bool withCaption) {
    // Any index outside the range counts as the unmatched values, not just -1; the test also
    // guards each getItem(index) below.
    const bool others = index < 0 || index >= range.getcount();
    if (range.fType == "colour") {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        if (others) {
            canvas.setBrushColour(TcolourRange::atIntensity(range.defaultcolour, range.defaultintensity));
            canvas.fillRect(box);
            return;
        }
        const Tbandrec& band = range.getItem(index);
        const TColor start = TcolourRange::atIntensity(band.minColour, band.minIntensity);
        const bool last = index + 1 == range.getcount();
        if (range.asStrings || band.mode == TcolourRange::solid) {
            canvas.setBrushColour(start);
            canvas.fillRect(box);
        } else if (band.mode == TcolourRange::useMax || last) {
            // A band blends to its own maximum colour when its mode says so or when no band
            // follows. Otherwise it blends to the start colour of the next band, so that
            // neighbours meet without a step.
            grad.gradBox(canvas, box, TcolourRange::atIntensity(band.maxColour, band.maxIntensity), start);
        } else {
            const Tbandrec& next = range.getItem(index + 1);
            grad.gradBox(canvas, box, TcolourRange::atIntensity(next.minColour, next.minIntensity), start);
        }
    } else if (range.ssr) {
        // A style range without a style set draws no patch, but its caption is still written
        // below.
        stylePatch(range, canvas, index, box, ppmm);
    }
    if (!withCaption || others || range.getItem(index).caption.empty()) return;
    setCaptionFont(range, canvas, ppmm);
    // The x comes from the legend margin and not from box, so the caption stands at the left of
    // the legend's own coordinates.
    textCentredAt(canvas, px(range.legMargin, ppmm), (box.top + box.bottom) / 2, range.getItem(index).caption);
}

// Borrows the style manager: each patch installs a temporary style, draws, and puts the former one
// back.
void TrangeDraw::stylePatch(const TcolourRange& range, plat::Canvas& canvas, int index, const plat::Rect& box,
                            double ppmm) {
    const bool others = index < 0 || index >= range.getcount();
    const Tbandrec band = others ? Tbandrec{} : range.getItem(index);
    const std::string& name = others ? range.defaultstyle : band.stylename;
    const bool fill = range.fType == "fill";
    TstyleMan& sm = *styleman;
    // Null is kept when the manager is on its default style, and the restore then passes null.
    Tstyledef* const current = sm.isDefaultStyleDef() ? nullptr : &sm.styleDef();
    const bool actualSize = sm.actualSizePointsInPatch;
    sm.actualSizePointsInPatch = true;
    const auto patch = [&](const plat::Rect& r, double size, TColor colour) {
        Tstyledef sd;
        sd.ssr = range.ssr;
        // Unmatched values pass size 0 and colour -1 in place of band values. When no style
        // results, only the lambda is left, so the switch changed above is still put back at the
        // end.
        if (!bandStyle(*range.ssr, name, range.fType, size, others ? -1 : colour, sd)) return;
        if (fill) {
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setBrushColour(0xFFFFFF);
            canvas.fillRect(r);
        }
        plat::Rect inner = r;
        if (range.fType == "line") inner.left += px(2, ppmm);
        // sd lives only for this call, so the manager must let go of it before the lambda returns.
        sm.setStyleDef(&sd);
        sm.Patch(canvas, inner, ppmm, false, true);
        sm.setStyleDef(current);
        if (fill) {
            canvas.setPen(framePen(ppmm));
            // The frame comes after the patch, and a clear brush keeps it from painting over the
            // patch.
            canvas.setBrushStyle(plat::BrushStyle::Clear);
            canvas.rectangle(r);
        }
    };
    const TColor start = TcolourRange::atIntensity(band.minColour, band.minIntensity);
    if (others || !splitPointBand(range.fType, band)) {
        patch(box, others ? 0 : band.minsize, start);
    } else {
        // Both halves share the middle edge, and the arrow is drawn last so that it lies over the
        // seam.
        const int mid = (box.left + box.right) / 2;
        patch({box.left, box.top, mid, box.bottom}, band.minsize, start);
        patch({mid, box.top, box.right, box.bottom}, band.maxsize,
              TcolourRange::atIntensity(band.maxColour, band.maxIntensity));
        patchArrow(canvas, mid, (box.top + box.bottom) / 2, std::max(2, px(2, ppmm)));
    }
    sm.actualSizePointsInPatch = actualSize;
}

void TrangeDraw::DrawLegend(const TcolourRange& range, plat::Canvas& canvas, int leftx, int topy, double ppmm) {
    const int state = canvas.saveState();
    // A pure translation: from this point fills and text use coordinates that start at 0 in the
    // legend's corner.
    canvas.modifyWorldTransform({1, 0, 0, 1, static_cast<double>(leftx), static_cast<double>(topy)});
    const plat::Rect whole{0, 0, px(range.legWidth, ppmm), px(range.legHeight, ppmm)};
    if (range.Legbackcolour != "none") {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(styleman->colourFromName(range.Legbackcolour));
        canvas.fillRect(whole);
    }
    // leftx and topy are added by hand for the clip, while the drawing calls leave them to the
    // translation.
    canvas.intersectClipRect({leftx, topy, leftx + whole.right, topy + whole.bottom});
    const int margin = px(range.legMargin, ppmm);
    // The column is set against the right margin. A legend 200 pixels wide with a margin of 8 and
    // a column of 40 gives xi2 = 192 and xi1 = 152.
    xi2 = whole.right - margin;
    xi1 = xi2 - px(range.legColWidth, ppmm);
    int dy = margin;
    if (!range.legTitle.empty()) {
        setFont(canvas, range.legTitleFont, range.legTitleFontColour, range.legTitleBold, range.legTitleItalic,
                range.legTitleUnderline, range.legTitleFontSize, ppmm);
        canvas.setTextAlign(plat::taLeft | plat::taTop);
        canvas.textOut(margin, dy, range.legTitle);
        // The title takes 2.4 times its font size: a 5 mm title moves the content down by 12 mm.
        dy += px(2.4 * range.legTitleFontSize, ppmm);
    }
    int dh = whole.bottom - margin - dy;
    if (range.asStrings) {
        drawBar(range, canvas, dy, dy + dh, ppmm);
    } else if (range.fType != "colour") {
        const int n = range.getcount();
        for (int i = 0; i < n; ++i) {
            // The bands stack upwards, with band 0 at the bottom. One row's top and the next row's
            // bottom come from the same division, so rounding leaves no gaps: 100 pixels for 3
            // bands split at 33 and 66.
            const int top = dy + dh * (n - 1 - i) / n;
            DrawBand(range, canvas, i, {xi1, top, xi2, dy + dh * (n - i) / n}, ppmm);
        }
    } else if (range.getcount() > 0) {
        const int half = std::abs(fontman->fontHeight(canvas, range.legFont, ppmm, range.legFontSize)) / 2;
        // A graded first or last band gives up half a caption height of the bar. With half = 8 and
        // dh = 100, both graded, the bar runs from 8 to 92 below the old dy.
        if (TcolourRange::graded(range.getItem(0).mode)) {
            dy += half;
            dh -= half;
        }
        if (TcolourRange::graded(range.getItem(range.getcount() - 1).mode)) dh -= half;
        drawBar(range, canvas, dy, dy + dh, ppmm);
    }
    canvas.restoreState(state);
}

void TrangeDraw::drawBar(const TcolourRange& range, plat::Canvas& canvas, int y1, int y2, double ppmm) {
    setCaptionFont(range, canvas, ppmm);
    canvas.setPen(framePen(ppmm));
    const TcolourRange::TlegendBar bar = range.legendBar(y1, y2);
    // Captions go before the strips because a tick above sea level reaches into the column. The
    // strips, clipped to the hill, then cover its inner part, and the tick seems to end at the
    // slope.
    for (const auto& caption : bar.captions) {
        if (caption.valueCaption) {
            drawValueCaption(range, canvas, caption, ppmm);
        } else {
            drawBandCaption(range, canvas, caption, ppmm);
        }
    }
    const auto drawStrips = [&] {
        for (const auto& strip : bar.strips)
            DrawBand(range, canvas, strip.index, {xi1, strip.top, xi2, strip.bottom}, ppmm, false);
    };
    if (range.asStrings) {
        drawStrips();
    } else if (range.LegTerrain) {
        const double span = range.topvalue - range.getmin();
        // Sea level is where the value 0 falls on the bar. For values from -100 to 300 on a bar
        // from 0 to 200 it is 200 - 100 * 200 / 400 = 150. Without negative values it is the
        // bottom.
        const int sea = range.getmin() < 0 && span > 0 ? roundEven(y2 + range.getmin() * (y2 - y1) / span) : y2;
        const std::vector<plat::Point> profile = terrainProfile(xi1, xi2, y1, y2, sea);
        const plat::Transform t = canvas.worldTransform();  // the region is in device pixels
        Tpoints ring;
        // Only the offsets of the transform are added, so this relies on a world transform without
        // scaling or rotation.
        for (const plat::Point& p : profile) ring.push_back({p.x + roundEven(t.dx), p.y + roundEven(t.dy)});
        const int state = canvas.saveState();
        // Without a region the strips are left out, but the outline is still drawn.
        if (const plat::Region* hill = rgn.PolyRgn(0, 0, roundEven(t.dx) + xi2, roundEven(t.dy) + y2, ring, {})) {
            canvas.selectClipRegion(*hill, plat::rgnAnd);
            drawStrips();
        }
        // The hill's clip goes before the outline is drawn, since it would cut away the outer half
        // of the line.
        canvas.restoreState(state);
        canvas.setPen(framePen(ppmm));
        canvas.polyline(profile);
    } else {
        drawStrips();
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPen(framePen(ppmm));
        canvas.rectangle({xi1, y1, xi2, y2 + 1});
        canvas.setBrushStyle(plat::BrushStyle::Solid);
    }
}

int TrangeDraw::tickEnd(const TcolourRange& range, bool aboveSea) const {
    // The fraction is the x of the hill's top in terrainProfile. The product comes first because
    // these are whole numbers: 40 * 180 / 220 is 32, while 180 / 220 alone would be 0.
    return range.LegTerrain && aboveSea ? xi1 + (xi2 - xi1) * 180 / 220 : xi1;
}

void TrangeDraw::drawValueCaption(const TcolourRange& range, plat::Canvas& canvas,
                                  const TcolourRange::TbarCaption& caption, double ppmm) {
    const int x = px(range.legMargin, ppmm);
    textCentredAt(canvas, x, caption.y, caption.text);
    // The solid pen is put back afterwards because drawBandCaption draws its ticks with whatever
    // pen is set.
    const plat::Pen kept = canvas.pen();
    canvas.setPen(plat::dashedPen(black, 1, {px(0.5, ppmm), px(0.7, ppmm)}));
    line(canvas, x + canvas.textWidth(caption.text) + px(2, ppmm), caption.y, tickEnd(range, caption.aboveSea),
         caption.y);
    canvas.setPen(kept);
}

void TrangeDraw::drawBandCaption(const TcolourRange& range, plat::Canvas& canvas,
                                 const TcolourRange::TbarCaption& caption, double ppmm) {
    int right = xi1 - px(3, ppmm);
    const int top = caption.y - textHeight(canvas) / 2;
    canvas.setTextAlign(plat::taRight | plat::taTop);
    // Right-aligned pieces are laid from right to left: for "a>=5" first the 5, then the sign,
    // then the a, with right moving by the width of each. Only the first ">=" is replaced.
    const std::size_t sign = caption.text.find(">=");
    if (sign == std::string::npos) {
        canvas.textOut(right, top, caption.text);
    } else {
        const std::string after = caption.text.substr(sign + 2);
        canvas.textOut(right, top, after);
        right -= canvas.textWidth(after);
        const plat::Font kept = canvas.font();
        plat::Font arial = kept;
        arial.name = fontman->getFontName("Arial");
        canvas.setFont(arial);
        canvas.textOut(right, top, "\u2265");
        // Measured while Arial is still set, as the sign's width in the caption font could differ.
        right -= canvas.textWidth("\u2265");
        canvas.setFont(kept);
        canvas.textOut(right, top, caption.text.substr(0, sign));
    }
    if (range.fType == "colour" || range.fType == "fill")
        line(canvas, xi1 - px(2, ppmm), caption.y, tickEnd(range, caption.aboveSea), caption.y);
}
