// Colours, pens and the small drawing routines of Tos.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_unicode.h"
#include "platform/desktop.h"
#include "platform/metafile.h"

namespace {

// The mask keeps one byte after the shift, so higher channels do not leak in: 0x123456 at shift 8
// gives 0x34.
int channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

// The pixel of the bitmap at a neighbour column or row, replaced at the edges.
int edgeIndex(int i, int size, bool continuous) {
    // A continuous bitmap wraps round, so column -1 is the last one and column size is the first.
    // Otherwise the edge pixel is repeated.
    if (i < 0) return continuous ? size - 1 : 0;
    if (i >= size) return continuous ? 0 : size - 1;
    return i;
}

// The cell to the left (or above) of a real position, and the fraction past it.
void cellOf(double v, int& cell, double& fraction) {
    // Rounding may land above the value, which leaves a negative fraction. The cell then steps
    // back: 2.7 rounds to 3 with -0.3 left, which becomes cell 2 and fraction 0.7.
    cell = roundEven(v);
    fraction = v - cell;
    if (fraction < 0) {
        --cell;
        fraction += 1;
    }
}

}  // namespace

// Blends the four pixels around a real position, each weighted by its nearness. Without a bitmap,
// or with a position outside it, the answer is 0xFFFFFF. As x and y are not negative here, only
// the neighbours at xi + 1 and yi + 1 can pass an edge and need edgeIndex.
int Tos::SmoothenColour(const plat::Bitmap* bm, double x, double y, bool continuous) {
    if (!bm || x < 0 || y < 0 || x >= bm->width() || y >= bm->height()) return 0xFFFFFF;
    int xi = 0, yi = 0;
    double dx = 0, dy = 0;
    cellOf(x, xi, dx);
    cellOf(y, yi, dy);
    const int xs[2] = {edgeIndex(xi, bm->width(), continuous), edgeIndex(xi + 1, bm->width(), continuous)};
    const int ys[2] = {edgeIndex(yi, bm->height(), continuous), edgeIndex(yi + 1, bm->height(), continuous)};
    // Rows are indexed by r and columns by c, as in ys and xs. The four weights add up to 1: dx =
    // 0.25 and dy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const double weights[2][2] = {{(1 - dx) * (1 - dy), dx * (1 - dy)}, {(1 - dx) * dy, dx * dy}};
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double sum = 0, total = 0;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // Each share is rounded before it is added, so the sum can pass the true value.
                // Four pixels of channel 255 with weights of 0.25 give 63.75 each, rounded to 64,
                // and a sum of 256.
                sum += roundEven(channel(bm->pixel(xs[c], ys[r]), shift) * weights[r][c]);
                total += weights[r][c];
            }
        // The limit of 255 catches that excess; 256 shifted into place would set a bit of the next
        // channel.
        result |= std::min(255, roundEven(sum / total)) << shift;
    }
    return result;
}

plat::Pen Tos::dottedpen(int colour) { return plat::alternatePen(colour); }

// The dash length is the pen width itself, so a dot is as long as the line is thick, and gap sets
// the space between dots.
plat::Pen Tos::dottedpen(int colour, int width, int gap) { return plat::dashedPen(colour, width, {width, gap}); }

plat::Pen Tos::dottedpensparse(int colour, int gap) { return dottedpen(colour, 1, gap); }

plat::Pen Tos::solidpen(int colour) { return plat::solidPen(colour); }

void Tos::tick(plat::Canvas& canvas, int x, int y) {
    const int g1 = gp(1), g2 = gp(2), g7 = gp(7), g9 = gp(9);
    // The same check mark is drawn three times, one row apart, which thickens the stroke
    // vertically without touching the caller's pen.
    for (int dy : {0, -1, 1}) canvas.polyline({{x, y + g7 + dy}, {x + g2, y + g9 + dy}, {x + g7, y + g1 + dy}});
}

