// Charts drawn by the renderer: the kinds, their sizes and previews.
#include "raster/i_Render_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <string>

#include "foundation/i_Font.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/pen.h"
#include "raster/i_Render.h"
#include "style/i_chart.h"

namespace {

constexpr double kMostPixels = TchartPainter::kMostPixels;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Upper limit for the steps of one arc, which keeps very large circles from producing huge point
// lists.
constexpr int kMostArcPoints = 2000;

// Integer truncation, kept within reach likewise.
int truncPix(double v) {
    // Only NaN differs from itself. It is caught first because clamp would pass it on, and
    // converting it to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -kMostPixels, kMostPixels));
}

// The painter divides by ppmm and multiplies sizes by it, so zero, negative, infinite and NaN
// scales are turned away before any other step.
bool usable(double ppmm) { return ppmm > 0 && std::isfinite(ppmm); }

double rowFactor(const Tchart& chart) { return chart.withdividers ? 1.75 : 1.6; }

const std::string& strValue(const Tchart& chart, std::size_t i) {
    // The result is a reference, so the text for a missing item has to outlive the call.
    static const std::string kNoText;
    return i < chart.items.size() ? chart.items[i].strValue : kNoText;
}

}  // namespace

// --- common steps ---

int TchartPainter::pix(double v) {
    if (!(v == v)) return 0;
    return roundEven(std::clamp(v, -kMostPixels, kMostPixels));
}

void TchartPainter::begin(plat::Canvas& canvas, double ppmm, const Tchart& chart) {
    // The later steps take canvas, chart and scale from these members, so begin must come before
    // them. The pointers are borrowed and may be used only until the current draw or measure
    // returns.
    canvas_ = &canvas;
    chart_ = &chart;
    ppmm_ = ppmm;
    setBrush(chart.backColour);
    setBlackPen(pix(chart.Lwidth * ppmm));
    canvas.setOpaqueText(false);
}

void TchartPainter::setBlackPen(int width) const {
    plat::Pen pen;
    // A line width that rounds to 0 still gives a line of one pixel.
    pen.width = std::max(1, width);
    pen.cosmetic = pen.width <= 1;
    canvas_->setPen(pen);
}

void TchartPainter::useFont(int which) const {
    const Tchart& c = *chart_;
    struct {
        const std::string* name;
        double size;
        TColor colour;
        bool bold, italic;
    } const fonts[] = {
        {&c.fontname, c.fontsize, c.fontColour, c.bold, c.italic},
        {&c.fontname2, c.fontsize2, c.fontcolour2, c.bold2, c.italic2},
        {&c.fontname3, c.fontsize3, c.fontcolour3, c.bold3, c.italic3},
        {&c.legfontname, c.legfontsize, c.legFontcolour, c.legbold, c.legitalic},
        {&c.legfontname2, c.legfontsize2, c.legFontcolour2, c.legbold2, c.legitalic2},
    };
    // which runs from 1 to 5 and is not checked: 1 to 3 are the chart's own fonts, 4 and 5 the
    // legend's, which scale by legendPpmm_ and so need it set first.
    const auto& f = fonts[which - 1];
    const double ppmm = which > 3 ? legendPpmm_ : ppmm_;
    plat::Font font;
    font.name = fontman->getFontName(*f.name);
    // The size is limited before the font manager sees it, so that size times ppmm stays within
    // kMostFontPixels; a negative size becomes 0. The resulting height is limited once more below.
    const double size = std::clamp(f.size, 0.0, kMostFontPixels / ppmm);
    font.height = -std::min(std::abs(fontman->fontHeight(*canvas_, *f.name, ppmm, size)), int(kMostFontPixels));
    font.weight = f.bold ? 700 : 400;
    font.italic = f.italic;
    canvas_->setFont(font);
    canvas_->setFontColour(std::max(0, f.colour));
}

void TchartPainter::setBrush(TColor colour) const {
    // Any negative colour means no fill. Shapes drawn afterwards get just their outline, which
    // lets an outline go over finished content.
    if (colour < 0) {
        canvas_->setBrushStyle(plat::BrushStyle::Clear);
        return;
    }
    canvas_->setBrushStyle(plat::BrushStyle::Solid);
    canvas_->setBrushColour(colour);
}

void TchartPainter::line(int x1, int y1, int x2, int y2) {
    segment_.assign({{x1, y1}, {x2, y2}});
    canvas_->polyline(segment_);
}

