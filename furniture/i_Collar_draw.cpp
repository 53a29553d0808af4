// The collar's frame: border lines, the tick frame with its grid numbers (unturned and turned
// views), grid lines, the preview grid and the border texts.
#include "furniture/i_Collar_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar_pixels.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/pen.h"

using namespace collarPixels;

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF;
// In radians. A negative turn is anticlockwise on the page, see turnedNumber.
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr int kMaxFontPixels = 1000;

}  // namespace

// clear() comes last, in the body, when both helpers already exist.
Tcollar::Tcollar() : blend(std::make_unique<Tblend>()), trans(std::make_unique<Ttrans>()) { clear(); }

Tcollar::~Tcollar() = default;

void Tcollar::clear() {
    // A fresh TcollarData supplies the reset values, so the defaults are kept in one place.
    Load(TcollarData());
    cornerIndent = 0;
}

// Takes over the values as they are, without range checks; negative widths are dealt with in
// collarmmwidth and font sizes in setFontMM. The colour texts are parsed here once, so drawing
// just asks for the finished colour.
void Tcollar::Load(const TcollarData& p) {
    collarType = p.collarType;
    colour.setS(p.colourstr);
    opacity = p.opacity;
    innermm = p.innermm;
    outermm = p.outermm;
    outerborderMM = p.OuterBordermm;
    withgrid = p.withgrid;
    gridcolour.setS(p.gridcolour);
    withLLgrid = p.withLLgrid;
    withminor = p.withMinor;
    withTrueNorth = p.withTrueNorth;
    LLgridColour.setS(p.gridLLcolour);
    fontname = p.fontname;
    fontsize = p.fontsize;
    gridFontSize = p.gridfontsize;
    gridfontname = p.gridfontname;
    fontcolour.setS(p.fontcolour);
    bold = p.bold;
    italic = p.italic;
    gridbold = p.gridbold;
    griditalic = p.griditalic;
    forceGrid = p.gridstep;
    forceLLgrid = p.gridLLstep;
    gridWidth = p.gridwidth;
    gridLLwidth = p.gridLLwidth;
    TLtext = p.tlText;
    TMtext = p.tmText;
    TRtext = p.trText;
    BLtext = p.blText;
    BMtext = p.bmText;
    BRtext = p.brText;
}

// Uses the ppmm set last, so the entry points set it before they measure. A width above 0 never
// vanishes: 0.1 mm at 4 pixels a millimetre is 0.4 pixel, and if toPixels makes that 0 the result
// is 1. Zero millimetres stay 0.
int Tcollar::Px(double mm) const {
    const int px = toPixels(mm * ppmm);
    return px == 0 && mm > 0 ? 1 : px;
}

// Width taken from each side of the box, in millimetres. With the reset values type 5 gives 2 + 10
// = 12, type 3 gives 2 + 1.5 * 2.5 = 5.75, the extra being room for the numbers. Types outside 1
// to 5 take nothing.
double Tcollar::collarmmwidth() {
    // The fields themselves are corrected, so a later DrawCollar sees the 0 too.
    if (innermm < 0) innermm = 0;
    if (outermm < 0) outermm = 0;
    switch (collarType) {
        case 1: return outerborderMM;
        case 2: return innermm;
        case 3: return innermm + 1.5 * gridFontSize;
        case 4:
        case 5: return innermm + outermm;
        default: return 0;
    }
}

int Tcollar::collarPixelwidth(double value) {
    // The value is kept, and later calls of Px on this object use it.
    ppmm = value;
    return Px(collarmmwidth());
}

plat::Rect Tcollar::InsideRect(const Tview& vw) {
    // Relies on ppmm from an earlier call, not on the view's own value, so collarPixelwidth or a
    // drawing call has to come first.
    const int w = collarPixelwidth(ppmm);
    return w > 0 ? shrink(vw.box, w) : vw.box;
}

// --- texts and values ---

Tcollar::GridNumber Tcollar::gridNumberParts(double metres) {
    // Empty parts draw nothing and have no width.
    if (!std::isfinite(metres)) return {};
    const double whole = std::nearbyint(metres);
    // Catches values that round to nothing, such as -0.4, before a minus sign could be put in
    // front.
    if (whole == 0) return {"", "0", ""};
    // The largest double has 309 digits before the point, so the text fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(whole));
    const std::string digits = text;
    const std::size_t n = digits.size();
    GridNumber parts;
    // The digits are split from the right: 456789 becomes "4", "56", "789". With five digits or
    // fewer the front stays empty: 4500 becomes "4" and "500", while 500 is all in last.
    parts.last = digits.substr(n > 3 ? n - 3 : 0);
    if (n > 3) parts.middle = digits.substr(n > 5 ? n - 5 : 0, n > 5 ? 2 : n - 3);
    if (n > 5) parts.front = digits.substr(0, n - 5);
    if (whole < 0) parts.front = "-" + parts.front;
    return parts;
}

