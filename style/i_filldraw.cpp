/*
 * Fills areas with a base colour, an edge, hatch lines, rows of symbols or dots, and a second fill
 * on top. load turns a style's fill part into pixel values; Draw then works out the pitch, fits
 * the box to the ground when there is a view, lays the base colour and puts the pattern over it.
 * Hatches collect their line ends in hatchEnds before drawHatchLines draws them, and symbols are
 * stamped from cell bitmaps kept between draws. Patterns overrun the box and are not cut to the
 * shape here, so the clip has to be on the canvas beforehand.
 */
#include "style/i_filldraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "platform/region.h"
#include "style/i_draw_context.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kRed = 255;
constexpr int kCell = 210 + 12;  // the square a symbol is rendered into
// Leaves 6 white pixels on each side of the symbol within its cell.
constexpr int kCellSymbol = 210;

// Types 2 to 4 are diagonal hatches, 5 to 8 vertical or horizontal ones, 9 is symbols and 10 dots.
// Type 1 is the plain colour, and type 0 has no base colour.
bool isHatch(int type) { return type >= 2 && type <= 8; }
bool isDiagonal(int type) { return type >= 2 && type <= 4; }
bool hasPattern(int type) { return type >= 2 && type <= 10; }

double diagonal(const plat::Rect& r) { return std::hypot(r.right - r.left, r.bottom - r.top); }

std::vector<plat::Point> platPoints(const Tpoints& a) {
    std::vector<plat::Point> out;
    out.reserve(a.size());
    for (const TPoint& p : a) out.push_back({p.x, p.y});
    return out;
}

}  // namespace

TfillDraw::TfillDraw(const TdrawContext& dc) : hatch1(dc), hatch2(dc), symbol1(dc), symbol2(dc) {
    // graybm is the mask for DrawPerimeter; the grey palette makes each pixel a level between
    // black and white.
    graybm.setPixelFormat(plat::PixelFormat::pf8bit);
    const Tpalette greys = os->blend->graypalette();
    graybm.setColourTable({greys.begin(), greys.end()});
    for (plat::Bitmap* bm : {&bm1a, &bm2a, &bm1, &bm2}) bm->setPixelFormat(plat::PixelFormat::pf24bit);
    clear(dc);
}

TfillDraw::~TfillDraw() = default;

void TfillDraw::clear(const TdrawContext& dc) {
    opacity = dc.styles->defOpacity;
    colour = dc.styles->defaultColour;
    square = false;
    // These tests read the type of the fill being dropped, so filltype may be set to 1 only after
    // them.
    if (filltype >= 2 && filltype != 10) {
        hatch1.clear(dc);
        hatch2.clear(dc);
    }
    if (filltype == 9) {
        symbol1.clear(dc);
        symbol2.clear(dc);
        cellsGhost.reset();
    }
    filltype = 1;
    secondSD = nullptr;
    secondFd.reset();
}

// Sizes are converted with the scale of dc, so a fill has to be loaded again when the scale
// changes. A missing style or fill part falls back to the manager's default.
void TfillDraw::load(const TdrawContext& dc, Tstyledef* sd) {
    TstyleMan& sm = *dc.styles;
    const TFillData& fd = sd && sd->Fill ? *sd->Fill : sm.defFill();
    filltype = fd.filltype;
    opacity = fd.opacity;
    colour = Tos::FadeColour(kWhite, fd.colour, fd.tint);
    edgecolour = Tos::FadeColour(kWhite, fd.edgecolour, fd.edgetint);
    edgewidth = dc.scale.pixels(fd.edgewidth);
    edgeopacity = fd.edgeopacity;
    edgegraded = fd.edgegraded;
    edgeOut = fd.edgeout;
    square = fd.squareSpacing;
    symbol1.clear(dc);
    symbol2.clear(dc);
    // Forgets the rendered cells, so that the next draw renders the new symbols.
    cellsGhost.reset();
    hassecondhatch = fd.hassecondhatch;
    if (isHatch(filltype)) {
        const auto loadHatch = [&](TSimplelineDraw& hatch, const TLineData* part) {
            hatch.load(dc, part ? part : &sm.defLine());
            // An automatic hatch colour is the fill colour mixed with black, so colour must be set
            // before the hatches are loaded.
            if (hatch.autocolour > 0) hatch.colour = Tos::FadeColour(colour, kBlack, hatch.autocolour);
        };
        loadHatch(hatch1, fd.hatch.get());
        if (hassecondhatch) loadHatch(hatch2, fd.hatch2.get());
    } else if (filltype == 9) {
        randomness = fd.randomness;
        hassecondsymbol = fd.hassecondsymbol;
        symbolsspillout = fd.symbolsspillout;
        symbol1.load(dc, fd.symbol ? fd.symbol.get() : &sm.defSymbol());
        if (fd.symbol2) symbol2.load(dc, fd.symbol2.get());
    } else if (filltype == 10) {
        dotsize = dc.scale.pixelsD(fd.dotsize);
        dotsizerandomness = fd.dotsizerandomness;
        randomness = fd.dotspacerandomness;
        // Positive spacings are already at least 1 pixel, so the floor of 0.3 catches a spacing of
        // zero and keeps the rows advancing.
        dotspacing = std::max(dc.scale.pixelsD(fd.dotspacing), 0.3);
        dotcolour = fd.dotcolour;
        dottint = fd.dottint;
    }
    // Borrowed from the style, which must outlive its use here; the fill object made from it is
    // owned. load calls itself, so a second fill can carry a further one.
    secondSD = fd.secondSD.get();
    secondFd.reset();
    if (secondSD) {
        secondFd = std::make_unique<TfillDraw>(dc);
        secondFd->load(dc, secondSD);
    }
}

