/*
 * Draws or measures text on a canvas: single lines and blocks at an angle, text spread along a
 * path, and a plain stroke in place of straight text too small to read. Draw scales the height and
 * sets up selection in framed, then hands over to drawStraight or drawCurved; framed puts the
 * changed state back afterwards. The style fields that load or clear fill are read throughout,
 * fextent gathers the extent, and temp holds the background that halos and blending mix back in.
 * Measuring one plain upright line leaves its layout in measured_, which redraw can use once
 * instead of laying it out again.
 */
#include "style/i_textdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom_sinuous.h"
#include "platform/canvas.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;

// A pixel moved by a rounded offset, held inside the 32-bit range at its edge, far off the page.
int movedPixel(int at, double by) { return heldToInt(std::int64_t(at) + roundEven(by)); }

// The pixels a gap of a percent of the text height puts between letters: none for a gap that
// is not a number, and at most the largest picture's side either way.
int letterSpacing(int h, double maxgap) {
    constexpr double kMost = 32767;
    // A height of 40 and a gap of 5 give 2 pixels. The test for not a number must come before the
    // clamp, which would let it through.
    const double pixels = h / 100.0 * maxgap;
    return std::isnan(pixels) ? 0 : roundEven(std::clamp(pixels, -kMost, kMost));
}

// Splits by code point, so a combining mark becomes a character of its own.
std::vector<std::string> charactersOf(const std::string& s) {
    std::vector<std::string> characters;
    for (char32_t c : utf8ToCodePoints(s)) characters.push_back(codePointsToUtf8(std::u32string(1, c)));
    return characters;
}

// The drop of the block's last baseline below the anchor for a vertical justification.
int lastBaselineDrop(int vjustify, int blockHeight) {
    // For a block 50 high, 100 gives 0 (last baseline on the anchor), 150 gives 25, 500 gives 50
    // and 600 gives 100; a value outside both ranges gives half the block, 25.
    if (vjustify >= 100 && vjustify < 500) return roundEven((vjustify - 100) / 100.0 * blockHeight);
    if (vjustify >= 500 && vjustify < 900) return roundEven(((vjustify - 500) / 100.0 + 1) * blockHeight);
    return blockHeight / 2;
}

// Records the outline of the text drawn by draw, with the canvas's font and alignment.
template <class F>
void recordOutline(plat::Canvas& canvas, F draw) {
    canvas.beginPath();
    draw();
    canvas.endPath();
}

// Strokes the recorded outline with a pen of the colour and width.
void strokeOutline(plat::Canvas& canvas, TColor colour, int width) {
    // The caller's pen is put back, so a stroke in the middle of a draw does not change later
    // lines.
    plat::Pen pen = canvas.pen();
    canvas.setPen(plat::roundPen(colour, width));
    canvas.strokePath();
    canvas.setPen(pen);
}

}  // namespace

// One line of straight text: the text, its reference point (left end of the baseline) and
// the extent of its ink in device pixels.
struct TtextDraw::Line {
    std::string s;
    int x = 0, y = 0;
    plat::Rect device;
};

TtextDraw::TtextDraw() { font = os ? os->defFontName() : "Arial"; }

// Works out the strokes of a soft halo, widest first. A size of 10 gives size 8, 3 strokes of
// widths 8, 5 and 3, and 10 percent; a size of 40 gives size 32, 10 strokes from 32 down to 3, and
// 4 percent. More strokes go with a smaller percent because the background is mixed in after each
// one.
TtextDraw::SoftHalo TtextDraw::softHalo(int points) {
    SoftHalo halo;
    halo.size = roundEven(std::abs(points) * 0.8);
    halo.count = std::clamp(halo.size / 3, 3, 10);
    halo.percent = roundEven(10 - (halo.count - 3) * 6 / 7.0);
    for (int j = 1; j <= halo.count; ++j)
        halo.widths.push_back(roundEven(double(halo.count + 1 - j) * halo.size / halo.count));
    return halo;
}

// At least 4 and always even: a size of 20 gives 5, raised to 6.
int TtextDraw::hardHaloWidth(int points) {
    int b = std::max(4, roundEven(std::abs(points) * 0.25));
    if (b % 2) ++b;
    return b;
}