Tcollar::GridNumber Tcollar::edgeForm(const GridNumber& parts) {
    // Multiples of 100 000 are shown in full along an edge: 500000 stays "5", "00", "000". Others
    // are shortened: 456000 becomes "56" and 456500 becomes "56", "500".
    if (parts.middle == "00" && parts.last == "000") return parts;
    return {"", parts.middle, parts.last == "000" ? "" : parts.last};
}

double Tcollar::chosenStep(double automatic, double forced, bool endsIncluded) {
    // Written as a negated comparison so that NaN also falls back to the automatic step. A forced
    // step of 0 means automatic.
    if (!(forced > 0) || !std::isfinite(forced)) return automatic;
    // A forced step far from the automatic one would crowd the map with lines or leave it nearly
    // empty. With an automatic step of 1000 the bounds are 100 and 10000; exactly 100 is taken
    // only when endsIncluded is true.
    const double low = automatic / 10, high = automatic * 10;
    const bool inside = endsIncluded ? forced >= low && forced <= high : forced > low && forced < high;
    return inside ? forced : automatic;
}

std::vector<double> Tcollar::gridValues(double lo, double hi, double step, int limit) {
    // The multiples of step strictly between lo and hi; both ends are left out because the frame's
    // own edges lie there. Bad input gives an empty list, so callers need no checks of their own.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return {};
    // For 0 to 1000 in steps of 250, first is 0 + 1 = 1 and last is 4 - 1 = 3, giving 250, 500 and
    // 750.
    const double first = std::floor(lo / step) + 1, last = std::ceil(hi / step) - 1;
    // Too many lines give none at all rather than the first few.
    if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > limit) return {};
    // Counted, not stepped: far from 0 a step of 1 may not change the multiple.
    std::vector<double> values;
    for (int i = 0; first + i <= last; ++i) {
        const double v = (first + i) * step;
        // The division above may round, so each product is tested against the ends again.
        if (v > lo && v < hi) values.push_back(v);
        // Ends the loop where first is so large that adding i does not get past last.
        if (i >= limit) break;
    }
    return values;
}

// --- drawing helpers ---

void Tcollar::setFontMM(plat::Canvas& canvas, const std::string& name, double mm, bool isBold, bool isItalic) const {
    // The capital height in pixels, held to what a page can show; 1 pixel a millimetre then
    // gives the same height as the millimetres at ppmm.
    const double pixels = std::clamp(std::isfinite(mm * ppmm) ? mm * ppmm : 1.0, 0.1, double(kMaxFontPixels));
    plat::Font font;
    font.name = name;
    // Held at -1 or below, so a tiny font cannot end up with height 0.
    font.height = std::min(-1, fontman->fontHeight(canvas, name, 1.0, pixels));
    font.weight = isBold ? 700 : 400;
    font.italic = isItalic;
    canvas.setFont(font);
}

void Tcollar::setGridPen(plat::Canvas& canvas) {
    // The clamp keeps a grid width of 0 at one pixel and a huge one within what the pen code
    // accepts.
    const int w = std::clamp(Px(gridWidth), 1, maxPenPixels);
    canvas.setPen(Tos::dottedpen(gridcolour.getcol(), w, std::clamp(Px(2 * gridWidth), 1, maxPenPixels)));
}