// For hatches, p1 and p2 are the spacings of the two kinds of line and p is the period of the
// pair: 6 and 4 give 10. With one hatch all three are equal.
TfillDraw::Pitch TfillDraw::pitch() const {
    Pitch pt;
    pt.p1 = filltype == 9 ? symbol1.spacing : filltype == 10 ? dotspacing : hatch1.spacing;
    pt.p2 = pt.p1;
    pt.p = pt.p1;
    if (hassecondhatch && isHatch(filltype)) {
        pt.p2 = hatch2.spacing;
        pt.p = pt.p1 + pt.p2;
    }
    // The floors of 1.5 and 4 pixels limit how many dots or symbols a row can hold.
    if (filltype == 10) pt.p = std::max(pt.p, 1.5);
    if (filltype == 9) pt.p = std::max(pt.p, 4.0);
    // For symbols and dots p2 is the distance between rows. With p = 10 staggered rows are 8.66
    // apart, which puts neighbouring marks at equal distances in triangles.
    if (filltype == 9 || filltype == 10) pt.p2 = square ? pt.p1 : pt.p * std::sqrt(3.0) / 2;
    return pt;
}

// The box's centre moves to the nearest point of a grid fixed to the ground, and the box
// grows to whole grid cells around it.
void TfillDraw::anchor(const Tview& view, plat::Rect& box, const Pitch& pt) {
    const double m = view.fmp;
    const double q = filltype == 9 || filltype == 10 ? pt.p2 : pt.p;
    // Without a positive scale and pitch the divisions below have no meaning, and the box stays as
    // it is.
    if (m <= 0 || pt.p <= 0 || q <= 0) return;
    double wx = 0, wy = 0;
    view.worldXY(wx, wy, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    // The grid step is two pitches, the length after which staggered rows and alternating symbols
    // repeat. With p = 10 and 0.5 metres per pixel the step is 10 metres, and 1234 moves to 1230.
    wx = std::nearbyint(wx / (2 * pt.p * m)) * 2 * pt.p * m;
    wy = std::nearbyint(wy / (2 * q * m)) * 2 * q * m;
    double cx = 0, cy = 0;
    view.screenXYd(wx, wy, cx, cy);
    // The two extra steps make up for the division cut short and for the moved centre. A width of
    // 100 with p = 10 gives 50 / 20, cut to 2, plus 2, so 80 pixels on each side.
    const double hw = (std::trunc((box.right - box.left) / 2.0 / (2 * pt.p)) + 2) * 2 * pt.p;
    const double hh = (std::trunc((box.bottom - box.top) / 2.0 / (2 * q)) + 2) * 2 * q;
    box = {roundEven(cx - hw), roundEven(cy - hh), roundEven(cx + hw), roundEven(cy + hh)};
}

void TfillDraw::Draw(const TdrawContext& dc, plat::Canvas& canvas, plat::Rect box, const Tpoints* inside,
                     const TiList* rings) {
    Pitch pt;
    if (hasPattern(filltype)) {
        pt = pitch();
        if (isDiagonal(filltype)) {
            // The lines are started along a diagonal of this square, so it must be larger than the
            // box. A 30 by 40 box has a diagonal of 50 and gets a half side of about 35.
            const double r = diagonal(box) / 2 * std::sqrt(2.0);
            // Diagonal hatches step in x and y at once, which moves them √2 times the step. A
            // spacing of 10 therefore becomes steps of 7.07.
            pt.p1 /= std::sqrt(2.0);
            pt.p2 /= std::sqrt(2.0);
            pt.p /= std::sqrt(2.0);
            const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
            box = {roundEven(cx - r), roundEven(cy - r), roundEven(cx + r), roundEven(cy + r)};
        }
        if (dc.view) anchor(*dc.view, box, pt);
    }
    baseColour(dc, canvas, box, inside, rings);
    // A pitch that does not advance would never end a pattern.
    if (hasPattern(filltype) && pt.p1 > 0 && pt.p2 > 0) switch (filltype) {
            case 2: diagonalHatch(dc, canvas, box, pt, true); break;
            case 3: diagonalHatch(dc, canvas, box, pt, false); break;
            case 4:
                diagonalHatch(dc, canvas, box, pt, true);
                diagonalHatch(dc, canvas, box, pt, false);
                break;
            case 5: verticalHatch(dc, canvas, box, pt); break;
            case 6: horizontalHatch(dc, canvas, box, pt, false); break;
            case 7:
                verticalHatch(dc, canvas, box, pt);
                horizontalHatch(dc, canvas, box, pt, false);
                break;
            case 8: horizontalHatch(dc, canvas, box, pt, true); break;
            default: rows(dc, canvas, box, pt); break;
        }
    if (!secondFd) return;
    // The second fill lies over the first one's box, not anchored again.
    TdrawContext unanchored = dc;
    unanchored.view = nullptr;
    // rows takes the box by reference and widens it, so after symbols or dots the second fill
    // covers the widened box. It gets no outline, so its base colour has no edge.
    secondFd->Draw(unanchored, canvas, box);
}

void TfillDraw::baseColour(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Tpoints* inside,
                           const TiList* rings) {
    // With an outline the tint goes ahead even for type 0, which then shows just its edge. Without
    // one, type 0 or colour -1 leaves nothing to paint.
    if (!((filltype != 0 && colour != -1) || inside) || opacity <= 0) return;
    Tblend& blend = *dc.blend;
    if (inside) {
        const std::vector<plat::Point> points = platPoints(*inside);
        const std::vector<int> counts = rings ? std::vector<int>(rings->begin(), rings->end()) : std::vector<int>{};
        // With a base colour the edge colour is mixed into it by edgeopacity, and one opacity
        // covers both. An edge alone passes -1 as the fill colour and uses edgeopacity directly.
        if (filltype != 0)
            blend.Tint(canvas, box, points, counts, colour, Tos::FadeColour(colour, edgecolour, edgeopacity),
                       edgewidth, edgegraded, opacity);
        else
            blend.Tint(canvas, box, points, counts, -1, edgecolour, edgewidth, false, edgeopacity);
    } else if (!tintedInPlace(blend, canvas, box)) {
        blend.Tint(canvas, box, colour, opacity);
    }
}

// The direct way for a flat tint. False sends baseColour to the compositor, as for a custom
// bitmap, a negative colour or a box turned inside out.
bool TfillDraw::tintedInPlace(const Tblend& blend, plat::Canvas& canvas, const plat::Rect& box) const {
    if (colour < 0 || blend.customBM || box.right < box.left || box.bottom < box.top) return false;
    return canvas.tintRects({&box, 1}, colour, tintAlpha());
}

int TfillDraw::tintAlpha() const { return percentLevel(opacity); }

// True when one flat colour is the whole fill, with no edge, pattern, second fill or custom bitmap
// to add.
bool TfillDraw::tintsAlone(const TdrawContext& dc) const {
    return filltype == 1 && edgewidth <= 0 && !secondFd && colour >= 0 && !dc.blend->customBM;
}

// Tints a polygon as one box per run of pixels. The limit is checked in 64 bits, so adding 1 to
// the largest int cannot overflow.
bool TfillDraw::tintRings(plat::Canvas& canvas, const plat::Rect& box, const Tpoints& a, const TiList& polys) {
    // The region's box: its ends raised to 0, its bitmap within the image limit.
    if (!plat::fitsImageLimit(std::int64_t(box.right) + 1, std::int64_t(box.bottom) + 1)) return false;
    const plat::Rect within{std::max(box.left, 0), std::max(box.top, 0), box.right, box.bottom};
    spanBoxes_.clear();
    // A closed ring repeats its first point, so fewer than 4 points enclose nothing. A run's last
    // pixel is included but a box's right edge is not: pixels 3 to 7 of row 5 become {3, 5, 8, 6}.
    if (opacity > 0 && a.size() >= 4)
        spans_.spans(within, a, polys, [this](int y, int first, int last) { spanBoxes_.push_back({first, y, last + 1, y + 1}); });
    // An empty result counts as done, since there is nothing to tint.
    return spanBoxes_.empty() || canvas.tintRects(spanBoxes_, colour, tintAlpha());
}

// Ends are stored in pairs, line k at 2k and 2k + 1; drawHatchLines depends on that order.
void TfillDraw::hatchLine(double x1, double y1, double x2, double y2) {
    hatchEnds.push_back({roundEven(x1), roundEven(y1)});
    hatchEnds.push_back({roundEven(x2), roundEven(y2)});
}

void TfillDraw::drawHatchLines(const TdrawContext& dc, plat::Canvas& canvas) {
    // One pass draws them all at once; two passes' lines may lie over each other in turn.
    if (!hassecondhatch && hatch1.DrawLines(dc, canvas, hatchEnds)) return;
    // Lines go one by one when there are two hatches or when the joint pass declined. Odd lines
    // take the second hatch, if there is one.
    for (std::size_t k = 0; 2 * k + 1 < hatchEnds.size(); ++k) {
        TSimplelineDraw& pass = k % 2 == 1 && hassecondhatch ? hatch2 : hatch1;
        const plat::Point& a = hatchEnds[2 * k];
        const plat::Point& b = hatchEnds[2 * k + 1];
        hatchPoints.assign({{a.x, a.y}, {b.x, b.y}});
        pass.Draw(dc, canvas, hatchPoints);
    }
}

void TfillDraw::verticalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Pitch& pt) {
    // Starting on a multiple of the period keeps lines in place when the box changes a little:
    // left edges of 25 and 28 both start at 20 for a period of 10.
    const double x0 = std::trunc(box.left / pt.p) * pt.p, y0 = std::trunc(box.top / pt.p) * pt.p;
    hatchEnds.clear();
    double x = x0;
    for (int k = 0; x <= box.right; x += pt.step(k), ++k) hatchLine(x, y0, x, box.bottom);
    drawHatchLines(dc, canvas);
}

