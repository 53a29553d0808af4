#pragma once
// The settings of a map item's collar (TcollarData): the framed border with texts at its
// corners and middles, the projected grid and the latitude/longitude grid, with their reset
// values and their key lines. The collar and grids are drawn elsewhere from these fields.
//
// Loading sets collarType to -1 first and resets nothing else: the owner resets the item.
// A collarType still -1 afterwards means the section held no collar line at all. Lines of
// the older collar form ("frame-type", "frame-border colour", "frame-tint",
// "frame-border width") are still read; when any was present the opacity becomes 100.
#include <string>

#include "foundation/i_base_types.h"

class TcollarData {
public:
    TcollarData();
    void clearValues();
    void loadfromList(const TStringList& list);
    // Appends the collar's lines to list.
    void SaveToList(TStringList& list) const;

    std::string colourstr = "76,128,192";
    std::string gridcolour = "8388608";  // navy
    std::string gridLLcolour = "20640";
    std::string fontcolour = "black";
    std::string tlText, tmText, trText, blText, bmText, brText;
    int collarType = 5;
    int opacity = 8;
    std::string fontname, gridfontname;  // the program font at creation
    double fontsize = 2.5, gridfontsize = 2.5;
    double gridstep = 0, gridLLstep = 0;
    double gridwidth = 0.2, gridLLwidth = 0.13;
    double innermm = 2.0, outermm = 10.0, OuterBordermm = 0.2;
    bool bold = false, italic = false;
    bool gridbold = false, griditalic = false;
    bool withgrid = false, withLLgrid = false;
    bool withMinor = true, withTrueNorth = true;
};