void Tcollar::borderLine(plat::Canvas& canvas, const plat::Rect& box) {
    // Also returns on NaN. At width 0 no line is drawn, not even a thin one.
    if (!(outerborderMM > 0)) return;
    // Keeps the colour of the pen in use, so the caller chooses it beforehand.
    canvas.setPen(solidPenOf(canvas.penColour(), Px(outerborderMM)));
    // With a solid brush the rectangle would paint over what is inside it.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(box);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// Draws one coordinate in three sizes, all starting at the same y, and returns its width in
// pixels. With draw false it just measures. At a corner x is the left end of the number, on an
// edge it is the middle.
int Tcollar::drawGridNumber(plat::Canvas& canvas, int x, int y, double value, bool corner, bool draw) {
    const GridNumber whole = gridNumberParts(value);
    const GridNumber parts = corner ? whole : edgeForm(whole);
    // The font name comes from the canvas, so the grid font has to be selected before the call.
    const std::string name = canvas.fontName();
    const struct {
        const std::string& text;
        double factor;
    } pieces[] = {{parts.front, 0.7}, {parts.middle, 1.0}, {parts.last, 0.5}};
    int widths[3] = {0, 0, 0}, heights[3] = {0, 0, 0}, width = 0;
    // All pieces are measured before any is drawn, because centring needs the total width. The
    // heights are kept so that the second pass need not ask for the fonts again.
    for (int i = 0; i < 3; ++i) {
        if (pieces[i].text.empty()) continue;
        setFontMM(canvas, name, pieces[i].factor * gridFontSize, gridbold, griditalic);
        heights[i] = canvas.fontHeight();
        widths[i] = canvas.textWidth(pieces[i].text);
        width += widths[i];
    }
    if (draw) {
        int at = corner ? x : x - width / 2;
        canvas.setTextAlign(plat::taLeft | plat::taTop);
        for (int i = 0; i < 3; ++i) {
            if (pieces[i].text.empty()) continue;
            // Changing the height is enough; name, weight and slant are still those of the first
            // pass.
            canvas.setFontHeight(heights[i]);
            fontman->TopTextOut(canvas, at, y, pieces[i].text);
            at += widths[i];
        }
    }
    // Leaves the full-size grid font selected, whether or not anything was drawn.
    setFontMM(canvas, name, gridFontSize, gridbold, griditalic);
    return width;
}

// Puts a number beside the corner (x, y) with a bent line leading to it. beyondCorner places it to
// the right of x, otherwise it ends to the left; above chooses the side of the edge. The returned
// width feeds widestCorner.
int Tcollar::cornerLabel(plat::Canvas& canvas, int x, int y, double value, bool beyondCorner, bool above, int c) {
    const int half = Px(gridFontSize / 2), full = Px(gridFontSize), gap = Px(0.8 * gridFontSize);
    const int top = above ? y - c - full : y + c;
    // The width is needed beforehand only when the number must end at a given place.
    const int width = beyondCorner ? 0 : drawGridNumber(canvas, 0, 0, value, true, false);
    const int drawn = drawGridNumber(canvas, beyondCorner ? x + gap : x - gap - width, top, value, true);
    const int out = above ? y - half - c : y + half + c;
    // Runs straight out from the corner, then bends half a font size towards the number.
    canvas.polyline({{x, y}, {x, out}, {x + (beyondCorner ? half : -half), out}});
    return drawn;
}

// Labels the four corners with their x and y values, each number lying along its edge and inside
// its ends. edgeNumbers reads the widestCorner found here, so this has to run before it.
void Tcollar::cornerLabels(plat::Canvas& canvas, const plat::Rect& R, int c) {
    widestCorner = 0;
    const auto widen = [&](int width) { widestCorner = std::max(widestCorner, width); };
    widen(cornerLabel(canvas, R.left, R.top, x1, true, true, c));
    widen(cornerLabel(canvas, R.right, R.top, x2, false, true, c));
    widen(cornerLabel(canvas, R.left, R.bottom, x1, true, false, c));
    widen(cornerLabel(canvas, R.right, R.bottom, x2, false, false, c));
    // The y values in frames turned about each corner: on the left side the edge runs up
    // the page along the turned x axis, on the right side down it.
    const struct {
        int x, y;
        double value, turn;
        bool beyond;
    } turned[] = {{R.left, R.top, y2, -kQuarterTurn, false},
                  {R.left, R.bottom, y1, -kQuarterTurn, true},
                  {R.right, R.top, y2, kQuarterTurn, true},
                  {R.right, R.bottom, y1, kQuarterTurn, false}};
    for (const auto& corner : turned) {
        // The origin moves to the corner, so the label is drawn at 0, 0, and "above" then points
        // out of the frame on either side.
        trans->move(canvas, corner.x, corner.y, corner.turn);
        widen(cornerLabel(canvas, 0, 0, corner.value, corner.beyond, true, c));
        // Undone after each corner, or the next turn would start from a turned canvas.
        trans->clear();
    }
}

void Tcollar::turnedNumber(plat::Canvas& canvas, int x, int y, double value, bool anticlockwise, int c) {
    // After the turn, up points away from the frame: left for the anticlockwise turn, right for
    // the other. The number then stands as far from R as those on the top edge.
    trans->move(canvas, x, y, anticlockwise ? -kQuarterTurn : kQuarterTurn);
    drawGridNumber(canvas, 0, -(c + Px(gridFontSize)), value, false);
    trans->clear();
}

// Draws the ticks at the grid step, with their numbers, and the grid lines if wanted. c is the
// distance of the numbers from R and h the length of the ticks. x1 to y2, step and metresPerPixel
// must be set.
void Tcollar::edgeNumbers(plat::Canvas& canvas, const plat::Rect& R, int c, int h) {
    const double mp = metresPerPixel;
    const std::vector<double> xs = gridValues(x1, x2, step), ys = gridValues(y1, y2, step);
    // Room for a corner label and as much again. With a widest label of 40 pixels, numbers less
    // than 80 pixels from a corner are left out, though their ticks are still drawn.
    const int full = Px(gridFontSize), keepOff = 2 * widestCorner;
    std::vector<int> columns, rows;
    for (double x : xs) columns.push_back(R.left + toPixels((x - x1) / mp));
    // World y grows upwards and pixel y downwards, so rows are counted from the bottom.
    for (double y : ys) rows.push_back(R.bottom - toPixels((y - y1) / mp));
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const int xi = columns[i];
        canvas.polyline({{xi, R.top - h}, {xi, R.top}});
        canvas.polyline({{xi, R.bottom + h}, {xi, R.bottom}});
        if (doCaptions && xi - R.left >= keepOff && R.right - xi >= keepOff) {
            drawGridNumber(canvas, xi, R.top - c - full, xs[i], false);
            drawGridNumber(canvas, xi, R.bottom + c, xs[i], false);
        }
    }
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const int yi = rows[i];
        canvas.polyline({{R.left - h, yi}, {R.left, yi}});
        canvas.polyline({{R.right + h, yi}, {R.right, yi}});
        if (doCaptions && yi - R.top >= keepOff && R.bottom - yi >= keepOff) {
            turnedNumber(canvas, R.left, yi, ys[i], true, c);
            turnedNumber(canvas, R.right, yi, ys[i], false, c);
        }
    }
    if (!withgrid) return;
    // minorTicks goes on with this pen, so it is put back after the grid.
    const plat::Pen pen = canvas.pen();
    gridLines(canvas, R, columns, rows);
    canvas.setPen(pen);
}