void TfillDraw::horizontalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& box, const Pitch& pt,
                                bool offsetRows) {
    const double x0 = std::trunc(box.left / pt.p) * pt.p, y0 = std::trunc(box.top / pt.p) * pt.p;
    // The shift for odd rows is half of the line's own pattern, which staggers its dashes like
    // bricks. A line without a repeat uses half the pitch.
    const double o = hatch1.patternRepeat > 0 ? hatch1.patternRepeat / 2 : pt.p / 2;
    hatchEnds.clear();
    double y = y0;
    for (int k = 0; y <= box.bottom; y += pt.step(k), ++k) hatchLine(offsetRows && k % 2 == 1 ? x0 - o : x0, y, box.right, y);
    drawHatchLines(dc, canvas);
}

// Lines at 45 degrees from start points along the diagonal from the square's left middle
// toward its top (left hatch) or bottom (right hatch) middle; each crosses the square.
void TfillDraw::diagonalHatch(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& square, const Pitch& pt,
                              bool left) {
    const double d = diagonal(square), p = pt.p;
    const double xEnd = (square.left + square.right) / 2.0;
    double x = square.left, y = (square.top + square.bottom) / 2.0;
    hatchEnds.clear();
    for (int k = 0; x < xEnd; ++k) {
        if (left)
            hatchLine(x - p, y - p, x + d + p, y + d + p);
        else
            hatchLine(x - p, y + p, x + d + p, y - d - p);
        // Both coordinates must use the same step k, so that the start point moves at right angles
        // to the lines.
        x += pt.step(k);
        y += left ? -pt.step(k) : pt.step(k);
    }
    drawHatchLines(dc, canvas);
}

