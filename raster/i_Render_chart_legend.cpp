// The legend box of a chart: the chart magnified at the right of the box and its items'
// captions at its left, joined to the chart by dotted leader lines where the kind has them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_trans.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "raster/i_Render_chart.h"
#include "style/i_chart.h"

namespace {

constexpr TColor kLeaderGrey = 0x808080;

}  // namespace

// A positive length never comes out below 1 pixel, so thin pens, dashes and dots still show at
// small scales: 0.2 mm at 2 pixels a millimetre rounds to 0 and is returned as 1. Zero and
// negative lengths keep their rounded value.
int TchartPainter::px(double mm) const {
    const int p = pix(mm * legendPpmm_);
    return mm > 0 ? std::max(1, p) : p;
}

// The origin is moved to (x, y) first, so everything after it works in box coordinates from (0,
// 0). Background and title come first because the title decides the height left for the chart;
// then the chart is measured, placed against the right margin and drawn, and the captions follow
// from its centre and half width. The check on ppmm returns before the move, so each move is
// matched by the clear at the end.
void TchartPainter::drawLegend(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart) {
    if (!(ppmm > 0) || !std::isfinite(ppmm)) return;
    legendPpmm_ = ppmm;
    canvas_ = &canvas;
    chart_ = &chart;
    // Needs legendPpmm_ set above, because px scales by it.
    leaderPen_ = plat::dashedPen(kLeaderGrey, 1, {px(0.4), px(0.4)});
    tranman->move(canvas, x, y, 0);
    const int right = px(chart.legwidth), bottom = px(chart.legheight), m = px(chart.legMargin);
    // A negative legColour leaves the background unpainted.
    if (chart.legColour >= 0) {
        setBrush(chart.legColour);
        canvas.fillRect({0, 0, right, bottom});
    }
    int contentTop = m, contentBottom = bottom - m;
    if (!chart.title.empty()) {
        useFont(5);
        canvas.setTextAlign(chart.legCentred ? plat::taCenter : plat::taLeft);
        const int tx = chart.legCentred ? right / 2 : m;
        int top = m;
        // With legheight 60, margin 2, title size 4 and 10 pixels a millimetre, a title below
        // starts at 600 - 20 - 40 = 540 and the content ends at 520. A title above makes the
        // content start at 20 + 60 = 80 instead.
        if (chart.legBelow) {
            top = bottom - m - px(chart.legfontsize2);
            contentBottom = top - px(chart.legfontsize2 / 2);
        } else {
            contentTop = m + px(chart.legfontsize2 * 1.5);
        }
        fontman->TopTextOut(canvas, tx, top, chart.title);
        canvas.setTextAlign(plat::taLeft);
    }
    setBlackPen(px(0.2));
    double wmm = 0, hmm = 0;
    measure(canvas, ppmm, wmm, hmm, chart);
    // Half the magnified width: a chart 30 mm wide at legMagnify 200 becomes 60 mm wide, so c is
    // 30 mm in pixels. Centring the chart at right - m - c then puts its right edge on the margin.
    const int c = px(wmm * chart.legMagnify / 200);
    const int s = right - m - c, p = (contentTop + contentBottom) / 2;
    const double chartPpmm = ppmm * chart.legMagnify / 100;
    legendPpmm_ = ppmm;  // measure and draw set the chart's own
    if (chart.fcode == Tchart::kShopLabel) {
        // A shop label is placed by a point half its magnified height below the middle of the
        // content, and only the first item's caption is written, without a leader.
        const int g = px(hmm * chart.legMagnify / 200);
        draw(canvas, s, p + g, chartPpmm, chart);
        useFont(4);
        canvas.setTextAlign(plat::taRight);
        if (!chart.items.empty())
            fontman->VCentredText(canvas, s - c - px(chart.legfontsize * 1.5), p - g / 2, chart.items[0].caption);
    } else {
        draw(canvas, s, p, chartPpmm, chart);
        legendCaptions(s, p, c, contentBottom, chart);
    }
    canvas.setTextAlign(plat::taLeft);
    tranman->clear();
}