void TchartPainter::arc(int x, int y, double r, double a0, double a1) {
    // About one step for every two pixels of arc length: a quarter circle of radius 100 is 157
    // pixels long and gets 79 steps, thus 80 points.
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(a1 - a0) * r / 2)), 1, kMostArcPoints);
    for (int k = 0; k <= steps; ++k) {
        const double a = a0 + (a1 - a0) * k / steps;
        // Angles start at the top and grow clockwise: 0 is straight up, a quarter turn points
        // right. Points are added to pts_ without clearing it, so that callers can join several
        // arcs into one outline; they clear it themselves.
        pts_.push_back({pix(x + r * std::sin(a)), pix(y - r * std::cos(a))});
    }
}

void TchartPainter::wedge(int x, int y, double r, double a0, double a1, TColor colour) {
    pts_.clear();
    // The centre comes first, so closing the polygon draws both straight sides of the sector.
    pts_.push_back({x, y});
    arc(x, y, r, a0, a1);
    setBrush(colour);
    canvas_->polygon(pts_);
}

plat::Rect TchartPainter::draw(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart) {
    if (!usable(ppmm)) return {};
    begin(canvas, ppmm, chart);
    switch (chart.fcode) {
        case Tchart::kTable: return table(x, y);
        case Tchart::kShopLabel: shopLabel(x, y); break;
        case Tchart::kPie: pie(x, y); break;
        case Tchart::kHistogram: histogram(x, y, false); break;
        case Tchart::kUnitHistogram: histogram(x, y, true); break;
        case Tchart::kRose: rose(x, y); break;
        case Tchart::kSplitCircle: splitCircle(x, y); break;
        default: break;  // graphs and single pies draw nothing
    }
    return {};
}

// --- table ---

TchartPainter::TtableLayout TchartPainter::tableLayout() const {
    const Tchart& c = *chart_;
    const double f = rowFactor(c);
    TtableLayout t;
    // Item 0 is the title when there is one, so the rows start at t.first. The title's text is
    // read from it unchecked: both callers return early for a chart without items.
    const int n = static_cast<int>(c.items.size());
    t.first = c.withTitle ? 1 : 0;
    t.titleHeight = c.withTitle ? truncPix(c.fontsize3 * ppmm_ * f) : 0;
    t.lineHeight = truncPix(std::max(c.fontsize, c.fontsize2) * ppmm_ * f);
    // With 4 items, a title of 80 pixels and rows of 64, the height is 3 * 64 + 80 = 272 and the
    // half 136.
    t.halfHeight =
        c.withTitle ? pix(((n - 1.0) * t.lineHeight + t.titleHeight) * 0.5) : pix(n * 1.0 * t.lineHeight * 0.5);
    if (c.withTitle) {
        useFont(3);
        t.titleWidth = canvas_->textWidth(" " + c.items[0].strValue + " ");
    }
    useFont(1);
    // One caption is enough to make a caption column. With none, its width stays 0 and the values
    // begin at the table's left edge.
    for (int i = t.first; i < n; ++i)
        if (!c.items[std::size_t(i)].caption.empty()) t.withCaptions = true;
    if (t.withCaptions)
        for (int i = t.first; i < n; ++i)
            t.captionWidth = std::max(t.captionWidth, canvas_->textWidth(" " + c.items[std::size_t(i)].caption + " "));
    useFont(2);
    for (int i = t.first; i < n; ++i)
        t.valueWidth = std::max(t.valueWidth, canvas_->textWidth(" " + c.items[std::size_t(i)].strValue + " "));
    // The wider of the title and the two columns together sets the table's width.
    t.halfWidth = std::max(t.captionWidth + t.valueWidth, t.titleWidth) / 2;
    return t;
}