// Resets the style fields to the style set's default face and size. Selection, highlight, the
// one-off outline width and the block's lines are not touched.
void TtextDraw::clear(const TdrawContext& dc) {
    font = dc.styles->defFontName;
    bold = italic = outline = underline = false;
    colour = 0;
    opacity = 100;
    outlinecolour = 0;
    outlinewidth = 3.0;
    effect = 0;  // no halo is left over from an earlier part
    height = dc.styles->defFontSize;
    percentsize = 100;
}

void TtextDraw::load(const TdrawContext& dc, const TFontData* fd) {
    const TFontData& part = fd ? *fd : dc.styles->defFont();
    font = part.font;
    bold = part.bold;
    italic = part.italic;
    outline = part.outline;
    underline = part.underline;
    colour = Tos::FadeColour(kWhite, part.colour, part.tint);
    opacity = part.opacity;
    outlinecolour = Tos::FadeColour(kWhite, part.outlinecolour, part.outlinetint);
    outlinewidth = part.outlinewidth;
    // This height already has the percent in it (50 percent of 12 is 6), while framed applies
    // percentsize to the TextHeight it is given, so the two are not interchangeable.
    height = part.percentSize * part.height / 100;
    percentsize = part.percentSize;
    effect = part.effect;
}

bool TtextDraw::Draw(const TdrawContext& dc, plat::Canvas& canvas, int x, int y, int TextHeight,
                     const std::string& value, const plat::Rect* pbox) {
    // A vjustify of 0 puts the last baseline half the block height below y, which with kCentre
    // centres the text on the point both ways.
    return Draw(dc, &canvas, Tpoints{{x, y}}, TextHeight, kCentre, 0, 0, value, nullptr, pbox, 0, {}, false);
}

template <class F>
bool TtextDraw::framed(plat::Canvas& c, int TextHeight, F draw) {
    const plat::Font oldFont = c.font();
    const int oldExtra = c.characterExtra();
    // Selection and a one-off outline last for this draw only.
    const TColor ownColour = colour, ownOutlineColour = outlinecolour;
    // Saved because settleEffects turns outline on for a one-off outline width.
    const bool ownOutline = outline;
    if (selected) {
        outlinecolour = 0;
        outlinePixelwidth = 1;
        colour = kYellow;
    }
    // The percent is applied here for every kind of text: 50 percent of a TextHeight of 30 gives
    // 15.
    const int h = roundEven(percentsize * TextHeight / 100.0);
    draw(h);
    c.setFont(oldFont);
    c.setCharacterExtra(oldExtra);
    colour = ownColour;
    outlinecolour = ownOutlineColour;
    outline = ownOutline;
    // Set to none rather than put back, so a one-off width has to be set again before each draw.
    outlinePixelwidth = 0;
    // False tells the caller that the text was under 4 pixels high, the sizes at which
    // drawStraight draws a stroke instead of letters.
    return h >= 4;
}

bool TtextDraw::Draw(const TdrawContext& dc, plat::Canvas* canvas, const Tpoints& a, int TextHeight, int hjustify,
                     int vjustify, double rotation, const std::string& value, const Tview* view,
                     const plat::Rect* pbox, double maxgap, const Txyvalues& original, bool justExtent) {
    if (!canvas || a.empty()) return false;
    plat::Canvas& c = *canvas;
    // Each new draw or measure drops the earlier layout, so redraw cannot pick up a stale one.
    measured_.valid = false;
    return framed(c, TextHeight, [&](int h) {
        // drawCurved divides by the number of characters less one and by the path's length, so
        // both conditions must hold before it is called.
        if (hjustify == kStretched && a.size() >= 2 && view && utf8ToCodePoints(value).size() >= 2 &&
            pathLength(original) > 0) {
            drawCurved(dc, c, h, TextHeight, vjustify, value, *view, maxgap, original, justExtent);
            return;
        }
        // A stretched text of one character, or along a path of no length, stands straight
        // from the path's start.
        if (hjustify == kStretched) hjustify = kLeft;
        drawStraight(dc, c, a, h, hjustify, vjustify, rotation, value, pbox, maxgap, justExtent);
        if (measured_.valid) {
            // drawStraight sees only the scaled height, so the height and percent that redraw
            // compares are filled in here.
            measured_.textHeight = TextHeight;
            measured_.percentsize = percentsize;
        }
    });
}