void Tos::anchor(plat::Canvas& canvas, int x, int y) {
    // The offsets are plain pixels and do not pass through gp as those of tick do. The point (x,
    // y) lies on the shaft, 8 below its top and 10 above its foot.
    canvas.polyline({{x, y - 8}, {x, y + 10}});
    canvas.polyline({{x - 7, y + 5}, {x - 5, y + 7}, {x, y + 8}, {x + 5, y + 7}, {x + 8, y + 5}});
    canvas.polyline({{x - 6, y - 4}, {x + 6, y - 4}});
    canvas.polyline({{x - 1, y - 8}, {x + 2, y - 8}});
}

int Tos::TextWidthBracket(const plat::Canvas& canvas, const std::string& value, const std::string& bracketvalue) {
    int width = canvas.textWidth(value);
    // The two spaces and the brackets must stay the same as those TextOutBracket draws, or the
    // measured width no longer fits the drawn text.
    if (!bracketvalue.empty()) width += canvas.textWidth("  [" + bracketvalue + "]");
    return width;
}

void Tos::TextOutBracket(plat::Canvas& canvas, int x, int y, const std::string& value,
                         const std::string& bracketvalue) {
    if (bracketvalue.empty()) {
        canvas.textOut(x, y, value);
        return;
    }
    const int oldAlign = canvas.textAlign();
    // The pieces are placed side by side by their measured widths, which needs x to be a left
    // edge. The vertical part of the alignment is kept.
    canvas.setTextAlign((oldAlign & plat::taVertical) | plat::taLeft);
    // w1 is where the bracketed value starts and w2 where the closing bracket starts, both counted
    // from x. With w1 = 60, a value 30 wide and a bracket of 4, w2 is 90 and the whole is 94, so
    // centred text moves left by 47.
    const int w1 = canvas.textWidth(value + "  [");
    const int w2 = w1 + canvas.textWidth(bracketvalue);
    const int wb = canvas.textWidth("]");
    if ((oldAlign & plat::taHorizontal) == plat::taCenter) x -= roundEven((wb + w2) / 2.0);
    canvas.textOut(x, y, value + "  [");
    const int fontColour = canvas.fontColour();
    canvas.setFontColour(0xFF0000);
    canvas.textOut(x + w1, y, bracketvalue);
    // The font colour is put back before the closing bracket is drawn, so only the bracketed value
    // stands out.
    canvas.setFontColour(fontColour);
    canvas.textOut(x + w2, y, "]");
    canvas.setTextAlign(oldAlign);
}

