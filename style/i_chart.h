#pragma once
// Chart definitions (Tchart, style band 60000): a small diagram drawn at a point from a list
// of items (TchartItem), in one of eight kinds, with three fonts for its own texts and two
// for the legend box that shows it magnified with its items' captions. Sizes are millimetres;
// a colour below 0 is "none" (the area stays unfilled). Measuring and drawing a chart is the
// rendering engine's (raster/i_Render_chart.h).
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TchartItem {
public:
    TColor colour = 0;
    std::string name, caption, caption2;
    double value = 0;
    std::string strValue;
};

class Tchart {
public:
    // Kinds by fcode; any other code is a "single pie" that draws nothing.
    static constexpr int kTable = 1, kShopLabel = 2, kPie = 3, kHistogram = 4, kUnitHistogram = 5, kGraph = 6,
                         kRose = 7, kSplitCircle = 8;
    static constexpr TColor kNone = -1;

    int fcode = kPie;
    std::vector<TchartItem> items;
    double multiplier = 100;  // pie radius, percent of half the size
    std::string title;        // of the legend
    double maxValue = 100;    // fills a bar, a rose sector or, without asPercent, the pie
    double size = 10, width = 10, Lwidth = 0.1;
    // Font 1: captions and the split circle's upper text; 2: values and the lower text; 3: the table's title.
    std::string fontname = "Arial", fontname2 = "Arial", fontname3 = "Arial";
    double fontsize = 2.5, fontsize2 = 2.5, fontsize3 = 3;
    TColor fontColour = 0, fontcolour2 = 0, fontcolour3 = 0;
    bool bold = false, italic = false, bold2 = false, italic2 = false, bold3 = true, italic3 = false;
    // The body or caption column; the value column or lower half; the title row.
    TColor backColour = 0xFFFFFF, backcolour2 = 0xFFFFFF, backcolour3 = 0xFFFFFF;
    bool asPercent = false, roundCorners = false, withTitle = false, withdividers = false;
    // The legend box: captions font, title font, size, margin and background.
    std::string legfontname = "Arial", legfontname2 = "Arial";
    double legfontsize = 2.5, legfontsize2 = 3.5;
    TColor legFontcolour = 0, legFontcolour2 = 0;
    bool legbold = false, legitalic = false, legbold2 = true, legitalic2 = false;
    double legwidth = 60, legheight = 40, legMargin = 2;
    TColor legColour = 0xFFFFFF;
    bool legCentred = false, legBelow = false;
    double legMagnify = 100;  // the chart's size in the legend, percent
};