plat::Rect TchartPainter::table(int x, int y) {
    const Tchart& c = *chart_;
    if (c.items.empty()) return {};
    const TtableLayout t = tableLayout();
    // The reference point is the table's centre. Backgrounds are painted first, then the outline
    // and dividers, and the texts last, so that no fill covers a line or a letter.
    const int left = x - t.halfWidth, right = x + t.halfWidth, top = y - t.halfHeight, bottom = y + t.halfHeight;
    const int rowsTop = top + t.titleHeight, boundary = left + t.captionWidth;
    if (c.withTitle && c.backcolour3 >= 0) {
        setBrush(c.backcolour3);
        canvas_->fillRect({left, top, right, rowsTop});
    }
    if (t.withCaptions && c.backColour >= 0) {
        setBrush(c.backColour);
        canvas_->fillRect({left, rowsTop, boundary, bottom});
    }
    if (c.backcolour2 >= 0) {
        setBrush(c.backcolour2);
        canvas_->fillRect({boundary, rowsTop, right, bottom});
    }
    // With a clear brush the outline rectangle leaves the backgrounds just painted visible.
    setBrush(Tchart::kNone);
    canvas_->rectangle({left, top, right, bottom});
    if (c.withTitle) {
        line(left, rowsTop, right - 1, rowsTop);
        useFont(3);
        canvas_->setTextAlign(plat::taLeft);
        fontman->VCentredText(*canvas_, left, top, rowsTop, " " + c.items[0].strValue);
    }
    const int n = static_cast<int>(c.items.size());
    if (c.withdividers) {
        // Dividers lie between rows, one fewer than the rows: 4 items with a title are 3 rows and
        // get 2 lines.
        for (int k = 1; k < n - t.first; ++k)
            line(left, rowsTop + k * t.lineHeight, right - 1, rowsTop + k * t.lineHeight);
        if (t.withCaptions) line(boundary, rowsTop, boundary, bottom);
    }
    // Column by column: one font each.
    if (t.withCaptions) {
        useFont(1);
        // Captions end at the boundary and values start there; the space added to each text keeps
        // the two columns apart.
        canvas_->setTextAlign(plat::taRight);
        for (int i = t.first; i < n; ++i) {
            const int rowTop = rowsTop + (i - t.first) * t.lineHeight;
            fontman->VCentredText(*canvas_, boundary, rowTop, rowTop + t.lineHeight,
                                  c.items[std::size_t(i)].caption + " ");
        }
    }
    useFont(2);
    canvas_->setTextAlign(plat::taLeft);
    for (int i = t.first; i < n; ++i) {
        const int rowTop = rowsTop + (i - t.first) * t.lineHeight;
        fontman->VCentredText(*canvas_, boundary, rowTop, rowTop + t.lineHeight,
                              " " + c.items[std::size_t(i)].strValue);
    }
    // begin does not set the text alignment, so each method that changes it puts it back to left
    // for the next one.
    canvas_->setTextAlign(plat::taLeft);
    return {left, top, right, bottom};
}

// --- shop label ---

void TchartPainter::shopLabel(int x, int y) {
    const Tchart& c = *chart_;
    if (c.items.empty()) return;
    // The height of the label's body and also of the pointer under it. A 4 mm font at 10 pixels
    // per mm gives 70, so the body spans y - 140 to y - 70 and the pointer's tip is at (x, y).
    const int l = truncPix(ppmm_ * c.fontsize * 1.75);
    const std::string text = c.items[0].strValue + (c.asPercent ? "%" : "");
    useFont(1);
    const int n = l / 4, w = (canvas_->textWidth(text) + n) / 2;
    int r = l / 3;
    // A short text shrinks the corner radius. With l = 70 and a text 13 pixels wide, n is 17, w is
    // 15 and r falls from 23 to 7; an empty text gives r = 0 and square corners.
    if (w - r < n / 2) r = w - n / 2;
    const int top = y - 2 * l, base = y - l;
    pts_.clear();
    const double quarter = std::numbers::pi / 2;
    if (!c.roundCorners || r <= 0) {
        pts_.insert(pts_.end(),
                    {{x - w, top}, {x + w, top}, {x + w, base}, {x + n, base}, {x, y}, {x - n, base}, {x - w, base}});
    } else {
        // Whether the pointer's base fits on the straight part of the lower edge. If not, its two
        // base points are left out and the tip joins the corner arcs directly, as otherwise the
        // outline would turn back on itself.
        const bool besidePointer = n < w - r;
        // The outline runs clockwise from the upper left corner. The arcs and pointer points must
        // keep this order, since they are added to one polygon.
        arc(x - w + r, top + r, r, -quarter, 0);
        arc(x + w - r, top + r, r, 0, quarter);
        arc(x + w - r, base - r, r, quarter, 2 * quarter);
        if (besidePointer) pts_.push_back({x + n, base});
        pts_.push_back({x, y});
        if (besidePointer) pts_.push_back({x - n, base});
        arc(x - w + r, base - r, r, 2 * quarter, 3 * quarter);
    }
    setBrush(c.backColour);
    canvas_->polygon(pts_);
    canvas_->setTextAlign(plat::taCenter);
    fontman->VCentredText(*canvas_, x, top, base, text);
    canvas_->setTextAlign(plat::taLeft);
}