bool TtextDraw::redraw(const TdrawContext& dc, plat::Canvas& c, TPoint at, int TextHeight, const std::string& value,
                       bool withExtent) {
    // Whatever the kept layout depends on is compared, and false means nothing was drawn and a
    // full Draw is needed. Justification is not compared: the line goes where the measured offsets
    // put it relative to at.
    const Measured& m = measured_;
    if (!m.valid || m.textHeight != TextHeight || m.percentsize != percentsize || m.value != value ||
        (list && !list->empty()) || m.font != font || m.bold != bold || m.italic != italic ||
        m.underline != underline || m.ppi != c.pixelsPerInch() || m.extra != c.characterExtra())
        return false;
    // A measure serves one redraw. Only the flag is cleared, so the other fields can still be read
    // through m below.
    measured_.valid = false;
    framed(c, TextHeight, [&](int h) {
        // As drawStraight lays out the line, from what the measure worked out.
        settleEffects(h);
        setFont(c, m.fontHeight, 0);
        c.setOpaqueText(false);
        fextent = {};
        c.setTextAlign(plat::taBaseline | plat::taLeft);
        // The offsets are kept unrounded and apart from the anchor, so the line may be drawn
        // elsewhere than it was measured: dx -20 and dy 5 at (100, 50) give (80, 55).
        Line line{value, movedPixel(at.x, m.dx), movedPixel(at.y, m.dy), {}};
        drawLine(*dc.blend, c, line, nullptr, false, withExtent);
        c.setPen(plat::solidPen(0));
    });
    return true;
}

// Also loads the path into curve, replacing what it held.
double TtextDraw::pathLength(const Txyvalues& original) {
    if (original.size() < 2) return 0;
    curve.setXY(original);
    return curve.totalLength();
}

// Remembers the last result, as the same font and height tend to recur from text to text. On a
// miss the canvas is left with the measuring font, so callers must set their own font afterwards.
int TtextDraw::fontHeightOf(plat::Canvas& canvas, int h) {
    const int ppi = canvas.pixelsPerInch();
    if (font == lastHeight_.font && h == lastHeight_.visual && ppi == lastHeight_.ppi) return lastHeight_.height;
    // The face is measured at height 100 on the canvas; one of the same name is not measured again.
    setFont(canvas, -100, 0);
    // The name the canvas reports may differ from the one asked for, so two font names that end up
    // as one face share the height.
    const std::string name = canvas.fontName();
    const int height = name == lastHeight_.name && h == lastHeight_.visual && ppi == lastHeight_.ppi
                           ? lastHeight_.height
                           : fontman->fontHeight(canvas, h);
    lastHeight_ = {font, name, h, ppi, height};
    return height;
}

void TtextDraw::setFont(plat::Canvas& canvas, int fontHeight, double rotation) const {
    // Tenths of a degree; a turn of more than the whole numbers hold taken within one turn,
    // one too large for tenths at all within one first, and one not a number as none.
    double tenths = rotation * 1800 / std::numbers::pi;
    // A finite rotation too large for tenths is first cut to one turn; an infinite one becomes not
    // a number here and ends as 0 below.
    if (std::isinf(tenths)) tenths = std::fmod(rotation, 2 * std::numbers::pi) * 1800 / std::numbers::pi;
    // Written as a negated "less than" so that not a number, which fails every comparison, is
    // caught too. A quarter turn gives 900 and passes unchanged.
    if (!(std::fabs(tenths) < std::numeric_limits<int>::max())) tenths = std::isnan(tenths) ? 0 : std::fmod(tenths, 3600);
    plat::Font f = fontman->anglefont(-fontHeight, roundEven(tenths), bold, italic, font);
    f.underline = underline;
    canvas.setFont(f);
    canvas.setFontColour(colour);
}