void TfillDraw::renderCells(const TdrawContext& dc) {
    // cellsGhost holds the ghost state the cells were rendered in and is empty after a load, so
    // cells are rendered again only for new symbols or a changed state.
    if (cellsGhost == dc.ghost) return;
    renderCell(dc, symbol1, bm1, bm1a);
    if (hassecondsymbol) renderCell(dc, symbol2, bm2, bm2a);
    cellsGhost = dc.ghost;
}

// The symbol drawn into a white cell, centred and 210 pixels across.
void TfillDraw::renderCell(const TdrawContext& dc, TsymbolDraw& symbol, plat::Bitmap& cell, plat::Bitmap& work) {
    cell.setSize(kCell, kCell);
    cell.fill(kWhite);
    work.setSize(kCell, kCell);
    // The symbol's real size is set aside for the rendering and put back, because rows reads it to
    // size the stamps.
    const double size = symbol.size;
    symbol.size = kCellSymbol;
    {
        plat::Canvas c(cell);
        symbol.Draw(dc, c, kCell / 2, kCell / 2);
    }
    symbol.size = size;
}

// The canvas under the symbol's square, the cell laid over it (white see-through) and the
// result shrunk back, smoothed, into the square.
void TfillDraw::placeSymbol(plat::Canvas& canvas, int x, int y, int w, const plat::Bitmap& cell,
                            plat::Bitmap& work) {
    const plat::Rect square{x - w, y - w, x + w, y + w};
    // The canvas goes into the work bitmap first, so that smoothing blends the symbol's rim with
    // what lies under it and not with the cell's white.
    canvas.copyTo(square, work);
    {
        plat::Canvas c(work);
        c.drawTransparent(0, 0, cell, kWhite);
    }
    Tos::BitmapToBox(canvas, work, square);
}