// --- pie ---

bool TchartPainter::pieAngles(std::vector<double>& ends) const {
    const Tchart& c = *chart_;
    // Without asPercent, maxValue stands for the full circle, so smaller values leave part of it
    // open. With asPercent the sum of the values does, and they fill it.
    double total = c.maxValue;
    if (c.asPercent) {
        total = 0;
        for (const TchartItem& item : c.items) total += item.value;
    }
    ends.clear();
    // A total that is zero, negative or not finite gives no angles, and ends stays empty.
    if (!(total > 0) || !std::isfinite(total)) return false;
    double a = 0;
    for (const TchartItem& item : c.items) {
        if (item.value > 0) a += item.value / total * kTwoPi;
        // Items without a positive value also get an entry, equal to the one before, so ends keeps
        // the same indexes as the items. Values 1 and 3 as percent end at a quarter and at a full
        // turn.
        ends.push_back(a);
    }
    return true;
}

void TchartPainter::pie(int x, int y) {
    const Tchart& c = *chart_;
    // The multiplier is a percentage of the radius: size 20 mm at 10 pixels per mm with multiplier
    // 50 gives 50 pixels.
    const int n = pix(ppmm_ * c.size * 0.5 * c.multiplier / 100);
    if (n <= 0) return;
    // Drawn first, in the background colour set by begin: it shows wherever no wedge covers it,
    // and alone when there are no usable angles.
    canvas_->ellipse({x - n, y - n, x + n, y + n});
    if (!pieAngles(ends_)) return;
    double a0 = 0;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        if (c.items[i].value > 0) wedge(x, y, n, a0, ends_[i], c.items[i].colour);
        a0 = ends_[i];
    }
}

// --- histograms ---

int TchartPainter::histogramBarRight(int x, int halfWidth, int i) const {
    const double n = static_cast<double>(chart_->items.size());
    // Each edge is computed from the full width rather than by adding a rounded bar width, so
    // rounding errors do not add up. For x = 100, a half width of 50 and 3 items the edges are 83,
    // 117 and 150.
    return pix(2.0 * halfWidth * (i + 1) / n + x - halfWidth);
}

void TchartPainter::histogram(int x, int y, bool units) {
    const Tchart& c = *chart_;
    const int n = pix(ppmm_ * c.width * 0.5);
    const double h = std::clamp(ppmm_ * c.size, -kMostPixels, kMostPixels);
    // The base line lies half the full height below y, so a bar of maxValue reaches as far above
    // y.
    const int base = pix(h / 2) + y;
    // Drawn before maxValue is tested, so a chart without a usable scale still shows its base
    // line.
    line(x - n, base - 1, x + n - 1, base - 1);
    if (!(c.maxValue > 0) || n <= 0) return;
    const double unit = h / c.maxValue;
    int left = x - n;
    for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
        const TchartItem& item = c.items[std::size_t(i)];
        const int right = histogramBarRight(x, n, i);
        const double v = units ? std::nearbyint(item.value) : item.value;
        const int top = base - pix(h * v / c.maxValue);
        setBrush(item.colour);
        // A negative value puts top below base; ordering the two makes the bar hang under the base
        // line.
        canvas_->rectangle({left, std::min(top, base), right, std::max(top, base)});
        const double t = std::trunc(std::clamp(item.value, 0.0, kMostPixels));
        // At most one line a pixel row: finer units would only repaint the same rows.
        const double step = std::max(1.0, 1 / unit);
        if (units)
            for (double k = 1; k <= t - 1 && k * unit <= kMostPixels; k += step) {
                const int ly = base - pix(k * unit);
                line(left, ly, right - 1, ly);
            }
        left = right;
    }
}

// --- rose ---

void TchartPainter::rose(int x, int y) {
    const Tchart& c = *chart_;
    const int n = static_cast<int>(c.items.size());
    if (n == 0 || !(c.maxValue > 0)) return;
    // Starts half a sector before the top, which centres the first sector on it: with 4 items it
    // runs from -45 to 45 degrees.
    double a0 = -std::numbers::pi / n;
    for (int i = 0; i < n; ++i) {
        const double a1 = (i + 0.5) * kTwoPi / n;
        // The radius, not the area, grows with the value: half of maxValue reaches half as far as
        // maxValue itself.
        const int r = pix(c.items[std::size_t(i)].value * c.size * 0.5 * ppmm_ / c.maxValue);
        if (r > 0) wedge(x, y, r, a0, a1, c.items[std::size_t(i)].colour);
        // Moves on for skipped items too, so each item keeps its own direction.
        a0 = a1;
    }
}

