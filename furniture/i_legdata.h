#pragma once
// The legend item (TlegData): a key of the styles of one layer's style set, or a predefined
// legend or colour range of that set, with its key lines, its measuring and its drawing
// through the renderer (renderMan).
//
// Rules:
// - Loading reads onto the current values (the owner resets the item first).
// - The option picks the styles: "selected" those of styleList, "in view" those of
//   inViewList, "in view and selected" both at once; any other text all styles of the chosen
//   object types; an empty option draws nothing. "option" is always written; "styles" only
//   for the two options that use the list.
// - Before measuring or drawing, columns below 1 become 1 and a patch width below 10 mm
//   becomes 20 mm, in the item's own fields too.
// - Without a style set (ssr) the legend measures 0 and draws nothing; a predefined name the
//   set does not hold, or of a style that is no legend or colour range, draws nothing.
#include <string>

#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"

class Tstylesetrec;

namespace plat {
class Canvas;
}

class TlegData {
public:
    TlegData();
    void clearValues();
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;
    // Rebuilds the legend's entries from the style set's styles of the chosen types.
    void refresh();
    // The height the legend needs with columns widthMM wide; 0 without a style set.
    double NaturalHeightMM(plat::Canvas& canvas, double widthMM);
    // At the box's top-left; mp: the map's metres per pixel.
    void Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double mp);

    // The legend layout the item draws through.
    Tlegend& legendLayout() { return legend; }
    // Whether the option restricts the legend to styleList.
    bool usesStyleList() const { return option == "selected" || option == "in view and selected"; }

    Tstylesetrec* ssr = nullptr;           // not owned
    const TStringList* inViewList = nullptr;  // not owned
    std::string option;
    std::string layername, layerName2;
    TStringList styleList;
    std::string title, titlefont, titlecolour;
    double titlefontsize = 3.0;
    bool titlecentre = false, titlebold = false, titleitalic = false;
    std::string fontname, fontcolour;
    double fontsize = 2.0;
    bool bold = false, italic = false;
    double patchwidth = 15;
    int columns = 1;
    bool withcollines = false;  // lines between columns: kept in memory only, neither saved nor drawn
    std::string predefined;
    bool autoHeight = true;
    double maxHeightMM = 0;
    bool polys = true, lines = true, points = true, textobs = true;
    bool bytype = false, byCat = false, alpha = false;

private:
    void copySettings();
    void drawPredefined(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double mp);

    Tlegend legend;
    TcolourRange range;
};