void Tcollar::gridLines(plat::Canvas& canvas, const plat::Rect& R, const std::vector<int>& columns,
                        const std::vector<int>& rows) {
    // Each line is a rectangle without width or height, and both directions go to axisDashes in
    // one list.
    std::vector<plat::Rect> lines;
    for (int xi : columns) lines.push_back({xi, R.top, xi, R.bottom});
    for (int yi : rows) lines.push_back({R.left, yi, R.right, yi});
    axisDashes(canvas, lines, gridcolour.getcol(), Px(gridWidth), Px(gridWidth), Px(2 * gridWidth));
}

// Draws a line along each side at 0.4 of the inner width, with short ticks between it and R. With
// innermm 2 at 10 pixels a millimetre they are 8 pixels long.
void Tcollar::minorTicks(plat::Canvas& canvas, const plat::Rect& R, double subdivs) {
    const int length = Px(0.4 * innermm);
    // A step of 1000 with 10 subdivisions gives a tick every 100. Should subdivs be 0, the
    // quotient is infinite and gridValues returns nothing.
    const double mp = metresPerPixel, minor = step / subdivs;
    canvas.polyline({{R.left, R.top - length}, {R.right, R.top - length}});
    canvas.polyline({{R.left, R.bottom + length}, {R.right, R.bottom + length}});
    canvas.polyline({{R.left - length, R.top}, {R.left - length, R.bottom}});
    canvas.polyline({{R.right + length, R.top}, {R.right + length, R.bottom}});
    for (double x : gridValues(x1, x2, minor)) {
        const int xi = R.left + toPixels((x - x1) / mp);
        canvas.polyline({{xi, R.top - length}, {xi, R.top}});
        canvas.polyline({{xi, R.bottom + length}, {xi, R.bottom}});
    }
    for (double y : gridValues(y1, y2, minor)) {
        const int yi = R.bottom - toPixels((y - y1) / mp);
        canvas.polyline({{R.left - length, yi}, {R.left, yi}});
        canvas.polyline({{R.right + length, yi}, {R.right, yi}});
    }
}