// --- split circle ---

void TchartPainter::splitCircle(int x, int y) {
    const Tchart& c = *chart_;
    const int n = pix(ppmm_ * c.size * 0.5);
    if (n <= 0 || n > kMostClipRadius) return;
    const plat::Rect circle{x - n, y - n, x + n, y + n};
    pts_.clear();
    // The clip path is a full circle built from points; it lets the backgrounds be filled as plain
    // rectangles and still end at the circle.
    arc(x, y, n, 0, kTwoPi);
    canvas_->beginPath();
    canvas_->polygon(pts_);
    canvas_->endPath();
    if (!tranman->clipToPath(*canvas_)) return;
    if (c.backColour >= 0) {
        setBrush(c.backColour);
        canvas_->fillRect(circle);
    }
    useFont(1);
    canvas_->setTextAlign(plat::taCenter);
    fontman->BaseTextOut(*canvas_, x, y - n / 5, strValue(c, 0));
    // The second clip covers the lower half and is taken while the first is active. Each clip that
    // succeeds needs its own unclip, so a new early return in between must not skip one.
    canvas_->beginPath();
    canvas_->polygon({{x - n, y}, {x + n, y}, {x + n, y + n}, {x - n, y + n}});
    canvas_->endPath();
    if (tranman->clipToPath(*canvas_)) {
        if (c.backcolour2 >= 0) {
            setBrush(c.backcolour2);
            canvas_->fillRect(circle);
        }
        useFont(2);
        fontman->TopTextOut(*canvas_, x, y + n / 5, strValue(c, 1));
        tranman->unclip();
    }
    tranman->unclip();
    canvas_->setTextAlign(plat::taLeft);
    // Outline and middle line follow after both clips are gone, so the clip does not cut off the
    // outer half of a thick pen; the clear brush keeps the halves visible.
    setBrush(Tchart::kNone);
    canvas_->ellipse(circle);
    line(x - n, y, x + n, y);
}

// --- sizes ---

plat::Rect TchartPainter::measure(plat::Canvas& canvas, double ppmm, double& widthmm, double& heightmm,
                                  const Tchart& chart) {
    widthmm = heightmm = 0;
    if (!usable(ppmm)) return {};
    // The text widths below need the canvas, chart and scale stored here. As a side effect,
    // measuring changes the canvas's pen, brush and font.
    begin(canvas, ppmm, chart);
    const Tchart& c = chart;
    const double n = static_cast<double>(c.items.size());
    switch (c.fcode) {
        case Tchart::kTable: {
            if (c.items.empty()) return {};  // no rows to size
            const double f = rowFactor(c), title = c.withTitle ? c.fontsize3 * f : 0;
            const double lh = std::max(c.fontsize, c.fontsize2) * f;
            // The height comes straight from the font sizes, without rounding to pixels: 4 items
            // with a 5 mm title, 4 mm rows and no dividers give 3 * 6.4 + 8 = 27.2 mm. The width
            // has to be measured in pixels and divided by ppmm.
            heightmm = c.withTitle ? lh * (n - 1) + title : n * lh;
            const TtableLayout t = tableLayout();
            widthmm = std::max(t.captionWidth + t.valueWidth, t.titleWidth) / ppmm + c.Lwidth;
            break;
        }
        case Tchart::kShopLabel: {
            const int l = truncPix(c.fontsize * ppmm * 1.75);
            // Body and pointer are each l high, as shopLabel draws them: a 4 mm font at 10 pixels
            // per mm gives 14 mm plus the line width.
            heightmm = 2.0 * l / ppmm + c.Lwidth;
            useFont(1);
            const std::string text = strValue(c, 0) + (c.asPercent ? "%" : "");
            widthmm = (canvas.textWidth(text) + l / 4) / ppmm + c.Lwidth;
            break;
        }
        default:
            // A pie is as wide as its size, whatever its multiplier; the other kinds here have a
            // width of their own.
            widthmm = (c.fcode == Tchart::kPie ? c.size : c.width) + c.Lwidth;
            heightmm = c.size + c.Lwidth;
    }
    return {0, 0, pix(widthmm * ppmm), pix(heightmm * ppmm)};
}

