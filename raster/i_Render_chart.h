#pragma once
// Charts drawn by the renderer (TchartPainter, behind Trender's DrawChart, MeasureChart,
// DrawChartLegend and PreviewChart): the eight kinds of chart at a point of a canvas, their
// sizes, the legend box with the chart magnified and its captions, and previews with sample
// values.
//
// Rules:
// - Lengths of a chart are millimetres, turned into pixels by the caller's ppmm; a ppmm of 0
//   or below (or not finite) draws nothing and gives the empty rectangle.
// - Angles run clockwise from straight up: the point at angle a and radius r from (x, y) is
//   (x + r sin a, y - r cos a), rounded. Pie wedges and rounded corners are polygons whose
//   arcs have a corner about every two pixels.
// - A pie or rose whose total or maxValue is 0 or below has no slices or sectors; histograms
//   with maxValue 0 or below have no bars. Only items with a value above 0 get a slice.
// - Tables and shop labels need items; without any they draw nothing (a table measures 0).
// - Pixel coordinates and lengths are kept within +-kMostPixels and fonts within
//   kMostFontPixels, so hostile sizes clip instead of overflowing; unit lines are drawn at
//   most one a pixel row; split circles wider than their clip allows draw nothing.
// - Legend boxes: captions stand right-aligned left of the chart (a table's caption2 rows
//   too, bottom-aligned on the content); leaders run dotted grey from just right of the
//   caption along its row, then up or down to the anchor, and end in a dot.
// - The work point lists only grow: drawing again makes them allocate nothing, and lines,
//   leaders and their pen take none an item.
// - Interface thread only (the renderer's state and the transform manager are shared).
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/pen.h"
#include "platform/rect.h"

class Tchart;
namespace plat {
class Canvas;
}

class TchartPainter {
public:
    static constexpr double kMostPixels = 1 << 15, kMostFontPixels = 1 << 12;
    // The split circle clips through a region of its outline, whose cost grows with the
    // square of its height: larger circles draw nothing.
    static constexpr int kMostClipRadius = 1 << 11;
    // A pixel coordinate or length, rounded and kept within +-kMostPixels; 0 for NaN.
    static int pix(double v);

    plat::Rect draw(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart);
    // widthmm and heightmm are set; both 0 and the empty rectangle for ppmm 0 or below.
    plat::Rect measure(plat::Canvas& canvas, double ppmm, double& widthmm, double& heightmm, const Tchart& chart);
    void drawLegend(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart);
    // Fills the chart's missing values with samples (the chart changes), fills box and
    // draws the chart fitted in it.
    void preview(plat::Canvas& canvas, const plat::Rect& box, TColor backColour, Tchart& chart);
    // Writes the preview's sample values where the chart's items miss them.
    static void fillSamples(Tchart& chart);

private:
    // The table's layout at the current font sizes (pixels).
    struct TtableLayout {
        int titleHeight = 0, lineHeight = 0, halfHeight = 0, halfWidth = 0;
        int captionWidth = 0, valueWidth = 0, titleWidth = 0;
        bool withCaptions = false;
        int first = 0;  // the first row's item
    };
    struct Tanchor {
        int item = 0;
        plat::Point at;
    };
    void begin(plat::Canvas& canvas, double ppmm, const Tchart& chart);
    // Font 1, 2 or 3 of the chart, or 4 and 5 for the legend's captions and title.
    void useFont(int which) const;
    void setBrush(TColor colour) const;
    // A solid black pen of the width, at least 1 pixel.
    void setBlackPen(int width) const;
    void line(int x1, int y1, int x2, int y2);
    TtableLayout tableLayout() const;
    plat::Rect table(int x, int y);
    void shopLabel(int x, int y);
    void pie(int x, int y);
    void histogram(int x, int y, bool units);
    void rose(int x, int y);
    void splitCircle(int x, int y);
    // The end angle of each item's slice, with anchors from its middle; false for no slices.
    bool pieAngles(std::vector<double>& ends) const;
    int histogramBarRight(int x, int halfWidth, int i) const;
    // Arc points around (x, y) from angle a0 to a1 at radius r appended to pts_.
    void arc(int x, int y, double r, double a0, double a1);
    void wedge(int x, int y, double r, double a0, double a1, TColor colour);

    void legendCaptions(int s, int p, int c, int contentBottom, const Tchart& shown);
    void tableCaptions(int x, int contentBottom);
    void anchoredCaptions(int x, int p, std::vector<Tanchor>& anchors);
    void histogramCaptions(int x, int s, int p, double chartPpmm);
    void leader(int x, int rowY, const plat::Point& to, bool vertical);
    int px(double mm) const;

    plat::Canvas* canvas_ = nullptr;
    const Tchart* chart_ = nullptr;
    double ppmm_ = 0;
    double legendPpmm_ = 0;
    std::vector<plat::Point> pts_, segment_;
    std::vector<double> ends_;
    std::vector<Tanchor> anchors_;
    plat::Pen leaderPen_;  // dotted grey, made once a legend
};
