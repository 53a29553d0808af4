#pragma once
// The map collar (Tcollar): the frame drawn round a map on a laid-out page and in previews,
// with grid lines across the map, the latitude/longitude graticule with its labels and
// true-north diagrams, and six free texts above and below the frame. Its settings come from
// a collar item's data (TcollarData) through Load. Sizes are millimetres on paper, turned
// into pixels of the target at the view's pixels per millimetre (Px), so the same settings
// draw alike on screen and in print.
//
// Collar types: 0 no border (grid lines only), 1 single line, 2 simple frame (ticks),
// 3 numbered frame, 4 full collar (coloured outer band, ticks and numbers), 5 full collar
// with the graticule's labels and true-north marks. Any other type draws nothing.
//
// Rules:
// - The caller sets innerWidthmm, innerHeightmm and LL before drawing (DrawCollar's
//   caller protocol); LL may be nullptr: then no graticule and no true-north marks.
// - The frame takes a forced grid spacing only strictly between a tenth and ten times the
//   automatic one; DrawGrid and the graticule take it with both ends included.
// - Grid values run from the first multiple of the spacing above the lower bound to below
//   the upper one. A spacing that is not positive and finite draws no grid, nor does one
//   that would draw more than maxGridLines lines a direction (or maxGraticuleLines
//   meridians or parallels, or maxGraticulePoints crossings): such a grid is no longer
//   readable.
// - Graticule points that do not convert, or land beyond a million pixels, are left out:
//   the lines through them break there.
// - A tick band that leaves the map no area draws only its band.
// - DrawCollar leaves innerrect, the world box, the spacing, ppmm and cornerIndent set and
//   always gives the view its box back.
// The frame and grids are in i_Collar_draw.cpp, the graticule and true north in
// i_Collar_graticule.cpp.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "furniture/i_Collar.h"
#include "platform/rect.h"
#include "style/i_style_colour.h"

class TlatLong;
class Tblend;
class Ttrans;
class Tview;

namespace plat {
class Canvas;
}

class Tcollar : public TObject {
public:
    static constexpr int maxGridLines = 5000;
    static constexpr int maxGraticuleLines = 1000;
    static constexpr std::size_t maxGraticulePoints = 100000;

    Tcollar();
    ~Tcollar() override;
    Tcollar(const Tcollar&) = delete;
    Tcollar& operator=(const Tcollar&) = delete;

    // The settings of a new TcollarData; cornerIndent 0.
    void clear();
    void Load(const TcollarData& p);

    // The frame's width in millimetres by type; a negative innermm or outermm becomes 0 first.
    double collarmmwidth();
    // Keeps ppmm and gives Px(collarmmwidth).
    int collarPixelwidth(double ppmm);
    // The view's box less collarPixelwidth on every side, when ppmm is above 0.
    plat::Rect InsideRect(const Tview& vw);
    // Draws the frame of the map into vw's canvas; vw's box is the whole item, frame
    // included. Returns the map's rectangle inside the frame.
    plat::Rect DrawCollar(Tview& vw);
    // Grid lines and/or the graticule across the whole view, without a frame (previews).
    void DrawGrid(Tview& vw, bool withgrid, bool withLLgrid);
    // The six border texts round box, each passed through onToken first.
    void DrawBorderText(plat::Canvas& canvas, const plat::Rect& box);

    // Millimetres to pixels at ppmm, halves to even; a positive length gives at least 1.
    int Px(double mm) const;

    // --- the texts and values the drawing is made of ---
    // A grid number's parts: the hundreds of kilometres (with the sign), the kilometres and
    // the metres. The edge form leaves parts out (empty): the front one unless the number is
    // a whole 100 km, the metres when they are "000".
    struct GridNumber {
        std::string front, middle, last;
        bool operator==(const GridNumber&) const = default;
    };
    static GridNumber gridNumberParts(double metres);
    static GridNumber edgeForm(const GridNumber& parts);
    // The label of a meridian (isLat false) or parallel at value degrees, in the graticule
    // unit (0 degrees, 1 minutes, 2 seconds); complete labels carry the degrees and the
    // hemisphere's name.
    static std::string LLtext(int units, bool complete, bool isLat, double value);
    // The spacing in use: forced when it lies between automatic / 10 and automatic x 10
    // (ends included or not), else automatic.
    static double chosenStep(double automatic, double forced, bool endsIncluded);
    // The multiples of step above lo and below hi; none for a spacing that is not positive
    // and finite, for bounds that are not finite, or for more than limit values.
    static std::vector<double> gridValues(double lo, double hi, double step, int limit = maxGridLines);
    // The graticule spacing at a scale in its unit (0 degrees, 1 minutes, 2 seconds), the
    // forced one applied.
    double LLstep(double scale, int& unit) const;
    // Projections whose maps get true-north marks: codes below 99 and from 201 to 599.
    static bool hasTrueNorth(int projectionCode);
    // The convergence at the pixel: the angle of true north from grid north in degrees,
    // positive when it turns east, and the fractional pixel of a point a little north of it.
    // False without LL or where the point does not convert.
    bool convergence(const Tview& vw, double x, double y, double& degrees, plat::PointF& north) const;
    // Its label: the size of the angle in degrees, minutes and whole seconds.
    static std::string convergenceLabel(double degrees);
    // The grid spacing of the last drawing.
    double gridStep() const { return step; }

