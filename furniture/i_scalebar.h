#pragma once
// The scale bar (Tscalebar): its settings and key lines, the choice of a round major step
// in a fitting unit for the map scale (getsteps), and the texts of its labels. The bar is
// drawn by TscalebarDraw (furniture_gui), which keeps the working values below up to date.
//
// Working values: major is the major step in metres (in degrees for the degree class),
// minor the major step over the divisions (minorsteps), unittype the display unit and
// unitstype the unit class (0 metric, 50 imperial, 200 degrees); laststeps is the step count
// of the last draw. They survive between draws, so that a print at a finer resolution
// repeats the steps chosen on screen. Choosing the steps may change stored settings: degree
// bars switch the minor scale off, "fixed step" with no step takes 100, and outside
// "automatic" sizing the imposed unit may become the display unit.
#include <string>

#include "foundation/i_base_types.h"
#include "style/i_style_colour.h"

class Tscalebar {
public:
    static constexpr int metricClass = 0, imperialClass = 50, degreeClass = 200;
    static constexpr int kilometres = 1, metres = 2, centimetres = 3, millimetres = 4;
    static constexpr int miles = 51, yards = 52, feet = 53, inches = 54;
    static constexpr int degrees = 200, minutes = 204, seconds = 205;

    Tscalebar();
    // Reads the lines onto the current values; nothing is reset first.
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;

    // Chooses major, minor, the divisions and the display unit for scale; returns the divisions.
    int getsteps();
    // The label of step number step (-1 the subdivided step, left of zero); empty for the
    // steps that carry none. The end label is label(step, true).
    std::string label(int step, bool atEnd = false) const;
    // The display unit's name after the end label; "1" drops a final "s".
    std::string unitName(const std::string& endLabel) const;

    int scaleType = 0;  // 0 ticks, 1 alternating line, 2 boxes, 3 two rows, 4 bracket; 100+ older choices
    Tcolour colour;
    std::string fontname;
    double fontsizeMM = 2.5;
    bool bold = false, italic = false;
    bool withMinorscale = true;
    bool showNumericScale = true;
    bool longunitname = false;
    double scale = 10000;
    double fixedstep = 5;
    int imposedUnit = kilometres;
    std::string sizingmode = "automatic";  // "automatic", "fixed size" or "fixed step"
    TColor textHightlightColour = -1;

    double major = 0, minor = 0;
    int minorsteps = 5, laststeps = 0;
    int unittype = metres, unitstype = metricClass;

private:
    int unitClass() const;
    int metricSteps(bool fixedStep);
    int imperialSteps(bool fixedStep);
    int degreeSteps(bool fixedStep);
};