bool Tos::PtInRect(const plat::Rect& rect, int x, int y) {
    // Left and top belong to the rectangle, right and bottom do not. Rectangles that share an edge
    // therefore never both contain a point, and an empty one contains none.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Draws the ellipse at double size in a work bitmap and shrinks it back, which smooths its edge.
// The corners may come in any order.
void Tos::Ellipse(plat::Canvas& canvas, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = canvas.penWidth(), i = w / 2;
    // The area leaves room for half the pen on each side. For x1 = 10, x2 = 20 and w = 3, i is 1
    // and width is 14, so it runs from 9 to 23. In the work bitmap, 28 wide, the ellipse spans 3
    // to 25, and its pen of 6 reaches exactly 0 and 28.
    const int width = x2 - x1 + w + 1, height = y2 - y1 + w + 1;
    // The work bitmap is the calling thread's: drawers on other threads smooth their own.
    thread_local plat::Bitmap work;
    work.setSize(2 * width, 2 * height);
    const plat::Rect area{x1 - i, y1 - i, x1 - i + width, y1 - i + height};
    // The final stretchDraw overwrites the whole area, including the corners outside the ellipse,
    // so what is already on the canvas has to be in the work bitmap first.
    canvas.copyTo(area, work);
    {
        // This canvas lives in its own block, so it is gone before the bitmap it draws on is read
        // below.
        plat::Canvas scratch(work);
        scratch.setBrushStyle(canvas.brushStyle());
        scratch.setBrushColour(canvas.brushColour());
        scratch.setHatchBackground(canvas.hatchBackground());
        plat::Pen pen = canvas.pen();
        // Doubled like the bitmap, the pen comes back to w when the picture is halved.
        pen.width = 2 * w;
        pen.cosmetic = false;
        scratch.setPen(pen);
        scratch.ellipse({w, w, 2 * width - w, 2 * height - w});
    }
    canvas.stretchDraw(area, work, {0, 0, work.width(), work.height()}, plat::stretchHalftone);
}

void Tos::polygon(plat::Canvas& canvas, const std::vector<plat::Point>& a, const std::vector<int>& polys) {
    // With at most one entry in polys all the points form a single polygon, and the entry itself
    // is not read.
    if (polys.size() > 1) canvas.polyPolygon(a, polys);
    else canvas.polygon(a);
}

void Tos::polygon(plat::Canvas& canvas, const std::vector<plat::Point>& a, const std::vector<int>& polys,
                  double opacity) {
    if (a.empty()) return;
    // From 100 upwards nothing is tinted and only the outline below is drawn. Negative values
    // count as 0.
    if (opacity < 100) {
        // Right and bottom are exclusive, hence the added 1: points at x = 3 and x = 8 give a box
        // from 3 to 9, so the last column is included.
        plat::Rect box{a[0].x, a[0].y, a[0].x + 1, a[0].y + 1};
        for (const plat::Point& p : a) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x + 1);
            box.bottom = std::max(box.bottom, p.y + 1);
        }
        const plat::Rect screen = plat::workArea();
        // Points may lie far outside the screen, and clipping keeps the tinted box small. A
        // polygon wholly outside ends with no width or height and skips the tint.
        box.left = std::max(box.left, 0);
        box.top = std::max(box.top, 0);
        box.right = std::min(box.right, screen.right);
        box.bottom = std::min(box.bottom, screen.bottom);
        if (box.width() > 0 && box.height() > 0)
            os->blend->Tint(canvas, box, a, polys, canvas.brushColour(), roundEven(std::max(opacity, 0.0)));
    }
    if (polys.size() > 1) canvas.polyPolyline(a, polys);
    else canvas.polyline(a);
}

// Measures the font at a height of 1000 and scales from there, so that h is the height wanted for
// ascent less internal leading, adjusted by a factor per font. If a font measures 800, h = 16 in
// Arial gives 16 * 1000 / 800 * 1.1 = 22 and a font height of -22.
void Tos::setTextHeight(plat::Canvas& canvas, double h) {
    const std::string name = canvas.fontName();
    double factor = 1.0;
    if (name == "Arial") factor = 1.1;
    else if (name == "Times New Roman") factor = 1.18;
    else if (name == "Webdings" || name == "Wingdings" || name == "Webdings Regular" || name == "Wingdings Regular")
        factor = 1.06;
    canvas.setFontHeight(-1000);
    const plat::TextMetrics metrics = canvas.textMetrics();
    // At least 1, because the next line divides by it.
    const int capitals = std::max(1, metrics.ascent - metrics.internalLeading);
    canvas.setFontHeight(-roundEven(h * 1000 / capitals * factor));
}

void Tos::textOut(plat::Canvas& canvas, int x, int y, const std::string& s) { canvas.textOut(x, y, s); }