// --- previews ---

void TchartPainter::fillSamples(Tchart& chart) {
    auto& items = chart.items;
    const std::size_t n = items.size();
    // Replaces zero values by a falling series, each a share of the item before: maxValue 10 and
    // factor 0.7 give 10, 7, 4.9, or 10, 7, 4 in whole numbers. Values already set are kept and
    // the series goes on from them.
    const auto falling = [&](double factor, bool whole) {
        for (std::size_t i = 0; i < n; ++i) {
            if (items[i].value != 0) continue;
            const double v = i == 0 ? chart.maxValue : factor * items[i - 1].value;
            items[i].value = whole ? std::trunc(v) : v;
        }
    };
    switch (chart.fcode) {
        case Tchart::kTable:
            for (std::size_t i = 0; i < n; ++i)
                if (items[i].strValue.empty()) items[i].strValue = std::to_string(i);
            break;
        case Tchart::kShopLabel:
            if (n > 0 && items[0].strValue.empty()) items[0].strValue = "42";
            break;
        case Tchart::kHistogram:
        case Tchart::kGraph: falling(0.7, false); break;
        case Tchart::kUnitHistogram: falling(0.7, true); break;
        case Tchart::kRose: falling(0.85, false); break;
        case Tchart::kSplitCircle: {
            const char* const samples[] = {"TyH", "12.34"};
            for (std::size_t i = 0; i < std::min<std::size_t>(n, 2); ++i)
                if (items[i].strValue.empty()) items[i].strValue = samples[i];
            break;
        }
        default:
            // Several empty items share 70 percent of maxValue, so 4 items at 100 get 17.5 each
            // and a pie drawn against maxValue stays partly open.
            for (TchartItem& item : items)
                if (item.value == 0) item.value = n == 1 ? 0.4 * chart.maxValue : 0.7 * chart.maxValue / double(n);
    }
}

void TchartPainter::preview(plat::Canvas& canvas, const plat::Rect& box, TColor backColour, Tchart& chart) {
    try {
        const int w = box.width();
        const int x = (box.left + box.right) / 2;
        int y = (box.top + box.bottom) / 2;
        // Makes the chart's size 80 percent of the box width: 40 mm in 200 pixels gives 4 pixels
        // per mm. A size of 0 gives an infinite scale, which draw turns away, leaving just the
        // background.
        double ppmm = 0.8 * w / chart.size;
        // Must come before measure, as the sample texts count towards the measured size.
        fillSamples(chart);
        if (chart.fcode == Tchart::kTable || chart.fcode == Tchart::kShopLabel) {
            double wmm = 0, hmm = 0;
            measure(canvas, fontman->ppmm(canvas), wmm, hmm, chart);
            // The size measured at the canvas's own scale gives the scale that fits. A table of 40
            // by 20 mm in a width of 200 gets the smaller of 160 / 40 and 160 / 20, thus 4.
            ppmm = chart.fcode == Tchart::kTable ? std::min(0.8 * w / wmm, 0.8 * w / hmm) : 0.8 * w / hmm;
            if (chart.fcode == Tchart::kShopLabel) y = pix(0.9 * w);
        }
        // Set after measure, which leaves its own brush on the canvas.
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(std::max(0, backColour));
        canvas.fillRect(box);
        draw(canvas, x, y, ppmm, chart);
    } catch (const std::exception&) {
        reportError("PreviewChart");
    }
}

// --- the renderer's operations ---

plat::Rect Trender::DrawChart(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart) {
    // One painter serves every chart and keeps the current canvas and chart in its members, so a
    // chart must not be drawn or measured from within the drawing of another.
    return chart_->draw(canvas, x, y, ppmm, chart);
}

plat::Rect Trender::MeasureChart(plat::Canvas& canvas, double ppmm, double& widthmm, double& heightmm,
                                 const Tchart& chart) {
    return chart_->measure(canvas, ppmm, widthmm, heightmm, chart);
}

void Trender::DrawChartLegend(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart) {
    chart_->drawLegend(canvas, x, y, ppmm, chart);
}

void Trender::PreviewChart(plat::Canvas& canvas, const plat::Rect& box, TColor backColour, Tchart& chart) {
    // The samples are written into the caller's chart and stay there afterwards; pass a copy to
    // keep the missing values missing.
    chart_->preview(canvas, box, backColour, chart);
}