// Sets the caption font and right alignment once for all the helpers it calls. x, the right edge
// of the captions, lies one caption size left of the chart's left edge s - c.
void TchartPainter::legendCaptions(int s, int p, int c, int contentBottom, const Tchart& shown) {
    useFont(4);
    canvas_->setTextAlign(plat::taRight);
    const int x = s - c - px(shown.legfontsize);
    switch (shown.fcode) {
        case Tchart::kTable: tableCaptions(x, contentBottom); break;
        case Tchart::kPie:
        case Tchart::kRose: {
            // The list is shared between drawings, so it must be emptied even when the pie or rose
            // turns out to have no slices; otherwise the anchors of an earlier chart would get
            // captions here.
            anchors_.clear();
            const double mag = shown.legMagnify / 100;
            if (shown.fcode == Tchart::kPie) {
                if (pieAngles(ends_)) {
                    // The anchors lie at 70% of half the magnified size: size 20 at legMagnify 200
                    // gives 14 mm, where the half is 20 mm.
                    const double d = px(0.35 * shown.size * mag);
                    double a0 = 0;
                    for (std::size_t i = 0; i < shown.items.size(); ++i) {
                        const double mid = (a0 + ends_[i]) / 2;
                        if (shown.items[i].value > 0)
                            anchors_.push_back({int(i), {pix(s + d * std::sin(mid)), pix(p - d * std::cos(mid))}});
                        // Moves on for items without a slice too, since ends_ has an entry for
                        // every item.
                        a0 = ends_[i];
                    }
                }
            } else if (shown.maxValue > 0) {
                const int n = static_cast<int>(shown.items.size());
                for (int i = 0; i < n; ++i) {
                    const double v = shown.items[std::size_t(i)].value;
                    if (!(v > 0)) continue;
                    // Dividing by 160 instead of 100 puts the anchor at 62.5% of the sector's
                    // scaled length. Size 20, value 5 of maxValue 10 and legMagnify 200 give 6.25
                    // mm of 10 mm.
                    const double d = px(v * shown.size / 2 / shown.maxValue * shown.legMagnify / 160);
                    // Item 0 is centred on straight up, and n counts items without a value too, so
                    // they keep their angle: of four items, item 1 always points right.
                    const double mid = i * 2 * std::numbers::pi / n;
                    anchors_.push_back({i, {pix(s + d * std::sin(mid)), pix(p - d * std::cos(mid))}});
                }
            }
            anchoredCaptions(x, p, anchors_);
            break;
        }
        case Tchart::kHistogram:
        case Tchart::kUnitHistogram: histogramCaptions(x, s, p, legendPpmm_ * shown.legMagnify / 100); break;
        case Tchart::kSplitCircle: {
            // The left edge of the circle. Two lines fan out from its centre to the top and bottom
            // of that edge, where the captions of the first two items stand.
            const int e = s - c;
            canvas_->polyline({{e - px(2), p - c}, {e, p - c}, {s, p}, {e, p + c}, {e - px(2), p + c}});
            for (std::size_t i = 0; i < std::min<std::size_t>(2, shown.items.size()); ++i)
                fontman->VCentredText(*canvas_, e - px(4), i == 0 ? p - c : p + c, shown.items[i].caption);
            break;
        }
        default: break;
    }
}

void TchartPainter::tableCaptions(int x, int contentBottom) {
    const Tchart& c = *chart_;
    // The height of a row in millimetres, from the larger of the two fonts: sizes 3 and 2 without
    // dividers at legMagnify 200 give 8.4. Rows are counted up from contentBottom, so the last
    // item is centred 4.2 mm above it and the one before 12.6 mm.
    const double k = c.legMagnify * std::max(c.fontsize, c.fontsize2) * (c.withdividers ? 1.75 : 1.4) / 100;
    const int n = static_cast<int>(c.items.size());
    for (int i = 0; i < n; ++i) {
        const std::string& text = c.items[std::size_t(i)].caption2;
        if (!text.empty()) fontman->VCentredText(*canvas_, x, contentBottom - px(k / 2) - (n - i - 1) * px(k), text);
    }
}