void Tos::textOutMultiline(plat::Canvas& canvas, int x, int y, const std::string& s) {
    // The font height can be negative, as setTextHeight sets it; the step must be positive for
    // lines to run downwards.
    const int step = std::abs(canvas.fontHeight());
    std::string piece;
    for (char c : s) {
        // An empty piece still moves y on, so "a||b" puts b two steps below a. Going byte by byte
        // splits no character, since the bytes of longer UTF-8 characters never equal these two.
        if (c == '\r' || c == '|') {
            textOut(canvas, x, y, piece);
            piece.clear();
            y += step;
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) textOut(canvas, x, y, piece);
}

void Tos::CharOut(plat::Canvas& canvas, const std::string& fontname, int x, int y, char32_t code) {
    const std::string oldName = canvas.fontName();
    const bool oldOpaque = canvas.opaqueText();
    canvas.setFontName(fontname);
    canvas.setOpaqueText(false);
    canvas.textOut(x, y, codePointsToUtf8(std::u32string(1, code)));
    canvas.setOpaqueText(oldOpaque);
    canvas.setFontName(oldName);
}

void Tos::NullFill(plat::Canvas& canvas, const plat::Rect& box, int colour, int backColour) {
    const int oldColour = canvas.brushColour();
    // Marks the box with a cross hatch of colour on backColour. The brush comes out Solid, in its
    // former colour.
    canvas.setBrushStyle(plat::BrushStyle::Cross);
    canvas.setBrushColour(colour);
    canvas.setHatchBackground(backColour);
    canvas.fillRect(box);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(oldColour);
}

void Tos::ping(plat::Canvas& dc, int xi, int yi) {
    const bool oldInvert = dc.invertMode();
    const plat::BrushStyle oldBrush = dc.brushStyle();
    // In invert mode a second drawing of the same ellipse undoes the first, so each ring vanishes
    // without a repaint.
    dc.setInvertMode(true);
    dc.setBrushStyle(plat::BrushStyle::Clear);
    // The radius shrinks from 50 to 8 pixels in 22 rings with two delays each, and the caller
    // waits through all 44.
    for (int r = 25; r >= 4; --r) {
        const plat::Rect circle{xi - 2 * r, yi - 2 * r, xi + 2 * r, yi + 2 * r};
        dc.ellipse(circle);
        delay(10);
        dc.ellipse(circle);
        delay(10);
    }
    dc.setBrushStyle(oldBrush);
    dc.setInvertMode(oldInvert);
}

namespace {

// The rectangle of an image of iw by ih fitted into the box, keeping its shape, centred.
plat::Rect fitted(const plat::Rect& box, int iw, int ih) {
    const int bw = box.width(), bh = box.height();
    // A box or image without extent gives an empty rectangle at the box's corner. Callers then
    // draw no image, and fillMargins covers the whole box with its bottom strip.
    if (bw <= 0 || bh <= 0 || iw <= 0 || ih <= 0) return {box.left, box.top, box.left, box.top};
    int w = bw, h = bh, ix = 0, iy = 0;
    // When the box is relatively wider than the image, the height sets the scale, otherwise the
    // width. An image of 200 by 100 in a box of 100 by 100 compares 1 with 2, so w stays 100, h
    // becomes 50 and iy 25.
    if (static_cast<double>(bw) / bh >= static_cast<double>(iw) / ih) {
        w = roundEven(static_cast<double>(iw) * bh / ih);
        ix = (bw - w) / 2;
    } else {
        h = roundEven(static_cast<double>(ih) * bw / iw);
        iy = (bh - h) / 2;
    }
    return {box.left + ix, box.top + iy, box.left + ix + w, box.top + iy + h};
}

// Fills the parts of the box that the drawn rectangle leaves.
void fillMargins(plat::Canvas& canvas, const plat::Rect& box, const plat::Rect& used) {
    // The top and bottom strips take the full width and the side strips only the rows between
    // them, so no part is filled twice.
    canvas.fillRect({box.left, box.top, box.right, used.top});
    canvas.fillRect({box.left, used.bottom, box.right, box.bottom});
    canvas.fillRect({box.left, used.top, used.left, used.bottom});
    canvas.fillRect({used.right, used.top, box.right, used.bottom});
}

}  // namespace

// The overloads with used end here. The size given is the part of the bitmap to show, from its top
// left corner, and used reports where it went.
void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used,
                      int bmwidth, int bmheight, int stretchMode) {
    used = fitted(box, bmwidth, bmheight);
    fillMargins(canvas, box, used);
    if (used.width() > 0 && used.height() > 0) canvas.stretchDraw(used, bm, {0, 0, bmwidth, bmheight}, stretchMode);
}