// Draws the outer rectangle, then the four edges of R lengthened by p at both ends, which cuts a
// square out of the band at each corner.
void Tcollar::frameLines(plat::Canvas& canvas, const plat::Rect& R, int p) {
    canvas.setPen(solidPenOf(kBlack, Px(0.4)));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(grow(R, p));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setPen(solidPenOf(kBlack, Px(0.25)));
    canvas.polyline({{R.left - p, R.top}, {R.right + p, R.top}});
    canvas.polyline({{R.left - p, R.bottom}, {R.right + p, R.bottom}});
    canvas.polyline({{R.left, R.top - p}, {R.left, R.bottom + p}});
    canvas.polyline({{R.right, R.top - p}, {R.right, R.bottom + p}});
}

// --- the tick frame ---

double Tcollar::frameStep(const Tview& vw, bool endsIncluded, int* subdivs) const {
    int divisions = 0;
    // The automatic step depends on the view's scale; divisions is filled in by the same call.
    const double automatic = Tunits::appropriateGrid(vw.scale(), 50, divisions);
    const double chosen = chosenStep(automatic, forceGrid, endsIncluded);
    // The divisions found above belong to the automatic step, so a forced one needs its own. One
    // division would add no minor ticks, hence 10.
    if (chosen != automatic) {
        divisions = Tunits::appropriateSubDivs(chosen);
        if (divisions == 1) divisions = 10;
    }
    if (subdivs) *subdivs = divisions;
    return chosen;
}

void Tcollar::frameWorldBox(const Tview& vw) {
    // With 2.5 metres a pixel and 4 pixels a millimetre this is 10; an inner width of 200 mm about
    // centrex 5000 then runs from 4000 to 6000. The turn of the view is not taken into account.
    const double m = vw.mp() * vw.ppmm();  // metres a millimetre of paper
    x1 = vw.centrex - innerWidthmm / 2 * m;
    x2 = vw.centrex + innerWidthmm / 2 * m;
    y1 = vw.centrey - innerHeightmm / 2 * m;
    y2 = vw.centrey + innerHeightmm / 2 * m;
    metresPerPixel = vw.mp();
}

void Tcollar::tickFrame(Tview& vw, bool justGrid) {
    // simple() places its lines at fixed pixel columns and rows, which holds only while the grid
    // is parallel to the page.
    if (vw.rotation != 0)
        revolved(vw);
    else
        simple(vw, justGrid);
}

// The frame for an unturned view. With justGrid it draws the grid lines across the whole box and
// leaves out band, ticks and numbers.
void Tcollar::simple(Tview& vw, bool justGrid) {
    if (justGrid && !withgrid) return;
    plat::Canvas& canvas = *vw.canvas;
    int subdivs = 10;
    step = frameStep(vw, false, &subdivs);
    const int p = Px(innermm);
    // With innermm 2 and a grid font of 2.5 the numbers start 2.83 mm from R and the ticks end at
    // 2.5 mm, so they do not touch. Without captions the ticks stop at the edge of the band.
    const int c = doCaptions ? Px(gridFontSize / 3 + innermm) : 0;
    const int h = doCaptions ? Px(gridFontSize / 5 + innermm) : p;
    canvas.setPen(solidPenOf(kBlack, Px(0.1)));
    setFontMM(canvas, gridfontname, gridFontSize, gridbold, griditalic);
    canvas.setFontColour(gridcolour.getcol());
    plat::Rect R = vw.box;
    if (!justGrid) {
        // At opacity 0 or below neither branch runs and the map shows through the band.
        if (opacity >= 100)
            fillRing(canvas, R, shrink(R, p), kWhite);
        else if (opacity > 0)
            tintRing(*blend, canvas, R, shrink(R, p), kWhite, opacity);
        // From here R is the map area inside the band; DrawCollar returns it as innerrect.
        R = shrink(R, p);
        innerrect = R;
        withminor = true;
    }
    frameWorldBox(vw);
    // metresPerPixel is a divisor below, so zero, negative and NaN all end here. The band is
    // already painted by then.
    if (!(metresPerPixel > 0) || !std::isfinite(metresPerPixel) || !hasArea(R)) return;
    if (justGrid) {
        std::vector<int> columns, rows;
        for (double x : gridValues(x1, x2, step)) columns.push_back(R.left + toPixels((x - x1) / metresPerPixel));
        for (double y : gridValues(y1, y2, step)) rows.push_back(R.bottom - toPixels((y - y1) / metresPerPixel));
        gridLines(canvas, R, columns, rows);
        canvas.setPen(plat::solidPen(kBlack));
        return;
    }
    // Before edgeNumbers, which needs the widest corner label.
    if (doCaptions) cornerLabels(canvas, R, c);
    edgeNumbers(canvas, R, c, h);
    minorTicks(canvas, R, subdivs);
    // Last, so that the frame lines lie over the ends of the ticks.
    frameLines(canvas, R, p);
}