void TtextDraw::settleEffects(int h) {
    // Opacity counts for text objects alone; framed does not put the old value back.
    if (!isTextObject) opacity = 100;
    if (outline || outlinePixelwidth > 0) {
        outline = true;
        // A one-off width in pixels wins over the style's percentage. At a height of 100 a width
        // of 3 percent gives 3 pixels; at 10 it would round to 0 and is held at 1.
        outlinePen = outlinePixelwidth >= 1 ? outlinePixelwidth : std::max(1, roundEven(h * outlinewidth / 100));
    }
}

void TtextDraw::drawStraight(const TdrawContext& dc, plat::Canvas& c, const Tpoints& a, int h, int hjustify,
                             int vjustify, double rotation, const std::string& value, const plat::Rect* pbox,
                             double maxgap, bool justExtent) {
    // Two points turn the text along them; coinciding ones have no direction.
    if (a.size() >= 2 && a[1] != a[0])
        rotation = trig->arcTan(double(a[1].y) - a[0].y, double(a[1].x) - a[0].x);  // far pixels do not overflow
    settleEffects(h);
    if (h <= 3) {
        drawMiniLine(c, a, h, hjustify, rotation, value, justExtent);
        return;
    }
    // Must come before setFont, because working out the height may leave the measuring font on the
    // canvas.
    const int F = fontHeightOf(c, h);
    setFont(c, F, 0);
    c.setOpaqueText(false);
    // Set before the line widths are taken, so that justification goes by the spaced text.
    if (hjustify >= kCentre && hjustify <= kRight && maxgap != 0 && utf8ToCodePoints(value).size() > 1)
        c.setCharacterExtra(letterSpacing(h, maxgap));

    // A block's lines copied for blockShift; one line is the value itself.
    std::vector<std::string> lines;
    const bool isBlock = list && !list->empty();
    if (isBlock)
        for (int i = 0; i < list->count(); ++i) lines.push_back((*list)[i]);
    const int n = isBlock ? static_cast<int>(lines.size()) : 1;
    // Lines are 1.4 heights apart: 3 lines of height 10 make 30 plus 2 gaps of 4, so 38.
    const int block = n * h + roundEven((n - 1) * h * 0.4);
    const int drop = lastBaselineDrop(vjustify, block);
    const int shared = n > 1 ? blockShift(c, lines, hjustify, dc.multiLineCentred) : 0;
    // Upright text, nearly all of it, costs no sine.
    const double S = rotation == 0 ? 0 : std::sin(rotation), C = rotation == 0 ? 1 : std::cos(rotation);

    fextent = {};
    c.setTextAlign(plat::taBaseline | plat::taLeft);
    for (int i = 0; i < n; ++i) {
        const std::string& s = isBlock ? lines[i] : value;
        // Counts back from the last line: with 3 lines of height 10 and a drop of 19 the baselines
        // lie at -9, 5 and 19.
        const double B = drop - (n - 1 - i) * h * 1.4;
        // Measured with the upright font, which is why the turned font is set just for drawing and
        // taken off again below.
        const int width = c.textWidth(s);
        // X is how far the line starts to the left of the anchor. For widths 40 and 20,
        // multiLineJustify 1 shares 20, so both lines start at -20; multiLineJustify 2 shares -20,
        // giving X 20 and 0, so both end at 20.
        int X = 0;
        if (shared != 0)
            X = multiLineJustify == 2 ? width + shared : shared;
        else if (hjustify == kCentre)
            X = width / 2;
        else if (hjustify == kRight)
            X = width;
        // Steps back X along the text's direction (C, S) and down B across it. With X 20 and B 10,
        // upright text moves by (-20, 10) and text turned a quarter by (-10, -20).
        const double dx = -(X * C + B * S), dy = B * C - X * S;
        Line line{s, movedPixel(a[0].x, dx), movedPixel(a[0].y, dy), {}};
        if (rotation != 0) setFont(c, F, rotation);
        drawLine(*dc.blend, c, line, pbox, justExtent, true);
        if (rotation != 0) setFont(c, F, 0);
        // Just a single upright line without a gap is kept, the case redraw can lay out from two
        // offsets. The two zeros are filled in by Draw.
        if (justExtent && n == 1 && rotation == 0 && maxgap == 0)
            measured_ = {true, s, font, bold, italic, underline, 0, 0, c.pixelsPerInch(), c.characterExtra(), F, dx, dy};
    }
    c.setPen(plat::solidPen(0));
}