void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used,
                      int bmwidth, int bmheight) {
    BitmapToBox(canvas, bm, box, used, bmwidth, bmheight, plat::stretchHalftone);
}

void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, plat::Rect& used) {
    BitmapToBox(canvas, bm, box, used, bm.width(), bm.height());
}

void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, int bmwidth,
                      int bmheight) {
    plat::Rect used;
    BitmapToBox(canvas, bm, box, used, bmwidth, bmheight);
}

void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box) {
    plat::Rect used;
    BitmapToBox(canvas, bm, box, used);
}

void Tos::BitmapToBox(plat::Canvas& canvas, const plat::Bitmap& bm, const plat::Rect& box, int transparentColour) {
    const plat::Rect used = fitted(box, bm.width(), bm.height());
    if (used.width() <= 0 || used.height() <= 0) return;
    // The bitmap is kept for the next call. It is needed because drawTransparent is given only a
    // position, so the scaling has to be done beforehand.
    if (!bbm) bbm = new plat::Bitmap();
    bbm->setSize(used.width(), used.height());
    {
        plat::Canvas scratch(*bbm);
        scratch.stretchDraw({0, 0, used.width(), used.height()}, bm, {0, 0, bm.width(), bm.height()},
                            plat::stretchHalftone);
    }
    canvas.drawTransparent(used.left, used.top, *bbm, transparentColour);
}

// The result is a shared bitmap that the next call overwrites, so use it before asking for
// another.
plat::Bitmap& Tos::graphicInStrip(const plat::Graphic& g, int background) {
    if (!stripBM) stripBM = new plat::Bitmap();
    stripBM->setSize(g.width(), g.height());
    // The graphic may leave pixels undrawn, and these must show the background and not the remains
    // of an earlier graphic.
    stripBM->fill(background);
    plat::Canvas strip(*stripBM);
    g.draw(strip, 0, 0);
    return *stripBM;
}

void Tos::MetafileToBox(plat::Canvas& canvas, const plat::Metafile& emf, const plat::Rect& box, bool transparent) {
    // Only the ratio of the two sizes matters, so their unit need not match the pixels of the box:
    // 20000 by 10000 fills 300 by 150 of a square of 300.
    const plat::Rect used = fitted(box, emf.widthHundredthsMm(), emf.heightHundredthsMm());
    if (!transparent) fillMargins(canvas, box, used);
    if (used.width() > 0 && used.height() > 0) emf.play(canvas, used);
}

void Tos::GraphicToBox(plat::Canvas& canvas, const plat::Graphic& g, const plat::Rect& box, int transparentColour) {
    // The same colour serves as background and as transparent colour, so what the graphic leaves
    // undrawn lets the canvas show through.
    BitmapToBox(canvas, graphicInStrip(g, transparentColour), box, transparentColour);
}

void Tos::GraphicToBox(plat::Canvas& canvas, const plat::Graphic& g, const plat::Rect& box) {
    BitmapToBox(canvas, graphicInStrip(g, 0xFFFFFF), box);
}

std::string Tos::shortenedFilename(const plat::Canvas& canvas, int maxwidth, const std::string& filename) const {
    if (filename.empty() || canvas.textWidth(filename) <= maxwidth) return filename;
    // Leading folders give way to "..." one by one; the file name itself always stays.
    std::size_t cut = filename.find_first_of("/\\", 1);
    while (cut != std::string::npos) {
        const std::string shorter = "..." + filename.substr(cut);
        if (canvas.textWidth(shorter) <= maxwidth) return shorter;
        const std::size_t next = filename.find_first_of("/\\", cut + 1);
        // The last separator has been reached, so this text is returned even if it is still too
        // wide.
        if (next == std::string::npos) return shorter;
        cut = next;
    }
    return filename;
}