// Handles one family of grid lines for a turned view. Each line is drawn right across but clipped
// to two bands of the frame, where it shows as a slanted tick; the places where it leaves the
// frame get the numbers.
void Tcollar::revolvedDirection(Tview& vw, const plat::Rect& R, int p, int c, int h, bool columns) {
    plat::Canvas& canvas = *vw.canvas;
    // Columns: the x lines in the top and right bands; rows: the y lines in the bottom and left ones.
    const plat::Rect band = columns ? plat::Rect{R.left, R.top - p, R.right + p, R.bottom}
                                    : plat::Rect{R.left - p, R.top, R.right, R.bottom + p};
    // The outer edges of the two bands, where the crossings are looked for.
    const double row = columns ? R.top - p : R.bottom + p, column = columns ? R.right + p : R.left - p;
    std::vector<Label> alongRow, alongColumn;
    const int saved = canvas.saveState();
    canvas.intersectClipRect(band);
    // Takes the map area out of the clip, leaving just the bands.
    canvas.excludeClipRect(R);
    for (double v : gridValues(columns ? x1 : y1, columns ? x2 : y2, step)) {
        plat::PointF a, b;
        if (!(columns ? worldPixels(vw, v, y1, v, y2, a, b) : worldPixels(vw, x1, v, x2, v, a, b))) continue;
        canvas.polyline({toPoint(a), toPoint(b)});
        if (!doCaptions) continue;
        double at = 0;
        // One line can cross both outer edges and is then labelled on both.
        if (crossesRow(a, b, row, at) && at >= band.left && at <= band.right) alongRow.push_back({at, v});
        if (crossesColumn(a, b, column, at) && at >= band.top && at <= band.bottom) alongColumn.push_back({at, v});
    }
    // The numbers lie outside the bands, so the clip has to go before they are drawn. That is why
    // the labels were collected first.
    canvas.restoreState(saved);
    const int full = Px(gridFontSize);
    for (const Label& label : alongRow) {
        const int xi = toPixels(label.at);
        if (columns) {
            // Carries on straight outwards from the band's edge, however slanted the line is
            // inside it.
            canvas.polyline({{xi, R.top - p}, {xi, R.top - h}});
            drawGridNumber(canvas, xi, R.top - c - full, label.value, false);
        } else {
            canvas.polyline({{xi, R.bottom + p}, {xi, R.bottom + h}});
            drawGridNumber(canvas, xi, R.bottom + c, label.value, false);
        }
    }
    for (const Label& label : alongColumn) {
        const int yi = toPixels(label.at);
        if (columns) {
            canvas.polyline({{R.right + p, yi}, {R.right + h, yi}});
            turnedNumber(canvas, R.right, yi, label.value, false, c);
        } else {
            canvas.polyline({{R.left - p, yi}, {R.left - h, yi}});
            turnedNumber(canvas, R.left, yi, label.value, true, c);
        }
    }
}