// Finds the one shift that all lines of a block share, taken from the line with the largest shift
// in either direction. A result of 0 makes drawStraight place each line by its own width.
int TtextDraw::blockShift(plat::Canvas& c, const std::vector<std::string>& lines, int hjustify, bool centred) const {
    int most = 0;
    for (const std::string& s : lines) {
        if (s.empty()) continue;
        const int width = c.textWidth(s);
        int v = 0;
        if (multiLineJustify == 1)
            v = width / 2;
        else if (multiLineJustify == 2)
            v = -width / 2;
        else if (multiLineJustify <= 0 && hjustify == kCentre)
            v = centred ? 0 : width / 2;
        else if (multiLineJustify <= 0 && hjustify == kRight)
            v = width;
        if (std::abs(v) > std::abs(most)) most = v;
    }
    return most;
}

void TtextDraw::drawLine(Tblend& blend, plat::Canvas& c, Line& line, const plat::Rect* pbox, bool justExtent,
                         bool withExtent) {
    const bool special = !justExtent && ((opacity > 0 && opacity < 100) || effect != 0);
    // Text without ink gets an empty box at its reference point.
    if (withExtent || special)
        line.device = c.textInkBox(line.x, line.y, line.s).value_or(plat::Rect{line.x, line.y, line.x, line.y});
    if (withExtent) {
        const plat::Transform frame = c.worldTransform();
        // The ink box is in device pixels, and fextent is wanted without the canvas's offset: a
        // left edge of 130 under an offset of 100 becomes 30.
        const int sx = roundEven(frame.dx), sy = roundEven(frame.dy);
        const plat::Rect box{line.device.left - sx, line.device.top - sy, line.device.right - sx,
                             line.device.bottom - sy};
        fextent = unite(fextent, box);
    }
    if (justExtent) return;
    plat::Rect area = line.device;
    if (special) {
        // Clipped before the halo's margin is added; a line wholly outside pbox is dropped here
        // with its highlight and outline.
        if (pbox) area = intersect(area, *pbox);
        if (isEmpty(area)) return;
        // The widest soft stroke is 0.8 of the font size and so reaches 0.4 beyond the letters;
        // half the size covers it.
        if (effect != 0) area = grown(area, std::abs(c.fontSize()) / 2);
        // Has to happen before anything of this line is drawn, or the text would be mixed back in
        // as background.
        saveBackground(c, area);
        if (effect != 0) drawHalo(blend, c, area, [&] { c.textOut(line.x, line.y, line.s); });
    }
    // Drawn before the letters, so that they stay readable on top of it.
    if (highlit) {
        recordOutline(c, [&] { c.textOut(line.x, line.y, line.s); });
        strokeOutline(c, kYellow, 5);
    }
    c.textOut(line.x, line.y, line.s);
    if (special && opacity < 100 && effect != 0) blendGlyphs(blend, c, area, line);
    if (outline) {
        recordOutline(c, [&] { c.textOut(line.x, line.y, line.s); });
        strokeOutline(c, outlinecolour, outlinePen);
    }
}

// Draws the halo in the canvas's current font. For the soft codes, below 4, the caller must have
// saved the same area with saveBackground just before.
void TtextDraw::drawHalo(Tblend& blend, plat::Canvas& c, const plat::Rect& area,
                         const std::function<void()>& drawText) {
    const int points = std::abs(c.fontSize());
    const int code = effect;
    const TColor pen = code == 1 || code == 4 ? kWhite : code == 2 || code == 5 ? kSilver : 0;
    if (code >= 4) {
        recordOutline(c, drawText);
        strokeOutline(c, pen, hardHaloWidth(points));
        return;
    }
    const SoftHalo halo = softHalo(points);
    // Each narrower stroke goes on top, then the background is mixed over the whole area, so the
    // outer rings are faded the most often. With 3 strokes at 10 percent the outermost keeps about
    // 73 percent of its strength.
    for (int width : halo.widths) {
        recordOutline(c, drawText);
        strokeOutline(c, pen, width);
        restoreBackground(blend, c, area, halo.percent);
    }
    // A last mix weakens the whole halo: code 1 loses 15 percent, code 2 half and the remaining
    // soft codes three quarters.
    restoreBackground(blend, c, area, code == 1 ? 15 : code == 2 ? 50 : 75);
}