// Sorts the caller's list by height so that captions stand in the same order as their anchors;
// equal heights keep item order. The rows are centred on p: three anchors with a gap of 20 pixels
// stand at p - 20, p and p + 20. An empty caption still takes up its row.
void TchartPainter::anchoredCaptions(int x, int p, std::vector<Tanchor>& anchors) {
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const Tanchor& a, const Tanchor& b) { return a.at.y < b.at.y; });
    const int gap = px(2 * chart_->legfontsize), count = static_cast<int>(anchors.size());
    const int top = p - (count - 1) * gap / 2;
    for (int r = 0; r < count; ++r) {
        const std::string& text = chart_->items[std::size_t(anchors[std::size_t(r)].item)].caption;
        if (text.empty()) continue;
        const int rowY = top + r * gap;
        fontman->VCentredText(*canvas_, x, rowY, text);
        leader(x, rowY, anchors[std::size_t(r)].at, true);
    }
}

void TchartPainter::histogramCaptions(int x, int s, int p, double chartPpmm) {
    const Tchart& c = *chart_;
    const int n = static_cast<int>(c.items.size());
    const int gap = px(2 * c.legfontsize), top = p - (n - 1) * gap / 2;
    // The chart's own bar geometry at its magnified scale.
    const int halfWidth = pix(chartPpmm * c.width * 0.5);
    const double h = chartPpmm * c.size;
    const int base = pix(h / 2) + p;
    int left = s - halfWidth;
    for (int i = 0; i < n; ++i) {
        const int right = histogramBarRight(s, halfWidth, i);
        const TchartItem& item = c.items[std::size_t(i)];
        // Item 0 gets the bottom row. Bars further right get higher rows, so a leader turning down
        // does not cross the rows of bars to its left.
        const int row = n - 1 - i, rowY = top + row * gap;
        if (!item.caption.empty()) {
            int inner = base;
            if (c.maxValue > 0) {
                if (c.fcode == Tchart::kUnitHistogram) {
                    // The middle of the top unit: value 3 of maxValue 5 at a height of 100 pixels
                    // is 50 above the base.
                    inner = base - pix((std::nearbyint(item.value) - 0.5) * h / c.maxValue);
                } else {
                    const int bar = pix(h * item.value / c.maxValue), half = (right - left) / 2;
                    // A tall bar is met half its width below its top, a low one at its middle. For
                    // a bar 20 pixels wide, a height of 80 gives 70 above the base and a height of
                    // 8 gives 4.
                    inner = base - (bar > half ? bar - half : bar / 2);
                }
            }
            fontman->VCentredText(*canvas_, x, rowY, item.caption);
            const plat::Point to{(left + right) / 2, inner};
            // Pixel y grows downwards, so the leader turns down only when the anchor is below the
            // row; otherwise it ends at the row's own height.
            leader(x, rowY, to, inner > rowY);
        }
        // Must also run for items without a caption, as the next bar starts where this one ends.
        left = right;
    }
}

// Without vertical the last two points coincide and the dot sits on the row. The black pen is put
// back at the end, but the brush stays grey.
void TchartPainter::leader(int x, int rowY, const plat::Point& to, bool vertical) {
    canvas_->setPen(leaderPen_);
    const int end = vertical ? to.y : rowY;
    segment_.assign({{x + px(1), rowY}, {to.x, rowY}, {to.x, end}});
    canvas_->polyline(segment_);
    const int r = px(1);
    canvas_->setPen(plat::solidPen(kLeaderGrey));
    setBrush(kLeaderGrey);
    canvas_->ellipse({to.x - r, end - r, to.x + r, end + r});
    setBlackPen(px(0.2));
}