// The frame for a turned view. The world box is made large enough for any angle, and clipping cuts
// the lines to shape. It has no minor ticks or corner labels.
void Tcollar::revolved(Tview& vw) {
    plat::Canvas& canvas = *vw.canvas;
    const int p = Px(innermm);
    const plat::Rect R = shrink(vw.box, p);
    innerrect = R;
    // Plain white here, whatever the opacity.
    fillRing(canvas, grow(R, p), R, kWhite);
    if (!hasArea(R)) return;
    const plat::Rect G = grow(R, p);
    // Half the diagonal in metres. A box of 600 by 800 pixels has a diagonal of 1000; half is 500,
    // at 10 pixels a millimetre 50 mm, and at scale 10000 that is 500 metres. A square of this
    // half side about the centre covers the view at any turn.
    const double half = std::hypot(G.width(), G.height()) / 2 / vw.ppmm() * vw.scale() / 1000;
    x1 = vw.centrex - half;
    x2 = vw.centrex + half;
    y1 = vw.centrey - half;
    y2 = vw.centrey + half;
    metresPerPixel = vw.mp();
    step = frameStep(vw, false, nullptr);
    canvas.setPen(solidPenOf(kBlack, Px(0.2)));
    const int c = doCaptions ? Px(gridFontSize / 3 + innermm) : 0;
    const int h = doCaptions ? Px(gridFontSize / 5 + innermm) : p;
    revolvedDirection(vw, R, p, c, h, true);
    revolvedDirection(vw, R, p, c, h, false);
    if (withgrid) {
        const int saved = canvas.saveState();
        // The lines run past the map on all sides, so they are cut to R and do not cross the
        // bands.
        canvas.intersectClipRect(R);
        setGridPen(canvas);
        plat::PointF a, b;
        for (double x : gridValues(x1, x2, step))
            if (worldPixels(vw, x, y1, x, y2, a, b)) canvas.polyline({toPoint(a), toPoint(b)});
        for (double y : gridValues(y1, y2, step))
            if (worldPixels(vw, x1, y, x2, y, a, b)) canvas.polyline({toPoint(a), toPoint(b)});
        canvas.restoreState(saved);
    }
    if (withLLgrid || collarType == 5) {
        const int saved = canvas.saveState();
        canvas.intersectClipRect(R);
        DrawLLgrid(vw, R, R);
        canvas.restoreState(saved);
    }
    canvas.setPen(solidPenOf(kBlack, Px(0.2)));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // One pixel outside R, so this line does not cover the edge of the map.
    canvas.rectangle(grow(R, 1));
    canvas.rectangle(grow(R, p));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// --- the collar ---

plat::Rect Tcollar::DrawCollar(Tview& vw) {
    // Kept because types 3 to 5 hand a smaller box to the tick frame through vw.box; it is put
    // back at the end.
    const plat::Rect B = vw.box;
    // The answer for types that take no band; the tick frames overwrite it.
    innerrect = B;
    if (!vw.canvas) return innerrect;
    plat::Canvas& canvas = *vw.canvas;
    // Has to come before the first Px below, or widths would follow the previous view.
    ppmm = vw.ppmm();
    cornerIndent = 0;
    doCaptions = false;
    frameWorldBox(vw);
    setFontMM(canvas, gridfontname, gridFontSize, gridbold, griditalic);
    canvas.setFontColour(kBlack);
    canvas.setOpaqueText(false);
    canvas.setPen(solidPenOf(kBlack, Px(0.2)));
    log("collaar a");
    switch (collarType) {
        case 0:
        case 1:
            if (collarType == 1) borderLine(canvas, B);
            // simple() checks withgrid itself when it is asked for the grid alone; revolved() does
            // not, so that is tested here.
            if (vw.rotation == 0)
                simple(vw, true);
            else if (withgrid)
                revolved(vw);
            break;
        case 2:
            // Without captions, as this type leaves no room outside the band for numbers.
            if (innermm > 0) tickFrame(vw, false);
            borderLine(canvas, B);
            break;
        case 3:
            if (innermm > 0) {
                // The strip outside the tick frame that holds the numbers: 3.75 mm with a grid
                // font of 2.5.
                const int io = Px(1.5 * gridFontSize);
                const plat::Rect M = shrink(B, io);
                // DrawBorderText moves the corner texts in by this much, in line with the tick
                // frame.
                cornerIndent = io;
                // M grown back by io, then one pixel more on the right and bottom.
                plat::Rect ring = grow(M, io);
                ++ring.right;
                ++ring.bottom;
                fillRing(canvas, ring, M, kWhite);
                doCaptions = true;
                vw.box = M;
                tickFrame(vw, false);
                borderLine(canvas, M);
            } else {
                borderLine(canvas, B);
            }
            break;
        case 4:
        case 5: {
            log("collar b");
            // ii is the tick band, io the whole collar. With 2 and 10 mm at 10 pixels a millimetre
            // they are 20 and 120, so the coloured ring is 100 pixels wide and the ticks lie
            // between it and the map M.
            const int ii = Px(innermm), io = Px(outermm + innermm);
            const plat::Rect M = shrink(B, io);
            if (opacity >= 100)
                fillRing(canvas, grow(M, io), grow(M, ii), colour.getcol());
            else
                tintRing(*blend, canvas, grow(M, io), grow(M, ii), colour.getcol(), opacity);
            borderLine(canvas, B);
            log("collar c");
            // The tick frame takes the outer edge of its band from vw.box and shrinks it by ii,
            // which leads back to M.
            vw.box = grow(M, ii);
            doCaptions = true;
            if (innermm > 0)
                tickFrame(vw, false);
            else
                innerrect = vw.box;
            log("collar d");
            // Needs the object behind LL; without it a type 5 collar is drawn like type 4.
            if (collarType == 5 && LL) {
                DrawLLgrid(vw, B, M);
                log("collar e1");
                trueNorthMarks(vw, B, grow(M, ii));
                log("collar e");
            }
            canvas.setFontColour(kBlack);
            // Back to black, with the width that the last step left.
            canvas.setPen(solidPenOf(kBlack, canvas.pen().width));
            break;
        }
        // Other types, among them the -1 of a section without collar lines, draw nothing and
        // return the whole box.
        default: break;
    }
    vw.box = B;
    return innerrect;
}

// The grids alone, without frame or numbers, over the whole view. Unlike DrawCollar it takes the
// extent from the view's edges, not from the inner size in millimetres.
void Tcollar::DrawGrid(Tview& vw, bool withGrid, bool withLL) {
    if ((!withGrid && !withLL) || !vw.canvas) return;
    plat::Canvas& canvas = *vw.canvas;
    ppmm = vw.ppmm();
    x1 = vw.leftx();
    x2 = vw.rightx();
    y1 = vw.bottomy();
    y2 = vw.topy();
    if (withLL || vw.rotation != 0) {
        // As in revolved(), half the diagonal reaches the corners at any turn: a view of 600 by
        // 800 metres gives 500.
        const double half = std::hypot(x2 - x1, y2 - y1) / 2;
        x1 = vw.centrex - half;
        x2 = vw.centrex + half;
        y1 = vw.centrey - half;
        y2 = vw.centrey + half;
    }
    if (withGrid) {
        // Here a forced step of exactly a tenth or ten times the automatic one is accepted; the
        // frames refuse it.
        step = frameStep(vw, true, nullptr);
        canvas.setPen(Tos::dottedpen(gridcolour.getcol()));
        plat::PointF a, b;
        for (double x : gridValues(x1, x2, step))
            if (worldPixels(vw, x, y1, x, y2, a, b)) canvas.polyline({toPoint(a), toPoint(b)});
        for (double y : gridValues(y1, y2, step))
            if (worldPixels(vw, x1, y, x2, y, a, b)) canvas.polyline({toPoint(a), toPoint(b)});
    }
    if (withLL && LL) previewGraticule(vw);
}

// Writes the six texts outside the box, three above and three below. It uses the ppmm and
// cornerIndent left by DrawCollar, so that has to run first for the same view.
void Tcollar::DrawBorderText(plat::Canvas& canvas, const plat::Rect& box) {
    setFontMM(canvas, fontname, fontsize, bold, italic);
    canvas.setFontColour(fontcolour.getcol());
    canvas.setOpaqueText(false);
    // The white strip is painted once if at least one top text is set. With a font size of 2.5 it
    // runs from 4 mm to 0.5 mm above the box.
    if (!TLtext.empty() || !TMtext.empty() || !TRtext.empty()) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kWhite);
        canvas.fillRect({box.left + cornerIndent, box.top - Px(1.6 * fontsize), box.right - cornerIndent,
                         box.top - Px(0.2 * fontsize)});
    }
    const int left = box.left + cornerIndent, middle = (box.left + box.right) / 2, right = box.right - cornerIndent;
    // Half a font size of space on both sides: the upper texts stand on their baseline, the lower
    // ones hang from their top.
    const int baseline = box.top - Px(fontsize / 2), tops = box.bottom + Px(fontsize / 2);
    const struct {
        const std::string& text;
        int x, align;
        bool top;
    } texts[] = {{TLtext, left, plat::taLeft, true},    {TMtext, middle, plat::taCenter, true},
                 {TRtext, right, plat::taRight, true},  {BLtext, left, plat::taLeft, false},
                 {BMtext, middle, plat::taCenter, false}, {BRtext, right, plat::taRight, false}};
    for (const auto& t : texts) {
        if (t.text.empty()) continue;
        // A copy, so the stored text keeps its tokens for the next drawing.
        std::string text = t.text;
        if (onToken) {
            // The handler reads the text from pendingstring and leaves its answer there. If it
            // changes nothing, the text is drawn as it is.
            pendingstring = text;
            onToken(this);
            text = pendingstring;
        }
        canvas.setTextAlign(t.align);
        if (t.top)
            fontman->BaseTextOut(canvas, t.x, baseline, text);
        else
            fontman->TopTextOut(canvas, t.x, tops, text);
    }
    // Back to the left and top alignment that drawGridNumber also uses.
    canvas.setTextAlign(plat::taLeft | plat::taTop);
}