// Draws the line again into a one-bit mask, black on white, with the same font, alignment and
// spacing, so that its shapes match those on the canvas, and passes it to the blend with the saved
// background.
void TtextDraw::blendGlyphs(Tblend& blend, plat::Canvas& c, const plat::Rect& area, const Line& line) {
    plat::Bitmap mask(area.width(), area.height());
    mask.setPixelFormat(plat::PixelFormat::pf1bit);
    mask.fill(kWhite);
    {
        // The inner block ends this canvas before the mask is used.
        plat::Canvas mc(mask);
        plat::Transform t = c.worldTransform();
        // Puts the area's corner at the mask's origin: with an area starting at 130 and an offset
        // of 100, a line at x 35 lands at 5.
        t.dx -= area.left;
        t.dy -= area.top;
        mc.setWorldTransform(t);
        mc.setFont(c.font());
        mc.setFontColour(0);
        mc.setTextAlign(c.textAlign());
        mc.setOpaqueText(false);
        mc.setCharacterExtra(c.characterExtra());
        mc.textOut(line.x, line.y, line.s);
    }
    const plat::Transform t = c.worldTransform();
    // The area is already in device pixels, so the transform is taken off for the blend and put
    // back after it.
    c.setWorldTransform({});
    const plat::Canvas saved(temp);
    blend.PercentBlend(c, saved, area, 100 - opacity, 0, 0, &mask, true, false);
    c.setWorldTransform(t);
}

// There is one temp for all text, so each save must be used up by its restores before the next
// save.
void TtextDraw::saveBackground(plat::Canvas& c, const plat::Rect& area) {
    temp.setPixelFormat(plat::PixelFormat::pf24bit);
    temp.setSize(area.width(), area.height());
    c.copyTo(area, temp);
}

// Mixes the saved pixels in at the given percent; what was drawn since shows through unless that
// is 100.
void TtextDraw::restoreBackground(Tblend& blend, plat::Canvas& c, const plat::Rect& area, int percent) {
    const plat::Transform t = c.worldTransform();
    c.setWorldTransform({});
    const plat::Canvas saved(temp);
    blend.PercentBlend(c, area.left, area.top, area.width(), area.height(), saved, 0, 0, area.width(), area.height(),
                       percent);
    c.setWorldTransform(t);
}

void TtextDraw::drawMiniLine(plat::Canvas& c, const Tpoints& a, int h, int hjustify, double rotation,
                             const std::string& value, bool justExtent) {
    int F = fontHeightOf(c, h);
    // Keeps the stroke from shrinking to no length when the height rounds to 0.
    if (F == 0) F = 1;
    // Needed even after fontHeightOf, which leaves the canvas alone when it remembers the height.
    setFont(c, -100, 0);
    // The canvas font is at height 100 here: the text's width scales with F from it.
    double L = std::abs(c.textWidth(value) * F / 100.0);
    const bool stretched = hjustify == kStretched && a.size() >= 2;
    int from = 0, to = 0;
    if (stretched) {
        L = std::hypot(a[1].x - a[0].x, a[1].y - a[0].y);
        to = roundEven(L);
    } else if (hjustify == kCentre) {
        from = -roundEven(L / 2);
        to = roundEven(L / 2);
    } else if (hjustify == kRight) {
        to = -roundEven(L);
    } else {
        to = roundEven(L);
    }
    if (!justExtent) {
        c.setPen(plat::solidPen(colour));
        // Moves the origin to the point and turns it, so the stroke runs along the x axis from
        // there.
        trans.move(c, a[0].x, a[0].y, rotation);
        c.polyline({{from, 0}, {to, 0}});
        trans.clear();
    }
    // Unless the text is stretched, the extent is a fixed square of 10 pixels each way round the
    // point, whatever the stroke's length.
    const int half = stretched ? std::max(10, roundEven(L)) : 10;
    fextent = {a[0].x - half, a[0].y - half, a[0].x + half, a[0].y + half};
}

