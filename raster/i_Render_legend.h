#pragma once
// One layout pass of a map legend (TlegendLayout), the work behind the renderer's
// MeasureLegend and DrawLegend (i_Render.h): each entry measured, the entries spread over
// columns, then, when drawing, the background, the title, a patch per entry with its caption
// and description, and the lines between columns.
//
// Rules:
// - Lengths of the legend are millimetres, pixels through ppmm; gap is half the font size.
// - The pass changes the legend: columns is raised to 1, or set to breaks + 1 when it holds
//   column breaks (type 99, the last item excepted), and breaks and items whose style is not
//   shown in legends are marked hidden. Entries of no height take no space and no gap.
// - Without breaks the entries are balanced over the columns: the layout whose tallest
//   column is lowest wins, the first one found among equals.
// - A failing step ends the pass: its marker is logged after "ERROR " and reported once;
//   width and height keep what was set so far. ppmm 0 or below runs nothing.
// - The style manager's current style, ppmm and map units per pixel stay as the last entry
//   set them (the work style itself ends with the pass).
// - Within a pass the entry and description fonts and widths are fixed: each distinct text
//   is laid out once in each of the two, and entries of the same text share its layout.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/rect.h"

class Tlegend;
class TlegendItem;
class Tstyledef;
class Tstylesetrec;
class TwordWrapLite;
namespace plat {
class Canvas;
}

class TlegendLayout {
public:
    // mp: map units per pixel; 0 or less draws each style at its own preview scale.
    TlegendLayout(plat::Canvas& canvas, Tlegend& legend, Tstylesetrec& ssr, double ppmm, double mp);
    ~TlegendLayout();
    TlegendLayout(const TlegendLayout&) = delete;
    TlegendLayout& operator=(const TlegendLayout&) = delete;
    // Lays the legend out, and with draw draws it with its top-left at (leftx, topy).
    // False when a step failed or ppmm is 0 or below.
    bool run(bool draw, int leftx = 0, int topy = 0);

    double width = 0, height = 0;  // millimetres
    // The entries of each column, as item indices in item order, after the layout.
    std::vector<std::vector<int>> columns;
    std::vector<double> entryHeights;  // millimetres per item
    int fh = 0;                        // entry font height, pixels
    int patchHeight = 0;               // pixels

private:
    struct Ttexts {
        std::string caption, description;
    };
    void layout();
    void measureItems();
    // The style of the item's key into sd_; false when the set holds none.
    bool resolve(const TlegendItem& item);
    double entryHeight(int item, int& textHeight);
    // The text laid out in the entry font (scale 1) or the description font, the font set
    // on the canvas; a drawing pass keeps it with the item, to draw as measured.
    const TwordWrapLite& wrapped(int item, const std::string& text, bool description);
    // The index-th text of the entry laid out, in its font on the canvas.
    const TwordWrapLite& laidOut(int item, std::size_t index, const std::string& text, bool description);
    Ttexts textsOf(const TlegendItem& item) const;
    bool withDescription(const std::string& description) const;
    void entryFont(bool description) const;
    void titleFont() const;
    double columnHeight(const std::vector<int>& column) const;
    void balance();
    void splitAtBreaks();
    void addTitle();
    void draw(int leftx, int topy);
    void drawTitle(int ox, int oy, int& y0);
    void drawColumnLine(int ox, int oy, int c, int y0);
    void drawEntry(int x, int y, int h, int item);

    plat::Canvas& canvas_;
    Tlegend& legend_;
    Tstylesetrec& ssr_;
    double ppmm_, mp_, gap_;
    int breaks_ = 0;
    std::unique_ptr<Tstyledef> sd_;  // the work style of the pass
    std::vector<int> textHeights_;   // pixels per item
    std::vector<bool> isBreak_;
    bool keepWraps_ = false;
    // The texts laid out in the pass, found by (description font, text); a list, which
    // allocates nothing before its first text (the pass reports failures from its start on).
    std::list<TwordWrapLite> layouts_;
    std::map<std::pair<bool, std::string>, const TwordWrapLite*> layoutOf_;
    std::vector<std::vector<const TwordWrapLite*>> wraps_;  // per item, with keepWraps_
    plat::Font entryFont_, descriptionFont_;
    std::string step_ = "a";
};
