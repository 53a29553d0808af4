#pragma once
// Thematic ranges (TcolourRange): an ordered list of bands (Tbandrec) that maps a value to a
// colour, a symbol size or a style, kept as a definition text of key=value lines that starts
// with "type=range". Range types: "colour" (the default), "fill", "line" and "point"; the
// latter three name styles of the range's style set. A range "as strings" gives each band a
// text value instead of a numeric start; getColour and getSize look only at the starts.
//
// Colours are colour values with red in the low byte; an intensity is a percentage toward
// white (100 the colour itself). Bands are kept in ascending order of their start; the range
// relies on that order and does not sort.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tstylesetrec;

class Tbandrec {
public:
    // The band definition: key=value items joined by ",".
    std::string getdef() const;
    // Resets intensities to 100, the mode to solid and the style to "default" first.
    void setdef(const std::string& value);

    int minColour = 0, minIntensity = 100;
    int maxColour = 0, maxIntensity = 100;
    int mode = 0;  // 0 solid, 1 use max, 2 use next min
    double min = 0;
    double minsize = 5, maxsize = 5;
    std::string strValue;
    std::string caption;
    std::string stylename;
    int y = 0;  // the range editor's screen position
};

class TcolourRange : public TObject {
public:
    static constexpr int solid = 0, useMax = 1, useNextMin = 2;

    TcolourRange();

    // The colour faded from white to the intensity.
    static TColor atIntensity(int colour, int intensity);
    // "use max" and "use next min", whose bands grade from edge to edge.
    static bool graded(int mode) { return mode == useMax || mode == useNextMin; }

    // --- the definition text ---
    std::string getdef() const;
    // A text without bands still gives one band from 0, black to white for type "colour".
    void setdef(const std::string& value);
    // Clears (keeping the name) and sets the type, leaving one default band.
    void setType(const std::string& value);

    // --- bands; indexes must be valid ---
    int getcount() const { return static_cast<int>(bands.size()); }
    Tbandrec& getItem(int index) { return bands[static_cast<std::size_t>(index)]; }
    const Tbandrec& getItem(int index) const { return bands[static_cast<std::size_t>(index)]; }
    // The first band's start.
    double getmin() const { return bands.front().min; }
    // A black band from 0 in mode "use next min", at the end; its position.
    int add();
    // Splits the band at index: the new band at index keeps the old start, and the old band
    // starts half-way to the next start (the top value for the last band) with the colour
    // half-way to the next start colour (its own end colour for the last band).
    void insert(int index);
    void remove(int index);
    // Frees the bands and sets every default except name, grayscale and ssr.
    void clear();

    // --- terrain schemes: seven bands from -100 ---
    // Land bands at 0.15, 0.30, 0.45 and 1 of maxz; top value 1.5 × maxz.
    void TerrainColours(double maxz);
    // The same colours at heights in metres up to 1000; top value 1500.
    void UKterraincolours();

    // --- lookups ---
    // White without bands; grey levels while grayscale is set.
    TColor getColour(double value) const;
    // 1 without bands; graded within the band, the last band up to the top value.
    double getSize(double value) const;

    // --- the legend bar: values from the first start at y2 up to the top value at y1 ---
    struct TbarStrip {
        int index;  // the band; -1 for the values that match no band
        int top, bottom;
    };
    struct TbarCaption {
        std::string text;
        int y;
        bool valueCaption;  // a value at a band edge, else a band's caption at its middle
        bool aboveSea;      // a terrain legend's ticks stop at the profile above sea level
    };
    struct TlegendBar {
        std::vector<TbarStrip> strips;
        std::vector<TbarCaption> captions;
    };
    TlegendBar legendBar(int y1, int y2) const;
    // A value as the legend writes it at a band edge: for a terrain legend in the altitude
    // unit with no decimals and "Sea level" for 0, else with the user units.
    std::string valueCaption(double v) const;

    std::string fType = "colour";
    std::vector<Tbandrec> bands;
    Tstylesetrec* ssr = nullptr;  // not owned
    double topvalue = 100;
    double snap = 5;
    bool asStrings = false;
    bool grayscale = false;
    bool withcontours = true;
    bool withseacontour = false;
    std::string contourColour = "172,113,106";
    bool withedges = false;
    bool hidden = false;
    double contourspacing = 50;
    double singlecontour = -9999;  // none
    int units = 0;
    int slopemin = 3, slopemax = 25;
    int altPercent = 40, slopePercent = 20, bearPercent = 20;
    std::string name;
    std::string allOtherStr;
    int defaultcolour = 0, defaultintensity = 30;
    std::string defaultstyle = "default";
    std::string legTitle, legUserUnits;
    double legWidth = 80, legHeight = 80, legMargin = 6, legColWidth = 30;
    std::string legTitleFont, legTitleFontColour = "black";
    std::string Legbackcolour = "none";
    bool legTitleBold = false, legTitleItalic = false, legTitleUnderline = false;
    double legTitleFontSize = 4;
    std::string legFont, legFontColour = "black";
    bool legBold = false, legItalic = false, legUnderline = false;
    double legFontSize = 3;
    bool LegTerrain = false;
    int LegUnits = 0;

private:
    // The band whose start is the last one not above value, within the bands' span.
    std::size_t bandOf(double value) const;
    // The start of the band after index, the top value for the last.
    double nextStart(std::size_t index) const;
    TColor bandColour(std::size_t index, double value) const;
    bool wholeNumbered() const;
    // A band's own caption, or for a solid band its span.
    std::string bandCaption(std::size_t index, bool whole) const;
    std::string withUserUnits(const std::string& text) const;
    void stringsBar(int y1, int y2, TlegendBar& bar) const;
    void numericBar(int y1, int y2, TlegendBar& bar) const;
    void setKey(const std::string& key, const std::string& value);
    void setLegendKey(const std::string& key, const std::string& value);
    void writeSettings(TStringList& lines) const;
    void writeLegendSettings(TStringList& lines) const;
};