// --- text along a path ---

// One character placed on the path: its text, screen point and angle.
struct TtextDraw::Placed {
    std::string ch;
    double x = 0, y = 0, angle = 0;
};

void TtextDraw::drawCurved(const TdrawContext& dc, plat::Canvas& c, int h, int TextHeight, int vjustify,
                           const std::string& value, const Tview& view, double maxgap, const Txyvalues& original,
                           bool justExtent) {
    setFont(c, fontHeightOf(c, h), 0);
    Tsinuous& path = curve;
    path.setXY(original);
    const double T = path.totalLength();
    // Turns canvas pixels into the path's units, in which all positions below are worked out.
    const double m = view.fmp;
    const std::vector<std::string> chars = charactersOf(value);
    const int n = static_cast<int>(chars.size());
    const double W = c.textWidth(value);
    // Shares the room left over among the gaps: a path of 100, letters taking 60 and 5 characters
    // give 10 each. Text longer than the path gives a negative gap and the letters close up.
    double G = (T - W * m) / (n - 1);
    // The limit is a percent of the text height: with a height of 20 in path units and a maxgap of
    // 25, a gap of 10 becomes 5, and the text ends short of the path's end.
    if (maxgap > 0 && h > 0 && G / (h * m) * 100 > maxgap) G = maxgap / 100 * h * m;

    std::vector<Placed> placed;
    std::string before;
    for (int i = 0; i < n; ++i) {
        // The width of the whole text so far is measured, not a sum of single letters, so rounding
        // does not add up along the path.
        const double Wi = i == 0 ? 0 : c.textWidth(before) * m + i * G;
        const double ci = c.textWidth(chars[i]) * m;
        before += chars[i];
        // A space is not drawn, but being already in before, it still takes its width and gap.
        if (chars[i] == " ") continue;
        // The letter's middle as a fraction of the path: start 30, width 10 and length 100 give
        // 0.35. Rounding could pass the end, so it stops at 1.
        const double u = std::min(1.0, (Wi + ci / 2) / T);
        double wx = 0, wy = 0;
        path.getXY(wx, wy, u);
        Placed p{chars[i], 0, 0, path.getDirection(u) + view.rotation * std::numbers::pi / 180};
        view.screenXYd(wx, wy, p.x, p.y);
        placed.push_back(p);
    }

    const int half = TextHeight / 2;
    // Shifts the letters across the path. Unlike straight text, just the exact values 100 and 500
    // count here; others centre the letters on the path.
    const int k = vjustify == 100 ? -half : vjustify == 500 ? half : 0;
    const auto boxOf = [half](const Placed& p) {
        // The box takes no account of the letter's angle: it is a square of the text height round
        // its point.
        const int x = roundEven(p.x), y = roundEven(p.y);
        return plat::Rect{x - half, y - half, x + half, y + half};
    };
    fextent = {};
    for (const Placed& p : placed) fextent = unite(fextent, boxOf(p));
    if (justExtent) return;

    c.setTextAlign(plat::taBaseline | plat::taCenter);
    c.setOpaqueText(false);
    const auto drawChar = [&](const Placed& p, const std::function<void(const std::function<void()>&)>& work) {
        trans.move(c, p.x, p.y, p.angle);
        work([&] { fontman->VCentredText(c, 0, k, p.ch); });
        trans.clear();
    };
    // All halos are drawn before the first letter, so that no halo covers a neighbouring letter.
    if (effect > 0)
        for (const Placed& p : placed) {
            const plat::Rect area = boxOf(p);
            // Hard halos, from 4 up, do not mix the background in and need no copy.
            if (effect <= 3) saveBackground(c, area);
            drawChar(p, [&](const std::function<void()>& text) { drawHalo(*dc.blend, c, area, text); });
        }
    for (const Placed& p : placed)
        drawChar(p, [&](const std::function<void()>& text) {
            text();
            // The stroke is outlinePixelwidth wide, which framed sets to 1 for selected text.
            if (outlinePixelwidth > 0) {
                recordOutline(c, text);
                strokeOutline(c, outlinecolour, outlinePixelwidth);
            }
        });
}