    int collarType = 5;
    bool withgrid = false, withminor = true, withLLgrid = false, withTrueNorth = true;
    Tcolour colour, gridcolour, LLgridColour, fontcolour;
    int opacity = 8;
    double innermm = 2, outermm = 10, outerborderMM = 0.2;
    std::string fontname;
    double fontsize = 2.5;
    bool bold = false, italic = false;
    std::string gridfontname;
    double gridFontSize = 2.5;
    bool gridbold = false, griditalic = false;
    double gridWidth = 0.2, gridLLwidth = 0.13;
    double forceGrid = 0;    // metres; 0 automatic
    double forceLLgrid = 0;  // degrees; 0 automatic
    std::string TLtext, TMtext, TRtext, BLtext, BMtext, BRtext;
    double innerWidthmm = 0, innerHeightmm = 0;  // the map inside the frame; set by the caller
    TlatLong* LL = nullptr;                      // not owned
    double ppmm = 0;
    plat::Rect innerrect;
    TNotifyEvent onToken;       // raised with the collar as sender; it rewrites pendingstring
    std::string pendingstring;

private:
    struct Graticule;
    struct Label {
        double at;     // the column or row on its edge
        double value;  // metres or degrees
    };

    // --- the frame (i_Collar_draw.cpp) ---
    void tickFrame(Tview& vw, bool justGrid);
    void simple(Tview& vw, bool justGrid);
    void revolved(Tview& vw);
    void borderLine(plat::Canvas& canvas, const plat::Rect& box);
    // The world box of an unturned frame over R: innerWidthmm x innerHeightmm at the view's centre.
    void frameWorldBox(const Tview& vw);
    // The automatic spacing at the view's scale with the forced one applied, and its subdivisions.
    double frameStep(const Tview& vw, bool endsIncluded, int* subdivs) const;
    void cornerLabels(plat::Canvas& canvas, const plat::Rect& R, int c);
    // A corner label in the current frame with its leader; the edge runs from the corner
    // along +x when beyondCorner, else along -x; above or below the edge. Returns its width.
    int cornerLabel(plat::Canvas& canvas, int x, int y, double value, bool beyondCorner, bool above, int c);
    void edgeNumbers(plat::Canvas& canvas, const plat::Rect& R, int c, int h);
    // A number turned a quarter turn about (x, y): anticlockwise (left edge) or clockwise.
    void turnedNumber(plat::Canvas& canvas, int x, int y, double value, bool anticlockwise, int c);
    void minorTicks(plat::Canvas& canvas, const plat::Rect& R, double subdivs);
    void frameLines(plat::Canvas& canvas, const plat::Rect& R, int p);
    void setGridPen(plat::Canvas& canvas);
    // The dashed grid lines of an unturned frame across R at the columns and rows.
    void gridLines(plat::Canvas& canvas, const plat::Rect& R, const std::vector<int>& columns,
                   const std::vector<int>& rows);
    // Draws a grid number with its capital tops at y, from x (corner form) or centred on x
    // (edge form); returns its width. Without draw it only measures.
    int drawGridNumber(plat::Canvas& canvas, int x, int y, double value, bool corner, bool draw = true);
    // The turned frame's numbers, ticks and band lines for the lines of one direction.
    void revolvedDirection(Tview& vw, const plat::Rect& R, int p, int c, int h, bool columns);

    // --- the graticule and true north (i_Collar_graticule.cpp) ---
    void DrawLLgrid(Tview& vw, const plat::Rect& outer, const plat::Rect& inner);
    void drawGraticuleLines(Tview& vw, const Graticule& g, bool parallels);
    void unturnedLabels(Tview& vw, const Graticule& g, const plat::Rect& outer, const plat::Rect& inner);
    void turnedLabels(Tview& vw, const Graticule& g, const plat::Rect& inner);
    void labelEdge(plat::Canvas& canvas, const std::vector<Label>& labels, const Graticule& g, int edge, int line,
                   bool isLat);
    void graticuleAcross(Tview& vw, const Graticule& g, const plat::Rect& inner);
    void previewGraticule(Tview& vw);
    void trueNorthMarks(Tview& vw, const plat::Rect& B, const plat::Rect& E);
    void DrawTrueNorth2(Tview& vw, int x, int y);
    // The graticule over the world box at the view's scale; false when there is none to draw.
    bool makeGraticule(const Tview& vw, bool northInclusive, Graticule& g);

    void setFontMM(plat::Canvas& canvas, const std::string& name, double mm, bool isBold, bool isItalic) const;

    int cornerIndent = 0;
    bool doCaptions = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double metresPerPixel = 0;  // of the frame's world box
    double step = 0;
    int widestCorner = 0;
    std::unique_ptr<Tblend> blend;
    std::unique_ptr<Ttrans> trans;
};