// A dot of size c fills c - 1 pixels square; size 1 is one pixel.
void TfillDraw::dot(plat::Canvas& canvas, int x, int y, double r) {
    // The random part only enlarges a dot. With dotsize 2, a size randomness of 50 and r = 0.5 the
    // factor is 0.5 * 4 * 0.5 + 1 = 2, so c is 4.
    int c = roundEven((r * 4 * dotsizerandomness / 100 + 1) * dotsize);
    if (c == 0) c = 1;
    canvas.fillRect(c == 1 ? plat::Rect{x, y, x + 1, y + 1} : plat::Rect{x, y, x + c - 1, y + c - 1});
}

void TfillDraw::rows(const TdrawContext& dc, plat::Canvas& canvas, plat::Rect& box, const Pitch& pt) {
    // The fixed seed gives the same scatter on each redraw; otherwise the marks would jump about.
    random.seed(1);
    const bool symbols = filltype == 9;
    const bool second = symbols && hassecondsymbol;
    int w[2] = {0, 0};
    if (symbols) {
        renderCells(dc);
        w[0] = roundEven(symbol1.size / kCell * kCell / 2);
        if (second) w[1] = roundEven(symbol2.size / kCell * kCell / 2);
    } else {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(Tos::FadeColour(kWhite, dotcolour, dottint));
    }
    const plat::Bitmap* cells[2] = {&bm1, &bm2};
    plat::Bitmap* works[2] = {&bm1a, &bm2a};
    const double p = pt.p;
    const int grow = roundEven(p);
    // One more pitch on each side, so that staggered and scattered marks also cover the borders.
    box = {box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
    const double x0 = std::trunc(box.left / p) * p, y0 = std::trunc(box.top / pt.p2) * pt.p2;
    // The shift is at most half of randomness per cent of the pitch each way: 2.5 pixels for a
    // pitch of 10 and 50 per cent.
    const auto jitter = [&] { return randomness == 0 ? 0.0 : (random.next() - 0.5) * p * randomness / 100; };
    std::vector<plat::Point> spilled[2];
    // Rows are placed from n and not by adding up, so rounding errors do not grow down the box.
    for (int n = 0; y0 + n * pt.p2 <= box.bottom; ++n) {
        const double y = y0 + n * pt.p2;
        const double x1 = !square && n % 2 == 1 ? x0 - p / 2 : x0;
        const double length = box.right - x1;
        // Starting at the row's parity makes the two symbols alternate down the rows as well as
        // along them.
        int i = n % 2;
        for (int k = 0; k * p < length; ++k, ++i) {
            // Both shifts are drawn before visibility is tested, so a hidden symbol does not
            // change the places of those after it.
            const double jx = jitter(), jy = jitter();
            const int x = roundEven(x1 + k * p + jx), yy = roundEven(y + jy);
            if (!symbols) {
                dot(canvas, x, yy, random.next());
                continue;
            }
            const int which = second && i % 2 == 1 ? 1 : 0;
            if (!symbolsspillout)
                placeSymbol(canvas, x, yy, w[which], *cells[which], *works[which]);
            else if (canvas.ptVisible(x, yy))
                spilled[which].push_back({x, yy});
        }
    }
    if (!symbolsspillout || !symbols) return;
    // Spilling symbols were chosen by their centres while the clip was on. With the clip gone,
    // each of them is drawn whole, even across the outline.
    canvas.removeClip();
    for (int which = 0; which < 2; ++which)
        for (const plat::Point& at : spilled[which])
            placeSymbol(canvas, at.x, at.y, w[which], *cells[which], *works[which]);
}

// Draws the edge into a grey mask and then lays edgecolour over the canvas through it. The mask's
// ground is black and a plain edge is white.
void TfillDraw::DrawPerimeter(const TdrawContext& dc, plat::Canvas& canvas, const Tpoints& a, const TiList& polys,
                              const plat::Rect& xybox) {
    if (edgewidth <= 0) return;
    const plat::Rect r{xybox.left - edgewidth, xybox.top - edgewidth, xybox.right + edgewidth,
                       xybox.bottom + edgewidth};
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    // The mask bitmap grows but does not shrink, so it can be larger than this edge. Only the
    // width by height part is painted black and passed on.
    if (graybm.width() < width || graybm.height() < height)
        graybm.setSize(std::max(graybm.width(), width), std::max(graybm.height(), height));
    const std::vector<plat::Point> points = platPoints(a);
    // With fewer than two ring counts, all the points form a single ring.
    const std::vector<int> rings =
        polys.size() < 2 ? std::vector<int>{int(points.size())} : std::vector<int>(polys.begin(), polys.end());
    {
        plat::Canvas mask(graybm);
        mask.setBrushStyle(plat::BrushStyle::Solid);
        mask.setBrushColour(kBlack);
        mask.fillRect({0, 0, width, height});
        // Moves the rectangle's corner to the mask's origin, so the points can be drawn in their
        // own coordinates. The black fill above comes before this because it is given in mask
        // pixels.
        tran.move(mask, -r.left, -r.top, 0, 1);
        mask.beginPath();
        mask.polyPolyline(points, rings);
        mask.endPath();
        tran.clipToPath(mask, edgeOut);
        const auto outline = [&](int penWidth, TColor grey) {
            plat::Pen pen = plat::solidPen(grey);
            pen.cosmetic = penWidth <= 1;
            pen.width = penWidth;
            mask.setPen(pen);
            mask.polyPolyline(points, rings);
        };
        // The widest pen goes first and narrower, lighter ones over it, so the edge is strongest
        // at the outline. For a width of 4 the greys are 100, 75, 50 and 25 per cent black.
        if (edgegraded)
            for (int i = edgewidth; i >= 1; --i) outline(i, Tos::FadeColour(kWhite, kBlack, 100.0 * i / edgewidth));
        else
            outline(edgewidth, kWhite);
        tran.unclip();
        tran.clear();
    }
    dc.blend->Texture(canvas, graybm, edgecolour, edgeopacity, r.left, r.top, width, height);
}

// The rectangle becomes a closed ring of five points, and the empty ring list makes it count as
// one.
void TfillDraw::DrawPerimeter(const TdrawContext& dc, plat::Canvas& canvas, const plat::Rect& xybox) {
    const Tpoints ring{{xybox.left, xybox.top},
                       {xybox.left, xybox.bottom},
                       {xybox.right, xybox.bottom},
                       {xybox.right, xybox.top},
                       {xybox.left, xybox.top}};
    DrawPerimeter(dc, canvas, ring, TiList{}, xybox);
}

void TfillDraw::DrawSelected(plat::Canvas& canvas, const plat::Rect& xyBox) {
    canvas.setPen(Tos::dottedpen(kRed));
    // Snapping left and top to multiples of 8 puts the lines of different boxes on the same
    // diagonals, so that they run on into each other; 37 becomes 32.
    const int left = xyBox.left / 8 * 8, top = xyBox.top / 8 * 8;
    const int h = xyBox.bottom - top;
    // Each line slants back by h on its way down, so the starts must go on h past the right edge
    // to reach the lower right corner.
    for (int x = left + 16; x < xyBox.right + h + 8; x += 8) canvas.polyline({{x, top}, {x - h, xyBox.bottom}});
}
